#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace vantrel::win32 {

// A REG_DWORD of the current user; nullopt when it is missing or of another type.
std::optional<DWORD> ReadUserDword(const std::u16string& subkey, const std::u16string& value);

}  // namespace vantrel::win32
