#include "vantrel/settings/ini_store.h"

#include <algorithm>
#include <limits>

#include "lines.h"
#include "vantrel/settings/settings_file.h"
#include "vantrel/settings/slot_text.h"
#include "vantrel/text/case.h"

namespace vantrel::settings {

namespace {

// Whether the store would write this line (in its own form) as the first
// line of a slot's entry.
bool BeginsSlotEntry(std::u16string_view line) {
  static const detail::KeyMatcher slots(SlotKeys());
  return slots.Match(line) != detail::kNoKey;
}

}  // namespace

MemIniStore::MemIniStore() : arena_(std::make_unique<detail::Arena>()) {}

MemIniStore::MemIniStore(std::optional<std::string_view> file_bytes) : MemIniStore() {
  Parse(detail::DecodeLines(file_bytes, *arena_));
}

MemIniStore::MemIniStore(const Lines& file_lines) : MemIniStore() {
  detail::Views views;
  for (const auto& l : file_lines) views.push_back(arena_->Keep(l));
  Parse(std::move(views));
}

MemIniStore::MemIniStore(MemIniStore&&) noexcept = default;
MemIniStore& MemIniStore::operator=(MemIniStore&&) noexcept = default;
MemIniStore::~MemIniStore() = default;

// The slot-text entries stand behind the keys of the section, and the store
// must hand them back as the entry writer wrote them: from the first line
// that is (in the store's own form) a slot entry's first line to the end of
// the file, every line is kept raw, headers, comments and empty lines
// included. Only blank lines that run up to a line passing the reader's
// entry-start test, or up to the end of the file, are dropped: the reader
// trims them off the entry above, and this is how the store's own empty line
// at the end of the section moves behind the last entry instead of piling up.
// A line that passes the writer's test but not the reader's is read as text
// by the reader yet taken for an entry by the writer, which would leave it
// behind at every save; it is defused like any such line of a slot text.
void MemIniStore::Parse(std::vector<std::u16string_view> file_lines) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::size_t current = kNone;
  std::vector<std::u16string_view>* raw = nullptr;
  std::size_t pending_blanks = 0;
  for (std::size_t i = 0; i < file_lines.size(); ++i) {
    auto& line = file_lines[i];
    if (raw) {
      if (detail::IsBlank(line)) {
        ++pending_blanks;
        continue;
      }
      const std::size_t p = detail::EntryStart(line, kWriterBound);
      if (p == 0 || p > kReaderBound) {
        raw->insert(raw->end(), file_lines.begin() + static_cast<std::ptrdiff_t>(i - pending_blanks),
                    file_lines.begin() + static_cast<std::ptrdiff_t>(i));
        if (p) line = arena_->Keep(DefuseEntryStart(std::u16string(line)));
      }
      raw->push_back(line);
      pending_blanks = 0;
      continue;
    }
    const auto t = text::TrimControlAndBlank(line);
    if (t.empty() || t.front() == u';') continue;
    if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') {
      const auto name = text::TrimControlAndBlank(t.substr(1, t.size() - 2));
      auto upper = text::Upper(name);
      if (FindSection(upper) < sections_.size()) {
        current = kNone;  // a duplicate: its lines are skipped up to the next header
      } else {
        current = sections_.size();
        InsertSection(current, Section{std::u16string(name), std::move(upper), {}, {}});
      }
      continue;
    }
    if (current == kNone) continue;
    Line l;
    const auto eq = t.find(u'=');
    if (eq == std::u16string_view::npos) {
      l.name = t;
    } else {
      l.name = text::TrimRightControlAndBlank(t.substr(0, eq));
      l.value = text::TrimLeftControlAndBlank(t.substr(eq + 1));
      l.has_value = true;
    }
    if (BeginsSlotEntry(l.has_value ? l.name + u'=' + l.value : l.name)) {
      raw = &sections_[current].raw;
      raw->push_back(line);
      continue;
    }
    l.upper = text::Upper(l.name);
    sections_[current].lines.push_back(std::move(l));
  }
}

std::size_t MemIniStore::FindSection(const std::u16string& upper) const {
  const auto it = index_.find(upper);
  return it == index_.end() ? sections_.size() : it->second;
}

void MemIniStore::InsertSection(std::size_t at, Section s) {
  sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(at), std::move(s));
  for (std::size_t i = at; i < sections_.size(); ++i) index_[sections_[i].upper] = i;
}

std::u16string MemIniStore::ReadString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view default_value) const {
  if (const std::size_t at = FindSection(text::Upper(section)); at < sections_.size()) {
    const auto upper = text::Upper(key);
    for (const auto& l : sections_[at].lines)
      if (l.upper == upper) return l.has_value ? l.value : std::u16string(default_value);
  }
  return std::u16string(default_value);
}

std::int32_t MemIniStore::ReadInteger(std::u16string_view section, std::u16string_view key,
                                      std::int32_t default_value) const {
  return ParseInteger(ReadString(section, key, u"")).value_or(default_value);
}

// New sections and new keys never go behind a slot entry's lines, where the
// entry writer and reader would take them for lines of that entry: a new key
// goes before the section's raw lines, a new section before the section that
// holds them (there is at most one, the last).
void MemIniStore::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  auto upper_section = text::Upper(section);
  std::size_t at = FindSection(upper_section);
  if (at == sections_.size()) {
    if (!sections_.empty() && !sections_.back().raw.empty()) --at;
    InsertSection(at, Section{detail::WithoutLoneSurrogates(section), std::move(upper_section), {}, {}});
  }
  Section& s = sections_[at];
  const auto clean_value = detail::WithoutLoneSurrogates(value);
  const auto upper = text::Upper(key);
  for (auto& l : s.lines) {
    if (l.upper != upper) continue;
    l.value = clean_value;
    l.has_value = true;
    return;
  }
  s.lines.push_back(Line{detail::WithoutLoneSurrogates(key), clean_value, true, upper});
}

void MemIniStore::WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value) {
  const auto digits = std::to_string(value);
  WriteString(section, key, std::u16string(digits.begin(), digits.end()));
}

std::vector<std::u16string_view> MemIniStore::UpdateViews(detail::Arena& scratch) const {
  detail::Views out;
  auto add = [&](std::u16string line) {
    const bool breaks = line.find_first_of(u"\r\n") != std::u16string::npos;
    if (breaks) line += u"\r\n";
    const auto kept = scratch.Keep(std::move(line));
    if (!breaks) {
      out.push_back(kept);
      return;
    }
    for (auto piece : detail::SplitViews(kept)) out.push_back(piece);
  };
  for (const auto& s : sections_) {
    add(u'[' + s.name + u']');
    for (const auto& l : s.lines) add(l.has_value ? l.name + u'=' + l.value : l.name);
    out.insert(out.end(), s.raw.begin(), s.raw.end());
    out.emplace_back();
  }
  return out;
}

Lines MemIniStore::UpdateLines() const {
  detail::Arena scratch;
  return detail::LinesOf(UpdateViews(scratch));
}

std::string MemIniStore::UpdateFile() const {
  detail::Arena scratch;
  return detail::EncodeLines(UpdateViews(scratch));
}

// A value of the 32-bit signed range; hexadecimal digits are a 32-bit pattern,
// so "$FFFFFFFF" reads as -1 (as the platform's reading does) and only more
// than 32 bits are out of range. A sign may stand before either form; blanks
// are not accepted anywhere (the store has trimmed the ends already).
std::optional<std::int32_t> ParseInteger(std::u16string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  unsigned base = 10;
  if (i < text.size() && text[i] == u'$') {
    base = 16;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t v = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    unsigned d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return std::nullopt;
    v = v * base + d;
    if (v > limit) return std::nullopt;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(v);
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

}  // namespace vantrel::settings
