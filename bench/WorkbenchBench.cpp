// On the demo installation (the build's demo folder), run offscreen:
// - the headword list of its largest direction: filling a list of 50 lines
//   around a key, and moving the selection down one line at a time over
//   1,000 lines, both with the painting they cause (the aim: a fill under
//   5 ms and a step under 1 ms);
// - the inflection window of a German verb: one paint of its pane, every
//   row's form included.
// Skipped with a message while the installation is not built.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "WindowBenchMain.h"
#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "model/grammar/LanguageTable.h"
#include "platform/Path.h"
#include "workbench/common/BaseApplication.h"
#include "workbench/common/PairSession.h"
#include "workbench/inflection/InflectionWindow.h"
#include "workbench/search/HeadwordList.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Window.h"

namespace {

constexpr char kLetters[] = "ESGFIP";
constexpr int32_t kListLines = 50;
constexpr int kStepsPerRound = 1000;

// The toolkit, the application, an engine on the demo installation, a
// session of its direction with the largest main dictionary and a window
// with a list of 50 lines over it. Made once for the process.
class CListBench {
 public:
  CListBench() {
    application_ = std::make_unique<CBaseApplication>();
    if (!FindLargestDirection() || !StartEngine()) return;
    window_ = std::make_unique<sv::WorkWindow>(nullptr, sv::WinBits());
    list_ = std::make_unique<CHeadwordList>(window_.get(), sv::ResId(0));
    list_->SetPairSession(&session_, nullptr);
    // Made without a resource, the list starts hidden.
    list_->Show();
    const int32_t height = list_->GetTextSize(CRefString("Xg")).height;
    list_->ChangeOutputSizePixel(sv::Size(300, kListLines * height + height / 2));
    window_->Show();
    // The keys of the fills: headwords spread over the dictionary.
    CWideString key = CWideString::FromText(" ");
    for (int i = 0; i < 400 * 50; ++i) {
      key = session_.GetNextHeadword(key);
      if (CRefString::FromWide(key).IsEmpty()) break;
      if (i % 50 == 0) keys_.push_back(key);
    }
    ready_ = !keys_.empty();
  }

  ~CListBench() {
    while (GetInflectionWindowCount() > 0) delete GetInflectionWindow(0);
    germanEnglish_ = CPairSession();
    list_.reset();
    window_.reset();
    session_ = CPairSession();
    engine_.reset();
    TheTextTable().Close();
    ReleaseFileLayer();
  }
  CListBench(const CListBench&) = delete;
  CListBench& operator=(const CListBench&) = delete;

  bool IsReady() const { return ready_; }
  CHeadwordList& List() { return *list_; }
  const std::vector<CWideString>& Keys() const { return keys_; }
  const std::string& Letters() const { return letters_; }

  // The German-English window of the word's first reading; null when the
  // window resources or the direction are missing or the word is not found.
  CInflectionWindow* InflectionWindowOf(const char* word) {
    if (!WindowBenchResourceProblem().empty() || engine_ == nullptr) return nullptr;
    const int32_t direction = engine_->FindDirection(LanguageIdToLangId(LanguageIdFromLetter('G')),
                                                     LanguageIdToLangId(LanguageIdFromLetter('E')));
    if (direction < 0) return nullptr;
    if (germanEnglish_.IsEmpty()) {
      const int32_t session = engine_->OpenSession();
      engine_->SetSessionDirection(session, direction);
      germanEnglish_ = CPairSession(engine_.get(), session);
    }
    const CTransWordArray readings = germanEnglish_.FindEntries(CWideString::FromText(word));
    return readings.GetCount() != 0 ? OpenInflectionWindow(germanEnglish_, readings.GetAt(0), 1)
                                    : nullptr;
  }

 private:
  bool FindLargestDirection() {
    demo_ = WB_DEMO_INSTALLATION;
    uintmax_t largest = 0;
    for (const char s : std::string(kLetters)) {
      for (const char t : std::string(kLetters)) {
        std::error_code error;
        const std::string letters{s, t};
        const uintmax_t size = std::filesystem::file_size(demo_ / (letters + "GEN.IDD"), error);
        if (s == t || error || size <= largest) continue;
        largest = size;
        letters_ = letters;
      }
    }
    return !letters_.empty();
  }

  bool StartEngine() {
    const CRefString directory(FromNativePath(demo_.string() + "/").c_str());
    if (!InitDirectories(directory)) return false;
    SetDirectoryQ(directory);
    SetSharedDirectory(CRefString());
    SetEngineProgramPath(CRefString(FromNativePath((demo_ / "engine").string()).c_str()));
    engine_ = std::make_unique<CTranslationEngine>();
    engine_->Initialize(CWideString());
    const int32_t source = LanguageIdToLangId(LanguageIdFromLetter(letters_[0]));
    const int32_t target = LanguageIdToLangId(LanguageIdFromLetter(letters_[1]));
    const int32_t direction = engine_->FindDirection(source, target);
    if (direction < 0) return false;
    const int32_t session = engine_->OpenSession();
    engine_->SetSessionDirection(session, direction);
    session_ = CPairSession(engine_.get(), session);
    return true;
  }

  std::unique_ptr<CBaseApplication> application_;
  std::filesystem::path demo_;
  std::string letters_;
  std::unique_ptr<CTranslationEngine> engine_;
  CPairSession session_;
  CPairSession germanEnglish_;
  std::unique_ptr<sv::WorkWindow> window_;
  std::unique_ptr<CHeadwordList> list_;
  std::vector<CWideString> keys_;
  bool ready_ = false;
};

std::unique_ptr<CListBench>& BenchHolder() {
  static std::unique_ptr<CListBench> bench;
  return bench;
}

CListBench& Bench() {
  std::unique_ptr<CListBench>& bench = BenchHolder();
  if (!bench) bench = std::make_unique<CListBench>();
  return *bench;
}

void BM_HeadwordListFill50Lines(benchmark::State& state) {
  CListBench& bench = Bench();
  if (!bench.IsReady()) {
    state.SkipWithError("the demo installation is not built or its engine did not start");
    return;
  }
  size_t next = 0;
  for (auto _ : state) {
    bench.List().SelectWord(bench.Keys()[next]);
    bench.List().Update();
    next = next + 1 == bench.Keys().size() ? 0 : next + 1;
  }
  state.counters["lines"] = double(bench.List().GetLineCount());
  state.SetLabel(bench.Letters() + "GEN");
}
BENCHMARK(BM_HeadwordListFill50Lines)->Unit(benchmark::kMillisecond);

// One iteration is one step; every 1,000 steps the list starts again at
// another key, outside the timing.
void BM_HeadwordListLineDown(benchmark::State& state) {
  CListBench& bench = Bench();
  if (!bench.IsReady()) {
    state.SkipWithError("the demo installation is not built or its engine did not start");
    return;
  }
  size_t next = 0;
  int steps = kStepsPerRound;
  for (auto _ : state) {
    if (steps == kStepsPerRound) {
      state.PauseTiming();
      bench.List().SelectWord(bench.Keys()[next]);
      bench.List().Update();
      next = next + 1 == bench.Keys().size() ? 0 : next + 1;
      steps = 0;
      state.ResumeTiming();
    }
    bench.List().MoveSelection(-1);
    bench.List().Update();
    ++steps;
  }
  state.SetLabel(bench.Letters() + "GEN");
}
BENCHMARK(BM_HeadwordListLineDown)->Unit(benchmark::kMicrosecond);

void BM_InflectionWindowPaintOfAGermanVerb(benchmark::State& state) {
  CInflectionWindow* window = Bench().InflectionWindowOf("gehen");
  if (window == nullptr) {
    state.SkipWithError("no inflection window of 'gehen' on the demo installation");
    return;
  }
  CInflectionPane& pane = window->GetPane();
  for (auto _ : state) {
    pane.Invalidate();
    pane.Update();
  }
  state.counters["rows"] = double(pane.GetItemCount());
}
BENCHMARK(BM_InflectionWindowPaintOfAGermanVerb)->Unit(benchmark::kMicrosecond);

}  // namespace

void ReleaseWindowBench() { BenchHolder().reset(); }
