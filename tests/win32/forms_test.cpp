// The form and the application object in-process: closing, and the boxes they show.
#include <gtest/gtest.h>

#include "forms_fixture.h"

namespace vantrel::forms::testing {
namespace {

class FailingCloseForm : public TestForm {
 public:
  using TestForm::TestForm;
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_CLOSE) throw Exception(u"close failed");
    TestForm::Dispatch(message);
  }
};

TEST(FormClose, AHandlerThatFailsIsShownAndTheCloseStillEndsTheProgram) {
  BoxWatcher boxes;
  TApplication app;
  app.Initialize();
  FailingCloseForm* form = nullptr;
  app.CreateForm(form);
  ::ShowWindow(form->Handle(), SW_SHOWNORMAL);

  ::SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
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

}  // namespace
}  // namespace vantrel::forms::testing
