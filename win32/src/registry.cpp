/*
 * Reads a DWORD value under HKEY_CURRENT_USER, giving nullopt when the key or value is missing,
 * has another type or cannot be read.
 */
#include "vantrel/win32/registry.h"

#include "vantrel/win32/wide.h"

namespace vantrel::win32 {

std::optional<DWORD> ReadUserDword(const std::u16string& subkey, const std::u16string& value) {
  DWORD data = 1;
  DWORD size = sizeof data;
  LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, W(subkey), W(value), RRF_RT_REG_DWORD, nullptr, &data, &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return data;
}

}  // namespace vantrel::win32
