#pragma once
// The style engine: a named set of colours that every control of the toolkit
// paints with. "Windows" is the built-in look (system colours); the others are the
// style collection linked into the program as resources (resources/styles), which
// the engine inflates and parses the first time it is asked for them.
#include <windows.h>

#include <string>
#include <vector>

#include "vantrel/style/style.h"

namespace vantrel::forms {

// Colours are read at paint time: a style change repaints every window, so a control
// that paints with these follows the style without further work.
struct StyleColors {
  COLORREF face;           // forms, pages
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
  COLORREF highlight;      // selected entries: lists, menus
  COLORREF highlightText;
  COLORREF hint;
  COLORREF hintText;
  bool dark;               // also darkens the title bar where Windows can

  COLORREF panel;          // panels that are not pages: bars, groups
  COLORREF panelText;
  COLORREF tabBorder;
  COLORREF tabHot;
  COLORREF tabHotText;
  COLORREF tabSelectedText;
  COLORREF tabSelectedBorder;  // the selected tab's accent line
  COLORREF buttonHotText;
  COLORREF buttonHotBorder;
  COLORREF buttonPressedText;
  COLORREF buttonPressedBorder;
  COLORREF buttonFocusBorder;
  COLORREF frameFocused;   // a field's border while it has the focus
  COLORREF readOnly;       // read-only fields (the memo under the pages)
  COLORREF readOnlyText;
  COLORREF list;           // a combo box's drop-down list (its selected entry: highlight)
  COLORREF listText;
  COLORREF thumbnail;      // a thumbnail panel of the gallery, its file name and frame
  COLORREF thumbnailText;
  COLORREF thumbnailBorder;
  COLORREF thumbnailHot;   // ... while the mouse is over it
  COLORREF thumbnailHotText;
  COLORREF thumbnailHotBorder;
  COLORREF viewer;         // the picture viewer's background around the picture
  COLORREF viewerText;

  vantrel::style::Border border;
  vantrel::style::Weights weights;
};

struct StyleDefinition {
  std::u16string name;
  StyleColors colors;
};

// What a style description gives, in the engine's terms.
StyleColors ColorsOf(const vantrel::style::Style& style);

// The collection linked into the program: every resource of its own that inflates and
// parses, in resource order. One that fails is left out; the others are unaffected.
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
