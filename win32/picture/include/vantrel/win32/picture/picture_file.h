#pragma once
// Pictures from and to files on Windows: wide paths, and the kinds that only
// Windows itself decodes (ico, tif and tiff through the Windows Imaging
// Component; wmf and emf played through GDI). Everything else goes to the
// portable decoders of vantrel/picture.
//
// Every failure throws vantrel::picture::PictureError: reading and decoding
// failures in English, naming the reason; a file that cannot be created with
// the toolkit's "Cannot create file" text, the full path and the system's
// reason.
#include <cstdint>
#include <span>
#include <string>

#include "vantrel/picture/picture.h"
#include "vantrel/picture/thumbnail.h"

namespace vantrel::win32::picture {

// The file's bytes. PictureError "Cannot open file "<full path>". <reason>".
std::vector<std::uint8_t> ReadPictureFile(const std::u16string& path);

// TPicture's LoadFromFile: loads the file by its extension (without regard to
// case) into `picture`; on failure `picture` keeps what it held.
void LoadFromFile(vantrel::picture::TPicture& picture, const std::u16string& path);

// A thumbnail of the file (see vantrel::picture::MakeThumbnail); the
// Windows-decoded kinds are decoded full size and then reduced.
vantrel::picture::Thumbnail LoadThumbnailFromFile(
    const std::u16string& path, int box_width = vantrel::picture::kThumbnailWidth,
    int box_height = vantrel::picture::kThumbnailHeight);

// TPicture's SaveToFile: writes the picture's bytes in its own kind, whatever
// the name says; an empty picture writes nothing and does not fail.
void SaveToFile(const vantrel::picture::TPicture& picture, const std::u16string& path);

// Creates the file anew (CREATE_ALWAYS) with these bytes: for the encoders'
// output (TJPEGImage, TPngImage, EncodeBmp).
void SaveBytesToFile(const std::u16string& path, std::span<const std::uint8_t> bytes);

// The Windows decoders, from memory. `kind` is kIcon or kTiff (WIC), or
// kMetafile (placeable WMF) or kEnhMetafile (EMF), drawn on white at 96 dpi.
vantrel::picture::TBitmap DecodeWithWindows(vantrel::picture::Bytes data,
                                            vantrel::picture::PictureKind kind);

}  // namespace vantrel::win32::picture
