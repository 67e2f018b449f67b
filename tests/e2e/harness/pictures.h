#pragma once
// Picture files for the gallery's tests: a w x h picture of one colour, in each kind.
#include <windows.h>

#include <string>

#include "vantrel/picture/bitmap.h"

namespace vantrel::e2e {

std::string JpegFile(int width, int height, COLORREF colour);
std::string PngFile(int width, int height, COLORREF colour);
std::string BmpFile(int width, int height, COLORREF colour);
std::string GifFile(int width, int height, COLORREF colour);
// A JPEG of any picture (quality 90).
std::string JpegBytes(const vantrel::picture::TBitmap& bitmap);

}  // namespace vantrel::e2e
