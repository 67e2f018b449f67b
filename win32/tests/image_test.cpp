// Windows test program (run under Wine): the picture control's drawing rule,
// what it paints from shared pixels, and its click.
// Prints one line per check and "N passed, N failed" at the end.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "check.h"
#include "vantrel/forms/forms.h"
#include "vantrel/forms/image.h"
#include "vantrel/forms/style.h"

using namespace vantrel::forms;
using vantrel::picture::TBitmap;

namespace {

// Makes the protected Paint callable, so the test draws into its own canvas with no window and no
// owner.
struct Probe : TImage {
  Probe() : TImage(nullptr) {}
  using TImage::Paint;
};

// Every pixel gets the same four bytes in B, G, R, A order across the whole Pixels span.
std::shared_ptr<TBitmap> Solid(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a = 255) {
  auto bmp = std::make_shared<TBitmap>(w, h);
  auto px = bmp->Pixels();
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = b;
    px[i + 1] = g;
    px[i + 2] = r;
    px[i + 3] = a;
  }
  return bmp;
}

// Every pixel tells where it came from: B = x, G = y, R = 77.
std::shared_ptr<TBitmap> Coordinates(int w, int h) {
  // x and y are cut to one byte each, so a pixel is identified only while both stay below 256.
  auto bmp = std::make_shared<TBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = bmp->Row(y) + 4 * x;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 77;
      p[3] = 255;
    }
  return bmp;
}

// A w x h canvas to paint into, read back as 0x00RRGGBB.
class Canvas {
 public:
  // The negative height makes the DIB top-down, so bits_[y * w + x] is row y from the top, one
  // uint32 per pixel.
  Canvas(int w, int h) : w_(w) {
    BITMAPINFO bmi{};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bmp_ = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    dc_ = ::CreateCompatibleDC(nullptr);
    old_ = ::SelectObject(dc_, bmp_);
  }
  ~Canvas() {
    ::SelectObject(dc_, old_);
    ::DeleteDC(dc_);
    ::DeleteObject(bmp_);
  }
  HDC dc() const { return dc_; }
  // GdiFlush lets pending GDI drawing reach the bits before reading; the mask drops the top byte
  // of B, G, R, X memory, leaving 0x00RRGGBB.
  unsigned At(int x, int y) const {
    ::GdiFlush();
    return bits_[y * w_ + x] & 0xFFFFFFu;
  }

 private:
  int w_;
  HBITMAP bmp_;
  HDC dc_;
  HGDIOBJ old_;
  std::uint32_t* bits_ = nullptr;
};

// Reorders a COLORREF (0x00BBGGRR) into the canvas's 0x00RRGGBB so the two compare.
unsigned Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

std::string Hex(unsigned v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%06X", v);
  return buffer;
}

void DrawingRule() {
  // Wide fit: 300 x 100 scaled by 150/300 is 150 x 50, centred at (120 - 50) / 2 = 35, giving
  // 0,35,150,85. For 160 x 140, full width would give height 131 > 120, so the scale is 120/140,
  // width 137 and left (150 - 137) / 2 = 6. Own size centred: (150 - 400) / 2 = -125 and (120 -
  // 300) / 2 = -90.
  struct Case {
    const char* what;
    bool stretch, proportional, center;
    int w, h;
    RECT expected;
  };
  // Box 150 x 120, as a thumbnail's.
  const Case cases[] = {
      {"wide, fit and centred", true, true, true, 300, 100, {0, 35, 150, 85}},
      {"tall, fit and centred", true, true, true, 100, 300, {55, 0, 95, 120}},
      {"square, enlarged to the box's height", true, true, true, 10, 10, {15, 0, 135, 120}},
      {"1 x 1, enlarged", true, true, true, 1, 1, {15, 0, 135, 120}},
      {"wide but too high at full width: height wins", true, true, true, 160, 140, {6, 0, 143, 120}},
      {"fit, not centred, from the top left", true, true, false, 300, 100, {0, 0, 150, 50}},
      {"stretched without proportions fills the box", true, false, true, 300, 100, {0, 0, 150, 120}},
      {"own size from the top left (viewer)", false, false, false, 400, 300, {0, 0, 400, 300}},
      {"own size, centred, cut on both sides", false, false, true, 400, 300, {-125, -90, 275, 210}},
  };
  for (const Case& c : cases) {
    Probe image;
    image.Stretch = c.stretch;
    image.Proportional = c.proportional;
    image.Center = c.center;
    // The pixels are 2 x 2 in every case; c.w and c.h are the picture's size for placement, so the
    // expected rectangle depends on them alone.
    image.SetPicture(Solid(2, 2, 0, 0, 0), c.w, c.h);
    RECT r = image.PlaceIn(150, 120);
    Expect(EqualRect(&r, &c.expected), std::string("place: ") + c.what + " -> " + std::to_string(r.left) + "," +
                                           std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                                           std::to_string(r.bottom));
  }
  // With no picture PlaceIn gives an empty rectangle.
  Probe empty;
  RECT r = empty.PlaceIn(150, 120);
  Expect(IsRectEmpty(&r), "place: no picture, nothing drawn");
}

void Painting() {
  // Background checks compare against the current style's face colour, read once here.
  const unsigned face = Rgb(TStyleManager::Colors().face);
  {
    // A thumbnail: a 300 x 100 picture whose kept pixels are the 150 x 50 it is drawn at.
    Probe image;
    image.Stretch = image.Proportional = image.Center = true;
    // The 300 x 100 size places the picture at 0,35 to 150,85 in the 150 x 120 box, where the 150
    // x 50 kept pixels map one to one; so 0,35 and 149,84 fall inside and 75,34 and 75,85 just
    // outside.
    image.SetPicture(Solid(150, 50, 0x10, 0x20, 0xC0), 300, 100);
    Canvas canvas(150, 120);
    image.Paint(canvas.dc(), {0, 0, 150, 120});
    Expect(canvas.At(75, 60) == 0xC02010, "thumbnail: the reduced pixels fill their place: " + Hex(canvas.At(75, 60)));
    Expect(canvas.At(0, 35) == 0xC02010 && canvas.At(149, 84) == 0xC02010, "thumbnail: its place's corners");
    Expect(canvas.At(75, 34) == face && canvas.At(75, 85) == face, "thumbnail: the background above and below");
  }
  {
    // The viewer: a picture far larger than the window, at its own size from the top left.
    Probe image;
    image.AutoSize = true;
    image.SetPicture(Coordinates(1200, 900));
    Expect(image.Width() == 1200 && image.Height() == 900, "viewer: AutoSize takes the picture's size");
    Canvas canvas(100, 80);
    image.Paint(canvas.dc(), {0, 0, 100, 80});
    // At 0,0 the pixel is R 77, G 0, B 0; at 99,79 it reads G 79 and B 99, the same pixel of the
    // picture, so nothing was scaled.
    Expect(canvas.At(0, 0) == 0x4D0000 && canvas.At(99, 79) == 0x4D4F63,
           "viewer: pixels 1:1 from the top left: " + Hex(canvas.At(0, 0)) + " " + Hex(canvas.At(99, 79)));
  }
  {
    // Centred and cut: the visible window of rows in the middle of the picture.
    Probe image;
    image.Center = true;
    image.SetPicture(Coordinates(200, 200));
    Canvas canvas(100, 80);
    image.Paint(canvas.dc(), {0, 0, 100, 80});
    // The 200 x 200 picture centred in 100 x 80 starts at (200 - 100) / 2 = 50 and (200 - 80) / 2
    // = 60, so 0,0 reads B 50, G 60 and 99,79 reads B 149, G 139.
    Expect(canvas.At(0, 0) == 0x4D3C32 && canvas.At(99, 79) == 0x4D8B95,
           "centred, cut: the middle of the picture: " + Hex(canvas.At(0, 0)) + " " + Hex(canvas.At(99, 79)));
  }
  {
    // Alpha: a transparent pixel shows the background, an opaque one its colour.
    Probe image;
    auto bmp = Solid(2, 1, 0x00, 0x00, 0xFF);
    // Only the first pixel's alpha (byte 3 of row 0) becomes 0; the second stays opaque.
    bmp->Row(0)[3] = 0;
    image.SetPicture(bmp);
    Canvas canvas(4, 4);
    image.Paint(canvas.dc(), {0, 0, 4, 4});
    Expect(canvas.At(0, 0) == face, "alpha 0 shows the background: " + Hex(canvas.At(0, 0)));
    Expect(canvas.At(1, 0) == 0xFF0000, "alpha 255 shows the pixel: " + Hex(canvas.At(1, 0)));
  }
  {
    Probe image;
    image.SetPicture(Solid(4, 4, 0, 0, 0xFF));
    image.ClearPicture();
    Canvas canvas(4, 4);
    image.Paint(canvas.dc(), {0, 0, 4, 4});
    Expect(!image.HasPicture() && canvas.At(2, 2) == face, "a cleared picture paints the background alone");
  }
}

void Clicks() {
  // Clicks go through a real form and window handle, unlike the window-less checks above.
  TForm form(nullptr, L"VantrelImageTest", 200, 200);
  TImage* image = TComponent::Make<TImage>(&form);
  image->SetBounds(10, 10, 50, 40);
  image->SetParent(&form);
  int clicks = 0;
  // A sender other than the image would add 100, so a wrong sender shows up in the count.
  image->OnClick = [&](TObject* sender) { clicks += sender == image ? 1 : 100; };
  HWND h = image->Handle();
  // The press always goes down at 10,10 inside the control and comes up at x,y; only a release
  // inside the control counts as a click.
  auto press = [&](int x, int y) {
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  };
  press(20, 20);
  Expect(clicks == 1, "a press and release on it is one click");
  press(-5, 20);
  Expect(clicks == 1, "released outside: no click");
  ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  Expect(clicks == 1, "a release without a press: no click");
  image->SetFilePath(u"C:\\x\\PICTURE\\a.jpg");
  image->OnClick = [&](TObject* sender) {
    ++clicks;
    static_cast<TImage*>(sender)->Free();  // as a rebuild inside the click would
  };
  // The handler frees the control inside its own click; the check expects clicks at 2, the window
  // destroyed and the form without controls once the message returns.
  press(20, 20);
  Expect(clicks == 2 && !::IsWindow(h) && form.ControlCount() == 0, "a click whose handler destroys the control");
}

}  // namespace

// Runs the three groups in order; the exit code is 0 only when no check failed.
int main() {
  DrawingRule();
  Painting();
  Clicks();
  return ChecksSummary();
}
