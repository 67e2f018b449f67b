/*
 * Sends three separate absolute mouse inputs to the control's screen centre, pausing 120 ms after
 * the press and 60 ms after each of the others.
 */
#include "harness/user_click.h"
#include <initializer_list>

namespace vantrel::e2e {

bool UserClickAt(HWND control) {
    RECT r{};
    if (!GetWindowRect(control, &r)) return false;
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    for (DWORD flags : {DWORD{MOUSEEVENTF_MOVE}, DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}}) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        // Absolute coordinates span 0 to 65535 across the screen. With w = 1920, x = 959 gives
        // (959*65535+960)/1919 = 32750, close to the middle.
        in.mi.dx = (x * 65535 + w / 2) / (w - 1);
        in.mi.dy = (y * 65535 + h / 2) / (h - 1);
        in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
        if (SendInput(1, &in, sizeof in) != 1) return false;
        Sleep(flags == MOUSEEVENTF_LEFTDOWN ? 120 : 60);
    }
    return true;
}

}  // namespace vantrel::e2e
