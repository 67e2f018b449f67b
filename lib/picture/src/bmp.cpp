// Windows BMP, read and written by hand.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "vantrel/picture/codecs.h"
#include "vantrel/picture/error.h"
#include "internal.h"

namespace vantrel::picture {
namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

[[noreturn]] void Fail(const std::string& reason) {
  throw PictureError("Cannot read BMP picture: " + reason);
}

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One channel of a BI_BITFIELDS pixel, widened to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    max = mask >> shift;
  }
  std::uint8_t Of(std::uint32_t pixel) const {
    if (max == 0) return 0;
    // 64 bits: a mask wider than 24 bits times 255 does not fit in 32.
    const std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((value * 255u + max / 2) / max);
  }
};

struct Header {
  long long width = 0;
  long long height = 0;  // positive: bottom-up
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // R, G, B, A
  bool core = false;                      // OS/2 1.x: 3-byte palette entries
  std::size_t header_end = 0;             // where the palette starts
  std::size_t palette_size = 0;
};

Header ReadHeader(Bytes data) {
  if (data.size() < 2 || data[0] != 'B' || data[1] != 'M') Fail("not a BMP file");
  if (data.size() < 18) Fail("the data is truncated");
  const std::uint8_t* p = data.data();
  const std::uint32_t size = U32(p + 14);
  if (size < 12 || (size > 12 && size < 16)) Fail("unsupported header size " + std::to_string(size));
  if (data.size() < 14 + static_cast<std::size_t>(size)) Fail("the data is truncated");
  Header h;
  const std::uint8_t* info = p + 14;
  h.header_end = 14 + size;
  if (size == 12) {
    h.core = true;
    h.width = U16(info + 4);
    h.height = U16(info + 6);
    h.bits = static_cast<int>(U16(info + 10));
  } else {
    h.width = static_cast<std::int32_t>(U32(info + 4));
    h.height = static_cast<std::int32_t>(U32(info + 8));
    h.bits = static_cast<int>(U16(info + 14));
    h.compression = size >= 20 ? U32(info + 16) : kRgb;
    h.palette_size = size >= 36 ? U32(info + 32) : 0;
    if (size >= 52) {
      for (int i = 0; i < 3; ++i) h.masks[i] = U32(info + 40 + 4 * i);
    }
    if (size >= 56) h.masks[3] = U32(info + 52);
    if (h.compression == kBitfields && size == 40) {
      // The masks follow the short header.
      if (data.size() < h.header_end + 12) Fail("the data is truncated");
      for (int i = 0; i < 3; ++i) h.masks[i] = U32(p + h.header_end + 4 * i);
      h.header_end += 12;
    }
  }
  switch (h.bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Fail("unsupported bit depth " + std::to_string(h.bits));
  }
  const bool valid = h.compression == kRgb ||
                     (h.compression == kRle8 && h.bits == 8) ||
                     (h.compression == kRle4 && h.bits == 4) ||
                     (h.compression == kBitfields && (h.bits == 16 || h.bits == 32));
  if (!valid) Fail("unsupported compression " + std::to_string(h.compression));
  if (h.width < 0) Fail("negative width");
  return h;
}

using Palette = std::array<std::array<std::uint8_t, 4>, 256>;  // B, G, R, A

Palette ReadPalette(Bytes data, const Header& h, std::size_t pixels_at) {
  Palette palette{};
  for (auto& entry : palette) entry = {0, 0, 0, 255};
  if (h.bits > 8) return palette;
  const std::size_t entry = h.core ? 3 : 4;
  const std::size_t wanted = h.palette_size == 0 || h.palette_size > (1u << h.bits)
                                 ? (std::size_t{1} << h.bits)
                                 : h.palette_size;
  // Some writers leave the palette short; what is missing stays black.
  const std::size_t room = pixels_at > h.header_end ? (pixels_at - h.header_end) / entry : 0;
  const std::size_t available = std::min(room, (data.size() - h.header_end) / entry);
  const std::size_t count = std::min(wanted, available);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = data.data() + h.header_end + i * entry;
    palette[i] = {e[0], e[1], e[2], 255};
  }
  return palette;
}

// RLE8 / RLE4: runs of palette indices, escapes for end of line, end of
// picture and moves, into a zeroed bitmap: what a move skips stays transparent.
void DecodeRle(Bytes data, std::size_t at, const Header& h, const Palette& palette,
               TBitmap& out) {
  const int width = out.Width();
  const int height = out.Height();
  // x stays within 0..width and y below height + 256 whatever the escapes
  // say: a file of many moves must not run a counter past int's range.
  int x = 0, y = 0;  // y counts from the bottom
  auto put = [&](int index) {
    if (x < width) {
      std::memcpy(out.Row(height - 1 - y) + static_cast<std::size_t>(x) * 4,
                  palette[static_cast<std::size_t>(index)].data(), 4);
      ++x;
    }
  };
  const bool four = h.compression == kRle4;
  auto need = [&](std::size_t n) {
    if (data.size() - at < n) Fail("the data is truncated");
  };
  while (y < height) {
    need(2);
    const int count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count && x < width; ++i) {
        put(four ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
      }
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return;
    } else if (value == 2) {  // move
      need(2);
      x = std::min(width, x + data[at]);
      y += data[at + 1];  // past the top ends the loop
      at += 2;
    } else {  // literal run of `value` indices, padded to 16 bits
      const std::size_t bytes = four ? (static_cast<std::size_t>(value) + 1) / 2 : value;
      need(bytes + (bytes & 1));
      for (int i = 0; i < value; ++i) {
        const std::uint8_t b = data[at + (four ? i / 2 : i)];
        put(four ? (i % 2 == 0 ? b >> 4 : b & 15) : b);
      }
      at += bytes + (bytes & 1);
    }
  }
}

}  // namespace

TBitmap DecodeBmp(Bytes data) {
  const Header h = ReadHeader(data);
  const bool top_down = h.height < 0;
  const long long height = top_down ? -h.height : h.height;
  CheckPictureSize(h.width, height);
  if (top_down && (h.compression == kRle8 || h.compression == kRle4)) {
    Fail("compressed pictures cannot be top-down");
  }
  const std::uint32_t declared = U32(data.data() + 10);
  const Palette palette =
      ReadPalette(data, h, declared >= h.header_end ? declared : data.size());
  // Pixel data starts at the declared offset; a bad offset falls back to the
  // end of the palette, where writers put it.
  std::size_t at = declared;
  if (declared < h.header_end || declared >= data.size()) {
    at = h.header_end + (h.bits <= 8 ? (h.core ? 3 : 4) * (std::size_t{1} << h.bits) : 0);
  }
  const int w = static_cast<int>(h.width);
  const int ht = static_cast<int>(height);
  if (w == 0 || ht == 0) return TBitmap(w, ht);

  if (h.compression == kRle8 || h.compression == kRle4) {
    if (at > data.size()) Fail("the data is truncated");
    TBitmap out(w, ht);  // zeroed: what a move skips stays transparent
    DecodeRle(data, at, h, palette, out);
    return out;
  }

  const std::size_t stride = ((static_cast<std::size_t>(w) * h.bits + 31) / 32) * 4;
  if (at > data.size() || (data.size() - at) / stride < static_cast<std::size_t>(ht)) {
    Fail("the data is truncated");
  }
  TBitmap out = TBitmap::Uninitialized(w, ht);
  std::uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
  if (h.compression != kBitfields) {
    if (h.bits == 16) {
      masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
    }
  }
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
  const bool bitfields = h.bits == 16 || (h.bits == 32 && h.compression == kBitfields);
  for (int row = 0; row < ht; ++row) {
    const std::uint8_t* in = data.data() + at + stride * static_cast<std::size_t>(row);
    std::uint8_t* px = out.Row(top_down ? row : ht - 1 - row);
    for (int x = 0; x < w; ++x, px += 4) {
      if (h.bits <= 8) {
        const int per_byte = 8 / h.bits;
        const int shift = 8 - h.bits * (x % per_byte + 1);
        const int index = (in[x / per_byte] >> shift) & ((1 << h.bits) - 1);
        std::memcpy(px, palette[static_cast<std::size_t>(index)].data(), 4);
      } else if (bitfields) {
        const std::uint8_t* p = in + static_cast<std::size_t>(x) * (h.bits / 8);
        const std::uint32_t v = h.bits == 16 ? U16(p) : U32(p);
        px[0] = blue.Of(v);
        px[1] = green.Of(v);
        px[2] = red.Of(v);
        px[3] = alpha.mask ? alpha.Of(v) : 255;
      } else {
        const std::uint8_t* p = in + static_cast<std::size_t>(x) * (h.bits / 8);
        px[0] = p[0];
        px[1] = p[1];
        px[2] = p[2];
        px[3] = h.bits == 32 ? p[3] : 255;
      }
    }
  }
  // 32-bit BI_RGB has no alpha by definition, yet many writers put it in the
  // fourth byte: trusted unless it is 0 everywhere. An alpha mask is trusted.
  if (h.bits == 32 && !bitfields) detail::OpaqueIfNoAlpha(out);
  return out;
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap) {
  if (bitmap.Empty()) throw PictureError("Cannot write an empty picture as BMP");
  const bool alpha = bitmap.HasAlpha();
  const int bits = alpha ? 32 : 24;
  const std::size_t stride = ((static_cast<std::size_t>(bitmap.Width()) * bits + 31) / 32) * 4;
  const std::size_t image = stride * static_cast<std::size_t>(bitmap.Height());
  // Alpha goes with a V5 header and an alpha mask: a reader that sees 32-bit
  // BI_RGB may take the fourth byte for padding (this decoder does when it is
  // 0 everywhere, so a fully transparent picture would come back opaque).
  const std::size_t header = alpha ? 124 : 40;
  const std::size_t offset = 14 + header;
  std::vector<std::uint8_t> out(offset + image, 0);
  auto put16 = [&](std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, static_cast<std::uint32_t>(offset));
  put32(14, static_cast<std::uint32_t>(header));
  put32(18, static_cast<std::uint32_t>(bitmap.Width()));
  put32(22, static_cast<std::uint32_t>(bitmap.Height()));  // bottom-up
  put16(26, 1);
  put16(28, static_cast<std::uint32_t>(bits));
  put32(30, alpha ? kBitfields : kRgb);
  put32(34, static_cast<std::uint32_t>(image));
  if (alpha) {
    constexpr std::uint32_t kSrgb = 0x73524742;  // LCS_sRGB
    constexpr std::uint32_t kForImages = 4;     // LCS_GM_IMAGES
    put32(14 + 40, 0x00FF0000);  // masks: R, G, B, A as the bytes B, G, R, A lie
    put32(14 + 44, 0x0000FF00);
    put32(14 + 48, 0x000000FF);
    put32(14 + 52, 0xFF000000);
    put32(14 + 56, kSrgb);
    put32(14 + 108, kForImages);
  }
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* in = bitmap.Row(bitmap.Height() - 1 - y);
    std::uint8_t* row = out.data() + offset + stride * static_cast<std::size_t>(y);
    if (alpha) {
      std::memcpy(row, in, bitmap.Stride());
      continue;
    }
    for (int x = 0; x < bitmap.Width(); ++x) std::memcpy(row + 3 * x, in + 4 * x, 3);
  }
  return out;
}

}  // namespace vantrel::picture
