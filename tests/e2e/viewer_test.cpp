// The picture viewer: opened by a click on a thumbnail, sized to the picture, closed every
// way a user closes it, and its save as.
#include <gtest/gtest.h>

#include <string>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/file_dialog.h"
#include "harness/files.h"
#include "harness/gallery.h"
#include "harness/image.h"
#include "harness/pictures.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

TEST(Viewer, Explore) {
    App app({.ini = IniWithStyle("Windows10"), .pictures = {{L"pic.png", PngFile(300, 200, RGB(200, 40, 40))}}});
    ASSERT_TRUE(ShowPicturePage(app.window()));
    ASSERT_TRUE(WaitThumbnailNames(app.window(), {L"pic.png"}));
    auto thumbs = Thumbnails(app.window());
    ASSERT_TRUE(ClickThumbnail(app.window(), thumbs[0]));
    HWND viewer = WaitViewer(app.process());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(ClientSize(viewer), (Place{0, 0, 340, 240}));
    EXPECT_EQ(Utf8(WindowText(viewer)), "pic.png");
    EXPECT_FALSE(StaysOnTop(app.window()));
    SaveScreenshot(CaptureScreen(), L"explore-viewer");
    PostMessageW(viewer, WM_COMMAND, ids::kViewerR1, 0);
    HWND dialog = WaitFileDialog(app.process());
    ASSERT_NE(dialog, nullptr);
    SaveScreenshot(CaptureScreen(), L"explore-save");
    EXPECT_EQ(Utf8(FileNameField(dialog)), "pic");
    for (auto& t : SelectedComboTexts(dialog)) std::printf("combo: %s\n", Utf8(t).c_str());
    for (auto& t : FileTypeEntries(dialog)) std::printf("type: %s\n", Utf8(t).c_str());
    std::printf("title: %s\n", Utf8(WindowText(dialog)).c_str());
    ASSERT_TRUE(SelectFileType(dialog, 1));
    Sleep(300);
    ASSERT_TRUE(ChooseInFileDialog(dialog, (app.folder().dir() / L"out.png").wstring()));
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(app.folder().dir() / L"out.png").has_value(); }, 5s));
    SaveScreenshot(CaptureScreen(), L"explore-after");
    for (auto& b : MessageBoxesOf(app.process().pid())) std::printf("box: %s | %s\n", Utf8(b.caption).c_str(), Utf8(b.text).c_str());
    for (auto& n : FileNames(app.folder().dir())) std::printf("file: %s\n", Utf8(n).c_str());
    EXPECT_TRUE(ReadBytes(app.folder().dir() / L"out.png") == ReadBytes(app.folder().dir() / L"PICTURE" / L"pic.png"));
    ASSERT_TRUE(Front(viewer));
    ASSERT_TRUE(PressKeys({VK_ESCAPE}));
    EXPECT_TRUE(WaitViewerGone(app.process()));
    EXPECT_TRUE(WaitFor([&] { return StaysOnTop(app.window()); }, 2s));
}

}  // namespace
