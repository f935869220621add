/*
 * Keeps one shared failure injector, which InjectBodyFailures loads with a count and
 * TakeBodyFailure asks.
 */
#include "engine/caches/ResultCaches.h"

namespace result_cache_detail {
namespace {
CFailureInjector bodyFailures;
}  // namespace

void InjectBodyFailures(int count) { bodyFailures.Inject(count); }
bool TakeBodyFailure() { return bodyFailures.Take(); }

}  // namespace result_cache_detail
