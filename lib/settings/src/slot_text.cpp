#include "vantrel/settings/slot_text.h"

#include "lines.h"
#include "vantrel/text/case.h"

namespace vantrel::settings {

// Upper-casing neither makes nor moves "=", ".", the blank or any code <= 32,
// and keeps the number of code units, so the test reads the line as it is.
bool PassesEntryStartTest(std::u16string_view line, std::size_t bound) {
  if (bound == 0) return false;
  const auto head = line.substr(0, bound - 1 + kEntrySeparator.size());
  const auto p = head.find(kEntrySeparator);
  if (p == std::u16string_view::npos) return false;
  const auto key_part = text::TrimControlAndBlank(line.substr(0, p));
  return !key_part.empty() && key_part.find(u' ') == std::u16string_view::npos;
}

std::u16string EntryPrefix(std::u16string_view key) {
  return text::Upper(key) + std::u16string(kEntrySeparator);
}

bool BeginsEntryOf(std::u16string_view line, std::u16string_view upper_prefix) {
  const auto key_size = upper_prefix.size() - kEntrySeparator.size();
  if (line.size() < upper_prefix.size() || line.substr(key_size, kEntrySeparator.size()) != kEntrySeparator)
    return false;
  return text::Upper(line.substr(0, key_size)) == upper_prefix.substr(0, key_size);
}

std::u16string DefuseEntryStart(std::u16string line) {
  while (PassesEntryStartTest(line, kWriterBound)) line.insert(line.find(kEntrySeparator) + 1, 1, u' ');
  return line;
}

namespace {

Lines EntryLines(std::u16string_view key, std::u16string_view text) {
  Lines parts = SplitLines(detail::WithoutLoneSurrogates(text));
  std::u16string first(key);
  first += kEntrySeparator;
  if (parts.empty()) return {std::move(first)};
  first += parts[0];
  parts[0] = std::move(first);
  for (std::size_t i = 1; i < parts.size(); ++i) parts[i] = DefuseEntryStart(std::move(parts[i]));
  return parts;
}

}  // namespace

Lines WriteSlotText(Lines lines, std::u16string_view key, std::u16string_view text) {
  const std::u16string prefix = EntryPrefix(key);
  const Lines entry = EntryLines(key, text);
  Lines out;
  out.reserve(lines.size() + entry.size() + 1);
  bool skipping = false;
  bool written = false;
  for (auto& line : lines) {
    if (skipping) {
      if (!PassesEntryStartTest(line, kWriterBound)) continue;  // a further line of the old entry
      out.insert(out.end(), entry.begin(), entry.end());
      out.push_back(std::move(line));
      written = true;
      skipping = false;
    } else if (BeginsEntryOf(line, prefix)) {
      skipping = true;
    } else {
      out.push_back(std::move(line));
    }
  }
  if (!written) {
    if (!out.empty() && !detail::IsBlank(out.back())) out.emplace_back();
    out.insert(out.end(), entry.begin(), entry.end());
  }
  return out;
}

std::u16string ReadSlotText(const Lines& lines, std::u16string_view key) {
  const std::u16string prefix = EntryPrefix(key);
  std::u16string value;
  bool in_entry = false;
  for (const auto& line : lines) {
    if (in_entry) {
      if (PassesEntryStartTest(line, kReaderBound)) break;
      if (!value.empty()) value += u"\r\n";
      value += line;
    } else if (BeginsEntryOf(line, prefix)) {
      value = line.substr(prefix.size());
      in_entry = true;
    }
  }
  return std::u16string(text::TrimRightControlAndBlank(value));
}

std::string WriteSlotTextFile(std::optional<std::string_view> file_bytes, std::u16string_view key,
                              std::u16string_view text) {
  return LinesToBytes(WriteSlotText(LinesFromBytes(file_bytes), key, text));
}

std::u16string ReadSlotTextFile(std::optional<std::string_view> file_bytes, std::u16string_view key) {
  return ReadSlotText(LinesFromBytes(file_bytes), key);
}

}  // namespace vantrel::settings
