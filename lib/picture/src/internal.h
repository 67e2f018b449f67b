#pragma once
// Row-by-row decoding, shared by the full-size decoders and the thumbnails.
#include <cstddef>
#include <cstdint>

#include "vantrel/picture/bitmap.h"
#include "vantrel/picture/codecs.h"

namespace vantrel::picture::detail {

// Takes a decoded picture one BGRA row at a time, top-down.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // JPEG only: the DCT scale, in eighths, for a picture of this full size.
  virtual int ScaleEighths(int /*width*/, int /*height*/) { return 8; }
  // Whether the buffers of all rows stay valid until the end (then an
  // interlaced PNG is decoded into them directly).
  virtual bool KeepsRows() const { return false; }
  virtual void Begin(int width, int height) = 0;
  // 4 * width bytes for row y, written by the decoder before RowDone(y).
  virtual std::uint8_t* RowBuffer(int y) = 0;
  virtual void RowDone(int y) = 0;
};

// Collects the rows into a TBitmap.
class BitmapSink final : public RowSink {
 public:
  bool KeepsRows() const override { return true; }
  void Begin(int width, int height) override { bitmap_ = TBitmap::Uninitialized(width, height); }
  std::uint8_t* RowBuffer(int y) override { return bitmap_.Row(y); }
  void RowDone(int) override {}
  TBitmap Take() { return std::move(bitmap_); }

 private:
  TBitmap bitmap_;
};

void DecodeJpegRows(Bytes data, RowSink& sink);
void DecodePngRows(Bytes data, RowSink& sink);

// A fourth byte that is 0 in every pixel is padding, not transparency: makes
// such a bitmap opaque and leaves any other alone.
void OpaqueIfNoAlpha(TBitmap& bitmap);

// Test seam: when set, asked before the JPEG encoder's output buffer grows to
// `bytes`; false makes that growth fail as a failed allocation would.
using GrowthCheck = bool (*)(std::size_t bytes);
void SetJpegOutputGrowthCheck(GrowthCheck check);

// Feeds a decoded bitmap to a sink.
void FeedRows(const TBitmap& bitmap, RowSink& sink);

}  // namespace vantrel::picture::detail
