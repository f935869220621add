// The translation pass on the engine's own driver, over a small English to
// Spanish installation with a rule base compiled by the real compiler.
//
// BM_PassSentence runs one sentence through the driver with an empty
// "main"; BM_PassAnalysisAndAssembly does only what the pass calls on
// either side of the rules (the source analysis of the sentence and the
// output assembly). The difference is the pass's own cost per sentence:
// the interpreter, the option globals, finding "main", the releases (the
// aim is under 10 microseconds); BM_PassOwnCost takes both in turn in one
// loop and reports the difference itself. BM_PassSentenceWithRules runs the same
// sentences through a small real "main" (links, agreement, inflection).
//
// BM_RunawaySentence translates a three-sentence text whose middle
// sentence makes "main" loop until the interpreter's budget stops it: the
// time of the whole text, the runaway included (the aim is under half a
// second), with the sentence after it still translated.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "analysis/sentence/InputSentence.h"
#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "compiler/driver/RuleTextCompilerService.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "engine/sessions/EngineSession.h"
#include "generation/OutputAssembly.h"
#include "model/grammar/LanguageTable.h"
#include "storage/rules/CtreeRuleBase.h"
#include "support/EngineInstallation.h"
#include "support/RefStringText.h"

namespace translation_pass_bench {

struct SRuleSet {
  const char* name;
  int32_t kind;
  const char* text;
};

constexpr int32_t kProcedure = 10;
constexpr int32_t kDepthTraverse = 12;
constexpr int32_t kRightReduce = 13;

const SRuleSet kEmptyMain[] = {{"main", kProcedure, ""}};

const SRuleSet kSmallMain[] = {
    {"main", kProcedure, "Links();\nInflect();\n"},
    {"Links", kDepthTraverse,
     "<IsAttr Article> <HasAttr Noun> ==> <1 Target.AgreeWith = Node(2)> <2 SetAttr Noun>;\n"
     "<IsAttr Noun> <HasAttr Verb> ==> <1> <2 SetAttr Verb Target.VerbSubject = Node(1) "
     "Target.Tense = TNS_Present>;\n"},
    {"Inflect", kDepthTraverse,
     "<NodeType WordNode> ==> <1 Target.Disambiguate>;\n"
     "<Target.IsAttr Noun+Feminine> ==> <1 Target.Gender = GEN_Feminine>;\n"
     "<Target.IsAttr Noun+Masculine> ==> <1 Target.Gender = GEN_Masculine>;\n"
     "<IsAttr Verb> ==> <1 InflectVerb()>;\n"
     "<!IsAttr Verb && NodeType WordNode> ==> <1 InflectWord()>;\n"},
};

// A reduction that never ends on a sentence with a pronoun: its rule
// changes nothing the rule tests, so the reduction tries it again on the
// same word until the interpreter's budget stops the run.
const SRuleSet kRunawayMain[] = {
    {"main", kProcedure, "Grow();\nLinks();\nInflect();\n"},
    {"Grow", kRightReduce, "<IsAttr PPro> ==> <1 Target.Gender = GEN_Feminine>;\n"},
    kSmallMain[1],
    kSmallMain[2],
};

// An engine on a small English-Spanish installation whose general rule
// base holds the given rule sets, with session 0 set to English to
// Spanish and its source chain prepared.
class CPassSetup {
 public:
  template <size_t N>
  explicit CPassSetup(const SRuleSet (&ruleSets)[N])
      : installation_(SEngineInstallationOptions()
                          .Pairs({"ES"})
                          .Entries("ES", {"the\tArt.\tel\t+Definite\t\t\t2",
                                          "it\tPPro\t\xC3\xA9l\t+Third\t\t\t5",
                                          "be\tVerb\tser\t+Auxiliary\t\t\t32"})
                          .Entries("SE", {"el\tArt.\tthe\t+Definite\t\t\t1",
                                          "ser\tVerb\tbe\t+Auxiliary\t\t\t62"})) {
    if (!installation_.IsValid() || !installation_.MakeCurrent()) return;
    SetEngineProgramPath(installation_.FileName("engine"));
    if (!WriteRuleBase(ruleSets, N)) return;
    engine_ = std::make_unique<CTranslationEngine>();
    engine_->Initialize(CWideString());
    session_ = engine_->OpenSession();
    engine_->SetSessionDirection(session_,
                                 engine_->FindDirection(LanguageIdToLangId(kLanguageEnglish),
                                                        LanguageIdToLangId(kLanguageSpanish)));
    // The first text prepares the source chain and the analysers.
    (void)engine_->TranslateText(session_, CRefString("The dog is big.").ToWide());
    (void)engine_->TakeSessionStatus(session_);
    driver_ = CEngineInternals::GetSession(*engine_, session_)->direction.GetDriver();
  }
  ~CPassSetup() {
    engine_.reset();
    SetEngineProgramPath(CRefString());
    TheTextTable().Close();
    ReleaseFileLayer();
  }
  CPassSetup(const CPassSetup&) = delete;
  CPassSetup& operator=(const CPassSetup&) = delete;

  // Null when the installation, the rule base or the engine failed.
  CRuleRunDriver* Driver() const {
    return driver_ != nullptr && driver_->GetRuleBase() != nullptr ? driver_ : nullptr;
  }
  CTranslationEngine& Engine() const { return *engine_; }
  int32_t Session() const { return session_; }
  const COptionValueSource& Options() const {
    return CEngineInternals::GetSession(*engine_, session_)->options;
  }

 private:
  bool WriteRuleBase(const SRuleSet* ruleSets, size_t count) {
    // The rule language names parts of speech as the text table does.
    if (!TheTextTable().Load(installation_.FileName("VXWIN.MNU"))) return false;
    CRuleTextCompilerService compiler;
    CCtreeRuleBase general(installation_.FileName("ESGEN"), kLanguageEnglish, kLanguageSpanish,
                           &compiler);
    bool written = general.AddRuleGroup("sentence", "") == 0;
    for (size_t i = 0; written && i < count; ++i) {
      written = general.WriteRuleSet("sentence", ruleSets[i].name, ruleSets[i].text,
                                     ruleSets[i].kind) == 0 &&
                general.CompileRuleSet(ruleSets[i].name, false) == 0;
    }
    written = written && general.SetModifiable(false) == 0;
    TheTextTable().Close();
    return written;
  }

  CEngineInstallation installation_;
  std::unique_ptr<CTranslationEngine> engine_;
  int32_t session_ = -1;
  CRuleRunDriver* driver_ = nullptr;
};

// A sentence of `count` words ending in a period, from the installed words.
CSharedWordList Sentence(int64_t count) {
  static constexpr const char* kCycle[] = {"the", "dog", "is", "big", "the", "house"};
  CSharedWordList words;
  words.SetDefaultInfo(CRefString());
  for (int64_t i = 0; i + 1 < count; ++i) {
    (void)words.AppendPair(kCycle[i % 6], i == 0 ? "" : " ");
  }
  (void)words.AppendPair(".", "");
  return words;
}

template <size_t N>
void RunPass(benchmark::State& state, const SRuleSet (&ruleSets)[N]) {
  const CPassSetup setup(ruleSets);
  CRuleRunDriver* const driver = setup.Driver();
  if (driver == nullptr) {
    state.SkipWithError("installation");
    return;
  }
  const CSharedWordList words = Sentence(state.range(0));
  uint64_t outputWords = 0;
  for (auto _ : state) {
    CSharedWordList input = words;
    CSharedWordList output;
    CSentenceContextRef wordMap;
    driver->RunSentence(nullptr, input, output, wordMap, CObjectRef(), setup.Options(), nullptr,
                        nullptr);
    outputWords = output.GetCount();
    benchmark::DoNotOptimize(outputWords);
  }
  if (driver->TakeStatus() != 0 || outputWords == 0) state.SkipWithError("the pass failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["output_words"] = static_cast<double>(outputWords);
}

void BM_PassSentence(benchmark::State& state) { RunPass(state, kEmptyMain); }
BENCHMARK(BM_PassSentence)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_PassSentenceWithRules(benchmark::State& state) { RunPass(state, kSmallMain); }
BENCHMARK(BM_PassSentenceWithRules)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// The source analysis and the output assembly of a sentence, as the pass
// calls them; the number of output words.
uint32_t AnalyseAndAssemble(const CRuleRunDriver& driver, const CSharedWordList& words) {
  CSharedWordList output;
  CSentenceContextRef wordMap;
  CInputSentenceRef sentence(driver.GetSourceLanguage(), driver.GetTargetLanguage(),
                             driver.GetSourceLanguageData(), wordMap);
  sentence.Get()->BuildSourceNodes(words);
  AssembleOutput(*sentence.Get(), output);
  return output.GetCount();
}

void BM_PassAnalysisAndAssembly(benchmark::State& state) {
  const CPassSetup setup(kEmptyMain);
  CRuleRunDriver* const driver = setup.Driver();
  if (driver == nullptr) {
    state.SkipWithError("installation");
    return;
  }
  const CSharedWordList words = Sentence(state.range(0));
  uint64_t outputWords = 0;
  for (auto _ : state) {
    outputWords = AnalyseAndAssemble(*driver, words);
    benchmark::DoNotOptimize(outputWords);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["output_words"] = static_cast<double>(outputWords);
}
BENCHMARK(BM_PassAnalysisAndAssembly)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// The pass with an empty "main" and its analysis and assembly alone, taken
// in turn in every iteration, so that a busy machine slows both alike; the
// counter own_us is the mean difference, the pass's own cost per sentence.
void BM_PassOwnCost(benchmark::State& state) {
  const CPassSetup setup(kEmptyMain);
  CRuleRunDriver* const driver = setup.Driver();
  if (driver == nullptr) {
    state.SkipWithError("installation");
    return;
  }
  const CSharedWordList words = Sentence(state.range(0));
  using Clock = std::chrono::steady_clock;
  Clock::duration pass{};
  Clock::duration parts{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(AnalyseAndAssemble(*driver, words));
    const Clock::time_point middle = Clock::now();
    CSharedWordList input = words;
    CSharedWordList output;
    CSentenceContextRef wordMap;
    driver->RunSentence(nullptr, input, output, wordMap, CObjectRef(), setup.Options(), nullptr,
                        nullptr);
    benchmark::DoNotOptimize(output.GetCount());
    const Clock::time_point end = Clock::now();
    parts += middle - start;
    pass += end - middle;
  }
  if (driver->TakeStatus() != 0) state.SkipWithError("the pass failed");
  const double iterations = static_cast<double>(state.iterations());
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / iterations;
  };
  state.counters["pass_us"] = micros(pass);
  state.counters["parts_us"] = micros(parts);
  state.counters["own_us"] = micros(pass) - micros(parts);
}
BENCHMARK(BM_PassOwnCost)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_RunawaySentence(benchmark::State& state) {
  const CPassSetup setup(kRunawayMain);
  if (setup.Driver() == nullptr) {
    state.SkipWithError("installation");
    return;
  }
  const CWideString text = CRefString("The dog is big. It is big. The house is big.").ToWide();
  std::string translated;
  int32_t status = 0;
  for (auto _ : state) {
    translated = Text(CRefString::FromWide(setup.Engine().TranslateText(setup.Session(), text)));
    status = setup.Engine().TakeSessionStatus(setup.Session());
  }
  // The runaway sentence fails alone: status 11, the last one translated.
  if (status != 11 || translated.find("casa") == std::string::npos) {
    state.SkipWithError(("the runaway was not contained: " + translated).c_str());
  }
}
BENCHMARK(BM_RunawaySentence)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace translation_pass_bench
