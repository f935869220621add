// The word analyser: construction, LookUp with its cache and split
// positions, the marks AnalyseWord puts on a word, and the module's tables
// as the engine reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "base/core/AllocationFailure.h"
#include "analysis/analyser/LookupResults.h"
#include "analysis/analyser/SharedWords.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "support/CountingTable.h"

namespace word_analyser_test {

using Strings = std::vector<std::string>;

// What a look-up leaves for its callers.
struct SOutcome {
  bool found;
  Strings readings;
  std::string analysisText;
  int cliticCategory;
  bool operator==(const SOutcome&) const = default;
};

void PrintTo(const SOutcome& outcome, std::ostream* out) {
  *out << (outcome.found ? "found" : "not found") << " [";
  for (const std::string& reading : outcome.readings) *out << reading << " ";
  *out << "] \"" << outcome.analysisText << "\" clitic " << outcome.cliticCategory;
}

// Every reading as text/state, excluded ones too.
Strings ReadingsWithStates(const CWordHandle& word) {
  Strings readings;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    readings.push_back(Utf8(word.GetReadingEntryText(i)) + "/" +
                       std::to_string(word.GetReadingState(i)));
  }
  return readings;
}

CResolvedWordHandle GermanWord(const std::vector<const char*>& texts) {
  CResolvedWordHandle word;
  word.AssignFromWord(CAnalysisWordHandle(kLanguageGerman, kLanguageEnglish));
  for (const char* text : texts) {
    EXPECT_TRUE(word.AppendReading(MakeEntryInfoHandle(text, kPosNoun, 0, GetZeroFeatureVector(),
                                                       CAttributeSet(), CRefString("x"),
                                                       CRefString(), CRefString())));
  }
  return word;
}

const std::vector<std::string> kGermanWords = {
    "Haus\tNoun\thouse\t+Neuter",
    "Tür\tNoun\tdoor\t+Feminine",
    "Essen\tNoun\tfood\t+Neuter",
    "essen\tVerb\teat",
    "Bank\tNoun\tbench\t+Feminine",
    "\tNoun\tbank holiday\t\t\tBank Feiertag",
    "über\tPrep\tover",
    "groß\tAdj.\tbig",
};

class WordAnalyserTest : public CAnalysisTest {
 protected:
  // A German analyser over kGermanWords (and more), its one member counted.
  void MakeGerman(const std::vector<std::string>& more = {}) {
    std::vector<std::string> lines = kGermanWords;
    lines.insert(lines.end(), more.begin(), more.end());
    AddDictionary(kLanguageGerman, kLanguageEnglish, lines, false, "GERMAN");
    // Swap the flat member for a counting one over a table of the same file.
    chain_ = std::make_unique<CDictionaryChain>(kLanguageGerman, kLanguageEnglish);
    auto counting = std::make_unique<CCountingTable>(
        std::make_unique<CDict700Table>(kLanguageGerman, kLanguageEnglish, Name("GERMAN")));
    counting_ = counting.get();
    counting_->recordPrefixes = true;
    std::unique_ptr<CDictionaryTable> member = std::move(counting);
    ASSERT_TRUE(chain_->AddMember(member, Name("GERMAN"), 0));
    MakeAnalyser();
  }
  SOutcome Outcome(bool found) const {
    const CResolvedWordHandle& word = analyser_->GetCurrentWord();
    return SOutcome{found, Readings(word), Utf8(word.GetAnalysisText()),
                    analyser_->GetCliticCategory()};
  }
  CTaggedValue Slot(const CTransWord& word, int32_t slot) const {
    return word.GetSlotValue(CObjectPath(), slot);
  }

  CCountingTable* counting_ = nullptr;
};

TEST_F(WordAnalyserTest, AnAnalyserStartsWithAnEmptyResolvedWordOfItsLanguages) {
  MakeGerman();
  const CResolvedWordHandle& word = Analyser().GetCurrentWord();
  EXPECT_FALSE(word.IsNull());
  EXPECT_EQ(word.GetLanguage(), kLanguageGerman);
  EXPECT_EQ(word.GetOtherLanguage(), kLanguageEnglish);
  EXPECT_EQ(word.GetReadingCount(), 0);
  EXPECT_NE(Analyser().GetModule(), nullptr);
  EXPECT_EQ(Analyser().GetCache().GetCount(), 0u);
}

TEST_F(WordAnalyserTest, AMissingModuleLeavesItsStatusAndTheAnalyserIsStillMade) {
  CWordAnalyserServices* made =
      CSourceWordAnalyser::Make(&provider_, 998, kLanguageEnglish, nullptr, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetStatus(), 3000);
  EXPECT_EQ(made->GetRefCount(), 0);
  EXPECT_FALSE(made->LookUp("Haus", 1, 0));
  delete made;
}

TEST_F(WordAnalyserTest, TheCacheKeyIsTheWordAsWrittenWithOneCharacterPerFlag) {
  struct SCase {
    const char* word;
    uint8_t flagA;
    uint8_t flagB;
    const char* key;
  };
  for (const SCase& c : {SCase{"Haus", 1, 0, "Haus01"}, SCase{"Haus", 0, 0, "Haus11"},
                         SCase{"haus", 7, 7, "haus00"}, SCase{"", 0, 1, "10"}}) {
    EXPECT_EQ(Text(CWordCache::MakeKey(c.word, c.flagA, c.flagB)), c.key) << c.word;
  }
}

TEST_F(WordAnalyserTest, ALookUpFindsTheWordAndKeepsItForTheNextOne) {
  MakeGerman();
  ASSERT_TRUE(LookUp("Haus"));
  EXPECT_EQ(Current(), (Strings{"Haus/1"}));
  EXPECT_EQ(Analyser().GetCache().GetCount(), 1u);
  const int64_t before = counting_->lookUps;
  ASSERT_TRUE(LookUp("Tür"));
  ASSERT_TRUE(LookUp("Haus"));
  EXPECT_EQ(Current(), (Strings{"Haus/1"}));
  // "Tür" cost look-ups, the second "Haus" none.
  const int64_t afterTuer = counting_->lookUps;
  ASSERT_TRUE(LookUp("Haus"));
  EXPECT_EQ(counting_->lookUps, afterTuer);
  EXPECT_GT(afterTuer, before);
}

// A participle of a separable verb whose dictionary neither marks it
// separable nor gives it its verb's class ("anfangen" conjugated weak, as
// imported dictionaries have it) is that verb's participle, with the forms
// of the verb behind the prefix; never a compound of the prefix and a
// participle. Without the joined verb nothing is made up.
TEST_F(WordAnalyserTest, AParticipleBehindASeparablePrefixIsTheJoinedVerbsParticiple) {
  InstallInstallationMorphology(kLanguageGerman);
  MakeGerman({"fangen\tVerb\tcatch\t\t\t\t41", "anfangen\tVerb\tbegin\t\t\t\t1",
              "stehen\tVerb\tstand\t\t\t\t65", "aufstehen\tVerb\tget up\t\t\t\t1",
              "gefangen\tAdj.\tcaptive", "an\tPrep\tat", "vor\tPrep\tbefore"});
  struct SCase {
    const char* word;
    bool found;
    Strings readings;
    const char* translation;
  };
  const SCase cases[] = {
      {"angefangen", true, {"anfangen/3"}, "begin"},
      {"aufgestanden", true, {"aufstehen/3"}, "get up"},
      // No "vorfangen": no verb is made up (and a preposition is no part
      // of a compound).
      {"vorgefangen", false, {}, nullptr},
      // The weak participle the dictionary's class gives "anfangen", its
      // prefix taken apart though the dictionary does not mark it.
      {"angefangt", true, {"anfangen/3"}, nullptr},
      // No participle of either verb ("ge" in front of the whole).
      {"geanfangen", false, {}, nullptr},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(LookUp(c.word), c.found) << c.word;
    EXPECT_EQ(Current(), c.readings) << c.word;
    if (c.translation == nullptr) continue;
    const CResolvedWordHandle& word = Analyser().GetCurrentWord();
    EXPECT_EQ(Utf8(word.GetReadingString(0)), c.translation) << c.word;
    // The participle (group 1, form 2), spelled as the word.
    const CCodedTextArray& forms = word.GetReading(0).GetFormCodes();
    ASSERT_EQ(forms.GetCount(), 1u) << c.word;
    EXPECT_EQ(forms.GetAt(0).formGroup, 1) << c.word;
    EXPECT_EQ(forms.GetAt(0).formNumber, 2) << c.word;
    EXPECT_EQ(Utf8(forms.GetAt(0).text), c.word) << c.word;
  }
}

TEST_F(WordAnalyserTest, AnOldGermanSpellingWithEszettIsReadAsTodaysDoubleS) {
  InstallInstallationMorphology(kLanguageGerman);
  MakeGerman({"müssen\tVerb\tmust\t+Modal\t\t\t115", "Fluss\tNoun\triver\t+Masculine\t\t\t52",
              "Straße\tNoun\tstreet\t+Feminine\t\t\t6"});
  struct SCase {
    const char* word;
    bool found;
    Strings readings;
  };
  const SCase cases[] = {
      // A form the tables spell with "ss".
      {"muß", true, {"müssen/3"}},
      // A headword the dictionary spells with "ss".
      {"Fluß", true, {"Fluss/1"}},
      // A word spelled with "ß" today is found as written.
      {"Straße", true, {"Straße/1"}},
      {"groß", true, {"groß/4"}},
      // Neither spelling known: nothing.
      {"Gruß", false, {}},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(LookUp(c.word), c.found) << c.word;
    if (c.found) {
      EXPECT_EQ(Current(), c.readings) << c.word;
    }
  }
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(WordAnalyserTest, CaseAndFlagMakeDifferentCacheEntries) {
  MakeGerman();
  LookUp("Haus", 1);
  LookUp("haus", 1);
  LookUp("Haus", 0);
  LookUp("Haus", 1);
  EXPECT_EQ(Analyser().GetCache().GetCount(), 3u);
}

TEST_F(WordAnalyserTest, ASpellingThatFoldsLikeAnEarlierOneAnswersAsItsOwnLookUpWould) {
  MakeGerman();
  struct SCase {
    std::string earlier;
    std::string later;
    uint8_t laterFlag;
    bool headword;  // found as a headword or its form, no split needed
  };
  const SCase cases[] = {
      {"Essen", "essen", 0, true},         {"essen", "Essen", 1, true},
      {"ESSEN", "Essen", 0, true},         {"Bank", "bank", 1, true},
      {"Haus", "Haus", 0, true},           {"Haustür", "haustür", 0, false},
      {"Haustür", "Tür", 1, true},  // the compound's last part
      {"Übergrößen", "übergrößen", 1, false}, {"Xyzzy", "xyzzy", 1, false},
  };
  for (const SCase& c : cases) {
    Analyser().ClearWordCache();
    const SOutcome alone = Outcome(LookUp(c.later, c.laterFlag));
    const Strings aloneStates = ReadingsWithStates(Analyser().GetCurrentWord());
    Analyser().ClearWordCache();
    LookUp(c.earlier, 1);
    const int64_t before = counting_->lookUps;
    const SOutcome after = Outcome(LookUp(c.later, c.laterFlag));
    EXPECT_EQ(after, alone) << c.earlier << " then " << c.later;
    EXPECT_EQ(ReadingsWithStates(Analyser().GetCurrentWord()), aloneStates) << c.later;
    // The forms of the folded text were kept: no headword asked again.
    if (c.headword) {
      EXPECT_EQ(counting_->lookUps, before) << c.earlier << " then " << c.later;
    }
  }
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST(FormsCacheTest, KeptFormsServeEveryLookUpButTheOneThatKeptThem) {
  CFormsCache cache(4);
  const CResolvedWordHandle kept = GermanWord({"Haus"});
  ASSERT_TRUE(cache.Insert("HAUS", "Haus01", kept, true));
  struct SCase {
    const char* text;
    const char* lookUpKey;
    bool hit;
  };
  const SCase cases[] = {
      {"HAUS", "Haus01", false},  // the look-up that kept them: forgotten, analysed afresh
      {"HAUS", "haus10", true},   // another spelling
      {"HAUS", "Haus10", true},   // another flag
      {"HAUS", "", true},         // a host or part of another word
      {"HAUSE", "haus10", false}, // another text
  };
  for (const SCase& c : cases) {
    CResolvedWordHandle word;
    bool found = false;
    EXPECT_EQ(cache.Find(c.text, c.lookUpKey, word, found), c.hit) << c.text << " " << c.lookUpKey;
    if (c.hit) {
      EXPECT_TRUE(found);
      EXPECT_EQ(word.GetBody(), kept.GetBody());
    }
  }
  // Kept by a part, the forms serve every look-up.
  ASSERT_TRUE(cache.Insert("HAUS", "", kept, false));
  CResolvedWordHandle word;
  bool found = true;
  EXPECT_TRUE(cache.Find("HAUS", "Haus01", word, found));
  EXPECT_FALSE(found);
  EXPECT_EQ(cache.GetCount(), 1u);
  EXPECT_FALSE(cache.Insert("", "Haus01", kept, true));
}

// Both caches make their slots at the first store: before it they miss
// and clear like empty ones; slots that cannot be made leave the cache
// storing nothing, the word cache with the status that says so.
TEST(WordCacheTest, SlotsAreMadeAtTheFirstStoreAndTheirFailureStoresNothing) {
  const CResolvedWordHandle kept = GermanWord({"Haus"});
  CWordCache words;
  CFormsCache forms(4);
  CResolvedWordHandle word;
  bool found = false;
  words.Clear();
  forms.Clear();
  EXPECT_FALSE(words.Find("Haus", 1, 0, word));
  EXPECT_FALSE(forms.Find("HAUS", "", word, found));
  EXPECT_EQ(words.GetCount(), 0u);
  EXPECT_EQ(forms.GetCount(), 0u);
  ASSERT_TRUE(words.Insert("Haus", 1, 0, kept));
  ASSERT_TRUE(forms.Insert("HAUS", "", kept, true));
  EXPECT_TRUE(words.Find("Haus", 1, 0, word));
  EXPECT_TRUE(forms.Find("HAUS", "", word, found));
  EXPECT_EQ(words.GetStatus(), 0);

  CWordCache brokenWords;
  CFormsCache brokenForms(4);
  {
    CAllocationFailureScope failing(kLruIndexAllocations, 2);
    EXPECT_FALSE(brokenWords.Insert("Haus", 1, 0, kept));
    EXPECT_FALSE(brokenForms.Insert("HAUS", "", kept, true));
  }
  EXPECT_EQ(brokenWords.GetStatus(), kStatusOutOfMemory);
  // Never tried again: the look-ups simply go uncached.
  EXPECT_FALSE(brokenWords.Insert("Haus", 1, 0, kept));
  EXPECT_FALSE(brokenForms.Insert("HAUS", "", kept, true));
  EXPECT_FALSE(brokenWords.Find("Haus", 1, 0, word));
  EXPECT_FALSE(brokenForms.Find("HAUS", "", word, found));
}

TEST_F(WordAnalyserTest, ClearingTheWordCacheAlsoForgetsTheKeptForms) {
  MakeGerman();
  LookUp("Essen", 1);
  Analyser().ClearWordCache();
  const int64_t before = counting_->lookUps;
  LookUp("essen", 0);
  EXPECT_GT(counting_->lookUps, before);
}

TEST_F(WordAnalyserTest, ALookUpForAPartOfSpeechStoresNothingAndKeepsEveryReading) {
  MakeGerman();
  EXPECT_FALSE(LookUp("Haus", 1, kPosVerb));
  EXPECT_EQ(Current(), (Strings{"Haus/1"}));
  EXPECT_TRUE(LookUp("Haus", 1, kPosNoun));
  EXPECT_EQ(Analyser().GetCache().GetCount(), 0u);
}

TEST_F(WordAnalyserTest, ACacheHitAnswersAsTheLookUpItselfWould) {
  MakeGerman();
  const Strings words = {"Haus", "haus", "Essen", "essen", "ESSEN", "Bank", "Tür", "Haustür",
                         "Übergrößen", "Xyzzy", "ab", ""};
  const uint8_t categories[] = {0, kPosNoun, kPosVerb, kPosPhrase, kPosPreposition};
  for (const std::string& word : words) {
    for (const uint8_t flag : {0, 1}) {
      for (const uint8_t category : categories) {
        Analyser().ClearWordCache();
        const SOutcome uncached = Outcome(LookUp(word, flag, category));
        // Cached by an unrestricted look-up, then another word in between.
        Analyser().ClearWordCache();
        LookUp(word, flag, 0);
        LookUp("Tür", 1, 0);
        const int64_t before = counting_->lookUps;
        const SOutcome cached = Outcome(LookUp(word, flag, category));
        EXPECT_EQ(cached, uncached) << word << " flag " << int(flag) << " category "
                                    << int(category);
        EXPECT_EQ(counting_->lookUps, before) << word << " is no cache hit";
      }
    }
  }
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(WordAnalyserTest, TheCliticCategoryIsTheLastWordsAlsoFromTheCache) {
  // The installation's Portuguese tables: vender is class 2.
  InstallInstallationMorphology(kLanguagePortuguese);
  AddDictionary(kLanguagePortuguese, kLanguageEnglish, {"vender\tVerb\tsell\t\t\t\t2"});
  MakeAnalyser();
  for (int round = 0; round < 2; ++round) {  // the second round from the cache
    ASSERT_TRUE(LookUp("vendê-lo")) << round;
    EXPECT_EQ(Analyser().GetCliticCategory(), kPosPersonalPronoun) << round;
    EXPECT_EQ(Utf8(Analyser().GetCurrentWord().GetAnalysisText2()), "o") << round;
    ASSERT_TRUE(LookUp("vender")) << round;
    EXPECT_EQ(Analyser().GetCliticCategory(), 0) << round;
  }
  EXPECT_EQ(Analyser().GetCache().GetCount(), 2u);
}

TEST_F(WordAnalyserTest, AFailedLookUpIsKeptAndRepeatedForNothing) {
  MakeGerman();
  EXPECT_FALSE(LookUp("Schmidtke"));
  const int64_t before = counting_->lookUps;
  EXPECT_GT(before, 0);
  EXPECT_FALSE(LookUp("Schmidtke"));
  EXPECT_FALSE(LookUp("Schmidtke", 1, kPosNoun));
  EXPECT_EQ(counting_->lookUps, before);
}

TEST_F(WordAnalyserTest, TheCacheGrowsOnceThenForgetsTheLeastRecentlyUsedWord) {
  MakeGerman();
  LookUp("Haus");
  // One word more than the first slots hold: the cache grows instead of
  // forgetting the oldest.
  for (uint32_t i = 0; i < CWordCache::kCapacity; ++i) LookUp("Name" + std::to_string(i));
  EXPECT_EQ(Analyser().GetCache().GetCount(), CWordCache::kCapacity + 1);
  int64_t before = counting_->lookUps;
  EXPECT_TRUE(LookUp("Haus"));
  EXPECT_EQ(counting_->lookUps, before);
  // One word more than the grown slots hold: the least recently used one
  // goes, the first name, while Haus, used since, stays.
  constexpr uint32_t kGrown = CSourceWordAnalyser::kWordCacheGrownCapacity;
  for (uint32_t i = CWordCache::kCapacity; i < kGrown; ++i) LookUp("Name" + std::to_string(i));
  EXPECT_EQ(Analyser().GetCache().GetCount(), kGrown);
  before = counting_->lookUps;
  EXPECT_TRUE(LookUp("Haus"));
  LookUp("Name1");
  EXPECT_EQ(counting_->lookUps, before);
  LookUp("Name0");
  EXPECT_GT(counting_->lookUps, before);
}

TEST_F(WordAnalyserTest, ClearingTheCacheMakesTheNextLookUpAskTheDictionary) {
  MakeGerman();
  LookUp("Haus");
  Analyser().ClearWordCache();
  EXPECT_EQ(Analyser().GetCache().GetCount(), 0u);
  const int64_t before = counting_->lookUps;
  EXPECT_TRUE(LookUp("Haus"));
  EXPECT_GT(counting_->lookUps, before);
}

// A word whose second reading is excluded but still in its list: what a
// later in-place removal would take away.
CResolvedWordHandle WordWithExcludedReading() {
  CResolvedWordHandle word = GermanWord({"Haus", "Hause"});
  word.SetReadingState(1, 1);
  return word;
}

// The in-place changes the analyser's code makes to a word, each as that
// code makes it.
std::vector<std::function<void(CSourceWordAnalyser&, CResolvedWordHandle&)>> InPlaceChanges() {
  return {
      [](CSourceWordAnalyser&, CResolvedWordHandle& word) { RemoveOwnExcludedReadings(word); },
      [](CSourceWordAnalyser& analyser, CResolvedWordHandle& word) {
        EXPECT_TRUE(analyser.ResolveReferenceReadings(word));
      },
      [](CSourceWordAnalyser&, CResolvedWordHandle& word) {
        // What a dictionary does to the word it fills: an entry word's
        // readings written into the word's body.
        CEntryWordHandle entry;
        ASSERT_TRUE(entry.AppendReading(GermanWord({"Tür"}).GetReading(0)));
        ASSERT_TRUE(OwnWordBody(word));
        entry.CopyReadingsTo(word);
      },
  };
}

TEST_F(WordAnalyserTest, AHandedOutWordChangedInPlaceLeavesTheNextHitAsItWas) {
  MakeGerman();
  const auto changes = InPlaceChanges();
  for (size_t c = 0; c < changes.size(); ++c) {
    CWordCache cache;
    const CResolvedWordHandle stored = WordWithExcludedReading();
    const Strings asStored = ReadingsWithStates(stored);
    ASSERT_TRUE(cache.Insert("Haus", 1, 0, stored));
    CResolvedWordHandle handedOut;
    ASSERT_TRUE(cache.Find("Haus", 1, 0, handedOut));
    // The hit shares the cached body rather than copying it.
    EXPECT_EQ(handedOut.GetBody(), stored.GetBody()) << c;
    changes[c](Analyser(), handedOut);
    EXPECT_NE(ReadingsWithStates(handedOut), asStored) << c;
    CResolvedWordHandle next;
    ASSERT_TRUE(cache.Find("Haus", 1, 0, next));
    EXPECT_EQ(ReadingsWithStates(next), asStored) << c;
    EXPECT_EQ(ReadingsWithStates(stored), asStored) << c;
  }
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(WordAnalyserTest, AStoredWordChangedInPlaceLeavesTheCachedOneAsItWas) {
  MakeGerman();
  const auto changes = InPlaceChanges();
  for (size_t c = 0; c < changes.size(); ++c) {
    CWordCache cache;
    CResolvedWordHandle stored = WordWithExcludedReading();
    const Strings asStored = ReadingsWithStates(stored);
    ASSERT_TRUE(cache.Insert("Haus", 1, 0, stored));
    changes[c](Analyser(), stored);
    EXPECT_NE(ReadingsWithStates(stored), asStored) << c;
    CResolvedWordHandle hit;
    ASSERT_TRUE(cache.Find("Haus", 1, 0, hit));
    EXPECT_EQ(ReadingsWithStates(hit), asStored) << c;
  }
}

TEST_F(WordAnalyserTest, TheNextLookUpLeavesTheWordAHitHandedOutAlone) {
  MakeGerman();
  ASSERT_TRUE(LookUp("Haus"));
  ASSERT_TRUE(LookUp("Haus"));
  const CResolvedWordHandle hit = Analyser().GetCurrentWord();
  const Strings asFound = ReadingsWithStates(hit);
  // A miss empties the current word for its own readings, a hit replaces
  // it: neither may empty or change the body the earlier hit handed out.
  ASSERT_TRUE(LookUp("Tür"));
  ASSERT_TRUE(LookUp("Essen"));
  EXPECT_EQ(ReadingsWithStates(hit), asFound);
  EXPECT_EQ(Analyser().GetCurrentWord().GetLanguage(), kLanguageGerman);
  EXPECT_EQ(Analyser().GetCurrentWord().GetOtherLanguage(), kLanguageEnglish);
  ASSERT_TRUE(LookUp("Haus"));
  EXPECT_EQ(ReadingsWithStates(Analyser().GetCurrentWord()), asFound);
  EXPECT_EQ(Analyser().GetCurrentWord().GetBody(), hit.GetBody());
}

TEST_F(WordAnalyserTest, APendingFailureAnswersFalseUnlessTheCacheKnowsTheWord) {
  MakeGerman();
  LookUp("Haus");
  Analyser().SetStatus(29);
  EXPECT_TRUE(LookUp("Haus"));
  const int64_t before = counting_->lookUps;
  EXPECT_FALSE(LookUp("Tür"));
  EXPECT_EQ(counting_->lookUps, before);
  EXPECT_EQ(Analyser().GetStatus(), 29);
}

TEST_F(WordAnalyserTest, ShortUnknownWordsGetNoSplitPositions) {
  MakeGerman();
  counting_->prefixTexts.clear();
  EXPECT_FALSE(LookUp("Qx"));
  EXPECT_TRUE(counting_->prefixTexts.empty());
}

TEST_F(WordAnalyserTest, SplitPositionsStartWithinTheWordAsWritten) {
  // "Übergrößen" has 10 characters as written and 13 folded
  // ("UEBERGROESSEN"): the first prefix search covers at most 10 of them.
  MakeGerman();
  counting_->prefixTexts.clear();
  LookUp("Übergrößen");
  ASSERT_FALSE(counting_->prefixTexts.empty());
  EXPECT_EQ(counting_->prefixTexts.front(), "UEBERGROES");
  for (const std::string& text : counting_->prefixTexts) EXPECT_LE(text.size(), 10u) << text;
  EXPECT_LE(Analyser().GetSplitPosition(), 2u);
}

TEST_F(WordAnalyserTest, AnalyseWordMarksTheWordByItsSpelling) {
  MakeGerman({"Uhr\tNoun\tclock\t+Feminine"});
  struct SCase {
    const char* word;
    bool found;
    bool capitalInitial;  // slot 10
    bool allCapitals;     // slot 11
    bool proper;          // an unknown word's readings
  };
  const SCase cases[] = {
      {"Haus", true, true, false, false},
      {"HAUS", true, true, true, false},
      {"Schmidtke", false, true, false, true},
      {"schmidtke", false, false, false, false},
      {"z.B", false, false, false, true},
      {"q", false, false, false, true},
      // A digit is no capital, yet the word is "in capitals".
      {"3", false, false, true, true},
      {"", false, true, true, true},
  };
  const CObjectPath source;
  for (const SCase& c : cases) {
    Analyser().ClearWordCache();
    const CTransWord word = Analyser().AnalyseWord(Cp(c.word), 1, nullptr);
    ASSERT_GT(word.GetCount(), 0u) << c.word;
    EXPECT_EQ(Slot(word, 61).GetType() == 2, c.found) << c.word;
    EXPECT_EQ(Slot(word, 60).GetNumber() == 1008, !c.found) << c.word;
    EXPECT_EQ(Slot(word, 10).GetNumber() == 1008, c.capitalInitial) << c.word;
    EXPECT_EQ(Slot(word, 11).GetNumber() == 1008, c.allCapitals) << c.word;
    if (!c.found) {
      const CTransInfoHandle reading = word.GetInfoHandle(source);
      EXPECT_EQ(reading.GetCategory(), kPosNoun) << c.word;
      EXPECT_EQ(reading.GetAttributes().HasAny(0x100000), c.proper) << c.word;
    } else {
      EXPECT_EQ(Utf8(Slot(word, 61).GetText()), c.word);
    }
  }
}

TEST_F(WordAnalyserTest, WithTheFlagALowerCaseHeadwordTakesTheCapitalBack) {
  MakeGerman({"a\tArt.\ta"});
  struct SCase {
    const char* word;
    uint8_t flag;
    bool capitalInitial;
    bool allCapitals;
  };
  const SCase cases[] = {
      {"Essen", 1, true, false},   // "Essen" is a noun: the capital stands
      {"Über", 1, false, false},   // "über" begins in lower case
      {"Über", 0, true, false},    // without the flag the token alone decides
      {"A", 1, false, false},      // a one-letter headword takes the capitals too
      {"A", 0, true, true},
  };
  for (const SCase& c : cases) {
    Analyser().ClearWordCache();
    const CTransWord word = Analyser().AnalyseWord(Cp(c.word), c.flag, nullptr);
    EXPECT_EQ(Slot(word, 10).GetNumber() == 1008, c.capitalInitial) << c.word << int(c.flag);
    EXPECT_EQ(Slot(word, 11).GetNumber() == 1008, c.allCapitals) << c.word << int(c.flag);
  }
}

TEST_F(WordAnalyserTest, AnalyseWordGivesAnEmptyWordWhileAFailureIsPending) {
  MakeGerman();
  Analyser().SetStatus(29);
  EXPECT_EQ(Analyser().AnalyseWord("Haus", 1, nullptr).GetCount(), 0u);
}

TEST_F(WordAnalyserTest, TheEngineReadsTheModulesTables) {
  InstallInstallationMorphology(kLanguageEnglish);
  AddDictionary(kLanguageEnglish, kLanguageGerman, {"house\tNoun\tHaus\t\t\t\t1"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  EXPECT_NE(analyser.GetInflectorRef().Get(), nullptr);
  // "-@cy" gives nouns class 3 and verbs class 4; nothing matches "xyzzq"
  // as an adjective.
  EXPECT_EQ(analyser.MatchEndingRules("party", kPosNoun, 0), 3);
  EXPECT_EQ(analyser.MatchEndingRules("carry", kPosVerb, 0), 4);
  EXPECT_EQ(analyser.MatchEndingRuleTable("party", kPosNoun, CAttributeSet()), 3);
  EXPECT_EQ(analyser.MatchEndingRules("xyzzq", kPosAdjective, 0), 255);
  CStringBytePairArray matches;
  const int32_t count = analyser.MatchMorphologyRules("party", kPosNoun, CAttributeSet(), matches);
  EXPECT_EQ(count, static_cast<int32_t>(matches.GetCount()));
  for (uint32_t i = 0; i < matches.GetCount(); ++i) {
    EXPECT_FALSE(analyser.FindMorphologyRecord(matches.GetAt(i).code, kPosNoun).IsEmpty());
  }
}

TEST_F(WordAnalyserTest, WithoutTablesTheEngineGetsNeutralAnswers) {
  AddDictionary(kLanguageGerman, kLanguageEnglish, {"Haus\tNoun\thouse"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  CStringBytePairArray matches;
  EXPECT_EQ(analyser.MatchEndingRules("Haus", kPosNoun, 1), 255);
  EXPECT_EQ(analyser.MatchMorphologyRules("Haus", kPosNoun, CAttributeSet(), matches), 0);
  EXPECT_TRUE(analyser.FindMorphologyRecord(1, kPosNoun).IsEmpty());
}

TEST_F(WordAnalyserTest, InflectionRequestsClearTheStatusAndReachTheModule) {
  MakeGerman();
  Analyser().SetStatus(29);
  Analyser().InflectWord(CObjectRef(), CObjectRef(), nullptr);
  EXPECT_EQ(Analyser().GetStatus(), 0);
  Analyser().SetStatus(29);
  Analyser().InflectVerb(CObjectRef(), CObjectRef(), nullptr);
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST(LookupResultsTest, AResultListGrowsToTheIndexAndReadsEmptyPastItsEnd) {
  CLookupResultList list;
  EXPECT_TRUE(list.SetAt(2, CStringBytePair{"Plural", 7}));
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(Text(list.GetItem(2).text), "Plural");
  EXPECT_EQ(list.GetItem(2).code, 7);
  EXPECT_EQ(list.GetItem(0).code, 0);
  EXPECT_EQ(list.GetItem(3).code, CLookupResultList::kNoCode);
  EXPECT_TRUE(list.GetItem(3).text.IsEmpty());
}

TEST(LookupResultsTest, TheKeysOfAWordSetComeInSlotOrderWithFreedSlotsEmpty) {
  CStringHashRef set(31);
  set.Add("usw.");
  set.Add("z.B.");
  set.Add("bzw.");
  set.Remove("z.B.");
  const CRefStringArray keys = GetHashKeys(set);
  ASSERT_EQ(keys.GetCount(), 3u);
  EXPECT_EQ(Text(keys.GetAt(0)), "usw.");
  EXPECT_TRUE(keys.GetAt(1).IsEmpty());
  EXPECT_EQ(Text(keys.GetAt(2)), "bzw.");
  EXPECT_EQ(GetHashKeys(CStringHashRef()).GetCount(), 0u);
}

}  // namespace word_analyser_test
