// The pair configuration: built once while the engine starts, it reads the
// installation (registry values, MT.CFG, the shared directory's archives,
// VXWIN.MNU), loads every built-in language pair whose files are there and
// hands the engine two directions per loaded pair. It is also the
// language-table provider of every inflector and rule table it makes.
//
// Per pair: a dictionary chain per direction (the main dictionary GEN over
// the user dictionary USER, then the further dictionaries found in the
// dictionary and the shared directory; the flat main dictionary is the
// program directory's own where it holds one, the user dictionary always
// lies in the dictionary directory), one word analyser per language of
// the pair (the source language's over the forward chain, the target
// language's over the reverse chain), one rule-run driver and one option set
// per direction, the direction flags of zuna.txt and the dictionary orders
// of the registry value DictionaryOrder.
//
// Promises:
// - A pair that misses a file it needs (a dictionary, a .bop, its
//   languages' .VER or .MOD) is left out; the others load. Every missing or
//   damaged table file, and an unreadable zuna.txt, is reported once
//   through the message hook with its name. Only a missing or short
//   VXWIN.MNU fails the whole configuration (status 1, with a message).
// - A found dictionary file (<letters>*.* with an extension starting C or I)
//   is opened only when it is a regular file, and joins the chain only
//   when its table opens; otherwise it is skipped with a message.
// - Each language's .VER and .MOD bytes are read from disk once per
//   process (TableFileCache.h), however many pairs use the language.
// - Tear-down releases the drivers and analysers of a pair before the
//   dictionary chains they look into.
// - The registered dictionary names stop at 100; a name past them never
//   opens a keyed set that a chain already holds.
// - The word analysers' language modules come from the maker the options
//   hand in, and from nothing else in the process.
// - Rule-run drivers come from a factory the start-up hands in. Without one
//   (no rule interpreter in this build) a pair loads without drivers: its
//   directions have a null driver and no rule base.
//
// Statuses (GetStatus, inherited from the provider): 0 fine; 1 VXWIN.MNU
// could not be loaded. Nothing else fails the configuration.
//
// One per engine; owns its pairs; not copyable.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "analysis/analyser/AnalysisServices.h"
#include "analysis/module/LanguageModuleMaker.h"
#include "base/strings/RefString.h"
#include "engine/configuration/DirectionSettings.h"
#include "engine/options/OptionSet.h"
#include "engine/translation/TranslationPass.h"
#include "model/EngineRecords.h"
#include "model/elements/WordAnalyserRef.h"
#include "morphology/LanguageTableProvider.h"
#include "storage/dictionaries/DictionaryChain.h"

enum : int32_t {
  kPairConfigurationMenuMissing = 1,
};

// Makes the rule-run driver of a direction (name: four-letter code of the
// source and of the target, ".VPR"); null when it cannot be made.
using RuleRunDriverFactory = CRuleRunDriver* (*)(const CRefString& name, int32_t sourceLanguage,
                                                 int32_t targetLanguage,
                                                 CCompiledProcedureCache& compiledCache,
                                                 CSecondProcedureCache& secondCache);

// What steers the loading besides the installation's files.
struct SPairConfigurationOptions {
  // The command line's BTREE: main dictionaries are keyed-file tables.
  bool keyedMainDictionaries = false;
  // The command line's LIVE: the main dictionary is a keyed-file table of
  // its own, without a user dictionary.
  bool live = false;
  // Makes each word analyser; null means CSourceWordAnalyser::Make.
  WordAnalyserFactory analyserFactory = nullptr;
  // Makes the language module of each word analyser; null gives every
  // language the base module, which generates nothing.
  LanguageModuleMaker moduleMaker = nullptr;
  // Makes each rule-run driver; null: the directions have none.
  RuleRunDriverFactory driverFactory = nullptr;
  // The engine server's name under which the registry values are read;
  // empty means the one made from the module path (MakeServerName).
  CRefString serverName;
  // The one built-in pair to load (language ids, in either order), for a
  // program that translates a single direction: every other pair is left
  // alone, its files not even opened. 0 for both loads every pair.
  int32_t onlyFirst = 0;
  int32_t onlySecond = 0;
};

// One loaded pair. The record owns both chains, both drivers and its
// shares of the analysers and option sets. Destruction (and Release)
// deletes the drivers, then releases the analysers, and only then deletes
// the chains the analysers look into.
class CPairRecord {
 public:
  CPairRecord(int32_t source, int32_t target) : source_(source), target_(target) {}
  CPairRecord(const CPairRecord&) = delete;
  CPairRecord& operator=(const CPairRecord&) = delete;
  ~CPairRecord() { Release(); }

  // Drivers deleted, analysers released, flags cleared, chains deleted.
  void Release();

  int32_t GetSource() const { return source_; }
  int32_t GetTarget() const { return target_; }

  // Forward = source to target; reverse = target to source.
  CDictionaryChain* GetForwardChain() const { return forwardChain_.get(); }
  CDictionaryChain* GetReverseChain() const { return reverseChain_.get(); }
  CWordAnalyserRef& GetSourceAnalyser() { return sourceAnalyser_; }
  CWordAnalyserRef& GetTargetAnalyser() { return targetAnalyser_; }
  const CWordAnalyserRef& GetSourceAnalyser() const { return sourceAnalyser_; }
  const CWordAnalyserRef& GetTargetAnalyser() const { return targetAnalyser_; }
  CDictionaryOrder& GetForwardOrder() { return forwardOrder_; }
  CDictionaryOrder& GetReverseOrder() { return reverseOrder_; }
  const CDictionaryOrder& GetForwardOrder() const { return forwardOrder_; }
  const CDictionaryOrder& GetReverseOrder() const { return reverseOrder_; }
  CRuleRunDriver* GetForwardDriver() const { return forwardDriver_.get(); }
  CRuleRunDriver* GetReverseDriver() const { return reverseDriver_.get(); }
  const COptionSetRef& GetForwardOptions() const { return forwardOptions_; }
  const COptionSetRef& GetReverseOptions() const { return reverseOptions_; }
  uint8_t GetForwardFlag() const { return forwardFlag_; }
  uint8_t GetReverseFlag() const { return reverseFlag_; }
  void SetForwardFlag(uint8_t flag) { forwardFlag_ = flag; }
  void SetReverseFlag(uint8_t flag) { reverseFlag_ = flag; }

 private:
  friend class CPairConfiguration;

  int32_t source_;
  int32_t target_;
  std::unique_ptr<CDictionaryChain> forwardChain_;
  std::unique_ptr<CDictionaryChain> reverseChain_;
  CWordAnalyserRef sourceAnalyser_;
  CWordAnalyserRef targetAnalyser_;
  CDictionaryOrder forwardOrder_;
  CDictionaryOrder reverseOrder_;
  std::unique_ptr<CRuleRunDriver> forwardDriver_;
  std::unique_ptr<CRuleRunDriver> reverseDriver_;
  COptionSetRef forwardOptions_;
  COptionSetRef reverseOptions_;
  uint8_t forwardFlag_ = 0;
  uint8_t reverseFlag_ = 0;
};

class CPairConfiguration : public CTableFileProvider {
 public:
  static constexpr uint32_t kMaxPairs = 15;
  static constexpr uint32_t kMaxDictionaryNames = 100;

  // Loads everything (Load); read GetStatus afterwards.
  explicit CPairConfiguration(const SPairConfigurationOptions& options);
  CPairConfiguration(const CPairConfiguration&) = delete;
  CPairConfiguration& operator=(const CPairConfiguration&) = delete;
  ~CPairConfiguration() override;

  // The server name of the running program: the directory of its module
  // path, a backslash and "tivorenza"; empty without a module path.
  static CRefString MakeServerName();

  // ---- What the engine asks after loading ---------------------------
  // Appends two directions per loaded pair, forward first; true (false
  // only when the list ran out of memory).
  [[nodiscard]] bool BuildDirections(CDirectionList& list) const;
  // The settings of the direction (language ids 1000-1005); empty
  // settings when no loaded pair has it.
  CDirectionSettings MakeDirectionSettings(int32_t source, int32_t target) const;
  // The order of the direction given by Windows language ids; a static
  // empty order when no loaded pair has it.
  const CDictionaryOrder& GetDictionaryOrder(int32_t sourceLangId, int32_t targetLangId) const;
  // The zuna.txt flag of the direction (language ids); false when no
  // loaded pair has it.
  bool IsDirectionEnabled(int32_t source, int32_t target) const override;
  // Why the built-in pair of the two languages (language ids, either
  // order) was left out: the first file it found missing or unusable, as
  // "<path> is missing" or "<path> does not open"; empty when the pair
  // loaded or is no built-in pair.
  CRefString GetPairProblem(int32_t first, int32_t second) const;

  // ---- Inspection -------------------------------------------------------
  uint32_t GetPairCount() const { return pairCount_; }
  // REQUIRES: index < GetPairCount().
  const CPairRecord& GetPair(uint32_t index) const;
  // The loaded pair of the two languages in either order; null when none.
  const CPairRecord* FindPair(int32_t first, int32_t second) const;
  uint32_t GetRegisteredNameCount() const { return nameCount_; }
  const CRefString& GetRegisteredName(uint32_t index) const;
  // True when the name's file name, upper-cased, without extension, is
  // registered.
  bool IsKnownDictionaryName(const CRefString& name) const;

  // ---- The table provider (the files read once per process) --------
  bool ReadInflectionTables(CInflector& inflector) override;
  bool ReadMorphologyRecords(CMorphologyRuleTable& table, int32_t language) override;
  // One converted copy of a language's inflection tables serves the
  // inflectors of every direction that has the language on either side.
  CInflectionTablesHandle FindInflectionTables(int32_t language) override;
  void KeepInflectionTables(int32_t language, const CInflectionTablesHandle& tables) override;

 protected:
  CFileBase* OpenTableFile(const CRefString& name) override;

 private:
  // The steps of loading, in their order.
  void Load();
  void ReadSharedPath();
  void CheckConfigFile();
  void MountArchives();
  void LoadMenuFile(int32_t column);
  [[nodiscard]] bool LoadPair(int32_t source, int32_t target);
  // False for a pair the options leave out (onlyFirst, onlySecond).
  bool IsPairWanted(int32_t first, int32_t second) const;
  void ReadDictionaryOrder();
  void ReadDirectionFlags();

  // Pair loading.
  // Keeps the first problem of the pair being loaded.
  void NoteProblem(const CRefString& text);
  // The pair's language tables usable; otherwise notes the failed file.
  [[nodiscard]] bool NoteUnusableTables(int32_t language);
  [[nodiscard]] bool OpenDictionaries(CPairRecord& record);
  [[nodiscard]] bool AddDictionaries(const CRefString& path, const CRefString& letters,
                                     bool useShared, int32_t mode, CDictionaryChain& chain);
  [[nodiscard]] bool AddFoundDictionary(const CRefString& path, CDictionaryChain& chain);
  // The further parts of a flat main dictionary too large for one file
  // (letters + "GEN2", "GEN3" ... in the main dictionary's directory), as
  // members right after the main one, in order, until a part is missing.
  void AddMainDictionaryParts(const CRefString& directory, const CRefString& letters,
                              CDictionaryChain& chain);
  // The directory of the pair's flat main dictionary: the program
  // directory when it holds one, else the dictionary directory when that
  // does; the program directory when neither does.
  CRefString FlatMainDirectory(const CRefString& directory, const CRefString& letters) const;
  void AddFoundDictionaries(const CRefString& letters, CDictionaryChain& chain);
  [[nodiscard]] bool MakeAnalysers(CPairRecord& record);
  void CreateRuleRunDrivers(CPairRecord& record);
  // False when a table file of the language was found missing or damaged
  // (and reported then).
  bool LanguageTablesUsable(int32_t language) const;
  void RegisterDictionaryName(CRefString& name);
  // The index of the loaded pair of the two languages in either order; -1
  // when none.
  int32_t FindPairIndex(int32_t first, int32_t second) const;
  void SetDirectionFlag(int32_t source, int32_t target, uint8_t flag);

  SPairConfigurationOptions options_;
  CCompiledProcedureCache compiledCache_;
  CSecondProcedureCache secondCache_;
  std::array<std::unique_ptr<CPairRecord>, kMaxPairs> pairs_;
  uint32_t pairCount_ = 0;
  std::array<CRefString, kMaxDictionaryNames> names_;
  uint32_t nameCount_ = 0;
  // The built-in pairs left out, each with the first problem it met.
  struct SLeftOutPair {
    int32_t first = 0;
    int32_t second = 0;
    CRefString problem;
  };
  std::array<SLeftOutPair, kMaxPairs> leftOut_;
  uint32_t leftOutCount_ = 0;
  CRefString loadProblem_;
  // Per language (index language - 1000): the table files that failed,
  // so that each is reported once and its pairs are dropped at once.
  std::array<uint8_t, 6> failedTables_{};
  // Per language: the converted inflection tables its inflectors share.
  std::array<CInflectionTablesHandle, 6> sharedTables_{};
};
