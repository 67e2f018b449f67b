#pragma once
// The system clipboard as the program reads and writes text. Each operation
// opens the clipboard once (no retry) and closes it on every path; failures
// raise forms::Exception with the texts the user is shown.
#include <windows.h>

#include <string>
#include <string_view>

namespace vantrel::win32 {

// The clipboard opened for one operation, closed when this goes. Anything that
// reads the clipboard's data (texts, pictures) works inside one of these.
class OpenedClipboard {
 public:
  // Throws "Cannot open clipboard: " + the system's reason when another program holds it.
  explicit OpenedClipboard(HWND owner);
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  ~OpenedClipboard();

  // CF_UNICODETEXT up to its first NUL; empty when there is none.
  std::u16string UnicodeText() const;
  // Empties the clipboard and leaves the text as CF_UNICODETEXT alone.
  void ReplaceWithText(std::u16string_view text) const;
};

class Clipboard {
 public:
  // The window named as the clipboard's owner while the program writes it.
  explicit Clipboard(HWND owner) : owner_(owner) {}

  // Offered directly or by the system's conversion; needs no opened clipboard.
  static bool HasFormat(UINT format) { return ::IsClipboardFormatAvailable(format) != 0; }

  std::u16string Text() const { return OpenedClipboard(owner_).UnicodeText(); }
  void SetText(std::u16string_view text) const { OpenedClipboard(owner_).ReplaceWithText(text); }

 private:
  HWND owner_;
};

}  // namespace vantrel::win32
