// The picture capture: the clipboard's picture written into PICTURE in the kind
// that the picture-format box names, then shown as the list's last thumbnail.
// A file is written whole or not at all (under a temporary name, then moved).
#include <windows.h>

#include <string>
#include <vector>

#include "Unit1.h"
#include "picture_folder.h"
#include "vantrel/gallery/naming.h"
#include "vantrel/picture/error.h"
#include "vantrel/picture/picture.h"
#include "vantrel/text/utf.h"
#include "vantrel/win32/clipboard.h"
#include "vantrel/win32/files.h"

namespace vantrel {

using namespace forms;

namespace {

// The clipboard's bitmap, with its palette when it has one, as 32-bit pixels;
// an empty bitmap when it has no width or no height.
picture::TBitmap ReadClipboardBitmap(HWND owner) {
  win32::OpenedClipboard clipboard(owner);
  auto* bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
  auto* palette = static_cast<HPALETTE>(::GetClipboardData(CF_PALETTE));
  if (!bitmap) throw Exception(u"Unsupported clipboard format");
  BITMAP info{};
  if (!::GetObjectW(bitmap, sizeof info, &info)) throw Exception(u"Unsupported clipboard format");
  const int width = info.bmWidth;
  const int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  if (width <= 0 || height <= 0) return {};
  // Before the pixels are asked for: a size beyond the limits is refused, not allocated.
  picture::CheckPictureSize(width, height);
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  BITMAPINFO bmi{{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
  win32::WindowDc screen(nullptr);
  HPALETTE previous = palette ? ::SelectPalette(screen.get(), palette, FALSE) : nullptr;
  if (palette) ::RealizePalette(screen.get());
  const int rows = ::GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(height), bgra.data(), &bmi, DIB_RGB_COLORS);
  if (palette) ::SelectPalette(screen.get(), previous, FALSE);
  if (rows != height) throw Exception(u"Unsupported clipboard format");
  return picture::BitmapFromDib32(bgra, width, height);
}

std::u16string CaptureName(std::u16string_view kind) {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  return gallery::CaptureFileName({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds}, kind);
}

void WriteWhole(const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
  win32::ReplaceFileAtomically(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

void TForm1::SaveImage() {
  const std::uint32_t now = ::GetTickCount();
  if (!gallery::CaptureDue(now, lastImageSaveTick)) return;
  lastImageSaveTick = now;

  const std::u16string folder = PictureFolder();
  if (!FolderExists(folder)) CreateFolderTree(folder);

  picture::TJPEGImage jpeg;
  jpeg.CompressionQuality = 90;
  picture::TPngImage png;
  png.CompressionLevel = 6;
  const std::u16string kind = gallery::CaptureKind(image_kind->Text());

  picture::TBitmap bitmap;
  try {
    bitmap = ReadClipboardBitmap(Handle());
  } catch (const Exception& e) {
    ShowMessage(e.Message() + u"(bmp SaveImage)");
    return;
  } catch (const picture::PictureError& e) {
    ShowMessage(e.Message() + u"(bmp SaveImage)");
    return;
  } catch (const std::exception& e) {
    // Any other failure of the read (memory for a huge picture) is the read's too.
    ShowMessage(MessageOf(e) + u"(bmp SaveImage)");
    return;
  }
  if (bitmap.Empty()) {
    ShowMessage(u"bmp Clipboard()選取錯誤!");
    return;
  }

  const std::u16string path = folder + u"\\" + CaptureName(kind);
  try {
    switch (gallery::FormatOfKind(kind)) {
      case gallery::CaptureFormat::kBmp:
        WriteWhole(path, picture::EncodeBmp(bitmap));
        break;
      case gallery::CaptureFormat::kJpeg:
        jpeg.Assign(bitmap);
        if (!jpeg.Empty()) WriteWhole(path, jpeg.SaveToBytes());
        break;
      case gallery::CaptureFormat::kPng:
        png.Assign(bitmap);
        if (!png.Empty()) WriteWhole(path, png.SaveToBytes());
        break;
      case gallery::CaptureFormat::kNone:
        break;
    }
  } catch (const picture::PictureError& e) {
    throw Exception(e.Message());  // the clipboard processing shows it
  }
  // The pixels are not needed by the rebuild, which may decode every picture.
  bitmap = picture::TBitmap();
  AddThumbnail(path);
  ReloadThumbnails();
  PageControl1->SetActivePage(TabSheet3);
}

}  // namespace vantrel
