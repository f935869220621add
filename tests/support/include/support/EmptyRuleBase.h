// A rule base with nothing in it: every read answers empty, every write
// kNotDone. For tests that need a rule-run driver (which must own a rule
// base) but never look at its rules, and the base of fakes that fill in
// only what their test looks at.
#pragma once

#include "storage/rules/RuleBase.h"

// Each answer is a fixed value and no method calls another, so a derived fake changes only what it
// overrides. CImageRuleBase, for instance, serves images from GetCompiledBody, while HasRuleSet
// still answers 0 and GetCompileState still answers kNoCompiledBody for the same name.
class CEmptyRuleBase : public CRuleBase {
 public:
  // This runs before a derived constructor's body, so a fake that calls SetLanguages there, as
  // CImageRuleBase does, replaces this pair.
  CEmptyRuleBase() { SetLanguages(1000, 1002); }

  // The count never moves, so code that compares it between two calls sees no change. A fake whose
  // rules change during a test has to override it, as CImageRuleBase does with the count that
  // Write raises.
  int32_t GetChangeCount() const override { return 0; }
  int32_t AddRuleGroup(const CRefString&, const CRefString&) override { return kNotDone; }
  int32_t DeleteRuleGroup(const CRefString&) override { return kNotDone; }
  // An empty name comes back from the first call on, so a loop that runs until the name is empty
  // has no passes.
  CRefString GetFirstRuleGroup() override { return {}; }
  CRefString GetNextRuleGroup(const CRefString&) override { return {}; }
  CRefString GetRuleGroupText(const CRefString&) override { return {}; }
  int32_t HasRuleGroup(const CRefString&) override { return 0; }
  int32_t HasRuleSet(const CRefString&) override { return 0; }
  CRefString GetRuleSetText(const CRefString&) override { return {}; }
  int32_t SetRuleSetText(const CRefString&, const CRefString&) override { return kNotDone; }
  CRefString GetRuleSetGroup(const CRefString&) override { return {}; }
  int32_t UnlockRuleSet(const CRefString&) override { return kNotDone; }
  int32_t LockRuleSet(const CRefString&) override { return kNotDone; }
  CRefString GetFirstRuleSetOfGroup(const CRefString&) override { return {}; }
  CRefString GetNextRuleSetOfGroup(const CRefString&, const CRefString&) override { return {}; }
  int32_t WriteRuleSet(const CRefString&, const CRefString&, const CRefString&, int32_t) override {
    return kNotDone;
  }
  int32_t WriteRuleSetAndLock(const CRefString&, const CRefString&, const CRefString&, int32_t) override {
    return kNotDone;
  }
  int32_t DeleteRuleSet(const CRefString&) override { return kNotDone; }
  int32_t CompileRuleSet(const CRefString&, bool) override { return kNotDone; }
  int32_t CompileRuleSetText(const CRefString&, const CRefString&, bool) override { return kNotDone; }
  CRefString GetCompileErrorText() override { return {}; }
  int32_t GetCompileErrorLine() override { return 0; }
  int32_t GetCompileState(const CRefString&) override { return kNoCompiledBody; }
  int32_t DeleteCompiledBody(const CRefString&) override { return kNotDone; }
  bool IsCompiled() override { return false; }
  CBlockDyn GetCompiledBody(const CRefString&) override { return {}; }
  int32_t GetRuleSetKind(const CRefString&) override { return -1; }
  int32_t SetRuleSetKind(const CRefString&, int32_t) override { return kNotDone; }
  int32_t UpdateRuleSet(const CRefString&, const CRefString&, const CRefString&, int32_t) override {
    return kNotDone;
  }
  CRefString GetFirstRuleKey() override { return {}; }
  CRefString GetNextRuleKey(const CRefString&) override { return {}; }
  CRefString GetFirstKeyOfGroup(const CRefString&) override { return {}; }
  CRefString GetNextKeyOfGroup(const CRefString&, const CRefString&) override { return {}; }
  CRefString GetFirstKeyOfRuleSet(const CRefString&) override { return {}; }
  CRefString GetNextKeyOfRuleSet(const CRefString&, const CRefString&) override { return {}; }
  CRefString GetFirstRuleSetOfKey(const CRefString&) override { return {}; }
  CRefString GetNextRuleSetOfKey(const CRefString&, const CRefString&) override { return {}; }
  CNumberedNameList GetKeyedRules(const CRefString&) override { return {}; }
  // Unlike HasRuleSet, this read answers kNotDone and not 0; a caller has to check for that code
  // before using the result as a number.
  int32_t GetRuleSetNumberInKey(const CRefString&, const CRefString&) override { return kNotDone; }
  int32_t AddRuleSetToKey(const CRefString&, const CRefString&, int32_t) override { return kNotDone; }
  int32_t RemoveRuleSetFromKey(const CRefString&, const CRefString&) override { return kNotDone; }
  int32_t RemoveRuleSetFromKeys(const CRefString&) override { return kNotDone; }
  // Every call gives the same empty text, so a test that needs distinct keys must override this.
  CRefString CreateUniqueKey() override { return {}; }
  // True although IsCompiled is false: a caller that asks only for completeness goes on and then
  // gets empty bodies.
  bool IsComplete() override { return true; }
  bool IsModifiable() override { return false; }
};
