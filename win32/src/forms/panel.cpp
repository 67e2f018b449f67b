/*
 * Gives the panel its own window class, its colours and its frame: the style's field colours when
 * Color is clWindow and the panel colours otherwise, with a one-pixel bevel whose light and dark
 * sides swap between raised and lowered.
 */
#include "vantrel/forms/panel.h"

#include "painting.h"
#include "vantrel/forms/style.h"

namespace vantrel::forms {

TPanel::TPanel(TComponent* owner) : TControl(owner) {}

TControl::WindowSpec TPanel::Spec() const {
  return {OwnWindowClass(L"VantrelPanel"), WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
}

RECT TPanel::AlignArea() const {
  RECT rc = TControl::AlignArea();
  // Any bevel other than bvNone takes one pixel on each side, so children are aligned inside the
  // frame rather than over it.
  if (BevelOuter != TBevelCut::bvNone) ::InflateRect(&rc, -1, -1);
  return rc;
}

COLORREF TPanel::BackgroundColor() const {
  const StyleColors& c = TStyleManager::Colors();
  return Color == TColor::clWindow ? c.window : c.panel;
}

COLORREF TPanel::TextColor() const {
  const StyleColors& c = TStyleManager::Colors();
  return Color == TColor::clWindow ? c.windowText : c.panelText;
}

void TPanel::Paint(HDC dc, const RECT& client) {
  FillBackground(dc, client);
  const StyleColors& c = TStyleManager::Colors();
  if (BevelOuter == TBevelCut::bvRaised) DrawBevel(dc, client, c.bevelLight, c.bevelDark);
  if (BevelOuter == TBevelCut::bvLowered) DrawBevel(dc, client, c.bevelDark, c.bevelLight);
}

}  // namespace vantrel::forms
