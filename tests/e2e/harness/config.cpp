/*
 * Reads the test settings from environment variables and turns host paths into Windows paths under
 * drive Z:.
 */
#include "harness/config.h"

#include <windows.h>

#include <stdexcept>

namespace vantrel::e2e {
namespace {

std::wstring Environment(const wchar_t* name) {
    // A size query with no buffer gives the length including the NUL; zero means unset or empty,
    // and both yield an empty string.
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    // The second call returns the length without the NUL, which the resize drops.
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

}  // namespace

std::filesystem::path ToWindowsPath(const std::wstring& path) {
    // Only paths starting with '/' are host paths: "/tmp/x" becomes "Z:\tmp\x", and anything else
    // comes back unchanged.
    if (path.empty() || path.front() != L'/') return path;
    std::wstring windows = L"Z:" + path;
    for (auto& c : windows)
        if (c == L'/') c = L'\\';
    return windows;
}

std::filesystem::path AppExePath() {
    const auto value = Environment(L"VANTREL_EXE");
    if (value.empty()) throw std::runtime_error("VANTREL_EXE is not set");
    return ToWindowsPath(value);
}

std::filesystem::path ScreenshotDir() {
    auto value = Environment(L"VANTREL_SCREENSHOTS");
    std::filesystem::path dir = value.empty() ? std::filesystem::path(L"screenshots") : ToWindowsPath(value);
    std::error_code ignored;
    // Errors are ignored, so the path is returned whether or not the folder could be made.
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

}  // namespace vantrel::e2e
