// Rule-base requests: slots 41 to 78, through the rule base the
// direction's driver keeps. No direction has a driver until the rule
// interpreter exists, so each answers its failure value with status 1 (no
// rule base).
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/sessions/EngineSession.h"

namespace {

// The answer of a rule-base request that answers a 16-bit number.
constexpr uint16_t kRuleNumberFailure = 0xFFFF;

}  // namespace

// ---- Rule-base requests ------------------------------------------------------
// Each forwards to the rule-base operation of the same position with its
// arguments in call order, and takes the rule base's status as the
// session's (0 after a request that succeeded).

CRuleBase* CTranslationEngine::PrepareRuleBase(CEngineSession& session) {
  // The rule base is reached through the driver of the session's direction, so a direction without
  // a driver and a driver without a rule base end the same way: null, with the session status set
  // here. On success the status is left alone, because RuleRequest overwrites it once the call has
  // run.
  CRuleRunDriver* const driver = session.direction.GetDriver();
  CRuleBase* const base = driver != nullptr ? driver->GetRuleBase() : nullptr;
  if (base == nullptr) session.status = kSessionStatusNoRuleBase;
  return base;
}

// The shared path of the requests below: find the session, find its rule base, run the call, take
// the status. Result is deduced from the failure value, so that argument also fixes the type the
// call's answer is converted to: false gives bool, -1 gives int, kRuleNumberFailure gives
// uint16_t. The call runs before this returns, which is why the callers' lambdas can capture their
// arguments by reference.
template <typename Result, typename Call>
Result CTranslationEngine::RuleRequest(int32_t session, Result failure, Call call) {
  CEngineSession* const record = GetSession(session);
  // A bad session index has no record to hold a status, so the failure value is the only sign of
  // it.
  if (record == nullptr) return failure;
  CRuleBase* const base = PrepareRuleBase(*record);
  if (base == nullptr) return failure;
  const Result result = call(*base);
  // Taken after the call so that it reports this request, and taken whatever the call answered. It
  // replaces the status of the request before, so a caller that needs a status must read it before
  // making another request.
  record->status = base->TakeStatus();
  return result;
}

// Runs the request in narrow text and widens the answer only at the end. An empty CRefString is
// the failure value, so a bad session and a missing rule base both come out as empty text.
template <typename Call>
CWideString CTranslationEngine::RuleTextRequest(int32_t session, Call call) {
  return Widen(RuleRequest(session, CRefString(), call));
}

int32_t CTranslationEngine::CreateRuleBase(int32_t session, const CWideString& name) {
  // What is added is a rule group inside the direction's existing rule base; no rule base is made
  // here, and a session without one gets -1. The group's second argument is left empty.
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

// The caller passes back the group it got last, so the engine keeps no position of its own between
// calls.
CWideString CTranslationEngine::GetNextRuleGroup(int32_t session, const CWideString& group) {
  return RuleTextRequest(session,
                         [&](CRuleBase& base) { return base.GetNextRuleGroup(Narrow(group)); });
}

bool CTranslationEngine::HasRuleGroup(int32_t session, const CWideString& group) {
  // The comparison turns the rule base's numeric answer into the bool that RuleRequest deduces
  // from false. A false answer can therefore also mean a bad session or no rule base.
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
    // Both the name and the text go through Narrow, which turns characters at or above 256 into
    // '.'. A name of "A" followed by U+0416 reaches the rule base as "A.", the same name as a
    // literal "A.", and such characters in the text are lost before it is stored.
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
  // This forwards to UpdateRuleSet with three texts and a number, the same argument shape as
  // AddRuleSet, which goes to WriteRuleSet instead.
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
    // The number serves only as a flag: 0 passes false, and any other value, -1 included, passes
    // true.
    return base.CompileRuleSet(Narrow(ruleSet), number != 0);
  });
}

int32_t CTranslationEngine::CheckRuleText(int32_t session, const CWideString& first,
                                          const CWideString& second, int32_t number) {
  // Takes its text from the caller, where CompileRuleSet names a rule set. The number is again
  // reduced to a flag.
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.CompileRuleSetText(Narrow(first), Narrow(second), number != 0);
  });
}

// This is a request like the others and replaces the session status, so the status of a compile
// has to be read before its error text or error line is asked for.
CWideString CTranslationEngine::GetCompileErrorText(int32_t session) {
  return RuleTextRequest(session, [](CRuleBase& base) { return base.GetCompileErrorText(); });
}

int32_t CTranslationEngine::GetCompileErrorLine(int32_t session) {
  return RuleRequest(session, -1, [](CRuleBase& base) { return base.GetCompileErrorLine(); });
}

// Answers the rule base's compile state as a number, not a bool. The failure value -1 is non-zero,
// so a plain truth test would count a bad session or a missing rule base as compiled.
int32_t CTranslationEngine::HasCompiledRuleSet(int32_t session, const CWideString& ruleSet) {
  return RuleRequest(session, -1,
                     [&](CRuleBase& base) { return base.GetCompileState(Narrow(ruleSet)); });
}

bool CTranslationEngine::IsRuleBaseCompiled(int32_t session) {
  return RuleRequest(session, false, [](CRuleBase& base) { return base.IsCompiled(); });
}

int32_t CTranslationEngine::GetRuleSetNumber(int32_t session, const CWideString& ruleSet) {
  // The number the engine's callers see is what the rule base calls the kind of the rule set;
  // SetRuleSetNumber writes the same value.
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

// From here to GetRuleKeyEntryAt the engine's names and the rule base's differ, so follow the
// forwarded call. This one passes its key where the rule base takes a group and answers the first
// key of that group; GetNextRuleSetOfKey continues the walk from the key given as its last
// argument.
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

// The text is handed over as a rule set name, and the answer is the first key the rule base gives
// for it. FindNextRuleKey goes on from the key last returned.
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

// The opposite direction to FindRuleKey: from a key to its first rule set. GetRuleKeyEntryAt takes
// the previous rule set, not an index, to reach the next.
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

// Forwards to the rule base's GetRuleSetNumberInKey, a look-up; the call that puts a rule set into
// a key is InsertRuleSetIntoKey.
uint16_t CTranslationEngine::AddRuleSetToKey(int32_t session, const CWideString& ruleSet,
                                             const CWideString& key) {
  return RuleRequest(session, kRuleNumberFailure, [&](CRuleBase& base) {
    // The cast keeps the low 16 bits, so an answer of -1 becomes 65535, the same value as
    // kRuleNumberFailure, and 65539 would come out as 3.
    return static_cast<uint16_t>(base.GetRuleSetNumberInKey(Narrow(ruleSet), Narrow(key)));
  });
}

int32_t CTranslationEngine::InsertRuleSetIntoKey(int32_t session, const CWideString& ruleSet,
                                                 const CWideString& key, int32_t number) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    // This is the engine request that reaches the rule base's AddRuleSetToKey; the number is
    // passed on unchanged, with no range check here.
    return base.AddRuleSetToKey(Narrow(ruleSet), Narrow(key), number);
  });
}

int32_t CTranslationEngine::RemoveRuleSetFromKey(int32_t session, const CWideString& ruleSet,
                                                 const CWideString& key) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.RemoveRuleSetFromKey(Narrow(ruleSet), Narrow(key));
  });
}

// Takes no key, unlike RemoveRuleSetFromKey, which names the one key to change.
int32_t CTranslationEngine::RemoveRuleSetFromKeys(int32_t session, const CWideString& ruleSet) {
  return RuleRequest(session, -1, [&](CRuleBase& base) {
    return base.RemoveRuleSetFromKeys(Narrow(ruleSet));
  });
}

CWideString CTranslationEngine::CreateUniqueRuleKey(int32_t session) {
  return RuleTextRequest(session, [](CRuleBase& base) { return base.CreateUniqueKey(); });
}

