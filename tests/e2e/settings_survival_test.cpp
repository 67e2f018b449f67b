// What the settings file must outlive: a restart (slot texts, place, picture format), a
// user's page change while the program runs, a load that fails (the file stays as it
// was, byte for byte) and a kill in the middle of saves (the file is always one whole
// version, never a mix and never cut short).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/file_hold.h"
#include "harness/files.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

constexpr int kSlots = 60;
constexpr int kDesignedLeft = 756;
constexpr int kStoredTop = 15;

// Slot i from 0: list_Edit01 ... list_Edit30, then data_Edit01 ... data_Edit30.
std::string SlotKey(int i) {
    const int row = i % 30 + 1;
    return std::string(i < 30 ? "list_Edit" : "data_Edit") + char('0' + row / 10) + char('0' + row % 10);
}
int SlotId(int i) { return i < 30 ? ids::ListEdit(i % 30 + 1) : ids::DataEdit(i % 30 + 1); }
int SlotIndex(std::string_view key) {
    for (int i = 0; i < kSlots; ++i)
        if (SlotKey(i) == key) return i;
    throw std::invalid_argument("no slot " + std::string(key));
}

// Settings as the program writes them. An entry is the slot's key, "=..=", then the
// text's lines each ended by CR LF; `lines` holds what follows the separator.
struct Settings {
    int left = kDesignedLeft, top = kStoredTop, picture_format = 0;
    std::string style = "Windows10";
    std::array<std::string, kSlots> lines;  // empty: an empty slot, written as "\r\n"

    std::string Entry(int i) const { return SlotKey(i) + "=..=" + (lines[i].empty() ? "\r\n" : lines[i]); }
    std::string Keys() const {
        return std::string(kBom) + "[SETUP]\r\nstyle_name=" + style + "\r\nForm1_Left=" + std::to_string(left) +
               "\r\nForm1_Top=" + std::to_string(top) +
               "\r\nimage_kind_ItemIndex=" + std::to_string(picture_format) + "\r\n";
    }
    // A save over a file that holds every entry: the last entry after an empty line.
    std::string Saved() const {
        std::string out = Keys();
        for (int i = 0; i + 1 < kSlots; ++i) out += Entry(i);
        return out + "\r\n" + Entry(kSlots - 1);
    }
    // The load's write-back of Saved(): the empty line moves behind the last entry
    // (for texts without empty lines at their end).
    std::string WrittenBack() const {
        std::string out = Keys();
        for (int i = 0; i < kSlots; ++i) out += Entry(i);
        return out + "\r\n";
    }
};

std::wstring SlotText(HWND window, int i) { return WindowText(FindControl(window, SlotId(i))); }
void SetSlotText(HWND window, int i, const std::wstring& text) {
    SendMessageW(FindControl(window, SlotId(i)), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Where two byte strings part, for failure messages on files of some 100 KiB.
std::string Difference(const std::string& got, const std::string& want) {
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    auto around = [&](const std::string& s) { return Printable(s.substr(at < 40 ? 0 : at - 40, 100)); };
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) + ", first difference at " +
           std::to_string(at) + ":\n  got  ..." + around(got) + "\n  want ..." + around(want);
}

// The main window of a started instance, or null when none showed in time.
HWND WaitMainWindow(const Process& p) { return p.WaitTopWindow(L"TForm1", App::kStartTimeout); }

// ---------------------------------------------------------------------------------------
// Slot texts through a close and the next start.

struct TextCase {
    const char* name;
    const char* slot;
    std::wstring typed;
    std::string stored;   // the entry's bytes behind "=..="
    std::wstring comes_back;
};

const std::vector<TextCase> kTextCases = {
    {"CrLfLines", "list_Edit01", L"first\r\nsecond\r\nthird", "first\r\nsecond\r\nthird\r\n",
     L"first\r\nsecond\r\nthird"},
    {"LoneLineFeeds", "list_Edit02", L"lf one\nlf two\nlf three", "lf one\r\nlf two\r\nlf three\r\n",
     L"lf one\r\nlf two\r\nlf three"},
    {"LoneCarriageReturns", "list_Edit03", L"cr one\rcr two", "cr one\r\ncr two\r\n", L"cr one\r\ncr two"},
    {"MixedBreaks", "list_Edit04", L"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd\r\n", L"a\r\nb\r\nc\r\nd"},
    {"Chinese", "list_Edit05", L"剪貼簿的文字 測試", "\xE5\x89\xAA\xE8\xB2\xBC\xE7\xB0\xBF\xE7\x9A\x84\xE6\x96\x87"
     "\xE5\xAD\x97 \xE6\xB8\xAC\xE8\xA9\xA6\r\n", L"剪貼簿的文字 測試"},
    {"EmojiSurrogatePair", "list_Edit06", L"note \U0001F4CB end", "note \xF0\x9F\x93\x8B end\r\n",
     L"note \U0001F4CB end"},
    {"TrailingBlanksTabsAndBreaks", "list_Edit07", L"tail \t \r\n\r\n", "tail \t \r\n\r\n", L"tail"},
    {"LeadingEmptyLines", "list_Edit08", L"\r\n\r\nafter blanks\r\nmore", "\r\n\r\nafter blanks\r\nmore\r\n",
     L"after blanks\r\nmore"},
    {"SeparatorInTheFirstLine", "list_Edit09", L"a=..=b", "a=..=b\r\n", L"a=..=b"},
    // Lines that the INI layer would take for a header, a comment, a key line with
    // blanks to trim or an empty line to drop belong to the text all the same.
    {"LinesThatLookLikeIni", "list_Edit10", L"top\r\n\r\n[SETUP]\r\n; not a comment\r\n  key = value  \r\nend",
     "top\r\n\r\n[SETUP]\r\n; not a comment\r\n  key = value  \r\nend\r\n",
     L"top\r\n\r\n[SETUP]\r\n; not a comment\r\n  key = value  \r\nend"},
    {"WordsBeforeASeparatorInAFurtherLine", "list_Edit11", L"first\r\ntwo words=..=kept",
     "first\r\ntwo words=..=kept\r\n", L"first\r\ntwo words=..=kept"},
    {"OneLineBreak", "list_Edit12", L"\r\n", "", L""},
    {"BlanksOnly", "list_Edit13", L"   ", "   \r\n", L""},
    {"LastSlotOfTheFirstPage", "list_Edit30", L"list end", "list end\r\n", L"list end"},
    {"FirstSlotOfTheSecondPage", "data_Edit01", L"data one\r\n資料", "data one\r\n\xE8\xB3\x87\xE6\x96\x99\r\n",
     L"data one\r\n資料"},
    {"LastSlot", "data_Edit30", L"last slot\r\nline two \U0001F600", "last slot\r\nline two \xF0\x9F\x98\x80\r\n",
     L"last slot\r\nline two \U0001F600"},
};

// Every slot of a file that already holds all 60 entries keeps its place, so the file
// after the close is known to the byte.
TEST(SurvivalSlotTexts, ComeBackAfterACloseAndTheNextStartAsTheFileGivesThemBack) {
    Settings before;
    Settings after;
    for (const auto& c : kTextCases) after.lines[SlotIndex(c.slot)] = c.stored;
    std::string file;
    {
        App app({.ini = before.Saved()});
        for (const auto& c : kTextCases) {
            SetSlotText(app.window(), SlotIndex(c.slot), c.typed);
            ASSERT_EQ(Utf8(SlotText(app.window(), SlotIndex(c.slot))), Utf8(c.typed)) << c.name << ": not set";
        }
        EXPECT_EQ(app.Close(), 0u);
        file = app.folder().IniBytes().value_or("(no file)");
    }
    EXPECT_EQ(file, after.Saved()) << Difference(file, after.Saved());

    App again({.ini = file});
    for (const auto& c : kTextCases)
        EXPECT_EQ(Printable(Utf8(SlotText(again.window(), SlotIndex(c.slot)))), Printable(Utf8(c.comes_back)))
            << c.name;
    for (int i = 0; i < kSlots; ++i) {
        const bool set = std::any_of(kTextCases.begin(), kTextCases.end(),
                                     [&](const TextCase& c) { return SlotIndex(c.slot) == i; });
        if (!set) {
            EXPECT_EQ(Utf8(SlotText(again.window(), i)), "") << SlotKey(i);
        }
    }

    // What came back is what the next save keeps: nothing drifts from save to save.
    Settings settled;
    for (const auto& c : kTextCases)
        if (!c.comes_back.empty()) settled.lines[SlotIndex(c.slot)] = Utf8(c.comes_back) + "\r\n";
    EXPECT_EQ(again.Close(), 0u);
    const auto resaved = again.folder().IniBytes().value_or("(no file)");
    EXPECT_EQ(resaved, settled.Saved()) << Difference(resaved, settled.Saved());
}

// A text whose further line looks like another slot's entry must neither be cut at that
// line nor reach that slot.
TEST(SurvivalSlotTexts, AFurtherLineThatLooksLikeAnotherSlotsEntryStaysInItsOwnSlot) {
    const std::wstring forged = L"mine\r\nlist_Edit05=..=forged";
    std::string file;
    {
        App app({.ini = Settings{}.Saved()});
        SetSlotText(app.window(), 1, forged);
        SetSlotText(app.window(), 4, L"own text");
        EXPECT_EQ(app.Close(), 0u);
        file = app.folder().IniBytes().value_or("");
    }
    App again({.ini = file});
    const std::wstring back = SlotText(again.window(), 1);
    EXPECT_TRUE(back.starts_with(L"mine\r\n") && back.find(L"forged") != std::wstring::npos) << Utf8(back);
    EXPECT_EQ(Utf8(SlotText(again.window(), 4)), "own text");
    EXPECT_EQ(Utf8(SlotText(again.window(), 5)), "");
}

// Starts one after another from the moment the user closes the program: those that come
// while it still closes are told that it runs and end; the first that gets a window shows
// what the close saved.
TEST(SurvivalSlotTexts, AStartWhileTheProgramClosesFindsWhatTheCloseSaved) {
    const std::wstring kRunningAlready = L"程式已經在背景執行中！";
    Settings stored;
    for (int i = 0; i < kSlots; ++i) stored.lines[i] = "stored " + SlotKey(i) + "\r\n";
    App app({.ini = stored.Saved()});
    std::vector<std::wstring> typed;
    for (int i = 0; i < kSlots; ++i) {
        typed.push_back(L"closing " + Wide(SlotKey(i)) + L" 剪貼簿 the quick brown fox jumps over the lazy dog");
        SetSlotText(app.window(), i, typed.back());
    }
    PostMessageW(app.window(), WM_CLOSE, 0, 0);

    HWND window = nullptr;
    std::optional<Process> next;
    int told = 0;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!window && std::chrono::steady_clock::now() < deadline) {
        next.emplace(app.folder().exe());
        WaitFor([&] {
            window = next->TopWindow(L"TForm1");
            return window || !MessageBoxesOf(next->pid()).empty() || !next->Running();
        }, App::kStartTimeout);
        if (window) break;
        // A second instance: one box, or two when the closing window is gone already.
        WaitFor([&] {
            for (const auto& text : DismissMessageBoxes(next->pid())) {
                EXPECT_EQ(Utf8(text), Utf8(kRunningAlready));
                ++told;
            }
            return !next->Running();
        }, 10s);
        ASSERT_FALSE(next->Running()) << "a second instance that does not end";
        next.reset();
    }
    ASSERT_TRUE(window) << "no start got a main window within 20 s";
    std::cout << "[ overlap  ] told " << told << " time(s) that the program runs already\n";
    EXPECT_EQ(app.process().WaitExit(5s), std::optional<DWORD>(0)) << "the closing instance";
    for (int i = 0; i < kSlots; ++i) EXPECT_EQ(Utf8(SlotText(window, i)), Utf8(typed[i])) << SlotKey(i);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(next->WaitExit(10s), std::optional<DWORD>(0));
}

// ---------------------------------------------------------------------------------------
// The window's place and the picture format through a close and the next start.

struct PlaceCase {
    const char* name;
    int left, top;
    int picture_format;  // 0 jpg, 1 png, 2 bmp
    bool minimised = false;  // closed from the taskbar: the restored place is what counts
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class SurvivalPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(SurvivalPlace, WindowPlaceAndPictureFormatComeBack) {
    const auto& c = GetParam();
    Settings want;
    want.left = c.left;
    want.top = c.top;
    want.picture_format = c.picture_format;
    // The stored place and format differ from the ones the case picks.
    Settings before;
    before.left = 500;
    before.top = 300;
    before.picture_format = (c.picture_format + 1) % 3;
    std::string file;
    {
        App app({.ini = before.Saved()});
        SetWindowPos(app.window(), nullptr, c.left, c.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(FindControl(app.window(), ids::kImageKind), CB_SETCURSEL, c.picture_format, 0);
        if (c.minimised) {
            ShowWindow(app.window(), SW_MINIMIZE);
            ASSERT_TRUE(WaitFor([&] { return IsIconic(app.window()) != 0; }, 5s)) << "not minimised";
        }
        EXPECT_EQ(app.Close(), 0u);
        file = app.folder().IniBytes().value_or("(no file)");
    }
    EXPECT_EQ(file, want.Saved()) << Difference(file, want.Saved());

    App again({.ini = file});
    RECT r{};
    GetWindowRect(again.window(), &r);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(ComboSelection(FindControl(again.window(), ids::kImageKind)), c.picture_format);
}

INSTANTIATE_TEST_SUITE_P(Moves, SurvivalPlace,
                         testing::Values(PlaceCase{"Png", 300, 200, 1}, PlaceCase{"BmpPartlyOffTheScreen", -40, 0, 2},
                                         PlaceCase{"JpgBackFromAnotherFormat", 20, 700, 0},
                                         PlaceCase{"ClosedWhileMinimised", 300, 200, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// A user's page change saves what was typed, before the program is closed.

TEST(SurvivalPageChange, SavesTextTypedOnEitherPageWhileTheProgramRuns) {
    App app({.ini = Settings{}.Saved()});
    HWND tab = FindControl(app.window(), ids::kPageControl1);
    struct Step {
        int slot;        // typed into, on the page that shows it
        int next_page;   // then the user picks this page
        std::wstring typed;
    };
    Settings want;
    for (const Step& step : {Step{2, 1, L"typed 文字"}, Step{30 + 6, 0, L"manual \U0001F4CB"}}) {
        SCOPED_TRACE(SlotKey(step.slot));
        HWND edit = FindControl(app.window(), SlotId(step.slot));
        ASSERT_TRUE(FocusByClick(edit));
        ASSERT_TRUE(TypeText(step.typed));
        ASSERT_TRUE(WaitFor([&] { return WindowText(edit) == step.typed; }, 3s)) << Utf8(WindowText(edit));
        ASSERT_TRUE(SelectTabAsUser(tab, step.next_page));
        want.lines[step.slot] = Utf8(step.typed) + "\r\n";
        std::string file;
        EXPECT_TRUE(WaitFor([&] { return (file = app.folder().IniBytes().value_or("")) == want.Saved(); }, 3s))
            << Difference(file, want.Saved());
    }
}

// ---------------------------------------------------------------------------------------
// A load that fails leaves the file as it was, byte for byte.

const std::wstring kEncodingError = L"No mapping for the Unicode character exists in the target multi-byte code page";

// A file of stored texts into which the case puts bytes that are no UTF-8.
std::string StoredWith(const std::string& bad) {
    Settings s;
    s.lines[0] = "kept text\r\n";
    s.lines[31] = "more " + bad + " text\r\n";
    s.lines[59] = "end\r\n";
    return s.Saved();
}

struct BadBytesCase {
    const char* name;
    std::string file;
    friend void PrintTo(const BadBytesCase& c, std::ostream* os) { *os << c.name; }
};

class SurvivalBadBytes : public testing::TestWithParam<BadBytesCase> {};

TEST_P(SurvivalBadBytes, StartShowsTheEncodingErrorEndsAndLeavesTheFileAlone) {
    const auto& c = GetParam();
    AppFolder folder({.ini = c.file});
    Process p(folder.exe());
    const auto box = p.WaitMessageBox(10s);
    ASSERT_TRUE(box) << "no message box; the program " << (p.Running() ? "runs" : "ended");
    EXPECT_EQ(Utf8(box->text), Utf8(kEncodingError));
    EXPECT_EQ(p.TopWindow(L"TForm1"), nullptr) << "a main window next to the box";
    ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
    EXPECT_EQ(p.WaitExit(10s), std::optional<DWORD>(0));
    const auto after = folder.IniBytes().value_or("(no file)");
    EXPECT_EQ(after, c.file) << Difference(after, c.file);
    EXPECT_FALSE(std::filesystem::exists(folder.dir() / L"Vantrel.ini.vantrel.tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SurvivalBadBytes,
    testing::Values(BadBytesCase{"LoneContinuationByte", StoredWith("\x80")},
                    BadBytesCase{"LeadByteWithoutItsContinuation", StoredWith("\xC3(")},
                    BadBytesCase{"OverlongSlash", StoredWith("\xC0\xAF")},
                    BadBytesCase{"EncodedSurrogate", StoredWith("\xED\xA0\x80")},
                    BadBytesCase{"BeyondU10FFFF", StoredWith("\xF4\x90\x80\x80")},
                    BadBytesCase{"CutAtTheEndOfTheFile", StoredWith("x") + "\xE5\x89"},
                    BadBytesCase{"InAKeyValue", SetupSection({"style_name=Windows10", "Form1_Left=\xFF"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SurvivalLockedFile, StartNamesTheFileEndsAndLeavesItAlone) {
    const std::string stored = StoredWith("ok");
    AppFolder folder({.ini = stored});
    FileHold hold(folder.ini(), 0);
    ASSERT_TRUE(hold.holding());
    Process p(folder.exe());
    const auto box = p.WaitMessageBox(10s);
    ASSERT_TRUE(box) << "no message box; the program " << (p.Running() ? "runs" : "ended");
    const std::wstring head = L"Cannot create file \"" + FullPath(folder.ini()) + L"\". ";
    EXPECT_TRUE(box->text.starts_with(head) && box->text.size() > head.size())
        << Utf8(box->text) << "\nwanted it to begin with " << Utf8(head) << " and give a reason";
    EXPECT_EQ(p.TopWindow(L"TForm1"), nullptr) << "a main window next to the box";
    ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
    EXPECT_EQ(p.WaitExit(10s), std::optional<DWORD>(0));
    hold.Release();
    const auto after = folder.IniBytes().value_or("(no file)");
    EXPECT_EQ(after, stored) << Difference(after, stored);
}

// The entry reads the file and has no style to write; the window's load then cannot
// write the file back. The run must save nothing, also once a save could succeed again.
struct WindowLoadCase {
    const char* name;
    bool tmp_is_a_folder;  // else another program holds the file open for reading
    friend void PrintTo(const WindowLoadCase& c, std::ostream* os) { *os << c.name; }
};

class SurvivalWindowLoad : public testing::TestWithParam<WindowLoadCase> {};

TEST_P(SurvivalWindowLoad, FailureIsToldAndNoSaveOfTheRunWritesTheFile) {
    const auto& c = GetParam();
    Settings stored;
    stored.left = 120;
    stored.top = 80;
    stored.picture_format = 2;
    stored.lines[0] = "kept text\r\n";
    stored.lines[45] = "kept two\r\nlines\r\n";
    const std::string file = stored.Saved();
    AppFolder folder({.ini = file});
    const auto tmp = folder.dir() / L"Vantrel.ini.vantrel.tmp";
    std::optional<FileHold> hold;
    if (c.tmp_is_a_folder) {
        std::filesystem::create_directory(tmp);
    } else {
        hold.emplace(folder.ini(), FILE_SHARE_READ);
        ASSERT_TRUE(hold->holding());
    }
    Process p(folder.exe());
    const auto box = p.WaitMessageBox(10s);
    ASSERT_TRUE(box) << "no message box; the program " << (p.Running() ? "runs" : "ended");
    EXPECT_NE(box->text.find(L"本次執行不會儲存設定"), std::wstring::npos) << Utf8(box->text);
    ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
    HWND window = WaitMainWindow(p);
    ASSERT_TRUE(window) << "no main window after the box";

    // From here on a save would get through.
    if (c.tmp_is_a_folder) std::filesystem::remove(tmp);
    if (hold) hold->Release();
    HWND tab = FindControl(window, ids::kPageControl1);
    EXPECT_TRUE(SelectTabAsUser(tab, 1));
    EXPECT_TRUE(SelectTabAsUser(tab, 0));
    ASSERT_EQ(WaitForInputIdle(p.handle(), 5000), 0u) << "the page changes were not handled";
    EXPECT_TRUE(MessageBoxesOf(p.pid()).empty()) << "a box after the page changes";
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(p.WaitExit(10s), std::optional<DWORD>(0));
    const auto after = folder.IniBytes().value_or("(no file)");
    EXPECT_EQ(after, file) << Difference(after, file);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, SurvivalWindowLoad,
                         testing::Values(WindowLoadCase{"TemporaryNameTakenByAFolder", true},
                                         WindowLoadCase{"FileHeldOpenForReading", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Kills in the middle of saves: whatever moment the kill hits, the file is one of the
// versions the program writes, whole.

// A text of some KiB per slot, so that a save of the 60 takes measurable time.
std::wstring LongText(int slot, const std::wstring& head = L"") {
    std::wstring text = head;
    for (int line = 0; line < 28; ++line) {
        if (!text.empty()) text += L"\r\n";
        text += L"slot " + Wide(SlotKey(slot)) + L" line " + std::to_wstring(line) +
                L": 剪貼簿 \U0001F4CB the quick brown fox jumps over the lazy dog";
    }
    return text;
}

// Round r leaves a place and a last slot of its own in the window before its saves, so
// that the versions differ at the head and at the tail of the file.
std::wstring RoundText(int round) { return LongText(kSlots - 1, L"round " + std::to_wstring(round)); }

Settings RoundSettings(const Settings& base, int round) {
    Settings s = base;
    s.left = 200 + round;
    s.lines[kSlots - 1] = Utf8(RoundText(round)) + "\r\n";
    return s;
}

void PrepareRound(HWND window, const Settings& s, int round) {
    SetWindowPos(window, nullptr, s.left, s.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetSlotText(window, kSlots - 1, RoundText(round));
}

// A version of the file that a run can leave: the settings of a round, as a save or as
// the start's write-back wrote them.
struct Version {
    int round;
    bool written_back;
    std::string name;
};

// Page changes as a user's clicks, all posted at once: each one is a save.
bool PostPageChanges(HWND tab, int count) {
    const auto first = TabItemRect(tab, 0), second = TabItemRect(tab, 1);
    if (!first || !second) return false;
    for (int i = 0; i < count; ++i) {
        const RECT& r = i % 2 ? *first : *second;
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        PostMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(tab, WM_LBUTTONUP, 0, at);
    }
    return true;
}

using Clock = std::chrono::steady_clock;
long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

TEST(SurvivalKill, FileIsAlwaysOneWholeVersionWhereverTheKillFalls) {
    constexpr int kPageChanges = 8;
    constexpr double kStartKillAt[] = {0, 0.6, 0.8, 0.9, 1.0, 1.1};  // of the time to the window
    constexpr int kStartKills = std::size(kStartKillAt), kSaveKills = 20;
    // The kills in saves fall in small steps over the time of the first three saves, so
    // that they meet every phase of a save: the encoding, the write, the flush, the move.
    constexpr int kSavesSpanned = 3;
    Settings base;
    for (int i = 0; i < kSlots; ++i) base.lines[i] = Utf8(LongText(i)) + "\r\n";
    auto bytes = [&](const Version& v) {
        const Settings s = RoundSettings(base, v.round);
        return v.written_back ? s.WrittenBack() : s.Saved();
    };
    AppFolder folder({.ini = base.Saved()});
    ASSERT_GT(base.Saved().size(), 100'000u);

    // A round that is not killed measures how long the start and the saves take here.
    Version last{0, false, "saved in round 0"};
    long long to_window = 0, burst = 0;
    {
        const auto started = Clock::now();
        Process p(folder.exe());
        HWND window = WaitMainWindow(p);
        ASSERT_TRUE(window);
        to_window = MsSince(started);
        PrepareRound(window, RoundSettings(base, 0), 0);
        const auto posted = Clock::now();
        ASSERT_TRUE(PostPageChanges(FindControl(window, ids::kPageControl1), kPageChanges));
        ASSERT_EQ(WaitForInputIdle(p.handle(), 20'000), 0u) << "the page changes did not end within 20 s";
        burst = MsSince(posted);
        const auto file = folder.IniBytes().value_or("(no file)");
        EXPECT_EQ(file, bytes(last)) << Difference(file, bytes(last));
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_EQ(p.WaitExit(10s), std::optional<DWORD>(0));
    }
    std::cout << "[ measure  ] main window after " << to_window << " ms; " << kPageChanges << " saves in " << burst
              << " ms\n";

    std::map<std::string, int> found;  // which kind of version the kills left
    for (int round = 1; round <= kStartKills + kSaveKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool at_start = round <= kStartKills;
        const std::vector<Version> versions = {{last.round, last.written_back, "left by the round before"},
                                               {last.round, true, "written back at the start"},
                                               {round, false, "saved in this round"}};
        long long delay = 0;
        {
            Process p(folder.exe());
            if (at_start) {
                // From the process's creation, densest around the moment the window
                // shows, just after the load wrote the file back.
                delay = static_cast<long long>(to_window * kStartKillAt[round - 1]);
                Sleep(static_cast<DWORD>(delay));
            } else {
                HWND window = WaitMainWindow(p);
                ASSERT_TRUE(window);
                PrepareRound(window, RoundSettings(base, round), round);
                ASSERT_TRUE(PostPageChanges(FindControl(window, ids::kPageControl1), kPageChanges));
                delay = burst * kSavesSpanned * (round - kStartKills - 1) / (kPageChanges * (kSaveKills - 1));
                Sleep(static_cast<DWORD>(delay));
            }
            ASSERT_TRUE(TerminateProcess(p.handle(), 99));
            ASSERT_TRUE(p.WaitExit(10s)) << "the killed process did not go";
        }
        const auto file = folder.IniBytes();
        ASSERT_TRUE(file) << "no Vantrel.ini after a kill " << delay << " ms in";
        const auto match =
            std::find_if(versions.begin(), versions.end(), [&](const Version& v) { return bytes(v) == *file; });
        if (match == versions.end()) {
            std::string why;
            for (const auto& v : versions) why += "\nagainst the version " + v.name + ": " + Difference(*file, bytes(v));
            FAIL() << "after a kill " << delay << " ms " << (at_start ? "after the start" : "into the saves")
                   << " the file is no whole version" << why;
        }
        ++found[(at_start ? "kill at start, " : "kill in saves, ") + match->name];
        last = *match;
    }
    for (const auto& [what, times] : found) std::cout << "[ found    ] " << times << " x " << what << "\n";

    // What the kills left starts, shows every text and saves it again on a normal close.
    App app({.ini = folder.IniBytes().value_or("")});
    for (int i = 0; i + 1 < kSlots; ++i) ASSERT_EQ(SlotText(app.window(), i), LongText(i)) << SlotKey(i);
    EXPECT_EQ(SlotText(app.window(), kSlots - 1), RoundText(last.round));
    EXPECT_EQ(app.Close(), 0u);
    const auto closed = app.folder().IniBytes().value_or("(no file)");
    const Version saved{last.round, false, "saved at the close"};
    EXPECT_EQ(closed, bytes(saved)) << Difference(closed, bytes(saved));
}

}  // namespace
