/*
 * Draws and drives an owner-drawn push button. The window procedure tracks whether the mouse is
 * over the button and repaints when it enters and leaves. The parent reflects BN_CLICKED and
 * WM_DRAWITEM to Notify, which either fires OnClick or paints the box, caption and focus frame in
 * the style's colours, chosen by pressed, hot and focused state. TBitBtn here overrides only the
 * caption font.
 */
#include "vantrel/forms/button.h"

#include "gdi_cache.h"
#include "painting.h"
#include "vantrel/forms/style.h"

namespace vantrel::forms {

TButton::TButton(TComponent* owner) : TControl(owner) {}

TControl::WindowSpec TButton::Spec() const {
  return {L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | WS_CLIPSIBLINGS, 0, true};
}

LRESULT TButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEMOVE:
      // TrackMouseEvent is armed only on the first move after the mouse enters, so WM_MOUSELEAVE
      // arrives once per visit and clears hot_ again.
      if (!hot_) {
        hot_ = true;
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Handle(), 0};
        ::TrackMouseEvent(&tme);
        ::InvalidateRect(Handle(), nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      hot_ = false;
      ::InvalidateRect(Handle(), nullptr, FALSE);
      break;
    case WM_LBUTTONDBLCLK:
      // An owner-drawn button turns a quick second click into BN_DOUBLECLICKED: make it a click.
      msg = WM_LBUTTONDOWN;
      break;
    case WM_ERASEBKGND:
      return 1;
    default:
      break;
  }
  return TControl::WndProc(msg, wp, lp);
}

bool TButton::Notify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    Fire(OnClick, this);
    result = 0;
    return true;
  }
  if (msg == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    const StyleColors& c = TStyleManager::Colors();
    const bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    const bool focused = (dis->itemState & ODS_FOCUS) != 0;
    RECT rc = dis->rcItem;
    HDC dc = dis->hDC;
    const COLORREF outside = Parent() ? Parent()->BackgroundColor() : c.face;
    // Pressed outranks hot, and hot outranks focused, so a focused button under the mouse takes
    // the hot border. The outside colour is the parent's background, or the face colour when there
    // is no parent.
    const BoxLook look = pressed ? BoxLook{c.buttonPressed, c.buttonPressedBorder, outside}
                         : hot_  ? BoxLook{c.buttonHot, c.buttonHotBorder, outside}
                                 : BoxLook{c.button, focused ? c.buttonFocusBorder : c.buttonBorder, outside};
    DrawBox(dc, rc, look, pressed);
    RECT textRc = rc;
    if (pressed) ::OffsetRect(&textRc, 1, 1);
    const COLORREF text = pressed ? c.buttonPressedText : hot_ ? c.buttonHotText : c.buttonText;
    DrawCaption(dc, text_, textRc, CaptionFont(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused) {
      // The focus as a second frame in the accent, inside the border.
      RECT focus = rc;
      ::InflateRect(&focus, -2, -2);
      FrameSolid(dc, focus, c.buttonFocusBorder);
    }
    result = TRUE;
    return true;
  }
  return false;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

HFONT TButton::CaptionFont() const { return FontFor(Font(), Dpi(), TStyleManager::Colors().weights.button); }

HFONT TBitBtn::CaptionFont() const { return SymbolFontFor(Font(), Dpi()); }

}  // namespace vantrel::forms
