// The harness checked against Wine itself, with windows of the test's own: a helper that
// silently does nothing would make the end-to-end tests pass or fail for the wrong reason.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <thread>

#include "harness/clipboard.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/handles.h"
#include "harness/image.h"

namespace {

using namespace vantrel::e2e;

OwnWindow TopWindow(const wchar_t* window_class, DWORD style = 0) {
    OwnWindow w(CreateWindowExW(WS_EX_TOPMOST, window_class, L"harness", WS_POPUP | WS_VISIBLE | WS_BORDER | style,
                                40, 40, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    SetForegroundWindow(w.get());
    WaitFor([] { return false; }, 200ms);  // let it paint
    return w;
}

bool Has(const std::vector<UINT>& formats, UINT f) {
    return std::find(formats.begin(), formats.end(), f) != formats.end();
}

TEST(HarnessClipboard, TextAndPictureRoundTrip) {
    const std::wstring text = L"甲乙\r\n\U0001F4CB end";
    ASSERT_TRUE(PutClipboardText(text));
    EXPECT_EQ(ClipboardText(), std::optional<std::wstring>(text));

    ASSERT_TRUE(PutClipboardPicture(4, 3, RGB(10, 20, 30)));
    const auto formats = ClipboardFormats();
    EXPECT_TRUE(Has(formats, CF_DIB));
    EXPECT_TRUE(Has(formats, CF_BITMAP));
    EXPECT_FALSE(Has(formats, CF_UNICODETEXT));
    EXPECT_EQ(ClipboardText(), std::nullopt);
}

TEST(HarnessClipboard, HoldKeepsOthersOutUntilReleased) {
    // Another thread stands for another program: the clipboard belongs to one window at a time.
    auto other_opens = [] {
        BOOL opened = FALSE;
        std::thread([&] {
            opened = OpenClipboard(nullptr);
            if (opened) CloseClipboard();
        }).join();
        return opened != 0;
    };
    {
        const ClipboardHold hold;
        ASSERT_TRUE(hold.holding());
        EXPECT_FALSE(other_opens());
    }
    EXPECT_TRUE(other_opens());
}

TEST(HarnessInput, TypesUnicodeIntoTheFocusedEdit) {
    const OwnWindow edit = TopWindow(L"EDIT", ES_MULTILINE);
    SetWindowTextW(edit.get(), L"");
    ASSERT_TRUE(FocusByClick(edit.get()));
    const std::wstring text = L"中文\U0001F4CB x";
    ASSERT_TRUE(TypeText(text));
    EXPECT_TRUE(WaitFor([&] { return WindowText(edit.get()) == text; }, 2s)) << Utf8(WindowText(edit.get()));
}

TEST(HarnessTabs, ReadsCaptionsAndChangesPageAsAUser) {
    InitCommonControls();
    const OwnWindow tab = TopWindow(WC_TABCONTROLW);
    const wchar_t* captions[] = {L"一", L"手動剪貼", L"三"};
    for (int i = 0; i < 3; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(captions[i]);
        SendMessageW(tab.get(), TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_EQ(TabCount(tab.get()), 3);
    EXPECT_EQ(TabCaption(tab.get(), 1), std::optional<std::wstring>(L"手動剪貼"));
    EXPECT_TRUE(SelectTabAsUser(tab.get(), 2));
    EXPECT_EQ(CurrentTab(tab.get()), 2);
}

TEST(HarnessScreen, CapturesWhatAWindowShows) {
    // A window painted in one colour: its centre must come back in that colour.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(200, 30, 60));
    wc.lpszClassName = L"HarnessRed";
    RegisterClassW(&wc);
    const OwnWindow red = TopWindow(L"HarnessRed");
    const Image shot = CaptureClient(red.get());
    ASSERT_GT(shot.width, 10);
    EXPECT_EQ(shot.At(shot.width / 2, shot.height / 2), 0xC81E3Cu);
    const auto png = EncodePng(shot);
    // Signature, and the IEND chunk whose CRC is the same in every PNG.
    ASSERT_GT(png.size(), 20u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(std::vector<std::uint8_t>(png.end() - 4, png.end()), (std::vector<std::uint8_t>{0xAE, 0x42, 0x60, 0x82}));
}

}  // namespace
