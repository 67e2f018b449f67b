#pragma once
// UTF-8 <-> UTF-16 at the program's edges. Text inside the program is UTF-16.
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::text {

// Strict decode: nullopt for any byte sequence that is not well-formed UTF-8
// (overlongs, surrogates, values above U+10FFFF, truncated sequences).
std::optional<std::u16string> DecodeUtf8(std::string_view bytes);

// Lone surrogates are written as U+FFFD, so the output is always valid UTF-8.
std::string EncodeUtf8(std::u16string_view text);

// For literals and test data that are known to be valid.
std::u16string FromUtf8(std::string_view bytes);

}  // namespace vantrel::text
