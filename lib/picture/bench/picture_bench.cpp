// Decoding and encoding speed and memory of the picture library.
//
// Time: median of several runs. Memory: the peak of the library's pixel
// buffers (PixelAllocator's count), and the growth of the resident set in a
// forked child that does the one operation (max RSS less RSS at its start).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "vantrel/picture/codecs.h"
#include "vantrel/picture/pixel_memory.h"
#include "vantrel/picture/thumbnail.h"

using namespace vantrel::picture;

namespace {

long ResidentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// RSS growth, in KiB, of one run of `op` in a child process.
long RssGrowthKb(const std::function<void()>& op) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    const long start = ResidentKb();
    op();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long growth = usage.ru_maxrss - start;
    if (write(pipe_fds[1], &growth, sizeof growth) != sizeof growth) _exit(1);
    _exit(0);
  }
  close(pipe_fds[1]);
  long growth = -1;
  if (read(pipe_fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return growth;
}

struct Result {
  double median_ms;
  std::size_t peak_pixel_bytes;
  long rss_growth_kb;
};

Result Measure(int runs, const std::function<void()>& op) {
  std::vector<double> times;
  std::size_t peak = 0;
  for (int i = 0; i < runs; ++i) {
    ResetPeakPixelBytes();
    const std::size_t base = PeakPixelBytes();
    const auto t0 = std::chrono::steady_clock::now();
    op();
    const auto t1 = std::chrono::steady_clock::now();
    peak = std::max(peak, PeakPixelBytes() - base);
    times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], peak, RssGrowthKb(op)};
}

void Print(const std::string& what, const Result& r) {
  std::printf("%-44s %9.2f ms %10.2f MiB %10.2f MiB\n", what.c_str(), r.median_ms,
              r.peak_pixel_bytes / 1048576.0, r.rss_growth_kb / 1024.0);
}

}  // namespace

int main() {
  std::printf("%-44s %12s %14s %14s\n", "operation", "median", "pixel peak", "RSS growth");
  for (auto [w, h] : {std::pair{1920, 1080}, {3840, 2160}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const TBitmap photo = fixtures::PhotoLike(w, h, 7);
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(photo, 90);
    const std::vector<std::uint8_t> png = EncodePng(photo, 6);
    const int runs = w > 2000 ? 5 : 9;
    const Result jpeg_full = Measure(runs, [&] { DecodeJpeg(jpeg); });
    const Result jpeg_thumb = Measure(runs, [&] { MakeThumbnail(jpeg, u"p.jpg"); });
    const Result png_full = Measure(runs, [&] { DecodePng(png); });
    const Result png_thumb = Measure(runs, [&] { MakeThumbnail(png, u"p.png"); });
    Print("JPEG " + size + " decode full size", jpeg_full);
    Print("JPEG " + size + " thumbnail 150x120", jpeg_thumb);
    Print("PNG  " + size + " decode full size", png_full);
    Print("PNG  " + size + " thumbnail 150x120", png_thumb);
    std::printf("  JPEG thumbnail %.1fx faster than full decode; PNG thumbnail %.1fx\n",
                jpeg_full.median_ms / jpeg_thumb.median_ms, png_full.median_ms / png_thumb.median_ms);
    std::printf("  (file sizes: JPEG %.2f MiB, PNG %.2f MiB; full-size pixels %.2f MiB)\n",
                jpeg.size() / 1048576.0, png.size() / 1048576.0, w * h * 4 / 1048576.0);
    if (w > 2000) {
      Print("encode capture " + size + " JPEG q90", Measure(runs, [&] { EncodeJpeg(photo, 90); }));
      Print("encode capture " + size + " PNG level 6", Measure(3, [&] { EncodePng(photo, 6); }));
    }
  }
  return 0;
}
