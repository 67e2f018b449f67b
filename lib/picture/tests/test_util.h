/*
 * Helpers shared by the picture tests. PixelAt reads a BGRA pixel as one 32-bit value, and
 * ChannelDistance and SameBitmap compare such values with a per-channel tolerance. SameBitmap and
 * FailsWith return gtest AssertionResults, so a failure reports the first differing pixel or the
 * actual error text.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "vantrel/picture/bitmap.h"
#include "vantrel/picture/error.h"

namespace vantrel::picture::testing {

// Byte 0 (blue) goes to the low bits, so in hex a pixel reads 0xAARRGGBB: 0xFFFF0000 is opaque
// red. Alpha is widened to 32 bits before the shift by 24, because an int shift of 255 by 24 would
// overflow.
inline std::uint32_t PixelAt(const TBitmap& b, int x, int y) {
  const std::uint8_t* p = b.Row(y) + 4 * x;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Largest difference of one channel between two BGRA values.
inline int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  // Visits blue, green, red and alpha in turn; for 0xFF808080 against 0xFF7F7F7F the result is 1.
  for (int shift = 0; shift < 32; shift += 8) {
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return d;
}

inline ::testing::AssertionResult SameBitmap(const TBitmap& a, const TBitmap& b, int tolerance = 0) {
  // Sizes are compared first, so the pixel loop never reads past the smaller bitmap.
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    return ::testing::AssertionFailure() << "size " << a.Width() << "x" << a.Height() << " vs "
                                         << b.Width() << "x" << b.Height();
  }
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (ChannelDistance(PixelAt(a, x, y), PixelAt(b, x, y)) > tolerance) {
        return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") " << std::hex
                                             << PixelAt(a, x, y) << " vs " << PixelAt(b, x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Runs `call`, expects a PictureError whose text contains `part`.
template <typename Call>
::testing::AssertionResult FailsWith(const Call& call, const std::string& part) {
  // Only PictureError is caught; any other exception leaves this function, and a call that returns
  // normally gives "no PictureError".
  try {
    call();
  } catch (const PictureError& e) {
    if (std::string(e.what()).find(part) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "message \"" << e.what() << "\" lacks \"" << part << "\"";
  }
  return ::testing::AssertionFailure() << "no PictureError";
}

}  // namespace vantrel::picture::testing
