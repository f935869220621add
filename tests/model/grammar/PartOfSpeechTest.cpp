/*
 * Checks the part-of-speech table: fixed rows read by a one-byte index, names filled in from a
 * loaded text table, and lookups that lead from an abbreviation or a name back to a code. The
 * tables are shared state behind free functions, so the fixture builds them anew around each test.
 * Tests that need texts first write a generated table file, load it, and then either call
 * SetPartOfSpeechNames or read a pair of texts directly. Each generated text spells its own row
 * number, so an expected value such as "T168" tells which text id was used.
 */
#include "model/grammar/PartOfSpeech.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/strings/BlockDyn.h"
#include "base/files/TextTableFile.h"
#include "base/files/TextTableWriter.h"
#include "model/grammar/AttributeTable.h"
#include "support/FileLayerTest.h"

namespace part_of_speech_test {

constexpr int32_t kColumn = 9;

// Every test starts from freshly built tables, and may load a text table in
// which row r of column 9 reads "T<r>" for the rows of the part-of-speech
// table.
class PartOfSpeechTest : public CFileLayerTest {
 protected:
  void SetUp() override {
    CFileLayerTest::SetUp();
    BuildPartOfSpeechAndAttributeTables();
  }
  void TearDown() override {
    // Closing the text table and rebuilding drops both the loaded texts and the names taken from
    // them. Without this, a later test that expects empty names could see those of an earlier one.
    TheTextTable().Close();
    BuildPartOfSpeechAndAttributeTables();
    CFileLayerTest::TearDown();
  }

  void LoadNumberedTexts() {
    CTextTableWriter writer;
    // The range runs from the lowest to the highest text id in use: row 0 starts at 166 and row 23
    // ends at 240. Only column 9 is filled, so the next column can stand for a missing one.
    for (uint32_t row = 166; row <= 240; ++row) {
      ASSERT_EQ(writer.Add(kColumn, row, ("T" + std::to_string(row)).c_str()), kTextTableOk);
    }
    CBlockDyn bytes;
    ASSERT_EQ(writer.Build(bytes), kTextTableOk);
    // The length goes along with the pointer, because a string built from the pointer alone would
    // end at the first zero byte.
    ASSERT_TRUE(scratch_.WriteFile(
        "VXWIN.MNU", std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetLength())));
    ASSERT_TRUE(TheTextTable().Load("VXWIN.MNU"));
  }
};

// The index and the code are separate fields because the two extra rows carry the code of another
// row: index 22 has code 15 and index 23 has code 11.
struct SRowCase {
  uint8_t index;
  uint8_t code;
  const char* abbreviation;
  int32_t textId1;
  int32_t textId2;
  int32_t textId3;
};

TEST_F(PartOfSpeechTest, RowsCarryTheirCodesAbbreviationsAndTextIds) {
  const SRowCase cases[] = {
      {0, 0, "Unk.", 166, 167, 168},    {1, 1, "Noun", 169, 170, 171},
      {4, 4, "Adj.", 178, 179, 180},    {11, 11, "Slot", 199, 200, 201},
      {12, 12, "PAdj", 202, 203, 204},  {14, 14, "PPro", 217, 218, 219},
      {15, 15, "Prfx", 223, 224, 225},  {17, 17, "NGrm", 232, 233, 234},
      {18, 18, "Itns", 229, 230, 231},  {19, 19, "Ttl.", 214, 215, 216},
      {20, 20, "Qnt.", 211, 212, 213},  {21, 21, "Note", 208, 209, 210},
      {22, 15, "Mis2", 220, 221, 222},  {23, 11, "Phr.", 238, 239, 240},
      // Past the table: row 0.
      {24, 0, "Unk.", 166, 167, 168},   {255, 0, "Unk.", 166, 167, 168},
  };
  for (const SRowCase& c : cases) {
    const CPartOfSpeechInfo& row = GetPartOfSpeechInfo(c.index);
    // The cast to int makes a failure message print the index as a number; a uint8_t would be
    // streamed as a character.
    EXPECT_EQ(row.code, c.code) << int(c.index);
    EXPECT_EQ(Text(row.abbreviation), c.abbreviation) << int(c.index);
    EXPECT_EQ(Text(GetPartOfSpeechAbbreviation(c.index)), c.abbreviation) << int(c.index);
    EXPECT_EQ(row.textId1, c.textId1) << int(c.index);
    EXPECT_EQ(row.textId2, c.textId2) << int(c.index);
    EXPECT_EQ(row.textId3, c.textId3) << int(c.index);
  }
}

// For rows 0 to 21 the index equals the code, which is what lets callers pass a code where an
// index is expected. Rows 22 and 23 lie past the code count and break that rule.
TEST_F(PartOfSpeechTest, EveryCodeNamesItsOwnRow) {
  for (uint32_t code = 0; code < kPartOfSpeechCodeCount; ++code) {
    EXPECT_EQ(GetPartOfSpeechInfo(static_cast<uint8_t>(code)).code, code);
  }
}

TEST_F(PartOfSpeechTest, NamesStayEmptyUntilTheTextTableIsRead) {
  EXPECT_EQ(Text(GetPartOfSpeechName(kPosNoun)), "");
  EXPECT_EQ(Text(GetPartOfSpeechDisplayText(kPosNoun)), "");
  // "Noun" is also the abbreviation of this row, so the miss shows that the name lookup does not
  // fall back on abbreviations.
  EXPECT_EQ(FindPartOfSpeechByName("Noun"), kPosUnknown);
}

TEST_F(PartOfSpeechTest, SettingNamesKeepsFixedLongNamesForTheCodesAndTextsForTheExtraRows) {
  LoadNumberedTexts();
  SetPartOfSpeechNames(kColumn);

  // Indexed by code, so the order must follow the codes, and a new code needs an entry here or the
  // loop below reads past the end.
  const std::vector<std::string> fixed = {
      "Unknown",     "Noun",          "Pronoun",     "Verb",         "Adjective",
      "Adverb",      "Preposition",   "Conjunction", "Demonstrative", "Article",
      "Relative",    "Phrase",        "PossessiveAdjective", "Interrogative", "PPro",
      "Prefix",      "Suffix",        "NonGrammatical", "Intensifier", "Title",
      "Quantifier",  "Note"};
  for (uint32_t code = 0; code < kPartOfSpeechCodeCount; ++code) {
    EXPECT_EQ(Text(GetPartOfSpeechName(static_cast<uint8_t>(code))), fixed[code]) << code;
  }
  // The two extra rows keep the text of their first text id.
  EXPECT_EQ(Text(GetPartOfSpeechName(22)), "T220");
  EXPECT_EQ(Text(GetPartOfSpeechName(23)), "T238");
  // Display texts come from the third text id of every row.
  EXPECT_EQ(Text(GetPartOfSpeechDisplayText(kPosUnknown)), "T168");
  // Row 14 has the text ids 217, 218 and 219, and the display text is the third of them.
  EXPECT_EQ(Text(GetPartOfSpeechDisplayText(kPosPersonalPronoun)), "T219");
  EXPECT_EQ(Text(GetPartOfSpeechDisplayText(kPosNonGrammatical)), "T234");
  EXPECT_EQ(Text(GetPartOfSpeechDisplayText(22)), "T222");
  EXPECT_EQ(Text(GetPartOfSpeechDisplayText(23)), "T240");
}

TEST_F(PartOfSpeechTest, SettingNamesFromAMissingColumnGivesTheMissingText) {
  LoadNumberedTexts();
  // The fixed names do not depend on the column, so "Verb" survives, while whatever is read from
  // the text table becomes the "***" placeholder.
  SetPartOfSpeechNames(kColumn + 1);
  EXPECT_EQ(Text(GetPartOfSpeechName(kPosVerb)), "Verb");
  EXPECT_EQ(Text(GetPartOfSpeechName(22)), "***");
  EXPECT_EQ(Text(GetPartOfSpeechDisplayText(kPosVerb)), "***");
}

// The pair is read straight from the text table with the given column, so SetPartOfSpeechNames
// need not run first. Noun has the ids 169, 170 and 171 and gives "T170" and "T171"; index 24 is
// past the table and gives the texts of row 0.
TEST_F(PartOfSpeechTest, NamesPairHoldsTheTextsOfTheSecondAndThirdIds) {
  LoadNumberedTexts();
  struct {
    uint8_t code;
    const char* first;
    const char* second;
  } const cases[] = {
      {kPosNoun, "T170", "T171"},        {kPosPersonalPronoun, "T218", "T219"},
      {kPosTitle, "T215", "T216"},       {kPosNote, "T209", "T210"},
      {22, "T221", "T222"},              {24, "T167", "T168"},
  };
  for (const auto& c : cases) {
    const CStringPair names = GetPartOfSpeechNames(c.code, kColumn);
    EXPECT_EQ(Text(names.GetFirst()), c.first) << int(c.code);
    EXPECT_EQ(Text(names.GetSecond()), c.second) << int(c.code);
  }
  const CStringPair missing = GetPartOfSpeechNames(kPosNoun, kColumn + 1);
  EXPECT_EQ(Text(missing.GetFirst()), "***");
  EXPECT_EQ(Text(missing.GetSecond()), "***");
}

// The lookup rewrites its argument in place, even when nothing matches: "nouns" is not found but
// still becomes "NOUNS". A hit answers the code of the row, not its index, so "mis2" in row 22
// gives the prefix code 15.
TEST_F(PartOfSpeechTest, AbbreviationLookupUpperCasesAndTrimsTheCallersText) {
  struct {
    const char* text;
    uint8_t code;
    const char* after;
  } const cases[] = {
      {" adj. ", kPosAdjective, "ADJ."},
      {"mis2", kPosPrefix, "MIS2"},
      {"phr.", kPosPhrase, "PHR."},
      {"Slot", kPosPhrase, "SLOT"},
      {"  ppro", kPosPersonalPronoun, "PPRO"},
      {"Note", kPosNote, "NOTE"},
      {"adj", kPosUnknown, "ADJ"},  // the dot is part of the abbreviation
      {"nouns", kPosUnknown, "NOUNS"},
      {"", kPosUnknown, ""},
  };
  for (const auto& c : cases) {
    // A fresh text for each case, since the call changes it.
    CRefString text(c.text);
    EXPECT_EQ(FindPartOfSpeechByAbbreviation(text), c.code) << c.text;
    EXPECT_EQ(Text(text), c.after) << c.text;
  }
}

// Unlike the abbreviation lookup, this one neither trims nor changes case. "T220" is the name of
// row 22, whose code is that of the prefix.
TEST_F(PartOfSpeechTest, NameLookupIsExactAndFindsTheExtraRowsByTheirTexts) {
  LoadNumberedTexts();
  SetPartOfSpeechNames(kColumn);
  struct {
    const char* name;
    uint8_t code;
  } const cases[] = {
      {"Noun", kPosNoun},
      {"noun", kPosUnknown},
      {"Noun ", kPosUnknown},
      {"PossessiveAdjective", kPosPossessiveAdjective},
      {"PPro", kPosPersonalPronoun},
      {"NonGrammatical", kPosNonGrammatical},
      {"T220", kPosPrefix},
      {"T238", kPosPhrase},
      {"Adj.", kPosUnknown},  // an abbreviation, not a name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindPartOfSpeechByName(c.name), c.code) << c.name;
  }
}

TEST_F(PartOfSpeechTest, RebuildingForgetsTheNamesSetFromTheTextTable) {
  LoadNumberedTexts();
  SetPartOfSpeechNames(kColumn);
  ASSERT_EQ(Text(GetPartOfSpeechName(kPosNoun)), "Noun");
  DestroyPartOfSpeechAndAttributeTables();
  // A lookup after the tables went builds them again from their fixed rows.
  EXPECT_EQ(Text(GetPartOfSpeechAbbreviation(kPosNoun)), "Noun");
  // The text table is still loaded at this point, so the empty name shows that a rebuild does not
  // fetch names by itself; SetPartOfSpeechNames has to be called again.
  EXPECT_EQ(Text(GetPartOfSpeechName(kPosNoun)), "");
}

}  // namespace part_of_speech_test
