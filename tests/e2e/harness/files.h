#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::e2e {

// The file's bytes, or nothing when it cannot be read (missing, a folder, locked).
std::optional<std::string> ReadBytes(const std::filesystem::path& file);
bool WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// UTF-8 of a wide text and back, for messages and file contents.
std::string Utf8(std::wstring_view text);
std::wstring Wide(std::string_view utf8);

// Bytes shown one by one where they are not printable, for failure messages.
std::string Printable(std::string_view bytes);

}  // namespace vantrel::e2e
