/*
 * Computes the settings file's load and save in memory. Both build a MemIniStore over the bytes
 * for the four SETUP keys, then hand its written lines, as views kept in a scratch arena, to the
 * slot-text entries: load reads the 60 texts from them, save writes the 60 texts over them. Each
 * encodes the file once, and a SettingsError becomes the result's error.
 */
#include "vantrel/settings/settings_file.h"

#include <algorithm>

#include "lines.h"
#include "vantrel/settings/errors.h"
#include "vantrel/settings/ini_store.h"
#include "vantrel/settings/slot_text.h"

namespace vantrel::settings {

namespace {

constexpr std::u16string_view kLeft = u"Form1_Left";
constexpr std::u16string_view kTop = u"Form1_Top";
constexpr std::u16string_view kStyle = u"style_name";
constexpr std::u16string_view kImageKind = u"image_kind_ItemIndex";

}  // namespace

const std::array<std::u16string_view, kSlotCount>& SlotKeys() {
  static const std::array<std::u16string, kSlotCount> names = [] {
    std::array<std::u16string, kSlotCount> n;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
      // Slots 0-29 get list keys and 30-59 data keys, numbered 1-30 in two digits: i = 31 gives
      // row 2, so data_Edit02.
      const std::size_t row = i % 30 + 1;
      n[i] = (i < 30 ? u"list_Edit" : u"data_Edit");
      n[i] += static_cast<char16_t>(u'0' + row / 10);
      n[i] += static_cast<char16_t>(u'0' + row % 10);
    }
    return n;
  }();
  // The views point into the static names above, which outlive every caller.
  static const std::array<std::u16string_view, kSlotCount> views = [] {
    std::array<std::u16string_view, kSlotCount> v;
    for (std::size_t i = 0; i < kSlotCount; ++i) v[i] = names[i];
    return v;
  }();
  return views;
}

// One read of the file stands for the original's 61: the 60 readers run on
// the lines of the write-back, which is what they would have read from disk.
LoadResult LoadSettings(std::optional<std::string_view> file_bytes, std::int32_t current_left) {
  LoadResult r;
  r.values.form1_left = current_left;
  try {
    const MemIniStore store(file_bytes);
    // Form1_Left falls back to the caller's current left edge; the other keys have fixed defaults.
    r.values.form1_left = store.ReadInteger(kSetupSection, kLeft, current_left);
    r.values.form1_top = store.ReadInteger(kSetupSection, kTop, 15);
    r.values.style_name = store.ReadString(kSetupSection, kStyle, u"Windows");
    r.values.image_kind_item_index = store.ReadInteger(kSetupSection, kImageKind, 0);
    detail::Arena scratch;
    const auto written = store.UpdateViews(scratch);
    r.write_back = detail::EncodeLines(written);
    // Reading the write-back's lines instead of the file's gives the texts that a re-read after
    // the write-back would give.
    auto texts = detail::ReadEntries(written, SlotKeys());
    std::move(texts.begin(), texts.end(), r.values.slot_texts.begin());
  } catch (const SettingsError& e) {
    // Drops any values read before the failure, so the caller gets the defaults and an empty
    // write_back.
    r = LoadResult{};
    r.values.form1_left = current_left;
    r.error = e.Message();
  }
  return r;
}

// The 61 rewrites chained in memory: each step gets the lines the previous
// one would have written, kept as UTF-16; the file is encoded once.
SaveResult SaveSettings(std::optional<std::string_view> file_bytes, const SettingsValues& values) {
  SaveResult r;
  try {
    MemIniStore store(file_bytes);
    store.WriteInteger(kSetupSection, kLeft, values.form1_left);
    store.WriteInteger(kSetupSection, kTop, values.form1_top);
    store.WriteString(kSetupSection, kStyle, values.style_name);
    store.WriteInteger(kSetupSection, kImageKind, values.image_kind_item_index);
    detail::Arena scratch;
    // scratch keeps the store's lines and the new entry lines alive until EncodeLines has copied
    // them.
    r.file_bytes =
        detail::EncodeLines(detail::WriteEntries(store.UpdateViews(scratch), SlotKeys(), values.slot_texts, scratch));
  } catch (const SettingsError& e) {
    r.error = e.Message();
  }
  return r;
}

}  // namespace vantrel::settings
