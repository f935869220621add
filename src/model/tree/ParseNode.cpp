#include "model/tree/ParseNode.h"

#include "model/reading/ReadingOp.h"
#include "model/tree/ObjectPath.h"

CParseNode::~CParseNode() {
  parent_.Release();
  previous_.Release();
  next_.Release();
  firstChild_.Release();
}

CObjectRef CParseNode::GetChild(uint32_t n) const {
  if (n == 0) return CObjectRef();
  CObjectRef child = firstChild_;
  for (uint32_t i = 1; i < n && !child.IsEmpty(); ++i) child = child.GetNextSibling();
  return child;
}

CObjectRef CParseNode::GetLastChild() const {
  CObjectRef child = firstChild_;
  if (child.IsEmpty()) return child;
  for (CObjectRef next = child.GetNextSibling(); !next.IsEmpty(); next = child.GetNextSibling()) {
    child = next;
  }
  return child;
}

int32_t CParseNode::GetNodeType() const { return kNodeKindNone; }
int32_t CParseNode::GetPunctuationType() const { return 0; }
CRefString CParseNode::GetText() const { return CRefString(); }
bool CParseNode::TestOp(const CObjectPath&, const CReadingOp&) const { return false; }
bool CParseNode::TestOpEx(const CObjectPath&, const CReadingOp&) const { return false; }
bool CParseNode::Matches(const CObjectRef&, int32_t, int32_t) const { return false; }
bool CParseNode::CompareNodeSlot(const CObjectRef&, int32_t, int32_t) const { return false; }
bool CParseNode::TestNode(int32_t, int32_t) const { return false; }
void CParseNode::ApplyTextOp(const CObjectPath&, const CRefString&, int32_t, int32_t) {}
void CParseNode::KeepPassing(const CObjectPath&, int32_t) {}
void CParseNode::DropPassing(const CObjectPath&, int32_t) {}
void CParseNode::ApplyOp(const CObjectPath&, int32_t) {}
void CParseNode::ChooseAlternative(const CObjectPath&, int32_t) {}
void CParseNode::RaiseScore(const CObjectPath&, int32_t, int32_t) {}
void CParseNode::SetGroupLink(int32_t) {}
void CParseNode::AddGroupRef(int32_t) {}
CObjectRef CParseNode::GetGroupRefs() const { return CObjectRef(); }
void CParseNode::SetRelatedNode(const CObjectRef&) {}
void CParseNode::GetSlotValue(CTaggedValue& out, const CObjectPath&, int32_t) const {
  out = CTaggedValue();
}
void CParseNode::SetSlotValue(const CObjectPath&, int32_t, const CTaggedValue&) {}
void CParseNode::QueryValue(CTaggedValue& out, const CObjectPath&, int32_t, int32_t) const {
  out = CTaggedValue();
}
CObjectRef CParseNode::GetLinkedNode() const { return CObjectRef(); }
int32_t CParseNode::AddTopNode(const CObjectRef&) { return 0; }
CObjectRef CParseNode::GetTopNode(int32_t) const { return CObjectRef(); }
CTaggedValue CParseNode::GetGlobalVariable(int32_t) const { return CTaggedValue(); }
void CParseNode::SetGlobalVariable(int32_t, const CTaggedValue&) {}
CTransInfoHandle CParseNode::GetInfoHandle(const CObjectPath&) const { return CTransInfoHandle(); }
CRefString CParseNode::GetCompoundPrefix() const { return CRefString(); }
CRefString CParseNode::Format() const { return CRefString(); }
void CParseNode::ApplyElementOp(int32_t, int32_t) {}
CTransWord CParseNode::GetTransWord() const { return CTransWord(); }
