// Saves while another program holds Vantrel.ini open without delete sharing (a virus
// scanner, the search indexer, a sync client, an editor): a short hold only delays the
// save, a long one gives the file error and leaves the file as it was; and a save keeps
// the file's attributes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "harness/app.h"
#include "harness/controls.h"
#include "harness/file_hold.h"
#include "harness/files.h"
#include "harness/style.h"
#include "vantrel/layout/control_ids.h"

namespace {

using namespace vantrel::e2e;
namespace ids = vantrel::layout::ids;
using Clock = std::chrono::steady_clock;

// Reads and writes share; only deleting, and with it replacing, is held back.
constexpr DWORD kNoDeleteSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

void SetText(HWND window, int id, const wchar_t* text) {
    SendMessageW(FindControl(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

std::string IniBytes(const std::filesystem::path& file) { return ReadBytes(file).value_or(""); }

bool Holds(const std::filesystem::path& file, const std::string& line) {
    return IniBytes(file).find(line) != std::string::npos;
}

bool Hidden(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

// One run of the program through the cases, in this order: a save over a hidden file, a
// save during a short hold, one during a long hold, and the close during a short hold.
TEST(SettingsReplace, HoldsDelayOrFailTheSaveAndAttributesStay) {
    App app({.ini = IniWithStyle("Windows10")});
    const auto ini = app.folder().ini();
    HWND tab = FindControl(app.window(), ids::kPageControl1);
    auto saved = [&](const std::string& line) { return WaitFor([&] { return Holds(ini, line); }, 3s); };
    int page = 0;
    auto other_page = [&] { return page = 1 - page; };  // each click leads to the other text page

    {
        SCOPED_TRACE("a hidden file stays hidden");
        ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_HIDDEN));
        SetText(app.window(), ids::ListEdit(1), L"over a hidden file");
        ASSERT_TRUE(SelectTabAsUser(tab, other_page()));
        EXPECT_TRUE(saved("list_Edit01=..=over a hidden file\r\n")) << Printable(IniBytes(ini));
        EXPECT_TRUE(Hidden(ini));
    }
    {
        SCOPED_TRACE("a short hold delays the save");
        SetText(app.window(), ids::DataEdit(2), L"during a short hold");
        TimedFileHold hold(ini, kNoDeleteSharing, 300ms);
        ASSERT_TRUE(hold.held());
        ASSERT_TRUE(SelectTabAsUser(tab, other_page()));
        EXPECT_TRUE(saved("data_Edit02=..=during a short hold\r\n")) << Printable(IniBytes(ini));
        EXPECT_TRUE(MessageBoxesOf(app.process().pid()).empty()) << "a box for a save that got through";
    }
    {
        SCOPED_TRACE("a long hold gives the file error and leaves the file whole");
        const std::string before = IniBytes(ini);
        SetText(app.window(), ids::ListEdit(3), L"during a long hold");
        TimedFileHold hold(ini, kNoDeleteSharing, 5s);
        ASSERT_TRUE(hold.held());
        const auto clicked = Clock::now();
        ASSERT_TRUE(SelectTabAsUser(tab, other_page()));
        const auto box = app.process().WaitMessageBox(4s);
        ASSERT_TRUE(box) << "no box while the file was held";
        // A box at once would mean the replace was not tried again.
        EXPECT_GE(Clock::now() - clicked, 800ms);
        const std::wstring head = L"Cannot create file \"" + FullPath(ini) + L"\". ";
        EXPECT_TRUE(box->text.starts_with(head) && box->text.size() > head.size()) << Utf8(box->text);
        EXPECT_EQ(IniBytes(ini), before) << "the file changed under the hold";
        ASSERT_TRUE(AnswerMessageBox(box->window, IDOK));
        hold.Wait();
        EXPECT_EQ(IniBytes(ini), before);
        EXPECT_FALSE(std::filesystem::exists(ini.parent_path() / L"Vantrel.ini.vantrel.tmp"));
    }
    {
        SCOPED_TRACE("the final save at the close waits out a short hold");
        TimedFileHold hold(ini, kNoDeleteSharing, 300ms);
        ASSERT_TRUE(hold.held());
        EXPECT_EQ(app.Close(), std::optional<DWORD>(0));
        hold.Wait();
        EXPECT_TRUE(Holds(ini, "list_Edit03=..=during a long hold\r\n")) << Printable(IniBytes(ini));
        EXPECT_TRUE(Holds(ini, "data_Edit02=..=during a short hold\r\n"));
        EXPECT_TRUE(Hidden(ini));
    }
}

}  // namespace
