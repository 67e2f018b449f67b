#include "vantrel/picture/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "vantrel/picture/error.h"

namespace vantrel::picture {

namespace {
std::atomic<std::size_t> g_in_use{0};
std::atomic<std::size_t> g_peak{0};
}  // namespace

namespace pixel_memory_detail {
void Allocated(std::size_t bytes) {
  const std::size_t now = g_in_use.fetch_add(bytes) + bytes;
  std::size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
void Released(std::size_t bytes) { g_in_use.fetch_sub(bytes); }
}  // namespace pixel_memory_detail

std::size_t PixelBytesInUse() { return g_in_use.load(); }
std::size_t PeakPixelBytes() { return g_peak.load(); }
void ResetPeakPixelBytes() { g_peak.store(g_in_use.load()); }

TBitmap TBitmap::Uninitialized(int width, int height) {
  CheckPictureSize(width, height);
  TBitmap bitmap;
  bitmap.width_ = width;
  bitmap.height_ = height;
  bitmap.pixels_ = PixelBuffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  return bitmap;
}

TBitmap::TBitmap(int width, int height) : TBitmap(Uninitialized(width, height)) {
  if (pixels_.size()) std::memset(pixels_.data(), 0, pixels_.size());
}

bool TBitmap::HasAlpha() const {
  for (std::size_t i = 3; i < pixels_.size(); i += 4) {
    if (pixels_[i] != 255) return true;
  }
  return false;
}

}  // namespace vantrel::picture
