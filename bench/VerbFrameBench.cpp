// Verb frames on a 12-node clause: reading the clause into slots, and a
// verb-frame change (frame built, object found, made prepositional with a
// new preposition word, and back to a plain object by a second frame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

#include "interpreter/machine/VerbFrame.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseNode.h"
#include "model/tree/WordNode.h"

namespace verb_frame_bench {

using namespace verb_frame;

CPairRef Pair(const char* text, uint8_t category, int32_t language) {
  CTransInfoHandle source;
  source.CreateBody();
  source.SetLiteral(text, category, 0, language);
  CTransInfoHandle target;
  target.CreateBody();
  target.SetLiteral(text, category, 0, language);
  return CPairRef(source, target);
}

// A target lexicon of one preposition, as a dictionary look-up would give
// it: a fresh word for every request.
class CPrepositionAnalyser : public CWordAnalyser {
 public:
  CPrepositionAnalyser() : CWordAnalyser(kLanguageGerman) {}
  bool SplitCompound(CRefString&, CResolvedWordHandle&, uint8_t) override { return false; }
  uint8_t MatchEndingRules(const CRefString&, uint8_t, int32_t) override {
    return CWordAnalyserRef::kNoEndingCode;
  }
  CTransWord AnalyseWord(const CRefString& text, uint8_t, CAttributeRecordListRef*) override {
    CTransWord word;
    word.AddAlternative(Pair(text.GetText(), kPosPreposition, kLanguageGerman));
    word.AddAlternative(Pair(text.GetText(), kPosAdverb, kLanguageGerman));
    return word;
  }
};

CObjectRef Word(const char* text, uint8_t category) {
  CTransWord word;
  word.AddAlternative(Pair(text, category, kLanguageEnglish));
  return MakeWordNode(word);
}

CObjectRef Group(int32_t kind, std::initializer_list<CObjectRef> children) {
  CObjectRef group = MakeGroupNode(kind, *children.begin());
  for (const CObjectRef& child : children) group.AppendChild(child);
  return group;
}

CObjectRef Object(int32_t objectType, const CObjectRef& child) {
  CObjectRef object = Group(kNodeKindObject, {child});
  object.SetSlotValueAt(CObjectPath(), kSlotObjectType, CTaggedValue(objectType));
  return object;
}

// "she often gave letters": Statement, subject (Object, NounPhrase, word),
// VerbPhrase, VerbBar and verb, adverb group and adverb, direct object
// (Object, NounPhrase, word): 12 nodes.
CObjectRef Clause() {
  return Group(
      kNodeKindStatement,
      {Object(kValueSxSubject, Group(kNodeKindNounPhrase, {Word("she", kPosPronoun)})),
       Group(kNodeKindVerbPhrase,
             {Group(kNodeKindVerbBar, {Word("gave", kPosVerb)}),
              Group(kNodeKindAdverbGroup, {Word("often", kPosAdverb)}),
              Object(kValueSxDirect, Group(kNodeKindNounPhrase, {Word("letters", kPosNoun)}))})});
}

void BM_VerbFrameBuild(benchmark::State& state) {
  const CObjectRef clause = Clause();
  const CWordAnalyserRef source(new CPrepositionAnalyser());
  const CWordAnalyserRef target(new CPrepositionAnalyser());
  for (auto _ : state) {
    CVerbFrame frame(clause, source, target);
    benchmark::DoNotOptimize(frame.GetSlots().GetCount());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VerbFrameBuild);

// One item is one change: a frame built, the object found and remade.
// The two changes of an iteration leave the clause as it was.
void BM_VerbFrameMakeWithPreposition(benchmark::State& state) {
  const CObjectRef clause = Clause();
  const CWordAnalyserRef source(new CPrepositionAnalyser());
  const CWordAnalyserRef target(new CPrepositionAnalyser());
  for (auto _ : state) {
    {
      CVerbFrame frame(clause, source, target);
      frame.FindSlot(kValueSxDirect, CRefString(), 0);
      frame.Make(kValueSxIndirect, "zu");
    }
    {
      CVerbFrame frame(clause, source, target);
      frame.FindSlot(kValueSxIndirect, CRefString(), 0);
      frame.Make(kValueSxDirect, CRefString());
    }
  }
  const CObjectRef object = clause.GetLastChild().GetLastChild();
  if (object.GetFirstChild().GetNodeType() != kNodeKindNounPhrase) {
    state.SkipWithError("the second change did not restore the clause");
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_VerbFrameMakeWithPreposition);

}  // namespace verb_frame_bench
