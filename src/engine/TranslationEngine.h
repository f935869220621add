// The engine object: the one object through which every caller outside the
// engine reaches it. Four classes add virtual operations in a fixed order,
// 140 slots in all, which callers and the server address by position:
//   CEngineInterface          slots 0 to 30 (30 is the virtual destructor)
//   CDocumentEngineInterface  slots 31 to 33
//   CExtendedEngineInterface  slots 34 to 137
//   CTranslationEngine        slots 138 and 139, and the bodies of all.
// The bases hold no data. The declarations below keep the slot order.
//
// Almost every operation works on a session (engine/EngineSession.h): the
// caller opens one, receives its index and passes the index first. A bad
// index (below 0, not below the session count, or no table yet) is answered
// at once with the operation's neutral value (-1 for numbers, false or 0
// for flags and counts, an empty text, list or record) and touches no
// status; other failures go to the session status, which TakeSessionStatus
// returns and clears. Operations accept closed records as well: only
// OpenSession and DuplicateSession look at the in-use mark.
//
// Text at this interface is CWideString; inside the engine it is 8-bit
// Windows-1252 (every character at or above 256 becomes '.'). Languages are
// Windows primary LANGIDs here (9 English, 10 Spanish, 7 German, 12 French,
// 16 Italian, 22 Portuguese) and language ids 1000 to 1005 inside.
//
// A direction whose pair did not load has no word analysers: every
// operation that would reach the dictionary chain or an analyser answers as
// for a bad direction and never follows the missing analyser.
//
// The process holds one engine (GetSingleInstance), created on first use and
// never destroyed; tests may construct engines of their own. One thread;
// nothing is locked. Not copyable: the engine owns its configuration, its
// command line and its sessions.
#pragma once

#include <cstdint>

#include "base/Arrays.h"
#include "base/RefString.h"
#include "base/Tokenizer.h"
#include "base/WideString.h"
#include "engine/DirectionSettings.h"
#include "engine/EngineSession.h"
#include "engine/ResultCaches.h"
#include "interpreter/InterpreterServices.h"
#include "model/EngineContainers.h"
#include "model/elements/TransWord.h"
#include "model/grammar/FeatureSpec.h"
#include "model/reading/EntryRecord.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/TreePath.h"
#include "storage/dictionaries/EngineRecords.h"

class CDictionaryTable;
class CEngineCommandLine;
class CEngineConfiguration;
class CInflectionDefinitionFile;
class CWordAnalyserServices;

// The interface level the engine reports, and what its name and version
// operations answer.
inline constexpr int32_t kEngineInterfaceLevel = 2;
inline constexpr const char* kEngineVersionText = "2.0.0, VC5.0, 0, 0";

// Slots 0 to 30: sessions, names, directions, options, text translation.
class CEngineInterface {
 public:
  CEngineInterface(const CEngineInterface&) = delete;
  CEngineInterface& operator=(const CEngineInterface&) = delete;

  virtual void Release() = 0;                                                   // 0
  [[nodiscard]] virtual int32_t OpenSession() = 0;                              // 1
  [[nodiscard]] virtual int32_t DuplicateSession(int32_t session) = 0;          // 2
  virtual void CloseSession(int32_t session) = 0;                               // 3
  virtual CWideString GetEngineName(int32_t uiLangId) = 0;                      // 4
  virtual CWideString GetCopyrightText(int32_t uiLangId) = 0;                   // 5
  virtual CWideString GetVersionText() = 0;                                     // 6
  virtual int32_t GetInterfaceLevel() = 0;                                      // 7
  virtual int32_t GetDirectionCount() = 0;                                      // 8
  virtual int32_t GetDirectionSource(int32_t direction) = 0;                    // 9
  virtual int32_t GetDirectionTarget(int32_t direction) = 0;                    // 10
  virtual int32_t FindDirection(int32_t sourceLangId, int32_t targetLangId) = 0;  // 11
  virtual CWideString GetLanguageName(int32_t langId, int32_t uiLangId) = 0;    // 12
  virtual int32_t GuessLanguage(const CWideString& text) = 0;                   // 13
  virtual void SetSessionUiLanguage(int32_t session, int32_t langId) = 0;       // 14
  virtual int32_t GetSessionUiLanguage(int32_t session) = 0;                    // 15
  virtual void SetSessionDirection(int32_t session, int32_t direction) = 0;     // 16
  virtual int32_t GetSessionSourceLanguage(int32_t session) = 0;                // 17
  virtual int32_t GetSessionTargetLanguage(int32_t session) = 0;                // 18
  virtual int32_t GetOptionCount(int32_t session) = 0;                          // 19
  virtual CWideString GetOptionName(int32_t session, int32_t option) = 0;       // 20
  virtual int32_t GetOptionValueCount(int32_t session, int32_t option) = 0;     // 21
  virtual CWideString GetOptionValueName(int32_t session, int32_t option,
                                         int32_t value) = 0;                    // 22
  virtual CWideString GetSelectedOptionValueName(int32_t session, int32_t option) = 0;  // 23
  virtual int32_t GetSelectedOptionValue(int32_t session, int32_t option) = 0;  // 24
  virtual void SelectOptionValueByName(int32_t session, int32_t option,
                                       const CWideString& valueName) = 0;       // 25
  virtual void SelectOptionValue(int32_t session, int32_t option, int32_t value) = 0;  // 26
  virtual CWideString TranslateText(int32_t session, const CWideString& text) = 0;  // 27
  virtual bool IsKnownWord(int32_t session, const CWideString& word) = 0;       // 28
  virtual int32_t TakeSessionStatus(int32_t session) = 0;                       // 29
  virtual ~CEngineInterface() = default;                                        // 30

 protected:
  CEngineInterface() = default;
};

// Slots 31 to 33: document translation.
class CDocumentEngineInterface : public CEngineInterface {
 public:
  [[nodiscard]] virtual int32_t OpenDocument(int32_t session, const CWideString& sourcePath,
                                             const CWideString& targetPath) = 0;  // 31
  virtual int32_t TranslateDocumentStep(int32_t session) = 0;                   // 32
  virtual int32_t CloseDocument(int32_t session) = 0;                           // 33

 protected:
  CDocumentEngineInterface() = default;
};

// Slots 34 to 137.
class CExtendedEngineInterface : public CDocumentEngineInterface {
 public:
  // Document counts, queries, the session's language, progress, flags.
  virtual int32_t GetDocumentSentenceCount(int32_t session) = 0;                // 34
  virtual int32_t GetDocumentWordCount(int32_t session) = 0;                    // 35
  virtual uint16_t QueryText(int32_t session, const CWideString& text) = 0;     // 36
  virtual int32_t IsAvailable() = 0;                                            // 37
  virtual int32_t GuessSessionLanguage(int32_t session, const CWideString& text) = 0;  // 38
  virtual void SetProgressCallback(ProgressCallback callback, void* argument) = 0;  // 39
  // The only slot of the bases with a body.
  virtual uint32_t GetOptionFlag(int32_t session, int32_t option) {             // 40
    (void)session;
    (void)option;
    return 0;
  }

  // Rule-base requests.
  virtual int32_t CreateRuleBase(int32_t session, const CWideString& name) = 0;  // 41
  virtual int32_t DeleteRuleGroup(int32_t session, const CWideString& group) = 0;  // 42
  virtual CWideString GetFirstRuleGroup(int32_t session) = 0;                   // 43
  virtual CWideString GetNextRuleGroup(int32_t session, const CWideString& group) = 0;  // 44
  virtual bool HasRuleGroup(int32_t session, const CWideString& group) = 0;     // 45
  virtual bool HasRuleSet(int32_t session, const CWideString& ruleSet) = 0;     // 46
  virtual CWideString GetRuleSetText(int32_t session, const CWideString& ruleSet) = 0;  // 47
  virtual int32_t SetRuleSetText(int32_t session, const CWideString& ruleSet,
                                 const CWideString& text) = 0;                  // 48
  virtual CWideString GetRuleSetGroup(int32_t session, const CWideString& ruleSet) = 0;  // 49
  virtual int32_t LockRuleSet(int32_t session, const CWideString& ruleSet) = 0;  // 50
  virtual int32_t UnlockRuleSet(int32_t session, const CWideString& ruleSet) = 0;  // 51
  virtual int32_t RenameRuleSet(int32_t session, const CWideString& first,
                                const CWideString& second, const CWideString& third,
                                int32_t number) = 0;                            // 52
  virtual CWideString GetFirstRuleSetOfGroup(int32_t session, const CWideString& group) = 0;  // 53
  virtual CWideString GetNextRuleSetOfGroup(int32_t session, const CWideString& group,
                                            const CWideString& ruleSet) = 0;    // 54
  virtual int32_t AddRuleSet(int32_t session, const CWideString& first, const CWideString& second,
                             const CWideString& third, int32_t number) = 0;     // 55
  virtual int32_t DeleteRuleSet(int32_t session, const CWideString& ruleSet) = 0;  // 56
  virtual int32_t ReplaceRuleSet(int32_t session, const CWideString& first,
                                 const CWideString& second, const CWideString& third,
                                 int32_t number) = 0;                           // 57
  virtual int32_t CompileRuleSet(int32_t session, const CWideString& ruleSet,
                                 int32_t number) = 0;                           // 58
  virtual int32_t CheckRuleText(int32_t session, const CWideString& first,
                                const CWideString& second, int32_t number) = 0;  // 59
  virtual CWideString GetCompileErrorText(int32_t session) = 0;                 // 60
  virtual int32_t GetCompileErrorLine(int32_t session) = 0;                     // 61
  virtual int32_t HasCompiledRuleSet(int32_t session, const CWideString& ruleSet) = 0;  // 62
  virtual bool IsRuleBaseCompiled(int32_t session) = 0;                         // 63
  virtual int32_t GetRuleSetNumber(int32_t session, const CWideString& ruleSet) = 0;  // 64
  virtual int32_t SetRuleSetNumber(int32_t session, const CWideString& ruleSet,
                                   int32_t number) = 0;                         // 65
  virtual CWideString GetFirstRuleKey(int32_t session) = 0;                     // 66
  virtual CWideString GetNextRuleKey(int32_t session, const CWideString& key) = 0;  // 67
  virtual CWideString GetFirstRuleSetOfKey(int32_t session, const CWideString& key) = 0;  // 68
  virtual CWideString GetNextRuleSetOfKey(int32_t session, const CWideString& key,
                                          const CWideString& ruleSet) = 0;      // 69
  virtual CWideString FindRuleKey(int32_t session, const CWideString& text) = 0;  // 70
  virtual CWideString FindNextRuleKey(int32_t session, const CWideString& text,
                                      const CWideString& key) = 0;              // 71
  virtual CWideString GetRuleKeyEntry(int32_t session, const CWideString& key) = 0;  // 72
  virtual CWideString GetRuleKeyEntryAt(int32_t session, const CWideString& key,
                                        const CWideString& text) = 0;           // 73
  virtual uint16_t AddRuleSetToKey(int32_t session, const CWideString& key,
                                   const CWideString& ruleSet) = 0;             // 74
  virtual int32_t InsertRuleSetIntoKey(int32_t session, const CWideString& key,
                                       const CWideString& ruleSet, int32_t number) = 0;  // 75
  virtual int32_t RemoveRuleSetFromKey(int32_t session, const CWideString& key,
                                       const CWideString& ruleSet) = 0;         // 76
  virtual int32_t RemoveRuleSetFromKeys(int32_t session, const CWideString& ruleSet) = 0;  // 77
  virtual CWideString CreateUniqueRuleKey(int32_t session) = 0;                 // 78

  // Session input and word analysis.
  virtual void SetSessionInput(int32_t session, const CSharedWordList& input,
                               const CSentenceContextRef& wordMap,
                               const CObjectRef& node) = 0;                     // 79
  [[nodiscard]] virtual bool TranslateSessionInput(int32_t session) = 0;        // 80
  virtual CSharedWordList GetSessionOutput(int32_t session) = 0;                // 81
  virtual CSentenceContextRef GetSessionWordMap(int32_t session) = 0;           // 82
  virtual CTransWordArray AnalyseToken(int32_t session, const CWideString& text) = 0;  // 83
  virtual CTransWordArray AnalyseWord(int32_t session, const CWideString& text) = 0;  // 84
  virtual CWideString InflectEntry(int32_t session, const CTransWord& entry) = 0;  // 85
  virtual CRefStringArray GetPartOfSpeechNames(int32_t session) = 0;            // 86

  // Debug runs.
  [[nodiscard]] virtual int32_t BeginDebugTranslation(int32_t session) = 0;     // 87
  virtual void SetDebugBreakRuleset(int32_t session, const CWideString& name) = 0;  // 88
  virtual CWideString GetDebugBreakRuleset(int32_t session) = 0;                // 89
  virtual int32_t DebugStep(int32_t session, int32_t commandCode) = 0;          // 90
  virtual CWideString GetDebugStatusText(int32_t session) = 0;                  // 91
  virtual CWideString GetDebugRulesetName(int32_t session) = 0;                 // 92
  virtual CObjectRef GetDebugInput(int32_t session) = 0;                        // 93
  virtual CTreePath GetDebugCurrentNodes(int32_t session) = 0;                  // 94
  virtual CTreePath GetDebugOperandNodes(int32_t session) = 0;                  // 95
  virtual void EndDebugTranslation(int32_t session) = 0;                        // 96

  // Word classes, attributes, inflection patterns and forms.
  virtual int32_t GetLanguageFlag(int32_t langId) = 0;                          // 97
  virtual int32_t GetPartOfSpeechCount(int32_t session) = 0;                    // 98
  virtual CStringPair GetPartOfSpeechName(int32_t session, uint8_t category) = 0;  // 99
  virtual int32_t GetAttributeCount(int32_t session, uint8_t category) = 0;     // 100
  virtual CApplicableAttribute GetAttributeInfo(int32_t session, uint8_t category,
                                                int32_t item) = 0;              // 101
  virtual bool IsCapitalisedPartOfSpeech(int32_t session, uint8_t category) = 0;  // 102
  virtual int32_t GetInflectionPatternCount(int32_t session, const CWideString& word,
                                            uint8_t category, int32_t genderRequest) = 0;  // 103
  // The part of speech comes before the word here, unlike slot 103.
  virtual CStringBytePair GetInflectionPattern(int32_t session, uint8_t category,
                                               const CWideString& word, int32_t genderRequest,
                                               int32_t item) = 0;               // 104
  virtual uint8_t MatchesEndingRule(int32_t session, const CWideString& word, uint8_t category,
                                    int32_t genderRequest) = 0;                 // 105
  virtual int32_t GetInflectedFormCount(int32_t session, const CWideString& word,
                                        uint8_t category, uint8_t formCode,
                                        const CFeatureSpecSet* specification) = 0;  // 106
  virtual CWideString GetInflectedForm(int32_t session, const CWideString& word,
                                       uint8_t category, uint8_t formCode,
                                       const CFeatureSpecSet* specification,
                                       int32_t item) = 0;                       // 107

  // Dictionaries.
  virtual int32_t GetDictionaryCount(int32_t session) = 0;                      // 108
  virtual CDictionaryInfo GetDictionaryInfo(int32_t session, int32_t item) = 0;  // 109
  [[nodiscard]] virtual int32_t CreateUserDictionary(int32_t session, const CWideString& name,
                                                     bool shared,
                                                     const CWideString& description) = 0;  // 110
  virtual CDictionaryOrder GetDictionaryOrder(int32_t session) = 0;             // 111
  virtual int32_t SetDictionaryOrder(int32_t session, const CDictionaryOrder& order) = 0;  // 112
  virtual int32_t QueryDictionary(int32_t session, int32_t number,
                                  const CWideString& text) = 0;                 // 113
  virtual bool HasHeadword(int32_t session, int32_t member, const CWideString& word) = 0;  // 114
  virtual CDictionaryEntry GetEntry(int32_t session, int32_t member,
                                    const CWideString& word) = 0;               // 115
  virtual CDictionaryEntry GetEntryForEdit(int32_t session, int32_t member,
                                           const CWideString& word) = 0;        // 116
  [[nodiscard]] virtual int32_t PutEntry(int32_t session, int32_t member, const CWideString& word,
                                         const CDictionaryEntry& entry) = 0;    // 117
  [[nodiscard]] virtual int32_t StoreEntry(int32_t session, int32_t member,
                                           const CWideString& word,
                                           const CDictionaryEntry& entry) = 0;  // 118
  [[nodiscard]] virtual int32_t StoreEntryOfReading(int32_t session, int32_t member,
                                                    const CWideString& word,
                                                    const CDictionaryEntry& entry) = 0;  // 119
  [[nodiscard]] virtual int32_t DeleteHeadword(int32_t session, int32_t member,
                                               const CWideString& word) = 0;    // 120
  virtual int32_t ReleaseEntry(int32_t session, int32_t member, const CWideString& word) = 0;  // 121
  virtual CWideString FindNextHeadword(int32_t session, int32_t member,
                                       const CWideString& text) = 0;            // 122
  virtual CWideString FindPreviousHeadword(int32_t session, int32_t member,
                                           const CWideString& text) = 0;        // 123
  virtual CWideString GetNextHeadword(int32_t session, const CWideString& text) = 0;  // 124
  virtual CWideString GetPreviousHeadword(int32_t session, const CWideString& text) = 0;  // 125

  // Lemmas.
  virtual bool IsHeadword(int32_t session, const CWideString& word) = 0;        // 126
  virtual CWideString FindRoot(int32_t session, const CWideString& word) = 0;   // 127
  virtual CWideString ReduceWord(int32_t session, const CWideString& word) = 0;  // 128
  virtual CWideString ReduceWordWithContext(int32_t session, const CWideString& word) = 0;  // 129

  // Abbreviations.
  virtual CRefStringArray GetAbbreviations(int32_t session) = 0;                // 130
  virtual CWideString GetFirstAbbreviation(int32_t session) = 0;                // 131
  virtual CWideString GetNextAbbreviation(int32_t session, const CWideString& text) = 0;  // 132

  // Language definitions: forms (the file's INFLECTION level) and their
  // inflections (its FORM level).
  virtual int32_t GetFormCount(int32_t session, uint8_t category) = 0;          // 133
  virtual CRefString GetFormName(int32_t session, uint8_t category, int32_t n) = 0;  // 134
  virtual int32_t GetInflectionCount(int32_t session, uint8_t category, int32_t form) = 0;  // 135
  virtual CRefString GetInflectionName(int32_t session, uint8_t category, int32_t form,
                                       int32_t n) = 0;                          // 136
  virtual void FillDefaultAttributes(int32_t session, CTransWord* word, uint8_t category,
                                     int32_t form, int32_t inflection) = 0;     // 137

 protected:
  CExtendedEngineInterface() = default;
};

// The engine's language-definition files: at most one item per LANGID, in
// the order of first use, each owning its file (null when the file could not
// be read). Owns the files: not copyable.
struct SLanguageDefinition {
  int32_t langId = 0;
  CInflectionDefinitionFile* file = nullptr;
};

class CLanguageDefinitionList {
 public:
  CLanguageDefinitionList() = default;
  CLanguageDefinitionList(const CLanguageDefinitionList&) = delete;
  CLanguageDefinitionList& operator=(const CLanguageDefinitionList&) = delete;
  ~CLanguageDefinitionList() { Clear(); }

  // Takes the file (which may be null); false, with the file deleted, when
  // the list cannot grow.
  [[nodiscard]] bool Append(int32_t langId, CInflectionDefinitionFile* file);
  // Replaces the file of item i (the old one is deleted).
  // REQUIRES: i < GetCount().
  void SetFile(uint32_t i, CInflectionDefinitionFile* file);
  // The index of the first item of the LANGID; -1 when none.
  int32_t Find(int32_t langId) const;
  // Item i; the empty item past the end.
  const SLanguageDefinition& GetAt(uint32_t i) const { return items_.GetAt(i); }
  uint32_t GetCount() const { return items_.GetCount(); }
  int32_t GetStatus() const { return items_.GetStatus(); }
  // Deletes every file and empties the list.
  void Clear();

 private:
  CGrowableArray<SLanguageDefinition> items_;
};

namespace session_table_detail {
// Test seam: the next `count` growths of a session table fail.
void InjectGrowthFailures(int count);
bool TakeGrowthFailure();
}  // namespace session_table_detail

class CTranslationEngine final : public CExtendedEngineInterface {
 public:
  // An engine without configuration, directions or sessions; Initialize
  // makes it a working one.
  CTranslationEngine();
  ~CTranslationEngine() override;

  // The process's engine: made on the first call, never destroyed. The
  // caller that made it (the server) initialises it.
  static CTranslationEngine* GetSingleInstance();

  // Sessions, names, directions and options.
  void Release() override;
  [[nodiscard]] int32_t OpenSession() override;
  [[nodiscard]] int32_t DuplicateSession(int32_t session) override;
  void CloseSession(int32_t session) override;
  CWideString GetEngineName(int32_t uiLangId) override;
  CWideString GetCopyrightText(int32_t uiLangId) override;
  CWideString GetVersionText() override;
  int32_t GetInterfaceLevel() override;
  int32_t GetDirectionCount() override;
  int32_t GetDirectionSource(int32_t direction) override;
  int32_t GetDirectionTarget(int32_t direction) override;
  int32_t FindDirection(int32_t sourceLangId, int32_t targetLangId) override;
  CWideString GetLanguageName(int32_t langId, int32_t uiLangId) override;
  int32_t GuessLanguage(const CWideString& text) override;
  void SetSessionUiLanguage(int32_t session, int32_t langId) override;
  int32_t GetSessionUiLanguage(int32_t session) override;
  void SetSessionDirection(int32_t session, int32_t direction) override;
  int32_t GetSessionSourceLanguage(int32_t session) override;
  int32_t GetSessionTargetLanguage(int32_t session) override;
  int32_t GetOptionCount(int32_t session) override;
  CWideString GetOptionName(int32_t session, int32_t option) override;
  int32_t GetOptionValueCount(int32_t session, int32_t option) override;
  CWideString GetOptionValueName(int32_t session, int32_t option, int32_t value) override;
  CWideString GetSelectedOptionValueName(int32_t session, int32_t option) override;
  int32_t GetSelectedOptionValue(int32_t session, int32_t option) override;
  void SelectOptionValueByName(int32_t session, int32_t option,
                               const CWideString& valueName) override;
  void SelectOptionValue(int32_t session, int32_t option, int32_t value) override;
  CWideString TranslateText(int32_t session, const CWideString& text) override;
  bool IsKnownWord(int32_t session, const CWideString& word) override;
  int32_t TakeSessionStatus(int32_t session) override;

  // Documents.
  [[nodiscard]] int32_t OpenDocument(int32_t session, const CWideString& sourcePath,
                                     const CWideString& targetPath) override;
  int32_t TranslateDocumentStep(int32_t session) override;
  int32_t CloseDocument(int32_t session) override;
  int32_t GetDocumentSentenceCount(int32_t session) override;
  int32_t GetDocumentWordCount(int32_t session) override;

  uint16_t QueryText(int32_t session, const CWideString& text) override;
  int32_t IsAvailable() override;
  int32_t GuessSessionLanguage(int32_t session, const CWideString& text) override;
  void SetProgressCallback(ProgressCallback callback, void* argument) override;
  uint32_t GetOptionFlag(int32_t session, int32_t option) override;

  // Rule-base requests.
  int32_t CreateRuleBase(int32_t session, const CWideString& name) override;
  int32_t DeleteRuleGroup(int32_t session, const CWideString& group) override;
  CWideString GetFirstRuleGroup(int32_t session) override;
  CWideString GetNextRuleGroup(int32_t session, const CWideString& group) override;
  bool HasRuleGroup(int32_t session, const CWideString& group) override;
  bool HasRuleSet(int32_t session, const CWideString& ruleSet) override;
  CWideString GetRuleSetText(int32_t session, const CWideString& ruleSet) override;
  int32_t SetRuleSetText(int32_t session, const CWideString& ruleSet,
                         const CWideString& text) override;
  CWideString GetRuleSetGroup(int32_t session, const CWideString& ruleSet) override;
  int32_t LockRuleSet(int32_t session, const CWideString& ruleSet) override;
  int32_t UnlockRuleSet(int32_t session, const CWideString& ruleSet) override;
  int32_t RenameRuleSet(int32_t session, const CWideString& first, const CWideString& second,
                        const CWideString& third, int32_t number) override;
  CWideString GetFirstRuleSetOfGroup(int32_t session, const CWideString& group) override;
  CWideString GetNextRuleSetOfGroup(int32_t session, const CWideString& group,
                                    const CWideString& ruleSet) override;
  int32_t AddRuleSet(int32_t session, const CWideString& first, const CWideString& second,
                     const CWideString& third, int32_t number) override;
  int32_t DeleteRuleSet(int32_t session, const CWideString& ruleSet) override;
  int32_t ReplaceRuleSet(int32_t session, const CWideString& first, const CWideString& second,
                         const CWideString& third, int32_t number) override;
  int32_t CompileRuleSet(int32_t session, const CWideString& ruleSet, int32_t number) override;
  int32_t CheckRuleText(int32_t session, const CWideString& first, const CWideString& second,
                        int32_t number) override;
  CWideString GetCompileErrorText(int32_t session) override;
  int32_t GetCompileErrorLine(int32_t session) override;
  int32_t HasCompiledRuleSet(int32_t session, const CWideString& ruleSet) override;
  bool IsRuleBaseCompiled(int32_t session) override;
  int32_t GetRuleSetNumber(int32_t session, const CWideString& ruleSet) override;
  int32_t SetRuleSetNumber(int32_t session, const CWideString& ruleSet, int32_t number) override;
  CWideString GetFirstRuleKey(int32_t session) override;
  CWideString GetNextRuleKey(int32_t session, const CWideString& key) override;
  CWideString GetFirstRuleSetOfKey(int32_t session, const CWideString& key) override;
  CWideString GetNextRuleSetOfKey(int32_t session, const CWideString& key,
                                  const CWideString& ruleSet) override;
  CWideString FindRuleKey(int32_t session, const CWideString& text) override;
  CWideString FindNextRuleKey(int32_t session, const CWideString& text,
                              const CWideString& key) override;
  CWideString GetRuleKeyEntry(int32_t session, const CWideString& key) override;
  CWideString GetRuleKeyEntryAt(int32_t session, const CWideString& key,
                                const CWideString& text) override;
  uint16_t AddRuleSetToKey(int32_t session, const CWideString& key,
                           const CWideString& ruleSet) override;
  int32_t InsertRuleSetIntoKey(int32_t session, const CWideString& key, const CWideString& ruleSet,
                               int32_t number) override;
  int32_t RemoveRuleSetFromKey(int32_t session, const CWideString& key,
                               const CWideString& ruleSet) override;
  int32_t RemoveRuleSetFromKeys(int32_t session, const CWideString& ruleSet) override;
  CWideString CreateUniqueRuleKey(int32_t session) override;

  // Session input and word analysis.
  void SetSessionInput(int32_t session, const CSharedWordList& input,
                       const CSentenceContextRef& wordMap, const CObjectRef& node) override;
  [[nodiscard]] bool TranslateSessionInput(int32_t session) override;
  CSharedWordList GetSessionOutput(int32_t session) override;
  CSentenceContextRef GetSessionWordMap(int32_t session) override;
  CTransWordArray AnalyseToken(int32_t session, const CWideString& text) override;
  CTransWordArray AnalyseWord(int32_t session, const CWideString& text) override;
  CWideString InflectEntry(int32_t session, const CTransWord& entry) override;
  CRefStringArray GetPartOfSpeechNames(int32_t session) override;

  // Debug runs.
  [[nodiscard]] int32_t BeginDebugTranslation(int32_t session) override;
  void SetDebugBreakRuleset(int32_t session, const CWideString& name) override;
  CWideString GetDebugBreakRuleset(int32_t session) override;
  int32_t DebugStep(int32_t session, int32_t commandCode) override;
  CWideString GetDebugStatusText(int32_t session) override;
  CWideString GetDebugRulesetName(int32_t session) override;
  CObjectRef GetDebugInput(int32_t session) override;
  CTreePath GetDebugCurrentNodes(int32_t session) override;
  CTreePath GetDebugOperandNodes(int32_t session) override;
  void EndDebugTranslation(int32_t session) override;

  // Word classes, attributes, inflection patterns and forms.
  int32_t GetLanguageFlag(int32_t langId) override;
  int32_t GetPartOfSpeechCount(int32_t session) override;
  CStringPair GetPartOfSpeechName(int32_t session, uint8_t category) override;
  int32_t GetAttributeCount(int32_t session, uint8_t category) override;
  CApplicableAttribute GetAttributeInfo(int32_t session, uint8_t category, int32_t item) override;
  bool IsCapitalisedPartOfSpeech(int32_t session, uint8_t category) override;
  int32_t GetInflectionPatternCount(int32_t session, const CWideString& word, uint8_t category,
                                    int32_t genderRequest) override;
  CStringBytePair GetInflectionPattern(int32_t session, uint8_t category, const CWideString& word,
                                       int32_t genderRequest, int32_t item) override;
  uint8_t MatchesEndingRule(int32_t session, const CWideString& word, uint8_t category,
                            int32_t genderRequest) override;
  int32_t GetInflectedFormCount(int32_t session, const CWideString& word, uint8_t category,
                                uint8_t formCode, const CFeatureSpecSet* specification) override;
  CWideString GetInflectedForm(int32_t session, const CWideString& word, uint8_t category,
                               uint8_t formCode, const CFeatureSpecSet* specification,
                               int32_t item) override;

  // Dictionaries.
  int32_t GetDictionaryCount(int32_t session) override;
  CDictionaryInfo GetDictionaryInfo(int32_t session, int32_t item) override;
  [[nodiscard]] int32_t CreateUserDictionary(int32_t session, const CWideString& name, bool shared,
                                             const CWideString& description) override;
  CDictionaryOrder GetDictionaryOrder(int32_t session) override;
  int32_t SetDictionaryOrder(int32_t session, const CDictionaryOrder& order) override;
  int32_t QueryDictionary(int32_t session, int32_t number, const CWideString& text) override;
  bool HasHeadword(int32_t session, int32_t member, const CWideString& word) override;
  CDictionaryEntry GetEntry(int32_t session, int32_t member, const CWideString& word) override;
  CDictionaryEntry GetEntryForEdit(int32_t session, int32_t member,
                                   const CWideString& word) override;
  [[nodiscard]] int32_t PutEntry(int32_t session, int32_t member, const CWideString& word,
                                 const CDictionaryEntry& entry) override;
  [[nodiscard]] int32_t StoreEntry(int32_t session, int32_t member, const CWideString& word,
                                   const CDictionaryEntry& entry) override;
  [[nodiscard]] int32_t StoreEntryOfReading(int32_t session, int32_t member,
                                            const CWideString& word,
                                            const CDictionaryEntry& entry) override;
  [[nodiscard]] int32_t DeleteHeadword(int32_t session, int32_t member,
                                       const CWideString& word) override;
  int32_t ReleaseEntry(int32_t session, int32_t member, const CWideString& word) override;
  CWideString FindNextHeadword(int32_t session, int32_t member, const CWideString& text) override;
  CWideString FindPreviousHeadword(int32_t session, int32_t member,
                                   const CWideString& text) override;
  CWideString GetNextHeadword(int32_t session, const CWideString& text) override;
  CWideString GetPreviousHeadword(int32_t session, const CWideString& text) override;

  // Lemmas.
  bool IsHeadword(int32_t session, const CWideString& word) override;
  CWideString FindRoot(int32_t session, const CWideString& word) override;
  CWideString ReduceWord(int32_t session, const CWideString& word) override;
  CWideString ReduceWordWithContext(int32_t session, const CWideString& word) override;

  // Abbreviations.
  CRefStringArray GetAbbreviations(int32_t session) override;
  CWideString GetFirstAbbreviation(int32_t session) override;
  CWideString GetNextAbbreviation(int32_t session, const CWideString& text) override;

  // Language definitions.
  int32_t GetFormCount(int32_t session, uint8_t category) override;
  CRefString GetFormName(int32_t session, uint8_t category, int32_t n) override;
  int32_t GetInflectionCount(int32_t session, uint8_t category, int32_t form) override;
  CRefString GetInflectionName(int32_t session, uint8_t category, int32_t form,
                               int32_t n) override;
  void FillDefaultAttributes(int32_t session, CTransWord* word, uint8_t category, int32_t form,
                             int32_t inflection) override;

  // Slots 138 and 139.
  // Start-up: the program directory, the switches of engine.cfg, the
  // archives, the pair configuration and the direction list. The text is
  // not used. Runs once per engine.
  virtual void Initialize(const CWideString& unused);                          // 138
  virtual bool SetProtectedTextMarkers(int32_t session, const CWideString& begin,
                                       const CWideString& end);                 // 139

  // Read access for the engine's own units and for tests.
  // The session record of a valid index; null for a bad one.
  CEngineSession* GetSession(int32_t session);
  int32_t GetSessionCount() const { return static_cast<int32_t>(sessionCount_); }
  const CDirectionList& GetDirections() const { return directions_; }
  const CDirectionSettings& GetCurrentDirection() const { return currentDirection_; }
  CEngineConfiguration* GetConfiguration() const { return configuration_; }
  CEngineCommandLine* GetCommandLine() const { return commandLine_; }
  const SProgressCallback& GetProgressCallback() const { return progress_; }

 private:
  // -- EngineStartup.cpp --
  // Makes and configures the command line; true when it reports no failure.
  bool ParseCommandLine();
  // Builds the configuration and the direction list; true on success.
  bool LoadConfiguration();

  // -- TranslationEngine.cpp --
  bool IsValidSession(int32_t session) const {
    return sessions_ != nullptr && session >= 0 && static_cast<uint32_t>(session) < sessionCount_;
  }
  // Makes room for one more record; false, with the table unchanged, when
  // memory runs out.
  [[nodiscard]] bool GrowSessionTable();
  // The first closed record; -1 when every record is in use.
  int32_t FindClosedSession() const;
  // A new selection over the settings' option set, named in the language.
  static COptionSelection MakeSelection(const CDirectionSettings& settings, int32_t language);
  // The dictionary chain the session's source analyser reads; null when the
  // direction has no analyser (its pair did not load).
  static CDictionaryTable* GetSourceChain(const CEngineSession& session);
  // The chain with the session's dictionary order applied, for a request
  // that reaches it. Without one the request answers as for a bad
  // direction: status 12 and null.
  CDictionaryTable* PrepareChain(CEngineSession& session);
  // The direction's rule base; null (status 1) when it has none.
  static CRuleBase* PrepareRuleBase(CEngineSession& session);
  // One rule-base request: `failure` for a bad session or without a rule
  // base; otherwise the answer of call(rule base), the rule base's status
  // becoming the session's.
  template <typename Result, typename Call>
  Result RuleRequest(int32_t session, Result failure, Call call);
  // The same for a request that answers a text.
  template <typename Call>
  CWideString RuleTextRequest(int32_t session, Call call);
  // Status rule of the debug runs: a failure pending in the run's handle,
  // else in its interpreter, is cleared and becomes status 11.
  static void TakeDebugStatus(CEngineSession& session);
  // Runs the session's input through the direction's driver; status 11
  // when the driver fails or the direction has none.
  void RunSessionInput(CEngineSession& session, SProgressCallback progress);

  // -- DictionaryOperations.cpp --
  // A request on the session's dictionary chain: `neutral` for a bad
  // session, and (status 12) for a direction without a chain; otherwise
  // the session's order is applied, call(chain) answers and the chain's
  // status becomes the session's.
  template <typename Result, typename Call>
  Result ChainRequest(int32_t session, Result neutral, Call call);
  // A store or deletion in chain member `member` through the session's
  // source analyser, which builds the word forms: the analyser's word
  // cache is emptied first. -1 for a bad session or without a chain
  // (status 12); TBL_NO_FILES for a member the chain does not have;
  // otherwise the answer of call(adaptor), a TBL code, with the chain's
  // status (else that code) as the session's.
  template <typename Call>
  int32_t WordFormRequest(int32_t session, int32_t member, Call call);
  // The source analyser of a request that takes its status from the
  // analyser (abbreviations, lemmas), with the session's order applied
  // to its chain. Null, with status 12, when the direction has none.
  CWordAnalyserServices* PrepareSourceAnalyser(CEngineSession& session);
  // Moves the analyser's status word, else a status the chain still
  // holds, into the session's; both become 0.
  static void TakeAnalyserStatus(CEngineSession& session, CWordAnalyserServices& analyser);

  // 1. The session table: records, capacity, count.
  CEngineSession* sessions_ = nullptr;
  uint32_t sessionCapacity_ = 0;
  uint32_t sessionCount_ = 0;
  // 2. The direction list, filled once at start-up.
  CDirectionList directions_;
  // 3, 4. The command line and the configuration, owned when the flags say.
  CEngineCommandLine* commandLine_ = nullptr;
  CEngineConfiguration* configuration_ = nullptr;
  // 5. The settings every new session starts with (direction 0).
  CDirectionSettings currentDirection_;
  // 6.
  bool ownsConfiguration_ = false;
  bool ownsCommandLine_ = false;
  // 7. Handed to the rule-run driver by TranslateSessionInput.
  SProgressCallback progress_;
  // 8. The language-definition files, loaded on first use.
  CLanguageDefinitionList languageDefinitions_;
  // 9. The last lists of the attribute, pattern and form queries.
  CAttributeCache attributeCache_{kResultCacheSize};
  CInflectionPatternCache patternCache_{kResultCacheSize};
  CInflectedFormCache formCache_{kResultCacheSize};
  // The break ruleset name of every session without a debug run.
  CRefString sharedBreakRuleset_;
  // Set by Initialize: start-up runs once per engine.
  bool initialized_ = false;
};
