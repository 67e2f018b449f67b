/*
 * Checks the PNG codec against fixture files. Every colour type and bit depth the fixtures build,
 * with and without a tRNS chunk and Adam7 interlacing, must decode pixel by pixel to the BGRA
 * value that PngPixel predicts. The encoder must round-trip bitmaps, choose RGB or RGBA to match
 * the bitmaps' alpha, and pass its level through to zlib; Chunks splits its output so the IHDR
 * fields and the joined IDAT zlib stream can be inspected. The decoder must reject bad input
 * through PictureError messages checked by FailsWith. It must also refuse huge declared sizes
 * while PeakPixelBytes stays low.
 */
#include <png.h>
#include <zlib.h>

#include <cstring>

#include "fixtures.h"
#include "test_util.h"
#include "vantrel/picture/codecs.h"
#include "vantrel/picture/pixel_memory.h"

namespace vantrel::picture {
namespace {

using fixtures::PngSpec;
using testing::FailsWith;
using testing::PixelAt;

// name becomes the gtest parameter name through the lambda given to INSTANTIATE_TEST_SUITE_P, so
// each case is reported as, for example, Png/PngFormats.grey4.
struct PngCase {
  const char* name;
  PngSpec spec;
};

class PngFormats : public ::testing::TestWithParam<PngCase> {};

// Builds the file from spec, decodes it, and compares every pixel with the fixture's expected BGRA
// value; ASSERT stops at the first wrong pixel so one fault does not flood the log.
TEST_P(PngFormats, DecodesEveryPixel) {
  const PngSpec& spec = GetParam().spec;
  const TBitmap b = DecodePng(fixtures::MakePng(spec));
  ASSERT_EQ(b.Width(), spec.width);
  ASSERT_EQ(b.Height(), spec.height);
  // 16-bit samples are scaled to 8 bits; the rounding may differ by one.
  const int tolerance = spec.depth == 16 ? 1 : 0;
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      ASSERT_LE(testing::ChannelDistance(PixelAt(b, x, y), fixtures::PngPixel(spec, x, y)), tolerance)
          << "at " << x << "," << y << std::hex << " got " << PixelAt(b, x, y) << " want "
          << fixtures::PngPixel(spec, x, y);
    }
  }
}

// The libpng colour-type codes, under short names for the case table and for comparing against the
// IHDR colour-type byte.
constexpr int kGrey = PNG_COLOR_TYPE_GRAY, kGreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA,
              kRgb = PNG_COLOR_TYPE_RGB, kRgba = PNG_COLOR_TYPE_RGB_ALPHA,
              kPalette = PNG_COLOR_TYPE_PALETTE;

// Fields are width, height, colour type, depth, then interlaced and tRNS flags; a width of 9
// leaves sub-byte rows partly filled, and 13x11 spans more than one 8x8 Adam7 block in each
// direction.
INSTANTIATE_TEST_SUITE_P(
    Png, PngFormats,
    ::testing::Values(
        PngCase{"grey1", {9, 5, kGrey, 1}}, PngCase{"grey2", {9, 5, kGrey, 2}},
        PngCase{"grey4", {9, 5, kGrey, 4}}, PngCase{"grey8", {9, 5, kGrey, 8}},
        PngCase{"grey16", {9, 5, kGrey, 16}},
        PngCase{"grey8_trns", {9, 5, kGrey, 8, false, true}},
        PngCase{"grey16_trns", {9, 5, kGrey, 16, false, true}},
        PngCase{"grey_alpha8", {9, 5, kGreyAlpha, 8}},
        PngCase{"grey_alpha16", {9, 5, kGreyAlpha, 16}}, PngCase{"rgb8", {9, 5, kRgb, 8}},
        PngCase{"rgb16", {9, 5, kRgb, 16}}, PngCase{"rgb8_trns", {9, 5, kRgb, 8, false, true}},
        PngCase{"rgba8", {9, 5, kRgba, 8}}, PngCase{"rgba16", {9, 5, kRgba, 16}},
        PngCase{"palette1", {9, 5, kPalette, 1}}, PngCase{"palette2", {9, 5, kPalette, 2}},
        PngCase{"palette4", {9, 5, kPalette, 4}}, PngCase{"palette8", {9, 5, kPalette, 8}},
        PngCase{"palette8_trns", {9, 5, kPalette, 8, false, true}},
        PngCase{"interlaced_rgb8", {13, 11, kRgb, 8, true}},
        PngCase{"interlaced_palette4_trns", {13, 11, kPalette, 4, true, true}},
        PngCase{"interlaced_grey_alpha16", {13, 11, kGreyAlpha, 16, true}},
        PngCase{"one_pixel", {1, 1, kRgba, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// The chunks of a PNG file, by type.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Chunks(const std::vector<std::uint8_t>& png) {
  // Walks the file as length, type, data and CRC, after the 8-byte signature; CRCs are not checked
  // here.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunks;
  // Each chunk adds 12 bytes around its data, so an IHDR with length 13 starting at 8 puts the
  // next chunk at 8 + 12 + 13 = 33; the loop ends once fewer than 12 bytes remain.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    // The length is stored big-endian in the first four bytes of the chunk.
    const std::uint32_t n = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    chunks.emplace_back(std::string(png.begin() + at + 4, png.begin() + at + 8),
                        std::vector<std::uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + n));
    at += 12 + n;
  }
  return chunks;
}

TEST(PngEncoder, RoundTripsOpaqueAsRgbAndTransparentAsRgba) {
  TBitmap opaque = fixtures::PhotoLike(37, 23);
  TBitmap transparent = fixtures::PhotoLike(37, 23);
  // Row bytes are BGRA, so 4 * 7 + 3 is the alpha of pixel 7 on row 5; two non-opaque pixels are
  // enough to expect RGBA.
  transparent.Row(5)[4 * 7 + 3] = 0;
  transparent.Row(9)[4 * 2 + 3] = 77;
  for (const TBitmap* b : {&opaque, &transparent}) {
    const auto png = EncodePng(*b, 6);
    EXPECT_TRUE(testing::SameBitmap(DecodePng(png), *b));
    // IHDR data holds width (4 bytes), height (4), then depth at 8, colour type at 9, and
    // compression, filter and interlace at 10, 11 and 12.
    const auto ihdr = Chunks(png).front();
    ASSERT_EQ(ihdr.first, "IHDR");
    EXPECT_EQ(ihdr.second[8], 8);                                   // bit depth
    EXPECT_EQ(ihdr.second[9], b == &opaque ? kRgb : kRgba);         // colour type
    EXPECT_EQ(ihdr.second[12], 0) << "interlaced";
  }
}

// The zlib header of the image data records the compression level class:
// FLEVEL 0 for levels 0-1, 1 for 2-5, 2 for 6 (the default), 3 for 7-9.
TEST(PngEncoder, UsesTheGivenZlibLevel) {
  const TBitmap b = fixtures::PhotoLike(64, 48);
  // Pairs of zlib level and the FLEVEL class expected for it.
  const std::pair<int, int> cases[] = {{1, 0}, {5, 1}, {6, 2}, {7, 3}, {9, 3}};
  for (auto [level, flevel] : cases) {
    std::vector<std::uint8_t> zdata;
    for (auto& [type, data] : Chunks(EncodePng(b, level))) {
      // The zlib stream may span several IDAT chunks, so their data is joined before the header is
      // read.
      if (type == "IDAT") zdata.insert(zdata.end(), data.begin(), data.end());
    }
    ASSERT_GE(zdata.size(), 2u);
    // FLEVEL is the top two bits of the FLG byte, the second byte of the zlib stream.
    EXPECT_EQ(zdata[1] >> 6, flevel) << "level " << level;
  }
}

TEST(PngEncoder, LevelSixCompressesLikeZlibLevelSix) {
  // Inflate what was written, deflate it again at level 6 with libpng's
  // stream settings, and expect the same size within a few bytes: a level
  // other than 6 shows as a clearly different size on photo-like data.
  const TBitmap b = fixtures::PhotoLike(200, 150);
  std::vector<std::uint8_t> zdata;
  for (auto& [type, data] : Chunks(EncodePng(b, 6))) {
    if (type == "IDAT") zdata.insert(zdata.end(), data.begin(), data.end());
  }
  // The opaque bitmap is expected as 8-bit RGB: each row is one filter byte plus 200 * 3 bytes, so
  // 601 * 150 = 90150 bytes. uncompress fails if the stream inflates to more than this.
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(200 * 3 + 1) * 150);
  uLongf raw_size = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &raw_size, zdata.data(), zdata.size()), Z_OK);
  auto deflated = [&](int level) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 8, Z_FILTERED);
    // deflateBound sizes the buffer so that a single deflate call with Z_FINISH can write the
    // whole stream.
    std::vector<std::uint8_t> out(deflateBound(&z, raw_size));
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw_size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    const auto n = z.total_out;
    deflateEnd(&z);
    return static_cast<long>(n);
  };
  const long written = static_cast<long>(zdata.size());
  EXPECT_LE(std::abs(written - deflated(6)), 16);
  // Level 1 must land more than 16 bytes away, or the level-6 check above could not tell the
  // levels apart.
  EXPECT_GT(std::abs(written - deflated(1)), 16);
}

TEST(PngDecoder, RefusesWhatIsNotAReadablePng) {
  const auto good = fixtures::MakePng({40, 30, kRgb, 8});
  // Half of a valid file: the header reads, but the data ends early.
  auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2);
  auto damaged = good;
  damaged[damaged.size() - 30] ^= 0xFF;  // inside the image data: its CRC no longer matches
  const auto jpeg = fixtures::MakeJpeg(fixtures::PhotoLike(8, 8), fixtures::JpegColour::kYCbCr);
  EXPECT_TRUE(FailsWith([&] { DecodePng(truncated); }, "truncated"));
  EXPECT_TRUE(FailsWith([&] { DecodePng(damaged); }, "Cannot read PNG picture"));
  EXPECT_TRUE(FailsWith([&] { DecodePng(jpeg); }, "not a PNG file"));
  EXPECT_TRUE(FailsWith([&] { DecodePng({}); }, "not a PNG file"));
}

// A valid header that declares width x height, with hardly any image data.
std::vector<std::uint8_t> HeaderOnly(std::uint32_t width, std::uint32_t height) {
  // The 8-byte PNG signature, then the IHDR chunk's length of 13 and its type.
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                   'I',  'H', 'D', 'R'};
  for (std::uint32_t v : {width, height}) {
    for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(v >> s));
  }
  // Depth 8, colour type 2 (RGB), then compression, filter and interlace all 0.
  for (int v : {8, 2, 0, 0, 0}) png.push_back(static_cast<std::uint8_t>(v));
  // The CRC covers the chunk type and its data, 4 + 13 = 17 bytes from offset 12.
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(crc >> s));
  // The start of an image data chunk, where the header reading stops.
  for (int v : {0, 0, 0, 10, int{'I'}, int{'D'}, int{'A'}, int{'T'}, 0x78, 0x9C}) png.push_back(static_cast<std::uint8_t>(v));
  return png;
}

// 20001 x 20000 is 400,020,000 pixels, about 1.6 GB as BGRA, and must be refused as too large. The
// peak of pixel memory must rise by less than 1 MiB across both calls, so no buffer for the
// declared size is made.
TEST(PngDecoder, RefusesAbsurdSizesBeforeAllocatingPixels) {
  ResetPeakPixelBytes();
  const std::size_t before = PeakPixelBytes();
  EXPECT_TRUE(FailsWith([&] { DecodePng(HeaderOnly(20001, 20000)); }, "too large"));
  EXPECT_TRUE(FailsWith([&] { DecodePng(HeaderOnly(30001, 10)); }, "Cannot read PNG picture"));
  EXPECT_LT(PeakPixelBytes() - before, 1u << 20);
}

}  // namespace
}  // namespace vantrel::picture
