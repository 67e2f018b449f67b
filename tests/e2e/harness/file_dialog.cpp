/*
 * Finds and drives the file dialogs of the program under test from outside its process. A file
 * dialog is told apart from other boxes by its dialog class and its file-name field. The wait
 * functions poll the process's message boxes until one qualifies or the process exits. The
 * file-type combo is the one holding a "(*." entry, and a pick there is followed by the
 * CBN_SELCHANGE notification a user's pick would send.
 */
#include "harness/file_dialog.h"

#include "harness/controls.h"

namespace vantrel::e2e {
namespace {

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::vector<HWND> Combos(HWND dialog) {
    std::vector<HWND> combos;
    EnumChildWindows(
        dialog,
        [](HWND w, LPARAM p) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            if (std::wstring(name) == L"ComboBox") reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&combos));
    return combos;
}

}  // namespace

bool IsFileDialog(HWND window) {
    return ClassName(window) == L"#32770" && FindControl(window, kFileNameField) != nullptr;
}

HWND WaitFileDialog(const Process& process, std::chrono::milliseconds timeout) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            // The last qualifying box wins; the wait also ends when the process exits, leaving
            // null.
            for (const auto& box : MessageBoxesOf(process.pid()))
                if (IsFileDialog(box.window)) found = box.window;
            return found != nullptr || !process.Running();
        },
        timeout);
    return found;
}

std::vector<MessageBoxInfo> PlainBoxesOf(DWORD pid) {
    std::vector<MessageBoxInfo> boxes;
    for (auto& box : MessageBoxesOf(pid))
        if (!IsFileDialog(box.window)) boxes.push_back(std::move(box));
    return boxes;
}

std::optional<MessageBoxInfo> WaitPlainBox(const Process& process, std::chrono::milliseconds timeout) {
    std::optional<MessageBoxInfo> found;
    WaitFor(
        [&] {
            auto boxes = PlainBoxesOf(process.pid());
            // A first box with empty text is passed over, so the wait goes on until it has text.
            if (!boxes.empty() && !boxes.front().text.empty()) found = boxes.front();
            return found.has_value() || !process.Running();
        },
        timeout);
    return found;
}

std::wstring FileNameField(HWND dialog) { return WindowText(FindControl(dialog, kFileNameField)); }

bool ChooseInFileDialog(HWND dialog, const std::wstring& text) {
    HWND field = FindControl(dialog, kFileNameField);
    if (!field) return false;
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                             &ignored))
        return false;
    return AnswerMessageBox(dialog, IDOK);
}

std::wstring QuotedNames(const std::vector<std::wstring>& names) {
    std::wstring text;
    // {a, b} gives "a" "b": every name quoted, with a space before each but the first.
    for (const auto& name : names) text += (text.empty() ? L"\"" : L" \"") + name + L"\"";
    return text;
}

bool CancelFileDialog(HWND dialog) { return AnswerMessageBox(dialog, IDCANCEL); }

std::vector<std::wstring> SelectedComboTexts(HWND dialog) {
    std::vector<std::wstring> texts;
    for (HWND combo : Combos(dialog)) {
        const auto items = ComboItems(combo);
        const int selected = ComboSelection(combo);
        // Combos with no selection, or one past the items read, add nothing.
        if (selected >= 0 && selected < static_cast<int>(items.size())) texts.push_back(items[selected]);
    }
    return texts;
}

namespace {

HWND FileTypeCombo(HWND dialog) {
    for (HWND combo : Combos(dialog))
        for (const auto& item : ComboItems(combo))
            if (item.find(L"(*.") != std::wstring::npos) return combo;
    return nullptr;
}

}  // namespace

std::vector<std::wstring> FileTypeEntries(HWND dialog) {
    HWND combo = FileTypeCombo(dialog);
    return combo ? ComboItems(combo) : std::vector<std::wstring>{};
}

bool SelectFileType(HWND dialog, int index) {
    HWND combo = FileTypeCombo(dialog);
    if (!combo) return false;
    DWORD_PTR ignored = 0;
    // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE posted
    // below is what tells the dialog.
    SendMessageTimeoutW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    const WPARAM command = MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE);
    // The notification goes to the combo's parent with the combo's ID, as the combo itself would
    // send it; the wait then checks that the selection held.
    return PostMessageW(GetParent(combo), WM_COMMAND, command, reinterpret_cast<LPARAM>(combo)) &&
           WaitFor([&] { return ComboSelection(combo) == index; }, 2s);
}

}  // namespace vantrel::e2e
