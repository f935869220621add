// The interpreter object: construction, the run's life (Begin, Continue,
// Finish, RunRuleset), the frame slots and the debugger's view of a run.
#include "interpreter/machine/RuleMachine.h"

#include <new>

#include "interpreter/machine/MachineRegisters.h"
#include "model/rules/TreePath.h"
#include "model/rules/image/OpcodeTable.h"

// Takes one rule run through the values of runState_: 0 new, 1 begun, 2 ended, 3 finished. Begin
// puts the first frame into slot 0, Continue hands that slot's frame to ExecuteFrames as often as
// the run pauses, and Finish closes an ended run and may write referents_ back to the sentence
// context; RunRuleset makes the three calls in that order. The text and path methods read the same
// slot, state and status without advancing the run. Nothing here sets runState_ back to 0, so a
// machine that has begun cannot begin again.
CRuleMachine::CRuleMachine(int32_t runMode, const CWordAnalyserRef& source,
                           const CWordAnalyserRef& target, CSentenceContextRef* context,
                           CCompiledProcedureCache* cache, CSecondProcedureCache* secondCache,
                           SProgressCallback progress, const CInstructionHandlerTable& handlers)
    : runMode_(runMode),
      source_(source),
      target_(target),
      context_(context),
      cache_(cache),
      secondCache_(secondCache),
      progress_(progress),
      handlers_(&handlers) {
  // Starting from the context's referents lets pronouns of this sentence find antecedents of
  // earlier ones; Finish writes the same member back.
  if (context_ != nullptr) referents_ = context_->GetReferentMemoryA();
}

CRuleMachine::~CRuleMachine() {
  // The slots hold raw frame pointers, so deleting the array alone would leak the frames. Slots
  // from slotCount_ up were never filled.
  for (uint32_t i = 0; i < slotCount_; ++i) FreeChain(slots_[i].frame);
  delete[] slots_;
}

// Growth leaves two slots to spare: a request for 1 allocates 3, and later requests for 2 or 3
// return at once. slotCount_ does not change when the array grows.
bool CRuleMachine::EnsureFrameSlots(uint32_t n) {
  if (slots_ != nullptr && slotCapacity_ >= n) return true;
  FrameSlot* const slots = new (std::nothrow) FrameSlot[n + 2];
  if (slots == nullptr) {
    SetStatus(kStatusOutOfMemory);
    // Running out of memory gives up the frames already held as well. With slots_ null and the
    // count 0, Continue and GetCurrentFrame see that there is nothing to run, and the destructor
    // frees nothing twice.
    for (uint32_t i = 0; i < slotCount_; ++i) FreeChain(slots_[i].frame);
    delete[] slots_;
    slots_ = nullptr;
    slotCount_ = slotCapacity_ = 0;
    return false;
  }
  // The frames pass to the new array with their pointers, which is why the old array is deleted
  // without FreeChain.
  for (uint32_t i = 0; i < slotCount_; ++i) slots[i] = slots_[i];
  delete[] slots_;
  slots_ = slots;
  slotCapacity_ = n + 2;
  return true;
}

bool CRuleMachine::Begin(const CAttributeRecordListRef& records, CRuleBase* ruleBase,
                         const CRefString& name, const CObjectRef& root, bool singleRule) {
  root_ = root;
  if (ruleBase == nullptr || name.IsEmpty() || root.IsEmpty() || runState_ != 0) {
    SetStatus(kRuleStatusBadBegin);
    return false;
  }
  singleRule_ = singleRule;
  ruleBase_ = ruleBase;
  if (!EnsureFrameSlots(1)) return false;
  // The frame is made before the slot is filled and slotCount_ raised, so a failure here leaves no
  // half-filled slot counted.
  CRuleFrame* const frame = MakeFrame(name, nullptr, root);
  if (frame == nullptr) return false;
  slots_[0].unused = 0;
  slots_[0].root = root;
  slots_[0].frame = frame;
  currentSlot_ = 0;
  slotCount_ = 1;
  records_ = records;
  // Set last, so that a Begin that fails leaves the state at 0 and Continue refuses to run.
  runState_ = 1;
  return true;
}

int32_t CRuleMachine::Continue(int32_t stepMode) {
  stepMode_ = stepMode;
  // This early kEnded leaves runState_ as it is. A run whose status was set while it was in state
  // 1 therefore stays there, and Finish refuses it.
  if (GetStatus() != 0 || runState_ != 1 || slots_ == nullptr ||
      slots_[currentSlot_].frame == nullptr) {
    return kEnded;
  }
  // The slot's pointer goes by reference, so ExecuteFrames can change which frame is innermost,
  // and the next Continue resumes from that one.
  const int32_t result = ExecuteFrames(slots_[currentSlot_].frame);
  // kPaused keeps state 1, which is what allows another Continue.
  if (result == kSucceeded || result == kEnded) runState_ = 2;
  return result;
}

bool CRuleMachine::Finish() {
  if (runState_ != 2) return false;
  // The state moves on before the hand-over, so a second Finish returns false and the referents
  // are handed over at most once. True means only that the run was closed: with a set status or no
  // context nothing is written.
  runState_ = 3;
  if (GetStatus() == 0 && context_ != nullptr && context_->MakeUnique() && context_->HasContext()) {
    context_->SetReferentMemoryA(referents_);
  }
  return true;
}

bool CRuleMachine::RunRuleset(const CAttributeRecordListRef& records, CRuleBase* ruleBase,
                              const CRefString& name, const CObjectRef& root, bool singleRule) {
  if (!Begin(records, ruleBase, name, root, singleRule)) return false;
  const int32_t result = Continue(stepMode_);
  // Every run that ended cleanly hands its referents on, so that pronouns
  // of the next sentence find the antecedents of this one.
  const bool finished = runState_ == 2 && GetStatus() == 0 ? Finish() : false;
  // False does not always mean failure: a run that ends with kEnded and status 0 has been finished
  // and its referents handed on. After kPaused the state is still 1, and the caller may go on with
  // Continue.
  return result == kSucceeded && finished;
}

// Each bit of globalsRead_ says whether the entry of that number in globals_ is current. For n = 5
// the bit is 0x20: the first call reads the global and sets it, the second returns globals_[5]
// directly. The result refers to the cache, so a later call for another scope can overwrite it.
const CTaggedValue& CRuleMachine::GetScopeGlobal(const CObjectRef& scope, uint32_t n) {
  if (!scope.IsSame(globalsScope_)) {
    globalsScope_ = scope;
    // Clearing the bits is enough; old values stay in globals_ but are read anew before they are
    // returned.
    globalsRead_ = 0;
  }
  const uint32_t bit = 1u << (n & 31);
  if ((globalsRead_ & bit) == 0) {
    globals_[n & 31] = scope.GetGlobalVariable(n & 31);
    globalsRead_ |= bit;
  }
  return globals_[n & 31];
}

CRuleFrame* CRuleMachine::GetCurrentFrame() const {
  return slots_ != nullptr && slotCount_ > 0 ? slots_[currentSlot_].frame : nullptr;
}

int32_t CRuleMachine::GetInstructionCount() const {
  return running_ != nullptr ? running_->instructionCount : lastInstructionCount_;
}

namespace {

CRefString ValueText(const CTaggedValue& value) {
  CRefString text = value.GetText();
  if (value.GetType() == CTaggedValue::kTypeInteger && value.GetStoredNumber() == 1) {
    text += CRefString(" (True)");
  } else if (value.GetType() == CTaggedValue::kTypeInteger && value.GetStoredNumber() == 0) {
    text += CRefString(" (False)");
  }
  return text;
}

}  // namespace

CRefString CRuleMachine::GetStatusText() const {
  // Tested before the status, so a new machine whose Begin was refused still shows "At Start".
  if (runState_ == 0) return CRefString("At Start");
  if (GetStatus() != 0 || runState_ != 1) return CRefString("Finished");
  const CRuleFrame* const frame = GetCurrentFrame();
  if (frame == nullptr) return CRefString("Error");
  CRefString text = CRefString("Ruleset: ") + frame->GetName() + CRefString("        Rule #") +
                    CRefString::FromLong(frame->savedRuleNumber, 0, 0, ' ');
  if (frame->GetStackTop() > 1) {
    text += CRefString("          Stack: ") + ValueText(frame->GetStackValue(1));
  }
  text += '\n';
  text += frame->GetCode()->FormatInstruction(frame->pc);
  if (frame->GetStackTop() > 0) text += CRefString("      ") + ValueText(frame->GetStackValue(0));
  return text;
}

CRefString CRuleMachine::GetCurrentRulesetName() const {
  const CRuleFrame* const frame = GetCurrentFrame();
  return frame != nullptr ? frame->GetName() : CRefString();
}

CTreePath CRuleMachine::GetCurrentNodePath() const {
  const CRuleFrame* const frame = GetCurrentFrame();
  if (frame == nullptr) return CTreePath();
  const CObjectRef node = frame->Working().GetCurrentNode();
  return node.IsEmpty() ? CTreePath() : root_.GetPathTo(node);
}

// Decodes the instruction at pc without running it, to show which node it is about to look at. An
// empty path is returned for an instruction that is not such a test or read, or whose path cannot
// be read.
CTreePath CRuleMachine::GetTestedNodePath() const {
  CRuleFrame* const frame = GetCurrentFrame();
  if (frame == nullptr || runState_ != 1 || GetStatus() != 0) return CTreePath();
  CObjectCode* const code = frame->GetCode();
  // The bound must be checked before the opcode byte is fetched.
  if (code == nullptr || frame->pc >= code->GetCodeLength()) return CTreePath();
  const uint8_t opcode = code->GetCode()[frame->pc];
  const OpcodeInfo& info = OpcodeTable[opcode];
  const bool tested = (info.opClass == kOpClassTest && info.opposite != 0) ||
                      opcode == kOpPushSynthAttr || opcode == kOpPushStringAttr;
  if (!tested) return CTreePath();
  // The pattern path follows the one-byte opcode: with pc at 10 it is read from 11. Reading
  // advances this local copy, so the frame's own pc stays put.
  uint32_t position = frame->pc + 1;
  CPatternPath path;
  if (!ReadPatternPathAt(code->GetCode(), code->GetCodeLength(), position, path)) {
    return CTreePath();
  }
  const CObjectRef node = frame->Working().ResolvePatternPath(path);
  return node.IsEmpty() ? CTreePath() : root_.GetPathTo(node);
}

CRuleInterpreterHandle MakeRuleInterpreterHandle(int32_t runMode, const CWordAnalyserRef& source,
                                                 const CWordAnalyserRef& target,
                                                 CSentenceContextRef* context,
                                                 CCompiledProcedureCache* cache,
                                                 CSecondProcedureCache* secondCache,
                                                 SProgressCallback progress,
                                                 const CInstructionHandlerTable& handlers) {
  CRuleMachine* const machine = new (std::nothrow)
      CRuleMachine(runMode, source, target, context, cache, secondCache, progress, handlers);
  CRuleInterpreterHandle handle(machine);
  if (machine == nullptr) handle.SetStatus(kStatusOutOfMemory);
  return handle;
}
