/*
 * Checks the rules for slot entries in a file made of lines. An entry line is a key part, then the
 * separator "=..=", then the first line of text. A line passes the entry-start test under a bound
 * on its key part's length, and the writer and the reader use different bounds. Cases cover that
 * test, the defusing of text lines, the writer and the reader for one key (on lines and on bytes),
 * line splitting and byte encoding, and batch writes and reads compared with the reference done
 * one call at a time.
 */
#include <gtest/gtest.h>

#include "reference.h"
#include "test_util.h"
#include "vantrel/settings/errors.h"
#include "vantrel/settings/slot_text.h"

using namespace vantrel::settings;
using vantrel::settings::testing::File;
using vantrel::settings::testing::U16Lines;
using vantrel::text::FromUtf8;

namespace {

// The key part before the first separator is trimmed, must not be empty and must hold no U+0020;
// as the 38 to 49 character cases show, the reader's bound allows up to 38 characters and the
// writer's up to 48.
TEST(EntryStartTest, BoundsAndKeyPart) {
  const std::string k38(38, 'k'), k39(39, 'k'), k48(48, 'k'), k49(49, 'k');
  struct Case {
    std::string line;
    bool writer, reader;
  } cases[] = {
      {"list_Edit01=..=x", true, true},
      {"a=..=", true, true},
      {"  \tkey\t =..=", true, true},  // trimmed key part
      {"=..=x", false, false},         // empty key part
      {"   =..=x", false, false},
      {"two words=..=", false, false},  // blank inside
      {"tab\tinside=..=", true, true},  // only U+0020 counts as blank
      {k38 + "=..=", true, true},
      {k39 + "=..=", true, false},
      {k48 + "=..=", true, false},
      {k49 + "=..=", false, false},
      {"a b=..=c=..=", false, false},  // only the first separator counts
      {"a=.=b", false, false},
      {"a==..==", true, true},
      {"", false, false},
  };
  // Each line is checked under both bounds, and the UTF-8 source is printed on failure.
  for (const auto& c : cases) {
    const auto line = FromUtf8(c.line);
    EXPECT_EQ(PassesEntryStartTest(line, kWriterBound), c.writer) << c.line;
    EXPECT_EQ(PassesEntryStartTest(line, kReaderBound), c.reader) << c.line;
  }
}

// A blank goes in after the first "=" of each separator until the line fails the writer's test;
// lines that already fail are left as they are, so a second defuse changes nothing.
TEST(EntryStartTest, DefusingBreaksTheFirstSeparatorsUntilTheTestFails) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"a=..=b", u"a= ..=b"},
      {u"list_Edit05=..=x", u"list_Edit05= ..=x"},
      {u"a=..=..=", u"a= ..=..="},  // the later separator has "a= .." before it
      {u"plain text", u"plain text"},
      {u"two words=..=", u"two words=..="},
  };
  for (const auto& c : cases) {
    const auto out = DefuseEntryStart(c.in);
    EXPECT_EQ(out, c.out);
    EXPECT_FALSE(PassesEntryStartTest(out, kWriterBound));
    EXPECT_EQ(DefuseEntryStart(out), out);
  }
}

// An empty before with no_file set stands for an absent file; with no_file unset it stands for a
// file holding only the BOM.
struct WriteCase {
  const char* name;
  std::vector<std::string> before;  // empty and no_file: no file
  bool no_file;
  const char* key;
  const char16_t* text;
  std::vector<std::string> after;
};

Lines ToLines(const std::vector<std::string>& v) {
  Lines r;
  for (const auto& s : v) r.push_back(FromUtf8(s));
  return r;
}

class Writer : public ::testing::TestWithParam<WriteCase> {};

// The lines API and the bytes API must agree; the bytes version wraps the lines in the BOM and CR
// LF breaks.
TEST_P(Writer, WritesTheEntry) {
  const auto& c = GetParam();
  EXPECT_EQ(WriteSlotText(ToLines(c.before), FromUtf8(c.key), c.text), ToLines(c.after));
  // The same through bytes, the way the file is rewritten.
  std::string file = "\xEF\xBB\xBF";
  for (const auto& l : c.before) file += l + "\r\n";
  std::string expected = "\xEF\xBB\xBF";
  for (const auto& l : c.after) expected += l + "\r\n";
  EXPECT_EQ(WriteSlotTextFile(c.no_file ? std::nullopt : std::optional<std::string_view>(file), FromUtf8(c.key),
                              c.text),
            expected);
}

// As the expected lines show, a new entry follows an added empty line unless the last line is
// blank. An old entry and its further lines give way up to the next line passing the writer's
// test, keys match in any case, and text lines after the first that would pass the test are
// defused. Test names come from each case's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Writer,
    ::testing::Values(
        WriteCase{"NoFileGetsTheEntryAlone", {}, true, "list_Edit01", u"hello", {"list_Edit01=..=hello"}},
        WriteCase{"AppendedAfterEmptyLineWhenLastIsNotBlank",
                  {"[SETUP]", "k=1"}, false, "list_Edit01", u"a", {"[SETUP]", "k=1", "", "list_Edit01=..=a"}},
        WriteCase{"AppendedDirectlyWhenLastIsBlank",
                  {"[SETUP]", " \t"}, false, "list_Edit01", u"a", {"[SETUP]", " \t", "list_Edit01=..=a"}},
        WriteCase{"EmptyTextAndLoneBreakAreKeyAlone", {"x"}, false, "data_Edit02", u"\r\n", {"x", "", "data_Edit02=..="}},
        WriteCase{"ReplacedWhereItStandsWithItsFurtherLines",
                  {"list_Edit01=..=old", "", "[x]", "list_Edit02=..=b"}, false, "list_Edit01", u"n1\rn2\nn3",
                  {"list_Edit01=..=n1", "n2", "n3", "list_Edit02=..=b"}},
        WriteCase{"LastEntryRewrittenAtTheEnd",
                  {"k=1", "list_Edit01=..=a", "list_Edit02=..=old", ""}, false, "list_Edit02", u"new",
                  {"k=1", "list_Edit01=..=a", "", "list_Edit02=..=new"}},
        WriteCase{"CapitalKeyReplacedWithCallersSpelling",
                  {"LIST_EDIT01=..=old", "b=..="}, false, "list_Edit01", u"n", {"list_Edit01=..=n", "b=..="}},
        WriteCase{"LineWithSomethingBeforeTheKeyIsNotTheEntry",
                  {" list_Edit01=..=a", "xlist_Edit01=..=b", "list_Edit01 =..=c"}, false, "list_Edit01", u"n",
                  {" list_Edit01=..=a", "xlist_Edit01=..=b", "list_Edit01 =..=c", "", "list_Edit01=..=n"}},
        WriteCase{"WritersBoundEndsTheOldEntry",
                  {"list_Edit01=..=a", std::string(45, 'k') + "=..=", "z"}, false, "list_Edit01", u"n",
                  {"list_Edit01=..=n", std::string(45, 'k') + "=..=", "z"}},
        WriteCase{"OccurrenceThatEndsTheSkipIsCopiedAsItStands",
                  {"list_Edit01=..=a", "list_Edit01=..=b", "x", "list_Edit01=..=c", "y"}, false, "list_Edit01", u"n",
                  {"list_Edit01=..=n", "list_Edit01=..=b", "x"}},
        WriteCase{"TwoOccurrencesEachReplacedNoneAppended",
                  {"list_Edit01=..=a", "o=..=", "list_Edit01=..=b"}, false, "list_Edit01", u"n",
                  {"list_Edit01=..=n", "o=..="}},
        WriteCase{"FurtherLinesKeptButDefused",
                  {}, true, "list_Edit01", u"x\r\n\r\n  [s]\r\ndata_Edit02=..=y\r\nk=v ",
                  {"list_Edit01=..=x", "", "  [s]", "data_Edit02= ..=y", "k=v "}},
        WriteCase{"SeparatorInFirstLineIsText", {}, true, "list_Edit01", u"a=..=b", {"list_Edit01=..=a=..=b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first line that starts with the key, in any case, counts; lines with something before
// the key do not. Text runs until a line passing the reader's test, so the 39-character key line
// stays text while "b=..=c" ends it. Leading empty lines and trailing blank lines are dropped,
// trailing blanks are trimmed, and lines are joined with CR LF.
TEST(Reader, ReadsTheFirstEntryOfTheKey) {
  struct Case {
    std::vector<std::string> lines;
    const char* key;
    std::u16string text;
  } cases[] = {
      {{"list_Edit01=..=hello"}, "list_Edit01", u"hello"},
      {{"LIST_EDIT01=..=Caps"}, "list_Edit01", u"Caps"},
      {{"list_Edit01=..=a=..=b"}, "list_Edit01", u"a=..=b"},
      {{"list_Edit01=..=", "", "", "x", "", "y  \t", " ", ""}, "list_Edit01", u"x\r\n\r\ny"},
      {{"list_Edit01=..=a", "two words=..=", std::string(39, 'k') + "=..=", "b=..=c"},
       "list_Edit01",
       u"a\r\ntwo words=..=\r\n" + std::u16string(39, u'k') + u"=..="},
      {{"list_Edit01=..=first", "list_Edit01=..=second"}, "list_Edit01", u"first"},
      {{"list_Edit01=..=  \t"}, "list_Edit01", u""},
      {{"k=1", " list_Edit01=..=x"}, "list_Edit01", u""},
      {{"data_Edit29=..=", "", "data_Edit30=..=z"}, "data_Edit29", u""},
  };
  // The first line of each case is printed on failure.
  for (const auto& c : cases) EXPECT_EQ(ReadSlotText(ToLines(c.lines), FromUtf8(c.key)), c.text) << c.lines[0];
}

TEST(Reader, NoFileAndInvalidBytes) {
  // With no file the text is empty, and undecodable bytes make both the reader and the writer
  // throw EncodingError.
  EXPECT_EQ(ReadSlotTextFile(std::nullopt, u"list_Edit01"), u"");
  EXPECT_THROW(ReadSlotTextFile(std::string_view("\xEF\xBB\xBFlist_Edit01=..=\xFF"), u"list_Edit01"), EncodingError);
  EXPECT_THROW(WriteSlotTextFile(std::string_view("\xC0\xAF"), u"list_Edit01", u"x"), EncodingError);
}

TEST(Lines, SplittingAndBytes) {
  // An empty text gives no lines; CR LF, lone CR and lone LF each end a line, and a final break
  // adds no empty line.
  EXPECT_EQ(SplitLines(u""), Lines{});
  EXPECT_EQ(SplitLines(u"\r\n"), Lines{u""});
  EXPECT_EQ(SplitLines(u"a\r\rb\n\r\nc\r"), (Lines{u"a", u"", u"b", u"", u"c"}));
  EXPECT_EQ(LinesFromBytes(std::string_view("\xEF\xBB\xBF")), Lines{});
  EXPECT_EQ(LinesFromBytes(std::string_view("")), Lines{});
  // Only one BOM is stripped, so a second one stays in the text as U+FEFF.
  EXPECT_EQ(LinesFromBytes(std::string_view("\xEF\xBB\xBF\xEF\xBB\xBFx")), Lines{u"\uFEFFx"});  // one BOM is skipped
  // Writing lines gives the BOM followed by each line and CR LF, so no lines give only the BOM.
  EXPECT_EQ(LinesToBytes(Lines{}), "\xEF\xBB\xBF");
  EXPECT_EQ(LinesToBytes(Lines{u"\u76E3", u""}), "\xEF\xBB\xBF\xE7\x9B\xA3\r\n\r\n");
  StringList list;
  // SetText splits on the same breaks, Add appends, and SaveToBytes writes the format File builds.
  list.SetText(u"a\nb");
  list.Add(u"c");
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.SaveToBytes(), File({"a", "b", "c"}));
}

}  // namespace

namespace {

namespace ref = vantrel::settings::reference;

// Many writer calls at once must give what the calls one after another give,
// for keys given twice and for keys whose entry lines fail the writer's test
// (too long, or holding a blank), which the writer handles the slow way.
TEST(ManyEntries, EqualTheCallsOneByOne) {
  // Fifty characters exceed the writer's bound, so lines with this key fail its test, as keys
  // holding a blank do.
  const std::u16string long_key(50, u'k');
  const std::vector<std::vector<std::u16string_view>> key_sets = {
      {u"list_Edit01", u"LIST_EDIT01", u"list_Edit02"},
      {u"two words", long_key, u"a"},
      {u"a", u"b", u"A"},
  };
  // The first and third texts hold continuation lines that look like entries, and the second text
  // is empty.
  const std::vector<std::u16string> texts = {u"x\r\nb=..=y", u"", u"z\n" + long_key + u"=..=w\r\nq"};
  // The files hold repeated keys, the same keys in other case, blank-holding and overlong keys,
  // and a last line of only a blank.
  const Lines files[] = {
      U16Lines({"list_Edit01=..=a", "list_Edit01=..=b", "x", "LIST_EDIT02=..=", "", "list_Edit01=..=c"}),
      U16Lines({"two words=..=1", "k", "a=..=2", "TWO WORDS=..=3"}),
      {long_key + u"=..=1", u"two words=..=2", long_key + u"=..=3", u"a=..=", u"b=..=", u" "},
      U16Lines({"A=..=", "", "a=..=x", "B=..=", "a=..=y"}),
  };
  for (const auto& keys : key_sets) {
    for (const auto& file : files) {
      Lines expected = file;
      // The expected file applies the reference writer once per key, in key order, each call
      // working on the previous result.
      for (std::size_t k = 0; k < keys.size(); ++k) expected = ref::WriteEntry(expected, std::u16string(keys[k]), texts[k]);
      EXPECT_EQ(WriteSlotTexts(file, keys, texts), expected);
      // The batch read must match a reference read of each key from the same lines.
      const auto read = ReadSlotTexts(expected, keys);
      for (std::size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(read[k], ref::ReadEntry(expected, std::u16string(keys[k])));
    }
  }
}

}  // namespace
