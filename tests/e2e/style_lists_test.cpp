// The two style lists on the text pages' top bars and the slot fields' hover hints, as a
// user sees and drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/hints.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

// The settings file once a save has finished: a save rewrites it many times in a row.
std::string SettledIni(const App& app) {
    // Starts from the current file, and a missing file reads as an empty string, so a save that
    // has not begun yet cannot count as settled.
    std::string last, now = app.folder().IniBytes().value_or("");
    // Polls every 300ms for up to 5s. The wait's result is ignored, so on timeout the latest read
    // is returned and callers judge its content themselves.
    WaitFor(
        [&] {
            // std::exchange moves the previous read into last and stores a fresh one in now, so
            // the check below compares two reads 300ms apart.
            last = std::exchange(now, app.folder().IniBytes().value_or(""));
            // Settled means two equal reads in a row that also contain data_Edit30=..=, so a
            // half-written file that lacks that text never passes.
            return now == last && now.find("data_Edit30=..=") != std::string::npos;
        },
        5s, 300ms);
    return now;
}

// Returns the position of the first exact match, or -1, the same value the tests expect from
// ComboSelection when no entry is selected.
int IndexOf(const std::vector<std::wstring>& items, const std::wstring& item) {
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Compares the two lists item by item, then checks the order against lstrcmpiW, which ignores
// case.
TEST(StyleLists, BothHoldTheSameSortedNames) {
    App app({.ini = IniWithStyle("Windows10")});
    ControlMap controls(app.window());
    const auto first = ComboItems(controls.Find(ids::kStyleName));
    const auto second = ComboItems(controls.Find(ids::kStyleName2));
    EXPECT_EQ(first, second);
    // is_sorted with a strict less-than lets equal neighbours through, so duplicates are caught
    // separately below.
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end(),
                               [](const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) < 0; }));
    // adjacent_find compares exactly, so two names that differ only in case would not be reported
    // here.
    EXPECT_EQ(std::adjacent_find(first.begin(), first.end()), first.end()) << "a name is listed twice";
    for (const wchar_t* name : {L"Windows", L"Windows10", L"Windows10 Dark"})
        EXPECT_NE(IndexOf(first, name), -1) << Utf8(name) << " is missing";
    // Right after the start, each list's edit text shows the name from the settings file.
    for (int id : {ids::kStyleName, ids::kStyleName2})
        EXPECT_EQ(Utf8(WindowText(controls.Find(id))), "Windows10") << "the stored name is the list's text";
}

// The load gives the lists the stored name as their text only.
TEST(StyleLists, StoredNameSelectsNoEntry) {
    App app({.ini = IniWithStyle("Windows10")});
    ControlMap controls(app.window());
    // A selection of -1 shows that the load put the stored name only into the edit part, without
    // picking a list entry.
    for (int id : {ids::kStyleName, ids::kStyleName2})
        EXPECT_EQ(ComboSelection(controls.Find(id)), -1) << "list " << id << " has an entry selected";
}

// A pick in the manual page's list: the look changes at once, the other list follows, the
// file stays as it was until the next save, which stores the pick.
TEST(StyleLists, PickInTheSecondListAppliesItShowsItInTheFirstAndTheNextSaveStoresIt) {
    App app({.ini = IniWithStyle("Windows10")});
    ControlMap controls(app.window());
    HWND tab = controls.Find(ids::kPageControl1);
    HWND first = controls.Find(ids::kStyleName), second = controls.Find(ids::kStyleName2);
    // The baseline is read only after the switch to the manual page has settled, so a save that
    // the switch causes is not taken for one caused by the pick.
    ASSERT_TRUE(SelectTabAsUser(tab, 1));
    const std::string before = SettledIni(app);
    ASSERT_NE(before.find("style_name=Windows10\r\n"), std::string::npos) << Printable(before.substr(0, 80));

    // The index comes from the second list, but it is also compared with the first list's
    // selection. That works because both lists hold the same items.
    const int dark = IndexOf(ComboItems(second), L"Windows10 Dark");
    ASSERT_NE(dark, -1);
    ASSERT_TRUE(PickComboEntryByKeys(second, dark));
    EXPECT_EQ(Utf8(WindowText(second)), "Windows10 Dark");
    // The first list follows asynchronously, so the test waits up to 2s for it.
    EXPECT_TRUE(WaitFor([&] { return ComboSelection(first) == dark; }, 2s)) << "the first list did not follow";
    EXPECT_EQ(Utf8(WindowText(first)), "Windows10 Dark");
    // The pause lets the restyle repaint before ExpectLook checks it with true, the value used
    // while a collection style is applied.
    Sleep(300);
    ExpectLook(app.window(), true);
    EXPECT_TRUE(MessageBoxesOf(app.process().pid()).empty()) << "a pick showed a box";
    // Together with the earlier pause, about a second passes, which gives any write the pick might
    // trigger time to reach the file before the comparison.
    Sleep(700);
    EXPECT_EQ(app.folder().IniBytes().value_or(""), before) << "a pick wrote the settings file";

    // Going back to page 0 brings the save. The outer wait retries the settled read until the new
    // name appears, and the check below then prints the file if it never does.
    ASSERT_TRUE(SelectTabAsUser(tab, 0));
    std::string saved;
    WaitFor([&] { return (saved = SettledIni(app)).find("style_name=Windows10 Dark\r\n") != std::string::npos; }, 5s);
    EXPECT_NE(saved.find("style_name=Windows10 Dark\r\n"), std::string::npos) << Printable(saved.substr(0, 80));
}

// Typing into a closed list leaves no entry selected: the built-in look comes back and the
// other list keeps its entry.
TEST(StyleLists, ChangeWithNothingSelectedAppliesTheBuiltInLookAndLeavesTheOtherList) {
    App app({.ini = IniWithStyle("Windows10 Dark")});
    ControlMap controls(app.window());
    HWND first = controls.Find(ids::kStyleName), second = controls.Find(ids::kStyleName2);
    const int dark = IndexOf(ComboItems(first), L"Windows10 Dark");
    // The stored name selects no entry, so it is picked by keys here to give both lists a selected
    // entry before the typing.
    ASSERT_TRUE(PickComboEntryByKeys(first, dark));
    ASSERT_TRUE(WaitFor([&] { return ComboSelection(second) == dark; }, 2s));
    ExpectLook(app.window(), true);
    const std::string before = app.folder().IniBytes().value_or("");

    // The wait below confirms that the keys reached the first list. Text that matches no entry
    // leaves it with no selection.
    ASSERT_TRUE(TypeText(L"zq"));
    ASSERT_TRUE(WaitFor([&] { return WindowText(first).find(L"zq") != std::wstring::npos; }, 2s));
    EXPECT_EQ(ComboSelection(first), -1);
    Sleep(300);
    ExpectLook(app.window(), false);
    EXPECT_TRUE(MessageBoxesOf(app.process().pid()).empty()) << "the built-in look is always there";
    EXPECT_EQ(ComboSelection(second), dark);
    EXPECT_EQ(Utf8(WindowText(second)), "Windows10 Dark");
    // Neither the pick nor the typing may have written the settings file.
    EXPECT_EQ(app.folder().IniBytes().value_or(""), before);
}

// Members are initialised in the order they are declared. The app must start first, because the
// control map and the tooltip are both read from its window.
class SlotHints : public testing::Test {
protected:
    // The texts cover a multi-line value with CRLF breaks, non-Latin text, a manual-page slot and
    // the last slot. Every other slot keeps SlotTexts' default.
    static SlotTexts Stored() {
        SlotTexts t;
        t[0] = L"first slot";
        t[1] = L"line one\r\nline two\r\n第三行";
        t[5] = L"短";
        t[34] = L"manual five";
        t[59] = L"last";
        return t;
    }
    HWND Field(int i) const { return controls_.Find(SlotEditId(i)); }

    // Every slot's hint against its text, in one message for all that differ.
    void ExpectHintsFollowTexts(const char* when) const {
        // Collects every mismatch into one message. A hint that cannot be read is an empty
        // optional, never equals the text, and so always counts as a mismatch.
        std::string wrong;
        for (int i = 0; i < kSlotCount; ++i) {
            const auto hint = HintOf(tooltip_, Field(i));
            const std::wstring text = WindowText(Field(i));
            if (hint != text)
                wrong += "\n  " + SlotKey(i) + ": text \"" + Printable(Utf8(text)) + "\", hint " +
                         (hint ? "\"" + Printable(Utf8(*hint)) + "\"" : "(unreadable)");
        }
        EXPECT_TRUE(wrong.empty()) << when << ":" << wrong;
    }

    App app_{{.ini = IniWithSlots("Windows10", Stored())}};
    ControlMap controls_{app_.window()};
    HWND tooltip_ = TooltipOf(app_.window());
};

TEST_F(SlotHints, FollowTheTextsFromTheFirstActivationOnAndTheFooterIsNoSlot) {
    // Every HintOf call below depends on this tooltip handle.
    ASSERT_NE(tooltip_, nullptr);
    // The window was activated as it showed.
    ExpectHintsFollowTexts("after the start");
    // value_or turns an unreadable hint into a visible "?" in the failure output instead of an
    // empty string.
    EXPECT_EQ(Utf8(HintOf(tooltip_, Field(1)).value_or(L"?")), "line one\r\nline two\r\n第三行")
        << "line breaks belong to the hint";
    EXPECT_EQ(HintOf(tooltip_, controls_.Find(ids::kClipbrdText)), L"")
        << "the footer's hint comes from the capture only";

    // Slot 2 holds nothing in the stored texts, so one typed character makes its text exactly "x".
    ASSERT_TRUE(FocusByClickWithRetry(Field(2)));
    ASSERT_TRUE(TypeText(L"x"));
    ASSERT_TRUE(WaitFor([&] { return WindowText(Field(2)) == L"x"; }, 2s));
    ExpectHintsFollowTexts("after one typed character");

    // Slot 0's clear button must empty the field, and its hint must become empty too.
    Click(controls_.Find(SlotClearId(0)));
    ASSERT_TRUE(WaitFor([&] { return WindowText(Field(0)).empty(); }, 2s));
    EXPECT_EQ(HintOf(tooltip_, Field(0)), L"") << "an emptied slot shows no hint";
    ExpectHintsFollowTexts("after a clear");
}

// Once activated, the hints keep following the texts while another window is active.
TEST_F(SlotHints, KeepFollowingWhileTheWindowIsInactive) {
    // A visible popup of another window takes the foreground, so the app's window is no longer the
    // active one.
    OwnWindow other(CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                    nullptr, nullptr, nullptr));
    SetForegroundWindow(other.get());
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other.get(); }, 2s));
    const std::wstring text = L"set while inactive\r\nsecond line";
    // WM_SETTEXT sets the text without focus or input. The hint is read as soon as SendMessageW
    // returns, with no wait, so the hint must be updated while the message is being handled.
    SendMessageW(Field(40), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_EQ(HintOf(tooltip_, Field(40)), text);
    ExpectHintsFollowTexts("while inactive");
}

}  // namespace
