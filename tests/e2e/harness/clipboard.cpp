/*
 * Puts text, a one-colour picture or raw bytes on the system clipboard as its only format, and
 * reads back the text and the list of formats. Each write first copies the bytes into movable
 * global memory with Block. Replace then opens the clipboard, empties it and hands the block over,
 * and the guard frees the block only when that handover fails. Reads open the clipboard the same
 * way and close it before returning.
 */
#include "harness/clipboard.h"

#include <cstring>

#include "harness/wait.h"

namespace vantrel::e2e {
namespace {

// Another process may have it open for a moment (the program reads it after each change).
bool Open(HWND owner) {
    // Retries every 10 ms for up to 2 s, so a brief hold by another process does not fail the
    // call.
    return WaitFor([&] { return OpenClipboard(owner) != 0; }, 2s, 10ms);
}

bool Replace(UINT format, GlobalMemory block) {
    if (!Open(nullptr)) return false;
    // Emptying first leaves the new format as the only one; SetClipboardData is skipped when
    // emptying fails.
    bool ok = EmptyClipboard() && SetClipboardData(format, block.get());
    if (ok) block.release();  // the clipboard owns it now
    CloseClipboard();
    return ok;
}

GlobalMemory Block(const void* data, size_t size) {
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!block) return block;
    std::memcpy(GlobalLock(block.get()), data, size);
    GlobalUnlock(block.get());
    return block;
}

}  // namespace

bool PutClipboardText(std::wstring_view text) {
    std::wstring copy(text);
    // The copy supplies a terminating NUL, which the size counts: "ab" takes (2 + 1) * 2 = 6
    // bytes.
    return Replace(CF_UNICODETEXT, Block(copy.c_str(), (copy.size() + 1) * sizeof(wchar_t)));
}

bool PutClipboardPicture(int width, int height, COLORREF colour) {
    // DIB rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, rounded up to 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + stride * static_cast<size_t>(height));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* px = dib.data() + sizeof(BITMAPINFOHEADER) + static_cast<size_t>(y) * stride +
                                static_cast<size_t>(x) * 3;
            // 24-bit DIB pixels are stored blue, green, red, the reverse of a COLORREF's order.
            px[0] = GetBValue(colour);
            px[1] = GetGValue(colour);
            px[2] = GetRValue(colour);
        }
    return Replace(CF_DIB, Block(dib.data(), dib.size()));
}

bool PutClipboardBytes(UINT format, const void* data, size_t size) {
    return Replace(format, Block(data, size));
}

std::optional<std::wstring> ClipboardText() {
    if (!Open(nullptr)) return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const auto* chars = static_cast<const wchar_t*>(GlobalLock(data));
        // Bounds the scan to the block's size, so text without a NUL is not read past its end.
        const size_t max = GlobalSize(data) / sizeof(wchar_t);
        if (chars) text.emplace(chars, wcsnlen(chars, max));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::vector<UINT> ClipboardFormats() {
    std::vector<UINT> formats;
    if (!Open(nullptr)) return formats;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
    CloseClipboard();
    return formats;
}

// OpenClipboard(NULL) in one process does not keep another process out; a window does.
ClipboardHold::ClipboardHold()
    : window_(CreateWindowExW(0, L"STATIC", L"clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr)) {
    holding_ = window_ && Open(window_.get());
}

ClipboardHold::~ClipboardHold() {
    if (holding_) CloseClipboard();
}

}  // namespace vantrel::e2e
