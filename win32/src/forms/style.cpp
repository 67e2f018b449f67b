/*
 * Provides the colour table that controls paint with. The built-in style "Windows" is read from
 * the system colours; the others are RCDATA resources named STYLE_*, parsed once on first use and
 * kept. TrySetStyle finds a style by name, ignoring case, and Apply stores it as the current one
 * and restyles every form's controls; Colors() hands out a reference to the stored table.
 */
#include "vantrel/forms/style.h"

#include <exception>
#include <span>

#include "vantrel/forms/forms.h"
#include "vantrel/text/case.h"

namespace vantrel::forms {
namespace {

// The name of the style made from system colours; it is always first in StyleNames.
constexpr char16_t kBuiltIn[] = u"Windows";
// The build names each stream of the collection STYLE_<file name> (resources/styles).
constexpr wchar_t kResourcePrefix[] = L"STYLE_";

// Many slots share one system colour, so hot, pressed and focused states differ only where the
// system has distinct colours; the colours are read at each call, so choosing the built-in style
// again picks up changed system colours.
StyleColors SystemColors() {
  auto sys = [](int index) { return ::GetSysColor(index); };
  return StyleColors{
      .face = sys(COLOR_BTNFACE),
      .faceText = sys(COLOR_BTNTEXT),
      .window = sys(COLOR_WINDOW),
      .windowText = sys(COLOR_WINDOWTEXT),
      .button = sys(COLOR_BTNFACE),
      .buttonHot = sys(COLOR_3DLIGHT),
      .buttonPressed = sys(COLOR_BTNSHADOW),
      .buttonText = sys(COLOR_BTNTEXT),
      .buttonBorder = sys(COLOR_3DDKSHADOW),
      .frame = sys(COLOR_BTNSHADOW),
      .bevelLight = sys(COLOR_BTNHIGHLIGHT),
      .bevelDark = sys(COLOR_BTNSHADOW),
      .tab = sys(COLOR_BTNFACE),
      .tabSelected = sys(COLOR_WINDOW),
      .tabText = sys(COLOR_BTNTEXT),
      .highlight = sys(COLOR_HIGHLIGHT),
      .highlightText = sys(COLOR_HIGHLIGHTTEXT),
      .hint = sys(COLOR_INFOBK),
      .hintText = sys(COLOR_INFOTEXT),
      .dark = false,
      .panel = sys(COLOR_BTNFACE),
      .panelText = sys(COLOR_BTNTEXT),
      .tabBorder = sys(COLOR_BTNSHADOW),
      .tabHot = sys(COLOR_3DLIGHT),
      .tabHotText = sys(COLOR_BTNTEXT),
      .tabSelectedText = sys(COLOR_BTNTEXT),
      .tabSelectedBorder = sys(COLOR_HIGHLIGHT),
      .buttonHotText = sys(COLOR_BTNTEXT),
      .buttonHotBorder = sys(COLOR_HIGHLIGHT),
      .buttonPressedText = sys(COLOR_BTNTEXT),
      .buttonPressedBorder = sys(COLOR_HIGHLIGHT),
      .buttonFocusBorder = sys(COLOR_HIGHLIGHT),
      .frameFocused = sys(COLOR_HIGHLIGHT),
      .readOnly = sys(COLOR_BTNFACE),
      .readOnlyText = sys(COLOR_WINDOWTEXT),
      .list = sys(COLOR_WINDOW),
      .listText = sys(COLOR_WINDOWTEXT),
      .thumbnail = sys(COLOR_BTNFACE),
      .thumbnailText = sys(COLOR_BTNTEXT),
      .thumbnailBorder = sys(COLOR_BTNSHADOW),
      .thumbnailHot = sys(COLOR_3DLIGHT),
      .thumbnailHotText = sys(COLOR_BTNTEXT),
      .thumbnailHotBorder = sys(COLOR_HIGHLIGHT),
      .viewer = sys(COLOR_BTNFACE),
      .viewerText = sys(COLOR_BTNTEXT),
      .border = vantrel::style::Border::Raised,
      .weights = {},
  };
}

// Until a style is applied the current one is the built-in style with system colours.
struct Active {
  std::u16string name = kBuiltIn;
  StyleColors colors = SystemColors();
};

// A function-local static is built on first use, so callers from other translation units never see
// it unconstructed.
Active& Current() {
  static Active active;
  return active;
}

// An empty span when the resource is missing or cannot be loaded or locked; resource data stays
// mapped with its module, so the span is valid while the module is loaded.
std::span<const std::uint8_t> ResourceBytes(HMODULE module, const wchar_t* name) {
  HRSRC found = ::FindResourceW(module, name, RT_RCDATA);
  if (!found) return {};
  HGLOBAL loaded = ::LoadResource(module, found);
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) return {};
  return {static_cast<const std::uint8_t*>(data), ::SizeofResource(module, found)};
}

// EnumResourceNamesW callback: skips numeric IDs and names that do not start with the prefix
// (compared case-sensitively), and returns TRUE in every case so enumeration goes on past a style
// that fails.
BOOL CALLBACK CollectStyle(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR param) {
  if (IS_INTRESOURCE(name) || ::wcsncmp(name, kResourcePrefix, std::size(kResourcePrefix) - 1) != 0) return TRUE;
  auto& styles = *reinterpret_cast<std::vector<StyleDefinition>*>(param);
  try {
    // Any std::exception from Load or ColorsOf drops only this style.
    const vantrel::style::Style style = vantrel::style::Load(ResourceBytes(module, name));
    styles.push_back({style.name, ColorsOf(style)});
  } catch (const std::exception&) {
    // Left out: the collection's unit test names the broken style.
  }
  return TRUE;
}

}  // namespace

// Each slot is read from the style's entry table and packed into a COLORREF; dark, border and
// weights are copied as they stand.
StyleColors ColorsOf(const vantrel::style::Style& style) {
  using vantrel::style::Entry;
  const auto c = [&](Entry entry) {
    const vantrel::style::Rgb rgb = style[entry];
    return RGB(rgb.r, rgb.g, rgb.b);
  };
  return StyleColors{
      .face = c(Entry::WindowBackground),
      .faceText = c(Entry::WindowText),
      .window = c(Entry::FieldBackground),
      .windowText = c(Entry::FieldText),
      .button = c(Entry::ButtonBackground),
      .buttonHot = c(Entry::ButtonHotBackground),
      .buttonPressed = c(Entry::ButtonPressedBackground),
      .buttonText = c(Entry::ButtonText),
      .buttonBorder = c(Entry::ButtonBorder),
      .frame = c(Entry::FieldBorder),
      .bevelLight = c(Entry::PanelLight),
      .bevelDark = c(Entry::PanelShadow),
      .tab = c(Entry::TabBackground),
      .tabSelected = c(Entry::TabSelectedBackground),
      .tabText = c(Entry::TabText),
      .highlight = c(Entry::ListSelectedBackground),
      .highlightText = c(Entry::ListSelectedText),
      .hint = c(Entry::HintBackground),
      .hintText = c(Entry::HintText),
      .dark = style.dark,
      .panel = c(Entry::PanelBackground),
      .panelText = c(Entry::PanelText),
      .tabBorder = c(Entry::TabBorder),
      .tabHot = c(Entry::TabHotBackground),
      .tabHotText = c(Entry::TabHotText),
      .tabSelectedText = c(Entry::TabSelectedText),
      .tabSelectedBorder = c(Entry::TabSelectedBorder),
      .buttonHotText = c(Entry::ButtonHotText),
      .buttonHotBorder = c(Entry::ButtonHotBorder),
      .buttonPressedText = c(Entry::ButtonPressedText),
      .buttonPressedBorder = c(Entry::ButtonPressedBorder),
      .buttonFocusBorder = c(Entry::ButtonFocusedBorder),
      .frameFocused = c(Entry::FieldFocusedBorder),
      .readOnly = c(Entry::FieldReadOnlyBackground),
      .readOnlyText = c(Entry::FieldReadOnlyText),
      .list = c(Entry::ListBackground),
      .listText = c(Entry::ListText),
      .thumbnail = c(Entry::ThumbnailBackground),
      .thumbnailText = c(Entry::ThumbnailText),
      .thumbnailBorder = c(Entry::ThumbnailBorder),
      .thumbnailHot = c(Entry::ThumbnailHotBackground),
      .thumbnailHotText = c(Entry::ThumbnailHotText),
      .thumbnailHotBorder = c(Entry::ThumbnailHotBorder),
      .viewer = c(Entry::ViewerBackground),
      .viewerText = c(Entry::ViewerText),
      .border = style.border,
      .weights = style.weights,
  };
}

// Enumerated once, on the first call, from the executable's own module, in the order Windows
// reports them; the list is never rebuilt afterwards.
const std::vector<StyleDefinition>& LinkedStyles() {
  static const std::vector<StyleDefinition> styles = [] {
    std::vector<StyleDefinition> found;
    ::EnumResourceNamesW(::GetModuleHandleW(nullptr), RT_RCDATA, CollectStyle, reinterpret_cast<LONG_PTR>(&found));
    return found;
  }();
  return styles;
}

std::vector<std::u16string> TStyleManager::StyleNames() {
  // The built-in name comes first; names are not deduplicated, so a linked style named like it is
  // listed twice.
  std::vector<std::u16string> names{kBuiltIn};
  for (const StyleDefinition& style : LinkedStyles()) names.push_back(style.name);
  return names;
}

bool TStyleManager::TrySetStyle(const std::u16string& name, bool showErrorDialog) {
  // Names compare in upper case; the built-in name is tested first and so wins over a linked style
  // of the same name, and among linked styles the first in enumeration order wins.
  const std::u16string wanted = vantrel::text::Upper(name);
  if (wanted == vantrel::text::Upper(kBuiltIn)) {
    Apply(kBuiltIn, SystemColors());
    return true;
  }
  for (const StyleDefinition& style : LinkedStyles()) {
    if (vantrel::text::Upper(style.name) == wanted) {
      // The style's own spelling of the name is stored, not the caller's.
      Apply(style.name, style.colors);
      return true;
    }
  }
  // On a miss: a message box titled with the application's title when an Application exists,
  // otherwise ShowMessage.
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

// These references stay valid, but what they refer to changes on the next Apply.
const std::u16string& TStyleManager::ActiveStyleName() { return Current().name; }

const StyleColors& TStyleManager::Colors() { return Current().colors; }

// Name and colours are replaced in one assignment; without an Application only the stored table
// changes and no form is restyled.
void TStyleManager::Apply(const std::u16string& name, const StyleColors& colors) {
  Current() = Active{name, colors};
  if (!Application) return;
  for (const auto& form : Application->Forms()) form->RestyleControls();
}

}  // namespace vantrel::forms
