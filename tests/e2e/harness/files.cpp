/*
 * Reads and writes whole files as raw bytes, converts between UTF-16 and UTF-8 with the Windows
 * code-page calls, and renders bytes as readable ASCII for test messages.
 */
#include "harness/files.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace vantrel::e2e {

std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only a hard read error fails; reaching end of file sets eof and fail, which is expected
    // here.
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or the write failed, since both leave the stream
    // failed.
    return static_cast<bool>(out);
}

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    // Measures the output first, then converts into a string of exactly that size; empty input
    // returns early, since its zero length would read as a failure.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                      0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Printable(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            // Any other byte shows as two hex digits: byte 0x1B prints as \x1B.
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace vantrel::e2e
