// What the rule interpreter offers the layers above it: the stepping
// interpreter of a debug run behind its counted handle
// (CRuleInterpreterHandle), the two procedure caches that every run of a
// configuration shares, and the progress callback a run calls between
// instructions. The translation pass that builds a sentence's tree, runs
// the rules over it and assembles the output sits above the interpreter
// (engine/translation/TranslationPass.h).
//
// The interpreter implements these shapes; its callers hold handles
// through them and never see an interpreter's insides. Nothing here fails
// with an exception: every accessor of an empty handle answers an empty
// value.
//
// Ownership: the caches belong to the configuration that hands them to its
// runs; an interpreter belongs to its handles, which keep the count in the
// interpreter, and the last handle released deletes it.
#pragma once

#include <cstdint>

#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "interpreter/machine/ProcedureCache.h"
#include "model/tree/ObjectRef.h"
#include "model/rules/TreePath.h"
#include "storage/rules/RuleBase.h"

class CAttributeRecordListRef;

// A run calls it now and then, between two instructions, handing back the
// argument its installer gave. The argument is a whole pointer, so an
// installer may pass the address of any object of its own.
using ProgressCallback = void (*)(void* argument);

// The callback and its argument as they travel together; no function means
// none. A value.
struct SProgressCallback {
  ProgressCallback function = nullptr;
  void* argument = nullptr;

  void Call() const {
    if (function != nullptr) function(argument);
  }
};

// The interpreter of one run as a debug session steps it.
class CRuleInterpreter : public CCountedBody {
 public:
  CRuleInterpreter(const CRuleInterpreter&) = delete;
  CRuleInterpreter& operator=(const CRuleInterpreter&) = delete;
  virtual ~CRuleInterpreter() = default;

  // Runs or single-steps the current frame (modes 0 to 3). 0 and 1: the run
  // can go on; 2 and 3: it has ended.
  virtual int32_t Continue(int32_t mode) = 0;
  virtual CRefString GetStatusText() const = 0;
  virtual CRefString GetCurrentRulesetName() const = 0;
  virtual CTreePath GetCurrentNodePath() const = 0;
  virtual CTreePath GetTestedNodePath() const = 0;
  // A counted copy of the reference to the run's root node.
  virtual CObjectRef GetRootNode() const = 0;
  // The text the interpreter keeps for the engine: the name of the
  // procedure at whose entry a stepping run pauses.
  virtual CRefString GetSessionText() const = 0;
  virtual void SetSessionText(const CRefString& /*name*/) {}
  // Starts a run, or runs it through; an interpreter that cannot run
  // answers false.
  virtual bool Begin(const CAttributeRecordListRef& /*records*/, CRuleBase* /*ruleBase*/,
                     const CRefString& /*name*/, const CObjectRef& /*root*/,
                     bool /*singleRule*/) {
    return false;
  }
  virtual bool RunRuleset(const CAttributeRecordListRef& /*records*/, CRuleBase* /*ruleBase*/,
                          const CRefString& /*name*/, const CObjectRef& /*root*/,
                          bool /*singleRule*/) {
    return false;
  }

  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }

 protected:
  // Count 0: the first handle made over it takes it to 1.
  CRuleInterpreter() = default;

 private:
  int32_t status_ = 0;
};

// The counted handle on a stepping interpreter: {status; interpreter}. A
// value: copies share the interpreter; the last one released deletes it.
// Every accessor answers an empty value when the handle holds none.
class CRuleInterpreterHandle {
 public:
  CRuleInterpreterHandle() = default;
  // Takes a share of the interpreter (count + 1); null makes an empty handle.
  explicit CRuleInterpreterHandle(CRuleInterpreter* interpreter) : interpreter_(interpreter) {}
  // Copies share the interpreter and its status.
  CRuleInterpreterHandle(const CRuleInterpreterHandle& other) = default;
  CRuleInterpreterHandle& operator=(const CRuleInterpreterHandle& other) = default;

  // Drops this handle's share; the interpreter dies with its last one. The
  // handle is empty afterwards.
  void Release() { interpreter_.Release(); }

  CRuleInterpreter* Get() const { return interpreter_.Get(); }
  bool IsNull() const { return interpreter_ == nullptr; }
  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }

  // The interpreter's answers, or empty ones without an interpreter.
  CRefString GetStatusText() const {
    return interpreter_ != nullptr ? interpreter_->GetStatusText() : CRefString();
  }
  CObjectRef GetRootNode() const {
    return interpreter_ != nullptr ? interpreter_->GetRootNode() : CObjectRef();
  }
  CTreePath GetCurrentNodePath() const {
    return interpreter_ != nullptr ? interpreter_->GetCurrentNodePath() : CTreePath();
  }
  CTreePath GetTestedNodePath() const {
    return interpreter_ != nullptr ? interpreter_->GetTestedNodePath() : CTreePath();
  }
  CRefString GetCurrentRulesetName() const {
    return interpreter_ != nullptr ? interpreter_->GetCurrentRulesetName() : CRefString();
  }
  CRefString GetSessionText() const {
    return interpreter_ != nullptr ? interpreter_->GetSessionText() : CRefString();
  }
  // Sets the break ruleset name of the interpreter; a handle without one
  // changes nothing, so no other run sees the name.
  void SetSessionText(const CRefString& name) const {
    if (interpreter_ != nullptr) interpreter_->SetSessionText(name);
  }
  // The interpreter's answers; false without one.
  bool Begin(const CAttributeRecordListRef& records, CRuleBase* ruleBase, const CRefString& name,
             const CObjectRef& root, bool singleRule) const {
    return interpreter_ != nullptr && interpreter_->Begin(records, ruleBase, name, root, singleRule);
  }
  bool RunRuleset(const CAttributeRecordListRef& records, CRuleBase* ruleBase,
                  const CRefString& name, const CObjectRef& root, bool singleRule) const {
    return interpreter_ != nullptr &&
           interpreter_->RunRuleset(records, ruleBase, name, root, singleRule);
  }

 private:
  int32_t status_ = 0;
  TCountedHandle<CRuleInterpreter> interpreter_;
};
