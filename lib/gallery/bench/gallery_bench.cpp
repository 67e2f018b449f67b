// Speed and memory of the gallery's thumbnail loads, beside the plain way
// (every picture decoded at full size, one after another, and kept whole), in
// the same run on the same files; and the capture of one 3840 x 2160 picture.
//
// The folder: 200 pictures of 1920 x 1080, a quarter each JPEG photo-like,
// JPEG screen-like, PNG photo-like and PNG screen-like (8 distinct pictures,
// each under 25 names: decoding time does not depend on the name).
// Memory: the peak of the picture library's pixel buffers (decoded pictures,
// row buffers, scaling) during each step, and what stays kept afterwards.
//
//   gallery_bench [folder-for-the-files [decoding-threads]]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "vantrel/gallery/listing_decode.h"
#include "vantrel/gallery/naming.h"
#include "vantrel/picture/codecs.h"
#include "vantrel/picture/picture.h"
#include "vantrel/picture/pixel_memory.h"
#include "vantrel/picture/thumbnail.h"

namespace fs = std::filesystem;
using namespace vantrel;
using picture::TBitmap;

namespace {

constexpr int kFiles = 200;

// Flat areas, window-like frames and rows of text-like strokes, as a screenshot has.
TBitmap ScreenLike(int w, int h, unsigned seed) {
  TBitmap b(w, h);
  std::uint32_t noise = seed * 2654435761u;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = b.Row(y);
    for (int x = 0; x < w; ++x) {
      std::uint8_t v = 240;
      const bool title = (y % 400) < 30;
      const bool frame = x % 640 < 2 || y % 400 < 2;
      if (title) v = 70;
      if (frame) v = 30;
      const bool textLine = !title && (y % 20) >= 6 && (y % 20) < 15 && (x % 640) > 20 && (x % 640) < 600;
      if (textLine) {
        noise = noise * 1664525u + 1013904223u;
        if ((noise >> 28) < 5) v = 20;
      }
      row[4 * x + 0] = title ? 160 : v;
      row[4 * x + 1] = title ? 90 : v;
      row[4 * x + 2] = v;
      row[4 * x + 3] = 255;
    }
  }
  return b;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

std::u16string U16(const fs::path& p) {
  const std::string s = p.string();
  return {s.begin(), s.end()};
}

fs::path PathOf(const std::u16string& s) { return fs::path(std::string(s.begin(), s.end())); }

gallery::FileStamp StampOf(const fs::path& p) {
  return {U16(p), static_cast<std::uint64_t>(fs::file_size(p)),
          static_cast<std::uint64_t>(fs::last_write_time(p).time_since_epoch().count())};
}

// The folder listed as the gallery lists it.
std::vector<gallery::FileStamp> Listing(const fs::path& folder) {
  std::vector<gallery::FileStamp> listed;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && gallery::IsListedPicture(U16(entry.path().filename())))
      listed.push_back(StampOf(entry.path()));
  return listed;
}

gallery::ThumbnailCache::Entry DecodeThumbnail(const std::u16string& path) {
  const std::vector<std::uint8_t> bytes = ReadFile(PathOf(path));
  return std::make_shared<const picture::Thumbnail>(picture::MakeThumbnail(bytes, path));
}

TBitmap DecodeFull(const std::u16string& path) {
  const std::vector<std::uint8_t> bytes = ReadFile(PathOf(path));
  picture::TPicture p;
  p.LoadFromBytes(bytes, path);
  return p.Bitmap();
}

struct Step {
  double ms = 0;
  std::size_t peak = 0;  // pixel bytes
  std::size_t kept = 0;  // pixel bytes kept afterwards
  std::size_t decoded = 0;
};

Step Measure(const std::function<std::size_t()>& op) {
  picture::ResetPeakPixelBytes();
  const auto t0 = std::chrono::steady_clock::now();
  Step s;
  s.decoded = op();
  s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  s.peak = picture::PeakPixelBytes();
  s.kept = picture::PixelBytesInUse();
  return s;
}

double MiB(std::size_t b) { return b / 1048576.0; }

void Row(const char* what, const Step& plain, const Step& ours) {
  std::printf("%-26s %9.0f ms %8.0f ms  x%6.1f | peak %7.1f MiB %7.1f MiB | decoded %3zu %3zu\n", what, plain.ms,
              ours.ms, plain.ms / ours.ms, MiB(plain.peak), MiB(ours.peak), plain.decoded, ours.decoded);
}

// The capture's write: a temporary name in the folder, flushed, then moved into place.
void WriteWhole(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  const fs::path temp = path.string() + ".tmp";
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    std::fclose(f);
  }
  fs::rename(temp, path);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "vantrel_gallery_bench";
  fs::remove_all(folder);
  fs::create_directories(folder);

  std::printf("making %d pictures of 1920 x 1080 in %s ...\n", kFiles, folder.c_str());
  std::vector<std::vector<std::uint8_t>> variants;
  for (unsigned seed : {1u, 2u}) {
    const TBitmap photo = picture::fixtures::PhotoLike(1920, 1080, seed);
    const TBitmap screen = ScreenLike(1920, 1080, seed);
    variants.push_back(picture::EncodeJpeg(photo, 90));
    variants.push_back(picture::EncodeJpeg(screen, 90));
    variants.push_back(picture::EncodePng(photo, 6));
    variants.push_back(picture::EncodePng(screen, 6));
  }
  const char* extension[4] = {".jpg", ".jpg", ".png", ".png"};
  for (int i = 0; i < kFiles; ++i) {
    const int v = i % 8;
    WriteFile(folder / ("Image_" + std::to_string(1000 + i) + extension[v % 4]), variants[v]);
  }
  const unsigned threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : gallery::ListingDecode::DefaultThreads();
  std::printf("%u decoding threads\n\n", threads);
  std::printf("%-26s %12s %11s %7s | %-27s | %s\n", "", "plain way", "gallery", "", "peak pixel memory",
              "decoded");

  // First load.
  std::vector<TBitmap> plainKept;
  Step plainFirst = Measure([&] {
    for (const auto& stamp : Listing(folder)) plainKept.push_back(DecodeFull(stamp.path));
    return plainKept.size();
  });
  std::vector<TBitmap> plainList = std::move(plainKept);  // what the plain way holds until the capture

  // One capture: a new file, its thumbnail added, then the whole list rebuilt.
  const fs::path captured = folder / "Image_20260101_120000_000.png";
  WriteFile(captured, variants[3]);
  Step plainRebuild = Measure([&] {
    plainList.push_back(DecodeFull(U16(captured)));  // the added thumbnail
    plainList.clear();                               // the rebuild destroys every thumbnail
    for (const auto& stamp : Listing(folder)) plainList.push_back(DecodeFull(stamp.path));
    return plainList.size() + 1;
  });
  plainList.clear();

  // The gallery's way on the same folder as it was before the capture.
  fs::remove(captured);
  gallery::ThumbnailCache cache;
  std::vector<gallery::ThumbnailCache::Entry> shown;
  // The list made from the folder as the gallery makes it; how many files it decoded.
  auto loadList = [&] {
    shown.clear();
    const auto listed = Listing(folder);
    gallery::ListingDecode decode(listed, cache, &DecodeThumbnail, threads);
    for (std::size_t i = 0; i < listed.size(); ++i) {
      shown.push_back(decode.Take(i));
      cache.Store(listed[i], shown.back());
    }
    cache.DropUnused();
    return decode.Decoded();
  };
  Step oursFirst = Measure(loadList);

  WriteFile(captured, variants[3]);
  Step oursRebuild = Measure([&] {
    std::size_t decoded = 0;
    const gallery::FileStamp stamp = StampOf(captured);
    auto added = cache.Find(stamp);
    if (!added) {
      added = DecodeThumbnail(stamp.path);
      ++decoded;
      cache.Store(stamp, added);
    }
    return decoded + loadList();
  });
  Row("first load", plainFirst, oursFirst);
  Row("rebuild after one capture", plainRebuild, oursRebuild);

  std::printf("\nkept after the first load: plain way %.1f MiB (%.1f KiB a thumbnail), gallery %.1f MiB "
              "(%.1f KiB a thumbnail; at most %.1f KiB)\n",
              MiB(plainFirst.kept), plainFirst.kept / 1024.0 / kFiles, MiB(oursFirst.kept),
              cache.PixelBytes() / 1024.0 / cache.Count(),
              picture::kThumbnailWidth * picture::kThumbnailHeight * 4 / 1024.0);

  std::printf("\none picture of each kind, on one thread (median of 5):\n");
  const char* kinds[4] = {"JPEG photo-like", "JPEG screen-like", "PNG photo-like", "PNG screen-like"};
  for (int v = 0; v < 4; ++v) {
    const std::u16string path = U16(folder / ("Image_" + std::to_string(1000 + v) + extension[v]));
    auto median = [](const std::function<void()>& op) {
      std::vector<double> t;
      for (int i = 0; i < 5; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        op();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      }
      std::sort(t.begin(), t.end());
      return t[2];
    };
    const double full = median([&] { DecodeFull(path); });
    const double reduced = median([&] { DecodeThumbnail(path); });
    std::printf("  %-18s full size %6.1f ms, reduced %6.1f ms, file %5.0f KiB\n", kinds[v], full, reduced,
                variants[static_cast<std::size_t>(v)].size() / 1024.0);
  }

  std::printf("\ncapture of one 3840 x 2160 picture (encode + write whole):\n");
  for (const char* content : {"screen-like", "photo-like"}) {
    const TBitmap big = content[0] == 's' ? ScreenLike(3840, 2160, 3) : picture::fixtures::PhotoLike(3840, 2160, 3);
    for (const char* kind : {"jpg", "png", "bmp"}) {
      std::size_t size = 0;
      const Step s = Measure([&] {
        std::vector<std::uint8_t> bytes;
        if (kind[0] == 'j') {
          picture::TJPEGImage jpeg;
          jpeg.CompressionQuality = 90;
          jpeg.Assign(big);
          bytes = jpeg.SaveToBytes();
        } else if (kind[0] == 'p') {
          picture::TPngImage png;
          png.CompressionLevel = 6;
          png.Assign(big);
          bytes = png.SaveToBytes();
        } else {
          bytes = picture::EncodeBmp(big);
        }
        size = bytes.size();
        WriteWhole(folder / (std::string("capture.") + kind), bytes);
        return std::size_t{0};
      });
      std::printf("  %-12s %s  %7.0f ms  %6.1f MiB file\n", content, kind, s.ms, MiB(size));
    }
  }
  fs::remove_all(folder);
  return 0;
}
