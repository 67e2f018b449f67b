/*
 * Finds the tooltip that the control's top-level window owns and asks it for the control's hint.
 */
#include "harness/hint.h"

#include "harness/hints.h"

namespace vantrel::e2e {

std::optional<std::wstring> HintOf(HWND control) {
    HWND tooltip = TooltipOf(GetAncestor(control, GA_ROOT));
    if (!tooltip) return std::nullopt;
    return HintOf(tooltip, control);
}

}  // namespace vantrel::e2e
