// Instructions of rule code on hand-assembled procedures: reading tests per
// second (HasAttr on word nodes reached through an object path, the most
// common instruction of real rules), and verb-frame rules per second
// (InitFrame, Obj, Make with a preposition, FinishFrameRule) on a 12-node
// clause, each rule run by a machine of its own as the driver runs them;
// and the time and peak memory of runaway rule sets until the run stops.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "interpreter/machine/ProcedureCache.h"
#include "interpreter/machine/RuleMachine.h"
#include "interpreter/machine/VerbFrame.h"
#include "model/EngineContainers.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/image/ObjectCode.h"
#include "model/rules/image/OpcodeTable.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseNode.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"
#include "platform/Environment.h"
#include "support/EmptyRuleBase.h"

namespace instruction_bench {

using namespace verb_frame;

// One procedure, written instruction by instruction with its constants in
// its own pool.
class CProcedure {
 public:
  explicit CProcedure(const char* name) {
    code_.SetKind(kProcedurePlain);
    code_.SetName(name);
  }
  uint16_t Here() const { return static_cast<uint16_t>(bytes_.size()); }
  CProcedure& Op(uint8_t byte) {
    bytes_.push_back(byte);
    return *this;
  }
  CProcedure& Word(int32_t value) {
    const auto word = static_cast<uint16_t>(value);
    return Op(static_cast<uint8_t>(word & 0xFF)).Op(static_cast<uint8_t>(word >> 8));
  }
  CProcedure& Path(std::initializer_list<uint8_t> steps) {
    Op(static_cast<uint8_t>(steps.size()));
    for (const uint8_t step : steps) Op(step);
    return *this;
  }
  CProcedure& Object(const CObjectPath& path) { return Word(code_.GetPool().AddObjectPath(path)); }
  CProcedure& Value(const CTaggedValue& value) { return Word(code_.GetPool().AddValue(value)); }
  CProcedure& Int(int32_t value) { return Value(CTaggedValue(value)); }
  CProcedure& Str(const char* text) { return Value(CTaggedValue(CRefString(text))); }
  void Patch(uint16_t at, uint16_t target) {
    bytes_[at] = static_cast<uint8_t>(target & 0xFF);
    bytes_[at + 1u] = static_cast<uint8_t>(target >> 8);
  }
  CBlockDyn Build() {
    if (!code_.AppendCode(bytes_.data(), static_cast<uint32_t>(bytes_.size()))) return CBlockDyn();
    return code_.BuildImage();
  }

 private:
  std::vector<uint8_t> bytes_;
  CObjectCode code_;
};

// Procedures by name and keyed-rule lists by key.
class CBenchRuleBase : public CEmptyRuleBase {
 public:
  CBenchRuleBase() = default;
  explicit CBenchRuleBase(const CBlockDyn& main) { Put("main", main); }
  void Put(const std::string& name, const CBlockDyn& image) { images_[name] = image; }
  void AddKeyed(const std::string& key, const char* name, int32_t stage) {
    (void)keyed_[key].Append(CRefString(name), stage);
  }
  CBlockDyn GetCompiledBody(const CRefString& name) override {
    const auto found = images_.find(std::string(name.GetText(), name.GetLength()));
    return found == images_.end() ? CBlockDyn() : found->second;
  }
  CNumberedNameList GetKeyedRules(const CRefString& key) override {
    const auto found = keyed_.find(std::string(key.GetText(), key.GetLength()));
    return found == keyed_.end() ? CNumberedNameList() : found->second;
  }

 private:
  std::map<std::string, CBlockDyn> images_;
  std::map<std::string, CNumberedNameList> keyed_;
};

CPairRef Pair(const char* text, uint8_t category, int32_t language) {
  CTransInfoHandle source;
  source.CreateBody();
  source.SetLiteral(text, category, 0, language);
  CTransInfoHandle target;
  target.CreateBody();
  target.SetLiteral(text, category, 0, language);
  return CPairRef(source, target);
}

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

// Runs main on the root with a machine of its own; false when the run did
// not end cleanly.
bool RunMain(CBenchRuleBase& rules, CCompiledProcedureCache& cache, CSecondProcedureCache& second,
             const CObjectRef& root, const CWordAnalyserRef& source,
             const CWordAnalyserRef& target,
             const CInstructionHandlerTable& handlers = DefaultInstructionHandlers()) {
  CSentenceContextRef context;
  CRuleMachine machine(CRuleMachine::kRunNormal, source, target, &context, &cache, &second,
                       SProgressCallback(), handlers);
  if (!machine.Begin(CAttributeRecordListRef(), &rules, "main", root, false)) return false;
  (void)machine.Continue(0);
  return machine.GetStatus() == 0;
}

// --- Reading tests -------------------------------------------------------------------------

constexpr int kTestsPerRun = 1000;
constexpr uint8_t kPhrases = 10;

// A statement of ten noun phrases, each over one noun; a run stands on the
// statement.
CObjectRef NounPhrases() {
  const char* const nouns[kPhrases] = {"dog",   "cat",  "house", "tree", "car",
                                       "river", "book", "door",  "road", "town"};
  CObjectRef statement = MakeGroupNode(kNodeKindStatement, CObjectRef());
  for (const char* noun : nouns) {
    statement.AppendChild(Group(kNodeKindNounPhrase, {Word(noun, kPosNoun)}));
  }
  CObjectRef root = MakeParseTree();
  root.AppendChild(statement);
  return root;
}

// 1000 HasAttr tests, each on one phrase's primary word (the object path's
// part Primary) asking for a noun of that text, each followed by the jump
// that leaves on a false answer; all answer true.
CBlockDyn ReadingTests() {
  const char* const nouns[kPhrases] = {"dog",   "cat",  "house", "tree", "car",
                                       "river", "book", "door",  "road", "town"};
  CProcedure main("main");
  CObjectPath primary;
  primary.part = kPathPartPrimary;
  std::vector<uint16_t> exits;
  for (int i = 0; i < kTestsPerRun; ++i) {
    const auto phrase = static_cast<uint8_t>(i % kPhrases);
    main.Op(kOpHasAttr).Path({1, static_cast<uint8_t>(phrase + 1)}).Object(primary);
    main.Word(ReadingOpEntryText).Str(nouns[phrase]).Word(kPosNoun);
    main.Op(kOpJumpIfFalse);
    exits.push_back(main.Here());
    main.Word(0);
  }
  main.Op(kOpReturn);
  // A false answer fails the run: the exit names no code.
  const uint16_t fail = main.Here();
  main.Op(0);
  for (const uint16_t at : exits) main.Patch(at, fail);
  return main.Build();
}

// The machine's own handler table remembers each test's answer until an
// instruction could change it: of the 1000 tests, the 990 that repeat an
// earlier one are answered from that memo, as in real rule sets. A copy of
// the table (as a test would stand its own handler in) turns the memo and
// the fused jumps off: every test is asked of its word, the cost of a test
// the run has not seen before.
void HasAttrTests(benchmark::State& state, const CInstructionHandlerTable& handlers) {
  CBenchRuleBase rules(ReadingTests());
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  const CObjectRef root = NounPhrases();
  for (auto _ : state) {
    if (!RunMain(rules, cache, second, root, CWordAnalyserRef(), CWordAnalyserRef(), handlers)) {
      state.SkipWithError("a test answered false");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kTestsPerRun);
}

void BM_HasAttrOnWordsThroughAnObjectPath(benchmark::State& state) {
  HasAttrTests(state, DefaultInstructionHandlers());
}
BENCHMARK(BM_HasAttrOnWordsThroughAnObjectPath);

void BM_HasAttrOnWordsThroughAnObjectPathEachAsked(benchmark::State& state) {
  const CInstructionHandlerTable copy = DefaultInstructionHandlers();
  HasAttrTests(state, copy);
}
BENCHMARK(BM_HasAttrOnWordsThroughAnObjectPathEachAsked);

// --- A verb-frame rule ---------------------------------------------------------------------

// A target lexicon of prepositions, as a dictionary look-up would give it: a
// fresh word of two readings for every request.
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

CObjectRef Object(int32_t objectType, const CObjectRef& child) {
  CObjectRef object = Group(kNodeKindObject, {child});
  object.SetSlotValueAt(CObjectPath(), kSlotObjectType, CTaggedValue(objectType));
  return object;
}

// "she often gave letters": Statement, subject (Object, NounPhrase, word),
// VerbPhrase, VerbBar and verb, adverb group and adverb, direct object
// (Object, NounPhrase, word): 12 nodes.
CObjectRef Clause() {
  CObjectRef root = MakeParseTree();
  root.AppendChild(Group(
      kNodeKindStatement,
      {Object(kValueSxSubject, Group(kNodeKindNounPhrase, {Word("she", kPosPronoun)})),
       Group(kNodeKindVerbPhrase,
             {Group(kNodeKindVerbBar, {Word("gave", kPosVerb)}),
              Group(kNodeKindAdverbGroup, {Word("often", kPosAdverb)}),
              Object(kValueSxDirect, Group(kNodeKindNounPhrase, {Word("letters", kPosNoun)}))})}));
  return root;
}

// One rule: the frame on the clause, the object found by `find`, made
// `make` when found, the frame dropped.
CBlockDyn FrameRule(const CTaggedValue& find, const CTaggedValue& make) {
  CProcedure main("main");
  main.Op(kOpInitFrame).Op(kOpObj).Value(find).Op(kOpJumpIfFalse);
  const uint16_t exit = main.Here();
  main.Word(0);
  main.Op(kOpPushConstant).Value(find).Op(kOpMake).Value(make);
  main.Patch(exit, main.Here());
  main.Op(kOpFinishFrameRule).Op(kOpReturn);
  return main.Build();
}

// One item is one rule. The direct object gets the preposition "zu", and a
// second rule finds it by that text and makes it a plain direct object
// again, so that every iteration starts from the same clause.
void BM_VerbFrameRule(benchmark::State& state) {
  CBenchRuleBase toPrepositional(
      FrameRule(CTaggedValue(kValueSxDirect), CTaggedValue(CRefString("zu"))));
  CBenchRuleBase toPlain(FrameRule(CTaggedValue(CRefString("zu")), CTaggedValue(kValueSxDirect)));
  // Each rule base keeps its own caches: both name their rule "main".
  CCompiledProcedureCache cacheA;
  CCompiledProcedureCache cacheB;
  CSecondProcedureCache second;
  const CWordAnalyserRef source(new CPrepositionAnalyser());
  const CWordAnalyserRef target(new CPrepositionAnalyser());
  const CObjectRef root = Clause();
  const CObjectRef object = root.GetFirstChild().GetLastChild().GetLastChild();
  for (auto _ : state) {
    if (!RunMain(toPrepositional, cacheA, second, root, source, target) ||
        object.GetFirstChild().GetNodeType() != kNodeKindPrepositionPhrase ||
        !RunMain(toPlain, cacheB, second, root, source, target) ||
        object.GetFirstChild().GetNodeType() != kNodeKindNounPhrase) {
      state.SkipWithError("a rule did not change the object");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_VerbFrameRule);

// --- Runaway rule sets -----------------------------------------------------------------------

struct SRunaway {
  const char* name;
  // Writes the body of the endless loop, or for a case with a setup of its
  // own, all of main.
  std::function<void(CProcedure&)> body;
  // Builds the case's tree (the noun phrase over "dog" when null).
  std::function<CObjectRef()> tree;
};

CObjectRef DogPhrase() {
  CObjectRef root = MakeParseTree();
  root.AppendChild(Group(kNodeKindNounPhrase, {Word("dog", kPosNoun)}));
  return root;
}

// A chain of string nodes down to the deepest level a tree may have, and
// p(q) beside it.
CObjectRef FullDepthTree() {
  CObjectRef root = MakeParseTree();
  CObjectRef chain = MakeStringNode("deep");
  root.AppendChild(chain);
  for (int32_t depth = 2; depth <= kMaxTreeDepth; ++depth) {
    const CObjectRef next = MakeStringNode("deep");
    chain.AppendChild(next);
    chain = next;
  }
  const CObjectRef pair = MakeStringNode("p");
  pair.AppendChild(MakeStringNode("q"));
  root.AppendChild(pair);
  return root;
}

CObjectRef WideTree() {
  CObjectRef root = MakeParseTree();
  root.AppendChild(MakeStringNode("a"));
  const CObjectRef wide = MakeStringNode("w");
  for (int i = 0; i < 4000; ++i) wide.AppendChild(MakeStringNode("c"));
  root.AppendChild(wide);
  return root;
}

const SRunaway kRunaways[] = {
    {"registering nodes", [](CProcedure& c) { c.Op(kOpSetNodeRefAttr).Op(0).Word(0).Word(5); },
     nullptr},
    {"adding objects without a frame",
     [](CProcedure& c) {
       c.Op(kOpPushConstant)
           .Str("the")
           .Op(kOpPushConstant)
           .Str("man")
           .Op(kOpAddObj)
           .Int(kValueSxDirect);
     },
     nullptr},
    {"calling itself", [](CProcedure& c) { c.Op(kOpCall).Str("main"); }, nullptr},
    {"a tree grown deep",
     [](CProcedure& c) { c.Op(kOpAddGroup).Word(kNodeKindNounPhrase).Op(kOpDescendInto); },
     nullptr},
    {"text doubling",
     [](CProcedure& c) {
       c.Op(kOpPushSynthAttr).Path({}).Word(0).Word(kSlotWord);
       c.Op(kOpCDCombineParticle).Word(0);
     },
     nullptr},
    {"string nodes in a flat loop",
     [](CProcedure& c) { c.Op(kOpPushConstant).Str("x").Op(kOpAddStringNode); }, nullptr},
    {"keyed rules calling keyed rules", [](CProcedure& c) { c.Op(kOpCallKeyedRules).Word(5); },
     nullptr},
    {"refused moves at full depth",
     [](CProcedure& c) {
       c.Op(kOpSetNodeRack).Path({}).Op(1).Op(kOpAscendToParent).Op(kOpDescendInto);
       for (int32_t depth = 1; depth < kMaxTreeDepth; ++depth) c.Op(kOpDescendInto);
       const uint16_t loop = c.Here();
       c.Op(kOpMoveNode).Op(1).Op(kOpJump).Word(loop);
     },
     FullDepthTree},
    {"a wide subtree moved to and fro",
     [](CProcedure& c) {
       c.Op(kOpSetNodeRack).Path({}).Op(0).Op(kOpSetNodeRack).Path({}).Op(1).Op(kOpMoveNode).Op(1);
       const uint16_t loop = c.Here();
       c.Op(kOpMoveNode).Op(0).Op(kOpMoveNode).Op(1).Op(kOpJump).Word(loop);
     },
     WideTree},
};

// One case from Begin to the stop; the counter is the process's peak
// resident memory so far (it never falls: run one case per process, with
// --benchmark_filter, for the case's own peak).
void BM_RunawayRuleSet(benchmark::State& state) {
  const SRunaway& c = kRunaways[state.range(0)];
  state.SetLabel(c.name);
  CProcedure main("main");
  if (c.tree != nullptr) {
    c.body(main);
  } else {
    // Rack the phrase and put it back, then loop on its word.
    main.Op(kOpSetNodeRack).Path({}).Op(0).Op(kOpMoveNode).Op(0).Op(kOpDescendInto);
    const uint16_t loop = main.Here();
    c.body(main);
    main.Op(kOpJump).Word(loop);
  }
  CBenchRuleBase rules;
  rules.Put("main", main.Build());
  CProcedure keyed("again");
  keyed.Op(kOpCallKeyedRules).Word(5).Op(kOpReturn);
  rules.Put("again", keyed.Build());
  rules.AddKeyed("dog", "again", 5);
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  for (auto _ : state) {
    state.PauseTiming();
    const CObjectRef root = c.tree != nullptr ? c.tree() : DogPhrase();
    state.ResumeTiming();
    CSentenceContextRef context;
    CRuleMachine machine(CRuleMachine::kRunNormal, CWordAnalyserRef(), CWordAnalyserRef(), &context,
                         &cache, &second, SProgressCallback());
    if (!machine.Begin(CAttributeRecordListRef(), &rules, "main", root, false)) {
      state.SkipWithError("main did not start");
      break;
    }
    (void)machine.Continue(0);
    if (machine.GetStatus() != kRuleStatusRunaway) {
      state.SkipWithError("the run did not stop with 500");
      break;
    }
  }
  state.counters["peak_MB"] =
      static_cast<double>(PlatformPeakResidentBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RunawayRuleSet)
    ->DenseRange(0, static_cast<int64_t>(std::size(kRunaways)) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace instruction_bench
