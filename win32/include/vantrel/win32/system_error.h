#pragma once
#include <windows.h>

#include <string>

namespace vantrel::win32 {

// The system's message text for an error code, without the trailing line break.
std::u16string SystemMessage(DWORD code);

// Routes the portable upper/lower-casing through CharUpperBuffW/CharLowerBuffW.
void UseSystemCaseMapping();

}  // namespace vantrel::win32
