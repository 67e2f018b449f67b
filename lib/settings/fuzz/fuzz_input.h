#pragma once
// How a fuzz input splits into a settings file and the values of a save; the
// seed generator writes inputs of the same form.
//   byte 0: bit 0 set = no file; the other bits pick the window's numbers
//   then the file's bytes, up to the first "\0\0"
//   then up to 60 slot texts separated by "\0": valid UTF-8 is decoded; a text
//   starting with "\x01" is raw UTF-16LE (lone surrogates reach the save);
//   anything else is taken byte by byte
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vantrel/settings/settings_file.h"
#include "vantrel/text/utf.h"

namespace vantrel::settings::fuzz {

struct Input {
  std::optional<std::string> file;
  SettingsValues values;
};

inline std::u16string TextOf(std::string_view piece) {
  if (piece.starts_with('\x01')) {
    std::u16string t;
    for (std::size_t i = 1; i + 1 < piece.size(); i += 2)
      t += static_cast<char16_t>(static_cast<unsigned char>(piece[i]) | static_cast<unsigned char>(piece[i + 1]) << 8);
    return t;
  }
  if (auto t = text::DecodeUtf8(piece)) return *t;
  return std::u16string(piece.begin(), piece.end());
}

inline Input Split(std::string_view data) {
  Input in;
  const unsigned flags = data.empty() ? 0 : static_cast<unsigned char>(data[0]);
  if (!data.empty()) data.remove_prefix(1);
  const auto end = data.find(std::string_view("\0\0", 2));
  const auto file = data.substr(0, end);
  if (!(flags & 1)) in.file = std::string(file);
  data = end == std::string_view::npos ? std::string_view() : data.substr(end + 2);
  static const std::int32_t numbers[] = {0, 756, -5000, INT32_MIN, INT32_MAX, 15, -1, 7};
  in.values.form1_left = numbers[(flags >> 1) & 7];
  in.values.form1_top = numbers[(flags >> 4) & 7];
  in.values.image_kind_item_index = (flags >> 7) ? -1 : 2;
  in.values.style_name = (flags >> 7) ? u"Windows10 Dark" : u"Windows10";
  for (std::size_t slot = 0; slot < kSlotCount && !data.empty(); ++slot) {
    const auto cut = data.find('\0');
    in.values.slot_texts[slot] = TextOf(data.substr(0, cut));
    data = cut == std::string_view::npos ? std::string_view() : data.substr(cut + 1);
  }
  return in;
}

}  // namespace vantrel::settings::fuzz
