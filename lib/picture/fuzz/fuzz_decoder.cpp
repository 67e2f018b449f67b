// One libFuzzer target per decoder: VANTREL_FUZZ_EXTENSION names the kind.
// Both roads into a decoder are taken: the full-size load and the thumbnail.
#include <cstddef>
#include <cstdint>

#include "vantrel/picture/error.h"
#include "vantrel/picture/picture.h"
#include "vantrel/picture/thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel::picture;
  const Bytes bytes(data, size);
  const std::u16string_view name = u"fuzz." VANTREL_FUZZ_EXTENSION;
  // A few bytes may declare a picture of hundreds of megapixels (RLE, GIF
  // screens): valid, and as slow as its size. The full-size load covers
  // those; the thumbnail, which decodes once more and resamples every pixel,
  // is left to pictures of at most 4 megapixels so runs stay within seconds.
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
