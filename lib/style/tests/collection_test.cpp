// The style collection as the build compresses it for the program: every stream loads, the
// names are unique and the text is readable in every style and state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "vantrel/style/style.h"
#include "vantrel/text/utf.h"

using namespace vantrel::style;
namespace fs = std::filesystem;

namespace {

struct Loaded {
  std::map<std::string, Style> styles;   // by file name
  std::map<std::string, std::string> failures;
};

const Loaded& Collection() {
  static const Loaded loaded = [] {
    Loaded result;
    for (const auto& file : fs::directory_iterator(VANTREL_STYLE_STREAM_DIR)) {
      if (file.path().extension() != ".z") continue;
      std::ifstream in(file.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
      const std::string name = file.path().filename().string();
      try {
        result.styles.emplace(name, Load(bytes));
      } catch (const StyleError& e) {
        result.failures.emplace(name, e.what());
      }
    }
    return result;
  }();
  return loaded;
}

std::string Utf8(const std::u16string& s) { return vantrel::text::EncodeUtf8(s); }

TEST(Collection, EveryStreamLoads) {
  for (const auto& [file, error] : Collection().failures) ADD_FAILURE() << file << ": " << error;
  // 81 styles beside the built-in "Windows".
  EXPECT_EQ(Collection().styles.size() + Collection().failures.size(), 81u);
}

TEST(Collection, NamesAreUniqueWithoutRegardToCase) {
  std::map<std::string, std::string> seen;  // upper-cased name -> file
  for (const auto& [file, style] : Collection().styles) {
    std::string key = Utf8(style.name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    auto [it, fresh] = seen.emplace(key, file);
    EXPECT_TRUE(fresh) << file << " and " << it->second << " are both \"" << Utf8(style.name) << "\"";
  }
}

TEST(Collection, HoldsTheLooksTheProgramMayChooseAtStart) {
  for (const char16_t* name : {u"Windows10", u"Windows10 Dark"}) {
    EXPECT_TRUE(std::any_of(Collection().styles.begin(), Collection().styles.end(),
                            [&](const auto& entry) { return entry.second.name == name; }))
        << Utf8(name);
  }
}

TEST(Collection, TextIsReadableInEveryStyleAndState) {
  for (const auto& [file, style] : Collection().styles) {
    for (const TextPair& pair : TextPairs()) {
      const double ratio = ContrastRatio(style[pair.text], style[pair.background]);
      EXPECT_GE(ratio, 4.5) << Utf8(style.name) << ": " << EntryName(pair.text) << " on "
                            << EntryName(pair.background) << " is " << ratio << ":1";
    }
  }
}

// Dark styles get a dark title bar and the dark look checks: their window must be dark.
TEST(Collection, DarkStylesAreDark) {
  for (const auto& [file, style] : Collection().styles) {
    const double window = RelativeLuminance(style[Entry::WindowBackground]);
    if (style.dark)
      EXPECT_LT(window, 0.1) << Utf8(style.name);
    else
      EXPECT_GT(window, 0.4) << Utf8(style.name);
  }
}

}  // namespace
