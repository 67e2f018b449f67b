/*
 * Drives the program's picture page and image viewer the way a user would, and makes the picture
 * files and folder listings that the tests compare against. Thumbnails pairs each picture control
 * with its label by walking the control IDs, and the name lists, waits and viewer lookups are
 * built on top of it. Clicks and key presses go through SendInput, so the target window has to be
 * in front, and Front polls until it is. A popup menu is found by enumerating the visible
 * top-level windows. One-colour pictures come from Quadrants and EncodeWithWic, with all four
 * quadrants given the same colour.
 */
#include "harness/gallery.h"

#include <algorithm>
#include <filesystem>

#include "harness/controls.h"
#include "harness/pictures.h"
#include "vantrel/layout/control_ids.h"

namespace vantrel::e2e {

namespace ids = vantrel::layout::ids;

std::vector<Thumb> Thumbnails(HWND main) {
    const ControlMap controls(main);
    std::vector<Thumb> thumbs;
    // The loop has no upper bound. It stops at the first index where either the picture or the
    // label is missing, so a gap in the IDs ends the list there.
    for (int i = 0;; ++i) {
        HWND picture = controls.Find(ids::ThumbImage(i));
        HWND label = controls.Find(ids::ThumbLabel(i));
        if (!picture || !label) break;
        thumbs.push_back({picture, label, WindowText(label)});
    }
    return thumbs;
}

std::vector<std::wstring> ThumbnailNames(HWND main) {
    std::vector<std::wstring> names;
    for (const auto& t : Thumbnails(main)) names.push_back(t.name);
    return names;
}

bool WaitThumbnailNames(HWND main, const std::vector<std::wstring>& names, std::chrono::milliseconds timeout) {
    // The whole ordered list is compared on each 50 ms poll, so both the count and the order must
    // match.
    return WaitFor([&] { return ThumbnailNames(main) == names; }, timeout, 50ms);
}

bool ShowPicturePage(HWND main) {
    HWND tab = FindControl(main, ids::kPageControl1);
    // The picture page is the tab at index 2, the third tab. Without the tab control this returns
    // false and nothing is clicked.
    return tab && SelectTabAsUser(tab, 2);
}

bool StaysOnTop(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

HWND WaitViewer(const Process& process, std::chrono::milliseconds timeout) {
    return process.WaitTopWindow(L"TForm2", timeout);
}

bool WaitViewerGone(const Process& process, std::chrono::milliseconds timeout) {
    // Polls until the process has no top window of that class left.
    return WaitFor([&] { return process.TopWindow(L"TForm2") == nullptr; }, timeout);
}

bool Front(HWND window) {
    // SetForegroundWindow can be refused, so success is judged only by polling GetForegroundWindow
    // for up to 2 s.
    SetForegroundWindow(window);
    return WaitFor([&] { return GetForegroundWindow() == window; }, 2s);
}

// The && short-circuits, so no click is sent when fronting fails.
bool ClickThumbnail(HWND main, const Thumb& thumb) { return Front(main) && ClickAt(thumb.picture); }

bool RightClickAt(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    const DWORD buttons[3] = {0, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP};
    for (int i = 0; i < 3; ++i) {
        inputs[i].type = INPUT_MOUSE;
        // Maps the pixel to SendInput's absolute range of 0..65535, rounded. On a 1024-wide
        // screen, x = 512 gives (512·65535 + 512) / 1023 = 32800.
        inputs[i].mi.dx = (p.x * 65535 + w / 2) / (w - 1);
        inputs[i].mi.dy = (p.y * 65535 + h / 2) / (h - 1);
        // Each event carries the place, as ClickAt's do.
        inputs[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons[i];
    }
    // The first event only moves the pointer; the right button goes down and up at that place. The
    // call succeeds only when all three events were inserted.
    return SendInput(3, inputs, sizeof(INPUT)) == 3;
}

namespace {

HWND VisiblePopupMenu() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(w, name, 16);
            // #32768 is the system window class of popup menus. Hidden menu windows are skipped.
            if (std::wstring(name) != L"#32768" || !IsWindowVisible(w)) return TRUE;
            *reinterpret_cast<HWND*>(p) = w;
            // Returning FALSE stops the enumeration at the first visible menu.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

HWND WaitPopupMenu(std::chrono::milliseconds timeout) {
    HWND menu = nullptr;
    // WaitFor's result is not needed: menu holds the last poll's value, which is null on timeout.
    WaitFor([&] { return (menu = VisiblePopupMenu()) != nullptr; }, timeout);
    return menu;
}

bool PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        inputs.push_back(in);
    }
    // Walks the keys backwards so they are released in reverse. {VK_CONTROL, 'V'} becomes Ctrl
    // down, V down, V up, Ctrl up.
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *--it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    // This is all or nothing: a partial insert counts as failure.
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

std::string PictureFile(std::wstring_view kind, int width, int height, COLORREF colour) {
    // COLORREF keeps red in its low byte, so the channels are repacked as 0xAARRGGBB with full
    // alpha. RGB(255,0,0), which is 0x000000FF, becomes 0xFFFF0000.
    const std::uint32_t argb = 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    const std::uint32_t quadrants[4] = {argb, argb, argb, argb};
    return EncodeWithWic(Quadrants(width, height, quadrants), kind);
}

std::vector<std::wstring> FileNames(const std::filesystem::path& folder) {
    std::vector<std::wstring> names;
    std::error_code error;
    // The error_code overload means a missing or unreadable folder yields an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().wstring());
    // Sorted by wide code unit, so upper case sorts before lower case.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vantrel::e2e
