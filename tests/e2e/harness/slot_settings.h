#pragma once
// The settings file with its 60 slot entries, as the program's saves write it,
// and the slot fields that the entries belong to.
#include <windows.h>

#include <array>
#include <string>

namespace vantrel::e2e {

inline constexpr int kSlotCount = 60;

// Slot i from 0: list_Edit01 ... list_Edit30, then data_Edit01 ... data_Edit30.
int SlotControlId(int i);
std::wstring SlotFieldText(HWND main_window, int i);
// As the user's typing leaves it (nothing saved).
void SetSlotFieldText(HWND main_window, int i, const std::wstring& text);

struct SlotSettings {
    std::string style = "Windows10";
    int left = 756, top = 15, picture_format = 0;
    std::array<std::wstring, kSlotCount> slots;  // texts with CR LF line breaks

    // A save over a file that holds every entry: the last entry after an empty line.
    std::string Saved() const;
    // The load's write-back of Saved(): the empty line behind the last entry.
    std::string WrittenBack() const;
};

}  // namespace vantrel::e2e
