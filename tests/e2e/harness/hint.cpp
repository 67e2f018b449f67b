#include "harness/hint.h"

#include <commctrl.h>

#include <vector>

#include "harness/handles.h"

namespace vantrel::e2e {
namespace {

// The tooltip windows that the control's top-level window owns.
std::vector<HWND> TooltipsOf(HWND top) {
    struct Search {
        HWND top;
        std::vector<HWND> found;
    } search{top, {}};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            if (GetWindow(w, GW_OWNER) == s.top && lstrcmpiW(name, TOOLTIPS_CLASSW) == 0) s.found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

std::optional<std::wstring> HintOf(HWND control) {
    constexpr size_t kChars = 16384;
    DWORD pid = 0;
    GetWindowThreadProcessId(control, &pid);
    Handle owner(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
    for (HWND tip : TooltipsOf(GetAncestor(control, GA_ROOT))) {
        RemoteMemory remote(owner.get(), sizeof(TOOLINFOW) + kChars * sizeof(wchar_t));
        if (!remote) return std::nullopt;
        std::vector<wchar_t> zeros(kChars, L'\0');
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = GetParent(control);
        info.uId = reinterpret_cast<UINT_PTR>(control);
        info.lpszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote.address()) + sizeof(TOOLINFOW));
        if (!remote.Write(&info, sizeof info) || !remote.Write(zeros.data(), kChars * sizeof(wchar_t), sizeof info))
            return std::nullopt;
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(tip, TTM_GETTEXTW, kChars, reinterpret_cast<LPARAM>(remote.address()),
                                 SMTO_ABORTIFHUNG, 5000, &ignored))
            continue;
        std::vector<wchar_t> text(kChars, L'\0');
        if (!remote.Read(text.data(), kChars * sizeof(wchar_t), sizeof info)) continue;
        return std::wstring(text.data(), wcsnlen(text.data(), kChars));
    }
    return std::nullopt;
}

}  // namespace vantrel::e2e
