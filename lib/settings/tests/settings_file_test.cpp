/*
 * Checks that loading and saving the settings file give exact bytes, from a first start through
 * later starts, and that hand-edited or missing files still load. LoadSettings returns values plus
 * a write-back, which is the file as the store would rewrite it; SaveSettings takes that
 * write-back and the values and returns the new file bytes. Helpers build expected files line by
 * line. NaiveLoad and NaiveSave redo the same steps with the reference store, one slot at a time,
 * and RandomSettings feeds both paths seeded random files and values so their results can be
 * compared byte for byte.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "reference.h"
#include "test_util.h"
#include "vantrel/settings/errors.h"
#include "vantrel/settings/ini_store.h"
#include "vantrel/settings/settings_file.h"
#include "vantrel/settings/slot_text.h"
#include "vantrel/text/case.h"

using namespace vantrel::settings;
using vantrel::settings::testing::File;
using vantrel::settings::testing::Utf8;
using vantrel::text::FromUtf8;

namespace {

// Builds a slot key from a page and a two-digit row, e.g. Key("data", 2) gives "data_Edit02"; the
// 16-byte buffer holds the longest key used here, "data_Edit30" plus its NUL.
std::string Key(const char* page, int row) {
  char b[16];
  std::snprintf(b, sizeof b, "%s_Edit%02d", page, row);
  return b;
}

// Slot 0 is list_Edit01 and slot 31 is data_Edit02, because the 30 list keys come before the data
// keys; the CR LF in slot 31 makes that entry take two lines in the file.
SettingsValues ExampleValues() {
  SettingsValues v;
  v.form1_left = 812;
  v.form1_top = 40;
  v.style_name = u"Windows10 Dark";
  v.image_kind_item_index = 1;
  v.slot_texts[0] = u"hello";
  v.slot_texts[31] = u"Buy milk\r\nCall the bank";
  return v;
}

// The section of the example, then its 60 entries with the empty line as the
// given layout has it.
std::vector<std::string> ExampleLines(bool empty_line_before_last, bool empty_line_at_end) {
  // The section and the four keys come first, in the order the first-start file puts them;
  // style_name is first because FirstStartFile writes it before any other key.
  std::vector<std::string> l = {"[SETUP]", "style_name=Windows10 Dark", "Form1_Left=812", "Form1_Top=40",
                                "image_kind_ItemIndex=1"};
  // Every entry is key, "=..=" and the first text line; only list_Edit01 has text.
  for (int n = 1; n <= 30; ++n) l.push_back(Key("list", n) + "=..=" + (n == 1 ? "hello" : ""));
  for (int n = 1; n <= 29; ++n) {
    l.push_back(Key("data", n) + "=..=" + (n == 2 ? "Buy milk" : ""));
    // The second line of the data_Edit02 text follows its entry line as a bare line.
    if (n == 2) l.push_back("Call the bank");
  }
  // A save puts the empty line before data_Edit30, while a load's write-back moves it to the end
  // of the file; the two flags pick the layout.
  if (empty_line_before_last) l.push_back("");
  l.push_back("data_Edit30=..=");
  if (empty_line_at_end) l.push_back("");
  return l;
}

// Writes only style_name into a store that has no file, as a first start does, and returns the
// bytes the store would write.
std::string FirstStartFile(std::u16string_view style) {
  MemIniStore store(std::nullopt);
  store.WriteString(u"SETUP", u"style_name", style);
  return store.UpdateFile();
}

// Uses a non-fatal check, so the result is still returned on error and the test goes on.
SaveResult MustSave(std::optional<std::string_view> file, const SettingsValues& v) {
  auto r = SaveSettings(file, v);
  EXPECT_FALSE(r.error);
  return r;
}

TEST(SettingsFile, ExampleThroughStartLoadsAndSaves) {
  const std::string start = FirstStartFile(u"Windows10 Dark");
  // 756 is the default for Form1_Left when the file lacks it; the other defaults (15, "Windows",
  // 0) come from LoadSettings itself.
  auto first_load = LoadSettings(start, 756);
  ASSERT_FALSE(first_load.error);
  EXPECT_EQ(first_load.values.form1_left, 756);
  EXPECT_EQ(first_load.values.form1_top, 15);
  EXPECT_EQ(first_load.values.style_name, u"Windows10 Dark");
  EXPECT_EQ(first_load.values.image_kind_item_index, 0);
  // Loading a file that only the store has written leaves it unchanged.
  EXPECT_EQ(first_load.write_back, start);

  // First save of a file without entries: each entry after the first behind an empty line.
  const auto layout1 = MustSave(first_load.write_back, ExampleValues()).file_bytes;
  // On the first save every entry except the first is placed after an empty line, because the
  // writer adds an empty line whenever the file's last line is not blank.
  std::vector<std::string> expected1 = {"[SETUP]", "style_name=Windows10 Dark", "Form1_Left=812", "Form1_Top=40",
                                        "image_kind_ItemIndex=1", ""};
  for (const auto& key : SlotKeys()) {
    if (key != SlotKeys()[0]) expected1.push_back("");
    expected1.push_back(Utf8(key) + "=..=" + (key == u"list_Edit01" ? "hello" : key == u"data_Edit02" ? "Buy milk" : ""));
    if (key == u"data_Edit02") expected1.push_back("Call the bank");
  }
  EXPECT_EQ(layout1, File(expected1));

  // The load's write-back: all entries together, one empty line at the end.
  auto second_load = LoadSettings(layout1, 756);
  ASSERT_FALSE(second_load.error);
  EXPECT_EQ(second_load.write_back, File(ExampleLines(false, true)));
  EXPECT_EQ(second_load.values.form1_left, 812);
  EXPECT_EQ(second_load.values.slot_texts, ExampleValues().slot_texts);

  // Any later save: the example, 67 lines, 1143 bytes.
  const auto example = MustSave(second_load.write_back, second_load.values).file_bytes;
  EXPECT_EQ(example, File(ExampleLines(true, false)));
  EXPECT_EQ(example.size(), 1143u);
  EXPECT_EQ(LinesFromBytes(example).size(), 67u);

  // Next start: the empty line moves behind line 67, the texts come back, and
  // the next save writes the same bytes.
  auto third_load = LoadSettings(example, 756);
  ASSERT_FALSE(third_load.error);
  EXPECT_EQ(third_load.write_back, File(ExampleLines(false, true)));
  EXPECT_EQ(third_load.values.slot_texts, ExampleValues().slot_texts);
  EXPECT_EQ(third_load.values.style_name, u"Windows10 Dark");
  // After the first save the layout is a fixed point: loading and saving again gives the same
  // bytes.
  EXPECT_EQ(MustSave(third_load.write_back, third_load.values).file_bytes, example);
}

TEST(SettingsFile, MissingFile) {
  // With no file the write-back is just the BOM and every value takes its default.
  auto load = LoadSettings(std::nullopt, 756);
  ASSERT_FALSE(load.error);
  EXPECT_EQ(load.write_back, "\xEF\xBB\xBF");
  EXPECT_EQ(load.values.form1_left, 756);
  EXPECT_EQ(load.values.form1_top, 15);
  EXPECT_EQ(load.values.style_name, u"Windows");
  EXPECT_EQ(load.values.image_kind_item_index, 0);

  // A file deleted while the program runs: the keys in the order of the save.
  SettingsValues v;
  v.form1_left = -5000;
  v.image_kind_item_index = 7;
  // A save into no file writes the keys in SaveSettings' order (Left, Top, style, index), not in
  // the first-start order.
  const auto lines = LinesFromBytes(MustSave(std::nullopt, v).file_bytes);
  // Asking for at least 8 lines keeps the 7-line slice and back() inside the vector.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7),
            (Lines{u"[SETUP]", u"Form1_Left=-5000", u"Form1_Top=15", u"style_name=Windows", u"image_kind_ItemIndex=7",
                   u"", u"list_Edit01=..="}));
  EXPECT_EQ(lines.back(), u"data_Edit30=..=");
}

TEST(SettingsFile, FailedLoadAndSaveSayWhyAndWriteNothing) {
  // The entry's text ends in bytes that are not valid UTF-8, so decoding fails.
  const std::string bad = "\xEF\xBB\xBF[SETUP]\r\nlist_Edit01=..=\xE6\x97\r\n";
  auto load = LoadSettings(bad, 100);
  ASSERT_TRUE(load.error);
  EXPECT_EQ(*load.error, kEncodingErrorMessage);
  // A failed load gives no write-back and keeps the given default for Form1_Left; no slot text is
  // filled.
  EXPECT_TRUE(load.write_back.empty());
  EXPECT_EQ(load.values.form1_left, 100);
  EXPECT_EQ(load.values.slot_texts[0], u"");
  // Saving over the same bytes fails in the same way and gives no bytes, so nothing would be
  // written.
  auto save = SaveSettings(bad, SettingsValues{});
  ASSERT_TRUE(save.error);
  EXPECT_EQ(*save.error, kEncodingErrorMessage);
  EXPECT_TRUE(save.file_bytes.empty());
}

// Slot indices map to keys as 0..29 list_Edit01..30 and 30..59 data_Edit01..30.
TEST(SettingsFile, SlotKeysInComponentOrder) {
  const auto& k = SlotKeys();
  EXPECT_EQ(k[0], u"list_Edit01");
  EXPECT_EQ(k[9], u"list_Edit10");
  EXPECT_EQ(k[29], u"list_Edit30");
  EXPECT_EQ(k[30], u"data_Edit01");
  EXPECT_EQ(k[59], u"data_Edit30");
}

// Loads and saves a few times; the file must settle after the first save.
std::string Cycle(std::string file, SettingsValues& values, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    file = MustSave(file, values).file_bytes;
    auto load = LoadSettings(file, 0);
    EXPECT_FALSE(load.error);
    values = load.values;
    file = load.write_back;
  }
  return file;
}

TEST(SettingsFile, EntryLinesSurviveTheStoresWriteBack) {
  SettingsValues v = ExampleValues();
  // Continuation lines that look like a section, a comment or a key must come back unchanged as
  // text.
  v.slot_texts[4] = u"  lead\r\n\r\n[SETUP]\r\n;not a comment\r\n [x] \r\n k = v \r\n\ttab";
  v.slot_texts[59] = u"last\r\n\r\n[list_Edit01]\r\nend";
  std::string file = Cycle(FirstStartFile(u"Windows10"), v, 1);
  EXPECT_EQ(v.slot_texts[4], u"  lead\r\n\r\n[SETUP]\r\n;not a comment\r\n [x] \r\n k = v \r\n\ttab");
  EXPECT_EQ(v.slot_texts[59], u"last\r\n\r\n[list_Edit01]\r\nend");
  EXPECT_EQ(v.slot_texts[0], u"hello");
  EXPECT_EQ(v.form1_top, 40);
  // Two more rounds let the file settle; one round after that must not change it.
  const std::string settled = Cycle(file, v, 2);
  EXPECT_EQ(Cycle(settled, v, 1), settled);
}

// Texts come back in the reader's form, as the expected values show: leading empty lines are
// dropped, a line holding only spaces is kept, lone CR and LF become CR LF, and trailing spaces,
// tabs and empty lines are removed.
TEST(SettingsFile, TextsComeBackAsTheReaderGivesThem) {
  SettingsValues v;
  v.slot_texts[0] = u"\r\n\n  \r\nfirst\rsecond\n\nthird \t\r\n\r\n";
  v.slot_texts[1] = u"\r\n";
  v.slot_texts[2] = u" \t ";
  Cycle(FirstStartFile(u"Windows10"), v, 1);
  EXPECT_EQ(v.slot_texts[0], u"  \r\nfirst\r\nsecond\r\n\r\nthird");
  // A lone line break and a text of only blanks both read back as empty.
  EXPECT_EQ(v.slot_texts[1], u"");
  EXPECT_EQ(v.slot_texts[2], u"");
}

TEST(SettingsFile, TextWithAnEntryLineIsDefusedAndTheFileDoesNotGrow) {
  SettingsValues v = ExampleValues();
  // The continuation lines "list_Edit05=..=stolen" and "b=..=c" would be read as entries; the save
  // puts a blank after their first "=" so they stay text, and list_Edit05 (slot 4) keeps its own
  // text.
  v.slot_texts[2] = u"a\r\nlist_Edit05=..=stolen\r\nb=..=c\r\nz";
  v.slot_texts[4] = u"five";
  const std::string first = Cycle(FirstStartFile(u"Windows10"), v, 1);
  EXPECT_EQ(v.slot_texts[2], u"a\r\nlist_Edit05= ..=stolen\r\nb= ..=c\r\nz");
  EXPECT_EQ(v.slot_texts[4], u"five");
  EXPECT_EQ(v.slot_texts[0], u"hello");
  // Defused lines no longer pass the entry test, so further rounds add nothing and the bytes stay
  // the same.
  EXPECT_EQ(Cycle(first, v, 3), first);
}

TEST(SettingsFile, KeyRemovedByHandLandsBeforeTheEntries) {
  auto lines = ExampleLines(true, false);
  // Index 3 is Form1_Top=40; with the key gone the load gives the default 15.
  lines.erase(lines.begin() + 3);  // Form1_Top=40
  auto load = LoadSettings(File(lines), 0);
  ASSERT_FALSE(load.error);
  EXPECT_EQ(load.values.form1_top, 15);
  load.values.form1_top = 41;
  const auto saved = LinesFromBytes(MustSave(load.write_back, load.values).file_bytes);
  // The store adds the missing key at the end of [SETUP], after image_kind_ItemIndex (index 4) and
  // before the first entry.
  EXPECT_EQ(saved[4], u"Form1_Top=41");
  EXPECT_EQ(saved[5], u"list_Edit01=..=hello");
  auto again = LoadSettings(LinesToBytes(saved), 0);
  EXPECT_EQ(again.values.form1_top, 41);
  EXPECT_EQ(again.values.slot_texts, ExampleValues().slot_texts);
}

// The program entry's own use of the store, on a file whose style was removed.
TEST(SettingsFile, StartupStoreWritesTheStyleBeforeTheEntries) {
  auto lines = ExampleLines(true, false);
  // Index 1 is style_name, so reading it with an empty default returns empty.
  lines.erase(lines.begin() + 1);  // style_name
  MemIniStore store(std::string_view(File(lines)));
  ASSERT_EQ(store.ReadString(u"SETUP", u"style_name", u""), u"");
  store.WriteString(u"SETUP", u"style_name", u"Windows10");
  auto expected = ExampleLines(false, true);
  expected.erase(expected.begin() + 1);
  // The style the program entry writes lands after image_kind_ItemIndex and before the entries,
  // and the empty line moves to the end as in every write-back.
  expected.insert(expected.begin() + 4, "style_name=Windows10");
  EXPECT_EQ(store.UpdateFile(), File(expected));
  // UpdateFile is called a second time and is expected to give the same bytes again.
  auto load = LoadSettings(store.UpdateFile(), 0);
  EXPECT_EQ(load.values.style_name, u"Windows10");
  EXPECT_EQ(load.values.slot_texts, ExampleValues().slot_texts);
}

TEST(SettingsFile, HandEditedKeysAreReadAndRewritten) {
  auto lines = ExampleLines(true, false);
  // The key is in capitals with blanks around it and around its value, and Form1_Left holds text
  // that is not a number.
  lines[1] = "  STYLE_NAME =  Aqua  ";
  lines[2] = "Form1_Left=left";
  // A comment and a stray key before the section, and an empty line inside it at index 3, are all
  // dropped from the write-back.
  lines.insert(lines.begin(), {"; comment", "stray=1"});
  lines.insert(lines.begin() + 3, "");
  auto load = LoadSettings(File(lines), 756);
  ASSERT_FALSE(load.error);
  EXPECT_EQ(load.values.style_name, u"Aqua");
  // "left" does not parse, so the given default 756 is used.
  EXPECT_EQ(load.values.form1_left, 756);
  auto wb = LinesFromBytes(load.write_back);
  EXPECT_EQ(Lines(wb.begin(), wb.begin() + 3), (Lines{u"[SETUP]", u"STYLE_NAME=Aqua", u"Form1_Left=left"}));
  auto saved = LinesFromBytes(MustSave(load.write_back, load.values).file_bytes);
  // The save keeps the hand-written spelling STYLE_NAME and writes 756 in place of "left".
  EXPECT_EQ(Lines(saved.begin(), saved.begin() + 3), (Lines{u"[SETUP]", u"STYLE_NAME=Aqua", u"Form1_Left=756"}));
}

// The original save, from the rules alone: 61 rewrites, each reading the
// bytes the step before wrote.
std::string NaiveSave(const std::optional<std::string>& file, const SettingsValues& v) {
  namespace ref = vantrel::settings::reference;
  // The reference store writes the four keys; then each of the 60 slots parses the current bytes
  // into lines, writes its entry and turns the lines back into bytes, giving 61 rewrites in all.
  ref::Store store(file);
  store.WriteInteger(u"SETUP", u"Form1_Left", v.form1_left);
  store.WriteInteger(u"SETUP", u"Form1_Top", v.form1_top);
  store.WriteString(u"SETUP", u"style_name", v.style_name);
  store.WriteInteger(u"SETUP", u"image_kind_ItemIndex", v.image_kind_item_index);
  std::string bytes = store.UpdateFile();
  for (std::size_t i = 0; i < kSlotCount; ++i)
    bytes = ref::Write(ref::WriteEntry(ref::Read(bytes), ref::Slots()[i], v.slot_texts[i]));
  return bytes;
}

// The original load, from the rules alone: the store's reads and write-back,
// then 60 reads of the file.
LoadResult NaiveLoad(const std::optional<std::string>& file, std::int32_t left) {
  namespace ref = vantrel::settings::reference;
  // Reads the four keys with the same defaults as LoadSettings; then each slot is read from the
  // write-back, parsed anew each time.
  LoadResult r;
  const ref::Store store(file);
  r.values.form1_left = store.ReadInteger(u"SETUP", u"Form1_Left", left);
  r.values.form1_top = store.ReadInteger(u"SETUP", u"Form1_Top", 15);
  r.values.style_name = store.ReadString(u"SETUP", u"style_name", u"Windows");
  r.values.image_kind_item_index = store.ReadInteger(u"SETUP", u"image_kind_ItemIndex", 0);
  r.write_back = store.UpdateFile();
  for (std::size_t i = 0; i < kSlotCount; ++i)
    r.values.slot_texts[i] = ref::ReadEntry(ref::Read(r.write_back), ref::Slots()[i]);
  return r;
}

// Produces repeatable random files and values from a seed, mixing ordinary lines with hand-edit
// oddities.
class RandomSettings {
 public:
  explicit RandomSettings(unsigned seed) : rng_(seed) {}

  std::optional<std::string> File() {
    // One file in twelve is missing.
    if (Pick(12) == 0) return std::nullopt;
    // Key parts of 38, 39, 45, 48 and 49 characters sit on both sides of the reader's and the
    // writer's bounds.
    static const std::vector<std::string> vocab = {
        "[SETUP]", "[setup]", "[Other]", "[x]", "", " ", "\t", ";c", "style_name=Windows10", "Form1_Left=7",
        " form1_top = -3 ", "image_kind_ItemIndex=$1F", "k=v", "valueless", "list_Edit01=..=a", "LIST_EDIT02=..=",
        "data_Edit30=..=z", "data_Edit29=..=", "  list_Edit03 = ..=q", "a=..=b", "two words=..=",
        std::string(45, 'k') + "=..=g", std::string(39, 'k') + "=..=", "=..=", std::string(38, 'k') + "=..=i",
        std::string(48, 'k') + "=..=j", std::string(49, 'k') + "=..=", "\xE7\x9B\xA3=..=\xE5\x89\xAA",
        "list_Edit01=..=dup", "[SETUP] ", "x=\xF0\x9F\x93\x8B"};
    static const char* breaks[] = {"\r\n", "\r", "\n"};
    // Two files in three begin with the BOM.
    std::string f = Pick(3) ? "\xEF\xBB\xBF" : "";
    const unsigned n = Pick(40);
    for (unsigned i = 0; i < n; ++i) {
      // About one line in four is a slot entry carrying random text; the rest come from the
      // vocabulary.
      if (Pick(4) == 0)
        f += Utf8(SlotKeys()[Pick(kSlotCount)]) + "=..=" + Utf8(Text());
      else
        f += vocab[Pick(vocab.size())];
      // Every line but the last ends in a random break; the last gets one half the time.
      if (i + 1 < n || Pick(2)) f += breaks[Pick(3)];
    }
    return f;
  }

  std::u16string Text() {
    // The parts include entry-like lines on both sides of the bounds, a lone surrogate, and a
    // character outside the BMP.
    static const std::vector<std::u16string> parts = {
        u"", u"hello", u" ", u"\t", u"[SETUP]", u";x", u"a=..=b", u"list_Edit05=..=x", u"  k = v", u"\u76E3",
        u"\U0001F4CB", std::u16string(1, char16_t(0xD800)), u"[x]", std::u16string(44, u'q') + u"=..=",
        std::u16string(38, u'q') + u"=..=", std::u16string(48, u'q') + u"=..=", std::u16string(49, u'q') + u"=..="};
    static const std::u16string breaks[] = {u"\r\n", u"\r", u"\n"};
    std::u16string t;
    // One text in three has no parts; otherwise Pick(6) gives 0 to 5 parts joined by random
    // breaks, so a text can still be empty.
    const unsigned n = Pick(3) == 0 ? 0 : Pick(6);
    for (unsigned i = 0; i < n; ++i) {
      if (i) t += breaks[Pick(3)];
      t += parts[Pick(parts.size())];
    }
    return t;
  }

  SettingsValues Values() {
    static const std::u16string styles[] = {u"Windows", u"Windows10 Dark", u" x ", u"..=x", u"a=b", u""};
    SettingsValues v;
    // Form1_Left takes any 32-bit value, Form1_Top ranges over -1000..999, and the index over
    // -1..3.
    v.form1_left = static_cast<std::int32_t>(rng_());
    v.form1_top = static_cast<std::int32_t>(Pick(2000)) - 1000;
    v.style_name = styles[Pick(6)];
    v.image_kind_item_index = static_cast<std::int32_t>(Pick(5)) - 1;
    // Half the slots get a random text and the others stay empty.
    for (auto& t : v.slot_texts) t = Pick(2) ? Text() : u"";
    return v;
  }

 private:
  // Returns a value below n by modulo; n must not be 0.
  unsigned Pick(std::size_t n) { return static_cast<unsigned>(rng_() % n); }
  std::mt19937 rng_;
};

// 400 seeded cases: the fast save must match NaiveSave byte for byte, and the fast load must match
// NaiveLoad in its write-back and values; the case number shows which input failed.
TEST(SettingsFile, FastSaveAndLoadMatchThe61StepRewrite) {
  RandomSettings gen(20261216);
  for (int i = 0; i < 400; ++i) {
    const auto file = gen.File();
    const auto v = gen.Values();
    const std::optional<std::string_view> view = file ? std::optional<std::string_view>(*file) : std::nullopt;
    const auto fast = SaveSettings(view, v);
    ASSERT_FALSE(fast.error);
    ASSERT_EQ(fast.file_bytes, NaiveSave(file, v)) << "case " << i;

    const auto load = LoadSettings(view, 5);
    const auto naive = NaiveLoad(file, 5);
    ASSERT_EQ(load.write_back, naive.write_back) << "case " << i;
    ASSERT_EQ(load.values.slot_texts, naive.values.slot_texts) << "case " << i;
    ASSERT_EQ(load.values.form1_left, naive.values.form1_left);
    ASSERT_EQ(load.values.form1_top, naive.values.form1_top);
    ASSERT_EQ(load.values.style_name, naive.values.style_name);
  }
}

}  // namespace
