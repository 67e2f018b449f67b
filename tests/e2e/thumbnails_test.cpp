// The picture page's thumbnail list as the user sees it after a start: which
// files of PICTURE are listed, in what order, where each thumbnail stands, what
// it shows, and the message of a file that no picture class reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/image.h"
#include "harness/pictures.h"
#include "harness/started.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;
namespace fs = std::filesystem;

// Where a control stands in the scroll box's content (its client area, not scrolled).
POINT InScrollBox(HWND control, HWND box) {
    RECT r{};
    GetWindowRect(control, &r);
    POINT p{r.left, r.top};
    ScreenToClient(box, &p);
    return p;
}

// Nine files go in. `notes.txt`, `f.jpe` and `noextension` are expected to be left out of the
// list. `c.webp` and `huge.png` are expected to be listed but fail to load. The other four are
// expected to become thumbnails.
TEST(Thumbnails, ListedKindsInListingOrderWithoutGapsAndTheUnreadableOnesTold) {
    const Picture wide = Quadrants(320, 240, kOpaqueQuadrants);
    const Picture tall = Quadrants(90, 300, kOpaqueQuadrants);
    AppFiles files{.ini = IniWithStyle("Windows10")};
    files.pictures = {
        {L"A.JPG", EncodeWithWic(wide, L"jpg")},     {L"b.Png", EncodeWithWic(tall, L"png")},
        {L"c.webp", "RIFF\x10\0\0\0WEBPVP8 "},      {L"d.bmp", EncodeWithWic(wide, L"bmp")},
        {L"e.gif", EncodeWithWic(tall, L"gif")},     {L"notes.txt", "not a picture"},
        {L"f.jpe", EncodeWithWic(wide, L"jpg")},     {L"noextension", EncodeWithWic(wide, L"png")},
        {L"huge.png", EncodeWithWic(Quadrants(30001, 2, kOpaqueQuadrants), L"png")},  // beyond the size limits
    };
    // Every encoding must have produced bytes. Otherwise a file meant to load would fail for the
    // wrong reason and shift the counts below.
    for (const auto& [name, bytes] : files.pictures) ASSERT_FALSE(bytes.empty()) << Utf8(name);
    // A sub-folder named like a picture is no picture.
    StartedWithBoxes app(files, [](const fs::path& dir) { fs::create_directories(dir / L"PICTURE" / L"x.jpg"); });
    ASSERT_NE(app.window(), nullptr);
    const fs::path folder = app.folder().dir() / L"PICTURE";
    std::vector<std::wstring> order;
    // Walks the folder's own listing order, since both the messages and the thumbnails follow it
    // rather than the order files were written in.
    for (const std::wstring& name : FolderListing(folder))
        if (name != L"notes.txt" && name != L"f.jpe" && name != L"noextension") order.push_back(name);
    // Six names remain. A listed `x.jpg` sub-folder would make seven and stop the test here.
    ASSERT_EQ(order.size(), 6u);
    // One message for each file that does not load, in listing order: the extension without
    // a picture class named; for the picture beyond the limits, the decoder's reason.
    const std::map<std::wstring, std::wstring> failing = {{L"c.webp", L"Unknown picture file extension (.webp)"},
                                                          {L"huge.png", L""}};
    std::vector<std::wstring> told;
    for (const std::wstring& name : order)
        if (failing.count(name)) told.push_back(L"載入失敗：\n" + (folder / name).wstring() + L"\n" + failing.at(name));
    ASSERT_EQ(app.boxes().size(), told.size());
    for (size_t i = 0; i < told.size(); ++i) {
        const std::wstring& box = app.boxes()[i];
        // Compares just the expected prefix, converted to UTF-8 so that a mismatch prints
        // readably.
        EXPECT_EQ(Utf8(box.substr(0, told[i].size())), Utf8(told[i]));
        // `rfind` finds the newline before the reason. The box must be longer than everything up
        // to it, so an empty reason fails.
        EXPECT_GT(box.size(), told[i].rfind(L'\n') + 1) << "a reason is given";
    }
    ControlMap controls(app.window());
    HWND box = controls.Find(ids::kScrollBox1);
    ASSERT_NE(box, nullptr);
    // Counts loaded thumbnails only. Control ids are numbered by this count, not by listing
    // position, so a failed file uses up no id.
    int shown = 0;
    for (const std::wstring& name : order) {
        if (failing.count(name)) continue;
        SCOPED_TRACE(Utf8(name));
        HWND image = controls.Find(ids::ThumbImage(shown));
        HWND label = controls.Find(ids::ThumbLabel(shown));
        ASSERT_TRUE(image && label) << "thumbnail " << shown;
        EXPECT_EQ(WindowText(label), name);
        // The image and its label must share one panel, whose position is then checked.
        EXPECT_EQ(GetParent(image), GetParent(label));
        const POINT panel = InScrollBox(GetParent(image), box);
        EXPECT_EQ(panel.x, 10);
        // Panels step down by 160 from a 10-pixel margin. With `c.webp` skipped, the four loaded
        // files stand at 10, 170, 330 and 490.
        EXPECT_EQ(panel.y, 10 + 160 * shown) << "no gap where a file failed";
        // Read as x, y, width, height inside the panel. This gives a 150 × 120 picture box under a
        // 160-wide label at y 128.
        EXPECT_EQ(PlaceInParent(image), (Place{10, 5, 150, 120}));
        EXPECT_EQ(PlaceInParent(label), (Place{5, 128, 160, 20}));
        ++shown;
    }
    // Six listed files minus the two failing ones leaves four. There must be no fifth image
    // control.
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(controls.Find(ids::ThumbImage(4)), nullptr);
}

TEST(Thumbnails, EachShowsItsPictureFittedAndCentredInItsBox) {
    // 320 x 240 is drawn 150 x 112 from (0, 4); 90 x 300 is drawn 36 x 120 from (57, 0).
    const Picture wide = Quadrants(320, 240, kOpaqueQuadrants);
    const Picture tall = Quadrants(90, 300, kOpaqueQuadrants);
    App app({.ini = IniWithStyle("Windows10"),
             .pictures = {{L"wide.png", EncodeWithWic(wide, L"png")}, {L"tall.png", EncodeWithWic(tall, L"png")}}});
    ControlMap controls(app.window());
    HWND tab = controls.Find(ids::kPageControl1);
    // Switches to the tab at index 2 the way a user would, so the thumbnails are on screen for the
    // screen capture below.
    ASSERT_TRUE(SelectTabAsUser(tab, 2));
    CaptureWindow(app.window());  // fronted and painted
    for (int i = 0; i < 2; ++i) {
        HWND image = controls.Find(ids::ThumbImage(i));
        ASSERT_NE(image, nullptr);
        const bool isWide = WindowText(controls.Find(ids::ThumbLabel(i))) == L"wide.png";
        SCOPED_TRACE(isWide ? "wide" : "tall");
        const RECT drawn = isWide ? RECT{0, 4, 150, 116} : RECT{57, 0, 93, 120};
        RECT place{};
        GetWindowRect(image, &place);
        // Grabs the screen pixels under the image control, so the window must already be in front
        // and painted.
        const Image shot = CaptureScreen(place);
        ASSERT_EQ(shot.width, 150);
        // The wide picture is drawn at {0, 4, 150, 116}, giving midX 75 and midY 60, so the sample
        // points are x 37 and 112, y 32 and 88. The tall one at {57, 0, 93, 120} gives x 66 and
        // 84, y 30 and 90.
        const int midX = (drawn.left + drawn.right) / 2, midY = (drawn.top + drawn.bottom) / 2;
        const int qx[2] = {(drawn.left + midX) / 2, (midX + drawn.right) / 2};
        const int qy[2] = {(drawn.top + midY) / 2, (midY + drawn.bottom) / 2};
        // `q % 2` picks the column and `q / 2` the row. `kOpaqueQuadrants` is therefore expected
        // in the order top-left, top-right, bottom-left, bottom-right.
        for (int q = 0; q < 4; ++q) {
            const std::uint32_t got = shot.At(qx[q % 2], qy[q / 2]);
            // The captured pixel's top byte is not compared. Each colour channel may differ by up
            // to 8. Sampling each quadrant's centre keeps away from the borders where colours
            // meet.
            const std::uint32_t want = kOpaqueQuadrants[q] & 0xFFFFFF;
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 8)
                    << "quadrant " << q;
        }
        // Outside the drawn place the panel's colour shows.
        const std::uint32_t outside = isWide ? shot.At(75, 1) : shot.At(2, 60);
        // For the wide picture, the strip above the drawn rows (y 1) and the strip below them (y
        // 118) must be the same colour.
        EXPECT_EQ(outside, shot.At(isWide ? 75 : 2, isWide ? 118 : 60));
        // The margin must not carry the first quadrant's colour, so the picture was not stretched
        // over it.
        EXPECT_NE(outside, kOpaqueQuadrants[0] & 0xFFFFFF);
    }
}

// The popup menu's window of the process, when one is open.
HWND OpenPopupMenu(DWORD pid) {
    // Passed through `EnumWindows`' `LPARAM` so the callback can read the process id and write
    // back the window it found.
    struct Find {
        DWORD pid;
        HWND menu = nullptr;
    } find{pid};
    EnumWindows(
        [](HWND w, LPARAM lp) {
            auto* f = reinterpret_cast<Find*>(lp);
            wchar_t cls[16]{};
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            // `#32768` is the system's class for popup menu windows. Only visible ones owned by
            // the app's process count.
            if (owner == f->pid && IsWindowVisible(w) && GetClassNameW(w, cls, 16) && std::wstring(cls) == L"#32768")
                f->menu = w;
            // Returning `FALSE` stops the enumeration at the first match.
            return f->menu ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.menu;
}

TEST(Thumbnails, ThePopupMenuOpensOnThePictureAndOnTheName) {
    App app({.ini = IniWithStyle("Windows10"),
             .pictures = {{L"one.png", EncodeWithWic(Quadrants(40, 30, kOpaqueQuadrants), L"png")}}});
    ControlMap controls(app.window());
    ASSERT_TRUE(SelectTabAsUser(controls.Find(ids::kPageControl1), 2));
    // The menu must open both from the picture and from its name label.
    for (int id : {ids::ThumbImage(0), ids::ThumbLabel(0)}) {
        SCOPED_TRACE(id);
        HWND control = controls.Find(id);
        ASSERT_NE(control, nullptr);
        RECT r{};
        GetWindowRect(control, &r);
        // Brings the app to the front first, so its menu can open there.
        SetForegroundWindow(app.window());
        // Sends what a right click sends: the control as `wParam` and its centre in screen
        // coordinates. The message is posted, because a menu runs its own modal loop and a sent
        // message would block the test until the menu closed.
        PostMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control),
                     MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        HWND menu = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (menu = OpenPopupMenu(app.process().pid())) != nullptr; }, 3s));
        // The wait has already failed. Without a menu there is nothing to close.
        if (!menu) continue;
        PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        // The menu must be gone before the next control is tried, or the search would find the old
        // one.
        EXPECT_TRUE(WaitFor([&] { return OpenPopupMenu(app.process().pid()) == nullptr; }, 3s));
    }
}

TEST(Thumbnails, AnEmptyFolderGivesNoThumbnailAndNoMessage) {
    StartedWithBoxes app({.ini = IniWithStyle("Windows10")});
    ASSERT_NE(app.window(), nullptr);
    // With no pictures, the app must show no message box at all.
    EXPECT_TRUE(app.boxes().empty());
    EXPECT_EQ(FindControl(app.window(), ids::ThumbImage(0)), nullptr);
}

// A photo-like picture: smooth colour with a circle of another.
Picture Photo(int width, int height, bool translucentCorner = false) {
    Picture p{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The disc is centred with radius height/3. For 1920 × 1080 that is 360 pixels.
            const int dx = x - width / 2, dy = y - height / 2;
            const bool disc = dx * dx + dy * dy < (height / 3) * (height / 3);
            // Outside the disc, red rises from 40 to about 220 across the width, green from 60 to
            // about 180 down the height, and blue falls from 200 to about 80 across.
            const std::uint32_t r = disc ? 240 : 40 + 180 * x / width, g = disc ? 200 : 60 + 120 * y / height,
                                b = disc ? 40 : 200 - 120 * x / width;
            // Only the top-left third of the picture in each direction gets alpha 0x40. Everything
            // else is opaque.
            const std::uint32_t a = translucentCorner && x < width / 3 && y < height / 3 ? 0x40 : 0xFF;
            // Packs the channels as ARGB, one `uint32_t` per pixel, row by row.
            p.argb[static_cast<size_t>(y) * width + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return p;
}

// `style` is written into the ini file. `file_part` names both the screenshot and the test
// instance. `dark` is handed to the look check.
struct StyleCase {
    const char* style;
    const wchar_t* file_part;
    bool dark;
    // Makes gtest print the style instead of the raw bytes of the struct.
    friend void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.style; }
};

class ThumbnailScreenshots : public testing::TestWithParam<StyleCase> {};

TEST_P(ThumbnailScreenshots, PicturePageWithSeveralKinds) {
    const StyleCase& c = GetParam();
    App app({.ini = IniWithStyle(c.style),
             .pictures = {{L"photo.jpg", EncodeWithWic(Photo(1920, 1080), L"jpg")},
                          {L"translucent.png", EncodeWithWic(Photo(400, 300, true), L"png")},
                          {L"tall.gif", EncodeWithWic(Quadrants(90, 300, kOpaqueQuadrants), L"gif")},
                          {L"a rather long file name of a screenshot.bmp",
                           EncodeWithWic(Quadrants(64, 64, kOpaqueQuadrants), L"bmp")}}});
    HWND tab = FindControl(app.window(), ids::kPageControl1);
    ASSERT_TRUE(SelectTabAsUser(tab, 2));
    // The condition is never true, so this is a fixed 300 ms wait.
    WaitFor([] { return false; }, 300ms);  // let the page paint
    const Image shot = CaptureWindow(app.window());
    ASSERT_GT(shot.width, 0);
    SaveScreenshot(shot, L"gallery-" + std::wstring(c.file_part));
    ExpectLook(app.window(), c.dark);
}

// Names the instances after `file_part`, because gtest allows only letters, digits and underscores
// in parameter names and "Windows10 Dark" has a space.
INSTANTIATE_TEST_SUITE_P(Style, ThumbnailScreenshots,
                         testing::Values(StyleCase{"Windows10", L"Windows10", false},
                                         StyleCase{"Windows10 Dark", L"Windows10Dark", true}),
                         [](const auto& info) { return Utf8(info.param.file_part); });

}  // namespace
