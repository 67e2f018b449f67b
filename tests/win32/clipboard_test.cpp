// The clipboard class against the real clipboard: what a write leaves there, what a read
// takes, and the failure while another thread holds the clipboard open.
#include "vantrel/win32/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "vantrel/forms/exception.h"
#include "vantrel/win32/handles.h"
#include "vantrel/win32/keyboard.h"
#include "vantrel/win32/system_error.h"

namespace vantrel::win32 {
namespace {

// Owns the clipboard for a test. HWND_MESSAGE makes it a message-only window that is never shown,
// and it belongs to the thread that creates it, which is why the holder thread below makes its
// own.
HWND MessageWindow() {
  return ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// The clipboard must be open to enumerate it, so the guard is held for the whole loop;
// EnumClipboardFormats returns 0 after the last format, which ends the loop.
std::vector<UINT> Formats() {
  std::vector<UINT> formats;
  OpenedClipboard open(nullptr);
  for (UINT f = ::EnumClipboardFormats(0); f; f = ::EnumClipboardFormats(f)) formats.push_back(f);
  return formats;
}

// Puts raw bytes as one format, as another program might.
void PutRaw(UINT format, const void* data, std::size_t size) {
  // SetClipboardData needs a moveable block. The lock guard is a temporary, so the copy is
  // unlocked again before the clipboard takes the handle.
  UniqueGlobal block(::GlobalAlloc(GMEM_MOVEABLE, size));
  ASSERT_TRUE(block);
  std::memcpy(GlobalLockGuard(block.get()).get(), data, size);
  // An ASSERT in a void helper returns only from this helper, and the calling test goes on.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  // On success the system owns the block, so the unique handle lets go of it; otherwise block
  // still frees it.
  if (::SetClipboardData(format, block.get())) block.release();
  ::CloseClipboard();
}

// Members are built in declaration order, so owner exists before clipboard is built from its
// handle.
class ClipboardTest : public testing::Test {
 protected:
  UniqueWindow owner{MessageWindow()};
  Clipboard clipboard{owner.get()};
};

TEST_F(ClipboardTest, WriteLeavesOnlyUnicodeTextAndReadsBackUnchanged) {
  // Plain ASCII, mixed line ends with a tab and a trailing space, a surrogate pair, and the empty
  // text.
  const std::u16string texts[] = {u"abc", u"line one\r\nline two\n\tend ", u"中文 \U0001F4CB", u""};
  for (const std::u16string& text : texts) {
    // Each round starts with a DIB on the clipboard, so a write that failed to empty it first
    // would leave CF_DIB among the formats.
    PutRaw(CF_DIB, "0123456789abcdef0123456789abcdef0123456789", 42);
    clipboard.SetText(text);
    EXPECT_EQ(clipboard.Text(), text);
    for (UINT f : Formats())  // what Windows makes of Unicode text by itself is allowed
      EXPECT_TRUE(f == CF_UNICODETEXT || f == CF_TEXT || f == CF_OEMTEXT || f == CF_LOCALE) << "format " << f;
    EXPECT_TRUE(Clipboard::HasFormat(CF_UNICODETEXT)) << "an empty text is a text too";
  }
}

TEST_F(ClipboardTest, EmptyTextIsOneNulCodeUnit) {
  clipboard.SetText(u"");
  OpenedClipboard open(owner.get());
  HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(data, nullptr);
  // GlobalSize counts bytes, so 2 is room for one char16_t terminator; the block may be larger.
  EXPECT_GE(::GlobalSize(data), 2u);
  EXPECT_EQ(*static_cast<const char16_t*>(GlobalLockGuard(data).get()), u'\0');
}

TEST_F(ClipboardTest, ReadStopsAtTheFirstNulAndNeverPassesTheBlock) {
  // Six code units go on the clipboard: a, b, a NUL, c, d and the literal's own terminator; the
  // read must stop at the first NUL and give "ab".
  const char16_t with_nul[] = u"ab\0cd";
  PutRaw(CF_UNICODETEXT, with_nul, sizeof with_nul);
  EXPECT_EQ(clipboard.Text(), u"ab");
  // Four units and no terminator, so a read that only looks for a NUL would run past the block.
  const char16_t no_nul[] = {u'x', u'y', u'z', u'w'};
  PutRaw(CF_UNICODETEXT, no_nul, sizeof no_nul);
  std::size_t block_units = 0;
  {
    OpenedClipboard open(nullptr);
    // Read in its own scope, so the clipboard is closed again before Text() opens it.
    block_units = ::GlobalSize(::GetClipboardData(CF_UNICODETEXT)) / sizeof(char16_t);
  }
  const std::u16string got = clipboard.Text();
  // The system may cut such a block at its end; whatever comes back lies inside it.
  EXPECT_EQ(std::u16string(u"xyzw").substr(0, got.size()), got);
  EXPECT_GE(got.size(), 3u);
  EXPECT_LE(got.size(), block_units) << "read beyond the block";
}

TEST_F(ClipboardTest, NoTextReadsEmpty) {
  PutRaw(CF_DIB, "0123456789abcdef0123456789abcdef0123456789", 42);
  EXPECT_FALSE(Clipboard::HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(clipboard.Text(), u"");
}

// The holder opens the clipboard with its own window and keeps it open until release is set;
// waiting on opened makes the attempts below come only after that open.
TEST_F(ClipboardTest, HeldByAnotherThreadBothWaysFailWithTheSystemsReasonAndChangeNothing) {
  clipboard.SetText(u"before");
  std::promise<void> opened, release;
  std::thread holder([&] {
    UniqueWindow window(MessageWindow());
    const bool ok = ::OpenClipboard(window.get());
    opened.set_value();
    release.get_future().wait();
    // Only a successful open is closed.
    if (ok) ::CloseClipboard();
  });
  opened.get_future().wait();
  const std::u16string want = u"Cannot open clipboard: " + SystemMessage(ERROR_ACCESS_DENIED);
  // Round 0 reads, round 1 writes; each must throw forms::Exception, or ADD_FAILURE records that
  // the call went through.
  for (int write = 0; write < 2; ++write) {
    try {
      if (write) {
        clipboard.SetText(u"after");
      } else {
        (void)clipboard.Text();
      }
      ADD_FAILURE() << "no failure";
    } catch (const forms::Exception& e) {
      EXPECT_EQ(e.Message(), want);
    }
  }
  release.set_value();
  holder.join();
  // With the clipboard free again, the text from before is still there, so the failed write
  // changed nothing.
  EXPECT_EQ(clipboard.Text(), u"before");
}

TEST(UnicodeKeystrokes, TwoRecordsPerCodeUnitAndNothingToSendForNoText) {
  // a, CR and LF are one unit each and the emoji is a surrogate pair: 1 + 1 + 1 + 2 = 5 units, and
  // 5 × 2 = 10 records.
  EXPECT_EQ(UnicodeKeystrokes(u"a\r\n\U0001F4CB").Count(), 10u);  // five code units
  UnicodeKeystrokes none(u"");
  EXPECT_EQ(none.Count(), 0u);
  EXPECT_EQ(none.Send(), 0u);
}

}  // namespace
}  // namespace vantrel::win32
