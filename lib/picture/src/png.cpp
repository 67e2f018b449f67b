// PNG through libpng. Like libjpeg, libpng reports errors by a callback that
// must not return: ours records the text and longjmps to the setjmp in
// Guarded(), which holds no object with a destructor.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <png.h>

#include "internal.h"
#include "vantrel/picture/codecs.h"
#include "vantrel/picture/error.h"

namespace vantrel::picture {
namespace {

struct PngErrorState {
  char message[256];
};

void OnError(png_structp png, png_const_charp text) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", text);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

template <typename Call>
bool Guarded(png_structp png, const Call& call) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  call();
  return true;
}

struct MemoryReader {
  Bytes data;
  std::size_t offset = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->data.size() - reader->offset < length) png_error(png, "the data is truncated");
  std::memcpy(out, reader->data.data() + reader->offset, length);
  reader->offset += length;
}

// Owns a png_struct with its info_struct, for reading or for writing.
template <bool kWrite>
class PngCodec {
 public:
  PngCodec() {
    png_ = kWrite ? png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors_, OnError, OnWarning)
                  : png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors_, OnError, OnWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (info_ == nullptr) {
      Destroy();
      Fail("out of memory");
    }
  }
  ~PngCodec() { Destroy(); }
  PngCodec(const PngCodec&) = delete;
  PngCodec& operator=(const PngCodec&) = delete;

  png_structp png() { return png_; }
  png_infop info() { return info_; }
  template <typename Call>
  void Run(const Call& call) {
    if (!Guarded(png_, call)) Fail(errors_.message);
  }

 private:
  [[noreturn]] static void Fail(const char* reason) {
    throw PictureError(std::string(kWrite ? "Cannot write PNG picture: " : "Cannot read PNG picture: ") +
                       reason);
  }
  void Destroy() {
    if (png_ == nullptr) return;
    if constexpr (kWrite) {
      png_destroy_write_struct(&png_, &info_);
    } else {
      png_destroy_read_struct(&png_, &info_, nullptr);
    }
  }

  PngErrorState errors_{};
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};
using PngReader = PngCodec<false>;
using PngWriter = PngCodec<true>;

// Output grows in the writer's callback; an allocation failure there must not
// unwind through libpng, so it becomes a libpng error once the catch is left.
struct MemoryWriter {
  std::vector<std::uint8_t> out;
};

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* writer = static_cast<MemoryWriter*>(png_get_io_ptr(png));
  bool ok = true;
  try {
    writer->out.insert(writer->out.end(), data, data + length);
  } catch (...) {
    ok = false;
  }
  if (!ok) png_error(png, "out of memory");
}

void FlushMemory(png_structp) {}

}  // namespace

namespace detail {

void DecodePngRows(Bytes data, RowSink& sink) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) {
    throw PictureError("Cannot read PNG picture: not a PNG file");
  }
  PngReader reader;
  png_structp png = reader.png();
  png_infop info = reader.info();
  MemoryReader source{data, 0};
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  reader.Run([&] {
    png_set_read_fn(png, &source, ReadFromMemory);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  });
  CheckPictureSize(width, height);

  int passes = 1;
  reader.Run([&] {
    // Everything to 8-bit B, G, R, A.
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
      png_set_gray_to_rgb(png);
    }
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // no-op where alpha is there
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
  });
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    throw PictureError("Cannot read PNG picture: unsupported pixel format");
  }

  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  if (passes == 1 || sink.KeepsRows()) {
    sink.Begin(w, h);
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < h; ++y) {
        png_bytep row = sink.RowBuffer(y);
        reader.Run([&] { png_read_row(png, row, nullptr); });
        if (pass == passes - 1) sink.RowDone(y);
      }
    }
    return;
  }
  // Interlaced, and the sink forgets rows: every pass needs all of them.
  TBitmap whole = TBitmap::Uninitialized(w, h);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < h; ++y) {
      png_bytep row = whole.Row(y);
      reader.Run([&] { png_read_row(png, row, nullptr); });
    }
  }
  FeedRows(whole, sink);
}

}  // namespace detail

TBitmap DecodePng(Bytes data) {
  detail::BitmapSink sink;
  detail::DecodePngRows(data, sink);
  return sink.Take();
}

std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap, int level) {
  if (bitmap.Empty()) throw PictureError("Cannot write an empty picture as PNG");
  if (level < 0 || level > 9) throw PictureError("PNG compression level must be 0 to 9");
  const bool alpha = bitmap.HasAlpha();
  PngWriter writer;
  png_structp png = writer.png();
  png_infop info = writer.info();
  MemoryWriter sink;
  writer.Run([&] {
    png_set_write_fn(png, &sink, WriteToMemory, FlushMemory);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.Width()),
                 static_cast<png_uint_32>(bitmap.Height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the fourth byte
  });
  for (int y = 0; y < bitmap.Height(); ++y) {
    // libpng takes non-const rows but only reads them.
    png_bytep row = const_cast<std::uint8_t*>(bitmap.Row(y));
    writer.Run([&] { png_write_row(png, row); });
  }
  writer.Run([&] { png_write_end(png, nullptr); });
  return std::move(sink.out);
}

}  // namespace vantrel::picture
