#pragma once
#include "vantrel/forms/core.h"
#include "vantrel/forms/panel.h"

namespace vantrel::forms {

// A panel whose content scrolls vertically; the range is set by its user.
class TScrollBox : public TPanel {
 public:
  explicit TScrollBox(TComponent* owner);
  bool AutoScroll = false;
  int VertRange() const { return range_; }
  void SetVertRange(int range);
  int VertPosition() const { return position_; }
  void SetVertPosition(int position);

 // Its scroll bar follows a dark style where Windows lets it.
  void StyleChanged() override;

 protected:
  WindowSpec Spec() const override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void Paint(HDC dc, const RECT& client) override;
  int ScrollOffset() const override { return Scale(position_); }

 private:
  void UpdateBar();
  int range_ = 0;
  int position_ = 0;
};

}  // namespace vantrel::forms
