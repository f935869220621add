#include "compiler/context/CompileContext.h"

#include <new>

#include "base/core/MessageHook.h"
#include "model/rules/CompilerStatus.h"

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
      ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) CIntermediateRule[capacity];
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
  // Each pass rebuilds the list in order rather than inserting into it, so
  // that a pass costs one copy of the list however many rules it adds. A
  // rule with a flagged node becomes the variant with the node, followed by
  // the variant without it, which the same pass looks at next.
  bool changed = true;
  while (changed && status_ == 0) {
    changed = false;
    CIntermediateRule* previous = rules_;
    const uint16_t previousCount = count_;
    rules_ = nullptr;
    count_ = capacity_ = 0;
    for (uint32_t i = 0; i < previousCount && status_ == 0; ++i) {
      CIntermediateRule rule = previous[i];
      CCondition condition = rule.GetCondition();
      CPatternPath node;
      while (status_ == 0 && condition.FindFlagged(node)) {
        CIntermediateRule absent = rule;
        condition.SetFlagAt(node, 0);
        rule.SetCondition(condition);
        AddRule(rule);
        CCondition without = absent.GetCondition();
        without.RemoveNode(node);
        absent.SetCondition(without);
        CTupleSet actions = absent.GetActions();
        actions.RemoveNode(node);
        absent.SetActions(actions);
        // A set emptied by a ceiling would match everything: stop here.
        if (const int32_t failure = absent.GetStatus(); failure != 0 && status_ == 0) status_ = failure;
        rule = absent;
        condition = without;
        changed = true;
      }
      AddRule(rule);
    }
    delete[] previous;
  }
}
