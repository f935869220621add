// The rule compiler's stored form and condition algebra: building and
// reading a 30 KB procedure image with 1,000 constants, disassembling it,
// and how fast a conjunction or negation past the 32,000-set ceiling is
// refused.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "compiler/conditions/Condition.h"
#include "compiler/image/Disassembler.h"
#include "compiler/image/ObjectCode.h"
#include "compiler/image/OpcodeTable.h"

namespace {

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

}  // namespace

namespace {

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

}  // namespace
