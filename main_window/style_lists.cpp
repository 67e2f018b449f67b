// The two style lists on the text pages' top bars, and the slot fields' hints,
// which follow their texts once the window has been activated.
#include "Unit1.h"
#include "vantrel/forms/style.h"

namespace vantrel {

using namespace forms;

namespace {

// Ends a combo box's update also when filling it fails half-way.
class ComboUpdate {
 public:
  explicit ComboUpdate(TComboBox& combo) : combo_(combo) { combo_.BeginUpdate(); }
  ComboUpdate(const ComboUpdate&) = delete;
  ComboUpdate& operator=(const ComboUpdate&) = delete;
  ~ComboUpdate() { combo_.EndUpdate(); }

 private:
  TComboBox& combo_;
};

// A pick in one list: the style of the selected entry, and the other list on the
// same entry. Setting the other list's position raises no event there, so the two
// lists never run each other's handler. With nothing selected the built-in look
// comes back and the other list stays as it is.
void ApplyPickedStyle(TComboBox& picked, TComboBox& other) {
  const std::u16string name = picked.Items(picked.ItemIndex());
  if (name.empty()) {
    TStyleManager::TrySetStyle(u"Windows", true);
    return;
  }
  // An unknown name leaves the current look, silently.
  TStyleManager::TrySetStyle(name, false);
  other.SetItemIndex(picked.ItemIndex());
}

}  // namespace

void TForm1::WireStyleLists() {
  OnActivate = [this](TObject* s) { FormActivate(s); };
  style_name->OnChange = [this](TObject* s) { style_nameChange(s); };
  style_name2->OnChange = [this](TObject* s) { style_name2Change(s); };
  for (TCustomEdit* field : SlotFields()) field->OnChange = [this](TObject* s) { list_Edit01Change(s); };
}

void TForm1::FillStyleLists() {
  {
    ComboUpdate update(*style_name);
    style_name->ItemsClear();
    for (const std::u16string& name : TStyleManager::StyleNames()) style_name->ItemsAdd(name);
  }
  style_name2->ItemsAssign(*style_name);
}

void TForm1::style_nameChange(TObject*) { ApplyPickedStyle(*style_name, *style_name2); }

void TForm1::style_name2Change(TObject*) { ApplyPickedStyle(*style_name2, *style_name); }

void TForm1::list_Edit01Change(TObject*) {
  if (!formActivated) return;
  for (TCustomEdit* field : SlotFields()) {
    std::u16string text = field->Text();
    // Most fields keep their text on a change; their tooltips need no new copy.
    if (field->Hint() != text) field->SetHint(text);
  }
}

void TForm1::FormActivate(TObject* sender) {
  formActivated = true;
  list_Edit01Change(sender);
}

}  // namespace vantrel
