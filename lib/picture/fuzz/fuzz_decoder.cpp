// One libFuzzer target per decoder: VANTREL_FUZZ_EXTENSION names the kind.
// Both roads into a decoder are taken: the full-size load and the thumbnail.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vantrel/picture/error.h"
#include "vantrel/picture/picture.h"
#include "vantrel/picture/thumbnail.h"

namespace {

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }
std::uint32_t Be32(const std::uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }

// The size the header declares, where it is easy to find; 0 when unknown.
long long DeclaredPixels(const std::uint8_t* d, std::size_t n) {
  const std::string_view kind = VANTREL_FUZZ_EXTENSION;
  if (kind == "gif" && n >= 10) {
    // A screen of 0 takes its frame's extent, which can be large: left out.
    const long long screen = 1LL * Le16(d + 6) * Le16(d + 8);
    return screen == 0 ? 1LL << 40 : screen;
  }
  if (kind == "png" && n >= 24) {
    // Sides beyond 2^20 are refused anyway; capped so the product fits.
    return std::min<long long>(Be32(d + 16), 1 << 20) * std::min<long long>(Be32(d + 20), 1 << 20);
  }
  if (kind == "bmp" && n >= 26) {
    if (Le32(d + 14) == 12) return 1LL * Le16(d + 18) * Le16(d + 20);
    const long long h = static_cast<std::int32_t>(Le32(d + 22));
    return static_cast<std::int32_t>(Le32(d + 18)) * (h < 0 ? -h : h);
  }
  if (kind == "jpg") {
    for (std::size_t i = 0; i + 9 < n; ++i) {
      const std::uint8_t m = d[i + 1];
      if (d[i] == 0xFF && m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
        return 1LL * Be16(d + i + 5) * Be16(d + i + 7);
      }
    }
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel::picture;
  const Bytes bytes(data, size);
  const std::u16string_view name = u"fuzz." VANTREL_FUZZ_EXTENSION;
  // A few bytes may declare a picture of hundreds of megapixels (RLE, GIF
  // screens, progressive JPEG): valid up to the limits, which the unit tests
  // cover, and as slow as its size; under ASan on a busy machine one such
  // input takes longer than the fuzzer's timeout. The fuzzer keeps to
  // pictures of at most 16 megapixels, and thumbnails to 4.
  if (DeclaredPixels(data, size) > 16'000'000) return 0;
  long long pixels = 0;
  try {
    TPicture picture;
    picture.LoadFromBytes(bytes, name);
    pixels = 1LL * picture.Width() * picture.Height();
  } catch (const PictureError&) {
  }
  if (pixels > 4'000'000) return 0;
  try {
    MakeThumbnail(bytes, name);
  } catch (const PictureError&) {
  }
  return 0;
}
