// Document translation and the document's counts: slots 31 to 35. The
// converter library that imports a document does not exist yet: the import
// step fails as for a converter that cannot be loaded (563).
#include "engine/TranslationEngine.h"
#include "engine/sessions/EngineSession.h"

namespace {

// The converter's result when its library cannot be loaded.
constexpr int32_t kConverterNotLoaded = 563;

CRefString Narrow(const CWideString& text) { return CRefString::FromWide(text); }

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

