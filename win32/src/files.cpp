#include "vantrel/win32/files.h"

#include <windows.h>

#include <algorithm>

#include "vantrel/forms/exception.h"
#include "vantrel/settings/errors.h"
#include "vantrel/win32/handles.h"
#include "vantrel/win32/system_error.h"
#include "vantrel/win32/wide.h"

namespace vantrel::win32 {
namespace {

[[noreturn]] void ThrowFileError(const std::u16string& path, DWORD code) {
  throw forms::EOSError(settings::CannotCreateFileMessage(FullPath(path), SystemMessage(code)), code);
}

// The error code of the first failing write or of the flush; ERROR_SUCCESS when all went to disk.
DWORD WriteAndFlush(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return ::GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    done += written;
  }
  return ::FlushFileBuffers(file) ? ERROR_SUCCESS : ::GetLastError();
}

// The attributes that the new file takes over from the old one's (none:
// INVALID_FILE_ATTRIBUTES), so that a hidden or system settings file stays so.
DWORD KeptAttributes(DWORD old) {
  if (old == INVALID_FILE_ATTRIBUTES) return FILE_ATTRIBUTE_NORMAL;
  const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  return kept ? kept : FILE_ATTRIBUTE_NORMAL;
}

// One attempt to put temp in target's place. A rename over the old file is a
// single step on Windows and under Wine alike; ReplaceFileW is not under Wine,
// which removes the old file before it moves the new one in, so a process
// killed between the two leaves no settings file at all.
DWORD ReplaceOnce(const std::u16string& temp, const std::u16string& target) {
  return ::MoveFileExW(W(temp), W(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? ERROR_SUCCESS
                                                                                                : ::GetLastError();
}

bool MayPassSoon(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_ACCESS_DENIED;
}

// Virus scanners, indexers, sync clients and editors open the file for a
// moment without delete sharing, which makes a replace fail: try again with
// short waits for about a second before giving up.
DWORD ReplaceWithRetries(const std::u16string& temp, const std::u16string& target) {
  constexpr ULONGLONG kPatienceMs = 1000;
  const ULONGLONG start = ::GetTickCount64();
  DWORD wait = 10;
  for (;;) {
    const DWORD code = ReplaceOnce(temp, target);
    if (code == ERROR_SUCCESS || !MayPassSoon(code)) return code;
    const ULONGLONG spent = ::GetTickCount64() - start;
    if (spent >= kPatienceMs) return code;
    ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(wait, kPatienceMs - spent)));
    wait = std::min<DWORD>(wait * 2, 100);
  }
}

}  // namespace

std::u16string FullPath(const std::u16string& path) {
  DWORD n = ::GetFullPathNameW(W(path), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring buffer(n, L'\0');
  n = ::GetFullPathNameW(W(path), n, buffer.data(), nullptr);
  buffer.resize(n);
  return U16(buffer);
}

std::u16string FolderOf(const std::u16string& path) {
  auto cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

std::optional<std::string> ReadWholeFile(const std::u16string& path) {
  DWORD attributes = ::GetFileAttributesW(W(path));
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DWORD code = ::GetLastError();
    if (attributes == INVALID_FILE_ATTRIBUTES && code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
      ThrowFileError(path, code);
    return std::nullopt;
  }
  UniqueFile file(::CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) ThrowFileError(path, ::GetLastError());
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) ThrowFileError(path, ::GetLastError());
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!::ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr)) ThrowFileError(path, ::GetLastError());
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

void ReplaceFileAtomically(const std::u16string& path, const std::string& bytes) {
  const std::u16string target = FullPath(path);
  // One instance writes at a time, so one name serves; a file left by a killed
  // run is removed first, since a hidden one could not be created over. The name
  // is one that no user gives a file of their own beside a picture they save.
  const std::u16string temp = target + u".vantrel.tmp";
  const DWORD old = ::GetFileAttributesW(W(target));
  // As creating a file there would: a folder of that name is not replaced.
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY)) ThrowFileError(path, ERROR_ACCESS_DENIED);
  ::DeleteFileW(W(temp));
  {
    UniqueFile file(::CreateFileW(W(temp), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, KeptAttributes(old), nullptr));
    if (!file) ThrowFileError(path, ::GetLastError());
    if (DWORD code = WriteAndFlush(file.get(), bytes); code != ERROR_SUCCESS) {
      file.reset();
      ::DeleteFileW(W(temp));
      ThrowFileError(path, code);
    }
  }
  if (DWORD code = ReplaceWithRetries(temp, target); code != ERROR_SUCCESS) {
    ::DeleteFileW(W(temp));
    ThrowFileError(path, code);
  }
}

}  // namespace vantrel::win32
