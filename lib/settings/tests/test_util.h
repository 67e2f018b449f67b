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

// The entry writer and reader line by line, as the original runs them.
inline Lines ReferenceWrite(const Lines& lines, std::u16string_view key, std::u16string_view text) {
  const auto prefix = EntryPrefix(key);
  Lines entry = SplitLines(text);
  if (entry.empty()) entry.emplace_back();
  entry[0] = std::u16string(key) + u"=..=" + entry[0];
  for (std::size_t i = 1; i < entry.size(); ++i) entry[i] = DefuseEntryStart(entry[i]);
  Lines out;
  bool skipping = false, written = false;
  for (const auto& l : lines) {
    if (skipping) {
      if (PassesEntryStartTest(l, kWriterBound)) {
        out.insert(out.end(), entry.begin(), entry.end());
        out.push_back(l);
        written = true;
        skipping = false;
      }
    } else if (BeginsEntryOf(l, prefix)) {
      skipping = true;
    } else {
      out.push_back(l);
    }
  }
  if (!written) {
    if (!out.empty() && !vantrel::text::TrimControlAndBlank(out.back()).empty()) out.emplace_back();
    out.insert(out.end(), entry.begin(), entry.end());
  }
  return out;
}

inline std::u16string ReferenceRead(const Lines& lines, std::u16string_view key) {
  const auto prefix = EntryPrefix(key);
  std::u16string value;
  bool in_entry = false;
  for (const auto& l : lines) {
    if (in_entry) {
      if (PassesEntryStartTest(l, kReaderBound)) break;
      if (!value.empty()) value += u"\r\n";
      value += l;
    } else if (BeginsEntryOf(l, prefix)) {
      value = l.substr(prefix.size());
      in_entry = true;
    }
  }
  return std::u16string(vantrel::text::TrimRightControlAndBlank(value));
}

}  // namespace vantrel::settings::testing
