#pragma once
// Pictures made on the spot for the tests, the fuzzers' seeds and the
// benchmark, written with the codec libraries directly (not with the code
// under test) or byte by byte.
#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/picture/bitmap.h"

namespace vantrel::picture::fixtures {

using Buffer = std::vector<std::uint8_t>;

// Smooth gradients with some texture, opaque: close to a photo for the
// encoders, and every pixel predictable.
TBitmap PhotoLike(int width, int height, unsigned seed = 1);

struct PngSpec {
  int width = 8;
  int height = 6;
  int colour_type = 2;  // PNG_COLOR_TYPE_*
  int depth = 8;
  bool interlaced = false;
  bool trns = false;  // palette: entry 1 half transparent; grey/RGB: the first pixel's value
  int level = 6;
};
// The pixel at (x, y) of such a picture, as the decoder must give it (BGRA).
std::uint32_t PngPixel(const PngSpec& spec, int x, int y);
Buffer MakePng(const PngSpec& spec);

enum class JpegColour { kGrey, kYCbCr, kCmyk, kAdobeCmyk };
// One interleaved scan; libjpeg's progressive script; or sequential with one
// scan per component.
enum class JpegScans { kOne, kProgressive, kPerComponent };
// `pixels` gives the colour (B, G, R ignored for grey: G is used); CMYK files
// hold the CMYK that corresponds to it (inverted when Adobe).
Buffer MakeJpeg(const TBitmap& pixels, JpegColour colour, int quality = 95,
                JpegScans scans = JpegScans::kOne);

struct GifFrame {
  int left = 0, top = 0, width = 4, height = 4;
  bool interlaced = false;
  int transparent = -1;
  std::vector<std::uint8_t> indices;  // width * height
  std::vector<std::uint32_t> local_colours;  // 0xRRGGBB; empty: the global table
};
Buffer MakeGif(int screen_width, int screen_height, const std::vector<std::uint32_t>& colours,
               const std::vector<GifFrame>& frames);

// Little-endian byte building for hand-made files.
struct ByteWriter {
  Buffer bytes;
  ByteWriter& U8(unsigned v);
  ByteWriter& U16(unsigned v);
  ByteWriter& U32(std::uint32_t v);
  ByteWriter& Raw(const Buffer& b);
};

}  // namespace vantrel::picture::fixtures
