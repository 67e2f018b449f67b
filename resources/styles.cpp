// The style collection linked into the program: one entry per look, beside the
// built-in "Windows".
#include "vantrel/forms/style.h"

namespace vantrel::forms {
namespace {

constexpr COLORREF Rgb(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

StyleColors Palette(unsigned face, unsigned faceText, unsigned window, unsigned windowText, unsigned button,
                    unsigned buttonHot, unsigned buttonPressed, unsigned buttonText, unsigned buttonBorder,
                    unsigned frame, unsigned bevelLight, unsigned bevelDark, unsigned tab, unsigned tabSelected,
                    unsigned highlight, unsigned highlightText, unsigned hint, unsigned hintText, bool dark) {
  return StyleColors{Rgb(face),      Rgb(faceText),      Rgb(window),   Rgb(windowText),  Rgb(button),
                     Rgb(buttonHot), Rgb(buttonPressed), Rgb(buttonText), Rgb(buttonBorder), Rgb(frame),
                     Rgb(bevelLight), Rgb(bevelDark),    Rgb(tab),      Rgb(tabSelected), Rgb(faceText),
                     Rgb(highlight), Rgb(highlightText), Rgb(hint),     Rgb(hintText),    dark};
}

}  // namespace

const std::vector<StyleDefinition>& LinkedStyles() {
  static const std::vector<StyleDefinition> styles{
      {u"Windows10",
       Palette(0xF0F0F0, 0x000000, 0xFFFFFF, 0x000000, 0xE1E1E1, 0xE5F1FB, 0xCCE4F7, 0x000000, 0xADADAD,
               0x7A7A7A, 0xFFFFFF, 0xA0A0A0, 0xF0F0F0, 0xFFFFFF, 0x0078D7, 0xFFFFFF, 0xFFFFFF, 0x000000, false)},
      {u"Windows10 Dark",
       Palette(0x2B2B2B, 0xF0F0F0, 0x1E1E1E, 0xF0F0F0, 0x3C3C3C, 0x505050, 0x0063B1, 0xF0F0F0, 0x6E6E6E,
               0x5A5A5A, 0x444444, 0x161616, 0x333333, 0x1E1E1E, 0x0078D7, 0xFFFFFF, 0x2B2B2B, 0xF0F0F0, true)},
  };
  return styles;
}

}  // namespace vantrel::forms
