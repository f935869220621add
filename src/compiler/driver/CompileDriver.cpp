/*
 * Keeps the state in one file-local struct. Callers write it through references, except the code
 * object, which changes only through its setter so that the old one is deleted.
 */
#include "compiler/driver/CompileDriver.h"

namespace {

struct SDriverState {
  CCompileContext* context = nullptr;
  CObjectCode* code = nullptr;
  CTextStream* listingStream = nullptr;
  uint8_t listing = 0;
};

// Plain pointers and bytes: nothing runs at exit.
constinit SDriverState gDriver;

}  // namespace

CCompileContext*& CurrentCompileContext() { return gDriver.context; }
CObjectCode* CurrentCompiledCode() { return gDriver.code; }

void SetCurrentCompiledCode(CObjectCode* code) {
  // Setting the held object again must not delete it.
  if (gDriver.code == code) return;
  delete gDriver.code;
  gDriver.code = code;
}

uint8_t& RuleListingFlag() { return gDriver.listing; }
CTextStream*& RuleListingStream() { return gDriver.listingStream; }
