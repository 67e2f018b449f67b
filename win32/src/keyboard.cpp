#include "vantrel/win32/keyboard.h"

#include <cstddef>
#include <span>

#include "vantrel/capture/key_events.h"

namespace vantrel::win32 {
namespace {

constexpr capture::InputLayout kLayout{sizeof(INPUT), offsetof(INPUT, type), offsetof(INPUT, ki.wVk),
                                       offsetof(INPUT, ki.wScan), offsetof(INPUT, ki.dwFlags)};
#if defined(_WIN64)
constexpr capture::InputLayout kExpected = capture::kInputLayout64;
#else
constexpr capture::InputLayout kExpected = capture::kInputLayout32;
#endif
static_assert(kLayout.size == kExpected.size && kLayout.type == kExpected.type && kLayout.vk == kExpected.vk &&
                  kLayout.scan == kExpected.scan && kLayout.flags == kExpected.flags,
              "INPUT is laid out as the key-event tests assume");
static_assert(INPUT_KEYBOARD == capture::kInputKeyboard && KEYEVENTF_UNICODE == capture::kKeyEventUnicode &&
              KEYEVENTF_KEYUP == capture::kKeyEventKeyUp);

}  // namespace

UnicodeKeystrokes::UnicodeKeystrokes(std::u16string_view text) : records_(capture::KeyEventCount(text)) {
  capture::FillKeyEvents(text, kLayout, std::as_writable_bytes(std::span(records_)));
}

UINT UnicodeKeystrokes::Send() {
  if (records_.empty()) return 0;
  return ::SendInput(static_cast<UINT>(records_.size()), records_.data(), sizeof(INPUT));
}

void UnicodeKeystrokes::WaitTaken(HWND receiver) const {
  DWORD process = 0;
  if (!receiver || !::GetWindowThreadProcessId(receiver, &process) || process == ::GetCurrentProcessId()) return;
  // The receiver's thread answers a sent message between two messages it takes
  // from its queue, so each round trip lets it take at least one more; a few
  // more than the messages the events make cover a receiver that posts itself some.
  const std::size_t rounds = records_.size() * 2 + 8;
  for (std::size_t i = 0; i < rounds; ++i) {
    DWORD_PTR ignored = 0;
    if (!::SendMessageTimeoutW(receiver, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &ignored)) return;
  }
}

}  // namespace vantrel::win32
