#include "vantrel/win32/clipboard.h"

#include <cstring>

#include "vantrel/forms/exception.h"
#include "vantrel/win32/handles.h"
#include "vantrel/win32/system_error.h"

namespace vantrel::win32 {

OpenedClipboard::OpenedClipboard(HWND owner) {
  if (!::OpenClipboard(owner)) {
    const DWORD code = ::GetLastError();
    throw forms::EOSError(u"Cannot open clipboard: " + SystemMessage(code), code);
  }
}

OpenedClipboard::~OpenedClipboard() { ::CloseClipboard(); }

std::u16string OpenedClipboard::UnicodeText() const {
  HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  if (!data) return {};
  GlobalLockGuard lock(data);
  const auto* units = static_cast<const char16_t*>(lock.get());
  if (!units) return {};
  // A block without a NUL ends at its size, never beyond.
  const std::size_t most = ::GlobalSize(data) / sizeof(char16_t);
  std::size_t n = 0;
  while (n < most && units[n] != u'\0') ++n;
  return std::u16string(units, n);
}

void OpenedClipboard::ReplaceWithText(std::u16string_view text) const {
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  // Allocated and filled before the emptying, so a failure here leaves the clipboard as it was.
  UniqueGlobal block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes));
  if (!block) throw forms::EOSError(u"Out of memory", ::GetLastError());
  GlobalLockGuard lock(block.get());
  if (!lock.get()) throw forms::EOSError(u"Out of memory", ::GetLastError());
  std::memcpy(lock.get(), text.data(), text.size() * sizeof(char16_t));
  static_cast<char16_t*>(lock.get())[text.size()] = u'\0';
  ::EmptyClipboard();
  if (!::SetClipboardData(CF_UNICODETEXT, block.get()))
    throw forms::EOSError(u"Out of system resources", ::GetLastError());  // the block is freed behind the unlock
  block.release();  // the clipboard's now; unlocked when `lock` goes
}

}  // namespace vantrel::win32
