// A language's morphology rule records (.MOD), read by the table file
// provider into a rule table; then the table is asked which patterns fit
// words, as the pattern dialog does.
#include "FuzzTarget.h"
#include "FuzzLanguages.h"
#include "FuzzUse.h"

#include "model/EngineContainers.h"
#include "model/grammar/ByteVector.h"
#include "model/words/WordAnalysisUtilities.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyRuleTable.h"

namespace morphology_rules_fuzz {

// The first byte selects the language and the remaining bytes are stored as its .MOD file, which
// the rule table takes in through the provider. The records are then walked by index, and after
// them the fixed words are matched against the rules.
WB_FUZZ_TARGET(MorphologyRules) {
  if (size == 0) return 0;
  const CFuzzEnvironment& environment = FuzzEnvironment();
  const int32_t language = FuzzLanguageOf(data);
  const CRefString name = GetMorphologyFileName(language, "MOD");
  const std::string leaf(name.GetText(), name.GetLength());
  if (!environment.WriteFile(leaf, data + 1, size - 1)) return 0;
  uint32_t sum = 0;
  {
    CTableFileProvider provider;
    CMorphologyRuleTableRef table(&provider, language);
    sum += static_cast<uint32_t>(table.GetStatus() + provider.GetStatus());
    // The statuses only go into the sum. A table that reports a failure is still questioned as
    // long as the object exists.
    if (const CMorphologyRuleTable* rules = table.Get(); rules != nullptr) {
      const int16_t count = rules->GetRecordCount();
      // The index runs one past the last record, so a count of 0 still asks for record 0, and at
      // most 512 records are asked for.
      for (int32_t i = 0; i <= count && i < 512; ++i) {
        const SMorphologyRule& rule = rules->GetRecord(static_cast<uint32_t>(i));
        sum += TouchText(rule.text) + TouchText(rule.condition) + rule.partOfSpeech;
        sum += TouchText(rules->FindRecord(rule.partOfSpeech, static_cast<uint8_t>(rule.code)));
      }
      for (const char* word : {"cats", "Haus", "a", "stopping", "ab", "niñoz", ""}) {
        for (uint8_t partOfSpeech = 0; partOfSpeech < 6; ++partOfSpeech) {
          for (const uint32_t attributes : {0u, 1u, 0xFFu}) {
            // Each query gets a fresh array and collector, so the matches added up below belong to
            // this word, part of speech and attribute set alone.
            CStringBytePairArray items;
            CMatchCollector collector(items);
            sum += static_cast<uint32_t>(
                rules->MatchRules(word, partOfSpeech, CAttributeSet(attributes), collector));
            for (uint32_t i = 0; i < items.GetCount(); ++i) sum += TouchText(items.GetAt(i).text);
          }
        }
      }
    }
  }
  environment.RemoveFile(leaf);
  KeepResult(sum);
  return 0;
}

}  // namespace morphology_rules_fuzz
