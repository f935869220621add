// CRuleFrame: the activation record of one running rule procedure: which
// compiled procedure runs and where (pc), the node it works on (the working
// cursor) with the anchor cursor one place before it, the node rack, the
// group list, the five-value stack, the three registers the machine saves
// when it leaves the frame, the calling frame and the frame's verb frame.
//
// Construction loads the procedure through the pair's compiled-procedure
// cache, or from the rule base (then adds it to the cache), and places the
// cursors by the procedure's kind. The caller tests the status afterwards:
// 5001 the procedure is missing, malformed or could not be allocated (a
// message naming it went to the message hook), 1 its kind is not run.
//
// A frame never destroys its caller: the machine pops frames one at a time
// and the interpreter frees what is left of a chain in a loop, so a chain
// of any length is freed without recursion. Owns its verb frame. Not
// copyable.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"
#include "interpreter/machine/ObjectCodeRef.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/TreeCursor.h"

class CCompiledProcedureCache;
class CRuleBase;
class CSecondProcedureCache;
class CVerbFrame;

enum : int32_t {
  kRuleStatusUnsupported = 1,
  kRuleStatusBadCode = 5,
  kRuleStatusBadBegin = 10,
  kRuleStatusRunaway = 500,
  kRuleStatusNoProcedure = 5001,
};

class CRuleFrame {
 public:
  static constexpr uint32_t kRackSize = 32;
  static constexpr uint32_t kGroupSize = 32;
  static constexpr uint32_t kStackSize = 5;

  // Loads `name` from the rule base (none: an empty frame with status 0)
  // and places the cursors on `scope` by the procedure's kind.
  CRuleFrame(CRuleBase* ruleBase, const CRefString& name, CRuleFrame* caller,
             const CObjectRef& scope, CCompiledProcedureCache* cache,
             CSecondProcedureCache* secondCache);
  CRuleFrame(const CRuleFrame&) = delete;
  CRuleFrame& operator=(const CRuleFrame&) = delete;
  ~CRuleFrame();

  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }
  // The running code; null when the frame has none.
  CObjectCode* GetCode() const { return code_.Get(); }
  uint8_t GetKind() const { return code_.IsEmpty() ? 0 : code_.Get()->GetKind(); }
  uint32_t GetEntryOffset() const { return code_.IsEmpty() ? 0 : code_.Get()->GetEntryOffset(); }
  const CRefString& GetName() const { return name_; }
  CRuleFrame* GetCaller() const { return caller_; }
  void SetCaller(CRuleFrame* caller);
  // 1 for a frame without a caller.
  uint32_t GetDepth() const { return depth_; }

  // Stack: push refuses a sixth value, pop an empty stack.
  [[nodiscard]] bool Push(const CTaggedValue& value) {
    if (stackTop_ >= kStackSize) return false;
    stack_[stackTop_++] = value;
    return true;
  }
  [[nodiscard]] bool Pop(CTaggedValue& value) {
    if (stackTop_ == 0) return false;
    value = stack_[--stackTop_];
    return true;
  }
  // Pop for the conditional jumps, which only look at the stored number:
  // the value stays in its slot, uncopied.
  [[nodiscard]] bool PopStoredNumber(int32_t& number) {
    if (stackTop_ == 0) return false;
    number = stack_[--stackTop_].GetStoredNumber();
    return true;
  }
  uint32_t GetStackTop() const { return stackTop_; }
  void ClearStack() { stackTop_ = 0; }
  const CTaggedValue& GetStackValue(uint32_t i) const {
    return i < kStackSize ? stack_[i] : CTaggedValue::Empty();
  }

  // Rack and group list. Their 64 handles are made on first use, so that
  // the many frames that never touch them (calls, keyed rules) cost no
  // more than their cursors; null, with status 3000, when memory ran out.
  // REQUIRES: i < 32 (rack numbers come from code and are checked by the
  // machine before they get here).
  CObjectRef* RackAt(uint32_t i) {
    CObjectRef* const nodes = Nodes();
    return nodes != nullptr ? nodes + i : nullptr;
  }
  void ClearRack();
  // False, storing nothing, once 32 entries are held (or without memory).
  [[nodiscard]] bool AddGroupEntry(const CObjectRef& node);
  uint32_t GetGroupCount() const { return groupCount_; }
  // REQUIRES: i < GetGroupCount().
  CObjectRef& GroupAt(uint32_t i) { return nodes_[kRackSize + i]; }
  void ClearGroups();

  CTreeCursor& Anchor() { return anchor_; }
  CTreeCursor& Working() { return working_; }
  const CTreeCursor& Working() const { return working_; }
  const CObjectRef& GetScope() const { return scope_; }
  CRuleBase* GetRuleBase() const { return ruleBase_; }
  CCompiledProcedureCache* GetCache() const { return cache_; }
  CSecondProcedureCache* GetSecondCache() const { return secondCache_; }

  // The registers the machine keeps in locals while it runs the frame.
  uint32_t pc = 0;
  int32_t savedFirstAllowedRule = 0;
  int32_t savedRuleNumber = 0;
  int32_t savedInstructionCount = 0;
  bool singlePass = false;

  CVerbFrame* GetVerbFrame() const { return verbFrame_.get(); }
  void SetVerbFrame(std::unique_ptr<CVerbFrame> verbFrame);

 private:
  void Load(CRuleBase& ruleBase);
  void PlaceCursors();
  CObjectRef* Nodes() { return nodes_ != nullptr ? nodes_.get() : MakeNodes(); }
  CObjectRef* MakeNodes();

  int32_t status_ = 0;
  CCompiledProcedureCache* cache_;
  CSecondProcedureCache* secondCache_;
  CObjectCodeRef code_;
  // The rack (32 handles), then the group list (32).
  std::unique_ptr<CObjectRef[]> nodes_;
  uint32_t groupCount_ = 0;
  CTaggedValue stack_[kStackSize];
  uint32_t stackTop_ = 0;
  CRuleFrame* caller_ = nullptr;
  uint32_t depth_ = 1;
  CRuleBase* ruleBase_ = nullptr;
  CObjectRef scope_;
  CRefString name_;
  CTreeCursor anchor_;
  CTreeCursor working_;
  std::unique_ptr<CVerbFrame> verbFrame_;
};
