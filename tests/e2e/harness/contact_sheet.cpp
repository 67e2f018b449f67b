/*
 * Lays labelled screenshots out on a grid and draws them, shrunk, into one 32-bit top-down picture
 * with GDI. Every cell is sized for the largest scaled tile plus a label strip, so tiles line up
 * in rows and columns. Drawing goes to a DIB section selected into a memory DC, and its bits are
 * copied out once GDI has finished.
 */
#include "harness/contact_sheet.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "harness/handles.h"

namespace vantrel::e2e {
namespace {

constexpr int kGap = 8;
constexpr int kLabelHeight = 18;
constexpr COLORREF kSheet = RGB(0x80, 0x80, 0x80);

// The negative height makes row 0 the top row, both for the sheet and for tile pixels read from
// Image.
BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

Image ContactSheet(const std::vector<Labelled>& tiles, int columns, double scale) {
    if (tiles.empty() || columns <= 0) return {};
    int cellWidth = 0, cellHeight = 0;
    for (const auto& tile : tiles) {
        cellWidth = std::max(cellWidth, static_cast<int>(tile.image.width * scale));
        cellHeight = std::max(cellHeight, static_cast<int>(tile.image.height * scale));
    }
    const int count = static_cast<int>(tiles.size());
    // Rounds up: 5 tiles in 2 columns need 3 rows.
    const int rows = (count + columns - 1) / columns;
    Image sheet;
    // With 2 columns of 100-pixel cells the sheet is 8 + 2 * 108 = 224 pixels wide.
    sheet.width = kGap + columns * (cellWidth + kGap);
    sheet.height = kGap + rows * (cellHeight + kLabelHeight + kGap);

    ScreenDc screen;
    MemoryDc dc(CreateCompatibleDC(screen.get()));
    BITMAPINFO info = TopDown32(sheet.width, sheet.height);
    void* bits = nullptr;
    Bitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Without either one nothing can be drawn, so an empty Image is returned.
    if (!dc || !bitmap) return {};
    HGDIOBJ oldBitmap = SelectObject(dc.get(), bitmap.get());
    HBRUSH sheetBrush = CreateSolidBrush(kSheet);
    RECT all{0, 0, sheet.width, sheet.height};
    FillRect(dc.get(), &all, sheetBrush);
    DeleteObject(sheetBrush);
    // HALFTONE averages source pixels when shrinking, and it needs the brush origin reset after it
    // is set.
    SetStretchBltMode(dc.get(), HALFTONE);
    SetBrushOrgEx(dc.get(), 0, 0, nullptr);
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                             L"Tahoma");
    HGDIOBJ oldFont = SelectObject(dc.get(), font);
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), RGB(0xFF, 0xFF, 0xFF));

    for (int i = 0; i < count; ++i) {
        const auto& tile = tiles[static_cast<size_t>(i)];
        const int x = kGap + (i % columns) * (cellWidth + kGap);
        const int y = kGap + (i / columns) * (cellHeight + kLabelHeight + kGap);
        // A tile with no pixels leaves its cell grey but still gets its label.
        if (tile.image.width > 0 && tile.image.height > 0) {
            BITMAPINFO source = TopDown32(tile.image.width, tile.image.height);
            StretchDIBits(dc.get(), x, y, static_cast<int>(tile.image.width * scale),
                          static_cast<int>(tile.image.height * scale), 0, 0, tile.image.width, tile.image.height,
                          tile.image.pixels.data(), &source, DIB_RGB_COLORS, SRCCOPY);
        }
        // The label strip starts one pixel below the cell and is as wide as the cell; long labels
        // end in an ellipsis.
        RECT label{x, y + cellHeight + 1, x + cellWidth, y + cellHeight + kLabelHeight};
        DrawTextW(dc.get(), tile.label.c_str(), static_cast<int>(tile.label.size()), &label,
                  DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // Completes any batched GDI drawing before the bits are read directly.
    GdiFlush();
    sheet.pixels.resize(static_cast<size_t>(sheet.width) * sheet.height);
    std::memcpy(sheet.pixels.data(), bits, sheet.pixels.size() * 4);
    // Keeps only the three colour bytes of each pixel, zeroing whatever GDI left in the fourth.
    for (auto& p : sheet.pixels) p &= 0x00FFFFFF;
    SelectObject(dc.get(), oldFont);
    DeleteObject(font);
    SelectObject(dc.get(), oldBitmap);
    return sheet;
}

}  // namespace vantrel::e2e
