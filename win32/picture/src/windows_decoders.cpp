// ico / tif / tiff through the Windows Imaging Component, wmf / emf through
// GDI playback.
#include <windows.h>
#include <wincodec.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "com.h"
#include "vantrel/picture/error.h"
#include "vantrel/win32/handles.h"
#include "vantrel/win32/picture/picture_file.h"

namespace vantrel::win32::picture {
namespace {

using vantrel::picture::Bytes;
using vantrel::picture::CheckPictureSize;
using vantrel::picture::PictureError;
using vantrel::picture::PictureKind;
using vantrel::picture::TBitmap;

[[noreturn]] void Fail(const char* kind, const std::string& reason) {
  throw PictureError(std::string("Cannot read ") + kind + " picture: " + reason);
}

void Check(HRESULT hr, const char* kind, const char* step) {
  if (FAILED(hr)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    Fail(kind, std::string(step) + " failed (" + code + ")");
  }
}

TBitmap DecodeWic(Bytes data, PictureKind kind) {
  const char* name = kind == PictureKind::kIcon ? "ICO" : "TIFF";
  if (data.empty()) Fail(name, "the file is empty");
  ComApartment apartment;
  ComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, factory.put_void()),
        name, "starting the Windows Imaging Component");
  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(stream.put()), name, "creating a stream");
  // WIC reads the buffer but takes a non-const pointer.
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size())),
        name, "reading the data");
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.put()))) {
    Fail(name, "the data is not a picture that Windows can read");
  }
  GUID container{};
  Check(decoder->GetContainerFormat(&container), name, "reading the format");
  const GUID& wanted = kind == PictureKind::kIcon ? GUID_ContainerFormatIco : GUID_ContainerFormatTiff;
  if (!IsEqualGUID(container, wanted)) Fail(name, kind == PictureKind::kIcon ? "not an icon file" : "not a TIFF file");

  UINT frames = 0;
  Check(decoder->GetFrameCount(&frames), name, "counting frames");
  if (frames == 0) Fail(name, "it holds no image");
  // An icon holds one picture per size: the largest shows best. A TIFF's
  // first page is the picture.
  UINT best = 0;
  UINT64 best_area = 0;
  for (UINT i = 0; i < (kind == PictureKind::kIcon ? frames : 1); ++i) {
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT w = 0, h = 0;
    if (FAILED(decoder->GetFrame(i, frame.put())) || FAILED(frame->GetSize(&w, &h))) continue;
    if (static_cast<UINT64>(w) * h > best_area) best = i, best_area = static_cast<UINT64>(w) * h;
  }
  ComPtr<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(best, frame.put()), name, "reading the image");
  UINT width = 0, height = 0;
  Check(frame->GetSize(&width, &height), name, "reading the size");
  CheckPictureSize(width, height);
  ComPtr<IWICFormatConverter> converter;
  Check(factory->CreateFormatConverter(converter.put()), name, "creating a converter");
  Check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom),
        name, "converting to 32-bit BGRA");
  TBitmap out = TBitmap::Uninitialized(static_cast<int>(width), static_cast<int>(height));
  if (out.Empty()) return out;
  Check(converter->CopyPixels(nullptr, static_cast<UINT>(out.Stride()),
                              static_cast<UINT>(out.Pixels().size()), out.Pixels().data()),
        name, "decoding the pixels");
  return out;
}

struct EnhMetafileTraits {
  using Handle = HENHMETAFILE;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { DeleteEnhMetaFile(h); }
};
using UniqueEnhMetafile = Unique<EnhMetafileTraits>;

std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t S16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

// Hundredths of a millimetre to pixels at 96 dpi.
long long PixelsOf(long long hundredths_mm) { return (hundredths_mm * 96 + 1270) / 2540; }

// Plays the metafile into a white 32-bit top-down DIB of width x height.
TBitmap Render(HENHMETAFILE metafile, long long width, long long height, const char* name) {
  CheckPictureSize(width, height);
  TBitmap out = TBitmap::Uninitialized(static_cast<int>(width), static_cast<int>(height));
  if (out.Empty()) return out;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = out.Width();
  info.bmiHeader.biHeight = -out.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!dib || !dc || bits == nullptr) Fail(name, "no memory to draw it");
  const HGDIOBJ old = SelectObject(dc.get(), dib.get());
  std::memset(bits, 0xFF, out.Pixels().size());
  const RECT area{0, 0, out.Width(), out.Height()};
  const BOOL played = PlayEnhMetaFile(dc.get(), metafile, &area);
  GdiFlush();
  SelectObject(dc.get(), old);
  if (!played) Fail(name, "Windows could not draw it");
  std::memcpy(out.Pixels().data(), bits, out.Pixels().size());
  // GDI leaves the fourth byte alone or clears it: the drawing is opaque.
  auto pixels = out.Pixels();
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return out;
}

TBitmap DecodeEmf(Bytes data) {
  // ENHMETAHEADER: record type 1, signature " EMF" at 40.
  if (data.size() < 88 || U32(data.data()) != EMR_HEADER || U32(data.data() + 40) != ENHMETA_SIGNATURE) {
    Fail("EMF", "not an enhanced metafile");
  }
  UniqueEnhMetafile metafile(SetEnhMetaFileBits(static_cast<UINT>(data.size()), data.data()));
  if (!metafile) Fail("EMF", "the metafile is damaged");
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(metafile.get(), sizeof header, &header);
  const long long w = PixelsOf(static_cast<long long>(header.rclFrame.right) - header.rclFrame.left);
  const long long h = PixelsOf(static_cast<long long>(header.rclFrame.bottom) - header.rclFrame.top);
  return Render(metafile.get(), w, h, "EMF");
}

TBitmap DecodeWmf(Bytes data) {
  // The placeable header in front of the metafile gives its size: 22 bytes,
  // key 0x9AC6CDD7, bounding box, units per inch.
  constexpr std::size_t kPlaceable = 22;
  if (data.size() < kPlaceable + 18 || U32(data.data()) != 0x9AC6CDD7u) {
    Fail("WMF", "not a placeable Windows metafile");
  }
  const long long left = S16(data.data() + 6), top = S16(data.data() + 8);
  const long long right = S16(data.data() + 10), bottom = S16(data.data() + 12);
  const long long inch = data[14] | (data[15] << 8);
  if (inch == 0) Fail("WMF", "the metafile gives no units per inch");
  const long long w = (std::llabs(right - left) * 96 + inch / 2) / inch;
  const long long h = (std::llabs(bottom - top) * 96 + inch / 2) / inch;
  METAFILEPICT picture{};
  picture.mm = MM_ANISOTROPIC;
  picture.xExt = static_cast<LONG>(w * 2540 / 96);
  picture.yExt = static_cast<LONG>(h * 2540 / 96);
  UniqueEnhMetafile metafile(SetWinMetaFileBits(static_cast<UINT>(data.size() - kPlaceable),
                                                data.data() + kPlaceable, nullptr, &picture));
  if (!metafile) Fail("WMF", "the metafile is damaged");
  return Render(metafile.get(), w, h, "WMF");
}

}  // namespace

TBitmap DecodeWithWindows(Bytes data, PictureKind kind) {
  switch (kind) {
    case PictureKind::kIcon:
    case PictureKind::kTiff: return DecodeWic(data, kind);
    case PictureKind::kMetafile: return DecodeWmf(data);
    case PictureKind::kEnhMetafile: return DecodeEmf(data);
    default: throw PictureError("Not a kind that Windows decodes here");
  }
}

}  // namespace vantrel::win32::picture
