// The engine's own rule-run drivers: the pair configuration makes one per
// direction over the installation's rule base, rule texts compile with the
// real compiler through the engine's rule requests, and a sentence runs
// through "main" into the output words.
#include <gtest/gtest.h>

#include <string>

#include "analysis/sentence/InputSentence.h"
#include "base/core/AllocationFailure.h"
#include "compiler/driver/RuleTextCompilerService.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "engine/sessions/EngineSession.h"
#include "model/grammar/LanguageTable.h"
#include "model/sentence/SharedWordList.h"
#include "storage/rules/CtreeRuleBase.h"
#include "support/EditorEntries.h"
#include "support/InstalledEngineTest.h"
#include "support/RefStringText.h"

namespace rule_run_driver_engine_test {

std::string W(const CWideString& text) { return Text(CRefString::FromWide(text)); }
CWideString Wide(const char* text) { return CRefString(text).ToWide(); }

class RuleRunDriverEngineTest : public CInstalledEngineTest {
 protected:
  // The general English to Spanish rule base, protected as the
  // installation ships it: "main" inflects every word.
  static void WriteGeneralRuleBase(CEngineInstallation& installation) {
    WriteGeneralRuleBaseWithMain(installation, "Inflect();");
  }
  static void WriteGeneralRuleBaseWithMain(CEngineInstallation& installation, const char* main) {
    CRuleTextCompilerService compiler;
    // The installation is not current yet: its folder is named in full.
    CCtreeRuleBase general(installation.FileName("ESGEN"), kLanguageEnglish, kLanguageSpanish,
                           &compiler);
    ASSERT_EQ(general.AddRuleGroup("sentence", ""), 0);
    ASSERT_EQ(general.WriteRuleSet("sentence", "main", main, 10), 0);
    ASSERT_EQ(general.WriteRuleSet("sentence", "Inflect",
                                   "<NodeType WordNode> ==> <1 InflectWord()>;", 12),
              0);
    ASSERT_EQ(general.CompileRuleSet("main", false), 0);
    ASSERT_EQ(general.CompileRuleSet("Inflect", false), 0);
    ASSERT_EQ(general.SetModifiable(false), 0);
  }

  int32_t OpenEnglishSpanish() {
    const int32_t direction = engine_->FindDirection(LanguageIdToLangId(kLanguageEnglish),
                                                     LanguageIdToLangId(kLanguageSpanish));
    EXPECT_GE(direction, 0);
    const int32_t session = engine_->OpenSession();
    engine_->SetSessionDirection(session, direction);
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
    return session;
  }

  std::string Translate(int32_t session, std::initializer_list<const char*> words) {
    CSharedWordList input;
    bool first = true;
    for (const char* word : words) {
      EXPECT_TRUE(input.AppendPair(word, first ? "" : " "));
      first = false;
    }
    engine_->SetSessionInput(session, input, CSentenceContextRef(), CObjectRef());
    EXPECT_TRUE(engine_->TranslateSessionInput(session));
    const CSharedWordList output = engine_->GetSessionOutput(session);
    std::string joined;
    for (uint32_t i = 0; i < output.GetCount(); ++i) {
      joined += Text(output.GetInfo(i)) + Text(output.GetText(i));
    }
    return joined;
  }
};

TEST_F(RuleRunDriverEngineTest, EveryDirectionGetsADriverOverItsOwnRuleBase) {
  Start(SEngineInstallationOptions().Pairs({"ES"}), &WriteGeneralRuleBase);
  const int32_t session = OpenEnglishSpanish();
  const CEngineSession& record = *CEngineInternals::GetSession(*engine_, session);
  CRuleRunDriver* const driver = record.direction.GetDriver();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->GetStatus(), 0);
  EXPECT_EQ(driver->GetSourceLanguage(), kLanguageEnglish);
  EXPECT_EQ(driver->GetTargetLanguage(), kLanguageSpanish);
  ASSERT_NE(driver->GetRuleBase(), nullptr);
  EXPECT_TRUE(driver->GetRuleBase()->IsCompiled());
  // The other direction has no rule base installed: its driver says so
  // and translates nothing.
  const int32_t reverse = engine_->OpenSession();
  engine_->SetSessionDirection(reverse, engine_->FindDirection(LanguageIdToLangId(kLanguageSpanish),
                                                               LanguageIdToLangId(kLanguageEnglish)));
  CRuleRunDriver* const other = CEngineInternals::GetSession(*engine_, reverse)->direction.GetDriver();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetStatus(), 3000);
  EXPECT_EQ(other->GetRuleBase(), nullptr);
}

TEST_F(RuleRunDriverEngineTest, ASentenceRunsThroughMainIntoTheOutputWords) {
  Start(SEngineInstallationOptions().Pairs({"ES"}), &WriteGeneralRuleBase);
  const int32_t session = OpenEnglishSpanish();
  EXPECT_EQ(Translate(session, {"house", "dog", "book"}), "casa perro libro");
  // The driver is used again for the next sentence.
  EXPECT_EQ(Translate(session, {"dog"}), "perro");
}

TEST_F(RuleRunDriverEngineTest, ADictionaryEditShowsInTheNextTranslation) {
  Start(SEngineInstallationOptions().Pairs({"ES"}), &WriteGeneralRuleBase);
  const int32_t session = OpenEnglishSpanish();
  const int32_t english = LanguageIdToLangId(kLanguageEnglish);
  const int32_t spanish = LanguageIdToLangId(kLanguageSpanish);
  EXPECT_EQ(Translate(session, {"yak", "dog"}), "yak perro");
  // Member 0 is the main dictionary under the user's: edits go to the
  // user's, which the chain reads first.
  ASSERT_EQ(engine_->StoreEntry(session, 0, Wide("yak"),
                                MakeEditorEntry(english, spanish, "yak", {"yac"})),
            0);
  ASSERT_EQ(engine_->StoreEntry(session, 0, Wide("dog"),
                                MakeEditorEntry(english, spanish, "dog", {"can"})),
            0);
  EXPECT_EQ(Translate(session, {"yak", "dog"}), "yac can");
}

TEST_F(RuleRunDriverEngineTest, RuleRequestsCompileWithTheRealCompiler) {
  Start(SEngineInstallationOptions().Pairs({"ES"}), &WriteGeneralRuleBase);
  const int32_t session = OpenEnglishSpanish();
  CTranslationEngine& e = *engine_;
  EXPECT_EQ(e.CreateRuleBase(session, Wide("mine")), 0);
  EXPECT_EQ(e.AddRuleSet(session, Wide("mine"), Wide("walk"), Wide("Inflect();"), 10), 0);
  EXPECT_EQ(e.CompileRuleSet(session, Wide("walk"), 0), 0);
  EXPECT_EQ(e.HasCompiledRuleSet(session, Wide("walk")), 101);

  // A text the compiler refuses: its message and its line (counted from 0
  // within the text), nothing stored.
  EXPECT_NE(e.CheckRuleText(session, Wide("draft"), Wide("Inflect();\nInflect();\nInflect(;"), 0),
            0);
  EXPECT_NE(W(e.GetCompileErrorText(session)), "");
  EXPECT_EQ(e.GetCompileErrorLine(session), 2);
  EXPECT_FALSE(e.HasRuleSet(session, Wide("draft")));
  (void)e.TakeSessionStatus(session);
}

TEST_F(RuleRunDriverEngineTest, AFailedSentenceDoesNotSilenceTheDirection) {
  // The general "main" calls a procedure that only the user's rule base
  // will hold.
  Start(SEngineInstallationOptions().Pairs({"ES"}), [](CEngineInstallation& installation) {
    WriteGeneralRuleBaseWithMain(installation, "Inflect();\nExtra();");
  });
  const int32_t session = OpenEnglishSpanish();
  CTranslationEngine& e = *engine_;
  CSharedWordList input;
  ASSERT_TRUE(input.AppendPair("dog", ""));
  e.SetSessionInput(session, input, CSentenceContextRef(), CObjectRef());
  EXPECT_FALSE(e.TranslateSessionInput(session));
  EXPECT_EQ(e.TakeSessionStatus(session), 11);
  CRuleRunDriver* const driver = CEngineInternals::GetSession(e, session)->direction.GetDriver();
  EXPECT_EQ(driver->GetStatus(), 0) << "the engine took the driver's status";

  ASSERT_EQ(e.CreateRuleBase(session, Wide("mine")), 0);
  ASSERT_EQ(e.AddRuleSet(session, Wide("mine"), Wide("Extra"), Wide(""), 10), 0);
  ASSERT_EQ(e.CompileRuleSet(session, Wide("Extra"), 0), 0);
  EXPECT_EQ(Translate(session, {"dog"}), "perro");
}

TEST_F(RuleRunDriverEngineTest, ADebugStartPausesAtMainAndAFailedOneLeavesNoStatusBehind) {
  Start(SEngineInstallationOptions().Pairs({"ES"}), &WriteGeneralRuleBase);
  const int32_t session = OpenEnglishSpanish();
  CTranslationEngine& e = *engine_;
  CSharedWordList input;
  ASSERT_TRUE(input.AppendPair("dog", ""));
  e.SetSessionInput(session, input, CSentenceContextRef(), CObjectRef());
  ASSERT_EQ(e.BeginDebugTranslation(session), 0);
  EXPECT_EQ(W(e.GetDebugRulesetName(session)), "main");
  e.SetDebugBreakRuleset(session, Wide("Inflect"));
  EXPECT_EQ(W(e.GetDebugBreakRuleset(session)), "Inflect") << "the run's own name";

  // The sentence cannot be made: the start fails, and the driver's status
  // is taken with it.
  CAllocationFailures::Arm(kInputSentenceAllocations, 1);
  EXPECT_EQ(e.BeginDebugTranslation(session), 5);
  CAllocationFailures::DisarmAll();
  EXPECT_EQ(e.TakeSessionStatus(session), 11);
  EXPECT_EQ(CEngineInternals::GetSession(e, session)->direction.GetDriver()->GetStatus(), 0);
  EXPECT_EQ(Translate(session, {"dog"}), "perro");
}

}  // namespace rule_run_driver_engine_test
