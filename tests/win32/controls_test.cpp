// The widget layer's controls in-process: events and what survives a control's end.
#include <gtest/gtest.h>

#include "forms_fixture.h"

namespace vantrel::forms::testing {
namespace {

HWND FieldOf(const TComboBox* combo) { return ::FindWindowExW(combo->Handle(), nullptr, L"Edit", nullptr); }

TEST_F(FormsTest, ComboTextInItsChangeEventIsWhatTheUserChose) {
  struct Case {
    const char* name;
    void (*act)(HWND field);
    std::u16string seen;
  };
  const Case cases[] = {
      {"arrow key picks the next entry", [](HWND f) { ::SendMessageW(f, WM_KEYDOWN, VK_DOWN, 0); }, u"banana"},
      {"typing over the field",
       [](HWND f) {
         ::SendMessageW(f, EM_SETSEL, 0, -1);
         ::SendMessageW(f, WM_CHAR, L'k', 0);
       },
       u"k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* combo = Make<TComboBox>(form);
    for (const char16_t* item : {u"apple", u"banana", u"cherry"}) combo->ItemsAdd(item);
    combo->SetText(u"apple");
    std::vector<std::u16string> seen;
    combo->OnChange = [&](TObject*) { seen.push_back(combo->Text()); };
    ::SetFocus(FieldOf(combo));
    c.act(FieldOf(combo));
    Pump();
    EXPECT_EQ(seen, std::vector<std::u16string>{c.seen});
    combo->Free();
  }
}

TEST_F(FormsTest, EditSetTextRaisesOnceAndLeavesAControlThatItsHandlerFreed) {
  auto* edit = Make<TEdit>(form);
  int raised = 0;
  edit->OnChange = [&](TObject*) {
    ++raised;
    edit->Free();
  };
  edit->SetText(u"a text long enough to live outside the string object");
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace vantrel::forms::testing
