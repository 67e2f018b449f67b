#include "vantrel/capture/capture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vantrel::capture {
namespace {

TEST(IsNewText, OnlyANonEmptyTextThatDiffersFromTheLastIsTaken) {
  struct Case {
    std::u16string text, last;
    bool taken;
  };
  const Case cases[] = {
      {u"", u"", false},
      {u"", u"A", false},
      {u"A", u"A", false},
      {u"A", u"", true},
      {u"A", u"B", true},
      {u"a", u"A", true},          // case counts
      {u"A ", u"A", true},         // so does a trailing blank
      {u"A\r\nB", u"A\nB", true},  // and the kind of line break
      {std::u16string(u"A\0B", 3), u"A", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNewText(c.text, c.last), c.taken) << "text size " << c.text.size();
}

class ListenSlots : public testing::Test {
 protected:
  std::array<std::u16string, 30> slots;
};

TEST_F(ListenSlots, ATextIsNewUnlessASlotHoldsItExactly) {
  slots[4] = u"A";
  slots[29] = u"last row";
  slots[7] = u"two\r\nlines";
  EXPECT_FALSE(IsNewListenText(slots, u"A"));
  EXPECT_FALSE(IsNewListenText(slots, u"last row"));
  EXPECT_FALSE(IsNewListenText(slots, u"two\r\nlines"));
  for (std::u16string text : {u"a", u"A ", u" A", u"two", u"last ro"}) EXPECT_TRUE(IsNewListenText(slots, text));
}

TEST_F(ListenSlots, TheTopmostEmptySlotGetsTheText) {
  EXPECT_EQ(FirstEmptySlot(slots), 0u);
  slots[0] = u"A";
  slots[2] = u"C";
  EXPECT_EQ(FirstEmptySlot(slots), 1u);  // a slot cleared above filled ones
  slots[1] = u"B";
  EXPECT_EQ(FirstEmptySlot(slots), 3u);
}

TEST_F(ListenSlots, FullSlotsTakeNothing) {
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = u"x" + std::u16string(i, u'y');
  EXPECT_EQ(FirstEmptySlot(slots), std::nullopt);
  slots[29].clear();
  EXPECT_EQ(FirstEmptySlot(slots), 29u);
  EXPECT_EQ(FirstEmptySlot(std::span<const std::u16string>{}), std::nullopt);
}

TEST(DecideListen, TheFlagSwallowsOnlyATextThatNoSlotHolds) {
  struct Case {
    bool newListenText, flag;
    bool consumes, stores;
  };
  const Case cases[] = {
      {true, false, false, true},
      {true, true, true, false},
      {false, false, false, false},
      {false, true, false, false},  // held by a slot: the flag waits for the next new text
  };
  for (const Case& c : cases) {
    const ListenStep step = DecideListen(c.newListenText, c.flag);
    EXPECT_EQ(step.consumesFlag, c.consumes) << c.newListenText << c.flag;
    EXPECT_EQ(step.stores, c.stores) << c.newListenText << c.flag;
  }
}

}  // namespace
}  // namespace vantrel::capture
