// The style collection as a user meets it: the list of the captured-text page shows every
// style once, sorted; picking each in turn restyles the running window at once, and coming
// back to a style shows exactly what a fresh start in it shows. Every style's picture goes
// into the screenshot folder, and all of them side by side onto one contact sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "harness/app.h"
#include "harness/contact_sheet.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/hints.h"
#include "harness/image.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
using namespace std::chrono_literals;
namespace ids = vantrel::layout::ids;

constexpr const char* kFirstStyle = "Abyss";  // the first entry after sorting, so a start shows it

// The window as shown once it has stopped changing (a switch repaints asynchronously).
Image SettledCapture(HWND window) {
    // The pointer off the window: no control is hot and no hint shows in the picture.
    RECT r{};
    GetWindowRect(window, &r);
    SetCursorPos(r.right + 40, r.top + 10);
    Image last = CaptureWindow(window);
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(50ms);
        Image now = CaptureWindow(window);
        if (now.pixels == last.pixels) return now;
        last = std::move(now);
    }
    return last;
}

// Share of the pixels that differ, outside the rectangle `skip` (window coordinates).
double DifferentShare(const Image& a, const Image& b, const RECT& skip) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return 1.0;
    long differ = 0, counted = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom) continue;
            ++counted;
            differ += a.At(x, y) != b.At(x, y);
        }
    return counted ? static_cast<double>(differ) / counted : 1.0;
}

// The control's place within the window's outer rectangle, as CaptureWindow shows it.
RECT InWindow(HWND control, HWND window) {
    RECT c, w;
    GetWindowRect(control, &c);
    GetWindowRect(window, &w);
    OffsetRect(&c, -w.left, -w.top);
    return c;
}

std::wstring FileName(std::wstring name) {
    std::replace(name.begin(), name.end(), L' ', L'_');
    return L"style-" + name;
}

TEST(StyleCollection, EveryStyleIsListedOnceSortedAndEachPickRestylesTheRunningWindow) {
    App app({.ini = IniWithStyle(kFirstStyle)});
    HWND combo = FindControl(app.window(), ids::kStyleName);
    ASSERT_NE(combo, nullptr);
    const std::vector<std::wstring> names = ComboItems(combo);

    // The built-in look and the 81 of the collection.
    ASSERT_EQ(names.size(), 82u);
    for (const wchar_t* wanted : {L"Windows", L"Windows10", L"Windows10 Dark"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << Utf8(wanted);
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, names[i - 1].c_str(), -1, names[i].c_str(), -1),
                  CSTR_LESS_THAN)
            << Utf8(names[i - 1]) << " before " << Utf8(names[i]);
    ASSERT_EQ(Utf8(names.front()), kFirstStyle);

    const Image fresh = SettledCapture(app.window());
    std::vector<Labelled> sheet;
    Image previous = fresh;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        SCOPED_TRACE(Utf8(names[static_cast<std::size_t>(i)]));
        if (i > 0) ASSERT_TRUE(PickComboEntryByKeys(combo, i));
        const Image shot = SettledCapture(app.window());
        SaveScreenshot(shot, FileName(names[static_cast<std::size_t>(i)]));
        // Each style looks different from the one before it, outside the list too.
        if (i > 0) EXPECT_GT(DifferentShare(shot, previous, InWindow(combo, app.window())), 0.2);
        sheet.push_back({names[static_cast<std::size_t>(i)], shot});
        previous = shot;
    }
    const Image contact = ContactSheet(sheet, 14, 0.5);
    ASSERT_GT(contact.width, 0);
    SaveScreenshot(contact, L"styles-contact-sheet");

    // Back to the first style through all the others: nothing of them is left on screen. The
    // list itself differs from the fresh start (it has the focus), the rest must not.
    ASSERT_TRUE(PickComboEntryByKeys(combo, 0));
    const Image back = SettledCapture(app.window());
    EXPECT_LT(DifferentShare(back, fresh, InWindow(combo, app.window())), 0.001);
    ExpectLook(app.window(), true);
}

}  // namespace
