#pragma once
// The reduced pictures of one listing of the picture folder: those kept from
// an earlier load come from the cache, the others are decoded on worker
// threads, and the caller takes them in listing order.
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "vantrel/gallery/ordered_work.h"
#include "vantrel/gallery/thumbnail_cache.h"

namespace vantrel::gallery {

class ListingDecode {
 public:
  using Decode = std::function<ThumbnailCache::Entry(const std::u16string& path)>;

  // Decodes on up to `threads` threads; a single file to decode is decoded
  // when it is taken, on the caller's thread.
  ListingDecode(const std::vector<FileStamp>& listing, ThumbnailCache& cache, Decode decode,
                unsigned threads = DefaultThreads())
      : ListingDecode(Plan(listing, cache, decode), threads) {}

  // How many files of the listing are decoded (not found in the cache).
  std::size_t Decoded() const { return decoded_; }
  // File i's reduced picture, or what its decoding threw.
  ThumbnailCache::Entry Take(std::size_t i) { return work_.Take(i); }

  // One a core, at most 8: each decoding may hold a picture at full size.
  static unsigned DefaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores > 8 ? 8 : cores;
  }

 private:
  struct Jobs {
    std::vector<std::function<ThumbnailCache::Entry()>> list;
    std::size_t decoded = 0;
  };
  static Jobs Plan(const std::vector<FileStamp>& listing, ThumbnailCache& cache, const Decode& decode) {
    Jobs jobs;
    jobs.list.reserve(listing.size());
    for (const FileStamp& stamp : listing) {
      if (ThumbnailCache::Entry kept = cache.Find(stamp)) {
        jobs.list.push_back([kept] { return kept; });
      } else {
        jobs.list.push_back([decode, path = stamp.path] { return decode(path); });
        ++jobs.decoded;
      }
    }
    return jobs;
  }
  ListingDecode(Jobs jobs, unsigned threads)
      : decoded_(jobs.decoded), work_(std::move(jobs.list), jobs.decoded > 1 ? threads : 0) {}

  std::size_t decoded_;
  OrderedWork<ThumbnailCache::Entry> work_;
};

}  // namespace vantrel::gallery
