#include "vantrel/settings/string_list.h"

#include <cstring>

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

Views SplitViews(std::u16string_view text) {
  Views lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// ASCII, the bulk of the file, is widened and narrowed here; every run of
// other bytes or units goes through the strict converters whole. A UTF-8
// sequence holds no ASCII byte, so cutting at ASCII keeps every sequence
// whole, and an invalid one invalid.
Views DecodeLines(std::optional<std::string_view> bytes, Arena& arena) {
  if (!bytes) return {};
  std::string_view b = *bytes;
  if (b.starts_with("\xEF\xBB\xBF")) b.remove_prefix(3);
  std::u16string text(b.size(), u'\0');  // never more units than bytes
  std::size_t n = 0;
  for (std::size_t i = 0; i < b.size();) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c < 0x80) {
      text[n++] = c;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < b.size() && static_cast<unsigned char>(b[j]) >= 0x80) ++j;
    const auto run = text::DecodeUtf8(b.substr(i, j - i));
    if (!run) throw EncodingError();
    std::memcpy(text.data() + n, run->data(), run->size() * sizeof(char16_t));
    n += run->size();
    i = j;
  }
  text.resize(n);
  return SplitViews(arena.Keep(std::move(text)));
}

std::string EncodeLines(std::span<const std::u16string_view> lines) {
  std::size_t units = 0;
  for (auto l : lines) units += l.size() + 2;
  std::string out;
  out.reserve(3 + units + units / 2);
  out = "\xEF\xBB\xBF";
  for (auto line : lines) {
    for (std::size_t i = 0; i < line.size();) {
      std::size_t j = i;
      if (line[i] < 0x80) {
        while (j < line.size() && line[j] < 0x80) ++j;
        const std::size_t at = out.size();
        out.resize(at + (j - i));
        for (std::size_t k = i; k < j; ++k) out[at + k - i] = static_cast<char>(line[k]);
      } else {
        while (j < line.size() && line[j] >= 0x80) ++j;
        out += text::EncodeUtf8(line.substr(i, j - i));
      }
      i = j;
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace detail

Lines SplitLines(std::u16string_view text) { return detail::LinesOf(detail::SplitViews(text)); }

Lines LinesFromBytes(std::optional<std::string_view> bytes) {
  detail::Arena arena;
  return detail::LinesOf(detail::DecodeLines(bytes, arena));
}

std::string LinesToBytes(const Lines& lines) { return detail::EncodeLines(detail::ViewsOf(lines)); }

}  // namespace vantrel::settings
