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

 private:
  std::vector<INPUT> records_;
};

}  // namespace vantrel::win32
