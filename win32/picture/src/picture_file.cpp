#include <windows.h>

#include <algorithm>

#include "vantrel/picture/error.h"
#include "vantrel/settings/errors.h"
#include "vantrel/win32/handles.h"
#include "vantrel/win32/picture/picture_file.h"
#include "vantrel/win32/system_error.h"
#include "vantrel/win32/wide.h"

namespace vantrel::win32::picture {
namespace {

using vantrel::picture::PictureError;
using vantrel::picture::PictureKind;

bool DecodedByWindows(PictureKind kind) {
  return kind == PictureKind::kIcon || kind == PictureKind::kTiff ||
         kind == PictureKind::kMetafile || kind == PictureKind::kEnhMetafile;
}

// GetFullPathNameW: the file's absolute path, for messages.
std::u16string Absolute(const std::u16string& path) {
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD n = GetFullPathNameW(W(path), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  if (n > buffer.size()) {
    buffer.resize(n);
    n = GetFullPathNameW(W(path), n, buffer.data(), nullptr);
  }
  if (n == 0) return path;
  buffer.resize(n);
  return U16(buffer);
}

[[noreturn]] void CannotOpen(const std::u16string& path, DWORD code) {
  throw PictureError(u"Cannot open file \"" + Absolute(path) + u"\". " + SystemMessage(code));
}

}  // namespace

std::vector<std::uint8_t> ReadPictureFile(const std::u16string& path) {
  UniqueFile file(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) CannotOpen(path, GetLastError());
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) CannotOpen(path, GetLastError());
  // Far beyond any picture within the size limits: refuse before reading.
  if (size.QuadPart > (1LL << 31)) throw PictureError(u"The file \"" + Absolute(path) + u"\" is too large");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr)) CannotOpen(path, GetLastError());
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

void LoadFromFile(vantrel::picture::TPicture& picture, const std::u16string& path) {
  const std::u16string_view extension = vantrel::picture::ExtensionOf(path);
  const PictureKind kind = vantrel::picture::KindForExtension(extension);
  if (kind == PictureKind::kEmpty) vantrel::picture::ThrowUnknownExtension(extension);
  std::vector<std::uint8_t> bytes = ReadPictureFile(path);
  if (!DecodedByWindows(kind)) {
    picture.LoadFromBytes(bytes, path);
    return;
  }
  vantrel::picture::TBitmap pixels = DecodeWithWindows(bytes, kind);
  picture.Assign(kind, std::move(pixels), std::move(bytes));
}

vantrel::picture::Thumbnail LoadThumbnailFromFile(const std::u16string& path, int box_width,
                                                  int box_height) {
  const std::u16string_view extension = vantrel::picture::ExtensionOf(path);
  const PictureKind kind = vantrel::picture::KindForExtension(extension);
  if (kind == PictureKind::kEmpty) vantrel::picture::ThrowUnknownExtension(extension);
  const std::vector<std::uint8_t> bytes = ReadPictureFile(path);
  if (!DecodedByWindows(kind)) return vantrel::picture::MakeThumbnail(bytes, path, box_width, box_height);
  return vantrel::picture::MakeThumbnail(DecodeWithWindows(bytes, kind), box_width, box_height);
}

void SaveBytesToFile(const std::u16string& path, std::span<const std::uint8_t> bytes) {
  auto fail = [&](DWORD code) {
    throw PictureError(settings::CannotCreateFileMessage(Absolute(path), SystemMessage(code)));
  };
  UniqueFile file(CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) fail(GetLastError());
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr)) fail(GetLastError());
    if (written == 0) fail(ERROR_WRITE_FAULT);
    done += written;
  }
}

void SaveToFile(const vantrel::picture::TPicture& picture, const std::u16string& path) {
  if (picture.Empty()) return;
  SaveBytesToFile(path, picture.SaveToBytes());
}

}  // namespace vantrel::win32::picture
