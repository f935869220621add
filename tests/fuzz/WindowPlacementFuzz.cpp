// The window-placement file (Lorin.cfg), read at the workbench's start and
// written back at its end; what was read must be written and read back the
// same.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "workbench/common/WindowPlacement.h"

namespace window_placement_fuzz {

namespace {

constexpr const char* kFileName = "Fuzz-Lorin.cfg";
constexpr const char* kWrittenName = "Fuzz-Lorin-written.cfg";

}  // namespace

WB_FUZZ_TARGET(WindowPlacement) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kFileName, data, size)) return 0;
  CWindowPlacement placement;
  if (placement.ReadFile(environment.Name(kFileName)) &&
      placement.WriteFile(environment.Name(kWrittenName))) {
    CWindowPlacement again;
    FuzzCheck(again.ReadFile(environment.Name(kWrittenName)) && again == placement,
              "a placement written reads back the same");
  }
  KeepResult(static_cast<uint32_t>(placement.HasDictionarySize()) +
             static_cast<uint32_t>(placement.HasInflectionSize()));
  environment.RemoveFile(kFileName);
  environment.RemoveFile(kWrittenName);
  return 0;
}

}  // namespace window_placement_fuzz
