#pragma once
// The key events that type a text: for each UTF-16 code unit a Unicode key-down
// and a key-up record, in text order, laid out as the Windows INPUT record of
// the target (the layout is given, so both builds' layouts are tested here).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vantrel::capture {

// Byte offsets of the fields that a keyboard record sets, and the record's size.
struct InputLayout {
  std::size_t size;
  std::size_t type;   // DWORD
  std::size_t vk;     // WORD ki.wVk
  std::size_t scan;   // WORD ki.wScan
  std::size_t flags;  // DWORD ki.dwFlags
};
// INPUT on x86-64 (the union is 8-aligned behind the type) and on x86.
inline constexpr InputLayout kInputLayout64{40, 0, 8, 10, 12};
inline constexpr InputLayout kInputLayout32{28, 0, 4, 6, 8};

inline constexpr std::uint32_t kInputKeyboard = 1;
inline constexpr std::uint32_t kKeyEventKeyUp = 2;
inline constexpr std::uint32_t kKeyEventUnicode = 4;

inline constexpr std::size_t KeyEventCount(std::u16string_view text) { return 2 * text.size(); }

// Fills `records` (KeyEventCount(text) x layout.size bytes) with the events:
// record 2i is code unit i down, 2i + 1 its up; every other byte is 0.
// Surrogates, CR and LF are code units like any other.
void FillKeyEvents(std::u16string_view text, const InputLayout& layout, std::span<std::byte> records);

}  // namespace vantrel::capture
