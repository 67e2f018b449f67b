#pragma once
// The lines of a file as views into text that an arena keeps, so that a save
// or a load decodes the file into one buffer and moves no line text around.
// Not part of the interface.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vantrel/settings/string_list.h"

namespace vantrel::settings::detail {

using Views = std::vector<std::u16string_view>;

// Keeps texts at stable addresses for as long as it lives.
class Arena {
 public:
  std::u16string_view Keep(std::u16string text) {
    texts_.push_back(std::make_unique<std::u16string>(std::move(text)));
    return *texts_.back();
  }

 private:
  std::vector<std::unique_ptr<std::u16string>> texts_;
};

// Blank in the file's sense: empty, or only codes <= 32.
bool IsBlank(std::u16string_view line);

// Lone surrogates become U+FFFD, as the UTF-8 encoder writes them, so lines
// kept in memory between steps equal the lines a re-read of the bytes gives.
std::u16string WithoutLoneSurrogates(std::u16string_view s);

// The position (from 1) of the line's first "=..=" when the line passes the
// entry-start test with this bound, 0 when it does not.
std::size_t EntryStart(std::u16string_view line, std::size_t bound);

inline constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);

// Which key's entry a line begins. Upper-cases only the few lines that have
// the separator right behind a key's length.
class KeyMatcher {
 public:
  explicit KeyMatcher(std::span<const std::u16string_view> keys);

  // The first of the keys whose entry the line begins (a key given twice, in
  // any case, is always its first occurrence), or kNoKey.
  std::size_t Match(std::u16string_view line) const;
  std::size_t Canonical(std::size_t k) const { return canonical_[k]; }
  bool AllStartEntries() const { return all_start_entries_; }

 private:
  std::unordered_map<std::u16string, std::size_t> first_;
  std::vector<std::size_t> lengths_;
  std::vector<std::size_t> canonical_;
  bool all_start_entries_ = true;
};

Views SplitViews(std::u16string_view text);
Views DecodeLines(std::optional<std::string_view> bytes, Arena& arena);  // throws EncodingError
std::string EncodeLines(std::span<const std::u16string_view> lines);

inline Views ViewsOf(const Lines& lines) { return Views(lines.begin(), lines.end()); }
inline Lines LinesOf(std::span<const std::u16string_view> views) { return Lines(views.begin(), views.end()); }

// The entry writer once per key, each call on the lines the call before wrote
// (new lines are kept in arena), and the reader once per key.
Views WriteEntries(std::span<const std::u16string_view> lines, std::span<const std::u16string_view> keys,
                   std::span<const std::u16string> texts, Arena& arena);
std::vector<std::u16string> ReadEntries(std::span<const std::u16string_view> lines,
                                        std::span<const std::u16string_view> keys);

}  // namespace vantrel::settings::detail
