/*
 * Implements the pixel-memory count and TBitmap's storage. Each PixelBuffer adds its size to a
 * process-wide in-use count and raises the peak when it allocates, and subtracts its size when
 * destroyed. ResetPeakPixelBytes lowers the peak to the current use, so that a later peak reflects
 * one operation. TBitmap checks the size limits through CheckPictureSize before it allocates
 * zeroed or uninitialised storage. BitmapFromDib32 copies GDI pixels and, like the BMP decoder,
 * makes a picture opaque when all its alpha bytes are 0.
 */
#include "vantrel/picture/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vantrel/picture/error.h"
#include "internal.h"

namespace vantrel::picture {

namespace {
// Atomic because decodes on several threads allocate at once.
std::atomic<std::size_t> g_in_use{0};
std::atomic<std::size_t> g_peak{0};
}  // namespace

namespace pixel_memory_detail {
void Allocated(std::size_t bytes) {
  const std::size_t now = g_in_use.fetch_add(bytes) + bytes;
  std::size_t peak = g_peak.load();
  // On failure, compare_exchange_weak reloads `peak`, so the loop ends once the stored peak is at
  // least `now`; concurrent allocations keep the largest value.
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
void Released(std::size_t bytes) { g_in_use.fetch_sub(bytes); }
}  // namespace pixel_memory_detail

std::size_t PixelBytesInUse() { return g_in_use.load(); }
std::size_t PeakPixelBytes() { return g_peak.load(); }
// With 10 MB in use and an old peak of 50 MB, the peak becomes 10 MB, and the next operation's
// rise above that is its own.
void ResetPeakPixelBytes() { g_peak.store(g_in_use.load()); }

PixelBuffer::PixelBuffer(std::size_t size, Fill fill) {
  // A size of 0 allocates nothing and counts nothing. The destructor then releases 0, so the count
  // stays balanced.
  if (size == 0) return;
  void* p = fill == kZeroed ? std::calloc(size, 1) : std::malloc(size);
  if (p == nullptr) {
    throw PictureError("Not enough memory for the picture's pixels (" +
                       std::to_string(size / 1048576) + " MiB)");
  }
  data_.reset(static_cast<std::uint8_t*>(p));
  size_ = size;
  // The count is raised only after the allocation succeeds, so a failed one leaves the count
  // unchanged.
  pixel_memory_detail::Allocated(size_);
}

// The delegated constructor allocates and counts the copy; memcpy then fills every byte.
PixelBuffer::PixelBuffer(const PixelBuffer& other) : PixelBuffer(other.size_, kUninitialised) {
  if (size_) std::memcpy(data_.get(), other.data_.get(), size_);
}

void PixelBuffer::Free::operator()(std::uint8_t* p) const noexcept { std::free(p); }

namespace {
PixelBuffer PixelsFor(int width, int height, PixelBuffer::Fill fill) {
  // The check runs before the multiplication, so negative sides never reach the size_t cast and
  // 400'000'000 pixels times 4 stays within range.
  CheckPictureSize(width, height);
  return PixelBuffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, fill);
}
}  // namespace

TBitmap TBitmap::Uninitialized(int width, int height) {
  TBitmap bitmap;
  bitmap.pixels_ = PixelsFor(width, height, PixelBuffer::kUninitialised);
  // The sides are set only after the allocation succeeds, so a throw leaves no half-made bitmap.
  bitmap.width_ = width;
  bitmap.height_ = height;
  return bitmap;
}

TBitmap::TBitmap(int width, int height)
    : width_(width), height_(height), pixels_(PixelsFor(width, height, PixelBuffer::kZeroed)) {}

bool TBitmap::HasAlpha() const {
  // Scans every fourth byte; an empty bitmap has none and gives false.
  for (std::size_t i = 3; i < pixels_.size(); i += 4) {
    if (pixels_[i] != 255) return true;
  }
  return false;
}

TBitmap BitmapFromDib32(std::span<const std::uint8_t> bgra, int width, int height) {
  CheckPictureSize(width, height);
  TBitmap bitmap = TBitmap::Uninitialized(width, height);
  auto pixels = bitmap.Pixels();
  // The span is checked after the allocation, so a short span throws with the bitmap already
  // freed.
  if (bgra.size() < pixels.size()) {
    throw PictureError("The bitmap's pixels are shorter than its size (" +
                       std::to_string(bgra.size()) + " bytes for " + std::to_string(width) +
                       " x " + std::to_string(height) + ")");
  }
  if (!pixels.empty()) std::memcpy(pixels.data(), bgra.data(), pixels.size());
  // The alpha rule is applied after the copy, so it sees GDI's fourth bytes as given.
  detail::OpaqueIfNoAlpha(bitmap);
  return bitmap;
}

namespace detail {
// Two passes: any nonzero alpha leaves every byte alone; otherwise all alphas become 255. For
// example, alphas 0, 0 become 255, 255, while 0, 7 stay as they are.
void OpaqueIfNoAlpha(TBitmap& bitmap) {
  auto pixels = bitmap.Pixels();
  for (std::size_t i = 3; i < pixels.size(); i += 4) {
    if (pixels[i] != 0) return;
  }
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
}
}  // namespace detail

}  // namespace vantrel::picture
