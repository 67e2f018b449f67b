#pragma once
#include <string>

#include "vantrel/forms/core.h"

namespace vantrel::forms {

// Drop-down combo box in which text may be typed. OnChange is the user's
// (a pick or typing), never the program's.
class TComboBox : public TControl {
 public:
  explicit TComboBox(TComponent* owner);
  TNotifyEvent OnChange;
  bool Sorted = false;
  int DropDownCount = 8;

  void ItemsClear();
  void ItemsAdd(const std::u16string& item);
  void ItemsAssign(const TComboBox& other);
  int ItemsCount() const;
  std::u16string Items(int index) const;
  void BeginUpdate();
  void EndUpdate();

  int ItemIndex() const;
  void SetItemIndex(int index);
  std::u16string Text() const override;
  void SetText(const std::u16string& text) override;
  // The drop-down list's scroll bar follows a dark style where Windows lets it.
  void StyleChanged() override;

 protected:
  WindowSpec Spec() const override;
  void HandleCreated() override;
  void FontChanged() override;
  void ApplyBounds(const RECT& physical) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void Paint(HDC dc);
  int programmatic_ = 0;
};

}  // namespace vantrel::forms
