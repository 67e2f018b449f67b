/*
 * Turns a Windows error code into the system's message text, and can route the text library's
 * upper- and lower-casing through the Windows case functions.
 */
#include "vantrel/win32/system_error.h"

#include "vantrel/text/case.h"
#include "vantrel/text/utf.h"
#include "vantrel/win32/wide.h"

namespace vantrel::win32 {

std::u16string SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text;
  // The system allocates the buffer; it is freed with LocalFree whether or not text was taken from
  // it.
  if (n && buffer) text = U16(std::wstring_view(buffer, n));
  if (buffer) ::LocalFree(buffer);
  // System messages end in a line break, so trailing CR, LF and spaces are stripped.
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' '))
    text.pop_back();
  // An unknown code, or a message that was only whitespace, becomes "System error " followed by
  // the code in decimal.
  if (text.empty()) text = u"System error " + vantrel::text::FromUtf8(std::to_string(code));
  return text;
}

namespace {
void SystemUpper(char16_t* units, std::size_t count) {
  ::CharUpperBuffW(reinterpret_cast<wchar_t*>(units), static_cast<DWORD>(count));
}
void SystemLower(char16_t* units, std::size_t count) {
  ::CharLowerBuffW(reinterpret_cast<wchar_t*>(units), static_cast<DWORD>(count));
}
}  // namespace

// From here on, the text library's Upper and Lower map in place through CharUpperBuffW and
// CharLowerBuffW.
void UseSystemCaseMapping() {
  vantrel::text::SetUpperCaser(&SystemUpper);
  vantrel::text::SetLowerCaser(&SystemLower);
}

}  // namespace vantrel::win32
