#pragma once
// Another program holding a file open, as a virus scanner, an indexer, a sync client or an
// editor does.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "harness/handles.h"

namespace vantrel::e2e {

// Holds the file open for reading, with the given sharing, for the guard's life or until
// Release.
class FileHold {
public:
    FileHold(const std::filesystem::path& file, DWORD share);
    bool holding() const { return static_cast<bool>(handle_); }
    void Release() { handle_.reset(); }

private:
    Handle handle_;
};

// Holds the file from construction until the time has passed, on a thread of its own, so
// that the test can go on driving the program meanwhile. The destructor waits for the end.
class TimedFileHold {
public:
    TimedFileHold(const std::filesystem::path& file, DWORD share, std::chrono::milliseconds hold);
    TimedFileHold(const TimedFileHold&) = delete;
    TimedFileHold& operator=(const TimedFileHold&) = delete;
    ~TimedFileHold();
    bool held() const { return held_; }  // the file could be opened at all
    void Wait();  // until the file is released

private:
    FileHold hold_;
    bool held_;
    std::thread releaser_;
};

std::wstring FullPath(const std::filesystem::path& file);

}  // namespace vantrel::e2e
