// Text translation end to end through the engine's own driver and a rule
// base compiled from the rule texts below (written with the rule base
// tool's writers): a noun of one sentence is remembered as a referent and
// a pronoun of a later sentence takes the noun's Spanish gender from the
// referent memory, which the engine carries from sentence to sentence of
// a text; and a sentence whose rules never end is stopped by the
// interpreter's budget while the rest of its text is translated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "compiler/driver/RuleTextCompilerService.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "engine/sessions/EngineSession.h"
#include "model/grammar/LanguageTable.h"
#include "model/rules/RuleSymbolTable.h"
#include "storage/rules/CtreeRuleBase.h"
#include "support/InstalledEngineTest.h"
#include "support/RefStringText.h"

namespace text_rule_base_test {

// The rule language learns the part-of-speech names from the text table
// once per process, at its first compile. The engine loads its text table
// before it compiles anything; this process does so too, before any test
// compiles rules without one, so that the rule texts here may name parts
// of speech whichever test runs first.
class CPartOfSpeechNames : public ::testing::Environment {
 public:
  void SetUp() override {
    const CEngineInstallation installation(SEngineInstallationOptions().Pairs({}));
    ASSERT_TRUE(installation.IsValid()) << installation.GetError();
    ASSERT_TRUE(installation.MakeCurrent());
    ASSERT_TRUE(TheTextTable().Load(installation.FileName("VXWIN.MNU")));
    CRuleSymbolTable::RegisterKeywords();
    TheTextTable().Close();
    ReleaseFileLayer();
  }
};
[[maybe_unused]] ::testing::Environment* const kPartOfSpeechNames =
    ::testing::AddGlobalTestEnvironment(new CPartOfSpeechNames);

struct SRuleSet {
  const char* name;
  int32_t kind;
  const char* text;
};

// "main" remembers every noun, gives every pronoun the gender of the
// latest referent, links the words of "<subject> is <adjective>", gives
// the nouns their Spanish gender before anything agrees with them, and
// inflects. Spanish subject pronouns do not inflect for gender: a rule
// chooses the feminine one.
const std::vector<SRuleSet> kReferentRules = {
    {"main", 10, "Remember();\nLinks();\nGenders();\nInflect();\n"},
    {"Remember", 12,
     "<IsAttr Noun> ==> <1 ClassifyNP()>;\n"
     "<IsAttr PPro> ==> <1 CheckAntecedent() Target.Gender = Node(1).Target.AntecedentGender>;\n"},
    {"Links", 12,
     "<IsAttr Article> <HasAttr Noun> ==> <1 Target.AgreeWith = Node(2)> <2 SetAttr Noun>;\n"
     "<IsAttr Noun> <HasAttr Verb> <HasAttr Adjective> ==> <1> <2 SetAttr Verb "
     "Target.VerbSubject = Node(1) Target.Tense = TNS_Present> <3 SetAttr Adjective "
     "Target.AgreeWith = Node(1)>;\n"
     "<IsAttr PPro> <HasAttr Verb> <HasAttr Adjective> ==> <1> <2 SetAttr Verb "
     "Target.VerbSubject = Node(1) Target.Tense = TNS_Present> <3 SetAttr Adjective "
     "Target.AgreeWith = Node(1)>;\n"},
    {"Genders", 12,
     "<NodeType WordNode> ==> <1 Target.Disambiguate>;\n"
     "<Target.IsAttr Noun+Feminine> ==> <1 Target.Gender = GEN_Feminine>;\n"
     "<Target.IsAttr Noun+Masculine> ==> <1 Target.Gender = GEN_Masculine>;\n"},
    {"Inflect", 12,
     "<IsAttr PPro && Target.Gender == GEN_Feminine> ==> <1 ChangeWord \"ella\">;\n"
     "<IsAttr Verb> ==> <1 InflectVerb()>;\n"
     "<!IsAttr Verb && NodeType WordNode> ==> <1 InflectWord()>;\n"},
};

// The same rules after a reduction that never ends on a sentence with a
// pronoun: its rule changes nothing the rule tests, so the reduction tries
// it again on the same word until the interpreter's budget stops the run.
std::vector<SRuleSet> RunawayRules() {
  std::vector<SRuleSet> rules = kReferentRules;
  rules[0] = {"main", 10, "Grow();\nRemember();\nLinks();\nGenders();\nInflect();\n"};
  rules.push_back({"Grow", 13, "<IsAttr PPro> ==> <1 Target.Gender = GEN_Feminine>;\n"});
  return rules;
}

class TextRuleBaseTest : public CInstalledEngineTest {
 protected:
  // English to Spanish with a general rule base of these rule sets.
  void StartWith(const std::vector<SRuleSet>& ruleSets) {
    SEngineInstallationOptions options;
    options.pairs = {"ES"};
    options.entries["ES"] = {"the\tArt.\tel\t+Definite\t\t\t2", "it\tPPro\t\xC3\xA9l\t+Third\t\t\t5",
                             "be\tVerb\tser\t+Auxiliary\t\t\t32", "old\tAdj.\tviejo"};
    options.entries["SE"] = {"el\tArt.\tthe\t+Definite\t\t\t1", "ser\tVerb\tbe\t+Auxiliary\t\t\t62",
                             "viejo\tAdj.\told", "\xC3\xA9l\tPPro\the\t+Third+Masculine\t\t\t3",
                             "ella\tPPro\tshe\t+Third+Feminine\t\t\t4"};
    ASSERT_NO_FATAL_FAILURE(Install(options));
    // The rule language names parts of speech as the text table does.
    ASSERT_TRUE(TheTextTable().Load(installation_->FileName("VXWIN.MNU")));
    CRuleTextCompilerService compiler;
    {
      CCtreeRuleBase general(installation_->FileName("ESGEN"), kLanguageEnglish,
                             kLanguageSpanish, &compiler);
      ASSERT_EQ(general.AddRuleGroup("sentence", ""), 0);
      for (const SRuleSet& ruleSet : ruleSets) {
        ASSERT_EQ(general.WriteRuleSet("sentence", ruleSet.name, ruleSet.text, ruleSet.kind), 0)
            << ruleSet.name;
        ASSERT_EQ(general.CompileRuleSet(ruleSet.name, false), 0) << ruleSet.name;
      }
      ASSERT_EQ(general.SetModifiable(false), 0);
    }
    TheTextTable().Close();
    StartEngine();
    session_ = engine_->OpenSession();
    engine_->SetSessionDirection(session_,
                                 engine_->FindDirection(LanguageIdToLangId(kLanguageEnglish),
                                                        LanguageIdToLangId(kLanguageSpanish)));
    ASSERT_EQ(engine_->TakeSessionStatus(session_), 0);
  }

  std::string Translate(const char* text) {
    return Text(CRefString::FromWide(engine_->TranslateText(session_, CRefString(text).ToWide())));
  }

  int32_t session_ = -1;
};

// The cases run in order in one session: a text starts with an empty
// referent memory, whatever the text before it left.
TEST_F(TextRuleBaseTest, APronounTakesTheGenderOfTheLatestNounOfAnEarlierSentence) {
  ASSERT_NO_FATAL_FAILURE(StartWith(kReferentRules));
  const struct {
    const char* text;
    const char* translation;
  } cases[] = {
      {"The house is old.", "La casa es vieja."},
      {"The house is old. It is old.", "La casa es vieja. Ella es vieja."},
      {"The dog is old. It is old.", "El perro es viejo. \xC9l es viejo."},
      {"The house is old. The dog is old. It is old.",
       "La casa es vieja. El perro es viejo. \xC9l es viejo."},
      {"The dog is old. The house is old. It is old.",
       "El perro es viejo. La casa es vieja. Ella es vieja."},
      {"It is old.", "\xC9l es viejo."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Translate(c.text), c.translation) << c.text;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0) << c.text;
  }
}

TEST_F(TextRuleBaseTest, ARunawaySentenceIsStoppedAndTheRestOfItsTextTranslated) {
  ASSERT_NO_FATAL_FAILURE(StartWith(RunawayRules()));
  EXPECT_EQ(Translate("The dog is old. It is old. The house is old."),
            "El perro es viejo. It is old. La casa es vieja.");
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 11);
  // The driver's status went with the sentence: the next text translates.
  EXPECT_EQ(Translate("The house is old."), "La casa es vieja.");
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);

  // It was the budget that stopped the sentence, not a fault of the code.
  CEngineSession& record = *CEngineInternals::GetSession(*engine_, session_);
  CRuleRunDriver* const driver = record.direction.GetDriver();
  ASSERT_NE(driver, nullptr);
  CSharedWordList input;
  for (const char* word : {"It", "is", "old", "."}) ASSERT_TRUE(input.AppendPair(word, ""));
  CSharedWordList output;
  CSentenceContextRef wordMap;
  driver->RunSentence(&record, input, output, wordMap, CObjectRef(), record.options, nullptr,
                      nullptr);
  EXPECT_EQ(driver->TakeStatus(), 500);
  EXPECT_EQ(output.GetCount(), 0u);
}

}  // namespace text_rule_base_test
