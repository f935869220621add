// The word analyser's inflection requests: a node goes to the language
// module only when the module generates surface forms; otherwise the
// request fails and the node stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "analysis/module/LanguageModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/WordNode.h"

namespace {

// Addresses the target side of a node, leaving the rest of the path at its defaults. House() puts
// "house" on that side, so a write through this path is what the node's text shows afterwards.
CObjectPath TargetSide() {
  CObjectPath path;
  path.side = kPathSideTarget;
  return path;
}

// A module that generates forms: it writes the plural into the node.
class CPluralModule : public CLanguageModule {
 public:
  using CLanguageModule::CLanguageModule;

  // Without this override the answer would be the base module's false, and both requests would end
  // with kStatusCannotInflect instead of reaching the two methods below.
  bool GeneratesSurfaceForms() const override { return true; }
  void InflectWord(const CObjectRef& node, const CObjectRef&, CWordAnalyserRef*,
                   CWordAnalyserRef*) override {
    calls.push_back("word");
    node.SetSlotValueAt(TargetSide(), kSlotTargetWord, CTaggedValue(CRefString("houses")));
  }
  void InflectVerb(const CObjectRef&, const CObjectRef&, CWordAnalyserRef*,
                   CWordAnalyserRef*) override {
    calls.push_back("verb");
  }

  // Static, because the analyser gets its module from a maker function and the tests keep no
  // pointer to the instance. The list therefore outlives a test, and TearDown has to empty it.
  static inline std::vector<std::string> calls;
};

// Has the shape of a LanguageModuleMaker, so the analyser can have the module built with the host,
// provider and language it passes in. The new object goes out as a raw pointer and is not kept
// here.
CLanguageModule* MakePluralModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                  int32_t language) {
  return new CPluralModule(host, provider, language);
}

class ModuleInflectionTest : public CAnalysisTest {
 protected:
  void TearDown() override {
    CPluralModule::calls.clear();
    CAnalysisTest::TearDown();
  }

  CSourceWordAnalyser& MakeGermanAnalyser(LanguageModuleMaker moduleMaker = nullptr) {
    AddDictionary(kLanguageGerman, kLanguageEnglish, {"Haus\tNoun\thouse"});
    return MakeAnalyser(moduleMaker);
  }

  static CTransWord House() {
    CTransWord word;
    word.SetSinglePair("Haus", kPosNoun, 0, "house", kLanguageGerman, kLanguageEnglish);
    return word;
  }
};

TEST_F(ModuleInflectionTest, TheBaseModuleIsNotAskedAndTheRequestFails) {
  CSourceWordAnalyser& analyser = MakeGermanAnalyser();
  ASSERT_NE(analyser.GetModule(), nullptr);
  EXPECT_FALSE(analyser.GetModule()->GeneratesSurfaceForms());
  const CTransWord word = House();
  const CObjectRef node = MakeWordNode(word);
  analyser.InflectWord(node, CObjectRef(), nullptr);
  EXPECT_EQ(analyser.GetStatus(), kStatusCannotInflect);
  // Removes the failure of the first request, so that the same status found below can only come
  // from InflectVerb.
  analyser.SetStatus(0);
  analyser.InflectVerb(node, CObjectRef(), nullptr);
  EXPECT_EQ(analyser.GetStatus(), kStatusCannotInflect);
  // The node still shares the word it was made of.
  EXPECT_EQ(node.GetTransWord().GetBody(), word.GetBody());
}

TEST_F(ModuleInflectionTest, AnEmptyNodeAsksForNothingAndIsNoFailure) {
  CSourceWordAnalyser& analyser = MakeGermanAnalyser();
  // A leftover status: 0 afterwards shows both that the request cleared the old value and that the
  // empty node set no new one.
  analyser.SetStatus(29);
  analyser.InflectWord(CObjectRef(), CObjectRef(), nullptr);
  EXPECT_EQ(analyser.GetStatus(), 0);
}

TEST_F(ModuleInflectionTest, AModuleThatGeneratesFormsGetsTheNodeWithTheStatusCleared) {
  CSourceWordAnalyser& analyser = MakeGermanAnalyser(MakePluralModule);
  const CObjectRef node = MakeWordNode(House());
  analyser.SetStatus(29);
  analyser.InflectWord(node, CObjectRef(), nullptr);
  EXPECT_EQ(analyser.GetStatus(), 0);
  EXPECT_EQ(Text(node.GetText()), "houses");
  analyser.SetStatus(29);
  analyser.InflectVerb(node, CObjectRef(), nullptr);
  EXPECT_EQ(analyser.GetStatus(), 0);
  EXPECT_EQ(CPluralModule::calls, (std::vector<std::string>{"word", "verb"}));
}

}  // namespace
