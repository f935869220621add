// The keyed-file dictionary's edits, record locks within one process, the
// companion index and abbreviations kept in step, and its headword lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictionaryFixtures.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"

namespace ctree_dict_edits_test {

using namespace dict_fixtures;

using Strings = std::vector<std::string>;

// Reads edits back through the table that made them. Headwords that differ only in case share a
// key and so a record, and several tests check what an edit of one does to the other.
class CtreeDictEditsTest : public CDictionaryTest {
 protected:
  // Gives the key's readings as headword=translation texts in record order. The answer of
  // FindEntry is dropped because a miss leaves the word without readings, which comes back as an
  // empty list.
  Strings Stored(CCtreeDictTable& table, const char* key) {
    CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
    table.FindEntry(key, entry);
    return ReadingsOf(entry);
  }

  // Gives the headwords an inflected form leads to, or an empty list when the companion index does
  // not hold the form.
  Strings IndexOf(CCtreeDictTable& table, const char* form) {
    CCodedTextArray forms;
    Strings texts;
    if (!table.LookUpSecondaryIndex(form, forms)) return texts;
    for (const CCodedText& item : forms) texts.push_back(Text(item.text));
    return texts;
  }

  const CCodedTextArray none_{};
};

// The inner scope destroys the first table, so the second can prove that the write reached the
// files: it opens with kCtreeDictOpen, the mode that fails when there is no set.
TEST_F(CtreeDictEditsTest, AddingToAUserDictionaryNotYetCreatedCreatesAndIndexesIt) {
  {
    auto table = Keyed("GEUSER", kCtreeDictOpenOrLater);
    ASSERT_EQ(table->TakeStatus(), 0);
    ASSERT_FALSE(table->IsSetOpen());
    EXPECT_EQ(table->AddReadings(0, "Haus", EditorEntry("Haus", {"house"}), Forms({"HAEUSER"})), 0);
    EXPECT_TRUE(table->IsSetOpen());
  }
  EXPECT_TRUE(NothingOpen());
  auto table = Keyed("GEUSER", kCtreeDictOpen);
  ASSERT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(Stored(*table, "HAUS"), (Strings{"Haus=house"}));
  EXPECT_EQ(IndexOf(*table, "HAEUSER"), (Strings{"Haus"}));
}

TEST_F(CtreeDictEditsTest, DroppingTheCompanionLeavesTheDictionarysSuperfileOpen) {
  // The first write of a user dictionary builds its companion index anew
  // inside the dictionary's superfile; the old store goes first.
  auto table = Keyed("GEUSER", kCtreeDictCreate);
  ASSERT_EQ(table->TakeStatus(), 0);
  const CSecondaryIndexStore* before = table->GetSecondaryIndexStore();
  ASSERT_NE(before, nullptr);
  const int superfile = table->GetKeyedFile()->GetSuperfileNumber();
  ASSERT_GE(superfile, 0);
  {
    // A second store on the same superfile number, destroyed at the end of this scope. It must
    // give up its own member alone, because the table goes on using the superfile for its records
    // and its own companion.
    CSecondaryIndexStore member(superfile, Name("GEUSER.CDS!GEUSER"), kLanguageGerman, false, dm_);
    ASSERT_TRUE(member.IsOpen());
  }
  // The set is still usable after a member store went.
  EXPECT_TRUE(table->WriteEntry(EntriesOf({{"Baum", kPosNoun, "tree"}})[0]));
  EXPECT_EQ(Stored(*table, "BAUM"), (Strings{"Baum=tree"}));
  EXPECT_EQ(table->AddReadings(0, "Zug", EditorEntry("Zug", {"train"}), Forms({"ZUEGE"})), 0);
  EXPECT_EQ(IndexOf(*table, "ZUEGE"), (Strings{"Zug"}));
}

// Both headwords fold to the key STRASSE and share one record. Replacing strasse rewrites that
// record: its one reading becomes two, walk and amble, and the untouched Strasse=street follows
// them.
TEST_F(CtreeDictEditsTest, ReplacingOneHeadwordKeepsTheOtherHeadwordsOfTheKeyAfterIt) {
  auto table =
      KeyedWith("GEUSER", {{"Strasse", kPosNoun, "street"}, {"strasse", kPosVerb, "stroll"}});
  CDictionaryEntry edited;
  table->GetEntryForEdit(edited, 0, "strasse");
  ASSERT_EQ(RecordsOf(edited), (Strings{"strasse=stroll"}));
  EXPECT_EQ(table->ReplaceReadingsAndRelease(
                0, "strasse", EditorEntry("strasse", {"walk", "amble"}, kPosVerb), none_, none_),
            0);
  EXPECT_EQ(Stored(*table, "STRASSE"),
            (Strings{"strasse=walk", "strasse=amble", "Strasse=street"}));
}

TEST_F(CtreeDictEditsTest, ReplacingWithNoRecordsKeepsOnlyTheOtherHeadwords) {
  auto table =
      KeyedWith("GEUSER", {{"Strasse", kPosNoun, "street"}, {"strasse", kPosVerb, "stroll"}});
  // Called without a fetch for edit before it, so the replacement has to work when the caller
  // holds no lock yet.
  EXPECT_EQ(
      table->ReplaceReadingsAndRelease(0, "strasse", EditorEntry("strasse", {}), none_, none_), 0);
  EXPECT_EQ(Stored(*table, "STRASSE"), (Strings{"Strasse=street"}));
}

// An edit down to nothing is not a deletion. The key keeps one reading of category
// kPosNonGrammatical, so HAUS is still found; DeleteHeadword is the call that takes a key away.
TEST_F(CtreeDictEditsTest, ReplacingTheOnlyHeadwordWithNoRecordsKeepsAnEmptyRecordUnderItsKey) {
  auto table = KeyedWith("GEUSER", {{"Haus", kPosNoun, "house"}});
  EXPECT_EQ(table->ReplaceReadingsAndRelease(0, "Haus", EditorEntry("Haus", {}), none_, none_), 0);
  EXPECT_TRUE(table->ContainsKey("HAUS"));
  EXPECT_FALSE(table->ContainsKey(""));
  CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(table->FindEntry("HAUS", entry));
  ASSERT_EQ(entry.GetReadingCount(), 1);
  EXPECT_EQ(entry.GetReadingCategory(0, false), kPosNonGrammatical);
}

// The first deletion leaves the record with Strasse alone, the second removes the record and its
// key, and the third finds no headword and answers TBL_RECNOTFOUND.
TEST_F(CtreeDictEditsTest, DeletingHeadwordsRewritesTheRecordThenDeletesIt) {
  auto table =
      KeyedWith("GEUSER", {{"Strasse", kPosNoun, "street"}, {"strasse", kPosVerb, "stroll"}});
  EXPECT_EQ(table->DeleteHeadword(0, "strasse", none_), 0);
  EXPECT_EQ(Stored(*table, "STRASSE"), (Strings{"Strasse=street"}));
  EXPECT_EQ(table->DeleteHeadword(0, "Strasse", none_), 0);
  EXPECT_FALSE(table->ContainsKey("STRASSE"));
  EXPECT_EQ(table->DeleteHeadword(0, "Strasse", none_), TBL_RECNOTFOUND);
}

// An addition would create the missing dictionary, but a deletion has nothing to store, so it
// answers and makes no file.
TEST_F(CtreeDictEditsTest, DeletingFromAUserDictionaryNeverCreatedAnswersNotFound) {
  auto table = Keyed("GEUSER", kCtreeDictOpenOrLater);
  ASSERT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(table->DeleteHeadword(0, "Haus", none_), TBL_RECNOTFOUND);
  EXPECT_FALSE(table->IsSetOpen());
  EXPECT_FALSE(scratch_.Exists("GEUSER.CDS"));
}

// Each edit is checked in the table that made it and again in one opened afterwards, so both the
// list in memory and the stored one must follow the headword.
TEST_F(CtreeDictEditsTest, AnAbbreviationGoesIntoAbbrAndOutAgain) {
  {
    auto table = Keyed("GEUSER", kCtreeDictCreate);
    ASSERT_EQ(table->AddReadings(0, "usw.", EditorEntry("usw.", {"etc."}), none_), 0);
    EXPECT_TRUE(table->GetAbbreviations().Contains("USW."));
  }
  {
    auto table = Keyed("GEUSER", kCtreeDictOpen);
    EXPECT_TRUE(table->GetAbbreviations().Contains("USW."));
    EXPECT_EQ(table->DeleteHeadword(0, "usw.", none_), 0);
    EXPECT_FALSE(table->GetAbbreviations().Contains("USW."));
  }
  auto table = Keyed("GEUSER", kCtreeDictOpen);
  EXPECT_FALSE(table->GetAbbreviations().Contains("USW."));
}

TEST_F(CtreeDictEditsTest, ReplacingMovesTheFormsOfTheHeadwordInTheIndex) {
  auto table = Keyed("GEUSER", kCtreeDictCreate);
  ASSERT_EQ(table->AddReadings(0, "gehen", EditorEntry("gehen", {"go"}, kPosVerb),
                               Forms({"GING", "GEGANGEN"})),
            0);
  EXPECT_EQ(IndexOf(*table, "GING"), (Strings{"gehen"}));
  CDictionaryEntry edited;
  table->GetEntryForEdit(edited, 0, "gehen");
  // The first list holds forms to add, the second forms to remove. GING goes, GEHT comes, and
  // GEGANGEN, named in neither, still leads to gehen.
  EXPECT_EQ(table->ReplaceReadingsAndRelease(0, "gehen", EditorEntry("gehen", {"walk"}, kPosVerb),
                                             Forms({"GEHT"}), Forms({"GING"})),
            0);
  EXPECT_EQ(IndexOf(*table, "GING"), Strings{});
  EXPECT_EQ(IndexOf(*table, "GEHT"), (Strings{"gehen"}));
  EXPECT_EQ(IndexOf(*table, "GEGANGEN"), (Strings{"gehen"}));
}

// The key STRASSE exists, but no reading is spelled strasse, so there is nothing to edit and no
// lock is taken. A locked position of 0 means that no record is held.
TEST_F(CtreeDictEditsTest, AFetchWithoutOwnReadingsLeavesTheRecordUnlocked) {
  auto table = KeyedWith("GEUSER", {{"Strasse", kPosNoun, "street"}});
  CDictionaryEntry edited;
  table->GetEntryForEdit(edited, 0, "strasse");
  EXPECT_EQ(edited.GetReadings().GetCount(), 0u);
  EXPECT_EQ(table->GetKeyedFile()->GetLockedPosition(), 0u);
  table->GetEntryForEdit(edited, 0, "Strasse");
  EXPECT_EQ(edited.GetReadings().GetCount(), 1u);
  EXPECT_NE(table->GetKeyedFile()->GetLockedPosition(), 0u);
  EXPECT_EQ(table->ReleaseEntry(0, "Strasse"), 0);
  EXPECT_EQ(table->GetKeyedFile()->GetLockedPosition(), 0u);
}

TEST_F(CtreeDictEditsTest, ReplacingAndKeepingTheLockLocksTheStoredRecord) {
  auto table = KeyedWith("GEUSER", {{"Haus", kPosNoun, "house"}});
  CDictionaryEntry edited;
  table->GetEntryForEdit(edited, 0, "Haus");
  // Unlike ReplaceReadingsAndRelease, this leaves the record locked, so the caller owes a
  // ReleaseEntry.
  EXPECT_EQ(table->ReplaceReadings(0, "Haus", EditorEntry("Haus", {"home"}), none_, none_), 0);
  EXPECT_NE(table->GetKeyedFile()->GetLockedPosition(), 0u);
  EXPECT_EQ(Stored(*table, "HAUS"), (Strings{"Haus=home"}));
  EXPECT_EQ(table->ReleaseEntry(0, "Haus"), 0);
}

// The key is read before the edit, so an answer kept from that first read would show up as house
// in the second.
TEST_F(CtreeDictEditsTest, WrittenEntriesAreNotAnsweredFromAStaleCache) {
  auto table = KeyedWith("GEUSER", {{"Haus", kPosNoun, "house"}});
  EXPECT_EQ(Stored(*table, "HAUS"), (Strings{"Haus=house"}));
  EXPECT_EQ(
      table->ReplaceReadingsAndRelease(0, "Haus", EditorEntry("Haus", {"home"}), none_, none_), 0);
  EXPECT_EQ(Stored(*table, "HAUS"), (Strings{"Haus=home"}));
}

// --- Headword lists and key searches ---

class CtreeDictHeadwordsTest : public CtreeDictEditsTest {
 protected:
  void SetUp() override {
    CtreeDictEditsTest::SetUp();
    table_ = KeyedWith("GEGEN", {{"Baum", kPosNoun, "tree"},
                                 {"Strasse", kPosNoun, "street"},
                                 {"strasse", kPosVerb, "stroll"},
                                 {"Zug", kPosNoun, "train"}});
    // The companion's keys: BAEUME, BAUM (also a main key) and ZUEGE.
    ASSERT_EQ(table_->AddReadings(0, "Baum", EditorEntry("Baum", {}), Forms({"BAEUME"})), 0);
    // No records are given, so only forms are added. BAUM becomes a form of Zug while it is also
    // the key of Baum, which puts one key in both files.
    ASSERT_EQ(table_->AddReadings(0, "Zug", EditorEntry("Zug", {}), Forms({"ZUEGE", "BAUM"})), 0);
  }
  std::unique_ptr<CCtreeDictTable> table_;
};

// An empty text asks for the first headword, and an empty answer marks either end. From strasse
// the walk stays inside the record and gives Strasse; from Strasse it moves on to Zug. Companion
// keys such as ZUEGE do not appear.
TEST_F(CtreeDictHeadwordsTest, TheHeadwordListWalksReadingsWithinAndAcrossRecords) {
  const std::vector<std::pair<const char*, const char*>> next = {
      {"", "Baum"}, {"Baum", "strasse"}, {"strasse", "Strasse"}, {"Strasse", "Zug"}, {"Zug", ""}};
  for (const auto& [text, expected] : next) {
    EXPECT_EQ(Text(table_->GetNextHeadword(text)), expected) << text;
    EXPECT_EQ(table_->TakeStatus(), 0);
  }
  // Within a key, a lower-case headword comes before its capitalised twin.
  EXPECT_EQ(Text(table_->GetPreviousHeadword("Zug")), "Strasse");
  EXPECT_EQ(Text(table_->GetPreviousHeadword("Strasse")), "strasse");
  EXPECT_EQ(Text(table_->GetPreviousHeadword("Baum")), "");
}

// The searches walk both files as one sorted list: BAEUME, BAUM, STRASSE, ZUEGE, ZUG. BAUM is in
// both files and is reported as a main key.
TEST_F(CtreeDictHeadwordsTest, KeySearchesTellTheMainFileFromTheCompanion) {
  struct SCase {
    const char* word;
    bool next;
    const char* key;
    uint8_t inMain;
  };
  // Keys: main BAUM STRASSE ZUG; companion BAEUME BAUM ZUEGE.
  for (const SCase& c : {SCase{"A", true, "BAEUME", 0}, SCase{"BAEUME", true, "BAUM", 1},
                         SCase{"STRASSE", true, "ZUEGE", 0}, SCase{"ZUEGE", true, "ZUG", 1},
                         SCase{"ZUG", false, "ZUEGE", 0}, SCase{"BAUM", false, "BAEUME", 0}}) {
    // Starts at 9, which is neither answer, so a search that leaves the flag unset fails the
    // check.
    uint8_t inMain = 9;
    const CRefString key =
        c.next ? table_->FindNextKey(c.word, inMain) : table_->FindPreviousKey(c.word, inMain);
    EXPECT_EQ(Text(key), c.key) << c.word;
    EXPECT_EQ(inMain, c.inMain) << c.word;
  }
  uint8_t inMain = 9;
  EXPECT_TRUE(table_->ContainsWord("Zuege", inMain));
  EXPECT_EQ(inMain, 0);
  EXPECT_TRUE(table_->ContainsWord("baum", inMain));
  EXPECT_EQ(inMain, 1);
  EXPECT_FALSE(table_->ContainsWord("Auto", inMain));
  // Exactly a companion key, with a main key before it: the main key.
  EXPECT_EQ(Text(table_->FindNearestKey("ZUEGE", inMain)), "STRASSE");
  EXPECT_EQ(inMain, 1);
  EXPECT_EQ(table_->TakeStatus(), 0);
}

}  // namespace ctree_dict_edits_test
