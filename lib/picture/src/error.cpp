/*
 * Builds picture errors from UTF-8 or UTF-16 text, keeping UTF-8 inside std::runtime_error so
 * what() works and Message() converts back, and rejects negative or oversized dimensions before a
 * decoder allocates.
 */
#include "vantrel/picture/error.h"

#include "vantrel/text/utf.h"

namespace vantrel::picture {

PictureError::PictureError(const std::string& utf8_message) : std::runtime_error(utf8_message) {}

PictureError::PictureError(std::u16string_view message)
    : std::runtime_error(text::EncodeUtf8(message)) {}

std::u16string PictureError::Message() const { return text::FromUtf8(what()); }

void CheckPictureSize(long long width, long long height) {
  if (width < 0 || height < 0) throw PictureError("Picture has a negative size");
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
    throw PictureError("Picture is too large (" + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels; at most " +
                       std::to_string(kMaxPictureSide) + " a side and " +
                       std::to_string(kMaxPicturePixels / 1'000'000) + " megapixels)");
  }
}

}  // namespace vantrel::picture
