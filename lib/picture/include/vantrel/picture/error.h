#pragma once
// Every failure of the picture library is a PictureError. Its text names the
// reason in English (codec-level reasons come from the codecs themselves) and
// is meant to be shown to the user as it is.
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantrel::picture {

class PictureError : public std::runtime_error {
 public:
  // `utf8_message` is UTF-8; what() returns it unchanged.
  explicit PictureError(const std::string& utf8_message);
  explicit PictureError(std::u16string_view message);

  // The same text as UTF-16, as the program shows it.
  std::u16string Message() const;
};

// Limits for untrusted input, checked before any pixel buffer is allocated.
inline constexpr int kMaxPictureSide = 30000;
inline constexpr long long kMaxPicturePixels = 400'000'000;

// Throws PictureError when w x h is beyond the limits (or negative).
void CheckPictureSize(long long width, long long height);

}  // namespace vantrel::picture
