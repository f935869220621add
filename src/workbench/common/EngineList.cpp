/*
 * Maps one running pair number onto an engine and that engine's own pair number, and opens
 * sessions from it. CountPairs fills the totals that LocatePair checks, and the pair queries and
 * both opening methods go through LocatePair before they touch the directory. Opened engines are
 * remembered in a fixed array, where OpenPair looks for a reusable one and from which CloseAll
 * releases them.
 */
#include "workbench/common/EngineList.h"

#include "engine/EngineDirectory.h"
#include "engine/TranslationEngine.h"
#include "workbench/common/Messages.h"

CEngineList::CEngineList() : directory_(CreateEngineDirectory()) {}

CEngineList::CEngineList(CEngineDirectoryInterface* directory) : directory_(directory) {}

CEngineList::~CEngineList() { CloseAll(); }

void CEngineList::SetDirectoryUiLanguage(int32_t langId) {
  if (directory_) directory_->SetUiLanguage(langId);
}

void CEngineList::CloseAll() {
  for (int i = 0; i < openCount_; ++i) engines_[static_cast<size_t>(i)]->Release();
  openCount_ = 0;
  if (directory_) directory_->Release();
  // Clearing the pointer and the counts makes a second call harmless, which matters because the
  // destructor calls this again after an explicit close. The counts of -1 also put the pair
  // queries back to their uncounted state.
  directory_ = nullptr;
  engineCount_ = -1;
  pairCount_ = -1;
}

int32_t CEngineList::CountPairs() {
  if (!directory_) return 0;
  engineCount_ = directory_->GetEngineCount();
  pairCount_ = 0;
  for (int32_t e = 0; e < engineCount_; ++e) pairCount_ += directory_->GetPairCount(e);
  return pairCount_;
}

CRefString CEngineList::GetSearchedDirectory() {
  CTranslationEngine* const engine = directory_ ? directory_->OpenEngine(0) : nullptr;
  return engine != nullptr ? engine->GetDictionaryDirectory() : CRefString();
}

bool CEngineList::LocatePair(int32_t pair, int32_t& engine, int32_t& local) {
  if (!directory_ || engineCount_ < 0 || pair < 0 || pair >= pairCount_) return false;
  int32_t before = 0;
  for (int32_t e = 0; e < engineCount_; ++e) {
    const int32_t count = directory_->GetPairCount(e);
    // With pair counts 3 and 2, pair 4 fails the test 4 < 3, before becomes 3, and 4 < 5 then
    // selects engine 1 with local number 1. An engine without pairs is passed over, as its range
    // is empty.
    if (pair < before + count) {
      engine = e;
      local = pair - before;
      return true;
    }
    before += count;
  }
  return false;
}

CWideString CEngineList::GetPairName(int32_t pair) {
  int32_t engine = 0;
  int32_t local = 0;
  return LocatePair(pair, engine, local) ? directory_->GetPairName(engine, local) : CWideString();
}

int32_t CEngineList::GetPairSource(int32_t pair) {
  int32_t engine = 0;
  int32_t local = 0;
  return LocatePair(pair, engine, local) ? directory_->GetPairSource(engine, local) : -1;
}

int32_t CEngineList::GetPairTarget(int32_t pair) {
  int32_t engine = 0;
  int32_t local = 0;
  return LocatePair(pair, engine, local) ? directory_->GetPairTarget(engine, local) : -1;
}

CTranslationEngine* CEngineList::OpenEngineOfPair(int32_t pair) {
  int32_t engine = 0;
  int32_t local = 0;
  if (!LocatePair(pair, engine, local)) return nullptr;
  CTranslationEngine* opened = directory_->OpenEngine(engine);
  if (opened && openCount_ < kMaxOpenEngines) engines_[static_cast<size_t>(openCount_++)] = opened;
  return opened;
}

CPairSession CEngineList::OpenPair(int32_t pair) {
  int32_t engineIndex = 0;
  int32_t local = 0;
  if (!LocatePair(pair, engineIndex, local)) return CPairSession();
  const CWideString name = directory_->GetEngineName(engineIndex);
  const CWideString version = directory_->GetEngineVersion(engineIndex);
  CTranslationEngine* engine = nullptr;
  for (int i = 0; i < openCount_ && !engine; ++i) {
    CTranslationEngine* open = engines_[static_cast<size_t>(i)];
    // An open engine is recognised by name and version together, because the array does not record
    // which directory index an engine came from.
    if (open->GetEngineName(uiLanguage_).IsEqual(name) && open->GetVersionText().IsEqual(version)) {
      engine = open;
    }
  }
  if (!engine) {
    // Checked only after the search for an open engine, so with ten engines open a pair of one of
    // them can still get a session.
    if (openCount_ >= kMaxOpenEngines) {
      ShowMessage(kStrTooManyEngines);
      return CPairSession();
    }
    engine = OpenEngineOfPair(pair);
    if (!engine) return CPairSession();
  }
  const int32_t session = engine->OpenSession();
  if (session < 0) return CPairSession();
  const int32_t direction = engine->FindDirection(GetPairSource(pair), GetPairTarget(pair));
  if (direction < 0) {
    // The session already exists at this point and no CPairSession holds it yet, so it has to be
    // closed here before the empty result is returned.
    engine->CloseSession(session);
    return CPairSession();
  }
  engine->SetSessionDirection(session, direction);
  engine->SetSessionUiLanguage(session, uiLanguage_);
  return CPairSession(engine, session);
}
