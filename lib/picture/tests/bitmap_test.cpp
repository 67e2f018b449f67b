/*
 * Tests BitmapFromDib32 on 32-bit B, G, R, A data. Rows are taken top to bottom, and alpha is kept
 * unless every alpha byte is zero, in which case all pixels become opaque. Bytes past the pixels
 * are ignored, and bad sizes or short spans are refused.
 */
#include <vector>

#include "test_util.h"
#include "vantrel/picture/bitmap.h"

namespace vantrel::picture {
namespace {

using testing::FailsWith;
using testing::PixelAt;

// 3 x 2 pixels, B, G, R distinct per pixel, alpha as given.
std::vector<std::uint8_t> Dib(std::vector<std::uint8_t> alphas) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < alphas.size(); ++i) {
    // Pixel i gets B 10i, G 10i+1 and R 10i+2, so pixel 3 holds 30, 31 and 32.
    const auto v = static_cast<std::uint8_t>(i * 10);
    bytes.insert(bytes.end(), {v, static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(v + 2),
                               alphas[i]});
  }
  return bytes;
}

TEST(BitmapFromDib32, AlphaIsKeptUnlessEveryAlphaByteIsZero) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> alphas;
    std::vector<std::uint8_t> want;
  };
  // A single nonzero alpha anywhere keeps every zero alpha as it is, because the all-zero check
  // covers the whole picture.
  const Case cases[] = {
      {"GDI screenshot: all zero", {0, 0, 0, 0, 0, 0}, {255, 255, 255, 255, 255, 255}},
      {"one pixel not zero", {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}},
      {"real alpha", {255, 128, 0, 7, 255, 0}, {255, 128, 0, 7, 255, 0}},
      {"opaque", {255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TBitmap b = BitmapFromDib32(Dib(c.alphas), 3, 2);
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    for (int i = 0; i < 6; ++i) {
      // The expected value packs B into the low byte and alpha into the high byte, the same layout
      // PixelAt returns.
      const std::uint32_t v = i * 10;
      // Rows top to bottom, as given.
      EXPECT_EQ(PixelAt(b, i % 3, i / 3),
                v | ((v + 1) << 8) | ((v + 2) << 16) | (std::uint32_t{c.want[i]} << 24))
          << "pixel " << i;
    }
  }
}

TEST(BitmapFromDib32, ExtraBytesAfterThePixelsAreIgnored) {
  std::vector<std::uint8_t> bytes = Dib({0, 0, 0, 0});
  bytes.insert(bytes.end(), {1, 2, 3, 4});
  const TBitmap b = BitmapFromDib32(bytes, 2, 2);
  EXPECT_EQ(PixelAt(b, 1, 1), 0xFF201F1Eu);  // pixel 3: B 30, G 31, R 32, made opaque
}

TEST(BitmapFromDib32, EmptySizeGivesAnEmptyBitmap) {
  EXPECT_TRUE(BitmapFromDib32({}, 0, 0).Empty());
  EXPECT_TRUE(BitmapFromDib32({}, 5, 0).Empty());
}

TEST(BitmapFromDib32, RefusesBadSizesAndShortSpans) {
  const std::vector<std::uint8_t> six = Dib({0, 0, 0, 0, 0, 0});
  // A 3 x 3 picture needs 36 bytes but six pixels give 24. 23 bytes is one short of the 24 that 3
  // x 2 needs.
  EXPECT_TRUE(FailsWith([&] { BitmapFromDib32(six, 3, 3); }, "shorter"));
  EXPECT_TRUE(FailsWith([&] { BitmapFromDib32(std::span(six).first(23), 3, 2); }, "shorter"));
  EXPECT_TRUE(FailsWith([&] { BitmapFromDib32(six, -3, 2); }, "negative"));
  EXPECT_TRUE(FailsWith([&] { BitmapFromDib32(six, kMaxPictureSide + 1, 1); }, "too large"));
  // The limit is checked before the span: no allocation for a huge claimed size.
  EXPECT_TRUE(FailsWith([&] { BitmapFromDib32(six, 30000, 30000); }, "too large"));
}

}  // namespace
}  // namespace vantrel::picture
