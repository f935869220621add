// Engine start-up: the pair configuration loaded from an installation of
// 1, 2 and 15 pairs (the installation's real morphology tables, a flat main
// dictionary of 5,000 entries per direction), reported as time per start,
// the resident memory while loaded (rss_mb, the whole process with its
// installations) and what the first start of the process added to it
// (first_start_mb).
//
// "Cold" empties the read-once cache of table files before each start, as a
// new process finds it; "Warm" starts again in a process that has read the
// tables once already. Each installation is built once into a scratch
// directory. The aim: 15 pairs start cold in under a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "engine/configuration/PairConfiguration.h"
#include "engine/caches/TableFileCache.h"
#include "support/EngineInstallation.h"

namespace engine_startup_bench {

constexpr int kEntriesPerDirection = 5000;

// The resident set of this process in megabytes (0 when it cannot be read).
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

std::vector<std::string> FirstPairs(size_t count) {
  std::vector<std::string> pairs = CEngineInstallation::AllPairs();
  pairs.resize(count);
  return pairs;
}

// Entries that spread over the alphabet, so the flat files have many blocks.
std::vector<std::string> SyntheticEntries(const std::string& letters) {
  std::vector<std::string> lines;
  lines.reserve(kEntriesPerDirection);
  for (int i = 0; i < kEntriesPerDirection; ++i) {
    std::string word;
    for (int n = i; word.size() < 4 || n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
    lines.push_back(word + letters + "\tNoun\t" + word + "x\t");
  }
  return lines;
}

// The installation of the first n built-in pairs, built once per process.
const CEngineInstallation& Installation(size_t pairCount) {
  static std::map<size_t, std::unique_ptr<CEngineInstallation>> built;
  std::unique_ptr<CEngineInstallation>& installation = built[pairCount];
  if (installation == nullptr) {
    SEngineInstallationOptions options;
    options.Pairs(FirstPairs(pairCount));
    for (const std::string& pair : options.pairs) {
      const std::string reverse{pair[1], pair[0]};
      options.Entries(pair, SyntheticEntries(pair));
      options.Entries(reverse, SyntheticEntries(reverse));
    }
    installation = std::make_unique<CEngineInstallation>(options);
  }
  return *installation;
}

void StartEngine(benchmark::State& state, bool cold) {
  const auto pairCount = static_cast<size_t>(state.range(0));
  const CEngineInstallation& installation = Installation(pairCount);
  if (!installation.IsValid() || !installation.MakeCurrent()) {
    state.SkipWithError(("installation: " + installation.GetError()).c_str());
    return;
  }
  // One start outside the timing, so "Warm" finds the tables read; the
  // memory it takes is the process's growth for these pairs (later starts
  // reuse the pages freed by the one before).
  double firstGrowth = 0.0;
  {
    const double before = ResidentMegabytes();
    CPairConfiguration first{SPairConfigurationOptions()};
    firstGrowth = ResidentMegabytes() - before;
  }
  double resident = 0.0;
  uint32_t loaded = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      ClearTableFileCache();
      state.ResumeTiming();
    }
    auto configuration = std::make_unique<CPairConfiguration>(SPairConfigurationOptions());
    state.PauseTiming();
    resident = ResidentMegabytes();
    loaded = configuration->GetPairCount();
    configuration.reset();
    state.ResumeTiming();
  }
  TheTextTable().Close();
  ReleaseFileLayer();
  if (loaded != pairCount) state.SkipWithError("not every pair loaded");
  state.counters["pairs"] = static_cast<double>(loaded);
  state.counters["rss_mb"] = resident;
  state.counters["first_start_mb"] = firstGrowth;
}

void BM_EngineStartCold(benchmark::State& state) { StartEngine(state, true); }
void BM_EngineStartWarm(benchmark::State& state) { StartEngine(state, false); }

BENCHMARK(BM_EngineStartCold)->Arg(1)->Arg(2)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStartWarm)->Arg(1)->Arg(2)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace engine_startup_bench
