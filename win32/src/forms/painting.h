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

// The answer to WM_CTLCOLOR*: the colours of the text and its background, and the background's brush.
LRESULT ControlColours(HDC dc, COLORREF text, COLORREF background);
// ... for a text field: the style's field colours.
LRESULT FieldColours(HDC dc);

// A box (button, tab, panel) in the style's border kind: filled, framed in `border`, with
// `outside` in the corners that a rounded frame leaves; a raised one is bevelled, and sunk
// while pressed.
struct BoxLook {
  COLORREF fill;
  COLORREF border;
  COLORREF outside;
};
void DrawBox(HDC dc, const RECT& rc, const BoxLook& look, bool pressed = false);

// System scroll bars (and what else Windows draws in its theme) dark in a dark style, on the
// Windows 10 versions that have a dark theme; elsewhere the call changes nothing.
void FollowDarkMode(HWND window);

void FillSolid(HDC dc, const RECT& rc, COLORREF color);
void FrameSolid(HDC dc, const RECT& rc, COLORREF color);
void DrawBevel(HDC dc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight);
// Text in a rectangle with DrawTextW's flags; centred single lines may hold picture characters.
void DrawCaption(HDC dc, const std::u16string& text, RECT rc, HFONT font, COLORREF color, UINT flags);

}  // namespace vantrel::forms
