// A FreeDict dictionary in dictd form (index and compressed data, the two
// parts of the input), read by the importer's reader; every entry is read
// and taken apart into headwords, senses and translations, as the import
// does.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "DictdReader.h"
#include "FreeDictEntry.h"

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
    for (uint32_t i = 0; i < count && i < 256; ++i) {
      std::string text;
      if (!reader.ReadEntry(i, text)) continue;
      const SFreeDictEntry entry = ParseFreeDictEntry(text);
      sum += TouchTerms(entry.headwords);
      for (const SFreeDictSense& sense : entry.senses) {
        sum += TouchTerms(sense.translations) + static_cast<uint32_t>(sense.definition.size());
      }
    }
  }
  sum += static_cast<uint32_t>(reader.GetMessage().size());
  KeepResult(sum);
  return 0;
}
