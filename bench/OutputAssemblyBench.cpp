// Output assembly with joining and the surface rules: 10,000 translated
// sentences of 20 words each, in Italian (198 rules, the largest table) and
// English (8 rules), each with the word links of its 20 source words.
// Counters: output words per second, and how often per sentence the
// surface rules collected the word-class context (once, plus once per
// change they made).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "generation/OutputAssembly.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseTree.h"
#include "model/tree/WordNode.h"

namespace output_assembly_bench {

constexpr int kSentences = 10000;
constexpr int kWordsPerSentence = 20;

// Words whose neighbours set rules off now and then, among plain ones.
const char* const kItalianWords[] = {"di", "il", "libro", "lo", "amico", "il", "studente", "e",
                                     "essere", "la", "casa", "una", "amica", "su", "i", "tavolo",
                                     "molto", "bello", "quello", "uomo", "con", "ci", "mi", "ne"};
const char* const kEnglishWords[] = {"the", "cat", "saw", "a", "apple", "and", "a", "hour", "in",
                                     "house", "to", "go", "can", "not", "a", "European", "other",
                                     "day", "very", "big"};

CObjectRef MakeSentence(std::mt19937& random, const char* const* words, size_t wordCount,
                        int32_t language) {
  const CObjectRef root = MakeParseTree();
  root.AppendChild(MakeMarkerNode(1));
  CObjectPath target;
  target.side = kPathSideTarget;
  for (int i = 0; i < kWordsPerSentence; ++i) {
    const char* text = words[random() % wordCount];
    CTransWord word;
    word.SetSinglePair(text, kPosNoun, 0, text, kLanguageGerman, language);
    word.SetSlotValue(target, kSlotTargetWord, CTaggedValue(CRefString(text)));
    const CObjectRef node = MakeWordNode(word);
    node.SetSlotValueAt(CObjectPath(), 45, CTaggedValue(i + 1));
    root.AppendChild(node);
  }
  root.AppendChild(MakeMarkerNode(0));
  root.SetGlobalVariable(1, CTaggedValue(CRefString(".")));
  root.SetGlobalVariable(2, CTaggedValue(1008));
  return root;
}

void AssembleSentences(benchmark::State& state, int32_t language, const char* const* words,
                       size_t wordCount) {
  std::mt19937 random(43);
  std::vector<CObjectRef> sentences;
  sentences.reserve(kSentences);
  for (int i = 0; i < kSentences; ++i) {
    sentences.push_back(MakeSentence(random, words, wordCount, language));
  }
  CSentenceContextRef links;
  for (uint32_t i = 0; i < kWordsPerSentence; ++i) links.SetWordLink(i, CWordLinkRef());

  int64_t outputWords = 0;
  int64_t collections = 0;
  int64_t assembled = 0;
  for (auto _ : state) {
    for (const CObjectRef& root : sentences) {
      CSentenceContextRef context = links;
      SOutputAssemblyInput input;
      input.root = root;
      input.targetLanguage = language;
      input.context = &context;
      CSharedWordList result;
      CTokenSourceMap map;
      SOutputAssemblyStats stats;
      AssembleOutput(input, result, map, &stats);
      outputWords += result.GetCount();
      collections += stats.classCollections;
      ++assembled;
      benchmark::DoNotOptimize(result.GetBody());
    }
  }
  state.counters["output_words"] =
      benchmark::Counter(static_cast<double>(outputWords), benchmark::Counter::kIsRate);
  state.counters["collections_per_sentence"] =
      static_cast<double>(collections) / static_cast<double>(assembled == 0 ? 1 : assembled);
}

void BM_AssembleOutputItalian(benchmark::State& state) {
  AssembleSentences(state, kLanguageItalian, kItalianWords, std::size(kItalianWords));
}
void BM_AssembleOutputEnglish(benchmark::State& state) {
  AssembleSentences(state, kLanguageEnglish, kEnglishWords, std::size(kEnglishWords));
}

// The same Italian sentences for a language without a table: the walk,
// the links, joining and the punctuation rules alone.
void BM_AssembleOutputPunctuationOnly(benchmark::State& state) {
  AssembleSentences(state, kLanguageNone, kItalianWords, std::size(kItalianWords));
}

BENCHMARK(BM_AssembleOutputPunctuationOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleOutputItalian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleOutputEnglish)->Unit(benchmark::kMillisecond);

}  // namespace output_assembly_bench
