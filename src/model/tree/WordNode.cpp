#include "model/tree/WordNode.h"

#include <new>

#include "base/CharTables.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/tree/ObjectPath.h"

namespace {

// The rule language's True, as the surface form tests it: a text value
// counts by the number it reads as.
bool IsTrue(const CTaggedValue& value) { return value.GetNumber() == CObjectRef::kValueTrue; }

// The target side of the selected (or every live) alternative.
CObjectPath TargetPath() {
  CObjectPath path;
  path.side = kPathSideTarget;
  return path;
}

// Upper-cases the letter after a leading backquote (the backquote stays),
// then the first character.
void Capitalize(CRefString& text) {
  if (text.GetLength() >= 2 && text.GetAt(0) == '`') {
    const auto second = static_cast<uint8_t>(text.GetAt(1));
    text.SetAt(1, static_cast<char>(UpperCaseTable[second]));
  }
  text.CapitalizeFirst();
}

}  // namespace

CRefString CWordNode::GetText() const {
  const CObjectPath target = TargetPath();
  CRefString text;
  if (!IsTrue(word_.GetSlotValue(target, kSlotHidden))) {
    text = word_.GetSlotValue(target, kSlotTargetWord).GetText();
  }
  const CTaggedValue trailing = word_.GetSlotValue(target, kSlotTrailingWords);
  if (trailing.GetType() == CTaggedValue::kTypeText && !trailing.GetText().IsEmpty()) {
    text.AppendChar(' ');
    text += trailing.GetText();
  }
  text.TrimRight(' ');
  text.TrimLeft(' ');
  if (IsTrue(word_.GetSlotValue(target, kSlotCapitalized))) Capitalize(text);
  if (IsTrue(word_.GetSlotValue(target, kSlotAllCaps))) text.MakeUpper();
  return text;
}

bool CWordNode::TestOp(const CObjectPath& path, const CReadingOp& op) const {
  return word_.TestOp(path, op);
}

bool CWordNode::TestOpEx(const CObjectPath& path, const CReadingOp& op) const {
  return word_.TestOpEx(path, op);
}

bool CWordNode::Matches(const CObjectRef& node, int32_t a, int32_t b) const {
  if (node.GetNodeType() != kNodeKindWord) return false;
  return word_.MatchesAny(node.GetTransWord(), a, b);
}

bool CWordNode::CompareNodeSlot(const CObjectRef& node, int32_t attribute, int32_t value) const {
  if (node.IsEmpty()) return false;
  // The other node decides, as it does when it is the one asked: it may be
  // a kind that matches differently. The caller's reference keeps this node
  // alive, so a second reference to it is only a loan.
  const CObjectRef self(const_cast<CWordNode*>(this));
  return node.Matches(self, value, attribute);
}

void CWordNode::GetSlotValue(CTaggedValue& out, const CObjectPath& path, int32_t slot) const {
  out = word_.GetSlotValue(path, slot);
}

void CWordNode::SetSlotValue(const CObjectPath& path, int32_t slot, const CTaggedValue& value) {
  word_.SetSlotValue(path, slot, value);
}

CTransInfoHandle CWordNode::GetInfoHandle(const CObjectPath& path) const {
  return word_.GetInfoHandle(path);
}

CRefString CWordNode::GetCompoundPrefix() const { return word_.GetCompoundPrefix(); }

CRefString CWordNode::Format() const { return word_.Format(); }

CObjectRef MakeWordNode(const CTransWord& word) {
  return CObjectRef(new (std::nothrow) CWordNode(word));
}
