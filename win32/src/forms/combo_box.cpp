/*
 * Wraps the system drop-down combo box, whose items live in the window itself and are read back
 * through CB_ messages, so most calls need a created handle. Programmatic changes raise
 * programmatic_ so that the CBN_ notifications they cause don't fire OnChange. User changes reach
 * Notify through the parent and fire OnChange, with picked set while a list pick is announced so
 * that Text returns the chosen entry. The window paints its own frame and drop button around the
 * edit field, and refits itself so the closed box keeps its designed height.
 */
#include "vantrel/forms/combo_box.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "gdi_cache.h"
#include "painting.h"
#include "vantrel/forms/style.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms {

namespace {

// The combo box whose pick is being announced (CBN_SELCHANGE), if any.
const TComboBox* picked = nullptr;

}  // namespace

using vantrel::win32::PaintDc;
using vantrel::win32::SelectGuard;
using vantrel::win32::W;

TComboBox::TComboBox(TComponent* owner) : TControl(owner) {}

TControl::WindowSpec TComboBox::Spec() const {
  DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_CLIPSIBLINGS;
  if (Sorted) style |= CBS_SORT;
  return {L"COMBOBOX", style, 0, true};
}

namespace {

// Returns the handle of the combo's drop-down list, which is a separate window, or null when
// GetComboBoxInfo fails.
HWND ListOf(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return ::GetComboBoxInfo(combo, &info) ? info.hwndList : nullptr;
}

}  // namespace

void TComboBox::HandleCreated() {
  ::SendMessageW(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(DropDownCount), 0);
  FontChanged();
  // The drop-down list is its own window, so it is passed separately from the box.
  FollowDarkMode(ListOf(Handle()));
}

void TComboBox::StyleChanged() {
  TControl::StyleChanged();
  FollowDarkMode(ListOf(Handle()));
}

void TComboBox::FontChanged() {
  // The closed box as high as designed: its height is the selection field's
  // plus a frame, so the field is sized until the whole comes out right.
  HWND h = Handle();
  // Example: a designed height of 22 at 144 dpi wants 33. If the window shows 30 with a field of
  // 20, the field is set to 23 and the window is measured again. Up to three passes allow for the
  // frame not growing one-for-one. A zero-height window, or a field that would shrink to nothing,
  // stops the loop.
  const int wanted = Scale(Height());
  for (int attempt = 0; attempt < 3; ++attempt) {
    RECT wr;
    ::GetWindowRect(h, &wr);
    int shown = static_cast<int>(wr.bottom - wr.top);
    if (shown == wanted || shown <= 0) break;
    int field = static_cast<int>(::SendMessageW(h, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    if (field + wanted - shown <= 0) break;
    ::SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field + wanted - shown);
  }
}

void TComboBox::ApplyBounds(const RECT& physical) {
  if (!Handle()) return;
  // A drop-down combo's window height includes its open list.
  RECT withList = physical;
  // wParam 0 asks for the list items' height, not the selection field's (-1). With item height 16
  // and DropDownCount 8, 130 pixels are added below the closed box.
  int item = static_cast<int>(::SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
  withList.bottom += std::max(1, item) * std::max(1, DropDownCount) + 2;
  TControl::ApplyBounds(withList);
  // Resizing can change the field, so the closed height is corrected afterwards.
  FontChanged();
}

void TComboBox::ItemsClear() {
  ++programmatic_;
  // CB_RESETCONTENT also empties the edit field, so the text is saved and put back. The counter
  // keeps the resulting notifications from firing OnChange.
  std::u16string keep = Text();
  ::SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
  ::SetWindowTextW(Handle(), W(keep));
  --programmatic_;
}

void TComboBox::ItemsAdd(const std::u16string& item) {
  ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item)));
}

void TComboBox::ItemsAssign(const TComboBox& other) {
  BeginUpdate();
  ItemsClear();
  for (int i = 0; i < other.ItemsCount(); ++i) ItemsAdd(other.Items(i));
  EndUpdate();
}

int TComboBox::ItemsCount() const { return static_cast<int>(::SendMessageW(Handle(), CB_GETCOUNT, 0, 0)); }

std::u16string TComboBox::Items(int index) const {
  if (index < 0 || index >= ItemsCount()) return {};
  auto n = ::SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n == CB_ERR) return {};
  // The buffer holds the length plus a terminator, then is cut to the count CB_GETLBTEXT reports;
  // a failed read gives an empty string.
  std::wstring buffer(static_cast<std::size_t>(n) + 1, L'\0');
  n = ::SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(n == CB_ERR ? 0 : static_cast<std::size_t>(n));
  return vantrel::win32::U16(buffer);
}

void TComboBox::BeginUpdate() { ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0); }

void TComboBox::EndUpdate() {
  ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

int TComboBox::ItemIndex() const { return static_cast<int>(::SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

void TComboBox::SetItemIndex(int index) {
  // A position that names no entry leaves none selected and the field empty.
  if (index < 0 || index >= ItemsCount()) index = -1;
  ++programmatic_;
  ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (index < 0) ::SetWindowTextW(Handle(), L"");
  --programmatic_;
}

std::u16string TComboBox::Text() const {
  if (picked == this) {
    // The user's pick is announced before the field shows it.
    if (int index = ItemIndex(); index >= 0) return Items(index);
  }
  return Handle() ? WindowText() : text_;
}

void TComboBox::SetText(const std::u16string& text) {
  ++programmatic_;
  text_ = text;
  // The text alone, as the program sets it: no entry is selected, even one of
  // that name (the combo box itself would select a matching entry as the text
  // arrives, so the list's selection is taken back without clearing the field).
  ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ::SetWindowTextW(Handle(), W(text));
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (::GetComboBoxInfo(Handle(), &info) && info.hwndList)
    ::SendMessageW(info.hwndList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  --programmatic_;
}

bool TComboBox::Notify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  const StyleColors& c = TStyleManager::Colors();
  if (msg == WM_CTLCOLOREDIT) {
    result = ControlColours(reinterpret_cast<HDC>(wp), c.windowText, c.window);
    return true;
  }
  if (msg == WM_CTLCOLORLISTBOX) {
    result = ControlColours(reinterpret_cast<HDC>(wp), c.listText, c.list);
    return true;
  }
  if (msg != WM_COMMAND) return false;
  const WORD code = HIWORD(wp);
  // The frame shows the focus.
  if (code == CBN_SETFOCUS || code == CBN_KILLFOCUS) ::InvalidateRect(Handle(), nullptr, FALSE);
  // Focus changes only repaint and are left unclaimed. CBN_EDITUPDATE is claimed but fires no
  // event, since CBN_EDITCHANGE follows it for the same edit.
  if (code != CBN_SELCHANGE && code != CBN_EDITCHANGE && code != CBN_EDITUPDATE) return false;
  result = 0;
  if (code != CBN_EDITUPDATE && programmatic_ == 0 && OnChange) {
    // picked is swapped in and restored afterwards, so nested announcements unwind in order. For
    // an edit change it is null, and Text then reads the field.
    const TComboBox* outer = std::exchange(picked, code == CBN_SELCHANGE ? this : nullptr);
    Fire(OnChange, this);
    picked = outer;
  }
  return true;
}

LRESULT TComboBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PaintDc pdc(Handle());
      Paint(pdc.get());
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    default:
      return TControl::WndProc(msg, wp, lp);
  }
}

void TComboBox::Paint(HDC dc) {
  const StyleColors& c = TStyleManager::Colors();
  RECT client;
  ::GetClientRect(Handle(), &client);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ::GetComboBoxInfo(Handle(), &info);
  // Everything but the edit field, which paints itself.
  RECT field = info.rcItem;
  vantrel::win32::UniqueRegion clip(::CreateRectRgnIndirect(&client));
  vantrel::win32::UniqueRegion hole(::CreateRectRgnIndirect(&field));
  ::CombineRgn(clip.get(), clip.get(), hole.get(), RGN_DIFF);
  ::SelectClipRgn(dc, clip.get());
  FillSolid(dc, client, c.window);
  const HWND focus = ::GetFocus();
  // Focus may sit in the combo's child edit field, so a child holding focus counts as the box
  // being focused.
  const bool focused = focus == Handle() || ::IsChild(Handle(), focus);
  FrameSolid(dc, client, focused ? c.frameFocused : c.frame);
  RECT button = info.rcButton;
  if (button.right > button.left) {
    FillSolid(dc, button, c.button);
    int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    // The arrow's half-width is 3 designed pixels, scaled, and at least 2. At 96 dpi s is 3, so
    // the triangle spans 7 pixels across and runs from 1 above to 2 below the centre.
    int s = std::max(2, Scale(3));
    POINT arrow[3] = {{cx - s, cy - s / 2}, {cx + s + 1, cy - s / 2}, {cx, cy + s / 2 + 1}};
    SelectGuard brush(dc, SolidBrush(c.buttonText));
    SelectGuard pen(dc, ::GetStockObject(NULL_PEN));
    ::Polygon(dc, arrow, 3);
  }
  ::SelectClipRgn(dc, nullptr);
}

}  // namespace vantrel::forms
