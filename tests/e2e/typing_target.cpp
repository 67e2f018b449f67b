// A window of another program for the paste tests: a multi-line edit that the
// user works in, and beside it a record of every character the edit was sent,
// in order, so that a test sees exactly which code units arrived (an edit turns
// CR and LF into line breaks of its own).
#include <windows.h>

#include <string>

namespace {

constexpr int kEditId = 100;
constexpr int kLogId = 101;

std::wstring received;
HWND log_window = nullptr;
WNDPROC edit_proc = nullptr;

LRESULT CALLBACK EditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHAR) {
        received.push_back(static_cast<wchar_t>(wp));
        SetWindowTextW(log_window, received.c_str());
    }
    return CallWindowProcW(edit_proc, w, msg, wp, lp);
}

LRESULT CALLBACK WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: {
            HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN |
                                            ES_AUTOVSCROLL | WS_VSCROLL,
                                        10, 10, 360, 200, w, reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
            SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
            edit_proc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
            log_window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, w,
                                         reinterpret_cast<HMENU>(kLogId), nullptr, nullptr);
            return 0;
        }
        case WM_SETFOCUS:  // back in front: the user's place is in the edit, as in any editor
            SetFocus(GetDlgItem(w, kEditId));
            return 0;
        case WM_USER:  // the test starts a new record
            received.clear();
            SetWindowTextW(log_window, L"");
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(w, msg, wp, lp);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"VantrelTypingTarget";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Typing target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                  400, 260, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
