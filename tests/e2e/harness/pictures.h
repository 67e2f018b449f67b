#pragma once
// Picture files for the gallery's tests: a w x h picture of one colour, in each kind.
#include <windows.h>

#include <string>

namespace vantrel::e2e {

std::string JpegFile(int width, int height, COLORREF colour);
std::string PngFile(int width, int height, COLORREF colour);
std::string BmpFile(int width, int height, COLORREF colour);
std::string GifFile(int width, int height, COLORREF colour);

}  // namespace vantrel::e2e
