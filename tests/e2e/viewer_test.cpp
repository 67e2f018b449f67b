// The picture viewer: opened by a click on a thumbnail, sized to the picture within the
// screen, closed every way a user closes it, and its save as.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/clipboard.h"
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
namespace fs = std::filesystem;
using Names = std::vector<std::wstring>;
using Pictures = std::vector<std::pair<std::wstring, std::string>>;

// Holds the app in an optional, so each test starts it with its own pictures through `Start`.
// Every helper below expects `Start` to have run.
class ViewerTest : public testing::Test {
protected:
    void Start(Pictures pictures, const char* style = "Windows10") {
        app_.emplace(AppFiles{.ini = IniWithStyle(style), .pictures = std::move(pictures)});
        // Opens the picture page, so the thumbnails exist before any test clicks one.
        ASSERT_TRUE(ShowPicturePage(main()));
    }
    HWND main() const { return app_->window(); }
    const Process& process() const { return app_->process(); }
    fs::path dir() const { return app_->folder().dir(); }
    fs::path pictures() const { return dir() / L"PICTURE"; }

    // A user's click on the thumbnail of that name; the viewer it opens.
    HWND Open(const std::wstring& name) {
        // Opens the first thumbnail whose label matches and returns the viewer that appears, or
        // `nullptr` after a failure.
        for (const Thumb& t : Thumbnails(main()))
            if (t.name == name) {
                EXPECT_TRUE(ClickThumbnail(main(), t));
                return WaitViewer(process());
            }
        ADD_FAILURE() << "no thumbnail " << Utf8(name);
        return nullptr;
    }
    void CloseWithEsc(HWND viewer) {
        ASSERT_TRUE(Front(viewer));
        ASSERT_TRUE(PressKeys({VK_ESCAPE}));
        ASSERT_TRUE(WaitViewerGone(process()));
        // Closing must also put the main window back on top. It gets 2 s, as the change may come
        // after the viewer window is gone.
        EXPECT_TRUE(WaitFor([&] { return StaysOnTop(main()); }, 2s)) << "the main window is not on top again";
    }
    // "另存圖檔" from the viewer's menu; the save dialog.
    HWND SaveAs(HWND viewer) {
        // Posts the command of the viewer's menu item the way a menu click would. It must be
        // posted, since the save dialog is modal and a sent message would block until the dialog
        // closed.
        PostMessageW(viewer, WM_COMMAND, ids::kViewerR1, 0);
        return WaitFileDialog(process());
    }

    std::optional<App> app_;
};

// Primary screen size. The viewer's limits are the screen size minus 100 in each direction.
int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

struct SizeCase {
    std::wstring file;
    int width, height;               // the picture
    int client_width, client_height;  // the viewer
};

TEST_F(ViewerTest, IsSizedToThePictureWithinTheScreenLess100AndCentredOnTheDesktop) {
    // On a 1920 × 1080 screen this gives limit_w 1820 and limit_h 980.
    const int limit_w = ScreenWidth() - 100, limit_h = ScreenHeight() - 100;
    // The client area is the picture plus 40 in each direction, capped at the limits. For example,
    // 300 × 200 becomes 340 × 240 and 1 × 1 becomes 41 × 41. On 1920 × 1080, `just-fits` is 1780 ×
    // 60 and becomes 1820 × 100, while `too-big` is capped at 1820 × 980.
    const std::vector<SizeCase> cases = {
        {L"photo.png", 300, 200, 340, 240},
        {L"dot.png", 1, 1, 41, 41},
        {L"just-fits.png", limit_w - 40, 60, limit_w, 100},
        {L"too-big.png", limit_w + 300, limit_h + 200, limit_w, limit_h},
    };
    Pictures files;
    for (const auto& c : cases) files.push_back({c.file, PngFile(c.width, c.height, RGB(200, 30, 30))});
    Start(files);
    // Spans the virtual screen, which covers every monitor. The viewer is centred on this
    // rectangle, not on the primary screen.
    const RECT desktop{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.file));
        HWND viewer = Open(c.file);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(ClientSize(viewer), (Place{0, 0, c.client_width, c.client_height}));
        EXPECT_EQ(Utf8(WindowText(viewer)), Utf8(c.file));
        EXPECT_FALSE(StaysOnTop(main())) << "the main window stays on top of the viewer";
        RECT frame{};
        GetWindowRect(viewer, &frame);
        const LONG w = frame.right - frame.left, h = frame.bottom - frame.top;
        // Centred but never left of or above the desktop's edge. For example, on a 0..1920 desktop
        // a 380-wide frame starts at 960 − 190 = 770.
        EXPECT_EQ(frame.left, std::max(desktop.left, desktop.left + (desktop.right - desktop.left) / 2 - w / 2));
        EXPECT_EQ(frame.top, std::max(desktop.top, desktop.top + (desktop.bottom - desktop.top) / 2 - h / 2));
        const auto style = GetWindowLongPtrW(viewer, GWL_STYLE);
        EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) << "not a fixed dialog frame";
        // The viewer must be modal: the main window stays disabled until it closes.
        EXPECT_FALSE(IsWindowEnabled(main())) << "the main window takes input while the viewer is open";
        CloseWithEsc(viewer);
        EXPECT_TRUE(IsWindowEnabled(main()));
    }
}

struct CloseCase {
    const char* how;
    void (*close)(HWND viewer);
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.how; }
};

TEST_F(ViewerTest, EveryWayOfClosingPutsTheMainWindowBackOnTopAndOtherKeysDoNothing) {
    Start({{L"a.jpg", JpegFile(120, 80, RGB(20, 120, 220))}});
    const std::vector<CloseCase> ways = {
        {"Esc", [](HWND) { PressKeys({VK_ESCAPE}); }},
        {"Shift+Esc", [](HWND) { PressKeys({VK_SHIFT, VK_ESCAPE}); }},
        {"Ctrl+Esc", [](HWND) { PressKeys({VK_CONTROL, VK_ESCAPE}); }},
        {"離開", [](HWND v) { PostMessageW(v, WM_COMMAND, ids::kViewerN2, 0); }},
        {"the close button", [](HWND v) { PostMessageW(v, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [](HWND) { PressKeys({VK_MENU, VK_F4}); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        HWND viewer = Open(L"a.jpg");
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(Front(viewer));
        // Compares text pointers, so this is true only in the first round, the plain Esc one.
        if (way.how == ways.front().how) {
            // Enter, A and Space must each leave the viewer open. The pause gives a wrong close
            // time to happen before the check.
            for (WORD key : {WORD{VK_RETURN}, WORD{'A'}, WORD{VK_SPACE}}) ASSERT_TRUE(PressKeys({key}));
            Sleep(300);
            EXPECT_EQ(process().TopWindow(L"TForm2"), viewer) << "another key closed the viewer";
        }
        way.close(viewer);
        EXPECT_TRUE(WaitViewerGone(process()));
        EXPECT_TRUE(WaitFor([&] { return StaysOnTop(main()); }, 2s)) << "not back on top";
        // No close path may raise a message box.
        EXPECT_TRUE(PlainBoxesOf(process().pid()).empty());
    }
}

TEST_F(ViewerTest, ADoubleClickOpensOneViewer) {
    Start({{L"a.png", PngFile(60, 40, RGB(10, 160, 60))}});
    const Thumb thumb = Thumbnails(main()).front();
    ASSERT_TRUE(Front(main()));
    // Two quick clicks on one thumbnail.
    ASSERT_TRUE(ClickAt(thumb.picture) && ClickAt(thumb.picture));
    HWND viewer = WaitViewer(process());
    ASSERT_NE(viewer, nullptr);
    CloseWithEsc(viewer);
    // After the first viewer closes, no second one may appear within a second.
    EXPECT_FALSE(WaitViewer(process(), 1s)) << "a second viewer came up after the first";
}

TEST_F(ViewerTest, AFileGoneSinceItsThumbnailWasMadeIsToldAndTheEmptyViewerSavesNothing) {
    Start({{L"gone.png", PngFile(50, 50, RGB(0, 0, 0))}});
    // The file is deleted after its thumbnail was made, so only the viewer's load of it fails.
    ASSERT_TRUE(DeleteFileW((pictures() / L"gone.png").c_str()));
    for (const Thumb& t : Thumbnails(main())) ASSERT_TRUE(ClickThumbnail(main(), t));
    auto box = WaitPlainBox(process());
    ASSERT_TRUE(box.has_value());
    const std::wstring lead = L"無法開啟圖片：\n";
    // `rfind` with position 0 matches only at the start, so this checks that the text starts with
    // the lead.
    EXPECT_EQ(box->text.rfind(lead, 0), 0u) << Utf8(box->text);
    EXPECT_GT(box->text.size(), lead.size()) << "the loader's reason is missing";
    ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
    HWND viewer = WaitViewer(process());
    ASSERT_NE(viewer, nullptr);
    // The viewer still opens without a picture. Its caption and its 624 × 441 client size are then
    // those it has with nothing loaded.
    EXPECT_EQ(Utf8(WindowText(viewer)), "Form2");
    EXPECT_EQ(ClientSize(viewer), (Place{0, 0, 624, 441}));
    HWND dialog = SaveAs(viewer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Utf8(FileNameField(dialog)), "Form2");
    const Names before = FileNames(dir());
    ASSERT_TRUE(ChooseInFileDialog(dialog, (dir() / L"Form2.jpg").wstring()));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 5s));
    Sleep(300);
    // Choosing a name in the save dialog must add no file to the folder.
    EXPECT_EQ(FileNames(dir()), before) << "the empty viewer wrote a file";
    EXPECT_TRUE(PlainBoxesOf(process().pid()).empty());
    CloseWithEsc(viewer);
}

TEST_F(ViewerTest, APictureCapturedWhileItIsOpenIsSavedAndListedBehindItAndClosingStillWorks) {
    Start({{L"a.png", PngFile(80, 60, RGB(120, 30, 160))}});
    HWND viewer = Open(L"a.png");
    ASSERT_NE(viewer, nullptr);
    const size_t before = FileNames(pictures()).size();
    ASSERT_TRUE(PutClipboardPicture(64, 48, RGB(90, 60, 30)));
    // Putting a picture on the clipboard makes the app write one more file into the picture
    // folder. It is given 10 s.
    ASSERT_TRUE(WaitFor([&] { return FileNames(pictures()).size() == before + 1; }, 10s)) << "nothing captured";
    // The list behind the viewer was rebuilt: the clicked thumbnail is gone, a new one stands for it.
    EXPECT_TRUE(WaitFor([&] { return ThumbnailNames(main()).size() == before + 1; }, 5s));
    EXPECT_EQ(process().TopWindow(L"TForm2"), viewer);
    EXPECT_TRUE(PlainBoxesOf(process().pid()).empty());
    // The viewer's picture is its own: it still saves.
    HWND dialog = SaveAs(viewer);
    ASSERT_NE(dialog, nullptr);
    // Type index 1 is the PNG entry, as the next test shows. The saved bytes must still equal the
    // loaded `a.png`.
    ASSERT_TRUE(SelectFileType(dialog, 1));
    ASSERT_TRUE(ChooseInFileDialog(dialog, (dir() / L"kept.png").wstring()));
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(dir() / L"kept.png") == ReadBytes(pictures() / L"a.png"); }, 5s));
    CloseWithEsc(viewer);
    // After the list was rebuilt behind it, the viewer must still open from the new thumbnails.
    ASSERT_NE(Open(L"a.png"), nullptr) << "the viewer does not open again";
    CloseWithEsc(process().TopWindow(L"TForm2"));
}

class SaveAsTest : public ViewerTest {
protected:
    void SetUp() override {
        // Both files are saved from the same byte strings kept in `jpeg_` and `png_`, so the tests
        // can compare saved files byte for byte.
        Start({{L"shot.jpg", jpeg_}, {L"shot2.png", png_}});
    }
    // Saves through the dialog: the file type picked first (from 0, -1 keeps it), then the name typed.
    void Save(HWND viewer, int type, const std::wstring& typed) {
        HWND dialog = SaveAs(viewer);
        ASSERT_NE(dialog, nullptr);
        // A negative type leaves the dialog's proposed type alone.
        if (type >= 0) {
            ASSERT_TRUE(SelectFileType(dialog, type));
        }
        ASSERT_TRUE(ChooseInFileDialog(dialog, typed));
        // The dialog must close on its own once a name is chosen. A prompt left open would fail
        // here.
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 5s)) << "the dialog stayed open";
    }
    const std::string jpeg_ = JpegFile(64, 48, RGB(250, 200, 10));
    const std::string png_ = PngFile(64, 48, RGB(10, 200, 250));
};

TEST_F(SaveAsTest, TheDialogProposesTheNameInTheExeFolderWithTheJpegType) {
    HWND viewer = Open(L"shot2.png");
    ASSERT_NE(viewer, nullptr);
    HWND dialog = SaveAs(viewer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Utf8(WindowText(dialog)), "另存圖檔");
    EXPECT_EQ(Utf8(FileNameField(dialog)), "shot2");
    const Names types = FileTypeEntries(dialog);
    // The three entries, in order: JPEG, PNG and BMP.
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(Utf8(types[0]), "JPEG 圖檔(*.jpg)");
    EXPECT_EQ(Utf8(types[1]), "PNG 圖檔(*.png)");
    EXPECT_EQ(Utf8(types[2]), "圖檔(*.bmp)");
    // The JPEG entry is the one selected when the dialog opens.
    EXPECT_EQ(SelectedComboTexts(dialog), Names{types[0]});
    // Confirmed as proposed: the default extension and the default folder.
    ASSERT_TRUE(AnswerMessageBox(dialog, IDOK));
    // Saving `shot2.png` as proposed gives `shot2.jpg` in the exe's folder.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(dir() / L"shot2.jpg"); }, 5s)) << testing::PrintToString(FileNames(dir()).size());
    // The `.jpg` file holds the PNG bytes unchanged: the chosen type picks only the extension, not
    // a conversion.
    EXPECT_TRUE(ReadBytes(dir() / L"shot2.jpg") == png_) << "not the loaded PNG, byte for byte";
    CloseWithEsc(viewer);
}

TEST_F(SaveAsTest, WritesTheKindItLoadedWhateverTheNameOrType) {
    struct Case {
        const wchar_t* picture;
        int type;
        const wchar_t* name;
        const std::string* bytes;
    };
    // JPEG bytes saved with the PNG type and with the BMP type, and PNG bytes saved with the JPEG
    // type. Each output must equal its source bytes.
    for (const Case& c : {Case{L"shot.jpg", 1, L"as-png.png", &jpeg_}, Case{L"shot.jpg", 2, L"as-bmp.bmp", &jpeg_},
                          Case{L"shot2.png", 0, L"as-jpg.jpg", &png_}}) {
        SCOPED_TRACE(Utf8(c.name));
        HWND viewer = Open(c.picture);
        ASSERT_NE(viewer, nullptr);
        Save(viewer, c.type, (dir() / c.name).wstring());
        EXPECT_TRUE(WaitFor([&] { return fs::exists(dir() / c.name); }, 5s)) << Utf8(c.name) << " not written";
        EXPECT_TRUE(ReadBytes(dir() / c.name) == *c.bytes) << "not the loaded picture, byte for byte";
        CloseWithEsc(viewer);
    }
}

TEST_F(SaveAsTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    const fs::path target = dir() / L"taken.jpg";
    ASSERT_TRUE(WriteBytes(target, "old"));
    HWND viewer = Open(L"shot.jpg");
    ASSERT_NE(viewer, nullptr);
    // "No" first, then "Yes", both through the same open viewer.
    for (int answer : {IDNO, IDYES}) {
        HWND dialog = SaveAs(viewer);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(ChooseInFileDialog(dialog, target.wstring()));
        auto prompt = WaitPlainBox(process());
        ASSERT_TRUE(prompt.has_value()) << "no overwrite question";
        EXPECT_NE(prompt->text.find(L"exists"), std::wstring::npos) << Utf8(prompt->text);
        ASSERT_TRUE(AnswerMessageBox(prompt->window, answer));
        if (answer == IDNO) {
            Sleep(300);
            EXPECT_TRUE(ReadBytes(target) == "old") << "replaced although the answer was No";
            // After "No", the save dialog stays open. It is cancelled, so the loop's wait for it
            // to close holds in both rounds.
            ASSERT_TRUE(IsWindow(dialog));
            ASSERT_TRUE(CancelFileDialog(dialog));
        }
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 5s));
    }
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(target) == jpeg_; }, 5s)) << "not replaced after Yes";
    CloseWithEsc(viewer);
}

TEST_F(SaveAsTest, AFileThatCannotBeWrittenIsToldAndTheOldOneStaysWhole) {
    const fs::path target = dir() / L"busy.jpg";
    ASSERT_TRUE(WriteBytes(target, "held"));
    // Share mode 0 denies every other open of the file while `held` lives, so the app's write must
    // fail.
    Handle held(CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    HWND viewer = Open(L"shot.jpg");
    ASSERT_NE(viewer, nullptr);
    HWND dialog = SaveAs(viewer);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseInFileDialog(dialog, target.wstring()));
    auto prompt = WaitPlainBox(process());
    ASSERT_TRUE(prompt.has_value());
    ASSERT_TRUE(AnswerMessageBox(prompt->window, IDYES));
    // The error box is awaited only after the overwrite question has closed, so the question
    // itself is not taken for the error.
    auto error = WaitFor([&] { return !IsWindow(prompt->window); }, 5s) ? WaitPlainBox(process()) : std::nullopt;
    ASSERT_TRUE(error.has_value()) << "the failure was not told";
    EXPECT_NE(error->text.find(target.wstring()), std::wstring::npos) << Utf8(error->text);
    ASSERT_TRUE(AnswerMessageBox(error->window, IDOK));
    // Releases the file before reading it back.
    held.reset();
    EXPECT_TRUE(ReadBytes(target) == "held");
    // The folder must list exactly these three names, so no temporary or partial file remains
    // beside them.
    EXPECT_EQ(FileNames(dir()), (Names{L"Vantrel.exe", L"Vantrel.ini", L"busy.jpg"})) << "a part-written file is left";
    // A failed save must leave the viewer open.
    EXPECT_EQ(process().TopWindow(L"TForm2"), viewer) << "the viewer closed";
    CloseWithEsc(viewer);
}

// Mean colour channels of a small square of the image.
COLORREF ColourAt(const Image& image, int x, int y) {
    // Reads the single pixel at (x, y) and moves its 0xRRGGBB bits into a `COLORREF`. The top byte
    // is dropped.
    const std::uint32_t p = image.At(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Every channel must be within 39 of the other colour, which leaves room for JPEG's colour shifts.
bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) < 40 && std::abs(GetGValue(a) - GetGValue(b)) < 40 &&
           std::abs(GetBValue(a) - GetBValue(b)) < 40;
}

// The process's peak pagefile-backed commit. It returns 0 when the query fails.
size_t PagefilePeak(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(process, &counters, sizeof counters) ? counters.PeakPagefileUsage : 0;
}

TEST_F(ViewerTest, AHugePictureShowsItsTopLeftAtItsOwnSizeWithoutACopyAtEachPaint) {
    // Green in its top-left 100 x 100, red everywhere else.
    Picture picture;
    picture.width = 12000;
    picture.height = 8000;
    // 12000 × 8000 is 96,000,000 pixels. At 4 bytes each, one 32-bit copy is 384,000,000 bytes,
    // about 366 MiB. That is far above the 64 MiB allowed below, so a copy at each paint would
    // show.
    picture.argb.assign(static_cast<size_t>(picture.width) * picture.height, 0xFFC80000u);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) picture.argb[static_cast<size_t>(y) * picture.width + x] = 0xFF00C800u;
    const std::string huge = EncodeWithWic(picture, L"jpg");
    // Frees the test's own pixel buffer before the app starts.
    picture = {};
    ASSERT_FALSE(huge.empty());
    Start({{L"huge.jpg", huge}});
    // The memory query needs these access rights on the app's process.
    Handle query(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process().pid()));
    HWND viewer = Open(L"huge.jpg");
    ASSERT_NE(viewer, nullptr);
    // The picture is bigger than the screen, so the client area sits at both limits.
    EXPECT_EQ(ClientSize(viewer), (Place{0, 0, ScreenWidth() - 100, ScreenHeight() - 100}));
    // Measured once the first paint is done, then over five more.
    CaptureClient(viewer);
    // Waits until the app is idle for input, so the first paint's memory is counted in `opened`.
    WaitForInputIdle(process().handle(), 5000);
    const size_t opened = PagefilePeak(query.get());
    for (int i = 0; i < 5; ++i) {
        // Invalidates and erases the whole client area and its children, forcing a full repaint
        // each time.
        RedrawWindow(viewer, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        WaitForInputIdle(process().handle(), 5000);
    }
    const Image shot = CaptureClient(viewer);
    SaveScreenshot(shot, L"viewer-huge");
    const size_t painted = PagefilePeak(query.get());
    // 64u << 20 is 64 MiB. Because the peak only grows, this difference is what the five repaints
    // added.
    EXPECT_LT(painted - opened, 64u << 20) << "painting took " << (painted - opened) / 1024 / 1024 << " MiB more";
    // The scroll box's border is 2 pixels; the picture starts inside it.
    EXPECT_TRUE(Near(ColourAt(shot, 20, 20), RGB(0, 200, 0))) << std::hex << ColourAt(shot, 20, 20);
    // (300, 300) lies past the green 100 × 100 corner, so the picture is shown at its own size,
    // not scaled down to fit.
    EXPECT_TRUE(Near(ColourAt(shot, 300, 300), RGB(200, 0, 0))) << std::hex << ColourAt(shot, 300, 300);
    EXPECT_TRUE(Near(ColourAt(shot, shot.width - 10, shot.height - 10), RGB(200, 0, 0)));
    CloseWithEsc(viewer);
    // The app must outlive closing the huge picture.
    EXPECT_TRUE(process().Running());
}

}  // namespace
