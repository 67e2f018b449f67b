#pragma once
// A control's hover hint as a user's tool reads it: through the tooltip window of the
// control's top-level window, and the slots and style lists as a user drives them.
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::e2e {

// The tooltip window that a top-level window owns (class tooltips_class32), or null.
HWND TooltipOf(HWND top);
// The text that the tooltip shows for the control: TTM_GETTEXTW with the control as the
// tool, its buffer in the tooltip's process. A control that is no tool there shows no
// hint: the empty text. None when the tooltip cannot be read.
std::optional<std::wstring> HintOf(HWND tooltip, HWND control);

// The 60 slots: i from 0, list_Edit01 ... list_Edit30, then data_Edit01 ... data_Edit30.
inline constexpr int kSlotCount = 60;
using SlotTexts = std::array<std::wstring, kSlotCount>;
std::string SlotKey(int i);
int SlotEditId(int i);
int SlotClearId(int i);
// A settings file as the program writes it: the keys, then one entry per slot.
std::string IniWithSlots(std::string_view style, const SlotTexts& texts);

// FocusByClick, tried again when the first click did not take: under Wine the window's
// foreground now and then comes too late for it right after a start.
bool FocusByClickWithRetry(HWND control);

// A user's pick in a closed drop-down list: focus by a click into its field, then the
// arrow keys until the entry at `index` is selected. False when it could not get there.
bool PickComboEntryByKeys(HWND combo, int index);

}  // namespace vantrel::e2e
