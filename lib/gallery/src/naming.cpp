#include "vantrel/gallery/naming.h"

#include <array>
#include <cstdio>

#include "vantrel/text/case.h"

namespace vantrel::gallery {

std::u16string_view ExtensionOfName(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view{} : name.substr(dot);
}

std::u16string_view StemOfName(std::u16string_view name) {
  return name.substr(0, name.size() - ExtensionOfName(name).size());
}

bool IsListedPicture(std::u16string_view name) {
  static constexpr std::array<std::u16string_view, 6> kListed{u".jpg", u".jpeg", u".png",
                                                              u".bmp", u".gif",  u".webp"};
  const std::u16string extension = text::Lower(ExtensionOfName(name));
  for (std::u16string_view listed : kListed)
    if (extension == listed) return true;
  return false;
}

std::u16string FreeName(std::u16string_view name, const std::function<bool(const std::u16string&)>& taken) {
  std::u16string candidate(name);
  if (!taken(candidate)) return candidate;
  const std::u16string_view stem = StemOfName(name);
  const std::u16string_view extension = ExtensionOfName(name);
  for (unsigned long long n = 1;; ++n) {
    const std::string digits = std::to_string(n);
    candidate.assign(stem);
    candidate += u'_';
    candidate.append(digits.begin(), digits.end());
    candidate += extension;
    if (!taken(candidate)) return candidate;
  }
}

std::u16string CaptureKind(std::u16string_view box_text) {
  const std::u16string lower = text::Lower(box_text);
  return std::u16string(text::TrimControlAndBlank(lower));
}

CaptureFormat FormatOfKind(std::u16string_view kind) {
  if (kind == u"jpg") return CaptureFormat::kJpeg;
  if (kind == u"png") return CaptureFormat::kPng;
  if (kind == u"bmp") return CaptureFormat::kBmp;
  return CaptureFormat::kNone;
}

std::u16string CaptureFileName(const LocalTime& t, std::u16string_view kind) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d_%03d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.millisecond);
  std::u16string name = u"Image_";
  for (const char* p = stamp; *p; ++p) name += static_cast<char16_t>(*p);
  name += u'.';
  name += kind;
  return name;
}

}  // namespace vantrel::gallery
