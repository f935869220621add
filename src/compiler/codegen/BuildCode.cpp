/*
 * Builds the code object of a procedure in three steps: allocate a generator, let it compile, and
 * pass its outcome on. Traversal and verb-frame procedures go through StartCode and FinishCode, so
 * kind, name and constants are in place before compiling, and failures are copied to the context
 * afterwards. Statement procedures use neither helper, so their callers must read the status from
 * the returned object.
 */
#include "compiler/codegen/BuildCode.h"

#include <new>

#include "compiler/codegen/CompiledCodeBuffer.h"
#include "compiler/codegen/ListingCodeGenerator.h"
#include "model/rules/CompilerStatus.h"

namespace {

CCompiledCodeBuffer* NewGenerator(const CCompileState* listing) {
  if (ShouldFailAllocation(kCompilerAllocations)) return nullptr;
  if (listing != nullptr) return new (std::nothrow) CListingCodeGenerator(listing->GetListingStream());
  return new (std::nothrow) CCompiledCodeBuffer();
}

// A new generator with the procedure's kind, name and constants (the
// listing one when `listing` is given), or null with status 3000.
CCompiledCodeBuffer* StartCode(CCompileContext& context, const CCompileState* listing) {
  CCompiledCodeBuffer* code = NewGenerator(listing);
  if (code == nullptr) {
    context.NoteCodeFailure(kStatusOutOfMemory);
    return nullptr;
  }
  code->SetKind(context.GetKind());
  code->SetName(context.GetName());
  // The pool has to be filled before compiling starts: jump tuples and the particle rewrite look
  // their values up in the generator's own pool.
  code->GetPool().Assign(context.GetPool());
  return code;
}

// Takes over the generator's failure, if any, and hands the code on.
CObjectCode* FinishCode(CCompileContext& context, CCompiledCodeBuffer* code) {
  if (code->GetPassedLimit() != nullptr) context.NoteCodeLimit(code->GetPassedLimit(), code->GetFailedRule());
  // Passing a ceiling also sets the status, so both calls run then; other failures reach only this
  // one. The code is returned either way.
  if (code->GetStatus() != 0) context.NoteCodeFailure(code->GetStatus());
  return code;
}

}  // namespace

CObjectCode* BuildTraversalCode(CCompileState& state) {
  CCompileContext& context = *state.GetContext();
  context.ExpandOptionalNodes();
  CCompiledCodeBuffer* code = StartCode(context, state.GetListingFlag() != 0 ? &state : nullptr);
  if (code == nullptr) return nullptr;
  code->CompileRuleList(context);
  return FinishCode(context, code);
}

CObjectCode* BuildVerbFrameCode(CCompileContext& context) {
  CCompiledCodeBuffer* code = StartCode(context, nullptr);
  if (code == nullptr) return nullptr;
  code->CompileProcedureBody(context);
  return FinishCode(context, code);
}

CObjectCode* BuildStatementCode(CCompileContext& context, const CTupleSet& statements) {
  CCompiledCodeBuffer* code = NewGenerator(nullptr);
  if (code == nullptr) return nullptr;
  code->GetPool().Assign(context.GetPool());
  code->CompileStatementList(statements);
  code->SetKind(context.GetKind());
  return code;
}
