/*
 * Starts the program under test from a copy in a temp folder of its own, finds its windows and
 * message boxes by process id, and ends it again. App first builds an AppFolder (the exe copy, the
 * optional ini and the PICTURE files), then a Process, which is created suspended, put into a job
 * that kills it when the test process ends, and only then resumed. App then waits for a visible
 * TForm1 window or a box. Boxes are found by walking the visible top-level #32770 windows of the
 * pid and answered by posting BM_CLICK to one of their buttons. Closing answers the boxes, posts
 * WM_CLOSE and polls for the exit, and kills the process when it hangs.
 */
#include "harness/app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "harness/config.h"
#include "harness/controls.h"
#include "harness/files.h"

namespace vantrel::e2e {
namespace {

// pid starts at 0, so a window that no longer exists gives 0, which matches no process.
DWORD PidOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// Finds the visible top-level windows of that class owned by pid, in the order EnumWindows gives
// them.
std::vector<HWND> TopWindowsOf(DWORD pid, const wchar_t* window_class) {
    struct Search {
        DWORD pid;
        const wchar_t* window_class;
        std::vector<HWND> found;
    } search{pid, window_class, {}};
    // The callback cannot capture, so the search state travels through the LPARAM. It always
    // returns TRUE, so every top-level window is visited.
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            if (PidOf(w) == s.pid && IsWindowVisible(w) && ClassOf(w) == s.window_class)
                s.found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string Joined(const std::vector<std::wstring>& texts) {
    std::string out;
    // Quotes each text and puts ", " between them; for example {L"a", L"b"} gives "a", "b", each
    // in double quotes.
    for (const auto& t : texts) out += (out.empty() ? "\"" : ", \"") + Utf8(t) + "\"";
    return out;
}

// Every program the test starts ends with the test process, also when ctest kills it at
// its timeout: a survivor would hold the single-instance mutex for every later test.
HANDLE TestJob() {
    // The job is made once, on first use, and its handle lives in a static until the test process
    // ends. JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE then ends every process assigned to it.
    static const Handle job = [] {
        Handle j(CreateJobObjectW(nullptr, nullptr));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(j.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return j;
    }();
    return job.get();
}

}  // namespace

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    // The process id, the tick count and a counter shared by the process keep two TempDirs made in
    // the same tick apart, for example vantrel-e2e-1234-5000-0 and vantrel-e2e-1234-5000-1.
    path_ = std::filesystem::path(temp) / (L"vantrel-e2e-" + std::to_wstring(GetCurrentProcessId()) +
                                           L"-" + std::to_wstring(GetTickCount()) + L"-" +
                                           std::to_wstring(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code form keeps a file that cannot be removed from throwing out of a destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<MessageBoxInfo> MessageBoxesOf(DWORD pid) {
    std::vector<MessageBoxInfo> boxes;
    for (HWND w : TopWindowsOf(pid, L"#32770"))
        boxes.push_back({w, WindowText(w), WindowText(GetDlgItem(w, 0xFFFF))});
    return boxes;
}

bool AnswerMessageBox(HWND box, int button_id) {
    HWND button = GetDlgItem(box, button_id);
    if (!button) return false;
    // PostMessageW returns once the click is queued, so true does not mean that the box has
    // closed.
    return PostMessageW(button, BM_CLICK, 0, 0) != 0;
}

std::vector<std::wstring> DismissMessageBoxes(DWORD pid) {
    std::vector<std::wstring> said;
    for (const auto& box : MessageBoxesOf(pid)) {
        said.push_back(box.text);
        // The first button that exists, tried in the order No, OK, Cancel, is clicked; a box with
        // none of them gets WM_CLOSE. The text is collected before answering.
        if (!AnswerMessageBox(box.window, IDNO) && !AnswerMessageBox(box.window, IDOK) &&
            !AnswerMessageBox(box.window, IDCANCEL))
            PostMessageW(box.window, WM_CLOSE, 0, 0);
    }
    // The box needs a moment to go; answering it twice would click what lies below.
    if (!said.empty()) WaitFor([&] { return MessageBoxesOf(pid).empty(); }, 2s);
    return said;
}

Process::Process(const std::filesystem::path& exe) {
    // The quoted exe path is also the command line. CreateProcessW may write into that buffer,
    // hence the non-const string and data().
    std::wstring command = L"\"" + exe.wstring() + L"\"";
    const std::wstring dir = exe.parent_path().wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    DWORD error = 0;
    // Under load Wine now and then fails a start with ERROR_INTERNAL_ERROR; a second try works.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Starting suspended lets the process join the job before it runs any code of its own.
        if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                           dir.c_str(), &startup, &info))
            break;
        error = GetLastError();
        // Only ERROR_INTERNAL_ERROR is retried, up to three tries 200 ms apart; any other error
        // stops at once.
        if (error != ERROR_INTERNAL_ERROR) break;
        Sleep(200);
    }
    // info was zero-filled, so a null process handle means that every try failed. The error
    // reported is that of the last try.
    if (!info.hProcess)
        throw std::runtime_error("CreateProcessW failed for " + Utf8(exe.wstring()) + ", error " +
                                 std::to_string(error));
    process_.reset(info.hProcess);
    thread_.reset(info.hThread);
    pid_ = info.dwProcessId;
    AssignProcessToJobObject(TestJob(), process_.get());
    ResumeThread(thread_.get());
}

Process::~Process() {
    // A moved-from Process, or one that has already ended, is left alone.
    if (!process_ || !Running()) return;
    // A test that stopped half-way must not leave an instance behind: it would hold the
    // single-instance mutex for every later test.
    DismissMessageBoxes(pid_);
    // The process gets 2 s to end after its boxes are answered, then it is killed and awaited for
    // up to 5 s more.
    if (!WaitExit(2s)) {
        Kill();
        WaitExit(5s);
    }
}

// A zero timeout turns the wait into a check: WAIT_TIMEOUT means the process has not ended.
bool Process::Running() const { return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Process::WaitExit(std::chrono::milliseconds timeout) const {
    // Polled, so that the test's own windows answer meanwhile: the program may be sending
    // them messages (a second start restores whatever "TForm1" window it finds).
    if (!WaitFor([&] { return !Running(); }, timeout, 10ms)) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return code;
}

// 99 is the exit code that WaitExit reports after a kill.
void Process::Kill() const { TerminateProcess(process_.get(), 99); }

HWND Process::TopWindow(const wchar_t* window_class) const {
    const auto found = TopWindowsOf(pid_, window_class);
    // With several matching windows, the first in enumeration order is returned.
    return found.empty() ? nullptr : found.front();
}

HWND Process::WaitTopWindow(const wchar_t* window_class, std::chrono::milliseconds timeout) const {
    HWND found = nullptr;
    // The wait also stops when the process ends, and then returns null.
    WaitFor([&] { return (found = TopWindow(window_class)) != nullptr || !Running(); }, timeout);
    return found;
}

std::optional<MessageBoxInfo> Process::WaitMessageBox(std::chrono::milliseconds timeout,
                                                      const wchar_t* unless_window) const {
    std::optional<MessageBoxInfo> found;
    WaitFor(
        [&] {
            auto boxes = MessageBoxesOf(pid_);
            // The text is set right after the box appears.
            if (!boxes.empty() && !boxes.front().text.empty()) found = boxes.front();
            // The wait also stops without a box when the process ends or when a window of the
            // class unless_window shows.
            return found.has_value() || !Running() || (unless_window && TopWindow(unless_window));
        },
        timeout);
    return found;
}

AppFolder::AppFolder(const AppFiles& files) {
    const auto source = AppExePath();
    // FALSE lets the copy overwrite an exe that is already in the folder.
    if (!CopyFileW(source.c_str(), exe().c_str(), FALSE))
        throw std::runtime_error("cannot copy " + Utf8(source.wstring()) + ", error " +
                                 std::to_string(GetLastError()));
    if (files.ini && !WriteBytes(ini(), *files.ini)) throw std::runtime_error("cannot write Vantrel.ini");
    // Pictures make the folder even when picture_folder is false.
    if (files.picture_folder || !files.pictures.empty()) {
        std::filesystem::create_directories(dir() / L"PICTURE");
        for (const auto& [name, bytes] : files.pictures)
            if (!WriteBytes(dir() / L"PICTURE" / name, bytes))
                throw std::runtime_error("cannot write picture " + Utf8(name));
    }
}

std::optional<std::string> AppFolder::IniBytes() const { return ReadBytes(ini()); }

// folder_ is built in the initialiser list, so the exe copy exists before process_ starts it.
App::App(const AppFiles& files) : folder_(files) {
    process_.emplace(folder_.exe());
    std::vector<MessageBoxInfo> boxes;
    WaitFor(
        [&] {
            window_ = process_->TopWindow(L"TForm1");
            boxes = MessageBoxesOf(process_->pid());
            // The wait stops at the main window, at any box or at the end of the process,
            // whichever comes first.
            return window_ || !boxes.empty() || !process_->Running();
        },
        kStartTimeout);
    // The window may show before the program has finished drawing it and taken its first
    // message; reading controls before that would time out.
    if (window_ && WaitForInputIdle(process_->handle(), 10000) != 0)
        throw std::runtime_error("the program did not become idle within 10 s of showing its window");
    // When no window showed, the error names the boxes first, then the end of the process, and
    // otherwise the timeout.
    if (window_) return;
    std::vector<std::wstring> texts;
    for (const auto& b : boxes) texts.push_back(b.text);
    if (!texts.empty()) throw std::runtime_error("message box before the main window: " + Joined(texts));
    if (!process_->Running()) throw std::runtime_error("the program ended before its main window showed");
    throw std::runtime_error("no visible TForm1 window within the start timeout");
}

std::optional<DWORD> App::Close() {
    // An ended program's exit code is returned without answering boxes or waiting.
    if (!process_->Running()) return process_->WaitExit(0ms);
    auto left_open = DismissMessageBoxes(process_->pid());
    // Boxes left open by the test are failures, but they are still answered so that WM_CLOSE can
    // take effect.
    if (!left_open.empty()) ADD_FAILURE() << "message boxes left open: " << Joined(left_open);
    PostMessageW(window_, WM_CLOSE, 0, 0);
    std::optional<DWORD> code;
    std::vector<std::wstring> at_close;
    WaitFor(
        [&] {
            // Boxes raised while closing are answered on every 50 ms poll, for up to 10 s, and
            // collected for one failure message.
            for (auto& text : DismissMessageBoxes(process_->pid())) at_close.push_back(std::move(text));
            return (code = process_->WaitExit(0ms)).has_value();
        },
        10s, 50ms);
    if (!at_close.empty()) ADD_FAILURE() << "message boxes while closing: " << Joined(at_close);
    // After a kill the returned code stays empty, so callers can tell a hang from a normal end.
    if (!code) {
        ADD_FAILURE() << "the program did not end within 10 s of WM_CLOSE; killed";
        process_->Kill();
        process_->WaitExit(5s);
    }
    return code;
}

App::~App() {
    // Closes only a program that is still running, so a test that already called Close gets no
    // second round of failures.
    if (process_ && process_->Running()) Close();
}

}  // namespace vantrel::e2e
