#pragma once
// GDI objects that live as long as the program: brushes by colour, fonts by
// face, size and DPI.
#include <windows.h>

#include "vantrel/forms/core.h"

namespace vantrel::forms {

HBRUSH SolidBrush(COLORREF color);
// At least `weight` (FW_NORMAL 400 .. FW_HEAVY 900): a style may draw captions heavier.
HFONT FontFor(const TFont& font, int dpi, int weight = FW_NORMAL);
// The same size in a face that has picture characters such as U+1F4CB.
HFONT SymbolFontFor(const TFont& font, int dpi);

}  // namespace vantrel::forms
