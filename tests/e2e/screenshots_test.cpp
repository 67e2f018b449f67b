// Pictures of the main window in both styles, each page reached by a user's click, for
// people to look at; each is also checked coarsely for the style's darkness.
#include <gtest/gtest.h>

#include <string>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/image.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

// One style per case: style is the name put into the ini, file_part goes into the picture file
// names and the test name, and dark is the darkness the look check expects.
struct StyleCase {
    const char* style;
    const wchar_t* file_part;
    bool dark;
    // Lets gtest print the style name for a case instead of its raw bytes.
    friend void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.style; }
};

class Screenshots : public testing::TestWithParam<StyleCase> {};

TEST_P(Screenshots, EveryPageInTheStyle) {
    const auto& c = GetParam();
    App app({.ini = IniWithStyle(c.style)});
    HWND tab = FindControl(app.window(), ids::kPageControl1);
    ASSERT_NE(tab, nullptr);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        // Page 1 is captured as the window opens, so only the later pages are reached by a click.
        if (page > 0) {
            ASSERT_TRUE(SelectTabAsUser(tab, page));
        }
        const Image shot = CaptureWindow(app.window());
        // A zero width means the capture got no picture, and the page is not saved.
        ASSERT_GT(shot.width, 0);
        const auto path = SaveScreenshot(shot, L"main-" + std::wstring(c.file_part) + L"-page" + std::to_wstring(page + 1));
        // Puts the saved picture's path on a failing darkness check, so the picture can be looked
        // at.
        SCOPED_TRACE(Utf8(path.wstring()));
        ExpectLook(app.window(), c.dark);
    }
}

// Test names come from file_part, which has no space, unlike the second style's name.
INSTANTIATE_TEST_SUITE_P(Style, Screenshots,
                         testing::Values(StyleCase{"Windows10", L"Windows10", false},
                                         StyleCase{"Windows10 Dark", L"Windows10Dark", true}),
                         [](const auto& info) { return Utf8(info.param.file_part); });

}  // namespace
