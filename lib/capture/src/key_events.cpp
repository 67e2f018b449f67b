#include "vantrel/capture/key_events.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::capture {
namespace {

// Windows is little-endian on both targets; written byte by byte, so the host's order does not matter.
void Put(std::span<std::byte> at, std::uint32_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) at[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void FillKeyEvents(std::u16string_view text, const InputLayout& layout, std::span<std::byte> records) {
  if (records.size() != KeyEventCount(text) * layout.size) throw std::invalid_argument("key event buffer size");
  std::fill(records.begin(), records.end(), std::byte{0});
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (std::size_t half = 0; half < 2; ++half) {
      std::span<std::byte> record = records.subspan((2 * i + half) * layout.size, layout.size);
      Put(record.subspan(layout.type), kInputKeyboard, 4);
      Put(record.subspan(layout.scan), text[i], 2);
      Put(record.subspan(layout.flags), half == 0 ? kKeyEventUnicode : kKeyEventUnicode | kKeyEventKeyUp, 4);
    }
  }
}

}  // namespace vantrel::capture
