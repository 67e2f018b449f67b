#include "vantrel/layout/placement.h"

#include <algorithm>
#include <cstdint>

#include "vantrel/layout/main_layout.h"

namespace vantrel::layout {

ScreenPoint StartPlace(ScreenPoint stored, int width, int height, const std::vector<ScreenRect>& workAreas) {
  // 64 bits: a stored place may be anything the file says.
  const std::int64_t right = std::int64_t{stored.x} + std::max(width, 1);
  const std::int64_t bottom = std::int64_t{stored.y} + std::max(height, 1);
  const bool meets = std::ranges::any_of(workAreas, [&](const ScreenRect& area) {
    return stored.x < area.right && right > area.left && stored.y < area.bottom && bottom > area.top;
  });
  return meets ? stored : ScreenPoint{kDesignLeft, kDesignTop};
}

}  // namespace vantrel::layout
