#include "painting.h"

#include <usp10.h>

#include <algorithm>

#include "gdi_cache.h"
#include "vantrel/forms/style.h"
#include "vantrel/win32/wide.h"

namespace vantrel::forms {

using vantrel::win32::SelectGuard;
using vantrel::win32::W;

BufferedPaint::BufferedPaint(HDC target, const RECT& rc) : target_(target), rc_(rc) {
  mem_.reset(::CreateCompatibleDC(target));
  bmp_.reset(::CreateCompatibleBitmap(target, std::max<LONG>(1, rc.right - rc.left),
                                      std::max<LONG>(1, rc.bottom - rc.top)));
  old_ = ::SelectObject(mem_.get(), bmp_.get());
  ::SetWindowOrgEx(mem_.get(), rc.left, rc.top, nullptr);
}

BufferedPaint::~BufferedPaint() {
  ::BitBlt(target_, rc_.left, rc_.top, rc_.right - rc_.left, rc_.bottom - rc_.top, mem_.get(), rc_.left, rc_.top,
           SRCCOPY);
  ::SelectObject(mem_.get(), old_);
}

LRESULT FieldColours(HDC dc) {
  const StyleColors& c = TStyleManager::Colors();
  ::SetTextColor(dc, c.windowText);
  ::SetBkColor(dc, c.window);
  return reinterpret_cast<LRESULT>(SolidBrush(c.window));
}

void FillSolid(HDC dc, const RECT& rc, COLORREF color) { ::FillRect(dc, &rc, SolidBrush(color)); }

void FrameSolid(HDC dc, const RECT& rc, COLORREF color) { ::FrameRect(dc, &rc, SolidBrush(color)); }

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
  if ((flags & centred) == centred && !(flags & DT_END_ELLIPSIS) && !text.empty()) {
    // Uniscribe draws surrogate pairs (the copy buttons' emoji) where DrawTextW shows boxes.
    SCRIPT_STRING_ANALYSIS ssa = nullptr;
    const int length = static_cast<int>(text.size());
    if (SUCCEEDED(::ScriptStringAnalyse(dc, W(text), length, length * 3 / 2 + 16, -1, SSA_GLYPHS | SSA_FALLBACK, 0,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, &ssa))) {
      const SIZE* size = ::ScriptString_pSize(ssa);
      TEXTMETRICW tm{};
      ::GetTextMetricsW(dc, &tm);
      int width = size ? size->cx : 0;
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
