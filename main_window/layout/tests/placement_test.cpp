#include "vantrel/layout/placement.h"

#include <gtest/gtest.h>

#include <climits>

#include "vantrel/layout/main_layout.h"

using namespace vantrel::layout;

namespace {

// A 1920 x 1040 primary work area and a 1280 x 984 one to its left, lower down.
const std::vector<ScreenRect> kTwoMonitors{{0, 0, 1920, 1040}, {-1280, 40, 0, 1024}};
constexpr int kWidth = 226, kHeight = 852;
constexpr ScreenPoint kDesigned{kDesignLeft, kDesignTop};

struct Case {
  const char* name;
  ScreenPoint stored;
  std::vector<ScreenRect> areas;
  ScreenPoint want;
};

TEST(StartPlace, KeepsAPlaceOnAMonitorAndMovesOneOnNone) {
  const Case cases[] = {
      {"on the primary", {100, 200}, kTwoMonitors, {100, 200}},
      {"on the left monitor", {-1000, 300}, kTwoMonitors, {-1000, 300}},
      {"across both", {-100, 300}, kTwoMonitors, {-100, 300}},
      {"one pixel on the right edge", {1919, 1039}, kTwoMonitors, {1919, 1039}},
      {"one pixel past the right edge", {1920, 100}, kTwoMonitors, kDesigned},
      {"in the gap above the left monitor", {-1000, 40 - kHeight}, kTwoMonitors, kDesigned},
      {"one pixel into the left monitor's top", {-1000, 41 - kHeight}, kTwoMonitors, {-1000, 41 - kHeight}},
      {"where the left monitor was", {-1000, 300}, {{0, 0, 1920, 1040}}, kDesigned},
      {"at the far end of the numbers", {INT_MAX, INT_MAX}, kTwoMonitors, kDesigned},
      {"at the near end of the numbers", {INT_MIN, INT_MIN}, kTwoMonitors, kDesigned},
      {"no monitor known", {100, 200}, {}, kDesigned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenPoint got = StartPlace(c.stored, kWidth, kHeight, c.areas);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
  }
}

}  // namespace
