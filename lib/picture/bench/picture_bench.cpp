// Decoding and encoding speed and memory of the picture library.
//
// Time: median of several runs. Memory: the peak of the library's pixel
// buffers (PixelBuffer's and PixelAllocator's count). The resident set is not
// used: on the machines here neither getrusage nor /proc counts touched pages.
// Content: "grainy" photo-like pictures (gradients, edges, sensor-like noise)
// and "smooth" ones (soft shading, little noise); captures are also encoded
// as screen-like content (flat areas, text-like strokes).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "vantrel/picture/codecs.h"
#include "vantrel/picture/pixel_memory.h"
#include "vantrel/picture/thumbnail.h"

using namespace vantrel::picture;

namespace {

// Holds the median wall time over the runs and the largest rise in pixel bytes seen in any single
// run.
struct Result {
  double median_ms;
  std::size_t peak_pixel_bytes;
};

// Before each run the peak is reset to the bytes now in use, so PeakPixelBytes() - base is that
// run's own rise, not counting buffers held outside it such as the input picture.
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
  // The median is the middle of the sorted times: the 3rd of 5 runs or the 5th of 9.
  return {times[times.size() / 2], peak};
}

void Print(const std::string& what, const Result& r) {
  // MiB here is 1048576 bytes.
  std::printf("%-44s %9.2f ms %10.2f MiB\n", what.c_str(), r.median_ms,
              r.peak_pixel_bytes / 1048576.0);
}

// A fixed seed makes every run draw the same picture. noise >> 30 takes the generator's top 2
// bits, 0..3, and subtracting 1.5 turns that into noise of -1.5..+1.5 on top of the sine and
// cosine shading.
TBitmap SmoothPhoto(int w, int h) {
  TBitmap b(w, h);
  std::uint32_t noise = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const double v = 128 + 60 * std::sin(x * 3.0 / w * 6.3) * std::cos(y * 2.0 / h * 6.3) +
                       30 * std::sin((x + y) * 5.0 / w) + static_cast<int>(noise >> 30) - 1.5;
      std::uint8_t* p = b.Row(y) + 4 * x;
      // The bytes are B, G, R, A; each colour is clamped into 0..255 before it is narrowed to a
      // byte.
      p[0] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
      p[1] = static_cast<std::uint8_t>(std::clamp(255 - v * 0.7, 0.0, 255.0));
      p[2] = static_cast<std::uint8_t>(std::clamp(v * 0.5 + 40, 0.0, 255.0));
      p[3] = 255;
    }
  }
  return b;
}

// Every 400 rows begin with a 30-row title band. Below it, text lines take 12 of each 20 rows,
// with strokes 5 of each 9 pixels wide. Every 7th cell, counted along the diagonal of cells, is
// left blank, and each 600 columns end in a 40-pixel margin. Everything else is background at 245.
TBitmap ScreenLike(int w, int h) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = b.Row(y) + 4 * x;
      const bool title = y % 400 < 30;
      const bool text = !title && (y % 20) < 12 && (x % 9) < 5 && ((x / 9 + y / 20) % 7) != 0 && x % 600 < 560;
      const std::uint8_t v = title ? 200 : text ? 30 : 245;
      // The title band is B 120, G 80, R 200; text and background are grey.
      p[0] = title ? 120 : v, p[1] = title ? 80 : v, p[2] = v, p[3] = 255;
    }
  }
  return b;
}

}  // namespace

int main() {
  std::printf("%-44s %12s %14s\n", "operation", "median", "pixel peak");
  for (const char* content : {"grainy", "smooth"}) {
    for (auto [w, h] : {std::pair{1920, 1080}, {3840, 2160}}) {
      const std::string size = std::to_string(w) + "x" + std::to_string(h) + " " + content;
      const TBitmap photo =
          std::string(content) == "grainy" ? fixtures::PhotoLike(w, h, 7) : SmoothPhoto(w, h);
      // Both files are encoded once, before any timing, so the timed runs measure decoding only.
      const std::vector<std::uint8_t> jpeg = EncodeJpeg(photo, 90);
      const std::vector<std::uint8_t> png = EncodePng(photo, 6);
      // 4K pictures get 5 runs and HD pictures 9.
      const int runs = w > 2000 ? 5 : 9;
      const Result jpeg_full = Measure(runs, [&] { DecodeJpeg(jpeg); });
      const Result jpeg_thumb = Measure(runs, [&] { MakeThumbnail(jpeg, u"p.jpg"); });
      const Result png_full = Measure(runs, [&] { DecodePng(png); });
      const Result png_thumb = Measure(runs, [&] { MakeThumbnail(png, u"p.png"); });
      Print("JPEG " + size + " decode full size", jpeg_full);
      Print("JPEG " + size + " thumbnail 150x120", jpeg_thumb);
      Print("PNG  " + size + " decode full size", png_full);
      Print("PNG  " + size + " thumbnail 150x120", png_thumb);
      // A ratio above 1 means the thumbnail path was quicker than the full decode.
      std::printf("  JPEG thumbnail %.1fx faster than full decode; PNG thumbnail %.1fx\n",
                  jpeg_full.median_ms / jpeg_thumb.median_ms, png_full.median_ms / png_thumb.median_ms);
      std::printf("  (files: JPEG %.2f MiB, PNG %.2f MiB; full-size pixels %.2f MiB)\n",
                  jpeg.size() / 1048576.0, png.size() / 1048576.0, w * h * 4 / 1048576.0);
    }
  }
  // Each capture is built once, so only the encoders are timed below.
  const TBitmap photo = fixtures::PhotoLike(3840, 2160, 7);
  const TBitmap screen = ScreenLike(3840, 2160);
  Print("encode capture 3840x2160 grainy JPEG q90", Measure(5, [&] { EncodeJpeg(photo, 90); }));
  Print("encode capture 3840x2160 grainy PNG 6", Measure(3, [&] { EncodePng(photo, 6); }));
  Print("encode capture 3840x2160 screen JPEG q90", Measure(5, [&] { EncodeJpeg(screen, 90); }));
  Print("encode capture 3840x2160 screen PNG 6", Measure(3, [&] { EncodePng(screen, 6); }));
  Print("encode capture 3840x2160 screen BMP", Measure(5, [&] { EncodeBmp(screen); }));
  return 0;
}
