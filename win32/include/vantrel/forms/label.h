#pragma once
#include "vantrel/forms/core.h"

namespace vantrel::forms {

// Text on the parent's background, drawn by the toolkit.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool CentreVertically = false;
  bool EndEllipsis = false;
  void SetCaption(const std::u16string& caption) { SetText(caption); }

 protected:
  WindowSpec Spec() const override;
  void Paint(HDC dc, const RECT& client) override;
};

}  // namespace vantrel::forms
