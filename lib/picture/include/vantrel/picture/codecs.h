#pragma once
// The decoders and encoders behind TPicture, TJPEGImage and TPngImage.
// Input is the whole file in memory; output is a TBitmap or the file's bytes.
// Each decoder throws PictureError for data that is not of its kind, is
// truncated or damaged beyond reading, or declares a size beyond the limits.
#include <cstdint>
#include <span>
#include <vector>

#include "vantrel/picture/bitmap.h"

namespace vantrel::picture {

using Bytes = std::span<const std::uint8_t>;

// 1, 4, 8, 16, 24 and 32 bits; palettes; bottom-up and top-down; core, info,
// V2 to V5 headers; BI_RGB, BI_BITFIELDS, BI_RLE8, BI_RLE4. A 32-bit BI_RGB
// picture whose fourth bytes are all 0 is taken as opaque; an alpha mask's
// values are taken as they are. A width or height of 0 gives an empty bitmap,
// not an error.
TBitmap DecodeBmp(Bytes data);
// Grey, YCbCr, RGB, CMYK and YCCK (Adobe-inverted CMYK included).
// Corrupt-data warnings are tolerated; data that ends before the pixels do is
// an error, and so is a multi-scan (progressive) file that ends without its
// end marker before all its scans.
TBitmap DecodeJpeg(Bytes data);
// Every colour type and depth, palettes with tRNS, interlaced or not.
TBitmap DecodePng(Bytes data);
// The first frame on the logical screen; what it leaves uncovered, and its
// transparent colour, are transparent.
TBitmap DecodeGif(Bytes data);

// Bottom-up. Opaque: BITMAPINFOHEADER, 24 bits, BI_RGB. Otherwise:
// BITMAPV5HEADER, 32 bits, BI_BITFIELDS with an alpha mask (sRGB), so that
// alpha reads back as written, a fully transparent picture included.
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap);
// Baseline (not progressive) YCbCr with three components, 2x2 chroma
// subsampling, at `quality` 1..100. Alpha is dropped.
std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality);
// Non-interlaced, 8 bits a channel, RGB or RGBA (when alpha matters), at zlib
// `level` 0..9.
std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap, int level);

}  // namespace vantrel::picture
