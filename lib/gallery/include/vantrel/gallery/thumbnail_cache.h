#pragma once
// Reduced pictures kept across rebuilds of the thumbnail list, so that a
// rebuild decodes only the files that are new or changed. A file is known by
// its path (without regard to case), its size and its last-write time: a file
// rewritten in place, even with the same size, is decoded again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "vantrel/picture/thumbnail.h"

namespace vantrel::gallery {

struct FileStamp {
  std::u16string path;
  std::uint64_t size = 0;
  std::uint64_t last_write = 0;  // in the file system's own ticks
  bool operator==(const FileStamp&) const = default;
};

class ThumbnailCache {
 public:
  using Entry = std::shared_ptr<const picture::Thumbnail>;

  // The thumbnail kept for exactly this version of the file; null when none.
  Entry Find(const FileStamp& stamp);
  // Keeps a thumbnail that loaded (a failed load is never kept), replacing
  // what was kept for an older version of the file.
  void Store(const FileStamp& stamp, Entry thumbnail);
  // Drops every entry that was neither found nor stored since the last call:
  // a rebuild ends with it, so files that left the folder free their pixels.
  void DropUnused();

  std::size_t Count() const { return entries_.size(); }
  std::size_t PixelBytes() const;

 private:
  struct Kept {
    FileStamp stamp;
    Entry thumbnail;
    bool used = false;
  };
  std::unordered_map<std::u16string, Kept> entries_;  // by upper-cased path
};

}  // namespace vantrel::gallery
