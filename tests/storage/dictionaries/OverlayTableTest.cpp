// A user dictionary over a flat main dictionary: which table answers,
// origin marks, edits of main-only entries, neighbours and the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictionaryFixtures.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/OverlayTable.h"

namespace overlay_table_test {

using namespace dict_fixtures;

using Strings = std::vector<std::string>;

// Fixture with a flat main dictionary, a keyed user dictionary and the overlay that joins them.
// The main one holds five headwords under four keys, since "Bank" and "bank" fold to the same key
// BANK. The user one gets its entries from each test through Add.
class OverlayTableTest : public CDictionaryTest {
 protected:
  void SetUp() override {
    CDictionaryTest::SetUp();
    WriteFlatDictionary(Name("GEGEN.IDD"), {{"Bank", kPosNoun, "bench"},
                                            {"bank", kPosAdjective, "sick"},
                                            {"Bankett", kPosNoun, "banquet"},
                                            {"Haus", kPosNoun, "house"},
                                            {"Zug", kPosNoun, "train"}});
    main_ = std::make_unique<CDict700Table>(kLanguageGerman, kLanguageEnglish, Name("GEGEN"));
    ASSERT_EQ(main_->TakeStatus(), 0);
    user_ = Keyed("GEUSER", kCtreeDictOpenOrLater);
    ASSERT_EQ(user_->TakeStatus(), 0);
    // The overlay gets plain pointers; the fixture keeps ownership of both tables.
    overlay_ = std::make_unique<COverlayTable>(main_.get(), user_.get());
  }
  // The overlay goes before the tables it points to. This also runs when an ASSERT in SetUp
  // failed, and resetting a pointer that was never filled does no harm.
  void TearDown() override {
    overlay_.reset();
    user_.reset();
    main_.reset();
    CDictionaryTest::TearDown();
  }

  // A failed ASSERT here ends only this helper, not the test that called it.
  void Add(const char* headword, const char* translation) {
    ASSERT_EQ(overlay_->AddReadings(0, headword, EditorEntry(headword, {translation}), none_), 0);
  }
  // The look-up also sets what GetFoundIn reports, so a test asks for that directly after calling
  // Found.
  Strings Found(const char* key) {
    CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
    overlay_->FindEntry(key, entry);
    return ReadingsOf(entry);
  }
  int32_t Origin(const char* headword) {
    CDictionaryEntry entry;
    overlay_->GetEntry(entry, 0, headword);
    return entry.GetEntryStatus();
  }

  std::unique_ptr<CDict700Table> main_;
  std::unique_ptr<CCtreeDictTable> user_;
  std::unique_ptr<COverlayTable> overlay_;
  const CCodedTextArray none_{};
};

// The user's "home" replaces the main "house" instead of joining it. The origin depends on which
// tables hold the headword: Haus is in both, Auto only in the user's, Zug only in the main one and
// Quark in neither.
TEST_F(OverlayTableTest, AUserEntryHidesTheMainEntryAndMarksItsOrigin) {
  Add("Haus", "home");
  Add("Auto", "car");
  EXPECT_EQ(Found("HAUS"), (Strings{"Haus=home"}));
  EXPECT_EQ(overlay_->GetFoundIn(), COverlayTable::kFoundInUser);
  EXPECT_EQ(Found("ZUG"), (Strings{"Zug=train"}));
  EXPECT_EQ(overlay_->GetFoundIn(), COverlayTable::kFoundInMain);
  EXPECT_EQ(Origin("Haus"), kEntryOriginUserOverMain);
  EXPECT_EQ(Origin("Auto"), kEntryOriginUserOnly);
  EXPECT_EQ(Origin("Zug"), kEntryOriginMainOnly);
  EXPECT_EQ(Origin("Quark"), kEntryOriginNone);
}

// The main table is not edited. Asking for a main-only headword for edit returns the main reading
// and locks a record in the user table, so that the later store has a place to go.
TEST_F(OverlayTableTest, EditingAMainOnlyHeadwordLocksTheUsersPlaceholderUntilReleased) {
  CDictionaryEntry entry;
  overlay_->GetEntryForEdit(entry, 0, "Haus");
  EXPECT_EQ(overlay_->TakeStatus(), 0);
  EXPECT_EQ(entry.GetEntryStatus(), kEntryOriginMainOnly);
  EXPECT_EQ(RecordsOf(entry), (Strings{"Haus=house"}));
  // The lock is the user table's, held on the placeholder record.
  EXPECT_NE(user_->GetKeyedFile()->GetLockedPosition(), 0u);
  // The placeholder must not hide the main entry: a look-up during the edit still answers "house".
  EXPECT_EQ(Found("HAUS"), (Strings{"Haus=house"}));
  EXPECT_EQ(overlay_->ReleaseEntry(0, "Haus"), 0);
  EXPECT_EQ(user_->GetKeyedFile()->GetLockedPosition(), 0u);
  // Releasing without a store removes the placeholder too, not just its lock.
  EXPECT_FALSE(user_->ContainsKey("HAUS"));
}

// A user entry hides the main entry for the whole key. If storing "bank" wrote only that headword,
// "Bank=bench" would vanish from look-ups of BANK, so the untouched main headword is copied along.
TEST_F(OverlayTableTest, StoringAMainEntryKeepsTheOtherHeadwordsInHeadwordOrder) {
  // BANK holds "Bank" and "bank"; the edit of "bank" stores the main
  // entry's "Bank" before it, as the list shows them.
  CDictionaryEntry entry;
  overlay_->GetEntryForEdit(entry, 0, "bank");
  ASSERT_EQ(RecordsOf(entry), (Strings{"bank=sick"}));
  EXPECT_EQ(overlay_->ReplaceReadingsAndRelease(0, "bank", EditorEntry("bank", {"ill", "unwell"}),
                                                none_, none_),
            0);
  // "sick" is gone, replaced by the two translations, each as its own reading; "Bank" keeps its
  // main reading.
  EXPECT_EQ(Found("BANK"), (Strings{"Bank=bench", "bank=ill", "bank=unwell"}));
  EXPECT_EQ(overlay_->GetFoundIn(), COverlayTable::kFoundInUser);
  EXPECT_EQ(Origin("bank"), kEntryOriginUserOverMain);
  EXPECT_EQ(user_->GetKeyedFile()->GetLockedPosition(), 0u);
}

// A delete reaches only the user's entry. With none there it reports TBL_RECNOTFOUND although the
// main dictionary has Zug; after the Add it removes "procession" and uncovers "train" again.
TEST_F(OverlayTableTest, DeletingTheChangedHeadwordBringsTheMainEntryBack) {
  const CCodedTextArray none;
  EXPECT_EQ(overlay_->DeleteHeadword(0, "Zug", none), TBL_RECNOTFOUND);
  Add("Zug", "procession");
  EXPECT_EQ(Origin("Zug"), kEntryOriginUserOverMain);
  EXPECT_EQ(overlay_->DeleteHeadword(0, "Zug", none), 0);
  EXPECT_EQ(Origin("Zug"), kEntryOriginMainOnly);
  EXPECT_EQ(Found("ZUG"), (Strings{"Zug=train"}));
}

// Each table is asked for its neighbour and the nearer one wins. After Bankett the main table
// offers Haus and the user's offers Hafen, so Hafen is the answer; going back from Haus, Hafen
// beats the main table's Bankett.
TEST_F(OverlayTableTest, NeighboursTakeTheNearerAnswerAndTheTextGiven) {
  Add("Haus", "home");
  Add("Hafen", "harbour");
  EXPECT_EQ(Text(overlay_->GetNextHeadword("Bankett")), "Hafen");
  EXPECT_EQ(Text(overlay_->GetNextHeadword("Hafen")), "Haus");
  EXPECT_EQ(Text(overlay_->FindNextHeadword(0, "Hafen")), "Haus");
  EXPECT_EQ(Text(overlay_->FindPreviousHeadword(0, "Zug")), "Haus");
  EXPECT_EQ(Text(overlay_->FindPreviousHeadword(0, "Haus")), "Hafen");
  // Starts at a value other than the expected 1, so that a flag left unset would show.
  uint8_t inMain = 9;
  EXPECT_EQ(Text(overlay_->FindNextKey("HAFEN", inMain)), "HAUS");
  EXPECT_EQ(inMain, 1);  // the user's key and flag on a tie
}

// Length decides first and the user table wins only on equal length. BANKRAUB matches BANK, 4
// characters, in both, so the user's is taken; BANKETTSAAL matches BANKETT, 7 characters, in the
// main table, which beats the user's BANK.
TEST_F(OverlayTableTest, TheLongestPrefixTakesTheUserEntryOnATie) {
  Add("Bank", "bank");
  CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
  uint8_t length = 0;
  ASSERT_TRUE(overlay_->FindLongestPrefix("BANKRAUB", length, entry));
  EXPECT_EQ(length, 4);
  EXPECT_EQ(overlay_->GetFoundIn(), COverlayTable::kFoundInUser);
  EXPECT_EQ(ReadingsOf(entry), (Strings{"Bank=bank"}));
  ASSERT_TRUE(overlay_->FindLongestPrefix("BANKETTSAAL", length, entry));
  EXPECT_EQ(length, 7);
  EXPECT_EQ(overlay_->GetFoundIn(), COverlayTable::kFoundInMain);
}

TEST_F(OverlayTableTest, ACursorYieldsEveryKeyOnceTheUsersWhereBothHoldIt) {
  Add("Haus", "home");
  Add("Auto", "car");
  Add("Zylinder", "cylinder");
  auto cursor = overlay_->CreateCursor();
  ASSERT_NE(cursor, nullptr);
  CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
  Strings walked;
  for (bool more = cursor->SeekEntry(entry, "A"); more; more = cursor->NextEntry(entry)) {
    // The kind after the slash is 0 for a key in the main table only, 1 for the user's only and 2
    // for both. Haus is in both and appears once.
    walked.push_back(Text(entry.GetReadingEntryText(0)) + "/" + std::to_string(cursor->GetKind()));
  }
  EXPECT_EQ(walked, (Strings{"Auto/1", "Bank/0", "Bankett/0", "Haus/2", "Zug/0", "Zylinder/1"}));
  Strings back;
  // The walk back starts with Zug, not Zylinder: the NextEntry that failed at the end left the
  // cursor on the last entry.
  for (bool more = cursor->PreviousEntry(entry); more; more = cursor->PreviousEntry(entry)) {
    back.push_back(Text(entry.GetReadingEntryText(0)));
  }
  EXPECT_EQ(back, (Strings{"Zug", "Haus", "Bankett", "Bank", "Auto"}));
}

// Two tables give one record. Its name comes from GEGEN less its first two letters, not from
// GEUSER, and it is writable because the user table is.
TEST_F(OverlayTableTest, TheInformationRecordBearsTheMainNameAndTheUsersWritableFlag) {
  CDictionaryInfoArray list;
  ASSERT_TRUE(overlay_->CollectInfo(list));
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(Text(list.GetAt(0).GetName()), "GEN");
  EXPECT_EQ(list.GetAt(0).IsWritable(), 1);
}

}  // namespace overlay_table_test
