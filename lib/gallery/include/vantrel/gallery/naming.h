#pragma once
// Names in the picture folder: which files the gallery lists, the free name a
// copied-in file gets, and what a capture is called and written as.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel::gallery {

// The part of a file name from its last "." on, the dot included; empty when
// the name holds no dot.
std::u16string_view ExtensionOfName(std::u16string_view name);
std::u16string_view StemOfName(std::u16string_view name);

// The folder's files that the list takes: the extension, lower-cased with the
// system's case mapping, is exactly ".jpg", ".jpeg", ".png", ".bmp", ".gif"
// or ".webp".
bool IsListedPicture(std::u16string_view name);

// The name under which a file called `name` is copied in: `name` itself when
// it is free, otherwise stem + "_" + n + extension with the first free n from 1.
std::u16string FreeName(std::u16string_view name, const std::function<bool(const std::u16string&)>& taken);

// The kind of a capture from the picture-format box: lower-cased, then every
// code unit <= U+0020 trimmed from both ends.
std::u16string CaptureKind(std::u16string_view box_text);

enum class CaptureFormat { kNone, kJpeg, kPng, kBmp };
// Only "jpg", "png" and "bmp", exactly, write a file.
CaptureFormat FormatOfKind(std::u16string_view kind);

struct LocalTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
// "Image_" + yyyymmdd_hhnnss_zzz + "." + kind.
std::u16string CaptureFileName(const LocalTime& time, std::u16string_view kind);

inline constexpr std::uint32_t kCaptureIntervalMs = 1500;
// A capture starts when 1500 ms or more have passed since the last one, the
// difference taken in unsigned 32 bits so that the tick count's wrap needs nothing.
constexpr bool CaptureDue(std::uint32_t now, std::uint32_t last) { return now - last >= kCaptureIntervalMs; }

}  // namespace vantrel::gallery
