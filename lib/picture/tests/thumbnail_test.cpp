/*
 * Tests thumbnail placement, scaling and making. FitIntoBox places a picture in a box, 150x120
 * unless one is given, and ScaleBitmap averages areas when reducing and interpolates when
 * enlarging. MakeThumbnail picks a decoder by file extension and must return the same placement
 * and pixels as a full decode then ScaleBitmap. PeakPixelBytes, reset before each measured call,
 * shows that big JPEGs and PNGs are reduced without holding full-size pixels.
 */
#include <cstring>

#include "fixtures.h"
#include "test_util.h"
#include "vantrel/picture/codecs.h"
#include "vantrel/picture/pixel_memory.h"
#include "vantrel/picture/thumbnail.h"

namespace vantrel::picture {
namespace {

using testing::FailsWith;
using testing::PixelAt;

struct FitCase {
  int w, h;
  FitRect want;
};

// The cases show the rule: fit to width 150, and if the height would pass 120, fit to height 120
// instead, then centre. For 160x120, 150 * 120 / 160 = 112.5 truncates to 112, and the top is (120
// - 112) / 2 = 4. For 1x1, the width fit gives 150 high, so the picture is 120x120 at left (150 -
// 120) / 2 = 15.
TEST(FitIntoBox, FollowsTheGalleryRule) {
  const FitCase cases[] = {
      {300, 100, {0, 35, 150, 50}},    // wide
      {100, 300, {55, 0, 40, 120}},    // tall
      {1, 1, {15, 0, 120, 120}},       // tiny, square: enlarged to the height
      {160, 120, {0, 4, 150, 112}},    // 150 / (4/3) = 112.5
      {150, 120, {0, 0, 150, 120}},    // exactly the box
      {120, 150, {27, 0, 96, 120}},
      {1920, 1080, {0, 18, 150, 84}},
      {1000, 999, {15, 0, 120, 120}},  // wide, but too high at full width
      {20, 10, {0, 22, 150, 75}},     // small wide picture enlarged
      {200, 1, {0, 59, 150, 1}},       // trunc(0.75) would be 0: kept at 1
      {1, 30000, {74, 0, 1, 120}},
      {0, 5, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitIntoBox(c.w, c.h), c.want) << c.w << "x" << c.h;
  }
  // With a 60x60 box, 300x100 becomes 60x20, centred at top (60 - 20) / 2 = 20.
  EXPECT_EQ(FitIntoBox(300, 100, 60, 60), (FitRect{0, 20, 60, 20}));
}

// Each byte c takes bits 8c to 8c+7 of bgra, the layout PixelAt reads back.
TBitmap Solid(int w, int h, std::uint32_t bgra) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) b.Row(y)[4 * x + c] = static_cast<std::uint8_t>(bgra >> (8 * c));
  return b;
}

TEST(ScaleBitmap, AveragesAreasWhenReducing) {
  // Left half red, right half blue, a column of 1-pixel stripes in between.
  TBitmap b = Solid(300, 100, 0xFFFF0000);
  for (int y = 0; y < 100; ++y)
    for (int x = 150; x < 300; ++x) b.Row(y)[4 * x] = 255, b.Row(y)[4 * x + 2] = 0;
  for (int y = 0; y < 100; ++y) b.Row(y)[4 * 0 + 1] = 0;
  const TBitmap small = ScaleBitmap(b, 150, 50);
  // Output column 10 covers source columns 20 and 21, all red; column 140 covers 280 and 281, all
  // blue.
  EXPECT_EQ(PixelAt(small, 10, 10), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(small, 140, 40), 0xFF0000FFu);

  // Alternating black and white columns average to mid grey, not to either.
  TBitmap stripes = Solid(4, 2, 0xFFFFFFFF);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; x += 2) std::memset(stripes.Row(y) + 4 * x, 0, 3);
  EXPECT_LE(testing::ChannelDistance(PixelAt(ScaleBitmap(stripes, 1, 1), 0, 0), 0xFF808080u), 1);
}

TEST(ScaleBitmap, TransparentPixelsGiveNoColour) {
  TBitmap b = Solid(2, 1, 0xFFFFFFFF);
  std::memset(b.Row(0), 0, 4);  // transparent black
  // The transparent pixel adds nothing to the colour, which stays white. Alpha averages (0 + 255)
  // / 2, about 0x80.
  EXPECT_LE(testing::ChannelDistance(PixelAt(ScaleBitmap(b, 1, 1), 0, 0), 0x80FFFFFFu), 1);
}

TEST(ScaleBitmap, InterpolatesWhenEnlarging) {
  EXPECT_TRUE(testing::SameBitmap(ScaleBitmap(Solid(1, 1, 0xFF204060), 120, 120),
                                  Solid(120, 120, 0xFF204060)));
  TBitmap b = Solid(2, 1, 0xFF000000);
  // The right pixel becomes grey 200 (0xC8), and the eight outputs must rise from black to it
  // without stepping back.
  std::memset(b.Row(0) + 4, 200, 3);
  const TBitmap big = ScaleBitmap(b, 8, 1);
  EXPECT_EQ(PixelAt(big, 0, 0), 0xFF000000u);  // the ends keep their colours
  EXPECT_EQ(PixelAt(big, 7, 0), 0xFFC8C8C8u);
  for (int x = 1; x < 8; ++x) EXPECT_GE(big.Row(0)[4 * x], big.Row(0)[4 * (x - 1)]) << x;
}

// Mean per-pixel distance of a thumbnail from full decode + reduction.
int MeanDistance(const TBitmap& a, const TBitmap& b) {
  long total = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) total += testing::ChannelDistance(PixelAt(a, x, y), PixelAt(b, x, y));
  return static_cast<int>(total / (a.Width() * a.Height()));
}

TEST(MakeThumbnail, DecodesAJpegAtReducedScaleWithoutFullSizePixels) {
  const TBitmap photo = fixtures::PhotoLike(1920, 1080);
  const auto jpeg = EncodeJpeg(photo, 90);
  ResetPeakPixelBytes();
  const std::size_t before = PeakPixelBytes();
  const Thumbnail t = MakeThumbnail(jpeg, u"big.JPG");
  const std::size_t used = PeakPixelBytes() - before;
  EXPECT_EQ(t.source_width, 1920);
  EXPECT_EQ(t.source_height, 1080);
  EXPECT_EQ(t.place, (FitRect{0, 18, 150, 84}));
  ASSERT_EQ(t.pixels.Width(), 150);
  ASSERT_EQ(t.pixels.Height(), 84);
  // 1920 x 1080 x 4 / 16 is 518,400 bytes, so no full-size bitmap may be held. The place follows
  // the fit rule: 1080 * 150 / 1920 = 84.375 gives 84, at top 18.
  EXPECT_LT(used, 1920u * 1080 * 4 / 16) << used;
  EXPECT_LE(MeanDistance(t.pixels, ScaleBitmap(DecodeJpeg(jpeg), 150, 84)), 6);
}

TEST(MakeThumbnail, ReducesANonInterlacedPngRowByRow) {
  // Colour type 6 is RGBA. Pixel memory must stay under a quarter of the full 2,800,000 bytes.
  fixtures::PngSpec spec{1000, 700, 6, 8};
  const auto png = fixtures::MakePng(spec);
  ResetPeakPixelBytes();
  const std::size_t before = PeakPixelBytes();
  const Thumbnail t = MakeThumbnail(png, u"a.png");
  EXPECT_LT(PeakPixelBytes() - before, 1000u * 700 * 4 / 4);
  EXPECT_EQ(t.place, FitIntoBox(1000, 700));
  EXPECT_TRUE(testing::SameBitmap(t.pixels, ScaleBitmap(DecodePng(png), t.place.width, t.place.height)));

  spec.interlaced = true;
  const auto interlaced = fixtures::MakePng(spec);
  // An interlaced copy of the same image must give exactly the same thumbnail.
  EXPECT_TRUE(testing::SameBitmap(MakeThumbnail(interlaced, u"b.PNG").pixels, t.pixels));
}

TEST(MakeThumbnail, EnlargesTinyPicturesOfEveryKind) {
  const TBitmap dot = Solid(1, 1, 0xFF336699);
  const std::pair<std::u16string, std::vector<std::uint8_t>> files[] = {
      {u"dot.bmp", EncodeBmp(dot)},
      {u"dot.png", EncodePng(dot, 6)},
      {u"dot.gif", fixtures::MakeGif(1, 1, {0x336699, 0}, {{0, 0, 1, 1, false, -1, {0}, {}}})},
  };
  for (const auto& [name, data] : files) {
    const Thumbnail t = MakeThumbnail(data, name);
    // Every format gets the same 1x1 placement, and the enlarged pixels keep the dot's colour
    // exactly.
    EXPECT_EQ(t.place, (FitRect{15, 0, 120, 120}));
    EXPECT_TRUE(testing::SameBitmap(t.pixels, Solid(120, 120, 0xFF336699)));
  }
  const Thumbnail tall = MakeThumbnail(EncodeJpeg(fixtures::PhotoLike(100, 300), 90), u"t.jpeg");
  // 100x300 fitted to width would be 450 high, so it is fitted to height: 40x120 at left (150 -
  // 40) / 2 = 55.
  EXPECT_EQ(tall.place, (FitRect{55, 0, 40, 120}));
}

TEST(MakeThumbnail, EmptyAndUnknownPictures) {
  std::vector<std::uint8_t> empty_bmp = EncodeBmp(Solid(1, 1, 0xFF000000));
  // In a BMP, byte 18 is the low byte of the info header's width, so width 1 becomes 0. The result
  // has no pixels and no error.
  empty_bmp[18] = 0;  // width 0
  const Thumbnail t = MakeThumbnail(empty_bmp, u"zero.bmp");
  EXPECT_EQ(t.source_width, 0);
  EXPECT_TRUE(t.pixels.Empty());
  // The extension, not the content, chooses the decoder: .webp is refused outright, and .jpg sends
  // the BMP bytes to the JPEG reader.
  EXPECT_TRUE(FailsWith([&] { MakeThumbnail(empty_bmp, u"x.webp"); },
                        "Unknown picture file extension (.webp)"));
  EXPECT_TRUE(FailsWith([&] { MakeThumbnail(empty_bmp, u"x.jpg"); }, "Not a JPEG file"));
}

}  // namespace
}  // namespace vantrel::picture
