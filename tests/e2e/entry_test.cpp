// Start-up as a user meets it: the style chosen at the first start, the stored style, and
// a second start while the program runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/registry.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

// The text every SecondStart box must carry, compared after converting both sides to UTF-8 so a
// failure prints readably.
constexpr wchar_t kRunningAlready[] = L"程式已經在背景執行中！";
// The tests create a mutex of this name to stand in for a running first instance;
// ERROR_ALREADY_EXISTS from that creation means some process still holds it.
constexpr wchar_t kMutexName[] = L"MyUniqueApp_SingleInstance_Mutex_999";

// States of the AppsUseLightTheme value set before a start: absent, the DWORD 0, 1 or 2, or a
// string "0" where a DWORD is expected.
enum class Theme { Missing, Dark, Light, OtherNumber, NotADword };

// Writes one Theme state through LightThemeSetting and records a failure when the write or the
// removal does not succeed.
void Apply(LightThemeSetting& setting, Theme theme) {
    bool ok = false;
    switch (theme) {
        case Theme::Missing: ok = setting.Remove(); break;
        case Theme::Dark: ok = setting.SetDword(0); break;
        case Theme::Light: ok = setting.SetDword(1); break;
        case Theme::OtherNumber: ok = setting.SetDword(2); break;
        case Theme::NotADword: ok = setting.SetString(L"0"); break;
    }
    ASSERT_TRUE(ok) << "cannot set AppsUseLightTheme";
}

// One first-start case: ini is the file before the start (nullopt means none), and style is the
// name that must be written and shown; PrintTo makes gtest print the case by its name.
struct FirstStartCase {
    const char* name;
    std::optional<std::string> ini;  // before the start
    Theme theme;
    const char* style;  // chosen and written
    friend void PrintTo(const FirstStartCase& c, std::ostream* os) { *os << c.name; }
};

class FirstStart : public testing::TestWithParam<FirstStartCase> {};

// Right after the window appears, the file must equal IniWithStyle(style), both style-name
// controls must show it, and the dark look is expected only for "Windows10 Dark".
TEST_P(FirstStart, WritesTheStyleThatTheThemeChoosesAndShowsIt) {
    const auto& c = GetParam();
    LightThemeSetting setting;
    Apply(setting, c.theme);
    App app({.ini = c.ini});

    // Right after the window appears: the entry's write and the load's write-back, nothing more.
    EXPECT_EQ(Printable(app.folder().IniBytes().value_or("(no file)")), Printable(IniWithStyle(c.style)));
    EXPECT_EQ(WindowText(FindControl(app.window(), ids::kStyleName)), Wide(c.style));
    EXPECT_EQ(WindowText(FindControl(app.window(), ids::kStyleName2)), Wide(c.style));
    ExpectLook(app.window(), std::string_view(c.style) == "Windows10 Dark");
}

// Only the DWORD 0 leads to "Windows10 Dark"; a missing value, 1, 2 or a string all lead to
// "Windows10". An empty style_name, or a file holding only the BOM, is treated as a first start
// too.
INSTANTIATE_TEST_SUITE_P(
    Theme, FirstStart,
    testing::Values(FirstStartCase{"NoFileNoValue", std::nullopt, Theme::Missing, "Windows10"},
                    FirstStartCase{"NoFileDarkApps", std::nullopt, Theme::Dark, "Windows10 Dark"},
                    FirstStartCase{"NoFileLightApps", std::nullopt, Theme::Light, "Windows10"},
                    FirstStartCase{"NoFileValueTwo", std::nullopt, Theme::OtherNumber, "Windows10"},
                    FirstStartCase{"NoFileValueOfAnotherType", std::nullopt, Theme::NotADword, "Windows10"},
                    FirstStartCase{"EmptyStoredStyleDarkApps", SetupSection({"style_name="}), Theme::Dark,
                                   "Windows10 Dark"},
                    FirstStartCase{"EmptyFileDarkApps", std::string(kBom), Theme::Dark, "Windows10 Dark"}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored style with a theme set against it, so the test shows the theme is ignored when a style
// is stored; dark is the look expected.
struct StoredStyleCase {
    const char* name;
    const char* stored;
    Theme theme;  // must not matter
    bool dark;
    friend void PrintTo(const StoredStyleCase& c, std::ostream* os) { *os << c.name; }
};

class StoredStyle : public testing::TestWithParam<StoredStyleCase> {};

// The file must come back byte for byte; "NameInOtherCase" shows that the lowercase name still
// gives the dark look while the file keeps the lowercase spelling.
TEST_P(StoredStyle, StartsWithItAndLeavesTheFileAsItWas) {
    const auto& c = GetParam();
    LightThemeSetting setting;
    Apply(setting, c.theme);
    const std::string stored = IniWithStyle(c.stored);
    App app({.ini = stored});

    // The file is in the store's own form, so the load's write-back gives the same bytes.
    EXPECT_EQ(Printable(app.folder().IniBytes().value_or("(no file)")), Printable(stored));
    ExpectLook(app.window(), c.dark);
}

INSTANTIATE_TEST_SUITE_P(
    Style, StoredStyle,
    testing::Values(StoredStyleCase{"DarkWhileAppsAreLight", "Windows10 Dark", Theme::Light, true},
                    StoredStyleCase{"LightWhileAppsAreDark", "Windows10", Theme::Dark, false},
                    StoredStyleCase{"NameInOtherCase", "windows10 dark", Theme::Light, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown stored style gives a box before any TForm1 window appears; the window follows only
// after the box is answered, the file stays as it was, and the style control keeps the unknown
// name.
TEST(StoredStyleUnknown, IsNamedInABoxAndTheProgramStartsAndKeepsTheName) {
    const std::string stored = IniWithStyle("No Such Style");
    AppFolder folder({.ini = stored});
    Process app(folder.exe());
    const auto box = app.WaitMessageBox(App::kStartTimeout, L"TForm1");
    ASSERT_TRUE(box) << "no box about the unknown style before the window showed";
    EXPECT_NE(box->text.find(L"No Such Style"), std::wstring::npos) << Utf8(box->text);
    ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
    HWND window = app.WaitTopWindow(L"TForm1", App::kStartTimeout);
    ASSERT_NE(window, nullptr) << "no window after the box";
    WaitForInputIdle(app.handle(), 10000);
    EXPECT_EQ(Printable(folder.IniBytes().value_or("(no file)")), Printable(stored));
    EXPECT_EQ(WindowText(FindControl(window, ids::kStyleName)), L"No Such Style");
    EXPECT_TRUE(MessageBoxesOf(app.pid()).empty());
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(app.WaitExit(10s), std::optional<DWORD>(0));
}

// A window of the test's own that holds the foreground, so that fronting shows.
OwnWindow ForegroundDecoy() {
    // The result of the 2 s wait is not checked here; callers assert the foreground themselves.
    OwnWindow w(CreateWindowExW(0, L"STATIC", L"e2e decoy", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    SetForegroundWindow(w.get());
    WaitFor([&] { return GetForegroundWindow() == w.get(); }, 2s);
    return w;
}

// The running window is minimised and a decoy holds the foreground, so both restoring and fronting
// by the second start can be seen.
TEST(SecondStart, TellsTheUserThenRestoresAndFrontsTheRunningWindow) {
    App app({.ini = IniWithStyle("Windows10")});
    const auto before = app.folder().IniBytes();
    ShowWindow(app.window(), SW_MINIMIZE);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(app.window()) != 0; }, 2s));
    const OwnWindow decoy = ForegroundDecoy();
    ASSERT_EQ(GetForegroundWindow(), decoy.get());

    Process second = app.StartAgain();
    const auto box = second.WaitMessageBox(10s);
    ASSERT_TRUE(box) << "no message box from the second start";
    EXPECT_EQ(Utf8(box->text), Utf8(kRunningAlready));
    EXPECT_EQ(Utf8(box->caption), "Vantrel");
    // The box comes first: the running window is still down while it is open.
    EXPECT_TRUE(IsIconic(app.window()));
    EXPECT_EQ(second.TopWindow(L"TForm1"), nullptr);

    ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
    // The box counts as gone once it is destroyed or merely hidden.
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box->window) || !IsWindowVisible(box->window); }, 3s));
    std::optional<DWORD> code;
    std::vector<MessageBoxInfo> more;
    // Each poll collects the second process's boxes until one is found and checks for its exit
    // without waiting; the loop ends at exit or after 10 s.
    WaitFor([&] {
        if (more.empty()) more = MessageBoxesOf(second.pid());
        return (code = second.WaitExit(0ms)).has_value();
    }, 10s);
    // The streamed message is built only on failure, so front() is reached only when more is not
    // empty.
    EXPECT_TRUE(more.empty()) << "a further box: " << Utf8(more.front().text);
    EXPECT_EQ(code, std::optional<DWORD>(0));

    // Restoring and fronting may come after the second process has ended, so this waits up to 3 s;
    // the two checks below then tell which of the two is missing.
    EXPECT_TRUE(WaitFor([&] { return !IsIconic(app.window()) && GetForegroundWindow() == app.window(); }, 3s));
    EXPECT_FALSE(IsIconic(app.window())) << "not restored";
    EXPECT_EQ(GetForegroundWindow(), app.window()) << "not fronted";
    // The second start must leave the running instance's settings file untouched.
    EXPECT_EQ(app.folder().IniBytes(), before);
    EXPECT_EQ(WindowText(FindControl(app.window(), ids::kStyleName)), L"Windows10");
}

TEST(SecondStart, WithNoRunningWindowTellsTheUserTwiceAndEnds) {
    // The test holds the mutex as a first instance would that has no main window yet.
    Handle mutex(CreateMutexW(nullptr, TRUE, kMutexName));
    ASSERT_TRUE(mutex);
    // This reads the last error of the CreateMutexW just above, so no other API call may come
    // between them.
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "an instance is left over";
    AppFolder folder;
    Process second(folder.exe());

    // With the mutex held and no window to front, the second start shows the same box twice; each
    // box is answered and awaited before the next.
    for (int shown = 1; shown <= 2; ++shown) {
        const auto box = second.WaitMessageBox(10s);
        ASSERT_TRUE(box) << "box " << shown << " missing";
        EXPECT_EQ(Utf8(box->text), Utf8(kRunningAlready)) << "box " << shown;
        ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box->window) || !IsWindowVisible(box->window); }, 3s));
    }
    EXPECT_EQ(second.WaitExit(10s), std::optional<DWORD>(0));
    // IniBytes() is empty, so the second start wrote no settings file.
    EXPECT_FALSE(folder.IniBytes()) << "the second start made a settings file";
}

// A TForm1 window that belongs to the test itself: the second start restores and fronts it,
// showing that it looks up the window by class, not by owner.
TEST(SecondStart, WithAnotherProgramsTForm1WindowFrontsThatOne) {
    Handle mutex(CreateMutexW(nullptr, TRUE, kMutexName));
    ASSERT_TRUE(mutex);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "an instance is left over";
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TForm1";
    RegisterClassW(&wc);
    const OwnWindow other(CreateWindowExW(0, L"TForm1", L"another program", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200,
                                          nullptr, nullptr, wc.hInstance, nullptr));
    // Shown minimised, so restoring it can be observed along with fronting.
    ShowWindow(other.get(), SW_SHOWMINIMIZED);
    const OwnWindow decoy = ForegroundDecoy();
    AppFolder folder;
    Process second(folder.exe());

    const auto box = second.WaitMessageBox(10s);
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(Utf8(box->text), Utf8(kRunningAlready));
    ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
    EXPECT_EQ(second.WaitExit(10s), std::optional<DWORD>(0));
    EXPECT_TRUE(WaitFor([&] { return !IsIconic(other.get()) && GetForegroundWindow() == other.get(); }, 3s))
        << "the other program's window was not restored and fronted";
}

// A folder in the settings file's place makes its creation fail before any window exists; the
// program then shows the exception box and ends with code 0.
TEST(FirstStartFailure, SettingsFileThatCannotBeMadeEndsTheProgramWithoutAWindow) {
    AppFolder folder;
    ASSERT_TRUE(CreateDirectoryW(folder.ini().c_str(), nullptr));  // a folder where the file would go
    Process app(folder.exe());

    const auto box = app.WaitMessageBox(10s);
    ASSERT_TRUE(box) << "no exception box";
    EXPECT_NE(box->text.find(L"Cannot create file"), std::wstring::npos) << Utf8(box->text);
    EXPECT_EQ(app.TopWindow(L"TForm1"), nullptr);
    ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
    EXPECT_EQ(app.WaitExit(10s), std::optional<DWORD>(0));

    // The mutex went with it: the next start is a first instance again.
    Handle mutex(CreateMutexW(nullptr, FALSE, kMutexName));
    // FALSE asks for no initial ownership; the Handle closes the mutex when the test ends.
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

}  // namespace
