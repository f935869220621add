// The code building of a finished procedure: which generator compiles it,
// and what the generator takes over from the compile context (kind, name
// and constants). Each function answers a new code object the caller owns,
// or null when no generator could be allocated; a generator's failure, and
// the allocation failure (3000), become the context's status.
#pragma once

#include "compiler/conditions/TupleSet.h"
#include "compiler/context/CompileState.h"
#include "model/rules/image/ObjectCode.h"

// A traversal procedure (kinds 12 to 14) from the state's context, after
// its optional nodes are expanded: by the listing generator when the state
// asks for a listing, else by the plain generator.
// REQUIRES: the state has a context.
CObjectCode* BuildTraversalCode(CCompileState& state);
// A verb-frame procedure (kind 15).
CObjectCode* BuildVerbFrameCode(CCompileContext& context);
// A plain procedure of the statements, with the context's constants and
// kind and no name; its failure stays on the code object alone.
CObjectCode* BuildStatementCode(CCompileContext& context, const CTupleSet& statements);
