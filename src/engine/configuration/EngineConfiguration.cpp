#include "engine/configuration/EngineConfiguration.h"

#include "engine/EngineCommandLine.h"

CEngineConfiguration::CEngineConfiguration(const CEngineCommandLine* commandLine)
    : CPairConfiguration(MakeOptions(commandLine)) {}

SPairConfigurationOptions CEngineConfiguration::MakeOptions(const CEngineCommandLine* commandLine) {
  SPairConfigurationOptions options;
  if (commandLine != nullptr) {
    options.keyedMainDictionaries = commandLine->HasValue(kEngineBtree);
    options.live = commandLine->HasValue(kEngineLive);
  }
  // The analysers are made by the source analysis (the default factory);
  // the directions get no rule-run driver until a rule interpreter exists.
  options.analyserFactory = nullptr;
  options.driverFactory = nullptr;
  return options;
}
