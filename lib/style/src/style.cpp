/*
 * Turns a style description into a Style and measures how readable its colours are. Inflate
 * unpacks a zlib stream into text of at most kMaxDescriptionSize bytes, Parse reads that text, and
 * Load runs the two in that order. The text starts with the name, dark and border keys, followed
 * by [section] blocks of "key = #RRGGBB" colour lines and optional weights. Parse marks each entry
 * in an array indexed by its Entry value, then refuses the description if any entry is missing.
 * RelativeLuminance and ContrastRatio score the text and background pairs that TextPairs lists.
 */
#include "vantrel/style/style.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "vantrel/text/utf.h"

namespace vantrel::style {
namespace {

// Pairs each text colour with the background it is drawn on; the collection test requires at least
// 4.5:1 contrast for every pair in every style.
constexpr TextPair kTextPairs[] = {
    {Entry::WindowText, Entry::WindowBackground},
    {Entry::PanelText, Entry::PanelBackground},
    {Entry::TabText, Entry::TabBackground},
    {Entry::TabHotText, Entry::TabHotBackground},
    {Entry::TabSelectedText, Entry::TabSelectedBackground},
    {Entry::ButtonText, Entry::ButtonBackground},
    {Entry::ButtonHotText, Entry::ButtonHotBackground},
    {Entry::ButtonPressedText, Entry::ButtonPressedBackground},
    {Entry::FieldText, Entry::FieldBackground},
    {Entry::FieldReadOnlyText, Entry::FieldReadOnlyBackground},
    {Entry::ListText, Entry::ListBackground},
    {Entry::ListSelectedText, Entry::ListSelectedBackground},
    {Entry::HintText, Entry::HintBackground},
    {Entry::ThumbnailText, Entry::ThumbnailBackground},
    {Entry::ThumbnailHotText, Entry::ThumbnailHotBackground},
    {Entry::ViewerText, Entry::ViewerBackground},
};

// Only space, tab and CR count as blank, so CRLF files parse; Parse has already cut each line at
// '\n'.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

[[noreturn]] void Fail(int line, const std::string& message) {
  throw StyleError("line " + std::to_string(line) + ": " + message);
}

// Needs exactly '#' plus six hex digits in either case. Each pair is read in base 16: "#a1B2c3"
// gives a1 = 10*16+1 = 161, then 178 and 195. "#FFF", "F0F0F0F" and "#F0F0G0" all give nullopt.
std::optional<Rgb> ParseColour(std::string_view v) {
  if (v.size() != 7 || v[0] != '#') return std::nullopt;
  std::uint8_t bytes[3];
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    for (char c : v.substr(1 + 2 * i, 2)) {
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    bytes[i] = static_cast<std::uint8_t>(value);
  }
  return Rgb{bytes[0], bytes[1], bytes[2]};
}

std::optional<int> ParseWeight(std::string_view v) {
  if (v == "normal") return 400;
  if (v == "bold") return 700;
  // Accepts only "100" to "900" in whole hundreds: "450" fails on its middle digit and "1000" on
  // its length.
  if (v.size() == 3 && v[1] == '0' && v[2] == '0' && v[0] >= '1' && v[0] <= '9') return (v[0] - '0') * 100;
  return std::nullopt;
}

// Valid sections come only from the entry table: a name is known if at least one entry lists it.
bool KnownSection(std::string_view section) {
  return std::any_of(std::begin(kEntries), std::end(kEntries),
                     [&](const EntryInfo& e) { return e.section == section; });
}

// Only window, button and tab take a weight, and the window's weight is stored as the label
// weight; nullptr means the section has none.
int* WeightOf(Weights& weights, std::string_view section) {
  if (section == "window") return &weights.label;
  if (section == "button") return &weights.button;
  if (section == "tab") return &weights.tab;
  return nullptr;
}

// Folds ASCII letters only and compares any other bytes exactly, so "windows" matches "Windows"
// but a lookalike with an accented letter does not.
bool SameAsciiCaseless(std::string_view a, std::string_view b) {
  const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return up(x) == up(y); });
}

// Compared with the decoded name's size, so the limit counts UTF-16 code units, not bytes.
constexpr std::size_t kMaxNameLength = 64;

}  // namespace

// Looks the entry up by position, so it relies on kEntries[n] describing Entry n; the result is
// "section.key", for example "tab.text".
std::string EntryName(Entry entry) {
  const EntryInfo& info = kEntries[static_cast<std::size_t>(entry)];
  return std::string(info.section) + "." + std::string(info.key);
}

std::span<const TextPair> TextPairs() { return kTextPairs; }

Style Parse(std::string_view text) {
  Style style;
  // One flag per entry, indexed by Entry value; it catches repeated entries and drives the final
  // check for missing ones.
  std::array<bool, kEntryCount> given{};
  std::optional<std::string> section;  // none before the first section
  std::vector<std::string> seenSections;
  bool hasName = false, hasDark = false, hasBorder = false;
  // Sections whose weight has already been set, so a second weight line is refused.
  std::vector<std::string> weightsGiven;

  // Counts every line, blank and comment lines included, so error messages point at the real line
  // in the file.
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // A last line with no '\n' is taken whole; otherwise the newline itself is dropped along with
    // the line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string_view line = Trim(raw);
    // A comment must start the trimmed line; a '#' in a colour value comes after '=' and is never
    // read as a comment.
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;

    if (line.front() == '[') {
      if (line.back() != ']') Fail(number, "a section header ends with ']'");
      // The name is trimmed inside the brackets, so "[ tab ]" means [tab].
      std::string name(Trim(line.substr(1, line.size() - 2)));
      if (!KnownSection(name)) Fail(number, "unknown section [" + name + "]");
      if (std::find(seenSections.begin(), seenSections.end(), name) != seenSections.end())
        Fail(number, "section [" + name + "] appears twice");
      seenSections.push_back(name);
      // This section stays in force for every line until the next header.
      section = std::move(name);
      continue;
    }

    // Splits at the first '='; both the key and the value are trimmed.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) Fail(number, "expected \"key = value\"");
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));

    // Before the first header only name, dark and border are accepted; each may appear once.
    if (!section) {
      if (key == "name") {
        if (hasName) Fail(number, "name is given twice");
        // Decoding is strict, so malformed UTF-8 is refused here and never reaches the name.
        auto decoded = text::DecodeUtf8(value);
        if (!decoded) Fail(number, "the name is not UTF-8");
        if (decoded->empty() || decoded->size() > kMaxNameLength)
          Fail(number, "a name has 1 to " + std::to_string(kMaxNameLength) + " characters");
        if (std::any_of(decoded->begin(), decoded->end(), [](char16_t c) { return c < 0x20; }))
          Fail(number, "the name holds a control character");
        // Checked against the raw UTF-8 bytes of the value, not the decoded text.
        if (SameAsciiCaseless(value, "Windows")) Fail(number, "\"Windows\" is the built-in look's name");
        style.name = std::move(*decoded);
        hasName = true;
      } else if (key == "dark") {
        if (hasDark) Fail(number, "dark is given twice");
        if (value != "yes" && value != "no") Fail(number, "dark is yes or no");
        style.dark = value == "yes";
        hasDark = true;
      } else if (key == "border") {
        if (hasBorder) Fail(number, "border is given twice");
        if (value == "flat") style.border = Border::Flat;
        else if (value == "raised") style.border = Border::Raised;
        else if (value == "rounded") style.border = Border::Rounded;
        else Fail(number, "border is flat, raised or rounded");
        hasBorder = true;
      } else {
        Fail(number, "unknown key \"" + std::string(key) + "\" before the first section");
      }
      continue;
    }

    // Weight lines are handled before the entry lookup and are valid only in sections that
    // WeightOf knows.
    if (key == "weight") {
      int* weight = WeightOf(style.weights, *section);
      if (!weight) Fail(number, "[" + *section + "] has no weight");
      if (std::find(weightsGiven.begin(), weightsGiven.end(), *section) != weightsGiven.end())
        Fail(number, "weight is given twice in [" + *section + "]");
      auto parsed = ParseWeight(value);
      if (!parsed) Fail(number, "a weight is normal, bold or 100 .. 900");
      *weight = *parsed;
      weightsGiven.push_back(*section);
      continue;
    }

    // Matches section and key together, so a key that belongs to another section is still unknown
    // here.
    const auto* info = std::find_if(std::begin(kEntries), std::end(kEntries),
                                    [&](const EntryInfo& e) { return e.section == *section && e.key == key; });
    if (info == std::end(kEntries)) Fail(number, "unknown key \"" + std::string(key) + "\" in [" + *section + "]");
    const auto index = static_cast<std::size_t>(info->entry);
    // The repeat check comes before the colour check, so a repeated line is reported as given
    // twice even if its colour is malformed.
    if (given[index]) Fail(number, EntryName(info->entry) + " is given twice");
    auto colour = ParseColour(value);
    if (!colour) Fail(number, EntryName(info->entry) + ": a colour is written #RRGGBB");
    style.colors[index] = *colour;
    given[index] = true;
  }

  // These checks have no line number. Their order decides the message: an empty text reports the
  // missing name first, then dark, then border, then the first missing entry in table order.
  if (!hasName) throw StyleError("the style has no name");
  if (!hasDark) throw StyleError("the style does not say whether it is dark");
  if (!hasBorder) throw StyleError("the style has no border kind");
  for (const EntryInfo& info : kEntries)
    if (!given[static_cast<std::size_t>(info.entry)]) throw StyleError(EntryName(info.entry) + " is missing");
  return style;
}

// Unpacks in a single inflate call with Z_FINISH. The End guard calls inflateEnd on every exit,
// including each throw.
std::string Inflate(std::span<const std::uint8_t> stream) {
  if (stream.empty()) throw StyleError("the stream is empty");
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw StyleError("zlib could not start");
  struct End {
    z_stream& z;
    ~End() { inflateEnd(&z); }
  } end{z};

  // One byte beyond the limit: if the output fills it, the text is too large, with no need to
  // unpack the rest of the stream.
  std::string out(kMaxDescriptionSize + 1, '\0');
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  const auto tooLarge = [] {
    return StyleError("the description is larger than " + std::to_string(kMaxDescriptionSize) + " bytes");
  };
  if (rc == Z_STREAM_END) {
    // An output of exactly kMaxDescriptionSize + 1 bytes can end the stream and still be refused
    // here.
    if (z.total_out > kMaxDescriptionSize) throw tooLarge();
    // The zlib stream ended but input remains, for example one extra zero byte after it.
    if (z.avail_in != 0) throw StyleError("bytes follow the end of the stream");
    out.resize(z.total_out);
    return out;
  }
  // Covers a bad header, corrupted data and a checksum mismatch; z.msg may be null, in which case
  // no detail is added.
  if (rc == Z_DATA_ERROR) throw StyleError(std::string("the stream is corrupt") + (z.msg ? std::string(": ") + z.msg : ""));
  // No room left for output means the text went past the limit. Every other outcome is reported as
  // a stream that ended too early.
  if (rc == Z_BUF_ERROR && z.avail_out == 0) throw tooLarge();
  throw StyleError("the stream is cut short");
}

Style Load(std::span<const std::uint8_t> stream) { return Parse(Inflate(stream)); }

// Linearises each 0..255 channel with the sRGB curve and then weights them, so white gives 1.0 and
// pure green gives 0.7152.
double RelativeLuminance(Rgb color) {
  const auto channel = [](std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.r) + 0.7152 * channel(color.g) + 0.0722 * channel(color.b);
}

// The lighter luminance always goes on top, so the order of the arguments does not matter. The
// +0.05 keeps black finite: black on white is 1.05/0.05 = 21.
double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace vantrel::style
