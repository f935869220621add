// Debug runs: slots 87 to 96, through the driver's stepwise entry and the
// interpreter handle; without a driver a run cannot start (status 11,
// answer 5).
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/sessions/EngineSession.h"

namespace {

// What a debug start answers when the run could not be started.
constexpr int32_t kDebugStartFailed = 5;

}  // namespace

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
  // A start the driver refused leaves its status in the driver: taken here,
  // so that the next translation of the direction is not refused too.
  const int32_t driverStatus = driver->TakeStatus();
  const CRuleInterpreter* const interpreter = record->debugRun.Get();
  if (driverStatus != 0 || interpreter == nullptr || record->debugRun.GetStatus() != 0 ||
      interpreter->GetStatus() != 0) {
    record->status = kSessionStatusAnalyserFailed;
    return kDebugStartFailed;
  }
  return 0;
}

void CTranslationEngine::SetDebugBreakRuleset(int32_t session, const CWideString& name) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return;
  // A run keeps the name in its interpreter; the sessions without a run
  // share one name.
  if (record->debugRun.IsNull()) {
    sharedBreakRuleset_ = Narrow(name);
  } else {
    record->debugRun.SetSessionText(Narrow(name));
  }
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
