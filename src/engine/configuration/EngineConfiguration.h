// CEngineConfiguration: the pair configuration the engine makes at start-up
// and owns for its life. It is built over the engine's command line, whose
// BTREE and LIVE values steer the dictionaries, and its constructor loads
// the whole configuration: every pair whose files are there, with its
// dictionaries, analysers, option sets and direction flags. The word
// analysers are the source analysis's own, their language modules made by
// the maker the engine gives; each direction translates through its
// rule-run driver. Otherwise it overrides nothing of CPairConfiguration.
// The engine reads and clears the status after construction (TakeStatus)
// and builds its direction list from it. Owns its pairs: not copyable (as
// its base).
#pragma once

#include <cstdint>

#include "analysis/module/LanguageModuleMaker.h"
#include "engine/configuration/PairConfiguration.h"
#include "model/grammar/LanguageTable.h"

class CEngineCommandLine;

class CEngineConfiguration final : public CPairConfiguration {
 public:
  // Loads the configuration; a null command line stands for one with no
  // switch given, a null maker for the base modules. With `onlyPair`
  // (language ids, either order) only that pair is loaded.
  CEngineConfiguration(const CEngineCommandLine* commandLine, LanguageModuleMaker moduleMaker,
                       const SLanguagePair& onlyPair = SLanguagePair{0, 0});

  // What the command line asks of the pair configuration, with the maker
  // of the analysers' language modules.
  static SPairConfigurationOptions MakeOptions(const CEngineCommandLine* commandLine,
                                               LanguageModuleMaker moduleMaker,
                                               const SLanguagePair& onlyPair = SLanguagePair{0, 0});

  // Answers the status and clears it.
  [[nodiscard]] int32_t TakeStatus() {
    const int32_t status = GetStatus();
    SetStatus(0);
    return status;
  }
};
