/*
 * Captures screen areas into an Image through a top-down 32-bit DIB section, measures mean
 * brightness, and writes PNG files without any compression library. CaptureWindow fronts the
 * window and forces a repaint before capturing, and CaptureClient crops that capture to the client
 * area's offset inside the frame. EncodePng writes the PNG signature and then IHDR, one IDAT and
 * IEND chunks. The IDAT holds a zlib stream of stored blocks closed by its Adler-32, and each
 * chunk ends with a CRC-32. SaveScreenshot names the file and places it in ScreenshotDir.
 */
#include "harness/image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "harness/config.h"
#include "harness/files.h"
#include "harness/handles.h"
#include "harness/wait.h"

namespace vantrel::e2e {
namespace {

// A table-driven CRC-32, the checksum PNG chunks carry. The table is built once, on the first
// call.
std::uint32_t Crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting before and after lets a call continue a previous result: Crc32(b, m, Crc32(a, n))
    // equals the CRC of a followed by b.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// PNG stores integers big-endian, so 13 becomes 00 00 00 0D.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts only the data, while the CRC covers the type and the data; that is why start
// is taken after the length.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks.
std::vector<std::uint8_t> Stored(const std::vector<std::uint8_t>& raw) {
    // The two-byte zlib header comes first.
    std::vector<std::uint8_t> z{0x78, 0x01};
    size_t pos = 0;
    // A do-while loop, so empty input still emits one final empty block.
    do {
        // A stored block holds at most 65535 bytes, so 150000 bytes become blocks of 65535, 65535
        // and 18930.
        const size_t n = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        // Byte 1 sets the final-block flag with the stored block type; 0 means more blocks follow.
        z.push_back(last ? 1 : 0);
        // The length goes out little-endian, followed by its ones' complement.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // The Adler-32 of the uncompressed bytes closes the zlib stream, big-endian.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);
    return z;
}

}  // namespace

Image CaptureScreen(const RECT& area) {
    Image image;
    image.width = area.right - area.left;
    image.height = area.bottom - area.top;
    // An empty or inverted rectangle returns a default Image of size 0×0 rather than negative
    // sizes.
    if (image.width <= 0 || image.height <= 0) return {};
    ScreenDc screen;
    MemoryDc memory(CreateCompatibleDC(screen.get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    // A negative height makes the DIB top-down, so row 0 is the top row, as Image expects.
    info.bmiHeader.biHeight = -image.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // If the DC or the bitmap fails, the result is an empty Image.
    if (!memory || !bitmap) return {};
    HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, image.width, image.height, screen.get(), area.left, area.top, SRCCOPY);
    // Makes sure the BitBlt has landed in the bits before they are copied.
    GdiFlush();
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    // 32-bit rows need no padding, so the DIB's memory has the same layout as pixels and copies in
    // one piece.
    std::memcpy(image.pixels.data(), bits, image.pixels.size() * 4);
    // Keeps only the colour bytes, as Image's 0x00RRGGBB format states.
    for (auto& p : image.pixels) p &= 0x00FFFFFF;
    // The old object is selected back before the wrappers delete the bitmap and the DC, so the
    // bitmap is no longer selected when it is deleted.
    SelectObject(memory.get(), old);
    return image;
}

Image CaptureScreen() {
    // Covers the primary screen, from (0,0) to its width and height.
    return CaptureScreen({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

Image CaptureWindow(HWND window) {
    SetForegroundWindow(window);
    // The result is ignored: after 1 s the capture goes ahead even if the window is not in front.
    WaitFor([&] { return GetForegroundWindow() == window; }, 1s);
    // Let the program finish painting what the last action changed.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // A fixed pause after the synchronous repaint.
    Sleep(300);
    RECT r{};
    GetWindowRect(window, &r);
    return CaptureScreen(r);
}

Image CaptureClient(HWND window) {
    const Image whole = CaptureWindow(window);
    RECT client{}, outer{};
    GetClientRect(window, &client);
    // Converts both corners of the client rectangle to screen coordinates, so they can be compared
    // with the window rectangle.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    GetWindowRect(window, &outer);
    Image part;
    part.width = std::min<int>(client.right - client.left, whole.width);
    part.height = std::min<int>(client.bottom - client.top, whole.height);
    // The client area's offset inside the frame. With an 8 px border and a 31 px caption, dx = 8
    // and dy = 31.
    const int dx = client.left - outer.left, dy = client.top - outer.top;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            part.pixels.push_back(x + dx < whole.width && y + dy < whole.height ? whole.At(x + dx, y + dy) : 0);
    return part;
}

double MeanBrightness(const Image& image, const RECT& part) {
    double sum = 0;
    long count = 0;
    // The part is clamped to the image. RECT members are LONG, hence the long comparisons.
    for (int y = std::max(0L, part.top); y < std::min<long>(image.height, part.bottom); ++y)
        for (int x = std::max(0L, part.left); x < std::min<long>(image.width, part.right); ++x) {
            const auto p = image.At(x, y);
            // Weighted luma with weights 0.299, 0.587 and 0.114, which sum to 1, so pure white
            // gives 255.
            sum += 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
            ++count;
        }
    // An empty or fully outside part gives 0.
    return count ? sum / count : 0;
}

double MeanBrightness(const Image& image) { return MeanBrightness(image, {0, 0, image.width, image.height}); }

std::vector<std::uint8_t> EncodePng(const Image& image) {
    // The fixed eight-byte PNG signature.
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(image.width));
    PutBig32(header, static_cast<std::uint32_t>(image.height));
    // The five bytes after width and height are: bit depth 8, colour type 2, compression 0, filter
    // 0, interlace 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    Chunk(png, "IHDR", header);
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<size_t>(image.height) * (1 + static_cast<size_t>(image.width) * 3));
    for (int y = 0; y < image.height; ++y) {
        // Every scanline starts with its filter byte.
        raw.push_back(0);  // filter: none
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.At(x, y);
            // Stored as R, G, B, taken from 0x00RRGGBB.
            raw.insert(raw.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                   static_cast<std::uint8_t>(p)});
        }
    }
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", {});
    return png;
}

std::filesystem::path SaveScreenshot(const Image& image, const std::wstring& name) {
    const auto path = ScreenshotDir() / (name + L".png");
    const auto png = EncodePng(image);
    // WriteBytes's result is not checked; the path is returned either way.
    WriteBytes(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    return path;
}

}  // namespace vantrel::e2e
