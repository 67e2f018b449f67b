/*
 * Tests the in-memory INI store: how it reads sections and keys from a file's bytes, how writes
 * change it, and what UpdateFile and UpdateLines return. Section and key names match in any case,
 * and the first match counts. A repeated section header drops that section's lines. From the first
 * line that begins a slot's entry, such as list_Edit01=..=, the store keeps lines as written, and
 * new keys and sections go before them.
 */
#include <gtest/gtest.h>

#include "test_util.h"
#include "vantrel/settings/errors.h"
#include "vantrel/settings/ini_store.h"

using namespace vantrel::settings;
using vantrel::settings::testing::File;
using vantrel::text::FromUtf8;

namespace {

struct ReadCase {
  const char* name;
  std::string file;        // raw bytes
  std::string write_back;  // UpdateFile of the untouched store
  const char* key;         // read in SETUP
  const char* value;       // expected ReadString with default "?"
};

class StoreReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StoreReading, ReadsAndWritesBack) {
  const auto& c = GetParam();
  MemIniStore store(std::string_view(c.file));
  EXPECT_EQ(vantrel::text::EncodeUtf8(store.ReadString(u"SETUP", FromUtf8(c.key), u"?")), c.value);
  EXPECT_EQ(store.UpdateFile(), c.write_back);
}

// Write-back trims blanks around names and the equals sign. It drops comments, blank lines and
// every line before the first header, and adds an empty line after each section. A repeated
// header, in any case and with blanks inside its brackets, drops its lines up to the next header,
// so b reads "?". Only units up to 0x20 are trimmed, so 0x7F stays in the value.
INSTANTIATE_TEST_SUITE_P(
    Rules, StoreReading,
    ::testing::Values(
        ReadCase{"BlanksAroundKeyAndEquals", File({"[SETUP]", " \t Form1_Top  =  200 \t"}),
                 File({"[SETUP]", "Form1_Top=200", ""}), "Form1_Top", "200"},
        ReadCase{"NoBomAndMixedBreaks", "[SETUP]\ra=1\nb=2\r\nc=3", File({"[SETUP]", "a=1", "b=2", "c=3", ""}), "b",
                 "2"},
        ReadCase{"CommentsEmptyAndLeadingLinesDropped",
                 File({"before=1", "; top", "[SETUP]", "", "  ;x=2", "x=3", "   "}), File({"[SETUP]", "x=3", ""}), "x",
                 "3"},
        ReadCase{"NamesIgnoreCase", File({"[setup]", "FORM1_TOP=5"}), File({"[setup]", "FORM1_TOP=5", ""}),
                 "Form1_Top", "5"},
        ReadCase{"FirstOfTwoNamesCounts", File({"[SETUP]", "k=1", "K=2"}), File({"[SETUP]", "k=1", "K=2", ""}), "k",
                 "1"},
        ReadCase{"DuplicateSectionSkippedToNextHeader",
                 File({"[SETUP]", "a=1", "[Other]", "o=1", "[ setup ]", "a=2", "b=2", "[Last]", "l=1"}),
                 File({"[SETUP]", "a=1", "", "[Other]", "o=1", "", "[Last]", "l=1", ""}), "b", "?"},
        ReadCase{"ValueLessLineGivesDefault", File({"[SETUP]", " style_name ", "style_name=x"}),
                 File({"[SETUP]", "style_name", "style_name=x", ""}), "style_name", "?"},
        ReadCase{"EmptyValue", File({"[SETUP]", "k="}), File({"[SETUP]", "k=", ""}), "k", ""},
        ReadCase{"ValueKeepsLaterEquals", File({"[SETUP]", "k = a = b"}), File({"[SETUP]", "k=a = b", ""}), "k",
                 "a = b"},
        ReadCase{"HeaderNameTrimmedBracketAloneIsText", File({"[ SETUP ]", "[", "k=1"}),
                 File({"[SETUP]", "[", "k=1", ""}), "k", "1"},
        ReadCase{"ControlCharactersTrimmed", File({"[SETUP]\x01", "\x1Fk=1\x7F"}), File({"[SETUP]", "k=1\x7F", ""}),
                 "k", "1\x7F"},
        ReadCase{"NothingButBom", "\xEF\xBB\xBF", "\xEF\xBB\xBF", "k", "?"},
        ReadCase{"NoSectionsAtAll", File({"k=1", "; c"}), "\xEF\xBB\xBF", "k", "?"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sections are found by name in any case, also after new ones have gone in
// before the section that holds the entries and moved it.
TEST(StoreSections, FoundInAnyCaseAfterNewSectionsMovedTheEntries) {
  // The lower-case header after the upper-case one, and "[a]" after "[A]", repeat a section, so
  // their lines are dropped. SETUP holds a slot entry line, so the new sections B and c go before
  // it, and Form1_Top goes before the kept list_Edit01 line. Writing to "b" then finds B and
  // replaces 1 with 4.
  MemIniStore store(std::string_view(File({"[A]", "a=1", "[\xC3\x84]", "x=1", "[\xC3\xA4]", "x=2", "[a]", "a=2",
                                           "[SETUP]", "style_name=s", "list_Edit01=..=t"})));
  store.WriteString(u"B", u"b", u"1");
  store.WriteString(u"setup", u"Form1_Top", u"2");
  store.WriteString(u"c", u"c", u"3");
  store.WriteString(u"b", u"b", u"4");
  store.WriteString(u"\u00E4", u"y", u"5");
  EXPECT_EQ(store.UpdateFile(), File({"[A]", "a=1", "", "[\xC3\x84]", "x=1", "y=5", "", "[B]", "b=4", "", "[c]", "c=3", "",
                                      "[SETUP]", "style_name=s", "Form1_Top=2", "list_Edit01=..=t", ""}));
  EXPECT_EQ(store.ReadString(u"\u00E4", u"x", u"?"), u"1");
  EXPECT_EQ(store.ReadString(u"a", u"a", u"?"), u"1");
  EXPECT_EQ(store.ReadString(u"Setup", u"style_name", u"?"), u"s");
  EXPECT_EQ(store.ReadString(u"C", u"c", u"?"), u"3");
}

TEST(StoreIntegers, ParsesSignedDecimalAndHex) {
  // Decimal values are range-checked by sign, so -2147483648 fits and 2147483648 does not. Hex
  // after $, 0x or 0X may fill 32 bits and is read as a bit pattern: $FFFFFFFF is -1. A prefix or
  // sign alone, blanks, exponents and non-ASCII digits are all rejected.
  struct Case {
    const char16_t* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {u"0", 0},
      {u"-5000", -5000},
      {u"+7", 7},
      {u"007", 7},
      {u"2147483647", 2147483647},
      {u"-2147483648", INT32_MIN},
      {u"2147483648", std::nullopt},
      {u"-2147483649", std::nullopt},
      {u"99999999999999999999", std::nullopt},
      {u"$1F", 31},
      {u"0x1f", 31},
      {u"0X10", 16},
      {u"-$10", -16},
      {u"$7FFFFFFF", 2147483647},
      {u"$FFFFFFFF", -1},  // a 32-bit pattern
      {u"0x80000000", INT32_MIN},
      {u"$100000000", std::nullopt},
      {u"$", std::nullopt},
      {u"0x", std::nullopt},
      {u"-", std::nullopt},
      {u"", std::nullopt},
      {u"12 3", std::nullopt},
      {u"- 1", std::nullopt},
      {u"1e3", std::nullopt},
      {u"abc", std::nullopt},
      {u"$G", std::nullopt},
      {u"x10", std::nullopt},
      {u"\uFF11", std::nullopt},  // fullwidth digit
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseInteger(c.text), c.value) << vantrel::text::EncodeUtf8(c.text);
}

TEST(StoreIntegers, ReadIntegerFallsBackToDefault) {
  // Form1_Top's value is trimmed on both sides, so -12 parses. "n" has no equals sign and
  // therefore no value.
  MemIniStore store(std::string_view(File({"[SETUP]", "Form1_Left=abc", "Form1_Top= -12 ", "n"})));
  EXPECT_EQ(store.ReadInteger(u"SETUP", u"Form1_Left", 756), 756);
  EXPECT_EQ(store.ReadInteger(u"SETUP", u"Form1_Top", 15), -12);
  EXPECT_EQ(store.ReadInteger(u"SETUP", u"n", 4), 4);
  EXPECT_EQ(store.ReadInteger(u"NONE", u"n", 9), 9);
  // An unreadable value stays in the file until it is written.
  EXPECT_EQ(store.UpdateFile(), File({"[SETUP]", "Form1_Left=abc", "Form1_Top=-12", "n", ""}));
}

TEST(StoreWriting, KeepsPlaceAndSpellingOfExistingNames) {
  // Existing names keep their spelling and place, and a line without a value gains one where it
  // stands. A new key goes at the end of its section, and a new section goes last, behind an empty
  // line.
  MemIniStore store(std::string_view(File({"[setup]", "FORM1_TOP=1", "x=2", "style_name"})));
  store.WriteInteger(u"SETUP", u"Form1_Top", -40);
  store.WriteString(u"SETUP", u"style_name", u"Windows10 Dark");
  store.WriteInteger(u"SETUP", u"Form1_Left", 812);
  store.WriteString(u"New", u"k", u"v");
  EXPECT_EQ(store.UpdateFile(), File({"[setup]", "FORM1_TOP=-40", "x=2", "style_name=Windows10 Dark",
                                      "Form1_Left=812", "", "[New]", "k=v", ""}));
}

TEST(StoreWriting, FirstStartFileIs36Bytes) {
  MemIniStore store(std::nullopt);
  EXPECT_EQ(store.UpdateFile(), "\xEF\xBB\xBF");
  ASSERT_EQ(store.ReadString(u"SETUP", u"style_name", u""), u"");
  store.WriteString(u"SETUP", u"style_name", u"Windows10");
  const std::string bytes = store.UpdateFile();
  // The 3 BOM bytes, 9 bytes for the header and CR LF, 22 for the entry and CR LF, and 2 for the
  // closing empty line make 36.
  EXPECT_EQ(bytes, std::string("\xEF\xBB\xBF[SETUP]\r\nstyle_name=Windows10\r\n\r\n"));
  EXPECT_EQ(bytes.size(), 36u);
}

TEST(StoreWriting, ValueWithLineBreakIsSplitAsAReaderWouldSee) {
  MemIniStore store;
  // A break inside the value becomes a break in the file, so its parts come back as separate
  // lines, and decoding the written bytes gives the same lines.
  store.WriteString(u"S", u"k", u"a\rb\r\n");
  EXPECT_EQ(store.UpdateLines(), vantrel::settings::testing::U16Lines({"[S]", "k=a", "b", "", ""}));
  EXPECT_EQ(LinesFromBytes(store.UpdateFile()), store.UpdateLines());
}

TEST(StoreErrors, InvalidUtf8RaisesEncodingError) {
  try {
    // C3 followed by an ASCII byte is invalid UTF-8, so constructing the store throws before FAIL
    // is reached.
    MemIniStore store(std::string_view("\xEF\xBB\xBF[SETUP]\r\nk=\xC3\x28\r\n"));
    FAIL() << "no error";
  } catch (const EncodingError& e) {
    EXPECT_EQ(e.Message(), kEncodingErrorMessage);
    EXPECT_STREQ(e.what(), "No mapping for the Unicode character exists in the target multi-byte code page");
  }
}

TEST(StoreErrors, CannotCreateFileMessage) {
  // A trailing CR LF on the system message is removed; without one, the text is used as it stands.
  EXPECT_EQ(CannotCreateFileMessage(u"C:\\x\\Vantrel.ini", u"Access is denied.\r\n"),
            u"Cannot create file \"C:\\x\\Vantrel.ini\". Access is denied.");
  EXPECT_EQ(CannotCreateFileMessage(u"C:\\x\\Vantrel.ini", u"Access is denied"),
            u"Cannot create file \"C:\\x\\Vantrel.ini\". Access is denied");
}

}  // namespace

namespace {

using vantrel::settings::testing::U16Lines;

// From the first slot entry on, the store hands lines back as they stand.
TEST(StoreEntryLines, KeptRawExceptBlanksBeforeAnEntryAndAtTheEnd) {
  // From list_Edit01 on, lines stay as written, headers and comments included. The empty line
  // before "  b  " survives because that line begins no entry. The blank before list_Edit02, which
  // does begin one, and the blanks at the end are dropped.
  const std::string file = File({"[SETUP]", "style_name=x", "list_Edit01=..=a  ", "", "  b  ", "[x]", "[SETUP]",
                                 ";c", "k = v", " ", "list_Edit02=..=", "", "\t"});
  MemIniStore store(std::string_view{file});
  EXPECT_EQ(store.UpdateFile(), File({"[SETUP]", "style_name=x", "list_Edit01=..=a  ", "", "  b  ", "[x]",
                                      "[SETUP]", ";c", "k = v", "list_Edit02=..=", ""}));
  // Kept lines are not parsed, so neither list_Edit01 nor k is a key, and "[x]" opens no section.
  EXPECT_EQ(store.ReadString(u"SETUP", u"list_Edit01", u"?"), u"?");
  EXPECT_EQ(store.ReadString(u"SETUP", u"k", u"?"), u"?");
  EXPECT_EQ(store.ReadString(u"X", u"k", u"?"), u"?");
}

TEST(StoreEntryLines, BlanksBeforeTextThatLooksLikeAKeyAreKept) {
  // "a b=..=" holds a blank in its key part: text for the reader, so the
  // empty line before it is part of the entry.
  MemIniStore store(std::string_view(File({"[SETUP]", "data_Edit30=..=x", "", "a b=..=", ""})));
  EXPECT_EQ(store.UpdateLines(), U16Lines({"[SETUP]", "data_Edit30=..=x", "", "a b=..=", ""}));
}

TEST(StoreEntryLines, NewKeysAndSectionsGoBeforeTheEntries) {
  // SETUP holds kept entry lines, so Other goes before it, and Form1_Top goes after style_name but
  // before list_Edit01.
  MemIniStore store(std::string_view(File({"[SETUP]", "style_name=x", "list_Edit01=..=a", "b"})));
  store.WriteInteger(u"SETUP", u"Form1_Top", 15);
  store.WriteString(u"Other", u"o", u"1");
  EXPECT_EQ(store.UpdateFile(),
            File({"[Other]", "o=1", "", "[SETUP]", "style_name=x", "Form1_Top=15", "list_Edit01=..=a", "b", ""}));
}

TEST(StoreEntryLines, EntryStartIsFoundInTheStoresOwnForm) {
  // Written back by the rules this line would read "list_Edit01=..=x" and start
  // an entry; it is kept raw, and a new key goes before it.
  MemIniStore store(std::string_view(File({"[SETUP]", "  LIST_EDIT01 = ..=x", "Form1_Left = 3"})));
  store.WriteInteger(u"SETUP", u"Form1_Top", 1);
  EXPECT_EQ(store.UpdateFile(), File({"[SETUP]", "Form1_Top=1", "  LIST_EDIT01 = ..=x", "Form1_Left = 3", ""}));
}

TEST(StoreEntryLines, LineTheWriterTakesForAnEntryButTheReaderForTextIsDefused) {
  const std::string key45(45, 'k');
  // The 45-character key puts the separator at position 46. That is within the writer's bound of
  // 49 in reference.h but past the reader's 39, so a blank goes in behind the equals sign. The
  // 30-character key puts it at 31, which both bounds accept, so that line stays as written.
  MemIniStore store(std::string_view(File({"[SETUP]", "list_Edit01=..=a", key45 + "=..=b", key45.substr(0, 30) + "=..=c"})));
  EXPECT_EQ(store.UpdateFile(),
            File({"[SETUP]", "list_Edit01=..=a", key45 + "= ..=b", key45.substr(0, 30) + "=..=c", ""}));
}

TEST(StoreEntryLines, EntriesOutsideASectionAreDroppedAsAnyLine) {
  // Lines before the first header are dropped. "[setup]" repeats SETUP, so list_Edit02 under it is
  // dropped too.
  MemIniStore store(std::string_view(File({"list_Edit01=..=a", "b", "[SETUP]", "k=1", "[setup]", "list_Edit02=..=c"})));
  EXPECT_EQ(store.UpdateFile(), File({"[SETUP]", "k=1", ""}));
}

}  // namespace
