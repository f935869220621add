// The word node's operations that consult a word analyser: the joined-verb
// test and the replacing of the node's word.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"
#include "support/RefStringText.h"

namespace word_node_analysis_test {

// An analyser with a small lexicon: each text has readings of a part of
// speech under an entry text. It counts its look-ups.
class CLexiconAnalyser : public CWordAnalyser {
 public:
  CLexiconAnalyser() : CWordAnalyser(kLanguageGerman) {}

  // Adding the same text again appends another reading and replaces none, which is how "heim" gets
  // both a noun and an adverb.
  void Add(const char* text, uint8_t category, const char* entry) {
    lexicon_[text].push_back({category, entry});
  }

  bool SplitCompound(CRefString&, CResolvedWordHandle&, uint8_t) override { return false; }
  uint8_t MatchEndingRules(const CRefString&, uint8_t, int32_t) override { return 255; }
  // Only this method raises the counter; AnalyseWord leaves it alone. The category arguments are
  // ignored, so a text counts as found whatever its part of speech.
  bool LookUp(const CRefString& word, uint8_t, uint8_t) override {
    ++lookups;
    return lexicon_.count(Text(word)) != 0;
  }
  // An unknown text gives a word without alternatives. For a known one, each reading is first
  // built as a word of a single pair, and its alternative 0 is then added to the result, in the
  // order of the Add calls.
  CTransWord AnalyseWord(const CRefString& word, uint8_t, CAttributeRecordListRef*) override {
    CTransWord result;
    const auto found = lexicon_.find(Text(word));
    if (found == lexicon_.end()) return result;
    for (const auto& [category, entry] : found->second) {
      CTransWord one;
      one.SetSinglePair(entry.c_str(), category, 0, entry.c_str(), kLanguageGerman, kLanguageEnglish);
      result.AddAlternative(one.GetAlternative(0));
    }
    return result;
  }

  int lookups = 0;

 private:
  std::map<std::string, std::vector<std::pair<uint8_t, std::string>>> lexicon_;
};

// The same text serves as source and target, since these tests look at the source side's text and
// category.
CObjectRef Word(const char* text, uint8_t category) {
  CTransWord word;
  word.SetSinglePair(text, category, 0, text, kLanguageGerman, kLanguageEnglish);
  return MakeWordNode(word);
}

CReadingOp Category(uint8_t category) { return CReadingOp(ReadingOpCategory, category, CTaggedValue(0)); }

struct SAnalyser {
  // The raw pointer and the reference name the same analyser: the pointer is for filling the
  // lexicon and reading the counter, the reference is what the nodes are given. The pointer must
  // stay declared before the reference, because members are initialised in that order and the
  // reference is made from it.
  SAnalyser() : lexicon(new CLexiconAnalyser), ref(lexicon) {}
  CLexiconAnalyser* lexicon;
  CWordAnalyserRef ref;
};

// The node's text and the verb's are joined and looked up: "auf" and "stehen" give "aufstehen",
// whose entry is the same text. "ausgehn" is found too, but its entry "ausgehen" differs from
// "aus" plus the headword "gehn", so the test fails.
TEST(WordNodeAnalysisTest, AParticleAndAVerbAreOneVerbWhenTheDictionaryHasTheJoinedVerb) {
  SAnalyser analyser;
  analyser.lexicon->Add("aufstehen", kPosVerb, "aufstehen");
  analyser.lexicon->Add("ausgehn", kPosVerb, "ausgehen");
  EXPECT_TRUE(Word("auf", kPosPreposition).TestNode(Word("stehen", kPosVerb), analyser.ref));
  // The headword must be the particle followed by the verb's headword.
  EXPECT_FALSE(Word("aus", kPosPreposition).TestNode(Word("gehn", kPosVerb), analyser.ref));
  // Not in the dictionary.
  EXPECT_FALSE(Word("ab", kPosPreposition).TestNode(Word("stehen", kPosVerb), analyser.ref));
  // One look-up for each of the three pairs, including the two that fail.
  EXPECT_EQ(analyser.lexicon->lookups, 3);
}

TEST(WordNodeAnalysisTest, TheJoinedVerbTestAsksNothingOfANonVerb) {
  SAnalyser analyser;
  // The joined text is in the lexicon as a verb on purpose, so a refusal can come only from the
  // noun category of the second node.
  analyser.lexicon->Add("aufhaus", kPosVerb, "aufhaus");
  const CObjectRef particle = Word("auf", kPosPreposition);
  EXPECT_FALSE(particle.TestNode(Word("haus", kPosNoun), analyser.ref));
  EXPECT_FALSE(particle.TestNode(MakePunctNode(","), analyser.ref));
  EXPECT_FALSE(particle.TestNode(CObjectRef(), analyser.ref));
  // The refusals for a noun, a punctuation node and an empty handle must come before the
  // dictionary is asked.
  EXPECT_EQ(analyser.lexicon->lookups, 0);
}

TEST(WordNodeAnalysisTest, ASourceTextReplacesTheWordAndKeepsItsAttributes) {
  SAnalyser analyser;
  analyser.lexicon->Add("heim", kPosNoun, "Heim");
  analyser.lexicon->Add("heim", kPosAdverb, "heim");
  const CObjectRef node = Word("haus", kPosNoun);
  CObjectPath source;
  CObjectPath target;
  target.side = kPathSideTarget;
  node.SetSlotValueAt(source, 5, CTaggedValue(7));
  node.SetSlotValueAt(target, 40, CTaggedValue(CRefString("mit")));
  // This handle holds on to the old word, so comparing the two bodies later is meaningful: the old
  // one can't have been freed and its address reused.
  const CTransWord before = node.GetTransWord();

  // The new word "heim" has two readings, but the old word was a noun, so the noun reading is kept
  // and its entry text becomes "Heim". The slots written above on both sides, 7 and "mit", have to
  // carry over to the new word.
  node.ApplyTextOp(source, "heim", analyser.ref, analyser.ref);
  EXPECT_NE(node.GetTransWord().GetBody(), before.GetBody());
  // The adverb reading the old word did not have is gone.
  EXPECT_TRUE(node.TestOpExAt(source, Category(kPosNoun)));
  EXPECT_FALSE(node.TestOpExAt(source, Category(kPosAdverb)));
  EXPECT_EQ(Text(node.GetInfoHandleAt(source).GetEntryText()), "Heim");
  EXPECT_EQ(node.GetSlotValueAt(source, 5).GetNumber(), 7);
  EXPECT_EQ(Text(node.GetSlotValueAt(target, 40).GetText()), "mit");
}

}  // namespace word_node_analysis_test
