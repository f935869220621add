// The test instructions, each with its negated twin, and the value pushes.
// A twin answers false, like its test, when the node it names is missing:
// a path off the tree satisfies neither.
#include "interpreter/machine/Instructions.h"
#include "interpreter/machine/RuleMachine.h"
#include "base/core/MessageHook.h"
#include "model/reading/ReadingOp.h"

namespace instructions {

bool ReadObjectPath(CMachineRegisters& r, const CObjectPath*& path) {
  uint16_t index = 0;
  if (!r.ReadWord(index)) return false;
  static const CObjectPath kEmptyPath;
  if (index == 0) {
    path = &kEmptyPath;
    return true;
  }
  path = r.Frame().GetCode()->GetPool().FindObjectPath(index);
  return path != nullptr;
}

namespace {

// The operands of the reading tests: P O A V B. The value stays in the
// constant pool; the operation is built once from it.
bool ReadReadingTest(CMachineRegisters& r, CObjectRef& node, const CObjectPath*& path,
                     CReadingOp& op) {
  int32_t kind = 0;
  const CTaggedValue* value = nullptr;
  int32_t category = 0;
  if (!r.ReadPatternNode(node) || !ReadObjectPath(r, path) || !r.ReadSigned(kind) ||
      !r.ReadValueAt(value) || !r.ReadSigned(category)) {
    return false;
  }
  op = CReadingOp(kind, static_cast<uint8_t>(category & 0xFF), *value);
  return true;
}

// Answers the test of `ask` on the node: false for a missing node on both
// sides, the answer or its negation otherwise.
template <typename Ask>
int32_t AnswerTest(CMachineRegisters& r, uint32_t start, const CObjectRef& node, bool negated,
                   Ask ask) {
  return r.Answer(node.IsEmpty() ? false : (ask() != negated), start);
}

// Moves the pc past the operands of the instruction just fetched: `fixed`
// bytes after its pattern path, or `fixed` bytes in all without one.
void SkipOperands(CMachineRegisters& r, bool withPath, uint32_t fixed) {
  if (withPath) {
    r.SkipPathOperands(fixed);
  } else {
    r.pc += fixed;
  }
}

// A test answered from the memo, or asked with `ask` and remembered.
template <typename Ask>
int32_t RememberedTest(CMachineRegisters& r, bool withPath, uint32_t fixed, Ask ask) {
  const uint32_t start = r.pc - 1;
  const uint16_t instructionClass = r.FetchedClass();
  CTestMemo& memo = r.Machine().TestMemoRef();
  bool answer = false;
  if (memo.FindAnswer(instructionClass, answer)) {
    SkipOperands(r, withPath, fixed);
    return r.Answer(answer, start);
  }
  if (!ask(answer)) return r.BadCode();
  memo.StoreAnswer(instructionClass, r.GetClassCount(), answer);
  return r.Answer(answer, start);
}

// Operands after the pattern path: object path, kind, value, category.
constexpr uint32_t kReadingTestOperands = 8;

int32_t ReadingTest(CMachineRegisters& r, bool extended, bool negated) {
  return RememberedTest(r, true, kReadingTestOperands, [&](bool& answer) {
    CObjectRef node;
    const CObjectPath* path = nullptr;
    CReadingOp op(0, 0, CTaggedValue());
    if (!ReadReadingTest(r, node, path, op)) return false;
    answer = !node.IsEmpty() &&
             ((extended ? node.TestOpExAt(*path, op) : node.TestOpAt(*path, op)) != negated);
    return true;
  });
}

// P O A: the node the path and the object path's tree path lead to.
bool ReadNodeTest(CMachineRegisters& r, CObjectRef& node, int32_t& expected) {
  const CObjectPath* path = nullptr;
  if (!r.ReadPatternNode(node) || !ReadObjectPath(r, path) || !r.ReadSigned(expected)) {
    return false;
  }
  if (!node.IsEmpty()) node = node.ResolvePath(path->treePath);
  return true;
}

// Operands after the pattern path: object path and the kind expected.
constexpr uint32_t kNodeTestOperands = 4;

int32_t NodeTypeTest(CMachineRegisters& r, bool punctuation, bool negated) {
  return RememberedTest(r, true, kNodeTestOperands, [&](bool& answer) {
    CObjectRef node;
    int32_t expected = 0;
    if (!ReadNodeTest(r, node, expected)) return false;
    answer = !node.IsEmpty() &&
             (((punctuation ? node.GetPunctuationType() : node.GetNodeType()) == expected) !=
              negated);
    return true;
  });
}

const CTaggedValue& GlobalOf(const CMachineRegisters& r, int32_t number) {
  if (number < 0 || number > kLastGlobal) return CTaggedValue::Empty();
  return r.Machine().GetScopeGlobal(r.Frame().Working().GetScopeNode(),
                                    static_cast<uint32_t>(number));
}

// Operands: the global's number and the value's index.
constexpr uint32_t kGlobalTestOperands = 4;

int32_t GlobalTest(CMachineRegisters& r, bool negated) {
  return RememberedTest(r, false, kGlobalTestOperands, [&](bool& answer) {
    int32_t number = 0;
    const CTaggedValue* value = nullptr;
    if (!r.ReadSigned(number) || !r.ReadValueAt(value)) return false;
    answer = GlobalOf(r, number).Equals(*value) != negated;
    return true;
  });
}

bool ReadTwoNodes(CMachineRegisters& r, CObjectRef& first, CObjectRef& second) {
  return r.ReadPatternNode(first) && r.ReadPatternNode(second);
}

int32_t AgreementTest(CMachineRegisters& r, bool negated) {
  CObjectRef first;
  CObjectRef second;
  int32_t a = 0;
  int32_t b = 0;
  const uint32_t start = r.pc - 1;
  if (!ReadTwoNodes(r, first, second) || !r.ReadSigned(a) || !r.ReadSigned(b)) return r.BadCode();
  return AnswerTest(r, start, first, negated, [&] { return first.CompareSlotValues(second, a, b); });
}

int32_t ParticleTest(CMachineRegisters& r, bool negated) {
  CObjectRef first;
  CObjectRef second;
  const uint32_t start = r.pc - 1;
  if (!ReadTwoNodes(r, first, second)) return r.BadCode();
  return AnswerTest(r, start, first, negated, [&] {
    return first.TestNode(second, r.Machine().GetSourceAnalyser());
  });
}

}  // namespace

int32_t HasAttr(CMachineRegisters& r) { return ReadingTest(r, true, false); }
int32_t NotHasAttr(CMachineRegisters& r) { return ReadingTest(r, true, true); }
int32_t IsAttr(CMachineRegisters& r) { return ReadingTest(r, false, false); }
int32_t NotIsAttr(CMachineRegisters& r) { return ReadingTest(r, false, true); }
int32_t GroupNode(CMachineRegisters& r) { return NodeTypeTest(r, false, false); }
int32_t NotGroupNode(CMachineRegisters& r) { return NodeTypeTest(r, false, true); }
int32_t PunctNode(CMachineRegisters& r) { return NodeTypeTest(r, true, false); }
int32_t NotPunctNode(CMachineRegisters& r) { return NodeTypeTest(r, true, true); }
int32_t GlobalEqual(CMachineRegisters& r) { return GlobalTest(r, false); }
int32_t NotGlobalEqual(CMachineRegisters& r) { return GlobalTest(r, true); }
int32_t AgreesWith(CMachineRegisters& r) { return AgreementTest(r, false); }
int32_t NotAgreesWith(CMachineRegisters& r) { return AgreementTest(r, true); }
int32_t IsParticleOf(CMachineRegisters& r) { return ParticleTest(r, false); }
int32_t NotIsParticleOf(CMachineRegisters& r) { return ParticleTest(r, true); }

int32_t ChildCount(CMachineRegisters& r) {
  CObjectRef node;
  int32_t expected = 0;
  const uint32_t start = r.pc - 1;
  if (!r.ReadPatternNode(node) || !r.ReadSigned(expected)) return r.BadCode();
  return r.Answer(node.GetInternalRefCount() == expected, start);
}

int32_t Existence(CMachineRegisters& r) {
  CObjectRef node;
  const uint32_t start = r.pc - 1;
  if (!r.ReadPatternNode(node)) return r.BadCode();
  return r.Answer(!node.IsEmpty(), start);
}

int32_t PushGlobal(CMachineRegisters& r) {
  int32_t number = 0;
  if (!r.ReadSigned(number) || !r.Push(GlobalOf(r, number))) return r.BadCode();
  return kGoOn;
}

int32_t PushSynthAttr(CMachineRegisters& r) {
  // Operands after the pattern path: object path and attribute.
  constexpr uint32_t kOperands = 4;
  const uint32_t start = r.pc - 1;
  const uint16_t instructionClass = r.FetchedClass();
  CTestMemo& memo = r.Machine().TestMemoRef();
  if (const CTaggedValue* const known = memo.FindValue(instructionClass)) {
    SkipOperands(r, true, kOperands);
    int32_t result = kGoOn;
    if (r.CompareWithConstant(*known, start, result)) return result;
    return r.Push(*known) ? kGoOn : r.BadCode();
  }
  CObjectRef node;
  const CObjectPath* path = nullptr;
  int32_t attribute = 0;
  if (!r.ReadPatternNode(node) || !ReadObjectPath(r, path) || !r.ReadSigned(attribute)) {
    return r.BadCode();
  }
  CTaggedValue value;
  if (!node.IsEmpty() && IsAttribute(attribute)) value = node.GetSlotValueAt(*path, attribute);
  memo.StoreValue(instructionClass, r.GetClassCount(), value);
  int32_t result = kGoOn;
  if (r.CompareWithConstant(value, start, result)) return result;
  return r.Push(value) ? kGoOn : r.BadCode();
}

int32_t PushStringAttr(CMachineRegisters& r) {
  CObjectRef node;
  const CObjectPath* path = nullptr;
  int32_t kind = 0;
  const CTaggedValue* text = nullptr;
  if (!r.ReadPatternNode(node) || !ReadObjectPath(r, path) || !r.ReadSigned(kind) ||
      !r.ReadValueAt(text)) {
    return r.BadCode();
  }
  CTaggedValue value;
  if (!node.IsEmpty()) value = node.QueryValueAt(*path, kind & 0xFF, text->GetText());
  return r.Push(value) ? kGoOn : r.BadCode();
}

int32_t PushProdSynth(CMachineRegisters& r) {
  CObjectRef* const entry = r.ReadRackEntry();
  if (entry == nullptr) return r.RackFailure();
  const CObjectPath* path = nullptr;
  int32_t attribute = 0;
  if (!ReadObjectPath(r, path) || !r.ReadSigned(attribute)) return r.BadCode();
  const CObjectRef& node = *entry;
  CTaggedValue value;
  if (!node.IsEmpty() && IsAttribute(attribute)) value = node.GetSlotValueAt(*path, attribute);
  return r.Push(value) ? kGoOn : r.BadCode();
}

// Rules cannot store globals; the instruction says so and the run goes on.
int32_t SetGlobal(CMachineRegisters& r) {
  int32_t number = 0;
  if (!r.ReadSigned(number)) return r.BadCode();
  CallMessageHook("not yet supported");
  return kGoOn;
}

}  // namespace instructions
