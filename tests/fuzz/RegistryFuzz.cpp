// The installation's registry values (registry.ini), read as the engine
// asks for them: a key path and a buffer of a fixed size. The key paths
// asked are the ones the engine asks, and the paths of the file's own
// sections.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "platform/Registry.h"

namespace registry_fuzz {

namespace {

constexpr const char* kFileName = "fuzz-registry.ini";

uint32_t Ask(const std::string& file, const std::string& key) {
  uint32_t sum = 0;
  for (const uint32_t capacity : {0u, 1u, 8u, 260u, 4096u}) {
    std::string value;
    const ERegistryStatus status = PlatformReadRegistryDefault(file, key, capacity, value);
    FuzzCheck(status == kRegistryOk ? value.size() < capacity : value.empty(),
              "a value fits its buffer, and a refused one is empty");
    sum += static_cast<uint32_t>(status) + static_cast<uint32_t>(value.size());
  }
  return sum;
}

}  // namespace

WB_FUZZ_TARGET(Registry) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kFileName, data, size)) return 0;
  const std::string file = environment.ProgramDirectory() + kFileName;
  uint32_t sum = 0;
  for (const char* key : {"LXAPI\\Servers\\C:/PROGRA~1/XYZ/tivorenza\\SharedPath",
                          "LXAPI\\Servers\\C:/PROGRA~1/XYZ/tivorenza\\DictionaryOrder", "", "["}) {
    sum += Ask(file, key);
  }
  // The first few section names of the file itself.
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t position = 0;
  for (int sections = 0; sections < 8; ++sections) {
    const size_t open = text.find('[', position);
    if (open == std::string::npos) break;
    const size_t close = text.find(']', open);
    if (close == std::string::npos) break;
    sum += Ask(file, text.substr(open + 1, close - open - 1));
    position = close + 1;
  }
  environment.RemoveFile(kFileName);
  KeepResult(sum);
  return 0;
}

}  // namespace registry_fuzz
