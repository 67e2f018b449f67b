// The main window as the user sees it right after the start: caption, frame, the places of
// the controls at 96 DPI, their texts, the pages and the footer.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

constexpr int kAny = INT_MIN;  // a size that follows the page's height, not fixed by the layout
// A drop-down combo box is as high as its font makes it: 25 with Segoe UI 13 px, a little more
// with the CJK face that stands in for Segoe UI under Wine.
constexpr int kComboHeight = INT_MIN + 1;
// The id helpers take rows from 1 to kRows, once for each page.
constexpr int kRows = 30;

// Each test starts the program anew with a settings file that names the Windows10 style. app_ is
// declared before controls_, so the map is built from a window that already exists.
class MainWindow : public testing::Test {
protected:
    // A failed lookup marks the test failed but still returns null, so later checks on an absent
    // control report their own failures instead of stopping the test.
    HWND Control(int id) const {
        HWND c = controls_.Find(id);
        EXPECT_NE(c, nullptr) << "no control with id " << id;
        return c;
    }
    std::wstring Text(int id) const { return WindowText(Control(id)); }

    App app_{{.ini = IniWithStyle("Windows10")}};
    ControlMap controls_{app_.window()};
};

TEST_F(MainWindow, CaptionIsTheNameThreeBlanksAndTheBuildLabel) {
    EXPECT_EQ(Utf8(WindowText(app_.window())), "Orvane   64x v1.0");
}

TEST_F(MainWindow, HasAFixedFrameStaysOnTopAndCanOnlyBeMinimised) {
    EXPECT_EQ(ClientSize(app_.window()), (Place{0, 0, 210, 813}));
    const auto style = GetWindowLongPtrW(app_.window(), GWL_STYLE);
    const auto ex_style = GetWindowLongPtrW(app_.window(), GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the window can be resized";
    EXPECT_TRUE(ex_style & WS_EX_TOPMOST) << "the window does not stay on top";
}

struct Want {
    int left, top, width, height;
};

// Left, top and width must match exactly; the height must match only when want.height is a real
// number. Example: a combo 26 high passes against kComboHeight because 23 ≤ 26 ≤ 27.
void ExpectPlace(const char* what, const Place& got, const Want& want) {
    const bool height_ok = want.height == kAny ||
                           (want.height == kComboHeight ? got.height >= 23 && got.height <= 27 : got.height == want.height);
    const bool same = got.left == want.left && got.top == want.top && got.width == want.width && height_ok;
    // The wanted height is printed as any, as 23..27 or as its number, so the message shows which
    // rule applied.
    EXPECT_TRUE(same) << what << ": got " << testing::PrintToString(got) << ", want {left " << want.left
                      << ", top " << want.top << ", " << want.width << " x "
                      << (want.height == kAny            ? std::string("any")
                          : want.height == kComboHeight ? std::string("23..27")
                                                        : std::to_string(want.height))
                      << "}";
}

TEST_F(MainWindow, ControlsStandWhereTheLayoutPutsThem) {
    HWND window = app_.window();
    // Panel1 is reached as the footer's parent, so the footer must be found before either of them
    // can be checked.
    HWND footer = Control(ids::kClipbrdText);
    ASSERT_NE(footer, nullptr);
    ExpectPlace("PageControl1", PlaceInClient(Control(ids::kPageControl1), window), {0, 0, 210, 752});
    // 752 + 61 = 813, the client height, so the tabs and the footer panel fill the window without
    // a gap.
    ExpectPlace("Panel1", PlaceInClient(GetParent(footer), window), {0, 752, 210, 61});
    ExpectPlace("Clipbrd_text", PlaceInParent(footer), {0, 0, 210, 61});

    struct Fixed {
        const char* name;
        int id;
        Want want;  // in its parent
    };
    // These controls exist once and keep their size whatever the page's height is. The scroll
    // box's height follows the page, hence kAny.
    const Fixed fixed[] = {
        {"list_clear_all", ids::kListClearAll, {0, 0, 23, 27}},
        {"style_name", ids::kStyleName, {61, 0, 141, kComboHeight}},
        {"data_clear_all", ids::kDataClearAll, {0, 0, 23, 27}},
        {"style_name2", ids::kStyleName2, {61, 0, 141, kComboHeight}},
        {"img_clear_all", ids::kImgClearAll, {0, 0, 23, 27}},
        {"btnAdd", ids::kBtnAdd, {23, 0, 64, 27}},
        {"image_kind", ids::kImageKind, {87, 0, 71, kComboHeight}},
        {"Button1", ids::kButton1, {158, 0, 44, 27}},
        {"ScrollBox1", ids::kScrollBox1, {0, 27, 202, kAny}},
    };
    for (const auto& f : fixed) {
        // The assertion stops the test here, so a control that is absent or has a repeated id
        // never reaches a place check on the wrong control.
        ASSERT_EQ(controls_.Count(f.id), 1u) << f.name << " (id " << f.id << ") found " << controls_.Count(f.id)
                                              << " times";
        ExpectPlace(f.name, PlaceInParent(Control(f.id)), f.want);
    }
    // Panel2 is reached as btnAdd's parent and must be as wide as the top bars of the other two
    // pages.
    ExpectPlace("Panel2", PlaceInParent(GetParent(Control(ids::kBtnAdd))), {0, 0, 202, 27});

    struct Page {
        const char* prefix;
        // Each function maps a row from 1 to 30 to that column's control id on the page.
        int (*number)(int), (*copy)(int), (*edit)(int), (*clear)(int);
        int clear_all;
    };
    const Page pages[] = {
        {"list_", ids::ListButton, ids::ListCopy, ids::ListEdit, ids::ListClear, ids::kListClearAll},
        {"data_", ids::DataButton, ids::DataCopy, ids::DataEdit, ids::DataClear, ids::kDataClearAll},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.prefix);
        // Each page's top bar is reached as the parent of its clear-all button.
        HWND bar = GetParent(Control(page.clear_all));
        ExpectPlace("top bar", PlaceInParent(bar), {0, 0, 202, 27});
        struct Column {
            const char* name;
            int (*id)(int);
            Want column;         // in the page's slot panel
            Want first;          // row 1 in its column
            int top_of_first;    // rows stand 23 apart from here
        };
        // Example for the edit column: row 3 stands at top 1 + 23 × 2 = 47, at left 1, 126 wide
        // and 23 high, in a column that starts at 52 within the slot panel.
        const Column columns[] = {
            {"number", page.number, {1, 1, 30, kAny}, {1, 1, 28, 23}, 1},
            {"copy", page.copy, {31, 1, 21, kAny}, {0, 0, 21, 23}, 0},
            {"edit", page.edit, {52, 1, 128, kAny}, {1, 1, 126, 23}, 1},
            {"clear", page.clear, {180, 1, 21, kAny}, {1, 1, 19, 23}, 1},
        };
        // The slot panel is two levels above a row control: row, then column, then slot panel.
        HWND slot_panel = GetParent(GetParent(Control(page.number(1))));
        ExpectPlace("slot panel", PlaceInParent(slot_panel), {0, 27, 202, kAny});
        for (const auto& col : columns) {
            // Each column is found from its row 1 control and must itself sit in the slot panel.
            HWND column = GetParent(Control(col.id(1)));
            EXPECT_EQ(GetParent(column), slot_panel) << col.name << " column is not in the slot panel";
            ExpectPlace((std::string(col.name) + " column").c_str(), PlaceInParent(column), col.column);
            for (int row = 1; row <= kRows; ++row) {
                const std::string what = std::string(col.name) + " row " + std::to_string(row);
                ASSERT_EQ(controls_.Count(col.id(row)), 1u) << what << " found " << controls_.Count(col.id(row))
                                                            << " times";
                HWND control = Control(col.id(row));
                EXPECT_EQ(GetParent(control), column) << what << " is not in its column";
                // Every row keeps the first row's left and width; only the top steps by 23, and
                // the height is always 23.
                ExpectPlace(what.c_str(), PlaceInParent(control),
                            {col.first.left, col.top_of_first + 23 * (row - 1), col.first.width, 23});
            }
        }
    }
}

TEST_F(MainWindow, SlotFieldsAreTheOnlyChildrenOfTheirColumnInRowOrder) {
    // Walking a column's children from the first visits the slots from the top.
    for (int (*edit)(int) : {ids::ListEdit, ids::DataEdit}) {
        HWND column = GetParent(Control(edit(1)));
        std::vector<int> order;
        // GW_CHILD followed by GW_HWNDNEXT walks the children in z-order. Equality with the id
        // list therefore also rules out extra children and rows out of order.
        for (HWND c = GetWindow(column, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) order.push_back(GetDlgCtrlID(c));
        std::vector<int> rows;
        for (int row = 1; row <= kRows; ++row) rows.push_back(edit(row));
        EXPECT_EQ(order, rows);
    }
}

TEST_F(MainWindow, SlotButtonsCarryTheirCaptions) {
    const std::wstring clipboard_emoji = L"\U0001F4CB";
    struct Row {
        int (*number)(int), (*copy)(int), (*edit)(int), (*clear)(int);
    };
    for (const Row page : {Row{ids::ListButton, ids::ListCopy, ids::ListEdit, ids::ListClear},
                           Row{ids::DataButton, ids::DataCopy, ids::DataEdit, ids::DataClear}}) {
        const auto [number, copy, edit, clear] = page;
        for (int row = 1; row <= kRows; ++row) {
            SCOPED_TRACE("row " + std::to_string(row) + " id " + std::to_string(number(row)));
            EXPECT_EQ(Text(number(row)), std::to_wstring(row));
            EXPECT_EQ(Utf8(Text(copy(row))), Utf8(clipboard_emoji));
            EXPECT_EQ(Text(clear(row)), L"X");
            for (int id : {number(row), copy(row), clear(row), edit(row)})
                EXPECT_TRUE(IsWindowEnabled(Control(id))) << "id " << id << " is disabled";
            EXPECT_EQ(Text(edit(row)), L"") << "slot field not empty at the start";
        }
    }
}

TEST_F(MainWindow, BarsCarryTheirCaptionsAndThePictureFormats) {
    EXPECT_EQ(Text(ids::kListClearAll), L"X");
    EXPECT_EQ(Text(ids::kDataClearAll), L"X");
    EXPECT_EQ(Text(ids::kImgClearAll), L"X");
    EXPECT_EQ(Utf8(Text(ids::kBtnAdd)), "手動加圖");
    EXPECT_EQ(Utf8(Text(ids::kButton1)), "重讀");
    for (int id : {ids::kListClearAll, ids::kDataClearAll, ids::kImgClearAll, ids::kBtnAdd, ids::kButton1,
                   ids::kStyleName, ids::kStyleName2, ids::kImageKind})
        EXPECT_TRUE(IsWindowEnabled(Control(id))) << "id " << id << " is disabled";
    HWND kind = Control(ids::kImageKind);
    // The items and their order are fixed. The first item, jpg, is the selection that
    // image_kind_ItemIndex=0 stands for in the saved settings.
    EXPECT_EQ(ComboItems(kind), (std::vector<std::wstring>{L"jpg", L"png", L"bmp"}));
    EXPECT_EQ(WindowText(kind), L"jpg");
    EXPECT_EQ(ComboSelection(kind), 0);
}

TEST_F(MainWindow, HasThreePagesAndOpensOnTheFirst) {
    HWND tab = Control(ids::kPageControl1);
    ASSERT_EQ(TabCount(tab), 3);
    const char* captions[] = {"監聽剪貼", "手動剪貼", "監看截圖"};
    // value_or keeps an unreadable caption from stopping the loop, so all three captions are still
    // compared.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Utf8(TabCaption(tab, i).value_or(L"(unreadable)")), captions[i]);
    EXPECT_EQ(CurrentTab(tab), 0);
    // Row 1's visibility stands for its whole page: page 0 shows the list slots and hides the data
    // slots.
    EXPECT_TRUE(IsWindowVisible(Control(ids::ListEdit(1))));
    EXPECT_FALSE(IsWindowVisible(Control(ids::DataEdit(1))));
}

TEST_F(MainWindow, FooterShowsTheTwoInitialLines) {
    const std::string text = Utf8(Text(ids::kClipbrdText));
    // The footer is split at its first CR LF. The first part is fixed text, and the rest must be
    // exactly one line that is not empty.
    const auto first_break = text.find("\r\n");
    ASSERT_NE(first_break, std::string::npos) << Printable(text);
    EXPECT_EQ(text.substr(0, first_break), "Ordalis  下載網址");
    const std::string second = text.substr(first_break + 2);
    EXPECT_FALSE(second.empty()) << "no download address";
    // Searching for LF alone catches both a bare LF and a further CR LF in the second line.
    EXPECT_EQ(second.find('\n'), std::string::npos) << "more than two lines: " << Printable(text);
}

// The slot entries after a save, all slots empty: the first save appends each entry after
// an empty line; a later save finds them in place behind the keys, and the store's empty line
// at the section's end goes with the last entry, which is appended again after it.
std::string EmptyEntries(bool first_save) {
    std::string out;
    for (const char* page : {"list", "data"})
        for (int row = 1; row <= kRows; ++row) {
            const bool last = page[0] == 'd' && row == kRows;
            // With first_save, every entry except the first gets an empty line before it; with the
            // section's own closing empty line, every entry then follows an empty line. Otherwise
            // only data_Edit30 gets one.
            if ((first_save && !out.empty()) || (!first_save && last)) out += "\r\n";
            // Rows below 10 get a leading zero: row 7 gives list_Edit07=..= and row 30 gives
            // data_Edit30=..=.
            out += std::string(page) + "_Edit" + (row < 10 ? "0" : "") + std::to_string(row) + "=..=\r\n";
        }
    return out;
}

TEST_F(MainWindow, UsersPageChangeShowsThePageAndSavesTheSettings) {
    HWND tab = Control(ids::kPageControl1);
    const std::vector<std::string_view> keys = {"style_name=Windows10", "Form1_Left=756", "Form1_Top=15",
                                                "image_kind_ItemIndex=0"};
    // The first page change appends the entries to a file that held the style line alone. The
    // later expected form is the same one that SlotSettings::Saved builds for empty slots with
    // these keys.
    const std::string after_first = SetupSection(keys) + EmptyEntries(true);
    std::string later = SetupSection(keys);
    later.resize(later.size() - 2);  // the section's empty line now stands before data_Edit30
    later += EmptyEntries(false);
    struct Step {
        int page;
        int shown, hidden;
        const std::string& saved;
    };
    // The steps go from the list page to the data page, on to the picture page and back to the
    // list page. Only the first step is the first save.
    for (const Step& step : {Step{1, ids::DataEdit(1), ids::ListEdit(1), after_first},
                             Step{2, ids::kBtnAdd, ids::DataEdit(1), later},
                             Step{0, ids::ListEdit(1), ids::kBtnAdd, later}}) {
        SCOPED_TRACE("page " + std::to_string(step.page));
        HWND shown = Control(step.shown), hidden = Control(step.hidden);
        ASSERT_TRUE(shown && hidden);
        ASSERT_TRUE(SelectTabAsUser(tab, step.page));
        // Visibility is awaited rather than read once, because the page may change after
        // SelectTabAsUser returns.
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(shown) != 0; }, 2s));
        EXPECT_FALSE(IsWindowVisible(hidden));
        // A save rewrites the file 61 times: wait for the last.
        std::string bytes;
        // The lambda keeps the last bytes it read, so the comparison below shows what the file
        // held even when the wait ran out. A file that cannot be read counts as empty.
        WaitFor([&] { return (bytes = app_.folder().IniBytes().value_or("")) == step.saved; }, 5s);
        EXPECT_EQ(Printable(bytes), Printable(step.saved));
    }
}

TEST(MainWindowStart, MissingPictureFolderIsMadeAndToldBeforeTheWindowShows) {
    // picture_folder = false starts the program without its picture folder, so the folder's
    // creation and the box that tells of it can be observed.
    AppFolder folder({.ini = IniWithStyle("Windows10"), .picture_folder = false});
    Process app(folder.exe());
    const auto box = app.WaitMessageBox(App::kStartTimeout, L"TForm1");
    ASSERT_TRUE(box) << "no message box before the window showed";
    const auto picture = folder.dir() / L"PICTURE";
    EXPECT_EQ(Utf8(box->text), Utf8(L"已自動建立 PICTURE 資料夾：\n" + picture.wstring()));
    // This is checked while the box is still open: the main window must not exist yet.
    EXPECT_EQ(app.TopWindow(L"TForm1"), nullptr) << "the window showed before the box";
    EXPECT_TRUE(std::filesystem::is_directory(picture));
    ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
    HWND window = app.WaitTopWindow(L"TForm1", App::kStartTimeout);
    ASSERT_NE(window, nullptr) << "no window after the box";
    // No further box may follow once the window is up.
    EXPECT_TRUE(MessageBoxesOf(app.pid()).empty());
    PostMessageW(window, WM_CLOSE, 0, 0);
    // Closing with WM_CLOSE must end the process with exit code 0 within 10 seconds.
    EXPECT_EQ(app.WaitExit(10s), std::optional<DWORD>(0));
}

}  // namespace
