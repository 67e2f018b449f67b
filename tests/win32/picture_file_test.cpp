// The kinds that Windows decodes, with fixtures made here by hand or by GDI itself, and
// picture files by wide path.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vantrel/picture/codecs.h"
#include "vantrel/picture/error.h"
#include "vantrel/text/utf.h"
#include "vantrel/win32/picture/picture_file.h"
#include "vantrel/win32/wide.h"

namespace vantrel::win32::picture {
namespace {

using namespace vantrel::picture;
using Buffer = std::vector<std::uint8_t>;

// The PictureError text of `call`, or "" when it throws none.
std::string ErrorOf(const std::function<void()>& call) {
  // Only PictureError is caught; any other exception leaves the test.
  try {
    call();
  } catch (const PictureError& e) {
    return e.what();
  }
  return "";
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Packs the B, G, R, A bytes as 0xAARRGGBB, e.g. opaque red (B 0, G 0, R 255, A 255) gives
// 0xFFFF0000.
std::uint32_t PixelAt(const TBitmap& b, int x, int y) {
  const std::uint8_t* p = b.Row(y) + 4 * x;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Appends values little-endian and returns itself for chaining: U16(0x1234) adds 0x34 then 0x12.
struct Writer {
  Buffer bytes;
  Writer& U8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); return *this; }
  Writer& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8); }
  Writer& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Writer& Raw(const Buffer& b) { bytes.insert(bytes.end(), b.begin(), b.end()); return *this; }
};

// B = x * 40 and G = y * 40 wrap through the byte cast (x = 7 gives 280, stored as 24), and alpha
// alternates 128 and 255 like a checkerboard so alpha is compared too.
TBitmap Pattern(int w, int h) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = b.Row(y) + 4 * x;
      p[0] = static_cast<std::uint8_t>(x * 40), p[1] = static_cast<std::uint8_t>(y * 40);
      p[2] = 200, p[3] = (x + y) % 2 ? 255 : 128;
    }
  return b;
}

// An icon with a 4x4 32-bit DIB entry and an 8x8 PNG entry.
Buffer MakeIco(const TBitmap& small, const Buffer& png) {
  Writer dib;
  // A 40-byte BITMAPINFOHEADER: width 4, height 8 because an icon DIB's height counts the colour
  // rows and the AND mask together, one plane, 32 bits, the rest zero.
  dib.U32(40).U32(4).U32(8).U16(1).U16(32).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
  // Rows go bottom-up, as a DIB with positive height stores them.
  for (int y = 3; y >= 0; --y)
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 4; ++c) dib.U8(small.Row(y)[4 * x + c]);
  // Four pixels at one bit each pad to one 32-bit word per mask row.
  for (int y = 0; y < 4; ++y) dib.U32(0);  // AND mask rows, 32-bit aligned
  Writer ico;
  // Icon directory: reserved 0, type 1 for an icon, two entries.
  ico.U16(0).U16(1).U16(2);
  // The 6-byte directory header plus two 16-byte entries: the first image starts at 38.
  const std::uint32_t first = 6 + 2 * 16;
  // Entry: width, height, no palette, reserved, one plane, 32 bits, byte size and offset of the
  // DIB.
  ico.U8(4).U8(4).U8(0).U8(0).U16(1).U16(32).U32(static_cast<std::uint32_t>(dib.bytes.size())).U32(first);
  // The PNG entry's offset lies right after the DIB's bytes.
  ico.U8(8).U8(8).U8(0).U8(0).U16(1).U16(32).U32(static_cast<std::uint32_t>(png.size()))
      .U32(first + static_cast<std::uint32_t>(dib.bytes.size()));
  return ico.Raw(dib.bytes).Raw(png).bytes;
}

// Baseline TIFF: 3 x 2, 8-bit RGB, one uncompressed strip.
Buffer MakeTiff() {
  // RGB triples: row 0 red, green, blue; row 1 (10,20,30), (40,50,60), (70,80,90).
  const Buffer pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  Writer t;
  // The IFD follows the 8-byte header; its count, ten 12-byte entries and the next-IFD word give
  // bits_at = 8 + 2 + 120 + 4 = 134, and the three 16-bit sample sizes put the pixels at 140.
  const std::uint32_t entries = 10, ifd = 8, bits_at = ifd + 2 + entries * 12 + 4, data_at = bits_at + 6;
  // "II" marks little-endian byte order and 42 the TIFF signature.
  t.U8('I').U8('I').U16(42).U32(ifd).U16(entries);
  auto entry = [&](unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
    t.U16(tag).U16(type).U32(count).U32(value);
  };
  entry(256, 3, 1, 3);                  // width
  entry(257, 3, 1, 2);                  // height
  // Three 16-bit values take 6 bytes, more than the 4 an entry holds, so the entry points to them.
  entry(258, 3, 3, bits_at);            // bits per sample
  entry(259, 3, 1, 1);                  // no compression
  entry(262, 3, 1, 2);                  // RGB
  entry(273, 4, 1, data_at);            // strip offset
  entry(277, 3, 1, 3);                  // samples per pixel
  entry(278, 3, 1, 2);                  // rows per strip
  entry(279, 4, 1, static_cast<std::uint32_t>(pixels.size()));
  entry(284, 3, 1, 1);                  // chunky
  // A next-IFD offset of 0 ends the chain, then the sample sizes land at bits_at and the pixels at
  // data_at.
  t.U32(0).U16(8).U16(8).U16(8).Raw(pixels);
  return t.bytes;
}

// An enhanced metafile 1 x 0.5 inches: left half red, drawn by GDI itself.
Buffer MakeEmf() {
  HDC screen = GetDC(nullptr);
  const int px_w = GetDeviceCaps(screen, HORZRES), mm_w = GetDeviceCaps(screen, HORZSIZE);
  const int px_h = GetDeviceCaps(screen, VERTRES), mm_h = GetDeviceCaps(screen, VERTSIZE);
  ReleaseDC(nullptr, screen);
  // The frame is in hundredths of a millimetre: 2540 is one inch, 1270 half an inch.
  const RECT frame{0, 0, 2540, 1270};
  HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
  // Frame in device pixels of the reference (the screen).
  const int w = MulDiv(2540, px_w, mm_w * 100), h = MulDiv(1270, px_h, mm_h * 100);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT left{0, 0, w / 2, h};
  FillRect(dc, &left, red);
  DeleteObject(red);
  HENHMETAFILE emf = CloseEnhMetaFile(dc);
  // The first call returns the size needed, the second copies the bits.
  Buffer bytes(GetEnhMetaFileBits(emf, 0, nullptr));
  GetEnhMetaFileBits(emf, static_cast<UINT>(bytes.size()), bytes.data());
  DeleteEnhMetaFile(emf);
  return bytes;
}

// A placeable Windows metafile of 100 x 50 units at 96 a inch: left half red.
Buffer MakeWmf() {
  HDC dc = CreateMetaFileW(nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, 100, 50, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc, red);
  // The null pen leaves only the red fill, with no outline colour.
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 0, 0, 51, 51);
  SelectObject(dc, old);
  HMETAFILE wmf = CloseMetaFile(dc);
  DeleteObject(red);
  Buffer bits(GetMetaFileBitsEx(wmf, 0, nullptr));
  GetMetaFileBitsEx(wmf, static_cast<UINT>(bits.size()), bits.data());
  DeleteMetaFile(wmf);
  Writer header;
  // Placeable header: the placeable signature, handle 0, bounds 0,0 to 100,50, 96 units an inch,
  // reserved 0.
  header.U32(0x9AC6CDD7u).U16(0).U16(0).U16(0).U16(100).U16(50).U16(96).U32(0);
  unsigned checksum = 0;
  // The checksum is the XOR of the ten 16-bit words before it.
  for (int i = 0; i < 10; ++i) checksum ^= header.bytes[2 * i] | (header.bytes[2 * i + 1] << 8);
  header.U16(checksum);
  return header.Raw(bits).bytes;
}

// Packed by PixelAt, opaque pure red is 0xFFFF0000 and opaque white 0xFFFFFFFF.
bool Reddish(std::uint32_t bgra) { return (bgra & 0xFFFFFF) == 0xFF0000 && (bgra >> 24) == 255; }
bool White(std::uint32_t bgra) { return bgra == 0xFFFFFFFFu; }

std::u16string TempFolder() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  std::u16string folder = vantrel::win32::U16(base) + u"vantrel_picture_test\\";
  // The result is ignored, so a folder left from an earlier run is reused.
  CreateDirectoryW(vantrel::win32::W(folder), nullptr);
  return folder;
}


std::string Size(const TBitmap& b) { return std::to_string(b.Width()) + "x" + std::to_string(b.Height()); }

TEST(WindowsDecoders, AnIconGivesItsLargestEntryAsStored) {
  const TBitmap small = Pattern(4, 4);
  const TBitmap large = Pattern(8, 8);
  TBitmap b;
  // The 4 x 4 DIB entry and the 8 x 8 PNG entry carry different patterns, so the size and pixels
  // show which was taken.
  const std::string error = ErrorOf([&] { b = DecodeWithWindows(MakeIco(small, EncodePng(large, 6)), PictureKind::kIcon); });
  EXPECT_EQ(error, "") << "ico decodes";
  ASSERT_TRUE(b.Width() == 8 && b.Height() == 8) << "the largest entry is taken (" << Size(b) << ")";
  bool same = true;
  for (int y = 0; same && y < 8; ++y)
    for (int x = 0; x < 8; ++x) same = same && PixelAt(b, x, y) == PixelAt(large, x, y);
  EXPECT_TRUE(same) << "pixels and alpha as stored";
}

TEST(WindowsDecoders, ATiffGivesItsPixels) {
  TBitmap b;
  const std::string error = ErrorOf([&] { b = DecodeWithWindows(MakeTiff(), PictureKind::kTiff); });
  EXPECT_EQ(error, "") << "tif decodes";
  ASSERT_TRUE(b.Width() == 3 && b.Height() == 2) << Size(b);
  EXPECT_EQ(PixelAt(b, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(b, 1, 0), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(b, 2, 0), 0xFF0000FFu);
  // (10,20,30) as R, G, B packs to 0xFF0A141E, and (70,80,90) below to 0xFF46505A.
  EXPECT_EQ(PixelAt(b, 0, 1), 0xFF0A141Eu);
  EXPECT_EQ(PixelAt(b, 2, 1), 0xFF46505Au);
}

// GDI plays metafiles on white.
TEST(WindowsDecoders, MetafilesAreDrawnOnWhiteAtTheirSize) {
  struct Case {
    const char* what;
    Buffer bytes;
    PictureKind kind;
    int width, height, whiteX;
  };
  // One inch at 96 dpi is 96 pixels and half an inch 48; whiteX lies in the right half, past the
  // red left half, and (10, 20) inside it.
  const Case cases[] = {
      {"emf: 1 x 0.5 inch at 96 dpi", MakeEmf(), PictureKind::kEnhMetafile, 96, 48, 85},
      {"wmf: size from the placeable header", MakeWmf(), PictureKind::kMetafile, 100, 50, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap b;
    const std::string error = ErrorOf([&] { b = DecodeWithWindows(c.bytes, c.kind); });
    EXPECT_EQ(error, "");
    ASSERT_TRUE(b.Width() == c.width && b.Height() == c.height) << Size(b);
    EXPECT_TRUE(Reddish(PixelAt(b, 10, 20)) && White(PixelAt(b, c.whiteX, 20))) << "drawn on white";
  }
}

TEST(WindowsDecoders, DataOfAnotherKindAndDamagedDataFail) {
  const Buffer png = EncodePng(Pattern(8, 8), 6);
  const Buffer ico = MakeIco(Pattern(4, 4), png);
  // 40 bytes keep the 38-byte directory but only 2 bytes of the first image.
  const Buffer cut(ico.begin(), ico.begin() + 40);
  struct Case {
    const char* what;
    Buffer bytes;
    PictureKind kind;
    const char* error;
  };
  // Only part of each error text is checked, through Contains.
  const Case cases[] = {
      {"a PNG named .ico", png, PictureKind::kIcon, "not an icon file"},
      {"an icon named .tif", ico, PictureKind::kTiff, "not a TIFF file"},
      {"junk named .tif", Buffer(100, 0x41), PictureKind::kTiff, "Cannot read TIFF picture"},
      {"a PNG named .emf", png, PictureKind::kEnhMetafile, "not an enhanced metafile"},
      {"a PNG named .wmf", png, PictureKind::kMetafile, "not a placeable"},
      {"a truncated icon", cut, PictureKind::kIcon, "Cannot read ICO picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = ErrorOf([&] { DecodeWithWindows(c.bytes, c.kind); });
    EXPECT_TRUE(Contains(error, c.error)) << error;
  }
}

TEST(PictureFiles, ByWidePath) {
  const std::u16string folder = TempFolder();
  const Buffer png = EncodePng(Pattern(8, 8), 6);
  const Buffer ico = MakeIco(Pattern(4, 4), png);
  // The upper-case extension must still be taken as PNG, and the name holds non-ASCII characters
  // so the wide path is exercised.
  const std::u16string png_path = folder + u"\u5716\u7247.PNG";
  SaveBytesToFile(png_path, png);
  TPicture picture;
  std::string error = ErrorOf([&] { LoadFromFile(picture, png_path); });
  EXPECT_TRUE(error.empty() && picture.Kind() == PictureKind::kPng && picture.Width() == 8)
      << "a PNG loads by a Chinese wide path: " << error;
  // The copy's .jpg name differs from the loaded kind; the bytes written must equal the PNG
  // loaded.
  const std::u16string copy = folder + u"copy.jpg";  // the name does not change the kind
  SaveToFile(picture, copy);
  EXPECT_TRUE(ReadPictureFile(copy) == png) << "a save writes the loaded bytes, whatever the name says";

  const std::u16string ico_path = folder + u"app.Ico";
  SaveBytesToFile(ico_path, ico);
  error = ErrorOf([&] { LoadFromFile(picture, ico_path); });
  EXPECT_TRUE(error.empty() && picture.Kind() == PictureKind::kIcon && picture.Width() == 8)
      << "an icon loads from a file: " << error;
  Thumbnail t;
  error = ErrorOf([&] { t = LoadThumbnailFromFile(ico_path); });
  // The 8 x 8 icon's thumbnail pixels are 120 wide, so it is enlarged, and its place starts 15
  // from the left.
  EXPECT_TRUE(error.empty() && t.place == (FitRect{15, 0, 120, 120}) && t.pixels.Width() == 120)
      << "an icon's thumbnail: " << error;

  error = ErrorOf([&] { LoadFromFile(picture, folder + u"missing.png"); });
  EXPECT_TRUE(Contains(error, "Cannot open file \"") && Contains(error, "missing.png\". "))
      << "a missing file names the path and the reason: " << error;
  // The missing file's load failed, so the icon loaded before must still be there.
  EXPECT_EQ(picture.Kind(), PictureKind::kIcon) << "a failed load keeps the earlier picture";
  error = ErrorOf([&] { LoadFromFile(picture, folder + u"photo.WebP"); });
  EXPECT_EQ(error, "Unknown picture file extension (.WebP)");

  TPicture empty;
  const std::u16string nothing = folder + u"nothing.bmp";
  // Deleted first so that a file from an earlier run cannot stand in for one this save wrote.
  DeleteFileW(vantrel::win32::W(nothing));
  SaveToFile(empty, nothing);
  EXPECT_EQ(GetFileAttributesW(vantrel::win32::W(nothing)), INVALID_FILE_ATTRIBUTES) << "an empty picture writes nothing";
  // Neither folder exists, so the file cannot be created and the error must name it.
  error = ErrorOf([&] { SaveBytesToFile(folder + u"no\\such\\folder\\x.png", png); });
  EXPECT_TRUE(Contains(error, "Cannot create file") && Contains(error, "x.png"))
      << "a file that cannot be created names its path: " << error;
}

}  // namespace
}  // namespace vantrel::win32::picture
