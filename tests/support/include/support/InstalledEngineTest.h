// The fixture of tests that run an engine of their own on a small
// installation made in a scratch directory (CEngineInstallation).
//
// Install builds the installation, lets the test change it, and makes it
// current for this process and any child forked after it: program and
// dictionary directory, and the engine's program path. StartEngine starts
// an engine on the current installation; Start does both. Each fails the
// test (fatally) when the installation could not be written or made
// current.
//
// TearDown ends the engine, removes the installation, clears the program
// path, closes the process's text table and releases the file layer, so
// the next test starts from nothing. A fixture that keeps objects using
// the engine (sessions, windows) ends them in its own TearDown before it
// calls this one.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/TranslationEngine.h"
#include "support/EngineInstallation.h"

class CInstalledEngineTest : public ::testing::Test {
 protected:
  void TearDown() override;

  using Change = std::function<void(CEngineInstallation&)>;
  void Install(const SEngineInstallationOptions& options = {}, const Change& change = nullptr);
  // REQUIRES: Install has succeeded.
  void StartEngine();
  void Start(const SEngineInstallationOptions& options = {}, const Change& change = nullptr);

  std::unique_ptr<CEngineInstallation> installation_;
  std::unique_ptr<CTranslationEngine> engine_;
};
