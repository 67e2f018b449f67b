// What a user sees of a style while using the window: a button lights up under the mouse
// and changes again while pressed, a tab under the mouse is lit, the field with the focus
// has the accent frame, and all of it goes back when the mouse or the focus moves on. The
// colours are the styles' own (resources/styles/windows10*.style).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/image.h"
#include "harness/style.h"
#include "harness/wait.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
using namespace std::chrono_literals;
namespace ids = vantrel::layout::ids;

struct Look {
    std::uint32_t button, buttonBorder;
    std::uint32_t buttonHot, buttonHotBorder;
    std::uint32_t buttonPressed, buttonPressedBorder;
    std::uint32_t tab, tabHot;
    std::uint32_t fieldBorder, fieldFocusedBorder;
    std::uint32_t list;
};

struct StateCase {
    const char* style;
    Look look;
    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.style; }
};

bool SendMouse(POINT at, DWORD flags) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (at.x * 65535 + w / 2) / (w - 1);
    in.mi.dy = (at.y * 65535 + h / 2) / (h - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    return SendInput(1, &in, sizeof in) == 1;
}

// Now and then a mouse move does not arrive under Wine: the user moves it again.
bool MoveMouse(POINT to) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!SendMouse(to, 0)) return false;
        if (WaitFor(
                [&] {
                    POINT at{};
                    return GetCursorPos(&at) && std::abs(at.x - to.x) <= 1 && std::abs(at.y - to.y) <= 1;
                },
                500ms))
            return true;
    }
    return false;
}

// A click into a field now and then does not arrive under Wine: the user clicks again.
bool Focus(HWND control) {
    for (int attempt = 0; attempt < 3; ++attempt)
        if (FocusByClick(control)) return true;
    return false;
}

// The drop-down list that the process shows (a top-level ComboLBox), or null.
HWND VisibleListOf(DWORD pid) {
    struct Search {
        DWORD pid;
        HWND found = nullptr;
    } search{pid};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            wchar_t cls[32] = {};
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            GetClassNameW(w, cls, 32);
            if (owner == s->pid && IsWindowVisible(w) && std::wstring(cls) == L"ComboLBox") {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

POINT CentreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

RECT ScreenRect(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    return r;
}

// The colour on screen at a point given relative to a rectangle's top-left corner.
std::uint32_t PixelAt(const RECT& r, int dx, int dy) {
    const Image one = CaptureScreen({r.left + dx, r.top + dy, r.left + dx + 1, r.top + dy + 1});
    return one.pixels.empty() ? 0xFFFFFFFFu : one.pixels[0];
}

// Waits until the pixel shows the colour (hover and focus repaint asynchronously).
::testing::AssertionResult Shows(const RECT& r, int dx, int dy, std::uint32_t want, const char* what) {
    std::uint32_t seen = 0;
    if (WaitFor([&] { return (seen = PixelAt(r, dx, dy)) == want; }, 2s)) return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof text, "%s: #%06X on screen, #%06X wanted", what, seen, want);
    return ::testing::AssertionFailure() << text;
}

class StyleStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(StyleStates, ButtonsTabsAndFieldsShowHoverPressAndFocus) {
    const auto& c = GetParam();
    const Look& l = c.look;
    App app({.ini = IniWithStyle(c.style)});
    HWND button = FindControl(app.window(), ids::ListButton(1));
    HWND clear = FindControl(app.window(), ids::ListClear(1));
    HWND edit1 = FindControl(app.window(), ids::ListEdit(1));
    HWND edit2 = FindControl(app.window(), ids::ListEdit(2));
    HWND memo = FindControl(app.window(), ids::kClipbrdText);
    HWND tab = FindControl(app.window(), ids::kPageControl1);
    ASSERT_TRUE(button && clear && edit1 && edit2 && memo && tab);
    SetForegroundWindow(app.window());
    const RECT b = ScreenRect(button);
    const int midY = (b.bottom - b.top) / 2;

    // At rest, then under the mouse, then away again.
    EXPECT_TRUE(Shows(b, 3, 3, l.button, "button"));
    EXPECT_TRUE(Shows(b, 0, midY, l.buttonBorder, "button border"));
    ASSERT_TRUE(MoveMouse(CentreOf(b)));
    EXPECT_TRUE(Shows(b, 3, 3, l.buttonHot, "hot button"));
    EXPECT_TRUE(Shows(b, 0, midY, l.buttonHotBorder, "hot button border"));
    ASSERT_TRUE(MoveMouse(CentreOf(ScreenRect(memo))));
    EXPECT_TRUE(Shows(b, 3, 3, l.button, "button after the mouse left"));

    // Pressed: the mouse goes down on the clear button and leaves it before going up, so
    // nothing is clicked.
    const RECT x = ScreenRect(clear);
    const POINT away = CentreOf(ScreenRect(memo));
    ASSERT_TRUE(MoveMouse(CentreOf(x)));
    ASSERT_TRUE(Shows(x, 3, 3, l.buttonHot, "hot button"));
    // Now and then a button press does not arrive under Wine: the user presses again.
    bool pressed = false;
    for (int attempt = 0; attempt < 3 && !pressed; ++attempt) {
        ASSERT_TRUE(SendMouse(CentreOf(x), MOUSEEVENTF_LEFTDOWN));
        pressed = WaitFor([&] { return PixelAt(x, 3, 3) == l.buttonPressed; }, 1s);
        if (!pressed) {
            MoveMouse(away);
            SendMouse(away, MOUSEEVENTF_LEFTUP);
            MoveMouse(CentreOf(x));
        }
    }
    EXPECT_TRUE(Shows(x, 3, 3, l.buttonPressed, "pressed button"));
    EXPECT_TRUE(Shows(x, 0, (x.bottom - x.top) / 2, l.buttonPressedBorder, "pressed button border"));
    ASSERT_TRUE(MoveMouse(away));
    ASSERT_TRUE(SendMouse(away, MOUSEEVENTF_LEFTUP));

    // The second tab under the mouse.
    const auto item = TabItemRect(tab, 1);
    ASSERT_TRUE(item);
    RECT t = *item;
    MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&t), 2);
    EXPECT_TRUE(Shows(t, 4, (t.bottom - t.top) / 2, l.tab, "tab"));
    ASSERT_TRUE(MoveMouse(CentreOf(t)));
    EXPECT_TRUE(Shows(t, 4, (t.bottom - t.top) / 2, l.tabHot, "hot tab"));
    // Away, and on over the footer as a hand does: the tab control learns it was left.
    POINT footer = CentreOf(ScreenRect(memo));
    ASSERT_TRUE(MoveMouse(footer));
    footer.x += 10;
    ASSERT_TRUE(MoveMouse(footer));
    EXPECT_TRUE(Shows(t, 4, (t.bottom - t.top) / 2, l.tab, "tab after the mouse left"));

    // The focused field's frame; the others keep theirs.
    ASSERT_TRUE(Focus(edit1));
    const RECT e1 = ScreenRect(edit1), e2 = ScreenRect(edit2);
    EXPECT_TRUE(Shows(e1, 0, (e1.bottom - e1.top) / 2, l.fieldFocusedBorder, "focused field frame"));
    EXPECT_TRUE(Shows(e2, 0, (e2.bottom - e2.top) / 2, l.fieldBorder, "field frame"));
    ASSERT_TRUE(Focus(edit2));
    EXPECT_TRUE(Shows(e1, 0, (e1.bottom - e1.top) / 2, l.fieldBorder, "field frame after the focus left"));
    EXPECT_TRUE(Shows(e2, 0, (e2.bottom - e2.top) / 2, l.fieldFocusedBorder, "newly focused field frame"));

    // The style list dropped down: its entries stand on the style's list colour.
    HWND combo = FindControl(app.window(), ids::kStyleName);
    ASSERT_NE(combo, nullptr);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND dropped = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dropped = VisibleListOf(app.process().pid())) != nullptr; }, 2s));
    RECT list;
    GetClientRect(dropped, &list);
    MapWindowPoints(dropped, nullptr, reinterpret_cast<POINT*>(&list), 2);
    // Between the entries' names and the scroll bar.
    EXPECT_TRUE(Shows(list, (list.right - list.left) - 4, (list.bottom - list.top) / 2, l.list, "drop-down list"));
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Style, StyleStates,
    ::testing::Values(StateCase{"Windows10",
                                {0xE1E1E1, 0xADADAD, 0xE5F1FB, 0x0078D7, 0xCCE4F7, 0x005499, 0xF0F0F0, 0xD8EAF9,
                                 0x7A7A7A, 0x0078D7, 0xFFFFFF}},
                      StateCase{"Windows10 Dark",
                                {0x333333, 0x4A4A4A, 0x454545, 0x858585, 0x666666, 0x0078D7, 0x2B2B2B, 0x3A3A3A,
                                 0x6B6B6B, 0x0078D7, 0x2B2B2B}}),
    [](const auto& info) { return std::string(info.index == 0 ? "Light" : "Dark"); });

}  // namespace
