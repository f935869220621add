// The source dictionary as a list of its written words: headwords and the
// forms the inflector generates for the headwords the form index lists.
// Known words, the next and previous word in dictionary order, the nearest
// word, and the failures that end a search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "support/FailingTable.h"

namespace known_words_test {

// English headwords with the installation's classes. The keys of the
// headwords and their forms, in key order:
//   BANK BANK'S BANKS BANKS' GO GOES GOING GONE MICE MICE'S MOUSE MOUSE'S
//   RESUME RESUME'S RESUMED RESUMES RESUMES' RESUMING SAW SEE SEEING SEEN
//   SEES
// "resume" (a verb) and "résumé" (a noun) share the key RESUME, and their
// forms "resumes" and "résumés" the key RESUMES.
const std::vector<std::string> kEnglishWords = {
    "bank\tNoun\tUfer\t\t\t\t1",        "go\tVerb\tgehen\t\t\t\t41",
    "mouse\tNoun\tMaus\t\t\t\t11",      "resume\tVerb\tfortsetzen\t\t\t\t2",
    "résumé\tNoun\tLebenslauf\t\t\t\t1", "see\tVerb\tsehen\t\t\t\t24",
};

class KnownWordsTest : public CAnalysisTest {
 protected:
  void MakeEnglish(bool indexForms) {
    InstallInstallationMorphology(kLanguageEnglish);
    AddDictionary(kLanguageEnglish, kLanguageGerman, kEnglishWords, indexForms);
    MakeAnalyser();
  }
  // A keyed user dictionary with its form index as the chain's next
  // member (the chain made first when there is none).
  CCtreeDictTable* AddUserDictionary() {
    if (chain_ == nullptr) {
      chain_ = std::make_unique<CDictionaryChain>(kLanguageEnglish, kLanguageGerman);
    }
    auto user = std::make_unique<CCtreeDictTable>(kLanguageEnglish, kLanguageGerman,
                                                  Name("ENUSER"), kCtreeDictCreate, "user words");
    EXPECT_EQ(user->TakeStatus(), 0);
    CCtreeDictTable* table = user.get();
    std::unique_ptr<CDictionaryTable> member = std::move(user);
    EXPECT_TRUE(chain_->AddMember(member, Name("ENUSER"), 0));
    return table;
  }
  // Stores a noun with its forms in a member as the entry editor does.
  void StoreNoun(const char* headword, uint8_t inflectionClass, int32_t member = 0) {
    CDictionaryEntry entry;
    CEntryRecord record;
    CopyReadingToRecord(MakeEntryInfoExHandle(Cp(headword), 1, inflectionClass,
                                              GetZeroFeatureVector(), CAttributeSet(), Cp("x"),
                                              CRefString(), CRefString()),
                        record);
    entry.GetReadings().Append(record);
    ASSERT_EQ(Analyser().ListWordFormsOfReading(member, Cp(headword), entry), 0) << headword;
  }
  bool Known(const std::string& word) { return Analyser().IsDictionaryWord(Cp(word)); }
  std::string Next(const std::string& word) { return Utf8(Analyser().FindNextWord(Cp(word))); }
  std::string Previous(const std::string& word) {
    return Utf8(Analyser().FindPreviousWord(Cp(word)));
  }
  std::string Nearest(const std::string& word) {
    return Utf8(Analyser().FindNearestWord(Cp(word)));
  }
};

TEST_F(KnownWordsTest, HeadwordsAndTheirIndexedFormsAreKnownInAnyCase) {
  MakeEnglish(true);
  const struct {
    const char* word;
    bool known;
  } cases[] = {
      {"bank", true},      {"BANK", true},     {"Bank", true},    {"banks", true},
      {"went", true},      {"Went", true},     {"saw", true},     {"mice", true},
      {"mouses", false},   {"goed", false},    {"ban", false},    {"résumés", true},
      {"resumes", true},   {"RÉSUMÉ", true},
      // The same key, other accents: neither a headword nor a form.
      {"resumé", false},   {"resumés", false}, {"résume", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Known(c.word), c.known) << c.word;
  }
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(KnownWordsTest, WithoutAFormIndexOnlyHeadwordsAreKnown) {
  MakeEnglish(false);
  ASSERT_FALSE(chain_->HasSecondaryIndex());
  EXPECT_TRUE(Known("go"));
  EXPECT_TRUE(Known("SEE"));
  EXPECT_FALSE(Known("went"));
  EXPECT_FALSE(Known("saw"));
  // The neighbours are headwords alone.
  EXPECT_EQ(Next("gp"), "mouse");
  EXPECT_EQ(Previous("gp"), "go");
  EXPECT_EQ(Nearest("went"), "see");
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(KnownWordsTest, NeighboursRunOverHeadwordsAndFormsInDictionaryOrder) {
  MakeEnglish(true);
  const struct {
    const char* word;
    const char* next;
    const char* previous;
  } cases[] = {
      // Between keys: the neighbouring key's headword or form.
      {"gp", "mice", "gone"},
      {"gonad", "gone", "going"},
      {"goa", "goes", "go"},
      {"m", "mice", "gone"},
      {"mousf", "resume", "mouse's"},
      // On a headword's key: the next key, since no other text shares it.
      // An English possessive plural's key leads back to the plural's
      // record, which holds no form with that key: the search goes on.
      {"go", "goes", "banks"},
      {"see", "seeing", "saw"},
      // On a form's key: the same.
      {"went", "", "sees"},
      {"gone", "mice", "going"},
      // Texts under one key come in dictionary order: resume < resumé <
      // résumé, and resumes < résumés among the forms under RESUMES.
      {"resume", "résumé", "mouse's"},
      {"resumé", "résumé", "resume"},
      {"résumé", "résumé's", "resume"},
      {"resumes", "résumés", "resumed"},
      {"resumés", "résumés", "resumes"},
      {"résumés", "resuming", "resumes"},
      // Past the last key and before the first.
      {"zebra", "", "went"},
      {"apple", "bank", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Next(c.word), c.next) << c.word;
    EXPECT_EQ(Previous(c.word), c.previous) << c.word;
  }
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(KnownWordsTest, TheNearestWordIsTheWordItselfElseTheOneBeforeElseTheOneAfter) {
  MakeEnglish(true);
  const struct {
    const char* word;
    const char* nearest;
  } cases[] = {
      {"went", "went"},       {"WENT", "WENT"},     {"Mouse", "Mouse"},
      {"gp", "gone"},         {"zebra", "went"},    {"apple", "bank"},
      {"resumé", "resume"},   {"résumés", "résumés"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Nearest(c.word), c.nearest) << c.word;
  }
}

TEST_F(KnownWordsTest, AChainMergesTheWordsOfItsMembers) {
  // The main dictionary's words and the forms a user stored.
  InstallInstallationMorphology(kLanguageEnglish);
  AddDictionary(kLanguageEnglish, kLanguageGerman,
                {"bank\tNoun\tUfer\t\t\t\t1", "go\tVerb\tgehen\t\t\t\t41"}, true);
  AddUserDictionary();
  MakeAnalyser();
  StoreNoun("mouse", 11, 1);
  EXPECT_TRUE(Known("went"));
  EXPECT_TRUE(Known("mice"));
  EXPECT_EQ(Next("gone"), "mice");
  EXPECT_EQ(Previous("mid"), "mice's");
  EXPECT_EQ(Next("mousf"), "went");
  EXPECT_EQ(Previous("mic"), "gone");
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(KnownWordsTest, FormsOfAHeadwordTheDictionaryLostAreNoWords) {
  InstallInstallationMorphology(kLanguageEnglish);
  CCtreeDictTable* user = AddUserDictionary();
  MakeAnalyser();
  StoreNoun("lion", 1);
  StoreNoun("mouse", 11);
  StoreNoun("nut", 1);
  // The entry goes, its forms stay in the index: MICE, MOUSE'S.
  ASSERT_TRUE(user->DeleteEntry(Cp("MOUSE")));
  CCodedTextArray items;
  ASSERT_TRUE(chain_->LookUpSecondaryIndex(Cp("MICE"), items));
  EXPECT_FALSE(Known("mice"));
  EXPECT_FALSE(Known("mouse's"));
  // The neighbours pass over the keys that give no word.
  EXPECT_EQ(Next("lions"), "nut");
  EXPECT_EQ(Next("mic"), "nut");
  EXPECT_EQ(Previous("n"), "lions");
  EXPECT_EQ(Nearest("mice"), "lions");
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(KnownWordsTest, AnEmptyDictionaryHasNoNeighbours) {
  InstallInstallationMorphology(kLanguageEnglish);
  CDictionaryChain empty(kLanguageEnglish, kLanguageGerman);
  CSourceWordAnalyser analyser(&provider_, kLanguageEnglish, kLanguageGerman, &empty);
  analyser.SetStatus(0);
  EXPECT_FALSE(analyser.IsDictionaryWord(Cp("go")));
  EXPECT_EQ(Utf8(analyser.FindNextWord(Cp("go"))), "");
  EXPECT_EQ(Utf8(analyser.FindPreviousWord(Cp("go"))), "");
  EXPECT_EQ(Utf8(analyser.FindNearestWord(Cp("go"))), "");
  EXPECT_EQ(analyser.GetStatus(), 0);
}

TEST_F(KnownWordsTest, WithoutAHostNothingIsKnownAndNothingFails) {
  InstallInstallationMorphology(kLanguageEnglish);
  CSourceWordAnalyser analyser(&provider_, kLanguageEnglish, kLanguageGerman, nullptr);
  analyser.SetStatus(0);
  EXPECT_FALSE(analyser.IsDictionaryWord(Cp("go")));
  EXPECT_EQ(Utf8(analyser.FindNextWord(Cp("go"))), "");
  EXPECT_EQ(Utf8(analyser.FindPreviousWord(Cp("go"))), "");
  EXPECT_EQ(Utf8(analyser.FindNearestWord(Cp("go"))), "");
  EXPECT_EQ(analyser.GetStatus(), 0);
}

TEST_F(KnownWordsTest, AFailedDictionaryEndsEverySearchWithItsStatus) {
  InstallInstallationMorphology(kLanguageEnglish);
  CFailingTable failing;
  CSourceWordAnalyser analyser(&provider_, kLanguageEnglish, kLanguageGerman, &failing);
  analyser.SetStatus(0);
  EXPECT_FALSE(analyser.IsDictionaryWord(Cp("go")));
  EXPECT_EQ(analyser.GetStatus(), TBL_CORRUPT_FILE);
  // Each operation clears the status of the one before, and ends with its
  // own.
  EXPECT_EQ(Utf8(analyser.FindNextWord(Cp("go"))), "");
  EXPECT_EQ(analyser.GetStatus(), TBL_CORRUPT_FILE);
  analyser.SetStatus(0);
  EXPECT_EQ(Utf8(analyser.FindPreviousWord(Cp("go"))), "");
  EXPECT_EQ(analyser.GetStatus(), TBL_CORRUPT_FILE);
  analyser.SetStatus(0);
  EXPECT_EQ(Utf8(analyser.FindNearestWord(Cp("go"))), "");
  EXPECT_EQ(analyser.GetStatus(), TBL_CORRUPT_FILE);
  // The status was taken: the table holds none any more.
  EXPECT_EQ(failing.GetStatus(), 0);
}

}  // namespace known_words_test
