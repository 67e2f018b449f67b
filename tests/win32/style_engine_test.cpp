// The style engine over a collection of its own (style_engine_test.rc): one good stream, one
// that does not inflate and one that inflates to a description the parser refuses. Runs
// under Wine, in-process.
#include <gtest/gtest.h>

#include <algorithm>

#include "vantrel/forms/style.h"

using vantrel::forms::LinkedStyles;
using vantrel::forms::TStyleManager;

namespace {

TEST(StyleEngine, LeavesOutStreamsThatDoNotLoadAndKeepsTheRest) {
  ASSERT_EQ(LinkedStyles().size(), 1u);
  EXPECT_EQ(LinkedStyles()[0].name, u"Windows10");
  EXPECT_EQ(TStyleManager::StyleNames(), (std::vector<std::u16string>{u"Windows", u"Windows10"}));
}

TEST(StyleEngine, AppliesByNameWithoutRegardToCase) {
  ASSERT_TRUE(TStyleManager::TrySetStyle(u"WINDOWS10", false));
  EXPECT_EQ(TStyleManager::ActiveStyleName(), u"Windows10");
  EXPECT_EQ(TStyleManager::Colors().face, RGB(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(TStyleManager::Colors().window, RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(TStyleManager::Colors().buttonHotBorder, RGB(0x00, 0x78, 0xD7));
  EXPECT_FALSE(TStyleManager::Colors().dark);

  // An unknown name (a broken stream's too) changes nothing.
  EXPECT_FALSE(TStyleManager::TrySetStyle(u"Broken", false));
  EXPECT_EQ(TStyleManager::ActiveStyleName(), u"Windows10");

  ASSERT_TRUE(TStyleManager::TrySetStyle(u"windows", false));
  EXPECT_EQ(TStyleManager::ActiveStyleName(), u"Windows");
  EXPECT_EQ(TStyleManager::Colors().face, ::GetSysColor(COLOR_BTNFACE));
}

}  // namespace
