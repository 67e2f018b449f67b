// Pictures copied by other programs as the user sees them captured: the file
// of the chosen kind in PICTURE with the pixels that were copied, the new last
// thumbnail, the picture page; the 1.5 s limit; failures told in boxes; and
// captures held back while the window is made or a gallery box is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/clipboard.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/pictures.h"
#include "harness/started.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;
namespace fs = std::filesystem;

// A capture starts 500 ms after the change and at most once in 1500 ms: pictures put this
// far apart are all captured.
constexpr auto kCaptureGap = 1700ms;

std::set<std::wstring> Names(const fs::path& folder) {
    std::set<std::wstring> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.insert(entry.path().filename().wstring());
    return names;
}

// Files that are in the folder now and were not before.
std::vector<std::wstring> NewNames(const fs::path& folder, const std::set<std::wstring>& before) {
    std::vector<std::wstring> added;
    for (const std::wstring& name : Names(folder))
        if (!before.count(name) && !name.ends_with(L".tmp")) added.push_back(name);  // .tmp: still being written
    return added;
}

bool IsCaptureName(const std::wstring& name, const std::wstring& extension) {
    return std::regex_match(name, std::wregex(L"Image_\\d{8}_\\d{6}_\\d{3}\\." + extension));
}

Picture Colour(std::uint32_t argb) {
    const std::uint32_t all[4] = {argb, argb, argb, argb};
    return Quadrants(64, 48, all);
}

// The thumbnails' names from the top, read afresh (a rebuild makes new controls).
std::vector<std::wstring> Shown(HWND window) {
    std::vector<std::wstring> names;
    for (int i = 0;; ++i) {
        HWND label = FindControl(window, ids::ThumbLabel(i));
        if (!label) return names;
        names.push_back(WindowText(label));
    }
}

// What the list shows after a rebuild: the listed pictures in the folder's order.
std::vector<std::wstring> ListedPictures(const fs::path& folder) {
    std::vector<std::wstring> names;
    for (const std::wstring& name : FolderListing(folder)) {
        const std::wstring ext = name.substr(name.rfind(L'.') + 1);
        if (ext == L"png" || ext == L"jpg" || ext == L"bmp") names.push_back(name);
    }
    return names;
}

class Capture : public testing::Test {
protected:
    explicit Capture(AppFiles files = {.ini = IniWithStyle("Windows10")})
        : app_(std::move(files)), controls_(app_.window()) {}

    fs::path Folder() const { return app_.folder().dir() / L"PICTURE"; }
    HWND Control(int id) const { return controls_.Find(id); }
    void SetKind(const std::wstring& text) const {
        SendMessageW(Control(ids::kImageKind), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    int Page() const { return CurrentTab(Control(ids::kPageControl1)); }
    // The label of thumbnail i, looked up afresh: a rebuild makes new controls.
    std::wstring ThumbnailName(int i) const {
        HWND label = FindControl(app_.window(), ids::ThumbLabel(i));
        return label ? WindowText(label) : L"";
    }
    int ThumbnailCount() const {
        int n = 0;
        while (FindControl(app_.window(), ids::ThumbImage(n))) ++n;
        return n;
    }
    std::optional<MessageBoxInfo> WaitBox(std::chrono::milliseconds timeout = 5s) const {
        return app_.process().WaitMessageBox(timeout);
    }
    // Answers the box and waits until it is gone.
    static void Close(const MessageBoxInfo& box) {
        AnswerMessageBox(box.window, IDOK);
        WaitFor([&] { return !IsWindow(box.window); }, 5s);
    }
    // A capture ends by showing the picture page: started from another page, that tells it is done.
    bool CaptureDone() const { return WaitFor([&] { return Page() == 2; }, 5s); }

    App app_;
    ControlMap controls_;
};

struct KindCase {
    const char* what;
    int bits;               // the clipboard picture: 24, 32 (with alpha) or 8 (with a palette)
    const wchar_t* box;     // the picture-format box's text
    const wchar_t* written; // the extension of the file written; null: none written
    int tolerance;
};

TEST_F(Capture, FilesOfTheChosenKindWithThePixelsThatWereCopied) {
    const std::uint32_t translucent[4] = {0xFFD02020, 0x8020A040, 0x402040D0, 0x00000000};
    const KindCase cases[] = {
        {"24-bit as jpg", 24, L"jpg", L"jpg", 12},
        {"32-bit with alpha as \" PNG \"", 32, L" PNG ", L"png", 0},
        {"8-bit with a palette as bmp", 8, L"bmp", L"bmp", 0},
        {"24-bit as \"Jpg\"", 24, L"Jpg", L"jpg", 12},
        {"\"jpeg\" writes nothing", 24, L"jpeg", nullptr, 0},
        {"\"gif\" writes nothing", 24, L"gif", nullptr, 0},
        {"an empty kind writes nothing", 24, L"", nullptr, 0},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string settings = app_.folder().IniBytes().value_or("");
        const Picture copied = c.bits == 32 ? Quadrants(200, 150, translucent) : Quadrants(200, 150, kOpaqueQuadrants);
        SetKind(c.box);
        const std::set<std::wstring> before = Names(Folder());
        const int shownBefore = ThumbnailCount();
        ASSERT_TRUE(c.bits == 24 ? PutClipboardDib24(copied) : c.bits == 32 ? PutClipboardDib32(copied)
                                                                          : PutClipboardDib8(copied));
        if (c.written) {
            std::vector<std::wstring> added;
            ASSERT_TRUE(WaitFor([&] { return (added = NewNames(Folder(), before)).size() == 1; }, 5s));
            ASSERT_TRUE(CaptureDone());
            EXPECT_TRUE(IsCaptureName(added[0], c.written)) << Utf8(added[0]);
            const auto decoded = DecodeWithWic(Folder() / added[0]);
            ASSERT_TRUE(decoded);
            std::string why;
            EXPECT_TRUE(SameQuadrants(*decoded, copied, c.tolerance, c.bits == 32, &why)) << why;
            EXPECT_EQ(ThumbnailCount(), shownBefore + 1);
            EXPECT_EQ(Shown(app_.window()), ListedPictures(Folder())) << "the list rebuilt in the folder's order";
        } else {
            const auto box = WaitBox();
            ASSERT_TRUE(box) << "no load-failure message";
            const std::wstring text = box->text;
            const std::wstring head = L"載入失敗：\n" + Folder().wstring() + L"\\";
            ASSERT_EQ(text.rfind(head, 0), 0u) << Utf8(text);
            const std::wstring name = text.substr(head.size(), text.find(L'\n', head.size()) - head.size());
            EXPECT_TRUE(IsCaptureName(name, c.box)) << Utf8(name);
            Close(*box);
            ASSERT_TRUE(CaptureDone()) << "the picture page is shown after the message";
            EXPECT_TRUE(NewNames(Folder(), before).empty());
            EXPECT_EQ(ThumbnailCount(), shownBefore) << "no thumbnail for it";
        }
        EXPECT_TRUE(MessageBoxesOf(app_.process().pid()).empty());
        EXPECT_EQ(app_.folder().IniBytes().value_or(""), settings) << "a capture writes no settings";
        ASSERT_TRUE(SelectTabAsUser(Control(ids::kPageControl1), 0));  // the page change saves the settings
        WaitFor([] { return false; }, kCaptureGap);
    }
}

TEST_F(Capture, OneCaptureIn1500MsAFolderDeletedMeanwhileIsMadeAgainAFileInItsPlaceIsTold) {
    const std::set<std::wstring> before = Names(Folder());
    ASSERT_TRUE(PutClipboardDib24(Colour(0xFF102030)));
    WaitFor([] { return false; }, 1s);
    ASSERT_TRUE(PutClipboardDib24(Colour(0xFF405060)));  // 1 s later: dropped
    std::vector<std::wstring> added;
    ASSERT_TRUE(WaitFor([&] { return (added = NewNames(Folder(), before)).size() == 1; }, 5s));
    ASSERT_TRUE(CaptureDone());
    ASSERT_TRUE(SelectTabAsUser(Control(ids::kPageControl1), 0));
    WaitFor([] { return false; }, 1500ms);
    added = NewNames(Folder(), before);
    ASSERT_EQ(added.size(), 1u) << "the picture 1 s after the first was saved too";
    EXPECT_TRUE(MessageBoxesOf(app_.process().pid()).empty()) << "a dropped picture leaves no trace";
    EXPECT_EQ(DecodeWithWic(Folder() / added[0])->At(5, 5), 0xFF102030u) << "the first one is kept";

    fs::remove_all(Folder());
    ASSERT_TRUE(PutClipboardDib24(Colour(0xFF708090)));  // well over 1.5 s after the first
    ASSERT_TRUE(WaitFor([&] { return NewNames(Folder(), {}).size() == 1; }, 5s)) << "no capture into a new folder";
    ASSERT_TRUE(CaptureDone());
    EXPECT_TRUE(MessageBoxesOf(app_.process().pid()).empty()) << "the folder is made again silently";
    EXPECT_TRUE(WaitFor([&] { return ThumbnailCount() == 1; }, 5s));

    // A file in the folder's place: the write fails, and the clipboard processing says so.
    ASSERT_TRUE(SelectTabAsUser(Control(ids::kPageControl1), 0));
    fs::remove_all(Folder());
    ASSERT_TRUE(WriteBytes(Folder(), "not a folder"));
    WaitFor([] { return false; }, kCaptureGap);
    ASSERT_TRUE(PutClipboardDib24(Colour(0xFF8090A0)));
    const auto box = WaitBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text.rfind(L"Cannot create file \"" + Folder().wstring() + L"\\Image_", 0), 0u) << Utf8(box->text);
    EXPECT_TRUE(box->text.ends_with(L"(ProcessClipboard)")) << Utf8(box->text);
    Close(*box);
    WaitFor([] { return false; }, 300ms);
    EXPECT_NE(Page(), 2) << "the capture stops at the failed write";
    EXPECT_EQ(ReadBytes(Folder()), std::optional<std::string>("not a folder"));
}

TEST_F(Capture, ReadFailuresAreToldAndWriteNothing) {
    struct Case {
        const char* what;
        std::function<bool()> put;
        std::wstring message;
    };
    std::optional<ClipboardHold> hold;
    const Case cases[] = {
        {"the clipboard held open by another program",
         [&] {
             if (!PutClipboardDib24(Colour(0xFF203040))) return false;
             hold.emplace();  // within the 500 ms the program waits
             return hold->holding();
         },
         L"Cannot open clipboard: Access denied.(bmp SaveImage)"},
        {"a picture beyond the size limits", [] { return PutClipboardDib24(Quadrants(30001, 2, kOpaqueQuadrants)); },
         L"(bmp SaveImage)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::set<std::wstring> before = Names(Folder());
        ASSERT_TRUE(c.put());
        const auto box = WaitBox();
        hold.reset();
        ASSERT_TRUE(box);
        EXPECT_NE(box->text.find(c.message), std::wstring::npos) << Utf8(box->text);
        EXPECT_EQ(box->text.substr(box->text.size() - 15), L"(bmp SaveImage)") << Utf8(box->text);
        Close(*box);
        WaitFor([] { return false; }, 300ms);
        EXPECT_TRUE(NewNames(Folder(), before).empty());
        EXPECT_NE(Page(), 2) << "the page stays";
        WaitFor([] { return false; }, kCaptureGap);
    }
}

// While a gallery box is open, a capture would rebuild the list under it: it waits.
TEST_F(Capture, APictureCopiedWhileALoadFailureBoxIsOpenIsCapturedAfterItCloses) {
    SetKind(L"gif");
    const std::set<std::wstring> before = Names(Folder());
    ASSERT_TRUE(PutClipboardDib24(Colour(0xFF0000FF)));
    const auto box = WaitBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(box->text.rfind(L"載入失敗：\n", 0), 0u) << Utf8(box->text);
    SetKind(L"png");
    WaitFor([] { return false; }, kCaptureGap);
    ASSERT_TRUE(PutClipboardDib24(Colour(0xFF00FF00)));
    WaitFor([] { return false; }, 1500ms);
    EXPECT_TRUE(NewNames(Folder(), before).empty()) << "captured while the box was open";
    EXPECT_EQ(MessageBoxesOf(app_.process().pid()).size(), 1u);
    Close(*box);
    std::vector<std::wstring> added;
    ASSERT_TRUE(WaitFor([&] { return (added = NewNames(Folder(), before)).size() == 1; }, 5s))
        << "the held-back picture was not captured";
    EXPECT_TRUE(IsCaptureName(added[0], L"png"));
    EXPECT_TRUE(WaitFor([&] { return ThumbnailCount() == 1 && ThumbnailName(0) == added[0]; }, 5s))
        << "the failed thumbnail is gone, the new one stands alone";
    EXPECT_TRUE(MessageBoxesOf(app_.process().pid()).empty());
}

// Six pictures and one that no class reads: its message comes at the start and again at the
// capture's rebuild; the list closes up around it and shows its end.
TEST(CaptureRebuild, ClosesUpAroundAnUnreadableFileAndShowsTheEnd) {
    AppFiles files{.ini = IniWithStyle("Windows10")};
    for (int i = 0; i < 6; ++i)
        files.pictures.push_back({L"p" + std::to_wstring(i) + L".png", EncodeWithWic(Colour(0xFF203040 + i), L"png")});
    files.pictures.push_back({L"c.webp", "RIFF"});
    StartedWithBoxes app(files);
    ASSERT_NE(app.window(), nullptr);
    const fs::path folder = app.folder().dir() / L"PICTURE";
    const std::wstring webp = L"載入失敗：\n" + (folder / L"c.webp").wstring() + L"\nUnknown picture file extension (.webp)";
    ASSERT_EQ(app.boxes().size(), 1u);
    EXPECT_EQ(Utf8(app.boxes()[0]), Utf8(webp));
    HWND box = FindControl(app.window(), ids::kScrollBox1);
    auto topOf = [&](int i) {
        RECT r{};
        GetWindowRect(GetParent(FindControl(app.window(), ids::ThumbImage(i))), &r);
        POINT p{r.left, r.top};
        ScreenToClient(box, &p);
        return static_cast<int>(p.y);
    };
    EXPECT_EQ(topOf(0), 10) << "after the start the view is at the top";

    ASSERT_TRUE(PutClipboardDib24(Colour(0xFF0000FF)));
    const auto again = app.process().WaitMessageBox(5s);
    ASSERT_TRUE(again) << "no message for the .webp file at the rebuild";
    EXPECT_EQ(Utf8(again->text), Utf8(webp));
    // Meanwhile the thumbnails before it stand in their places, and its own at the end without a picture.
    const std::vector<std::wstring> listing = FolderListing(folder);
    int before = 0;
    for (const std::wstring& name : listing) {
        if (name == L"c.webp") break;
        if (name.ends_with(L".png") || name.ends_with(L".jpg")) ++before;
    }
    for (int i = 0; i <= before; ++i) EXPECT_EQ(topOf(i), 10 + 160 * i) << "during the box, thumbnail " << i;
    AnswerMessageBox(again->window, IDOK);
    ASSERT_TRUE(WaitFor([&] { return Shown(app.window()).size() == 7; }, 5s));
    WaitForInputIdle(app.process().handle(), 5000);
    EXPECT_EQ(Shown(app.window()), ListedPictures(folder)) << "the list in the folder's order";
    // Range 7 x 160 + 30; the view at its end.
    RECT client{};
    GetClientRect(box, &client);
    const int position = std::max(7 * 160 + 30 - static_cast<int>(client.bottom), 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(topOf(i), 10 + 160 * i - position) << "thumbnail " << i;
    EXPECT_EQ(CurrentTab(FindControl(app.window(), ids::kPageControl1)), 2);
}

// The gate at the start: a text copied while the folder message is open waits for the
// settings to be loaded, so it cannot save empty slots over the stored ones.
TEST(CaptureStart, ATextCopiedWhileTheFolderMessageIsOpenIsCapturedAfterItAndTheSlotsSurvive) {
    AppFolder folder({.ini = IniWithStyle("Windows10") + "list_Edit01=..=kept one\r\ndata_Edit01=..=kept two\r\n",
                      .picture_folder = false});
    Process app(folder.exe());
    const auto box = app.WaitMessageBox(App::kStartTimeout, L"TForm1");
    ASSERT_TRUE(box);
    ASSERT_EQ(box->text.rfind(L"已自動建立 PICTURE 資料夾：\n", 0), 0u) << Utf8(box->text);
    ASSERT_TRUE(PutClipboardText(L"copied during the box"));
    WaitFor([] { return false; }, 1500ms);
    EXPECT_EQ(folder.IniBytes().value_or("").find("copied during the box"), std::string::npos)
        << "captured while the window was being made";
    EXPECT_EQ(MessageBoxesOf(app.pid()).size(), 1u);
    AnswerMessageBox(box->window, IDOK);
    HWND window = app.WaitTopWindow(L"TForm1", App::kStartTimeout);
    ASSERT_NE(window, nullptr);
    auto text = [&](int id) { return WindowText(FindControl(window, id)); };
    EXPECT_TRUE(WaitFor([&] { return text(ids::ListEdit(2)) == L"copied during the box"; }, 5s))
        << "the text copied during the box was not captured after it";
    EXPECT_EQ(text(ids::ListEdit(1)), L"kept one");
    EXPECT_EQ(text(ids::DataEdit(1)), L"kept two");
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::string ini = folder.IniBytes().value_or("");
            return ini.find("list_Edit01=..=kept one") != std::string::npos &&
                   ini.find("list_Edit02=..=copied during the box") != std::string::npos &&
                   ini.find("data_Edit01=..=kept two") != std::string::npos;
        },
        5s))
        << Printable(folder.IniBytes().value_or(""));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(app.WaitExit(10s), std::optional<DWORD>(0));
}

}  // namespace
