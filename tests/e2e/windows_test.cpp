// The program against what Windows does around it: the session's end, a mutex it may not
// open, a stored place on no monitor, a change of DPI, and the focus when it comes back.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/handles.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

constexpr wchar_t kRunningAlready[] = L"程式已經在背景執行中！";
constexpr wchar_t kMutexName[] = L"MyUniqueApp_SingleInstance_Mutex_999";

// ---------------------------------------------------------------------------------------
// The session ends: Windows asks, then tells; the program saves and ends by itself.

struct SessionEndCase {
    const char* name;
    LPARAM reason;
    friend void PrintTo(const SessionEndCase& c, std::ostream* os) { *os << c.name; }
};

class SessionEnd : public testing::TestWithParam<SessionEndCase> {};

TEST_P(SessionEnd, SavesEndsWithZeroAndTheNextStartIsAFirstInstance) {
    App app({.ini = IniWithStyle("Windows10")});
    SetWindowPos(app.window(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    DWORD_PTR may_end = 0;
    ASSERT_TRUE(SendMessageTimeoutW(app.window(), WM_QUERYENDSESSION, 0, GetParam().reason, SMTO_NORMAL, 5000,
                                    &may_end));
    EXPECT_TRUE(may_end);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(app.window(), WM_ENDSESSION, TRUE, GetParam().reason, SMTO_NORMAL, 5000, &ignored);
    EXPECT_EQ(app.process().WaitExit(5s), std::optional<DWORD>(0)) << "still running after the session's end";
    const std::string file = app.folder().IniBytes().value_or("");
    EXPECT_NE(file.find("Form1_Left=300\r\nForm1_Top=200\r\n"), std::string::npos) << Printable(file);

    Process next(app.folder().exe());
    const HWND window = next.WaitTopWindow(L"TForm1", 10s);
    EXPECT_TRUE(window) << "the next start did not open its window";
    EXPECT_TRUE(MessageBoxesOf(next.pid()).empty()) << "the next start took itself for a second instance";
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(next.WaitExit(10s), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(Reasons, SessionEnd,
                         testing::Values(SessionEndCase{"LogOff", ENDSESSION_LOGOFF},
                                         SessionEndCase{"RestartManager", ENDSESSION_CLOSEAPP}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// An instance runs that this start may not open the mutex of (another integrity level or
// user): that is a second start all the same.

TEST(SecondStart, WhenTheMutexMayNotBeOpenedTellsTheUserAndEnds) {
    SECURITY_DESCRIPTOR nobody{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&nobody, SECURITY_DESCRIPTOR_REVISION));
    ACL empty{};
    ASSERT_TRUE(InitializeAcl(&empty, sizeof empty, ACL_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&nobody, TRUE, &empty, FALSE));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &nobody, FALSE};
    Handle mutex(CreateMutexW(&attributes, TRUE, kMutexName));
    ASSERT_TRUE(mutex);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "an instance is left over";
    SetLastError(ERROR_SUCCESS);
    Handle opened(CreateMutexW(nullptr, TRUE, kMutexName));
    ASSERT_FALSE(opened) << "the test's mutex can be opened: no access check to test";
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    AppFolder folder;
    Process second(folder.exe());
    // No window of class TForm1 runs here, so the box comes twice.
    for (int shown = 1; shown <= 2; ++shown) {
        const auto box = second.WaitMessageBox(10s, L"TForm1");
        ASSERT_TRUE(box) << "box " << shown << " missing; a window: " << (second.TopWindow(L"TForm1") != nullptr);
        EXPECT_EQ(Utf8(box->text), Utf8(kRunningAlready)) << "box " << shown;
        ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box->window) || !IsWindowVisible(box->window); }, 3s));
    }
    EXPECT_EQ(second.WaitExit(10s), std::optional<DWORD>(0));
    EXPECT_FALSE(folder.IniBytes()) << "the start ran as a first instance";
}

// ---------------------------------------------------------------------------------------
// A stored place: kept as it is while the window there meets a monitor's work area; on no
// monitor (one unplugged since) the window opens at its designed place on the primary one.

struct StoredPlaceCase {
    const char* name;
    POINT (*place)(const RECT& work);  // from the primary monitor's work area
    bool kept;
    friend void PrintTo(const StoredPlaceCase& c, std::ostream* os) { *os << c.name; }
};

class StoredPlace : public testing::TestWithParam<StoredPlaceCase> {};

TEST_P(StoredPlace, OpensThereOnlyWhereAMonitorIs) {
    const auto& c = GetParam();
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 1) << "the cases are made for one monitor";
    const POINT stored = c.place(work);
    const std::string left_line = "Form1_Left=" + std::to_string(stored.x);
    const std::string top_line = "Form1_Top=" + std::to_string(stored.y);
    App app({.ini = SetupSection({"style_name=Windows10", left_line, top_line, "image_kind_ItemIndex=0"})});

    RECT r{};
    GetWindowRect(app.window(), &r);
    const POINT want = c.kept ? stored : POINT{756, 166};
    EXPECT_EQ(r.left, want.x);
    EXPECT_EQ(r.top, want.y);
}

INSTANTIATE_TEST_SUITE_P(
    Places, StoredPlace,
    testing::Values(
        StoredPlaceCase{"OnTheMonitor", [](const RECT&) { return POINT{100, 200}; }, true},
        StoredPlaceCase{"OnePixelOnTheMonitor", [](const RECT& w) { return POINT{w.right - 1, w.bottom - 1}; }, true},
        StoredPlaceCase{"JustRightOfTheMonitor", [](const RECT& w) { return POINT{w.right, w.top + 100}; }, false},
        StoredPlaceCase{"JustBelowTheMonitor", [](const RECT& w) { return POINT{w.left + 100, w.bottom}; }, false},
        StoredPlaceCase{"WhereALeftMonitorWas", [](const RECT& w) { return POINT{w.left - 1500, w.top + 100}; }, false},
        StoredPlaceCase{"FarAway", [](const RECT&) { return POINT{30000, 30000}; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Moved to a monitor of another DPI: Windows asks the size first, so the window does not jump
// at the monitor's edge; then the window and its tooltip's width follow. (The small icon
// follows too; under Wine a window's icon cannot be read from another process, so the
// Windows layer's own tests look at it.)

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

constexpr int kClientWidth = 210, kClientHeight = 813;

SIZE FrameAt(HWND window, int dpi) {
    RECT r{0, 0, MulDiv(kClientWidth, dpi, 96), MulDiv(kClientHeight, dpi, 96)};
    AdjustWindowRectExForDpi(&r, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), static_cast<UINT>(dpi));
    return {r.right - r.left, r.bottom - r.top};
}

// The tooltip window that the window owns.
HWND TooltipOf(HWND window) {
    struct Search {
        HWND owner;
        HWND found = nullptr;
    } search{window};
    EnumWindows(
        [](HWND w, LPARAM param) {
            auto* s = reinterpret_cast<Search*>(param);
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            if (GetWindow(w, GW_OWNER) == s->owner && std::wstring(name) == TOOLTIPS_CLASSW) s->found = w;
            return s->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(PerMonitorDpi, TheSizeAskedForIsTheSizeTakenAndTheTooltipFollows) {
    App app({.ini = IniWithStyle("Windows10")});
    const HWND window = app.window();
    Handle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, app.process().pid()));
    RemoteMemory remote(process.get(), sizeof(RECT));
    ASSERT_TRUE(remote);
    const HWND tooltip = TooltipOf(window);
    ASSERT_TRUE(tooltip);

    // Asked for each step of the monitors' scales; the window itself moves between the steps
    // that fit this desktop's height (Windows keeps a window within the screen's size).
    for (int dpi : {96, 120, 144, 168, 192, 108}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        RECT now{};
        GetWindowRect(window, &now);
        SIZE asked{now.right - now.left, now.bottom - now.top};
        ASSERT_TRUE(remote.Write(&asked, sizeof asked));
        DWORD_PTR answered = 0;
        ASSERT_TRUE(SendMessageTimeoutW(window, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi),
                                        reinterpret_cast<LPARAM>(remote.address()), SMTO_NORMAL, 5000, &answered));
        ASSERT_TRUE(remote.Read(&asked, sizeof asked));
        const SIZE want = FrameAt(window, dpi);
        EXPECT_TRUE(answered) << "the size was left to Windows";
        EXPECT_EQ(asked.cx, want.cx);
        EXPECT_EQ(asked.cy, want.cy);
    }
    for (int dpi : {108, 96}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        RECT now{};
        GetWindowRect(window, &now);
        const SIZE want = FrameAt(window, dpi);
        // Windows then suggests a rectangle of the size that was answered.
        const RECT suggested{now.left, now.top, now.left + want.cx, now.top + want.cy};
        ASSERT_TRUE(remote.Write(&suggested, sizeof suggested));
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                                        reinterpret_cast<LPARAM>(remote.address()), SMTO_NORMAL, 5000, &ignored));
        RECT taken{};
        GetWindowRect(window, &taken);
        EXPECT_EQ(taken.right - taken.left, want.cx);
        EXPECT_EQ(taken.bottom - taken.top, want.cy);
        EXPECT_EQ(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), MulDiv(600, dpi, 96));
    }
}

// ---------------------------------------------------------------------------------------
// The focus comes back to the control the user left, however the window comes back.

HWND FocusOf(HWND top) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

struct ComeBackCase {
    const char* name;
    void (*minimise)(HWND window);
    void (*come_back)(HWND window);
    friend void PrintTo(const ComeBackCase& c, std::ostream* os) { *os << c.name; }
};

void MinimiseButton(HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_MINIMIZE, 0); }
// As the program minimises itself before it types a slot's text.
void MinimisedByTheProgram(HWND w) { ShowWindow(w, SW_MINIMIZE); }
// The taskbar button restores and activates in one.
void Taskbar(HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0); }
// Alt+Tab activates the window while it is still minimised, then restores it.
void AltTab(HWND w) {
    SetForegroundWindow(w);
    WaitFor([&] { return GetForegroundWindow() == w; }, 2s);
    PostMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
}

class FocusComesBack : public testing::TestWithParam<ComeBackCase> {};

TEST_P(FocusComesBack, ToTheFieldTheUserLeftAndTypingLandsThere) {
    App app({.ini = IniWithStyle("Windows10")});
    const HWND window = app.window();
    const HWND field = FindControl(window, ids::ListEdit(5));
    ASSERT_TRUE(FocusByClick(field));

    GetParam().minimise(window);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(window) != 0; }, 3s)) << "not minimised";
    GetParam().come_back(window);
    ASSERT_TRUE(WaitFor([&] { return !IsIconic(window) && GetForegroundWindow() == window; }, 3s)) << "not back";
    ASSERT_TRUE(TypeText(L"back"));
    EXPECT_TRUE(WaitFor([&] { return WindowText(field) == L"back"; }, 2s))
        << "typed into " << FocusOf(window) << ", not the field " << field;
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusComesBack,
                         testing::Values(ComeBackCase{"MinimiseButtonThenTaskbar", MinimiseButton, Taskbar},
                                         ComeBackCase{"MinimiseButtonThenAltTab", MinimiseButton, AltTab},
                                         ComeBackCase{"MinimisedByTheProgramThenTaskbar", MinimisedByTheProgram,
                                                      Taskbar}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
