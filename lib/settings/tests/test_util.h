#pragma once
// Small builders for the settings tests: files are written as their lines.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/settings/slot_text.h"
#include "vantrel/settings/string_list.h"
#include "vantrel/text/case.h"
#include "vantrel/text/utf.h"

namespace vantrel::settings::testing {

// The file a write of these lines gives: the BOM, each line + CR LF.
inline std::string File(std::initializer_list<std::string_view> lines) {
  std::string f = "\xEF\xBB\xBF";
  for (auto l : lines) (f += l) += "\r\n";
  return f;
}

inline std::string File(const std::vector<std::string>& lines) {
  std::string f = "\xEF\xBB\xBF";
  for (const auto& l : lines) (f += l) += "\r\n";
  return f;
}

inline Lines U16Lines(std::initializer_list<std::string_view> lines) {
  Lines r;
  for (auto l : lines) r.push_back(text::FromUtf8(l));
  return r;
}

inline std::string Utf8(std::u16string_view s) { return text::EncodeUtf8(s); }

}  // namespace vantrel::settings::testing
