#pragma once
// The Windows app-mode setting that the program reads at its first start.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::e2e {

// HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize, AppsUseLightTheme:
// set or removed for the guard's life, then put back as it was.
class LightThemeSetting {
public:
    LightThemeSetting();
    LightThemeSetting(const LightThemeSetting&) = delete;
    LightThemeSetting& operator=(const LightThemeSetting&) = delete;
    ~LightThemeSetting();

    bool SetDword(DWORD value);
    bool SetString(const std::wstring& value);  // a value of the wrong type
    bool Remove();

private:
    bool had_value_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};

}  // namespace vantrel::e2e
