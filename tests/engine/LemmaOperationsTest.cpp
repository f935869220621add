// The engine's lemma operations against a small English-German
// installation with the installation's morphology: headwords, the
// reduction of inflected forms to their headword, the narrowing of wide
// characters, and the status that moves from the analyser into the session.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/analyser/AnalysisServices.h"
#include "base/files/FileRoles.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "support/InstalledEngineTest.h"
#include "support/RefStringText.h"

namespace lemma_operations_test {

constexpr int32_t kEnglish = 9;
constexpr int32_t kGerman = 7;

std::string W(const CWideString& text) { return Text(CRefString::FromWide(text)); }
CWideString Wide(const char* text) { return CWideString::FromText(text); }

// A member whose every look-up fails with a read error.
class CFailingTable : public CDictionaryTable {
 public:
  CFailingTable() : CDictionaryTable(kLanguageEnglish, kLanguageGerman) {}
  bool FindEntry(const CRefString&, CWordHandle&) override { return Fail(); }
  bool FindNearest(const CRefString&, CWordHandle&) override { return Fail(); }
  bool FindLongestPrefix(const CRefString&, uint8_t& length, CWordHandle&) override {
    length = 0;
    return Fail();
  }
  bool ContainsKey(const CRefString&) override { return Fail(); }
  bool StepEntry(int32_t, uint8_t, CWordHandle&) override { return Fail(); }

 private:
  bool Fail() {
    SetStatus(TBL_READ_ERROR);
    return false;
  }
};

class LemmaOperationsTest : public CInstalledEngineTest {
 protected:
  void SetUp() override {
    // Headwords with their inflection classes, so that their forms are
    // known: regular nouns and verbs, an irregular noun and verb, a
    // headword spelt with other capitals, and one ending in a dot.
    ASSERT_NO_FATAL_FAILURE(Start(SEngineInstallationOptions().Pairs({"EG"}).Entries(
        "EG", {"tree\tNoun\tBaum\t\t\t\t1", "mouse\tNoun\tMaus\t\t\t\t11",
               "walk\tVerb\tgehen\t\t\t\t1", "run\tVerb\tlaufen\t\t\t\t37",
               "Boston\tNoun\tBoston\t\t\t\t1", "Mr.\tNoun\tHerr"})));
    session_ = engine_->OpenSession();
    ASSERT_GE(session_, 0);
    engine_->SetSessionDirection(session_, engine_->FindDirection(kEnglish, kGerman));
    ASSERT_EQ(engine_->TakeSessionStatus(session_), 0);
  }

  CWordAnalyserServices& Analyser() {
    const CWordAnalyserRef* const ref =
        CEngineInternals::GetSession(*engine_, session_)->direction.GetSourceAnalyser();
    return *dynamic_cast<CWordAnalyserServices*>(ref->GetAnalyser());
  }

  int32_t session_ = -1;
};

TEST_F(LemmaOperationsTest, HeadwordsAreFoundWhateverTheirCase) {
  struct SCase {
    const char* word;
    bool headword;
  };
  const SCase cases[] = {
      {"tree", true},   {"TREE", true},  {"Tree", true}, {"boston", true},
      {"trees", false}, {"mice", false}, {"xyzzy", false}, {"", false},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(engine_->IsHeadword(session_, Wide(c.word)), c.headword) << c.word;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0) << c.word;
  }
}

TEST_F(LemmaOperationsTest, InflectedFormsReduceToTheirHeadword) {
  struct SCase {
    const char* word;
    const char* withContext;
    const char* reduced;
    const char* root;
  };
  const SCase cases[] = {
      {"tree", "tree", "tree", "tree"},  // a headword is its own root
      {"trees", "tree", "tree", "tree"},
      {"mice", "mouse", "mouse", "mouse"},
      {"walked", "walk", "walk", "walk"},
      {"running", "run", "run", "run"},
      {"ran", "run", "run", "run"},
      {"Bostons", "Boston", "Boston", "Boston"},
      // Read as written the headword takes the word's capitals; reduced by
      // its key it keeps the dictionary's. The root is the word itself.
      {"boston", "boston", "Boston", "boston"},
      {"xyzzy", "", "", ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(W(engine_->ReduceWordWithContext(session_, Wide(c.word))), c.withContext) << c.word;
    EXPECT_EQ(W(engine_->ReduceWord(session_, Wide(c.word))), c.reduced) << c.word;
    EXPECT_EQ(W(engine_->FindRoot(session_, Wide(c.word))), c.root) << c.word;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0) << c.word;
  }
}

TEST_F(LemmaOperationsTest, CharactersAbove255AreLookedUpAsDots) {
  // U+2026 stands where the headword "Mr." has its dot.
  const CWideString word = CWideString::FromWideText(u"Mr\u2026");
  EXPECT_TRUE(engine_->IsHeadword(session_, word));
  EXPECT_EQ(W(engine_->FindRoot(session_, word)), "Mr.");
  EXPECT_EQ(W(engine_->ReduceWord(session_, word)), "Mr.");
}

TEST_F(LemmaOperationsTest, TheAnalysersStatusMovesIntoTheSession) {
  auto& chain = *dynamic_cast<CDictionaryChain*>(Analyser().GetHost());
  std::unique_ptr<CDictionaryTable> failing = std::make_unique<CFailingTable>();
  ASSERT_TRUE(chain.AddMember(failing, "EGBAD", 0));
  CDictionaryOrder both;
  ASSERT_TRUE(both.Append(0, 1));
  ASSERT_TRUE(both.Append(1, 1));
  engine_->SetDictionaryOrder(session_, both);

  EXPECT_FALSE(engine_->IsHeadword(session_, Wide("xyzzy")));
  EXPECT_EQ(Analyser().GetStatus(), 0);
  EXPECT_EQ(engine_->TakeSessionStatus(session_), TBL_READ_ERROR);
  // A member that cannot be read fails the look-up of every word, and the
  // failure is reported with the request that met it, not left in the
  // chain for the next request.
  EXPECT_FALSE(engine_->IsHeadword(session_, Wide("tree")));
  EXPECT_EQ(engine_->TakeSessionStatus(session_), TBL_READ_ERROR);
  EXPECT_TRUE(engine_->HasHeadword(session_, 0, Wide("tree")));
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
  EXPECT_EQ(W(engine_->FindRoot(session_, Wide("trees"))), "");
  EXPECT_EQ(engine_->TakeSessionStatus(session_), TBL_READ_ERROR);

  // With the failing member left out of the session's order the next
  // request finds the headword and reports 0, overwriting an old status.
  CDictionaryOrder order;
  ASSERT_TRUE(order.Append(0, 1));
  ASSERT_TRUE(order.Append(1, 0));
  engine_->SetDictionaryOrder(session_, order);
  engine_->SetSessionUiLanguage(session_, 19);  // status 10
  EXPECT_EQ(W(engine_->FindRoot(session_, Wide("trees"))), "tree");
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
}

TEST_F(LemmaOperationsTest, ABadSessionAnswersNothingAndTouchesNoStatus) {
  engine_->SetSessionUiLanguage(session_, 19);  // status 10, to see it kept
  for (const int32_t bad : {-1, 1}) {
    EXPECT_FALSE(engine_->IsHeadword(bad, Wide("tree")));
    EXPECT_EQ(W(engine_->FindRoot(bad, Wide("tree"))), "");
    EXPECT_EQ(W(engine_->ReduceWord(bad, Wide("trees"))), "");
    EXPECT_EQ(W(engine_->ReduceWordWithContext(bad, Wide("trees"))), "");
  }
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 10);
}

}  // namespace lemma_operations_test
