// The rule compiler's stored form and condition algebra: building and
// reading a 30 KB procedure image with 1,000 constants, disassembling it,
// and how fast a conjunction or negation past the 32,000-set ceiling is
// refused. Whole compiles: a generated base of 2,000 rule sets and 100,000
// lines compiled plain and with a listing (rule lines per second, every
// image checked to disassemble to its exact length), the listing
// generator's code size and time against the plain generator's, and
// resolving branches by label.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/files/TextStream.h"
#include "compiler/codegen/CompiledCodeBuffer.h"
#include "compiler/driver/RuleCompiler.h"
#include "support/ScratchDir.h"

#include "compiler/conditions/Condition.h"
#include "compiler/image/Disassembler.h"
#include "model/rules/image/ObjectCode.h"
#include "model/rules/image/OpcodeTable.h"

namespace compiler_bench {

// 500 object paths and 500 values, and about 18 KB of rules that use them:
// attribute tests with their jumps, pushes and calls.
void FillProcedure(CObjectCode& code) {
  code.SetKind(12);
  code.SetName("NounPhraseRules");
  for (int32_t i = 0; i < 500; ++i) {
    CObjectPath path;
    path.treePath.AddStep(kStepChildNumber, 0, static_cast<uint8_t>(1 + i % 12));
    if (i % 3 == 0) path.treePath.AddStep(kStepParent, 0, 0);
    path.part = i % 3;
    path.side = i % 2;
    path.transIndex = i / 3;
    code.GetPool().AddObjectPath(path);
    if (i % 2 == 0) {
      code.GetPool().AddValue(CTaggedValue(1000 + i));
    } else {
      code.GetPool().AddValue(CTaggedValue(CRefString::FromLong(i, 0, 0, ' ')));
    }
  }
  std::vector<uint8_t> bytes;
  for (uint16_t i = 0; bytes.size() < 18000; ++i) {
    const uint16_t constant = static_cast<uint16_t>(1 + i % 500);
    const uint8_t rule[] = {
        kOpBeginRule, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8),
        kOpHasAttr, 2, 1, static_cast<uint8_t>(1 + i % 5), static_cast<uint8_t>(constant),
        static_cast<uint8_t>(constant >> 8), 145, 0, static_cast<uint8_t>(constant),
        static_cast<uint8_t>(constant >> 8), 1, 0,
        kOpJumpIfFalse, 0, 0,
        kOpPushConstant, static_cast<uint8_t>(constant), static_cast<uint8_t>(constant >> 8),
        kOpMoveNode, 0,
        kOpCall, static_cast<uint8_t>(constant), static_cast<uint8_t>(constant >> 8),
        195,
    };
    bytes.insert(bytes.end(), rule, rule + sizeof rule);
  }
  bytes.push_back(kOpReturn);
  if (!code.AppendCode(bytes.data(), static_cast<uint32_t>(bytes.size()))) std::abort();
}

void BM_ImageRoundTrip(benchmark::State& state) {
  CObjectCode source;
  FillProcedure(source);
  int64_t bytes = 0;
  for (auto _ : state) {
    const CBlockDyn image = source.BuildImage();
    CObjectCode back;
    const bool read = back.ReadImage(image);
    benchmark::DoNotOptimize(read);
    bytes += image.GetLength();
  }
  state.SetBytesProcessed(bytes);
  state.counters["image_bytes"] = static_cast<double>(source.BuildImage().GetLength());
  state.counters["constants"] =
      static_cast<double>(source.GetPool().GetObjectPathCount() + source.GetPool().GetValueCount());
}
BENCHMARK(BM_ImageRoundTrip);

void BM_Disassemble(benchmark::State& state) {
  CObjectCode source;
  FillProcedure(source);
  CObjectCode code;
  if (!code.ReadImage(source.BuildImage())) std::abort();
  int64_t instructions = 0;
  for (auto _ : state) {
    const SDisassembly listing = Disassemble(code);
    benchmark::DoNotOptimize(listing.text.GetText());
    instructions += listing.instructions;
  }
  state.SetItemsProcessed(instructions);
}
BENCHMARK(BM_Disassemble);

CTuple NodeTest(int16_t kind) {
  CTuple tuple;
  tuple.SetOpcode(kOpGroupNode);
  tuple.SetOperandA(kind);
  return tuple;
}

// 15 disjuncts of two tests: 32,768 choices, past the ceiling.
void BM_NegateRefusedPastTheCeiling(benchmark::State& state) {
  CCondition condition;
  for (int16_t i = 0; i < 15; ++i) {
    CTupleSet set;
    set.Append(NodeTest(i));
    set.Append(NodeTest(static_cast<int16_t>(100 + i)));
    condition.AppendSet(set);
  }
  for (auto _ : state) {
    CCondition negated = condition;
    negated.Negate();
    if (negated.GetStatus() != kStatusTooMany) std::abort();
  }
}
BENCHMARK(BM_NegateRefusedPastTheCeiling);

// 200 sets conjoined with 200 sets: 40,000 conjunctions, past the ceiling.
void BM_AndConditionRefusedPastTheCeiling(benchmark::State& state) {
  CCondition left;
  CCondition right;
  for (int16_t i = 0; i < 200; ++i) {
    CTupleSet a;
    a.Append(NodeTest(i));
    left.AppendSet(a);
    CTupleSet b;
    b.Append(NodeTest(static_cast<int16_t>(1000 + i)));
    right.AppendSet(b);
  }
  for (auto _ : state) {
    CCondition product = left;
    product.AndCondition(right);
    if (product.GetStatus() != kStatusTooMany) std::abort();
  }
}
BENCHMARK(BM_AndConditionRefusedPastTheCeiling);

// The largest conjunction that fits: 160 by 200 sets, 32,000 built.
void BM_AndConditionAtTheCeiling(benchmark::State& state) {
  CCondition left;
  CCondition right;
  for (int16_t i = 0; i < 200; ++i) {
    CTupleSet a;
    a.Append(NodeTest(i));
    if (i < 160) left.AppendSet(a);
    CTupleSet b;
    b.Append(NodeTest(static_cast<int16_t>(1000 + i)));
    right.AppendSet(b);
  }
  for (auto _ : state) {
    CCondition product = left;
    product.AndCondition(right);
    if (product.Count() != 32000) std::abort();
  }
}
BENCHMARK(BM_AndConditionAtTheCeiling)->Unit(benchmark::kMillisecond);

}  // namespace compiler_bench

namespace compiler_bench {

// Walks the procedure's code instruction by instruction, by the full
// layouts, calling visit(position) for each; answers how many it visited.
template <typename Visit>
int64_t WalkCode(const CObjectCode& code, Visit visit) {
  int64_t instructions = 0;
  uint32_t position = 0;
  uint32_t size = 0;
  while (position < code.GetCodeLength() &&
         GetInstructionSize(code.GetCode(), code.GetCodeLength(), position, size)) {
    visit(position);
    position += size;
    ++instructions;
  }
  return instructions;
}

// The walk alone: instruction lengths from the full layouts, no text.
void BM_WalkInstructions(benchmark::State& state) {
  CObjectCode code;
  FillProcedure(code);
  int64_t instructions = 0;
  for (auto _ : state) {
    instructions += WalkCode(code, [](uint32_t position) { benchmark::DoNotOptimize(position); });
  }
  state.SetItemsProcessed(instructions);
}
BENCHMARK(BM_WalkInstructions);

// The instruction texts alone, without the listing around them.
void BM_FormatInstructions(benchmark::State& state) {
  CObjectCode code;
  FillProcedure(code);
  int64_t instructions = 0;
  for (auto _ : state) {
    instructions += WalkCode(code, [&](uint32_t position) {
      const CRefString text = code.FormatInstruction(position);
      benchmark::DoNotOptimize(text.GetText());
    });
  }
  state.SetItemsProcessed(instructions);
}
BENCHMARK(BM_FormatInstructions);

}  // namespace compiler_bench

namespace compiler_bench {

constexpr int kRuleSets = 2000;
constexpr int kLinesPerSet = 50;

// One rule set of 25 two-line tree rules: alternatives, a descent with an
// optional child (each rule becomes two), actions with node references.
std::string RuleSet(int set) {
  std::string text;
  for (int rule = 0; rule < kLinesPerSet / 2; ++rule) {
    const std::string n = std::to_string((set * 31 + rule) % 97);
    text += "<Word == \"w" + n + "\" && Tense == TNS_Present || !(IsQuestion == " + n +
            ")> / <NodeType NounPhrase> [CurNode.Parent.1. HasAttr NonGrammatical] \\ // rule " + n + "\n";
    text += "    ==> <1 Tense = TNS_PastTense Mood = Node(1.1).Mood> / <1.1> [1.2 SetPrimary(1.1)] \\ ;\n";
  }
  return text;
}

const std::vector<std::string>& RuleBase() {
  static const std::vector<std::string> base = [] {
    std::vector<std::string> sets;
    for (int i = 0; i < kRuleSets; ++i) sets.push_back(RuleSet(i));
    return sets;
  }();
  return base;
}

CRefString Bytes(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// Compiles every set; after the timed runs, aborts unless each image of
// the base reads back and walks to its exact length.
void CompileBase(benchmark::State& state, bool listing) {
  const std::vector<std::string>& base = RuleBase();
  CScratchDir scratch;
  const std::string listingPath = scratch.FilePathText("listing.txt");
  const auto compile = [&](const std::string& text) {
    std::unique_ptr<CTextStream> stream;
    if (listing) stream.reset(CreateTextStreamByRole(1, CRefString(listingPath.c_str()), 't', 0));
    CRefString error;
    int32_t line = 0;
    return CompileRuleText(Bytes(text), 12, listing ? 1 : 0, error, line, stream.get());
  };
  for (auto _ : state) {
    for (const std::string& text : base) {
      const CBlockDyn image = compile(text);
      benchmark::DoNotOptimize(image.GetData());
    }
  }
  int64_t imageBytes = 0;
  for (const std::string& text : base) {
    const CBlockDyn image = compile(text);
    CObjectCode code;
    if (image.GetLength() == 0 || !code.ReadImage(image) || !Disassemble(code).complete) std::abort();
    imageBytes += image.GetLength();
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRuleSets * kLinesPerSet,
                                                 benchmark::Counter::kIsRate);
  state.counters["image_bytes"] = static_cast<double>(imageBytes);
}

void BM_CompileRuleBase(benchmark::State& state) { CompileBase(state, false); }
BENCHMARK(BM_CompileRuleBase)->Unit(benchmark::kMillisecond);

void BM_CompileRuleBaseWithListing(benchmark::State& state) { CompileBase(state, true); }
BENCHMARK(BM_CompileRuleBaseWithListing)->Unit(benchmark::kMillisecond);

// One procedure of n one-test rules, plain (arg 1 = 0) or with a listing.
void BM_GeneratorCodeSize(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  const bool listing = state.range(1) != 0;
  std::string text;
  for (int i = 0; i < rules; ++i) text += "<Word == " + std::to_string(i % 97) + "> ==> <1>;\n";
  CScratchDir scratch;
  const std::string listingPath = scratch.FilePathText("listing.txt");
  uint32_t imageBytes = 0;
  for (auto _ : state) {
    std::unique_ptr<CTextStream> stream;
    if (listing) stream.reset(CreateTextStreamByRole(1, CRefString(listingPath.c_str()), 't', 0));
    CRefString error;
    int32_t line = 0;
    const CBlockDyn image = CompileRuleText(Bytes(text), 12, listing ? 1 : 0, error, line, stream.get());
    imageBytes = image.GetLength();
  }
  // 0 when the code passed 32,000 bytes.
  state.counters["image_bytes"] = imageBytes;
  state.counters["rules"] = rules;
}
BENCHMARK(BM_GeneratorCodeSize)
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Resolving n branches to n distinct labels (the code holds at most
// 10,666 three-byte branches): the hash the generator uses.
void BM_ResolveBranches(benchmark::State& state) {
  const uint32_t branches = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CCompiledCodeBuffer buffer;
    for (uint32_t i = 0; i < branches; ++i) buffer.EmitBranch(kOpJump, MakeLabel("Label_", branches - 1 - i));
    for (uint32_t i = 0; i < branches; ++i) buffer.DefineLabel(MakeLabel("Label_", i));
    state.ResumeTiming();
    buffer.ResolveBranches();
    if (buffer.GetStatus() != 0) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * branches);
}
BENCHMARK(BM_ResolveBranches)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same resolution by a search of the definitions from their start for
// every branch, for comparison.
void BM_ResolveBranchesByLinearSearch(benchmark::State& state) {
  const uint32_t branches = static_cast<uint32_t>(state.range(0));
  std::vector<CRefString> definitions;
  std::vector<CRefString> uses;
  for (uint32_t i = 0; i < branches; ++i) {
    definitions.push_back(MakeLabel("Label_", i));
    uses.push_back(MakeLabel("Label_", branches - 1 - i));
  }
  for (auto _ : state) {
    uint64_t sum = 0;
    for (const CRefString& use : uses) {
      for (uint32_t d = 0; d < definitions.size(); ++d) {
        if (definitions[d] == use) {
          sum += d;
          break;
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * branches);
}
BENCHMARK(BM_ResolveBranchesByLinearSearch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace compiler_bench
