#include "vantrel/capture/key_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::capture {
namespace {

std::uint32_t Read(const std::vector<std::byte>& bytes, std::size_t at, std::size_t size) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < size; ++i) v |= std::to_integer<std::uint32_t>(bytes[at + i]) << (8 * i);
  return v;
}

struct Layout {
  const char* name;
  InputLayout layout;
};
const Layout kLayouts[] = {{"x86-64", kInputLayout64}, {"x86", kInputLayout32}};

// Fills a buffer that starts out all 0xCC, so bytes the fill forgets show.
std::vector<std::byte> Fill(std::u16string_view text, const InputLayout& layout) {
  std::vector<std::byte> bytes(KeyEventCount(text) * layout.size, std::byte{0xCC});
  FillKeyEvents(text, layout, bytes);
  return bytes;
}

TEST(KeyEvents, EachCodeUnitIsADownThenAnUpRecordInTextOrderAndEveryOtherByteIsZero) {
  const std::u16string texts[] = {
      u"abc",
      u"line one\r\nline two",  // CR and LF are characters
      u"中文 \U0001F4CB",         // the emoji as its two surrogates
      std::u16string(u"\0\uFFFF", 2),
  };
  for (const Layout& l : kLayouts) {
    for (const std::u16string& text : texts) {
      SCOPED_TRACE(std::string(l.name) + ", text of " + std::to_string(text.size()) + " units");
      const std::vector<std::byte> bytes = Fill(text, l.layout);
      ASSERT_EQ(bytes.size(), 2 * text.size() * l.layout.size);
      for (std::size_t r = 0; r < 2 * text.size(); ++r) {
        const std::size_t base = r * l.layout.size;
        EXPECT_EQ(Read(bytes, base + l.layout.type, 4), kInputKeyboard) << "record " << r;
        EXPECT_EQ(Read(bytes, base + l.layout.vk, 2), 0u) << "record " << r;
        EXPECT_EQ(Read(bytes, base + l.layout.scan, 2), text[r / 2]) << "record " << r;
        EXPECT_EQ(Read(bytes, base + l.layout.flags, 4), r % 2 == 0 ? 4u : 6u) << "record " << r;
        for (std::size_t b = 0; b < l.layout.size; ++b) {
          const bool field = b < 4 || (b >= l.layout.scan && b < l.layout.scan + 2) ||
                             (b >= l.layout.flags && b < l.layout.flags + 4);
          if (!field) {
            EXPECT_EQ(bytes[base + b], std::byte{0}) << "record " << r << " byte " << b;
          }
        }
      }
    }
  }
}

TEST(KeyEvents, ASurrogatePairIsFourEventsHighFirst) {
  const std::vector<std::byte> bytes = Fill(u"\U0001F600", kInputLayout64);
  ASSERT_EQ(bytes.size(), 4 * kInputLayout64.size);
  const std::uint32_t want[][2] = {{0xD83D, 4}, {0xD83D, 6}, {0xDE00, 4}, {0xDE00, 6}};
  for (std::size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(Read(bytes, r * 40 + 10, 2), want[r][0]) << r;
    EXPECT_EQ(Read(bytes, r * 40 + 12, 4), want[r][1]) << r;
  }
}

TEST(KeyEvents, EmptyTextHasNoRecordsAndAWrongBufferIsRefused) {
  EXPECT_EQ(KeyEventCount(u""), 0u);
  EXPECT_NO_THROW(FillKeyEvents(u"", kInputLayout64, {}));
  std::vector<std::byte> short_buffer(2 * kInputLayout64.size - 1);
  EXPECT_THROW(FillKeyEvents(u"a", kInputLayout64, short_buffer), std::invalid_argument);
}

}  // namespace
}  // namespace vantrel::capture
