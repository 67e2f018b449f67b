#pragma once
// What ctest hands to the test programs: the program under test and the screenshot folder.
#include <filesystem>
#include <string>

namespace vantrel::e2e {

// VANTREL_EXE: the built Vantrel.exe.
std::filesystem::path AppExePath();
// VANTREL_SCREENSHOTS: where screenshots go; created when missing.
std::filesystem::path ScreenshotDir();
// ctest passes host paths; under Wine the host's root is drive Z:.
std::filesystem::path ToWindowsPath(const std::wstring& path);

}  // namespace vantrel::e2e
