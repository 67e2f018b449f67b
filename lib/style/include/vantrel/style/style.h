#pragma once
// A look of the program: one colour for every element, state and part that the controls
// paint, the kind of border its buttons and panels get and the weight of their fonts.
// Styles are small text descriptions, stored as zlib streams and loaded with Load.
//
// A description is UTF-8 text of "key = value" lines; blank lines and lines that begin with
// ';' or '#' are left out. Before the first section stand the style's own keys:
//   name = Windows10 Dark      the name the lists show (not "Windows": that is the built-in look)
//   dark = yes | no            dark styles also get a dark title bar
//   border = flat | raised | rounded
// Then one section per element and state, "[button]" for the normal state and
// "[button.hot]" for another, each with its colours as "#RRGGBB" (VANTREL_STYLE_ENTRIES lists
// them all, and every one must be given). [window], [button] and [tab] may also give a font
// "weight": normal, bold or 100 .. 900. Unknown sections and keys are errors, so a misspelt
// entry never goes unnoticed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantrel::style {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Every colour of a style: identifier, the section that holds it ("element" for the normal
// state, "element.state" for the others) and its key there.
#define VANTREL_STYLE_ENTRIES(X)                                   \
  X(WindowBackground, "window", "background")                      \
  X(WindowText, "window", "text")                                  \
  X(PanelBackground, "panel", "background")                        \
  X(PanelText, "panel", "text")                                    \
  X(PanelLight, "panel", "light")                                  \
  X(PanelShadow, "panel", "shadow")                                \
  X(TabBackground, "tab", "background")                            \
  X(TabText, "tab", "text")                                        \
  X(TabBorder, "tab", "border")                                    \
  X(TabHotBackground, "tab.hot", "background")                     \
  X(TabHotText, "tab.hot", "text")                                 \
  X(TabSelectedBackground, "tab.selected", "background")           \
  X(TabSelectedText, "tab.selected", "text")                       \
  X(TabSelectedBorder, "tab.selected", "border")                   \
  X(ButtonBackground, "button", "background")                      \
  X(ButtonText, "button", "text")                                  \
  X(ButtonBorder, "button", "border")                              \
  X(ButtonHotBackground, "button.hot", "background")               \
  X(ButtonHotText, "button.hot", "text")                           \
  X(ButtonHotBorder, "button.hot", "border")                       \
  X(ButtonPressedBackground, "button.pressed", "background")       \
  X(ButtonPressedText, "button.pressed", "text")                   \
  X(ButtonPressedBorder, "button.pressed", "border")               \
  X(ButtonFocusedBorder, "button.focused", "border")               \
  X(FieldBackground, "field", "background")                        \
  X(FieldText, "field", "text")                                    \
  X(FieldBorder, "field", "border")                                \
  X(FieldFocusedBorder, "field.focused", "border")                 \
  X(FieldReadOnlyBackground, "field.readonly", "background")       \
  X(FieldReadOnlyText, "field.readonly", "text")                   \
  X(ListBackground, "list", "background")                          \
  X(ListText, "list", "text")                                      \
  X(ListSelectedBackground, "list.selected", "background")         \
  X(ListSelectedText, "list.selected", "text")                     \
  X(HintBackground, "hint", "background")                          \
  X(HintText, "hint", "text")                                      \
  X(ThumbnailBackground, "thumbnail", "background")                \
  X(ThumbnailText, "thumbnail", "text")                            \
  X(ThumbnailBorder, "thumbnail", "border")                        \
  X(ThumbnailHotBackground, "thumbnail.hot", "background")         \
  X(ThumbnailHotText, "thumbnail.hot", "text")                     \
  X(ThumbnailHotBorder, "thumbnail.hot", "border")                 \
  X(ViewerBackground, "viewer", "background")                      \
  X(ViewerText, "viewer", "text")

enum class Entry : std::uint8_t {
#define VANTREL_STYLE_ENUM(id, section, key) id,
  VANTREL_STYLE_ENTRIES(VANTREL_STYLE_ENUM)
#undef VANTREL_STYLE_ENUM
};

struct EntryInfo {
  Entry entry;
  std::string_view section;
  std::string_view key;
};

inline constexpr EntryInfo kEntries[] = {
#define VANTREL_STYLE_INFO(id, section, key) {Entry::id, section, key},
    VANTREL_STYLE_ENTRIES(VANTREL_STYLE_INFO)
#undef VANTREL_STYLE_INFO
};
inline constexpr std::size_t kEntryCount = std::size(kEntries);

// "button.hot.border": how messages and tests name an entry.
std::string EntryName(Entry entry);

// A text colour and the background it is drawn on: the pairs that must stay readable.
struct TextPair {
  Entry text;
  Entry background;
};
std::span<const TextPair> TextPairs();

enum class Border : std::uint8_t {
  Flat,     // a one-pixel frame in the element's border colour
  Raised,   // a bevel in the panel's light and shadow colours
  Rounded,  // a one-pixel frame with rounded corners
};

// Font weights as GDI takes them (400 normal, 700 bold).
struct Weights {
  int label = 400;   // [window] weight
  int button = 400;  // [button] weight
  int tab = 400;     // [tab] weight
  friend bool operator==(const Weights&, const Weights&) = default;
};

struct Style {
  std::u16string name;
  bool dark = false;
  Border border = Border::Flat;
  Weights weights;
  std::array<Rgb, kEntryCount> colors{};

  Rgb operator[](Entry entry) const { return colors[static_cast<std::size_t>(entry)]; }
};

// A description or stream that cannot become a style; what() says why, in English.
class StyleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a description. Throws StyleError naming the line, or the first entry missing.
Style Parse(std::string_view text);

// Unpacks a zlib stream (at most kMaxDescriptionSize bytes come out). Throws StyleError.
inline constexpr std::size_t kMaxDescriptionSize = 64 * 1024;
std::string Inflate(std::span<const std::uint8_t> stream);

// Inflate, then Parse.
Style Load(std::span<const std::uint8_t> stream);

// WCAG 2 relative luminance (0 black .. 1 white) and contrast ratio (1 .. 21).
double RelativeLuminance(Rgb color);
double ContrastRatio(Rgb a, Rgb b);

}  // namespace vantrel::style
