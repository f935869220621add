// Text translation's own costs, apart from the rules: joining translated
// words into text (1,000 to 1,000,000 tokens of one sentence, with a word
// map whose links mark every tenth word unfound; the aim is at least 10
// million tokens a second, linear in the length), the language guess on
// texts of 10 KB to 1 MB (bounded by its 256 segments: flat in the length),
// and the memory of translating a text sentence by sentence through a
// driver that copies its input (the growth of the peak resident set per
// byte of text, which stays flat from 1 to 100 copies of the text when
// nothing is kept per sentence).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "model/sentence/TokenSourceMap.h"
#include "model/sentence/WordLink.h"
#include "support/EmptyRuleBase.h"
#include "support/EngineInstallation.h"

namespace text_translation_bench {

constexpr const char* kOutputCycle[] = {"el", "gato", ",", "(", "negro", ")", "come", "."};

CSharedWordList OutputWords(uint32_t count) {
  CSharedWordList words;
  for (uint32_t i = 0; i < count; ++i) (void)words.AppendPair(kOutputCycle[i % 8], "");
  return words;
}

CSentenceContextRef WordMapFor(const CSharedWordList& words) {
  CSentenceContextRef map;
  CTokenSourceMap target;
  (void)target.Build(words);
  map.SetTargetTokenMap(target);
  // The last link first: the block grows to its full size once.
  for (uint32_t n = words.GetCount(); n-- > 0;) {
    const uint32_t i = n;
    CWordLinkRef link;
    link.SetSourcePosition(static_cast<int32_t>(i));
    link.SetTargetPosition(static_cast<int32_t>(i));
    link.SetFlag2(i % 10 == 0);
    map.SetWordLink(i, link);
  }
  return map;
}

void BM_JoinTranslatedWords(benchmark::State& state) {
  const auto count = static_cast<uint32_t>(state.range(0));
  const CSharedWordList words = OutputWords(count);
  const CSentenceContextRef map = WordMapFor(words);
  uint64_t length = 0;
  for (auto _ : state) {
    const CRefString text = CTranslationEngine::JoinTranslatedWords(words, map, "[", "]", true);
    length = text.GetLength();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
  state.counters["text_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_JoinTranslatedWords)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// Copies its input to its output, as an identity translation.
class CCopyDriver : public CRuleRunDriver {
 public:
  CCopyDriver(CCompiledProcedureCache& compiled, CSecondProcedureCache& second)
      : CRuleRunDriver("copy.VPR", 1000, 1001, compiled, second,
                       std::make_unique<CEmptyRuleBase>()) {}
  void RunSentence(CEngineSession*, CSharedWordList& input, CSharedWordList& output,
                   CSentenceContextRef&, const CObjectRef&, const COptionValueSource&,
                   ProgressCallback, void*) override {
    for (uint32_t i = 0; i < input.GetCount(); ++i) {
      (void)output.AppendPair(input.GetText(i), input.GetInfo(i));
    }
  }
  void RunSentenceStepwise(CEngineSession*, CSharedWordList&, CSharedWordList&,
                           CSentenceContextRef&, const CObjectRef&, CRuleInterpreterHandle&,
                           const COptionValueSource&) override {}
};

// An engine on a small English-Spanish installation, its session 0 set to
// English to Spanish with the copying driver.
class CEngineOnInstallation {
 public:
  CEngineOnInstallation() : installation_(SEngineInstallationOptions().Pairs({"ES"}).Tiny()) {
    if (!installation_.IsValid() || !installation_.MakeCurrent()) return;
    SetEngineProgramPath(installation_.FileName("engine"));
    engine_ = std::make_unique<CTranslationEngine>();
    engine_->Initialize(CWideString());
    session_ = engine_->OpenSession();
    engine_->SetSessionDirection(session_, engine_->FindDirection(9, 10));
    CEngineSession& record = *CEngineInternals::GetSession(*engine_, session_);
    record.direction = CDirectionSettings(
        record.direction.GetSourceAnalyser(), record.direction.GetTargetAnalyser(),
        &record.direction.GetSourceAbbreviations(), &record.direction.GetTargetAbbreviations(),
        &driver_, record.direction.GetOptionSet());
  }
  ~CEngineOnInstallation() {
    engine_.reset();
    SetEngineProgramPath(CRefString());
    TheTextTable().Close();
    ReleaseFileLayer();
  }
  CEngineOnInstallation(const CEngineOnInstallation&) = delete;
  CEngineOnInstallation& operator=(const CEngineOnInstallation&) = delete;

  CTranslationEngine* Engine() const { return engine_.get(); }
  int32_t Session() const { return session_; }

 private:
  CEngineInstallation installation_;
  CCompiledProcedureCache compiled_;
  CSecondProcedureCache second_;
  CCopyDriver driver_{compiled_, second_};
  std::unique_ptr<CTranslationEngine> engine_;
  int32_t session_ = -1;
};

// About 1 KB of English running text, 12 sentences.
std::string Paragraph() {
  return "The old man went to the market in the morning. He bought bread, cheese and a "
         "big book about the sea. \"It is a good book,\" said the woman at the stall. "
         "The man paid and went home. At home he read the book until the evening! "
         "Was it the best book he had ever read? Perhaps it was. His wife came home "
         "at six. She asked him about the market, the bread and the cheese. He told "
         "her everything (even the price of the book). Then they ate together. The "
         "evening was quiet and warm, and the sea was calm. ";
}

std::string TextOf(uint64_t bytes) {
  std::string text;
  while (text.size() < bytes) text += Paragraph();
  return text;
}

void BM_GuessLanguage(benchmark::State& state) {
  CEngineOnInstallation setup;
  if (setup.Engine() == nullptr) {
    state.SkipWithError("installation");
    return;
  }
  const CWideString text =
      CWideString::FromText(TextOf(static_cast<uint64_t>(state.range(0)) * 1024).c_str());
  int32_t language = 0;
  for (auto _ : state) {
    language = setup.Engine()->GuessLanguage(text);
    benchmark::DoNotOptimize(language);
  }
  state.counters["language"] = language;
}
BENCHMARK(BM_GuessLanguage)->Arg(10)->Arg(1024)->Unit(benchmark::kMicrosecond);

uint64_t ProcStatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = field;
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stoull(line.substr(prefix.size()));
  }
  return 0;
}

// Resets the peak resident set to the current one; false where the system
// does not offer it.
bool ResetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// The argument is the number of copies of a 10 KB text (about 120
// sentences each).
void BM_TranslateTextPeakMemory(benchmark::State& state) {
  CEngineOnInstallation setup;
  if (setup.Engine() == nullptr) {
    state.SkipWithError("installation");
    return;
  }
  const std::string one = TextOf(10 * 1024);
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += one;
  const CWideString wide = CWideString::FromText(text.c_str());
  uint64_t growth = 0;
  uint64_t length = 0;
  for (auto _ : state) {
    if (!ResetPeakResident()) state.SkipWithError("the peak resident set cannot be reset");
    const uint64_t before = ProcStatusKilobytes("VmRSS:");
    const CWideString translated = setup.Engine()->TranslateText(setup.Session(), wide);
    length = translated.GetLength();
    const uint64_t peak = ProcStatusKilobytes("VmHWM:");
    growth = peak > before ? peak - before : 0;
  }
  if (length == 0) state.SkipWithError("nothing translated");
  state.counters["text_kb"] = static_cast<double>(text.size()) / 1024.0;
  state.counters["peak_growth_kb"] = static_cast<double>(growth);
  state.counters["growth_per_text_byte"] =
      static_cast<double>(growth) * 1024.0 / static_cast<double>(text.size());
}
BENCHMARK(BM_TranslateTextPeakMemory)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace text_translation_bench
