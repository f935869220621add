// The engine's switches from the first line of engine.cfg in the program
// directory, read when an engine starts; they set the directory roles,
// which are put back afterwards.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "base/files/FileRoles.h"
#include "engine/configuration/EngineCommandLine.h"

namespace engine_config_fuzz {

WB_FUZZ_TARGET(EngineConfig) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kEngineConfigFileName, data, size)) return 0;
  SetEngineProgramPath(environment.Name("fuzzengine"));
  uint32_t sum = 0;
  {
    CEngineCommandLine commandLine;
    sum += static_cast<uint32_t>(commandLine.Configure());
    for (uint8_t value = 0; value <= kEngineImportPair; ++value) {
      sum += TouchText(commandLine.GetValue(value));
    }
    for (int role = 0; role < kRoleCount; ++role) sum += TouchText(GetRoleDirectory(role));
  }
  SetEngineProgramPath(CRefString());
  environment.ResetRoles();
  environment.RemoveFile(kEngineConfigFileName);
  KeepResult(sum);
  return 0;
}

}  // namespace engine_config_fuzz
