/*
 * Arms and polls simulated allocation failures through one shared injector.
 */
#include "base/Arrays.h"

namespace array_detail {
namespace {
// Constant initialization makes it usable during other files' dynamic initialization.
constinit CFailureInjector gInjector;
}  // namespace

void InjectAllocationFailures(int count) { gInjector.Inject(count); }

bool TakeInjectedFailure() { return gInjector.Take(); }
}  // namespace array_detail
