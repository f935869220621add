// The engine's life, the session table, names, directions, and the
// session's UI language and options: slots 0 to 12, 14 to 26, 29, 30, 36,
// 37, 39 and 40.
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>

#include "base/core/NeverDestroyed.h"
#include "base/core/Status.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/adaptors/WordAnalyserAdaptor.h"
#include "engine/configuration/EngineConfiguration.h"
#include "engine/sessions/EngineSession.h"
#include "generation/GenerationModules.h"
#include "model/grammar/LanguageTable.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/DictionaryTable.h"

namespace session_operations {

// Records a table grows by beyond the one it needs.
constexpr uint32_t kSessionTableSpare = 5;

// The analyser a settings pointer reaches; null when there is none.
CWordAnalyser* AnalyserOf(const CWordAnalyserRef* ref) {
  return ref != nullptr ? ref->GetAnalyser() : nullptr;
}

// The LANGID of an analyser's language; 0 without an analyser.
int32_t LangIdOf(const CWordAnalyserRef* ref) {
  const CWordAnalyser* const analyser = AnalyserOf(ref);
  return analyser != nullptr ? LanguageIdToLangId(analyser->GetLanguage()) : 0;
}

// The chain behind a host table, or null. Asked before every request; a
// host is mostly a plain chain, and telling it by its type saves the
// general cast.
CDictionaryChain* AsChain(CDictionaryTable* host) {
  if (host != nullptr && typeid(*host) == typeid(CDictionaryChain)) {
    return static_cast<CDictionaryChain*>(host);
  }
  return dynamic_cast<CDictionaryChain*>(host);
}

}  // namespace session_operations

// ---- Life of the engine -------------------------------------------------

CTranslationEngine::CTranslationEngine() : CTranslationEngine(&MakeGenerationModule) {}

CTranslationEngine::CTranslationEngine(LanguageModuleMaker moduleMaker)
    : moduleMaker_(moduleMaker) {}

CTranslationEngine::~CTranslationEngine() {
  // The sessions and the directions point into the configuration: they go
  // first.
  sessions_.reset();
  sessionCount_ = 0;
  sessionCapacity_ = 0;
  directions_.Clear();
  currentDirection_.Clear();
  languageDefinitions_.Clear();
  attributeCache_.Clear();
  patternCache_.Clear();
  formCache_.Clear();
  // The configuration was built over the command line.
  configuration_.reset();
  commandLine_.reset();
}

CTranslationEngine* CTranslationEngine::GetSingleInstance() {
  // Lives until the process ends; nothing of it runs at exit.
  static CNeverDestroyed<CTranslationEngine> engine;
  return &engine.Get();
}

void CTranslationEngine::Release() {
  // Callers never release the engine: it lives as long as the process.
}

// ---- The session table --------------------------------------------------

CEngineSession* CTranslationEngine::GetSession(int32_t session) {
  return IsValidSession(session) ? &sessions_[session] : nullptr;
}

bool CTranslationEngine::GrowSessionTable() {
  if (sessions_ != nullptr && sessionCount_ < sessionCapacity_) return true;
  if (sessionCount_ > UINT32_MAX / 2) return false;
  const uint32_t capacity = sessionCount_ + 1 + session_operations::kSessionTableSpare;
  std::unique_ptr<CEngineSession[]> table(ShouldFailAllocation(kSessionTableGrowth)
                                               ? nullptr
                                               : new (std::nothrow) CEngineSession[capacity]);
  if (table == nullptr) return false;
  // Each record moves whole: a session's document run survives the growth.
  for (uint32_t i = 0; i < sessionCount_; ++i) table[i].MoveFrom(sessions_[i]);
  sessions_ = std::move(table);
  sessionCapacity_ = capacity;
  return true;
}

int32_t CTranslationEngine::FindClosedSession() const {
  for (uint32_t i = 0; i < sessionCount_; ++i) {
    if (sessions_[i].inUse == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

COptionSelection CTranslationEngine::MakeSelection(const CDirectionSettings& settings,
                                                   int32_t language) {
  return COptionSelection(settings.GetOptionSet(), language);
}

int32_t CTranslationEngine::OpenSession() {
  int32_t index = FindClosedSession();
  if (index < 0) {
    if (!GrowSessionTable()) return -1;
    index = static_cast<int32_t>(sessionCount_++);
  }
  CEngineSession& session = sessions_[index];
  session.Reset();
  session.direction = currentDirection_;
  // A new session names its options in English.
  session.options = MakeSelection(currentDirection_, kLanguageEnglish);
  return index;
}

int32_t CTranslationEngine::DuplicateSession(int32_t session) {
  if (!IsValidSession(session)) return -1;
  int32_t index = FindClosedSession();
  if (index < 0) {
    if (!GrowSessionTable()) return -1;
    index = static_cast<int32_t>(sessionCount_++);
  }
  CEngineSession& copy = sessions_[index];
  copy.Assign(sessions_[session]);
  // A document run belongs to the session that opened it: the copy starts
  // without one, whatever a reused record held before.
  copy.document.Reset();
  copy.sentenceCount = -1;
  copy.wordCount = -1;
  // In use whatever the original's mark: a closed original may be copied.
  copy.inUse = 1;
  return index;
}

void CTranslationEngine::CloseSession(int32_t session) {
  if (CEngineSession* const record = GetSession(session)) record->inUse = 0;
}

int32_t CTranslationEngine::TakeSessionStatus(int32_t session) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return -1;
  const int32_t status = record->status;
  record->status = 0;
  return status;
}

// ---- Names ------------------------------------------------------------

CWideString CTranslationEngine::GetEngineName(int32_t uiLangId) {
  return GetEngineCodeName(uiLangId);
}

CWideString CTranslationEngine::GetCopyrightText(int32_t uiLangId) {
  return ::GetCopyrightText(uiLangId);
}

CWideString CTranslationEngine::GetVersionText() {
  return CWideString::FromText(kEngineVersionText);
}

int32_t CTranslationEngine::GetInterfaceLevel() { return kEngineInterfaceLevel; }

CWideString CTranslationEngine::GetLanguageName(int32_t langId, int32_t uiLangId) {
  return GetLanguageNameIn(langId, uiLangId);
}

uint16_t CTranslationEngine::QueryText(int32_t session, const CWideString& text) {
  (void)session;
  (void)text;
  return 0;
}

int32_t CTranslationEngine::IsAvailable() { return 1; }

void CTranslationEngine::SetProgressCallback(ProgressCallback callback, void* argument) {
  progress_.function = callback;
  progress_.argument = argument;
}

// ---- Directions -----------------------------------------------------------

int32_t CTranslationEngine::GetDirectionCount() { return directions_.GetDirectionCount(); }

int32_t CTranslationEngine::GetDirectionSource(int32_t direction) {
  if (direction < 0 || direction >= directions_.GetDirectionCount()) return -1;
  return directions_.GetAt(static_cast<uint32_t>(direction)).sourceLangId;
}

int32_t CTranslationEngine::GetDirectionTarget(int32_t direction) {
  if (direction < 0 || direction >= directions_.GetDirectionCount()) return -1;
  return directions_.GetAt(static_cast<uint32_t>(direction)).targetLangId;
}

int32_t CTranslationEngine::FindDirection(int32_t sourceLangId, int32_t targetLangId) {
  for (int32_t i = 0; i < directions_.GetDirectionCount(); ++i) {
    const SDirectionItem& item = directions_.GetAt(static_cast<uint32_t>(i));
    if (item.sourceLangId == sourceLangId && item.targetLangId == targetLangId) return i;
  }
  return -1;
}

CDictionaryTable* CTranslationEngine::GetSourceChain(const CEngineSession& session) {
  const CWordAnalyserAdaptor analyser(session.direction.GetSourceAnalyser() != nullptr
                                          ? *session.direction.GetSourceAnalyser()
                                          : CWordAnalyserRef());
  return analyser.HasAnalyser() ? analyser.GetServices()->GetHost() : nullptr;
}

CDictionaryTable* CTranslationEngine::PrepareChain(CEngineSession& session) {
  CDictionaryTable* const chain = GetSourceChain(session);
  if (chain == nullptr) {
    session.status = kSessionStatusBadDirection;
    return nullptr;
  }
  // The chain is shared by every session of the direction, each with its
  // own order: the order is set again before every request. The analyser's
  // cache of looked-up words holds what the chain gave under the order of
  // the session that asked before: when this order changes the chain's,
  // the cache goes, or the session would see the other's dictionaries.
  auto* const members = session_operations::AsChain(chain);
  const uint32_t changesBefore = members != nullptr ? members->GetOrderChanges() : 0;
  (void)chain->SetMemberOrder(session.dictionaryOrder);
  if (members != nullptr && members->GetOrderChanges() != changesBefore) {
    CWordAnalyserAdaptor analyser(*session.direction.GetSourceAnalyser());
    analyser.ClearWordCache();
  }
  return chain;
}

void CTranslationEngine::SetSessionDirection(int32_t session, int32_t direction) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr || configuration_ == nullptr) return;
  if (direction < 0 || direction >= directions_.GetDirectionCount()) {
    record->status = kSessionStatusBadDirection;
    return;
  }
  const SDirectionItem& item = directions_.GetAt(static_cast<uint32_t>(direction));
  record->direction = item.settings;
  record->options = MakeSelection(item.settings, LangIdToLanguageId(record->uiLanguage));
  record->dictionaryOrder =
      configuration_->GetDictionaryOrder(item.sourceLangId, item.targetLangId);
  // A direction whose pair did not load has no chain to order.
  if (CDictionaryTable* const chain = GetSourceChain(*record)) {
    (void)chain->SetMemberOrder(record->dictionaryOrder);
  }
}

int32_t CTranslationEngine::GetSessionSourceLanguage(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? session_operations::LangIdOf(record->direction.GetSourceAnalyser())
                           : -1;
}

int32_t CTranslationEngine::GetSessionTargetLanguage(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? session_operations::LangIdOf(record->direction.GetTargetAnalyser())
                           : -1;
}

// ---- The session's UI language and options ------------------------------

void CTranslationEngine::SetSessionUiLanguage(int32_t session, int32_t langId) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return;
  const int32_t language = LangIdToLanguageId(langId);
  if (language == kLanguageNone) {
    record->status = kSessionStatusBadUiLanguage;
    return;
  }
  record->uiLanguage = langId;
  record->options.SetLanguage(language);
}

int32_t CTranslationEngine::GetSessionUiLanguage(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->uiLanguage : -1;
}

int32_t CTranslationEngine::GetOptionCount(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->options.GetOptionSetRef().GetOptionCount() : 0;
}

CWideString CTranslationEngine::GetOptionName(int32_t session, int32_t option) {
  const CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  return Widen(record->options.GetOptionSetRef().GetOptionName(
      option, LangIdToLanguageId(record->uiLanguage)));
}

int32_t CTranslationEngine::GetOptionValueCount(int32_t session, int32_t option) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->options.GetOptionSetRef().GetValueCount(option) : -1;
}

CWideString CTranslationEngine::GetOptionValueName(int32_t session, int32_t option,
                                                   int32_t value) {
  const CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  return Widen(record->options.GetOptionSetRef().GetValueName(
      option, value, LangIdToLanguageId(record->uiLanguage)));
}

CWideString CTranslationEngine::GetSelectedOptionValueName(int32_t session, int32_t option) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? Widen(record->options.GetSelectedValueName(option)) : CWideString();
}

int32_t CTranslationEngine::GetSelectedOptionValue(int32_t session, int32_t option) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->options.GetSelectedValue(option) : -1;
}

void CTranslationEngine::SelectOptionValueByName(int32_t session, int32_t option,
                                                 const CWideString& valueName) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return;
  const CRefString optionName = record->options.GetOptionSetRef().GetOptionName(
      option, LangIdToLanguageId(record->uiLanguage));
  if (optionName.IsEmpty()) return;
  record->options.SelectByName(optionName, Narrow(valueName));
}

void CTranslationEngine::SelectOptionValue(int32_t session, int32_t option, int32_t value) {
  if (CEngineSession* const record = GetSession(session)) record->options.Select(option, value);
}

uint32_t CExtendedEngineInterface::GetOptionFlag(int32_t, int32_t) { return 0; }

uint32_t CTranslationEngine::GetOptionFlag(int32_t session, int32_t option) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->options.GetOptionSetRef().GetOptionFlag(option) : 0;
}

