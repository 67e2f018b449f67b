/*
 * A panel with a vertical scroll bar whose range and position are kept in 96-DPI units (range_,
 * position_) and scaled to device pixels only when the bar is set. Every change of position goes
 * through SetVertPosition, which clamps, refreshes the bar and realigns the children. The system
 * scroll bar follows the dark theme when the window is created and on each style change.
 */
#include "vantrel/forms/scroll_box.h"

#include <algorithm>

#include "painting.h"

namespace vantrel::forms {

TScrollBox::TScrollBox(TComponent* owner) : TPanel(owner) { BevelOuter = TBevelCut::bvNone; }

TControl::WindowSpec TScrollBox::Spec() const {
  return {OwnWindowClass(L"VantrelScrollBox"), WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL,
          WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT};
}

void TScrollBox::HandleCreated() { FollowDarkMode(Handle()); }

void TScrollBox::StyleChanged() {
  TPanel::StyleChanged();
  FollowDarkMode(Handle());
}

void TScrollBox::Paint(HDC dc, const RECT& client) { FillBackground(dc, client); }

void TScrollBox::SetVertRange(int range) {
  // A negative range becomes 0; setting a range turns AutoScroll off and re-clamps the current
  // position against the new range.
  range_ = std::max(0, range);
  AutoScroll = false;
  SetVertPosition(position_);
}

void TScrollBox::SetVertPosition(int position) {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  // The visible height in 96-DPI units: a 300-pixel client at 144 DPI is 200, so with a range of
  // 1000 the position is held to 0..800.
  int visible = ::MulDiv(client.bottom, 96, Dpi());
  position_ = std::clamp(position, 0, std::max(range_ - visible, 0));
  UpdateBar();
  Realign();
}

void TScrollBox::UpdateBar() {
  RECT client{};
  ::GetClientRect(Handle(), &client);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // nMax is inclusive, hence Scale(range_) - 1; nPage is the client height in device pixels, so
  // the thumb shows how much of the scaled range fits on screen.
  si.nMax = range_ > 0 ? Scale(range_) - 1 : 0;
  si.nPage = static_cast<UINT>(client.bottom);
  si.nPos = Scale(position_);
  ::SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
}

LRESULT TScrollBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_VSCROLL: {
      const int line = 16;
      RECT client{};
      ::GetClientRect(Handle(), &client);
      const int page = ::MulDiv(client.bottom, 96, Dpi());
      int pos = position_;
      switch (LOWORD(wp)) {
        case SB_LINEUP: pos -= line; break;
        case SB_LINEDOWN: pos += line; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_TOP: pos = 0; break;
        // Asks for the whole range; SetVertPosition then clamps it to range minus the visible
        // height.
        case SB_BOTTOM: pos = range_; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{};
          si.cbSize = sizeof si;
          si.fMask = SIF_TRACKPOS;
          ::GetScrollInfo(Handle(), SB_VERT, &si);
          // The track position comes back in device pixels and is turned back into 96-DPI units.
          pos = ::MulDiv(si.nTrackPos, 96, Dpi());
          break;
        }
        default: break;
      }
      SetVertPosition(pos);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One notch (WHEEL_DELTA, 120) moves 48 units; a positive delta, the wheel turned away from
      // the user, scrolls up.
      SetVertPosition(position_ - GET_WHEEL_DELTA_WPARAM(wp) * 48 / WHEEL_DELTA);
      return 0;
    case WM_SIZE:
      // The base handles the resize first, so the bar's page is set from the new client height.
      TPanel::WndProc(msg, wp, lp);
      UpdateBar();
      return 0;
    default:
      return TPanel::WndProc(msg, wp, lp);
  }
}

}  // namespace vantrel::forms
