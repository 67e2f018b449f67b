#pragma once
// A start of the program whose message boxes before the main window are part of the test.
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/app.h"

namespace vantrel::e2e {

// Starts the program in a fresh folder (after `prepare` has had a go at that folder),
// answers each box it shows before its window with OK, keeping their texts, and waits until
// the window is shown and idle. The destructor closes the window and waits for the end.
class StartedWithBoxes {
public:
    explicit StartedWithBoxes(const AppFiles& files,
                              const std::function<void(const std::filesystem::path&)>& prepare = nullptr);
    StartedWithBoxes(const StartedWithBoxes&) = delete;
    StartedWithBoxes& operator=(const StartedWithBoxes&) = delete;
    ~StartedWithBoxes();

    const AppFolder& folder() const { return folder_; }
    const Process& process() const { return process_; }
    HWND window() const { return window_; }
    // The texts of the boxes answered before the window showed.
    const std::vector<std::wstring>& boxes() const { return boxes_; }

private:
    AppFolder folder_;
    Process process_;
    std::vector<std::wstring> boxes_;
    HWND window_ = nullptr;
};

}  // namespace vantrel::e2e
