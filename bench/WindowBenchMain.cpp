/*
 * Runs the registered benchmarks within the lifetime of one toolkit and keeps the outcome of the
 * resource load for them to query. A failed load does not stop the run.
 */
#include "WindowBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Environment.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Resources.h"

namespace {
std::string gResourceProblem;
}  // namespace

const std::string& WindowBenchResourceProblem() { return gResourceProblem; }

int main(int argc, char** argv) {
  std::string platform;
  // Set before the toolkit is made, because Qt reads this variable when its application starts.
  if (!PlatformGetEnv("QT_QPA_PLATFORM", platform)) PlatformSetEnv("QT_QPA_PLATFORM", "offscreen");
  // The toolkit keeps a reference to the argument count.
  int toolkitArgc = 1;
  char name[] = "benchmarks";
  char* toolkitArgv[] = {name, nullptr};
  auto toolkit = std::make_unique<sv::CToolkit>(toolkitArgc, toolkitArgv);
  if (!sv::GetResources().LoadDirectory(WB_WORKBENCH_RESOURCES)) {
    gResourceProblem = "the resources could not be read: " + sv::GetResources().GetError();
  }
  benchmark::Initialize(&argc, argv);
  // No benchmark has run yet here, and the unique_ptr still ends the toolkit.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReleaseWindowBench();
  toolkit.reset();
  return 0;
}
