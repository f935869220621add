// CRuleBaseChain: several rule bases presented as one, the first added
// asked first; and OpenRuleBase, the rule base of a translation direction.
//
// Look-ups consult the members in order: the first non-empty text, the
// smallest non-empty name of a walk in unsigned byte order (so repeated
// "next" calls visit the union of the members' names once each), the
// keyed lists joined in member order. A rule set's operations go to the
// first member that holds it; a rule set is written into the member that
// holds its group; new groups and unique keys go to the last member.
//
// A member that is not modifiable takes no write: a write goes to the
// first modifiable member that holds the rule set (or group), and when
// only unmodifiable members hold it the call is refused with kRefusedWrite
// and nothing changes. A call no member can take answers kNotDone (or
// kNoNumber, none, an empty image) and changes nothing. Status answers are
// full codes, never narrowed.
//
// The chain's status is its members': HasFailed and GetStatus look at
// them, TakeStatus takes every member's and answers the first nonzero one.
// The chain owns its members and destroys them with itself.
#pragma once

#include <cstdint>
#include <vector>

#include "model/rules/RuleTextCompiler.h"
#include "storage/rules/RuleBase.h"

class CRuleBaseChain : public CRuleBase {
 public:
  // A write that only unmodifiable members could take.
  static constexpr int32_t kRefusedWrite = 29;  // TBL_WRITE_ERROR

  CRuleBaseChain(int32_t source, int32_t target);
  ~CRuleBaseChain() override;

  int32_t GetChangeCount() const override;
  bool HasFailed() const override;
  int32_t TakeStatus() override;
  int32_t GetStatus() const override;

  int32_t AddRuleGroup(const CRefString& group, const CRefString& text) override;
  int32_t DeleteRuleGroup(const CRefString& group) override;
  CRefString GetFirstRuleGroup() override;
  CRefString GetNextRuleGroup(const CRefString& after) override;
  CRefString GetRuleGroupText(const CRefString& group) override;
  int32_t HasRuleGroup(const CRefString& group) override;

  int32_t HasRuleSet(const CRefString& name) override;
  CRefString GetRuleSetText(const CRefString& name) override;
  int32_t SetRuleSetText(const CRefString& name, const CRefString& text) override;
  CRefString GetRuleSetGroup(const CRefString& name) override;
  int32_t UnlockRuleSet(const CRefString& name) override;
  int32_t LockRuleSet(const CRefString& name) override;
  CRefString GetFirstRuleSetOfGroup(const CRefString& group) override;
  CRefString GetNextRuleSetOfGroup(const CRefString& group, const CRefString& after) override;
  int32_t WriteRuleSet(const CRefString& group, const CRefString& name, const CRefString& text,
                       int32_t kind) override;
  int32_t WriteRuleSetAndLock(const CRefString& group, const CRefString& name,
                              const CRefString& text, int32_t kind) override;
  int32_t DeleteRuleSet(const CRefString& name) override;

  int32_t CompileRuleSet(const CRefString& name, bool listing) override;
  int32_t CompileRuleSetText(const CRefString& name, const CRefString& text, bool listing) override;
  CRefString GetCompileErrorText() override { return errorText_; }
  int32_t GetCompileErrorLine() override { return errorLine_; }
  int32_t GetCompileState(const CRefString& name) override;
  int32_t DeleteCompiledBody(const CRefString& name) override;
  bool IsCompiled() override;
  CBlockDyn GetCompiledBody(const CRefString& name) override;
  int32_t GetRuleSetKind(const CRefString& name) override;
  int32_t SetRuleSetKind(const CRefString& name, int32_t kind) override;
  int32_t UpdateRuleSet(const CRefString& group, const CRefString& name, const CRefString& text,
                        int32_t kind) override;

  CRefString GetFirstRuleKey() override;
  CRefString GetNextRuleKey(const CRefString& after) override;
  CRefString GetFirstKeyOfGroup(const CRefString& group) override;
  CRefString GetNextKeyOfGroup(const CRefString& group, const CRefString& after) override;
  CRefString GetFirstKeyOfRuleSet(const CRefString& name) override;
  CRefString GetNextKeyOfRuleSet(const CRefString& name, const CRefString& after) override;
  CRefString GetFirstRuleSetOfKey(const CRefString& key) override;
  CRefString GetNextRuleSetOfKey(const CRefString& key, const CRefString& after) override;
  CNumberedNameList GetKeyedRules(const CRefString& key) override;
  int32_t GetRuleSetNumberInKey(const CRefString& name, const CRefString& key) override;
  int32_t AddRuleSetToKey(const CRefString& name, const CRefString& key, int32_t number) override;
  int32_t RemoveRuleSetFromKey(const CRefString& name, const CRefString& key) override;
  int32_t RemoveRuleSetFromKeys(const CRefString& name) override;
  CRefString CreateUniqueKey() override;

  bool IsComplete() override { return true; }
  // Whether the last member, which takes new groups, is modifiable.
  bool IsModifiable() override;
  // Takes ownership; answers 0, or 3000 (and keeps nothing) when the list
  // cannot grow.
  int32_t AddMember(CRuleBase* member) override;

  uint32_t GetMemberCount() const { return members_.GetCount(); }
  CRuleBase* GetMember(uint32_t index) const { return members_[index]; }

 private:
  // The first member holding the rule set (or group), or null.
  CRuleBase* HolderOfRuleSet(const CRefString& name);
  CRuleBase* HolderOfGroup(const CRefString& group);
  // Where a write of the rule set (or into the group) goes: the first
  // modifiable holder; null with `answer` set when there is none.
  CRuleBase* WriterOfRuleSet(const CRefString& name, int32_t& answer);
  CRuleBase* WriterOfGroup(const CRefString& group, int32_t& answer);
  CRuleBase* LastMember() const;
  template <typename Ask>
  CRefString Smallest(Ask ask);
  void CopyCompileError(CRuleBase* member);
  static CRefString NextOfGroupIn(CRuleBase* member, const CRefString& group,
                                  const CRefString& after);

  // Each member's last successor in a walk over the rule sets of a group,
  // so that a member which does not hold the name asked after is not
  // walked from its start on every step.
  struct SGroupCursor {
    CRefString group;
    CRefString from;
    CRefString answer;
    int32_t changes = -1;
  };

  CRuleBaseList members_;
  CRefString errorText_;
  int32_t errorLine_ = 0;
  std::vector<SGroupCursor> cursors_;
};

// The rule base of the direction source → target: the general rule base
// <S><T>GEN alone, or, when that is marked not modifiable, a chain of it
// and the user's rule base <S><T>USER (whose files may not exist yet).
// None when the general rule base is missing, incomplete or failed. The
// name is not used. REQUIRES: compiler, when given, outlives the answer.
CRuleBase* OpenRuleBase(const CRefString& name, int32_t source, int32_t target,
                        CRuleTextCompiler* compiler = nullptr);
