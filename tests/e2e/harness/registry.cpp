/*
 * Reads the current user's AppsUseLightTheme value under the Personalize key when the guard is
 * built, keeping its type and bytes. While the guard lives, a test may set a DWORD or a string
 * there, or remove the value. On destruction the saved type and bytes are written back; when
 * nothing could be read at the start, the value is deleted instead.
 */
#include "harness/registry.h"

namespace vantrel::e2e {
namespace {

constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t* kValue = L"AppsUseLightTheme";

bool Set(DWORD type, const void* data, DWORD size) {
    return RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, type, data, size) == ERROR_SUCCESS;
}

}  // namespace

LightThemeSetting::LightThemeSetting() {
    DWORD size = 0;
    // The first call only asks for the size. When it fails, for example because the value or the
    // key is absent, had_value_ stays false and the destructor removes the value.
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_ANY | RRF_NOEXPAND, &type_, nullptr, &size) !=
        ERROR_SUCCESS)
        return;
    data_.resize(size);
    had_value_ = RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_ANY | RRF_NOEXPAND, &type_,
                              data_.data(), &size) == ERROR_SUCCESS;
    // The second call reports how many bytes it really wrote, and the buffer is trimmed to that
    // count.
    data_.resize(size);
}

LightThemeSetting::~LightThemeSetting() {
    if (had_value_)
        Set(type_, data_.data(), static_cast<DWORD>(data_.size()));
    else
        Remove();
}

bool LightThemeSetting::SetDword(DWORD value) { return Set(REG_DWORD, &value, sizeof value); }

bool LightThemeSetting::SetString(const std::wstring& value) {
    return Set(REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool LightThemeSetting::Remove() {
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace vantrel::e2e
