#pragma once
// A form that runs modally: while it is open the program's other forms take
// no input; every way of closing it (Close, the close button, Alt+F4) raises
// OnClose once and ends the run.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "vantrel/forms/forms.h"

namespace vantrel::forms {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

enum TShiftFlag : std::uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = std::uint8_t;
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;

// Where the form goes when it is shown.
enum class TPosition { poDesigned, poDesktopCenter };

// Centred on the rectangle that all monitors span, never above or left of it.
POINT DesktopCentre(const RECT& desktop, int width, int height);

class TModalForm : public TForm {
 public:
  using TForm::TForm;

  TCloseEvent OnClose;
  TKeyEvent OnKeyDown;  // keys that reach the form itself
  TPosition Position = TPosition::poDesigned;

  // Shows the form, runs until it closes, hides it; the modal result.
  int ShowModal();
  bool Modal() const { return running_; }

 protected:
  void Dispatch(TMessage& message) override;

 private:
  bool running_ = false;
  bool closed_ = false;
};

}  // namespace vantrel::forms
