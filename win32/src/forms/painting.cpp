/*
 * Drawing helpers shared by the controls: double-buffered painting, colour replies for control
 * colour messages, boxes in the style's border kind, bevels, dark theming and caption text. Every
 * brush comes from SolidBrush's cache, so none is deleted here. DrawCaption falls back from
 * Uniscribe to DrawTextW.
 */
#include "painting.h"

#include <usp10.h>
#include <uxtheme.h>

#include <algorithm>

#include "gdi_cache.h"
#include "vantrel/forms/style.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms {

using vantrel::win32::SelectGuard;
using vantrel::win32::W;

// Drawing goes into an off-screen bitmap the size of rc, at least 1x1. The window origin is moved,
// so callers keep the target's coordinates: for rc {10,20,110,70}, the point (10,20) lands on the
// bitmap's pixel (0,0) of 100x50.
BufferedPaint::BufferedPaint(HDC target, const RECT& rc) : target_(target), rc_(rc) {
  mem_.reset(::CreateCompatibleDC(target));
  bmp_.reset(::CreateCompatibleBitmap(target, std::max<LONG>(1, rc.right - rc.left),
                                      std::max<LONG>(1, rc.bottom - rc.top)));
  old_ = ::SelectObject(mem_.get(), bmp_.get());
  ::SetWindowOrgEx(mem_.get(), rc.left, rc.top, nullptr);
}

// The copy back to the target happens here, so the object must end before the target DC is
// released. The old bitmap is then selected back, so that bmp_ can be freed.
BufferedPaint::~BufferedPaint() {
  ::BitBlt(target_, rc_.left, rc_.top, rc_.right - rc_.left, rc_.bottom - rc_.top, mem_.get(), rc_.left, rc_.top,
           SRCCOPY);
  ::SelectObject(mem_.get(), old_);
}

LRESULT ControlColours(HDC dc, COLORREF text, COLORREF background) {
  ::SetTextColor(dc, text);
  ::SetBkColor(dc, background);
  // The brush comes from the cache and lasts for the whole program, as a control colour reply
  // needs a brush that outlives the message.
  return reinterpret_cast<LRESULT>(SolidBrush(background));
}

LRESULT FieldColours(HDC dc) {
  const StyleColors& c = TStyleManager::Colors();
  return ControlColours(dc, c.windowText, c.window);
}

void DrawBox(HDC dc, const RECT& rc, const BoxLook& look, bool pressed) {
  const StyleColors& c = TStyleManager::Colors();
  switch (c.border) {
    case vantrel::style::Border::Flat:
      FillSolid(dc, rc, look.fill);
      FrameSolid(dc, rc, look.border);
      break;
    case vantrel::style::Border::Raised: {
      FillSolid(dc, rc, look.fill);
      FrameSolid(dc, rc, look.border);
      RECT inner = rc;
      ::InflateRect(&inner, -1, -1);
      // When pressed, the dark edge goes top-left and the fill colour bottom-right, which makes
      // the box look sunken.
      if (pressed) {
        DrawBevel(dc, inner, c.bevelDark, look.fill);
      } else {
        DrawBevel(dc, inner, c.bevelLight, c.bevelDark);
      }
      break;
    }
    case vantrel::style::Border::Rounded: {
      // look.outside fills the corners outside the rounded shape.
      FillSolid(dc, rc, look.outside);
      // A third of the shorter side, kept between 4 and 10: 24 pixels tall gives 8, 60 tall gives
      // 10.
      const int diameter = std::clamp<int>(std::min(rc.right - rc.left, rc.bottom - rc.top) / 3, 4, 10);
      vantrel::win32::UniqueRegion round(
          ::CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, diameter, diameter));
      ::FillRgn(dc, round.get(), SolidBrush(look.fill));
      ::FrameRgn(dc, round.get(), SolidBrush(look.border), 1, 1);
      break;
    }
  }
}

void FollowDarkMode(HWND window) {
  // Nothing happens for a null window. A null theme name brings the default look back.
  if (window) ::SetWindowTheme(window, TStyleManager::Colors().dark ? L"DarkMode_Explorer" : nullptr, nullptr);
}

void FillSolid(HDC dc, const RECT& rc, COLORREF color) { ::FillRect(dc, &rc, SolidBrush(color)); }

void FrameSolid(HDC dc, const RECT& rc, COLORREF color) { ::FrameRect(dc, &rc, SolidBrush(color)); }

// One-pixel lines, top and left first, so the bottom-right corners take the bottomRight colour.
void DrawBevel(HDC dc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight) {
  FillSolid(dc, {rc.left, rc.top, rc.right, rc.top + 1}, topLeft);
  FillSolid(dc, {rc.left, rc.top, rc.left + 1, rc.bottom}, topLeft);
  FillSolid(dc, {rc.left, rc.bottom - 1, rc.right, rc.bottom}, bottomRight);
  FillSolid(dc, {rc.right - 1, rc.top, rc.right, rc.bottom}, bottomRight);
}

void DrawCaption(HDC dc, const std::u16string& text, RECT rc, HFONT font, COLORREF color, UINT flags) {
  SelectGuard f(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, color);
  const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  const bool pictureCharacter =
      std::any_of(text.begin(), text.end(), [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; });
  // Uniscribe is only used for text centred on a single line, without an ellipsis, that holds a
  // high surrogate. If the analysis fails, the text goes to DrawTextW.
  if ((flags & centred) == centred && !(flags & DT_END_ELLIPSIS) && pictureCharacter) {
    // Uniscribe draws surrogate pairs (the copy buttons' emoji) where DrawTextW shows boxes;
    // everything else takes the quicker DrawTextW.
    SCRIPT_STRING_ANALYSIS ssa = nullptr;
    const int length = static_cast<int>(text.size());
    // length*3/2+16 is the glyph buffer size suggested for Uniscribe.
    if (SUCCEEDED(::ScriptStringAnalyse(dc, W(text), length, length * 3 / 2 + 16, -1, SSA_GLYPHS | SSA_FALLBACK, 0,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, &ssa))) {
      const SIZE* size = ::ScriptString_pSize(ssa);
      TEXTMETRICW tm{};
      ::GetTextMetricsW(dc, &tm);
      int width = size ? size->cx : 0;
      // Centred by hand: x from the width Uniscribe measured, y from the font height; ETO_CLIPPED
      // keeps the output inside rc.
      int x = rc.left + ((rc.right - rc.left) - width) / 2;
      int y = rc.top + ((rc.bottom - rc.top) - tm.tmHeight) / 2;
      ::ScriptStringOut(ssa, x, y, ETO_CLIPPED, &rc, 0, 0, FALSE);
      ::ScriptStringFree(&ssa);
      return;
    }
  }
  ::DrawTextW(dc, W(text), static_cast<int>(text.size()), &rc, flags | DT_NOPREFIX);
}

}  // namespace vantrel::forms
