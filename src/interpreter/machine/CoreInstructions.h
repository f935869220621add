// The handlers this folder gives the handler table from the start: the
// control instructions that switch frames, and the value, jump and rule
// instructions that every procedure uses. Internal to the machine.
#pragma once

#include <cstdint>

#include "interpreter/machine/MachineRegisters.h"

namespace core_instructions {

// Frame switches (ExecuteFrames.cpp).
int32_t Call(CMachineRegisters& registers);
int32_t Return(CMachineRegisters& registers);
int32_t RuleSucceed(CMachineRegisters& registers);
int32_t CallKeyedRules(CMachineRegisters& registers);

// Values, jumps, rule numbers, built-ins (InstructionTable.cpp).
int32_t PushConstant(CMachineRegisters& registers);
int32_t CompareEqual(CMachineRegisters& registers);
int32_t CompareNotEqual(CMachineRegisters& registers);
int32_t Jump(CMachineRegisters& registers);
int32_t JumpIfTrue(CMachineRegisters& registers);
int32_t JumpIfFalse(CMachineRegisters& registers);
int32_t PushRuleAllowed(CMachineRegisters& registers);
int32_t BeginRule(CMachineRegisters& registers);
int32_t CallIntrinsic(CMachineRegisters& registers);
int32_t DoNothing(CMachineRegisters& registers);

}  // namespace core_instructions
