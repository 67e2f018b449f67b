/*
 * Tests UTF-8 round trips (including a surrogate pair), strict refusal of malformed sequences,
 * U+FFFD for a lone surrogate, and the portable case mapping and trimming.
 */
#include <gtest/gtest.h>

#include "vantrel/text/case.h"
#include "vantrel/text/utf.h"

using vantrel::text::DecodeUtf8;
using vantrel::text::EncodeUtf8;

TEST(Utf8, RoundTripsBmpAndSurrogatePairs) {
  const std::u16string text = u"abc 監聽剪貼 \U0001F4CB\r\n";
  auto bytes = EncodeUtf8(text);
  auto back = DecodeUtf8(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, text);
}

TEST(Utf8, RejectsMalformedSequences) {
  const char* bad[] = {
      "\x80",              // stray continuation
      "\xC0\xAF",          // overlong '/'
      "\xE0\x80\xAF",      // overlong
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xE6\x97",          // truncated
      "\xFF",
  };
  // Each input is a C string, so the decoder sees only the bytes before the terminating zero.
  for (const char* b : bad) EXPECT_FALSE(DecodeUtf8(b)) << "input " << ::testing::PrintToString(std::string(b));
}

TEST(Utf8, LoneSurrogateEncodesAsReplacement) {
  std::u16string s(1, char16_t(0xD800));
  EXPECT_EQ(EncodeUtf8(s), "\xEF\xBF\xBD");
}

TEST(Case, PortableUpperKeepsLengthAndMapsLetters) {
  // Only letters change, and the length stays the same, so "=..=" and the digits come through
  // untouched.
  EXPECT_EQ(vantrel::text::Upper(u"list_Edit01=..=äöü ωя"), u"LIST_EDIT01=..=ÄÖÜ ΩЯ");
  EXPECT_EQ(vantrel::text::Lower(u"PNG ÄΩЯ"), u"png äωя");
}

TEST(Case, TrimRemovesCodesUpToBlank) {
  EXPECT_EQ(vantrel::text::TrimControlAndBlank(u"\t \x01x y\r\n "), u"x y");
}
