#pragma once
// A form's menu bar: menus of items, each item a command number with its
// OnClick. The bar is drawn in the current style's colours.
#include <windows.h>

#include <string>
#include <vector>

#include "vantrel/forms/popup_menu.h"
#include "vantrel/win32/handles.h"

namespace vantrel::forms {

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner) : TComponent(owner) {}
  ~TMainMenu() override;

  // A menu of the bar (its item has no command of its own).
  TMenuItem* AddMenu(const std::u16string& name, const std::u16string& caption);
  // An item at the end of that menu.
  TMenuItem* AddItem(TMenuItem* menu, const std::u16string& name, int command, const std::u16string& caption);
  TMenuItem* FindCommand(int command) const;

  // Makes the menu the form's bar; its commands reach the items' OnClick.
  void Attach(TForm& form);
  // After a style change: the bar and its menus in the new colours.
  void StyleChanged();

 private:
  struct Menu {
    TMenuItem* item;
    std::vector<TMenuItem*> items;
  };
  static LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  bool Measure(MEASUREITEMSTRUCT& mis) const;
  bool Draw(const DRAWITEMSTRUCT& dis) const;
  void PaintBarRest() const;
  void Detach();

  std::vector<Menu> menus_;
  TForm* form_ = nullptr;
  vantrel::win32::UniqueMenu bar_;
};

}  // namespace vantrel::forms
