/*
 * TPageControl wraps the common tab control and keeps pages_ in the same order as its tabs, so a
 * tab index is also a page index. Showing a page hides every other TTabSheet and raises the active
 * one. Paint draws the tabs and the frame in the style's colours itself, and uses the tab control
 * only for tab rectangles, hit tests and the selection. The hot tab follows mouse moves and leave
 * messages, backed by a 200 ms timer. TTabSheet is a client-aligned panel that joins a control
 * through SetPageControl and leaves it in its destructor.
 */
#include "vantrel/forms/page_control.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "gdi_cache.h"
#include "painting.h"
#include "vantrel/forms/style.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms {

using vantrel::win32::W;

TPageControl::TPageControl(TComponent* owner) : TControl(owner) {}

TControl::WindowSpec TPageControl::Spec() const {
  // WS_EX_CONTROLPARENT lets dialog keyboard navigation move into the controls on the pages.
  return {WC_TABCONTROLW, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, true,
          true};
}

void TPageControl::AddPage(TTabSheet* page) {
  // The page is appended, so its tab is inserted at the new last index and the two lists stay in
  // step. The caption is kept in a local variable so its text stays valid during SendMessage.
  pages_.push_back(page);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  std::u16string caption = page->Caption();
  item.pszText = const_cast<wchar_t*>(W(caption));
  ::SendMessageW(Handle(), TCM_INSERTITEMW, pages_.size() - 1, reinterpret_cast<LPARAM>(&item));
  ShowSelected();
}

void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  // Unknown pages are ignored; without a window only the list changes.
  if (it == pages_.end()) return;
  const auto index = static_cast<WPARAM>(it - pages_.begin());
  pages_.erase(it);
  if (!Handle()) return;
  ::SendMessageW(Handle(), TCM_DELETEITEM, index, 0);
  // The page that was shown went: its neighbour is shown in its place.
  if (ActivePageIndex() < 0 && !pages_.empty())
    ::SendMessageW(Handle(), TCM_SETCURSEL, std::min<WPARAM>(index, pages_.size() - 1), 0);
  ShowSelected();
}

TTabSheet* TPageControl::ActivePage() const {
  int i = ActivePageIndex();
  // The tab control reports -1 with no selection, and the range check also covers tabs and pages
  // that are out of step.
  return i >= 0 && i < PageCount() ? pages_[static_cast<std::size_t>(i)] : nullptr;
}

int TPageControl::ActivePageIndex() const {
  return static_cast<int>(::SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
}

void TPageControl::SetActivePage(TTabSheet* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  // Unknown pages are ignored. OnChange is not fired here; only the user's tab change in Notify
  // fires it.
  if (it == pages_.end()) return;
  ::SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(it - pages_.begin()), 0);
  ShowSelected();
}

void TPageControl::ShowSelected() {
  // All other pages are hidden before the active one is shown and raised to the top among its
  // siblings; the full erase repaints the tab row.
  TTabSheet* active = ActivePage();
  for (TTabSheet* page : pages_)
    if (page != active) page->SetVisible(false);
  if (active) {
    active->SetVisible(true);
    ::SetWindowPos(active->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

// The area the pages align in: below the first tab's bottom edge, inset by a scaled 4 pixels.
// Without tabs the row is taken as Scale(24) tall. Example with Scale(n) = n, tab bottom 22 and
// client {0,0,300,200}: {4,26,296,196}.
RECT TPageControl::AlignArea() const {
  RECT client = TControl::AlignArea();
  RECT tab{};
  int bottom = Scale(24);
  if (::SendMessageW(Handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab))) bottom = tab.bottom;
  return {client.left + Scale(4), bottom + Scale(4), client.right - Scale(4), client.bottom - Scale(4)};
}

bool TPageControl::Notify(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg != WM_NOTIFY) return false;
  auto* hdr = reinterpret_cast<NMHDR*>(lp);
  // The new page is shown before OnChange, so the handler already sees it.
  if (hdr->code == TCN_SELCHANGE) {
    ShowSelected();
    Fire(OnChange, this);
    result = 0;
    return true;
  }
  return false;
}

namespace {

constexpr UINT_PTR kHotTabTimer = 0x5654;  // clear of the tab control's own timers

}  // namespace

LRESULT TPageControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEMOVE: {
      // TCM_HITTEST gives -1 away from the tabs; leave tracking is only asked for over a tab.
      TCHITTESTINFO hit{{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, 0};
      const int index = static_cast<int>(::SendMessageW(Handle(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
      if (index >= 0) {
        // Asked anew on every move: the tab control's own handling may end a request.
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Handle(), 0};
        ::TrackMouseEvent(&tme);
      }
      SetHotTab(index);
      break;
    }
    case WM_MOUSELEAVE:
      SetHotTab(-1);
      break;
    case WM_TIMER:
      if (wp != kHotTabTimer) break;
      // Under Wine the leave message now and then does not come: look where the mouse is.
      if (POINT at; ::GetCursorPos(&at) && ::WindowFromPoint(at) != Handle()) SetHotTab(-1);
      return 0;
    default:
      break;
  }
  return TControl::WndProc(msg, wp, lp);
}

void TPageControl::SetHotTab(int index) {
  // Repaints only on a change. The timer runs while some tab is hot, as a check for a leave
  // message that never comes, and is killed when none is.
  if (index == hotTab_) return;
  hotTab_ = index;
  if (index >= 0) {
    ::SetTimer(Handle(), kHotTabTimer, 200, nullptr);
  } else {
    ::KillTimer(Handle(), kHotTabTimer);
  }
  ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TPageControl::Paint(HDC dc, const RECT& client) {
  const StyleColors& c = TStyleManager::Colors();
  // Order: the whole client in the parent's background, then the page frame around AlignArea grown
  // by a scaled 2 pixels, then each tab on top.
  FillSolid(dc, client, Parent() ? Parent()->BackgroundColor() : c.face);
  RECT frame = AlignArea();
  ::InflateRect(&frame, Scale(2), Scale(2));
  FillSolid(dc, frame, c.face);
  FrameSolid(dc, frame, c.tabBorder);
  HFONT font = FontFor(Font(), Dpi(), c.weights.tab);
  const int selected = ActivePageIndex();
  for (int i = 0; i < PageCount(); ++i) {
    RECT r{};
    // A tab whose rectangle cannot be had is skipped.
    if (!::SendMessageW(Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
    const bool on = i == selected;
    const bool hot = !on && i == hotTab_;
    // The selected tab is widened by 2 scaled pixels on each side and raised by 2, so it stands
    // out from its neighbours.
    if (on) {
      ::InflateRect(&r, Scale(2), 0);
      r.top -= Scale(2);
    }
    // The selected tab reaches one pixel into the frame and covers the frame's top line below it,
    // joining the tab to the page.
    r.bottom = frame.top + (on ? 1 : 0);
    FillSolid(dc, r, on ? c.tabSelected : hot ? c.tabHot : c.tab);
    // The selected tab carries the accent along its top.
    const int line = on ? std::max(2, Scale(2)) : 1;
    FillSolid(dc, {r.left, r.top, r.right, r.top + line}, on ? c.tabSelectedBorder : c.tabBorder);
    FillSolid(dc, {r.left, r.top, r.left + 1, r.bottom}, c.tabBorder);
    FillSolid(dc, {r.right - 1, r.top, r.right, r.bottom}, c.tabBorder);
    DrawCaption(dc, pages_[static_cast<std::size_t>(i)]->Caption(), r, font,
                on ? c.tabSelectedText : hot ? c.tabHotText : c.tabText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

TTabSheet::TTabSheet(TComponent* owner) : TPanel(owner) {
  BevelOuter = TBevelCut::bvNone;
  Align = TAlign::alClient;
}

TTabSheet::~TTabSheet() {
  if (auto* control = dynamic_cast<TPageControl*>(Parent())) control->RemovePage(this);
}

void TTabSheet::SetCaption(const std::u16string& caption) { caption_ = caption; }

void TTabSheet::SetPageControl(TPageControl* control) {
  SetParent(control);
  control->AddPage(this);
}

}  // namespace vantrel::forms
