// The readable form of a compiled procedure, for the rulec tool and for
// whoever needs to see what an image holds: name, kind, entry offset, both
// constant pools, then one line per instruction with its offset, its bytes
// and its text (CObjectCode::FormatInstruction).
//
// The walk takes each instruction's length from the full layout the code
// generator writes (GetInstructionSize), not only from the opcode table, so
// jump targets, node bytes and the other operands the table does not
// describe are stepped over. It must end exactly at the code's end; where
// an instruction would run past it, or a path is longer than 48 steps, the
// walk stops and the text says at which offset. Nothing fails otherwise.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/rules/image/ObjectCode.h"

struct SDisassembly {
  CRefString text;           // lines ending in '\n'
  uint32_t instructions = 0; // instructions walked
  bool complete = false;     // the walk ended exactly at the code's end
};

SDisassembly Disassemble(const CObjectCode& code);
