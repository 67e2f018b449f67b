#pragma once
// Pictures for the gallery's tests: made, written and read through the Windows
// Imaging Component, so that no check goes through the program's own codecs;
// and pictures put on the clipboard as other programs put them there.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::e2e {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, rows top to bottom, straight alpha
    std::uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// The folder's files (no sub-folders) in the order the system lists them, as the program walks them.
std::vector<std::wstring> FolderListing(const std::filesystem::path& folder);

// Four plain quadrants (top left, top right, bottom left, bottom right) in these
// colours; plain areas survive JPEG within a small tolerance away from their edges.
Picture Quadrants(int width, int height, const std::uint32_t (&argb)[4]);
inline constexpr std::uint32_t kOpaqueQuadrants[4] = {0xFFD02020, 0xFF20A040, 0xFF2040D0, 0xFFE0C020};

// The file's bytes in that kind: "png", "jpg", "bmp" or "gif" (the picture's
// colours as the palette: at most 256 of them).
std::string EncodeWithWic(const Picture& picture, std::wstring_view kind);
// Any picture file that Windows reads, as straight-alpha pixels.
std::optional<Picture> DecodeWithWic(const std::filesystem::path& file);

// Each quadrant's centre matches within `tolerance` per channel (alpha too when asked).
bool SameQuadrants(const Picture& got, const Picture& want, int tolerance, bool compareAlpha,
                   std::string* why = nullptr);

// CF_DIB alone, as a program that copies a picture puts it: 24 bits bottom-up;
// 32 bits with alpha in the fourth byte; 8 bits with the picture's colours as its colour table.
bool PutClipboardDib24(const Picture& picture);
bool PutClipboardDib32(const Picture& picture);
bool PutClipboardDib8(const Picture& picture);

}  // namespace vantrel::e2e
