#include "engine/TranslationEngine.h"

#include <cassert>
#include <new>

#include "base/LangString.h"
#include "base/NeverDestroyed.h"
#include "base/Status.h"
#include "engine/EngineCommandLine.h"
#include "engine/EngineConfiguration.h"
#include "engine/WordAnalyserAdaptor.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/tree/ObjectPath.h"
#include "morphology/InflectionDefinitionFile.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/DictionaryTable.h"

// The slot table and where each family lives:
//   0-12, 14-26, 29, 30, 36, 37, 39, 40   sessions, names, directions and
//                                         options: here, in full.
//   13, 27, 28, 38, 79-82, 139            text translation: here. Splitting
//       a text into words and guessing its language need the source
//       analysis's text segmenter, which does not exist yet, so
//       TranslateText sets status 11 and answers an empty text and the
//       guesses answer 0 (no language). IsKnownWord is built in full; the
//       session input runs through the direction's driver when it has one
//       (status 11 without); its output, its word map and the markers are
//       the session's own fields.
//   31-35                                 document translation: here. The
//       converter library that imports a document does not exist yet: the
//       import step fails as for a converter that cannot be loaded (563).
//   41-78                                 rule-base requests: here, through
//       the rule base the direction's driver keeps. No direction has a
//       driver until the rule interpreter exists, so each answers its
//       failure value with status 1 (no rule base).
//   87-96                                 debug runs: here, through the
//       driver's stepwise entry and the interpreter handle; without a
//       driver a run cannot start (status 11, answer 5).
//   83-86                                 word analysis:
//                                         WordAnalysisOperations.cpp.
//   97-107                                word classes, attributes, patterns
//                                         and forms: WordClassOperations.cpp.
//   108-125, 130-132                      dictionaries and abbreviations:
//                                         DictionaryOperations.cpp.
//   126-129                               lemmas: LemmaOperations.cpp.
//   133-137                               language definitions:
//                                         LanguageDefinitionOperations.cpp.
//   138                                   start-up: EngineStartup.cpp.

namespace session_table_detail {
namespace {
constinit CFailureInjector gInjector;
}  // namespace

void InjectGrowthFailures(int count) { gInjector.Inject(count); }
bool TakeGrowthFailure() { return gInjector.Take(); }
}  // namespace session_table_detail

namespace {

// Records a table grows by beyond the one it needs.
constexpr uint32_t kSessionTableSpare = 5;
// The language in which a new session names its options.
constexpr int32_t kEnglishLanguage = 1000;
constexpr int32_t kNoLanguage = 999;
// The answer of a rule-base request that answers a 16-bit number.
constexpr uint16_t kRuleNumberFailure = 0xFFFF;
// What a debug start answers when the run could not be started.
constexpr int32_t kDebugStartFailed = 5;
// The converter's result when its library cannot be loaded.
constexpr int32_t kConverterNotLoaded = 563;
// The attribute slot whose non-zero number marks an analysis without
// readings.
constexpr int32_t kSlotNoReading = 60;

CRefString Narrow(const CWideString& text) { return CRefString::FromWide(text); }
CWideString Widen(const CRefString& text) { return text.ToWide(); }

// The analyser a settings pointer reaches; null when there is none.
CWordAnalyser* AnalyserOf(const CWordAnalyserRef* ref) {
  return ref != nullptr ? ref->GetAnalyser() : nullptr;
}

// The LANGID of an analyser's language; 0 without an analyser.
int32_t LangIdOf(const CWordAnalyserRef* ref) {
  const CWordAnalyser* const analyser = AnalyserOf(ref);
  return analyser != nullptr ? LanguageIdToLangId(analyser->GetLanguage()) : 0;
}

// A word as abbreviations are compared: folded to plain letters for its
// language and upper-cased.
CRefString FoldedKey(const CRefString& word, int32_t language) {
  CLangString folded(word, language);
  folded.FoldToPlainLetters();
  CRefString key = folded.GetText();
  key.MakeUpper();
  return key;
}

// The chain's set keeps its abbreviations as the dictionaries write them
// ("z.B."); a typed word is compared in the folded, upper-cased form on
// both sides, so that "Z.B." and "z.b." find it too.
bool IsAbbreviation(const CWordSet& set, const CRefString& key, int32_t language) {
  if (set.Contains(key)) return true;
  const CRefString joined = set.ToString();
  const char* const text = joined.GetText();
  const uint32_t length = joined.GetLength();
  uint32_t start = 0;
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && text[i] != '|') continue;
    if (i > start &&
        FoldedKey(CRefString::FromBytes(text + start, i - start), language) == key) {
      return true;
    }
    start = i + 1;
  }
  return false;
}

}  // namespace

// ---- The language-definition list --------------------------------------

bool CLanguageDefinitionList::Append(int32_t langId, CInflectionDefinitionFile* file) {
  if (items_.Add(SLanguageDefinition{langId, file})) return true;
  delete file;
  return false;
}

void CLanguageDefinitionList::SetFile(uint32_t i, CInflectionDefinitionFile* file) {
  assert(i < items_.GetCount());
  SLanguageDefinition& item = items_.ItemAt(i);
  if (item.file != file) delete item.file;
  item.file = file;
}

int32_t CLanguageDefinitionList::Find(int32_t langId) const {
  for (uint32_t i = 0; i < items_.GetCount(); ++i) {
    if (items_.GetAt(i).langId == langId) return static_cast<int32_t>(i);
  }
  return -1;
}

void CLanguageDefinitionList::Clear() {
  for (uint32_t i = 0; i < items_.GetCount(); ++i) delete items_.GetAt(i).file;
  items_.RemoveAll();
}

// ---- Life of the engine -------------------------------------------------

CTranslationEngine::CTranslationEngine() = default;

CTranslationEngine::~CTranslationEngine() {
  // The sessions and the directions point into the configuration: they go
  // first.
  delete[] sessions_;
  sessions_ = nullptr;
  sessionCount_ = 0;
  sessionCapacity_ = 0;
  directions_.Clear();
  currentDirection_.Clear();
  languageDefinitions_.Clear();
  attributeCache_.Clear();
  patternCache_.Clear();
  formCache_.Clear();
  // The configuration was built over the command line.
  if (ownsConfiguration_) delete configuration_;
  configuration_ = nullptr;
  if (ownsCommandLine_) delete commandLine_;
  commandLine_ = nullptr;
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
  const uint32_t capacity = sessionCount_ + 1 + kSessionTableSpare;
  CEngineSession* const table = session_table_detail::TakeGrowthFailure()
                                    ? nullptr
                                    : new (std::nothrow) CEngineSession[capacity];
  if (table == nullptr) return false;
  // Each record moves whole: a session's document run survives the growth.
  for (uint32_t i = 0; i < sessionCount_; ++i) table[i].MoveFrom(sessions_[i]);
  delete[] sessions_;
  sessions_ = table;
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
  session.options = MakeSelection(currentDirection_, kEnglishLanguage);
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
  auto* const members = dynamic_cast<CDictionaryChain*>(chain);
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
  return record != nullptr ? LangIdOf(record->direction.GetSourceAnalyser()) : -1;
}

int32_t CTranslationEngine::GetSessionTargetLanguage(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? LangIdOf(record->direction.GetTargetAnalyser()) : -1;
}

// ---- The session's UI language and options ------------------------------

void CTranslationEngine::SetSessionUiLanguage(int32_t session, int32_t langId) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return;
  const int32_t language = LangIdToLanguageId(langId);
  if (language == kNoLanguage) {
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

uint32_t CTranslationEngine::GetOptionFlag(int32_t session, int32_t option) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->options.GetOptionSetRef().GetOptionFlag(option) : 0;
}

// ---- Text translation ---------------------------------------------------

int32_t CTranslationEngine::GuessLanguage(const CWideString& text) {
  // The guess samples the words of the text, and cutting a text into words
  // is the text segmenter's work, which the source analysis does not offer
  // yet: no language.
  (void)text;
  return 0;
}

int32_t CTranslationEngine::GuessSessionLanguage(int32_t session, const CWideString& text) {
  if (!IsValidSession(session)) return 0;
  return GuessLanguage(text);
}

CWideString CTranslationEngine::TranslateText(int32_t session, const CWideString& text) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  // Without the text segmenter and the rule interpreter there is no
  // translation pass: the driver's failure, and nothing translated.
  (void)text;
  record->status = kSessionStatusAnalyserFailed;
  return CWideString();
}

bool CTranslationEngine::IsKnownWord(int32_t session, const CWideString& word) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return false;
  CWordAnalyserAdaptor analyser(record->direction.GetSourceAnalyser() != nullptr
                                    ? *record->direction.GetSourceAnalyser()
                                    : CWordAnalyserRef());
  if (!analyser.HasAnalyser()) {
    record->status = kSessionStatusAnalyserFailed;
    return false;
  }
  const int32_t language = analyser.GetServices()->GetLanguage();
  if (!IsAbbreviation(record->direction.GetSourceAbbreviations(),
                      FoldedKey(Narrow(word), language), language)) {
    return false;
  }
  CTransWordArray readings = analyser.AnalyseToken(Narrow(word), 0, nullptr);
  // A first reading that says "no reading" counts as none.
  if (readings.GetCount() > 0 &&
      readings.GetAt(0).GetSlotValue(CObjectPath(), kSlotNoReading).GetNumber() != 0) {
    readings.RemoveAll();
  }
  if (analyser.GetServices()->GetStatus() != 0) {
    analyser.GetServices()->SetStatus(0);
    record->status = kSessionStatusAnalyserFailed;
  }
  return readings.GetCount() > 0;
}

void CTranslationEngine::SetSessionInput(int32_t session, const CSharedWordList& input,
                                         const CSentenceContextRef& wordMap,
                                         const CObjectRef& node) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return;
  record->input = input;
  record->output = CSharedWordList();
  record->wordMap = wordMap;
  record->node = node;
}

void CTranslationEngine::RunSessionInput(CEngineSession& session, SProgressCallback progress) {
  CRuleRunDriver* const driver = session.direction.GetDriver();
  if (driver == nullptr || GetSourceChain(session) == nullptr) {
    session.status = kSessionStatusAnalyserFailed;
    return;
  }
  (void)PrepareChain(session);
  driver->RunSentence(&session, session.input, session.output, session.wordMap, session.node,
                      session.options, progress.function, progress.argument);
  if (driver->TakeStatus() != 0) session.status = kSessionStatusAnalyserFailed;
}

bool CTranslationEngine::TranslateSessionInput(int32_t session) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return false;
  RunSessionInput(*record, progress_);
  // A status left from an earlier error also answers false.
  return record->status == 0;
}

CSharedWordList CTranslationEngine::GetSessionOutput(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->output : CSharedWordList();
}

CSentenceContextRef CTranslationEngine::GetSessionWordMap(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->wordMap : CSentenceContextRef();
}

bool CTranslationEngine::SetProtectedTextMarkers(int32_t session, const CWideString& begin,
                                                 const CWideString& end) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return false;
  // Half a pair of markers would protect everything after the begin
  // marker: either both are set or neither.
  if (begin.GetLength() == 0 || end.GetLength() == 0) {
    record->beginMarker.Empty();
    record->endMarker.Empty();
  } else {
    record->beginMarker = Narrow(begin);
    record->endMarker = Narrow(end);
  }
  return true;
}

// ---- Documents ------------------------------------------------------------

int32_t CTranslationEngine::OpenDocument(int32_t session, const CWideString& sourcePath,
                                         const CWideString& targetPath) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return -1;
  record->document.error = 0;
  record->document.sourcePath = Narrow(sourcePath);
  record->document.targetPath = Narrow(targetPath);
  record->document.state = CDocumentState::kOpen;
  return 0;
}

int32_t CTranslationEngine::TranslateDocumentStep(int32_t session) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return -1;
  switch (record->document.state) {
    case CDocumentState::kNone:
      record->status = kSessionStatusNoDocument;
      return kSessionStatusNoDocument;
    case CDocumentState::kOpen:
      // The import converts the document through the converter library,
      // which does not exist yet: the step fails as for a library that
      // cannot be loaded, and closes the document.
      record->document.error = kConverterNotLoaded;
      record->status = kConverterNotLoaded;
      record->document.Reset();
      return -1;
    default:
      // Translating and exporting follow a successful import, which cannot
      // happen yet; any such state is a bad one.
      record->status = kSessionStatusBadDocumentState;
      return -1;
  }
}

int32_t CTranslationEngine::CloseDocument(int32_t session) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return -1;
  if (record->document.state == CDocumentState::kNone) return kSessionStatusNoDocument;
  record->document.Reset();
  return 0;
}

int32_t CTranslationEngine::GetDocumentSentenceCount(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->sentenceCount : -1;
}

int32_t CTranslationEngine::GetDocumentWordCount(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->wordCount : -1;
}

// ---- Rule-base requests ------------------------------------------------------
// Each forwards to the rule-base operation of the same position with its
// arguments in call order, and takes the rule base's status as the
// session's (0 after a request that succeeded).

CRuleBase* CTranslationEngine::PrepareRuleBase(CEngineSession& session) {
  CRuleRunDriver* const driver = session.direction.GetDriver();
  CRuleBase* const base = driver != nullptr ? driver->GetRuleBase() : nullptr;
  if (base == nullptr) session.status = kSessionStatusNoRuleBase;
  return base;
}

template <typename Result, typename Call>
Result CTranslationEngine::RuleRequest(int32_t session, Result failure, Call call) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return failure;
  CRuleBase* const base = PrepareRuleBase(*record);
  if (base == nullptr) return failure;
  const Result result = call(*base);
  record->status = base->TakeStatus();
  return result;
}

template <typename Call>
CWideString CTranslationEngine::RuleTextRequest(int32_t session, Call call) {
  return Widen(RuleRequest(session, CRefString(), call));
}

int32_t CTranslationEngine::CreateRuleBase(int32_t session, const CWideString& name) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.AddRuleGroup(Narrow(name), CRefString());
  });
}

int32_t CTranslationEngine::DeleteRuleGroup(int32_t session, const CWideString& group) {
  return RuleRequest(session, -1,
                     [&](CRuleBase& base) { return base.DeleteRuleGroup(Narrow(group)); });
}

CWideString CTranslationEngine::GetFirstRuleGroup(int32_t session) {
  return RuleTextRequest(session, [](CRuleBase& base) { return base.GetFirstRuleGroup(); });
}

CWideString CTranslationEngine::GetNextRuleGroup(int32_t session, const CWideString& group) {
  return RuleTextRequest(session,
                         [&](CRuleBase& base) { return base.GetNextRuleGroup(Narrow(group)); });
}

bool CTranslationEngine::HasRuleGroup(int32_t session, const CWideString& group) {
  return RuleRequest(session, false,
                     [&](CRuleBase& base) { return base.HasRuleGroup(Narrow(group)) != 0; });
}

bool CTranslationEngine::HasRuleSet(int32_t session, const CWideString& ruleSet) {
  return RuleRequest(session, false,
                     [&](CRuleBase& base) { return base.HasRuleSet(Narrow(ruleSet)) != 0; });
}

CWideString CTranslationEngine::GetRuleSetText(int32_t session, const CWideString& ruleSet) {
  return RuleTextRequest(session,
                         [&](CRuleBase& base) { return base.GetRuleSetText(Narrow(ruleSet)); });
}

int32_t CTranslationEngine::SetRuleSetText(int32_t session, const CWideString& ruleSet,
                                           const CWideString& text) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.SetRuleSetText(Narrow(ruleSet), Narrow(text));
  });
}

CWideString CTranslationEngine::GetRuleSetGroup(int32_t session, const CWideString& ruleSet) {
  return RuleTextRequest(session,
                         [&](CRuleBase& base) { return base.GetRuleSetGroup(Narrow(ruleSet)); });
}

int32_t CTranslationEngine::LockRuleSet(int32_t session, const CWideString& ruleSet) {
  return RuleRequest(session, -1,
                     [&](CRuleBase& base) { return base.LockRuleSet(Narrow(ruleSet)); });
}

int32_t CTranslationEngine::UnlockRuleSet(int32_t session, const CWideString& ruleSet) {
  return RuleRequest(session, -1,
                     [&](CRuleBase& base) { return base.UnlockRuleSet(Narrow(ruleSet)); });
}

int32_t CTranslationEngine::RenameRuleSet(int32_t session, const CWideString& first,
                                          const CWideString& second, const CWideString& third,
                                          int32_t number) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.UpdateRuleSet(Narrow(first), Narrow(second), Narrow(third), number);
  });
}

CWideString CTranslationEngine::GetFirstRuleSetOfGroup(int32_t session,
                                                       const CWideString& group) {
  return RuleTextRequest(
      session, [&](CRuleBase& base) { return base.GetFirstRuleSetOfGroup(Narrow(group)); });
}

CWideString CTranslationEngine::GetNextRuleSetOfGroup(int32_t session, const CWideString& group,
                                                      const CWideString& ruleSet) {
  return RuleTextRequest(session, [&](CRuleBase& base) {
    return base.GetNextRuleSetOfGroup(Narrow(group), Narrow(ruleSet));
  });
}

int32_t CTranslationEngine::AddRuleSet(int32_t session, const CWideString& first,
                                       const CWideString& second, const CWideString& third,
                                       int32_t number) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.WriteRuleSet(Narrow(first), Narrow(second), Narrow(third), number);
  });
}

int32_t CTranslationEngine::DeleteRuleSet(int32_t session, const CWideString& ruleSet) {
  return RuleRequest(session, -1,
                     [&](CRuleBase& base) { return base.DeleteRuleSet(Narrow(ruleSet)); });
}

int32_t CTranslationEngine::ReplaceRuleSet(int32_t session, const CWideString& first,
                                           const CWideString& second, const CWideString& third,
                                           int32_t number) {
  // The same write as AddRuleSet: a rule set is written whole.
  return AddRuleSet(session, first, second, third, number);
}

int32_t CTranslationEngine::CompileRuleSet(int32_t session, const CWideString& ruleSet,
                                           int32_t number) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.CompileRuleSet(Narrow(ruleSet), number != 0);
  });
}

int32_t CTranslationEngine::CheckRuleText(int32_t session, const CWideString& first,
                                          const CWideString& second, int32_t number) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.CompileRuleSetText(Narrow(first), Narrow(second), number != 0);
  });
}

CWideString CTranslationEngine::GetCompileErrorText(int32_t session) {
  return RuleTextRequest(session, [](CRuleBase& base) { return base.GetCompileErrorText(); });
}

int32_t CTranslationEngine::GetCompileErrorLine(int32_t session) {
  return RuleRequest(session, -1, [](CRuleBase& base) { return base.GetCompileErrorLine(); });
}

int32_t CTranslationEngine::HasCompiledRuleSet(int32_t session, const CWideString& ruleSet) {
  return RuleRequest(session, -1,
                     [&](CRuleBase& base) { return base.GetCompileState(Narrow(ruleSet)); });
}

bool CTranslationEngine::IsRuleBaseCompiled(int32_t session) {
  return RuleRequest(session, false, [](CRuleBase& base) { return base.IsCompiled(); });
}

int32_t CTranslationEngine::GetRuleSetNumber(int32_t session, const CWideString& ruleSet) {
  return RuleRequest(session, -1,
                     [&](CRuleBase& base) { return base.GetRuleSetKind(Narrow(ruleSet)); });
}

int32_t CTranslationEngine::SetRuleSetNumber(int32_t session, const CWideString& ruleSet,
                                             int32_t number) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.SetRuleSetKind(Narrow(ruleSet), number);
  });
}

CWideString CTranslationEngine::GetFirstRuleKey(int32_t session) {
  return RuleTextRequest(session, [](CRuleBase& base) { return base.GetFirstRuleKey(); });
}

CWideString CTranslationEngine::GetNextRuleKey(int32_t session, const CWideString& key) {
  return RuleTextRequest(session,
                         [&](CRuleBase& base) { return base.GetNextRuleKey(Narrow(key)); });
}

CWideString CTranslationEngine::GetFirstRuleSetOfKey(int32_t session, const CWideString& key) {
  return RuleTextRequest(session,
                         [&](CRuleBase& base) { return base.GetFirstKeyOfGroup(Narrow(key)); });
}

CWideString CTranslationEngine::GetNextRuleSetOfKey(int32_t session, const CWideString& key,
                                                    const CWideString& ruleSet) {
  return RuleTextRequest(session, [&](CRuleBase& base) {
    return base.GetNextKeyOfGroup(Narrow(key), Narrow(ruleSet));
  });
}

CWideString CTranslationEngine::FindRuleKey(int32_t session, const CWideString& text) {
  return RuleTextRequest(
      session, [&](CRuleBase& base) { return base.GetFirstKeyOfRuleSet(Narrow(text)); });
}

CWideString CTranslationEngine::FindNextRuleKey(int32_t session, const CWideString& text,
                                                const CWideString& key) {
  return RuleTextRequest(session, [&](CRuleBase& base) {
    return base.GetNextKeyOfRuleSet(Narrow(text), Narrow(key));
  });
}

CWideString CTranslationEngine::GetRuleKeyEntry(int32_t session, const CWideString& key) {
  return RuleTextRequest(
      session, [&](CRuleBase& base) { return base.GetFirstRuleSetOfKey(Narrow(key)); });
}

CWideString CTranslationEngine::GetRuleKeyEntryAt(int32_t session, const CWideString& key,
                                                  const CWideString& text) {
  return RuleTextRequest(session, [&](CRuleBase& base) {
    return base.GetNextRuleSetOfKey(Narrow(key), Narrow(text));
  });
}

uint16_t CTranslationEngine::AddRuleSetToKey(int32_t session, const CWideString& key,
                                             const CWideString& ruleSet) {
  return RuleRequest(session, kRuleNumberFailure, [&](CRuleBase& base) {
    return static_cast<uint16_t>(base.GetRuleSetNumberInKey(Narrow(key), Narrow(ruleSet)));
  });
}

int32_t CTranslationEngine::InsertRuleSetIntoKey(int32_t session, const CWideString& key,
                                                 const CWideString& ruleSet, int32_t number) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.AddRuleSetToKey(Narrow(key), Narrow(ruleSet), number);
  });
}

int32_t CTranslationEngine::RemoveRuleSetFromKey(int32_t session, const CWideString& key,
                                                 const CWideString& ruleSet) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.RemoveRuleSetFromKey(Narrow(key), Narrow(ruleSet));
  });
}

int32_t CTranslationEngine::RemoveRuleSetFromKeys(int32_t session, const CWideString& ruleSet) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.RemoveRuleSetFromKeys(Narrow(ruleSet));
  });
}

CWideString CTranslationEngine::CreateUniqueRuleKey(int32_t session) {
  return RuleTextRequest(session, [](CRuleBase& base) { return base.CreateUniqueKey(); });
}

// ---- Debug runs ---------------------------------------------------------------

void CTranslationEngine::TakeDebugStatus(CEngineSession& session) {
  CRuleInterpreterHandle& run = session.debugRun;
  if (run.GetStatus() != 0) {
    run.SetStatus(0);
    session.status = kSessionStatusAnalyserFailed;
  } else if (run.Get() != nullptr && run.Get()->GetStatus() != 0) {
    run.Get()->SetStatus(0);
    session.status = kSessionStatusAnalyserFailed;
  }
}

int32_t CTranslationEngine::BeginDebugTranslation(int32_t session) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return 0;
  CRuleRunDriver* const driver = record->direction.GetDriver();
  if (driver == nullptr || GetSourceChain(*record) == nullptr) {
    record->status = kSessionStatusAnalyserFailed;
    return kDebugStartFailed;
  }
  driver->RunSentenceStepwise(record, record->input, record->output, record->wordMap,
                              record->node, record->debugRun, record->options);
  const CRuleInterpreter* const interpreter = record->debugRun.Get();
  if (record->debugRun.GetStatus() != 0 ||
      (interpreter != nullptr && interpreter->GetStatus() != 0)) {
    record->status = kSessionStatusAnalyserFailed;
    return kDebugStartFailed;
  }
  return 0;
}

void CTranslationEngine::SetDebugBreakRuleset(int32_t session, const CWideString& name) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return;
  // The interpreter keeps the name of its own run; the interface offers no
  // way to hand it one yet, so only the name of the sessions without a run
  // can be set.
  if (record->debugRun.IsNull()) sharedBreakRuleset_ = Narrow(name);
  TakeDebugStatus(*record);
}

CWideString CTranslationEngine::GetDebugBreakRuleset(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  return Widen(record->debugRun.IsNull() ? sharedBreakRuleset_
                                         : record->debugRun.GetSessionText());
}

int32_t CTranslationEngine::DebugStep(int32_t session, int32_t commandCode) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return 1;
  int32_t mode = 0;
  if (commandCode == '2') mode = 1;
  if (commandCode == '3') mode = 2;
  if (commandCode == '5') mode = 3;
  CRuleInterpreter* const interpreter = record->debugRun.Get();
  const int32_t result = interpreter != nullptr ? interpreter->Continue(mode) : 3;
  TakeDebugStatus(*record);
  return result == 0 || result == 1 ? 0 : 1;
}

CWideString CTranslationEngine::GetDebugStatusText(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? Widen(record->debugRun.GetStatusText()) : CWideString();
}

CWideString CTranslationEngine::GetDebugRulesetName(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? Widen(record->debugRun.GetCurrentRulesetName()) : CWideString();
}

CObjectRef CTranslationEngine::GetDebugInput(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->debugRun.GetRootNode() : CObjectRef();
}

CTreePath CTranslationEngine::GetDebugCurrentNodes(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->debugRun.GetCurrentNodePath() : CTreePath();
}

CTreePath CTranslationEngine::GetDebugOperandNodes(int32_t session) {
  const CEngineSession* const record = GetSession(session);
  return record != nullptr ? record->debugRun.GetTestedNodePath() : CTreePath();
}

void CTranslationEngine::EndDebugTranslation(int32_t session) {
  if (CEngineSession* const record = GetSession(session)) record->debugRun.Release();
}
