/*
 * Builds test pictures in memory: a synthetic BGRA bitmap, PNG and GIF files written with libpng
 * and giflib from fixed index patterns, JPEG files written with libjpeg from a bitmap, and a
 * little-endian byte builder for hand-made files. Each writer gives its library a callback or
 * memory destination that appends to a Buffer, so nothing goes to disk. PNG samples come from
 * Sample, and PngPixel recomputes the same formulas to predict the decoded BGRA value, so MakePng
 * and PngPixel must change together. A libpng error is not recovered from: PngFail aborts.
 */
#include "fixtures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace vantrel::picture::fixtures {

// Blue rises across the width, green rises down the height, and red alternates between 200 and 60
// in 16x16 squares. One grain value in -8..8, drawn from a linear congruential sequence seeded by
// `seed`, is added to all three channels, so the same arguments always give the same pixels.
TBitmap PhotoLike(int width, int height, unsigned seed) {
  TBitmap b(width, height);
  // Spreads the seed; seed 0 starts the state at 1.
  std::uint32_t noise = seed * 2654435761u + 1;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = b.Row(y);
    for (int x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      // The state's top 8 bits (0..255) mod 17 give 0..16, minus 8 gives -8..8.
      const int grain = static_cast<int>((noise >> 24) % 17) - 8;
      auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
      // Bytes are B, G, R, A. For width 33, x = 32 gives 32*255/32 = 255; a width of 1 divides by
      // 1 rather than 0, so its single column is 0 plus grain.
      row[4 * x + 0] = clamp(x * 255 / (width > 1 ? width - 1 : 1) + grain);
      row[4 * x + 1] = clamp(y * 255 / (height > 1 ? height - 1 : 1) + grain);
      row[4 * x + 2] = clamp(((x / 16 + y / 16) % 2 ? 200 : 60) + grain);
      row[4 * x + 3] = 255;
    }
  }
  return b;
}

// ---- PNG ----

namespace {

// Deterministic sample in 0..max for a pixel and channel, where channel 3 is the alpha sample.
// E.g. (1, 1, channel 0) at depth 2 (max 3) is 20 % 4 = 0.
unsigned Sample(int x, int y, int channel, int max) {
  return static_cast<unsigned>((x * 7 + y * 13 + channel * 29) % (max + 1));
}

// Widens a depth-bit sample to 8 bits. At depth 2, v = 1 gives 85 and v = 3 gives 255; 16-bit
// values round to nearest, so 32768 gives 128.
std::uint8_t To8(unsigned v, int depth) {
  if (depth == 16) return static_cast<std::uint8_t>((v * 255 + 32767) / 65535);
  return static_cast<std::uint8_t>(v * 255 / ((1u << depth) - 1));
}

// The io pointer is the Buffer that MakePng passed to png_set_write_fn; each chunk is appended to
// it.
void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Buffer*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void PngFlush(png_structp) {}

// A fixture that libpng refuses is a bug in the fixture: stop loudly.
[[noreturn]] void PngFail(png_structp, png_const_charp msg) {
  std::fprintf(stderr, "fixture PNG: %s\n", msg);
  std::abort();
}

}  // namespace

// Must mirror MakePng sample for sample. The result is 0xAARRGGBB, which is B, G, R, A in
// little-endian memory.
std::uint32_t PngPixel(const PngSpec& s, int x, int y) {
  const int max = (1 << s.depth) - 1;
  auto bgra = [](unsigned r, unsigned g, unsigned b, unsigned a) {
    return b | (g << 8) | (r << 16) | (a << 24);
  };
  switch (s.colour_type) {
    // Palette pixels hold the raw index with no To8 scaling, and the colour uses the same formulas
    // as MakePng's palette. With tRNS, only index 1 gets 128, because MakePng's alpha table covers
    // entries 0 and 1 only.
    case PNG_COLOR_TYPE_PALETTE: {
      const unsigned i = Sample(x, y, 0, max);
      return bgra(i * 10 % 256, 255 - i * 10 % 256, i * 37 % 256, s.trns && i == 1 ? 128 : 255);
    }
    case PNG_COLOR_TYPE_GRAY: {
      const unsigned v = Sample(x, y, 0, max);
      const std::uint8_t g = To8(v, s.depth);
      // The key is pixel (0,0)'s sample, so every pixel equal to it becomes fully transparent, not
      // just the first.
      const bool clear = s.trns && v == Sample(0, 0, 0, max);
      return bgra(g, g, g, clear ? 0 : 255);
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA: {
      const std::uint8_t g = To8(Sample(x, y, 0, max), s.depth);
      // Alpha is channel 3's sample, the one MakePng stores as the second grey+alpha channel.
      return bgra(g, g, g, To8(Sample(x, y, 3, max), s.depth));
    }
    default: {
      unsigned c[3];
      for (int i = 0; i < 3; ++i) c[i] = Sample(x, y, i, max);
      const bool same_as_first = c[0] == Sample(0, 0, 0, max) && c[1] == Sample(0, 0, 1, max) &&
                                 c[2] == Sample(0, 0, 2, max);
      unsigned a = 255;
      if (s.colour_type == PNG_COLOR_TYPE_RGB_ALPHA) a = To8(Sample(x, y, 3, max), s.depth);
      // For RGB with tRNS, all three samples must equal the key that MakePng built from pixel
      // (0,0).
      if (s.colour_type == PNG_COLOR_TYPE_RGB && s.trns && same_as_first) a = 0;
      return bgra(To8(c[0], s.depth), To8(c[1], s.depth), To8(c[2], s.depth), a);
    }
  }
}

Buffer MakePng(const PngSpec& s) {
  Buffer out;
  // PngFail aborts, so a libpng error never returns into this function, and no setjmp is needed.
  // The depth and colour type must be a pair that libpng accepts.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, nullptr);
  png_infop info = png_create_info_struct(png);
  {
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_compression_level(png, s.level);
    png_set_IHDR(png, info, s.width, s.height, s.depth, s.colour_type,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const int max = (1 << s.depth) - 1;
    // 2^depth entries, one for every index Sample can produce.
    if (s.colour_type == PNG_COLOR_TYPE_PALETTE) {
      std::vector<png_color> palette(static_cast<std::size_t>(max + 1));
      for (int i = 0; i <= max; ++i) {
        palette[i] = {static_cast<png_byte>(i * 10 % 256), static_cast<png_byte>(255 - i * 10 % 256),
                      static_cast<png_byte>(i * 37 % 256)};
      }
      png_set_PLTE(png, info, palette.data(), max + 1);
      if (s.trns) {
        png_byte alpha[2] = {255, 128};
        png_set_tRNS(png, info, alpha, 2, nullptr);
      }
    } else if (s.trns) {
      // Both the grey and the RGB fields are filled, so one key serves either colour type.
      png_color_16 key{};
      key.gray = static_cast<png_uint_16>(Sample(0, 0, 0, max));
      key.red = static_cast<png_uint_16>(Sample(0, 0, 0, max));
      key.green = static_cast<png_uint_16>(Sample(0, 0, 1, max));
      key.blue = static_cast<png_uint_16>(Sample(0, 0, 2, max));
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    const int channels = s.colour_type == PNG_COLOR_TYPE_RGB         ? 3
                         : s.colour_type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : s.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                      : 1;
    // Row channels-1 maps each stored channel to a Sample channel. Grey+alpha stores channels 0
    // and 3 so that its alpha matches PngPixel.
    const int sample_of[4][4] = {{0}, {0, 3}, {0, 1, 2}, {0, 1, 2, 3}};
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(s.height));
    for (int y = 0; y < s.height; ++y) {
      auto& row = rows[y];
      // Rows start at zero because sub-byte samples are ORed in. `bit` counts bits across the
      // whole row.
      row.assign(png_get_rowbytes(png, info), 0);
      int bit = 0;
      for (int x = 0; x < s.width; ++x) {
        for (int c = 0; c < channels; ++c) {
          const unsigned v = Sample(x, y, sample_of[channels - 1][c], max);
          if (s.depth == 16) {
            // 16-bit samples are stored big-endian, high byte first.
            row[bit / 8] = static_cast<png_byte>(v >> 8);
            row[bit / 8 + 1] = static_cast<png_byte>(v);
          } else {
            // Packs from the high bit down: at depth 2, the sample at bit 2 shifts by 8-2-2 = 4.
            // At depth 8 the shift is always 0.
            row[bit / 8] |= static_cast<png_byte>(v << (8 - s.depth - bit % 8));
          }
          bit += s.depth;
        }
      }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // `pointers` points into `rows`, which must stay alive until the image is written.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

// ---- JPEG ----

Buffer MakeJpeg(const TBitmap& pixels, JpegColour colour, int quality, JpegScans scans) {
  // Encodes BGRA `pixels` with libjpeg into memory, using libjpeg's standard error manager.
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows `out` itself; `size` holds the final length after
  // jpeg_finish_compress.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = pixels.Width();
  info.image_height = pixels.Height();
  const bool cmyk = colour == JpegColour::kCmyk || colour == JpegColour::kAdobeCmyk;
  // Grey input has 1 component, either CMYK has 4, and YCbCr has 3 (RGB input that libjpeg
  // converts).
  info.input_components = colour == JpegColour::kGrey ? 1 : cmyk ? 4 : 3;
  info.in_color_space = colour == JpegColour::kGrey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  // Must come after in_color_space, because the defaults, including the stored colour space and
  // component count, are derived from it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // libjpeg writes the Adobe marker for CMYK; the plain variant goes without.
  info.write_Adobe_marker = colour == JpegColour::kAdobeCmyk;
  if (scans == JpegScans::kProgressive) jpeg_simple_progression(&info);
  jpeg_scan_info per_component[MAX_COMPONENTS] = {};
  if (scans == JpegScans::kPerComponent) {
    // One scan per component, each covering coefficients 0..63 without successive approximation.
    // num_components is valid here because jpeg_set_defaults set it.
    for (int c = 0; c < info.num_components; ++c) per_component[c] = {1, {c}, 0, 63, 0, 0};
    info.scan_info = per_component;
    info.num_scans = info.num_components;
  }
  jpeg_start_compress(&info, TRUE);
  // Sized for 4 samples per pixel, the widest case.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(pixels.Width()) * 4);
  for (int y = 0; y < pixels.Height(); ++y) {
    const std::uint8_t* in = pixels.Row(y);
    for (int x = 0; x < pixels.Width(); ++x) {
      const std::uint8_t b = in[4 * x], g = in[4 * x + 1], r = in[4 * x + 2];
      JSAMPLE* o = row.data() + x * info.input_components;
      if (colour == JpegColour::kGrey) {
        // Grey is taken from the green channel.
        o[0] = g;
      } else if (!cmyk) {
        o[0] = r, o[1] = g, o[2] = b;
      } else {
        // K = 0 ink, so C, M, Y carry the colour: ink = 255 - channel.
        const bool inverted = colour == JpegColour::kAdobeCmyk;
        // Plain CMYK stores ink (255 - channel) with K = 0; Adobe stores the channel itself with K
        // = 255. E.g. R = 0xC0 gives C = 0x3F plain and 0xC0 Adobe.
        o[0] = inverted ? r : 255 - r;
        o[1] = inverted ? g : 255 - g;
        o[2] = inverted ? b : 255 - b;
        o[3] = inverted ? 255 : 0;
      }
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  // The bytes are copied out before the library's buffer is released with std::free.
  Buffer result(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return result;
}

// ---- GIF ----

namespace {
// UserData is the Buffer given to EGifOpen; returning n reports every byte as written.
int GifWrite(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<Buffer*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

// The map size is the smallest power of two at least the colour count, never below 2: 3 colours
// give 4, 5 give 8. Only the first colours.size() entries are set, and the caller frees the map.
ColorMapObject* MakeMap(const std::vector<std::uint32_t>& colours) {
  int size = 2;
  while (size < static_cast<int>(colours.size())) size *= 2;
  ColorMapObject* map = GifMakeMapObject(size, nullptr);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    map->Colors[i] = {static_cast<GifByteType>(colours[i] >> 16),
                      static_cast<GifByteType>(colours[i] >> 8),
                      static_cast<GifByteType>(colours[i])};
  }
  return map;
}
}  // namespace

// Each frame's `indices` must hold at least width * height entries, since every line is copied
// from it row by row.
Buffer MakeGif(int screen_width, int screen_height, const std::vector<std::uint32_t>& colours,
               const std::vector<GifFrame>& frames) {
  Buffer out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, GifWrite, &error);
  // true selects GIF89, which the graphic control extensions need.
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = MakeMap(colours);
  EGifPutScreenDesc(gif, screen_width, screen_height, 8, 0, global);
  GifFreeMapObject(global);
  for (const GifFrame& f : frames) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    // Delay in hundredths of a second; a negative `transparent` means no transparent index.
    gcb.DelayTime = 10;
    gcb.TransparentColor = f.transparent >= 0 ? f.transparent : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    ColorMapObject* local = f.local_colours.empty() ? nullptr : MakeMap(f.local_colours);
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local);
    if (local) GifFreeMapObject(local);
    // giflib writes lines in the order given: an interlaced frame wants them
    // in pass order.
    std::vector<int> order;
    if (f.interlaced) {
      // GIF pass order: rows 0, 8, 16 and so on; then from 4 in steps of 8; then from 2 in steps
      // of 4; then the odd rows. Height 11 gives 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9.
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int p = 0; p < 4; ++p)
        for (int y = start[p]; y < f.height; y += step[p]) order.push_back(y);
    } else {
      for (int y = 0; y < f.height; ++y) order.push_back(y);
    }
    for (int y : order) {
      std::vector<GifPixelType> line(f.indices.begin() + y * f.width,
                                     f.indices.begin() + (y + 1) * f.width);
      EGifPutLine(gif, line.data(), f.width);
    }
  }
  EGifCloseFile(gif, &error);
  return out;
}

ByteWriter& ByteWriter::U8(unsigned v) {
  bytes.push_back(static_cast<std::uint8_t>(v));
  return *this;
}
// Low byte first, so 0x1234 gives 34 12.
ByteWriter& ByteWriter::U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
// Low half first, so 0x11223344 gives 44 33 22 11.
ByteWriter& ByteWriter::U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
ByteWriter& ByteWriter::Raw(const Buffer& b) {
  bytes.insert(bytes.end(), b.begin(), b.end());
  return *this;
}

}  // namespace vantrel::picture::fixtures
