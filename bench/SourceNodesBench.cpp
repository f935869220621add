// Building the source side of sentences (CInputSentence::BuildSourceNodes:
// analysis of every word, the nodes, the token map and the word links)
// against the word analyses alone (CSourceWordAnalyser::AnalyseToken over
// the same words), in words per second. The tree and the links should add
// little on top of the analysis: the aim is within 1.2 times its time.
//
// The chain holds one English flat main dictionary of the installation's
// word list (data/morphology/english/words.txt) with the companion index of
// every form its tables generate, written into a scratch directory once per
// process. The sentences come from one fixed seed: 8 to 15 tokens of
// headwords and their forms, one word in ten unknown, a capital first
// word, commas, and a final period or question mark; one session context
// is carried from sentence to sentence as the engine carries it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BenchEntries.h"
#include "EnglishDictionarySetup.h"
#include "analysis/analyser/WordAnalyser.h"
#include "analysis/sentence/InputSentence.h"
#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "morphology/FormPlaceholders.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/SecondaryIndexCodec.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "support/LanguageTables.h"

namespace source_nodes_bench {

using namespace english_dictionary_setup;

constexpr size_t kSentences = 2000;

std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

// Sentences of the known words, a tenth of them unknown.
std::vector<CSharedWordList> MakeSentences(std::mt19937& random,
                                           const std::vector<std::string>& known) {
  static const char kLetters[] = "bcdfgklmnprstvzaeiou";
  std::vector<CSharedWordList> sentences;
  for (size_t s = 0; s < kSentences; ++s) {
    CSharedWordList list;
    const size_t length = 8 + random() % 8;
    for (size_t w = 0; w < length; ++w) {
      std::string word;
      if (random() % 10 == 0) {
        for (int i = 0; i < 7; ++i) word += kLetters[random() % (sizeof(kLetters) - 1)];
      } else {
        word = known[random() % known.size()];
      }
      if (w == 0) word = Capitalised(word);
      list.AppendPair(CRefString(word.c_str()), CRefString());
      if (w + 1 < length && random() % 6 == 0) list.AppendPair(",", CRefString());
    }
    list.AppendPair(random() % 4 == 0 ? "?" : ".", CRefString());
    sentences.push_back(list);
  }
  return sentences;
}

class CSentenceWorld {
 public:
  CSentenceWorld() : directory_(BenchScratchDirectory("wb-sourcenodesbench-")) {
    if (directory_.empty() || !InstallEnglishTables(directory_)) return;
    provider_.SetDirectory(directory_);
    std::set<std::string> seen;
    const std::vector<SHeadword> words = ReadInstallationHeadwords(seen);
    const std::string base = directory_ + "/ENGEN";
    const CInflectorRef inflector(&provider_, nullptr, kLanguageEnglish);
    std::vector<std::string> known;
    if (inflector.GetStatus() != 0 || !WriteMainDictionary(words, base) ||
        !WriteFormIndex(inflector, words, base, [&](const std::string& surface) {
          if (surface.find_first_of("' ") == std::string::npos) known.push_back(surface);
        })) {
      return;
    }
    for (const SHeadword& word : words) known.push_back(word.text);
    chain_ = std::make_unique<CDictionaryChain>(kLanguageEnglish, kLanguageGerman);
    std::unique_ptr<CDictionaryTable> main =
        std::make_unique<CDict700Table>(kLanguageEnglish, kLanguageGerman, base.c_str());
    if (main->TakeStatus() != 0 || !chain_->AddMember(main, base.c_str(), 0)) return;
    analyser_ = CWordAnalyserRef(CSourceWordAnalyser::Make(&provider_, kLanguageEnglish,
                                                           kLanguageGerman, chain_.get(), nullptr));
    if (Analyser() == nullptr || Analyser()->GetStatus() != 0) return;
    std::mt19937 random(20261215u);
    sentences_ = MakeSentences(random, known);
    for (const CSharedWordList& sentence : sentences_) {
      for (uint32_t i = 0; i < sentence.GetCount(); ++i) {
        if (ClassifyToken(sentence.GetText(i)) == kTokenClassWord) ++wordCount_;
      }
    }
    ready_ = chain_->HasSecondaryIndex();
  }
  ~CSentenceWorld() {
    analyser_.Release();
    chain_.reset();
    RemoveBenchScratchDirectory(directory_);
  }
  CSentenceWorld(const CSentenceWorld&) = delete;
  CSentenceWorld& operator=(const CSentenceWorld&) = delete;

  bool IsReady() const { return ready_; }
  const CWordAnalyserRef& GetAnalyserRef() const { return analyser_; }
  CSourceWordAnalyser* Analyser() const {
    return static_cast<CSourceWordAnalyser*>(analyser_.GetAnalyser());
  }
  const std::vector<CSharedWordList>& Sentences() const { return sentences_; }
  uint64_t WordCount() const { return wordCount_; }

 private:
  std::string directory_;
  CDirectoryProvider provider_;
  std::unique_ptr<CDictionaryChain> chain_;
  CWordAnalyserRef analyser_;
  std::vector<CSharedWordList> sentences_;
  uint64_t wordCount_ = 0;
  bool ready_ = false;
};

CSentenceWorld& World() {
  static CSentenceWorld world;
  return world;
}

void Report(benchmark::State& state, uint64_t words) {
  if (World().Analyser()->GetStatus() != 0) state.SkipWithError("an analysis failed");
  state.counters["words_per_second"] =
      benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
}

// The analyses alone: every word token of every sentence, the first of each
// sentence as a sentence-initial one, with a phrase record list, as the
// sentence asks them.
void BM_AnalyseTokenAlone(benchmark::State& state) {
  if (!World().IsReady()) {
    state.SkipWithError("the dictionary or the tables could not be made");
    return;
  }
  CSourceWordAnalyser& analyser = *World().Analyser();
  uint64_t words = 0;
  for (auto _ : state) {
    analyser.ClearWordCache();
    for (const CSharedWordList& sentence : World().Sentences()) {
      CAttributeRecordListRef records;
      uint8_t first = 1;
      for (uint32_t i = 0; i < sentence.GetCount(); ++i) {
        if (ClassifyToken(sentence.GetText(i)) != kTokenClassWord) continue;
        const CTransWordArray pieces = analyser.AnalyseToken(sentence.GetText(i), first, &records);
        benchmark::DoNotOptimize(pieces.GetCount());
        first = 0;
      }
    }
    words += World().WordCount();
  }
  Report(state, words);
}
BENCHMARK(BM_AnalyseTokenAlone)->Unit(benchmark::kMillisecond);

// The whole step: one sentence object per sentence, the session's context
// carried on.
void BM_BuildSourceNodes(benchmark::State& state) {
  if (!World().IsReady()) {
    state.SkipWithError("the dictionary or the tables could not be made");
    return;
  }
  uint64_t words = 0;
  uint64_t nodes = 0;
  CSentenceContextRef context;
  for (auto _ : state) {
    World().Analyser()->ClearWordCache();
    for (const CSharedWordList& sentence : World().Sentences()) {
      CInputSentenceRef ref(kLanguageEnglish, kLanguageGerman, World().GetAnalyserRef(), context);
      if (ref.GetStatus() != 0) {
        state.SkipWithError("a sentence could not be made");
        return;
      }
      ref.Get()->BuildSourceNodes(sentence);
      nodes += ref.Get()->GetEntryNodes().GetCount();
    }
    words += World().WordCount();
  }
  benchmark::DoNotOptimize(nodes);
  Report(state, words);
}
BENCHMARK(BM_BuildSourceNodes)->Unit(benchmark::kMillisecond);

}  // namespace source_nodes_bench
