#pragma once
// Reduced copies of pictures for the gallery's thumbnails.
#include <string_view>

#include "vantrel/picture/bitmap.h"
#include "vantrel/picture/codecs.h"

namespace vantrel::picture {

inline constexpr int kThumbnailWidth = 150;
inline constexpr int kThumbnailHeight = 120;

struct FitRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const FitRect&) const = default;
};

// Where a w x h picture is drawn, proportionally and centred, in a box: with
// r = w / h, a wide picture takes the box's width and trunc(width / r) of
// height, unless that is too high, then the box's height and trunc(height * r)
// of width; a tall or square one the other way round. Small pictures are
// enlarged by the same rule. A side that would come out 0 is 1, so that a
// thin picture stays visible. An empty picture gives an empty rectangle.
FitRect FitIntoBox(int width, int height, int box_width = kThumbnailWidth,
                   int box_height = kThumbnailHeight);

// Resamples to width x height: area averaging along a side that shrinks,
// bilinear along one that grows; alpha-weighted, so transparent pixels do not
// darken their neighbours.
TBitmap ScaleBitmap(const TBitmap& source, int width, int height);

struct Thumbnail {
  int source_width = 0;   // the picture's own size
  int source_height = 0;
  FitRect place;          // FitIntoBox of that size
  TBitmap pixels;         // place.width x place.height
};

// Decodes a picture of a portable kind (by the extension of `file_name`)
// straight into its thumbnail. A JPEG is decoded at the smallest DCT scale
// (1/8 .. 8/8) not below the box and reduced row by row; a non-interlaced PNG
// is reduced row by row; neither holds the full-size pixels. Interlaced PNG,
// GIF and BMP pictures are decoded full size first.
Thumbnail MakeThumbnail(Bytes data, std::u16string_view file_name,
                        int box_width = kThumbnailWidth, int box_height = kThumbnailHeight);

// The same for pixels already decoded (the Windows-decoded kinds).
Thumbnail MakeThumbnail(const TBitmap& picture, int box_width = kThumbnailWidth,
                        int box_height = kThumbnailHeight);

}  // namespace vantrel::picture
