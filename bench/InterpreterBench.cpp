// The rule interpreter's machine on hand-assembled procedures: simple
// instructions per second (push, compare, conditional jump, jump in a loop
// that runs to the instruction limit), the time from start to the limit's
// status 500 for a loop of jumps, Call/Return pairs per second with the
// callee cached, and the lexical-record walk over a 40-word sentence with
// 200 records that never match (every record tried at every position).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/machine/ProcedureCache.h"
#include "interpreter/machine/RuleMachine.h"
#include "model/EngineContainers.h"
#include "model/elements/AttributeRecords.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/image/ObjectCode.h"
#include "model/rules/image/OpcodeTable.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"
#include "support/EmptyRuleBase.h"

namespace interpreter_bench {

class CBenchRuleBase : public CEmptyRuleBase {
 public:
  void Put(const char* name, uint8_t kind, const std::vector<uint8_t>& code,
           const std::vector<CTaggedValue>& values) {
    CObjectCode object;
    object.SetKind(kind);
    object.SetName(name);
    for (const CTaggedValue& value : values) (void)object.GetPool().AddValue(value);
    if (!object.AppendCode(code.data(), static_cast<uint32_t>(code.size()))) return;
    names_.push_back(name);
    images_.push_back(object.BuildImage());
  }
  CBlockDyn GetCompiledBody(const CRefString& name) override {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (name == names_[i].c_str()) return images_[i];
    }
    return CBlockDyn();
  }

 private:
  std::vector<std::string> names_;
  std::vector<CBlockDyn> images_;
};

// Runs main to its end on a one-node tree; answers the instructions run.
int32_t Run(CBenchRuleBase& rules, CCompiledProcedureCache& cache, CSecondProcedureCache& second,
            const CObjectRef& root, int32_t expectedStatus, benchmark::State& state) {
  CSentenceContextRef context;
  CRuleMachine machine(CRuleMachine::kRunNormal, CWordAnalyserRef(), CWordAnalyserRef(), &context,
                       &cache, &second, SProgressCallback());
  if (!machine.Begin(CAttributeRecordListRef(), &rules, "main", root, false)) {
    state.SkipWithError("main did not start");
    return 0;
  }
  (void)machine.Continue(0);
  if (machine.GetStatus() != expectedStatus) state.SkipWithError("unexpected status");
  return machine.GetInstructionCount();
}

CObjectRef OneNodeTree() {
  CObjectRef root = MakeParseTree();
  root.AppendChild(MakeStringNode("a"));
  return root;
}

// 0: PushConstant 1; 3: PushConstant 1; 6: CompareEqual; 7: JumpIfFalse 13;
// 10: Jump 0; 13: Return. Runs until the limit stops it.
void BM_SimpleInstructions(benchmark::State& state) {
  CBenchRuleBase rules;
  rules.Put("main", kProcedurePlain,
            {kOpPushConstant, 1, 0, kOpPushConstant, 1, 0, kOpCompareEqual, kOpJumpIfFalse, 13, 0,
             kOpJump, 0, 0, kOpReturn},
            {CTaggedValue(1)});
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  const CObjectRef root = OneNodeTree();
  int64_t instructions = 0;
  for (auto _ : state) instructions += Run(rules, cache, second, root, kRuleStatusRunaway, state);
  state.SetItemsProcessed(instructions);
}
BENCHMARK(BM_SimpleInstructions)->Unit(benchmark::kMillisecond);

// 0: Jump 0: a runaway rule set, from Begin to status 500.
void BM_RunawayLoopToLimit(benchmark::State& state) {
  CBenchRuleBase rules;
  rules.Put("main", kProcedurePlain, {kOpJump, 0, 0}, {});
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  const CObjectRef root = OneNodeTree();
  for (auto _ : state) benchmark::DoNotOptimize(Run(rules, cache, second, root, kRuleStatusRunaway, state));
}
BENCHMARK(BM_RunawayLoopToLimit)->Unit(benchmark::kMillisecond);

// main: 0: Call sub; 3: Jump 0. sub: Return. Three instructions per pair.
void BM_CallReturnPairs(benchmark::State& state) {
  CBenchRuleBase rules;
  rules.Put("main", kProcedurePlain, {kOpCall, 1, 0, kOpJump, 0, 0},
            {CTaggedValue(CRefString("sub"))});
  rules.Put("sub", kProcedurePlain, {kOpReturn}, {});
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  const CObjectRef root = OneNodeTree();
  int64_t pairs = 0;
  for (auto _ : state) pairs += Run(rules, cache, second, root, kRuleStatusRunaway, state) / 3;
  state.SetItemsProcessed(pairs);
}
BENCHMARK(BM_CallReturnPairs)->Unit(benchmark::kMillisecond);

// 40 words, 200 two-word records of which none matches: the walk tries
// every record at every position.
void BM_LexicalRecordWalk(benchmark::State& state) {
  CBenchRuleBase rules;
  rules.Put("main", kProcedurePlain, {kOpCallKeyedRules, 6, 0, kOpReturn}, {});
  CObjectRef root = MakeParseTree();
  for (int i = 0; i < 40; ++i) {
    CTransWord word;
    const std::string text = "word" + std::to_string(i);
    word.SetSinglePair(text.c_str(), kPosNoun, 0, text.c_str(), kLanguageEnglish, kLanguageSpanish);
    root.AppendChild(MakeWordNode(word));
  }
  CAttributeRecordListRef records;
  auto* array = new CAttributeRecordArray();
  if (!AttachAttributeRecordArray(records, array)) state.SkipWithError("no records");
  for (int i = 0; i < 200; ++i) {
    const std::string expression = "word" + std::to_string(i % 40) + " other" + std::to_string(i);
    CTransWord translation;
    translation.SetSinglePair(expression.c_str(), kPosNoun, 0, "x", kLanguageEnglish, kLanguageSpanish);
    (void)array->Append(CAttributeRecord(kLanguageEnglish, expression.c_str(),
                                        static_cast<char>(kPosPhrase), 0,
                                        (expression + ":").c_str(), translation, 0));
  }
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  for (auto _ : state) {
    CSentenceContextRef context;
    CRuleMachine machine(CRuleMachine::kRunNormal, CWordAnalyserRef(), CWordAnalyserRef(), &context,
                         &cache, &second, SProgressCallback());
    if (!machine.Begin(records, &rules, "main", root, false)) state.SkipWithError("no start");
    benchmark::DoNotOptimize(machine.Continue(0));
  }
  state.SetItemsProcessed(state.iterations() * 40 * 200);
}
BENCHMARK(BM_LexicalRecordWalk)->Unit(benchmark::kMicrosecond);

}  // namespace interpreter_bench
