// The road of one clipboard change: the dispatcher lets each new change through
// once, the capture waits for the copying program to finish, then takes a text
// into the captured-text slots or hands a picture to the gallery.
#include <windows.h>

#include "Unit1.h"
#include "vantrel/capture/capture.h"
#include "vantrel/settings/errors.h"
#include "vantrel/win32/clipboard.h"

namespace vantrel {

using namespace forms;

void TForm1::Dispatch(TMessage& message) {
  if (message.Msg != WM_CLIPBOARDUPDATE) return TForm::Dispatch(message);
  message.Result = 0;
  // Asked before the number is read, so a held-back notification is compared afresh when it comes again.
  if (!processingGate.Admit()) return;
  const std::uint32_t seq = ::GetClipboardSequenceNumber();
  // 0 (the clipboard may not be read) equals the initial number and is dropped too.
  if (seq == lastClipboardSeq) return;
  // Stored first: a box inside the processing runs a message loop, which then handles only newer changes.
  lastClipboardSeq = seq;
  ProcessClipboard();
}

void TForm1::ProcessClipboard() {
  ::Sleep(500);
  LookAtClipboard();
}

void TForm1::LookAtClipboard() {
  try {
    // A text format wins even when its text is empty or old: the picture is then not looked at.
    if (win32::Clipboard::HasFormat(CF_TEXT) || win32::Clipboard::HasFormat(CF_UNICODETEXT)) {
      const std::u16string text = win32::Clipboard(Handle()).Text();
      if (!capture::IsNewText(text, lastClipboardText)) return;
      lastClipboardText = text;
      Clipbrd_text->SetText(text);
      Clipbrd_text->SetHint(text);
      HandleNewClipboardText(text);
    } else if (win32::Clipboard::HasFormat(CF_BITMAP) || win32::Clipboard::HasFormat(CF_DIB)) {
      SaveImage();
    }
  } catch (const Exception& e) {
    ShowMessage(e.Message() + u"(ProcessClipboard)");
  } catch (const settings::SettingsError& e) {
    ShowMessage(e.Message() + u"(ProcessClipboard)");
  }
}

void TForm1::HandleNewClipboardText(const std::u16string& text) {
  const capture::ListenStep step = capture::DecideListen(IsNewListenText(text), skipNextListenText);
  if (step.consumesFlag) skipNextListenText = false;
  if (step.stores) {
    PutInFirstEmptyListenSlot(text);
    // Also when no slot was free. Set by the program, so no page-change save.
    PageControl1->SetActivePage(TabSheet1);
  }
  SaveSettings(exeDir + u"Vantrel.ini");
}

std::vector<TCustomEdit*> TForm1::ListenFields() const {
  std::vector<TCustomEdit*> fields;
  for (int i = 0; i < right_list_panel_edit->ControlCount(); ++i)
    if (auto* field = dynamic_cast<TEdit*>(right_list_panel_edit->Controls(i))) fields.push_back(field);
  return fields;
}

std::vector<std::u16string> TForm1::ListenTexts() const {
  std::vector<std::u16string> texts;
  for (TCustomEdit* field : ListenFields()) texts.push_back(field->Text());
  return texts;
}

bool TForm1::IsNewListenText(const std::u16string& text) const {
  return capture::IsNewListenText(ListenTexts(), text);
}

void TForm1::PutInFirstEmptyListenSlot(const std::u16string& text) {
  if (auto slot = capture::FirstEmptySlot(ListenTexts())) ListenFields()[*slot]->SetText(text);
}

}  // namespace vantrel
