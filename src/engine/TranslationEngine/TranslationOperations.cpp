// The session input (slots 79 to 82), the protected-text markers (slot
// 139) and the known-word test (slot 28) that decides whether a word with
// a trailing period is an abbreviation. The session input runs through the
// direction's driver when it has one (status 11 without); its output, its
// word map and the markers are the session's own fields. Text translation
// is in TranslationOperationsText.cpp, the language guess in
// TranslationOperationsGuess.cpp.
#include "base/LangString.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/adaptors/WordAnalyserAdaptor.h"
#include "engine/sessions/EngineSession.h"
#include "model/grammar/TaggedValue.h"
#include "model/tree/ObjectPath.h"

namespace translation_operations {

// The attribute slot whose non-zero number marks an analysis without
// readings.
constexpr int32_t kSlotNoReading = 60;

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

}  // namespace translation_operations

// ---- Known words and the session input ----------------------------------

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
  if (!translation_operations::IsAbbreviation(
          record->direction.GetSourceAbbreviations(),
          translation_operations::FoldedKey(Narrow(word), language), language)) {
    return false;
  }
  CTransWordArray readings = analyser.AnalyseToken(Narrow(word), 0, nullptr);
  // A first reading that says "no reading" counts as none.
  if (readings.GetCount() > 0 &&
      readings.GetAt(0)
              .GetSlotValue(CObjectPath(), translation_operations::kSlotNoReading)
              .GetNumber() != 0) {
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

