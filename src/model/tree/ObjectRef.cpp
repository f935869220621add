#include "model/tree/ObjectRef.h"

#include <utility>

#include "model/grammar/TaggedValue.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/reading/ReadingHandles.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"
#include "model/rules/TreePath.h"

namespace {

// A path that reaches nothing: no steps and status 3050.
CTreePath RefusedPath() {
  CTreePath path;
  path.Refuse();
  return path;
}

// The first child of `node` whose node kind is `kind`; empty when none.
CObjectRef FindChildOfKind(const CObjectRef& node, int32_t kind) {
  CObjectRef child = node.GetFirstChild();
  while (!child.IsEmpty() && child.GetNodeType() != kind) child = child.GetNextSibling();
  return child;
}

// A `PChild` step: a child of the kind below `node`, else below the node its
// group reference leads to, and so on. Group references are data, so they
// may run in a circle; Brent's cycle check stops the walk once a node comes
// round again, without allocating.
CObjectRef FindThroughGroupRefs(const CObjectRef& node, int32_t kind) {
  CObjectRef holder = node;
  CObjectRef mark = node;
  uint32_t power = 1;
  uint32_t steps = 0;
  while (!holder.IsEmpty()) {
    CObjectRef found = FindChildOfKind(holder, kind);
    if (!found.IsEmpty()) return found;
    holder = holder.GetGroupRefs();
    if (holder.IsSame(mark)) return CObjectRef();
    if (++steps == power) {
      mark = holder;
      power *= 2;
      steps = 0;
    }
  }
  return CObjectRef();
}

}  // namespace

// Life of a reference.

CObjectRef::CObjectRef(CParseNode* node) { Attach(node); }

void CObjectRef::Assign(const CObjectRef& other) {
  if (object_ == other.object_) return;
  // Take the new object before letting go of the old one: freeing the old
  // one may free whatever holds `other`.
  CCountedObject* old = object_;
  object_ = other.object_;
  key_ = other.key_;
  if (object_ != nullptr) ++object_->refCount_;
  Drop(old);
}

void CObjectRef::Attach(CParseNode* node) {
  CCountedObject* old = object_;
  object_ = node;
  if (object_ != nullptr) ++object_->refCount_;
  Drop(old);
}

void CObjectRef::ReleaseSlow(CCountedObject* object) {
  if (object->refCount_ <= 0) {
    delete object;
  } else if (object->refCount_ == object->internalCount_) {
    CutChildren(static_cast<CParseNode*>(object));
  }
}

void CObjectRef::CutChildren(CParseNode* node) {
  // Every reference left is a child's parent link. Clearing them frees the
  // node with the last one, so nothing of the node is touched after the
  // walk has begun.
  CObjectRef child = std::move(node->firstChild_);
  while (!child.IsEmpty()) {
    CParseNode* current = child.GetObject();
    CObjectRef next = std::move(current->next_);
    current->parent_.Release();
    if (!next.IsEmpty()) next.GetObject()->previous_.Release();
    child = std::move(next);
  }
}

CParseNode* CObjectRef::GetObject() const { return static_cast<CParseNode*>(object_); }

// Navigation.

CObjectRef CObjectRef::GetParent() const { return IsEmpty() ? CObjectRef() : GetObject()->GetParent(); }

CObjectRef CObjectRef::GetPreviousSibling() const {
  return IsEmpty() ? CObjectRef() : GetObject()->GetPreviousSibling();
}

CObjectRef CObjectRef::GetNextSibling() const {
  return IsEmpty() ? CObjectRef() : GetObject()->GetNextSibling();
}

CObjectRef CObjectRef::GetFirstChild() const {
  return IsEmpty() ? CObjectRef() : GetObject()->GetFirstChild();
}

CObjectRef CObjectRef::GetLastChild() const {
  return IsEmpty() ? CObjectRef() : GetObject()->GetLastChild();
}

CObjectRef CObjectRef::GetChild(uint32_t n) const {
  return IsEmpty() ? CObjectRef() : GetObject()->GetChild(n);
}

void CObjectRef::SetToNextSiblingOf(const CObjectRef& other) { Assign(other.GetNextSibling()); }

CObjectRef CObjectRef::GetRoot() const {
  CObjectRef node = *this;
  for (CObjectRef parent = node.GetParent(); !parent.IsEmpty(); parent = node.GetParent()) {
    node = std::move(parent);
  }
  return node;
}

int32_t CObjectRef::GetChildIndex() const {
  const CObjectRef parent = GetParent();
  int32_t index = 1;
  for (CObjectRef child = parent.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
    if (child.IsSame(*this)) return index;
    ++index;
  }
  return 0;
}

CRefString CObjectRef::FormatTreeAddress() const {
  CRefString address;
  for (CObjectRef node = *this; !node.GetParent().IsEmpty(); node = node.GetParent()) {
    CRefString position = CRefString::FromLong(node.GetChildIndex(), 0, 0, ' ');
    address = address.IsEmpty() ? position
                                : CRefString::Concat(CRefString::ConcatChar(position, '.'), address);
  }
  return address;
}

int32_t CObjectRef::CountAncestors(const CObjectRef& node) {
  int32_t count = 0;
  for (CObjectRef parent = node.GetParent(); !parent.IsEmpty(); parent = parent.GetParent()) ++count;
  return count;
}

// Tree edits. Each works on copies of its references, so that a reference
// handed in that lives inside a node being relinked cannot vanish halfway.

int32_t CObjectRef::CountLevels(CParseNode* node) {
  int32_t levels = 0;
  for (const CParseNode* step = node; step != nullptr; step = step->parent_.GetObject()) ++levels;
  // The count is exact: the node's bound becomes it.
  node->depthBound_ = levels - 1;
  return levels;
}

bool CObjectRef::CanPlaceUnder(const CObjectRef& parent, const CObjectRef& node) {
  const CParseNode* top = node.GetObject();
  CParseNode* under = parent.GetObject();
  if (top == under) return false;
  // Levels from the top of the parent's tree down to the new child: the
  // parent's bound first, which never counts too few; the levels are
  // counted only when the bound leaves no room, so that a refusal is exact.
  int32_t levels = under->depthBound_ + 1;
  bool counted = false;
  if (levels > kMaxTreeDepth) {
    levels = CountLevels(under);
    counted = true;
    if (levels > kMaxTreeDepth) return false;
  }
  // The node's subtree, walked along its links without nesting: it must not
  // hold the parent (the node would become its own ancestor), and its height
  // must fit below the parent. The walk stops as soon as either fails.
  const CParseNode* at = top;
  int32_t depth = 0;
  for (;;) {
    if (!at->firstChild_.IsEmpty()) {
      at = at->firstChild_.GetObject();
      if (at == under) return false;
      if (++depth > kMaxTreeDepth - levels) {
        if (counted) return false;
        levels = CountLevels(under);
        counted = true;
        if (depth > kMaxTreeDepth - levels) return false;
      }
      continue;
    }
    while (at != top && at->next_.IsEmpty()) {
      at = at->parent_.GetObject();
      --depth;
    }
    if (at == top) return true;
    at = at->next_.GetObject();
    if (at == under) return false;
  }
}

void CObjectRef::SetDepthBounds(CParseNode* node, int32_t depth) {
  // The subtree is known to fit, so the walk's levels stay bounded.
  CParseNode* at = node;
  node->depthBound_ = depth;
  for (;;) {
    if (!at->firstChild_.IsEmpty()) {
      at = at->firstChild_.GetObject();
      at->depthBound_ = ++depth;
      continue;
    }
    while (at != node && at->next_.IsEmpty()) {
      at = at->parent_.GetObject();
      --depth;
    }
    if (at == node) return;
    at = at->next_.GetObject();
    at->depthBound_ = depth;
  }
}

void CObjectRef::Unlink() const {
  const CObjectRef self = *this;
  if (self.IsEmpty()) return;
  CParseNode* node = self.GetObject();
  const CObjectRef parent = node->parent_;
  if (parent.IsEmpty()) return;
  CParseNode* p = parent.GetObject();
  // The count goes down before the link, so that the parent, held here,
  // never looks as if only its children held it.
  --p->internalCount_;
  node->parent_.Release();
  // The node is a top now; the bounds below it stay above their new depths.
  node->depthBound_ = 0;
  const CObjectRef previous = std::move(node->previous_);
  const CObjectRef next = std::move(node->next_);
  if (p->firstChild_.IsSame(self)) p->firstChild_ = next;
  if (!previous.IsEmpty()) previous.GetObject()->next_ = next;
  if (!next.IsEmpty()) next.GetObject()->previous_ = previous;
}

void CObjectRef::DetachFromTree() const {
  const CObjectRef self = *this;
  CObjectRef ancestor = self.GetParent();
  self.Unlink();
  while (!ancestor.IsEmpty()) {
    ancestor.SetRelatedNode(self);
    ancestor = ancestor.GetParent();
  }
}

void CObjectRef::InsertAfter(const CObjectRef& node) const {
  const CObjectRef self = *this;
  const CObjectRef item = node;
  if (self.IsEmpty() || item.IsEmpty() || self.IsSame(item)) return;
  const CObjectRef parent = self.GetParent();
  if (!parent.IsEmpty() && !CanPlaceUnder(parent, item)) return;
  if (!item.GetParent().IsEmpty()) item.DetachFromTree();
  if (parent.IsEmpty()) return;
  LinkAfter(parent, self, item);
}

void CObjectRef::InsertBefore(const CObjectRef& node) const {
  const CObjectRef self = *this;
  const CObjectRef item = node;
  if (self.IsEmpty() || item.IsEmpty() || self.IsSame(item)) return;
  const CObjectRef parent = self.GetParent();
  if (!parent.IsEmpty() && !CanPlaceUnder(parent, item)) return;
  if (!item.GetParent().IsEmpty()) item.DetachFromTree();
  if (parent.IsEmpty()) return;
  LinkBefore(parent, self, item);
}

void CObjectRef::LinkAfter(const CObjectRef& parent, const CObjectRef& sibling,
                           const CObjectRef& node) {
  CParseNode* me = sibling.GetObject();
  CParseNode* x = node.GetObject();
  ++parent.GetObject()->internalCount_;
  x->next_ = me->next_;
  x->parent_ = parent;
  x->previous_ = sibling;
  me->next_ = node;
  if (!x->next_.IsEmpty()) x->next_.GetObject()->previous_ = node;
  SetDepthBounds(x, parent.GetObject()->depthBound_ + 1);
}

void CObjectRef::LinkBefore(const CObjectRef& parent, const CObjectRef& sibling,
                            const CObjectRef& node) {
  CParseNode* p = parent.GetObject();
  CParseNode* me = sibling.GetObject();
  CParseNode* x = node.GetObject();
  ++p->internalCount_;
  x->next_ = sibling;
  x->parent_ = parent;
  x->previous_ = me->previous_;
  me->previous_ = node;
  if (!x->previous_.IsEmpty()) {
    x->previous_.GetObject()->next_ = node;
  } else if (p->firstChild_.IsSame(sibling)) {
    p->firstChild_ = node;
  }
  SetDepthBounds(x, p->depthBound_ + 1);
}

// Prepending and appending check once, then link as InsertBefore on the
// first child and InsertAfter on the last would (the same checks).
void CObjectRef::PrependChild(const CObjectRef& node) const {
  const CObjectRef self = *this;
  const CObjectRef item = node;
  if (self.IsEmpty() || item.IsEmpty() || !CanPlaceUnder(self, item)) return;
  const CObjectRef first = self.GetFirstChild();
  if (first.IsSame(item)) return;
  if (!item.GetParent().IsEmpty()) item.DetachFromTree();
  if (first.IsEmpty()) {
    self.LinkOnlyChild(item);
  } else {
    LinkBefore(self, first, item);
  }
}

void CObjectRef::LinkOnlyChild(const CObjectRef& node) const {
  CParseNode* me = GetObject();
  CParseNode* x = node.GetObject();
  ++me->internalCount_;
  me->firstChild_ = node;
  x->parent_ = *this;
  x->previous_.Release();
  x->next_.Release();
  SetDepthBounds(x, me->depthBound_ + 1);
}

void CObjectRef::AppendChild(const CObjectRef& node) const {
  const CObjectRef self = *this;
  const CObjectRef item = node;
  if (self.IsEmpty() || item.IsEmpty() || !CanPlaceUnder(self, item)) return;
  const CObjectRef last = self.GetLastChild();
  if (last.IsSame(item)) return;
  if (!item.GetParent().IsEmpty()) item.DetachFromTree();
  if (last.IsEmpty()) {
    self.LinkOnlyChild(item);
  } else {
    LinkAfter(self, last, item);
  }
}

// Paths.

CObjectRef CObjectRef::ResolvePath(const CTreePath& path) const {
  if (path.GetStatus() != 0) return CObjectRef();
  CObjectRef node = *this;
  const uint32_t count = path.GetStepCount();
  for (uint32_t i = 0; i < count && !node.IsEmpty(); ++i) {
    const int32_t kind = path.GetStepArg(i);
    switch (path.GetStepKind(i)) {
      case kStepChildNumber:
        // A child number of 0 names no child in a path.
        if (path.GetStepArg2(i) == 0) {
          node.Release();
        } else {
          node = node.GetChild(path.GetStepArg2(i));
        }
        break;
      case kStepChild:
        node = FindChildOfKind(node, kind);
        break;
      case kStepParent:
        node = node.GetParent();
        break;
      case kStepParentOfKind:
        // The step's node kind is not consulted: the step only refuses to
        // climb onto the root.
        node = node.GetParent();
        if (node.GetNodeType() == kNodeKindRoot) node.Release();
        break;
      case kStepPChild:
        node = FindThroughGroupRefs(node, kind);
        break;
      default:
        break;
    }
  }
  return node;
}

CTreePath CObjectRef::GetPathTo(const CObjectRef& node) const {
  constexpr uint32_t kMax = CTreePath::kMaxSteps;
  if (IsEmpty() || node.IsEmpty() || IsSame(node)) return CTreePath();
  int32_t depthHere = CountAncestors(*this);
  int32_t depthThere = CountAncestors(node);
  CObjectRef up = *this;
  CObjectRef down = node;
  uint32_t parents = 0;
  uint32_t childCount = 0;
  uint8_t children[kMax] = {};  // child numbers from `node` upwards
  // Records the child number of `child` on the way down; false when the
  // route no longer fits a path or the number does not fit a step.
  auto addChild = [&](const CObjectRef& child) {
    const int32_t index = child.GetChildIndex();
    if (parents + childCount >= kMax || index > 0xFF) return false;
    children[childCount++] = static_cast<uint8_t>(index);
    return true;
  };
  for (; depthHere > depthThere; --depthHere) {
    if (++parents > kMax) return RefusedPath();
    up = up.GetParent();
  }
  for (; depthThere > depthHere; --depthThere) {
    if (!addChild(down)) return RefusedPath();
    down = down.GetParent();
  }
  // Both climb together to the common ancestor. Nodes of two different
  // trees meet only above their tops: the route then climbs past the top
  // and cannot resolve to any node.
  while (!up.IsSame(down)) {
    ++parents;
    if (!addChild(down)) return RefusedPath();
    up = up.GetParent();
    down = down.GetParent();
  }
  CTreePath path;
  for (uint32_t i = 0; i < parents; ++i) path.AddStep(kStepParent, 0, 0);
  while (childCount > 0) path.AddStep(kStepChildNumber, 0, children[--childCount]);
  return path;
}

// Node operations.

uint8_t CObjectRef::GetClassId() const { return IsEmpty() ? 0 : GetObject()->GetClassId(); }

int32_t CObjectRef::GetNodeType() const { return IsEmpty() ? 0 : GetObject()->GetNodeType(); }

int32_t CObjectRef::GetPunctuationType() const {
  return IsEmpty() ? 0 : GetObject()->GetPunctuationType();
}

CRefString CObjectRef::GetText() const { return IsEmpty() ? CRefString() : GetObject()->GetText(); }

CObjectRef CObjectRef::GetLinkedNode() const {
  return IsEmpty() ? CObjectRef() : GetObject()->GetLinkedNode();
}

bool CObjectRef::Matches(const CObjectRef& node, int32_t first, int32_t second) const {
  return !IsEmpty() && GetObject()->Matches(node, first, second);
}

bool CObjectRef::TestNode(const CObjectRef& node, const CWordAnalyserRef& analyser) const {
  return !IsEmpty() && GetObject()->TestNode(node, analyser);
}

void CObjectRef::ApplyTextOp(const CObjectPath& path, const CRefString& text,
                             const CWordAnalyserRef& source, const CWordAnalyserRef& target) const {
  if (!IsEmpty()) GetObject()->ApplyTextOp(path, text, source, target);
}

void CObjectRef::SetGroupLink(const CObjectRef& node) const {
  if (!IsEmpty()) GetObject()->SetGroupLink(node);
}

void CObjectRef::AddGroupRef(const CObjectRef& node) const {
  if (!IsEmpty()) GetObject()->AddGroupRef(node);
}

CObjectRef CObjectRef::GetGroupRefs() const {
  return IsEmpty() ? CObjectRef() : GetObject()->GetGroupRefs();
}

void CObjectRef::RemoveGroupRef(const CObjectRef& node) const {
  if (!IsEmpty()) GetObject()->RemoveGroupRef(node);
}

CRefString CObjectRef::GetFirstLiveValue() const {
  return IsEmpty() ? CRefString() : GetObject()->GetFirstLiveValue();
}

CRefString CObjectRef::Format() const { return IsEmpty() ? CRefString() : GetObject()->Format(); }

int32_t CObjectRef::AddTopNode(const CObjectRef& node) const {
  return IsEmpty() ? 0 : GetObject()->AddTopNode(node);
}

CObjectRef CObjectRef::GetTopNode(uint32_t n) const {
  return IsEmpty() ? CObjectRef() : GetObject()->GetTopNode(n);
}

CTaggedValue CObjectRef::GetGlobalVariable(uint32_t n) const {
  return IsEmpty() ? CTaggedValue() : GetObject()->GetGlobalVariable(n);
}

void CObjectRef::SetGlobalVariable(uint32_t n, const CTaggedValue& value) const {
  if (!IsEmpty()) GetObject()->SetGlobalVariable(n, value);
}

void CObjectRef::ApplyElementOp(int32_t first, int32_t second) const {
  if (!IsEmpty()) GetObject()->ApplyElementOp(first, second);
}

void CObjectRef::SetOnPath(const CObjectPath& path, const CRefString& text,
                           const CWordAnalyserRef& analyser) const {
  if (!IsEmpty()) GetObject()->SetOnPath(path, text, analyser);
}

void CObjectRef::ExpandAll() const {
  if (!IsEmpty()) GetObject()->ExpandAll();
}

CTransWord CObjectRef::GetTransWord() const {
  return IsEmpty() ? CTransWord() : GetObject()->GetTransWord();
}

CRefString CObjectRef::ToTextForm() const {
  return IsEmpty() ? CRefString() : GetObject()->ToTextForm();
}

void CObjectRef::FromTextForm(const CRefString& text) const {
  if (!IsEmpty()) GetObject()->FromTextForm(text);
}

// Operations at a path.

namespace {

// The node the path's tree part leads to from `from`, and in `rest` the
// path with that part emptied (everything else kept).
CObjectRef Reach(const CObjectRef& from, const CObjectPath& path, CObjectPath& rest) {
  rest = path;
  rest.treePath = CTreePath();
  return from.ResolvePath(path.treePath);
}

// Whether the path's tree part leads nowhere but to the node it starts
// from, so the node can be asked with the path as it is: the nodes never
// look at the tree part of the path they are given. The value reads and
// slot writes take this way, which spares the copy of the path and of the
// reference on every attribute a language module reads or writes.
bool AddressesThisNode(const CObjectPath& path) {
  return path.treePath.GetStatus() == 0 && path.treePath.GetStepCount() == 0;
}

}  // namespace

bool CObjectRef::TestOpAt(const CObjectPath& path, const CReadingOp& op) const {
  if (AddressesThisNode(path)) return !IsEmpty() && GetObject()->TestOp(path, op);
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  return !target.IsEmpty() && target.GetObject()->TestOp(rest, op);
}

bool CObjectRef::TestOpExAt(const CObjectPath& path, const CReadingOp& op) const {
  if (AddressesThisNode(path)) return !IsEmpty() && GetObject()->TestOpEx(path, op);
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  return !target.IsEmpty() && target.GetObject()->TestOpEx(rest, op);
}

CTaggedValue CObjectRef::GetSlotValueAt(const CObjectPath& path, int32_t slot) const {
  CTaggedValue value;
  if (AddressesThisNode(path)) {
    if (!IsEmpty()) GetObject()->GetSlotValue(value, path, slot);
    return value;
  }
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  if (!target.IsEmpty()) target.GetObject()->GetSlotValue(value, rest, slot);
  return value;
}

void CObjectRef::SetSlotValueAt(const CObjectPath& path, int32_t slot,
                                const CTaggedValue& value) const {
  if (AddressesThisNode(path)) {
    if (!IsEmpty()) GetObject()->SetSlotValue(path, slot, value);
    return;
  }
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  if (!target.IsEmpty()) target.GetObject()->SetSlotValue(rest, slot, value);
}

CTaggedValue CObjectRef::QueryValueAt(const CObjectPath& path, int32_t kind,
                                      const CRefString& value) const {
  CTaggedValue result;
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  if (!target.IsEmpty()) target.GetObject()->QueryValue(result, rest, kind, value);
  return result;
}

CTransInfoHandle CObjectRef::GetInfoHandleAt(const CObjectPath& path) const {
  if (AddressesThisNode(path)) {
    return IsEmpty() ? CTransInfoHandle() : GetObject()->GetInfoHandle(path);
  }
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  return target.IsEmpty() ? CTransInfoHandle() : target.GetObject()->GetInfoHandle(rest);
}

void CObjectRef::ApplyCompoundOpAt(const CObjectPath& path, const CReadingOp& op) const {
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  if (!target.IsEmpty()) target.GetObject()->ApplyCompoundOp(rest, op);
}

void CObjectRef::ApplyCompoundOp2At(const CObjectPath& path, const CReadingOp& op) const {
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  if (!target.IsEmpty()) target.GetObject()->ApplyCompoundOp2(rest, op);
}

void CObjectRef::ApplyOpAt(const CObjectPath& path, const CReadingOp& op) const {
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  if (!target.IsEmpty()) target.GetObject()->ApplyOp(rest, op);
}

void CObjectRef::TestKindOpAt(const CObjectPath& path, const CReadingOp& op, int32_t value) const {
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  if (!target.IsEmpty()) target.GetObject()->TestKindOp(rest, op, value);
}

void CObjectRef::ChooseAlternativeAt(const CObjectPath& path,
                                     const CWordAnalyserRef& analyser) const {
  CObjectPath rest;
  const CObjectRef target = Reach(*this, path, rest);
  if (!target.IsEmpty()) target.GetObject()->ChooseAlternative(rest, analyser);
}

bool CObjectRef::CompareSlotValues(const CObjectRef& node, int32_t first, int32_t second) const {
  if (IsEmpty()) return false;
  if (first != kSlotIsFromPhrase) return GetObject()->CompareSlotValues(node, first, second);
  // Person and number agree when both nodes hold `True` in the same one of
  // the six person-and-number slots.
  const CObjectPath here;
  const CTaggedValue yes(kValueTrue);
  for (int32_t slot = kSlotCWFirstSingular; slot <= kSlotCWThirdPlural; ++slot) {
    if (GetSlotValueAt(here, slot).Equals(yes) && node.GetSlotValueAt(here, slot).Equals(yes)) {
      return true;
    }
  }
  return false;
}

void CObjectRef::ApplyTextOpWithSlotValue(const CObjectPath& path, const CRefString& text,
                                          const CWordAnalyserRef& source,
                                          const CWordAnalyserRef& target) const {
  if (IsEmpty()) return;
  const CRefString combined = CRefString::Concat(text, GetSlotValueAt(path, kSlotWord).GetText());
  ApplyTextOp(path, combined, source, target);
}
