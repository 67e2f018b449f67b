#pragma once
// Whole-file reads and atomic replacement. Failures raise the toolkit's file
// error: "Cannot create file" with the full path in double quotes, a full stop
// and the system's reason.
#include <optional>
#include <string>

namespace vantrel::win32 {

// The file's bytes; nullopt when no file exists there (a folder counts as none).
std::optional<std::string> ReadWholeFile(const std::u16string& path);

// Writes the bytes to a new file beside `path`, flushes it, then puts it in
// the old file's place in one step, keeping the old file's attributes: the
// file is always either the old or the new one. A replace that another
// program's open handle blocks is tried again for about a second.
void ReplaceFileAtomically(const std::u16string& path, const std::string& bytes);

std::u16string FullPath(const std::u16string& path);

// The folder part of a path, with its trailing separator.
std::u16string FolderOf(const std::u16string& path);

}  // namespace vantrel::win32
