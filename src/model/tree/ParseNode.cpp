/*
 * Gives a tree node its links and its neutral behaviour. A node holds its first child, and
 * siblings are chained through next and previous links, so finding or freeing children means
 * walking that chain. Most of the other methods answer false, 0 or an empty value and change
 * nothing, so a node with just this behaviour accepts those calls without effect; ApplyElementOp
 * instead passes the operation on to the children.
 */
#include "model/tree/ParseNode.h"

#include <utility>

#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/TreeArchive.h"

CParseNode::~CParseNode() {
  parent_.Release();
  previous_.Release();
  next_.Release();
  // Children's parent links count for their parent, so a node freed at
  // count 0 has no child that still points back to it; any chain left is
  // taken apart one child at a time, so that a long one does not nest.
  while (!firstChild_.IsEmpty()) {
    // With children A, B and C, A is taken out, B becomes the first child through A's next link,
    // and A is let go with no next link, so its own destructor cannot run on into B.
    CObjectRef child = std::move(firstChild_);
    CParseNode* node = child.GetObject();
    firstChild_ = std::move(node->next_);
    // Cleared as well, or the last child freed could pull down its predecessors one inside the
    // other.
    node->previous_.Release();
  }
}

// Counts from 1: n = 3 takes two steps, n = 0 gives the first child just like n = 1, and an n past
// the end gives an empty reference.
CObjectRef CParseNode::GetChild(uint32_t n) const {
  CObjectRef child = firstChild_;
  for (uint32_t i = 1; i < n && !child.IsEmpty(); ++i) child = child.GetNextSibling();
  return child;
}

// Walks the whole chain, so the cost grows with the number of children; without children the
// answer is empty.
CObjectRef CParseNode::GetLastChild() const {
  CObjectRef child = firstChild_;
  if (child.IsEmpty()) return child;
  for (CObjectRef next = child.GetNextSibling(); !next.IsEmpty(); next = child.GetNextSibling()) {
    child = std::move(next);
  }
  return child;
}

bool CParseNode::Load(CTreeArchive& archive) { return archive.LoadNode(*this); }
bool CParseNode::Store(CTreeArchive& archive) const { return archive.StoreNode(*this); }
uint8_t CParseNode::GetClassId() const { return kClassIdBase; }
int32_t CParseNode::GetNodeType() const { return kNodeKindNone; }
int32_t CParseNode::GetPunctuationType() const { return 0; }
CRefString CParseNode::GetText() const { return CRefString(); }
bool CParseNode::TestOp(const CObjectPath&, const CReadingOp&) const { return false; }
bool CParseNode::TestOpEx(const CObjectPath&, const CReadingOp&) const { return false; }
bool CParseNode::Matches(const CObjectRef&, int32_t, int32_t) const { return false; }
bool CParseNode::CompareSlotValues(const CObjectRef&, int32_t, int32_t) const { return false; }
bool CParseNode::TestNode(const CObjectRef&, const CWordAnalyserRef&) const { return false; }
void CParseNode::ApplyTextOp(const CObjectPath&, const CRefString&, const CWordAnalyserRef&,
                             const CWordAnalyserRef&) {}
void CParseNode::ApplyCompoundOp(const CObjectPath&, const CReadingOp&) {}
void CParseNode::ApplyCompoundOp2(const CObjectPath&, const CReadingOp&) {}
void CParseNode::ApplyOp(const CObjectPath&, const CReadingOp&) {}
void CParseNode::TestKindOp(const CObjectPath&, const CReadingOp&, int32_t) {}
void CParseNode::ChooseAlternative(const CObjectPath&, const CWordAnalyserRef&) {}
void CParseNode::SetGroupLink(const CObjectRef&) {}
void CParseNode::AddGroupRef(const CObjectRef&) {}
CObjectRef CParseNode::GetGroupRefs() const { return CObjectRef(); }
void CParseNode::RemoveGroupRef(const CObjectRef&) {}
void CParseNode::GetSlotValue(CTaggedValue& out, const CObjectPath&, int32_t) const {
  // The caller's old value is replaced, so it cannot be mistaken for this node's answer.
  out = CTaggedValue();
}
void CParseNode::SetSlotValue(const CObjectPath&, int32_t, const CTaggedValue&) {}
void CParseNode::QueryValue(CTaggedValue& out, const CObjectPath&, int32_t,
                            const CRefString&) const {
  out = CTaggedValue();
}
CObjectRef CParseNode::GetLinkedNode() const { return CObjectRef(); }
int32_t CParseNode::AddTopNode(const CObjectRef&) { return 0; }
CObjectRef CParseNode::GetTopNode(uint32_t) const { return CObjectRef(); }
CTaggedValue CParseNode::GetGlobalVariable(uint32_t) const { return CTaggedValue(); }
void CParseNode::SetGlobalVariable(uint32_t, const CTaggedValue&) {}
CTransInfoHandle CParseNode::GetInfoHandle(const CObjectPath&) const { return CTransInfoHandle(); }
CRefString CParseNode::GetFirstLiveValue() const { return CRefString(); }
CRefString CParseNode::Format() const { return CRefString(); }
void CParseNode::ExpandAll() {}

void CParseNode::ApplyElementOp(int32_t first, int32_t second) {
  // Each child is held while it works: the operation may not change the
  // tree, but a handle costs nothing and keeps the walk safe if it does.
  for (CObjectRef child = firstChild_; !child.IsEmpty(); child = child.GetNextSibling()) {
    // The next sibling is looked up after this call, so a sibling the operation puts behind the
    // child is visited too.
    child.ApplyElementOp(first, second);
  }
}

void CParseNode::SetOnPath(const CObjectPath&, const CRefString&, const CWordAnalyserRef&) {}
CTransWord CParseNode::GetTransWord() const { return CTransWord(); }

CRefString CParseNode::ToTextForm() const {
  CRefString text;
  text.AppendCountedField(CRefString::FromLong(GetNodeType(), 0, 0, ' '));
  return text;
}

// The text is ignored, so the type written by ToTextForm is not read back here.
void CParseNode::FromTextForm(const CRefString&) {}
void CParseNode::DropHeldNodes() {}
