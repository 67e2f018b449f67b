#pragma once
// TBitmap: the decoded pixels of a picture.
//
// Layout: 32 bits a pixel in the byte order B, G, R, A (the order of a Windows
// 32-bit DIB), rows top-down, no padding (stride = 4 * width). Alpha is
// straight, not premultiplied; 255 is opaque.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "vantrel/picture/pixel_memory.h"

namespace vantrel::picture {

class TBitmap {
 public:
  TBitmap() = default;
  // Zero-filled (transparent black). Checks the size limits first.
  TBitmap(int width, int height);
  // For code that writes every pixel itself: the memory is not touched, so a
  // decode that fails early costs no more than its address space.
  static TBitmap Uninitialized(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  std::size_t Stride() const { return static_cast<std::size_t>(width_) * 4; }

  std::uint8_t* Row(int y) { return pixels_.data() + Stride() * static_cast<std::size_t>(y); }
  const std::uint8_t* Row(int y) const {
    return pixels_.data() + Stride() * static_cast<std::size_t>(y);
  }
  std::span<std::uint8_t> Pixels() { return {pixels_.data(), pixels_.size()}; }
  std::span<const std::uint8_t> Pixels() const { return {pixels_.data(), pixels_.size()}; }

  // True when some pixel is not fully opaque.
  bool HasAlpha() const;

 private:
  int width_ = 0;
  int height_ = 0;
  PixelBuffer pixels_;
};

// A bitmap from 32-bit pixels as GetDIBits gives them for a top-down BI_RGB
// DIB: B, G, R, A, rows top to bottom, stride 4 * width. GDI leaves the fourth
// byte 0 in most such bitmaps (a screenshot on the clipboard), so when every
// fourth byte is 0 the picture is taken as opaque, as the BMP decoder does;
// otherwise alpha is kept as given. Throws PictureError for a size beyond the
// limits or a span shorter than the pixels.
TBitmap BitmapFromDib32(std::span<const std::uint8_t> bgra, int width, int height);

}  // namespace vantrel::picture
