// A language's inflection tables (.VER), read by the table file provider
// into the language's inflector when it is made; then the inflector lists
// the forms of words in every class, as the inflection window asks.
#include "FuzzTarget.h"
#include "FuzzLanguages.h"
#include "FuzzUse.h"

#include "base/containers/Arrays.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"

namespace inflection_tables_fuzz {

// The first input byte chooses the language, and the bytes after it become the .VER file under the
// name that language's tables go by, so a one-byte input writes an empty file. If the file cannot
// be written, the run ends before a provider is made.
WB_FUZZ_TARGET(InflectionTables) {
  if (size == 0) return 0;
  const CFuzzEnvironment& environment = FuzzEnvironment();
  const int32_t language = FuzzLanguageOf(data);
  const CRefString name = GetMorphologyFileName(language, "VER");
  const std::string leaf(name.GetText(), name.GetLength());
  if (!environment.WriteFile(leaf, data + 1, size - 1)) return 0;
  uint32_t sum = 0;
  {
    // The provider is declared before the inflector that holds its address, so the inflector is
    // destroyed first. Both are gone when the scope closes, before the file is removed.
    CTableFileProvider provider;
    CInflectorRef inflector(&provider, nullptr, language);
    sum += static_cast<uint32_t>(inflector.GetStatus());
    if (inflector.Get() != nullptr && inflector.GetStatus() == 0) {
      const CFeatureSpecSet noSpecs;
      for (uint8_t partOfSpeech = 0; partOfSpeech < 22; ++partOfSpeech) {
        const uint8_t groups = inflector.Get()->GetFormGroupCount(partOfSpeech);
        sum += groups;
        // The loop also asks for the group one past the count: a count of 2 asks for groups 0, 1
        // and 2. The bound of 30 also ends the loop when the count is 255, which a uint8_t cannot
        // exceed.
        for (uint8_t group = 0; group <= groups && group < 30; ++group) {
          sum += inflector.Get()->GetFormCount(partOfSpeech, group);
        }
        for (const uint8_t inflectionClass : {0, 1, 2, 3, 5, 8, 13, 254, 255}) {
          sum += TouchText(inflector.GetClassName(partOfSpeech, inflectionClass));
        }
      }
      for (const uint8_t partOfSpeech : {kPosNoun, kPosVerb, kPosAdjective}) {
        for (uint8_t inflectionClass = 1; inflectionClass <= 6; ++inflectionClass) {
          for (const char* word : {"cat", "stop", "hablar", "Haus", "ab", ""}) {
            CRefStringArray forms;
            if (inflector.ListForms(word, partOfSpeech, inflectionClass, noSpecs, forms)) {
              for (uint32_t i = 0; i < forms.GetCount(); ++i) sum += TouchText(forms.GetAt(i));
            }
          }
        }
      }
    }
  }
  environment.RemoveFile(leaf);
  KeepResult(sum);
  return 0;
}

}  // namespace inflection_tables_fuzz
