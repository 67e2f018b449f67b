#include "vantrel/gallery/naming.h"

#include <gtest/gtest.h>

#include <set>

namespace vantrel::gallery {
namespace {

TEST(FreeName, FirstFreeNumberFromOneBeforeTheExtension) {
  struct Case {
    const char16_t* name;
    std::set<std::u16string> taken;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"a.jpg", {}, u"a.jpg"},
      {u"a.jpg", {u"a.jpg"}, u"a_1.jpg"},
      {u"a.jpg", {u"a.jpg", u"a_1.jpg"}, u"a_2.jpg"},
      {u"a.jpg", {u"a.jpg", u"a_2.jpg"}, u"a_1.jpg"},  // a gap is filled, higher numbers don't matter
      {u"notes", {u"notes"}, u"notes_1"},
      {u"x.y.png", {u"x.y.png"}, u"x.y_1.png"},
      {u".png", {u".png"}, u"_1.png"},
      {u"圖片.JPG", {u"圖片.JPG", u"圖片_1.JPG"}, u"圖片_2.JPG"},
  };
  for (const Case& c : cases) {
    auto taken = [&](const std::u16string& n) { return c.taken.count(n) > 0; };
    EXPECT_EQ(FreeName(c.name, taken), c.expected) << std::string(c.name, c.name + 1);
  }
}

TEST(FreeName, CountsPastNine) {
  std::set<std::u16string> names{u"a.jpg"};
  for (int n = 1; n <= 11; ++n) {
    const std::string digits = std::to_string(n);
    names.insert(u"a_" + std::u16string(digits.begin(), digits.end()) + u".jpg");
  }
  EXPECT_EQ(FreeName(u"a.jpg", [&](const std::u16string& n) { return names.count(n) > 0; }), u"a_12.jpg");
}

TEST(ListedPicture, ExtensionLowerCasedThenCompared) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"a.jpg", true},    {u"A.JPG", true},    {u"b.Png", true},      {u"c.jpeg", true},  {u"d.BMP", true},
      {u"e.gif", true},    {u"f.webp", true},   {u"g.WebP", true},     {u"圖.JPG", true},  {u"x.y.png", true},
      {u"h.jpe", false},   {u"i.tif", false},   {u"j.ico", false},     {u"k.txt", false},  {u"noext", false},
      {u"l.jpg.txt", false}, {u"m.jpg ", false}, {u".jpg", true},      {u"n.", false},     {u"jpg", false},
  };
  for (const auto& [name, listed] : cases) EXPECT_EQ(IsListedPicture(name), listed) << std::string(name, name + 1);
}

TEST(CaptureKind, LowerCasedThenTrimmed) {
  struct Case {
    const char16_t* box;
    const char16_t* kind;
    CaptureFormat format;
  };
  const Case cases[] = {
      {u"jpg", u"jpg", CaptureFormat::kJpeg},    {u" PNG ", u"png", CaptureFormat::kPng},
      {u"Jpg", u"jpg", CaptureFormat::kJpeg},    {u"\tbmp\r\n", u"bmp", CaptureFormat::kBmp},
      {u"jpeg", u"jpeg", CaptureFormat::kNone},  {u"gif", u"gif", CaptureFormat::kNone},
      {u"", u"", CaptureFormat::kNone},          {u"   ", u"", CaptureFormat::kNone},
      {u"p ng", u"p ng", CaptureFormat::kNone},  {u".png", u".png", CaptureFormat::kNone},
  };
  for (const Case& c : cases) {
    const std::u16string kind = CaptureKind(c.box);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(FormatOfKind(kind), c.format);
  }
}

TEST(CaptureFileName, StampWithFixedWidthFields) {
  EXPECT_EQ(CaptureFileName({2025, 3, 1, 14, 5, 2, 7}, u"png"), u"Image_20250301_140502_007.png");
  EXPECT_EQ(CaptureFileName({2026, 12, 31, 23, 59, 59, 999}, u"jpeg"), u"Image_20261231_235959_999.jpeg");
  EXPECT_EQ(CaptureFileName({2025, 1, 2, 0, 0, 0, 0}, u""), u"Image_20250102_000000_000.");
}

TEST(CaptureDue, FifteenHundredMillisecondsInUnsigned32Bits) {
  const struct {
    std::uint32_t now, last;
    bool due;
  } cases[] = {
      {1500, 0, true},           {1499, 0, false},          {0, 0, false},  // the very first tick counts from 0
      {11000, 10000, false},     {11500, 10000, true},      {11499, 10000, false},
      {1000, 0xFFFFFF00u, false}, {1300, 0xFFFFFE00u, true},  // across the wrap
  };
  for (const auto& c : cases) EXPECT_EQ(CaptureDue(c.now, c.last), c.due) << c.now << " " << c.last;
}

}  // namespace
}  // namespace vantrel::gallery
