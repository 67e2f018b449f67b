/*
 * Holds a file open for reading with chosen sharing, either for a guard's life or for a set time
 * on a thread that closes it.
 */
#include "harness/file_hold.h"

namespace vantrel::e2e {

FileHold::FileHold(const std::filesystem::path& file, DWORD share)
    : handle_(CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {
    // A failed open gives INVALID_HANDLE_VALUE, not null, so it is released to leave holding()
    // false.
    if (handle_.get() == INVALID_HANDLE_VALUE) handle_.release();
}

TimedFileHold::TimedFileHold(const std::filesystem::path& file, DWORD share, std::chrono::milliseconds hold)
    : hold_(file, share), held_(hold_.holding()) {
    // No thread starts when the open failed, so Wait and the destructor have nothing to join.
    if (held_) releaser_ = std::thread([this, hold] {
        std::this_thread::sleep_for(hold);
        hold_.Release();
    });
}

TimedFileHold::~TimedFileHold() { Wait(); }

void TimedFileHold::Wait() {
    if (releaser_.joinable()) releaser_.join();
}

std::wstring FullPath(const std::filesystem::path& file) {
    wchar_t full[MAX_PATH * 2] = {};
    GetFullPathNameW(file.c_str(), MAX_PATH * 2, full, nullptr);
    return full;
}

}  // namespace vantrel::e2e
