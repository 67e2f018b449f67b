/*
 * Builds the bytes that a settings file holds after a save with all 60 slot entries, and reaches
 * the slot fields on the main window by their control ids. Slot i below 30 is row i%30+1 of the
 * list page; the other slots are rows of the data page.
 */
#include "harness/slot_settings.h"

#include "harness/controls.h"
#include "harness/files.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace vantrel::e2e {
namespace {

std::string KeyOf(int i) {
    // Example: i = 41 gives row 12 and key data_Edit12, and i = 0 gives list_Edit01.
    const int row = i % 30 + 1;
    return std::string(i < 30 ? "list_Edit" : "data_Edit") + char('0' + row / 10) + char('0' + row % 10);
}

}  // namespace

int SlotControlId(int i) {
    return i < 30 ? layout::ids::ListEdit(i % 30 + 1) : layout::ids::DataEdit(i % 30 + 1);
}

std::wstring SlotFieldText(HWND main_window, int i) { return WindowText(FindControl(main_window, SlotControlId(i))); }

void SetSlotFieldText(HWND main_window, int i, const std::wstring& text) {
    SendMessageW(FindControl(main_window, SlotControlId(i)), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string SlotSettings::Saved() const {
    std::string out = SetupSection({"style_name=" + style, "Form1_Left=" + std::to_string(left),
                                    "Form1_Top=" + std::to_string(top),
                                    "image_kind_ItemIndex=" + std::to_string(picture_format)});
    out.resize(out.size() - 2);  // the section's empty line stands before the last entry
    for (int i = 0; i < kSlotCount; ++i) {
        if (i + 1 == kSlotCount) out += "\r\n";
        out += KeyOf(i) + "=..=" + Utf8(slots[i]) + "\r\n";
    }
    return out;
}

std::string SlotSettings::WrittenBack() const {
    std::string saved = Saved();
    const std::string last = KeyOf(kSlotCount - 1) + "=..=";
    // rfind finds the CR LF of the empty line that Saved put just before the last entry. Erasing
    // those two bytes and appending CR LF moves that empty line behind the entry.
    const size_t at = saved.rfind("\r\n" + last);
    return saved.erase(at, 2) + "\r\n";
}

}  // namespace vantrel::e2e
