// The pivot pairs of a dictionary (<ST>.pairs), which the dictionary import
// writes in one step and reads in the next: every entry the bytes hold,
// and the routes built from them as a direction's import builds them, of
// one pivot and of two.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "PivotPairs.h"
#include "PivotTranslations.h"

namespace pivot_pairs_fuzz {

WB_FUZZ_TARGET(PivotPairs) {
  uint32_t sum = 0;
  CPivotPairReader reader(data, size);
  SPivotEntry entry;
  while (reader.Next(entry)) {
    sum += static_cast<uint32_t>(entry.headwords.size() + entry.translations.size());
  }
  sum += reader.IsFailed() ? 1 : 0;
  // The same bytes as both legs of one route, then what the routes give.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CPivotTranslations routes;
  routes.BeginRoute();
  sum += routes.AddLegPairs(bytes, true, false) ? 1 : 0;
  sum += routes.AddLegPairs(bytes, false, true) ? 1 : 0;
  sum += static_cast<uint32_t>(routes.Accept().size());
  sum += static_cast<uint32_t>(routes.CountRoutes("Hund").size());
  sum += static_cast<uint32_t>(routes.FindComputingTargets("Hund", kPosNoun).size());
  sum += static_cast<uint32_t>(routes.FindComputingTargets("Hund").size());
  // And as the middle leg of a route through two pivots whose other legs
  // are the route's.
  const size_t middle = routes.BeginMiddleLeg();
  sum += routes.AddMiddleLegPairs(middle, bytes, true) ? 1 : 0;
  routes.AddLongRoute(0, middle, 0);
  sum += static_cast<uint32_t>(routes.AcceptLong([](const std::string&) { return true; }).size());
  KeepResult(sum);
  return 0;
}

}  // namespace pivot_pairs_fuzz
