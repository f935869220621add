// An engine for the workbench tests: a CTranslationEngine of the test's own,
// started on a small installation made in a scratch directory (English-
// German and English-Spanish unless told otherwise), and an engine
// directory over it, so the workbench's engine list and pair sessions run
// against a real engine without the process-wide one.
//
// Usage: derive a fixture from CWorkbenchEngineTest, call Start (options)
// in the test or SetUp, then OpenPair ("EG") for a session.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/TranslationEngine.h"
#include "workbench/app/EngineList.h"
#include "workbench/app/PairSession.h"
#include "support/InstalledEngineTest.h"
#include "support/SingleEngineDirectory.h"

// Windows primary language ids.
inline constexpr int32_t kLangEnglish = 9;
inline constexpr int32_t kLangSpanish = 10;
inline constexpr int32_t kLangGerman = 7;

class CWorkbenchEngineTest : public CInstalledEngineTest {
 protected:
  void TearDown() override;

  // Builds the installation and starts an engine on it; the engine list
  // over it is counted and speaks English.
  void Start(const SEngineInstallationOptions& options = SEngineInstallationOptions());

  // A session of the direction given by two letters ("EG": English to
  // German); empty when the direction does not exist.
  CPairSession OpenPair(const std::string& letters);

  CTranslationEngine& Engine() { return *engine_; }
  CEngineList& List() { return *list_; }
  CEngineInstallation& Installation() { return *installation_; }

 private:
  std::unique_ptr<CEngineList> list_;
};

// The Windows language id of a letter (E S G F I P); -1 for any other.
int32_t LangIdOfLetter(char letter);
