// GIF through giflib, read from memory: the first frame only.
#include <algorithm>
#include <cstring>
#include <string>

#include <gif_lib.h>

#include "vantrel/picture/codecs.h"
#include "vantrel/picture/error.h"

namespace vantrel::picture {
namespace {

// Cursor that giflib pulls bytes through; offset never passes data.size() because each read is
// clamped to what remains.
struct MemoryReader {
  Bytes data;
  std::size_t offset = 0;
};

// giflib's read callback: copies up to length bytes and returns fewer once the data runs out,
// which giflib then reports as a failed read; a negative length counts as 0.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t n =
      std::min(static_cast<std::size_t>(std::max(length, 0)), reader->data.size() - reader->offset);
  if (n > 0) std::memcpy(out, reader->data.data() + reader->offset, n);
  reader->offset += n;
  return static_cast<int>(n);
}

// A failed read here only means the input ended early, so it is reported as truncation rather than
// with giflib's own text.
[[noreturn]] void Fail(int code) {
  if (code == D_GIF_ERR_READ_FAILED) {
    throw PictureError("Cannot read GIF picture: the data is truncated");
  }
  const char* text = GifErrorString(code);
  throw PictureError(std::string("Cannot read GIF picture: ") + (text ? text : "unknown error"));
}

class GifReader {
 public:
  // source must outlive the reader, since giflib keeps a pointer to it as user data and reads
  // through it on later calls.
  explicit GifReader(MemoryReader& source) {
    int error = 0;
    gif_ = DGifOpen(&source, ReadFromMemory, &error);
    if (gif_ == nullptr) Fail(error);
  }
  // The close result is ignored: a destructor has no way to report it.
  ~GifReader() {
    int error = 0;
    DGifCloseFile(gif_, &error);
  }
  GifReader(const GifReader&) = delete;
  GifReader& operator=(const GifReader&) = delete;

  GifFileType* get() { return gif_; }
  // giflib leaves the reason for a GIF_ERROR in the file struct, so every library call goes
  // through here to become a PictureError.
  void Check(int result) {
    if (result == GIF_ERROR) Fail(gif_->Error);
  }

 private:
  GifFileType* gif_ = nullptr;
};

// Rows of an interlaced frame come in four passes.
int InterlacedRow(int index, int height) {
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  // Each pass holds ceil((height - start) / step) rows; for height 10 the passes hold 2, 1, 2 and
  // 5 rows, so file row 3 skips the first two passes and lands on row 2.
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = kStart[pass] < height ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (index < rows) return kStart[pass] + index * kStep[pass];
    index -= rows;
  }
  return -1;
}

}  // namespace

TBitmap DecodeGif(Bytes data) {
  MemoryReader source{data, 0};
  GifReader reader(source);
  GifFileType* gif = reader.get();
  // Palette index from the latest graphics control extension, -1 when none; it applies to the
  // image that follows.
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    reader.Check(DGifGetRecordType(gif, &record));
    if (record == TERMINATE_RECORD_TYPE) {
      throw PictureError("Cannot read GIF picture: it holds no image");
    }
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      reader.Check(DGifGetExtension(gif, &code, &block));
      // block[0] is the sub-block length; bit 0 of byte 1 flags transparency and byte 4 holds the
      // index.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        transparent = (block[1] & 1) ? block[4] : -1;
      }
      while (block != nullptr) reader.Check(DGifGetExtensionNext(gif, &block));
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;

    reader.Check(DGifGetImageDesc(gif));
    const GifImageDesc& frame = gif->Image;
    // A local colour table takes precedence over the global one.
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr) throw PictureError("Cannot read GIF picture: it has no colour table");
    CheckPictureSize(frame.Width, frame.Height);
    // A logical screen of 0 (seen in the wild) takes the frame's extent.
    const long long screen_w = gif->SWidth > 0 ? gif->SWidth : 0LL + frame.Left + frame.Width;
    const long long screen_h = gif->SHeight > 0 ? gif->SHeight : 0LL + frame.Top + frame.Height;
    CheckPictureSize(screen_w, screen_h);

    // Zeroed: what the frame leaves uncovered is transparent.
    TBitmap canvas(static_cast<int>(screen_w), static_cast<int>(screen_h));
    if (canvas.Empty()) return canvas;
    PixelBuffer line(static_cast<std::size_t>(frame.Width), PixelBuffer::kUninitialised);
    // The frame may lie partly outside the logical screen; only its overlap is drawn.
    const int visible_x0 = std::clamp(frame.Left, 0, canvas.Width());
    const int visible_x1 = std::clamp(frame.Left + frame.Width, 0, canvas.Width());
    for (int i = 0; i < frame.Height; ++i) {
      // Every line is read, even off-canvas ones, to keep the decoder in step.
      if (frame.Width > 0) reader.Check(DGifGetLine(gif, line.data(), frame.Width));
      const int y = frame.Top + (frame.Interlace ? InterlacedRow(i, frame.Height) : i);
      if (y < 0 || y >= canvas.Height()) continue;
      std::uint8_t* out = canvas.Row(y);
      for (int x = visible_x0; x < visible_x1; ++x) {
        const int index = line[static_cast<std::size_t>(x - frame.Left)];
        std::uint8_t* px = out + static_cast<std::size_t>(x) * 4;
        // Indices past the table's end become transparent too.
        if (index == transparent || index >= colours->ColorCount) {
          std::memset(px, 0, 4);
        } else {
          const GifColorType& c = colours->Colors[index];
          px[0] = c.Blue;
          px[1] = c.Green;
          px[2] = c.Red;
          px[3] = 255;
        }
      }
    }
    return canvas;
  }
}

}  // namespace vantrel::picture
