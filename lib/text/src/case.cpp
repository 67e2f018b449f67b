/*
 * Changes the case of UTF-16 text one code unit at a time, so the length of a string never
 * changes. Upper and Lower copy their input and call a replaceable mapping function, which is the
 * portable mapping unless another is installed. The trim helpers cut every unit at or below U+0020
 * from either end.
 */
#include "vantrel/text/case.h"

namespace vantrel::text {
namespace {

// Upper and Lower call through these pointers; SetUpperCaser and SetLowerCaser replace them.
CaseMapFn g_upper = &PortableUpper;
CaseMapFn g_lower = &PortableLower;

char16_t UpperUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c < 0x80) return c;
  // Latin-1 small letters map 32 down; 0xF7 is skipped because it is not a letter.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131) return u'I';
    if (c == 0x17F) return u'S';
    // In these two ranges the capital is the odd code point, so 0x17A maps to 0x179 and odd units
    // stay as they are.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    // These two have no single-unit capital and stay unchanged.
    if (c == 0x138 || c == 0x149) return c;
    // In the rest of the block the capital is even: 0x101 maps to 0x100.
    return (c & 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 32);
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 32);
  // 0x450..0x45F map 80 down to 0x400..0x40F.
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 32);
  return c;
}

char16_t LowerUnit(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c < 0x80) return c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    return (c & 1) ? c : c + 1;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 32);
  return c;
}

bool IsBlankOrControl(char16_t c) { return c <= 0x20; }

}  // namespace

void PortableUpper(char16_t* units, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) units[i] = UpperUnit(units[i]);
}

void PortableLower(char16_t* units, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) units[i] = LowerUnit(units[i]);
}

// Passing null puts the portable mapping back.
void SetUpperCaser(CaseMapFn fn) { g_upper = fn ? fn : &PortableUpper; }
void SetLowerCaser(CaseMapFn fn) { g_lower = fn ? fn : &PortableLower; }

std::u16string Upper(std::u16string_view s) {
  std::u16string r(s);
  // Empty strings skip the call, so a mapping function never receives a count of zero.
  if (!r.empty()) g_upper(r.data(), r.size());
  return r;
}

std::u16string Lower(std::u16string_view s) {
  std::u16string r(s);
  if (!r.empty()) g_lower(r.data(), r.size());
  return r;
}

std::u16string_view TrimLeftControlAndBlank(std::u16string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsBlankOrControl(s[b])) ++b;
  return s.substr(b);
}

std::u16string_view TrimRightControlAndBlank(std::u16string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlankOrControl(s[e - 1])) --e;
  return s.substr(0, e);
}

std::u16string_view TrimControlAndBlank(std::u16string_view s) {
  return TrimRightControlAndBlank(TrimLeftControlAndBlank(s));
}

}  // namespace vantrel::text
