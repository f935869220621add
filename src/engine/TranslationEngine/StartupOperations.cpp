// Start-up of the engine: the program directory, the switches of
// engine.cfg, the archives of the program directory, the pair
// configuration and the direction list. The order matters: the directory
// roles must exist before engine.cfg is read; the switches P, A, D and Q
// must be known before the archives are mounted and the configuration opens
// its files; and the archives must be mounted before the configuration
// opens files that may lie inside them.
#include <new>

#include "base/containers/Arrays.h"
#include "base/files/FileRoles.h"
#include "base/files/LexArchive.h"
#include "base/core/MessageHook.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "engine/configuration/EngineConfiguration.h"
#include "model/grammar/LanguageTable.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace {

// Mounts every "*.lex" of the program directory (role 0). The names are
// collected before the first mount, so that nothing a mount does can disturb
// the one directory search. An archive that cannot be read is skipped.
void MountProgramArchives() {
  CRefString pattern = "*.lex";
  QualifyPath(kRoleProgram, pattern);
  CRefStringArray names;
  CRefString name;
  for (bool found = FindFirstFileName(pattern, 0, name); found; found = FindNextFileName(name)) {
    if (!names.Add(name)) break;
  }
  EndFindFile();
  for (uint32_t i = 0; i < names.GetCount(); ++i) {
    CRefString path = names.GetAt(i);
    QualifyPath(kRoleProgram, path);
    (void)LoadLexArchive(path);
  }
}

bool IsDirectory(const CRefString& path) {
  return PlatformPathFacts(ToNativePath(path.GetText())).kind == kPathDirectory;
}

// True when the directory holds a main dictionary of some direction
// (<S><T>GEN, flat or keyed).
bool HoldsMainDictionary(const CRefString& directory) {
  CRefString name;
  const bool found = FindFirstFileName(directory + "??GEN*.*", 0, name);
  EndFindFile();
  return found;
}

}  // namespace

void CTranslationEngine::Initialize(const CWideString& unused) {
  (void)unused;
  if (initialized_) return;
  initialized_ = true;

  const CRefString programPath = GetEngineProgramPath();
  if (programPath.IsEmpty()) {
    CallMessageHook("Engine initialization failed");
    return;
  }
  if (!InitDirectories(GetEngineProgramDirectory(programPath))) {
    CallMessageHook("Engine initialization failed");
    return;
  }
  (void)ParseCommandLine();
  MountProgramArchives();
  (void)LoadConfiguration();
}

bool CTranslationEngine::ParseCommandLine() {
  commandLine_.reset(new (std::nothrow) CEngineCommandLine());
  if (commandLine_ == nullptr) return false;
  // A stray word in engine.cfg only stops the parsing; what counts here is
  // whether the set-up failed.
  (void)commandLine_->Configure();
  return !commandLine_->TakeFailed();
}

void CTranslationEngine::LimitToDirection(int32_t sourceLangId, int32_t targetLangId) {
  onlyPair_ = SLanguagePair{LangIdToLanguageId(sourceLangId & 0x3FF),
                            LangIdToLanguageId(targetLangId & 0x3FF)};
}

bool CTranslationEngine::LoadConfiguration() {
  if (commandLine_ != nullptr) commandLine_->SetValue(kEngineLocalized, CRefString());
  configuration_.reset(new (std::nothrow)
                           CEngineConfiguration(commandLine_.get(), moduleMaker_, onlyPair_));
  if (configuration_ == nullptr) return false;
  if (configuration_->TakeStatus() != 0) return false;
  (void)configuration_->BuildDirections(directions_);
  currentDirection_ = directions_.GetAt(0).settings;
  return true;
}

CRefString CTranslationEngine::GetDictionaryDirectory() const {
  return commandLine_ != nullptr ? commandLine_->GetValue(kEngineDictionaryDirectory) : CRefString();
}

CRefString CTranslationEngine::DescribeMissingDirection(int32_t sourceLangId,
                                                        int32_t targetLangId) {
  const int32_t source = LangIdToLanguageId(sourceLangId & 0x3FF);
  const int32_t target = LangIdToLanguageId(targetLangId & 0x3FF);
  if (source == target) return "the same language stands on both sides";
  if (FindDirection(sourceLangId, targetLangId) >= 0 && configuration_ != nullptr &&
      configuration_->FindPair(source, target) != nullptr) {
    return CRefString();
  }
  const CRefString program = GetEngineProgramDirectory(GetEngineProgramPath());
  if (!IsDirectory(program)) return "the installation directory " + program + " does not exist";
  const CRefString menu = program + "VXWIN.MNU";
  if (configuration_ == nullptr || !FileExistsByRole(kRoleAsGiven, menu)) {
    return "the installation directory " + program + " holds no installation: " + menu +
           " is missing";
  }
  const CRefString dictionaries = GetDictionaryDirectory();
  if (!IsDirectory(dictionaries)) {
    return "the dictionary directory " + dictionaries + " does not exist";
  }
  // The main dictionaries are the installation's own, or lie in the
  // dictionary directory where the installation has none.
  if (!HoldsMainDictionary(program) && !HoldsMainDictionary(dictionaries)) {
    return "the dictionary directory " + dictionaries + " holds no dictionary";
  }
  const CRefString problem = configuration_->GetPairProblem(source, target);
  if (!problem.IsEmpty()) return problem;
  return "the installation in " + program + " does not offer it";
}
