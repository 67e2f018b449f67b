#pragma once
// GDI objects that live as long as the program: brushes by colour, fonts by
// face, size and DPI.
#include <windows.h>

#include "vantrel/forms/core.h"

namespace vantrel::forms {

HBRUSH SolidBrush(COLORREF color);
HFONT FontFor(const TFont& font, int dpi);
// The same size in a face that has picture characters such as U+1F4CB.
HFONT SymbolFontFor(const TFont& font, int dpi);

}  // namespace vantrel::forms
