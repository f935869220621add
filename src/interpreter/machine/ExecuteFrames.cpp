// The bytecode machine: the instruction loop with its limit, the progress
// callback and the debugger's pauses, and the instructions that switch
// frames (Call, Return, RuleSucceed, CallKeyedRules) with the meaning of
// each procedure kind.
#include <new>

#include "base/core/MessageHook.h"
#include "interpreter/machine/CoreInstructions.h"
#include "interpreter/machine/RuleMachine.h"

namespace {

constexpr const char* kRunawayMessage = "Engine could not finish translation of sentence";

// Lowers the step modes that wait for a rule restart (2) or a procedure end
// (2 and 3) to a pause before the next instruction.
void LowerStepMode(CRuleMachine& machine, bool procedureEnded) {
  const int32_t mode = machine.GetStepMode();
  if (mode == 2 || (procedureEnded && mode == 3)) machine.SetStepMode(1);
}

bool NamesBreak(const CRuleMachine& machine, const CRefString& name) {
  return !machine.GetBreakRuleset().IsEmpty() && machine.GetBreakRuleset() == name;
}

}  // namespace

CRuleFrame* CRuleMachine::MakeFrame(const CRefString& name, CRuleFrame* caller,
                                    const CObjectRef& scope) {
  // Every frame holds 64 node handles, two cursors and five values, and a
  // procedure that calls itself would otherwise fill memory long before the
  // instruction limit stops it.
  if (caller != nullptr && caller->GetDepth() >= kMaxCallDepth) {
    Stop(kRuleStatusRunaway, kRunawayMessage);
    return nullptr;
  }
  CRuleFrame* const frame =
      new (std::nothrow) CRuleFrame(ruleBase_, name, caller, scope, cache_, secondCache_);
  if (frame == nullptr) {
    Stop(kStatusOutOfMemory, "Out of memory!");
    return nullptr;
  }
  if (frame->GetStatus() != 0) {
    SetStatus(frame->GetStatus());
    delete frame;
    return nullptr;
  }
  return frame;
}

void CRuleMachine::Stop(int32_t status, const char* message) {
  if (GetStatus() == 0) SetStatus(status);
  CallMessageHook(message);
}

void CRuleMachine::FreeChain(CRuleFrame* frame) {
  while (frame != nullptr) {
    CRuleFrame* const caller = frame->GetCaller();
    delete frame;
    frame = caller;
  }
}

void CRuleMachine::StopRunaway() { Stop(kRuleStatusRunaway, kRunawayMessage); }

int32_t CRuleMachine::ExecuteFrames(CRuleFrame*& slot) {
  if (slot == nullptr) {
    SetStatus(kRuleStatusUnsupported);
    return kEnded;
  }
  if (GetStatus() != 0 || slot->GetCode() == nullptr) return kEnded;
  CMachineRegisters r(*this, slot);
  r.firstAllowedRule = slot->savedFirstAllowedRule;
  r.ruleNumber = slot->savedRuleNumber;
  running_ = &r;
  const bool stepping = IsStepping();
  const CInstructionHandlerTable& handlers = *handlers_;
  bool fetched = false;
  // A handler a test stood in for a pure opcode may change anything.
  const bool ownHandlers = handlers_ == &DefaultInstructionHandlers();
  r.fuseJumps = ownHandlers && !stepping;
  testMemo_.Forget();
  globalsRead_ = 0;
  int32_t result = kGoOn;
  while (result == kGoOn) {
    if (r.instructionCount >= kInstructionLimit) {
      Stop(kRuleStatusRunaway, kRunawayMessage);
      result = kEnded;
      break;
    }
    ++r.instructionCount;
    if ((r.instructionCount & 0x5FF) == 0) progress_.Call();
    // The first instruction after every entry runs, so that each resumed
    // step advances.
    if (stepMode_ == 1 && stepping && fetched) {
      r.Save();
      result = kPaused;
      break;
    }
    if (r.AtEnd()) {
      result = r.BadCode();
      break;
    }
    const uint8_t opcode = r.FetchUnchecked();
    if (!ownHandlers || !kPureOpcodes[opcode]) testMemo_.Forget();
    const InstructionHandler handler = handlers[opcode];
    fetched = true;
    result = handler != nullptr ? handler(r) : r.BadCode();
  }
  // Every exit names the frame that is current now: a slot left naming a
  // frame that a Return has destroyed would be freed twice.
  slot = r.FramePointer();
  lastInstructionCount_ = r.instructionCount;
  running_ = nullptr;
  return result;
}

namespace core_instructions {
namespace {

// Pops the current frame into its caller; without one the run ends and the
// frame stays for the machine's owner to free.
int32_t PopFrame(CMachineRegisters& r) {
  CRuleFrame* const frame = r.FramePointer();
  CRuleFrame* const caller = frame->GetCaller();
  if (caller == nullptr) return CRuleMachine::kEnded;
  delete frame;
  r.Load(caller);
  return kGoOn;
}

void Restart(CMachineRegisters& r) {
  r.pc = r.Frame().GetEntryOffset();
  r.Frame().ClearStack();
}

int32_t ReturnFromDepthTraversal(CMachineRegisters& r) {
  CRuleMachine& machine = r.Machine();
  CRuleFrame* frame = &r.Frame();
  frame->Anchor().StepForward();
  // An anchor that lost its node (a root without children) would step on
  // the empty node for ever.
  if (frame->Anchor().NextPreorder() && !frame->Anchor().GetCurrentNode().IsEmpty()) {
    LowerStepMode(machine, false);
    Restart(r);
  } else {
    LowerStepMode(machine, true);
    if (frame->GetCaller() == nullptr) return CRuleMachine::kEnded;
    (void)PopFrame(r);
    frame = &r.Frame();
  }
  frame->Working() = frame->Anchor();
  frame->Anchor().StepBack();
  return kGoOn;
}

int32_t ReturnFromRightReduce(CMachineRegisters& r) {
  CRuleFrame& frame = r.Frame();
  if (frame.Anchor().GetPosition() != kCursorOnNode || frame.singlePass) {
    LowerStepMode(r.Machine(), true);
    return PopFrame(r);
  }
  LowerStepMode(r.Machine(), false);
  frame.Working() = frame.Anchor();
  frame.Anchor().StepBack();
  Restart(r);
  return kGoOn;
}

int32_t ReturnFromTopTraversal(CMachineRegisters& r) {
  CRuleFrame& frame = r.Frame();
  frame.Anchor().StepForward();
  frame.Working() = frame.Anchor();
  frame.Working().StepForward();
  if (frame.Working().GetPosition() != kCursorOnNode) {
    LowerStepMode(r.Machine(), true);
    return PopFrame(r);
  }
  LowerStepMode(r.Machine(), false);
  Restart(r);
  return kGoOn;
}

}  // namespace

int32_t Call(CMachineRegisters& r) {
  CTaggedValue operand;
  if (!r.ReadValue(operand)) return r.BadCode();
  CRuleMachine& machine = r.Machine();
  const CRefString name = operand.GetText();
  if (NamesBreak(machine, name)) machine.SetStepMode(1);
  CRuleFrame& caller = r.Frame();
  caller.pc = r.pc;
  r.firstAllowedRule = 0;
  CRuleFrame* const frame = machine.MakeFrame(name, &caller, caller.Anchor().GetScopeNode());
  if (frame == nullptr) return CRuleMachine::kEnded;
  if (caller.GetKind() == kProcedureReduceSet) {
    frame->Anchor() = caller.Anchor();
    frame->Working() = caller.Anchor();
    frame->Working().StepForward();
    frame->singlePass = true;
  }
  r.Load(frame);
  return kGoOn;
}

int32_t Return(CMachineRegisters& r) {
  r.firstAllowedRule = 0;
  switch (r.Frame().GetKind()) {
    case kProcedurePlain:
    case kProcedureKeyedRule:
      LowerStepMode(r.Machine(), true);
      return PopFrame(r);
    case kProcedureDepthTraverse:
    case kProcedureVerbFrame:
      return ReturnFromDepthTraversal(r);
    case kProcedureRightReduce:
    case kProcedureReduceSet:
      return ReturnFromRightReduce(r);
    case kProcedureTopTraverse:
      return ReturnFromTopTraversal(r);
    default:
      CallMessageHook("not supported yet!");
      return kGoOn;
  }
}

int32_t RuleSucceed(CMachineRegisters& r) {
  CRuleMachine& machine = r.Machine();
  if (machine.IsSingleRule()) {
    r.Save();
    return CRuleMachine::kSucceeded;
  }
  CRuleFrame& frame = r.Frame();
  switch (frame.GetKind()) {
    case kProcedureDepthTraverse:
    case kProcedureTopTraverse:
      frame.Working() = frame.Anchor();
      frame.Working().StepForward();
      r.firstAllowedRule = r.ruleNumber + 1;
      Restart(r);
      LowerStepMode(machine, false);
      return kGoOn;
    case kProcedureRightReduce:
      frame.ClearRack();
      r.firstAllowedRule = 0;
      if (!frame.singlePass) {
        frame.Working() = frame.Anchor();
        frame.Working().StepForward();
        Restart(r);
      } else {
        if (frame.GetCaller() == nullptr) return CRuleMachine::kEnded;
        (void)PopFrame(r);
        Restart(r);
      }
      LowerStepMode(machine, false);
      return kGoOn;
    default:
      return kGoOn;
  }
}

int32_t CallKeyedRules(CMachineRegisters& r) {
  int32_t stage = 0;
  if (!r.ReadSigned(stage)) return r.BadCode();
  CRuleMachine& machine = r.Machine();
  r.Save();
  CRuleFrame* frame = r.FramePointer();
  machine.CallKeyedRules(stage, frame);
  r.Load(frame);
  r.firstAllowedRule = frame->savedFirstAllowedRule;
  r.ruleNumber = frame->savedRuleNumber;
  if (NamesBreak(machine, frame->GetName())) machine.SetStepMode(1);
  if (frame->GetStatus() != 0) {
    machine.SetStatus(frame->GetStatus());
    frame->SetStatus(0);
  }
  return machine.GetStatus() != 0 ? CRuleMachine::kEnded : kGoOn;
}

}  // namespace core_instructions
