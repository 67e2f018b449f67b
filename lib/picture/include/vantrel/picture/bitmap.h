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

}  // namespace vantrel::picture
