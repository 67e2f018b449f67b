#pragma once
// Drawing helpers that the controls of the toolkit share.
#include <windows.h>

#include <string>

#include "vantrel/win32/handles.h"

namespace vantrel::forms {

// Draws into an off-screen bitmap and copies it to the target at the end, so nothing flickers.
class BufferedPaint {
 public:
  BufferedPaint(HDC target, const RECT& rc);
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;
  ~BufferedPaint();
  HDC dc() const { return mem_.get(); }

 private:
  HDC target_;
  RECT rc_;
  vantrel::win32::UniqueMemoryDc mem_;
  vantrel::win32::UniqueBitmap bmp_;
  HGDIOBJ old_;
};

// Paints a whole window (WM_PAINT) through a buffer.
template <typename PaintFn>
void PaintBuffered(HWND hwnd, PaintFn paint) {
  vantrel::win32::PaintDc pdc(hwnd);
  RECT client;
  ::GetClientRect(hwnd, &client);
  BufferedPaint buffer(pdc.get(), client);
  paint(buffer.dc(), client);
}

// The answer to WM_CTLCOLOR* for a text field: the style's field colours and brush.
LRESULT FieldColours(HDC dc);

void FillSolid(HDC dc, const RECT& rc, COLORREF color);
void FrameSolid(HDC dc, const RECT& rc, COLORREF color);
void DrawBevel(HDC dc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight);
// Text in a rectangle with DrawTextW's flags; centred single lines may hold picture characters.
void DrawCaption(HDC dc, const std::u16string& text, RECT rc, HFONT font, COLORREF color, UINT flags);

}  // namespace vantrel::forms
