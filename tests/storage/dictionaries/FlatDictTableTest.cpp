// The flat main dictionary table: lookups, prefixes, steps, the headword
// list, key searches with its companion index, and refused edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictionaryFixtures.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/FlatDictTable.h"

namespace flat_dict_table_test {

using namespace dict_fixtures;

using Strings = std::vector<std::string>;

const std::vector<SHeadword> kMain = {
    {"L'", kPosArticle, "the"},      {"L'Abbe", kPosTitle, "the abbot"},
    {"Labor", kPosNoun, "lab"},      {"laben", kPosVerb, "refresh"},
    {"Strasse", kPosNoun, "street"}, {"strasse", kPosVerb, "stroll"},
    {"Zug", kPosNoun, "train"},      {"Haus", kPosNoun, "house"},
    {"usw.", kPosAdverb, "etc."},
};

class FlatDictTableTest : public CDictionaryTest {
 protected:
  void SetUp() override {
    CDictionaryTest::SetUp();
    WriteFlatDictionary(Name("GEGEN.IDD"), kMain, "usw.");
    WriteFlatCompanion(Name("GEGEN.IID"), {{"HAEUSER", "Haus"}, {"ZUEGE", "Zug"}});
    table_ = std::make_unique<CDict700Table>(kLanguageGerman, kLanguageEnglish, Name("GEGEN"));
    ASSERT_EQ(table_->TakeStatus(), 0);
  }
  CEntryWordHandle Word() const { return NewEntryWord(kLanguageGerman, kLanguageEnglish); }

  std::unique_ptr<CDict700Table> table_;
};

TEST_F(FlatDictTableTest, AMissingFileLeavesStatusThreeAndFindsNothing) {
  CDict700Table missing(kLanguageGerman, kLanguageEnglish, Name("NONE"));
  EXPECT_EQ(missing.TakeStatus(), 3);
  CEntryWordHandle entry = Word();
  EXPECT_FALSE(missing.FindEntry("HAUS", entry));
  EXPECT_TRUE(Text(missing.GetNextHeadword("")).empty());
}

TEST_F(FlatDictTableTest, LookupsAnswerTheEntryOfTheKeyOnly) {
  CEntryWordHandle entry = Word();
  EXPECT_TRUE(table_->FindEntry("STRASSE", entry));
  EXPECT_EQ(ReadingsOf(entry), (Strings{"Strasse=street", "strasse=stroll"}));
  EXPECT_FALSE(table_->FindEntry("STRASSEN", entry));
  EXPECT_TRUE(table_->ContainsKey("Haus"));
  EXPECT_TRUE(table_->HasHeadword(0, "Haus"));
  EXPECT_FALSE(table_->HasHeadword(0, "haus"));
  EXPECT_TRUE(table_->GetAbbreviations().Contains("usw."));
  EXPECT_FALSE(table_->IsWritable());
}

TEST_F(FlatDictTableTest, RepeatedLookupsShareOneDecodingThatCallersCannotChange) {
  CEntryWordHandle first = Word();
  ASSERT_TRUE(table_->FindEntry("HAUS", first));
  // A caller that changes its copy gets a body of its own.
  first.ClearReadings();
  // Other keys read between the two look-ups of the same key.
  for (const char* key : {"ZUG", "STRASSE", "LABOR"}) {
    CEntryWordHandle other = Word();
    EXPECT_TRUE(table_->FindEntry(key, other)) << key;
  }
  CEntryWordHandle second = Word();
  ASSERT_TRUE(table_->FindEntry("HAUS", second));
  EXPECT_EQ(ReadingsOf(second), (Strings{"Haus=house"}));
  CEntryWordHandle third = Word();
  ASSERT_TRUE(table_->FindEntry("HAUS", third));
  EXPECT_EQ(third.GetBody(), second.GetBody());
  // A cursor's read in between does not change what a look-up answers.
  std::unique_ptr<CDictionaryCursor> cursor = table_->CreateCursor();
  CEntryWordHandle seen = Word();
  ASSERT_TRUE(cursor->SeekEntry(seen, "ZUG"));
  ASSERT_TRUE(table_->FindEntry("STRASSE", second));
  EXPECT_EQ(ReadingsOf(second), (Strings{"Strasse=street", "strasse=stroll"}));
}

// An entry word of a class of its own, as a caller may derive one.
class CDerivedEntryWord : public CEntryWordHandle {};

// A look-up hands its entry to the caller's word by the word's kind: an
// entry word, of whatever class, shares the decoded entry; any other word
// gets the readings into a body of its own, which it may change.
TEST_F(FlatDictTableTest, ALookUpHandsItsEntryOverByTheKindOfWord) {
  CEntryWordHandle decoded = Word();
  ASSERT_TRUE(table_->FindEntry("STRASSE", decoded));
  const Strings readings = {"Strasse=street", "strasse=stroll"};
  CEntryWordHandle plain = Word();
  CDerivedEntryWord derived;
  CAnalysedWordHandle analysed;
  const struct {
    CWordHandle* word;
    bool shares;
  } cases[] = {{&plain, true}, {&derived, true}, {&analysed, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(table_->FindEntry("STRASSE", *c.word));
    EXPECT_EQ(ReadingsOf(*c.word), readings);
    EXPECT_EQ(c.word->GetBody() == decoded.GetBody(), c.shares);
  }
  analysed.ClearReadings();
  EXPECT_EQ(ReadingsOf(decoded), readings);
  // A prefix is handed over the same way.
  uint8_t length = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(table_->FindLongestPrefix("STRASSENBAHN", length, *c.word));
    EXPECT_EQ(ReadingsOf(*c.word), readings);
    EXPECT_EQ(c.word->GetBody() == decoded.GetBody(), c.shares);
  }
}

TEST_F(FlatDictTableTest, TheLongestPrefixFindsAnElidedArticleBelowLongerKeys) {
  // L'ABBE lies between L' and L'AMOUR, below the text's first four
  // characters: the flat file's walk alone stops there and misses L'.
  struct SCase {
    const char* text;
    uint8_t length;
    const char* first;
  };
  for (const SCase& c : {SCase{"L'AMOUR", 2, "L'"}, SCase{"LABORATORIUM", 5, "Labor"},
                         SCase{"HAUSTUER", 4, "Haus"}, SCase{"QUARK", 0, ""}}) {
    CEntryWordHandle entry = Word();
    uint8_t length = 99;
    EXPECT_EQ(table_->FindLongestPrefix(c.text, length, entry), c.length != 0) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
    if (c.length != 0) {
      EXPECT_EQ(Text(entry.GetReadingEntryText(0)), c.first) << c.text;
    }
  }
}

TEST_F(FlatDictTableTest, StepsSkipEntriesOfOtherCategoriesAndStopAtTheEnd) {
  CEntryWordHandle entry = Word();
  ASSERT_TRUE(table_->FindEntry("HAUS", entry));
  ASSERT_TRUE(table_->StepEntry(1, kPosNoun, entry));
  // L' is an article, L'Abbe a title, laben a verb.
  EXPECT_EQ(Text(entry.GetReadingEntryText(0)), "Labor");
  ASSERT_TRUE(table_->StepEntry(1, 0, entry));
  EXPECT_EQ(Text(entry.GetReadingEntryText(0)), "Strasse");
  ASSERT_TRUE(table_->FindEntry("ZUG", entry));
  EXPECT_FALSE(table_->StepEntry(1, 0, entry));
}

TEST_F(FlatDictTableTest, TheHeadwordListWalksReadingsWithinAndAcrossEntries) {
  // Within a key, a lower-case headword comes before its capitalised twin.
  EXPECT_EQ(Text(table_->GetNextHeadword("strasse")), "Strasse");
  EXPECT_EQ(Text(table_->GetNextHeadword("Strasse")), "usw.");
  EXPECT_EQ(Text(table_->GetPreviousHeadword("Strasse")), "strasse");
  EXPECT_EQ(Text(table_->GetPreviousHeadword("strasse")), "Labor");
  EXPECT_EQ(Text(table_->GetNextHeadword("Zug")), "");
  EXPECT_EQ(Text(table_->FindNextHeadword(7, "Haus")), "L'");
}

TEST_F(FlatDictTableTest, KeySearchesTellTheMainFileFromTheCompanion) {
  uint8_t inMain = 9;
  EXPECT_TRUE(table_->ContainsWord("Haeuser", inMain));
  EXPECT_EQ(inMain, 0);
  EXPECT_TRUE(table_->ContainsWord("haus", inMain));
  EXPECT_EQ(inMain, 1);
  EXPECT_EQ(Text(table_->FindNextKey("HAUS", inMain)), "L'");
  EXPECT_EQ(inMain, 1);
  EXPECT_EQ(Text(table_->FindNextKey("USW.", inMain)), "ZUEGE");
  EXPECT_EQ(inMain, 0);
  EXPECT_EQ(Text(table_->FindPreviousKey("HAUS", inMain)), "HAEUSER");
  EXPECT_EQ(inMain, 0);
  CCodedTextArray forms;
  EXPECT_TRUE(table_->LookUpSecondaryIndex("Zuege", forms));
  ASSERT_EQ(forms.GetCount(), 1u);
  EXPECT_EQ(Text(forms.GetAt(0).text), "Zug");
  EXPECT_TRUE(table_->HasSecondaryIndex());
}

TEST_F(FlatDictTableTest, EditsAreRefusedAndGetEntryGivesTheHeadwordsRecords) {
  const CCodedTextArray none;
  EXPECT_EQ(table_->AddReadings(0, "Auto", EditorEntry("Auto", {"car"}), none), -1);
  EXPECT_EQ(table_->ReplaceReadings(0, "Haus", EditorEntry("Haus", {"home"}), none, none), -1);
  EXPECT_EQ(table_->ReplaceReadingsAndRelease(0, "Haus", EditorEntry("Haus", {}), none, none), -1);
  EXPECT_EQ(table_->DeleteHeadword(0, "Haus", none), -1);
  CDictionaryEntry entry;
  table_->GetEntryForEdit(entry, 0, "strasse");
  EXPECT_EQ(RecordsOf(entry), (Strings{"strasse=stroll"}));
  CEntryWordHandle word = Word();
  EXPECT_TRUE(table_->FindEntry("HAUS", word));
  EXPECT_EQ(ReadingsOf(word), (Strings{"Haus=house"}));
}

TEST_F(FlatDictTableTest, ACursorWalksEveryEntryInKeyOrder) {
  auto cursor = table_->CreateCursor();
  ASSERT_NE(cursor, nullptr);
  CEntryWordHandle entry = Word();
  Strings walked;
  for (bool more = cursor->SeekEntry(entry, "A"); more; more = cursor->NextEntry(entry)) {
    walked.push_back(Text(entry.GetReadingEntryText(0)));
  }
  EXPECT_EQ(walked, (Strings{"Haus", "L'", "L'Abbe", "laben", "Labor", "Strasse", "usw.", "Zug"}));
}

}  // namespace flat_dict_table_test
