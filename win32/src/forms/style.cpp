#include "vantrel/forms/style.h"

#include "vantrel/forms/forms.h"
#include "vantrel/text/case.h"

namespace vantrel::forms {
namespace {

constexpr char16_t kBuiltIn[] = u"Windows";

StyleColors SystemColors() {
  auto sys = [](int index) { return ::GetSysColor(index); };
  return StyleColors{
      sys(COLOR_BTNFACE),   sys(COLOR_BTNTEXT),   sys(COLOR_WINDOW),      sys(COLOR_WINDOWTEXT),
      sys(COLOR_BTNFACE),   sys(COLOR_3DLIGHT),   sys(COLOR_BTNSHADOW),   sys(COLOR_BTNTEXT),
      sys(COLOR_3DDKSHADOW), sys(COLOR_BTNSHADOW), sys(COLOR_BTNHIGHLIGHT), sys(COLOR_BTNSHADOW),
      sys(COLOR_BTNFACE),   sys(COLOR_WINDOW),    sys(COLOR_BTNTEXT),     sys(COLOR_HIGHLIGHT),
      sys(COLOR_HIGHLIGHTTEXT), sys(COLOR_INFOBK), sys(COLOR_INFOTEXT),   false};
}

struct Active {
  std::u16string name = kBuiltIn;
  StyleColors colors = SystemColors();
};

Active& Current() {
  static Active active;
  return active;
}

}  // namespace

std::vector<std::u16string> TStyleManager::StyleNames() {
  std::vector<std::u16string> names{kBuiltIn};
  for (const StyleDefinition& style : LinkedStyles()) names.push_back(style.name);
  return names;
}

bool TStyleManager::TrySetStyle(const std::u16string& name, bool showErrorDialog) {
  const std::u16string wanted = vantrel::text::Upper(name);
  if (wanted == vantrel::text::Upper(kBuiltIn)) {
    Apply(kBuiltIn, SystemColors());
    return true;
  }
  for (const StyleDefinition& style : LinkedStyles()) {
    if (vantrel::text::Upper(style.name) == wanted) {
      Apply(style.name, style.colors);
      return true;
    }
  }
  if (showErrorDialog) {
    const std::u16string text = u"Style \"" + name + u"\" not found.";
    if (Application) {
      Application->MessageBox(text, Application->Title(), MB_OK | MB_ICONSTOP);
    } else {
      ShowMessage(text);
    }
  }
  return false;
}

const std::u16string& TStyleManager::ActiveStyleName() { return Current().name; }

const StyleColors& TStyleManager::Colors() { return Current().colors; }

void TStyleManager::Apply(const std::u16string& name, const StyleColors& colors) {
  Current() = Active{name, colors};
  if (!Application) return;
  for (const auto& form : Application->Forms()) {
    form->RestyleControls();
    ::RedrawWindow(form->Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

}  // namespace vantrel::forms
