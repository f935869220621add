#include "engine/configuration/PairConfiguration.h"

#include <cassert>
#include <new>
#include <string>
#include <utility>

#include "analysis/analyser/WordAnalyser.h"
#include "base/files/FileRoles.h"
#include "base/files/LexArchive.h"
#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "base/files/TextStream.h"
#include "base/files/TextTableFile.h"
#include "base/strings/Tokenizer.h"
#include "base/strings/WideString.h"
#include "engine/adaptors/WordAnalyserAdaptor.h"
#include "engine/caches/TableFileCache.h"
#include "engine/configuration/RegistryValues.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/Inflector.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyRuleTable.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/OverlayTable.h"

namespace {

// The modes of AddDictionaries: a main dictionary of the installation, or
// a file found on disk.
enum : int32_t {
  kModeMain = 0,
  kModeFound = 3,
};

// Bits of the failed-table marks of a language.
enum : uint8_t {
  kVerFailed = 1,
  kModFailed = 2,
};

constexpr int32_t kMenuColumn = 9;

int32_t LanguageSlot(int32_t language) {
  const int32_t slot = language - kLanguageEnglish;
  return slot >= 0 && slot < 6 ? slot : -1;
}

CRefString PairLetters(int32_t first, int32_t second) {
  CRefString letters = CRefString::FromChar(GetLanguageLetter(first));
  letters.AppendChar(GetLanguageLetter(second));
  return letters;
}

// The rule-run driver name: both four-letter codes and ".VPR".
CRefString DriverName(int32_t source, int32_t target) {
  return CRefString::ConcatText(GetLanguageCode(source) + GetLanguageCode(target), ".VPR");
}

// The name's file name, upper-cased, without dot and extension.
CRefString DictionaryKey(const CRefString& name) {
  CRefString file = name.GetFileName().GetUpper();
  uint16_t dot = 0;
  // The last dot ends the base; a name without one is its own base.
  uint16_t position = 0;
  bool found = false;
  while (file.FindChar('.', position, 0, found ? position + 1u : 0u)) {
    dot = position;
    found = true;
  }
  return found ? file.Left(dot) : file;
}

void Report(const CRefString& text) { CallMessageHook(text.GetText()); }

bool IsRegularFile(const CRefString& path) {
  return PlatformPathFacts(ToNativePath(path.GetText())).kind == kPathFile;
}

// What is wrong with a file a pair needs: missing, or there but unusable
// (a damaged file, or a directory of its name). The path is shown as the
// file system spells it (the dictionary directory is kept upper-cased).
CRefString FileProblem(const CRefString& path) {
  const std::string native = ToNativePath(path.GetText());
  const CRefString shown(FromNativePath(native).c_str());
  return shown + (PlatformPathFacts(native).kind != kPathMissing ? " does not open" : " is missing");
}

// FileProblem for a user's dictionary, with the reason where the user can
// act on it: the table's status tells a file the user may not read, or a
// full disk, which is named by the folder the user must make room in. (An
// empty file is no problem: it holds no edit, and the table reads it as
// no dictionary yet.)
CRefString UserFileProblem(const CRefString& path, int32_t status) {
  const CRefString problem = FileProblem(path);
  if (status == TBL_CANT_OPEN) return problem + ": no permission to read it";
  if (status == kTableStatusDiskFull) {
    const std::string native = ToNativePath(path.GetText());
    const CRefString shown(FromNativePath(native).c_str());
    return problem + ": the disk holding its folder " + shown.GetDirectory() + " is full";
  }
  return problem;
}

}  // namespace

// --- CPairRecord -----------------------------------------------------------------

void CPairRecord::Release() {
  // Drivers hold shares of the analysers, and analysers look into the
  // chains: each goes before what it uses.
  forwardDriver_.reset();
  reverseDriver_.reset();
  sourceAnalyser_.Release();
  targetAnalyser_.Release();
  forwardFlag_ = 0;
  reverseFlag_ = 0;
  forwardChain_.reset();
  reverseChain_.reset();
}

// --- Construction and tear-down ------------------------------------------------

CPairConfiguration::CPairConfiguration(const SPairConfigurationOptions& options)
    : options_(options) {
  if (options_.analyserFactory == nullptr) options_.analyserFactory = &CSourceWordAnalyser::Make;
  Load();
}

CPairConfiguration::~CPairConfiguration() {
  for (uint32_t i = 0; i < pairCount_; ++i) pairs_[i].reset();
  pairCount_ = 0;
  for (uint32_t i = 0; i < nameCount_; ++i) names_[i].Empty();
  nameCount_ = 0;
}

CRefString CPairConfiguration::MakeServerName() {
  const std::string module = PlatformModulePath();
  if (module.empty()) return CRefString();
  const CRefString shortPath(PlatformShortPath(module).c_str());
  CRefString server = shortPath.GetDirectory();
  server.AppendText("\\tivorenza");
  return server;
}

// --- Load --------------------------------------------------------------------------

void CPairConfiguration::Load() {
  ReadSharedPath();
  CheckConfigFile();
  MountArchives();
  LoadMenuFile(kMenuColumn);
  for (uint32_t i = 0; i < GetLanguagePairCount(); ++i) {
    const SLanguagePair pair = GetLanguagePair(i);
    if (!IsPairWanted(pair.first, pair.second)) continue;
    loadProblem_.Empty();
    if (!LoadPair(pair.first, pair.second) && leftOutCount_ < kMaxPairs) {
      leftOut_[leftOutCount_++] = {pair.first, pair.second, loadProblem_};
    }
  }
  loadProblem_.Empty();
  ReadDictionaryOrder();
  ReadDirectionFlags();
}

void CPairConfiguration::ReadSharedPath() {
  if (options_.serverName.IsEmpty()) options_.serverName = MakeServerName();
  if (options_.serverName.IsEmpty()) return;
  const CWideString value =
      ReadServerRegistryValue(options_.serverName.ToWide(), CWideString::FromText("SharedPath"));
  const CRefString directory = CRefString::FromWide(value);
  if (!directory.IsEmpty()) SetSharedDirectory(directory);
}

void CPairConfiguration::CheckConfigFile() {
  // Opened and closed at once: only whether it can be opened was ever
  // asked, and nothing depends on the answer.
  delete OpenTextStreamForUpdate(kRoleInitialData, "MT.CFG", 't');
}

void CPairConfiguration::MountArchives() {
  if (GetSharedDirectory().IsEmpty()) return;
  CRefString pattern = "*.lex";
  QualifyPath(kRoleShared, pattern);
  // The names first: mounting must not run inside the one directory search.
  CRefStringArray found;
  CRefString name;
  for (bool more = FindFirstFileName(pattern, 0, name); more; more = FindNextFileName(name)) {
    found.Add(name);
  }
  EndFindFile();
  for (const CRefString& archive : found) {
    CRefString qualified = archive;
    QualifyPath(kRoleShared, qualified);
    (void)LoadLexArchive(qualified);
  }
}

void CPairConfiguration::LoadMenuFile(int32_t column) {
  if (!TheTextTable().Load("VXWIN.MNU")) {
    SetStatus(kPairConfigurationMenuMissing);
    Report(CRefString::ConcatText(CRefString::TextConcat("Couldn't open ", GetProgramDirectory()),
                                  "VXWIN.MNU"));
    return;
  }
  SetPartOfSpeechNames(column);
}

// --- Pairs -------------------------------------------------------------------------

bool CPairConfiguration::IsPairWanted(int32_t first, int32_t second) const {
  if (options_.onlyFirst == 0 && options_.onlySecond == 0) return true;
  return (first == options_.onlyFirst && second == options_.onlySecond) ||
         (first == options_.onlySecond && second == options_.onlyFirst);
}

bool CPairConfiguration::LoadPair(int32_t source, int32_t target) {
  if (pairCount_ >= kMaxPairs) return false;
  std::unique_ptr<CPairRecord> record(new (std::nothrow) CPairRecord(source, target));
  if (record == nullptr) return false;
  // Tables reported missing or damaged before rule the pair out at once.
  if (!NoteUnusableTables(source) || !NoteUnusableTables(target)) return false;
  if (!OpenDictionaries(*record)) return false;
  CreateRuleRunDrivers(*record);
  // Judged on the references as read: assigning a reference shares the set
  // but not the status.
  const CRefString forwardName = CRefString::ConcatText(PairLetters(source, target), ".bop");
  const CRefString reverseName = CRefString::ConcatText(PairLetters(target, source), ".bop");
  const COptionSetRef forwardOptions(forwardName);
  const COptionSetRef reverseOptions(reverseName);
  if (forwardOptions.GetStatus() != 0 || reverseOptions.GetStatus() != 0) {
    const CRefString& missing = forwardOptions.GetStatus() != 0 ? forwardName : reverseName;
    NoteProblem(FileProblem(GetProgramDirectory() + missing));
    return false;
  }
  record->forwardOptions_ = forwardOptions;
  record->reverseOptions_ = reverseOptions;
  if (options_.driverFactory != nullptr &&
      (record->forwardDriver_ == nullptr || record->reverseDriver_ == nullptr)) {
    NoteProblem("the rule-run drivers could not be made");
    return false;
  }
  pairs_[pairCount_++] = std::move(record);
  return true;
}

void CPairConfiguration::NoteProblem(const CRefString& text) {
  if (loadProblem_.IsEmpty()) loadProblem_ = text;
}

bool CPairConfiguration::NoteUnusableTables(int32_t language) {
  if (LanguageTablesUsable(language)) return true;
  const int32_t slot = LanguageSlot(language);
  const bool verFailed = slot >= 0 && (failedTables_[static_cast<uint32_t>(slot)] & kVerFailed) != 0;
  NoteProblem(FileProblem(GetProgramDirectory() +
                          GetMorphologyFileName(language, verFailed ? "VER" : "MOD")));
  return false;
}

CRefString CPairConfiguration::GetPairProblem(int32_t first, int32_t second) const {
  for (uint32_t i = 0; i < leftOutCount_; ++i) {
    const SLeftOutPair& pair = leftOut_[i];
    if ((pair.first == first && pair.second == second) ||
        (pair.first == second && pair.second == first)) {
      return pair.problem;
    }
  }
  return CRefString();
}

bool CPairConfiguration::OpenDictionaries(CPairRecord& record) {
  const int32_t source = record.source_;
  const int32_t target = record.target_;
  record.forwardChain_.reset(new (std::nothrow) CDictionaryChain(source, target));
  record.reverseChain_.reset(new (std::nothrow) CDictionaryChain(target, source));
  if (record.forwardChain_ == nullptr || record.reverseChain_ == nullptr ||
      record.forwardChain_->HasFailed() || record.reverseChain_->HasFailed()) {
    return false;
  }
  const CRefString forward = PairLetters(source, target);
  const CRefString reverse = PairLetters(target, source);
  CDictionaryChain& forwardChain = *record.forwardChain_;
  CDictionaryChain& reverseChain = *record.reverseChain_;
  bool forwardDone = AddDictionaries(CRefString(), forward, false, kModeMain, forwardChain);
  bool reverseDone = AddDictionaries(CRefString(), reverse, false, kModeMain, reverseChain);
  // A second attempt in the shared directory, for the directions that
  // failed: without a shared directory it would be the same directory
  // again, and a direction that succeeded keeps its members.
  if ((!forwardDone || !reverseDone) && !GetSharedDirectory().IsEmpty()) {
    if (!forwardDone) {
      forwardDone = AddDictionaries(CRefString(), forward, true, kModeMain, forwardChain);
    }
    if (!reverseDone) {
      reverseDone = AddDictionaries(CRefString(), reverse, true, kModeMain, reverseChain);
    }
  }
  if (!forwardDone || !reverseDone) return false;
  AddFoundDictionaries(forward, forwardChain);
  AddFoundDictionaries(reverse, reverseChain);
  return MakeAnalysers(record);
}

bool CPairConfiguration::AddDictionaries(const CRefString& path, const CRefString& letters,
                                         bool useShared, int32_t mode, CDictionaryChain& chain) {
  const int32_t first = chain.GetFirstLanguage();
  const int32_t second = chain.GetSecondLanguage();
  CRefString directory = GetDirectoryQ();
  if (useShared && !GetSharedDirectory().IsEmpty()) directory = GetSharedDirectory();

  if (mode == kModeFound) {
    const CRefString extension = path.GetFileName().GetExtension();
    if (extension.IsEmpty()) return false;
    const CRefString base = path.Left(path.GetLength() - extension.GetLength() - 1);
    const char kind = extension.GetUpper().GetAt(0);
    std::unique_ptr<CDictionaryTable> table;
    if (kind == 'C') {
      table.reset(new (std::nothrow) CCtreeDictTable(first, second, base, kCtreeDictOpen, ""));
    } else if (kind == 'I') {
      table.reset(new (std::nothrow) CDict700Table(first, second, base));
    } else {
      return false;
    }
    if (table == nullptr || table->HasFailed() || !chain.AddMember(table, base, kModeFound)) {
      return false;
    }
    CRefString registered = base;
    RegisterDictionaryName(registered);
    return true;
  }

  const CRefString mainName = CRefString::ConcatText(directory + letters, "GEN");
  if (options_.live && mode == kModeMain) {
    std::unique_ptr<CDictionaryTable> table(
        new (std::nothrow) CCtreeDictTable(first, second, mainName, kCtreeDictOpen, ""));
    if (table == nullptr || table->HasFailed() || !chain.AddMember(table, mainName, mode)) {
      NoteProblem(mainName + " does not open");
      return false;
    }
    CRefString registered = CRefString::ConcatText(letters, "GEN");
    RegisterDictionaryName(registered);
    return true;
  }

  // The main dictionary first: most built-in pairs are not installed, and
  // a missing main dictionary then costs no opening of a user set. Both
  // must open either way, and a failure deletes whatever opened.
  std::unique_ptr<CDictionaryTable> main;
  const CRefString flatDirectory = useShared ? directory : FlatMainDirectory(directory, letters);
  const CRefString flatName = CRefString::ConcatText(flatDirectory + letters, "GEN");
  if (options_.keyedMainDictionaries) {
    main.reset(new (std::nothrow) CCtreeDictTable(first, second, mainName, mode, ""));
  } else {
    main.reset(new (std::nothrow) CDict700Table(first, second, flatName));
  }
  if (main == nullptr || main->HasFailed()) {
    NoteProblem(options_.keyedMainDictionaries ? mainName + " does not open"
                                               : FileProblem(flatName + ".IDD"));
    return false;
  }
  const CRefString userName = CRefString::ConcatText(directory + letters, "USER");
  std::unique_ptr<CDictionaryTable> user(new (std::nothrow) CCtreeDictTable(
      first, second, userName, kCtreeDictOpenOrLater, "Customization"));
  if (user == nullptr || user->HasFailed()) {
    // The user's own file, named as the user finds it on disk: a user
    // dictionary that cannot be read stops the direction, never leaves its
    // entries out of the translations without a word.
    NoteProblem(UserFileProblem(CRefString::ConcatText(userName, ".CDS"),
                                user == nullptr ? TBL_MEMORY : user->GetStatus()));
    return false;
  }
  std::unique_ptr<CDictionaryTable> overlay(
      new (std::nothrow) COwningOverlayTable(std::move(main), std::move(user)));
  const CRefString memberName = options_.keyedMainDictionaries ? mainName : flatName;
  if (overlay == nullptr || overlay->HasFailed() || !chain.AddMember(overlay, memberName, mode)) {
    return false;
  }
  CRefString registeredMain = CRefString::ConcatText(letters, "GEN");
  RegisterDictionaryName(registeredMain);
  CRefString registeredUser = CRefString::ConcatText(letters, "USER");
  RegisterDictionaryName(registeredUser);
  if (!options_.keyedMainDictionaries) AddMainDictionaryParts(flatDirectory, letters, chain);
  return true;
}

CRefString CPairConfiguration::FlatMainDirectory(const CRefString& directory,
                                                 const CRefString& letters) const {
  // A main dictionary is part of the installation that reads it, so the
  // program directory's own is taken first: a dictionary directory shared
  // by several installations (the user's, which only the user dictionaries
  // need) then never makes one installation read another's main
  // dictionaries, nor fail when another is removed. One kept in the
  // dictionary directory alone still serves.
  const CRefString program = GetProgramDirectory();
  const auto holds = [&letters](const CRefString& folder) {
    return FileExistsByRole(kRoleAsGiven, CRefString::ConcatText(folder + letters, "GEN.IDD"));
  };
  if (program.IsEmpty()) return directory;
  if (holds(program)) return program;
  if (holds(directory)) return directory;
  // Missing from both: the installation's is the one to name.
  return program;
}

void CPairConfiguration::AddMainDictionaryParts(const CRefString& directory,
                                                const CRefString& letters,
                                                CDictionaryChain& chain) {
  static constexpr int kMaxParts = 9;
  for (int part = 2; part <= kMaxParts; ++part) {
    const std::string number = std::to_string(part);
    const CRefString suffix = CRefString::ConcatText(CRefString("GEN"), number.c_str());
    const CRefString name = directory + letters + suffix;
    if (!FileExistsByRole(kRoleAsGiven, CRefString::ConcatText(name, ".IDD"))) return;
    if (chain.GetMemberCount() >= CDictionaryChain::kMaxMembers) return;
    std::unique_ptr<CDictionaryTable> table(
        new (std::nothrow) CDict700Table(chain.GetFirstLanguage(), chain.GetSecondLanguage(), name));
    if (table == nullptr || table->HasFailed() || !chain.AddMember(table, name, kModeMain)) {
      Report(CRefString::TextConcat("Dictionary part skipped, it does not open: ", name));
      return;
    }
    CRefString registered = letters + suffix;
    RegisterDictionaryName(registered);
  }
}

void CPairConfiguration::AddFoundDictionaries(const CRefString& letters, CDictionaryChain& chain) {
  for (int pass = 0; pass < 2; ++pass) {
    const bool shared = pass == 1;
    CRefString directory = shared ? GetSharedDirectory() : GetDirectoryQ();
    // The shared pass needs a shared directory: without one it would scan
    // the dictionary directory a second time.
    if (shared && directory.IsEmpty()) break;
    directory = directory.GetDirectory();
    directory.AppendBackslash();

    // The names first: opening a table must not run inside the one
    // directory search.
    CRefStringArray found;
    CRefString name;
    const CRefString pattern = CRefString::ConcatText(directory + letters, "*.*");
    for (bool more = FindFirstFileName(pattern, 0, name); more; more = FindNextFileName(name)) {
      if (!IsKnownDictionaryName(name)) found.Add(name);
    }
    EndFindFile();

    CRefStringArray tried;
    for (const CRefString& file : found) {
      const CRefString key = DictionaryKey(file);
      // Known by now (registered while this scan ran), tried and skipped
      // already, or a set the chain holds (past 100 names nothing more is
      // registered): either way it is not opened again.
      if (IsKnownDictionaryName(file)) continue;
      bool seen = false;
      for (const CRefString& done : tried) seen = seen || done == key;
      if (seen) continue;
      tried.Add(key);
      bool held = false;
      for (int32_t m = 0; m < chain.GetMemberCount() && !held; ++m) {
        held = DictionaryKey(chain.GetMemberName(m)) == key;
      }
      if (held) continue;
      (void)AddFoundDictionary(directory + file, chain);
    }
  }
}

bool CPairConfiguration::AddFoundDictionary(const CRefString& path, CDictionaryChain& chain) {
  const CRefString extension = path.GetFileName().GetExtension().GetUpper();
  const char kind = extension.IsEmpty() ? '\0' : extension.GetAt(0);
  // Files of other kinds (journals, lock files, notes) are no dictionaries;
  // nor are the language definitions (.idf) that lie beside them, whose
  // names can begin with a direction's letters ("German.idf").
  if (kind != 'C' && kind != 'I') return false;
  if (extension == "IDF") return false;
  if (!IsRegularFile(path)) {
    Report(CRefString::TextConcat("Dictionary skipped, not a regular file: ", path));
    return false;
  }
  if (chain.GetMemberCount() >= CDictionaryChain::kMaxMembers) return false;
  if (AddDictionaries(path, CRefString(), false, kModeFound, chain)) return true;
  Report(CRefString::TextConcat("Dictionary skipped, it does not open: ", path));
  return false;
}

bool CPairConfiguration::MakeAnalysers(CPairRecord& record) {
  const WordAnalyserFactory factory = options_.analyserFactory;
  record.sourceAnalyser_ = MakeWordAnalyserRef(factory, this, record.source_, record.target_,
                                               record.forwardChain_.get(), options_.moduleMaker);
  record.targetAnalyser_ = MakeWordAnalyserRef(factory, this, record.target_, record.source_,
                                               record.reverseChain_.get(), options_.moduleMaker);
  const auto usable = [](const CWordAnalyserRef& reference) {
    // The factory makes the engine's analysers, so the reference holds one.
    const auto* analyser = static_cast<const CWordAnalyserServices*>(reference.GetAnalyser());
    return analyser != nullptr && analyser->GetStatus() == 0 && reference.GetStatus() == 0;
  };
  // A language whose tables failed while its analyser was made leaves the
  // analyser without them; the pair is no use then.
  if (!NoteUnusableTables(record.source_) || !NoteUnusableTables(record.target_)) return false;
  if (usable(record.sourceAnalyser_) && usable(record.targetAnalyser_)) return true;
  NoteProblem("the word analysers could not be made");
  return false;
}

void CPairConfiguration::CreateRuleRunDrivers(CPairRecord& record) {
  if (options_.driverFactory == nullptr) return;
  const int32_t source = record.source_;
  const int32_t target = record.target_;
  record.forwardDriver_.reset(
      options_.driverFactory(DriverName(source, target), source, target, compiledCache_,
                             secondCache_));
  record.reverseDriver_.reset(
      options_.driverFactory(DriverName(target, source), target, source, compiledCache_,
                             secondCache_));
  if (record.forwardDriver_ != nullptr) {
    record.forwardDriver_->SetSourceLanguageData(record.sourceAnalyser_);
    record.forwardDriver_->SetTargetLanguageData(record.targetAnalyser_);
  }
  if (record.reverseDriver_ != nullptr) {
    record.reverseDriver_->SetSourceLanguageData(record.targetAnalyser_);
    record.reverseDriver_->SetTargetLanguageData(record.sourceAnalyser_);
  }
}

// --- Dictionary names ------------------------------------------------------------

void CPairConfiguration::RegisterDictionaryName(CRefString& name) {
  if (nameCount_ >= kMaxDictionaryNames) return;
  name = name.GetFileName().GetUpper();
  names_[nameCount_++] = name;
}

bool CPairConfiguration::IsKnownDictionaryName(const CRefString& name) const {
  const CRefString key = DictionaryKey(name);
  for (uint32_t i = 0; i < nameCount_; ++i) {
    if (names_[i] == key) return true;
  }
  return false;
}

const CRefString& CPairConfiguration::GetRegisteredName(uint32_t index) const {
  static const CNeverDestroyed<CRefString> kEmpty;
  return index < nameCount_ ? names_[index] : kEmpty.Get();
}

// --- Dictionary order and direction flags ------------------------------------------

void CPairConfiguration::ReadDictionaryOrder() {
  if (options_.serverName.IsEmpty()) return;
  const CRefString value = CRefString::FromWide(ReadServerRegistryValue(
      options_.serverName.ToWide(), CWideString::FromText("DictionaryOrder")));
  if (value.IsEmpty()) {
    for (uint32_t i = 0; i < pairCount_; ++i) {
      CPairRecord& record = *pairs_[i];
      for (int32_t m = 0; m < record.forwardChain_->GetMemberCount(); ++m) {
        record.forwardOrder_.Append(m, 1);
      }
      for (int32_t m = 0; m < record.reverseChain_->GetMemberCount(); ++m) {
        record.reverseOrder_.Append(m, 1);
      }
    }
    return;
  }
  CTokenizer tokens(value, ",");
  CRefString token;
  while (tokens.NextToken(token)) {
    token.MakeUpper();
    if (token.GetLength() < 2) continue;
    const int32_t source = LanguageIdFromLetter(token.GetAt(0));
    const int32_t target = LanguageIdFromLetter(token.GetAt(1));
    for (uint32_t i = 0; i < pairCount_; ++i) {
      CPairRecord& record = *pairs_[i];
      if (record.source_ == source && record.target_ == target) {
        const int32_t member = record.forwardChain_->FindMember(token);
        if (member >= 0) record.forwardOrder_.Append(member, 1);
      }
      if (record.source_ == target && record.target_ == source) {
        const int32_t member = record.reverseChain_->FindMember(token);
        if (member >= 0) record.reverseOrder_.Append(member, 1);
      }
    }
  }
}

void CPairConfiguration::ReadDirectionFlags() {
  CTextStream* stream = OpenTextStreamByRole(kRoleProgram, "zuna.txt", 't');
  if (stream == nullptr && !GetSharedDirectory().IsEmpty()) {
    stream = OpenTextStreamByRole(kRoleShared, "zuna.txt", 't');
  }
  // The defaults first: they hold without the file, and they stay when the
  // file cannot be read (an unreadable file must not switch every
  // direction off).
  for (uint32_t i = 0; i < pairCount_; ++i) {
    CPairRecord& record = *pairs_[i];
    record.forwardFlag_ = IsDirectionEnabledByDefault(record.source_, record.target_) ? 1 : 0;
    record.reverseFlag_ = IsDirectionEnabledByDefault(record.target_, record.source_) ? 1 : 0;
  }
  if (stream == nullptr) {
    // Something of that name that does not open as a file (a directory, a
    // file without read permission) is reported, not taken for no file.
    const int roles[] = {kRoleProgram, kRoleShared};
    for (int role : roles) {
      if (role == kRoleShared && GetSharedDirectory().IsEmpty()) break;
      CRefString name = "zuna.txt";
      QualifyPath(role, name);
      if (PlatformPathTaken(ToNativePath(name.GetText()))) {
        Report(CRefString::TextConcat("Couldn't read ", name));
        break;
      }
    }
    return;
  }

  struct SFlag {
    int32_t source;
    int32_t target;
    uint8_t on;
  };
  CGrowableArray<SFlag> flags;
  CRefString line;
  while (stream->GetError() == 0) {
    stream->ReadLine(line);
    line.TrimLeft(' ');
    line.TrimRight(' ');
    if (line.GetLength() >= 4 && line.GetAt(2) == ':') {
      const char value = line.GetAt(3);
      flags.Add(SFlag{LanguageIdFromLetter(line.GetAt(0)), LanguageIdFromLetter(line.GetAt(1)),
                      static_cast<uint8_t>(value == '1' || value == 'Y' || value == 'y')});
    }
    if (stream->IsAtEnd()) break;
  }
  const int32_t error = stream->GetError();
  const CRefString name = stream->GetName();
  delete stream;
  if (error != 0) {
    Report(CRefString::TextConcat("Couldn't read ", name));
    return;
  }
  // With the file read, every direction it does not switch on is off.
  for (uint32_t i = 0; i < pairCount_; ++i) {
    pairs_[i]->forwardFlag_ = 0;
    pairs_[i]->reverseFlag_ = 0;
  }
  for (const SFlag& flag : flags) SetDirectionFlag(flag.source, flag.target, flag.on);
}

void CPairConfiguration::SetDirectionFlag(int32_t source, int32_t target, uint8_t flag) {
  for (uint32_t i = 0; i < pairCount_; ++i) {
    CPairRecord& record = *pairs_[i];
    if (record.source_ == source && record.target_ == target) record.forwardFlag_ = flag;
    if (record.source_ == target && record.target_ == source) record.reverseFlag_ = flag;
  }
}

// --- What the engine asks ----------------------------------------------------------

const CPairRecord& CPairConfiguration::GetPair(uint32_t index) const {
  assert(index < pairCount_);
  return *pairs_[index];
}

int32_t CPairConfiguration::FindPairIndex(int32_t first, int32_t second) const {
  for (uint32_t i = 0; i < pairCount_; ++i) {
    const CPairRecord& record = *pairs_[i];
    if ((record.source_ == first && record.target_ == second) ||
        (record.source_ == second && record.target_ == first)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

const CPairRecord* CPairConfiguration::FindPair(int32_t first, int32_t second) const {
  const int32_t index = FindPairIndex(first, second);
  return index < 0 ? nullptr : pairs_[static_cast<uint32_t>(index)].get();
}

bool CPairConfiguration::IsDirectionEnabled(int32_t source, int32_t target) const {
  const CPairRecord* record = FindPair(source, target);
  if (record == nullptr) return false;
  return (record->source_ == source ? record->forwardFlag_ : record->reverseFlag_) != 0;
}

const CDictionaryOrder& CPairConfiguration::GetDictionaryOrder(int32_t sourceLangId,
                                                               int32_t targetLangId) const {
  static const CNeverDestroyed<CDictionaryOrder> kEmpty;
  const int32_t source = LangIdToLanguageId(sourceLangId);
  const int32_t target = LangIdToLanguageId(targetLangId);
  const CPairRecord* record = FindPair(source, target);
  if (record == nullptr) return kEmpty.Get();
  return record->source_ == source ? record->forwardOrder_ : record->reverseOrder_;
}

CDirectionSettings CPairConfiguration::MakeDirectionSettings(int32_t source,
                                                             int32_t target) const {
  const int32_t index = FindPairIndex(source, target);
  if (index < 0) return CDirectionSettings();
  // The settings point into the record: the configuration keeps it alive.
  CPairRecord* record = pairs_[static_cast<uint32_t>(index)].get();
  const CWordSet& forward = record->forwardChain_->GetAbbreviations();
  const CWordSet& reverse = record->reverseChain_->GetAbbreviations();
  if (record->source_ == source) {
    return CDirectionSettings(&record->sourceAnalyser_, &record->targetAnalyser_, &forward,
                              &reverse, record->forwardDriver_.get(), record->forwardOptions_);
  }
  return CDirectionSettings(&record->targetAnalyser_, &record->sourceAnalyser_, &reverse, &forward,
                            record->reverseDriver_.get(), record->reverseOptions_);
}

bool CPairConfiguration::BuildDirections(CDirectionList& list) const {
  for (uint32_t i = 0; i < pairCount_; ++i) {
    const int32_t source = pairs_[i]->source_;
    const int32_t target = pairs_[i]->target_;
    const SDirectionItem forward{LanguageIdToLangId(source), LanguageIdToLangId(target),
                                 MakeDirectionSettings(source, target)};
    const SDirectionItem reverse{LanguageIdToLangId(target), LanguageIdToLangId(source),
                                 MakeDirectionSettings(target, source)};
    if (!list.Append(forward) || !list.Append(reverse)) return false;
  }
  return true;
}

// --- The table provider ------------------------------------------------------------

CFileBase* CPairConfiguration::OpenTableFile(const CRefString& name) {
  return OpenCachedTableFile(name);
}

bool CPairConfiguration::LanguageTablesUsable(int32_t language) const {
  const int32_t slot = LanguageSlot(language);
  return slot >= 0 && failedTables_[static_cast<uint32_t>(slot)] == 0;
}

bool CPairConfiguration::ReadInflectionTables(CInflector& inflector) {
  const int32_t slot = LanguageSlot(inflector.GetLanguage());
  if (slot < 0) return false;
  uint8_t& failed = failedTables_[static_cast<uint32_t>(slot)];
  // Reported once already; the pairs of the language are being dropped.
  if ((failed & kVerFailed) != 0) return false;
  CFileBase* file = nullptr;
  // A missing file is reported by the opening, with its name.
  if (!OpenTableVersionFile(inflector, file)) {
    failed |= kVerFailed;
    return false;
  }
  const bool ok = ReadInflectionTableFile(*file, inflector.TableImageForLoading());
  delete file;
  if (!ok) {
    failed |= kVerFailed;
    Report(CRefString::TextConcat("Damaged morphology tables: ",
                                  GetMorphologyFileName(inflector.GetLanguage(), "VER")));
  }
  return ok;
}

CInflectionTablesHandle CPairConfiguration::FindInflectionTables(int32_t language) {
  const int32_t slot = LanguageSlot(language);
  return slot >= 0 ? sharedTables_[static_cast<uint32_t>(slot)] : CInflectionTablesHandle();
}

void CPairConfiguration::KeepInflectionTables(int32_t language,
                                              const CInflectionTablesHandle& tables) {
  const int32_t slot = LanguageSlot(language);
  if (slot >= 0) sharedTables_[static_cast<uint32_t>(slot)] = tables;
}

bool CPairConfiguration::ReadMorphologyRecords(CMorphologyRuleTable& table, int32_t language) {
  const int32_t slot = LanguageSlot(language);
  if (slot < 0) return false;
  uint8_t& failed = failedTables_[static_cast<uint32_t>(slot)];
  if ((failed & kModFailed) != 0) return false;
  const CRefString name = GetMorphologyFileName(language, "MOD");
  CFileBase* file = OpenTableFile(name);
  if (file == nullptr) {
    failed |= kModFailed;
    Report(CRefString::ConcatText(CRefString::TextConcat("Couldn't open ", GetProgramDirectory()),
                                  name.GetText()));
    return false;
  }
  const bool ok = ReadMorphologyRecordFile(*file, table);
  delete file;
  if (!ok) {
    table.ClearRecords();
    failed |= kModFailed;
    Report(CRefString::TextConcat("File I/O error: ", name));
  }
  return ok;
}
