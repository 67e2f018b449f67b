#pragma once
// The settings file done the slow, plain way, for differential tests: the store, the
// entry writer and reader, the line splitting and the file's bytes, each written from
// the file's rules alone. Nothing here calls into lib/settings, so a fault in one of its
// helpers cannot hide by showing on both sides. Only the platform's parts come from
// lib/text: UTF-8 conversion and upper-casing (CharUpperBuffW on Windows).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/text/case.h"
#include "vantrel/text/utf.h"

namespace vantrel::settings::reference {

using Text = std::u16string;
using LineList = std::vector<Text>;

inline constexpr std::size_t kWriterBound = 49;
inline constexpr std::size_t kReaderBound = 39;

// "Not valid UTF-8": the load or save ends with the encoding error.
struct BadBytes {};

inline bool Low(char16_t c) { return c <= 32; }

inline Text Trim(const Text& s) {
  std::size_t from = 0, to = s.size();
  while (from < to && Low(s[from])) ++from;
  while (to > from && Low(s[to - 1])) --to;
  return s.substr(from, to - from);
}

inline Text TrimEnd(const Text& s) {
  std::size_t to = s.size();
  while (to > 0 && Low(s[to - 1])) --to;
  return s.substr(0, to);
}

inline Text TrimStart(const Text& s) {
  std::size_t from = 0;
  while (from < s.size() && Low(s[from])) ++from;
  return s.substr(from);
}

inline bool Blank(const Text& s) { return Trim(s).empty(); }

inline Text Upper(const Text& s) { return text::Upper(s); }

inline bool StartsWith(const Text& s, const Text& head) { return s.compare(0, head.size(), head) == 0; }

// A line ends at CR LF, a lone CR or a lone LF; a break at the very end adds no line.
inline LineList Split(const Text& s) {
  LineList lines;
  Text line;
  bool open = false;  // characters since the last break
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\r' || s[i] == u'\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
    } else {
      line += s[i];
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

// The lines of a file (nullopt: no file): the BOM skipped, the rest UTF-8.
inline LineList Read(const std::optional<std::string>& file) {
  if (!file) return {};
  std::string_view bytes = *file;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const auto decoded = text::DecodeUtf8(bytes);
  if (!decoded) throw BadBytes{};
  return Split(*decoded);
}

// The file written from lines: the BOM, then each line and CR LF.
inline std::string Write(const LineList& lines) {
  std::string out = "\xEF\xBB\xBF";
  for (const auto& l : lines) out += text::EncodeUtf8(l) + "\r\n";
  return out;
}

// Where the line's first "=..=" begins (from 1) when the line is the first line of some
// entry under this bound; 0 when it is not.
inline std::size_t EntryStartAt(const Text& line, std::size_t bound) {
  const auto at = Upper(line).find(u"=..=");
  if (at == Text::npos || at + 1 > bound) return 0;
  const Text key = Trim(line.substr(0, at));
  return !key.empty() && key.find(u' ') == Text::npos ? at + 1 : 0;
}

inline bool EntryStart(const Text& line, std::size_t bound) { return EntryStartAt(line, bound) != 0; }

// A further line of a text that would begin an entry gets a blank behind the "=" of its
// first separator, until it no longer does.
inline Text Defused(Text line) {
  while (EntryStart(line, kWriterBound)) line.insert(Upper(line).find(u"=..=") + 1, 1, u' ');
  return line;
}

inline LineList EntryLines(const Text& key, const Text& text) {
  LineList lines = Split(text);
  if (lines.empty()) return {key + u"=..="};
  lines[0] = key + u"=..=" + lines[0];
  for (std::size_t i = 1; i < lines.size(); ++i) lines[i] = Defused(lines[i]);
  return lines;
}

inline LineList WriteEntry(const LineList& lines, const Text& key, const Text& text) {
  const Text prefix = Upper(key) + u"=..=";
  const LineList entry = EntryLines(key, text);
  LineList out;
  bool skipping = false, written = false;
  for (const auto& l : lines) {
    if (skipping) {
      if (!EntryStart(l, kWriterBound)) continue;
      out.insert(out.end(), entry.begin(), entry.end());
      out.push_back(l);
      written = true;
      skipping = false;
    } else if (StartsWith(Upper(l), prefix)) {
      skipping = true;
    } else {
      out.push_back(l);
    }
  }
  if (!written) {
    if (!out.empty() && !Blank(out.back())) out.emplace_back();
    out.insert(out.end(), entry.begin(), entry.end());
  }
  return out;
}

inline Text ReadEntry(const LineList& lines, const Text& key) {
  const Text prefix = Upper(key) + u"=..=";
  Text value;
  bool in_entry = false;
  for (const auto& l : lines) {
    if (in_entry) {
      if (EntryStart(l, kReaderBound)) break;
      if (!value.empty()) value += u"\r\n";
      value += l;
    } else if (StartsWith(Upper(l), prefix)) {
      value = l.substr(prefix.size());
      in_entry = true;
    }
  }
  return TrimEnd(value);
}

inline const std::vector<Text>& Slots() {
  static const std::vector<Text> keys = [] {
    std::vector<Text> k;
    for (const char16_t* page : {u"list_Edit", u"data_Edit"})
      for (int row = 1; row <= 30; ++row)
        k.push_back(page + Text(1, char16_t(u'0' + row / 10)) + Text(1, char16_t(u'0' + row % 10)));
    return k;
  }();
  return keys;
}

inline bool BeginsSomeSlotsEntry(const Text& line) {
  for (const auto& key : Slots())
    if (StartsWith(Upper(line), Upper(key) + u"=..=")) return true;
  return false;
}

// Signed decimal, or hexadecimal behind "$", "0x" or "0X" (a 32-bit pattern).
inline std::optional<std::int32_t> Integer(const Text& s) {
  std::size_t i = 0;
  bool minus = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) minus = s[i++] == u'-';
  int base = 10;
  if (s.compare(i, 1, u"$") == 0) {
    base = 16;
    i += 1;
  } else if (s.compare(i, 2, u"0x") == 0 || s.compare(i, 2, u"0X") == 0) {
    base = 16;
    i += 2;
  }
  if (i == s.size()) return std::nullopt;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    int d = -1;
    if (s[i] >= u'0' && s[i] <= u'9') d = s[i] - u'0';
    if (base == 16 && s[i] >= u'a' && s[i] <= u'f') d = s[i] - u'a' + 10;
    if (base == 16 && s[i] >= u'A' && s[i] <= u'F') d = s[i] - u'A' + 10;
    if (d < 0) return std::nullopt;
    v = v * base + d;
    if (v > 0xFFFFFFFFll) return std::nullopt;
  }
  if (base == 10) {
    if (minus ? v > 0x80000000ll : v > 0x7FFFFFFFll) return std::nullopt;
    return static_cast<std::int32_t>(minus ? -v : v);
  }
  const auto bits = static_cast<std::uint32_t>(v);
  return static_cast<std::int32_t>(minus ? 0u - bits : bits);
}

// The INI store. Its own addition to the plain rules: from the first line of a section
// that, in the store's form, begins a slot's entry, every line to the end of the file is
// kept as written, except blank lines that run up to a line passing the reader's test or
// to the end of the file, and except that a line passing the writer's test but not the
// reader's is defused. New keys and sections go before those lines.
class Store {
 public:
  explicit Store(const std::optional<std::string>& file) {
    const LineList lines = Read(file);
    Section* current = nullptr;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
      const Text t = Trim(lines[i]);
      if (t.empty() || t[0] == u';') continue;
      if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') {
        const Text name = Trim(t.substr(1, t.size() - 2));
        current = Find(name) ? nullptr : &sections_.emplace_back(Section{name, {}, {}});
        continue;
      }
      if (!current) continue;
      Line l;
      const auto eq = t.find(u'=');
      if (eq == Text::npos) {
        l.name = t;
      } else {
        l.name = TrimEnd(t.substr(0, eq));
        l.value = TrimStart(t.substr(eq + 1));
        l.has_value = true;
      }
      if (BeginsSomeSlotsEntry(l.Form())) break;
      current->lines.push_back(l);
    }
    if (i == lines.size()) return;
    LineList blanks;
    current->kept.push_back(lines[i]);
    for (++i; i < lines.size(); ++i) {
      const Text& l = lines[i];
      if (Blank(l)) {
        blanks.push_back(l);
        continue;
      }
      if (!EntryStart(l, kReaderBound)) current->kept.insert(current->kept.end(), blanks.begin(), blanks.end());
      blanks.clear();
      current->kept.push_back(EntryStart(l, kReaderBound) ? l : Defused(l));
    }
  }

  Text ReadString(const Text& section, const Text& key, const Text& fallback) const {
    const Section* s = Find(section);
    if (!s) return fallback;
    for (const auto& l : s->lines)
      if (Upper(l.name) == Upper(key)) return l.has_value ? l.value : fallback;
    return fallback;
  }

  std::int32_t ReadInteger(const Text& section, const Text& key, std::int32_t fallback) const {
    return Integer(ReadString(section, key, u"")).value_or(fallback);
  }

  void WriteString(const Text& section, const Text& key, const Text& value) {
    Section* s = Find(section);
    if (!s) {
      auto at = sections_.end();
      if (!sections_.empty() && !sections_.back().kept.empty()) --at;
      s = &*sections_.insert(at, Section{section, {}, {}});
    }
    for (auto& l : s->lines) {
      if (Upper(l.name) != Upper(key)) continue;
      l.value = value;
      l.has_value = true;
      return;
    }
    s->lines.push_back(Line{key, value, true});
  }

  void WriteInteger(const Text& section, const Text& key, std::int32_t value) {
    const auto digits = std::to_string(value);
    WriteString(section, key, Text(digits.begin(), digits.end()));
  }

  std::string UpdateFile() const {
    LineList out;
    for (const auto& s : sections_) {
      out.push_back(u"[" + s.name + u"]");
      for (const auto& l : s.lines) out.push_back(l.Form());
      out.insert(out.end(), s.kept.begin(), s.kept.end());
      out.emplace_back();
    }
    return Write(out);
  }

 private:
  struct Line {
    Text name, value;
    bool has_value = false;
    Text Form() const { return has_value ? name + u"=" + value : name; }
  };
  struct Section {
    Text name;
    std::vector<Line> lines;
    LineList kept;  // from the first entry on, as written
  };

  Section* Find(const Text& name) {
    for (auto& s : sections_)
      if (Upper(s.name) == Upper(name)) return &s;
    return nullptr;
  }
  const Section* Find(const Text& name) const { return const_cast<Store*>(this)->Find(name); }

  std::vector<Section> sections_;
};

}  // namespace vantrel::settings::reference
