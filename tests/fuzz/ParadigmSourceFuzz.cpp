// The readable paradigm source of the morphology builder tool. A source the
// builder takes is laid out as .VER and .MOD bytes, and the engine's table
// readers must take those back: what the installation's build writes, the
// engine reads.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "morphology/InflectionTableImage.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyRuleTable.h"
#include "morphology/MorphologyTableBuilder.h"

namespace paradigm_source_fuzz {

namespace {

constexpr const char* kVerName = "FUZZSRC.VER";
constexpr const char* kModName = "FUZZSRC.MOD";

// Writes the bytes and lets the reader read them back.
template <typename Read>
bool ReadsBack(const char* leaf, const std::vector<uint8_t>& bytes, Read read) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(leaf, bytes.data(), bytes.size())) return true;
  CFileBase* file = OpenFileByRole(kRoleProgram, leaf);
  const bool ok = file != nullptr && read(*file);
  delete file;
  environment.RemoveFile(leaf);
  return ok;
}

}  // namespace

WB_FUZZ_TARGET(ParadigmSource) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  CMorphologyTableBuilder builder;
  uint32_t badLine = 0;
  uint32_t sum = 0;
  if (ParseMorphologySource(source, builder, badLine) == kMorphBuildOk) {
    std::vector<uint8_t> ver;
    std::vector<uint8_t> mod;
    if (builder.BuildVer(ver) == kMorphBuildOk && builder.BuildMod(mod) == kMorphBuildOk) {
      sum += static_cast<uint32_t>(ver.size() + mod.size());
      FuzzCheck(ReadsBack(kVerName, ver,
                          [](CFileBase& file) {
                            CInflectionTableImage image;
                            return ReadInflectionTableFile(file, image);
                          }),
                "the .VER reader takes what the builder wrote");
      FuzzCheck(ReadsBack(kModName, mod,
                          [&builder](CFileBase& file) {
                            CMorphologyRuleTable table(nullptr, builder.GetLanguage());
                            return ReadMorphologyRecordFile(file, table);
                          }),
                "the .MOD reader takes what the builder wrote");
    }
  }
  sum += badLine + TouchText(builder.GetMessage());
  KeepResult(sum);
  return 0;
}

}  // namespace paradigm_source_fuzz
