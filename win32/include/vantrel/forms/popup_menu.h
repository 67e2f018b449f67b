/*
 * Popup menus of command items: each TMenuItem pairs a command number and caption with an OnClick,
 * and a TPopupMenu holds its items, shows them at a screen point for a source control, and looks
 * an item up by its command.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "vantrel/forms/core.h"

namespace vantrel::forms {

class TMenuItem : public TComponent {
 public:
  TMenuItem(TComponent* owner, int command, std::u16string caption)
      : TComponent(owner), Command(command), Caption(std::move(caption)) {}
  // Command and caption are const, so an item keeps both for its whole life.
  const int Command;
  const std::u16string Caption;
  TNotifyEvent OnClick;
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner) : TComponent(owner) {}
  TMenuItem* Add(const std::u16string& name, int command, const std::u16string& caption);
  // Shows the menu at a screen point; the chosen item's OnClick runs through the form.
  void Popup(TControl* source, POINT screen);
  TControl* PopupComponent() const { return popupComponent_; }
  TMenuItem* FindCommand(int command) const;

 protected:
  void Notification(TComponent* gone) override;

 private:
  // The menu's items, held as plain pointers.
  std::vector<TMenuItem*> items_;
  TControl* popupComponent_ = nullptr;
};

}  // namespace vantrel::forms
