/*
 * Puts an engine list over the test's own engine. Start has to succeed before OpenPair, which
 * walks that list to turn two letters into a session.
 */
#include "EngineFixture.h"

#include "model/grammar/LanguageTable.h"

void CWorkbenchEngineTest::TearDown() {
  // The list's directory was given a plain pointer to engine_, so the list goes before the base
  // class's tear-down runs.
  list_.reset();
  CInstalledEngineTest::TearDown();
}

void CWorkbenchEngineTest::Start(const SEngineInstallationOptions& options) {
  ASSERT_NO_FATAL_FAILURE(CInstalledEngineTest::Start(options));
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
