#pragma once
// The list of strings that the slot-text entries work on: a file's lines, and
// the file made from them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::settings {

using Lines = std::vector<std::u16string>;

// Splits at CR LF, lone CR and lone LF; a break at the very end adds no line,
// so the empty text has no lines.
Lines SplitLines(std::u16string_view text);

// A file's lines: a leading BOM is skipped, the rest must be valid UTF-8
// (EncodingError otherwise). No file (nullopt) has no lines.
Lines LinesFromBytes(std::optional<std::string_view> bytes);

// The BOM, then every line followed by CR LF.
std::string LinesToBytes(const Lines& lines);

class StringList {
 public:
  StringList() = default;
  explicit StringList(Lines lines) : lines_(std::move(lines)) {}

  void LoadFromBytes(std::optional<std::string_view> bytes) { lines_ = LinesFromBytes(bytes); }
  std::string SaveToBytes() const { return LinesToBytes(lines_); }
  void SetText(std::u16string_view text) { lines_ = SplitLines(text); }

  void Add(std::u16string line) { lines_.push_back(std::move(line)); }
  std::size_t Count() const { return lines_.size(); }
  const std::u16string& operator[](std::size_t i) const { return lines_[i]; }

  const Lines& lines() const& { return lines_; }
  Lines&& lines() && { return std::move(lines_); }

 private:
  Lines lines_;
};

}  // namespace vantrel::settings
