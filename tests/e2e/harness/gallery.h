#pragma once
// The picture page and the viewer as a user sees and drives them.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "harness/app.h"
#include "harness/wait.h"

namespace vantrel::e2e {

struct Thumb {
    HWND picture;
    HWND label;
    std::wstring name;  // the label's text
};
// The thumbnails of the picture page, top to bottom (by their control IDs).
std::vector<Thumb> Thumbnails(HWND main);
std::vector<std::wstring> ThumbnailNames(HWND main);
bool WaitThumbnailNames(HWND main, const std::vector<std::wstring>& names, std::chrono::milliseconds timeout = 10s);

// The picture page, reached by a click on its tab.
bool ShowPicturePage(HWND main);
bool StaysOnTop(HWND window);

// The viewer window of the process (class TForm2, visible).
HWND WaitViewer(const Process& process, std::chrono::milliseconds timeout = 10s);
bool WaitViewerGone(const Process& process, std::chrono::milliseconds timeout = 10s);

// A user's left click on a thumbnail's picture (the main window is fronted first).
bool ClickThumbnail(HWND main, const Thumb& thumb);
// A right click on the control opens its popup menu; then the first item is chosen with the keys.
bool RightClickAt(HWND control);
HWND WaitPopupMenu(std::chrono::milliseconds timeout = 5s);
// Key presses as the user makes them: each key down in order, then up in reverse.
bool PressKeys(std::initializer_list<WORD> keys);
// Brings the window to the front and waits until it is the foreground window.
bool Front(HWND window);

// A picture file of one colour in that kind ("png", "jpg", "bmp" or "gif").
std::string PictureFile(std::wstring_view kind, int width, int height, COLORREF colour);
inline std::string JpegFile(int w, int h, COLORREF c) { return PictureFile(L"jpg", w, h, c); }
inline std::string PngFile(int w, int h, COLORREF c) { return PictureFile(L"png", w, h, c); }
inline std::string BmpFile(int w, int h, COLORREF c) { return PictureFile(L"bmp", w, h, c); }
inline std::string GifFile(int w, int h, COLORREF c) { return PictureFile(L"gif", w, h, c); }

// The files of a folder, by name, sorted.
std::vector<std::wstring> FileNames(const std::filesystem::path& folder);

}  // namespace vantrel::e2e
