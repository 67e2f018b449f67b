/*
 * Checks DecodeGif against files built by fixtures::MakeGif. Only the first frame is drawn on the
 * logical screen, and its transparent index and the pixels outside it come out as 0. Interlaced
 * rows and local tables decode, a zero screen size takes the frame's extent, and bad input fails
 * with the expected messages.
 */
#include "fixtures.h"
#include "test_util.h"
#include "vantrel/picture/codecs.h"

namespace vantrel::picture {
namespace {

using fixtures::GifFrame;
using testing::FailsWith;
using testing::PixelAt;

const std::vector<std::uint32_t> kColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// Putting alpha in the top byte of 0xRRGGBB gives the BGRA byte order in memory.
std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }  // 0xRRGGBB is BGRA's layout

GifFrame Frame(int left, int top, int width, int height, int seed) {
  GifFrame f;
  f.left = left, f.top = top, f.width = width, f.height = height;
  // Indices cycle through 0..3 from `seed`, so a 4-colour table is enough and neighbouring pixels
  // differ.
  for (int i = 0; i < width * height; ++i) f.indices.push_back(static_cast<std::uint8_t>((i + seed) % 4));
  return f;
}

TEST(GifDecoder, ShowsTheFirstFrameOnlyOnTheLogicalScreen) {
  GifFrame first = Frame(2, 1, 3, 2, 0);
  first.transparent = 3;
  const GifFrame second = Frame(0, 0, 6, 4, 1);  // a later frame covering everything
  const TBitmap b = DecodeGif(fixtures::MakeGif(6, 4, kColours, {first, second}));
  ASSERT_EQ(b.Width(), 6);
  ASSERT_EQ(b.Height(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      std::uint32_t want = 0;  // outside the frame: transparent
      if (x >= 2 && x < 5 && y >= 1 && y < 3) {
        // E.g. pixel (4, 2) is frame row 1, column 2, so its index is (3 + 2) % 4 = 1, which is
        // green.
        const int index = ((y - 1) * 3 + (x - 2)) % 4;
        want = index == 3 ? 0 : Opaque(kColours[index]);
      }
      EXPECT_EQ(PixelAt(b, x, y), want) << x << "," << y;
    }
  }
}

TEST(GifDecoder, ReadsInterlacedFramesAndLocalColourTables) {
  // Eleven rows, so every interlace pass has rows to decode.
  GifFrame f = Frame(0, 0, 3, 11, 0);
  f.interlaced = true;
  f.local_colours = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  const TBitmap b = DecodeGif(fixtures::MakeGif(3, 11, kColours, {f}));
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(b, x, y), Opaque(f.local_colours[(y * 3 + x) % 4])) << y;
}

TEST(GifDecoder, ALogicalScreenOfZeroTakesTheFramesExtent) {
  const TBitmap b = DecodeGif(fixtures::MakeGif(0, 0, kColours, {Frame(1, 1, 3, 2, 0)}));
  // A 3x2 frame at (1,1) reaches x = 4 and y = 3.
  EXPECT_EQ(b.Width(), 4);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(PixelAt(b, 0, 0), 0u);
  EXPECT_EQ(PixelAt(b, 1, 1), Opaque(kColours[0]));
}

TEST(GifDecoder, RefusesWhatIsNotAReadableGif) {
  const auto good = fixtures::MakeGif(40, 30, kColours, {Frame(0, 0, 40, 30, 0)});
  const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  // The 13-byte header and screen descriptor plus the 12-byte table of four colours, with no image
  // after them.
  const std::vector<std::uint8_t> header_only(good.begin(), good.begin() + 13 + 12);
  const auto no_frame = fixtures::MakeGif(4, 4, kColours, {});
  EXPECT_TRUE(FailsWith([&] { DecodeGif(truncated); }, "truncated"));
  EXPECT_TRUE(FailsWith([&] { DecodeGif(header_only); }, "Cannot read GIF picture"));
  EXPECT_TRUE(FailsWith([&] { DecodeGif(no_frame); }, "no image"));
  EXPECT_TRUE(FailsWith([&] { DecodeGif(fixtures::MakePng({})); }, "Cannot read GIF picture"));
  EXPECT_TRUE(FailsWith([&] { DecodeGif({}); }, "Cannot read GIF picture"));
  const auto huge = fixtures::MakeGif(30001, 2, kColours, {Frame(0, 0, 2, 2, 0)});
  EXPECT_TRUE(FailsWith([&] { DecodeGif(huge); }, "too large"));
}

}  // namespace
}  // namespace vantrel::picture
