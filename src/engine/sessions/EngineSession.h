// One engine session: the record that fixes a translation direction, the
// session's option selection and dictionary order, its status word, the
// state of its text, debug and document runs, and its UI language. Callers
// hold the record's index in the engine's session table.
//
// Session status codes: 0 none; 1 the direction has no rule base; 10 an
// unsupported UI language; 11 the analyser, the rule-run driver or the
// interpreter failed, or the direction has no analyser; 12 a bad direction
// index; 7500 a bad document state; 7501 no document open; any other value
// is copied from the rule base or the dictionary chain.
//
// Copying is a decision here: Assign copies every field except the
// document state (handles share their bodies, strings are shared, lists
// copied, the two document counts copied), because a document run belongs
// to the one session that opened it. The table moves a record with
// MoveFrom, which takes the document state along, so that growing the
// table never ends a session's document. Implicit copies are deleted.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"
#include "documents/DocumentTranslation.h"
#include "documents/mdf/MdfElementList.h"
#include "engine/configuration/DirectionSettings.h"
#include "engine/options/OptionSelection.h"
#include "interpreter/machine/InterpreterServices.h"
#include "model/EngineRecords.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "model/tree/ObjectRef.h"

// Session status codes the engine sets itself.
enum : int32_t {
  kSessionStatusNoRuleBase = 1,
  kSessionStatusBadUiLanguage = 10,
  kSessionStatusAnalyserFailed = 11,
  kSessionStatusBadDirection = 12,
  kSessionStatusBadDocumentState = 7500,
  kSessionStatusNoDocument = 7501,
};

// The state of a session's document translation. Move-only: one document
// run belongs to one session.
class CDocumentState {
 public:
  // The states of a run.
  enum : int32_t {
    kNone = 0,           // no document
    kOpen = 1,           // opened, import pending
    kTranslating = 2,    // records being translated
    kExportPending = 3,  // last record done, export pending
  };

  CDocumentState() = default;
  CDocumentState(const CDocumentState&) = delete;
  CDocumentState& operator=(const CDocumentState&) = delete;
  CDocumentState(CDocumentState&& other) noexcept { TakeFrom(other); }
  CDocumentState& operator=(CDocumentState&& other) noexcept {
    if (this != &other) TakeFrom(other);
    return *this;
  }
  ~CDocumentState() = default;

  // Error 0, both paths released, the document destroyed, the format state
  // emptied, state kNone.
  void Reset();
  // Takes the other's state; the other is reset.
  void TakeFrom(CDocumentState& other);

  int32_t state = kNone;
  // The converter result or record-list status that ended the document.
  int32_t error = 0;
  CRefString sourcePath;
  CRefString targetPath;
  // Null before the import step.
  std::unique_ptr<CDocumentTranslation> document;
  // The character formats in force at the end of the last record split.
  CMdfElementList formatState;
  // A record's rule run failed: the session status stays 11 until the
  // document ends, so a caller that looks only at the end still learns
  // that records went untranslated.
  bool ruleRunFailed = false;
};

class CEngineSession {
 public:
  // The UI language of a new session: English.
  static constexpr int32_t kDefaultUiLanguage = 9;

  // A fresh record: empty direction and lists, status 0, UI language 9, in
  // use, no document, counts -1.
  CEngineSession() = default;
  CEngineSession(const CEngineSession&) = delete;
  CEngineSession& operator=(const CEngineSession&) = delete;
  ~CEngineSession() = default;

  // Copies every field of the other record except the document state,
  // which this record keeps. Assigning a record to itself changes nothing.
  void Assign(const CEngineSession& other);
  // Assign, and takes the other's document state (the other's is reset).
  void MoveFrom(CEngineSession& other);
  // Back to a fresh record (document state included).
  void Reset();

  // Settings of the session's direction (analysers, driver, option set).
  CDirectionSettings direction;
  // The last error, read and cleared by TakeSessionStatus.
  int32_t status = 0;
  // The LANGID in which options, values and parts of speech are named.
  int32_t uiLanguage = kDefaultUiLanguage;
  // 0 marks a closed record that OpenSession may reuse.
  int32_t inUse = 1;
  // Words to translate and translated words of the session input.
  CSharedWordList input;
  CSharedWordList output;
  // Links between source and target words of the last translation.
  CSentenceContextRef wordMap;
  // Handed with the input to the rule-run driver.
  CObjectRef node;
  // The interpreter of a stepping run.
  CRuleInterpreterHandle debugRun;
  // Order and activity of the direction's dictionaries for this session.
  CDictionaryOrder dictionaryOrder;
  // The option set of the direction and the selected values.
  COptionSelection options;
  // Protected-text markers of the word splitter.
  CRefString beginMarker;
  CRefString endMarker;
  // The session's document translation (see the file comment).
  CDocumentState document;
  // Counts of the document at import; -1 until counted.
  int32_t sentenceCount = -1;
  int32_t wordCount = -1;
};

// The analysers of the session's direction; an empty one where the
// direction has none.
inline CWordAnalyserRef SourceAnalyserOf(const CEngineSession& record) {
  const CWordAnalyserRef* const ref = record.direction.GetSourceAnalyser();
  return ref != nullptr ? *ref : CWordAnalyserRef();
}
inline CWordAnalyserRef TargetAnalyserOf(const CEngineSession& record) {
  const CWordAnalyserRef* const ref = record.direction.GetTargetAnalyser();
  return ref != nullptr ? *ref : CWordAnalyserRef();
}
