#pragma once
// The style engine: a named set of colours that every control of the toolkit
// paints with. "Windows" is the built-in look (system colours); the others come
// from the style collection linked into the program.
#include <windows.h>

#include <string>
#include <vector>

namespace vantrel::forms {

struct StyleColors {
  COLORREF face;           // forms, panels, pages
  COLORREF faceText;       // labels, captions
  COLORREF window;         // edit fields, lists
  COLORREF windowText;
  COLORREF button;
  COLORREF buttonHot;
  COLORREF buttonPressed;
  COLORREF buttonText;
  COLORREF buttonBorder;
  COLORREF frame;          // edit and combo borders, page frame
  COLORREF bevelLight;
  COLORREF bevelDark;
  COLORREF tab;            // unselected tab
  COLORREF tabSelected;
  COLORREF tabText;
  COLORREF highlight;
  COLORREF highlightText;
  COLORREF hint;
  COLORREF hintText;
  bool dark;
};

struct StyleDefinition {
  std::u16string name;
  StyleColors colors;
};

// The collection that the program carries (resources/). Defined by the program.
const std::vector<StyleDefinition>& LinkedStyles();

class TStyleManager {
 public:
  // "Windows" first, then one name per linked style.
  static std::vector<std::u16string> StyleNames();
  // Looks the name up without regard to case. When none matches and showErrorDialog
  // is set, the engine says so in a box of its own; the current style stays.
  static bool TrySetStyle(const std::u16string& name, bool showErrorDialog = true);
  static const std::u16string& ActiveStyleName();
  static const StyleColors& Colors();

 private:
  static void Apply(const std::u16string& name, const StyleColors& colors);
};

}  // namespace vantrel::forms
