#pragma once
#include <string>
#include <vector>

#include "vantrel/forms/core.h"

namespace vantrel::forms {

// What single-line and multi-line text fields share. OnChange runs whenever the
// text changes, typed or set, and never for a text equal to the one it holds.
class TCustomEdit : public TControl {
 public:
  explicit TCustomEdit(TComponent* owner);
  TNotifyEvent OnChange;
  std::u16string Text() const override;
  void SetText(const std::u16string& text) override;
  // The style's field colours; a read-only field's are its own.
  COLORREF BackgroundColor() const override;
  COLORREF TextColor() const override;

 protected:
  bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  // Hands a new text to the window; the change event follows from EN_CHANGE.
  virtual void PutWindowText(const std::u16string& text) { UpdateWindowText(text); }
  // The frame shows the focus.
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

// Single-line text field; a text with line breaks shows on its one line.
class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner);

 protected:
  WindowSpec Spec() const override;
  void PutWindowText(const std::u16string& text) override;
};

// Multi-line text box: word wrap, no scroll bars.
class TMemo : public TCustomEdit {
 public:
  explicit TMemo(TComponent* owner);
  bool ReadOnly = false;
  void SetLines(const std::vector<std::u16string>& lines);

 protected:
  WindowSpec Spec() const override;
};

}  // namespace vantrel::forms
