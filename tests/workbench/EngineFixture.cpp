#include "workbench/EngineFixture.h"

#include "base/FileRoles.h"
#include "base/TextTableFile.h"
#include "engine/EngineCommandLine.h"
#include "model/grammar/LanguageTable.h"

void CWorkbenchEngineTest::TearDown() {
  list_.reset();
  engine_.reset();
  installation_.reset();
  SetEngineProgramPath(CRefString());
  // The text table is the process's; the next test opens its own.
  TheTextTable().Close();
  ReleaseFileLayer();
}

void CWorkbenchEngineTest::Start(const SEngineInstallationOptions& options) {
  installation_ = std::make_unique<CEngineInstallation>(options);
  ASSERT_TRUE(installation_->IsValid()) << installation_->GetError();
  ASSERT_TRUE(installation_->MakeCurrent());
  SetEngineProgramPath(installation_->FileName("engine"));
  engine_ = std::make_unique<CTranslationEngine>();
  engine_->Initialize(CWideString());
  list_ = std::make_unique<CEngineList>(new CSingleEngineDirectory(engine_.get()));
  list_->SetUiLanguage(kLangEnglish);
  ASSERT_GT(list_->CountPairs(), 0);
}

int32_t LangIdOfLetter(char letter) {
  const int language = LanguageIdFromLetter(letter);
  return language == kLanguageNone ? -1 : LanguageIdToLangId(language);
}

CPairSession CWorkbenchEngineTest::OpenPair(const std::string& letters) {
  if (letters.size() != 2) return CPairSession();
  const int32_t source = LangIdOfLetter(letters[0]);
  const int32_t target = LangIdOfLetter(letters[1]);
  for (int32_t pair = 0; pair < list_->GetPairCount(); ++pair) {
    if (list_->GetPairSource(pair) == source && list_->GetPairTarget(pair) == target) {
      return list_->OpenPair(pair);
    }
  }
  return CPairSession();
}
