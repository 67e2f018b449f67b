#pragma once
#include "vantrel/forms/core.h"

namespace vantrel::forms {

// A container of our own window class.
class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* owner);
  TBevelCut BevelOuter = TBevelCut::bvRaised;
  // The style's panel colours, or its field colours for clWindow.
  COLORREF BackgroundColor() const override;
  COLORREF TextColor() const override;

 protected:
  WindowSpec Spec() const override;
  RECT AlignArea() const override;
  void Paint(HDC dc, const RECT& client) override;
};

}  // namespace vantrel::forms
