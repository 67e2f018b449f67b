/*
 * Maps a file name's extension to a picture kind and decodes raw bytes by that kind into a
 * TPicture. The TPicture keeps the decoded pixels together with a copy of the original bytes.
 * Extension matching ignores ASCII case. Only BMP, JPEG, PNG and GIF are decoded; every other kind
 * throws. FeedRows pushes a finished bitmap into a RowSink one row at a time.
 */
#include "vantrel/picture/picture.h"

#include <cstring>

#include "internal.h"
#include "vantrel/picture/error.h"

namespace vantrel::picture {

std::u16string_view ExtensionOf(std::u16string_view file_name) {
  // A dot before the last path or drive separator belongs to a directory, so "a.b/c" has no
  // extension, while "name." yields an empty one.
  const std::size_t separator = file_name.find_last_of(u"\\/:");
  const std::size_t dot = file_name.rfind(u'.');
  if (dot == std::u16string_view::npos ||
      (separator != std::u16string_view::npos && dot < separator)) {
    return {};
  }
  return file_name.substr(dot + 1);
}

PictureKind KindForExtension(std::u16string_view extension) {
  struct Entry {
    std::u16string_view extension;
    PictureKind kind;
  };
  static constexpr Entry kRegistered[] = {
      {u"bmp", PictureKind::kBitmap},      {u"jpg", PictureKind::kJpeg},
      {u"jpeg", PictureKind::kJpeg},       {u"png", PictureKind::kPng},
      {u"gif", PictureKind::kGif},         {u"ico", PictureKind::kIcon},
      {u"wmf", PictureKind::kMetafile},    {u"emf", PictureKind::kEnhMetafile},
      {u"tif", PictureKind::kTiff},        {u"tiff", PictureKind::kTiff},
  };
  // Only ASCII A to Z are lowered and the table is already lower case, so "JPG" and "Jpg" both
  // match "jpg".
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
  for (const Entry& entry : kRegistered) {
    if (entry.extension.size() != extension.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < extension.size() && same; ++i) {
      same = lower(extension[i]) == entry.extension[i];
    }
    if (same) return entry.kind;
  }
  return PictureKind::kEmpty;
}

void ThrowUnknownExtension(std::u16string_view extension) {
  throw PictureError(u"Unknown picture file extension (." + std::u16string(extension) + u")");
}

void TPicture::LoadFromBytes(Bytes data, std::u16string_view file_name) {
  const std::u16string_view extension = ExtensionOf(file_name);
  const PictureKind kind = KindForExtension(extension);
  TBitmap pixels;
  switch (kind) {
    case PictureKind::kBitmap: pixels = DecodeBmp(data); break;
    case PictureKind::kJpeg: pixels = DecodeJpeg(data); break;
    case PictureKind::kPng: pixels = DecodePng(data); break;
    case PictureKind::kGif: pixels = DecodeGif(data); break;
    // Icon, metafile and TIFF are registered kinds but have no decoder here, so they throw just
    // like unmatched extensions (kEmpty).
    default: ThrowUnknownExtension(extension);
  }
  Assign(kind, std::move(pixels), std::vector<std::uint8_t>(data.begin(), data.end()));
}

void TPicture::Assign(PictureKind kind, TBitmap pixels, std::vector<std::uint8_t> source) {
  kind_ = kind;
  bitmap_ = std::move(pixels);
  source_ = std::move(source);
}

namespace detail {

void FeedRows(const TBitmap& bitmap, RowSink& sink) {
  sink.Begin(bitmap.Width(), bitmap.Height());
  // Begin runs even for an empty bitmap so the sink still learns the zero size. Each RowBuffer
  // must hold at least Stride() bytes.
  if (bitmap.Empty()) return;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::memcpy(sink.RowBuffer(y), bitmap.Row(y), bitmap.Stride());
    sink.RowDone(y);
  }
}

}  // namespace detail
}  // namespace vantrel::picture
