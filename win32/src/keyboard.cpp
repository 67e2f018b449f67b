/*
 * Turns text into Windows INPUT records for SendInput, leaving the filling to the capture code,
 * which writes raw bytes at given offsets. The static_asserts check at compile time that INPUT's
 * size, field offsets and flag values match what that code expects for this build's word size, 64-
 * or 32-bit.
 */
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

// records_ is sized from KeyEventCount(text) first; FillKeyEvents then writes each record's fields
// through the byte view at the offsets in kLayout.
UnicodeKeystrokes::UnicodeKeystrokes(std::u16string_view text) : records_(capture::KeyEventCount(text)) {
  capture::FillKeyEvents(text, kLayout, std::as_writable_bytes(std::span(records_)));
}

UINT UnicodeKeystrokes::Send() {
  // Empty text sends nothing; otherwise the result is how many events SendInput inserted, which is
  // 0 when input is blocked.
  if (records_.empty()) return 0;
  return ::SendInput(static_cast<UINT>(records_.size()), records_.data(), sizeof(INPUT));
}

}  // namespace vantrel::win32
