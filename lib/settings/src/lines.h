#pragma once
// Helpers shared by the store and the entries; not part of the interface.
#include <string>
#include <string_view>

namespace vantrel::settings::detail {

// Blank in the file's sense: empty, or only codes <= 32.
bool IsBlank(std::u16string_view line);

// Lone surrogates become U+FFFD, as the UTF-8 encoder writes them, so lines
// kept in memory between steps equal the lines a re-read of the bytes gives.
std::u16string WithoutLoneSurrogates(std::u16string_view s);

}  // namespace vantrel::settings::detail
