#pragma once
// Upper-casing as the program compares settings keys and paths. Windows builds
// install CharUpperBuffW; the portable default maps ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic one code unit at a time, which is what the
// comparisons need (code-unit count never changes).
#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::text {

using CaseMapFn = void (*)(char16_t* units, std::size_t count);

void SetUpperCaser(CaseMapFn fn);
void SetLowerCaser(CaseMapFn fn);

std::u16string Upper(std::u16string_view s);
std::u16string Lower(std::u16string_view s);

void PortableUpper(char16_t* units, std::size_t count);
void PortableLower(char16_t* units, std::size_t count);

// Removes every code unit <= U+0020 at the ends (the settings file's notion of blank).
std::u16string_view TrimControlAndBlank(std::u16string_view s);
std::u16string_view TrimLeftControlAndBlank(std::u16string_view s);
std::u16string_view TrimRightControlAndBlank(std::u16string_view s);

}  // namespace vantrel::text
