/*
 * Exercises a map that records which character spans make up each word, and how splits, joins and
 * replacements rewrite them. An entry holds a word number, a start, a length and indexes into
 * strings the map keeps itself; where it has no text, the reading calls fall back to the word list
 * passed in. A map is filled by Build or by appends and then changed word by word, while Spans
 * prints each state for comparison. Refused or failed calls leave a status in the map, which the
 * tests read afterwards.
 */
#include "model/sentence/TokenSourceMap.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/containers/Arrays.h"
#include "base/core/Status.h"
#include "model/sentence/SharedWordList.h"
#include "support/RefStringText.h"

namespace {

class TokenSourceMapTest : public ::testing::Test {
 protected:
  // This also runs when an ASSERT ends a test early, so an armed failure cannot reach the next
  // test's maps.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

// Sets the fields by name, so the order of the arguments does not depend on the order of the
// fields in the struct.
SSpanEntry Entry(int32_t word, uint32_t piece, uint32_t whole, uint32_t start,
                 uint32_t length) {
  SSpanEntry entry;
  entry.wordIndex = word;
  entry.pieceText = piece;
  entry.wholeText = whole;
  entry.start = start;
  entry.length = length;
  return entry;
}

// Uses EXPECT for each field, so one difference does not hide the others. A failure is reported at
// these lines, not at the caller's.
void ExpectEntry(const SSpanEntry& entry, const SSpanEntry& expected) {
  EXPECT_EQ(entry.wordIndex, expected.wordIndex);
  EXPECT_EQ(entry.pieceText, expected.pieceText);
  EXPECT_EQ(entry.wholeText, expected.wholeText);
  EXPECT_EQ(entry.start, expected.start);
  EXPECT_EQ(entry.length, expected.length);
}

// Two words, the second cut into two pieces with a replacement text.
CTokenSourceMap SampleMap() {
  CTokenSourceMap map;
  uint32_t index = 0;
  // This must come before the second entry: it writes the new string's place, 0 in an empty map,
  // into index, and that entry uses it as its piece text.
  map.AppendString("del", index);
  map.AppendEntry(Entry(0, SSpanEntry::kNoText, SSpanEntry::kNoText, 0, 4));
  map.AppendEntry(Entry(1, index, SSpanEntry::kNoText, 0, 2));
  map.AppendEntry(Entry(1, SSpanEntry::kNoText, SSpanEntry::kNoText, 2, 1));
  return map;
}

TEST_F(TokenSourceMapTest, ANewMapIsEmptyAndAnswersDefaultsPastTheEnd) {
  const CTokenSourceMap map;
  EXPECT_EQ(map.GetStatus(), 0);
  EXPECT_EQ(map.GetEntryCount(), 0u);
  EXPECT_EQ(map.GetStringCount(), 0u);
  ExpectEntry(map.GetEntry(3), SSpanEntry());
  // A string index of 0 is valid, as SampleMap shows, so an entry without text needs the separate
  // value kNoText.
  EXPECT_EQ(map.GetEntry(0).pieceText, SSpanEntry::kNoText);
  EXPECT_EQ(Text(map.GetString(0)), "");
}

TEST_F(TokenSourceMapTest, ACopyHoldsTheEntriesStringsAndStatus) {
  CTokenSourceMap original = SampleMap();
  // Marking a failure leaves the entries and strings in place, so the copy below has both the
  // status and the full contents to take over.
  original.SetFailure(CTokenSourceMap::kStatusUnknownWord);
  const CTokenSourceMap copy(original);
  EXPECT_EQ(copy.GetStatus(), CTokenSourceMap::kStatusUnknownWord);
  ASSERT_EQ(copy.GetEntryCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) ExpectEntry(copy.GetEntry(i), original.GetEntry(i));
  ASSERT_EQ(copy.GetStringCount(), 1u);
  EXPECT_EQ(Text(copy.GetString(0)), "del");
  // The copy shares the string's body, not the map.
  EXPECT_EQ(copy.GetString(0).GetBody(), original.GetString(0).GetBody());
}

TEST_F(TokenSourceMapTest, CopiesChangeIndependently) {
  CTokenSourceMap original = SampleMap();
  CTokenSourceMap copy;
  copy.Assign(original);
  uint32_t index = 0;
  // The copy already holds "del" at 0, so this string gets index 1. The original is not touched by
  // it.
  copy.AppendString("x", index);
  copy.AppendEntry(Entry(2, index, index, 0, 1));
  // If the two maps shared their storage, clearing one would empty the other. The copy keeps its 3
  // + 1 entries and 1 + 1 strings.
  original.Clear();
  EXPECT_EQ(original.GetEntryCount(), 0u);
  EXPECT_EQ(copy.GetEntryCount(), 4u);
  EXPECT_EQ(copy.GetStringCount(), 2u);
  EXPECT_EQ(index, 1u);
}

TEST_F(TokenSourceMapTest, AssignReplacesEverythingAndToleratesItself) {
  CTokenSourceMap target;
  uint32_t index = 0;
  target.AppendString("old", index);
  target.AppendEntry(Entry(5, 0, 0, 1, 1));
  target.SetFailure(CTokenSourceMap::kStatusUnknownWord);
  const CTokenSourceMap source = SampleMap();
  // The source's status of 0 replaces the earlier failure. Assignment takes the whole state over,
  // whereas a successful append leaves a failure standing.
  target.Assign(source);
  EXPECT_EQ(target.GetStatus(), 0);
  ASSERT_EQ(target.GetEntryCount(), 3u);
  ExpectEntry(target.GetEntry(1), source.GetEntry(1));
  EXPECT_EQ(Text(target.GetString(0)), "del");

  // The second name makes this a self-assignment. Emptying the target before copying would lose
  // its three entries here.
  const CTokenSourceMap& alias = target;
  target = alias;
  EXPECT_EQ(target.GetEntryCount(), 3u);
  EXPECT_EQ(target.GetStringCount(), 1u);
}

TEST_F(TokenSourceMapTest, ACopyThatRunsOutOfMemoryIsMarked) {
  const CTokenSourceMap source = SampleMap();
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  const CTokenSourceMap copy(source);
  // A constructor returns no result, so the status is how a caller learns that the copy is short.
  // The check below leaves open how many entries got across.
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_LT(copy.GetEntryCount(), source.GetEntryCount());
}

TEST_F(TokenSourceMapTest, AnAppendThatRunsOutOfMemoryStoresNothingAndIsMarked) {
  CTokenSourceMap map;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(map.AppendEntry(Entry(0, 0, 0, 0, 1)));
  EXPECT_EQ(map.GetEntryCount(), 0u);
  EXPECT_EQ(map.GetStatus(), kStatusOutOfMemory);
  // No append in this test could give 99, so finding it again shows that a failed AppendString
  // does not write to the index.
  uint32_t index = 99;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(map.AppendString("x", index));
  EXPECT_EQ(index, 99u);
  // Later appends that find room do not clear the failure.
  map.AppendEntry(Entry(0, 0, 0, 0, 1));
  map.AppendEntry(Entry(0, 0, 0, 0, 1));
  EXPECT_GT(map.GetEntryCount(), 0u);
  EXPECT_EQ(map.GetStatus(), kStatusOutOfMemory);
}

// --- Building, reading, splitting (source side) ------------------------------------

CSharedWordList List(std::initializer_list<const char*> words) {
  // The second half of each pair stays empty, since these tests look at the words alone.
  CSharedWordList list;
  for (const char* word : words) list.AppendPair(word, "");
  return list;
}

// The spans of the map: "word:start-end".
std::vector<std::string> Spans(const CTokenSourceMap& map) {
  std::vector<std::string> spans;
  for (uint32_t i = 0; i < map.GetEntryCount(); ++i) {
    const SSpanEntry& entry = map.GetEntry(i);
    // The end is start plus length, one past the last character, so pieces that touch show the
    // same number twice, as in "1:0-2" and "1:2-5".
    spans.push_back(std::to_string(entry.wordIndex) + ":" + std::to_string(entry.start) + "-" +
                    std::to_string(entry.start + entry.length));
  }
  return spans;
}

TEST_F(TokenSourceMapTest, BuildGivesOneWholeSpanPerWord) {
  CTokenSourceMap map;
  const CSharedWordList list = List({"Das", "Haus", "."});
  EXPECT_TRUE(map.Build(list));
  // Each length is that of the list's word, and the entry stores no text of its own.
  EXPECT_EQ(Spans(map), (std::vector<std::string>{"0:0-3", "1:0-4", "2:0-1"}));
  EXPECT_EQ(map.GetWordCount(), 3);
  EXPECT_EQ(map.GetEntry(1).pieceText, SSpanEntry::kNoText);
  // AddWords numbers from 0 again without emptying; Build empties first.
  EXPECT_TRUE(map.AddWords(List({"x"})));
  EXPECT_EQ(map.GetEntryCount(), 4u);
  EXPECT_TRUE(map.Build(List({"y"})));
  EXPECT_EQ(Spans(map), std::vector<std::string>{"0:0-1"});
}

TEST_F(TokenSourceMapTest, AnEmptyMapHasNoWordsAndNoPieces) {
  CTokenSourceMap map;
  // An empty list is no error: Build succeeds and leaves nothing to find.
  EXPECT_TRUE(map.Build(CSharedWordList()));
  EXPECT_EQ(map.GetEntryCount(), 0u);
  EXPECT_EQ(map.GetWordCount(), 0);
  EXPECT_EQ(map.FindPiece(0, 0, 0), -1);
  EXPECT_EQ(map.GetWordIndex(0), -1);
  EXPECT_EQ(map.GetWordIndex(-1), -1);
  // 0 is also the start of a real first piece, so this answer alone does not tell a caller that
  // the piece is missing.
  EXPECT_EQ(map.GetPieceStart(5), 0u);
  EXPECT_EQ(Text(map.GetPieceText(0, CSharedWordList())), "");
  EXPECT_EQ(Text(map.GetWordText(0, CSharedWordList())), "");
}

TEST_F(TokenSourceMapTest, SplitsAWordIntoPiecesThatPointToTheWholeWord) {
  const CSharedWordList list = List({"zum", "Haus", "."});
  CTokenSourceMap map;
  ASSERT_TRUE(map.Build(list));
  // The whole text "Hause" replaces the list's "Haus" as the measure: a cut at 2 gives 0-2 and
  // 2-5, ending at 5 and not at the list word's 4.
  ASSERT_TRUE(map.SplitWord2(1, "Hause", "Ha", "use", 2));
  EXPECT_EQ(Spans(map), (std::vector<std::string>{"0:0-3", "1:0-2", "1:2-5", "2:0-1"}));
  // Both pieces refer to one stored whole text, not to a copy each.
  EXPECT_EQ(map.GetEntry(1).wholeText, map.GetEntry(2).wholeText);
  EXPECT_EQ(Text(map.GetString(map.GetEntry(1).wholeText)), "Hause");
  EXPECT_EQ(Text(map.GetPieceText(1, list)), "Ha");
  EXPECT_EQ(Text(map.GetPieceText(2, list)), "use");
  EXPECT_EQ(Text(map.GetPieceText(0, list)), "zum");  // no text of its own: the list's
  EXPECT_EQ(map.CountWordEntries(1), 2u);
  // The answer is an index into the entries of the whole map, not a piece number within the word.
  // Position 3 of word 1 lies in the span 2-5, which is entry 2; position 1 lies in 0-2, which is
  // entry 1.
  EXPECT_EQ(map.FindPiece(1, 3, 0), 2);
  EXPECT_EQ(map.FindPiece(1, 1, 0), 1);
  EXPECT_EQ(map.FindPiece(1, 3, 3), -1);
  EXPECT_EQ(map.GetWordCount(), 3);

  // Two cuts make three pieces of the six characters: 0-2, 2-3 and 3-6. The entries of later words
  // move up by two places but keep their word numbers.
  ASSERT_TRUE(map.SplitWord3(0, "zu dem", "zu", " ", "dem", 2, 3));
  EXPECT_EQ(Spans(map),
            (std::vector<std::string>{"0:0-2", "0:2-3", "0:3-6", "1:0-2", "1:2-5", "2:0-1"}));
  // Word 2 now stands at entry 5, yet the call still names it by its word number.
  ASSERT_TRUE(map.SplitWord4(2, "a.b.", "a", ".", "b", ".", 1, 2, 3));
  EXPECT_EQ(map.CountWordEntries(2), 4u);
  EXPECT_EQ(map.GetStatus(), 0);
}

TEST_F(TokenSourceMapTest, ASplitIsRefusedForAWordNotHeldOrAlreadySplit) {
  CTokenSourceMap map;
  ASSERT_TRUE(map.Build(List({"zum", "Haus"})));
  ASSERT_TRUE(map.SplitWord2(0, "zu dem", "zu", "dem", 3));
  const std::vector<std::string> before = Spans(map);
  const uint32_t strings = map.GetStringCount();
  // The word already has two entries, so it is refused before any of the texts is stored; the
  // string count below would show a leftover.
  EXPECT_FALSE(map.SplitWord2(0, "zu dem", "zu", "dem", 3));
  EXPECT_EQ(map.GetStatus(), CTokenSourceMap::kStatusUnknownWord);
  EXPECT_FALSE(map.SplitWord2(7, "x", "x", "", 1));
  EXPECT_EQ(Spans(map), before);
  EXPECT_EQ(map.GetStringCount(), strings);
  // Positions that do not ascend within the whole text.
  CTokenSourceMap other;
  ASSERT_TRUE(other.Build(List({"abc"})));
  // The cuts 2 and 1 run backwards, which would give the middle piece a negative length.
  EXPECT_FALSE(other.SplitWord3(0, "abc", "a", "b", "c", 2, 1));
  EXPECT_EQ(other.GetStatus(), CTokenSourceMap::kStatusBadSplit);
  // The cut at 4 lies beyond the three characters of "abc".
  EXPECT_FALSE(other.SplitWord2(0, "abc", "abc", "", 4));
  EXPECT_EQ(Spans(other), std::vector<std::string>{"0:0-3"});
}

TEST_F(TokenSourceMapTest, AWordSplitsIntoAnyNumberOfPieces) {
  const CSharedWordList list = List({"a", "digaselo-me", "b"});
  CTokenSourceMap map;
  ASSERT_TRUE(map.Build(list));
  const CRefString pieces[] = {"di", "ga", "se", "lo", "me"};
  // Five pieces need four cuts, because the last piece runs to the end of the whole text. Spans
  // follow the cuts and not the piece texts: the whole is 11 long, so the last span is 8-11, three
  // characters, although its text "me" has two.
  const uint32_t splits[] = {2, 4, 6, 8};
  ASSERT_TRUE(map.SplitWordPieces(1, "digaselo-me", pieces, splits, 5));
  EXPECT_EQ(Spans(map), (std::vector<std::string>{"0:0-1", "1:0-2", "1:2-4", "1:4-6", "1:6-8",
                                                  "1:8-11", "2:0-1"}));
  EXPECT_EQ(Text(map.GetPieceText(5, list)), "me");
  // This entry has no text of its own and is read from the list by its word number 2, not by its
  // entry index 6.
  EXPECT_EQ(Text(map.GetPieceText(6, list)), "b");
  // Fewer than two pieces is no split.
  EXPECT_FALSE(map.SplitWordPieces(2, "b", pieces, splits, 1));
  EXPECT_EQ(map.GetStatus(), CTokenSourceMap::kStatusBadSplit);
  EXPECT_EQ(map.GetEntryCount(), 7u);
}

TEST_F(TokenSourceMapTest, LongWordsKeepTheirSpansWhole) {
  const std::string head(200, 'a');
  const std::string tail(150, 'b');
  const std::string whole = head + tail;
  CTokenSourceMap map;
  ASSERT_TRUE(map.Build(List({whole.c_str()})));
  // 350, like the end of the second piece and the position 300 looked up below, is more than eight
  // bits can hold, so a narrower field would cut it down.
  EXPECT_EQ(map.GetEntry(0).length, 350u);
  ASSERT_TRUE(map.SplitWord2(0, whole.c_str(), head.c_str(), tail.c_str(), 200));
  EXPECT_EQ(Spans(map), (std::vector<std::string>{"0:0-200", "0:200-350"}));
  EXPECT_EQ(map.FindPiece(0, 300, 0), 1);
}

// --- Replacing and joining (target side) --------------------------------------------

TEST_F(TokenSourceMapTest, ReplacingAWordOfOneEntryGivesItTheNewText) {
  const CSharedWordList list = List({"de", "le", "livre"});
  CTokenSourceMap map;
  ASSERT_TRUE(map.Build(list));
  // The span follows the new text: "livres" makes it 0-6 where the list's "livre" gave 0-5.
  ASSERT_TRUE(map.ReplaceWord(2, "livres", list));
  EXPECT_EQ(Text(map.GetWordText(2, list)), "livres");
  EXPECT_EQ(Spans(map), (std::vector<std::string>{"0:0-2", "1:0-2", "2:0-6"}));
  // A second replacement reuses the entry's string.
  const uint32_t strings = map.GetStringCount();
  ASSERT_TRUE(map.ReplaceWord(2, "Livres", list));
  EXPECT_EQ(map.GetStringCount(), strings);
  EXPECT_EQ(Text(map.GetWordText(2, list)), "Livres");
  EXPECT_EQ(Text(map.GetWordText(0, list)), "de");
}

TEST_F(TokenSourceMapTest, JoiningTwoWordsMakesOneWordAndClosesTheGap) {
  const CSharedWordList list = List({"de", "le", "livre"});
  CTokenSourceMap map;
  ASSERT_TRUE(map.Build(list));
  // Joins word 0 with the one after it and cuts "du" at 1 between their entries. "livre" moves
  // from number 2 to 1, so from here on word numbers differ from positions in the list.
  ASSERT_TRUE(map.JoinWords(0, "du", 1, list));
  EXPECT_EQ(Spans(map), (std::vector<std::string>{"0:0-1", "0:1-2", "1:0-5"}));
  EXPECT_EQ(Text(map.GetWordText(0, list)), "du");
  // Each joined entry keeps the collected word it came from.
  EXPECT_EQ(Text(map.GetString(map.GetEntry(0).pieceText)), "de");
  // The map holds these texts itself, so they survive the renumbering.
  EXPECT_EQ(Text(map.GetString(map.GetEntry(1).pieceText)), "le");
  EXPECT_EQ(map.GetWordCount(), 2);

  // Replacing the joined word keeps the pieces in proportion: 0-1, 1-2 of
  // a two-letter text become 0-5, 5-10 of a ten-letter one.
  ASSERT_TRUE(map.ReplaceWord(0, "abcdefghij", list));
  EXPECT_EQ(Spans(map), (std::vector<std::string>{"0:0-5", "0:5-10", "1:0-5"}));
}

TEST_F(TokenSourceMapTest, ReplacingAWordOfTwoEntriesKeepsTheirShares) {
  const CSharedWordList list = List({"ab", "cde"});
  CTokenSourceMap map;
  ASSERT_TRUE(map.Build(list));
  ASSERT_TRUE(map.JoinWords(0, "abcde", 2, list));
  ASSERT_EQ(Spans(map), (std::vector<std::string>{"0:0-2", "0:2-5"}));
  // The old cut at 2 of 5 characters becomes 2 * 10 / 5 = 4 of 10, and the last piece takes the
  // rest up to the end.
  ASSERT_TRUE(map.ReplaceWord(0, "0123456789", list));
  EXPECT_EQ(Spans(map), (std::vector<std::string>{"0:0-4", "0:4-10"}));
}

TEST_F(TokenSourceMapTest, JoiningThreeOrMoreEntriesSharesTheTextByLength) {
  const CSharedWordList list = List({"a", "bb", "ccc", "d"});
  CTokenSourceMap map;
  ASSERT_TRUE(map.Build(list));
  ASSERT_TRUE(map.JoinWords(0, "ab", 1, list));  // words 0 and 1: one word of two entries
  // Both entries of word 0 now have spans of length 1, though their list texts are 1 and 2 long.
  // The next join goes by the list texts, so the shares do not inherit this cut.
  ASSERT_EQ(Spans(map), (std::vector<std::string>{"0:0-1", "0:1-2", "1:0-3", "2:0-1"}));
  // The joined word and "ccc": three entries whose list texts are 1, 2 and
  // 3 long share a twelve-letter text as 2, 4 and 6.
  ASSERT_TRUE(map.JoinWords(0, "xxxxxxxxxxxx", 0, list));
  // The list texts add up to 6, which gives two letters for each of theirs: the ends are 1 * 2 =
  // 2, 3 * 2 = 6 and 6 * 2 = 12. The cut of 0 passed in plays no part in the result.
  EXPECT_EQ(Spans(map), (std::vector<std::string>{"0:0-2", "0:2-6", "0:6-12", "1:0-1"}));
}

TEST_F(TokenSourceMapTest, ReplaceAndJoinRefuseWhatTheyCannotDo) {
  const CSharedWordList list = List({"a", "b", "c", "d", "e", "f", "g"});
  CTokenSourceMap map;
  ASSERT_TRUE(map.Build(list));
  EXPECT_FALSE(map.ReplaceWord(9, "x", list));
  EXPECT_EQ(map.GetStatus(), CTokenSourceMap::kStatusUnknownWord);

  CTokenSourceMap single;
  ASSERT_TRUE(single.Build(List({"a"})));
  // Word 0 is the last word, so there is no next one to join it with.
  EXPECT_FALSE(single.JoinWords(0, "ab", 1, List({"a"})));  // one entry in all
  EXPECT_EQ(single.GetStatus(), CTokenSourceMap::kStatusUnknownWord);

  // A word of five entries joined with the next: six entries, more than a
  // text is spread over.
  CTokenSourceMap wide;
  ASSERT_TRUE(wide.Build(list));
  // Each join takes in the next word and adds one entry to word 0: 2, 3, 4, then 5.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(wide.JoinWords(0, "abcdefg", 1, list));
  ASSERT_EQ(wide.CountWordEntries(0), 5u);
  const std::vector<std::string> before = Spans(wide);
  EXPECT_FALSE(wide.JoinWords(0, "x", 1, list));
  EXPECT_EQ(wide.GetStatus(), CTokenSourceMap::kStatusTooManyPieces);
  // The limit is checked before anything is rewritten, so the five entries and the words after
  // them stay as they were.
  EXPECT_EQ(Spans(wide), before);

  // Appending the entries directly gives one word six of them, which the joins above cannot reach.
  CTokenSourceMap six;
  for (uint32_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(six.AppendEntry(Entry(0, SSpanEntry::kNoText, SSpanEntry::kNoText, i, 1)));
  }
  EXPECT_FALSE(six.ReplaceWord(0, "x", list));
  EXPECT_EQ(six.GetStatus(), CTokenSourceMap::kStatusTooManyPieces);
  // The last entry still starts where it was put, so the refused replacement did not begin to
  // spread the text.
  EXPECT_EQ(six.GetEntry(5).start, 5u);
}

TEST_F(TokenSourceMapTest, LongTextsAreSpreadWithoutWrapping) {
  const std::string a(300, 'a');
  const std::string b(300, 'b');
  const CSharedWordList list = List({a.c_str(), b.c_str()});
  CTokenSourceMap map;
  ASSERT_TRUE(map.Build(list));
  const std::string joined = a + b;
  // With two entries the cut is taken as given. Both 300 and the end at 600 need more than eight
  // bits.
  ASSERT_TRUE(map.JoinWords(0, joined.c_str(), 300, list));
  EXPECT_EQ(Spans(map), (std::vector<std::string>{"0:0-300", "0:300-600"}));
}

}  // namespace
