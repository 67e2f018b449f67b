// A single-line field given a text far longer than it is wide: the text is whole, the field
// keeps its size and shows the text from its start, and typing works on as before.
#include <gtest/gtest.h>

#include <windows.h>

#include "forms_fixture.h"

namespace vantrel::forms::testing {
namespace {

RECT WindowRectOf(HWND w) {
  RECT r{};
  ::GetWindowRect(w, &r);
  return r;
}

TEST_F(FormsTest, LongTextSetIntoANarrowFieldIsWholeAndShownFromItsStart) {
  auto* edit = Make<TEdit>(form, {10, 10, 126, 23});
  const RECT before = WindowRectOf(edit->Handle());
  for (std::size_t length : {std::size_t{40}, std::size_t{4096}, std::size_t{9000}}) {
    SCOPED_TRACE(length);
    std::u16string text(length, u'a');
    text[0] = u'S';
    int raised = 0;
    edit->OnChange = [&](TObject*) {
      ++raised;
      const RECT now = WindowRectOf(edit->Handle());
      EXPECT_TRUE(::EqualRect(&before, &now)) << "the handler saw the field resized";
    };
    edit->SetText(text);
    Pump();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(edit->Text(), text);
    const RECT after = WindowRectOf(edit->Handle());
    EXPECT_TRUE(::EqualRect(&before, &after)) << "the field's size changed";
    // The first character stands at the left edge, and the caret before it.
    const LRESULT atLeft = ::SendMessageW(edit->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(3, 5));
    EXPECT_EQ(LOWORD(atLeft), 0);
    DWORD start = 1, end = 1;
    ::SendMessageW(edit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    ::SendMessageW(edit->Handle(), WM_CHAR, L'x', 0);
    EXPECT_EQ(edit->Text(), u"x" + text);
  }
}

}  // namespace
}  // namespace vantrel::forms::testing
