#pragma once
// UTF-16 program text meets the W functions here: on Windows wchar_t is a
// UTF-16 code unit, so this is a view change, not a conversion.
#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wchar_t is UTF-16");

namespace vantrel::win32 {

inline const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline std::wstring_view W(std::u16string_view s) {
  return {reinterpret_cast<const wchar_t*>(s.data()), s.size()};
}
inline std::u16string U16(std::wstring_view s) {
  return {reinterpret_cast<const char16_t*>(s.data()), s.size()};
}
inline std::u16string U16(const wchar_t* s) { return s ? U16(std::wstring_view(s)) : std::u16string(); }

}  // namespace vantrel::win32
