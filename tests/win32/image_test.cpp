// The picture control: its drawing rule, what it paints from shared and reduced
// pixels, alpha, and a click whose handler destroys the control.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms_fixture.h"
#include "vantrel/forms/image.h"
#include "vantrel/forms/style.h"

namespace vantrel::forms::testing {
namespace {

using vantrel::picture::TBitmap;

// Derives from TImage with a null owner so a test can make one without a form, and makes the
// protected Paint callable from the tests.
struct Probe : TImage {
  Probe() : TImage(nullptr) {}
  using TImage::Paint;
};

// Pixels are 4 bytes each in B, G, R, A order, so the loop steps by 4 and writes one colour into
// every pixel; alpha defaults to fully opaque.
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
  // The negative height makes the DIB top-down, so row y starts at y * w in bits_ and At can index
  // it directly; 32 bits per pixel gives one uint32 per pixel.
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
  // GdiFlush makes batched GDI drawing reach the bits before they are read, and the mask drops the
  // top byte so only the colour is compared.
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

// A COLORREF holds 0x00BBGGRR; this reorders it to 0x00RRGGBB to match At, e.g. RGB(0xC0, 0x20,
// 0x10) gives 0xC02010.
unsigned Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Six hex digits, so a failing colour check prints a readable value such as C02010.
std::string Hex(unsigned v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%06X", v);
  return buffer;
}

TEST(ImagePlace, FollowsTheDrawingRule) {
  // Worked placements in the 150 x 120 box: 300 x 100 halves to 150 x 50, top (120 - 50) / 2 = 35;
  // 100 x 300 scales by 0.4 to 40 x 120, left 55; 160 x 140 at full width would be 131 high, so it
  // scales by 120 / 140 to 137 wide, left 6; own size centred puts 400 x 300 at (150 - 400) / 2 =
  // -125 and (120 - 300) / 2 = -90.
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
    // The 2 x 2 pixels differ from the size passed in, so the place can only come from w and h.
    image.SetPicture(Solid(2, 2, 0, 0, 0), c.w, c.h);
    const RECT r = image.PlaceIn(150, 120);
    EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.what << ": " << r.left << "," << r.top << "," << r.right << ","
                                            << r.bottom;
  }
  Probe empty;
  const RECT r = empty.PlaceIn(150, 120);
  EXPECT_TRUE(IsRectEmpty(&r)) << "no picture, nothing drawn";
}

// The picture is 300 x 100 and placed at 0,35 to 150,85, where its 150 x 50 kept pixels land one
// to one; rows 34 and 85, just outside, must show the style's face colour.
TEST(ImagePaint, AThumbnailsReducedPixelsFillTheirPlace) {
  const unsigned face = Rgb(TStyleManager::Colors().face);
  // A 300 x 100 picture whose kept pixels are the 150 x 50 it is drawn at.
  Probe image;
  image.Stretch = image.Proportional = image.Center = true;
  image.SetPicture(Solid(150, 50, 0x10, 0x20, 0xC0), 300, 100);
  Canvas canvas(150, 120);
  image.Paint(canvas.dc(), {0, 0, 150, 120});
  EXPECT_EQ(Hex(canvas.At(75, 60)), "C02010");
  EXPECT_EQ(Hex(canvas.At(0, 35)), "C02010");
  EXPECT_EQ(Hex(canvas.At(149, 84)), "C02010");
  EXPECT_EQ(canvas.At(75, 34), face) << "the background above";
  EXPECT_EQ(canvas.At(75, 85), face) << "the background below";
}

// Each pixel of Coordinates reads B = x, G = y, R = 0x4D, so canvas (99, 79) showing "4D4F63"
// proves the picture is drawn unscaled from its top left.
TEST(ImagePaint, TheViewersPictureAtItsOwnSizeFromTheTopLeftOrCentredAndCut) {
  {
    Probe image;
    image.AutoSize = true;
    image.SetPicture(Coordinates(1200, 900));
    EXPECT_EQ(image.Width(), 1200) << "AutoSize takes the picture's size";
    EXPECT_EQ(image.Height(), 900);
    Canvas canvas(100, 80);
    image.Paint(canvas.dc(), {0, 0, 100, 80});
    EXPECT_EQ(Hex(canvas.At(0, 0)), "4D0000");
    EXPECT_EQ(Hex(canvas.At(99, 79)), "4D4F63");
  }
  {
    // Centred and cut: the rows in the middle of the picture.
    Probe image;
    // A 200 x 200 picture centred in 100 x 80 starts at -50, -60, so canvas (0, 0) shows picture
    // (50, 60) as "4D3C32" and (99, 79) shows (149, 139) as "4D8B95".
    image.Center = true;
    image.SetPicture(Coordinates(200, 200));
    Canvas canvas(100, 80);
    image.Paint(canvas.dc(), {0, 0, 100, 80});
    EXPECT_EQ(Hex(canvas.At(0, 0)), "4D3C32");
    EXPECT_EQ(Hex(canvas.At(99, 79)), "4D8B95");
  }
}

TEST(ImagePaint, AlphaShowsTheBackgroundAndAClearedPictureNothing) {
  const unsigned face = Rgb(TStyleManager::Colors().face);
  Probe image;
  auto bmp = Solid(2, 1, 0x00, 0x00, 0xFF);
  // Only the first pixel becomes fully transparent; the second stays opaque red.
  bmp->Row(0)[3] = 0;
  image.SetPicture(bmp);
  Canvas canvas(4, 4);
  image.Paint(canvas.dc(), {0, 0, 4, 4});
  EXPECT_EQ(canvas.At(0, 0), face) << "alpha 0";
  EXPECT_EQ(Hex(canvas.At(1, 0)), "FF0000") << "alpha 255";
  // Painting again after clearing checks that the background alone covers where the picture was.
  image.ClearPicture();
  image.Paint(canvas.dc(), {0, 0, 4, 4});
  EXPECT_FALSE(image.HasPicture());
  EXPECT_EQ(canvas.At(1, 0), face);
}

// press always puts the button down at 10,10 and lets it up at the given point; a click with the
// wrong sender would add 100 and show at once.
TEST_F(FormsTest, ImageClickIsAPressAndReleaseOnItAndMayDestroyIt) {
  TImage* image = Make<TImage>(form, {10, 10, 50, 40});
  int clicks = 0;
  image->OnClick = [&](TObject* sender) { clicks += sender == image ? 1 : 100; };
  HWND h = image->Handle();
  auto press = [&](int x, int y) {
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  };
  press(20, 20);
  EXPECT_EQ(clicks, 1) << "a press and release on it";
  // A release at x = -5 lies outside the control, so no click may be counted.
  press(-5, 20);
  EXPECT_EQ(clicks, 1) << "released outside";
  ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_EQ(clicks, 1) << "a release without a press";
  image->SetFilePath(u"C:\\x\\PICTURE\\a.jpg");
  image->OnClick = [&](TObject* sender) {
    ++clicks;
    // The handler destroys the control it was called for; the checks below need the window gone
    // and the form left with no controls, without a crash.
    static_cast<TImage*>(sender)->Free();  // as a rebuild inside the click would
  };
  press(20, 20);
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(form->ControlCount(), 0);
}

}  // namespace
}  // namespace vantrel::forms::testing
