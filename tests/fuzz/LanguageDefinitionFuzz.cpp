// A language definition file (.idf), read when the inflection window is
// made; then the window's questions: the inflections and forms of every
// part of speech, their names and the slot values of each form.
#include "FuzzTarget.h"
#include "FuzzLanguages.h"
#include "FuzzUse.h"

#include "model/grammar/SlotTable.h"
#include "morphology/InflectionDefinitionFile.h"

namespace language_definition_fuzz {

namespace {

constexpr const char* kFileName = "Fuzz.idf";
// Interface languages: English, French, German, Italian, Portuguese, Spanish.
constexpr int32_t kInterfaceLanguages[] = {9, 12, 7, 16, 22, 10};

}  // namespace

WB_FUZZ_TARGET(LanguageDefinition) {
  if (size == 0) return 0;
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kFileName, data + 1, size - 1)) return 0;
  uint32_t sum = 0;
  {
    const int32_t interfaceLanguage = kInterfaceLanguages[(data[0] >> 4) % 6];
    CInflectionDefinitionFile file(FuzzLanguageOf(data), interfaceLanguage, kFileName);
    sum += static_cast<uint32_t>(file.GetStatus()) + TouchText(file.GetTag());
    for (uint8_t partOfSpeech = 0; partOfSpeech < 23; ++partOfSpeech) {
      const int32_t inflections = file.CountInflections(partOfSpeech);
      for (int32_t inflection = -1; inflection <= inflections && inflection < 64; ++inflection) {
        sum += TouchText(file.GetInflectionName(partOfSpeech, inflection));
        const int32_t forms = file.CountForms(partOfSpeech, inflection);
        for (int32_t form = -1; form <= forms && form < 64; ++form) {
          sum += TouchText(file.GetFormName(partOfSpeech, inflection, form));
          CSlotTable slots;
          file.FillFormAttributes(slots, partOfSpeech, inflection, form);
          for (int32_t slot = 0; slot < 67; ++slot) sum += TouchText(slots.GetSlot(slot).GetText());
        }
      }
    }
  }
  environment.RemoveFile(kFileName);
  KeepResult(sum);
  return 0;
}

}  // namespace language_definition_fuzz
