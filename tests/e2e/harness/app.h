#pragma once
// Starting Vantrel.exe in a folder of its own and ending it again, whatever state it is in.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/handles.h"
#include "harness/wait.h"

namespace vantrel::e2e {

// A fresh folder under the Windows temp folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A message box (or any dialog) of a process: a top-level #32770 window.
struct MessageBoxInfo {
    HWND window;
    std::wstring caption;
    std::wstring text;  // the static with id 0xFFFF
};
std::vector<MessageBoxInfo> MessageBoxesOf(DWORD pid);
// Posts BM_CLICK to the button with that id; false when the box has no such button.
bool AnswerMessageBox(HWND box, int button_id);
// Answers every box of the process with the least harmful button (No, OK, Cancel);
// returns what they said.
std::vector<std::wstring> DismissMessageBoxes(DWORD pid);

// A process of the program under test, by handle, so that it can be waited for and killed
// even after its windows are gone.
class Process {
public:
    // Starts exe with its folder as the working directory; throws when it cannot.
    explicit Process(const std::filesystem::path& exe);
    Process(Process&&) = default;
    Process& operator=(Process&&) = delete;
    // Still running: its boxes are answered, then it is killed.
    ~Process();

    DWORD pid() const { return pid_; }
    HANDLE handle() const { return process_.get(); }
    bool Running() const;
    // The exit code once it has ended within the timeout.
    std::optional<DWORD> WaitExit(std::chrono::milliseconds timeout) const;
    void Kill() const;

    // Its visible top-level window of that class, or null.
    HWND TopWindow(const wchar_t* window_class) const;
    HWND WaitTopWindow(const wchar_t* window_class, std::chrono::milliseconds timeout) const;
    // Its first message box to appear within the timeout; none also when the process ends
    // or, with a window class given, such a window shows first.
    std::optional<MessageBoxInfo> WaitMessageBox(std::chrono::milliseconds timeout,
                                                 const wchar_t* unless_window = nullptr) const;

private:
    Handle process_;
    Handle thread_;
    DWORD pid_ = 0;
};

struct AppFiles {
    std::optional<std::string> ini = std::nullopt;  // bytes of Vantrel.ini; none: no file
    bool picture_folder = true;      // without it the program announces the folder it made
    std::vector<std::pair<std::wstring, std::string>> pictures = {};  // PICTURE\name, bytes
};

// Vantrel.exe copied into a TempDir with the given files, ready to start.
class AppFolder {
public:
    explicit AppFolder(const AppFiles& files = {});
    const std::filesystem::path& dir() const { return dir_.path(); }
    std::filesystem::path exe() const { return dir() / L"Vantrel.exe"; }
    std::filesystem::path ini() const { return dir() / L"Vantrel.ini"; }
    std::optional<std::string> IniBytes() const;

private:
    TempDir dir_;
};

// A running first instance with its main window shown. The destructor closes it: it
// answers any boxes left open, sends WM_CLOSE, waits and kills it by its handle if it
// hangs; boxes that had to be answered are reported as test failures.
class App {
public:
    static constexpr auto kStartTimeout = 15s;

    explicit App(const AppFiles& files = {});
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    const AppFolder& folder() const { return folder_; }
    const Process& process() const { return *process_; }
    HWND window() const { return window_; }

    // Another start of the same exe, as the user would double-click it again.
    Process StartAgain() const { return Process(folder_.exe()); }
    // Closes the window as the user would and waits for the end; the exit code.
    std::optional<DWORD> Close();

private:
    AppFolder folder_;
    std::optional<Process> process_;
    HWND window_ = nullptr;
};

}  // namespace vantrel::e2e
