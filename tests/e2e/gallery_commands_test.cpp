// The picture page's commands as a user gives them: add pictures through the open dialog,
// rebuild the list, delete all pictures, delete one from a thumbnail's popup menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/clipboard.h"
#include "harness/controls.h"
#include "harness/file_dialog.h"
#include "harness/files.h"
#include "harness/gallery.h"
#include "harness/pictures.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;
namespace fs = std::filesystem;
using Names = std::vector<std::wstring>;

// Each test starts its own App from an ini with the "Windows10" style and shows the picture page;
// the add dialog picks its files from outside_, a folder apart from the program's own. outside_ is
// declared before app_, so app_ is destroyed first and the program is closed before the outside
// folder is removed.
class Gallery : public testing::Test {
protected:
    // Must run before main(), process(), pictures() or Control(), which all dereference app_. With
    // no pictures given, AppFiles still has picture_folder set, so an empty PICTURE folder exists.
    void Start(std::vector<std::pair<std::wstring, std::string>> pictures = {}) {
        app_.emplace(AppFiles{.ini = IniWithStyle("Windows10"), .pictures = std::move(pictures)});
        ASSERT_TRUE(ShowPicturePage(main()));
    }
    HWND main() const { return app_->window(); }
    const Process& process() const { return app_->process(); }
    // The same folder AppFolder writes the start pictures into, so tests can compare it with the
    // thumbnail list.
    fs::path pictures() const { return app_->folder().dir() / L"PICTURE"; }
    HWND Control(int id) const { return FindControl(main(), id); }

    // Clicks "手動加圖" and waits for the open dialog.
    HWND OpenAddDialog() {
        Click(Control(ids::kBtnAdd));
        return WaitFileDialog(process());
    }
    // Chooses these files of the outside folder in the add dialog, in this order.
    void AddFiles(const Names& names) {
        // Each name is joined to the outside folder, so only files put there by PutOutside can be
        // chosen.
        HWND dialog = OpenAddDialog();
        ASSERT_NE(dialog, nullptr);
        Names paths;
        for (const auto& name : names) paths.push_back((outside_.path() / name).wstring());
        // A single path goes in as it is; several are joined by QuotedNames into one entry, and
        // the dialog returns them in the given order.
        ASSERT_TRUE(ChooseInFileDialog(dialog, paths.size() == 1 ? paths[0] : QuotedNames(paths)));
        // Waiting until the dialog is gone keeps the caller's next look at the folder or the list
        // from running while the dialog is still open.
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, 5s)) << "the dialog stayed open";
    }
    void PutOutside(const std::wstring& name, const std::string& bytes) {
        ASSERT_TRUE(WriteBytes(outside_.path() / name, bytes));
    }
    // The box the program shows now, answered with that button; its text.
    std::wstring Answer(int button) {
        // Without a box, the returned "(no box)" makes the caller's text comparison fail with a
        // readable value instead of dereferencing an empty optional.
        auto box = WaitPlainBox(process());
        if (!box) return L"(no box)";
        EXPECT_TRUE(AnswerMessageBox(box->window, button));
        // Waiting for the box to go keeps a following ExpectNoBox from seeing this same box again.
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(box->window); }, 5s));
        return box->text;
    }
    void ExpectNoBox() {
        // Only boxes appearing within 500 ms are caught; one that comes up later goes unseen.
        EXPECT_FALSE(WaitPlainBox(process(), 500ms).has_value()) << "a box came up";
    }
    int ScrollPosition() const {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        // Only the position is asked for. The add test compares it before and after adding to tell
        // whether the list scrolled.
        si.fMask = SIF_POS;
        GetScrollInfo(Control(ids::kScrollBox1), SB_VERT, &si);
        return si.nPos;
    }

    TempDir outside_;
    std::optional<App> app_;
};

// Opening the add dialog takes the main window off the top, the dialog lists five types, and
// Cancel puts the window back on top and leaves both the folder and the list at a.png.
TEST_F(Gallery, AddDialogOffersTheFiveTypesAndCancelAddsNothing) {
    Start({{L"a.png", PngFile(30, 20, RGB(0, 0, 255))}});
    ASSERT_TRUE(StaysOnTop(main()));
    HWND dialog = OpenAddDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Utf8(WindowText(dialog)), "選擇要加入的圖片");
    const Names types = FileTypeEntries(dialog);
    ASSERT_EQ(types.size(), 5u);
    // The first four entries are compared whole, through Utf8 so that a failure prints readable
    // text.
    for (const auto& [i, want] : std::vector<std::pair<int, std::wstring>>{
             {0, L"JPEG 圖檔(*.jpg)"}, {1, L"PNG 圖檔(*.png)"}, {2, L"圖檔(*.bmp)"}, {3, L"網路圖檔(*.webp)"}}) {
        EXPECT_EQ(Utf8(types[i]), Utf8(want));
    }
    // rfind at position 0 equal to 0 is a starts-with test, so only the beginning of the fifth
    // entry is fixed.
    EXPECT_EQ(types[4].rfind(L"所有支援的圖片", 0), 0u) << Utf8(types[4]);
    EXPECT_FALSE(StaysOnTop(main())) << "the main window stays on top of the dialog";
    ASSERT_TRUE(CancelFileDialog(dialog));
    EXPECT_TRUE(WaitFor([&] { return StaysOnTop(main()); }, 3s)) << "not back on top after cancel";
    ExpectNoBox();
    EXPECT_EQ(FileNames(pictures()), Names{L"a.png"});
    EXPECT_EQ(ThumbnailNames(main()), Names{L"a.png"});
}

TEST_F(Gallery, AddedFilesAreAppendedInTheDialogsOrderWithoutScrolling) {
    std::vector<std::pair<std::wstring, std::string>> shown;
    // The red values run 0, 40, …, 200 for i = 0…5, inside the 0–255 range.
    for (int i = 0; i < 6; ++i) shown.push_back({L"old" + std::to_wstring(i) + L".png", PngFile(20, 20, RGB(i * 40, 0, 0))});
    Start(shown);
    Names before = ThumbnailNames(main());
    ASSERT_EQ(before.size(), 6u);
    PutOutside(L"c.png", PngFile(40, 30, RGB(255, 0, 0)));
    PutOutside(L"a.jpg", JpegFile(40, 30, RGB(0, 255, 0)));
    PutOutside(L"b.bmp", BmpFile(40, 30, RGB(0, 0, 255)));
    const int scrolled = ScrollPosition();
    // The order c, a, b is not alphabetical, so the expected list shows that files are added in
    // the dialog's order and not sorted.
    AddFiles({L"c.png", L"a.jpg", L"b.bmp"});
    Names want = before;
    for (const wchar_t* name : {L"c.png", L"a.jpg", L"b.bmp"}) want.push_back(name);
    // On failure only the count of thumbnails is printed, not the names.
    EXPECT_TRUE(WaitThumbnailNames(main(), want)) << testing::PrintToString(ThumbnailNames(main()).size());
    ExpectNoBox();
    EXPECT_TRUE(StaysOnTop(main()));
    EXPECT_EQ(ScrollPosition(), scrolled) << "the list scrolled";
    // Tab 2 must still be current, so adding does not switch pages.
    EXPECT_EQ(CurrentTab(Control(ids::kPageControl1)), 2);
    for (const wchar_t* name : {L"c.png", L"a.jpg", L"b.bmp"})
        EXPECT_TRUE(ReadBytes(pictures() / name) == ReadBytes(outside_.path() / name)) << Utf8(name);
}

// Each added file and what the folder and the list hold afterwards.
struct AddCase {
    // Printed by PrintTo as the case's label in test output.
    const char* what;
    std::wstring file;          // put outside and chosen
    std::wstring already;       // in the picture folder at the start ("" for none)
    Names files_after;          // the picture folder afterwards
    Names thumbs_after;         // the list afterwards
    // When set, the test answers the box with OK and checks its text before waiting for the list.
    bool load_failure = false;  // the list tells the load failure in a box
    friend void PrintTo(const AddCase& c, std::ostream* os) { *os << c.what; }
};

// Joins the fixture with a parameter, so each AddCase runs in a fresh program.
class AddOne : public Gallery, public testing::WithParamInterface<AddCase> {};

TEST_P(AddOne, CopiesIntoThePictureFolder) {
    const AddCase& c = GetParam();
    const bool webp = c.file.ends_with(L".webp");
    // GIF files get GIF content and WEBP files get these 16 bytes; every other name gets PNG
    // content. The string is built with an explicit length so that its embedded zero bytes are
    // kept.
    const std::string bytes = c.file.ends_with(L".gif") ? GifFile(24, 16, RGB(0, 128, 0))
                              : webp                    ? std::string("RIFF\x10\0\0\0WEBPVP8 ", 16)
                                                        : PngFile(24, 16, RGB(0, 128, 0));
    std::vector<std::pair<std::wstring, std::string>> start;
    // An empty already means no start picture, so Start gets an empty list.
    if (!c.already.empty()) start.push_back({c.already, PngFile(10, 10, RGB(9, 9, 9))});
    Start(start);
    PutOutside(c.file, bytes);
    AddFiles({c.file});
    if (c.load_failure) {
        const std::wstring text = Answer(IDOK);
        // The text must begin with the prefix, the full path of the copy in the picture folder and
        // a newline, so the box names the copy rather than the chosen outside file.
        EXPECT_EQ(text.rfind(L"載入失敗：\n" + (pictures() / c.file).wstring() + L"\n", 0), 0u) << Utf8(text);
    }
    EXPECT_TRUE(WaitThumbnailNames(main(), c.thumbs_after));
    ExpectNoBox();
    EXPECT_EQ(FileNames(pictures()), c.files_after);
    // The last name in files_after is the new copy. For example, in the taken-name case it is
    // a_1.png, which must hold the chosen bytes and not the 10×10 start picture.
    const std::wstring copy = c.files_after.back();
    EXPECT_TRUE(ReadBytes(pictures() / copy) == bytes) << Utf8(copy) << " is not a copy of the chosen file";
}

// The test names are the indices 0–3. In the WEBP case the folder keeps the copy while the list
// stays empty.
INSTANTIATE_TEST_SUITE_P(
    Files, AddOne,
    testing::Values(AddCase{"a taken name gets _1", L"a.png", L"a.png", {L"a.png", L"a_1.png"}, {L"a.png", L"a_1.png"}},
                    AddCase{"a gif is offered by all kinds and shown", L"anim.gif", L"", {L"anim.gif"}, {L"anim.gif"}},
                    AddCase{"a webp is copied and then fails to load", L"net.webp", L"", {L"net.webp"}, {}, true},
                    AddCase{"a Chinese name", L"圖片一.png", L"", {L"圖片一.png"}, {L"圖片一.png"}}),
    [](const auto& info) { return std::to_string(info.index); });

// Choosing x.png from the picture folder itself adds no file but lists x.png twice, and only a
// rebuild (kButton1 answered Yes) brings the list back to one.
TEST_F(Gallery, AddingAFileOfThePictureFolderCopiesNothingAndShowsItTwiceUntilTheRebuild) {
    Start({{L"x.png", PngFile(30, 30, RGB(1, 2, 3))}});
    HWND dialog = OpenAddDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseInFileDialog(dialog, (pictures() / L"x.png").wstring()));
    EXPECT_TRUE(WaitThumbnailNames(main(), {L"x.png", L"x.png"}));
    EXPECT_EQ(FileNames(pictures()), Names{L"x.png"});
    Click(Control(ids::kButton1));
    EXPECT_EQ(Utf8(Answer(IDYES)), "確定要重整所有縮圖嗎？");
    EXPECT_TRUE(WaitThumbnailNames(main(), {L"x.png"}));
}

// b.png is written behind the program's back: answering No keeps the list at a.png, and Yes
// rebuilds it from the folder. Only the count of 2 is checked.
TEST_F(Gallery, ReloadAnsweredNoChangesNothingAndYesRebuildsFromTheFolder) {
    Start({{L"a.png", PngFile(30, 30, RGB(1, 2, 3))}});
    ASSERT_TRUE(WriteBytes(pictures() / L"b.png", PngFile(30, 30, RGB(3, 2, 1))));
    Click(Control(ids::kButton1));
    EXPECT_EQ(Utf8(Answer(IDNO)), "確定要重整所有縮圖嗎？");
    ExpectNoBox();
    EXPECT_EQ(ThumbnailNames(main()), Names{L"a.png"});
    Click(Control(ids::kButton1));
    Answer(IDYES);
    EXPECT_TRUE(WaitFor([&] { return ThumbnailNames(main()).size() == 2; }, 5s));
}

TEST_F(Gallery, DeleteAllTakesEveryPlainFileAndLeavesSubFolders) {
    Start({{L"a.png", PngFile(30, 30, RGB(1, 2, 3))}, {L"b.jpg", JpegFile(30, 30, RGB(1, 2, 3))}});
    ASSERT_TRUE(WriteBytes(pictures() / L"notes.txt", "kept?"));
    // A folder named like a picture shows that the deletion skips folders even when their names
    // end in a picture extension.
    fs::create_directories(pictures() / L"sub.jpg");
    ASSERT_TRUE(WriteBytes(pictures() / L"sub.jpg" / L"inner.png", PngFile(5, 5, 0)));
    // Making b.jpg hidden and system shows that such files are deleted too.
    ASSERT_TRUE(SetFileAttributesW((pictures() / L"b.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

    Click(Control(ids::kImgClearAll));
    auto box = WaitPlainBox(process());
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(Utf8(box->caption), "清除圖檔");
    EXPECT_EQ(Utf8(box->text), "確定要清除picture資料夾中所有圖形檔?");
    EXPECT_TRUE(GetDlgItem(box->window, IDYES) && GetDlgItem(box->window, IDNO) && !GetDlgItem(box->window, IDCANCEL));
    ASSERT_TRUE(AnswerMessageBox(box->window, IDNO));
    ExpectNoBox();
    // FileNames counts a.png, b.jpg and notes.txt but not the folder sub.jpg, which gives 3: No
    // deleted nothing.
    EXPECT_EQ(FileNames(pictures()).size(), 3u);

    Click(Control(ids::kImgClearAll));
    Answer(IDYES);
    EXPECT_TRUE(WaitThumbnailNames(main(), {}));
    ExpectNoBox();
    EXPECT_EQ(FileNames(pictures()), Names{});
    // The sub folder and its inner.png outlive the deletion.
    EXPECT_EQ(FileNames(pictures() / L"sub.jpg"), Names{L"inner.png"});
}

// The names of the folder's captured pictures.
Names Captures(const fs::path& folder) {
    // Keeps only names starting with "Image_"; rfind at 0 equal to 0 is a starts-with test.
    Names found;
    for (const auto& name : FileNames(folder))
        if (name.rfind(L"Image_", 0) == 0) found.push_back(name);
    return found;
}

TEST_F(Gallery, APictureCapturedWhileTheDeleteAllBoxIsOpenGoesWithTheRest) {
    Start({{L"a.png", PngFile(30, 30, RGB(1, 2, 3))}});
    Click(Control(ids::kImgClearAll));
    auto box = WaitPlainBox(process());
    ASSERT_TRUE(box.has_value());
    // The clipboard picture is put while the confirmation box is still open, and the box must
    // still be there after the capture.
    ASSERT_TRUE(PutClipboardPicture(64, 48, RGB(90, 60, 30)));
    ASSERT_TRUE(WaitFor([&] { return Captures(pictures()).size() == 1; }, 10s)) << "nothing captured behind the box";
    ASSERT_TRUE(IsWindow(box->window));
    ASSERT_TRUE(AnswerMessageBox(box->window, IDYES));
    // Yes takes both a.png and the capture made behind the box.
    EXPECT_TRUE(WaitFor([&] { return FileNames(pictures()).empty(); }, 5s));
    EXPECT_TRUE(WaitThumbnailNames(main(), {}));
    ExpectNoBox();
}

// With no pictures the folder still exists; deleting all leaves the folder itself in place and
// shows no box.
TEST_F(Gallery, DeleteAllOfAnEmptyFolderRebuildsAnEmptyList) {
    Start();
    Click(Control(ids::kImgClearAll));
    Answer(IDYES);
    ExpectNoBox();
    EXPECT_EQ(ThumbnailNames(main()), Names{});
    EXPECT_TRUE(fs::is_directory(pictures()));
}

// Right-clicks the control, chooses "刪除圖檔" with the keys.
void DeleteThroughPopup(HWND main, HWND control) {
    // Bringing the main window to the front first lets the right click reach the thumbnail
    // control.
    ASSERT_TRUE(Front(main));
    ASSERT_TRUE(RightClickAt(control));
    ASSERT_NE(WaitPopupMenu(), nullptr) << "no popup menu";
    // Down then Return picks the item reached by one Down press. The wait afterwards polls
    // WaitPopupMenu with no timeout until the menu is gone.
    ASSERT_TRUE(PressKeys({VK_DOWN}));
    ASSERT_TRUE(PressKeys({VK_RETURN}));
    EXPECT_TRUE(WaitFor([] { return WaitPopupMenu(0ms) == nullptr; }, 3s));
}

TEST_F(Gallery, DeleteOneThroughThePictureOrTheLabelDeletesThatFileWithoutAsking) {
    Start({{L"a.png", PngFile(30, 30, RGB(200, 0, 0))}, {L"b.png", PngFile(30, 30, RGB(0, 200, 0))},
           {L"c.png", PngFile(30, 30, RGB(0, 0, 200))}});
    Names names = ThumbnailNames(main());
    ASSERT_EQ(names.size(), 3u);
    // The first pass deletes through the picture and the second through the label, each time the
    // front thumbnail. For example, a, b, c becomes b, c and then c, with no box either time.
    for (bool through_label : {false, true}) {
        SCOPED_TRACE(through_label ? "label" : "picture");
        const Thumb first = Thumbnails(main()).front();
        DeleteThroughPopup(main(), through_label ? first.label : first.picture);
        names.erase(names.begin());
        EXPECT_TRUE(WaitThumbnailNames(main(), names));
        ExpectNoBox();
        EXPECT_FALSE(fs::exists(pictures() / first.name));
    }
    EXPECT_EQ(FileNames(pictures()), names);
}

// The front file is removed from disk first; deleting it through the popup then shows no box and
// leaves the list at its two names without rebuilding it.
TEST_F(Gallery, DeleteOneOfAFileRemovedOutsideDoesNothing) {
    Start({{L"a.png", PngFile(30, 30, RGB(200, 0, 0))}, {L"b.png", PngFile(30, 30, RGB(0, 200, 0))}});
    const Names names = ThumbnailNames(main());
    const Thumb first = Thumbnails(main()).front();
    ASSERT_TRUE(DeleteFileW((pictures() / first.name).c_str()));
    DeleteThroughPopup(main(), first.picture);
    ExpectNoBox();
    EXPECT_EQ(ThumbnailNames(main()), names) << "the list was rebuilt";
}

}  // namespace
