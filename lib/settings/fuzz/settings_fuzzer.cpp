// The read path (store and entry reader) and the save path on arbitrary file
// bytes. After a save, a load must give every slot its text back as the
// reader returns texts, no other slot may change, and a second save/load
// cycle must write the same bytes as the first.
#include <cstdio>
#include <cstdlib>

#include "../tests/reference.h"
#include "fuzz_input.h"
#include "vantrel/settings/slot_text.h"
#include "vantrel/text/utf.h"

using namespace vantrel::settings;

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "settings fuzzer: %s\n", what);
  std::abort();
}

// What a text is once saved and loaded: lone surrogates as U+FFFD, lines split
// at any break, further lines defused, leading empty lines and trailing codes
// <= 32 gone, CR LF between lines.
std::u16string Expected(std::u16string_view text) {
  std::u16string clean(text);
  for (std::size_t i = 0; i < clean.size(); ++i) {
    const char16_t c = clean[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < clean.size() && clean[i + 1] >= 0xDC00 && clean[i + 1] <= 0xDFFF) ++i;
    else if (c >= 0xD800 && c <= 0xDFFF) clean[i] = 0xFFFD;
  }
  // From the rules, not the library's helpers, which the save and load use.
  namespace ref = vantrel::settings::reference;
  const auto lines = ref::Split(clean);
  std::u16string value;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!value.empty()) value += u"\r\n";
    value += i == 0 ? lines[i] : ref::Defused(lines[i]);
  }
  return ref::TrimEnd(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto in = fuzz::Split(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::optional<std::string_view> file =
      in.file ? std::optional<std::string_view>(*in.file) : std::nullopt;

  const auto load = LoadSettings(file, 1);
  const auto save = SaveSettings(file, in.values);
  Check(load.error.has_value() == save.error.has_value(), "load and save disagree on the file");
  if (save.error) {
    Check(file && !vantrel::text::DecodeUtf8(file->starts_with("\xEF\xBB\xBF") ? file->substr(3) : *file),
          "an error for valid UTF-8");
    return 0;
  }

  const auto first = LoadSettings(save.file_bytes, 1);
  Check(!first.error, "a saved file does not load");
  for (std::size_t i = 0; i < kSlotCount; ++i)
    Check(first.values.slot_texts[i] == Expected(in.values.slot_texts[i]), "a slot text did not come back");
  Check(first.values.form1_left == in.values.form1_left, "Form1_Left");
  Check(first.values.form1_top == in.values.form1_top, "Form1_Top");
  Check(first.values.image_kind_item_index == in.values.image_kind_item_index, "image_kind_ItemIndex");
  Check(first.values.style_name == in.values.style_name, "style_name");

  const auto resaved = SaveSettings(first.write_back, first.values);
  const auto second = LoadSettings(resaved.file_bytes, 1);
  Check(!resaved.error && !second.error, "a second cycle fails");
  Check(second.values.slot_texts == first.values.slot_texts, "texts change in a second cycle");
  const auto third = SaveSettings(second.write_back, second.values);
  Check(third.file_bytes == resaved.file_bytes, "the file changes from save to save");
  return 0;
}
