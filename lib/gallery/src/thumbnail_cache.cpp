#include "vantrel/gallery/thumbnail_cache.h"

#include "vantrel/text/case.h"

namespace vantrel::gallery {

ThumbnailCache::Entry ThumbnailCache::Find(const FileStamp& stamp) {
  auto it = entries_.find(text::Upper(stamp.path));
  if (it == entries_.end()) return nullptr;
  Kept& kept = it->second;
  if (kept.stamp.size != stamp.size || kept.stamp.last_write != stamp.last_write) return nullptr;
  kept.used = true;
  return kept.thumbnail;
}

void ThumbnailCache::Store(const FileStamp& stamp, Entry thumbnail) {
  if (!thumbnail) return;
  entries_[text::Upper(stamp.path)] = Kept{stamp, std::move(thumbnail), true};
}

void ThumbnailCache::DropUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

std::size_t ThumbnailCache::PixelBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, kept] : entries_) bytes += kept.thumbnail->pixels.Pixels().size();
  return bytes;
}

}  // namespace vantrel::gallery
