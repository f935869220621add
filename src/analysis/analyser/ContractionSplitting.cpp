/*
 * Applies the contraction rules of the analyser's own language to a word and unpacks the result
 * into separate outputs.
 */
#include "analysis/analyser/WordAnalyser.h"

#include <utility>

#include "analysis/analyser/ContractionRules.h"

bool CSourceWordAnalyser::SplitContractions(CRefString word, CRefString& first,
                                            CRefString& second, CRefString& third,
                                            uint8_t& hint1, uint8_t& hint2,
                                            uint8_t& hint3) const {
  SContractionParts parts;
  // The leading :: is needed because this member's name hides the free function.
  const bool split = ::SplitContractions(GetLanguage(), std::move(word), parts);
  // Copied on false too, so stale outputs become empty texts and zero hints.
  first = parts.first;
  second = parts.second;
  third = parts.third;
  hint1 = parts.hint1;
  hint2 = parts.hint2;
  hint3 = parts.hint3;
  return split;
}
