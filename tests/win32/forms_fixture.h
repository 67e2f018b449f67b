#pragma once
// A small form of the toolkit in this process, with the application object around it, and a
// watcher that answers the message boxes the toolkit shows (they would hold the test).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/forms/forms.h"

namespace vantrel::forms::testing {

class TestForm : public TForm {
 public:
  explicit TestForm(TComponent* owner) : TForm(owner, L"VantrelTestForm", 320, 240) {}
};

// While it lives, every message box of this thread is answered with OK as soon as it is
// active; its text is kept, and whether its owner was enabled when the box went.
class BoxWatcher {
 public:
  BoxWatcher();
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;
  ~BoxWatcher();

  struct Box {
    std::u16string text;
    HWND owner = nullptr;
    std::vector<HWND> disabledWhileOpen;  // this thread's visible windows but the box
    bool ownerEnabledAtClose = false;
  };
  const std::vector<Box>& Boxes() const { return boxes_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp);
  HHOOK hook_;
  std::vector<Box> boxes_;
  std::vector<HWND> open_;
};

// Handles what is waiting in this thread's queue, WM_QUIT aside.
void Pump();

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <typename T>
  T* Make(TControl* parent, RECT bounds = {10, 10, 120, 25}) {
    T* control = TComponent::Make<T>(form);
    control->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
    control->SetParent(parent);
    return control;
  }

  BoxWatcher boxes;
  TApplication app;
  TestForm* form = nullptr;
};

}  // namespace vantrel::forms::testing
