#include "vantrel/settings/string_list.h"

#include "lines.h"
#include "vantrel/settings/errors.h"
#include "vantrel/text/utf.h"

namespace vantrel::settings {

namespace detail {

bool IsBlank(std::u16string_view line) {
  for (char16_t c : line)
    if (c > 0x20) return false;
  return true;
}

std::u16string WithoutLoneSurrogates(std::u16string_view s) {
  std::u16string r(s);
  for (std::size_t i = 0; i < r.size(); ++i) {
    char16_t c = r[i];
    if (c < 0xD800 || c > 0xDFFF) continue;
    if (c <= 0xDBFF && i + 1 < r.size() && r[i + 1] >= 0xDC00 && r[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    r[i] = 0xFFFD;
  }
  return r;
}

}  // namespace detail

Lines SplitLines(std::u16string_view text) {
  Lines lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

Lines LinesFromBytes(std::optional<std::string_view> bytes) {
  if (!bytes) return {};
  std::string_view b = *bytes;
  if (b.starts_with("\xEF\xBB\xBF")) b.remove_prefix(3);
  auto text = text::DecodeUtf8(b);
  if (!text) throw EncodingError();
  return SplitLines(*text);
}

std::string LinesToBytes(const Lines& lines) {
  std::string out = "\xEF\xBB\xBF";
  for (const auto& line : lines) {
    out += text::EncodeUtf8(line);
    out += "\r\n";
  }
  return out;
}

}  // namespace vantrel::settings
