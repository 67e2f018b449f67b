/*
 * Keeps a popup menu's items as child components in the order added, and builds a fresh Windows
 * menu from them on each Popup; a chosen item reaches the owner window as WM_COMMAND carrying the
 * item's Command.
 */
#include "vantrel/forms/popup_menu.h"

#include "vantrel/forms/forms.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms {

using vantrel::win32::W;

TMenuItem* TPopupMenu::Add(const std::u16string& name, int command, const std::u16string& caption) {
  TMenuItem* item = TComponent::Make<TMenuItem>(this, command, caption);
  item->Name = name;
  items_.push_back(item);
  return item;
}

TMenuItem* TPopupMenu::FindCommand(int command) const {
  // The first item with that command wins; nullptr when none has it.
  for (TMenuItem* item : items_)
    if (item->Command == command) return item;
  return nullptr;
}

void TPopupMenu::Notification(TComponent* gone) {
  if (gone == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::Popup(TControl* source, POINT screen) {
  // FreeNotification lets Notification clear popupComponent_ if the source is destroyed, so the
  // pointer does not outlive the control.
  if (source) source->FreeNotification(this);
  popupComponent_ = source;
  vantrel::win32::UniqueMenu menu(::CreatePopupMenu());
  for (TMenuItem* item : items_)
    ::AppendMenuW(menu.get(), MF_STRING, static_cast<UINT_PTR>(item->Command), W(item->Caption));
  TForm* form = source ? source->ParentForm() : nullptr;
  // Without a form, the active window owns the menu; bringing the owner to the foreground before
  // tracking and posting WM_NULL after it lets the menu close when the user clicks elsewhere.
  HWND owner = form ? form->Handle() : ::GetActiveWindow();
  ::SetForegroundWindow(owner);
  ::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
  ::PostMessageW(owner, WM_NULL, 0, 0);
}

}  // namespace vantrel::forms
