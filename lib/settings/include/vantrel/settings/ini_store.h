#pragma once
// The INI store over the settings file's bytes: sections of key lines and
// value-less lines, names compared after text::Upper. The Windows side reads
// and writes the file; this type parses bytes and makes the bytes to write.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vantrel/settings/string_list.h"

namespace vantrel::settings {

namespace detail {
class Arena;
}

class MemIniStore {
 public:
  // An empty store, as for a missing file.
  MemIniStore();
  // The store over a file's bytes (nullopt: no file). Throws EncodingError.
  explicit MemIniStore(std::optional<std::string_view> file_bytes);
  // The store over lines already decoded.
  explicit MemIniStore(const Lines& file_lines);
  MemIniStore(MemIniStore&&) noexcept;
  MemIniStore& operator=(MemIniStore&&) noexcept;
  ~MemIniStore();

  std::u16string ReadString(std::u16string_view section, std::u16string_view key,
                            std::u16string_view default_value) const;
  std::int32_t ReadInteger(std::u16string_view section, std::u16string_view key,
                           std::int32_t default_value) const;
  void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  void WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value);

  // What UpdateFile writes: the bytes, or the same content as lines (split
  // again at any line break that a written value holds, as a reader of the
  // bytes would see them).
  std::string UpdateFile() const;
  Lines UpdateLines() const;
  // The same lines as views into the store and into scratch, for the
  // settings file's own save and load; valid while both live.
  std::vector<std::u16string_view> UpdateViews(detail::Arena& scratch) const;

 private:
  struct Line {
    std::u16string name;   // the whole text of a value-less line
    std::u16string value;
    bool has_value = false;
    std::u16string upper;  // upper-cased name
  };
  struct Section {
    std::u16string name;
    std::u16string upper;
    std::vector<Line> lines;
    // Lines from the first slot-text entry on, written back as they stand.
    std::vector<std::u16string_view> raw;
  };

  void Parse(std::vector<std::u16string_view> file_lines);
  // The section's position in sections_, or sections_.size() when missing.
  std::size_t FindSection(const std::u16string& upper) const;
  void InsertSection(std::size_t at, Section s);

  std::unique_ptr<detail::Arena> arena_;  // the text that raw lines view
  std::vector<Section> sections_;
  // Position in sections_ by upper-cased name: a file may hold any number of
  // sections added by hand, and each header is looked up once.
  std::unordered_map<std::u16string, std::size_t> index_;
};

// The store's reading of an integer value: optional sign, then decimal digits,
// or hexadecimal digits after "$", "0x" or "0X". nullopt for anything else.
std::optional<std::int32_t> ParseInteger(std::u16string_view text);

}  // namespace vantrel::settings
