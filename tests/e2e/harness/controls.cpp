/*
 * Reads and drives another process's windows: text, control lookup, positions, tab controls and
 * combo boxes through messages, and clicks and typing through synthetic input. Messages go with a
 * 5-second timeout that gives up on a hung window, so a stuck program fails a test instead of
 * stalling it. Tab queries that take a pointer allocate memory inside the owning process with
 * RemoteMemory, send the message, then read the result back.
 */
#include "harness/controls.h"

#include <commctrl.h>

#include "harness/handles.h"

namespace vantrel::e2e {
namespace {

constexpr UINT kMessageTimeout = 5000;

// Returns `failed` on timeout or hang, so each caller picks a value it can tell from a real
// answer: 0 for text lengths, -1 elsewhere.
LRESULT Send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0, LRESULT failed = -1) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kMessageTimeout, &result))
        return failed;
    return static_cast<LRESULT>(result);
}

// The owner of a control, opened for VirtualAllocEx and ReadProcessMemory.
Handle OpenOwner(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return Handle(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
}

POINT Centre(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool Send(std::vector<INPUT>& inputs) {
    // True only when every event was inserted.
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

}  // namespace

std::wstring WindowText(HWND window) {
    if (!window) return {};
    const LRESULT length = Send(window, WM_GETTEXTLENGTH, 0, 0, 0);
    if (length <= 0) return {};
    // Leaves room for the NUL that WM_GETTEXT writes; the reply gives the length actually copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT got = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), 0);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

namespace {

std::vector<HWND> Descendants(HWND top) {
    std::vector<HWND> all;
    // EnumChildWindows walks the whole tree, not just direct children; the vector reaches the
    // lambda through the LPARAM.
    EnumChildWindows(
        top,
        [](HWND w, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

}  // namespace

std::vector<HWND> FindControls(HWND top, int id) {
    std::vector<HWND> found;
    for (HWND w : Descendants(top))
        if (GetDlgCtrlID(w) == id) found.push_back(w);
    return found;
}

ControlMap::ControlMap(HWND top) {
    // A multimap keeps every window for an ID, so Count can reveal IDs given twice, while Find
    // returns one of them.
    for (HWND w : Descendants(top)) ids_.emplace(GetDlgCtrlID(w), w);
}

HWND ControlMap::Find(int id) const {
    const auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

HWND FindControl(HWND top, int id) {
    const auto found = FindControls(top, id);
    return found.empty() ? nullptr : found.front();
}

void PrintTo(const Place& p, std::ostream* os) {
    *os << "{left " << p.left << ", top " << p.top << ", " << p.width << " x " << p.height << "}";
}

Place PlaceInParent(HWND control) {
    RECT r{}, parent{};
    GetWindowRect(control, &r);
    GetWindowRect(GetParent(control), &parent);
    return {r.left - parent.left, r.top - parent.top, r.right - r.left, r.bottom - r.top};
}

Place PlaceInClient(HWND control, HWND top) {
    RECT r{};
    GetWindowRect(control, &r);
    // Maps the rectangle's two corners from screen coordinates into the top window's client
    // coordinates.
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Place ClientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {0, 0, r.right, r.bottom};
}

void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

bool ClickAt(HWND control) {
    const POINT p = Centre(control);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> inputs(3);
    for (auto& in : inputs) {
        in.type = INPUT_MOUSE;
        // Absolute input spans 0 to 65535 across the screen: on a 1024-wide screen x = 512 gives
        // (512 * 65535 + 512) / 1023 = 32800.
        in.mi.dx = (p.x * 65535 + w / 2) / (w - 1);
        in.mi.dy = (p.y * 65535 + h / 2) / (h - 1);
    }
    // The press and the release carry the place too: under Wine a press sent right after a
    // move may land where the pointer was before it.
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    return Send(inputs);
}

bool TypeText(std::wstring_view text) {
    std::vector<INPUT> inputs;
    for (wchar_t unit : text)
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = unit;
            in.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(in);
        }
    // Empty text sends nothing and counts as success.
    return inputs.empty() || Send(inputs);
}

bool FocusByClick(HWND control) {
    HWND top = GetAncestor(control, GA_ROOT);
    // The foreground change may be refused, so the wait confirms it before the click.
    SetForegroundWindow(top);
    if (!WaitFor([&] { return GetForegroundWindow() == top; }, 2s)) return false;
    return ClickAt(control) && WaitFor([&] {
               GUITHREADINFO info{};
               info.cbSize = sizeof info;
               // Focus on a child of the control, such as a combo box's edit field, counts too.
               return GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info) &&
                      (info.hwndFocus == control || IsChild(control, info.hwndFocus));
           }, 2s);
}

int TabCount(HWND tab) { return static_cast<int>(Send(tab, TCM_GETITEMCOUNT)); }

int CurrentTab(HWND tab) { return static_cast<int>(Send(tab, TCM_GETCURSEL)); }

std::optional<std::wstring> TabCaption(HWND tab, int index) {
    constexpr int kChars = 256;
    Handle owner = OpenOwner(tab);
    RemoteMemory remote(owner.get(), sizeof(TCITEMW) + kChars * sizeof(wchar_t));
    if (!remote) return std::nullopt;
    // The text buffer sits right after the TCITEMW in the same remote block, so one allocation
    // serves both.
    auto* remote_text = reinterpret_cast<wchar_t*>(static_cast<char*>(remote.address()) + sizeof(TCITEMW));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = remote_text;
    item.cchTextMax = kChars;
    if (!remote.Write(&item, sizeof item)) return std::nullopt;
    // TCM_GETITEMW returns zero on failure, and the `failed` value of 0 makes a timeout look the
    // same.
    if (!Send(tab, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.address()), 0))
        return std::nullopt;
    if (!remote.Read(&item, sizeof item)) return std::nullopt;
    // The control may point pszText at its own copy instead of filling the buffer.
    std::wstring text(kChars, L'\0');
    SIZE_T done = 0;
    // Reads wherever pszText now points in the owner's memory, the supplied buffer or the
    // control's own copy.
    if (!ReadProcessMemory(owner.get(), item.pszText, text.data(), kChars * sizeof(wchar_t), &done))
        return std::nullopt;
    text.resize(wcsnlen(text.c_str(), kChars));
    return text;
}

std::optional<RECT> TabItemRect(HWND tab, int index) {
    Handle owner = OpenOwner(tab);
    RemoteMemory remote(owner.get(), sizeof(RECT));
    RECT r{};
    if (!remote ||
        !Send(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.address()), 0) ||
        !remote.Read(&r, sizeof r))
        return std::nullopt;
    return r;
}

bool SelectTabAsUser(HWND tab, int index, std::chrono::milliseconds timeout) {
    const auto r = TabItemRect(tab, index);
    if (!r) return false;
    // The rectangle is in the tab control's client coordinates, which is what mouse messages
    // expect.
    const LPARAM at = MAKELPARAM((r->left + r->right) / 2, (r->top + r->bottom) / 2);
    PostMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tab, WM_LBUTTONUP, 0, at);
    return WaitFor([&] { return CurrentTab(tab) == index; }, timeout);
}

std::vector<std::wstring> ComboItems(HWND combo) {
    std::vector<std::wstring> items;
    const auto count = Send(combo, CB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
        // CB_ERR, which is also what Send returns on timeout, ends the walk with the items read so
        // far.
        if (length < 0) break;
        // Windows carries CB_GETLBTEXT across processes like WM_GETTEXT.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        const auto got = Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        items.push_back(std::move(text));
    }
    return items;
}

int ComboSelection(HWND combo) { return static_cast<int>(Send(combo, CB_GETCURSEL)); }

}  // namespace vantrel::e2e
