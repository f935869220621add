// The compile context's code building: which generator compiles a
// procedure, and what it takes over from the context.
#include <new>

#include "compiler/CompilerStatus.h"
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

CObjectCode* CCompileContext::BuildTraversalCode() {
  ExpandOptionalNodes();
  CCompiledCodeBuffer* code = NewGenerator(RuleListingFlag() != 0);
  if (code == nullptr) {
    if (status_ == 0) status_ = kStatusOutOfMemory;
    return nullptr;
  }
  code->SetKind(kind_);
  code->SetName(name_);
  code->GetPool().Assign(pool_);
  code->CompileRuleList(*this);
  if (code->GetStatus() != 0 && status_ == 0) status_ = code->GetStatus();
  return code;
}

CObjectCode* CCompileContext::BuildVerbFrameCode() {
  CCompiledCodeBuffer* code = NewGenerator(false);
  if (code == nullptr) {
    if (status_ == 0) status_ = kStatusOutOfMemory;
    return nullptr;
  }
  code->SetKind(kind_);
  code->SetName(name_);
  code->GetPool().Assign(pool_);
  code->CompileProcedureBody(*this);
  if (code->GetStatus() != 0 && status_ == 0) status_ = code->GetStatus();
  return code;
}
