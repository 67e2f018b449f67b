// The slot rows' copy and number buttons: each puts its field's text on the
// clipboard; the number button then types it into the window the user worked
// in before. The 120 handlers are named entry points over one implementation.
#include <windows.h>

#include "Unit1.h"
#include "vantrel/win32/clipboard.h"
#include "vantrel/win32/keyboard.h"

namespace vantrel {

using namespace forms;

void TForm1::CopySlot(const char16_t* fieldName, bool manualPage) {
  // Set first, so that it holds even when the write fails: the manual text must not come back as a capture.
  if (manualPage) skipNextListenText = true;
  auto* field = static_cast<TCustomEdit*>(FindComponent(fieldName));
  win32::Clipboard(Handle()).SetText(field->Text());
}

void TForm1::PasteToForeground() {
  const win32::Clipboard clipboard(Handle());
  if (clipboard.Text().empty()) return;
  Application->Minimize();
  ::Sleep(150);
  TypeText(clipboard.Text());
  Application->Restore();
}

void TForm1::TypeText(std::u16string text) {
  if (text.empty()) return;
  win32::UnicodeKeystrokes keys(text);
  ::Sleep(100);
  keys.Send();  // what the system did not take is lost, as with any typing
}

#define VANTREL_DEFINE_SLOT_ACTIONS(NN)                                                                 \
  void TForm1::list_copy##NN##_btnClick(TObject*) { CopySlot(u"list_Edit" #NN, false); }             \
  void TForm1::data_copy##NN##_btnClick(TObject*) { CopySlot(u"data_Edit" #NN, true); }              \
  void TForm1::list_Button##NN##Click(TObject*) {                                                   \
    CopySlot(u"list_Edit" #NN, false);                                                               \
    PasteToForeground();                                                                             \
  }                                                                                                  \
  void TForm1::data_Button##NN##Click(TObject*) {                                                   \
    CopySlot(u"data_Edit" #NN, true);                                                                \
    PasteToForeground();                                                                             \
  }
VANTREL_SLOT_ROWS(VANTREL_DEFINE_SLOT_ACTIONS)
#undef VANTREL_DEFINE_SLOT_ACTIONS

void TForm1::BindSlotActions() {
  auto button = [this](const char16_t* name) { return static_cast<TButton*>(FindComponent(name)); };
#define VANTREL_BIND_SLOT_ACTIONS(NN)                                                                     \
  button(u"list_copy" #NN "_btn")->OnClick = [this](TObject* s) { list_copy##NN##_btnClick(s); };   \
  button(u"data_copy" #NN "_btn")->OnClick = [this](TObject* s) { data_copy##NN##_btnClick(s); };   \
  button(u"list_Button" #NN)->OnClick = [this](TObject* s) { list_Button##NN##Click(s); };          \
  button(u"data_Button" #NN)->OnClick = [this](TObject* s) { data_Button##NN##Click(s); };
  VANTREL_SLOT_ROWS(VANTREL_BIND_SLOT_ACTIONS)
#undef VANTREL_BIND_SLOT_ACTIONS
}

}  // namespace vantrel
