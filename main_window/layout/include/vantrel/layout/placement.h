#pragma once
// Where the main window opens, worked out from the stored place and the monitors.
#include <vector>

namespace vantrel::layout {

struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// Right and bottom are outside, as in a Windows RECT.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The stored place when the window's rectangle there meets one of the work areas (by one
// pixel at least); otherwise the designed place on the primary monitor, so that a window
// stored on a monitor unplugged since can still be reached.
ScreenPoint StartPlace(ScreenPoint stored, int width, int height, const std::vector<ScreenRect>& workAreas);

}  // namespace vantrel::layout
