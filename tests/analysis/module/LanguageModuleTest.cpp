/*
 * Exercises a language module through the counted holder that creates, shares and deletes it.
 * Table text is built into German.VER and German.MOD in a scratch directory, the provider reads
 * those files, and the holder's constructor makes the module from them, so files must be installed
 * before the holder is constructed. Where calls or deletions have to be observed, a factory passed
 * to the holder supplies a recording module instead. Its records are static and outlive the
 * module, so they are reset after each test.
 */
#include "analysis/module/LanguageModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/Status.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/GermanInflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace language_module_test {

// Source text for the table builder. The name "weak" of verb class 1 is the text a test later
// looks up in the rule table with FindRecord(kPosVerb, 1).
constexpr const char* kTables = R"(language German
row v-2  en$  e  st  t  en  t  en
pos Unk.
class 1 none
pos Verb
class 1 weak  2=v-2
mod Verb 1 weak +en
)";

// A module that records the calls it gets and answers SetFeature by key.
class CRecordingModule : public CLanguageModule {
 public:
  CRecordingModule(CDictionaryTable* host, CLanguageTableProvider* provider, int32_t language)
      : CLanguageModule(host, provider, language) {}
  ~CRecordingModule() override { ++destroyed; }

  // Records the third argument only. An empty node has type 0, so a call with an analyser there
  // gives "word:0:analyser".
  void InflectWord(const CObjectRef& node, const CObjectRef&, CWordAnalyserRef* analyser,
                   CWordAnalyserRef*) override {
    calls.push_back("word:" + std::to_string(node.GetNodeType()) + ":" +
                    (analyser != nullptr ? "analyser" : "none"));
  }
  // Records the fourth argument, where InflectWord records the third, so between them the two
  // overrides show that the holder keeps the argument order.
  void InflectVerb(const CObjectRef&, const CObjectRef&, CWordAnalyserRef*,
                   CWordAnalyserRef* other) override {
    calls.push_back(std::string("verb:") + (other != nullptr ? "other" : "none"));
  }
  // Key 17 for a verb gets true here and false from the base class, so a true answer proves that
  // the call reached this override.
  bool SetFeature(CWordHandle&, uint8_t partOfSpeech, uint8_t key) override {
    return partOfSpeech == kPosVerb && key == 17;
  }

  // Static because the holder creates the module itself and the records are still read after it
  // has been deleted.
  static inline std::vector<std::string> calls;
  static inline int destroyed = 0;
};

// Passed as the holder's fourth argument; with nullptr there the holder makes its own module. The
// holder takes over the returned object and deletes it on the last release.
CLanguageModule* MakeRecordingModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                     int32_t language) {
  return new CRecordingModule(host, provider, language);
}

class CLanguageModuleTest : public CFileLayerTest {
 protected:
  void TearDown() override {
    // Arming with 0 switches the injected failure off, so that it cannot reach the next test.
    CAllocationFailures::Arm(kLanguageModuleAllocations, 0);
    CRecordingModule::calls.clear();
    CRecordingModule::destroyed = 0;
    CFileLayerTest::TearDown();
  }

  // Writes German.VER and, when asked, German.MOD into the program directory.
  void InstallTables(bool withMod) {
    // A failed ASSERT in this helper leaves only the helper, not the test that called it.
    const SMorphologyTables tables = BuildMorphologyTables(kTables);
    ASSERT_EQ(tables.status, kMorphBuildOk);
    // Built from an iterator range, so zero bytes inside the binary table do not cut the contents
    // short.
    ASSERT_TRUE(scratch_.WriteFile("German.VER", std::string(tables.ver.begin(), tables.ver.end())));
    if (withMod) {
      ASSERT_TRUE(
          scratch_.WriteFile("German.MOD", std::string(tables.mod.begin(), tables.mod.end())));
    }
  }

  // Holders receive only its address. They are locals of the test bodies and so are gone before
  // the fixture destroys the provider.
  CTableFileProvider provider_;
};

TEST_F(CLanguageModuleTest, AHolderMakesTheModuleWithItsInflectorAndRuleTable) {
  InstallTables(true);
  CLanguageModuleRef holder(nullptr, &provider_, kLanguageGerman, nullptr);
  ASSERT_NE(holder.Get(), nullptr);
  EXPECT_EQ(holder.GetStatus(), 0);
  CLanguageModule& module = *holder.Get();
  EXPECT_EQ(module.GetLanguage(), kLanguageGerman);
  EXPECT_EQ(module.GetRefCount(), 1);
  EXPECT_NE(dynamic_cast<CGermanInflector*>(module.GetInflector()), nullptr);
  ASSERT_NE(module.GetRuleTable(), nullptr);
  EXPECT_EQ(Text(module.GetRuleTable()->FindRecord(kPosVerb, 1)), "weak");
  EXPECT_EQ(holder.GetInflectorRef().Get(), module.GetInflector());
  // The base answers every operation with "nothing to do".
  CRefString text("sich waschen");
  EXPECT_FALSE(module.StripReflexive(text));
  EXPECT_EQ(Text(text), "sich waschen");
  CAnalysisWordHandle word(kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(module.HasMarkedFeature(word));
  EXPECT_FALSE(module.HasFeature(word, kPosVerb, 17));
  EXPECT_FALSE(module.SetFeature(word, kPosVerb, 17));
  EXPECT_EQ(Text(module.GetFormLabel(kPosVerb, 1)), "");
  EXPECT_EQ(Text(module.GetFormColumnLabel(kPosVerb, 0, 1)), "");
  EXPECT_FALSE(module.IsEnglish());
}

TEST_F(CLanguageModuleTest, RecognisesThroughItsInflector) {
  InstallTables(true);
  CLanguageModuleRef holder(nullptr, &provider_, kLanguageGerman, nullptr);
  ASSERT_NE(holder.Get(), nullptr);
  // Without a host the inflector finds no dictionary readings.
  CLangString surface("KAUFST", kLanguageGerman);
  CAnalysisWordHandle readings(kLanguageGerman, kLanguageEnglish);
  // The tables are installed, so the false answer comes from the missing readings and not from a
  // failed inflector.
  EXPECT_FALSE(holder.Get()->RecogniseWord(surface, readings));
}

TEST_F(CLanguageModuleTest, TheFirstFailureOfConstructionMovesIntoTheHolder) {
  // No .VER file: the inflector's status, and no rule table is made.
  CLanguageModuleRef bare(nullptr, &provider_, kLanguageGerman, nullptr);
  ASSERT_NE(bare.Get(), nullptr);
  EXPECT_EQ(bare.GetStatus(), kInflectorTablesFailed);
  // The status is moved, not copied: once the holder has it, the module itself reads 0 again.
  EXPECT_EQ(bare.Get()->GetStatus(), 0);
  EXPECT_EQ(bare.Get()->GetRuleTable(), nullptr);
  // Without a .MOD file the rule table stays empty and the provider says so.
  InstallTables(false);
  // Uses the same provider as the failed attempt above, so status 0 also shows that the earlier
  // failure does not stick.
  CLanguageModuleRef noRules(nullptr, &provider_, kLanguageGerman, nullptr);
  EXPECT_EQ(noRules.GetStatus(), 0);
  ASSERT_NE(noRules.Get()->GetRuleTable(), nullptr);
  EXPECT_EQ(noRules.Get()->GetRuleTable()->GetRecordCount(), 0);
  EXPECT_EQ(provider_.GetStatus(), kProviderTablesFailed);
}

TEST_F(CLanguageModuleTest, AHolderForNoLanguageHasNoModuleAndDoesNothing) {
  CLanguageModuleRef holder(nullptr, &provider_, kLanguageNone, nullptr);
  // No language and a failed allocation give the same status, so callers cannot tell them apart by
  // it.
  EXPECT_EQ(holder.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(holder.Get(), nullptr);
  EXPECT_EQ(holder.GetInflectorRef().Get(), nullptr);
  holder.InflectWord(CObjectRef(), CObjectRef(), nullptr, nullptr);
  holder.InflectVerb(CObjectRef(), CObjectRef(), nullptr, nullptr);
  CRefString text("x");
  EXPECT_FALSE(holder.StripReflexive(text));
  CAnalysisWordHandle word;
  EXPECT_FALSE(holder.SetFeature(word, kPosVerb, 17));

  // Armed with 1, the next module allocation fails, although this language would otherwise get a
  // module.
  CAllocationFailures::Arm(kLanguageModuleAllocations, 1);
  const CLanguageModuleRef failed(nullptr, &provider_, kLanguageGerman, nullptr);
  EXPECT_EQ(failed.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(failed.Get(), nullptr);
}

TEST_F(CLanguageModuleTest, HoldersCountTheModuleAndTheLastOneDeletesIt) {
  CLanguageModuleRef first(nullptr, &provider_, kLanguageSpanish, MakeRecordingModule);
  ASSERT_NE(first.Get(), nullptr);
  {
    CLanguageModuleRef second = first;
    EXPECT_EQ(first.Get()->GetRefCount(), 2);
    CLanguageModuleRef third;
    third = second;
    // The count goes 1 for first, 2 with the copy, 3 with the assignment, and back to 2 after
    // third's two releases.
    EXPECT_EQ(first.Get()->GetRefCount(), 3);
    third.Release();
    third.Release();  // a second release does nothing more
    EXPECT_EQ(third.Get(), nullptr);
    EXPECT_EQ(first.Get()->GetRefCount(), 2);
  }
  // Leaving the block destroyed second and took the count to 1; third was already empty and took
  // nothing off.
  EXPECT_EQ(CRecordingModule::destroyed, 0);
  first.Release();
  EXPECT_EQ(CRecordingModule::destroyed, 1);
  EXPECT_EQ(first.Get(), nullptr);
  first.Release();
  EXPECT_EQ(CRecordingModule::destroyed, 1);
}

TEST_F(CLanguageModuleTest, TheHolderForwardsCallsAndSetFeaturesAnswer) {
  const CLanguageModuleRef holder(nullptr, &provider_, kLanguageFrench, MakeRecordingModule);
  ASSERT_NE(holder.Get(), nullptr);
  CWordAnalyserRef analyser;
  holder.InflectWord(CObjectRef(), CObjectRef(), &analyser, nullptr);
  holder.InflectVerb(CObjectRef(), CObjectRef(), nullptr, &analyser);
  EXPECT_EQ(CRecordingModule::calls, (std::vector<std::string>{"word:0:analyser", "verb:other"}));
  CAnalysisWordHandle word;
  EXPECT_TRUE(holder.SetFeature(word, kPosVerb, 17));
  // A different key gives false, so the true above is the module's own answer and not a constant
  // of the holder.
  EXPECT_FALSE(holder.SetFeature(word, kPosVerb, 10));
}

}  // namespace language_module_test
