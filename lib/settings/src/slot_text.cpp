#include "vantrel/settings/slot_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lines.h"
#include "vantrel/text/case.h"

namespace vantrel::settings {

namespace detail {

KeyMatcher::KeyMatcher(std::span<const std::u16string_view> keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto upper = text::Upper(keys[i]);
    // A line that begins such a key's entry always passes the writer's test,
    // so it never lies inside an entry and no defused line begins it.
    all_start_entries_ = all_start_entries_ && EntryStart(upper + u"=..=", kWriterBound) != 0;
    if (std::find(lengths_.begin(), lengths_.end(), upper.size()) == lengths_.end()) lengths_.push_back(upper.size());
    canonical_.push_back(first_.emplace(std::move(upper), i).first->second);
  }
}

std::size_t KeyMatcher::Match(std::u16string_view line) const {
  for (auto len : lengths_) {
    if (line.size() < len + kEntrySeparator.size() || line.substr(len, kEntrySeparator.size()) != kEntrySeparator)
      continue;
    const auto it = first_.find(text::Upper(line.substr(0, len)));
    if (it != first_.end()) return it->second;
  }
  return kNoKey;
}

std::size_t EntryStart(std::u16string_view line, std::size_t bound) {
  constexpr std::uint64_t kLanes = 0x0001000100010001ull;
  const std::size_t end = std::min(line.size(), bound + kEntrySeparator.size() - 1);
  for (std::size_t i = 0; i + 3 < end;) {
    std::uint64_t w;  // four units at a time while none of them is "="
    std::memcpy(&w, line.data() + i, sizeof w);
    const std::uint64_t x = w ^ (kLanes * u'=');
    if (((x - kLanes) & ~x & 0x8000800080008000ull) == 0) {
      i += 4;
      continue;
    }
    if (line[i] != u'=' || line[i + 1] != u'.' || line[i + 2] != u'.' || line[i + 3] != u'=') {
      ++i;
      continue;
    }
    const auto key_part = text::TrimControlAndBlank(line.substr(0, i));
    return !key_part.empty() && key_part.find(u' ') == std::u16string_view::npos ? i + 1 : 0;
  }
  return 0;
}

}  // namespace detail

// Upper-casing neither makes nor moves "=", ".", the blank or any code <= 32,
// and keeps the number of code units, so the test reads the line as it is.
bool PassesEntryStartTest(std::u16string_view line, std::size_t bound) { return detail::EntryStart(line, bound) != 0; }

std::u16string EntryPrefix(std::u16string_view key) {
  return text::Upper(key) + std::u16string(kEntrySeparator);
}

bool BeginsEntryOf(std::u16string_view line, std::u16string_view upper_prefix) {
  const auto key_size = upper_prefix.size() - kEntrySeparator.size();
  if (line.size() < upper_prefix.size() || line.substr(key_size, kEntrySeparator.size()) != kEntrySeparator)
    return false;
  return text::Upper(line.substr(0, key_size)) == upper_prefix.substr(0, key_size);
}

std::u16string DefuseEntryStart(std::u16string line) {
  while (PassesEntryStartTest(line, kWriterBound)) line.insert(line.find(kEntrySeparator) + 1, 1, u' ');
  return line;
}

namespace {

detail::Views EntryViews(std::u16string_view key, std::u16string_view text, detail::Arena& arena) {
  const bool lone = std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
  detail::Views parts = detail::SplitViews(lone ? arena.Keep(detail::WithoutLoneSurrogates(text)) : text);
  std::u16string first(key);
  first += kEntrySeparator;
  if (!parts.empty()) first += parts[0];
  if (parts.empty()) parts.emplace_back();
  parts[0] = arena.Keep(std::move(first));
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (detail::EntryStart(parts[i], kWriterBound)) parts[i] = arena.Keep(DefuseEntryStart(std::u16string(parts[i])));
  return parts;
}

// The file as a linked list of classified lines, so that a writer call
// touches only the old entries it replaces and the lines it adds.
class LineList {
 public:
  static constexpr std::uint32_t kEnd = static_cast<std::uint32_t>(-1);
  static constexpr std::uint32_t kNoNodeKey = static_cast<std::uint32_t>(detail::kNoKey);

  LineList(std::span<const std::u16string_view> lines, const detail::KeyMatcher& keys, std::size_t room) : keys_(keys) {
    nodes_.reserve(lines.size() + room);  // room: every line the writer calls may add
    for (auto l : lines) InsertBefore(kEnd, l);
  }

  std::uint32_t InsertBefore(std::uint32_t at, std::u16string_view text) {
    const auto id = static_cast<std::uint32_t>(nodes_.size());
    const std::uint32_t prev = at == kEnd ? tail_ : nodes_[at].prev;
    nodes_.push_back(Node{text, prev, at, static_cast<std::uint32_t>(keys_.Match(text)),
                          detail::EntryStart(text, kWriterBound) != 0,
                          detail::IsBlank(text), false});
    (prev == kEnd ? head_ : nodes_[prev].next) = id;
    (at == kEnd ? tail_ : nodes_[at].prev) = id;
    return id;
  }

  // Removes the line and returns the one that followed it.
  std::uint32_t Remove(std::uint32_t id) {
    Node& n = nodes_[id];
    (n.prev == kEnd ? head_ : nodes_[n.prev].next) = n.next;
    (n.next == kEnd ? tail_ : nodes_[n.next].prev) = n.prev;
    n.removed = true;
    return n.next;
  }

  // The lines that begin an entry, by key (canonical index), in file order.
  std::vector<std::vector<std::uint32_t>> Occurrences(std::size_t keys) const {
    std::vector<std::vector<std::uint32_t>> r(keys);
    for (auto id = head_; id != kEnd; id = nodes_[id].next)
      if (nodes_[id].key != kNoNodeKey) r[nodes_[id].key].push_back(id);
    return r;
  }

  std::uint32_t tail() const { return tail_; }
  bool StartsEntry(std::uint32_t id) const { return nodes_[id].starts_entry; }
  bool Blank(std::uint32_t id) const { return nodes_[id].blank; }
  bool Removed(std::uint32_t id) const { return nodes_[id].removed; }

  detail::Views Views() const {
    detail::Views r;
    for (auto id = head_; id != kEnd; id = nodes_[id].next) r.push_back(nodes_[id].text);
    return r;
  }

 private:
  struct Node {
    std::u16string_view text;
    std::uint32_t prev, next;
    std::uint32_t key;
    bool starts_entry, blank, removed;
  };

  const detail::KeyMatcher& keys_;
  std::vector<Node> nodes_;
  std::uint32_t head_ = kEnd, tail_ = kEnd;
};

}  // namespace

namespace detail {

// Each call does what the line-by-line writer does: an old entry's first line
// and its further lines up to the next line passing the writer's test go, the
// new entry takes their place before that line (which stays, even when it is
// another occurrence of the key), and an entry that ran to the end of the
// file is appended anew, after an empty line when the last line is not blank.
Views WriteEntries(std::span<const std::u16string_view> lines, std::span<const std::u16string_view> keys,
                   std::span<const std::u16string> texts, Arena& arena) {
  const KeyMatcher matcher(keys);
  std::vector<Views> entries;
  std::size_t room = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    entries.push_back(EntryViews(keys[k], texts[k], arena));
    room += entries.back().size() + 1;  // and an empty line before it
  }
  LineList list(lines, matcher, room);
  auto occurrences = list.Occurrences(keys.size());

  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::size_t key = matcher.Canonical(k);
    const Views& entry = entries[k];
    // Without the guarantee above, entries of other keys may have come and
    // gone inside the lines written so far: look again.
    const auto old = matcher.AllStartEntries() ? std::move(occurrences[key]) : list.Occurrences(keys.size())[key];
    std::vector<std::uint32_t> now;
    std::uint32_t kept = LineList::kEnd;
    bool written = false;
    for (auto id : old) {
      if (list.Removed(id)) continue;  // dropped as a further line of an earlier occurrence
      if (id == kept) {                // ended the skip before: copied as it stands
        now.push_back(id);
        continue;
      }
      auto next = list.Remove(id);
      while (next != LineList::kEnd && !list.StartsEntry(next)) next = list.Remove(next);
      if (next == LineList::kEnd) continue;
      now.push_back(list.InsertBefore(next, entry[0]));
      for (std::size_t i = 1; i < entry.size(); ++i) list.InsertBefore(next, entry[i]);
      kept = next;
      written = true;
    }
    if (!written) {
      if (list.tail() != LineList::kEnd && !list.Blank(list.tail())) list.InsertBefore(LineList::kEnd, u"");
      now.push_back(list.InsertBefore(LineList::kEnd, entry[0]));
      for (std::size_t i = 1; i < entry.size(); ++i) list.InsertBefore(LineList::kEnd, entry[i]);
    }
    occurrences[key] = std::move(now);
  }
  return list.Views();
}

std::vector<std::u16string> ReadEntries(std::span<const std::u16string_view> lines,
                                        std::span<const std::u16string_view> keys) {
  const KeyMatcher matcher(keys);
  std::vector<std::u16string> texts(keys.size());
  std::vector<bool> found(keys.size(), false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t k = matcher.Match(lines[i]);
    if (k == kNoKey || found[k]) continue;
    found[k] = true;
    std::u16string value(lines[i].substr(keys[k].size() + kEntrySeparator.size()));
    for (std::size_t j = i + 1; j < lines.size() && !detail::EntryStart(lines[j], kReaderBound); ++j) {
      if (!value.empty()) value += u"\r\n";
      value += lines[j];
    }
    texts[k] = text::TrimRightControlAndBlank(value);
  }
  for (std::size_t k = 0; k < keys.size(); ++k) texts[k] = texts[matcher.Canonical(k)];
  return texts;
}

}  // namespace detail

Lines WriteSlotTexts(Lines lines, std::span<const std::u16string_view> keys, std::span<const std::u16string> texts) {
  detail::Arena arena;
  return detail::LinesOf(detail::WriteEntries(detail::ViewsOf(lines), keys, texts, arena));
}

std::vector<std::u16string> ReadSlotTexts(const Lines& lines, std::span<const std::u16string_view> keys) {
  return detail::ReadEntries(detail::ViewsOf(lines), keys);
}

Lines WriteSlotText(Lines lines, std::u16string_view key, std::u16string_view text) {
  const std::u16string_view keys[] = {key};
  const std::u16string texts[] = {std::u16string(text)};
  return WriteSlotTexts(std::move(lines), keys, texts);
}

std::u16string ReadSlotText(const Lines& lines, std::u16string_view key) {
  const std::u16string_view keys[] = {key};
  return std::move(ReadSlotTexts(lines, keys)[0]);
}

std::string WriteSlotTextFile(std::optional<std::string_view> file_bytes, std::u16string_view key,
                              std::u16string_view text) {
  return LinesToBytes(WriteSlotText(LinesFromBytes(file_bytes), key, text));
}

std::u16string ReadSlotTextFile(std::optional<std::string_view> file_bytes, std::u16string_view key) {
  return ReadSlotText(LinesFromBytes(file_bytes), key);
}

}  // namespace vantrel::settings
