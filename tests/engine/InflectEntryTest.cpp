// The engine's inflection of a dictionary entry against a small
// English-Spanish installation, with a language module of the test's own
// given to the engine in place of the base module: it writes the node
// slots a real module would write, and notes what it was given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WordOperationsFixture.h"
#include "analysis/analyser/WordAnalyser.h"
#include "analysis/module/LanguageModule.h"
#include "generation/EnglishModule.h"
#include "model/elements/TransElement.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/WordNode.h"

namespace inflect_entry_test {

using namespace word_operations;

constexpr int32_t kTrue = 1008;

CObjectPath TargetSide() {
  CObjectPath path;
  path.side = kPathSideTarget;
  return path;
}

// What the module does and saw.
struct SSlotWrite {
  CObjectPath path;
  int32_t slot;
  CTaggedValue value;
};
struct SModuleScript {
  std::vector<SSlotWrite> writes;
  std::vector<std::string> calls;
  CTransWord seen;  // the node's word as the module got it
};
SModuleScript gScript;

class CWritingModule : public CLanguageModule {
 public:
  using CLanguageModule::CLanguageModule;

  bool GeneratesSurfaceForms() const override { return true; }
  void InflectWord(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* other) override {
    Inflect("word", node, context, analyser, other);
  }
  void InflectVerb(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* other) override {
    Inflect("verb", node, context, analyser, other);
  }

 private:
  void Inflect(const char* what, const CObjectRef& node, const CObjectRef& context,
               CWordAnalyserRef* analyser, CWordAnalyserRef* other) {
    gScript.calls.push_back(std::string(what) + " kind " + std::to_string(node.GetNodeType()) +
                            (context.IsEmpty() ? " no context" : " context") +
                            " analyser " + Language(analyser) + " other " + Language(other));
    gScript.seen = node.GetTransWord();
    for (const SSlotWrite& write : gScript.writes) {
      node.SetSlotValueAt(write.path, write.slot, write.value);
    }
  }
  static std::string Language(const CWordAnalyserRef* ref) {
    return ref != nullptr ? std::to_string(ref->GetLanguage()) : "none";
  }
};

CLanguageModule* MakeWritingModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                   int32_t language) {
  return new CWritingModule(host, provider, language);
}

class InflectEntryTest : public CWordOperationsFixture {
 protected:
  void TearDown() override {
    gScript = SModuleScript();
    CWordOperationsFixture::TearDown();
  }

  // English-Spanish on an engine given the test's module (or the base
  // module, which generates nothing).
  int32_t StartWith(bool writingModule) {
    StartWithMaker(writingModule ? &MakeWritingModule : &MakeBaseLanguageModule);
    return OpenIn(kEnglish, kSpanish);
  }
  void StartWithMaker(LanguageModuleMaker maker) {
    ASSERT_NO_FATAL_FAILURE(Install(SEngineInstallationOptions().Pairs({"ES"})));
    engine_ = std::make_unique<CTranslationEngine>(maker);
    engine_->Initialize(CWideString());
  }
  // The language module of the source analyser of the session's direction.
  CLanguageModule* SourceModule(int32_t session) {
    const CWordAnalyserRef* const source =
        CEngineInternals::GetSession(*engine_, session)->direction.GetSourceAnalyser();
    if (source == nullptr) return nullptr;
    auto* const analyser = dynamic_cast<CSourceWordAnalyser*>(source->GetAnalyser());
    return analyser != nullptr ? analyser->GetModule() : nullptr;
  }

  // The first reading of the token, as the inflection window gets it.
  CTransWord Entry(int32_t session, const char* token) {
    const CTransWordArray readings = engine_->AnalyseToken(session, Wide(token));
    EXPECT_GE(readings.GetCount(), 1u) << token;
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
    return readings.GetAt(0);
  }
};

TEST_F(InflectEntryTest, AVerbAnswersTheTextsOfItsVerbGroupSlots) {
  const int32_t session = StartWith(true);
  const CTransWord entry = Entry(session, "go");
  gScript.writes = {{TargetSide(), 20, CTaggedValue()},
                    {TargetSide(), 21, CTaggedValue(7)},
                    {TargetSide(), kSlotTargetWord, CTaggedValue(CRefString("have"))},
                    {TargetSide(), 22, CTaggedValue(CRefString("gone"))}};
  EXPECT_EQ(W(engine_->InflectEntry(session, entry)), "have gone");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  // The source module inflects, with the target analyser beside it.
  EXPECT_EQ(gScript.calls,
            (std::vector<std::string>{"verb kind 50 no context analyser 1000 other 1001"}));
}

TEST_F(InflectEntryTest, ANounAnswersTheNodesSurfaceText) {
  const int32_t session = StartWith(true);
  const CTransWord entry = Entry(session, "house");
  const CTaggedValue before = entry.GetSlotValue(TargetSide(), kSlotTargetWord);
  gScript.writes = {{TargetSide(), kSlotTargetWord, CTaggedValue(CRefString("casas"))},
                    {TargetSide(), kSlotCapitalized, CTaggedValue(kTrue)}};
  EXPECT_EQ(W(engine_->InflectEntry(session, entry)), "Casas");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  ASSERT_EQ(gScript.calls.size(), 1u);
  EXPECT_EQ(gScript.calls[0].substr(0, 12), "word kind 50");
  // What the module wrote stayed in the node.
  EXPECT_TRUE(entry.GetSlotValue(TargetSide(), kSlotTargetWord).Equals(before));
  EXPECT_EQ(entry.GetSlotValue(TargetSide(), kSlotCapitalized).GetNumber(), 0);
  // Nor did it reach the analyser's cached reading of the word.
  EXPECT_TRUE(Entry(session, "house").GetSlotValue(TargetSide(), kSlotTargetWord).Equals(before));
}

TEST_F(InflectEntryTest, AFormTheModuleMarksAsMissingIsEmptyWithoutStatus) {
  const int32_t session = StartWith(true);
  gScript.writes = {{TargetSide(), kSlotTargetWord, CTaggedValue(CRefString("casas"))},
                    {TargetSide(), 60, CTaggedValue(kTrue)}};
  EXPECT_EQ(W(engine_->InflectEntry(session, Entry(session, "house"))), "");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  gScript.writes = {{TargetSide(), kSlotTargetWord, CTaggedValue(CRefString("gone"))},
                    {TargetSide(), 60, CTaggedValue(CRefString("1008"))}};
  EXPECT_EQ(W(engine_->InflectEntry(session, Entry(session, "go"))), "");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// The base module generates no forms: the caller hears so, and is not given
// the texts the entry already holds as if they were an inflected form.
TEST_F(InflectEntryTest, TheBaseModuleAnswersEmptyWithStatus11) {
  const int32_t session = StartWith(false);
  for (const char* token : {"house", "go", "big"}) {
    CTransWord entry = Entry(session, token);
    entry.SetSlotValue(TargetSide(), kSlotTargetWord, CTaggedValue(CRefString("casa")));
    entry.SetSlotValue(CObjectPath(), kSlotTargetWord, CTaggedValue(CRefString("ir")));
    EXPECT_EQ(W(engine_->InflectEntry(session, entry)), "") << token;
    EXPECT_EQ(engine_->TakeSessionStatus(session), 11) << token;
  }
}

// An engine made without a maker gives its analysers the modules of
// target generation.
TEST_F(InflectEntryTest, TheEngineMakesTheModulesOfTargetGeneration) {
  Start(SEngineInstallationOptions().Pairs({"ES"}));
  const int32_t session = OpenIn(kEnglish, kSpanish);
  EXPECT_NE(dynamic_cast<CEnglishModule*>(SourceModule(session)), nullptr);
}

// An engine made with a maker gives it to its configuration: the
// analysers' modules are the maker's.
TEST_F(InflectEntryTest, AnEngineGivenAMakerMakesTheModulesWithIt) {
  const int32_t session = StartWith(true);
  EXPECT_NE(dynamic_cast<CWritingModule*>(SourceModule(session)), nullptr);
}

// A word that could not get readings of its own is never inflected in
// place: the module's writes would change the analyser's cached readings.
TEST_F(InflectEntryTest, AnEntryThatCannotBeCopiedIsNotLentToTheModule) {
  const int32_t session = StartWith(true);
  const CTransWord entry = Entry(session, "house");
  const CTaggedValue before = entry.GetSlotValue(TargetSide(), kSlotTargetWord);
  gScript.writes = {{TargetSide(), kSlotTargetWord, CTaggedValue(CRefString("casas"))}};
  CAllocationFailures::Arm(kElementAllocations, 1);
  EXPECT_EQ(W(engine_->InflectEntry(session, entry)), "");
  CAllocationFailures::Arm(kElementAllocations, 0);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 11);
  EXPECT_TRUE(gScript.calls.empty());
  EXPECT_TRUE(Entry(session, "house").GetSlotValue(TargetSide(), kSlotTargetWord).Equals(before));
}

TEST_F(InflectEntryTest, ABadSessionAnswersEmptyAndSetsNoStatus) {
  const int32_t session = StartWith(true);
  const CTransWord entry = Entry(session, "house");
  for (const int32_t bad : {-1, session + 1, 99}) {
    EXPECT_EQ(W(engine_->InflectEntry(bad, entry)), "") << bad;
  }
  EXPECT_TRUE(gScript.calls.empty());
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// A compound entry is inflected as its headword's own readings, which take
// over the attributes the caller gave the entry.
TEST_F(InflectEntryTest, ACompoundEntryIsAnalysedAfreshAndKeepsItsAttributeSlots) {
  const int32_t session = StartWith(true);
  CPairRef compound;
  compound.AppendCompound(Entry(session, "dog"));
  compound.AppendCompound(Entry(session, "house"));
  CTransWord entry;
  entry.AddAlternative(compound);
  ASSERT_TRUE(entry.GetAlternative(0).IsCompound());
  const CObjectPath whole;
  const std::pair<int32_t, CTaggedValue> attributes[] = {
      {2, CTaggedValue(11)}, {24, CTaggedValue(CRefString("Fem"))}, {66, CTaggedValue(5)}};
  for (const auto& [slot, value] : attributes) entry.SetSlotValue(whole, slot, value);
  gScript.writes = {{TargetSide(), kSlotTargetWord, CTaggedValue(CRefString("casas"))}};

  EXPECT_EQ(W(engine_->InflectEntry(session, entry)), "casas");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  // The module sees the entry's own reading on the side it inflects.
  const CTransWord& seen = gScript.seen;
  ASSERT_GE(seen.GetCount(), 1u);
  EXPECT_FALSE(seen.GetAlternative(0).IsCompound());
  EXPECT_EQ(Text(seen.GetInfoHandle(TargetSide()).GetEntryText()), "house");
  for (const auto& [slot, value] : attributes) {
    EXPECT_TRUE(seen.GetSlotValue(TargetSide(), slot).Equals(value)) << slot;
  }
  for (int32_t slot = 2; slot <= 66; ++slot) {
    EXPECT_TRUE(seen.GetSlotValue(TargetSide(), slot).Equals(entry.GetSlotValue(whole, slot)))
        << slot;
  }
}

}  // namespace inflect_entry_test
