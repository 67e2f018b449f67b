#include <gtest/gtest.h>

#include <set>

#include "vantrel/layout/control_ids.h"
#include "vantrel/layout/main_layout.h"

using namespace vantrel::layout;

namespace {

std::vector<std::u16string> NamesOf(Kind kind) {
  std::vector<std::u16string> names;
  for (const auto& c : MainWindowLayout())
    if (c.kind == kind) names.push_back(c.name);
  return names;
}

const ControlSpec& Find(const std::u16string& name) {
  for (const auto& c : MainWindowLayout())
    if (c.name == name) return c;
  throw std::runtime_error("no such control");
}

}  // namespace

TEST(MainLayout, TextFieldsComeInSettingsOrder) {
  std::vector<std::u16string> expected;
  for (const char16_t* page : {u"list_", u"data_"})
    for (int r = 1; r <= kRows; ++r) expected.push_back(EditName(page, r));
  EXPECT_EQ(NamesOf(Kind::Edit), expected);
  EXPECT_EQ(expected.front(), u"list_Edit01");
  EXPECT_EQ(expected.back(), u"data_Edit30");
}

TEST(MainLayout, EditColumnHoldsOnlyItsThirtyFieldsInRowOrder) {
  std::vector<std::u16string> children;
  for (const auto& c : MainWindowLayout())
    if (c.parent == u"right_list_panel_edit") children.push_back(c.name);
  ASSERT_EQ(children.size(), 30u);
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(children[r - 1], EditName(u"list_", r));
}

TEST(MainLayout, ClearButtonNamesKeepTheFifteenthException) {
  struct Case { const char16_t* page; int row; const char16_t* name; };
  for (const Case& c : {Case{u"list_", 14, u"list_Button14_x"}, Case{u"list_", 15, u"list_Button15x"},
                        Case{u"data_", 15, u"data_Button15_x"}, Case{u"list_", 30, u"list_Button30_x"}})
    EXPECT_EQ(ClearButtonName(c.page, c.row), c.name);
}

TEST(MainLayout, ParentsComeBeforeChildrenAndNamesAndIdsAreUnique) {
  std::set<std::u16string> seen;
  std::set<int> idsSeen;
  for (const auto& c : MainWindowLayout()) {
    if (!c.parent.empty()) {
      EXPECT_TRUE(seen.count(c.parent)) << std::string(c.name.begin(), c.name.end());
    }
    EXPECT_TRUE(seen.insert(c.name).second);
    if (c.id) {
      EXPECT_TRUE(idsSeen.insert(c.id).second) << c.id;
    }
  }
}

TEST(MainLayout, RowsHaveTheirPlacesIdsAndCaptions) {
  for (int r : {1, 15, 30}) {
    const auto& number = Find(NumberButtonName(u"data_", r));
    EXPECT_EQ(number.top, 1 + 23 * (r - 1));
    EXPECT_EQ(number.id, ids::DataButton(r));
    EXPECT_EQ(number.text, r < 10 ? std::u16string(1, char16_t(u'0' + r)) : RowDigits(r));
    const auto& copy = Find(CopyButtonName(u"list_", r));
    EXPECT_EQ(copy.top, 23 * (r - 1));
    EXPECT_EQ(copy.text, u"\U0001F4CB");
    EXPECT_EQ(copy.id, ids::ListCopy(r));
    EXPECT_EQ(Find(ClearButtonName(u"list_", r)).id, ids::ListClear(r));
  }
}

TEST(MainLayout, TopBarsFillTheSheetWidth) {
  // 202 wide sheets: the docked widths must leave the designed fill widths.
  EXPECT_EQ(202 - Find(u"list_clear_all").width - (Find(u"Label2").width + 6), Find(u"style_name").width);
  EXPECT_EQ(202 - Find(u"img_clear_all").width - Find(u"btnAdd").width - Find(u"Button1").width,
            Find(u"image_kind").width);
  EXPECT_EQ(202 - 2 - Find(u"left_list_panel_no").width - Find(u"left_list_copy").width -
                Find(u"left_list_panel_clear").width,
            Find(u"right_list_panel_edit").width);
}
