/*
 * Test fixture that installs an engine directory, makes it current and starts an engine on it,
 * then undoes this in TearDown.
 */
#include "support/InstalledEngineTest.h"

#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "engine/configuration/EngineCommandLine.h"

void CInstalledEngineTest::TearDown() {
  // The engine goes before the installation whose directory it was started on.
  engine_.reset();
  installation_.reset();
  SetEngineProgramPath(CRefString());
  // The text table is the process's; the next test opens its own.
  TheTextTable().Close();
  ReleaseFileLayer();
}

void CInstalledEngineTest::Install(const SEngineInstallationOptions& options,
                                   const Change& change) {
  installation_ = std::make_unique<CEngineInstallation>(options);
  ASSERT_TRUE(installation_->IsValid()) << installation_->GetError();
  // Runs between writing and MakeCurrent, so the engine starts on the changed files.
  if (change) change(*installation_);
  ASSERT_TRUE(installation_->MakeCurrent());
  SetEngineProgramPath(installation_->FileName("engine"));
}

void CInstalledEngineTest::StartEngine() {
  engine_ = std::make_unique<CTranslationEngine>();
  engine_->Initialize(CWideString());
}

void CInstalledEngineTest::Start(const SEngineInstallationOptions& options, const Change& change) {
  // A failed ASSERT leaves only Install; this macro makes Start return as well.
  ASSERT_NO_FATAL_FAILURE(Install(options, change));
  StartEngine();
}
