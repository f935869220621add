// The session input (slots 79 to 82), the protected-text markers (slot
// 139) and the known-word test (slot 28) that decides whether a word with
// a trailing period is an abbreviation: the source analysis answers it
// (SessionKnownWords.h), here and for the text readers of text
// translation, which ask it directly. The session input runs through the
// direction's driver when it has one (status 11 without); its output, its
// word map and the markers are the session's own fields. Text translation
// is in TranslationOperationsText.cpp, the language guess in
// TranslationOperationsGuess.cpp.
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/SessionKnownWords.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/sessions/EngineSession.h"

// ---- Known words and the session input ----------------------------------

CSessionKnownWords::CSessionKnownWords(CEngineSession& session)
    : session_(&session),
      analyser_(session.direction.GetSourceAnalyser() != nullptr
                    ? *session.direction.GetSourceAnalyser()
                    : CWordAnalyserRef()),
      test_(session.direction.GetSourceAbbreviations(), analyser_.GetServices()) {}

bool CSessionKnownWords::IsKnownWord(const CRefString& word) {
  const bool known = test_.IsKnownWord(word);
  if (test_.TakeFailure()) session_->status = kSessionStatusAnalyserFailed;
  return known;
}

bool CTranslationEngine::IsKnownWord(int32_t session, const CWideString& word) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return false;
  CSessionKnownWords knownWords(*record);
  return knownWords.IsKnownWord(Narrow(word));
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

