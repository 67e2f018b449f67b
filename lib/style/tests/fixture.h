#pragma once
// A complete description built from the entry table, for tests that change one thing in it.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/style/style.h"

namespace vantrel::style::testing {

// Header lines, then every section with its entries; "#101010" text on "#F0F0F0" elsewhere.
inline std::string FullDescription(const std::string& header = "name = Test Look\ndark = no\nborder = flat\n") {
  std::string text = header;
  std::string_view section;
  for (const EntryInfo& info : kEntries) {
    if (info.section != section) {
      section = info.section;
      text += "\n[" + std::string(section) + "]\n";
    }
    text += std::string(info.key) + " = " + (info.key == "text" ? "#101010" : "#F0F0F0") + "\n";
  }
  return text;
}

inline std::vector<std::uint8_t> Deflate(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::vector<std::uint8_t> out(size);
  compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 9);
  out.resize(size);
  return out;
}

}  // namespace vantrel::style::testing
