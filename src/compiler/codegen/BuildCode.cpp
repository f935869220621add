// The compile context's code building: which generator compiles a
// procedure, and what it takes over from the context.
#include <new>

#include "model/rules/CompilerStatus.h"
#include "compiler/codegen/CompiledCodeBuffer.h"
#include "compiler/codegen/ListingCodeGenerator.h"
#include "compiler/context/CompileContext.h"
#include "compiler/driver/CompileDriver.h"

namespace {

CCompiledCodeBuffer* NewGenerator(bool listing) {
  if (ShouldFailAllocation(kCompilerAllocations)) return nullptr;
  if (listing) return new (std::nothrow) CListingCodeGenerator(RuleListingStream());
  return new (std::nothrow) CCompiledCodeBuffer();
}

}  // namespace

CCompiledCodeBuffer* CCompileContext::StartCode(bool listing) {
  CCompiledCodeBuffer* code = NewGenerator(listing);
  if (code == nullptr) {
    if (status_ == 0) status_ = kStatusOutOfMemory;
    return nullptr;
  }
  code->SetKind(kind_);
  code->SetName(name_);
  code->GetPool().Assign(pool_);
  return code;
}

CObjectCode* CCompileContext::FinishCode(CCompiledCodeBuffer* code) {
  if (code->GetStatus() != 0 && status_ == 0) status_ = code->GetStatus();
  return code;
}

CObjectCode* CCompileContext::BuildTraversalCode() {
  ExpandOptionalNodes();
  CCompiledCodeBuffer* code = StartCode(RuleListingFlag() != 0);
  if (code == nullptr) return nullptr;
  code->CompileRuleList(*this);
  return FinishCode(code);
}

CObjectCode* CCompileContext::BuildVerbFrameCode() {
  CCompiledCodeBuffer* code = StartCode(false);
  if (code == nullptr) return nullptr;
  code->CompileProcedureBody(*this);
  return FinishCode(code);
}
