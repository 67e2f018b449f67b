// Writes a small seed corpus for one decoder's fuzzer into the folder given.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "vantrel/picture/codecs.h"

using namespace vantrel::picture;
using fixtures::Buffer;
using fixtures::ByteWriter;

namespace {

// The first two seeds come from the library's own encoder, one opaque and one with alpha. The rest
// are hand-built files that reach paths the encoder never writes: palette depths, top-down rows,
// RLE, bit masks and the core header.
std::vector<Buffer> BmpSeeds() {
  std::vector<Buffer> seeds;
  TBitmap photo = fixtures::PhotoLike(9, 5);
  seeds.push_back(EncodeBmp(photo));
  // Byte 3 of a row is the alpha of its first pixel; setting it to 0 makes the picture no longer
  // opaque.
  photo.Row(1)[3] = 0;
  seeds.push_back(EncodeBmp(photo));  // V5, 32 bits with an alpha mask
  // Builds a 40-byte info header with width 4, the given height (negative means top-down), 1
  // plane, the bit count and compression, 0 for image size and resolution, `extra` as colours
  // used, and 0 important colours.
  auto header = [](int bits, std::uint32_t compression, std::int32_t height, std::uint32_t extra) {
    ByteWriter info;
    info.U32(40).U32(4).U32(static_cast<std::uint32_t>(height)).U16(1).U16(bits).U32(compression)
        .U32(0).U32(0).U32(0).U32(extra).U32(0);
    return info.bytes;
  };
  // The 14-byte file header holds "BM", the file size, a reserved 0 and the pixel offset. For a
  // 40-byte header and a 16-entry palette of 64 bytes, the offset is 14 + 40 + 64 = 118.
  auto file = [](const Buffer& info, const Buffer& table, const Buffer& pixels) {
    ByteWriter f;
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + info.size() + table.size());
    f.U8('B').U8('M').U32(offset + static_cast<std::uint32_t>(pixels.size())).U32(0).U32(offset)
        .Raw(info).Raw(table).Raw(pixels);
    return f.bytes;
  };
  ByteWriter palette;
  for (int i = 0; i < 16; ++i) palette.U32(0x00102030u * static_cast<std::uint32_t>(i));
  // At 4 bits, 4 pixels take 2 bytes, padded to 4 a row; 2 rows give 8 bytes.
  seeds.push_back(file(header(4, 0, -2, 16), palette.bytes, Buffer(8, 0x1F)));  // top-down 4-bit
  // Compression 1 is BI_RLE8; the pixel bytes are run and escape codes, not raw indices.
  seeds.push_back(file(header(8, 1, 2, 16), palette.bytes,
                       {3, 1, 0, 0, 0, 4, 1, 2, 3, 4, 0, 2, 1, 0, 0, 1}));  // RLE8
  // Compression 2 is BI_RLE4.
  seeds.push_back(file(header(4, 2, 2, 16), palette.bytes, {3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1}));
  // Four pixels of 4 bytes over 2 rows is 32 bytes. The fourth bytes are 0x40, not all 0, so the
  // decoder keeps them as alpha.
  seeds.push_back(file(header(32, 0, 2, 0), {}, Buffer(32, 0x40)));  // 32-bit BI_RGB
  ByteWriter masks;
  masks.U32(0xF800).U32(0x07E0).U32(0x001F);
  // Compression 3 is BI_BITFIELDS with 5-6-5 masks. Four 16-bit pixels fill 8 bytes a row, over 2
  // rows.
  seeds.push_back(file(header(16, 3, 2, 0), masks.bytes, Buffer(16, 0xA5)));  // 565
  // A 1-bit picture with a 2-entry black and white palette; each row pads to 4 bytes, giving 8 for
  // 2 rows.
  seeds.push_back(file(header(1, 0, 2, 2), {0, 0, 0, 0, 255, 255, 255, 0}, Buffer(8, 0x5A)));
  ByteWriter core;
  // The 12-byte core header has 16-bit sides: 2 x 2, 1 plane, 24 bits. Rows of 6 bytes pad to 8,
  // which makes the 16 pixel bytes.
  core.U32(12).U16(2).U16(2).U16(1).U16(24);
  seeds.push_back(file(core.bytes, {}, Buffer(16, 0x77)));
  return seeds;
}

std::vector<Buffer> JpegSeeds() {
  const TBitmap photo = fixtures::PhotoLike(24, 16);
  using fixtures::JpegColour;
  return {fixtures::MakeJpeg(photo, JpegColour::kYCbCr, 75),
          fixtures::MakeJpeg(photo, JpegColour::kGrey, 75),
          fixtures::MakeJpeg(photo, JpegColour::kCmyk, 75),
          fixtures::MakeJpeg(photo, JpegColour::kAdobeCmyk, 75),
          fixtures::MakeJpeg(photo, JpegColour::kYCbCr, 75, fixtures::JpegScans::kProgressive),
          fixtures::MakeJpeg(photo, JpegColour::kYCbCr, 75, fixtures::JpegScans::kPerComponent),
          EncodeJpeg(fixtures::PhotoLike(7, 3), 90)};
}

std::vector<Buffer> PngSeeds() {
  std::vector<Buffer> seeds;
  for (fixtures::PngSpec spec : std::vector<fixtures::PngSpec>{
           {8, 6, 0, 1}, {8, 6, 0, 16, false, true}, {8, 6, 2, 8}, {8, 6, 2, 8, true, true},
           {8, 6, 3, 4, false, true}, {8, 6, 3, 8, true}, {8, 6, 4, 8}, {8, 6, 6, 16}}) {
    seeds.push_back(fixtures::MakePng(spec));
  }
  return seeds;
}

std::vector<Buffer> GifSeeds() {
  // A frame of 12 indices cycling through 0..3. Its interlaced copy has a 2-colour local table and
  // transparent set to -1.
  fixtures::GifFrame plain{1, 1, 4, 3, false, 2, std::vector<std::uint8_t>(12, 1), {}};
  for (int i = 0; i < 12; ++i) plain.indices[i] = static_cast<std::uint8_t>(i % 4);
  fixtures::GifFrame interlaced = plain;
  interlaced.interlaced = true;
  interlaced.transparent = -1;
  interlaced.local_colours = {0x112233, 0x445566};
  return {fixtures::MakeGif(6, 5, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {plain, interlaced}),
          fixtures::MakeGif(4, 3, {0, 0xFFFFFF}, {interlaced})};
}

}  // namespace

// Exactly one argument, the corpus folder, is required. A usage error exits with 2 and a failed
// write with 1. Any kind other than bmp, jpg or png gets the GIF seeds.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string kind = VANTREL_FUZZ_EXTENSION;
  const std::vector<Buffer> seeds = kind == "bmp"    ? BmpSeeds()
                                    : kind == "jpg" ? JpegSeeds()
                                    : kind == "png" ? PngSeeds()
                                                    : GifSeeds();
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(i) + "." + kind,
                      std::ios::binary);
    out.write(reinterpret_cast<const char*>(seeds[i].data()),
              static_cast<std::streamsize>(seeds[i].size()));
    // The stream state also catches a file that could not be opened, since the write then fails
    // too.
    if (!out) return 1;
  }
  return 0;
}
