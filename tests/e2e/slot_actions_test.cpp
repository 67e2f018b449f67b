// The slot buttons as the user uses them: a copy button puts the field's text on the
// clipboard; a number button also types it into the window the user worked in before,
// with Vantrel out of the way meanwhile and back afterwards. Then the capture sees the
// program's own clipboard write like any other change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/clipboard.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/slot_settings.h"
#include "harness/typing_target.h"
#include "harness/user_click.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

std::string Shown(const std::wstring& text) { return Printable(Utf8(text)); }

std::wstring Footer(HWND window) { return WindowText(FindControl(window, ids::kClipbrdText)); }

bool FooterBecomes(HWND window, const std::wstring& text) {
    return WaitFor([&] { return Footer(window) == text; }, 5s);
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

bool HintShown(DWORD pid) {
    struct Search {
        DWORD pid;
        bool shown;
    } search{pid, false};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            if (owner == s.pid && IsWindowVisible(w) && lstrcmpiW(name, L"tooltips_class32") == 0) s.shown = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.shown;
}

// The text the system gives for an error code, as the program's boxes show it.
std::wstring Reason(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", n);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    return text;
}

// ---------------------------------------------------------------- copy buttons

TEST(CopyButton, PutsTheFieldAsShownOnTheClipboardAloneAndTheCaptureShowsItWithoutStoring) {
    SlotSettings stored;
    stored.slots[2] = L"saved text";
    App app({.ini = stored.Saved()});
    SetSlotFieldText(app.window(), 2, L"edited, not saved");
    ASSERT_TRUE(PutClipboardText(L"something else"));
    ASSERT_TRUE(FooterBecomes(app.window(), L"something else"));

    Click(FindControl(app.window(), ids::ListCopy(3)));
    ASSERT_TRUE(FooterBecomes(app.window(), L"edited, not saved"));
    EXPECT_EQ(ClipboardText(), L"edited, not saved");
    // What the program put, and only what Windows makes of Unicode text by itself.
    for (UINT f : ClipboardFormats())
        EXPECT_TRUE(f == CF_UNICODETEXT || f == CF_TEXT || f == CF_OEMTEXT || f == CF_LOCALE) << "format " << f;
    const auto formats = ClipboardFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), CF_UNICODETEXT), formats.end());
    // Found in its own slot: nothing stored, the page stays, the rewrite keeps the edit.
    EXPECT_EQ(SlotFieldText(app.window(), 0), L"something else");
    EXPECT_EQ(SlotFieldText(app.window(), 1), L"");
    EXPECT_EQ(CurrentTab(FindControl(app.window(), ids::kPageControl1)), 0);
    SlotSettings want;
    want.slots[0] = L"something else";
    want.slots[2] = L"edited, not saved";
    EXPECT_EQ(Printable(app.folder().IniBytes().value_or("")), Printable(want.Saved()));
    EXPECT_FALSE(IsIconic(app.window())) << "a copy does not minimise";
}

TEST(CopyButton, EmptySlotLeavesAnEmptyUnicodeTextAndNothingElse) {
    App app({.ini = SlotSettings{}.Saved()});
    ASSERT_TRUE(PutClipboardTextAndPicture(L"before"));
    ASSERT_TRUE(FooterBecomes(app.window(), L"before"));
    Click(FindControl(app.window(), ids::ListCopy(5)));
    EXPECT_TRUE(WaitFor([] { return ClipboardText() == L""; }, 3s)) << Shown(ClipboardText().value_or(L"(none)"));
    const auto formats = ClipboardFormats();
    EXPECT_EQ(std::count(formats.begin(), formats.end(), CF_DIB), 0) << "the picture is still there";
    Sleep(1500);
    EXPECT_EQ(Footer(app.window()), L"before");
}

// ---------------------------------------------------------------- the clipboard held by another program

TEST(ClipboardHeld, CaptureShowsTheReasonAndLosesTheChange) {
    App app({.ini = SlotSettings{}.Saved()});
    ASSERT_TRUE(PutClipboardText(L"held back"));
    std::optional<MessageBoxInfo> box;
    {
        ClipboardHold hold;  // within the capture's wait
        ASSERT_TRUE(hold.holding());
        box = app.process().WaitMessageBox(5s);
        ASSERT_TRUE(box);
    }
    EXPECT_EQ(Shown(box->text), Shown(L"Cannot open clipboard: " + Reason(ERROR_ACCESS_DENIED) + L"(ProcessClipboard)"));
    EXPECT_FALSE(Reason(ERROR_ACCESS_DENIED).empty());
    ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
    ASSERT_TRUE(WaitFor([&] { return MessageBoxesOf(app.process().pid()).empty(); }, 3s));
    Sleep(1500);  // the change is not handled again
    EXPECT_EQ(SlotFieldText(app.window(), 0), L"");
    EXPECT_TRUE(Footer(app.window()).starts_with(L"Ordalis"));
    EXPECT_EQ(app.folder().IniBytes(), SlotSettings{}.WrittenBack());
    // The next change is captured as usual.
    ASSERT_TRUE(PutClipboardText(L"after the hold"));
    EXPECT_TRUE(FooterBecomes(app.window(), L"after the hold"));
    EXPECT_EQ(SlotFieldText(app.window(), 0), L"after the hold");
}

TEST(ClipboardHeld, ButtonsShowTheErrorAndLeaveClipboardWindowAndFlag) {
    SlotSettings stored;
    stored.slots[0] = L"list text";
    stored.slots[30] = L"manual text";
    App app({.ini = stored.Saved()});
    ASSERT_TRUE(PutClipboardText(L"theirs"));
    ASSERT_TRUE(FooterBecomes(app.window(), L"theirs"));
    ASSERT_TRUE(SelectTabAsUser(FindControl(app.window(), ids::kPageControl1), 1));

    const int buttons[] = {ids::DataCopy(1), ids::DataButton(1)};
    for (int id : buttons) {
        SCOPED_TRACE(id);
        ClipboardHold hold;
        ASSERT_TRUE(hold.holding());
        Click(FindControl(app.window(), id));
        auto box = app.process().WaitMessageBox(5s);
        ASSERT_TRUE(box);
        EXPECT_EQ(Shown(box->text), Shown(L"Cannot open clipboard: " + Reason(ERROR_ACCESS_DENIED)));
        EXPECT_FALSE(IsIconic(app.window()));
        ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
        ASSERT_TRUE(WaitFor([&] { return MessageBoxesOf(app.process().pid()).empty(); }, 3s));
    }
    EXPECT_EQ(ClipboardText(), L"theirs");
    EXPECT_FALSE(IsIconic(app.window()));
    // The flag was set before the failed writes: the next new text is shown but not stored.
    ASSERT_TRUE(PutClipboardText(L"next"));
    ASSERT_TRUE(FooterBecomes(app.window(), L"next"));
    EXPECT_EQ(SlotFieldText(app.window(), 1), L"theirs");
    EXPECT_EQ(SlotFieldText(app.window(), 2), L"");
    ASSERT_TRUE(PutClipboardText(L"and the one after"));
    ASSERT_TRUE(FooterBecomes(app.window(), L"and the one after"));
    EXPECT_EQ(SlotFieldText(app.window(), 2), L"and the one after");
}

// ---------------------------------------------------------------- paste by typing

// The user works in the target's edit, then clicks the number button with the mouse.
class PasteByTyping : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(target_.FocusEdit());
    }
    void ClickNumber(int id) {
        target_.Forget();
        ASSERT_TRUE(target_.FocusEdit());
        // A person's moment between working in the editor and reaching for Vantrel: under Wine
        // the desktop's own activation of the target may still be on its way. The hint of the
        // button clicked before must have gone too: under Wine it stays until it times out,
        // and a click on it does not reach the button beneath.
        Sleep(300);
        WaitFor([&] { return !HintShown(app_.process().pid()); }, 8s);
        focus_before_ = FindControl(app_.window(), id);
        // The click on the button is the one that activates Vantrel, as for a user.
        ASSERT_TRUE(UserClickAt(focus_before_));
    }
    // Vantrel is back as it was: restored, on top, in front, the focus on the button clicked.
    void ExpectBack() {
        EXPECT_TRUE(WaitFor([&] { return !IsIconic(app_.window()) && GetForegroundWindow() == app_.window(); }, 3s))
            << "iconic " << IsIconic(app_.window());
        EXPECT_TRUE(GetWindowLongPtrW(app_.window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_TRUE(WaitFor([&] { return FocusOf(app_.window()) == focus_before_; }, 2s))
            << "focus on control id " << GetDlgCtrlID(FocusOf(app_.window()));
    }

    static SlotSettings Stored() {
        SlotSettings s;
        s.slots[0] = L"abc";
        s.slots[1] = L"first line\r\nsecond line";
        s.slots[2] = L"中文剪貼 \U0001F4CB";
        std::wstring long_text;
        for (int i = 0; long_text.size() < 2000; ++i) long_text += L"word" + std::to_wstring(i) + L" ";
        long_text.resize(2000);
        s.slots[3] = long_text;
        s.slots[30] = L"manual paste";
        return s;
    }

    App app_{{.ini = Stored().Saved()}};
    TypingTarget target_;
    HWND focus_before_ = nullptr;
};

// One start per text: under Wine a second click soon after a paste now and then misses its
// button (the window's activation and the hint window race the click), which says nothing
// about the paste itself.
class PasteText : public PasteByTyping, public testing::WithParamInterface<int> {};

TEST_P(PasteText, ArrivesWholeInTheEditAndVantrelComesBack) {
    const int row = GetParam();
    const std::wstring text = Stored().slots[row - 1];
    ClickNumber(ids::ListButton(row));
    EXPECT_TRUE(WaitFor([&] { return target_.Received() == text; }, 10s))
        << Shown(target_.Received().substr(0, 200)) << " of " << target_.Received().size() << " units";
    ExpectBack();
    // The capture sees the program's own write: found in its slot, shown, nothing stored.
    EXPECT_TRUE(FooterBecomes(app_.window(), text));
    EXPECT_EQ(SlotFieldText(app_.window(), 4), L"");
    EXPECT_EQ(ClipboardText(), text);
    EXPECT_EQ(CurrentTab(FindControl(app_.window(), ids::kPageControl1)), 0);
}

// "abc", two lines (CR and LF arrive as characters), Chinese with an emoji (its two
// surrogates), 2,000 characters.
std::string TextName(const testing::TestParamInfo<int>& info) {
    const char* names[] = {"Abc", "TwoLines", "ChineseAndEmoji", "TwoThousandCharacters"};
    return names[info.param - 1];
}
INSTANTIATE_TEST_SUITE_P(Texts, PasteText, testing::Values(1, 2, 3, 4), TextName);

TEST_F(PasteByTyping, ManualSlotIsTypedAndItsCaptureSwallowed) {
    ASSERT_TRUE(SelectTabAsUser(FindControl(app_.window(), ids::kPageControl1), 1));
    ClickNumber(ids::DataButton(1));
    EXPECT_TRUE(WaitFor([&] { return target_.Received() == L"manual paste"; }, 10s)) << Shown(target_.Received());
    ExpectBack();
    EXPECT_TRUE(FooterBecomes(app_.window(), L"manual paste"));
    EXPECT_EQ(SlotFieldText(app_.window(), 4), L"");
    EXPECT_EQ(CurrentTab(FindControl(app_.window(), ids::kPageControl1)), 1);
    SlotSettings want = Stored();
    EXPECT_EQ(Printable(app_.folder().IniBytes().value_or("")), Printable(want.Saved()));
}

TEST_F(PasteByTyping, EmptySlotDoesNotMinimise) {
    ClickNumber(ids::ListButton(10));
    EXPECT_FALSE(WaitFor([&] { return IsIconic(app_.window()) != 0; }, 1s, 5ms)) << "minimised";
    EXPECT_EQ(target_.Received(), L"");
    EXPECT_EQ(ClipboardText(), L"");
}

}  // namespace
