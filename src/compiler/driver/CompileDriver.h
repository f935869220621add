// The process-wide state of one rule compile, shared by the compile driver
// (RuleCompiler.h), the grammar actions and the code building: the compile
// context of the procedure being parsed, the code object the last finished
// procedure produced, and whether (and where) a listing is wanted.
//
// One compile at a time, on one thread. The driver owns the context and
// the code object; SetCurrentCompiledCode deletes the one it replaces, so
// at most one compiled object is held between compiles.
#pragma once

#include <cstdint>

#include "base/TextStream.h"
#include "compiler/context/CompileContext.h"
#include "model/rules/image/ObjectCode.h"

// The context of the procedure being parsed; null outside a compile.
CCompileContext*& CurrentCompileContext();
// The code object of the last finished procedure (owned); null when none.
CObjectCode* CurrentCompiledCode();
// Takes ownership of `code` (may be null), deleting the object held before.
void SetCurrentCompiledCode(CObjectCode* code);
// Non-zero only while a compile that asked for a listing runs.
uint8_t& RuleListingFlag();
// The stream the listing goes to (not owned); null for "debug.out" in the
// program directory.
CTextStream*& RuleListingStream();
