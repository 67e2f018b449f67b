// The clear button of every slot row and the clear-all button of each text page.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/app.h"
#include "harness/clipboard.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/hints.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

SlotTexts AllFilled() {
    SlotTexts t;
    for (int i = 0; i < kSlotCount; ++i) t[static_cast<size_t>(i)] = L"slot " + std::to_wstring(i) + L"\r\n第二行";
    return t;
}

class SlotClearing : public testing::Test {
protected:
    HWND Field(int i) const { return controls_.Find(SlotEditId(i)); }
    // The slots whose text is not what `want` holds, in one message.
    std::string Differences(const SlotTexts& want) const {
        std::string out;
        for (int i = 0; i < kSlotCount; ++i) {
            const std::wstring got = WindowText(Field(i));
            if (got != want[static_cast<size_t>(i)])
                out += "\n  " + SlotKey(i) + ": \"" + Printable(Utf8(got)) + "\"";
        }
        return out;
    }

    App app_{{.ini = IniWithSlots("Windows10", AllFilled())}};
    ControlMap controls_{app_.window()};
};

// One pass over all 60 buttons, each on a page where every other slot still shows what it
// held: each empties its own row only, asks nothing and writes nothing.
TEST_F(SlotClearing, EachButtonEmptiesItsOwnRowOnly) {
    const std::string file = app_.folder().IniBytes().value_or("");
    SlotTexts want = AllFilled();
    for (int i = 0; i < kSlotCount; ++i) {
        SCOPED_TRACE(SlotKey(i));
        if (i == 30) ASSERT_TRUE(SelectTabAsUser(controls_.Find(ids::kPageControl1), 1));
        Click(controls_.Find(SlotClearId(i)));
        want[static_cast<size_t>(i)].clear();
        EXPECT_TRUE(WaitFor([&] { return WindowText(Field(i)).empty(); }, 2s));
        const std::string wrong = Differences(want);
        EXPECT_TRUE(wrong.empty()) << wrong;
        EXPECT_TRUE(MessageBoxesOf(app_.process().pid()).empty());
        if (i == 29) {
            EXPECT_EQ(app_.folder().IniBytes().value_or(""), file) << "a single clear saved";
        }
    }
}

struct PageCase {
    const char* name;
    int clear_all;
    int first, tab;  // its slots from `first`, 30 of them; its page
    const wchar_t* question;
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class ClearAll : public SlotClearing, public testing::WithParamInterface<PageCase> {
protected:
    // Clicks the page's clear-all button and returns its question, checked as the user sees it.
    MessageBoxInfo Ask() {
        Click(controls_.Find(GetParam().clear_all));
        const auto box = app_.process().WaitMessageBox(5s);
        if (!box) {
            ADD_FAILURE() << "no question";
            return {};
        }
        EXPECT_EQ(Utf8(box->text), Utf8(GetParam().question));
        EXPECT_EQ(Utf8(box->caption), "清除資料");
        EXPECT_TRUE(GetDlgItem(box->window, IDYES) && GetDlgItem(box->window, IDNO));
        for (int other : {IDOK, IDCANCEL}) {
            HWND b = GetDlgItem(box->window, other);
            EXPECT_FALSE(b && IsWindowVisible(b)) << "button " << other;
        }
        EXPECT_TRUE(GetWindowLongW(GetDlgItem(box->window, IDYES), GWL_STYLE) & BS_DEFPUSHBUTTON)
            << "Yes is not the default";
        EXPECT_FALSE(IsWindowEnabled(app_.window())) << "the window is usable while the question is open";
        return *box;
    }
    bool Answer(const MessageBoxInfo& box, int button) {
        return box.window && AnswerMessageBox(box.window, button) &&
               WaitFor([&] { return MessageBoxesOf(app_.process().pid()).empty(); }, 5s);
    }
    std::string SettledFile(const std::string& must_hold) const {
        std::string bytes;
        WaitFor([&] { return (bytes = app_.folder().IniBytes().value_or("")).find(must_hold) != std::string::npos; },
                5s);
        Sleep(300);  // a save writes the file many times: take the last
        return app_.folder().IniBytes().value_or("");
    }
};

TEST_P(ClearAll, NoKeepsEverythingYesEmptiesThePageAndSavesAlsoWhenItIsEmpty) {
    const PageCase& c = GetParam();
    if (c.tab != 0) ASSERT_TRUE(SelectTabAsUser(controls_.Find(ids::kPageControl1), c.tab));
    const std::wstring footer = WindowText(controls_.Find(ids::kClipbrdText));
    const SlotTexts stored = AllFilled();
    Sleep(500);
    const std::string file = app_.folder().IniBytes().value_or("");

    ASSERT_TRUE(Answer(Ask(), IDNO));
    EXPECT_TRUE(IsWindowEnabled(app_.window()));
    Sleep(500);
    EXPECT_TRUE(Differences(stored).empty()) << Differences(stored);
    EXPECT_EQ(app_.folder().IniBytes().value_or(""), file) << "No wrote the settings file";

    ASSERT_TRUE(Answer(Ask(), IDYES));
    SlotTexts want = stored;
    for (int i = c.first; i < c.first + 30; ++i) want[static_cast<size_t>(i)].clear();
    EXPECT_TRUE(WaitFor([&] { return Differences(want).empty(); }, 3s)) << Differences(want);
    EXPECT_EQ(WindowText(controls_.Find(ids::kClipbrdText)), footer);
    const std::string first_key = SlotKey(c.first) + "=..=\r\n";
    const std::string saved = SettledFile(first_key);
    for (int i = 0; i < kSlotCount; ++i) {
        const std::string entry = SlotKey(i) + "=..=" + Utf8(want[static_cast<size_t>(i)]) + "\r\n";
        EXPECT_NE(saved.find(entry), std::string::npos) << "the file lacks " << Printable(entry);
    }

    // Yes on the emptied page still saves: the window's new place reaches the file.
    SetWindowPos(app_.window(), nullptr, 321, 123, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(Answer(Ask(), IDYES));
    const std::string again = SettledFile("Form1_Left=321\r\n");
    EXPECT_NE(again.find("Form1_Top=123\r\n"), std::string::npos) << Printable(again.substr(0, 120));
    EXPECT_TRUE(Differences(want).empty()) << Differences(want);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ClearAll,
    testing::Values(PageCase{"CapturedTexts", ids::kListClearAll, 0, 0, L"確定要清除「監聽剪貼區」所有資料?"},
                    PageCase{"ManualTexts", ids::kDataClearAll, 30, 1, L"確定要清除「手動剪貼區」所有資料?"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A start with the first slot of each page filled, for the cases where the capture runs.
class ClearAllWhileCapturing : public testing::Test {
protected:
    void Start(const std::wstring& list_first, const std::wstring& data_first) {
        SlotTexts stored;
        stored[0] = list_first;
        stored[30] = data_first;
        app_.emplace(AppFiles{.ini = IniWithSlots("Windows10", stored)});
        controls_.emplace(app_->window());
    }
    HWND Control(int id) const { return controls_->Find(id); }
    std::optional<MessageBoxInfo> Ask(int clear_all) {
        Click(Control(clear_all));
        return app_->process().WaitMessageBox(5s);
    }

    std::optional<App> app_;
    std::optional<ControlMap> controls_;
};

// A text copied while the captured page's question is open is captured as always: stored in
// the first free slot and saved, before the answer. Yes then empties that slot with the rest,
// and the capture still knows it as its last text, so copying it again stores nothing.
TEST_F(ClearAllWhileCapturing, TextCopiedWhileTheQuestionIsOpenIsStoredFirstAndClearedOnYes) {
    Start(L"there before", L"manual");
    const App& app = *app_;
    HWND second = Control(ids::ListEdit(2));
    const std::wstring copied = L"copied meanwhile\r\n第二行";

    const auto box = Ask(ids::kListClearAll);
    ASSERT_TRUE(box) << "no question";
    ASSERT_TRUE(PutClipboardText(copied));
    EXPECT_TRUE(WaitFor([&] { return WindowText(second) == copied; }, 5s)) << "not captured while the question was open";
    const std::string entry = "list_Edit02=..=" + Utf8(copied) + "\r\n";
    EXPECT_TRUE(WaitFor([&] { return app.folder().IniBytes().value_or("").find(entry) != std::string::npos; }, 5s))
        << "the capture did not save before the answer";
    ASSERT_FALSE(MessageBoxesOf(app.process().pid()).empty()) << "the question closed by itself";

    ASSERT_TRUE(AnswerMessageBox(box->window, IDYES));
    EXPECT_TRUE(WaitFor([&] { return WindowText(second).empty() && WindowText(Control(ids::ListEdit(1))).empty(); }, 3s));
    EXPECT_EQ(WindowText(Control(ids::DataEdit(1))), L"manual");
    EXPECT_EQ(WindowText(Control(ids::kClipbrdText)), copied) << "the footer shows the last captured text";
    EXPECT_TRUE(WaitFor([&] { return app.folder().IniBytes().value_or("").find("list_Edit02=..=\r\n") != std::string::npos; }, 5s));

    // Still the last captured text: copied again, it goes nowhere.
    ASSERT_TRUE(PutClipboardText(copied));
    Sleep(1500);
    EXPECT_EQ(WindowText(Control(ids::ListEdit(1))), L"");
}

// The hold-back that a manual copy sets survives a clear-all: the manual text is also in a
// captured slot, so its own return leaves the flag set, and the next new text is held back.
TEST_F(ClearAllWhileCapturing, ManualCopysHoldBackSurvivesAClearAll) {
    Start(L"in both pages", L"in both pages");
    HWND footer = Control(ids::kClipbrdText);
    ASSERT_TRUE(SelectTabAsUser(Control(ids::kPageControl1), 1));
    Click(Control(ids::DataCopy(1)));
    ASSERT_TRUE(WaitFor([&] { return WindowText(footer) == L"in both pages"; }, 5s)) << "the copy did not come back";

    const auto box = Ask(ids::kDataClearAll);
    ASSERT_TRUE(box);
    ASSERT_TRUE(AnswerMessageBox(box->window, IDYES));
    ASSERT_TRUE(WaitFor([&] { return WindowText(Control(ids::DataEdit(1))).empty(); }, 3s));

    ASSERT_TRUE(PutClipboardText(L"held back"));
    ASSERT_TRUE(WaitFor([&] { return WindowText(footer) == L"held back"; }, 5s));
    EXPECT_EQ(WindowText(Control(ids::ListEdit(2))), L"") << "the clear-all dropped the hold-back";
    EXPECT_EQ(WindowText(Control(ids::ListEdit(1))), L"in both pages");
}

}  // namespace
