#include "harness/pictures.h"

#include <cstdint>
#include <vector>

#include "vantrel/picture/codecs.h"

namespace vantrel::e2e {
namespace {

vantrel::picture::TBitmap Solid(int width, int height, COLORREF colour) {
    vantrel::picture::TBitmap bitmap(width, height);
    auto pixels = bitmap.Pixels();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i + 0] = GetBValue(colour);
        pixels[i + 1] = GetGValue(colour);
        pixels[i + 2] = GetRValue(colour);
        pixels[i + 3] = 255;
    }
    return bitmap;
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

std::string JpegBytes(const vantrel::picture::TBitmap& bitmap) {
    return Text(vantrel::picture::EncodeJpeg(bitmap, 90));
}

std::string JpegFile(int width, int height, COLORREF colour) { return JpegBytes(Solid(width, height, colour)); }

std::string PngFile(int width, int height, COLORREF colour) {
    return Text(vantrel::picture::EncodePng(Solid(width, height, colour), 6));
}

std::string BmpFile(int width, int height, COLORREF colour) {
    return Text(vantrel::picture::EncodeBmp(Solid(width, height, colour)));
}

std::string GifFile(int width, int height, COLORREF colour) {
    std::string out = "GIF89a";
    auto put16 = [&](int v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    put16(width);
    put16(height);
    out += static_cast<char>(0x80);  // a global table of 2 colours
    out += '\0';
    out += '\0';
    out += static_cast<char>(GetRValue(colour));
    out += static_cast<char>(GetGValue(colour));
    out += static_cast<char>(GetBValue(colour));
    out += std::string(3, '\0');
    out += ',';
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    out += '\0';
    // LZW with a minimum code size of 2: a clear code before every pixel keeps every code 3 bits wide.
    out += static_cast<char>(2);
    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    int count = 0;
    auto code = [&](std::uint32_t c) {
        bits |= c << count;
        count += 3;
        while (count >= 8) {
            data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (long long i = 0; i < static_cast<long long>(width) * height; ++i) {
        code(4);
        code(0);
    }
    code(5);
    if (count > 0) data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        out += static_cast<char>(n);
        out.append(reinterpret_cast<const char*>(data.data() + at), n);
    }
    out += '\0';
    out += ';';
    return out;
}

}  // namespace vantrel::e2e
