// The slot hints before and after the main window's first activation. The window is built
// without its creation event, so no settings file is read or written; the texts are set as
// the settings load sets them.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "Unit1.h"

namespace vantrel {
namespace {

using forms::TCustomEdit;
using forms::TEdit;

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

class SlotHintsInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Initialize();
    form = std::make_unique<TForm1>(nullptr);
    Form1 = form.get();
  }
  void TearDown() override {
    form->Hide();
    Form1 = nullptr;
    form.reset();
    Pump();
  }
  TCustomEdit* Field(const char16_t* name) const { return static_cast<TCustomEdit*>(form->FindComponent(name)); }
  // The slots whose hint differs from `expected(field)`, by name.
  template <typename Expected>
  std::string Mismatches(Expected expected) const {
    std::string out;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* edit = dynamic_cast<TEdit*>(form->Components(i)); edit && edit->Hint() != expected(*edit))
        out += " " + std::string(edit->Name.begin(), edit->Name.end());
    return out;
  }

  forms::TApplication app;
  std::unique_ptr<TForm1> form;
};

TEST_F(SlotHintsInProcess, EmptyUntilTheFirstActivationThenEachSlotsText) {
  EXPECT_FALSE(formActivated);
  Field(u"list_Edit01")->SetText(u"loaded");
  Field(u"data_Edit30")->SetText(u"two\r\nlines");
  EXPECT_EQ(Mismatches([](const TEdit&) { return std::u16string(); }), "") << "hints before the activation";

  form->Show();  // activates it, as the message loop's first show does
  Pump();
  ASSERT_TRUE(formActivated);
  const auto text = [](const TEdit& e) { return e.Text(); };
  EXPECT_EQ(Mismatches(text), "");
  EXPECT_EQ(Field(u"data_Edit30")->Hint(), u"two\r\nlines");
  EXPECT_EQ(form->Clipbrd_text->Hint(), u"") << "the footer is no slot";

  Field(u"list_Edit07")->SetText(u"x");
  Field(u"list_Edit01")->SetText(u"");
  EXPECT_EQ(Mismatches(text), "") << "after changes";

  // A window made later starts without hints again.
  TForm1 second(nullptr);
  EXPECT_FALSE(formActivated);
}

}  // namespace
}  // namespace vantrel
