#pragma once
// A control's hint as the program's tooltip window holds it.
#include <windows.h>

#include <optional>
#include <string>

namespace vantrel::e2e {

// Empty for a control without a tool; none when the tooltip cannot be read.
std::optional<std::wstring> HintOf(HWND control);

}  // namespace vantrel::e2e
