// The handler table of the bytecode machine: one handler per opcode byte,
// which the machine calls with its registers after fetching the opcode.
//
// The machine's own table is constant, complete before any code runs and
// shared by every run. A machine runs with it unless it is constructed
// with a table of its own: a copy in which a test stands a handler of its
// own in for an opcode, for that machine alone.
#pragma once

#include <array>
#include <cstdint>

class CMachineRegisters;

// The handler of one opcode: answers kGoOn (MachineRegisters.h) or a
// machine result.
using InstructionHandler = int32_t (*)(CMachineRegisters& registers);

// Indexed by the opcode byte; null for an opcode without a handler.
using CInstructionHandlerTable = std::array<InstructionHandler, 256>;

// Handlers exist for opcodes 17 to 218; every other opcode, and one without
// a handler, stops the run with status 5.
const CInstructionHandlerTable& DefaultInstructionHandlers();
