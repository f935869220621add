#include "base/Arrays.h"

namespace array_detail {
namespace {
int injectedFailures = 0;
}

void InjectAllocationFailures(int count) { injectedFailures = count; }

bool TakeInjectedFailure() {
  if (injectedFailures <= 0) return false;
  --injectedFailures;
  return true;
}
}  // namespace array_detail
