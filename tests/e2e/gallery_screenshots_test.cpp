// Pictures of the picture page with its thumbnails, a thumbnail's popup menu and the viewer,
// in a light and a dark style, for people to look at; each is checked coarsely for the style.
#include <gtest/gtest.h>

#include <string>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/gallery.h"
#include "harness/image.h"
#include "harness/style.h"

namespace {

using namespace vantrel::e2e;

struct StyleCase {
    const char* style;
    const wchar_t* file_part;
    bool dark;
    friend void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.style; }
};

class GalleryScreenshots : public testing::TestWithParam<StyleCase> {};

// Mean brightness of the viewer's strip to the right of the picture: the scroll box's own colour.
double MarginBrightness(HWND viewer) {
    const Image client = CaptureClient(viewer);
    return MeanBrightness(client, RECT{client.width - 16, 4, client.width - 4, client.height - 4});
}

TEST_P(GalleryScreenshots, PageMenuAndViewer) {
    const auto& c = GetParam();
    const std::wstring part = c.file_part;
    App app({.ini = IniWithStyle(c.style),
             .pictures = {{L"sunset.jpg", JpegFile(320, 200, RGB(230, 120, 40))},
                          {L"diagram.png", PngFile(200, 200, RGB(40, 120, 220))},
                          {L"a rather long file name that ends in an ellipsis.bmp", BmpFile(120, 160, RGB(60, 180, 90))}}});
    ASSERT_TRUE(ShowPicturePage(app.window()));
    ASSERT_TRUE(WaitFor([&] { return Thumbnails(app.window()).size() == 3; }, 10s));
    SaveScreenshot(CaptureWindow(app.window()), L"gallery-" + part + L"-page");
    ExpectLook(app.window(), c.dark);

    const auto thumbs = Thumbnails(app.window());
    ASSERT_TRUE(Front(app.window()));
    ASSERT_TRUE(RightClickAt(thumbs[1].picture));
    ASSERT_NE(WaitPopupMenu(), nullptr);
    RECT around{};
    GetWindowRect(app.window(), &around);
    SaveScreenshot(CaptureScreen(around), L"gallery-" + part + L"-popup");
    ASSERT_TRUE(PressKeys({VK_ESCAPE}));
    ASSERT_TRUE(WaitFor([] { return WaitPopupMenu(0ms) == nullptr; }, 3s));
    // The menu's loop ends after its window: a click before that would only end the menu.
    WaitForInputIdle(app.process().handle(), 2000);

    ASSERT_TRUE(ClickThumbnail(app.window(), thumbs[0]));
    HWND viewer = WaitViewer(app.process());
    ASSERT_NE(viewer, nullptr);
    SaveScreenshot(CaptureWindow(viewer), L"gallery-" + part + L"-viewer");
    if (c.dark) {
        EXPECT_LE(MarginBrightness(viewer), 100) << "the viewer does not follow the dark style";
    } else {
        EXPECT_GE(MarginBrightness(viewer), 150);
    }
    ASSERT_TRUE(PressKeys({VK_ESCAPE}));
    EXPECT_TRUE(WaitViewerGone(app.process()));
}

INSTANTIATE_TEST_SUITE_P(Style, GalleryScreenshots,
                         testing::Values(StyleCase{"Windows10", L"Windows10", false},
                                         StyleCase{"Windows10 Dark", L"Windows10Dark", true}),
                         [](const auto& info) { return Utf8(info.param.file_part); });

}  // namespace
