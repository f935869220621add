/*
 * Holds one compile's context and code object, deleting each before its replacement is stored.
 */
#include "compiler/context/CompileState.h"

#include <new>

#include "model/rules/CompilerStatus.h"

CCompileState::~CCompileState() {
  delete context_;
  delete code_;
}

bool CCompileState::StartContext() {
  DropContext();
  context_ = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) CCompileContext();
  return context_ != nullptr;
}

void CCompileState::DropContext() {
  delete context_;
  context_ = nullptr;
}

void CCompileState::SetCode(CObjectCode* code) {
  // Setting the object already held must return here, or it would be deleted and kept.
  if (code_ == code) return;
  delete code_;
  code_ = code;
}
