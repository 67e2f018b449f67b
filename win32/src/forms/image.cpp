/*
 * TImage paints a shared 32-bit bitmap into its client area and turns a left press and release
 * inside it into OnClick. SetPicture stores the pixels and the picture size, drops any blended
 * copy made for earlier pixels, and asks for a repaint. Paint fills the parent's background, asks
 * PlaceIn where the picture goes and hands that rectangle to DrawPixels. Pictures with alpha go
 * through a premultiplied DIB section in a memory DC, which is made on first paint and freed by
 * ReleaseBlendedCopy; other pictures go straight to StretchDIBits. ShowContextMenu opens a popup
 * at the mouse, or at the control's centre when the menu was asked for from the keyboard.
 */
#include "vantrel/forms/image.h"

#include <windowsx.h>

#include <algorithm>

#include "vantrel/forms/popup_menu.h"
#include "vantrel/forms/style.h"
#include "vantrel/picture/thumbnail.h"

namespace vantrel::forms {

using vantrel::picture::TBitmap;

namespace {

// The negative height makes the DIB top-down, so memory starts with the top row; this lets
// DrawPixels pass a pointer to any row as the start of a shorter image.
BITMAPINFO TopDownInfo(int width, int rows) {
  return {{sizeof(BITMAPINFOHEADER), width, -rows, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
}

int RectWidth(const RECT& rc) { return rc.right - rc.left; }
int RectHeight(const RECT& rc) { return rc.bottom - rc.top; }

}  // namespace

TImage::TImage(TComponent* owner) : TControl(owner) {}

TImage::~TImage() { ReleaseBlendedCopy(); }

// The memory DC's own bitmap is put back before the section and the DC are destroyed, because a
// bitmap still selected into a DC cannot be deleted. Clearing premultiplyFailed_ lets the next
// picture try the copy again.
void TImage::ReleaseBlendedCopy() {
  if (premultipliedDc_ && premultipliedOld_) ::SelectObject(premultipliedDc_.get(), premultipliedOld_);
  premultipliedOld_ = nullptr;
  premultiplied_.reset();
  premultipliedDc_.reset();
  premultiplyFailed_ = false;
}

TControl::WindowSpec TImage::Spec() const {
  return {OwnWindowClass(L"VantrelImage"), WS_VISIBLE | WS_CLIPSIBLINGS};
}

// The size may differ from the bitmap's own size, and PlaceIn uses it; negative sizes become 0,
// and both sizes are 0 without pixels.
void TImage::SetPicture(std::shared_ptr<const TBitmap> pixels, int pictureWidth, int pictureHeight) {
  ReleaseBlendedCopy();
  pixels_ = std::move(pixels);
  pictureWidth_ = pixels_ ? std::max(pictureWidth, 0) : 0;
  pictureHeight_ = pixels_ ? std::max(pictureHeight, 0) : 0;
  hasAlpha_ = pixels_ && pixels_->HasAlpha();
  // AutoSize keeps the control's position and takes the given picture size.
  if (AutoSize && HasPicture()) SetBounds(Left(), Top(), pictureWidth_, pictureHeight_);
  // No erase is asked for, because Paint fills the background itself.
  if (Handle()) ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TImage::SetPicture(std::shared_ptr<const TBitmap> pixels) {
  int w = pixels ? pixels->Width() : 0;
  int h = pixels ? pixels->Height() : 0;
  SetPicture(std::move(pixels), w, h);
}

void TImage::ClearPicture() { SetPicture(nullptr, 0, 0); }

// Returns a rectangle relative to the box's top-left corner. Without Stretch the picture keeps its
// size; Stretch alone fills the box, even if the proportions change. With Center a larger picture
// gets a negative offset: 300 wide in a 200 box gives left -50, so the picture is cut evenly on
// both sides.
RECT TImage::PlaceIn(int boxWidth, int boxHeight) const {
  if (!HasPicture()) return {};
  int left = 0, top = 0, width = pictureWidth_, height = pictureHeight_;
  if (Stretch && Proportional) {
    vantrel::picture::FitRect fit = vantrel::picture::FitIntoBox(pictureWidth_, pictureHeight_, boxWidth, boxHeight);
    width = fit.width;
    height = fit.height;
  } else if (Stretch) {
    width = boxWidth;
    height = boxHeight;
  }
  if (Center) {
    left = (boxWidth - width) / 2;
    top = (boxHeight - height) / 2;
  }
  return {left, top, left + width, top + height};
}

LRESULT TImage::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETCURSOR:
      // Only crHandPoint is set here. Returning TRUE stops the default handling from setting the
      // class cursor again.
      if (LOWORD(lp) == HTCLIENT && Cursor == TCursor::crHandPoint) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second click is a click of its own
      // The capture makes the release come here even outside the control; pressed_ marks a press
      // that began on this control.
      pressed_ = true;
      ::SetCapture(Handle());
      return 0;
    case WM_CAPTURECHANGED:
      // When another window takes the capture, the pending click is dropped.
      pressed_ = false;
      break;
    case WM_LBUTTONUP: {
      // A release without a press of our own, for example one that began on another window, is
      // ignored.
      if (!pressed_) return 0;
      pressed_ = false;
      ::ReleaseCapture();
      RECT client;
      ::GetClientRect(Handle(), &client);
      POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // As with a button, releasing outside the client area cancels the click.
      if (!::PtInRect(&client, at) || !OnClick) return 0;
      // The handler may rebuild the list that holds this control: it runs from a copy.
      TNotifyEvent handler = OnClick;
      handler(this);
      return 0;
    }
    case WM_CONTEXTMENU:
      // lp holds screen coordinates, or -1,-1 when the menu was asked for from the keyboard.
      if (!PopupMenu) break;
      ShowContextMenu(*PopupMenu, *this, lp);
      return 0;
    default:
      break;
  }
  return TControl::WndProc(msg, wp, lp);
}

void TImage::Paint(HDC dc, const RECT& client) {
  // The background goes first, so that transparent pixels and the area around the picture show the
  // parent's background.
  if (Parent())
    Parent()->FillBackground(dc, client);
  else
    FillBackground(dc, client);
  if (!HasPicture()) return;
  RECT place = PlaceIn(RectWidth(client), RectHeight(client));
  ::OffsetRect(&place, client.left, client.top);
  if (RectWidth(place) <= 0 || RectHeight(place) <= 0) return;
  DrawPixels(dc, place, client);
}

void TImage::DrawPixels(HDC dc, const RECT& place, const RECT& client) {
  const TBitmap& bmp = *pixels_;
  RECT visible;
  if (!::IntersectRect(&visible, &place, &client)) return;
  // Source rectangle for the destination: at 1:1 only the visible part is
  // read (the viewer's picture can be far larger than its window).
  RECT src{0, 0, bmp.Width(), bmp.Height()};
  RECT dst = place;
  // Example: a 4000x3000 picture at 1:1, centred in an 800x600 client, is placed at
  // {-1600,-1200,2400,1800}; visible is the whole client and src becomes {1600,1200,2400,1800}. At
  // other scales the whole bitmap maps onto place and GDI clips it.
  if (RectWidth(place) == bmp.Width() && RectHeight(place) == bmp.Height()) {
    src = {visible.left - place.left, visible.top - place.top, visible.right - place.left,
           visible.bottom - place.top};
    dst = visible;
  }
  // Without memory for the blended copy, the picture is drawn opaque rather than not at all.
  if (HDC source = hasAlpha_ ? PremultipliedDc() : nullptr) {
    // AC_SRC_ALPHA uses each pixel's own alpha, and AlphaBlend then expects premultiplied colours,
    // which is why PremultipliedDc exists.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc, dst.left, dst.top, RectWidth(dst), RectHeight(dst), source, src.left, src.top, RectWidth(src),
                 RectHeight(src), blend);
    return;
  }
  // The rows of the source rectangle, as a top-down DIB of their own.
  BITMAPINFO bmi = TopDownInfo(bmp.Width(), RectHeight(src));
  // Because the DIB starts at row src.top, the source y passed to StretchDIBits is 0. HALFTONE
  // gives smoother scaling and needs the brush origin reset; both settings are restored, so the
  // caller's DC is left as it was.
  int oldMode = ::SetStretchBltMode(dc, HALFTONE);
  POINT oldOrigin;
  ::SetBrushOrgEx(dc, 0, 0, &oldOrigin);
  ::StretchDIBits(dc, dst.left, dst.top, RectWidth(dst), RectHeight(dst), src.left, 0, RectWidth(src), RectHeight(src),
                  bmp.Row(src.top), &bmi, DIB_RGB_COLORS, SRCCOPY);
  ::SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
  ::SetStretchBltMode(dc, oldMode);
}

HDC TImage::PremultipliedDc() {
  // A cached DC is returned as is. After a failed attempt null is returned for this picture, so a
  // failing allocation is not retried on every paint.
  if (premultipliedDc_ || premultiplyFailed_) return premultipliedDc_.get();
  premultiplyFailed_ = true;  // until it has worked
  const TBitmap& bmp = *pixels_;
  BITMAPINFO bmi = TopDownInfo(bmp.Width(), bmp.Height());
  void* bits = nullptr;
  vantrel::win32::UniqueBitmap section(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
  vantrel::win32::UniqueMemoryDc memory(::CreateCompatibleDC(nullptr));
  // On failure the wrappers free whatever part was created.
  if (!section || !memory || !bits) return nullptr;
  const std::uint8_t* from = bmp.Pixels().data();
  auto* to = static_cast<std::uint8_t*>(bits);
  const std::size_t bytes = bmp.Pixels().size();
  // The bytes are copied straight across, so the pixels must be tightly packed 32-bit rows of the
  // size the section was made with. Each colour is scaled by alpha/255 with rounding: 200 at alpha
  // 128 gives (25600+127)/255 = 100.
  for (std::size_t i = 0; i < bytes; i += 4) {
    const unsigned a = from[i + 3];
    to[i + 0] = static_cast<std::uint8_t>((from[i + 0] * a + 127) / 255);
    to[i + 1] = static_cast<std::uint8_t>((from[i + 1] * a + 127) / 255);
    to[i + 2] = static_cast<std::uint8_t>((from[i + 2] * a + 127) / 255);
    to[i + 3] = static_cast<std::uint8_t>(a);
  }
  // The previous bitmap is kept so that ReleaseBlendedCopy can select it back.
  premultipliedOld_ = ::SelectObject(memory.get(), section.get());
  premultiplied_ = std::move(section);
  premultipliedDc_ = std::move(memory);
  premultiplyFailed_ = false;
  return premultipliedDc_.get();
}

void ShowContextMenu(TPopupMenu& menu, TControl& source, LPARAM where) {
  POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (at.x == -1 && at.y == -1) {
    RECT rc;
    ::GetWindowRect(source.Handle(), &rc);
    // GetWindowRect gives screen coordinates, so the centre of the window is already where the
    // popup expects it.
    at = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  menu.Popup(&source, at);
}

}  // namespace vantrel::forms
