// Navigation, deletion, new nodes, the node rack, the group list and group
// references. Insertions go through the working cursor, which refuses a
// node that would enter its own subtree or pass the depth limit; such an
// instruction changes nothing and the run goes on. Every insertion, refused
// or not, counts against the run's budget (kMaxTreeInsertions), a new node
// also against kMaxNewNodes and a moved subtree's size against
// kMaxMovedNodes; the one past any of them stops the run with 500.
#include <utility>

#include "interpreter/machine/Instructions.h"
#include "interpreter/machine/RuleMachine.h"
#include "model/elements/TransWord.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/GroupNode.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"

namespace instructions {

namespace {

CTreeCursor& Working(CMachineRegisters& r) { return r.Frame().Working(); }

// Pops the text of a new node; false for an empty stack.
bool PopText(CMachineRegisters& r, CRefString& text) {
  CTaggedValue value;
  if (!r.Pop(value)) return false;
  text = value.GetText();
  return true;
}

// The nodes of the subtree under `top`, itself included, counted along
// the links without nesting; the walk stops once the count passes `limit`.
uint32_t CountSubtree(const CObjectRef& top, uint32_t limit) {
  uint32_t count = 0;
  CObjectRef at = top;
  for (;;) {
    if (++count > limit) return count;
    CObjectRef child = at.GetFirstChild();
    if (!child.IsEmpty()) {
      at = std::move(child);
      continue;
    }
    while (!at.IsSame(top) && at.GetNextSibling().IsEmpty()) at = at.GetParent();
    if (at.IsSame(top)) return count;
    at = at.GetNextSibling();
  }
}

// Charges one insertion and the size of the subtree the move takes along;
// false once either budget is spent.
bool ChargeMove(CMachineRegisters& r, const CObjectRef& node) {
  const uint32_t left = r.GetMovedNodesLeft();
  return r.ChargeInsertions() && r.ChargeMovedNodes(CountSubtree(node, left));
}

}  // namespace

int32_t DescendInto(CMachineRegisters& r) {
  Working(r).Down();
  return kGoOn;
}

int32_t AscendToParent(CMachineRegisters& r) {
  Working(r).Up();
  return kGoOn;
}

int32_t Delete(CMachineRegisters& r) {
  const CObjectRef node = Working(r).GetCurrentNode();
  Working(r).StepBack();
  if (!node.IsEmpty()) node.DetachFromTree();
  return kGoOn;
}

int32_t AddGroup(CMachineRegisters& r) {
  int32_t kind = 0;
  if (!r.ReadSigned(kind)) return r.BadCode();
  if (!r.ChargeNewNodes()) return r.Runaway();
  const CObjectRef group = MakeGroupNode(kind, CObjectRef());
  if (!group.IsEmpty()) Working(r).InsertNode(group);
  return kGoOn;
}

int32_t AddTargetWord(CMachineRegisters& r) {
  int32_t category = 0;
  CRefString text;
  if (!r.ReadSigned(category) || !PopText(r, text)) return r.BadCode();
  if (!r.ChargeNewNodes()) return r.Runaway();
  if (!IsBuildableText(text)) return kGoOn;
  CTransWord word = r.Machine().GetTargetAnalyser().AnalyseWord(text);
  const CObjectPath empty;
  // The new word is narrowed to the part of speech.
  word.ApplyCompoundOp(empty, ReadingCategoryTest(static_cast<uint8_t>(category & 0xFF)));
  word.ChooseAlternative(empty, r.Machine().GetSourceAnalyser());
  word.ExpandAll();
  const CObjectRef node = MakeWordNode(word);
  if (!node.IsEmpty()) Working(r).InsertNode(node);
  return kGoOn;
}

int32_t AddSourceWord(CMachineRegisters& r) {
  int32_t category = 0;
  CRefString text;
  if (!r.ReadSigned(category) || !PopText(r, text)) return r.BadCode();
  if (!r.ChargeNewNodes()) return r.Runaway();
  if (!IsBuildableText(text)) return kGoOn;
  const CObjectRef node = MakeWordNode(r.Machine().GetSourceAnalyser().AnalyseWord(text));
  if (node.IsEmpty()) return kGoOn;
  Working(r).InsertNode(node);
  const CObjectPath empty;
  node.ApplyCompoundOpAt(empty, ReadingCategoryTest(static_cast<uint8_t>(category & 0xFF)));
  node.ChooseAlternativeAt(empty, r.Machine().GetTargetAnalyser());
  return kGoOn;
}

// A code outside the table gives an empty-text punctuation node.
int32_t AddPunctuation(CMachineRegisters& r) {
  int32_t code = 0;
  if (!r.ReadSigned(code)) return r.BadCode();
  if (!r.ChargeNewNodes()) return r.Runaway();
  const CObjectRef node = MakePunctNode(GetPunctuationText(code));
  if (!node.IsEmpty()) Working(r).InsertNode(node);
  return kGoOn;
}

int32_t AddStringNode(CMachineRegisters& r) {
  CRefString text;
  if (!PopText(r, text)) return r.BadCode();
  if (!r.ChargeNewNodes()) return r.Runaway();
  if (!IsBuildableText(text)) return kGoOn;
  const CObjectRef node = MakeStringNode(text);
  if (!node.IsEmpty()) Working(r).InsertNode(node);
  return kGoOn;
}

int32_t AddAuxNode(CMachineRegisters& r) {
  CObjectRef* const entry = r.ReadRackEntry();
  if (entry == nullptr) return r.RackFailure();
  uint8_t kind = 0;
  if (!r.ReadByte(kind)) return r.BadCode();
  if (!r.ChargeNewNodes()) return r.Runaway();
  const CObjectRef node = MakeAuxNode(Working(r).GetScopeNode(), *entry, kind);
  if (!node.IsEmpty()) Working(r).InsertNode(node);
  return kGoOn;
}

int32_t SetNodeRack(CMachineRegisters& r) {
  CPatternPath path;
  if (!r.ReadPatternPath(path)) return r.BadCode();
  CObjectRef* const entry = r.ReadRackEntry();
  if (entry == nullptr) return r.RackFailure();
  *entry = Working(r).DetachAt(path);
  return kGoOn;
}

int32_t MoveNode(CMachineRegisters& r) {
  CObjectRef* const entry = r.ReadRackEntry();
  if (entry == nullptr) return r.RackFailure();
  const CObjectRef node = *entry;
  if (node.IsEmpty()) return kGoOn;
  if (!ChargeMove(r, node)) return r.Runaway();
  Working(r).InsertNode(node);
  return kGoOn;
}

// Collects what successive detachments give; the list holds 32 entries
// and the detachments stop there, leaving the rest in the tree.
int32_t DefAllGroup(CMachineRegisters& r) {
  CPatternPath path;
  uint8_t skipped = 0;
  if (!r.ReadPatternPath(path) || !r.ReadByte(skipped)) return r.BadCode();
  CRuleFrame& frame = r.Frame();
  frame.ClearGroups();
  while (frame.GetGroupCount() < CRuleFrame::kGroupSize) {
    const CObjectRef node = Working(r).DetachAt(path);
    if (node.IsEmpty() || !frame.AddGroupEntry(node)) break;
  }
  return kGoOn;
}

int32_t MoveAllGroup(CMachineRegisters& r) {
  uint8_t skipped = 0;
  if (!r.ReadByte(skipped)) return r.BadCode();
  CRuleFrame& frame = r.Frame();
  for (uint32_t i = 0; i < frame.GetGroupCount(); ++i) {
    const CObjectRef node = frame.GroupAt(i);
    if (node.IsEmpty()) continue;
    if (!ChargeMove(r, node)) return r.Runaway();
    Working(r).InsertNode(node);
  }
  return kGoOn;
}

int32_t AddReference(CMachineRegisters& r) {
  CObjectRef* const entry = r.ReadRackEntry();
  if (entry == nullptr) return r.RackFailure();
  Working(r).GetCurrentNode().AddGroupRef(*entry);
  return kGoOn;
}

int32_t SetPrimaryRef(CMachineRegisters& r) {
  CObjectRef* const entry = r.ReadRackEntry();
  if (entry == nullptr) return r.RackFailure();
  Working(r).GetCurrentNode().SetGroupLink(*entry);
  return kGoOn;
}

int32_t RemoveRef(CMachineRegisters& r) {
  CObjectRef* const entry = r.ReadRackEntry();
  if (entry == nullptr) return r.RackFailure();
  entry->SetRelatedNode(Working(r).GetCurrentNode());
  return kGoOn;
}

int32_t RemoveAllRef(CMachineRegisters& r) {
  CObjectRef* const entry = r.ReadRackEntry();
  if (entry == nullptr) return r.RackFailure();
  uint8_t skipped = 0;
  if (!r.ReadByte(skipped)) return r.BadCode();
  CRuleFrame& frame = r.Frame();
  for (uint32_t i = 0; i < frame.GetGroupCount(); ++i) {
    entry->SetRelatedNode(frame.GroupAt(i));
  }
  return kGoOn;
}

}  // namespace instructions
