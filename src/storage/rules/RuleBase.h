// CRuleBase: the interface of a rule base, the translation rules of one
// direction: rule groups, rule sets (named rule texts of one kind in one
// group), their compiled bodies, and keyed rules (lists of rule sets filed
// under a key). Implementations keep them in keyed files or compose several
// rule bases; owners destroy a rule base through this interface.
//
// The interface keeps the two languages and a status: a TBL code or another
// nonzero failure code, 0 fine. The status keeps its value between
// operations until TakeStatus reads and clears it. Operations that answer a
// status answer the full 32-bit code, never a narrowed one, so no failure
// can read as success. Texts in and out are CRefString values; an absent or
// empty text means none. Names and keys compare as unsigned bytes.
//
// CRuleBaseList: a growable array of rule-base pointers on the system's
// array scheme (status 3000 and the sink when memory runs out). It never
// deletes the rule bases it points at.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/BlockDyn.h"
#include "base/strings/RefString.h"
#include "storage/rules/RuleRecords.h"

class CRuleBase {
 public:
  // Answers of GetCompileState besides the body's own state (101, 102).
  static constexpr int32_t kNoCompiledBody = 100;
  static constexpr int32_t kCompileStateFailed = 0xFFFF;
  // GetRuleSetNumberInKey when the key's list does not name the rule set.
  static constexpr int32_t kNoNumber = 0xFFFF;
  // Answer of the writes that may leave a record as it was (SetRuleSetText,
  // SetRuleSetKind, UpdateRuleSet) when they did not write, and of a
  // compilation that failed (CompileRuleSet, CompileRuleSetText).
  static constexpr int32_t kNotDone = -1;

  CRuleBase(const CRuleBase&) = delete;
  CRuleBase& operator=(const CRuleBase&) = delete;
  virtual ~CRuleBase();

  // Virtual operations, in their fixed order.
  // Record writes and deletions attempted since the rule base was built.
  virtual int32_t GetChangeCount() const = 0;
  virtual int32_t GetSourceLanguage() const;
  virtual int32_t GetTargetLanguage() const;
  // Stores the code, whatever was pending.
  virtual void SetStatus(int32_t code);
  virtual bool HasFailed() const;
  // Answers the status and resets it to 0.
  virtual int32_t TakeStatus();
  virtual int32_t GetStatus() const;

  // Rule groups. AddRuleGroup creates the rule base's files first when
  // they do not exist; DeleteRuleGroup answers the status, or the first
  // nonzero answer of DeleteRuleSet for the group's rule sets.
  virtual int32_t AddRuleGroup(const CRefString& group, const CRefString& text) = 0;
  virtual int32_t DeleteRuleGroup(const CRefString& group) = 0;
  virtual CRefString GetFirstRuleGroup() = 0;
  // The first group name greater than `after`.
  virtual CRefString GetNextRuleGroup(const CRefString& after) = 0;
  virtual CRefString GetRuleGroupText(const CRefString& group) = 0;
  // 1 or 0.
  virtual int32_t HasRuleGroup(const CRefString& group) = 0;

  // Rule sets. Writes that may leave the record as it was answer 0 written,
  // kNotDone not written, else the status.
  virtual int32_t HasRuleSet(const CRefString& name) = 0;
  virtual CRefString GetRuleSetText(const CRefString& name) = 0;
  virtual int32_t SetRuleSetText(const CRefString& name, const CRefString& text) = 0;
  virtual CRefString GetRuleSetGroup(const CRefString& name) = 0;
  virtual int32_t UnlockRuleSet(const CRefString& name) = 0;
  virtual int32_t LockRuleSet(const CRefString& name) = 0;
  virtual CRefString GetFirstRuleSetOfGroup(const CRefString& group) = 0;
  virtual CRefString GetNextRuleSetOfGroup(const CRefString& group, const CRefString& after) = 0;
  // Both answer the full status.
  virtual int32_t WriteRuleSet(const CRefString& group, const CRefString& name,
                               const CRefString& text, int32_t kind) = 0;
  virtual int32_t WriteRuleSetAndLock(const CRefString& group, const CRefString& name,
                                      const CRefString& text, int32_t kind) = 0;
  virtual int32_t DeleteRuleSet(const CRefString& name) = 0;

  // Compilation and compiled bodies. Compiling answers 0 compiled and
  // stored, kNotDone on a compile error (see the error text and line), else
  // the status.
  virtual int32_t CompileRuleSet(const CRefString& name, bool listing) = 0;
  virtual int32_t CompileRuleSetText(const CRefString& name, const CRefString& text,
                                     bool listing) = 0;
  virtual CRefString GetCompileErrorText() = 0;
  virtual int32_t GetCompileErrorLine() = 0;
  // 101 or 102 when a compiled body exists, kNoCompiledBody when none,
  // kCompileStateFailed on failure.
  virtual int32_t GetCompileState(const CRefString& name) = 0;
  virtual int32_t DeleteCompiledBody(const CRefString& name) = 0;
  // True when every rule set has a compiled body.
  virtual bool IsCompiled() = 0;
  // The compiled image; empty when none.
  virtual CBlockDyn GetCompiledBody(const CRefString& name) = 0;
  // The rule kind, or -1.
  virtual int32_t GetRuleSetKind(const CRefString& name) = 0;
  virtual int32_t SetRuleSetKind(const CRefString& name, int32_t kind) = 0;
  virtual int32_t UpdateRuleSet(const CRefString& group, const CRefString& name,
                                const CRefString& text, int32_t kind) = 0;

  // Keyed rules.
  virtual CRefString GetFirstRuleKey() = 0;
  virtual CRefString GetNextRuleKey(const CRefString& after) = 0;
  // Keys whose list names a rule set of the group.
  virtual CRefString GetFirstKeyOfGroup(const CRefString& group) = 0;
  virtual CRefString GetNextKeyOfGroup(const CRefString& group, const CRefString& after) = 0;
  // Keys whose list names the rule set.
  virtual CRefString GetFirstKeyOfRuleSet(const CRefString& name) = 0;
  virtual CRefString GetNextKeyOfRuleSet(const CRefString& name, const CRefString& after) = 0;
  virtual CRefString GetFirstRuleSetOfKey(const CRefString& key) = 0;
  // The name that follows `after` in the key's list. Within a walk from
  // GetFirstRuleSetOfKey, the one after the place the walk answered last, so
  // a walk over a list that names a rule set twice ends.
  virtual CRefString GetNextRuleSetOfKey(const CRefString& key, const CRefString& after) = 0;
  // The key's list; empty when none.
  virtual CNumberedNameList GetKeyedRules(const CRefString& key) = 0;
  // The number stored with the name in the key's list, or kNoNumber.
  virtual int32_t GetRuleSetNumberInKey(const CRefString& name, const CRefString& key) = 0;
  virtual int32_t AddRuleSetToKey(const CRefString& name, const CRefString& key,
                                  int32_t number) = 0;
  virtual int32_t RemoveRuleSetFromKey(const CRefString& name, const CRefString& key) = 0;
  virtual int32_t RemoveRuleSetFromKeys(const CRefString& name) = 0;
  // A rule key not yet in use, or none.
  virtual CRefString CreateUniqueKey() = 0;

  // The rule base as a whole.
  // True when all of the rule base's files are open.
  virtual bool IsComplete() = 0;
  // False when the rule base is marked as not to be changed.
  virtual bool IsModifiable() = 0;
  // Adds a member to a composite, which then owns it. This default answers
  // -1 and changes nothing; the caller keeps the rule base it offered.
  virtual int32_t AddMember(CRuleBase* member);

 protected:
  // Status 0; the implementation sets the languages.
  CRuleBase() = default;
  void SetLanguages(int32_t source, int32_t target) {
    sourceLanguage_ = source;
    targetLanguage_ = target;
  }

 private:
  int32_t sourceLanguage_ = 0;
  int32_t targetLanguage_ = 0;
  int32_t status_ = 0;
};

class CRuleBaseList : public CGrowableArray<CRuleBase*> {
 public:
  // Frees the array; the rule bases are not touched.
  void Clear() { RemoveAll(); }
  // Answers false, storing nothing, when memory ran out.
  bool Append(CRuleBase* ruleBase) { return Add(ruleBase); }
  // Makes room for an item at index `requested`.
  bool Grow(uint32_t requested) { return Reserve(requested); }
};
