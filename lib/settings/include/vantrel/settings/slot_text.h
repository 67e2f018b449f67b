#pragma once
// The slot-text entries: one entry per slot behind the keys of "SETUP", its
// first line the key, "=..=" and the text's first line, then the further lines.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/settings/string_list.h"

namespace vantrel::settings {

inline constexpr std::u16string_view kEntrySeparator = u"=..=";
inline constexpr std::size_t kWriterBound = 49;
inline constexpr std::size_t kReaderBound = 39;

// Whether a line is the first line of some entry: its first "=..=" begins at
// character position p <= bound (counted from 1) behind a key part that,
// trimmed of codes <= 32, is not empty and holds no blank.
bool PassesEntryStartTest(std::u16string_view line, std::size_t bound);

// Whether a line begins the entry of key: its upper-cased form starts with the
// upper-cased key followed by "=..=".
bool BeginsEntryOf(std::u16string_view line, std::u16string_view upper_prefix);
std::u16string EntryPrefix(std::u16string_view key);  // upper-cased key + "=..="

// The format has no escape, so a further line of a text that would pass the
// writer's entry-start test is changed to fail it: a blank goes behind the "="
// that opens its first "=..=", until the test fails ("a=..=b" -> "a= ..=b").
// A changed line fails the test for good, so saves and loads leave it as is.
std::u16string DefuseEntryStart(std::u16string line);

// The writer on a file's lines (no file: no lines): the lines it writes back.
Lines WriteSlotText(Lines lines, std::u16string_view key, std::u16string_view text);
std::u16string ReadSlotText(const Lines& lines, std::u16string_view key);

// The writer once per key in order, each call on the lines that the call
// before wrote, and the reader once per key on the same lines. No key may be
// another key followed by "=..=" (no line could begin the entries of both).
// Each writer call costs the number of lines plus the entry it writes.
Lines WriteSlotTexts(Lines lines, std::span<const std::u16string_view> keys, std::span<const std::u16string> texts);
std::vector<std::u16string> ReadSlotTexts(const Lines& lines, std::span<const std::u16string_view> keys);

// The same on file bytes (nullopt: no file). Throw EncodingError.
std::string WriteSlotTextFile(std::optional<std::string_view> file_bytes, std::u16string_view key,
                              std::u16string_view text);
std::u16string ReadSlotTextFile(std::optional<std::string_view> file_bytes, std::u16string_view key);

}  // namespace vantrel::settings
