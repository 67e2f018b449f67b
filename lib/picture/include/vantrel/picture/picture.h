#pragma once
// TPicture: a picture loaded from a file, picked by the file's extension.
// TJPEGImage, TPngImage: the encoders of a capture.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/picture/bitmap.h"
#include "vantrel/picture/codecs.h"

namespace vantrel::picture {

enum class PictureKind {
  kEmpty,
  kBitmap,  // .bmp
  kJpeg,    // .jpg .jpeg
  kPng,     // .png
  kGif,     // .gif
  // Decoded by the Windows layer only.
  kIcon,         // .ico
  kMetafile,     // .wmf
  kEnhMetafile,  // .emf
  kTiff,         // .tif .tiff
};

// The extension of a file name without its dot, as written: the part after
// the last "." that follows the last "\", "/" or ":"; empty when there is none.
std::u16string_view ExtensionOf(std::u16string_view file_name);
// The kind registered for an extension (without dot), compared without regard
// to case; kEmpty when none is.
PictureKind KindForExtension(std::u16string_view extension);
// PictureError "Unknown picture file extension (.%s)".
[[noreturn]] void ThrowUnknownExtension(std::u16string_view extension);

class TPicture {
 public:
  // Decodes `data` with the class that the extension of `file_name` names.
  // On failure throws PictureError and keeps the earlier content.
  // Kinds that only the Windows layer decodes fail here with the
  // unknown-extension message.
  void LoadFromBytes(Bytes data, std::u16string_view file_name);

  // For the Windows layer: a picture that Windows decoded.
  void Assign(PictureKind kind, TBitmap pixels, std::vector<std::uint8_t> source);

  // The bytes that were loaded, unchanged, so the picture is written in its
  // own kind whatever the target name says; empty for an empty picture.
  std::vector<std::uint8_t> SaveToBytes() const { return source_; }

  PictureKind Kind() const { return kind_; }
  bool Empty() const { return kind_ == PictureKind::kEmpty; }
  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }
  const TBitmap& Bitmap() const { return bitmap_; }

 private:
  PictureKind kind_ = PictureKind::kEmpty;
  TBitmap bitmap_;
  std::vector<std::uint8_t> source_;
};

// A JPEG made from a bitmap (see EncodeJpeg).
class TJPEGImage {
 public:
  int CompressionQuality = 90;

  void Assign(const TBitmap& bitmap) { data_ = EncodeJpeg(bitmap, CompressionQuality); }
  bool Empty() const { return data_.empty(); }
  const std::vector<std::uint8_t>& SaveToBytes() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// A PNG made from a bitmap (see EncodePng).
class TPngImage {
 public:
  int CompressionLevel = 6;

  void Assign(const TBitmap& bitmap) { data_ = EncodePng(bitmap, CompressionLevel); }
  bool Empty() const { return data_.empty(); }
  const std::vector<std::uint8_t>& SaveToBytes() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace vantrel::picture
