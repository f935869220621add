#include "compiler/context/CompileContext.h"

#include <new>

#include "base/MessageHook.h"
#include "compiler/CompilerStatus.h"

CCompileContext::~CCompileContext() { delete[] rules_; }

void CCompileContext::Fail(int32_t status) {
  delete[] rules_;
  rules_ = nullptr;
  count_ = capacity_ = 0;
  if (status_ == 0) status_ = status;
}

bool CCompileContext::Reserve(uint32_t count) {
  if (status_ != 0) return false;
  if (count <= capacity_) return true;
  if (count > kMaxRules) {
    CallMessageHook("Too many rules in intermediate");
    Fail(kStatusTooMany);
    return false;
  }
  const uint32_t capacity = GrowCapacity(count, kMaxRules);
  CIntermediateRule* rules =
      compiler_detail::TakeInjectedFailure() ? nullptr : new (std::nothrow) CIntermediateRule[capacity];
  if (rules == nullptr) {
    Fail(kStatusOutOfMemory);
    return false;
  }
  for (uint16_t i = 0; i < count_; ++i) rules[i] = rules_[i];
  delete[] rules_;
  rules_ = rules;
  capacity_ = static_cast<uint16_t>(capacity);
  return true;
}

int32_t CCompileContext::AddRule(const CIntermediateRule& rule) {
  const CIntermediateRule copy = rule;  // the rule may be one of this list's
  if (!Reserve(count_ + 1u)) return 0;
  rules_[count_++] = copy;
  return copy.GetTag();
}

void CCompileContext::InsertRuleAfter(uint32_t index, const CIntermediateRule& rule) {
  if (count_ == 0 && index == 0) {
    AddRule(rule);
    return;
  }
  if (index >= count_) return;
  const CIntermediateRule copy = rule;
  if (!Reserve(count_ + 1u)) return;
  for (uint32_t i = count_; i > index + 1; --i) rules_[i] = rules_[i - 1];
  rules_[index + 1] = copy;
  ++count_;
}

CIntermediateRule CCompileContext::GetRule(uint32_t index) const {
  return index < count_ ? rules_[index] : CIntermediateRule();
}

void CCompileContext::ExpandOptionalNodes() {
  bool changed = true;
  while (changed && status_ == 0) {
    changed = false;
    for (uint32_t i = 0; i < count_ && status_ == 0; ++i) {
      CCondition condition = rules_[i].GetCondition();
      CPatternPath node;
      if (!condition.FindFlagged(node)) continue;
      // This rule becomes the variant with the node present ...
      condition.SetFlagAt(node, 0);
      rules_[i].SetCondition(condition);
      // ... and the variant without it follows right after.
      CIntermediateRule absent = rules_[i];
      CCondition without = absent.GetCondition();
      without.RemoveNode(node);
      absent.SetCondition(without);
      CTupleSet actions = absent.GetActions();
      actions.RemoveNode(node);
      absent.SetActions(actions);
      InsertRuleAfter(i, absent);
      changed = true;
    }
  }
}
