// The readings of a word of a pair's target text: in headword mode the
// word must be a headword written exactly so; in form mode it is analysed
// as an inflected form, like a source word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"
#include "support/FailingTable.h"

namespace target_look_up_test {

using Strings = std::vector<std::string>;

// English with the installation's tables. "bank" and "Bank" share a key;
// "went" refers to "go"; "quux" names a verb class the tables lack.
const std::vector<std::string> kEnglishWords = {
    "bank\tNoun\tUfer\t\t\t\t1",  "Bank\tNoun\tGeldinstitut\t\t\t\t1",
    "go\tVerb\tgehen\t\t\t\t41",  "went\tVerb\t@GO,WENT",
    "quux\tVerb\tquuxen\t\t\t\t250", "Boston\tNoun\tBoston",
};

class TargetLookUpTest : public CAnalysisTest {
 protected:
  void MakeEnglish(const std::vector<std::string>& lines = kEnglishWords) {
    InstallInstallationMorphology(kLanguageEnglish);
    AddDictionary(kLanguageEnglish, kLanguageGerman, lines);
    MakeAnalyser();
  }
  // A handle that already holds a reading, to show that none survives.
  CResolvedWordHandle StaleHandle() {
    CResolvedWordHandle word;
    word.AssignFromWord(CAnalysisWordHandle(Analyser().GetLanguage(), Analyser().GetOtherLanguage()));
    word.AppendReading(MakeEntryInfoHandle(Cp("stale"), 1, 0, GetZeroFeatureVector(), CAttributeSet(),
                                        Cp("alt"), CRefString(), CRefString()));
    return word;
  }
  struct SResult {
    bool found;
    Strings readings;
    std::string analysisText;
    std::string cliticText;
  };
  SResult Look(const std::string& text, bool formMode) {
    CResolvedWordHandle word = StaleHandle();
    SResult result;
    result.found = Analyser().LookUpTargetWord(Cp(text), word, formMode);
    result.readings = Readings(word);
    // Every reading left is a live one.
    EXPECT_EQ(result.readings.size(), word.GetReadingCount()) << text;
    result.analysisText = Utf8(word.GetAnalysisText());
    result.cliticText = Utf8(word.GetAnalysisText2());
    return result;
  }
};

TEST_F(TargetLookUpTest, HeadwordModeKeepsOnlyTheReadingsWrittenExactlySo) {
  MakeEnglish();
  const struct {
    const char* text;
    bool found;
    Strings readings;
  } cases[] = {
      {"Bank", true, {"Bank/1"}},
      {"bank", true, {"bank/1"}},
      // The headword exists only with other capitals: nothing to translate
      // by, so the word is not found.
      {"BANK", false, {}},
      {"boston", false, {}},
      {"Boston", true, {"Boston/1"}},
      // A form is no headword.
      {"banks", false, {}},
      {"gone", false, {}},
      // A reference reading stands for the readings of the form it names:
      // the entry is there, its readings are those of the lemma.
      {"went", true, {"go/3"}},
      // A reading whose class the tables cannot select is dropped.
      {"quux", false, {}},
      {"nowhere", false, {}},
  };
  for (const auto& c : cases) {
    const SResult result = Look(c.text, false);
    EXPECT_EQ(result.found, c.found) << c.text;
    EXPECT_EQ(result.readings, c.readings) << c.text;
  }
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(TargetLookUpTest, HeadwordModeGivesTheWordAsPassedAsAnalysisText) {
  MakeEnglish();
  const SResult result = Look("Bank", false);
  ASSERT_TRUE(result.found);
  EXPECT_EQ(result.analysisText, "Bank");
  EXPECT_EQ(result.cliticText, "");
}

TEST_F(TargetLookUpTest, HeadwordModeGivesReadingsTheFeaturesOfTheirClass) {
  MakeEnglish();
  CResolvedWordHandle word;
  ASSERT_TRUE(Analyser().LookUpTargetWord(Cp("go"), word, false));
  ASSERT_EQ(word.GetReadingCount(), 1);
  EXPECT_EQ(Utf8(word.GetReadingString(0)), "gehen");
  // The class's vector marks the forms the class has: the five verb forms
  // of group 1.
  EXPECT_EQ(word.GetReadingFeatureByte(0, 1), 0x1F);
}

TEST_F(TargetLookUpTest, FormModeFindsTheHeadwordsOfInflectedForms) {
  MakeEnglish();
  const struct {
    const char* text;
    bool found;
    Strings readings;
  } cases[] = {
      // The case of the word chooses between "bank" and "Bank".
      {"banks", true, {"bank/1"}},
      {"Banks", true, {"Bank/1"}},
      {"gone", true, {"go/3"}},
      {"going", true, {"go/3"}},
      {"go", true, {"go/3"}},
      // The reference reading, resolved to the readings of its lemma.
      {"went", true, {"go/3"}},
      {"nowhere", false, {}},
  };
  for (const auto& c : cases) {
    const SResult result = Look(c.text, true);
    EXPECT_EQ(result.found, c.found) << c.text;
    EXPECT_EQ(result.readings, c.readings) << c.text;
  }
  // The analysis text is the key the look-up was made with.
  EXPECT_EQ(Look("Gone", true).analysisText, "GONE");
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(TargetLookUpTest, FormModeGivesAVerbWithCliticsTheHostsReadings) {
  InstallInstallationMorphology(kLanguageSpanish);
  AddDictionary(kLanguageSpanish, kLanguageEnglish, {"dar\tVerb\tgive\t\t\t\t39"});
  MakeAnalyser();
  const SResult result = Look("dámelo", true);
  ASSERT_TRUE(result.found);
  EXPECT_EQ(result.readings, (Strings{"dar/3"}));
  EXPECT_EQ(result.analysisText, "DAMELO");
  // The clitics split off are the second analysis text.
  EXPECT_EQ(result.cliticText, "me lo");
  // Headword mode never splits.
  EXPECT_FALSE(Look("dámelo", false).found);
}

TEST_F(TargetLookUpTest, WithoutAModuleFormModeFindsOnlyHeadwords) {
  InstallInstallationMorphology(kLanguageEnglish);
  AddDictionary(kLanguageEnglish, kLanguageGerman, kEnglishWords);
  CSourceWordAnalyser analyser(&provider_, 999, kLanguageGerman, chain_.get());
  ASSERT_EQ(analyser.GetModule(), nullptr);
  CResolvedWordHandle word;
  // Headword mode needs no module: the class features are simply not set.
  EXPECT_TRUE(analyser.LookUpTargetWord(Cp("bank"), word, false));
  EXPECT_EQ(Readings(word), (Strings{"bank/1"}));
  EXPECT_FALSE(analyser.LookUpTargetWord(Cp("banks"), word, true));
  EXPECT_EQ(word.GetReadingCount(), 0);
  EXPECT_EQ(analyser.GetStatus(), 0);
}

TEST_F(TargetLookUpTest, ThePairsSplitRequestChoosesTheModeByTheNonHeadwordFlag) {
  MakeEnglish();
  CResolvedWordHandle word;
  CRefString text = Cp("gone");
  EXPECT_FALSE(Analyser().SplitCompound(text, word, 0));
  EXPECT_TRUE(Analyser().SplitCompound(text, word, 1));
  EXPECT_EQ(Readings(word), (Strings{"go/3"}));
}

TEST_F(TargetLookUpTest, KeptTargetWordsAnswerAsBeforeAndGoWithTheWordCache) {
  MakeEnglish();
  CResolvedWordHandle first;
  CRefString bank = Cp("bank");
  ASSERT_TRUE(Analyser().SplitCompound(bank, first, 0));
  // Asked again, the word comes back with the same readings, and a word
  // not found stays not found.
  CResolvedWordHandle again = StaleHandle();
  EXPECT_TRUE(Analyser().SplitCompound(bank, again, 0));
  EXPECT_EQ(Readings(again), Readings(first));
  CRefString later = Cp("later");
  CResolvedWordHandle missing;
  EXPECT_FALSE(Analyser().SplitCompound(later, missing, 0));
  EXPECT_FALSE(Analyser().SplitCompound(later, missing, 0));
  // A dictionary change clears the word cache (as the engine does after an
  // edit): the word added is found from then on.
  AddDictionary(kLanguageEnglish, kLanguageGerman, {"later\tNoun\tspaeter\t\t\t\t1"});
  Analyser().ClearWordCache();
  EXPECT_TRUE(Analyser().SplitCompound(later, missing, 0));
  EXPECT_EQ(Readings(missing), (Strings{"later/1"}));
}

TEST_F(TargetLookUpTest, AFailedDictionaryLeavesItsStatusAndNoReadings) {
  InstallInstallationMorphology(kLanguageEnglish);
  CFailingTable failing;
  CSourceWordAnalyser analyser(&provider_, kLanguageEnglish, kLanguageGerman, &failing);
  for (const bool formMode : {false, true}) {
    analyser.SetStatus(0);
    CResolvedWordHandle word;
    word.AssignFromWord(CAnalysisWordHandle(kLanguageEnglish, kLanguageGerman));
    word.AppendReading(MakeEntryInfoHandle(Cp("stale"), 1, 0, GetZeroFeatureVector(),
                                        CAttributeSet(), Cp("alt"), CRefString(), CRefString()));
    EXPECT_FALSE(analyser.LookUpTargetWord(Cp("bank"), word, formMode)) << formMode;
    EXPECT_EQ(analyser.GetStatus(), TBL_CORRUPT_FILE) << formMode;
    EXPECT_EQ(word.GetReadingCount(), 0) << formMode;
  }
}

}  // namespace target_look_up_test
