/*
 * Checks records that take one dictionary line, a head part, a ':' and a target part closed by
 * ';', and hand out its tokens one after another. Parse checks the whole line, stores it with its
 * counts and any error, and puts the cursor back to the start. NextToken and NextTargetToken then
 * walk the stored line and leave the current token's text, part of speech, attribute mask, numbers
 * and marks in the record. The names inside groups are looked up in tables shared by the whole
 * program, so the fixture rebuilds them around each test. The last tests cover arrays of records
 * and the counted holder through which they are read.
 */
#include "model/elements/AttributeRecords.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/Arrays.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// Every test starts from the tables as built at start-up: the part-of-speech
// long names are empty until SetPartOfSpeechNames.
class AttributeRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildPartOfSpeechAndAttributeTables(); }
  void TearDown() override {
    CAllocationFailures::Arm(kArrayBlockAllocations, 0);
    // SetUp already rebuilds the tables for this fixture. Doing it here too keeps long names set
    // by a test from reaching other fixtures in the same program.
    BuildPartOfSpeechAndAttributeTables();
  }
};

// What checking a whole line leaves in the record.
struct SLineCase {
  const char* headword;
  char mode;
  const char* line;
  // Also the value Parse returns, so true stands for a line that did not pass.
  bool failed;
  // The line as the record keeps it. A missing ';' is added at the end, and a line without ':'
  // gets the headword and a ':' in front, so "laufen" for "run" becomes "run:laufen;".
  const char* storedLine;
  // Offset of the first ':' in the stored line, 4 for "Haus: x;". It is right even when the head
  // part itself fails: in "Haus{Noun;}: house;" the ':' stands at 11.
  int32_t headEnd;
  // Tokens of the head part. A token whose group fails is not counted, so a bad group on the first
  // head token leaves 0.
  int headCount;
  // Place among the head tokens of the one equal to the headword, counted from 0: 1 in "der Hund",
  // 2 in "das haus Haus". A failed head part leaves 0 as well, so 0 alone does not prove a match.
  int headwordIndex;
  // Tokens of the target part, where a comma counts as a token: "c , d" gives 3. After a failure
  // it holds the tokens accepted before the bad one.
  int targetCount;
  // 0 for a line that passes, but also for some that fail: a second ':' and an unclosed quoted
  // word leave no code. Failure must therefore be read from Parse or from the status, not from
  // this code.
  char errorCode;
  // The piece of the line that was refused: a name, a number or a single character.
  const char* errorText;
};

TEST_F(AttributeRecordsTest, ParseChecksWholeLines) {
  const SLineCase cases[] = {
      {"Haus", 0, "Haus{Noun+Neuter}: house;", false, "Haus{Noun+Neuter}: house;", 17, 1, 0, 1, 0, ""},
      // A blank before the brace makes the group a token of its own.
      {"Haus", 0, "Haus {Noun}: house;", false, "Haus {Noun}: house;", 11, 2, 0, 1, 0, ""},
      // No ':' at all: the line is what the headword translates into.
      {"run", 0, "laufen", false, "run:laufen;", 3, 1, 0, 1, 0, ""},
      {"Hund", 0, "der Hund: the dog", false, "der Hund: the dog;", 8, 2, 1, 2, 0, ""},
      // The headword must match exactly, case included.
      {"Haus", 0, "das haus Haus: x;", false, "das haus Haus: x;", 13, 3, 2, 1, 0, ""},
      {"a", 0, "a, b: c , d;", false, "a, b: c , d;", 4, 3, 0, 3, 0, ""},
      {"a", 0, "a:;", false, "a:;", 1, 1, 0, 0, 0, ""},
      {"Haus", 0, "Haus{Noun+Plurall}: houses;", true, "Haus{Noun+Plurall}: houses;", 18, 0, 0, 0, 6, "Plurall"},
      {"Haus", 0, "Haus: house{Noun+2+3};", true, "Haus: house{Noun+2+3};", 4, 1, 0, 0, 7, "3"},
      {"Haus", 0, "Haus: house{9};", true, "Haus: house{9};", 4, 1, 0, 0, 7, "9"},
      {"Haus", 0, "Haus{Noun;}: house;", true, "Haus{Noun;}: house;", 11, 0, 0, 0, 5, ";"},
      // A hyphen ends a name and is no separator: hyphenated names cannot be given.
      {"Frau", 0, "Frau{Noun-Feminine}: woman;", true, "Frau{Noun-Feminine}: woman;", 19, 0, 0, 0, 5, "-"},
      {"Haus", 0, "Haus{\"Old}: house;", true, "Haus{\"Old}: house;", 10, 0, 0, 0, 8, "Old"},
      // Angle brackets open a group only at the start of a token.
      {"Haus", 0, "Haus<Noun>: house;", false, "Haus<Noun>: house;", 10, 1, 0, 1, 0, ""},
      {"Haus", 0, "Haus: <Noun>house;", true, "Haus: <Noun>house;", 4, 1, 0, 0, 10, "<"},
      {"Haus", kRecordModeAngleGroups, "Haus: <Noun>house;", false, "Haus: <Noun>house;", 4, 1, 0, 2, 0, ""},
      {"Haus", 0, "Haus: house: home;", true, "Haus: house: home;", 4, 1, 0, 1, 0, ""},
      // An unclosed quoted word runs into the ';'.
      {"Haus", 0, "Haus: \"house;", true, "Haus: \"house;", 4, 1, 0, 0, 0, ""},
  };
  for (const SLineCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A new record for each line, so that no count or error of an earlier line can make a later
    // check pass.
    CAttributeRecord record;
    EXPECT_EQ(record.Parse(c.headword, c.mode, 0, c.line), c.failed);
    EXPECT_EQ(record.GetStatus(), c.failed ? kRecordStatusBadLine : 0);
    EXPECT_EQ(Text(record.GetLine()), c.storedLine);
    EXPECT_EQ(record.GetHeadEnd(), c.headEnd);
    EXPECT_EQ(record.GetHeadCount(), c.headCount);
    EXPECT_EQ(record.GetHeadwordIndex(), c.headwordIndex);
    EXPECT_EQ(record.GetTargetCount(), c.targetCount);
    EXPECT_EQ(record.GetErrorCode(), c.errorCode);
    EXPECT_EQ(Text(record.GetErrorText()), c.errorText);
    // Checking has walked the line, yet the cursor is back at the start, after a failure too, so
    // reading can begin without a reset.
    EXPECT_EQ(record.GetCursor(), 0);
  }
}

TEST_F(AttributeRecordsTest, ParseAnswersTheFailedSenseThroughItsNamedConstants) {
  CAttributeRecord record;
  EXPECT_EQ(record.Parse("Haus", 0, 0, "Haus: house;"), CAttributeRecord::kParsePassed);
  // Xyz is no known name, not even when tried as an abbreviation with its dot, and one bad group
  // fails the whole line.
  EXPECT_EQ(record.Parse("Haus", 0, 0, "Haus{Xyz}: house;"), CAttributeRecord::kParseFailed);
}

// What one token of a target part decodes to.
struct STokenCase {
  const char* text;
  char mode;
  // What is left once groups, '*', quotes and parenthesised text are taken away: "x(a)y" gives
  // "xy" and a bare group gives an empty text. A '~' is replaced by the headword, "Haus" in these
  // cases.
  const char* token;
  // Set by a brace group or a '*'. The angle group read in angle mode does not set it.
  bool marked;
  uint8_t partOfSpeech;
  // Attributes joined bit by bit: Neuter is 0x2000 and Plural 0x8000 for a noun, so
  // {Noun+Neuter+Plural} gives 0xA000.
  uint32_t mask;
  // The number before the names, parted from them by blanks. In {3 Noun+Plural+1} this is 3, and
  // the number joined on by '+', 1, goes into the second field.
  int firstNumber;
  int secondNumber;
  bool quoted;
  bool comma;
  bool angleGroup;
  // Names given in quotes inside a group, in their order, with a ';' after each one. They are
  // collected as they stand and need not be in the tables.
  const char* quotedNames;
};

TEST_F(AttributeRecordsTest, TokensDecodeTheirMarkersAndGroups) {
  const STokenCase cases[] = {
      {"Haus{Noun+Neuter}", 0, "Haus", true, kPosNoun, 0x2000, 0, 0, false, false, false, ""},
      {"house", 0, "house", false, 0, 0, 0, 0, false, false, false, ""},
      {"house*", 0, "house", true, 0, 0, 0, 0, false, false, false, ""},
      {"*", 0, "", true, 0, 0, 0, 0, false, false, false, ""},
      {"\"house\"", 0, "house", false, 0, 0, 0, 0, true, false, false, ""},
      {",", 0, ",", false, 0, 0, 0, 0, false, true, false, ""},
      // Three letters are tried as an abbreviation with its dot.
      {"{Adj}", 0, "", true, kPosAdjective, 0, 0, 0, false, false, false, ""},
      {"{noun}", 0, "", true, kPosNoun, 0, 0, 0, false, false, false, ""},
      {"{2 Noun}", 0, "", true, kPosNoun, 0, 2, 0, false, false, false, ""},
      {"{2   Verb}", 0, "", true, kPosVerb, 0, 2, 0, false, false, false, ""},
      {"{Noun+2}", 0, "", true, kPosNoun, 0, 0, 2, false, false, false, ""},
      {"{3 Noun+Plural+1}", 0, "", true, kPosNoun, 0x8000, 3, 1, false, false, false, ""},
      // An attribute's bit depends on the part of speech named before it.
      {"{Pron+Neuter}", 0, "", true, kPosPronoun, 0x8, 0, 0, false, false, false, ""},
      {"{Neuter}", 0, "", true, 0, 0x2000, 0, 0, false, false, false, ""},
      {"{Noun+Neuter+Plural}", 0, "", true, kPosNoun, 0xA000, 0, 0, false, false, false, ""},
      {"{\"Old\"+Noun+\"Rare\"}", 0, "", true, kPosNoun, 0, 0, 0, false, false, false, "Old;Rare;"},
      {"<Noun+Plural>", kRecordModeAngleGroups, "", false, kPosNoun, 0x8000, 0, 0, false, false, true, ""},
      {"x(a)y", 0, "xy", false, 0, 0, 0, 0, false, false, false, ""},
      {"(a b) c", 0, "c", false, 0, 0, 0, 0, false, false, false, ""},
      {"~", 0, "Haus", false, 0, 0, 0, 0, false, false, false, ""},
      {"~{Noun}", 0, "Haus", true, kPosNoun, 0, 0, 0, false, false, false, ""},
  };
  for (const STokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    CAttributeRecord record;
    // The text is put behind a fixed head, which makes it the whole target part. The closing ';'
    // is left to Parse.
    ASSERT_EQ(record.Parse("Haus", c.mode, 0, std::string("Haus: ").append(c.text).c_str()),
              CAttributeRecord::kParsePassed);
    // Blanks inside parentheses or braces do not split a token, so "(a b) c" and "{2 Noun}" also
    // count as one.
    EXPECT_EQ(record.GetTargetCount(), 1);
    ASSERT_TRUE(record.NextTargetToken());
    EXPECT_EQ(Text(record.GetToken()), c.token);
    EXPECT_EQ(record.IsMarked(), c.marked);
    EXPECT_EQ(record.GetPartOfSpeech(), c.partOfSpeech);
    EXPECT_EQ(record.GetAttributeMask(), c.mask);
    EXPECT_EQ(record.GetFirstNumber(), c.firstNumber);
    EXPECT_EQ(record.GetSecondNumber(), c.secondNumber);
    EXPECT_EQ(record.IsQuoted(), c.quoted);
    EXPECT_EQ(record.IsComma(), c.comma);
    EXPECT_EQ(record.HasAngleGroup(), c.angleGroup);
    EXPECT_EQ(Text(record.GetQuotedNames()), c.quotedNames);
    // With its one token read, the target part is at the ';' and offers nothing more.
    EXPECT_FALSE(record.NextTargetToken());
  }
}

TEST_F(AttributeRecordsTest, LongPartOfSpeechNamesAreKnownOnlyOnceTheNamesAreSet) {
  CAttributeRecord record;
  EXPECT_EQ(record.Parse("in", 0, 0, "in{Preposition}: in;"), CAttributeRecord::kParseFailed);
  EXPECT_EQ(record.GetErrorCode(), kRecordErrorUnknownName);
  EXPECT_EQ(Text(record.GetErrorText()), "Preposition");
  // Without the long names, Adjective is only the suffix attribute of that
  // name (a group without a part of speech takes any part's attributes).
  ASSERT_EQ(record.Parse("fast", 0, 0, "fast{Adjective}: quick;"), CAttributeRecord::kParsePassed);
  ASSERT_TRUE(record.NextToken());
  EXPECT_EQ(record.GetPartOfSpeech(), kPosUnknown);
  EXPECT_EQ(record.GetAttributeMask(), 0x8u);

  // The tables are shared, so the record that failed above needs no change of its own: the next
  // Parse already finds the long names.
  SetPartOfSpeechNames(1);
  ASSERT_EQ(record.Parse("in", 0, 0, "in{Preposition}: in;"), CAttributeRecord::kParsePassed);
  ASSERT_TRUE(record.NextToken());
  EXPECT_EQ(record.GetPartOfSpeech(), kPosPreposition);
  ASSERT_EQ(record.Parse("fast", 0, 0, "fast{Adjective}: quick;"), CAttributeRecord::kParsePassed);
  ASSERT_TRUE(record.NextToken());
  EXPECT_EQ(record.GetPartOfSpeech(), kPosAdjective);
  // Adjective is now found as a part of speech, so the attribute bit 0x8 that the same line gave
  // before is gone.
  EXPECT_EQ(record.GetAttributeMask(), 0u);
}

TEST_F(AttributeRecordsTest, HeadTokensComeFirstAndStartOverOncePassed) {
  CAttributeRecord record;
  ASSERT_EQ(record.Parse("Haus", 0, 0, "das Haus: the house;"), CAttributeRecord::kParsePassed);
  std::vector<std::string> tokens;
  while (record.NextToken()) tokens.push_back(Text(record.GetToken()));
  EXPECT_EQ(tokens, (std::vector<std::string>{"das", "Haus"}));
  // Running out of head tokens leaves the cursor on the ':' and not behind it.
  EXPECT_EQ(record.GetCursor(), record.GetHeadEnd());

  // Target tokens jump the ':' by themselves.
  tokens.clear();
  while (record.NextTargetToken()) tokens.push_back(Text(record.GetToken()));
  EXPECT_EQ(tokens, (std::vector<std::string>{"the", "house"}));

  // Past the head part, the head part is read again from its start.
  ASSERT_TRUE(record.NextToken());
  EXPECT_EQ(Text(record.GetToken()), "das");

  record.SkipToTargets();
  // One past the ':', although the call was made from the middle of the head part, after "das".
  EXPECT_EQ(record.GetCursor(), record.GetHeadEnd() + 1);
  ASSERT_TRUE(record.NextTargetToken());
  EXPECT_EQ(Text(record.GetToken()), "the");
}

TEST_F(AttributeRecordsTest, ScanningStopsAtTheClosingSemicolonAndAtTheEnd) {
  CAttributeRecord record;
  ASSERT_EQ(record.Parse("a", 0, 0, "a: b;"), CAttributeRecord::kParsePassed);
  record.SkipToTargets();
  ASSERT_TRUE(record.ScanToken());
  EXPECT_FALSE(record.ScanToken());  // at the ';'
  // A record that was never parsed has no line, and scanning it ends at once.
  EXPECT_FALSE(CAttributeRecord().ScanToken());
}

TEST_F(AttributeRecordsTest, MarkFirstModeMarksTheFirstTokenOfEachPart) {
  CAttributeRecord record;
  ASSERT_EQ(record.Parse("a", kRecordModeMarkFirst, 0, "a b: c d;"), CAttributeRecord::kParsePassed);
  std::vector<bool> marks;
  while (record.NextToken()) marks.push_back(record.IsMarked());
  while (record.NextTargetToken()) marks.push_back(record.IsMarked());
  // The two loops read "a", "b" and then "c", "d", so the mark falls on the first token of the
  // head part and again on the first of the target part.
  EXPECT_EQ(marks, (std::vector<bool>{true, false, true, false}));

  ASSERT_EQ(record.Parse("a", 0, 0, "a b: c d;"), CAttributeRecord::kParsePassed);
  ASSERT_TRUE(record.NextToken());
  EXPECT_FALSE(record.IsMarked());
}

TEST_F(AttributeRecordsTest, AngleModeMarksFirstTokensByTheCallerFlags) {
  CAttributeRecord record;
  // Set before Parse to show what Parse clears. As char1 is cleared with the rest, the first token
  // read afterwards is unmarked, and the loop below has to set the flags again.
  record.CallerFields() = {7, 8, 1, 1, 1, 0};
  ASSERT_EQ(record.Parse("a", kRecordModeAngleGroups, 0, "a b: c;"), CAttributeRecord::kParsePassed);
  // Parse clears the second int and the first three chars only.
  EXPECT_EQ(record.GetCallerFields().int1, 7);
  EXPECT_EQ(record.GetCallerFields().int2, 0);
  EXPECT_EQ(record.GetCallerFields().char1, 0);
  EXPECT_EQ(record.GetCallerFields().char2, 0);
  EXPECT_EQ(record.GetCallerFields().char3, 0);
  ASSERT_TRUE(record.NextToken());
  EXPECT_FALSE(record.IsMarked());

  struct SFlags {
    char first;
    char fourth;
    bool marked;
  };
  // A first token is marked when char1 is set and char4 is 0. Setting char4 as well takes the mark
  // away, and with char1 at 0 there is none.
  const SFlags cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}};
  for (const SFlags& c : cases) {
    // Labels the cases 10, 11 and 0. The cast makes the sum print as a number.
    SCOPED_TRACE(static_cast<int>(c.first) * 10 + c.fourth);
    record.CallerFields().char1 = c.first;
    record.CallerFields().char4 = c.fourth;
    // Goes back to the targets without another Parse, which would clear char1 again.
    record.SkipToTargets();
    ASSERT_TRUE(record.NextTargetToken());
    EXPECT_EQ(record.IsMarked(), c.marked);
    // Only the start of a part is marked.
    ASSERT_TRUE(record.NextToken());
    // Reading the target token moved the cursor past the head part, so NextToken started over at
    // "a", which is a first token again. The next call reads "b".
    EXPECT_EQ(record.IsMarked(), c.marked);
    ASSERT_TRUE(record.NextToken());
    EXPECT_FALSE(record.IsMarked());
  }
}

TEST_F(AttributeRecordsTest, FailedGroupKeepsWhatItReadBeforeTheError) {
  CAttributeRecord record;
  ASSERT_EQ(record.Parse("Haus", 0, 0, "Haus: house{Noun+2+3};"), CAttributeRecord::kParseFailed);
  // The record still holds the token on which checking stopped. Its group was read from left to
  // right: Noun and 2 were stored, then 3 was refused as one number too many.
  EXPECT_EQ(Text(record.GetToken()), "house");
  EXPECT_EQ(record.GetPartOfSpeech(), kPosNoun);
  EXPECT_EQ(record.GetSecondNumber(), 2);
  EXPECT_EQ(record.GetErrorCode(), kRecordErrorBadNumber);
}

TEST_F(AttributeRecordsTest, ParsingAGoodLineAgainClearsTheFailure) {
  CAttributeRecord record;
  ASSERT_EQ(record.Parse("Haus", 0, 0, "Haus{Noun+Plurall}: houses;"), CAttributeRecord::kParseFailed);
  // The same record is used again on purpose: status, code and text of the failed line must not
  // survive a line that passes.
  ASSERT_EQ(record.Parse("Haus", 0, 0, "Haus{Noun+Plural}: houses;"), CAttributeRecord::kParsePassed);
  EXPECT_EQ(record.GetStatus(), 0);
  EXPECT_EQ(record.GetErrorCode(), kRecordErrorNone);
  EXPECT_EQ(Text(record.GetErrorText()), "");
  ASSERT_TRUE(record.NextToken());
  EXPECT_EQ(record.GetAttributeMask(), 0x8000u);
}

TEST_F(AttributeRecordsTest, ParsingConstructorStoresTheCallerValuesAndCopiesShareThem) {
  CTransWord alternatives;
  // Gives the word a body, so that the pointer comparisons below cannot pass by matching null with
  // null.
  ASSERT_NE(alternatives.MakeUnique(), nullptr);
  // This constructor parses at once, which is why the target count is already known below. The
  // line lacks its ';', which is allowed here as it is for Parse.
  const CAttributeRecord record(42, "Haus", kRecordModeMarkFirst, 'a', "Haus: house", alternatives, 'b');
  EXPECT_EQ(record.GetKind(), 42);
  EXPECT_EQ(record.GetMode(), kRecordModeMarkFirst);
  EXPECT_EQ(record.GetCallerFlag(), 'a');
  EXPECT_EQ(record.GetCallerFlag2(), 'b');
  EXPECT_EQ(Text(record.GetHeadword()), "Haus");
  EXPECT_EQ(record.GetStatus(), 0);
  EXPECT_EQ(record.GetTargetCount(), 1);
  EXPECT_EQ(record.GetAlternatives().GetBody(), alternatives.GetBody());

  CAttributeRecord copy(record);
  // Equal body pointers mean that the copy shares the text and did not duplicate it.
  EXPECT_EQ(copy.GetLine().GetBody(), record.GetLine().GetBody());
  EXPECT_EQ(copy.GetAlternatives().GetBody(), alternatives.GetBody());
  EXPECT_EQ(copy.GetKind(), 42);

  CAttributeRecord assigned;
  assigned.Assign(record);
  EXPECT_EQ(assigned.GetHeadword().GetBody(), record.GetHeadword().GetBody());
  EXPECT_EQ(assigned.GetCallerFlag2(), 'b');
  // A copy tokenizes on its own.
  ASSERT_TRUE(assigned.NextToken());
  // "Haus" is four characters long, so the cursor of the assigned record now stands on the ':',
  // while the source record keeps its own cursor at 0.
  EXPECT_EQ(assigned.GetCursor(), 4);
  EXPECT_EQ(record.GetCursor(), 0);
}

TEST_F(AttributeRecordsTest, ArrayGrowsAndReadsPastTheEndAsTheEmptyRecord) {
  CAttributeRecordArray array;
  CAttributeRecord record;
  record.Parse("Haus", 0, 0, "Haus: house;");
  ASSERT_TRUE(array.Append(record));
  // Writing at 3 while the count is 1 grows the array to 4. Positions 1 and 2 are filled with
  // empty records.
  ASSERT_TRUE(array.SetAt(3, record));
  EXPECT_EQ(array.GetCount(), 4u);
  EXPECT_EQ(Text(array.GetAt(3).GetHeadword()), "Haus");
  EXPECT_EQ(Text(array.GetAt(1).GetHeadword()), "");
  EXPECT_EQ(Text(array.GetAt(9).GetLine()), "");
  // Reads past the end share one empty record, so comparing addresses is enough to recognise them.
  EXPECT_EQ(&array.GetAt(9), &array.GetAt(10));
  array.Clear();
  EXPECT_EQ(array.GetCount(), 0u);
}

TEST_F(AttributeRecordsTest, ArrayReportsShortMemoryThroughItsSink) {
  CAttributeRecordArray array;
  int32_t sink = 0;
  array.SetStatusSink(&sink);
  // The array is still empty and has no room yet, so its first append must allocate and meets the
  // armed failure.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(array.Append(CAttributeRecord()));
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetStatus(), kStatusOutOfMemory);
  // The failure is written both to the array's own status and to the variable given as sink.
  EXPECT_EQ(sink, kStatusOutOfMemory);
}

TEST_F(AttributeRecordsTest, CloneCopiesRecordsAndStatusOrGivesNothing) {
  CAttributeRecordArray array;
  CAttributeRecord record;
  record.Parse("a", 0, 0, "a: b;");
  ASSERT_TRUE(array.Append(record));
  ASSERT_TRUE(array.Append(record));

  CAttributeRecordArray* clone = array.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetCount(), 2u);
  // The clone has records of its own, but their texts share bodies with the originals.
  EXPECT_EQ(clone->GetAt(1).GetLine().GetBody(), record.GetLine().GetBody());
  EXPECT_EQ(clone->GetStatus(), 0);
  // The caller owns the clone and has to delete it.
  delete clone;

  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  // A shortage while cloning gives null and not a clone with some of the records.
  EXPECT_EQ(array.Clone(), nullptr);

  // A failed array hands its status on to the clone.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  // Index 20 needs more room than two records take, so the call must allocate. It fails without
  // touching the two records already there.
  EXPECT_FALSE(array.SetAt(20, record));
  clone = array.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetCount(), 2u);
  EXPECT_EQ(clone->GetStatus(), kStatusOutOfMemory);
  delete clone;
}

TEST_F(AttributeRecordsTest, GetAttributeRecordReadsThroughTheHolder) {
  CAttributeRecordListRef holder;
  // Kept as a reference so that later reads can be compared by address: a holder without an array
  // answers this same empty record for different indexes.
  const CAttributeRecord& none = GetAttributeRecord(holder, 0);
  EXPECT_EQ(&GetAttributeRecord(holder, 5), &none);
  EXPECT_EQ(Text(none.GetLine()), "");

  CAttributeRecordArray* array = new CAttributeRecordArray;
  CAttributeRecord record;
  record.Parse("a", 0, 0, "a: b;");
  ASSERT_TRUE(array->Append(record));
  // From here on the holder owns the array, so the test does not delete it.
  ASSERT_TRUE(AttachAttributeRecordArray(holder, array));
  EXPECT_EQ(Text(GetAttributeRecord(holder, 0).GetLine()), "a: b;");
  EXPECT_EQ(Text(GetAttributeRecord(holder, 1).GetLine()), "");

  // Copies of the holder share the array; the last one frees it.
  CAttributeRecordListRef copy(holder);
  holder.Release();
  EXPECT_EQ(Text(GetAttributeRecord(copy, 0).GetLine()), "a: b;");
  // After Release the first holder is empty again and answers the shared empty record, although
  // the copy still reaches the array.
  EXPECT_EQ(&GetAttributeRecord(holder, 0), &none);
}

}  // namespace
