// The form and the application object in-process: closing, and the boxes they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "forms_fixture.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms::testing {
namespace {

// A form whose WM_CLOSE handling throws, to see what the application does with an exception raised
// from a message.
class FailingCloseForm : public TestForm {
 public:
  using TestForm::TestForm;
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_CLOSE) throw Exception(u"close failed");
    TestForm::Dispatch(message);
  }
};

// The watcher lives outside a FormsTest, so this test builds the application itself and cleans up
// at its end as TearDown does.
TEST(FormClose, AHandlerThatFailsIsShownAndTheCloseStillEndsTheProgram) {
  BoxWatcher boxes;
  TApplication app;
  app.Initialize();
  FailingCloseForm* form = nullptr;
  app.CreateForm(form);
  ::ShowWindow(form->Handle(), SW_SHOWNORMAL);

  ::SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
  // The thrown text appears in one box; the form is hidden but keeps its window, and the
  // application is marked terminated.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"close failed");
  EXPECT_TRUE(::IsWindow(form->Handle())) << "destroyed while the program runs on";
  EXPECT_FALSE(::IsWindowVisible(form->Handle()));
  EXPECT_TRUE(app.Terminated());

  app.DestroyForms();
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST_F(FormsTest, ExceptionBoxShowsAnyExceptionsText) {
  // Bytes that are not UTF-8 come from the run-time library in the ANSI code page.
  const std::string ansi = "\xb5\xb2\xa7\xf4 failed";
  // Built with the ANSI code page, which gives the expected text of the second case. The buffer
  // has one wide unit per byte, and the result is cut to the count the call returns.
  std::wstring fromAnsi(ansi.size(), L'\0');
  fromAnsi.resize(static_cast<std::size_t>(::MultiByteToWideChar(
      CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), fromAnsi.data(), static_cast<int>(fromAnsi.size()))));
  struct Case {
    std::string what;
    std::u16string shown;
  };
  // The first case is UTF-8 and is written beside its reading; the second is not valid UTF-8 and
  // must come out in its ANSI reading.
  const Case cases[] = {
      {"\xe8\xa8\xad\xe5\xae\x9a failed", u"設定 failed"},
      {ansi, vantrel::win32::U16(fromAnsi)},
  };
  for (const Case& c : cases) {
    // The watcher answers each box at once, and the newest box belongs to this case.
    app.ShowException(std::runtime_error(c.what));
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().text, c.shown);
  }
}

// The second form is shown without being activated and the first is then made active, so the first
// becomes the box's owner.
TEST_F(FormsTest, MessageBoxHoldsEveryWindowAndLeavesItsOwnerToTheBox) {
  TestForm* second = nullptr;
  app.CreateForm(second);
  ::ShowWindow(second->Handle(), SW_SHOWNOACTIVATE);
  ::SetActiveWindow(form->Handle());
  Pump();

  app.MessageBox(u"held", u"Vantrel", MB_OK);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  const BoxWatcher::Box& box = boxes.Boxes()[0];
  EXPECT_EQ(box.owner, form->Handle());
  // Every visible window of this thread that is disabled while the box is open, the box aside, is
  // counted; the second form must be one of the two.
  EXPECT_EQ(box.disabledWhileOpen.size(), 2u);
  EXPECT_TRUE(std::ranges::find(box.disabledWhileOpen, second->Handle()) != box.disabledWhileOpen.end());
  // Enabled again before the box goes, so that activation can come back to it. (Under Wine
  // the box does so also for an owner that was disabled before it: Windows does not.)
  EXPECT_TRUE(box.ownerEnabledAtClose);
  // After the box both forms are enabled again.
  EXPECT_TRUE(::IsWindowEnabled(form->Handle()));
  EXPECT_TRUE(::IsWindowEnabled(second->Handle()));
}

// Width in pixels of the window's small icon, or 0 if there is none. GetIconInfo hands back
// bitmaps that the caller must delete. The colour bitmap is read if there is one, otherwise the
// mask.
int SmallIconWidth(HWND window) {
  auto icon = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
  ICONINFO info{};
  if (!icon || !::GetIconInfo(icon, &info)) return 0;
  BITMAP bits{};
  ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bits, &bits);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  return bits.bmWidth;
}

// Starts at 96 DPI, then sends WM_DPICHANGED with the window's own rectangle as the suggested one;
// after each step the icon must have the system's small-icon width for that DPI, and the last step
// returns to 96.
TEST_F(FormsTest, SmallIconFollowsTheDpi) {
  EXPECT_EQ(SmallIconWidth(form->Handle()), ::GetSystemMetricsForDpi(SM_CXSMICON, 96));
  for (UINT dpi : {144u, 192u, 96u}) {
    RECT place{};
    ::GetWindowRect(form->Handle(), &place);
    ::SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
    EXPECT_EQ(SmallIconWidth(form->Handle()), ::GetSystemMetricsForDpi(SM_CXSMICON, dpi)) << "dpi " << dpi;
  }
}

}  // namespace
}  // namespace vantrel::forms::testing
