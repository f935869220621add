// The instructions that change the current node's word. Each does nothing
// visible off a node; an attribute outside the slot table stores nothing,
// and a text above kMaxBuiltText is refused. The two that analyse a word
// anew count against the run's budget of such changes.
#include "interpreter/machine/Instructions.h"
#include "interpreter/machine/RuleMachine.h"
#include "model/reading/ReadingOp.h"

namespace instructions {

namespace {

CObjectRef CurrentNode(const CMachineRegisters& r) {
  return r.Frame().Working().GetCurrentNode();
}

// O A V B: an object path and the reading operation.
bool ReadReadingChange(CMachineRegisters& r, const CObjectPath*& path, CReadingOp& op) {
  int32_t kind = 0;
  CTaggedValue value;
  int32_t category = 0;
  if (!ReadObjectPath(r, path) || !r.ReadSigned(kind) || !r.ReadValue(value) ||
      !r.ReadSigned(category)) {
    return false;
  }
  op = CReadingOp(kind, static_cast<uint8_t>(category & 0xFF), value);
  return true;
}

template <typename Apply>
int32_t ReadingChange(CMachineRegisters& r, Apply apply) {
  const CObjectPath* path = nullptr;
  CReadingOp op(0, 0, CTaggedValue());
  if (!ReadReadingChange(r, path, op)) return r.BadCode();
  const CObjectRef node = CurrentNode(r);
  if (!node.IsEmpty()) apply(node, *path, op);
  return kGoOn;
}

}  // namespace

int32_t SetAttr(CMachineRegisters& r) {
  return ReadingChange(r, [](const CObjectRef& node, const CObjectPath& path,
                             const CReadingOp& op) { node.ApplyCompoundOpAt(path, op); });
}

int32_t ExcludeAttr(CMachineRegisters& r) {
  return ReadingChange(r, [](const CObjectRef& node, const CObjectPath& path,
                             const CReadingOp& op) { node.ApplyCompoundOp2At(path, op); });
}

int32_t SubtractAttr(CMachineRegisters& r) {
  return ReadingChange(r, [](const CObjectRef& node, const CObjectPath& path,
                             const CReadingOp& op) { node.ApplyOpAt(path, op); });
}

int32_t GuessAttr(CMachineRegisters& r) {
  const CObjectPath* path = nullptr;
  CReadingOp op(0, 0, CTaggedValue());
  int32_t extra = 0;
  if (!ReadReadingChange(r, path, op) || !r.ReadSigned(extra)) return r.BadCode();
  const CObjectRef node = CurrentNode(r);
  if (!node.IsEmpty()) node.TestKindOpAt(*path, op, extra);
  return kGoOn;
}

int32_t Disambiguate(CMachineRegisters& r) {
  const CObjectPath* path = nullptr;
  if (!ReadObjectPath(r, path)) return r.BadCode();
  const CObjectRef node = CurrentNode(r);
  if (!node.IsEmpty()) node.ChooseAlternativeAt(*path, r.Machine().GetTargetAnalyser());
  return kGoOn;
}

int32_t SetSynthAttr(CMachineRegisters& r) {
  const CObjectPath* path = nullptr;
  int32_t attribute = 0;
  CTaggedValue value;
  if (!ReadObjectPath(r, path) || !r.ReadSigned(attribute) || !r.Pop(value)) return r.BadCode();
  const CObjectRef node = CurrentNode(r);
  if (node.IsEmpty() || !IsAttribute(attribute)) return kGoOn;
  if (!IsBuildableText(value.GetStoredText())) return kGoOn;
  node.SetSlotValueAt(*path, attribute, value);
  return kGoOn;
}

int32_t SetNodeRefAttr(CMachineRegisters& r) {
  CObjectRef* const entry = r.ReadRackEntry();
  if (entry == nullptr) return r.RackFailure();
  const CObjectPath* path = nullptr;
  int32_t attribute = 0;
  if (!ReadObjectPath(r, path) || !r.ReadSigned(attribute)) return r.BadCode();
  const CObjectRef node = CurrentNode(r);
  const CObjectRef& registered = *entry;
  if (node.IsEmpty() || registered.IsEmpty() || !IsAttribute(attribute)) return kGoOn;
  // The registry never shrinks during a run; a rule that registers nodes in
  // a loop would fill memory long before the instruction limit stops it.
  const CObjectRef root = r.Frame().Working().GetScopeNode();
  if (!root.GetTopNode(kMaxRegisteredNodes).IsEmpty()) return kGoOn;
  const int32_t position = root.AddTopNode(registered);
  node.SetSlotValueAt(*path, attribute, CTaggedValue(position));
  return kGoOn;
}

int32_t ChangeWord(CMachineRegisters& r) {
  const CObjectPath* path = nullptr;
  CTaggedValue value;
  if (!ReadObjectPath(r, path) || !r.Pop(value)) return r.BadCode();
  const CObjectRef node = CurrentNode(r);
  const CRefString text = value.GetText();
  if (node.IsEmpty() || !IsBuildableText(text)) return kGoOn;
  if (!r.ChargeWordChange()) return r.Runaway();
  node.ApplyTextOp(*path, text, r.Machine().GetSourceAnalyser(), r.Machine().GetTargetAnalyser());
  return kGoOn;
}

// Appends the node's word to the text; the sum of the two stays within
// the limit, so repeated combining cannot grow a text without bound.
int32_t CombineParticle(CMachineRegisters& r) {
  const CObjectPath* path = nullptr;
  CTaggedValue value;
  if (!ReadObjectPath(r, path) || !r.Pop(value)) return r.BadCode();
  const CObjectRef node = CurrentNode(r);
  const CRefString text = value.GetText();
  if (node.IsEmpty()) return kGoOn;
  const CRefString appended = node.GetSlotValueAt(*path, kSlotWord).GetText();
  if (text.GetLength() + appended.GetLength() > kMaxBuiltText) return kGoOn;
  if (!r.ChargeWordChange()) return r.Runaway();
  node.ApplyTextOpWithSlotValue(*path, text, r.Machine().GetSourceAnalyser(),
                                r.Machine().GetTargetAnalyser());
  return kGoOn;
}

}  // namespace instructions
