// Document translation and the document's counts: slots 31 to 35. A
// document goes through the converter library into segment records (one
// step imports and counts), each following step translates one record
// through the session's rule-run driver, and the last step exports the
// records through the converter into the target document.
#include <new>

#include "base/core/AllocationFailure.h"
#include "documents/DocumentTranslation.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/sessions/EngineSession.h"
#include "model/sentence/TokenSpacing.h"

namespace {

// The session status when the document object cannot be allocated.
constexpr int32_t kNoMemory = 3000;
constexpr int32_t kProgressStart = 10;
constexpr int32_t kProgressExportPending = 90;
constexpr int32_t kProgressDone = 100;

// The converter's result when there is one, else the list's status when it
// has failed; 0 while all is well.
int32_t TakeDocumentError(CDocumentTranslation& document) {
  if (document.HasConverterError()) return document.TakeConverterError();
  if (document.HasFailed()) {
    const int32_t status = document.TakeStatus();
    return status != 0 ? status : kRecordListMissingBuffer;
  }
  return 0;
}

// The import step's count: every record with text is a sentence, every
// token but "," a word. Record 0 is never visited.
void CountRecords(CDocumentTranslation& document, IMdfKnownWords& words, int32_t session, CEngineSession& record) {
  record.document.formatState = CMdfElementList();
  record.sentenceCount = 0;
  record.wordCount = 0;
  (void)document.MoveTo(0);
  CSharedWordList tokens;
  while (!document.IsAtEnd()) {
    CSegmentRecord* const segment = document.GetNextRecord();
    if (segment == nullptr) break;
    if (!CDocumentTranslation::HasText(segment->fields[0])) continue;
    ++record.sentenceCount;
    document.SplitParagraph(tokens, &words, session, record.document.formatState, segment->fields[0]);
    for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
      if (tokens.GetText(i) != ",") ++record.wordCount;
    }
  }
  if (document.HasConverterError() || document.HasFailed()) {
    record.sentenceCount = -1;
    record.wordCount = -1;
  }
  (void)document.MoveTo(0);
}

// The ISO 639-1 code of a language (Windows LANGID); empty for another.
CRefString IsoLanguageCode(int32_t langId) {
  struct SCode {
    int32_t langId;
    const char* code;
  };
  static constexpr SCode kCodes[] = {{9, "en"}, {10, "es"}, {7, "de"}, {12, "fr"}, {16, "it"}, {22, "pt"}};
  for (const SCode& known : kCodes) {
    if (known.langId == langId) return CRefString(known.code);
  }
  return CRefString();
}

// The marks around a word the look-up did not find, by the session's
// option.
void UnfoundMarkers(const CEngineSession& record, CRefString& prefix, CRefString& suffix) {
  const SUnfoundMarkers markers =
      UnfoundMarkersFor(record.options.GetSelectedValueNameOf(CRefString("Unfound Word Marker")));
  prefix = markers.begin;
  suffix = markers.end;
}

}  // namespace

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
      return ImportDocumentStep(session, *record);
    case CDocumentState::kTranslating:
      return TranslateDocumentRecord(session, *record);
    case CDocumentState::kExportPending:
      return ExportDocumentStep(session, *record);
    default:
      record->status = kSessionStatusBadDocumentState;
      return -1;
  }
}

int32_t CTranslationEngine::ImportDocumentStep(int32_t session, CEngineSession& record) {
  CDocumentState& state = record.document;
  state.ruleRunFailed = false;
  state.document.reset(ShouldFailAllocation(kDocumentAllocation) ? nullptr
                                                                  : new (std::nothrow) CDocumentTranslation());
  if (state.document == nullptr) {
    // Every later step needs the document: the run ends here.
    state.error = kNoMemory;
    record.status = kNoMemory;
    (void)CloseDocument(session);
    return -1;
  }
  CDocumentTranslation& document = *state.document;
  document.SetKnownWords(this, session);
  document.SetLanguages(IsoLanguageCode(GetSessionSourceLanguage(session)),
                        IsoLanguageCode(GetSessionTargetLanguage(session)));
  // A target that cannot be written fails now, not after the translation.
  if (document.ReserveTarget(state.targetPath)) document.Import(state.sourcePath);
  if (document.HasConverterError() || document.HasFailed()) {
    state.error = TakeDocumentError(document);
    record.status = state.error;
    (void)CloseDocument(session);
    return -1;
  }
  CountRecords(document, *this, session, record);
  state.state = CDocumentState::kTranslating;
  return kProgressStart;
}

int32_t CTranslationEngine::TranslateDocumentRecord(int32_t session, CEngineSession& record) {
  CDocumentState& state = record.document;
  CDocumentTranslation& document = *state.document;
  bool driverFailed = false;
  int32_t allowance = 1;
  while (!document.HasFailed() && !document.IsAtEnd() && allowance-- > 0) {
    CSegmentRecord* const segment = document.GetNextRecord();
    if (segment == nullptr || !CDocumentTranslation::HasText(segment->fields[0])) continue;
    CSharedWordList input;
    document.SplitParagraph(input, this, session, state.formatState, segment->fields[0]);
    CRuleRunDriver* const driver = record.direction.GetDriver();
    (void)PrepareChain(record);
    CSharedWordList output;
    CSentenceContextRef context;
    if (driver != nullptr) {
      driver->RunSentence(&record, input, output, context, CObjectRef(), record.options, nullptr, nullptr);
    }
    if (driver == nullptr || driver->TakeStatus() != 0) {
      // The record keeps no translation and is exported as it came.
      driverFailed = true;
      break;
    }
    CRefString prefix;
    CRefString suffix;
    UnfoundMarkers(record, prefix, suffix);
    segment->fields[1] = document.WriteSegmentText(output, context, prefix, suffix);
  }
  state.error = TakeDocumentError(document);
  if (state.error != 0) {
    record.status = state.error;
    (void)CloseDocument(session);
    return state.error;
  }
  if (driverFailed) state.ruleRunFailed = true;
  record.status = state.ruleRunFailed ? kSessionStatusAnalyserFailed : 0;
  if (document.IsAtEnd()) {
    state.state = CDocumentState::kExportPending;
    return kProgressExportPending;
  }
  return DocumentStepProgress(document.GetIndex(), document.GetCount());
}

int32_t CTranslationEngine::ExportDocumentStep(int32_t session, CEngineSession& record) {
  CDocumentState& state = record.document;
  CDocumentTranslation& document = *state.document;
  if (!document.HasFailed() && !document.HasConverterError()) {
    document.Export(1, state.targetPath, document.GetFileName());
  }
  state.error = TakeDocumentError(document);
  record.status = state.error;
  if (state.error != 0) {
    (void)CloseDocument(session);
    return -1;
  }
  if (state.ruleRunFailed) record.status = kSessionStatusAnalyserFailed;
  state.Reset();
  return kProgressDone;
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
