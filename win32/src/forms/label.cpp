/*
 * TLabel is a windowed control that draws its text over the parent's background, using a cached
 * font with the style's label weight. Paint turns Alignment, CentreVertically and EndEllipsis into
 * DrawText flags. The text colour follows the parent, or the style's face text when there is no
 * parent.
 */
#include "vantrel/forms/label.h"

#include "gdi_cache.h"
#include "painting.h"
#include "vantrel/forms/style.h"

namespace vantrel::forms {

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

TControl::WindowSpec TLabel::Spec() const { return {OwnWindowClass(L"VantrelLabel"), WS_VISIBLE | WS_CLIPSIBLINGS}; }

void TLabel::Paint(HDC dc, const RECT& client) {
  if (Parent()) Parent()->FillBackground(dc, client);
  UINT flags = Alignment == TAlignment::taCenter        ? DT_CENTER
               : Alignment == TAlignment::taRightJustify ? DT_RIGHT
                                                         : DT_LEFT;
  // DT_VCENTER only works on a single line, so it comes with DT_SINGLELINE. Either option turns
  // off word wrapping.
  if (CentreVertically) flags |= DT_VCENTER | DT_SINGLELINE;
  if (EndEllipsis) flags |= DT_END_ELLIPSIS | DT_SINGLELINE;
  if (!(flags & DT_SINGLELINE)) flags |= DT_WORDBREAK;
  const COLORREF color = Parent() ? Parent()->TextColor() : TStyleManager::Colors().faceText;
  DrawCaption(dc, text_, client, FontFor(Font(), Dpi(), TStyleManager::Colors().weights.label), color, flags);
}

}  // namespace vantrel::forms
