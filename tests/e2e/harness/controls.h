#pragma once
// Reading and driving another process's controls as a user (or an accessibility tool) would.
#include <windows.h>

#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/wait.h"

namespace vantrel::e2e {

// WM_GETTEXT, which Windows carries across processes (GetWindowTextW does not).
std::wstring WindowText(HWND window);

// The window's class name ("#32768" for a popup menu, "#32770" for a dialog).
std::wstring ClassOf(HWND window);

// The first descendant of `top` with that control ID; the controls sit inside panels.
HWND FindControl(HWND top, int id);
// Every descendant with that ID, to catch IDs given twice.
std::vector<HWND> FindControls(HWND top, int id);

// Every descendant of a window by control ID, gathered in one walk: under Wine each look at
// another process's window asks the server, so a walk per control costs seconds per test.
class ControlMap {
public:
    explicit ControlMap(HWND top);
    HWND Find(int id) const;  // null when missing
    size_t Count(int id) const { return ids_.count(id); }

private:
    std::multimap<int, HWND> ids_;
};

// A rectangle: left, top, width, height.
struct Place {
    int left, top, width, height;
    bool operator==(const Place&) const = default;
};
void PrintTo(const Place& place, std::ostream* os);
// Relative to the parent's outer edge: a panel's border is part of what the user sees, so
// a child 1 pixel inside a bordered panel stands at 1 whichever way the border is made.
Place PlaceInParent(HWND control);
// Relative to the client area of the top-level window.
Place PlaceInClient(HWND control, HWND top);
Place ClientSize(HWND window);

// BM_CLICK, posted: the button's click handler runs as for a user's click, and the test
// is not held while it runs (a handler may open a message box).
void Click(HWND button);
// A real mouse click at the control's centre (moves focus, as the user's would).
bool ClickAt(HWND control);
// Typed as Unicode key events into whatever has the focus.
bool TypeText(std::wstring_view text);
// Fronts the control's window and clicks into the control.
bool FocusByClick(HWND control);

// Tab control (SysTabControl32).
int TabCount(HWND tab);
int CurrentTab(HWND tab);
std::optional<std::wstring> TabCaption(HWND tab, int index);
std::optional<RECT> TabItemRect(HWND tab, int index);
// A user's page change: a click on the tab, so that the program is told of it (setting the
// selection by message tells it nothing). True once the tab control shows that page.
bool SelectTabAsUser(HWND tab, int index, std::chrono::milliseconds timeout = 3s);

// Combo box entries.
std::vector<std::wstring> ComboItems(HWND combo);
int ComboSelection(HWND combo);

}  // namespace vantrel::e2e
