// The instructions that ask the dictionary, run with a real analyser over a
// small English-German dictionary: CD_ChangeWord and CD_CombineParticle
// give the current word the readings of another text, and IsParticleOf asks
// whether a particle and a verb join to a verb of the dictionary.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DictionaryAnalyserFixture.h"
#include "InstructionFixtures.h"
#include "model/elements/TransWord.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseNode.h"
#include "model/tree/WordNode.h"

namespace instructions_dictionary_test {

using namespace instruction_fixtures;

constexpr int32_t kWordAttribute = 0;
constexpr int32_t kKeptAttribute = 5;

CObjectPath Side(int32_t side) {
  CObjectPath path;
  path.side = side;
  return path;
}

// "source entry text=target entry text", then the Word attribute and the
// attribute a rule stored before the change.
std::string Describe(const CObjectRef& node) {
  const CObjectPath source = Side(kPathSideSource);
  return Text(node.GetInfoHandleAt(source).GetEntryText()) + "=" +
         Text(node.GetInfoHandleAt(Side(kPathSideTarget)).GetEntryText()) + " word '" +
         Text(node.GetSlotValueAt(source, kWordAttribute).GetText()) + "' kept " +
         Show(node.GetSlotValueAt(source, kKeptAttribute));
}

class InstructionsDictionaryTest : public dictionary_analyser_fixture::CDictionaryAnalyserTest {
 protected:
  void SetUp() override {
    CDictionaryAnalyserTest::SetUp();
    MakeAnalyser({"dog\tNoun\tHund", "cat\tNoun\tKatze", "fish\tNoun\tFisch", "fish\tVerb\tangeln",
                  "stand\tVerb\tstehen", "withstand\tVerb\twiderstehen", "with\tPrep\tmit",
                  "up\tPrep\tauf"});
  }

  // A word node as a sentence's analysis leaves it: the analyser's readings
  // of the text, the text in the Word attribute.
  CObjectRef WordNode(const char* text) const {
    const CObjectRef node = MakeWordNode(Analyser().AnalyseWord(CRefString(text)));
    node.SetSlotValueAt(CObjectPath(), kWordAttribute, CTaggedValue(CRefString(text)));
    return node;
  }
};

// Each case changes one word, the working cursor on it; the Word attribute
// and every other stored value stay, the readings are those of the new
// text that keep to the old word's parts of speech.
TEST_F(InstructionsDictionaryTest, ChangedWordsTakeTheReadingsOfTheNewText) {
  struct SCase {
    const char* what;
    const char* word;
    std::function<void(CCode&)> change;
    const char* after;
  };
  const SCase cases[] = {
      {"CD_ChangeWord to another noun", "dog",
       [](CCode& c) { c.PushStr("cat").Op(kOpCDChangeWord).NoObject(); },
       "cat=Katze word 'dog' kept 42"},
      {"CD_ChangeWord keeps only the old word's parts of speech", "dog",
       [](CCode& c) { c.PushStr("fish").Op(kOpCDChangeWord).NoObject(); },
       "fish=Fisch word 'dog' kept 42"},
      {"CD_ChangeWord on the target side retexts only the target", "dog",
       [](CCode& c) { c.PushStr("Wauwau").Op(kOpCDChangeWord).Object(Side(kPathSideTarget)); },
       "dog=Wauwau word 'dog' kept 42"},
      {"CD_CombineParticle joins the text and the word", "stand",
       [](CCode& c) { c.PushStr("with").Op(kOpCDCombineParticle).NoObject(); },
       "withstand=widerstehen word 'stand' kept 42"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CCode main;
    c.change(main);
    main.Return();
    SMachine run(Analyser());
    const CObjectRef root = MakeParseTree();
    const CObjectRef word = WordNode(c.word);
    word.SetSlotValueAt(CObjectPath(), kKeptAttribute, CTaggedValue(42));
    root.AppendChild(word);
    const std::string before = Describe(word);
    EXPECT_EQ(run.Run(main, root), 0);
    EXPECT_EQ(Describe(word), c.after) << "before: " << before;
  }
}

// The particle (first path) and the verb (second path) join to a verb of
// the dictionary whose entry text is the two texts joined.
TEST_F(InstructionsDictionaryTest, IsParticleOfFindsTheJoinedVerbInTheDictionary) {
  struct SCase {
    const char* particle;
    const char* verb;
    const char* test_pushes;
    const char* twin_pushes;
  };
  const SCase cases[] = {
      {"with", "stand", "1", "0"},  // "withstand" is a verb
      {"up", "stand", "0", "1"},    // "upstand" is not in the dictionary
      {"with", "dog", "0", "1"},    // the second word is no verb
      {"stand", "with", "0", "1"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.particle) + " + " + c.verb);
    for (const bool twin : {false, true}) {
      CProbe probe;
      CCode main;
      main.Op(twin ? kOpNotIsParticleOf : kOpIsParticleOf).Path({1, 1}).Path({1, 2});
      main.Op(kProbeOp).Return();
      SMachine run(probe, Analyser());
      const CObjectRef root = MakeParseTree();
      const CObjectRef group = MakeGroupNode(100, CObjectRef());
      group.AppendChild(WordNode(c.particle));
      group.AppendChild(WordNode(c.verb));
      root.AppendChild(group);
      EXPECT_EQ(run.Run(main, root), 0);
      EXPECT_EQ(Joined(Probed()), twin ? c.twin_pushes : c.test_pushes);
    }
  }
}

}  // namespace instructions_dictionary_test
