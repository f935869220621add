// Verbiste's conjugation templates and our verb class list (the two parts
// of the input), read by the verb class tool from files; then the tool's
// work on them: the fixes applied, each template's verb grid, and the verb
// part of a morphology source, which the morphology builder then reads.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "VerbisteTemplates.h"
#include "morphology/MorphologyTableBuilder.h"

namespace verbiste_fuzz {

namespace {

constexpr const char* kConjugationName = "fuzz-conjugation.xml";
constexpr const char* kClassListName = "fuzz-verbclasses.txt";

}  // namespace

WB_FUZZ_TARGET(Verbiste) {
  const std::vector<std::string> parts = SplitFuzzInput(data, size, 2);
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kConjugationName, parts[0]) ||
      !environment.WriteFile(kClassListName, parts[1])) {
    return 0;
  }
  uint32_t sum = 0;
  SVerbisteConjugation conjugation;
  SVerbClassList list;
  std::string error;
  if (ReadVerbisteConjugation(environment.NativeDirectory() + kConjugationName, conjugation, error) &&
      ReadVerbClassList(environment.NativeDirectory() + kClassListName, list, error) &&
      ApplyVerbFixes(list, conjugation, error)) {
    for (size_t i = 0; i < conjugation.templates.size() && i < 64; ++i) {
      CVerbGrid grid;
      if (!BuildVerbGrid(conjugation.templates[i], conjugation.language, grid, error)) continue;
      for (const std::vector<SGridCell>& group : grid) {
        for (const SGridCell& cell : group) sum += cell.kind + static_cast<uint32_t>(cell.text.size());
      }
    }
    std::string source;
    if (WriteVerbSource(conjugation, list, 0, source, error)) {
      CMorphologyTableBuilder builder;
      uint32_t badLine = 0;
      sum += static_cast<uint32_t>(
          ParseMorphologySource("language French\n" + source, builder, badLine));
    }
  }
  sum += static_cast<uint32_t>(error.size());
  environment.RemoveFile(kConjugationName);
  environment.RemoveFile(kClassListName);
  KeepResult(sum);
  return 0;
}

}  // namespace verbiste_fuzz
