// Start-up of every direction of an installation, in a fresh process as a
// user meets it: the engine's start (every pair's tables, dictionaries,
// analysers and rule-run drivers) and then one short sentence in each
// direction (the first look-ups make each dictionary's key filter and read
// its pages). For each step: CPU seconds of the process, wall seconds, and
// the resident set split into private memory and mapped file pages (the
// dictionaries and tables, shared with the page cache).
//
//   demo_startup_benchmark [<installation folder>]
//
// Without a folder the build's demo installation is measured.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "base/strings/RefString.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "platform/Path.h"

namespace {

struct SMemory {
  double residentMb = 0;
  double privateMb = 0;
  double fileMb = 0;
};

SMemory ReadMemory() {
  SMemory memory;
  std::ifstream status("/proc/self/status");
  std::string line;
  const auto megabytes = [&](size_t prefix) { return std::stod(line.substr(prefix)) / 1024.0; };
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) memory.residentMb = megabytes(6);
    if (line.rfind("RssAnon:", 0) == 0) memory.privateMb = megabytes(8);
    if (line.rfind("RssFile:", 0) == 0) memory.fileMb = megabytes(8);
  }
  return memory;
}

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

class CStepClock {
 public:
  void Report(const std::string& step) {
    const double cpu = CpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    const SMemory memory = ReadMemory();
    std::cout << step << ": cpu " << cpu - cpu_ << " s, wall "
              << std::chrono::duration<double>(wall - wall_).count() << " s, resident "
              << memory.residentMb << " MB (private " << memory.privateMb << " MB, files "
              << memory.fileMb << " MB)\n";
    cpu_ = cpu;
    wall_ = wall;
  }

 private:
  double cpu_ = CpuSeconds();
  std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
};

}  // namespace

int main(int argc, char** argv) {
  CStepClock clock;
  const std::string folder = argc > 1 ? argv[1] : WB_DEMO_INSTALLATION;
  std::error_code error;
  const std::string program = (std::filesystem::absolute(folder, error) / "translate").string();
  SetEngineProgramPath(CRefString(FromNativePath(program).c_str()));
  auto engine = std::make_unique<CTranslationEngine>();
  engine->Initialize(CWideString());
  const int32_t directions = engine->GetDirectionCount();
  int32_t ready = 0;
  for (int32_t direction = 0; direction < directions; ++direction) {
    const int32_t session = engine->OpenSession();
    engine->SetSessionDirection(session, direction);
    if (engine->TakeSessionStatus(session) == 0) ++ready;
  }
  std::cout << directions << " directions, " << ready << " ready\n";
  clock.Report("start-up");
  for (int32_t session = 0; session < directions; ++session) {
    (void)engine->TranslateText(session, CWideString::FromText("The house is old."));
  }
  clock.Report("first sentence in every direction");
  return ready == directions && directions > 0 ? 0 : 1;
}
