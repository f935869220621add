// The word analyser on running text: AnalyseToken over every token of a
// text per language, on the demo installation's direction from that
// language with the largest main dictionary, reported as words per second
// with the text's lemma recall, precision and unknown share as counters.
//
// The texts come from the folder the environment variable
// WB_RUNNING_TEXT_DIR names: <letter>.tsv (E S G F I P), one token a line,
// UTF-8, with the reference lemmas after a tab, joined by '|' (no lemmas:
// the reference does not know the token either, and it counts for the
// unknown share only). AnalysisRunningText.py makes them. Without the
// variable or a file the language's run is skipped. With
// WB_RUNNING_TEXT_MISSES set, every token whose lemmas miss the reference
// is listed on standard error; with WB_RUNNING_TEXT_EXTRAS set, every
// lemma proposed for a token that is not among its reference lemmas; with
// WB_RUNNING_TEXT_UNKNOWN set, every token counted as unknown.
//
// recall     tokens for which a reading's lemma is a reference lemma, of
//            the tokens with reference lemmas
// precision  distinct lemmas proposed that are reference lemmas, of all
//            lemmas proposed for tokens with reference lemmas
// unknown    tokens without a reading, or whose readings are marked as
//            not found, of all tokens
// Lemmas are compared without regard to case.
//
// Two timings per language: RunningText times passes over the text, each
// starting with empty caches, so that a token met again in the text hits
// them and a token met for the first time pays a full analysis, as a
// document read once does; RunningTextCold empties the caches before every
// token, so that each token costs a full analysis, as an analyser without a
// cache pays it. The
// environment variable WB_DEMO_DIR names another installation to run on
// (such as one with a full dictionary import), and WB_RUNNING_TEXT_TARGET
// a target language's letter (E S G F I P) to run every language's text
// through that direction instead of the one with the largest main
// dictionary: each direction has a source side of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/core/NeverDestroyed.h"
#include "base/strings/RefString.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "model/EngineRecords.h"
#include "model/elements/TransElement.h"
#include "model/grammar/LanguageTable.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace {

// The value True.
constexpr int32_t kTrue = 1008;

struct SToken {
  CWideString text;
  std::set<std::string> lemmas;  // lower-cased Windows-1252
};

std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = FoldWin1252Case(c);
  return out;
}

std::vector<SToken> ReadTokens(char letter) {
  std::vector<SToken> tokens;
  const char* folder = std::getenv("WB_RUNNING_TEXT_DIR");
  if (folder == nullptr) return tokens;
  std::ifstream in(std::filesystem::path(folder) / (std::string(1, letter) + ".tsv"));
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    std::string token = Utf8ToWin1252(line.substr(0, tab));
    if (token.empty()) continue;
    // A sentence hands its words to the analyser with a typographic
    // apostrophe made straight ("l\u2019occasion"); a token read alone gets
    // the same.
    std::replace(token.begin(), token.end(), '\x92', '\'');
    SToken item{CWideString::FromText(token.c_str()), {}};
    if (tab != std::string::npos) {
      std::istringstream lemmas(line.substr(tab + 1));
      for (std::string lemma; std::getline(lemmas, lemma, '|');) {
        if (!lemma.empty()) item.lemmas.insert(Lower(Utf8ToWin1252(lemma)));
      }
    }
    tokens.push_back(std::move(item));
  }
  return tokens;
}

// The installation the benchmarks run on: WB_DEMO_DIR, else the build's
// demo.
std::string DemoFolder() {
  const char* folder = std::getenv("WB_DEMO_DIR");
  return folder != nullptr && *folder != '\0' ? std::string(folder) : WB_DEMO_INSTALLATION;
}

// The engine on the demo installation, started once per process and never
// destroyed (the benchmarks' order of exit is not ours).
CTranslationEngine* DemoEngine() {
  static CNeverDestroyed<CTranslationEngine> engine;
  static const bool started = [] {
    const std::string demo = DemoFolder();
    const CRefString directory(FromNativePath(demo + "/").c_str());
    if (!InitDirectories(directory)) return false;
    SetDirectoryQ(directory);
    SetSharedDirectory(CRefString());
    SetEngineProgramPath(CRefString(FromNativePath(demo + "/engine").c_str()));
    engine->Initialize(CWideString());
    return true;
  }();
  return started ? &engine.Get() : nullptr;
}

// The target the language's text is analysed for: the one
// WB_RUNNING_TEXT_TARGET names, else the one whose main dictionary from
// the language is the largest (the one that knows most of its words).
char ChosenTarget(char letter) {
  if (const char* forced = std::getenv("WB_RUNNING_TEXT_TARGET")) {
    if (forced[0] != '\0' && forced[0] != letter) return forced[0];
  }
  char best = letter == 'E' ? 'S' : 'E';
  uintmax_t largest = 0;
  for (const char target : std::string("ESGFIP")) {
    if (target == letter) continue;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(
        std::filesystem::path(DemoFolder()) / (std::string{letter, target} + "GEN.IDD"),
        error);
    if (!error && size > largest) {
      largest = size;
      best = target;
    }
  }
  return best;
}

int32_t OpenSession(CTranslationEngine* engine, char letter, char target) {
  const int32_t direction =
      engine->FindDirection(LanguageIdToLangId(LanguageIdFromLetter(letter)),
                            LanguageIdToLangId(LanguageIdFromLetter(target)));
  if (direction < 0) return -1;
  const int32_t session = engine->OpenSession();
  if (session < 0) return -1;
  engine->SetSessionDirection(session, direction);
  return engine->TakeSessionStatus(session) == 0 ? session : -1;
}

// The lemmas of the token's readings (lower-cased); false when it is
// unknown.
bool Lemmas(CTranslationEngine* engine, int32_t session, const CWideString& token,
            std::set<std::string>& lemmas, std::string* described = nullptr) {
  lemmas.clear();
  const CTransWordArray readings = engine->AnalyseToken(session, token);
  (void)engine->TakeSessionStatus(session);
  if (readings.GetCount() == 0) return false;
  // A contraction comes back as the words of its parts ("du": de, le).
  for (uint32_t w = 0; w < readings.GetCount(); ++w) {
    const CTransWord word = readings.GetAt(w);
    if (word.GetSlotValue(CObjectPath(), kSlotUnknownWord).GetNumber() == kTrue) return false;
    const int32_t alternatives = word.GetAlternativeCount(CObjectPath());
    for (int32_t a = 1; a <= alternatives; ++a) {
      const CTransInfoHandle reading = word.GetSourceReading(a);
      const CRefString text = reading.GetEntryText();
      if (!text.IsEmpty()) lemmas.insert(Lower(text.GetText()));
      if (described != nullptr) {
        *described += text.GetText();
        *described += "/" + std::to_string(reading.GetCategory()) + " ";
      }
    }
  }
  return true;
}

// The language's text and a session of its direction with the largest
// main dictionary; -1, with the benchmark skipped, when either is missing.
int32_t StartRunningText(benchmark::State& state, char letter, std::vector<SToken>& tokens,
                         CTranslationEngine*& engine) {
  tokens = ReadTokens(letter);
  if (tokens.empty()) {
    state.SkipWithError("no text: set WB_RUNNING_TEXT_DIR");
    return -1;
  }
  engine = DemoEngine();
  const int32_t session =
      engine != nullptr ? OpenSession(engine, letter, ChosenTarget(letter)) : -1;
  if (session < 0) state.SkipWithError("the demo installation does not start this direction");
  return session;
}

void RunningText(benchmark::State& state, char letter) {
  std::vector<SToken> tokens;
  CTranslationEngine* engine = nullptr;
  const int32_t session = StartRunningText(state, letter, tokens, engine);
  if (session < 0) return;
  // The figures, from a first, untimed pass.
  uint32_t unknown = 0, referenced = 0, recalled = 0, proposed = 0, correct = 0;
  const bool showMisses = std::getenv("WB_RUNNING_TEXT_MISSES") != nullptr;
  const bool showExtras = std::getenv("WB_RUNNING_TEXT_EXTRAS") != nullptr;
  const bool showUnknown = std::getenv("WB_RUNNING_TEXT_UNKNOWN") != nullptr;
  std::set<std::string> lemmas;
  for (const SToken& token : tokens) {
    std::string described;
    const bool known = Lemmas(engine, session, token.text, lemmas, &described);
    if (!known) ++unknown;
    if (!known && showUnknown) {
      std::fprintf(stderr, "%c unknown %s\n", letter,
                   Win1252ToUtf8(CRefString::FromWide(token.text).GetText()).c_str());
    }
    if (token.lemmas.empty()) continue;
    ++referenced;
    bool hit = false;
    for (const std::string& lemma : lemmas) {
      ++proposed;
      if (token.lemmas.count(lemma) != 0) {
        ++correct;
        hit = true;
      }
    }
    if (hit) ++recalled;
    if (showExtras) {
      for (const std::string& lemma : lemmas) {
        if (token.lemmas.count(lemma) != 0) continue;
        std::fprintf(stderr, "%c extra %s: %s [%s]\n", letter,
                     Win1252ToUtf8(CRefString::FromWide(token.text).GetText()).c_str(),
                     Win1252ToUtf8(lemma).c_str(), Win1252ToUtf8(described).c_str());
      }
    }
    if (!hit && showMisses) {
      std::string ours;
      for (const std::string& lemma : lemmas) ours += lemma + " ";
      std::string theirs;
      for (const std::string& lemma : token.lemmas) theirs += lemma + " ";
      std::fprintf(stderr, "%c miss %s: ours [%s] reference [%s]\n", letter,
                   Win1252ToUtf8(CRefString::FromWide(token.text).GetText()).c_str(),
                   Win1252ToUtf8(ours).c_str(), Win1252ToUtf8(theirs).c_str());
    }
  }
  // Setting the session's own dictionary order again drops the caches.
  const CDictionaryOrder order = engine->GetDictionaryOrder(session);
  for (auto _ : state) {
    state.PauseTiming();
    (void)engine->SetDictionaryOrder(session, order);
    state.ResumeTiming();
    for (const SToken& token : tokens) {
      benchmark::DoNotOptimize(engine->AnalyseToken(session, token.text));
      (void)engine->TakeSessionStatus(session);
    }
  }
  engine->CloseSession(session);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * tokens.size()));
  state.SetLabel(std::string("to ") + ChosenTarget(letter));
  state.counters["tokens"] = static_cast<double>(tokens.size());
  state.counters["recall_pct"] = referenced ? 100.0 * recalled / referenced : 0.0;
  state.counters["precision_pct"] = proposed ? 100.0 * correct / proposed : 0.0;
  state.counters["unknown_pct"] = 100.0 * unknown / static_cast<double>(tokens.size());
}

// One token's analysis, out of line so that a profiler can count it
// alone (valgrind's --toggle-collect=*ColdAnalysis*).
[[gnu::noinline]] CTransWordArray ColdAnalysis(CTranslationEngine* engine, int32_t session,
                                               const CWideString& token) {
  return engine->AnalyseToken(session, token);
}

// Every token analysed with an empty word cache: only AnalyseToken is
// timed, the emptying (setting the session's own dictionary order again,
// which drops the direction's cache) is not. An untimed pass first lets
// each dictionary build what it builds on its first look-up.
void RunningTextCold(benchmark::State& state, char letter) {
  std::vector<SToken> tokens;
  CTranslationEngine* engine = nullptr;
  const int32_t session = StartRunningText(state, letter, tokens, engine);
  if (session < 0) return;
  const CDictionaryOrder order = engine->GetDictionaryOrder(session);
  for (const SToken& token : tokens) {
    benchmark::DoNotOptimize(engine->AnalyseToken(session, token.text));
    (void)engine->TakeSessionStatus(session);
  }
  for (auto _ : state) {
    std::chrono::steady_clock::duration spent{};
    for (const SToken& token : tokens) {
      (void)engine->SetDictionaryOrder(session, order);
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(ColdAnalysis(engine, session, token.text));
      spent += std::chrono::steady_clock::now() - start;
      (void)engine->TakeSessionStatus(session);
    }
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  engine->CloseSession(session);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * tokens.size()));
  state.SetLabel(std::string("to ") + ChosenTarget(letter));
}

// The resident set of this process in megabytes (0 when it cannot be read).
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

// Start-up of every direction of the demo installation, as a new process
// does it, with the process's resident memory while the engine is up.
void DemoStartUp(benchmark::State& state) {
  const std::string demo = DemoFolder();
  const CRefString directory(FromNativePath(demo + "/").c_str());
  if (!InitDirectories(directory)) {
    state.SkipWithError("the demo installation's directories do not load");
    return;
  }
  SetDirectoryQ(directory);
  SetSharedDirectory(CRefString());
  SetEngineProgramPath(CRefString(FromNativePath(demo + "/engine").c_str()));
  double resident = 0.0;
  int32_t directions = 0;
  for (auto _ : state) {
    CTranslationEngine engine;
    engine.Initialize(CWideString());
    state.PauseTiming();
    resident = ResidentMegabytes();
    directions = engine.GetDirectionCount();
    state.ResumeTiming();
  }
  state.counters["rss_mb"] = resident;
  state.counters["directions"] = directions;
}
BENCHMARK(DemoStartUp)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(RunningText, English, 'E')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunningText, Spanish, 'S')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunningText, German, 'G')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunningText, French, 'F')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunningText, Italian, 'I')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunningText, Portuguese, 'P')->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(RunningTextCold, English, 'E')->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunningTextCold, Spanish, 'S')->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunningTextCold, German, 'G')->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunningTextCold, French, 'F')->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunningTextCold, Italian, 'I')->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunningTextCold, Portuguese, 'P')
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
