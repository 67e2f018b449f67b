/*
 * Tests TPicture. ExtensionOf takes the text after the file name's last dot. LoadFromBytes picks a
 * decoder from that extension whatever its case and keeps the loaded bytes for SaveToBytes. An
 * unknown extension, or data of another kind, fails with a message naming it, and a failed load
 * leaves the earlier picture in place.
 */
#include "fixtures.h"
#include "test_util.h"
#include "vantrel/picture/picture.h"

namespace vantrel::picture {
namespace {

using testing::FailsWith;

TEST(Extension, IsThePartAfterTheLastDotOfTheName) {
  EXPECT_EQ(ExtensionOf(u"C:\\pics\\a.b.JPG"), u"JPG");
  // A dot in a directory name does not count, and a trailing dot gives an empty extension.
  EXPECT_EQ(ExtensionOf(u"C:\\pi.cs\\notes"), u"");
  EXPECT_EQ(ExtensionOf(u"x."), u"");
  EXPECT_EQ(ExtensionOf(u"photo.WebP"), u"WebP");
}

struct LoadCase {
  const char* name;
  std::u16string file_name;
  PictureKind kind;
};

class LoadByExtension : public ::testing::TestWithParam<LoadCase> {};

// Each kind's file under each spelling of its extension loads as that kind,
// and keeps its bytes for a save.
TEST_P(LoadByExtension, PicksTheClassWithoutRegardToCase) {
  const TBitmap pixels = fixtures::PhotoLike(10, 6);
  std::vector<std::uint8_t> data;
  switch (GetParam().kind) {
    case PictureKind::kJpeg: data = fixtures::MakeJpeg(pixels, fixtures::JpegColour::kYCbCr); break;
    // Width 10 and height 6; the other PngSpec fields keep their defaults.
    case PictureKind::kPng: data = fixtures::MakePng({10, 6}); break;
    case PictureKind::kBitmap: data = EncodeBmp(pixels); break;
    // One 10x6 frame with every index 1 and a two-colour global table.
    default: data = fixtures::MakeGif(10, 6, {0x123456, 0x654321}, {{0, 0, 10, 6, false, -1,
                                                                     std::vector<std::uint8_t>(60, 1), {}}});
  }
  TPicture picture;
  picture.LoadFromBytes(data, GetParam().file_name);
  EXPECT_EQ(picture.Kind(), GetParam().kind);
  EXPECT_EQ(picture.Width(), 10);
  EXPECT_EQ(picture.Height(), 6);
  // The saved bytes are the loaded ones, not a re-encode.
  EXPECT_EQ(picture.SaveToBytes(), data);
}

INSTANTIATE_TEST_SUITE_P(
    Picture, LoadByExtension,
    ::testing::Values(LoadCase{"jpg", u"a.jpg", PictureKind::kJpeg},
                      LoadCase{"JPG", u"C:\\x\\A.JPG", PictureKind::kJpeg},
                      LoadCase{"Jpeg", u"b.Jpeg", PictureKind::kJpeg},
                      LoadCase{"png", u"c.png", PictureKind::kPng},
                      LoadCase{"Png", u"b.Png", PictureKind::kPng},
                      LoadCase{"bmp", u"d.bmp", PictureKind::kBitmap},
                      LoadCase{"BMP", u"d.BMP", PictureKind::kBitmap},
                      LoadCase{"gif", u"e.gif", PictureKind::kGif},
                      LoadCase{"GiF", u"e.GiF", PictureKind::kGif}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Picture, SavesALoadedJpegByteForByte) {
  // A progressive file with odd settings: re-encoding could not give it back.
  const auto jpeg = fixtures::MakeJpeg(fixtures::PhotoLike(31, 17), fixtures::JpegColour::kYCbCr, 71,
                                       fixtures::JpegScans::kProgressive);
  TPicture picture;
  picture.LoadFromBytes(jpeg, u"shot.jpg");
  EXPECT_EQ(picture.SaveToBytes(), jpeg);
}

TEST(Picture, UnknownExtensionsNameTheExtensionAsWritten) {
  const auto png = fixtures::MakePng({});
  // Each message keeps the extension's own case, and a name with no dot shows as "(.)".
  const std::pair<std::u16string, std::string> cases[] = {
      {u"photo.WebP", "Unknown picture file extension (.WebP)"},
      {u"a.webp", "Unknown picture file extension (.webp)"},
      {u"a.jpe", "Unknown picture file extension (.jpe)"},
      {u"notes", "Unknown picture file extension (.)"},
      // Only the Windows layer decodes these.
      {u"icon.ICO", "Unknown picture file extension (.ICO)"},
  };
  for (const auto& [name, message] : cases) {
    TPicture picture;
    EXPECT_TRUE(FailsWith([&] { picture.LoadFromBytes(png, name); }, message));
  }
  TPicture picture;
  try {
    // A non-ASCII extension must come back unchanged in the UTF-16 message from
    // PictureError::Message.
    picture.LoadFromBytes(png, u"\u5716\u7247.\u5716");
    ADD_FAILURE();
  } catch (const PictureError& e) {
    EXPECT_EQ(e.Message(), u"Unknown picture file extension (.\u5716)");
  }
}

TEST(Picture, DataOfAnotherKindFailsAndKeepsTheEarlierPicture) {
  const auto png = fixtures::MakePng({5, 4});
  const auto jpeg = fixtures::MakeJpeg(fixtures::PhotoLike(8, 8), fixtures::JpegColour::kYCbCr);
  TPicture picture;
  picture.LoadFromBytes(png, u"first.png");
  // Each wrong-kind load fails with the message of the decoder the extension chose.
  EXPECT_TRUE(FailsWith([&] { picture.LoadFromBytes(jpeg, u"really_a_jpeg.png"); }, "not a PNG file"));
  EXPECT_TRUE(FailsWith([&] { picture.LoadFromBytes(png, u"really_a_png.jpg"); }, "Not a JPEG file"));
  EXPECT_TRUE(FailsWith([&] { picture.LoadFromBytes(png, u"x.bmp"); }, "not a BMP file"));
  EXPECT_TRUE(FailsWith([&] { picture.LoadFromBytes(png, u"x.gif"); }, "Cannot read GIF picture"));
  // After four failed loads the PNG is still the picture, down to its saved bytes.
  EXPECT_EQ(picture.Kind(), PictureKind::kPng);
  EXPECT_EQ(picture.Width(), 5);
  EXPECT_EQ(picture.SaveToBytes(), png);
}

TEST(Picture, AnEmptyPictureWritesNothing) {
  TPicture picture;
  EXPECT_TRUE(picture.Empty());
  // An empty picture saves zero bytes.
  EXPECT_TRUE(picture.SaveToBytes().empty());
  TJPEGImage jpeg;
  TPngImage png;
  EXPECT_TRUE(jpeg.Empty());
  EXPECT_TRUE(png.Empty());
  // A new TPngImage has compression level 6.
  EXPECT_EQ(png.CompressionLevel, 6);
}

}  // namespace
}  // namespace vantrel::picture
