/*
 * Checks DecodeBmp against files that Build assembles byte by byte from a BmpSpec, each paired
 * with the bitmap it must decode to. These cover bit depths, header sizes, row order and bitfield
 * masks. Hand-written RLE8 and RLE4 streams test escapes, clipping at the picture's edges and a
 * column that would overflow. Further tests cover short palettes, zero width, refused files, the
 * size limit's memory use, and EncodeBmp's header choice, checked field by field and by decoding
 * the result back.
 */
#include <cmath>

#include "fixtures.h"
#include "test_util.h"
#include "vantrel/picture/codecs.h"
#include "vantrel/picture/pixel_memory.h"

namespace vantrel::picture {
namespace {

using fixtures::Buffer;
using fixtures::ByteWriter;
using testing::FailsWith;
using testing::PixelAt;

struct BmpSpec {
  const char* name;
  int bits = 24;
  int header = 40;  // 12 (core), 40 (info), 108 (V4), 124 (V5)
  bool top_down = false;
  bool bitfields = false;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // R, G, B, A
  bool alpha = false;                     // 32-bit BI_RGB: a real fourth byte
  int width = 7;
  int height = 5;
};

// Packs one word with B in the low byte and alpha in the high byte, the layout PixelAt values use
// here.
std::uint32_t Bgra(unsigned b, unsigned g, unsigned r, unsigned a) {
  return b | (g << 8) | (r << 16) | (a << 24);
}

// Palette entries always carry alpha 255 even though the file stores a zero fourth byte or none,
// so decoded palette colours come out opaque.
std::uint32_t PaletteColour(int i) { return Bgra(i * 40 % 256, 255 - i * 20 % 256, i * 77 % 256, 255); }

// Independent of the decoder: a value of a mask, widened to 8 bits.
unsigned Widen(std::uint32_t value, std::uint32_t mask) {
  int shift = 0;
  while (mask && !((mask >> shift) & 1)) ++shift;
  // Mask 0x7C00 shifts by 10 with a maximum of 31, so a field value of 16 becomes lround(16 x 255
  // / 31) = 132. A full 32-bit mask maps 0x80000000 to 128.
  const double max = static_cast<double>(mask >> shift);
  return static_cast<unsigned>(std::lround(((value & mask) >> shift) * 255.0 / max));
}

// The file and the pixels it must decode to.
std::pair<Buffer, TBitmap> Build(const BmpSpec& s) {
  TBitmap want(s.width, s.height);
  // Rows are padded to whole 32-bit words. For example, 7 pixels at 24 bits take 21 bytes, stored
  // as 24; at 1 bit they take one byte, stored as 4.
  const std::size_t stride = ((static_cast<std::size_t>(s.width) * s.bits + 31) / 32) * 4;
  Buffer pixels(stride * s.height, 0);
  for (int y = 0; y < s.height; ++y) {
    // Bottom-up files store the last picture row first, while top-down files keep picture order.
    std::uint8_t* row = pixels.data() + stride * (s.top_down ? y : s.height - 1 - y);
    for (int x = 0; x < s.width; ++x) {
      std::uint32_t colour = 0;
      if (s.bits <= 8) {
        // Indices cycle through the palette and are packed from the high bits down. At 4 bits,
        // pixel 0 sits in the high nibble and pixel 1 in the low one.
        const int index = (x + 2 * y) % (1 << s.bits);
        row[x * s.bits / 8] |= static_cast<std::uint8_t>(index << (8 - s.bits - (x * s.bits) % 8));
        colour = PaletteColour(index);
      } else if (s.bits == 24 || (s.bits == 32 && !s.bitfields)) {
        const unsigned b = x * 30 % 256, g = y * 50 % 256, r = (x + y) * 20 % 256;
        // Without alpha, the fourth byte of 32-bit BI_RGB is written as zero yet must decode as
        // opaque padding.
        const unsigned a = s.alpha ? (x * 37 + y * 11) % 256 : 0;
        std::uint8_t* p = row + x * s.bits / 8;
        p[0] = b, p[1] = g, p[2] = r;
        if (s.bits == 32) p[3] = a;
        colour = Bgra(b, g, r, s.bits == 32 && s.alpha ? a : 255);
      } else {
        std::uint32_t masks[4] = {s.masks[0], s.masks[1], s.masks[2], s.masks[3]};
        // Plain 16-bit files use 5-5-5 masks with no alpha.
        if (!s.bitfields) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
        // The hashed value is limited to the mask bits and written little-endian in bits/8 bytes.
        const std::uint32_t v = (static_cast<std::uint32_t>(x * 2654435761u + y * 40503u) >> 3) &
                                (masks[0] | masks[1] | masks[2] | masks[3]);
        for (int i = 0; i < s.bits / 8; ++i) row[x * s.bits / 8 + i] = static_cast<std::uint8_t>(v >> (8 * i));
        colour = Bgra(Widen(v, masks[2]), Widen(v, masks[1]), Widen(v, masks[0]),
                      masks[3] ? Widen(v, masks[3]) : 255);
      }
      std::uint8_t* out = want.Row(y) + 4 * x;
      for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(colour >> (8 * c));
    }
  }
  ByteWriter palette;
  if (s.bits <= 8) {
    for (int i = 0; i < (1 << s.bits); ++i) {
      const std::uint32_t c = PaletteColour(i);
      palette.U8(c & 0xFF).U8((c >> 8) & 0xFF).U8((c >> 16) & 0xFF);
      // Core headers use 3-byte palette entries; the others use 4.
      if (s.header != 12) palette.U8(0);
    }
  }
  ByteWriter info;
  if (s.header == 12) {
    info.U32(12).U16(s.width).U16(s.height).U16(1).U16(s.bits);
  } else {
    const std::int32_t height = s.top_down ? -s.height : s.height;
    // After the size come width, a height that is negative for top-down files, one plane, the
    // depth, and compression 3 (BI_BITFIELDS) or 0. Then come the image size, both resolutions,
    // and colours used and important, both 0.
    info.U32(s.header).U32(s.width).U32(static_cast<std::uint32_t>(height)).U16(1).U16(s.bits)
        .U32(s.bitfields ? 3 : 0).U32(static_cast<std::uint32_t>(pixels.size())).U32(2835).U32(2835)
        .U32(0).U32(0);
    // V4 and V5 headers always carry four masks, zero when unused, padded with zeros up to the
    // header size. A 40-byte header gets only R, G and B masks after it, and only with bitfields.
    if (s.header >= 108) {
      info.U32(s.masks[0]).U32(s.masks[1]).U32(s.masks[2]).U32(s.masks[3]);
      while (info.bytes.size() < static_cast<std::size_t>(s.header)) info.U8(0);
    } else if (s.bitfields) {
      info.U32(s.masks[0]).U32(s.masks[1]).U32(s.masks[2]);
    }
  }
  // Pixels start after the 14-byte file header, the info header and the palette.
  const std::uint32_t offset = static_cast<std::uint32_t>(14 + info.bytes.size() + palette.bytes.size());
  ByteWriter file;
  file.U8('B').U8('M').U32(offset + static_cast<std::uint32_t>(pixels.size())).U32(0).U32(offset)
      .Raw(info.bytes).Raw(palette.bytes).Raw(pixels);
  return {file.bytes, want};
}

class BmpFormats : public ::testing::TestWithParam<BmpSpec> {};

TEST_P(BmpFormats, DecodesEveryPixel) {
  auto [file, want] = Build(GetParam());
  EXPECT_TRUE(testing::SameBitmap(DecodeBmp(file), want, 0));
}

BmpSpec Spec(const char* name, int bits, int header = 40, bool top_down = false) {
  BmpSpec s;
  s.name = name, s.bits = bits, s.header = header, s.top_down = top_down;
  return s;
}
BmpSpec Fields(const char* name, int bits, int header, std::uint32_t r, std::uint32_t g,
               std::uint32_t b, std::uint32_t a) {
  BmpSpec s = Spec(name, bits, header);
  s.bitfields = true;
  s.masks[0] = r, s.masks[1] = g, s.masks[2] = b, s.masks[3] = a;
  return s;
}
BmpSpec WithAlpha(BmpSpec s) {
  s.alpha = true;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Bmp, BmpFormats,
    ::testing::Values(Spec("bits1", 1), Spec("bits4", 4), Spec("bits8", 8), Spec("bits16_555", 16),
                      Spec("bits24", 24), Spec("bits32_padding", 32),
                      WithAlpha(Spec("bits32_alpha", 32)), Spec("top_down1", 1, 40, true),
                      Spec("top_down8", 8, 40, true), Spec("top_down24", 24, 40, true),
                      Spec("top_down32", 32, 40, true), Spec("core8", 8, 12),
                      Spec("core24", 24, 12), Spec("v4_24", 24, 108), Spec("v5_8", 8, 124),
                      Fields("fields16_565", 16, 40, 0xF800, 0x07E0, 0x001F, 0),
                      Fields("fields16_4444", 16, 108, 0x0F00, 0x00F0, 0x000F, 0xF000),
                      Fields("fields32_rgba_order", 32, 40, 0x000000FF, 0x0000FF00, 0x00FF0000, 0),
                      Fields("v5_fields32_alpha", 32, 124, 0x00FF0000, 0x0000FF00, 0x000000FF,
                             0xFF000000),
                      Fields("fields32_full_red", 32, 40, 0xFFFFFFFF, 0, 0, 0),
                      Fields("fields32_28_bit_red", 32, 40, 0xFFFFFFF0, 0, 0x0000000F, 0),
                      Fields("v5_fields32_26_bit_alpha", 32, 124, 0x3F, 0, 0, 0xFFFFFFC0)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpDecoder, WidensA32BitMaskToTheFullChannel) {
  const struct {
    std::uint32_t pixel;
    unsigned red;
  } cases[] = {{0xFFFFFFFF, 255}, {0x80000000, 128}, {0x7FFFFFFF, 127}, {0x00FFFFFF, 1}, {0, 0}};
  for (const auto& c : cases) {
    auto [file, want] = Build(Fields("full", 32, 40, 0xFFFFFFFF, 0, 0, 0));
    // Keeps the headers of a 7 x 5 32-bit file, drops its 140 pixel bytes, and sets the width and
    // height low bytes (bytes 18 and 22) to 1 before appending one pixel.
    file.resize(file.size() - 4 * 7 * 5);
    file[18] = 1, file[22] = 1;  // 1 x 1
    ByteWriter pixel;
    pixel.U32(c.pixel);
    file.insert(file.end(), pixel.bytes.begin(), pixel.bytes.end());
    EXPECT_EQ(PixelAt(DecodeBmp(file), 0, 0), Bgra(0, 0, c.red, 255)) << std::hex << c.pixel;
  }
}

// An RLE8 or RLE4 file with the palette of PaletteColour.
Buffer RleFile(int bits, int width, int height, const Buffer& data) {
  ByteWriter palette;
  // The fourth palette byte is cleared. RLE8 is compression 1 and RLE4 is compression 2.
  for (int i = 0; i < (1 << bits); ++i) palette.U32(PaletteColour(i) & 0xFFFFFF);
  const std::uint32_t offset = static_cast<std::uint32_t>(14 + 40 + palette.bytes.size());
  ByteWriter file;
  file.U8('B').U8('M').U32(offset + data.size()).U32(0).U32(offset)
      .U32(40).U32(width).U32(height).U16(1).U16(bits).U32(bits == 8 ? 1 : 2).U32(data.size())
      .U32(0).U32(0).U32(0).U32(0).Raw(palette.bytes).Raw(data);
  return file.bytes;
}

// A 4 x 3 picture, bottom row first: runs, a literal run, a move and the
// escapes for end of line and end of picture.
TEST(BmpRle, DecodesRle8AndRle4) {
  const Buffer rle8 = {3, 1, 1, 2,          // row 0: 1 1 1 2
                       0, 0,                // end of line
                       0, 4, 2, 3, 1, 2,    // row 1: literal 2 3 1 2
                       0, 0,                // end of line
                       0, 2, 1, 0,          // move right 1
                       2, 3,                // row 2: _ 3 3 _
                       0, 1};               // end of picture
  // In RLE4 a run's byte gives two indices to alternate, high nibble first. A literal packs two
  // indices per byte, so 0x23, 0x12 reads 2, 3, 1, 2.
  const Buffer rle4 = {3, 0x11, 1, 0x22, 0, 0, 0, 4, 0x23, 0x12, 0, 0, 0, 2, 1, 0, 2, 0x33, 0, 1};
  // Pixels the stream never writes come out 0, transparent black, unlike the opaque palette
  // colours.
  const std::uint32_t clear = 0;
  // Rows are listed top first, so the last coded row, the one with the move, comes first.
  const std::uint32_t want[3][4] = {{clear, PaletteColour(3), PaletteColour(3), clear},
                                    {PaletteColour(2), PaletteColour(3), PaletteColour(1), PaletteColour(2)},
                                    {PaletteColour(1), PaletteColour(1), PaletteColour(1), PaletteColour(2)}};
  for (const auto& [bits, data] : {std::pair{8, rle8}, {4, rle4}}) {
    const Buffer file = RleFile(bits, 4, 3, data);
    const TBitmap b = DecodeBmp(file);
    ASSERT_EQ(b.Width(), 4);
    ASSERT_EQ(b.Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(b, x, y), want[y][x]) << bits << " bits at " << x << "," << y;

    Buffer cut = file;
    cut.resize(cut.size() - 4);  // the end-of-picture escape and more
    EXPECT_TRUE(FailsWith([&] { DecodeBmp(cut); }, "truncated")) << bits;
  }
}

// What lies beyond the picture's edges is dropped, never written.
TEST(BmpRle, MovesAndRunsPastTheEdgesAreClipped) {
  const std::uint32_t c1 = PaletteColour(1), c2 = PaletteColour(2), c3 = PaletteColour(3);
  struct Case {
    const char* name;
    Buffer data;
    std::uint32_t want[2][4];  // top row first
  };
  // The first move clamps at column 4, so the run after it is dropped. A move up of 255 from the
  // bottom row leaves the picture and ends decoding. In the last case, two moves of 200 still
  // leave the column at 4, where a run of 1 writes nothing.
  const Case cases[] = {
      {"move right past the end, rest of the row dropped",
       {0, 2, 255, 0, 2, 1, 0, 0, 4, 2, 0, 1},
       {{c2, c2, c2, c2}, {0, 0, 0, 0}}},
      {"run longer than the row",
       {9, 3, 0, 0, 1, 1, 0, 1},
       {{c1, 0, 0, 0}, {c3, c3, c3, c3}}},
      {"literal longer than the row",
       {0, 6, 1, 2, 3, 1, 2, 3, 0, 0, 1, 2, 0, 1},
       {{c2, 0, 0, 0}, {c1, c2, c3, c1}}},
      {"move up past the top ends the picture",
       {2, 1, 0, 2, 0, 255, 4, 3, 0, 0, 4, 3},
       {{0, 0, 0, 0}, {c1, c1, 0, 0}}},
      {"move right twice, each at most to the end",
       {0, 2, 200, 0, 0, 2, 200, 0, 1, 1, 0, 0, 1, 3, 0, 1},
       {{c3, 0, 0, 0}, {0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TBitmap b = DecodeBmp(RleFile(8, 4, 2, c.data));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(b, x, y), c.want[y][x]) << x << "," << y;
  }
}

// 8.4 million "move right 255" escapes in a 16 x 1 picture: the column would
// pass int's range and the next run land far before the pixels.
TEST(BmpRle, ManyMovesKeepTheColumnInRange) {
  // 8,421,505 x 255 = 2,147,483,775, just above INT_MAX (2,147,483,647).
  constexpr std::size_t kMoves = 8'421'505;  // 255 * kMoves > INT_MAX
  Buffer data(kMoves * 4);
  for (std::size_t i = 0; i < data.size(); i += 4) data[i] = 0, data[i + 1] = 2, data[i + 2] = 255;
  // After the moves come a run of 16 of index 1, end of line and end of picture. The column stays
  // at the row's end, so the run writes nothing and every pixel stays 0.
  data.insert(data.end(), {16, 1, 0, 0, 0, 1});
  const TBitmap b = DecodeBmp(RleFile(8, 16, 1, data));
  ASSERT_EQ(b.Width(), 16);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(PixelAt(b, x, 0), 0u) << x;
}

TEST(BmpDecoder, ReadsAShortPaletteAndAZeroSize) {
  auto [file, want] = Build(Spec("short", 8));
  // Declare 2 colours used: indices beyond them are black.
  file[14 + 32] = 2;
  const TBitmap b = DecodeBmp(file);
  EXPECT_EQ(PixelAt(b, 0, 0), PaletteColour(0));
  EXPECT_EQ(PixelAt(b, 1, 0), PaletteColour(1));
  EXPECT_EQ(PixelAt(b, 2, 0), 0xFF000000u);

  BmpSpec empty = Spec("empty", 24);
  // Zero width gives a zero stride, so the file holds no pixel bytes.
  empty.width = 0;
  const TBitmap none = DecodeBmp(Build(empty).first);
  EXPECT_EQ(none.Width(), 0);
  EXPECT_TRUE(none.Empty());
}

TEST(BmpDecoder, RefusesWhatIsNotAReadableBmp) {
  auto [file, want] = Build(Spec("t", 24));
  const Buffer truncated(file.begin(), file.end() - 3);
  // 30 bytes hold the file header and only the first 16 bytes of the info header.
  const Buffer header_cut(file.begin(), file.begin() + 30);
  Buffer bits = file;
  bits[14 + 14] = 7;  // 7 bits a pixel
  Buffer compression = file;
  compression[14 + 16] = 4;  // BI_JPEG
  EXPECT_TRUE(FailsWith([&] { DecodeBmp(truncated); }, "truncated"));
  EXPECT_TRUE(FailsWith([&] { DecodeBmp(header_cut); }, "truncated"));
  EXPECT_TRUE(FailsWith([&] { DecodeBmp(bits); }, "bit depth 7"));
  EXPECT_TRUE(FailsWith([&] { DecodeBmp(compression); }, "compression 4"));
  EXPECT_TRUE(FailsWith([&] { DecodeBmp(fixtures::MakePng({})); }, "not a BMP file"));
  EXPECT_TRUE(FailsWith([&] { DecodeBmp({}); }, "not a BMP file"));

  BmpSpec huge = Spec("huge", 24);
  huge.width = 1;
  auto big = Build(huge).first;
  big[14 + 4] = 0x31, big[14 + 5] = 0x75;  // width 30001
  // The size check must fail before any large pixel allocation, so peak pixel memory may grow by
  // less than 1 MiB.
  ResetPeakPixelBytes();
  const std::size_t before = PeakPixelBytes();
  EXPECT_TRUE(FailsWith([&] { DecodeBmp(big); }, "too large"));
  EXPECT_LT(PeakPixelBytes() - before, 1u << 20);
}

std::uint32_t U32At(const Buffer& file, std::size_t at) {
  // The top byte is widened before the 24-bit shift so it never shifts into an int's sign bit.
  return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) |
         (static_cast<std::uint32_t>(file[at + 3]) << 24);
}

TEST(BmpEncoder, OpaqueAs24BitInfoHeaderAlphaAsV5WithAnAlphaMask) {
  const TBitmap opaque = fixtures::PhotoLike(13, 7);
  TBitmap one_clear = opaque;
  one_clear.Row(0)[3] = 0;
  TBitmap clear = opaque;  // colours kept, every alpha 0
  TBitmap faint = opaque;  // every alpha 1
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) clear.Row(y)[4 * x + 3] = 0, faint.Row(y)[4 * x + 3] = 1;
  const struct {
    const char* name;
    const TBitmap& bitmap;
  } cases[] = {{"opaque", opaque}, {"one pixel clear", one_clear}, {"fully transparent", clear},
               {"alpha 1 everywhere", faint}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = EncodeBmp(c.bitmap);
    // Only the first case is opaque, and it is told apart by address.
    const bool alpha = &c.bitmap != &opaque;
    const unsigned bits = alpha ? 32 : 24, header = alpha ? 124 : 40;
    EXPECT_EQ(U32At(file, 10), 14 + header);  // pixels right after the header
    EXPECT_EQ(U32At(file, 14), header);
    EXPECT_EQ(U32At(file, 22), 7u);  // positive height: bottom-up
    EXPECT_EQ(file[28], bits);
    EXPECT_EQ(U32At(file, 30), alpha ? 3u : 0u);  // BI_BITFIELDS : BI_RGB
    if (alpha) {
      // The masks start at byte 54, right after the 40 bytes a V5 header shares with the info
      // header.
      EXPECT_EQ(U32At(file, 54), 0x00FF0000u);
      EXPECT_EQ(U32At(file, 58), 0x0000FF00u);
      EXPECT_EQ(U32At(file, 62), 0x000000FFu);
      EXPECT_EQ(U32At(file, 66), 0xFF000000u);
      EXPECT_EQ(U32At(file, 70), 0x73524742u);  // sRGB
    }
    // Opaque pictures use 40-byte rows, giving 14 + 40 + 280 = 334 bytes. With alpha, rows are 52
    // bytes, giving 14 + 124 + 364 = 502.
    EXPECT_EQ(file.size(), 14 + header + ((13 * bits + 31) / 32 * 4) * 7);
    // The round trip is exact even with every alpha at 0. A V5 file with an alpha mask keeps zero
    // alpha, unlike BitmapFromDib32, which makes an all-zero picture opaque.
    EXPECT_TRUE(testing::SameBitmap(DecodeBmp(file), c.bitmap));
  }
}

}  // namespace
}  // namespace vantrel::picture
