/*
 * Copies, moves and resets session records. Assign carries the plain fields and CDocumentState
 * moves separately, since its document has a single owner. MoveFrom and Reset combine the two
 * steps. A field added to either class must be added to these methods too.
 */
#include "engine/sessions/EngineSession.h"

void CDocumentState::Reset() {
  state = kNone;
  error = 0;
  sourcePath.Empty();
  targetPath.Empty();
  document.reset();
  formatState = CMdfElementList();
  ruleRunFailed = false;
}

void CDocumentState::TakeFrom(CDocumentState& other) {
  state = other.state;
  error = other.error;
  sourcePath = other.sourcePath;
  targetPath = other.targetPath;
  document = std::move(other.document);
  formatState = other.formatState;
  ruleRunFailed = other.ruleRunFailed;
  // Must come last, and other must be a different object, or the state just taken would be
  // cleared.
  other.Reset();
}

void CEngineSession::Assign(const CEngineSession& other) {
  if (this == &other) return;
  direction = other.direction;
  status = other.status;
  uiLanguage = other.uiLanguage;
  inUse = other.inUse;
  input = other.input;
  output = other.output;
  wordMap = other.wordMap;
  node = other.node;
  debugRun = other.debugRun;
  dictionaryOrder = other.dictionaryOrder;
  options = other.options;
  beginMarker = other.beginMarker;
  endMarker = other.endMarker;
  sentenceCount = other.sentenceCount;
  wordCount = other.wordCount;
}

void CEngineSession::MoveFrom(CEngineSession& other) {
  if (this == &other) return;
  Assign(other);
  document.TakeFrom(other.document);
}

// Leaves inUse at 1, the value of a fresh record.
void CEngineSession::Reset() {
  CEngineSession fresh;
  Assign(fresh);
  document.Reset();
}
