/*
 * Both functions forward to one file-local injector, constant-initialised and so usable during
 * static initialisation.
 */
#include "compiler/CompilerStatus.h"

namespace compiler_detail {
namespace {
constinit CFailureInjector gInjector;
}  // namespace

void InjectAllocationFailures(int count) { gInjector.Inject(count); }
bool TakeInjectedFailure() { return gInjector.Take(); }
}  // namespace compiler_detail
