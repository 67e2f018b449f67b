// The settings file as the program leaves it: the load's write-back right after the start,
// what the load applies to the window, and what a user's page change saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

// Left edge the window takes when no stored left can be used: absent, not a number, or placing it
// on no monitor. A save after deletion writes it back as Form1_Left=756.
constexpr int kDesignedLeft = 756;
// Top edge when no Form1_Top is stored. A save after deletion writes it back as Form1_Top=15.
constexpr int kDefaultTop = 15;

// One start of the program: the stored file, the bytes expected on disk right after the start, and
// what the window must show.
struct LoadCase {
    const char* name;
    std::string stored;
    std::string written_back;
    int left, top;
    int picture_format;  // the selected entry of image_kind, -1 for none
    // Makes googletest print only the case name for a failing parameter, not the struct's raw
    // bytes.
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsLoad : public testing::TestWithParam<LoadCase> {};

// Each case compares the file after the load's write-back, then the window's place and the
// picture-format combo. Unknown, non-numeric and out-of-range values are kept in the file as
// written.
TEST_P(SettingsLoad, AppliesTheStoredKeysAndWritesTheFileBackInItsOwnForm) {
    const auto& c = GetParam();
    App app({.ini = c.stored});

    // A missing file becomes "(no file)", so a start that wrote nothing fails visibly. Both sides
    // go through Printable so they appear in the same form.
    EXPECT_EQ(Printable(app.folder().IniBytes().value_or("(no file)")), Printable(c.written_back));
    // Zeroed first, so the rectangle has defined values before the read.
    RECT r{};
    GetWindowRect(app.window(), &r);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    // Case PictureFormatThatNamesNoEntry stores 7 and expects -1: nothing selected, while the file
    // still keeps 7.
    EXPECT_EQ(ComboSelection(FindControl(app.window(), ids::kImageKind)), c.picture_format);
}

// Every case stores this entry first, so each file keeps a style entry at the top.
const std::string kStyle = "style_name=Windows10";

// The last argument names each instance after its case, for example
// Keys/SettingsLoad.AppliesThe...Form/StoredPlace.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsLoad,
    testing::Values(
        LoadCase{"NothingButTheStyle", SetupSection({kStyle}), SetupSection({kStyle}), kDesignedLeft, kDefaultTop, 0},
        LoadCase{"StoredPlace", SetupSection({kStyle, "Form1_Left=300", "Form1_Top=200"}),
                 SetupSection({kStyle, "Form1_Left=300", "Form1_Top=200"}), 300, 200, 0},
        LoadCase{"BlanksAroundNameAndValue", SetupSection({kStyle, "  Form1_Top  =  200  "}),
                 SetupSection({kStyle, "Form1_Top=200"}), kDesignedLeft, 200, 0},
        LoadCase{"NameInCapitals", SetupSection({kStyle, "FORM1_TOP=200"}), SetupSection({kStyle, "FORM1_TOP=200"}),
                 kDesignedLeft, 200, 0},
        LoadCase{"HexadecimalTop", SetupSection({kStyle, "Form1_Top=0x64"}), SetupSection({kStyle, "Form1_Top=0x64"}),
                 kDesignedLeft, 100, 0},
        LoadCase{"LeftThatIsNoNumber", SetupSection({kStyle, "Form1_Left=abc"}),
                 SetupSection({kStyle, "Form1_Left=abc"}), kDesignedLeft, kDefaultTop, 0},
        // On no monitor: the designed place, where the user can reach the window.
        LoadCase{"FarOffTheScreen", SetupSection({kStyle, "Form1_Left=-5000"}),
                 SetupSection({kStyle, "Form1_Left=-5000"}), kDesignedLeft, 166, 0},
        LoadCase{"PictureFormatBmp", SetupSection({kStyle, "image_kind_ItemIndex=2"}),
                 SetupSection({kStyle, "image_kind_ItemIndex=2"}), kDesignedLeft, kDefaultTop, 2},
        LoadCase{"PictureFormatThatNamesNoEntry", SetupSection({kStyle, "image_kind_ItemIndex=7"}),
                 SetupSection({kStyle, "image_kind_ItemIndex=7"}), kDesignedLeft, kDefaultTop, -1},
        LoadCase{"CommentsEmptyAndStrayLinesAreDropped",
                 std::string(kBom) + "stray\r\n; note\r\n[SETUP]\r\n\r\n" + kStyle + "\r\n;another\r\n",
                 SetupSection({kStyle}), kDesignedLeft, kDefaultTop, 0},
        LoadCase{"NoBomAndLoneLineFeeds", "[SETUP]\n" + kStyle + "\nForm1_Top=200\n",
                 SetupSection({kStyle, "Form1_Top=200"}), kDesignedLeft, 200, 0},
        LoadCase{"SectionAddedByHandSurvives", SetupSection({kStyle}) + "[Mine]\r\nkey=value\r\n",
                 SetupSection({kStyle}) + "[Mine]\r\nkey=value\r\n\r\n", kDesignedLeft, kDefaultTop, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// What a save writes: the section before the 60 slot entries, which follow it.
std::string SavedSection(App& app, const std::string& want) {
    // Switching to tab 1 as a user would is what makes the program save.
    HWND tab = FindControl(app.window(), ids::kPageControl1);
    EXPECT_TRUE(SelectTabAsUser(tab, 1)) << "page change";
    std::string bytes;
    // Polls for up to 3s until the file starts with `want`. The assignment inside the lambda keeps
    // the last read for use below, and a missing file reads as empty and keeps waiting.
    WaitFor([&] { return (bytes = app.folder().IniBytes().value_or("")).starts_with(want); }, 3s);
    if (!bytes.starts_with(want)) ADD_FAILURE() << "whole file: " << Printable(bytes);
    // Only the prefix is returned, so the caller's comparison shows where the section went wrong.
    return bytes.substr(0, want.size());
}

TEST(SettingsSave, PageChangeWritesThePlaceStyleAndPictureFormat) {
    App app({.ini = SetupSection({kStyle})});
    // Moves only the position: no resize, no z-order change, no activation. The save should report
    // 300 and 200.
    SetWindowPos(app.window(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // CB_SETCURSEL changes the selection without a selection-change notification, so entry 1 is
    // reached through the save reading the combo's current selection.
    SendMessageW(FindControl(app.window(), ids::kImageKind), CB_SETCURSEL, 1, 0);
    const std::string want =
        SetupSection({kStyle, "Form1_Left=300", "Form1_Top=200", "image_kind_ItemIndex=1"});
    EXPECT_EQ(Printable(SavedSection(app, want)), Printable(want));
}

TEST(SettingsSave, FileDeletedWhileRunningIsMadeAgainInTheSavesOrder) {
    App app({.ini = SetupSection({kStyle})});
    // Stops here if the delete fails, since the test would otherwise check a rewrite of the
    // existing file.
    ASSERT_TRUE(DeleteFileW(app.folder().ini().c_str()));
    const std::string want = SetupSection(
        {"Form1_Left=756", "Form1_Top=15", kStyle, "image_kind_ItemIndex=0"});
    EXPECT_EQ(Printable(SavedSection(app, want)), Printable(want));
}

}  // namespace
