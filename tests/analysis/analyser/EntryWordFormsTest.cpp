// The word forms of stored and edited entries: the forms the inflector
// generates for an entry's readings go into the dictionary's form index
// when the entry is stored, and the forms of the readings it replaces go
// out again. Shown end to end through a keyed user dictionary in the
// chain, whose index the look-ups then use.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "support/FailingTable.h"

namespace entry_word_forms_test {

using Strings = std::vector<std::string>;

constexpr uint8_t kNotInflected = 255;

struct SRecord {
  const char* text;
  uint8_t category;
  uint8_t mark;
  const char* translation;
};

// The editor's entry: one record a reading.
CDictionaryEntry EditorEntry(const std::vector<SRecord>& records) {
  CDictionaryEntry entry(9, 7);
  for (const SRecord& r : records) {
    CEntryRecord record;
    CopyReadingToRecord(MakeEntryInfoExHandle(Cp(r.text), r.category, r.mark,
                                              GetZeroFeatureVector(), CAttributeSet(),
                                              Cp(r.translation), CRefString(), CRefString()),
                        record);
    entry.GetReadings().Append(record);
  }
  return entry;
}

// Word-form records as "FORM<group.number HEADWORD", sorted.
Strings Describe(const CCodedTextPairArray& records) {
  Strings texts;
  for (uint32_t i = 0; i < records.GetCount(); ++i) {
    const CCodedTextPair& record = records.GetAt(i);
    texts.push_back(Utf8(record.text) + "<" + std::to_string(record.formGroup) + "." +
                    std::to_string(record.formNumber) + " " + Utf8(record.secondText));
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Coded texts as "text<group.number", sorted.
Strings Describe(const CCodedTextArray& items) {
  Strings texts;
  for (uint32_t i = 0; i < items.GetCount(); ++i) {
    const CCodedText& item = items.GetAt(i);
    texts.push_back(Utf8(item.text) + "<" + std::to_string(item.formGroup) + "." +
                    std::to_string(item.formNumber));
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

class EntryWordFormsTest : public CAnalysisTest {
 protected:
  // English with the installation's tables; the chain holds one keyed
  // user dictionary, new and empty, with its form index.
  void MakeEnglishUser() {
    InstallInstallationMorphology(kLanguageEnglish);
    chain_ = std::make_unique<CDictionaryChain>(kLanguageEnglish, kLanguageGerman);
    auto user = std::make_unique<CCtreeDictTable>(kLanguageEnglish, kLanguageGerman,
                                                  Name("ENUSER"), kCtreeDictCreate, "user words");
    ASSERT_EQ(user->TakeStatus(), 0);
    user_ = user.get();
    std::unique_ptr<CDictionaryTable> table = std::move(user);
    ASSERT_TRUE(chain_->AddMember(table, Name("ENUSER"), 0));
    ASSERT_TRUE(chain_->HasSecondaryIndex());
    MakeAnalyser();
  }

  // The editor's road: the entry stored with its forms, the lock given
  // back.
  int32_t Store(const char* headword, const std::vector<SRecord>& records) {
    Analyser().ClearWordCache();
    return Analyser().ListWordFormsOfReading(0, Cp(headword), EditorEntry(records));
  }

  // What the chain's form index lists under a form: "headword<group.form"
  // items, sorted. (An English form ending in an apostrophe is filed
  // under the form without it.)
  Strings Indexed(const char* form) {
    CCodedTextArray items;
    if (!chain_->LookUpSecondaryIndex(Cp(form), items)) return Strings{};
    return Describe(items);
  }

  // A fresh look-up, not answered from the cache.
  Strings Found(const char* word) {
    Analyser().ClearWordCache();
    if (!LookUp(word)) return Strings{};
    return Current();
  }

  CCtreeDictTable* user_ = nullptr;
};

TEST_F(EntryWordFormsTest, AStoredEntrysFormsLeadBackToItsHeadword) {
  MakeEnglishUser();
  EXPECT_EQ(Found("mice"), Strings{});
  ASSERT_EQ(Store("mouse", {{"mouse", 1, 11, "Maus"}}), 0);
  EXPECT_EQ(Indexed("MICE"), (Strings{"mouse<1.2"}));
  EXPECT_EQ(Indexed("MOUSE'S"), (Strings{"mouse<1.3"}));
  // The headword itself is a key of the entries, not of the index.
  EXPECT_EQ(Indexed("MOUSE"), Strings{});
  EXPECT_EQ(Found("mice"), (Strings{"mouse/1"}));
  EXPECT_TRUE(Analyser().IsDictionaryWord(Cp("mice")));
  EXPECT_EQ(Utf8(Analyser().FindNextWord(Cp("mic"))), "mice");
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(EntryWordFormsTest, StoringAgainWithOtherReadingsTakesTheOldFormsOut) {
  MakeEnglishUser();
  ASSERT_EQ(Store("mouse", {{"mouse", 1, 11, "Maus"}}), 0);
  ASSERT_EQ(Store("mouse", {{"mouse", 1, 1, "Maus"}}), 0);
  EXPECT_EQ(Indexed("MICE"), Strings{});
  EXPECT_EQ(Indexed("MOUSES"), (Strings{"mouse<1.2", "mouse<1.4"}));
  EXPECT_EQ(Found("mice"), Strings{});
  EXPECT_EQ(Found("mouses"), (Strings{"mouse/1"}));
  EXPECT_FALSE(Analyser().IsDictionaryWord(Cp("mice")));
}

TEST_F(EntryWordFormsTest, TheFirstStoreKeepsTheEditorsLockAndTheSecondGivesItBack) {
  MakeEnglishUser();
  ASSERT_EQ(Store("mouse", {{"mouse", 1, 11, "Maus"}}), 0);
  EXPECT_EQ(user_->GetKeyedFile()->GetLockedPosition(), 0u);
  // The first store replaces the readings and keeps the record locked
  // for the editor, who gives it back itself.
  Analyser().ClearWordCache();
  ASSERT_EQ(Analyser().ListWordForms(0, Cp("mouse"), EditorEntry({{"mouse", 1, 1, "Maus"}})), 0);
  EXPECT_NE(user_->GetKeyedFile()->GetLockedPosition(), 0u);
  EXPECT_EQ(Indexed("MICE"), Strings{});
  EXPECT_EQ(Indexed("MOUSES"), (Strings{"mouse<1.2", "mouse<1.4"}));
  EXPECT_EQ(chain_->ReleaseEntry(0, Cp("mouse")), 0);
  EXPECT_EQ(user_->GetKeyedFile()->GetLockedPosition(), 0u);
  // The request form takes the same road.
  ASSERT_EQ(
      Analyser().RequestWordForms(0, Cp("mouse"), EditorEntry({{"mouse", 1, 11, "Maus"}})), 0);
  EXPECT_EQ(Indexed("MICE"), (Strings{"mouse<1.2"}));
  EXPECT_EQ(Indexed("MOUSES"), Strings{});
  EXPECT_EQ(chain_->ReleaseEntry(0, Cp("mouse")), 0);
}

TEST_F(EntryWordFormsTest, OnlyTheReadingsOfExactlyTheHeadwordGiveUpTheirForms) {
  // "resume" and "résumé" share the key RESUME, and their forms "resumes"
  // and "résumés" the key RESUMES.
  MakeEnglishUser();
  ASSERT_EQ(Store("resume", {{"resume", 3, 2, "fortsetzen"}}), 0);
  ASSERT_EQ(Store("résumé", {{"résumé", 1, 1, "Lebenslauf"}}), 0);
  EXPECT_EQ(Indexed("RESUMES"), (Strings{"resume<1.2", "résumé<1.2", "résumé<1.4"}));
  // Made invariable, "résumé" has no plural of its own any more; the
  // verb's forms stay.
  ASSERT_EQ(Store("résumé", {{"résumé", 1, 4, "Lebenslauf"}}), 0);
  EXPECT_EQ(Indexed("RESUMES"), (Strings{"resume<1.2"}));
  EXPECT_EQ(Indexed("RESUMED"), (Strings{"resume<1.3", "resume<1.4"}));
  EXPECT_TRUE(Analyser().IsDictionaryWord(Cp("resumes")));
  EXPECT_FALSE(Analyser().IsDictionaryWord(Cp("résumés")));
  EXPECT_TRUE(Analyser().IsDictionaryWord(Cp("résumé's")));
}

TEST_F(EntryWordFormsTest, TheFormsOfBeAreIndexedUnderTheWordsTheyStandFor) {
  MakeEnglishUser();
  ASSERT_EQ(Store("be", {{"be", 3, 32, "sein"}}), 0);
  const struct {
    const char* form;
    const char* item;
  } forms[] = {{"IS", "be<1.2"},  {"AM", "be<1.2"},   {"ARE", "be<1.2"},   {"WAS", "be<1.3"},
               {"WERE", "be<1.3"}, {"BEEN", "be<1.4"}, {"BEING", "be<1.5"}};
  for (const auto& f : forms) {
    EXPECT_EQ(Indexed(f.form), (Strings{f.item})) << f.form;
  }
  EXPECT_EQ(Indexed("@BE"), Strings{});
  EXPECT_EQ(Indexed("@WAS"), Strings{});
  for (const char* word : {"is", "am", "Are", "was", "WERE", "been"}) {
    EXPECT_EQ(Found(word), (Strings{"be/3"})) << word;
    EXPECT_TRUE(Analyser().IsDictionaryWord(Cp(word))) << word;
  }
  EXPECT_EQ(Utf8(Analyser().FindNextWord(Cp("ir"))), "is");
  EXPECT_EQ(Utf8(Analyser().FindPreviousWord(Cp("wasp"))), "was");
}

TEST_F(EntryWordFormsTest, AReadingMarkedNotInflectedKeepsItsMarkAndGivesNoForms) {
  MakeEnglishUser();
  const CDictionaryEntry entry = EditorEntry({{"mouse", 1, kNotInflected, "Maus"}});
  const CEntryRecordBody* body = entry.GetReadings().GetAt(0).GetBody();
  ASSERT_EQ(Analyser().ListWordFormsOfReading(0, Cp("mouse"), entry), 0);
  // The caller's entry is untouched: the same record body, still 255.
  EXPECT_EQ(entry.GetReadings().GetAt(0).GetBody(), body);
  EXPECT_EQ(entry.GetReadings().GetAt(0).GetMark(), kNotInflected);
  // It is stored as the user marked it, with no forms.
  CEntryWordHandle stored = NewEntryWord(kLanguageEnglish, kLanguageGerman);
  ASSERT_TRUE(chain_->FindEntry(Cp("MOUSE"), stored));
  ASSERT_EQ(stored.GetReadingCount(), 1);
  EXPECT_EQ(stored.GetReadingMark(0), kNotInflected);
  for (const char* form : {"MICE", "MOUSES", "MOUSE'S"}) {
    EXPECT_EQ(Indexed(form), Strings{}) << form;
  }
}

TEST_F(EntryWordFormsTest, MarkingAStoredReadingNotInflectedTakesItsFormsOut) {
  MakeEnglishUser();
  ASSERT_EQ(Store("mouse", {{"mouse", 1, 11, "Maus"}}), 0);
  ASSERT_EQ(Store("mouse", {{"mouse", 1, kNotInflected, "Maus"}}), 0);
  EXPECT_EQ(Indexed("MICE"), Strings{});
  EXPECT_EQ(Found("mice"), Strings{});
  EXPECT_EQ(Found("mouse"), (Strings{"mouse/1"}));
}

TEST_F(EntryWordFormsTest, EntryRecordsGiveEachFormOnceWithTheirHeadwordsKey) {
  MakeEnglishUser();
  CCodedTextPairArray records;
  // Two readings of one headword with the same class share their forms; a
  // record without a body is taken as not inflected.
  CDictionaryEntry entry =
      EditorEntry({{"mouse", 1, 11, "Maus"}, {"mouse", 1, 11, "Computermaus"}});
  entry.GetReadings().Append(CEntryRecord());
  Analyser().CollectEntryWordForms(entry, records);
  EXPECT_EQ(Describe(records), (Strings{"MICE'S<1.4 MOUSE", "MICE<1.2 MOUSE", "MOUSE'S<1.3 MOUSE"}));
  EXPECT_TRUE(entry.GetReadings().GetAt(2).IsNull());
}

TEST_F(EntryWordFormsTest, AWordsFormsComeAsIndexItemsEachOnce) {
  MakeEnglishUser();
  ASSERT_EQ(Store("be", {{"be", 3, 32, "sein"}}), 0);
  CResolvedWordHandle word;
  Analyser().MakeWordHandle(Cp("BE"), word);
  ASSERT_EQ(word.GetReadingCount(), 1);
  CCodedTextArray forms;
  Analyser().CollectWordForms(word, forms);
  EXPECT_EQ(Describe(forms), (Strings{"AM<1.2", "ARE<1.2", "BEEN<1.4", "BEING<1.5", "IS<1.2",
                                      "WAS<1.3", "WERE<1.3"}));
}

TEST_F(EntryWordFormsTest, AFailedLookUpIsTheAnswerAndNothingIsStored) {
  InstallInstallationMorphology(kLanguageEnglish);
  CFailingTable failing;
  CSourceWordAnalyser analyser(&provider_, kLanguageEnglish, kLanguageGerman, &failing);
  const CDictionaryEntry entry = EditorEntry({{"mouse", 1, 11, "Maus"}});
  EXPECT_EQ(analyser.ListWordForms(0, Cp("mouse"), entry), TBL_CORRUPT_FILE);
  EXPECT_EQ(analyser.ListWordFormsOfReading(0, Cp("mouse"), entry), TBL_CORRUPT_FILE);
  EXPECT_EQ(failing.stores, 0);
  // The failure went to the caller, not into the analyser.
  EXPECT_EQ(analyser.GetStatus(), 0);
}

TEST_F(EntryWordFormsTest, WithoutADictionaryNothingIsStoredAndNoSuccessClaimed) {
  InstallInstallationMorphology(kLanguageEnglish);
  CSourceWordAnalyser analyser(&provider_, kLanguageEnglish, kLanguageGerman, nullptr);
  const CDictionaryEntry entry = EditorEntry({{"mouse", 1, 11, "Maus"}});
  EXPECT_EQ(analyser.ListWordForms(0, Cp("mouse"), entry), TBL_NO_FILES);
  EXPECT_EQ(analyser.ListWordFormsOfReading(0, Cp("mouse"), entry), TBL_NO_FILES);
}

}  // namespace entry_word_forms_test
