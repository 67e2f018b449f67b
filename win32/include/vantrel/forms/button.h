#pragma once
#include "vantrel/forms/core.h"

namespace vantrel::forms {

class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner);
  TNotifyEvent OnClick;
  void SetCaption(const std::u16string& caption) { SetText(caption); }

 protected:
  WindowSpec Spec() const override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  // In the style's weight for buttons.
  virtual HFONT CaptionFont() const;

 private:
  bool hot_ = false;
};

// A button whose caption may be a picture character (emoji): drawn with a font
// that has the glyph, since the button class cannot show it.
class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner);

 protected:
  HFONT CaptionFont() const override;
};

}  // namespace vantrel::forms
