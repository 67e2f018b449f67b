/*
 * Converts between UTF-16 text and lists of lines. Lines break at CR LF, a lone CR or a lone LF. A
 * file's bytes are UTF-8 with an optional BOM, and are written back as a BOM followed by each line
 * and CR LF. DecodeLines places all decoded text in one buffer kept by the arena, and the views it
 * returns point into that buffer, so they are valid only while the arena is. The public functions
 * wrap these helpers with LinesOf and ViewsOf.
 */
#include "vantrel/settings/string_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "lines.h"
#include "vantrel/settings/errors.h"
#include "vantrel/text/utf.h"

namespace vantrel::settings {

namespace detail {

// Any unit at or below 0x20, space and controls alike, counts as blank, so an empty line is blank
// too.
bool IsBlank(std::u16string_view line) {
  for (char16_t c : line)
    if (c > 0x20) return false;
  return true;
}

// A high surrogate directly followed by a low one is kept as a pair, and every other surrogate
// unit becomes U+FFFD. For example, D800 0061 gives FFFD 0061, while D800 DC00 stays as it is.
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

// A break at the very end adds no empty line: "a\r\nb\n" gives "a" and "b", and empty text gives
// no lines. The views point into text, which must outlive them.
Views SplitViews(std::u16string_view text) {
  Views lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF counts as one break, not two.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether any byte of w equals b (w holds ASCII only).
bool HasByte(std::uint64_t w, unsigned char b) {
  // The bytes of x are zero exactly where w holds b, and the subtract-and-mask test sets a high
  // bit when some byte of x is zero.
  const std::uint64_t x = w ^ (kOnes * b);
  return ((x - kOnes) & ~x & kHighBits) != 0;
}

}  // namespace

// ASCII, the bulk of the file, is widened and narrowed here, eight bytes or
// four units at a time; every run of other bytes or units goes through the
// strict converters whole. A UTF-8 sequence holds no ASCII byte, so cutting
// at ASCII keeps every sequence whole, and an invalid one invalid.
Views DecodeLines(std::optional<std::string_view> bytes, Arena& arena) {
  if (!bytes) return {};
  std::string_view b = *bytes;
  // A leading BOM is dropped, and bytes without one are read the same way.
  if (b.starts_with("\xEF\xBB\xBF")) b.remove_prefix(3);
  std::u16string text(b.size(), u'\0');  // never more units than bytes
  std::size_t n = 0;
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // each line's start and end in text
  spans.reserve(b.size() / 32);
  std::size_t line_start = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  for (std::size_t i = 0; i < b.size();) {
    if (i + 8 <= b.size()) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      // Eight bytes are copied at once only when none has its high bit set and none is CR or LF,
      // so breaks and non-ASCII bytes always reach the byte-wise code below.
      if ((w & kHighBits) == 0 && !HasByte(w, '\r') && !HasByte(w, '\n')) {
        for (int k = 0; k < 8; ++k) text[n + k] = p[i + k];
        n += 8;
        i += 8;
        continue;
      }
    }
    const unsigned char c = p[i];
    if (c == '\r' || c == '\n') {
      // Line ends are stored as offsets because text is moved into the arena afterwards, and only
      // offsets stay valid across that move.
      spans.emplace_back(line_start, n);
      line_start = n;
      i += (c == '\r' && i + 1 < b.size() && p[i + 1] == '\n') ? 2 : 1;
    } else if (c < 0x80) {
      text[n++] = c;
      ++i;
    } else {
      // A run of bytes at or above 0x80 is decoded whole. An invalid or cut-off sequence, such as
      // C3 followed by '(', makes the whole load fail with EncodingError.
      std::size_t j = i + 1;
      while (j < b.size() && p[j] >= 0x80) ++j;
      const auto run = text::DecodeUtf8(b.substr(i, j - i));
      if (!run) throw EncodingError();
      std::copy(run->begin(), run->end(), text.begin() + static_cast<std::ptrdiff_t>(n));
      n += run->size();
      i = j;
    }
  }
  // Only a non-empty last segment becomes a line, so a final break adds no empty line, as in
  // SplitViews.
  if (line_start < n) spans.emplace_back(line_start, n);
  text.resize(n);
  const std::u16string_view kept = arena.Keep(std::move(text));
  Views lines;
  lines.reserve(spans.size());
  for (auto [from, to] : spans) lines.push_back(kept.substr(from, to - from));
  return lines;
}

std::string EncodeLines(std::span<const std::u16string_view> lines) {
  std::size_t units = 0;
  for (auto l : lines) units += l.size() + 2;
  // Each unit gives at least one byte, and each line counts two more for CR LF. The extra quarter
  // covers some multi-byte output. For example, the single line "ab" gives 3 + 4 + 1 = 8 bytes,
  // cut to 7 at the end.
  std::string out(3 + units + units / 4, '\0');  // room for some non-ASCII; room() grows it for more
  std::memcpy(out.data(), "\xEF\xBB\xBF", 3);
  std::size_t n = 3;
  const auto room = [&](std::size_t more) {
    if (n + more > out.size()) out.resize(std::max(out.size() * 2, n + more));
  };
  for (auto line : lines) {
    room(line.size() + 2);
    for (std::size_t i = 0; i < line.size();) {
      if (i + 4 <= line.size()) {
        std::uint64_t w;
        std::memcpy(&w, line.data() + i, 8);
        // Each 16-bit lane of the mask checks that one unit is below 0x80. All four lanes use the
        // same mask, so the test holds in either byte order.
        if ((w & 0xFF80FF80FF80FF80ull) == 0) {
          for (int k = 0; k < 4; ++k) out[n + k] = static_cast<char>(line[i + k]);
          n += 4;
          i += 4;
          continue;
        }
      }
      if (line[i] < 0x80) {
        out[n++] = static_cast<char>(line[i++]);
        continue;
      }
      std::size_t j = i + 1;
      while (j < line.size() && line[j] >= 0x80) ++j;
      const auto run = text::EncodeUtf8(line.substr(i, j - i));
      // This reserves room for the encoded run, one byte per remaining unit and the CR LF, so the
      // ASCII writes that follow need no check of their own.
      room(run.size() + (line.size() - j) + 2);
      std::memcpy(out.data() + n, run.data(), run.size());
      n += run.size();
      i = j;
    }
    out[n++] = '\r';
    out[n++] = '\n';
  }
  out.resize(n);
  return out;
}

}  // namespace detail

Lines SplitLines(std::u16string_view text) { return detail::LinesOf(detail::SplitViews(text)); }

// The arena lives only for this call and holds the decoded text while LinesOf builds the result.
Lines LinesFromBytes(std::optional<std::string_view> bytes) {
  detail::Arena arena;
  return detail::LinesOf(detail::DecodeLines(bytes, arena));
}

std::string LinesToBytes(const Lines& lines) { return detail::EncodeLines(detail::ViewsOf(lines)); }

}  // namespace vantrel::settings
