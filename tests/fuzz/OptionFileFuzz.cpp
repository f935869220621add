// A direction's option file (.bop), read when a session of the direction
// opens; then the option dialog's questions, by index and by name.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "engine/options/OptionSet.h"

namespace option_file_fuzz {

namespace {

constexpr const char* kFileName = "FZ.bop";

}  // namespace

// The whole input is the option file, with no byte set aside for a choice, so an empty input is
// tried as an empty file.
WB_FUZZ_TARGET(OptionFile) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kFileName, data, size)) return 0;
  uint32_t sum = 0;
  {
    COptionSetRef options(kFileName);
    // Status and count come from the original reference and the other questions go to this copy,
    // so both handles are used on one loaded file.
    const COptionSetRef shared = options;
    sum += static_cast<uint32_t>(options.GetStatus());
    const int32_t count = options.GetOptionCount();
    // Indexes on both sides of the valid range are asked for: a count of 2 gives -1, 0, 1 and 2.
    // Names returned for those indexes are passed on to the lookups by name as well.
    for (int32_t option = -1; option <= count && option < 64; ++option) {
      for (int32_t language = 1000; language <= 1006; ++language) {
        const CRefString name = shared.GetOptionName(option, language);
        sum += TouchText(name) + static_cast<uint32_t>(shared.FindOption(name, language));
        const int32_t values = shared.GetValueCount(option);
        for (int32_t value = -1; value <= values && value < 64; ++value) {
          const CRefString valueName = shared.GetValueName(option, value, language);
          sum += TouchText(valueName) +
                 static_cast<uint32_t>(shared.FindValue(name, valueName, language));
        }
        sum += static_cast<uint32_t>(shared.GetValueCountByName(name, language));
      }
      sum += shared.GetOptionFlag(option);
    }
    const CUIntArray& defaults = shared.GetDefaultValues();
    for (uint32_t i = 0; i < defaults.GetCount(); ++i) sum += defaults.GetAt(i);
  }
  environment.RemoveFile(kFileName);
  KeepResult(sum);
  return 0;
}

}  // namespace option_file_fuzz
