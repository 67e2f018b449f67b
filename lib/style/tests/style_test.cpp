/*
 * Tests Parse, Inflate, Load and the contrast formula. Most inputs are FullDescription with one
 * line added, removed or replaced. A refused input passes when its error message contains the
 * expected fragment.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "vantrel/style/style.h"
#include "vantrel/text/utf.h"

using namespace vantrel::style;
using vantrel::style::testing::Deflate;
using vantrel::style::testing::FullDescription;

namespace {

// Returns the error message, or "(parsed)" when nothing was thrown, so a text that should have
// been refused shows up as a mismatched message.
std::string ErrorOf(std::string_view text) {
  try {
    Parse(text);
  } catch (const StyleError& e) {
    return e.what();
  }
  return "(parsed)";
}

// Replaces the first occurrence of `from` in the full description.
std::string FullWith(const std::string& from, const std::string& to) {
  std::string text = FullDescription();
  const auto at = text.find(from);
  // A missing `from` fails the test right here and returns the full description unchanged.
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(StyleParse, ReadsEveryPartOfADescription) {
  // CRLF line ends, both comment forms and a space after the name are all part of this input; the
  // trailing space must be trimmed away.
  const std::string text = FullDescription("; a comment\r\nname = Night Glass \r\ndark = yes\r\nborder = rounded\r\n") +
                           "# another comment\n";
  const Style style = Parse(text);
  EXPECT_EQ(style.name, u"Night Glass");
  EXPECT_TRUE(style.dark);
  EXPECT_EQ(style.border, Border::Rounded);
  // With no weight lines, every weight keeps the default from Weights{}.
  EXPECT_EQ(style.weights, Weights{});
  EXPECT_EQ(style[Entry::WindowText], (Rgb{0x10, 0x10, 0x10}));
  EXPECT_EQ(style[Entry::ViewerBackground], (Rgb{0xF0, 0xF0, 0xF0}));
}

TEST(StyleParse, ColourAndWeightValues) {
  // The replacement puts the weight line right after the section header, before that section's
  // colour lines.
  Style style = Parse(FullWith("[button]\n", "[button]\nweight = bold\n"));
  EXPECT_EQ(style.weights.button, 700);
  // Mixed-case hex digits must still give the same bytes.
  style = Parse(FullWith("[hint]\nbackground = #F0F0F0", "[hint]\nbackground = #a1B2c3"));
  EXPECT_EQ(style[Entry::HintBackground], (Rgb{0xA1, 0xB2, 0xC3}));
  style = Parse(FullWith("[tab]\n", "[tab]\nweight = 600\n"));
  EXPECT_EQ(style.weights.tab, 600);
  style = Parse(FullWith("[window]\n", "[window]\nweight = normal\n"));
  EXPECT_EQ(style.weights.label, 400);
}

TEST(StyleParse, NonAsciiNamesAreKept) {
  // The decoded name must match FromUtf8 of the same literal, so the é survives.
  Style style = Parse(FullDescription("name = Café Noir\ndark = yes\nborder = raised\n"));
  EXPECT_EQ(style.name, vantrel::text::FromUtf8("Café Noir"));
  EXPECT_EQ(style.border, Border::Raised);
}

// `what` names the case in failure output and, through the generator below, in the test's own
// name.
struct BadCase {
  const char* what;
  std::string text;
  const char* error;  // part of the message
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }
};

class StyleParseRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(StyleParseRefuses, WithAClearMessage) {
  const auto& c = GetParam();
  // ErrorOf runs a second time only to print the actual message when the check fails.
  EXPECT_NE(ErrorOf(c.text).find(c.error), std::string::npos) << ErrorOf(c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StyleParseRefuses,
    ::testing::Values(
        BadCase{"no name", FullDescription("dark = no\nborder = flat\n"), "has no name"},
        BadCase{"no dark", FullDescription("name = A\nborder = flat\n"), "whether it is dark"},
        BadCase{"no border", FullDescription("name = A\ndark = no\n"), "no border kind"},
        BadCase{"empty name", FullDescription("name =\ndark = no\nborder = flat\n"), "line 1: a name has 1 to 64"},
        BadCase{"long name", FullDescription("name = " + std::string(65, 'x') + "\ndark = no\nborder = flat\n"),
                "1 to 64"},
        BadCase{"built-in name", FullDescription("name = windows\ndark = no\nborder = flat\n"), "built-in"},
        BadCase{"bad UTF-8 name", FullDescription("name = \xC3\x28\ndark = no\nborder = flat\n"), "not UTF-8"},
        BadCase{"name twice", FullDescription("name = A\nname = B\ndark = no\nborder = flat\n"), "line 2: name is given twice"},
        BadCase{"dark value", FullDescription("name = A\ndark = maybe\nborder = flat\n"), "dark is yes or no"},
        BadCase{"border value", FullDescription("name = A\ndark = no\nborder = dotted\n"), "flat, raised or rounded"},
        BadCase{"unknown header key", FullDescription("name = A\ndark = no\nborder = flat\nshade = 1\n"),
                "line 4: unknown key \"shade\" before the first section"},
        BadCase{"unknown section", FullWith("[viewer]", "[viewer.hot]"), "unknown section [viewer.hot]"},
        BadCase{"section twice", FullDescription() + "[window]\n", "section [window] appears twice"},
        BadCase{"unclosed section", FullWith("[viewer]", "[viewer"), "ends with ']'"},
        BadCase{"no equals sign", FullWith("[viewer]\n", "[viewer]\nbackground #000000\n"), "expected \"key = value\""},
        BadCase{"unknown key", FullWith("[tab]\n", "[tab]\nglow = #000000\n"), "unknown key \"glow\" in [tab]"},
        BadCase{"key of another state", FullWith("[button.focused]\n", "[button.focused]\ntext = #000000\n"),
                "unknown key \"text\" in [button.focused]"},
        BadCase{"entry twice", FullWith("[tab]\n", "[tab]\ntext = #000000\n"), "tab.text is given twice"},
        BadCase{"short colour", FullWith("[tab]\nbackground = #F0F0F0", "[tab]\nbackground = #FFF"),
                "tab.background: a colour is written #RRGGBB"},
        BadCase{"colour without #", FullWith("[tab]\nbackground = #F0F0F0", "[tab]\nbackground = F0F0F0F"), "#RRGGBB"},
        BadCase{"colour not hex", FullWith("[tab]\nbackground = #F0F0F0", "[tab]\nbackground = #F0F0G0"), "#RRGGBB"},
        BadCase{"weight where none is", FullWith("[field]\n", "[field]\nweight = bold\n"), "[field] has no weight"},
        BadCase{"weight value", FullWith("[button]\n", "[button]\nweight = heavy\n"), "normal, bold or 100 .. 900"},
        BadCase{"weight 1000", FullWith("[button]\n", "[button]\nweight = 1000\n"), "normal, bold or 100 .. 900"},
        BadCase{"weight twice", FullWith("[button]\n", "[button]\nweight = bold\nweight = bold\n"), "weight is given twice"},
        BadCase{"empty", "", "has no name"}),
    [](const auto& info) {
      // Replaces every character that is not a letter or digit with '_', since test names must be
      // identifiers: "no name" becomes "no_name".
      std::string name;
      for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Every entry is needed: leaving any one out is refused, and the message names it.
TEST(StyleParse, EveryEntryIsRequired) {
  // Deletes one entry's line at a time and expects exactly the missing-entry message, which also
  // shows that no earlier check fires on an otherwise complete description.
  for (const EntryInfo& info : kEntries) {
    const std::string full = FullDescription();
    const std::string section = "[" + std::string(info.section) + "]\n";
    // Searches from the section's header, so it finds this section's key line and not a line with
    // the same key in an earlier section.
    const auto at = full.find(std::string(info.key) + " = ", full.find(section));
    const std::string without = full.substr(0, at) + full.substr(full.find('\n', at) + 1);
    EXPECT_EQ(ErrorOf(without), EntryName(info.entry) + " is missing");
  }
}

// Compares every pair of entries, so no two share a "section.key" name.
TEST(StyleParse, EntryNamesAreUnique) {
  for (std::size_t i = 0; i < kEntryCount; ++i)
    for (std::size_t j = i + 1; j < kEntryCount; ++j)
      EXPECT_NE(EntryName(kEntries[i].entry), EntryName(kEntries[j].entry));
}

TEST(StyleInflate, RoundTripsAndLoads) {
  const std::string text = FullDescription();
  // Deflate followed by Inflate must give back the exact text, byte for byte.
  EXPECT_EQ(Inflate(Deflate(text)), text);
  EXPECT_EQ(Load(Deflate(text)).name, u"Test Look");
}

std::string InflateError(const std::vector<std::uint8_t>& stream) {
  try {
    Inflate(stream);
  } catch (const StyleError& e) {
    return e.what();
  }
  return "(inflated)";
}

TEST(StyleInflate, RefusesBrokenStreams) {
  const auto good = Deflate(FullDescription());

  EXPECT_EQ(InflateError({}), "the stream is empty");

  auto flipped = good;
  // Flipping a byte in the middle of the compressed data must be reported as corrupt.
  flipped[good.size() / 2] ^= 0x5A;
  EXPECT_NE(InflateError(flipped).find("corrupt"), std::string::npos) << InflateError(flipped);

  auto badChecksum = good;
  // The last byte belongs to the zlib checksum, so this stream unpacks but then fails the
  // checksum.
  badChecksum.back() ^= 0x01;
  EXPECT_NE(InflateError(badChecksum).find("corrupt"), std::string::npos) << InflateError(badChecksum);

  // Drops six bytes, the whole four-byte checksum and part of the data, so inflate runs out of
  // input.
  const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size()) - 6);
  EXPECT_EQ(InflateError(cut), "the stream is cut short");

  auto trailing = good;
  trailing.push_back(0);
  EXPECT_EQ(InflateError(trailing), "bytes follow the end of the stream");

  const std::string text = FullDescription();
  // Uncompressed text has no valid zlib header, so it is reported as corrupt.
  const std::vector<std::uint8_t> plain(text.begin(), text.end());
  EXPECT_NE(InflateError(plain).find("corrupt"), std::string::npos) << InflateError(plain);

  // Much text from a tiny stream: refused before it is all unpacked.
  const auto bomb = Deflate(std::string(kMaxDescriptionSize + 1, ';'));
  // kMaxDescriptionSize + 1 repeated characters compress to a few bytes yet must be refused;
  // exactly kMaxDescriptionSize on the next line is the largest size accepted.
  EXPECT_NE(InflateError(bomb).find("larger than"), std::string::npos) << InflateError(bomb);
  EXPECT_EQ(Inflate(Deflate(std::string(kMaxDescriptionSize, ';'))).size(), kMaxDescriptionSize);
}

struct ContrastCase {
  Rgb a, b;
  double ratio;
};

TEST(Contrast, FollowsTheWcagFormula) {
  // The greys 0x77 and 0x76 give 4.48 and 4.54, one on each side of the 4.5 minimum the collection
  // test uses.
  const ContrastCase cases[] = {
      {{0, 0, 0}, {255, 255, 255}, 21.0},
      {{255, 255, 255}, {0, 0, 0}, 21.0},
      {{0x77, 0x77, 0x77}, {255, 255, 255}, 4.48},  // the grey that just fails on white
      {{0x76, 0x76, 0x76}, {255, 255, 255}, 4.54},
      {{255, 0, 0}, {255, 255, 255}, 4.00},
      {{0, 0, 255}, {255, 255, 255}, 8.59},
      {{0x12, 0x34, 0x56}, {0x12, 0x34, 0x56}, 1.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005);
  EXPECT_NEAR(RelativeLuminance({255, 255, 255}), 1.0, 1e-12);
  // Pure green must give exactly the green weight, 0.7152, since its channel linearises to 1.
  EXPECT_NEAR(RelativeLuminance({0, 255, 0}), 0.7152, 1e-12);
}

}  // namespace
