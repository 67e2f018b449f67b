#pragma once
#include <windows.h>

namespace vantrel::e2e {

// A mouse click at the control's centre at a person's pace: the pointer arrives, the button
// goes down, and comes up a moment later. A click into an inactive window then activates it
// before the button sees its release, as it does for a user (ClickAt sends all at once).
bool UserClickAt(HWND control);

}  // namespace vantrel::e2e
