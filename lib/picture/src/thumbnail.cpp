/*
 * Scales bitmaps and builds box-fitted thumbnails by streaming source rows through a RowSink. Taps
 * precomputes the weights for each axis. Resampler applies the horizontal weights to each incoming
 * row and adds the result, alpha-weighted, into every target row that source row feeds; Take
 * divides the alpha back out. ThumbnailSink first fits the picture into the box, then wraps a
 * Resampler of the placed size. JPEG and PNG bytes decode straight into that sink, while BMP and
 * GIF are decoded whole and then fed in.
 */
#include "vantrel/picture/thumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "internal.h"
#include "vantrel/picture/error.h"
#include "vantrel/picture/picture.h"

namespace vantrel::picture {
namespace {

using FloatVector = std::vector<float, PixelAllocator<float>>;

struct Tap {
  int source;
  int target;
  float weight;
};

// The source pixels behind each target pixel along one side, with weights
// that add up to 1: their overlap when the side shrinks, the two nearest
// pixel centres when it grows. Sorted by target.
std::vector<Tap> Taps(int source, int target) {
  std::vector<Tap> taps;
  // Shrinking 5 to 2 gives a scale of 2.5. Target 0 takes sources 0, 1 and 2 with weights 0.4, 0.4
  // and 0.2; target 1 takes sources 2, 3 and 4 with weights 0.2, 0.4 and 0.4.
  const double scale = static_cast<double>(source) / target;
  for (int t = 0; t < target; ++t) {
    if (target < source) {
      const double lo = t * scale, hi = (t + 1) * scale;
      for (int s = static_cast<int>(lo); s < source && s < hi; ++s) {
        const double overlap = std::min<double>(s + 1, hi) - std::max<double>(s, lo);
        if (overlap > 0) taps.push_back({s, t, static_cast<float>(overlap / scale)});
      }
    } else {
      // Growing 2 to 4 gives a scale of 0.5 and centres 0, 0.25, 0.75 and 1.25. Target 1 is 0.75
      // of source 0 plus 0.25 of source 1, and each edge clamps to a single tap of weight 1. Equal
      // sizes also come here and give one tap per pixel.
      const double centre = std::max(0.0, (t + 0.5) * scale - 0.5);
      const int s0 = std::min(static_cast<int>(centre), source - 1);
      const int s1 = std::min(s0 + 1, source - 1);
      const float f = s1 == s0 ? 0.0f : static_cast<float>(centre - s0);
      taps.push_back({s0, t, 1.0f - f});
      if (f > 0) taps.push_back({s1, t, f});
    }
  }
  return taps;
}

// Takes source rows one at a time and keeps only one source row, one
// horizontally resampled row and the target's accumulators.
class Resampler final : public detail::RowSink {
 public:
  Resampler(int width, int height) : width_(width), height_(height) {}

  void Begin(int source_width, int source_height) override {
    // Any non-positive size leaves a 0 x 0 target, so RowDone ignores every row and Take returns
    // an empty bitmap.
    if (width_ <= 0 || height_ <= 0 || source_width <= 0 || source_height <= 0) {
      width_ = height_ = 0;
      return;
    }
    source_width_ = source_width;
    row_ = PixelBuffer(static_cast<std::size_t>(source_width) * 4, PixelBuffer::kUninitialised);
    across_ = Taps(source_width, width_);
    down_ = Taps(source_height, height_);
    // Sorting by source lets RowDone walk down_ once, in row order. The sort is stable, so each
    // source row's taps stay in target order.
    std::stable_sort(down_.begin(), down_.end(),
                     [](const Tap& a, const Tap& b) { return a.source < b.source; });
    line_.assign(static_cast<std::size_t>(width_) * 4, 0.0f);
    sums_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0.0f);
  }

  // Every row shares this one buffer, so each row must reach RowDone before the next row is
  // written into it.
  std::uint8_t* RowBuffer(int) override { return row_.data(); }

  void RowDone(int y) override {
    if (width_ == 0) return;
    while (next_ < down_.size() && down_[next_].source < y) ++next_;
    if (next_ == down_.size() || down_[next_].source != y) return;
    // Alpha-weighted colour, so transparent pixels add no colour.
    std::fill(line_.begin(), line_.end(), 0.0f);
    for (const Tap& tap : across_) {
      const std::uint8_t* px = row_.data() + static_cast<std::size_t>(tap.source) * 4;
      const float a = px[3] * tap.weight;
      float* out = line_.data() + static_cast<std::size_t>(tap.target) * 4;
      out[0] += px[0] * a;
      out[1] += px[1] * a;
      out[2] += px[2] * a;
      out[3] += a;
    }
    for (; next_ < down_.size() && down_[next_].source == y; ++next_) {
      const Tap& tap = down_[next_];
      // Each target row owns width_*4 floats in sums_. One source row therefore adds into every
      // target row it touches, scaled by that vertical weight.
      float* sum = sums_.data() + static_cast<std::size_t>(tap.target) * width_ * 4;
      for (std::size_t i = 0; i < line_.size(); ++i) sum[i] += line_[i] * tap.weight;
    }
  }

  TBitmap Take() {
    TBitmap out(width_, height_);
    auto pixels = out.Pixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      // An opaque red pixel and a fully transparent one, each with weight 0.5, sum to red 255 x
      // 127.5 and alpha 127.5. The result is red 255 at alpha 128, not a darkened red.
      const float a = sums_[i + 3];
      if (a <= 0.0f) continue;
      for (int c = 0; c < 3; ++c) {
        pixels[i + c] = static_cast<std::uint8_t>(std::clamp(sums_[i + c] / a + 0.5f, 0.0f, 255.0f));
      }
      pixels[i + 3] = static_cast<std::uint8_t>(std::clamp(a + 0.5f, 0.0f, 255.0f));
    }
    return out;
  }

 private:
  int width_;
  int height_;
  int source_width_ = 0;
  PixelBuffer row_;
  std::vector<Tap> across_;
  std::vector<Tap> down_;
  std::size_t next_ = 0;
  // line_ holds one horizontally resampled row. sums_ holds width_*height_*4 accumulators, so
  // memory grows with the target, not with the source.
  FloatVector line_;
  FloatVector sums_;
};

// Decodes straight into the thumbnail; for a JPEG it also picks the DCT
// scale from the picture's full size.
class ThumbnailSink final : public detail::RowSink {
 public:
  ThumbnailSink(int box_width, int box_height) : box_width_(box_width), box_height_(box_height) {}

  // Picks the smallest eighth whose rounded-up size still covers the placed size. For example,
  // 4000 x 3000 into a 160 x 120 box places 160 x 120; one eighth already gives 500 x 375, so it
  // returns 1. For 800 x 600 into 400 x 300 it returns 4.
  int ScaleEighths(int width, int height) override {
    Fit(width, height);
    for (int eighths = 1; eighths < 8; ++eighths) {
      const long long w = (static_cast<long long>(width) * eighths + 7) / 8;
      const long long h = (static_cast<long long>(height) * eighths + 7) / 8;
      if (w >= result_.place.width && h >= result_.place.height) return eighths;
    }
    return 8;
  }
  void Begin(int width, int height) override {
    // If ScaleEighths ran first, the full size it recorded stays in the result, and the resampler
    // starts with the reduced size given here.
    if (!resampler_) Fit(width, height);
    resampler_->Begin(width, height);
  }
  std::uint8_t* RowBuffer(int y) override { return resampler_->RowBuffer(y); }
  void RowDone(int y) override { resampler_->RowDone(y); }

  // Needs Begin or ScaleEighths to have run first, because resampler_ is empty until then.
  Thumbnail Take() {
    result_.pixels = resampler_->Take();
    return std::move(result_);
  }

 private:
  void Fit(int width, int height) {
    result_.source_width = width;
    result_.source_height = height;
    result_.place = FitIntoBox(width, height, box_width_, box_height_);
    resampler_.emplace(result_.place.width, result_.place.height);
  }

  int box_width_;
  int box_height_;
  Thumbnail result_;
  std::optional<Resampler> resampler_;
};

}  // namespace

FitRect FitIntoBox(int width, int height, int box_width, int box_height) {
  if (width <= 0 || height <= 0 || box_width <= 0 || box_height <= 0) return {};
  const double r = static_cast<double>(width) / height;
  int w = 0, h = 0;
  // Landscape pictures fill the box width and the others fill its height, switching sides if that
  // overflows. For example, 400 x 300 in a 160 x 160 box becomes 160 x 120 at offset (0, 20).
  // Small pictures are enlarged the same way.
  if (width > height) {
    w = box_width;
    h = static_cast<int>(box_width / r);
    if (h > box_height) {
      h = box_height;
      w = static_cast<int>(box_height * r);
    }
  } else {
    h = box_height;
    w = static_cast<int>(box_height * r);
    if (w > box_width) {
      w = box_width;
      h = static_cast<int>(box_width / r);
    }
  }
  // Truncation can reach 0 for extreme ratios. For example, 10000 x 1 in 100 x 100 gives a height
  // of 0, which is raised to 1 and centred at y 49.
  w = std::max(w, 1);
  h = std::max(h, 1);
  return {(box_width - w) / 2, (box_height - h) / 2, w, h};
}

TBitmap ScaleBitmap(const TBitmap& source, int width, int height) {
  Resampler resampler(width, height);
  detail::FeedRows(source, resampler);
  return resampler.Take();
}

Thumbnail MakeThumbnail(const TBitmap& picture, int box_width, int box_height) {
  ThumbnailSink sink(box_width, box_height);
  detail::FeedRows(picture, sink);
  return sink.Take();
}

Thumbnail MakeThumbnail(Bytes data, std::u16string_view file_name, int box_width,
                        int box_height) {
  const std::u16string_view extension = ExtensionOf(file_name);
  // JPEG and PNG decode straight into the sink. BMP and GIF are decoded to a whole bitmap first.
  // Any other kind throws.
  switch (KindForExtension(extension)) {
    case PictureKind::kJpeg: {
      ThumbnailSink sink(box_width, box_height);
      detail::DecodeJpegRows(data, sink);
      return sink.Take();
    }
    case PictureKind::kPng: {
      ThumbnailSink sink(box_width, box_height);
      detail::DecodePngRows(data, sink);
      return sink.Take();
    }
    case PictureKind::kBitmap: return MakeThumbnail(DecodeBmp(data), box_width, box_height);
    case PictureKind::kGif: return MakeThumbnail(DecodeGif(data), box_width, box_height);
    default: ThrowUnknownExtension(extension);
  }
}

}  // namespace vantrel::picture
