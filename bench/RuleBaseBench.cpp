// The keyed-file rule base on the interpreter's path and the editors' walks:
// GetCompiledBody by name (one name again and again, and a walk over every
// name), IsCompiled and the merged group walk over a chain of two members
// of 5,000 rule sets each. The bodies come from a compiler that spells its
// input, so the figures are the store's, not the rule compiler's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchEntries.h"
#include "storage/rules/CtreeRuleBase.h"
#include "storage/rules/RuleBaseChain.h"

namespace rule_base_bench {

constexpr int kRuleSetsPerMember = 5000;
constexpr int kGroups = 50;

class CSpellingCompiler : public CRuleTextCompiler {
 public:
  CBlockDyn Compile(const CRefString& text, int32_t, bool, CRefString& errorText,
                    int32_t& errorLine) override {
    errorText.SetNull();
    errorLine = 0;
    return CBlockDyn::FromBytes(text.GetText(), text.GetLength());
  }
};

std::string RuleName(int member, int i) {
  return "rule" + std::to_string(member) + "_" + std::to_string(100000 + i);
}

// Two member rule bases, filled and compiled once, in a scratch directory
// removed when the program ends.
class CBenchRuleBases {
 public:
  CBenchRuleBases() {
    directory_ = BenchScratchDirectory("wb-rbbench-");
    if (directory_.empty()) return;
    chain_ = std::make_unique<CRuleBaseChain>(0, 1);
    for (int member = 0; member < 2; ++member) {
      const std::string name = directory_ + "/RB" + std::to_string(member);
      auto base = std::make_unique<CCtreeRuleBase>(name.c_str(), 0, 1, &compiler_);
      for (int g = 0; g < kGroups; ++g) {
        (void)base->AddRuleGroup(("group" + std::to_string(member + 2 * g)).c_str(), "");
      }
      const std::string text(200, 'x');
      for (int i = 0; i < kRuleSetsPerMember; ++i) {
        const std::string rule = RuleName(member, i);
        const std::string group = "group" + std::to_string(member + 2 * (i % kGroups));
        (void)base->WriteRuleSet(group.c_str(), rule.c_str(), text.c_str(), 10);
        (void)base->CompileRuleSet(rule.c_str(), false);
      }
      if (base->TakeStatus() != 0) return;
      (void)chain_->AddMember(base.release());
    }
    ready_ = true;
  }
  ~CBenchRuleBases() {
    chain_.reset();
    if (!directory_.empty()) RemoveBenchScratchDirectory(directory_);
  }

  bool IsReady() const { return ready_; }
  CRuleBaseChain& Chain() { return *chain_; }
  CRuleBase& First() { return *chain_->GetMember(0); }

 private:
  std::string directory_;
  CSpellingCompiler compiler_;
  std::unique_ptr<CRuleBaseChain> chain_;
  bool ready_ = false;
};

CBenchRuleBases* RuleBases(benchmark::State& state) {
  static CBenchRuleBases bases;
  if (!bases.IsReady()) state.SkipWithError("the rule bases could not be built");
  return bases.IsReady() ? &bases : nullptr;
}

void BM_RuleBaseCompiledBodyHot(benchmark::State& state) {
  CBenchRuleBases* bases = RuleBases(state);
  if (bases == nullptr) return;
  const CRefString name = RuleName(0, 1234).c_str();
  for (auto _ : state) benchmark::DoNotOptimize(bases->First().GetCompiledBody(name));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuleBaseCompiledBodyHot);

void BM_RuleBaseCompiledBodyEveryName(benchmark::State& state) {
  CBenchRuleBases* bases = RuleBases(state);
  if (bases == nullptr) return;
  std::vector<CRefString> names;
  for (int i = 0; i < kRuleSetsPerMember; ++i)
    names.push_back(RuleName(0, (i * 7919) % kRuleSetsPerMember).c_str());
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bases->First().GetCompiledBody(names[next]));
    next = next + 1 == names.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuleBaseCompiledBodyEveryName);

void BM_RuleBaseChainIsCompiled(benchmark::State& state) {
  CBenchRuleBases* bases = RuleBases(state);
  if (bases == nullptr) return;
  for (auto _ : state) benchmark::DoNotOptimize(bases->Chain().IsCompiled());
  state.SetItemsProcessed(state.iterations() * 2 * kRuleSetsPerMember);
}
BENCHMARK(BM_RuleBaseChainIsCompiled)->Unit(benchmark::kMillisecond);

void BM_RuleBaseChainGroupWalk(benchmark::State& state) {
  CBenchRuleBases* bases = RuleBases(state);
  if (bases == nullptr) return;
  int64_t visited = 0;
  for (auto _ : state) {
    for (CRefString group = bases->Chain().GetFirstRuleGroup(); !group.IsEmpty();
         group = bases->Chain().GetNextRuleGroup(group)) {
      ++visited;
    }
  }
  state.SetItemsProcessed(visited);
}
BENCHMARK(BM_RuleBaseChainGroupWalk);

}  // namespace rule_base_bench

namespace rule_base_bench {

// The rule sets of one group through the chain: each member holds 100 of
// them, and the member that does not hold the name asked after walks its
// own group from the start.
void BM_RuleBaseChainRuleSetsOfGroup(benchmark::State& state) {
  CBenchRuleBases* bases = RuleBases(state);
  if (bases == nullptr) return;
  int64_t visited = 0;
  const CRefString group = "group0";
  for (auto _ : state) {
    for (CRefString name = bases->Chain().GetFirstRuleSetOfGroup(group); !name.IsEmpty();
         name = bases->Chain().GetNextRuleSetOfGroup(group, name)) {
      ++visited;
    }
  }
  state.SetItemsProcessed(visited);
}
BENCHMARK(BM_RuleBaseChainRuleSetsOfGroup)->Unit(benchmark::kMillisecond);

}  // namespace rule_base_bench
