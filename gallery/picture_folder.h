#pragma once
// The folder PICTURE beside the executable, as the gallery finds and makes it.
#include <string>

namespace vantrel {

// The executable's folder + "PICTURE", with no separator at the end; worked
// out anew from the running executable's path at each call.
std::u16string PictureFolder();

bool FolderExists(const std::u16string& path);
// An existing file, not a folder.
bool FileExists(const std::u16string& path);
// Creates the folder with every missing level of its path; true when it exists afterwards.
bool CreateFolderTree(const std::u16string& path);

}  // namespace vantrel
