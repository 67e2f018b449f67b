#pragma once
// Pictures of what is on the screen, for people to look at and for coarse checks.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::e2e {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// What the screen shows in that rectangle (screen coordinates).
Image CaptureScreen(const RECT& area);
// The whole screen (the Wine desktop), message boxes and all.
Image CaptureScreen();
// The window as shown, frame included; it is fronted first so nothing covers it.
Image CaptureWindow(HWND window);
// The client area as shown.
Image CaptureClient(HWND window);
// Mean brightness (0..255) of the image, or of a part of it.
double MeanBrightness(const Image& image);
double MeanBrightness(const Image& image, const RECT& part);

// An uncompressed PNG (stored deflate blocks): no zlib needed, every viewer opens it.
std::vector<std::uint8_t> EncodePng(const Image& image);
// Writes the PNG into the screenshot folder; the full path.
std::filesystem::path SaveScreenshot(const Image& image, const std::wstring& name);

}  // namespace vantrel::e2e
