/*
 * Reads a control's hint from another process's tooltip. TooltipOf finds the tooltip window that a
 * top-level window owns. HintOf places a TOOLINFOW and a text buffer in that process, probes with
 * TTM_GETTOOLINFOW, then fetches the text with TTM_GETTEXTW and reads it back. The slot helpers
 * map a slot index 0..59 to its settings key and control IDs, and IniWithSlots builds a settings
 * file from them. PickComboEntryByKeys moves a combo's selection one arrow key at a time.
 */
#include "harness/hints.h"

#include <commctrl.h>

#include <vector>

#include "harness/controls.h"
#include "harness/files.h"
#include "harness/handles.h"
#include "harness/style.h"
#include "harness/wait.h"
#include "vantrel/layout/control_ids.h"

namespace vantrel::e2e {

namespace ids = vantrel::layout::ids;

HWND TooltipOf(HWND top) {
    struct Search {
        HWND top;
        HWND found = nullptr;
    } search{top};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            wchar_t name[32] = {};
            GetClassNameW(w, name, 32);
            // Both the owner and the class must match; the first match ends the enumeration.
            if (GetWindow(w, GW_OWNER) == s.top && std::wstring_view(name) == TOOLTIPS_CLASSW) {
                s.found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::optional<std::wstring> HintOf(HWND tooltip, HWND control) {
    constexpr size_t kChars = 16 * 1024;
    DWORD pid = 0;
    GetWindowThreadProcessId(tooltip, &pid);
    // If OpenProcess fails, the allocation in the next line fails too and the result is none. The
    // handle is closed on every return.
    Handle owner(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
    RemoteMemory remote(owner.get(), sizeof(TOOLINFOW) + kChars * sizeof(wchar_t));
    if (!remote) return std::nullopt;
    // The text buffer follows the TOOLINFOW in the same block. lpszText points there, so the
    // tooltip writes the text inside its own process.
    auto* remote_text = reinterpret_cast<wchar_t*>(static_cast<char*>(remote.address()) + sizeof(TOOLINFOW));
    const wchar_t none = 0;
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    // The tool is looked up by the control's parent as hwnd and the control's own handle as uId.
    info.hwnd = GetParent(control);
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = remote_text;
    // A zero is written at the start of the buffer first, so a buffer the tooltip never fills
    // reads back as empty text.
    if (!remote.Write(&info, sizeof info) || !remote.Write(&none, sizeof none, sizeof info)) return std::nullopt;
    // TTM_GETTOOLINFOW first: TTM_GETTEXTW says nothing of a control that is no tool.
    TOOLINFOW probe = info;
    probe.lpszText = nullptr;
    // The probe gets its own block, with lpszText null, so the query cannot write any text.
    RemoteMemory probe_remote(owner.get(), sizeof probe);
    if (!probe_remote || !probe_remote.Write(&probe, sizeof probe)) return std::nullopt;
    // A zero reply means the control is no tool here. That yields an empty hint, not none.
    if (!SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(probe_remote.address())))
        return std::wstring();
    // kChars is the buffer's length in characters. The reply is not used; the buffer is read back
    // instead.
    SendMessageW(tooltip, TTM_GETTEXTW, kChars, reinterpret_cast<LPARAM>(remote.address()));
    std::wstring text(kChars, L'\0');
    if (!remote.Read(text.data(), kChars * sizeof(wchar_t), sizeof info)) return std::nullopt;
    // Cut at the first zero. A text that fills all kChars is kept whole.
    text.resize(wcsnlen(text.c_str(), kChars));
    return text;
}

std::string SlotKey(int i) {
    // Row runs 1..30 in both halves. For example, i = 34 gives row 5 and "data_Edit05", and i = 29
    // gives "list_Edit30".
    const int row = i % 30 + 1;
    return std::string(i < 30 ? "list_Edit" : "data_Edit") + char('0' + row / 10) + char('0' + row % 10);
}

// Uses the same index-to-row mapping as SlotKey, so key, field and clear button agree for each i.
int SlotEditId(int i) { return i < 30 ? ids::ListEdit(i % 30 + 1) : ids::DataEdit(i % 30 + 1); }

int SlotClearId(int i) { return i < 30 ? ids::ListClear(i % 30 + 1) : ids::DataClear(i % 30 + 1); }

std::string IniWithSlots(std::string_view style, const SlotTexts& texts) {
    std::string out = IniWithStyle(style);
    // This assumes IniWithStyle ends with the CRLF of an empty line. That CRLF is cut here and
    // added back after the entries.
    out.resize(out.size() - 2);  // the section's empty line goes behind the entries
    // Each entry is written as key=..=text, with the text in UTF-8.
    for (int i = 0; i < kSlotCount; ++i) out += SlotKey(i) + "=..=" + Utf8(texts[static_cast<size_t>(i)]) + "\r\n";
    return out + "\r\n";
}

bool FocusByClickWithRetry(HWND control) {
    for (int attempt = 0; attempt < 3; ++attempt)
        if (FocusByClick(control)) return true;
    return false;
}

bool PickComboEntryByKeys(HWND combo, int index) {
    if (!FocusByClickWithRetry(combo)) return false;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    // The count + 2 step limit ends the loop even if the selection keeps moving the wrong way.
    // Each step sends one arrow press.
    for (int step = 0; step <= count + 1; ++step) {
        const int now = ComboSelection(combo);
        if (now == index) return true;
        // The direction is chosen again at every step from the current selection, so an overshoot
        // is walked back.
        const WORD key = now < index ? VK_DOWN : VK_UP;
        std::vector<INPUT> inputs(2);
        for (auto& in : inputs) {
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = key;
        }
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        if (SendInput(2, inputs.data(), sizeof(INPUT)) != 2) return false;
        // A press that does not change the selection within 2 s, for example at the end of the
        // list, gives false.
        if (!WaitFor([&] { return ComboSelection(combo) != now; }, 2s)) return false;
    }
    // Reached when the step limit runs out; only a final match counts.
    return ComboSelection(combo) == index;
}

}  // namespace vantrel::e2e
