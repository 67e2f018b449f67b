#pragma once
#include <string>
#include <vector>

#include "vantrel/forms/core.h"
#include "vantrel/forms/panel.h"

namespace vantrel::forms {

class TTabSheet;

// Tabs on top; each page is a TTabSheet. OnChange is the user's page change only.
class TPageControl : public TControl {
 public:
  explicit TPageControl(TComponent* owner);
  TNotifyEvent OnChange;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  TTabSheet* ActivePage() const;
  int ActivePageIndex() const;
  void SetActivePage(TTabSheet* page);

 protected:
  WindowSpec Spec() const override;
  bool Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  RECT AlignArea() const override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  void SetHotTab(int index);
  friend class TTabSheet;
  void AddPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void ShowSelected();
  std::vector<TTabSheet*> pages_;
  int hotTab_ = -1;  // the tab under the mouse
};

class TTabSheet : public TPanel {
 public:
  explicit TTabSheet(TComponent* owner);
  // A page is the window's own background, not a panel's.
  COLORREF BackgroundColor() const override { return TControl::BackgroundColor(); }
  COLORREF TextColor() const override { return TControl::TextColor(); }
  ~TTabSheet() override;
  void SetPageControl(TPageControl* control);
  void SetCaption(const std::u16string& caption);
  const std::u16string& Caption() const { return caption_; }

 private:
  std::u16string caption_;
};

}  // namespace vantrel::forms
