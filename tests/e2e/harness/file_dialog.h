#pragma once
// The system's item dialogs (open and save) as a user drives them: type a name into the
// file-name field, press OK or Cancel, answer the overwrite question.
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/wait.h"

namespace vantrel::e2e {

constexpr int kFileNameField = 1152;

// A top-level #32770 of the process that has the file-name field.
bool IsFileDialog(HWND window);
HWND WaitFileDialog(const Process& process, std::chrono::milliseconds timeout = 10s);
// The message boxes of the process, file dialogs left out.
std::vector<MessageBoxInfo> PlainBoxesOf(DWORD pid);
std::optional<MessageBoxInfo> WaitPlainBox(const Process& process, std::chrono::milliseconds timeout = 10s);

std::wstring FileNameField(HWND dialog);
// Types the text into the file-name field and presses OK.
bool ChooseInFileDialog(HWND dialog, const std::wstring& text);
// Several files of one folder, as the field takes them: "a" "b" "c".
std::wstring QuotedNames(const std::vector<std::wstring>& names);
bool CancelFileDialog(HWND dialog);
// The texts of the dialog's combo boxes' selected entries (the file type among them).
std::vector<std::wstring> SelectedComboTexts(HWND dialog);
// Picks the file type (from 0) in its combo box as a user's pick does, telling the dialog.
bool SelectFileType(HWND dialog, int index);
// Every entry of the combo box that lists the file types (the one holding a "(*." entry).
std::vector<std::wstring> FileTypeEntries(HWND dialog);

}  // namespace vantrel::e2e
