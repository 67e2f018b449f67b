/*
 * Tests ThumbnailCache, keyed by a FileStamp of path, size and last write time, and ListingDecode,
 * which decodes a listing through that cache. The cache must match the path without regard to case
 * but the size and time exactly. Storing a newer stamp for a path replaces the old entry, a null
 * entry is not kept, and DropUnused keeps only entries stored or found since its previous call.
 * The listing test checks that only uncached files reach the decoder and that results, exceptions
 * included, come back in listing order.
 */
#include "vantrel/gallery/thumbnail_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "vantrel/gallery/listing_decode.h"

namespace vantrel::gallery {
namespace {

// The source size is set to ten times the bitmap's sides; only the w x h bitmap, at 4 bytes a
// pixel, counts toward PixelBytes.
ThumbnailCache::Entry Thumb(int w, int h) {
  auto t = std::make_shared<picture::Thumbnail>();
  t->source_width = w * 10;
  t->source_height = h * 10;
  t->pixels = picture::TBitmap(w, h);
  return t;
}

// The fields are path, size 1000 and last write 5000, as the cases below vary them.
const FileStamp kA{u"C:\\v\\PICTURE\\a.jpg", 1000, 5000};

TEST(ThumbnailCache, KnowsAFileByPathSizeAndLastWrite) {
  ThumbnailCache cache;
  auto kept = Thumb(4, 3);
  cache.Store(kA, kept);
  struct Case {
    const char* what;
    FileStamp stamp;
    bool hit;
  };
  const Case cases[] = {
      {"the same version", kA, true},
      {"the path in another case", {u"c:\\V\\picture\\A.JPG", 1000, 5000}, true},
      {"rewritten in place with the same size", {kA.path, 1000, 5001}, false},
      {"a new size, same time", {kA.path, 1001, 5000}, false},
      {"another file", {u"C:\\v\\PICTURE\\b.jpg", 1000, 5000}, false},
  };
  // A hit returns the stored shared pointer itself, so the check compares by pointer equality with
  // `kept`.
  for (const Case& c : cases) EXPECT_EQ(cache.Find(c.stamp) == kept, c.hit) << c.what;
}

TEST(ThumbnailCache, ANewVersionReplacesTheOld) {
  ThumbnailCache cache;
  cache.Store(kA, Thumb(4, 3));
  // Same path and size with a later write time: Store replaces the entry, Count stays 1 and the
  // old stamp no longer hits.
  const FileStamp rewritten{kA.path, 1000, 6000};
  auto fresh = Thumb(2, 2);
  cache.Store(rewritten, fresh);
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_EQ(cache.Find(rewritten), fresh);
  EXPECT_EQ(cache.Find(kA), nullptr);
}

TEST(ThumbnailCache, AFailedLoadIsNotKept) {
  ThumbnailCache cache;
  // A null entry is not stored, so Count stays 0 and a lookup of that stamp still misses.
  cache.Store(kA, nullptr);
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Find(kA), nullptr);
}

TEST(ThumbnailCache, DropsWhatTheLastPassDidNotUse) {
  ThumbnailCache cache;
  const FileStamp b{u"C:\\v\\PICTURE\\b.jpg", 7, 8};
  cache.Store(kA, Thumb(4, 3));
  cache.Store(b, Thumb(2, 2));
  cache.DropUnused();  // both were stored in this pass
  EXPECT_EQ(cache.Count(), 2u);
  // (4 * 3 + 2 * 2) pixels at 4 bytes each gives 64 bytes.
  EXPECT_EQ(cache.PixelBytes(), (4u * 3 + 2 * 2) * 4);
  ASSERT_NE(cache.Find(kA), nullptr);  // b left the folder: not listed in the next pass
  cache.DropUnused();
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_EQ(cache.Find(b), nullptr);
  cache.DropUnused();  // a was not found in this pass either
  EXPECT_EQ(cache.Count(), 0u);
}

}  // namespace
}  // namespace vantrel::gallery

namespace vantrel::gallery {
namespace {

TEST(ListingDecode, DecodesOnlyWhatIsNotKeptAndHandsAllOutInListingOrder) {
  ThumbnailCache cache;
  // Only b is cached beforehand, so the decoder should run for a, c and d: three calls.
  const FileStamp a{u"P\\a.jpg", 1, 1}, b{u"P\\b.png", 2, 2}, c{u"P\\c.gif", 3, 3}, d{u"P\\d.bmp", 4, 4};
  auto keptB = Thumb(2, 2);
  cache.Store(b, keptB);
  std::atomic<int> calls{0};
  ListingDecode listing({a, b, c, d}, cache,
                        [&](const std::u16string& path) -> ThumbnailCache::Entry {
                          ++calls;
                          if (path == c.path) throw std::runtime_error("damaged");
                          // The thumbnail's width is the path length, so Take(0) must be 7 pixels
                          // wide for u"P\\a.jpg".
                          return Thumb(static_cast<int>(path.size()), 1);
                        },
                        4);
  // c counts as decoded although its decoder threw: there were three attempts.
  EXPECT_EQ(listing.Decoded(), 3u);
  EXPECT_EQ(listing.Take(0)->pixels.Width(), static_cast<int>(a.path.size()));
  // A cached file hands back the very pointer that was stored, not a new decode.
  EXPECT_EQ(listing.Take(1), keptB);
  // The exception thrown for c reaches the caller only when index 2 is taken.
  EXPECT_THROW(listing.Take(2), std::runtime_error);
  EXPECT_NE(listing.Take(3), nullptr);
  EXPECT_EQ(calls.load(), 3);
}

}  // namespace
}  // namespace vantrel::gallery
