// The capture of clipboard texts as the user sees it: what lands in which captured-text
// slot, what the footer and its hint show, which page is in front, whether the flag that
// the manual page's buttons set is still waiting, and what the settings file holds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/app.h"
#include "harness/clipboard.h"
#include "harness/controls.h"
#include "harness/files.h"
#include "harness/hint.h"
#include "harness/slot_settings.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;

// Slot 59 lies outside the 30 captured slots that are checked. If a case's expected file holds the
// marker, a save came after Mark; if it lacks the marker, none did.
constexpr int kMarkerSlot = 59;  // data_Edit30: an edit made just before the steps that must not save
const std::wstring kMarker = L"unsaved edit";
// Longer than the capture's wait, with room for a loaded machine: for changes that must change nothing.
constexpr auto kQuiet = 1500ms;

using Slots = std::map<int, std::wstring>;  // slot index (0..59) -> text; the others empty

// Copies only the listed indices into SlotSettings. Saved() gives the file a start is given, and
// WrittenBack() gives the file that start writes back.
SlotSettings WithSlots(const Slots& slots) {
    SlotSettings s;
    for (const auto& [i, text] : slots) s.slots[i] = text;
    return s;
}

// What the steps of a case do to the running program, as another program or the user would.
class Driver {
public:
    // The control map is built once from the window and reused for every lookup.
    explicit Driver(App& app) : app_(app), controls_(app.window()) {}

    HWND Control(int id) const { return controls_.Find(id); }
    std::wstring Footer() const { return WindowText(Control(ids::kClipbrdText)); }

    // Copied in another program; the capture takes it, so the footer comes to show it.
    void Copy(const std::wstring& text) {
        // An ASSERT here only returns from this method, so the test body checks HasFatalFailure
        // after the steps.
        ASSERT_TRUE(PutClipboardText(text));
        ExpectFooter(text);
    }
    // Copied in another program; the capture must change nothing for it.
    void CopyUnseen(const std::wstring& text) {
        // Waits for no footer change. The sleep only gives the capture its chance, and the case's
        // expected state then shows that nothing changed.
        ASSERT_TRUE(PutClipboardText(text));
        Sleep(static_cast<DWORD>(kQuiet.count()));
    }
    // Does not wait. Callers follow it with ExpectFooter or Quiet.
    void CopyWithPicture(const std::wstring& text) { ASSERT_TRUE(PutClipboardTextAndPicture(text)); }
    // Several changes quicker than the capture's wait.
    void Burst(const std::vector<std::wstring>& texts) {
        // All texts are written back to back, and only the last one is waited for in the footer.
        for (const auto& t : texts) ASSERT_TRUE(PutClipboardText(t));
        ExpectFooter(texts.back());
    }
    // Sets the field's text directly, without focus or a save.
    void SetSlot(int i, const std::wstring& text) { SetSlotFieldText(app_.window(), i, text); }
    void Mark() { SetSlot(kMarkerSlot, kMarker); }
    void ShowPage(int page) { ASSERT_TRUE(SelectTabAsUser(Control(ids::kPageControl1), page)); }
    // The user clicks a slot button; its own clipboard write comes back through the capture.
    void ClickButton(int id) { Click(Control(id)); }
    void ExpectFooter(const std::wstring& text) {
        EXPECT_TRUE(WaitFor([&] { return Footer() == text; }, 5s))
            << "footer: " << Printable(Utf8(Footer())) << ", want " << Printable(Utf8(text));
    }
    void Quiet() { Sleep(static_cast<DWORD>(kQuiet.count())); }

private:
    App& app_;
    ControlMap controls_;
};

// Slots missing from a map are expected to be empty. The probe at the end of the test turns
// flag_waits into something that can be observed.
struct CaptureCase {
    const char* name;
    Slots initial;
    std::function<void(Driver&)> steps;
    Slots slots;                        // the 30 captured-text slots afterwards
    std::optional<std::wstring> footer;  // none: still the two initial lines, without a hint
    int page;
    bool flag_waits;                     // skipNextListenText still set
    std::optional<Slots> file;           // none: the file as the start wrote it back
    friend void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }
};

class TextCapture : public testing::TestWithParam<CaptureCase> {};

TEST_P(TextCapture, SlotsFooterPageFlagAndFile) {
    const CaptureCase& c = GetParam();
    App app({.ini = WithSlots(c.initial).Saved()});
    Driver d(app);
    c.steps(d);
    // Steps that hit an ASSERT inside Driver methods leave a fatal failure, so the checks stop
    // here instead of running on a broken state.
    if (HasFatalFailure()) return;

    for (int i = 0; i < 30; ++i) {
        // A captured slot that is not in the expected map must be empty.
        const auto want = c.slots.count(i) ? c.slots.at(i) : L"";
        EXPECT_EQ(Printable(Utf8(SlotFieldText(app.window(), i))), Printable(Utf8(want))) << "list slot " << i + 1;
    }
    HWND footer = d.Control(ids::kClipbrdText);
    if (c.footer) {
        EXPECT_EQ(Printable(Utf8(d.Footer())), Printable(Utf8(*c.footer)));
        EXPECT_EQ(Printable(Utf8(HintOf(footer).value_or(L"(unreadable)"))), Printable(Utf8(*c.footer))) << "hint";
    } else {
        // With no captured text, the footer keeps its start text, which is recognised only by its
        // prefix, and it has an empty hint.
        EXPECT_TRUE(d.Footer().starts_with(L"Ordalis")) << Printable(Utf8(d.Footer()));
        EXPECT_EQ(HintOf(footer), std::wstring()) << "hint";
    }
    EXPECT_EQ(CurrentTab(d.Control(ids::kPageControl1)), c.page) << "page";
    // A case without an expected file must find the bytes that the start wrote back, which shows
    // that the steps caused no save.
    const std::string want_file = c.file ? WithSlots(*c.file).Saved() : WithSlots(c.initial).WrittenBack();
    EXPECT_EQ(Printable(app.folder().IniBytes().value_or("(no file)")), Printable(want_file)) << "settings file";

    // The flag: a new text that no slot holds is swallowed while it waits, stored otherwise.
    d.SetSlot(29, L"");
    // Slot 29 is emptied first so that even the all-full case has room. The probe is a new text,
    // so it lands in a slot unless the flag swallows it. Copy still waits for the footer, which
    // shows the probe either way.
    const std::wstring probe = L"probe after the case";
    d.Copy(probe);
    bool stored = false;
    // All 30 slots are searched because which empty slot is topmost depends on the case.
    for (int i = 0; i < 30; ++i) stored = stored || SlotFieldText(app.window(), i) == probe;
    EXPECT_EQ(!stored, c.flag_waits) << "flag";
}

std::vector<std::wstring> Numbered(int n) {
    std::vector<std::wstring> out;
    for (int i = 1; i <= n; ++i) out.push_back(L"full " + std::to_wstring(i));
    return out;
}
// Fills captured slots 0..29 with "full 1" to "full 30".
Slots AllFull() {
    Slots s;
    int i = 0;
    for (auto& t : Numbered(30)) s[i++] = t;
    return s;
}
// Takes s by value and overlays more on that copy, so the caller's map stays unchanged.
Slots Plus(Slots s, const Slots& more) {
    for (const auto& [i, t] : more) s[i] = t;
    return s;
}

// The cases show that DataCopy(1) copies manual slot 30 and DataCopy(2) copies slot 31, which they
// leave empty.
const int kManualCopy1 = ids::DataCopy(1), kManualCopy2 = ids::DataCopy(2);

INSTANTIATE_TEST_SUITE_P(
    Cases, TextCapture,
    testing::Values(
        CaptureCase{"SameTextTwiceChangesNothingTheSecondTime", {},
                    [](Driver& d) {
                        d.Copy(L"A");
                        d.ShowPage(1);
                        d.Mark();
                        // The repeat is ignored entirely: no slot, no page switch back to 0, and
                        // no save, because the file lacks the marker.
                        d.CopyUnseen(L"A");
                    },
                    {{0, L"A"}}, L"A", 1, false, Slots{{0, L"A"}}},
        CaptureCase{"AThenBThenAShowsAAndSavesButStoresNothing", {},
                    [](Driver& d) {
                        d.Copy(L"A");
                        d.Copy(L"B");
                        d.ShowPage(1);
                        d.Mark();
                        // A is already in slot 0, so nothing new is stored, yet the footer shows A
                        // and the marker reaches the file, which shows that a save happened.
                        d.Copy(L"A");
                    },
                    {{0, L"A"}, {1, L"B"}}, L"A", 1, false, Slots{{0, L"A"}, {1, L"B"}, {kMarkerSlot, kMarker}}},
        CaptureCase{"ClearedSlotThenTheSameLastTextAgain", {},
                    [](Driver& d) {
                        d.Copy(L"A");
                        d.SetSlot(0, L"");
                        d.Mark();
                        // Slot 0's field is empty, but the repeated A is still ignored, and the
                        // file keeps the A from before the clear because no save followed.
                        d.CopyUnseen(L"A");
                    },
                    {}, L"A", 0, false, Slots{{0, L"A"}}},
        CaptureCase{"ClearedSlotThenAnotherTextThenTheSameAgain", {},
                    [](Driver& d) {
                        d.Copy(L"A");
                        d.SetSlot(0, L"");
                        d.Copy(L"B");
                        // Once another text has come in between, A counts as new again and goes to
                        // the next empty slot, slot 1, after B took the cleared slot 0.
                        d.Copy(L"A");
                    },
                    {{0, L"B"}, {1, L"A"}}, L"A", 0, false, Slots{{0, L"B"}, {1, L"A"}}},
        CaptureCase{"TheTopmostEmptySlotGetsTheText", {{0, L"X"}, {2, L"Z"}},
                    [](Driver& d) { d.Copy(L"new"); },
                    {{0, L"X"}, {1, L"new"}, {2, L"Z"}}, L"new", 0, false, Slots{{0, L"X"}, {1, L"new"}, {2, L"Z"}}},
        CaptureCase{"AllThirtyFullStoresNowhereButShowsThePageAndSaves", AllFull(),
                    [](Driver& d) {
                        d.ShowPage(1);
                        d.Mark();
                        // With all 30 slots full, the text is stored nowhere, but page 0 comes to
                        // the front and the marker is saved.
                        d.Copy(L"one too many");
                    },
                    AllFull(), L"one too many", 0, false, Plus(AllFull(), {{kMarkerSlot, kMarker}})},
        CaptureCase{"TextWithAPictureIsTakenAsText", {},
                    [](Driver& d) {
                        d.ShowPage(1);
                        d.CopyWithPicture(L"with picture");
                        d.ExpectFooter(L"with picture");
                    },
                    {{0, L"with picture"}}, L"with picture", 0, false, Slots{{0, L"with picture"}}},
        CaptureCase{"EmptyTextWithAPictureIsNotHandled", {},
                    [](Driver& d) {
                        d.ShowPage(1);
                        d.Mark();
                        // Empty text with a picture leaves the footer, the page and the file
                        // untouched. Quiet gives the capture time to act if it were going to.
                        d.CopyWithPicture(L"");
                        d.Quiet();
                    },
                    {}, std::nullopt, 1, false, Slots{}},
        CaptureCase{"CaseAndATrailingBlankMakeNewTexts", {},
                    [](Driver& d) {
                        d.Copy(L"Text");
                        d.Copy(L"text");
                        // The comparison is exact, so "Text", "text" and "text " fill three slots.
                        d.Copy(L"text ");
                    },
                    {{0, L"Text"}, {1, L"text"}, {2, L"text "}}, L"text ", 0, false,
                    Slots{{0, L"Text"}, {1, L"text"}, {2, L"text "}}},
        CaptureCase{"MultiLineTextIsStoredWhole", {},
                    [](Driver& d) { d.Copy(L"first line\r\nsecond line\r\n\tthird"); },
                    {{0, L"first line\r\nsecond line\r\n\tthird"}}, L"first line\r\nsecond line\r\n\tthird", 0, false,
                    Slots{{0, L"first line\r\nsecond line\r\n\tthird"}}},
        CaptureCase{"ManualSlotCopiedIsSwallowedAndClearsTheFlag", {{30, L"manual text"}},
                    [](Driver& d) {
                        d.ShowPage(1);
                        d.Mark();
                        // The manual page's own copy is shown in the footer but stored in no
                        // captured slot. It clears the flag, and the save keeps the marker.
                        d.ClickButton(kManualCopy1);
                        d.ExpectFooter(L"manual text");
                    },
                    {}, L"manual text", 1, false, Slots{{30, L"manual text"}, {kMarkerSlot, kMarker}}},
        CaptureCase{"EmptyManualSlotCopiedLeavesTheFlagWaiting", {{30, L"manual text"}},
                    [](Driver& d) {
                        d.ShowPage(1);
                        d.Mark();
                        // Copying the empty slot 31 leaves the footer and the file alone and keeps
                        // the flag waiting for the probe to swallow.
                        d.ClickButton(kManualCopy2);
                        d.Quiet();
                    },
                    {}, std::nullopt, 1, true, Slots{{30, L"manual text"}}},
        CaptureCase{"ManualTextThatACapturedSlotHoldsLeavesTheFlagWaiting", {{0, L"both"}, {30, L"both"}},
                    [](Driver& d) {
                        d.ShowPage(1);
                        d.ClickButton(kManualCopy1);
                        // A manual text that slot 0 already holds shows in the footer but leaves
                        // the flag set, so the later probe is swallowed.
                        d.ExpectFooter(L"both");
                    },
                    {{0, L"both"}}, L"both", 1, true, Slots{{0, L"both"}, {30, L"both"}}},
        CaptureCase{"BurstBeforeTheCaptureLooksIsHandledOnceWithTheLastText", {},
                    [](Driver& d) { d.Burst({L"burst 1", L"burst 2", L"burst 3", L"burst 4"}); },
                    {{0, L"burst 4"}}, L"burst 4", 0, false, Slots{{0, L"burst 4"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
