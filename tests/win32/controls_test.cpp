// The widget layer's controls in-process: events and what survives a control's end.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "forms_fixture.h"

namespace vantrel::forms::testing {
namespace {

// Closes the popup menu that the thread shows next.
void CloseMenuSoon() {
  ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::EndMenu();
  });
}

// The combo's child window of class Edit, which receives the keystrokes; null if the combo has
// none.
HWND FieldOf(const TComboBox* combo) { return ::FindWindowExW(combo->Handle(), nullptr, L"Edit", nullptr); }

// Each case builds a fresh combo showing "apple". OnChange records Text() at the moment of each
// event, and the record must be exactly one entry holding the text the user's action produced.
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
    // Reads the combo's text inside the event, which is the value this test checks.
    combo->OnChange = [&](TObject*) { seen.push_back(combo->Text()); };
    ::SetFocus(FieldOf(combo));
    c.act(FieldOf(combo));
    Pump();
    // One event only: "banana" after the down arrow from "apple", and "k" after selecting
    // everything and typing.
    EXPECT_EQ(seen, std::vector<std::u16string>{c.seen});
    // Freed each round, so the next case starts with a new control.
    combo->Free();
  }
}

// The handler frees the very edit that raised it, so the change must be raised once and SetText
// must not call the handler a second time.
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

TEST_F(FormsTest, PopupForgetsItsSourceWhenTheSourceGoes) {
  auto* menu = TComponent::Make<TPopupMenu>(form);
  menu->Add(u"item", 7001, u"item");
  auto* source = Make<TButton>(form);
  // Armed before Popup, so the menu this call shows is the one the timer closes.
  CloseMenuSoon();
  menu->Popup(source, {50, 50});
  // Once the menu has closed, it still names the button as its source.
  ASSERT_EQ(menu->PopupComponent(), source);
  source->Free();
  // Freeing the source clears it from the menu, which no longer points at the freed button.
  EXPECT_EQ(menu->PopupComponent(), nullptr);
}

// The opposite order: the menu is freed first, and freeing the button afterwards must not reach
// back to the menu.
TEST_F(FormsTest, ASourceOutlivesThePopupThatShowedIt) {
  auto* menu = TComponent::Make<TPopupMenu>(form);
  auto* source = Make<TButton>(form);
  CloseMenuSoon();
  menu->Popup(source, {50, 50});
  menu->Free();
  source->Free();  // tells nobody: the menu is gone
  SUCCEED();
}

// Three sheets, with the middle one active and then freed.
TEST_F(FormsTest, PageControlDropsAFreedPage) {
  auto* pages = Make<TPageControl>(form, {0, 0, 300, 200});
  std::vector<TTabSheet*> sheets;
  for (const char16_t* caption : {u"one", u"two", u"three"}) {
    auto* sheet = TComponent::Make<TTabSheet>(form);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    sheets.push_back(sheet);
  }
  pages->SetActivePage(sheets[1]);
  sheets[1]->Free();
  ASSERT_EQ(pages->PageCount(), 2);
  // The toolkit's list and the native tab control must both count two tabs.
  EXPECT_EQ(::SendMessageW(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(pages->Pages(0), sheets[0]);
  EXPECT_EQ(pages->Pages(1), sheets[2]);
  // The neighbour takes the freed page's place on the screen.
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
  // The sheet that took the active place is shown as well.
  EXPECT_TRUE(sheets[2]->Visible());
}

}  // namespace
}  // namespace vantrel::forms::testing
