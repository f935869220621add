// The rule compiler's front end over a generated 100,000-line rule text:
// the scanner alone (bytes and tokens per second), and scanning with
// parsing, the grammar actions left out (lines per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "compiler/syntax/RuleParser.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/RuleText.h"
#include "model/rules/RuleSymbolTable.h"

namespace rule_syntax_bench {

constexpr int kLines = 100000;

// A traversal procedure of two-line rules: conditions with keywords,
// numbers, strings and names, descents, actions and comments.
const std::string& RuleText() {
  static const std::string text = [] {
    std::string out = "DepthTraverse Generated()\n    {\n";
    int lines = 2;
    for (int i = 0; lines < kLines - 2; ++i) {
      const std::string n = std::to_string(i % 97);
      out += "<Word == \"w" + n + "\" && Tense == TNS_Present || !(IsQuestion == " + n +
             ")> / <NodeType NounPhrase> [CurNode.Parent.1. HasAttr NonGrammatical] \\ // rule " + n + "\n";
      out += "    ==> <1 Tense = TNS_PastTense Mood = Node(2).Mood> [2 SetPrimary(1)] ;  /* ok */\n";
      lines += 2;
    }
    out += "}\n";
    return out;
  }();
  return text;
}

// The rule text as the scanner reads it, made once: each pass shares it
// (the scanner only reads), so no pass pays for an 11 MB copy.
const CRefString& RuleSource() {
  static const CRefString source = [] {
    const std::string& text = RuleText();
    return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
  }();
  return source;
}

void StartScan() {
  SetRuleSourceText(RuleSource());
  ResetRuleScanner();
}

void BM_ScanRuleText(benchmark::State& state) {
  CRuleSymbolTable::RegisterKeywords();
  (void)RuleSource();
  int64_t tokens = 0;
  for (auto _ : state) {
    const CRuleSymbolScope scope;
    StartScan();
    while (ScanRuleToken() != 0) ++tokens;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(RuleSource().GetLength()));
  state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
  SetRuleSourceText(CRefString());
}
BENCHMARK(BM_ScanRuleText)->Unit(benchmark::kMillisecond);

void BM_ScanAndParseRuleText(benchmark::State& state) {
  CRuleSymbolTable::RegisterKeywords();
  (void)RuleSource();
  for (auto _ : state) {
    const CRuleSymbolScope scope;
    StartScan();
    if (ParseRuleSource() != 0) state.SkipWithError("the generated text does not parse");
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLines,
                                                 benchmark::Counter::kIsRate);
  SetRuleSourceText(CRefString());
}
BENCHMARK(BM_ScanAndParseRuleText)->Unit(benchmark::kMillisecond);

}  // namespace rule_syntax_bench
