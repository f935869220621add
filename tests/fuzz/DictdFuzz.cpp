// A FreeDict dictionary in dictd form (index and compressed data, the two
// parts of the input), read by the importer's reader; every entry is read
// and taken apart into headwords, senses and translations, its variants
// split and its translations cleaned, as the import does, and the entries
// feed the reverse-direction pairs and a pivot route as both of its legs.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "DictdReader.h"
#include "FreeDictEntry.h"
#include "HeadwordVariants.h"
#include "PivotTranslations.h"
#include "TranslationCleaning.h"
#include "TranslationRanking.h"

namespace dictd_fuzz {

namespace {

uint32_t TouchTerms(const std::vector<SFreeDictTerm>& terms) {
  uint32_t sum = 0;
  for (const SFreeDictTerm& term : terms) {
    sum += static_cast<uint32_t>(term.text.size() + term.grammar.size() + term.labels.size());
  }
  return sum;
}

}  // namespace

WB_FUZZ_TARGET(Dictd) {
  const std::vector<std::string> parts = SplitFuzzInput(data, size, 2);
  CDictdReader reader;
  uint32_t sum = 0;
  if (reader.OpenBytes(parts[0], parts[1])) {
    sum += static_cast<uint32_t>(reader.IsRandomAccess());
    const uint32_t count = reader.GetEntryCount();
    CTranslationConfirmations confirmations;
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < count && i < 256; ++i) {
      std::string text;
      if (!reader.ReadEntry(i, text)) continue;
      SFreeDictEntry entry = ParseFreeDictEntry(text);
      SplitHeadwordVariants(entry.headwords);
      CleanSenses(entry);
      confirmations.AddReverseEntry(text);
      texts.push_back(std::move(text));
      sum += TouchTerms(entry.headwords);
      for (const SFreeDictSense& sense : entry.senses) {
        sum += TouchTerms(sense.translations) + static_cast<uint32_t>(sense.definition.size());
      }
    }
    CPivotTranslations pivots;
    pivots.AddRouteEntries(texts, false, texts, true);
    // Both dictionaries of each leg: the chains that share none.
    pivots.AddLegEntries(texts, true, true);
    pivots.AddLegEntries(texts, false, false);
    for (const CPivotTranslations::SPivoted& pivoted : pivots.Accept()) {
      sum += static_cast<uint32_t>(pivoted.translation.size() + pivoted.routes);
      for (const auto& [translation, strength] : pivots.CountRoutes(pivoted.headword)) {
        sum += strength + static_cast<uint32_t>(translation.size());
      }
    }
    sum += static_cast<uint32_t>(confirmations.GetPairCount());
  }
  sum += static_cast<uint32_t>(reader.GetMessage().size());
  KeepResult(sum);
  return 0;
}

}  // namespace dictd_fuzz
