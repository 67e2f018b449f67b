#include "vantrel/forms/edit.h"

#include "painting.h"
#include "vantrel/forms/style.h"

namespace vantrel::forms {

TCustomEdit::TCustomEdit(TComponent* owner) : TControl(owner) { Color = TColor::clWindow; }

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

TControl::WindowSpec TEdit::Spec() const {
  return {L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | WS_CLIPSIBLINGS, WS_EX_CLIENTEDGE, true};
}

// Wine's single-line edit brings a caret that lands beyond its right edge back into
// view one character per step, measuring the line at every step: a text of 4 KiB set
// into a field 126 pixels wide took some 90 ms, and a start with full slots seconds.
// While the field is as wide as a line can be measured, the caret stays in view and
// the walk is empty; the field gets its width back before anything is drawn, showing
// the text from its start as always.
void TEdit::PutWindowText(const std::u16string& text) {
  HWND h = Handle();
  RECT rc{};
  if (!h || !::GetWindowRect(h, &rc)) return UpdateWindowText(text);
  constexpr UINT kQuiet = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  constexpr int kWidest = 0x7FFF;  // the edit keeps its positions in 16 bits
  const int width = rc.right - rc.left, height = rc.bottom - rc.top;
  ::SetWindowPos(h, nullptr, 0, 0, kWidest, height, kQuiet);
  UpdateWindowText(text);
  ::SetWindowPos(h, nullptr, 0, 0, width, height, kQuiet);
}

// The text as the window holds it: every change of the window's text passes
// through SetText or the window's EN_CHANGE, which keep text_ equal to it, so a
// read needs no trip to the window (under Wine each costs a server call, and the
// capture compares 30 fields).
std::u16string TCustomEdit::Text() const { return text_; }

void TCustomEdit::SetText(const std::u16string& text) {
  if (Text() == text) return;
  // Held before the window takes it, so the window's change notification raises nothing.
  text_ = text;
  PutWindowText(text);
  Fire(OnChange, this);  // last: the handler may free this control
}

bool TCustomEdit::Notify(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC) {
    result = ControlColours(reinterpret_cast<HDC>(wp), TextColor(), BackgroundColor());
    return true;
  }
  if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
    std::u16string now = WindowText();
    if (now != text_) {
      text_ = std::move(now);
      Fire(OnChange, this);
    }
    result = 0;
    return true;
  }
  return false;
}

namespace {

bool IsReadOnly(HWND field) { return field && (::GetWindowLongW(field, GWL_STYLE) & ES_READONLY) != 0; }

}  // namespace

COLORREF TCustomEdit::BackgroundColor() const {
  const StyleColors& c = TStyleManager::Colors();
  return IsReadOnly(Handle()) ? c.readOnly : c.window;
}

COLORREF TCustomEdit::TextColor() const {
  const StyleColors& c = TStyleManager::Colors();
  return IsReadOnly(Handle()) ? c.readOnlyText : c.windowText;
}

LRESULT TCustomEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT result = TControl::WndProc(msg, wp, lp);
  if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS)
    ::RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
  return result;
}

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner) {}

TControl::WindowSpec TMemo::Spec() const {
  DWORD style = WS_VISIBLE | ES_MULTILINE | WS_CLIPSIBLINGS;
  if (ReadOnly) style |= ES_READONLY;
  return {L"EDIT", style, WS_EX_CLIENTEDGE, true};
}

void TMemo::SetLines(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r\n" : u"") + lines[i];
  SetText(text);
}

}  // namespace vantrel::forms
