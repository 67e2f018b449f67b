/*
 * Tests the JPEG encoder and decoder against libjpeg itself. Inspect reads a file's header facts
 * directly, ReferenceTables gives libjpeg's own quantisation tables, and fixtures::MakeJpeg
 * supplies files in each colour space and scan layout. The encoder must write baseline YCbCr with
 * libjpeg's tables and the same bytes as libjpeg's memory destination, and must fail cleanly when
 * its output cannot grow. The decoder tests cut or damage files at located markers to separate
 * damage it tolerates from missing data.
 */
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>

#include "fixtures.h"
#include "internal.h"
#include "test_util.h"
#include "vantrel/picture/codecs.h"
#include "vantrel/picture/picture.h"
#include "vantrel/picture/pixel_memory.h"
#include "vantrel/picture/thumbnail.h"

namespace vantrel::picture {
namespace {

using fixtures::JpegColour;
using fixtures::JpegScans;
using testing::FailsWith;
using testing::PixelAt;

// What a file's headers say, read with libjpeg directly.
struct JpegFacts {
  int components = 0;
  J_COLOR_SPACE colour = JCS_UNKNOWN;
  bool progressive = false;
  bool baseline_marker = false;  // SOF0
  unsigned quant[2][64] = {};
};

// Reads only the header. A quant table stays all zeros when absent, and baseline_marker comes from
// a raw byte search for FF C0.
JpegFacts Inspect(const std::vector<std::uint8_t>& data) {
  JpegFacts facts;
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), data.size());
  jpeg_read_header(&info, TRUE);
  facts.components = info.num_components;
  facts.colour = info.jpeg_color_space;
  facts.progressive = info.progressive_mode;
  for (int t = 0; t < 2; ++t) {
    if (info.quant_tbl_ptrs[t] == nullptr) continue;
    for (int i = 0; i < 64; ++i) facts.quant[t][i] = info.quant_tbl_ptrs[t]->quantval[i];
  }
  jpeg_destroy_decompress(&info);
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xC0) facts.baseline_marker = true;
  }
  return facts;
}

// The tables libjpeg itself makes for a quality.
void ReferenceTables(int quality, unsigned (&quant)[2][64]) {
  // Follows the same default path as an RGB encode, so tables 0 and 1 are those libjpeg writes at
  // this quality with baseline limits.
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  info.in_color_space = JCS_RGB;
  info.input_components = 3;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i < 64; ++i) quant[t][i] = info.quant_tbl_ptrs[t]->quantval[i];
  }
  jpeg_destroy_compress(&info);
}

TEST(JpegEncoder, WritesBaselineYCbCrAtTheQualityAsked) {
  TBitmap grey(32, 16);  // grey content is still written in colour
  // Every colour byte is 128 and alpha is 255, yet the encoder must still write three components.
  for (std::size_t i = 0; i < grey.Pixels().size(); ++i) grey.Pixels()[i] = i % 4 == 3 ? 255 : 128;
  // The odd 33x17 size puts partial blocks at the edges.
  for (const TBitmap& b : {fixtures::PhotoLike(33, 17), grey}) {
    for (int quality : {90, 50}) {
      TJPEGImage jpeg;
      jpeg.CompressionQuality = quality;
      jpeg.Assign(b);
      ASSERT_FALSE(jpeg.Empty());
      const JpegFacts facts = Inspect(jpeg.SaveToBytes());
      EXPECT_EQ(facts.components, 3);
      EXPECT_EQ(facts.colour, JCS_YCbCr);
      EXPECT_FALSE(facts.progressive);
      EXPECT_TRUE(facts.baseline_marker);
      unsigned want[2][64];
      ReferenceTables(quality, want);
      for (int t = 0; t < 2; ++t) {
        EXPECT_TRUE(std::equal(std::begin(want[t]), std::end(want[t]), std::begin(facts.quant[t])))
            << "table " << t << " at quality " << quality;
      }
    }
  }
}

TEST(JpegEncoder, DefaultsToQualityNinety) { EXPECT_EQ(TJPEGImage().CompressionQuality, 90); }

TEST(JpegEncoder, RoundTripsCloseToTheOriginal) {
  for (auto [w, h] : {std::pair{1, 1}, {17, 9}, {64, 48}}) {
    const TBitmap b = fixtures::PhotoLike(w, h);
    const TBitmap back = DecodeJpeg(EncodeJpeg(b, 90));
    ASSERT_EQ(back.Width(), w);
    ASSERT_EQ(back.Height(), h);
    long total = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) total += testing::ChannelDistance(PixelAt(b, x, y), PixelAt(back, x, y));
    // The mean ChannelDistance per pixel, integer-divided, must stay under 12.
    EXPECT_LT(total / (w * h), 12) << w << "x" << h;
    EXPECT_FALSE(back.HasAlpha());
  }
}

// The fixture goes through libjpeg's memory destination; sizes from one
// buffer to several growths of ours.
TEST(JpegEncoder, WritesTheSameBytesAsLibjpegsMemoryDestination) {
  for (auto [w, h] : {std::pair{1, 1}, {64, 48}, {400, 300}, {1200, 900}}) {
    const TBitmap b = fixtures::PhotoLike(w, h);
    EXPECT_EQ(EncodeJpeg(b, 95), fixtures::MakeJpeg(b, JpegColour::kYCbCr, 95)) << w << "x" << h;
  }
}

// The output buffer gets its first `allowed` sizes (the first is its initial
// one) and is refused the next; ASan sees any double free or leak left behind.
int g_growths_allowed = 0;
// Counts every call, the refused one included.
int g_growths_asked = 0;
// Allows the first g_growths_allowed calls and refuses the next; with 0, even the initial size is
// refused.
bool LimitedGrowth(std::size_t) { return g_growths_asked++ < g_growths_allowed; }

TEST(JpegEncoder, AnOutputBufferThatCannotGrowFailsCleanly) {
  // Large enough that the output needs several growths.
  const TBitmap b = fixtures::PhotoLike(1200, 900);
  // Clears the hook even if an ASSERT ends the test early, so later tests encode without the
  // limit.
  struct Reset {
    ~Reset() { detail::SetJpegOutputGrowthCheck(nullptr); }
  } reset;
  for (int allowed : {0, 1, 3}) {
    g_growths_allowed = allowed;
    g_growths_asked = 0;
    detail::SetJpegOutputGrowthCheck(LimitedGrowth);
    EXPECT_TRUE(FailsWith([&] { EncodeJpeg(b, 95); }, "Cannot write JPEG picture: not enough memory"))
        << "after " << allowed << " growths";
    // allowed + 1 calls: the encoder stops asking after the first refusal.
    EXPECT_EQ(g_growths_asked, allowed + 1);
  }
  detail::SetJpegOutputGrowthCheck(nullptr);
  // Once the hook is gone, the output matches libjpeg's again.
  EXPECT_EQ(EncodeJpeg(b, 95), fixtures::MakeJpeg(b, JpegColour::kYCbCr, 95));
}

// Four flat quadrants, so that compression keeps each colour nearly exact.
TBitmap Quadrants() {
  TBitmap b(32, 32);
  // Values are 0xAARRGGBB, stored below as B, G, R, A bytes.
  const std::uint32_t colours[4] = {0xFFC03010, 0xFF10C030, 0xFF3010C0, 0xFFE0E0E0};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Quadrant index: top-left 0, top-right 1, bottom-left 2, bottom-right 3.
      const std::uint32_t c = colours[(y / 16) * 2 + x / 16];
      std::uint8_t* p = b.Row(y) + 4 * x;
      p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF, p[3] = 255;
    }
  return b;
}

struct ColourCase {
  const char* name;
  JpegColour colour;
  JpegScans scans;
};

class JpegColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(JpegColours, DecodeToTheColoursWritten) {
  const TBitmap original = Quadrants();
  const TBitmap b = DecodeJpeg(fixtures::MakeJpeg(original, GetParam().colour, 95, GetParam().scans));
  ASSERT_EQ(b.Width(), 32);
  // The centre of each quadrant, 8 pixels from any colour edge.
  for (auto [x, y] : {std::pair{8, 8}, {24, 8}, {8, 24}, {24, 24}}) {
    std::uint32_t want = PixelAt(original, x, y);
    if (GetParam().colour == JpegColour::kGrey) {
      // Grey files are written from the green channel, so the expected pixel is green in all three
      // channels.
      const std::uint32_t g = (want >> 8) & 0xFF;
      want = 0xFF000000 | g | (g << 8) | (g << 16);
    }
    EXPECT_LE(testing::ChannelDistance(PixelAt(b, x, y), want), 6)
        << std::hex << PixelAt(b, x, y) << " vs " << want;
  }
}

INSTANTIATE_TEST_SUITE_P(Jpeg, JpegColours,
                         ::testing::Values(ColourCase{"grey", JpegColour::kGrey, JpegScans::kOne},
                                           ColourCase{"ycbcr", JpegColour::kYCbCr, JpegScans::kOne},
                                           ColourCase{"progressive", JpegColour::kYCbCr, JpegScans::kProgressive},
                                           ColourCase{"per_component", JpegColour::kYCbCr, JpegScans::kPerComponent},
                                           ColourCase{"cmyk", JpegColour::kCmyk, JpegScans::kOne},
                                           ColourCase{"adobe_cmyk", JpegColour::kAdobeCmyk, JpegScans::kOne}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegDecoder, ToleratesDamageButNotMissingData) {
  const auto good = fixtures::MakeJpeg(fixtures::PhotoLike(64, 64), JpegColour::kYCbCr);
  // Damaged entropy data: libjpeg warns and goes on; the picture is shown.
  auto damaged = good;
  for (std::size_t i = good.size() / 2; i < good.size() / 2 + 8; ++i) {
    // Flips 8 mid-file bytes between 0x55 and 0x2A. It skips 0xFF and any byte that follows one,
    // so no marker is created or destroyed.
    if (damaged[i] != 0xFF && damaged[i - 1] != 0xFF) damaged[i] = damaged[i] == 0x55 ? 0x2A : 0x55;
  }
  EXPECT_EQ(DecodeJpeg(damaged).Width(), 64);
  // Only the end marker missing: every pixel is there.
  const std::vector<std::uint8_t> no_end(good.begin(), good.end() - 2);
  EXPECT_EQ(DecodeJpeg(no_end).Width(), 64);

  const std::vector<std::uint8_t> half(good.begin(), good.begin() + good.size() / 2);
  const std::vector<std::uint8_t> header_only(good.begin(), good.begin() + 100);
  const auto progressive = fixtures::MakeJpeg(fixtures::PhotoLike(64, 64), JpegColour::kYCbCr, 90, JpegScans::kProgressive);
  // Cut inside the second scan's data.
  std::size_t second_scan = 0;
  for (std::size_t i = 0, seen = 0; i + 1 < progressive.size() && !second_scan; ++i) {
    // The second FF DA, which is the second SOS marker.
    if (progressive[i] == 0xFF && progressive[i + 1] == 0xDA && ++seen == 2) second_scan = i;
  }
  ASSERT_GT(second_scan, 0u);
  const std::vector<std::uint8_t> progressive_half(progressive.begin(),
                                                   progressive.begin() + second_scan + 60);
  EXPECT_TRUE(FailsWith([&] { DecodeJpeg(half); }, "ends before the picture"));
  EXPECT_TRUE(FailsWith([&] { DecodeJpeg(progressive_half); }, "ends before the picture"));
  EXPECT_TRUE(FailsWith([&] { DecodeJpeg(header_only); }, "Cannot read JPEG picture"));
  EXPECT_TRUE(FailsWith([&] { DecodeJpeg(fixtures::MakePng({})); }, "Not a JPEG file"));
  EXPECT_TRUE(FailsWith([&] { DecodeJpeg({}); }, "empty"));
}

// Where each scan's data ends: the first marker after each SOS but the last
// (a DHT or the next SOS), and the EOI.
std::vector<std::size_t> ScanEnds(const std::vector<std::uint8_t>& file) {
  // Returns one offset per scan: the position of the first real marker after that scan's SOS
  // header. For a complete file the last entry is the EOI.
  std::vector<std::size_t> ends;
  bool in_scan = false;
  for (std::size_t i = 0; i + 1 < file.size(); ++i) {
    if (file[i] != 0xFF) continue;
    const std::uint8_t m = file[i + 1];
    if (m == 0x00 || (m >= 0xD0 && m <= 0xD7) || m == 0xFF) continue;  // stuffing, RSTn, fill
    // Any other marker ends the current scan.
    if (in_scan) ends.push_back(i);
    in_scan = m == 0xDA;
    // Lands on the header's last byte so the loop's ++i reaches the first entropy byte. An SOS at
    // i with length L moves i to i + 1 + L, then the loop moves it to i + 2 + L.
    if (in_scan) i += 1 + ((file[i + 2] << 8) | file[i + 3]);  // past the SOS header
  }
  return ends;
}

// A file cut cleanly between two scans has no sign of damage but its missing
// EOI: it must not pass for the complete, coarse picture. Nor may a cut
// anywhere else before the EOI.
TEST(JpegDecoder, AFileCutBeforeItsEndMarkerIsIncomplete) {
  const TBitmap photo = fixtures::PhotoLike(48, 40);
  for (JpegScans scans : {JpegScans::kOne, JpegScans::kProgressive, JpegScans::kPerComponent}) {
    SCOPED_TRACE(scans == JpegScans::kOne           ? "one scan"
                 : scans == JpegScans::kProgressive ? "progressive"
                                                    : "per component");
    const auto file = fixtures::MakeJpeg(photo, JpegColour::kYCbCr, 90, scans);
    const std::vector<std::size_t> ends = ScanEnds(file);
    ASSERT_EQ(ends.back(), file.size() - 2);  // the EOI
    auto cut = [&](std::size_t size) {
      return std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    };
    // Cuts exactly at each scan's end except the EOI. MakeThumbnail must refuse the cut file the
    // same way DecodeJpeg does.
    for (std::size_t n = 0; n + 1 < ends.size(); ++n) {
      EXPECT_TRUE(FailsWith([&] { DecodeJpeg(cut(ends[n])); }, "ends before the picture"))
          << "after " << n + 1 << " of " << ends.size() << " scans";
      EXPECT_TRUE(FailsWith([&] { MakeThumbnail(cut(ends[n]), u"cut.jpg"); }, "ends before the picture"));
    }
    const std::uint8_t sos[] = {0xFF, 0xDA};
    const auto first_scan = std::search(file.begin(), file.end(), std::begin(sos), std::end(sos));
    // Every length from the first SOS up to just before the EOI must fail; only the general
    // message prefix is checked.
    for (std::size_t size = first_scan - file.begin(); size < ends.back(); ++size) {
      EXPECT_TRUE(FailsWith([&] { DecodeJpeg(cut(size)); }, "Cannot read JPEG picture")) << "cut at " << size;
    }
    // Every scan there, only the EOI missing: the whole picture.
    EXPECT_TRUE(testing::SameBitmap(DecodeJpeg(cut(ends.back())), DecodeJpeg(file)));
  }
}

TEST(JpegDecoder, RefusesAbsurdSizesBeforeAllocatingPixels) {
  auto data = fixtures::MakeJpeg(fixtures::PhotoLike(16, 16), JpegColour::kYCbCr);
  // Rewrite the frame header's size to 30001 x 16.
  for (std::size_t i = 0; i + 8 < data.size(); ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xC0) {
      data[i + 7] = 30001 >> 8;
      data[i + 8] = 30001 & 0xFF;
      break;
    }
  }
  ResetPeakPixelBytes();
  const std::size_t before = PeakPixelBytes();
  EXPECT_TRUE(FailsWith([&] { DecodeJpeg(data); }, "too large"));
  // The decoder may allocate less than 1 MiB of pixel memory before it refuses.
  EXPECT_LT(PeakPixelBytes() - before, 1u << 20);
}

}  // namespace
}  // namespace vantrel::picture
