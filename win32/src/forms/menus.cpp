/*
 * TMainMenu keeps a two-level list of top menus and their command items, builds an owner-drawn
 * Win32 menu bar from it in Attach, and subclasses the form's window to serve that bar. Each Win32
 * item carries its TMenuItem's address as item data, so Measure and Draw read the caption from it,
 * and FindCommand maps WM_COMMAND ids back to items. Command 0 marks the bar entries. Attach needs
 * the form's window to exist; Detach undoes the subclass and the bar, and it also runs from the
 * destructor.
 */
#include "vantrel/forms/menus.h"

#include <commctrl.h>

#include "gdi_cache.h"
#include "vantrel/forms/forms.h"
#include "vantrel/forms/style.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms {

using vantrel::win32::SelectGuard;
using vantrel::win32::W;

namespace {

constexpr UINT_PTR kSubclassId = 0x4D4E;  // one menu bar per form

// The TMenuItem's address is stored as item data, so the item must stay alive while the bar
// exists. Bar entries get id 0 and their popup.
void SetItemInfo(HMENU menu, UINT position, const TMenuItem& item, HMENU popup) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  // The text stays with the item for readers of the menu; the style draws it.
  info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID | (popup ? MIIM_SUBMENU : 0);
  info.fType = MFT_OWNERDRAW;
  info.dwTypeData = const_cast<wchar_t*>(W(item.Caption));
  info.dwItemData = reinterpret_cast<ULONG_PTR>(&item);
  info.wID = static_cast<UINT>(item.Command);
  info.hSubMenu = popup;
  ::InsertMenuItemW(menu, position, TRUE, &info);
}

}  // namespace

TMainMenu::~TMainMenu() { Detach(); }

// Bar entries are made with command 0, which Measure and Draw use to tell them from popup items.
// The order of the calls gives the order on the bar.
TMenuItem* TMainMenu::AddMenu(const std::u16string& name, const std::u16string& caption) {
  TMenuItem* item = TComponent::Make<TMenuItem>(this, 0, caption);
  item->Name = name;
  menus_.push_back({item, {}});
  return item;
}

// Only pointers returned by AddMenu are found. Any other pointer, null included, throws with the
// menu's name or an empty one.
TMenuItem* TMainMenu::AddItem(TMenuItem* menu, const std::u16string& name, int command,
                              const std::u16string& caption) {
  for (Menu& m : menus_) {
    if (m.item != menu) continue;
    TMenuItem* item = TComponent::Make<TMenuItem>(this, command, caption);
    item->Name = name;
    m.items.push_back(item);
    return item;
  }
  throw Exception(u"No such menu: " + (menu ? menu->Name : std::u16string()));
}

TMenuItem* TMainMenu::FindCommand(int command) const {
  // 0 is the bar entries' command, so it never matches. With duplicate commands, the first item in
  // menu order wins.
  if (command == 0) return nullptr;
  for (const Menu& m : menus_)
    for (TMenuItem* item : m.items)
      if (item->Command == command) return item;
  return nullptr;
}

// The bar is rebuilt from the lists as they are now, so items added later only show after another
// Attach. Detach first drops any earlier bar and subclass. StyleChanged runs before SetMenu, so
// the background brush is in place when the bar first draws.
void TMainMenu::Attach(TForm& form) {
  Detach();
  bar_.reset(::CreateMenu());
  if (!bar_) throw EOSError(u"Cannot create the menu bar", ::GetLastError());
  for (UINT i = 0; i < menus_.size(); ++i) {
    // Owned by the bar once inserted: DestroyMenu of the bar takes them along.
    HMENU popup = ::CreatePopupMenu();
    for (UINT j = 0; j < menus_[i].items.size(); ++j) SetItemInfo(popup, j, *menus_[i].items[j], nullptr);
    SetItemInfo(bar_.get(), i, *menus_[i].item, popup);
  }
  form_ = &form;
  ::SetWindowSubclass(form.Handle(), &TMainMenu::FormProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  StyleChanged();
  ::SetMenu(form.Handle(), bar_.get());
}

void TMainMenu::Detach() {
  // If the window is already gone, only this object's own state is cleared. The menu is only taken
  // off the form while it is still this bar, and before bar_.reset destroys it.
  if (!form_) return;
  if (HWND w = form_->Handle()) {
    ::RemoveWindowSubclass(w, &TMainMenu::FormProc, kSubclassId);
    if (::GetMenu(w) == bar_.get()) ::SetMenu(w, nullptr);
  }
  form_ = nullptr;
  bar_.reset();
}

void TMainMenu::StyleChanged() {
  if (!bar_) return;
  MENUINFO info{};
  info.cbSize = sizeof info;
  // MIM_APPLYTOSUBMENUS gives the popups the same background. The brush comes from SolidBrush's
  // cache, so it outlives the menu.
  info.fMask = MIM_BACKGROUND | MIM_APPLYTOSUBMENUS;
  info.hbrBack = SolidBrush(TStyleManager::Colors().face);
  ::SetMenuInfo(bar_.get(), &info);
  if (form_ && form_->Handle()) ::DrawMenuBar(form_->Handle());
}

bool TMainMenu::Measure(MEASUREITEMSTRUCT& mis) const {
  auto* item = reinterpret_cast<const TMenuItem*>(mis.itemData);
  // Items without a TMenuItem, or a call made before Attach, return false and fall through to
  // default handling.
  if (mis.CtlType != ODT_MENU || !item || !form_) return false;
  vantrel::win32::WindowDc dc(form_->Handle());
  SelectGuard font(dc.get(), form_->FontHandle());
  RECT rc{};
  ::DrawTextW(dc.get(), W(item->Caption), static_cast<int>(item->Caption.size()), &rc,
              DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  const bool onBar = item->Command == 0;
  // The size is the caption's extent in the form's font plus scaled padding. If Scale(n) is n, a
  // 50x16 caption gives 62x20 on the bar and 90x24 in a popup, leaving room for the 24-pixel
  // indent in Draw.
  mis.itemWidth = static_cast<UINT>(rc.right + form_->Scale(onBar ? 12 : 40));
  mis.itemHeight = static_cast<UINT>(rc.bottom + form_->Scale(onBar ? 4 : 8));
  return true;
}

bool TMainMenu::Draw(const DRAWITEMSTRUCT& dis) const {
  auto* item = reinterpret_cast<const TMenuItem*>(dis.itemData);
  if (dis.CtlType != ODT_MENU || !item || !form_) return false;
  const StyleColors& c = TStyleManager::Colors();
  // Selected and hot items get the highlight colours; the whole item rectangle is filled, so
  // nothing of the default look remains.
  const bool lit = (dis.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
  ::FillRect(dis.hDC, &dis.rcItem, SolidBrush(lit ? c.highlight : c.face));
  SelectGuard font(dis.hDC, form_->FontHandle());
  ::SetBkMode(dis.hDC, TRANSPARENT);
  ::SetTextColor(dis.hDC, lit ? c.highlightText : c.faceText);
  RECT text = dis.rcItem;
  const bool onBar = item->Command == 0;
  text.left += form_->Scale(onBar ? 6 : 24);
  ::DrawTextW(dis.hDC, W(item->Caption), static_cast<int>(item->Caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  return true;
}

void TMainMenu::PaintBarRest() const {
  // Windows fills the bar behind the items with the menu's background brush;
  // Wine keeps the system colour there, so the part after the last item is
  // painted over in the style's.
  HWND hwnd = form_ ? form_->Handle() : nullptr;
  const int count = bar_ ? ::GetMenuItemCount(bar_.get()) : 0;
  if (!hwnd || count <= 0) return;
  MENUBARINFO info{};
  info.cbSize = sizeof info;
  RECT last{};
  RECT window{};
  if (!::GetMenuBarInfo(hwnd, OBJID_MENU, 0, &info) || !::GetMenuItemRect(hwnd, bar_.get(), count - 1, &last) ||
      !::GetWindowRect(hwnd, &window))
    return;
  // The item and bar rectangles are in screen coordinates; moving them by the window's origin
  // gives coordinates relative to the window's top-left corner, as used by the DC drawn into.
  RECT rest{last.right, info.rcBar.top, info.rcBar.right, info.rcBar.bottom};
  ::OffsetRect(&rest, -window.left, -window.top);
  // When the items fill the bar, there is nothing left to paint.
  if (rest.right <= rest.left) return;
  vantrel::win32::WindowDc dc(hwnd, true);
  ::FillRect(dc.get(), &rest, SolidBrush(TStyleManager::Colors().face));
}

LRESULT CALLBACK TMainMenu::FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  // ref is the TMainMenu passed to SetWindowSubclass in Attach.
  auto* self = reinterpret_cast<TMainMenu*>(ref);
  switch (msg) {
    case WM_COMMAND:
      // lp 0 with a high word of 0 is a command from a menu, not a control notification or an
      // accelerator. Ids that no item has go on to the default handling.
      if (lp == 0 && HIWORD(wp) == 0) {
        if (TMenuItem* item = self->FindCommand(LOWORD(wp))) {
          // Known commands count as handled even without an OnClick handler.
          if (item->OnClick) Guarded([item] { item->OnClick(item); });
          return 0;
        }
      }
      break;
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
      // The default handling repaints the bar in the system colour when the frame is drawn or the
      // activation changes, so the empty end is painted over afterwards.
      const LRESULT result = ::DefSubclassProc(hwnd, msg, wp, lp);
      self->PaintBarRest();
      return result;
    }
    case WM_MEASUREITEM:
      // wp 0 marks a menu as the sender; controls send their own ids.
      if (wp == 0 && self->Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (wp == 0 && self->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp))) return TRUE;
      break;
    default:
      break;
  }
  return ::DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace vantrel::forms
