#pragma once
// Typing a text into whatever window has the keyboard, as Unicode key events:
// no virtual keys, no modifiers.
#include <windows.h>

#include <string_view>
#include <vector>

namespace vantrel::win32 {

class UnicodeKeystrokes {
 public:
  // A down and an up record per UTF-16 code unit, built at once.
  explicit UnicodeKeystrokes(std::u16string_view text);
  std::size_t Count() const { return records_.size(); }
  // All of them in one SendInput call; the number of events the system took.
  UINT Send();
  // Returns once the receiver's thread has taken the events sent: a keyboard
  // change (another window activated) would otherwise carry the rest with it.
  // One message round trip per message the events can make (down, character,
  // up); a receiver that does not answer ends the wait.
  void WaitTaken(HWND receiver) const;

 private:
  std::vector<INPUT> records_;
};

}  // namespace vantrel::win32
