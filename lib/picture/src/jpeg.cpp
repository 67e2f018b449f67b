// JPEG through libjpeg(-turbo). libjpeg reports fatal errors by calling
// error_exit, which must not return: ours longjmps back into the small
// Guarded() frame around each library call. No object with a destructor lives
// between that frame and libjpeg, so the jump skips nothing that needs
// cleaning up; the RAII owners below destroy the libjpeg state afterwards.
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "internal.h"
#include "vantrel/picture/codecs.h"
#include "vantrel/picture/error.h"

namespace vantrel::picture {
namespace {

// libjpeg's own working memory (coefficient buffers of multi-scan pictures);
// beyond it a decode fails instead of asking for backing store.
constexpr long kJpegWorkingMemory = 1L << 30;

struct JpegErrorState {
  jpeg_error_mgr mgr;  // first, so that cinfo->err points at the whole struct
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool ran_out;    // the data ended and libjpeg made up an end marker
  bool truncated;  // ... and then still needed entropy-coded data
};

JpegErrorState& StateOf(j_common_ptr cinfo) {
  return *reinterpret_cast<JpegErrorState*>(cinfo->err);
}

void OnError(j_common_ptr cinfo) {
  JpegErrorState& state = StateOf(cinfo);
  (*cinfo->err->format_message)(cinfo, state.message);
  std::longjmp(state.jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace output
  JpegErrorState& state = StateOf(cinfo);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) state.ran_out = true;
  if (cinfo->err->msg_code == JWRN_HIT_MARKER && state.ran_out) state.truncated = true;
  ++cinfo->err->num_warnings;
}

void OnOutput(j_common_ptr) {}

void InitErrors(JpegErrorState& state) {
  std::memset(&state, 0, sizeof state);
  jpeg_std_error(&state.mgr);
  state.mgr.error_exit = OnError;
  state.mgr.emit_message = OnMessage;
  state.mgr.output_message = OnOutput;
}

// Runs `call` (a lambda capturing references only) with error_exit armed.
template <typename Call>
bool Guarded(JpegErrorState& state, const Call& call) {
  if (setjmp(state.jump) != 0) return false;
  call();
  return true;
}

void Create(jpeg_decompress_struct* info) { jpeg_create_decompress(info); }
void Create(jpeg_compress_struct* info) { jpeg_create_compress(info); }
void Destroy(jpeg_decompress_struct* info) { jpeg_destroy_decompress(info); }
void Destroy(jpeg_compress_struct* info) { jpeg_destroy_compress(info); }

// Owns a jpeg_decompress_struct or jpeg_compress_struct with its error state.
template <typename Info>
class JpegCodec {
 public:
  JpegCodec() {
    InitErrors(errors_);
    info_.err = &errors_.mgr;
    if (!Guarded(errors_, [this] { Create(&info_); })) Fail();
    created_ = true;
  }
  ~JpegCodec() {
    if (created_) Destroy(&info_);
  }
  JpegCodec(const JpegCodec&) = delete;
  JpegCodec& operator=(const JpegCodec&) = delete;

  Info& info() { return info_; }
  JpegErrorState& errors() { return errors_; }

  template <typename Call>
  void Run(const Call& call) {
    if (!Guarded(errors_, call)) Fail();
  }

 private:
  [[noreturn]] void Fail() {
    constexpr bool kWrite = std::is_same_v<Info, jpeg_compress_struct>;
    throw PictureError(std::string(kWrite ? "Cannot write JPEG picture: " : "Cannot read JPEG picture: ") +
                       errors_.message);
  }

  JpegErrorState errors_;
  Info info_{};
  bool created_ = false;
};
using JpegDecompressor = JpegCodec<jpeg_decompress_struct>;
using JpegCompressor = JpegCodec<jpeg_compress_struct>;

std::atomic<detail::GrowthCheck> g_growth_check{nullptr};

// The encoder's output: a buffer of ours that libjpeg fills and we grow, so
// that an error at any point leaves exactly one owner of the bytes. (libjpeg's
// memory destination frees its first buffer on growth but tells the caller of
// the new one only at the end.)
struct JpegOutput : jpeg_destination_mgr {
  static constexpr std::size_t kFirstSize = 16 * 1024;
  std::vector<std::uint8_t> bytes;

  explicit JpegOutput(jpeg_compress_struct& info) : jpeg_destination_mgr{} {
    init_destination = Init;
    empty_output_buffer = Empty;
    term_destination = Term;
    info.dest = this;
  }
  static JpegOutput& Of(j_compress_ptr info) { return static_cast<JpegOutput&>(*info->dest); }

  // Grows the buffer to `size` and points libjpeg at what is new; on failure
  // ends the encode through the error state.
  void GrowTo(j_compress_ptr info, std::size_t size) {
    const std::size_t used = bytes.size();
    bool grown = false;
    if (const detail::GrowthCheck check = g_growth_check.load(); check == nullptr || check(size)) {
      try {
        bytes.resize(size);
        grown = true;
      } catch (const std::exception&) {  // bad_alloc, length_error
      }
    }
    if (!grown) {
      JpegErrorState& state = StateOf(reinterpret_cast<j_common_ptr>(info));
      std::snprintf(state.message, sizeof state.message,
                    "not enough memory for the file (%lu MiB)",
                    static_cast<unsigned long>(size >> 20));
      std::longjmp(state.jump, 1);
    }
    next_output_byte = bytes.data() + used;
    free_in_buffer = size - used;
  }
  static void Init(j_compress_ptr info) { Of(info).GrowTo(info, kFirstSize); }
  static boolean Empty(j_compress_ptr info) {
    JpegOutput& out = Of(info);
    // The whole buffer is full; a size past half the address space cannot double.
    const std::size_t size = out.bytes.size();
    out.GrowTo(info, size > SIZE_MAX / 2 ? SIZE_MAX : size * 2);
    return TRUE;
  }
  static void Term(j_compress_ptr info) {
    JpegOutput& out = Of(info);
    out.bytes.resize(out.bytes.size() - out.free_in_buffer);
  }
};

[[noreturn]] void FailTruncated() {
  throw PictureError("Cannot read JPEG picture: the data ends before the picture does");
}

// Which components the scans so far have carried. libjpeg reads all scans of
// a multi-scan file inside jpeg_start_decompress and calls the monitor
// between them, with the latest scan's components at hand.
struct ScanWatch : jpeg_progress_mgr {
  unsigned components = 0;  // bit c: component c had a scan

  explicit ScanWatch(jpeg_decompress_struct& info) : jpeg_progress_mgr{} {
    progress_monitor = Note;
    info.progress = this;
  }
  void Record(const jpeg_decompress_struct& info) {
    for (int i = 0; i < info.comps_in_scan; ++i) {
      components |= 1u << info.cur_comp_info[i]->component_index;
    }
  }
  static void Note(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    static_cast<ScanWatch*>(info->progress)->Record(*info);
  }

  // Whether scans are missing for the whole picture: a component without a
  // scan, or, progressive, a coefficient not yet at full precision.
  bool Incomplete(const jpeg_decompress_struct& info) const {
    for (int c = 0; c < info.num_components; ++c) {
      if ((components >> c & 1) == 0) return true;
      if (!info.progressive_mode) continue;
      for (int k = 0; k < DCTSIZE2; ++k) {
        if (info.coef_bits[c][k] != 0) return true;
      }
    }
    return false;
  }
};

// CMYK as stored by Adobe applications is inverted (0 = full ink); the
// Adobe marker tells which convention a file uses.
void CmykToBgra(const std::uint8_t* cmyk, std::uint8_t* bgra, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    bgra[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    bgra[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    bgra[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    bgra[3] = 255;
  }
}

}  // namespace

namespace detail {

void DecodeJpegRows(Bytes data, RowSink& sink) {
  if (data.empty()) throw PictureError("Cannot read JPEG picture: the file is empty");
  JpegDecompressor decoder;
  jpeg_decompress_struct& info = decoder.info();
  ScanWatch scans(info);
  decoder.Run([&] {
    info.mem->max_memory_to_use = kJpegWorkingMemory;
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
  });
  CheckPictureSize(info.image_width, info.image_height);
  scans.Record(info);  // the first scan, whose header jpeg_read_header read

  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  const bool inverted = cmyk && info.saw_Adobe_marker;
  const int eighths = sink.ScaleEighths(static_cast<int>(info.image_width),
                                        static_cast<int>(info.image_height));
  decoder.Run([&] {
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    info.scale_num = static_cast<unsigned>(eighths);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
  });
  JpegErrorState& errors = decoder.errors();
  // A multi-scan file has been read whole by now. One that ended without its
  // EOI, cut cleanly between two scans, shows no other sign of it.
  if (errors.ran_out && scans.Incomplete(info)) FailTruncated();
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  sink.Begin(width, height);

  PixelBuffer cmyk_row(cmyk ? static_cast<std::size_t>(width) * 4 : 0, PixelBuffer::kUninitialised);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = sink.RowBuffer(y);
    JSAMPROW row = cmyk ? cmyk_row.data() : out;
    decoder.Run([&] { jpeg_read_scanlines(&info, &row, 1); });
    if (errors.truncated) FailTruncated();
    if (cmyk) CmykToBgra(cmyk_row.data(), out, width, inverted);
    sink.RowDone(y);
  }
}

void SetJpegOutputGrowthCheck(GrowthCheck check) { g_growth_check.store(check); }

}  // namespace detail

TBitmap DecodeJpeg(Bytes data) {
  detail::BitmapSink sink;
  detail::DecodeJpegRows(data, sink);
  return sink.Take();
}

std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality) {
  if (bitmap.Empty()) throw PictureError("Cannot write an empty picture as JPEG");
  if (quality < 1 || quality > 100) throw PictureError("JPEG quality must be 1 to 100");
  JpegCompressor encoder;
  jpeg_compress_struct& info = encoder.info();
  JpegOutput output(info);
  encoder.Run([&] {
    info.image_width = static_cast<JDIMENSION>(bitmap.Width());
    info.image_height = static_cast<JDIMENSION>(bitmap.Height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);  // YCbCr, 2x2 chroma, baseline Huffman tables
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
  });
  for (int y = 0; y < bitmap.Height(); ++y) {
    // libjpeg takes non-const rows but only reads them.
    JSAMPROW row = const_cast<std::uint8_t*>(bitmap.Row(y));
    encoder.Run([&] { jpeg_write_scanlines(&info, &row, 1); });
  }
  encoder.Run([&] { jpeg_finish_compress(&info); });
  output.bytes.shrink_to_fit();
  return std::move(output.bytes);
}

}  // namespace vantrel::picture
