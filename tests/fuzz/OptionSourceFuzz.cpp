// The readable source of the option files, as the dictionary import reads
// it. A source it takes is written as each target language's option file,
// which the engine's option sets must read without complaint.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "OptionFiles.h"
#include "engine/options/OptionSet.h"

namespace option_source_fuzz {

namespace {

constexpr const char* kFileName = "FS.bop";

}  // namespace

WB_FUZZ_TARGET(OptionSource) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  COptionFileSource source;
  uint32_t sum = 0;
  if (source.Parse(text)) {
    const CFuzzEnvironment& environment = FuzzEnvironment();
    for (int32_t target = 1000; target <= 1005; ++target) {
      std::string bytes;
      if (!source.MakeFile(target, bytes)) continue;
      if (!environment.WriteFile(kFileName, bytes)) continue;
      COptionSetRef options(kFileName);
      FuzzCheck(options.GetStatus() == 0 &&
                    static_cast<uint32_t>(options.GetOptionCount()) == source.GetOptionCount(),
                "an option file the import writes reads back whole");
      sum += static_cast<uint32_t>(options.GetOptionCount());
    }
    environment.RemoveFile(kFileName);
  }
  sum += static_cast<uint32_t>(source.GetMessage().size());
  KeepResult(sum);
  return 0;
}

}  // namespace option_source_fuzz
