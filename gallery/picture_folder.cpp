#include "picture_folder.h"

#include <windows.h>

#include "vantrel/forms/forms.h"
#include "vantrel/win32/files.h"
#include "vantrel/win32/wide.h"

namespace vantrel {

using win32::W;

std::u16string PictureFolder() { return win32::FolderOf(forms::Application->ExeName()) + u"PICTURE"; }

bool FolderExists(const std::u16string& path) {
  const DWORD a = ::GetFileAttributesW(W(path));
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::u16string& path) {
  const DWORD a = ::GetFileAttributesW(W(path));
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolderTree(const std::u16string& path) {
  if (FolderExists(path)) return true;
  const auto cut = path.find_last_of(u"\\/");
  // Up to the drive ("C:") or the share, which exist or cannot be made.
  if (cut != std::u16string::npos && cut > 0 && path[cut - 1] != u':' && path[cut - 1] != u'\\')
    CreateFolderTree(path.substr(0, cut));
  ::CreateDirectoryW(W(path), nullptr);
  return FolderExists(path);
}

}  // namespace vantrel
