/*
 * Makes a phrase node answer through its set of referents: tests, changes and reads are handed on
 * to refs_. What is decided here is which nodes may enter that set. SetGroupLink and AddGroupRef
 * ask WouldCloseLoop first and drop a refused node without a status or return value, so a caller
 * that must know has to look at the set afterwards. The search writes visitMark_ in the groups it
 * passes, although it is const.
 */
#include "model/tree/GroupNode.h"

#include <new>

#include "model/rules/VocabularyNames.h"

bool CGroupNode::WouldCloseLoop(const CObjectRef& node) const {
  // A depth-first search over the groups reachable from the node, with a
  // fixed budget: sentences hold a few dozen groups, and a reference that
  // reaches more is refused rather than searched at length. Each search
  // marks the groups it visits with a number of its own.
  static thread_local uint32_t searches = 0;
  // Skips 0 when the counter wraps: visitMark_ starts at 0, so a group not yet visited would
  // otherwise look visited and its references would go unsearched.
  const uint32_t mark = ++searches == 0 ? ++searches : searches;
  const CGroupNode* pending[kMaxReferenceSearch];
  uint32_t pendingCount = 0;
  uint32_t visited = 0;
  // Answers false when the search must end in a refusal: this group was reached or the budget is
  // spent. Empty handles and nodes of other classes end a path at no cost.
  auto visit = [&](const CObjectRef& ref) {
    const CParseNode* at = ref.GetObject();
    if (at == nullptr || at->GetClassId() != kClassIdGroup) return true;
    if (at == this) return false;
    const auto* group = static_cast<const CGroupNode*>(at);
    // A group reached by two paths is counted and queued once, so pending takes at most
    // kMaxReferenceSearch entries and cannot overflow. 1024 different groups fit; the 1025th is
    // refused.
    if (group->visitMark_ == mark) return true;
    if (visited == kMaxReferenceSearch) return false;
    group->visitMark_ = mark;
    ++visited;
    pending[pendingCount++] = group;
    return true;
  };
  // The node itself goes through the same test, so a group offered to itself is refused at once.
  if (!visit(node)) return true;
  while (pendingCount > 0) {
    const CNodeRefSet& refs = pending[--pendingCount]->refs_;
    for (uint32_t i = 0; i < refs.GetCount(); ++i) {
      if (!visit(refs.GetAt(i))) return true;
    }
  }
  return false;
}

bool CGroupNode::TestOp(const CObjectPath& path, const CReadingOp& op) const {
  return refs_.TestOp(path, op);
}

bool CGroupNode::TestOpEx(const CObjectPath& path, const CReadingOp& op) const {
  return refs_.TestOpEx(path, op);
}

bool CGroupNode::Matches(const CObjectRef& other, int32_t first, int32_t second) const {
  return refs_.Matches(other, first, second);
}

bool CGroupNode::CompareSlotValues(const CObjectRef& other, int32_t first, int32_t second) const {
  return refs_.CompareSlotValues(other, first, second);
}

void CGroupNode::ApplyTextOp(const CObjectPath& path, const CRefString& text,
                             const CWordAnalyserRef& source, const CWordAnalyserRef& target) {
  refs_.ApplyTextOp(path, text, source, target);
}

void CGroupNode::ApplyCompoundOp(const CObjectPath& path, const CReadingOp& op) {
  refs_.ApplyCompoundOp(path, op);
}

void CGroupNode::ApplyCompoundOp2(const CObjectPath& path, const CReadingOp& op) {
  refs_.ApplyCompoundOp2(path, op);
}

void CGroupNode::ApplyOp(const CObjectPath& path, const CReadingOp& op) { refs_.ApplyOp(path, op); }

void CGroupNode::TestKindOp(const CObjectPath& path, const CReadingOp& op, int32_t value) {
  refs_.TestKindOp(path, op, value);
}

void CGroupNode::ChooseAlternative(const CObjectPath& path, const CWordAnalyserRef& analyser) {
  refs_.ChooseAlternative(path, analyser);
}

void CGroupNode::SetGroupLink(const CObjectRef& node) {
  // An empty node passes the check, so this call can also clear the primary referent.
  if (WouldCloseLoop(node)) return;
  refs_.SetPrimary(node);
}

void CGroupNode::AddGroupRef(const CObjectRef& node) {
  if (node.IsEmpty() || WouldCloseLoop(node)) return;
  refs_.Add(node);
}

CObjectRef CGroupNode::GetGroupRefs() const {
  return refs_.GetCount() != 0 ? refs_.GetAt(0) : CObjectRef();
}

void CGroupNode::GetSlotValue(CTaggedValue& out, const CObjectPath& path,
                              int32_t attribute) const {
  out = refs_.GetSlotValue(path, attribute);
}

void CGroupNode::SetSlotValue(const CObjectPath& path, int32_t attribute,
                              const CTaggedValue& value) {
  refs_.SetSlotValue(path, attribute, value);
}

void CGroupNode::QueryValue(CTaggedValue& out, const CObjectPath& path, int32_t kind,
                            const CRefString& value) const {
  out = refs_.QueryValue(path, kind, value);
}

CRefString CGroupNode::Format() const {
  CRefString text = GetNodeKindName(static_cast<uint32_t>(kind_));
  text.AppendText(", ref=");
  text += refs_.Format();
  return text;
}

void CGroupNode::SetOnPath(const CObjectPath& path, const CRefString& text,
                           const CWordAnalyserRef& analyser) {
  refs_.SetOnPath(path, text, analyser);
}

CObjectRef MakeGroupNode(int32_t kind, const CObjectRef& primary) {
  if (ShouldFailAllocation(kTreeNodeAllocations)) return CObjectRef();
  return CObjectRef(new (std::nothrow) CGroupNode(kind, primary));
}
