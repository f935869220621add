// The engine object: the one object through which every caller outside the
// engine reaches it. Four classes add virtual operations in a fixed order,
// 140 slots in all, which callers and the server address by position:
//   CEngineInterface          slots 0 to 30 (30 is the virtual destructor)
//   CDocumentEngineInterface  slots 31 to 33
//   CExtendedEngineInterface  slots 34 to 137
//   CTranslationEngine        slots 138 and 139, and the bodies of all.
// The bases hold no data. Every slot's signature is written once, in
// engine/TranslationEngineSlots.def, which the four classes expand.
//
// The bodies live in engine/TranslationEngine/, one file per family:
//   SessionOperations.cpp      the engine's life, the session table, names,
//                              directions, the UI language and options
//   TranslationOperations.cpp  session input, markers, known words
//   TranslationOperationsText.cpp  text translation: splitting, sentences,
//                              joining
//   TranslationOperationsGuess.cpp  the language guess
//   DocumentOperations.cpp     document translation and its counts
//   RuleBaseOperations.cpp     rule groups, rule sets and rule keys
//   DebugOperations.cpp        stepping runs of the rule interpreter
//   WordAnalysisOperations.cpp analysis and inflection of words
//   WordClassOperations.cpp    parts of speech, attributes, patterns, forms
//   DictionaryOperations.cpp   the dictionary chain and abbreviations
//   LemmaOperations.cpp        headword and root questions
//   LanguageDefinitionOperations.cpp  the language-definition files
//   StartupOperations.cpp      Initialize, LimitToDirection
// Beside the slots the engine offers a few engine-level operations: plain
// members that no caller addresses by position (GenerateFormFromTables).
// Engine units and engine tests reach the session records and the
// configuration through engine/TranslationEngine/EngineInternals.h; no
// caller outside the engine does.
//
// Almost every operation works on a session (engine/sessions/EngineSession.h):
// the caller opens one, receives its index and passes the index first. A bad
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
#include <memory>

#include "analysis/module/LanguageModuleMaker.h"
#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "base/strings/Tokenizer.h"
#include "base/strings/WideString.h"
#include "documents/file/KnownWords.h"
#include "engine/configuration/LanguageDefinitionList.h"
#include "engine/caches/ResultCaches.h"
#include "engine/configuration/DirectionSettings.h"
#include "engine/translation/TranslationPass.h"
#include "model/EngineContainers.h"
#include "model/EngineRecords.h"
#include "model/elements/TransWord.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/reading/EntryRecord.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/TreePath.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "model/tree/ObjectRef.h"

class CDictionaryTable;
class CEngineCommandLine;
class CEngineConfiguration;
class COptionSelection;
class CEngineSession;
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

#define ENGINE_SLOT(slot, attributes, result, name, parameters) \
  attributes virtual result name parameters = 0;
#include "engine/TranslationEngineSlots.def"
  virtual ~CEngineInterface() = default;  // 30

 protected:
  CEngineInterface() = default;
};

// Slots 31 to 33: document translation.
class CDocumentEngineInterface : public CEngineInterface {
 public:
#define DOCUMENT_SLOT(slot, attributes, result, name, parameters) \
  attributes virtual result name parameters = 0;
#include "engine/TranslationEngineSlots.def"

 protected:
  CDocumentEngineInterface() = default;
};

// Slots 34 to 137. All are pure but slot 40, whose body answers 0.
class CExtendedEngineInterface : public CDocumentEngineInterface {
 public:
#define EXTENDED_SLOT(slot, attributes, result, name, parameters) \
  attributes virtual result name parameters = 0;
#define EXTENDED_SLOT_WITH_BASE_BODY(slot, attributes, result, name, parameters) \
  attributes virtual result name parameters;
#include "engine/TranslationEngineSlots.def"

 protected:
  CExtendedEngineInterface() = default;
};

namespace engine_slot_detail {
// The slot numbers as the list writes them, in its order.
inline constexpr int32_t kListedSlots[] = {
#define ENGINE_SLOT(slot, ...) slot,
#define DOCUMENT_SLOT(slot, ...) slot,
#define EXTENDED_SLOT(slot, ...) slot,
#define EXTENDED_SLOT_WITH_BASE_BODY(slot, ...) slot,
#include "engine/TranslationEngineSlots.def"
};
// 0 to 137 in order, without 30, the destructor between the two lists: a
// line moved or numbered wrongly would give a slot the wrong operation.
constexpr bool ListsEverySlotInOrder() {
  int32_t expected = 0;
  for (const int32_t slot : kListedSlots) {
    if (expected == 30) ++expected;
    if (slot != expected++) return false;
  }
  return expected == 138;
}
}  // namespace engine_slot_detail
static_assert(engine_slot_detail::ListsEverySlotInOrder());

// The engine also answers the document reader's known-word question
// (IMdfKnownWords) with its own IsKnownWord, so documents need not see it.
class CTranslationEngine final : public CExtendedEngineInterface, public IMdfKnownWords {
 public:
  // An engine without configuration, directions or sessions; Initialize
  // makes it a working one. The word analysers of its configuration get
  // their language modules from the maker: those of target generation,
  // unless another is given (null: the base modules, which generate
  // nothing).
  CTranslationEngine();
  explicit CTranslationEngine(LanguageModuleMaker moduleMaker);
  ~CTranslationEngine() override;

  // The process's engine: made on the first call, never destroyed. The
  // caller that made it (the server) initialises it.
  static CTranslationEngine* GetSingleInstance();

  // Slots 0 to 137, in the order and with the comments of the list.
#define ENGINE_SLOT(slot, attributes, result, name, parameters) \
  attributes result name parameters override;
#define DOCUMENT_SLOT(slot, attributes, result, name, parameters) \
  attributes result name parameters override;
#define EXTENDED_SLOT(slot, attributes, result, name, parameters) \
  attributes result name parameters override;
#define EXTENDED_SLOT_WITH_BASE_BODY(slot, attributes, result, name, parameters) \
  attributes result name parameters override;
#include "engine/TranslationEngineSlots.def"

  // Slots 138 and 139.
  // Start-up: the program directory, the switches of engine.cfg, the
  // archives, the pair configuration and the direction list. The text is
  // not used. Runs once per engine.
  virtual void Initialize(const CWideString& unused);                          // 138
  virtual bool SetProtectedTextMarkers(int32_t session, const CWideString& begin,
                                       const CWideString& end);                 // 139

  // Engine-level operations beside the slots: ordinary members, not in the
  // slot table, so no caller can address them by position.

  // Before Initialize: start-up loads only the pair of the direction
  // (Windows LANGIDs, either order), so that a program translating one
  // direction does not pay for opening every other pair's dictionaries,
  // analysers and rule bases. The direction list then holds that pair's
  // two directions at most, and DescribeMissingDirection still says why
  // the pair could not load. Without it every pair loads.
  void LimitToDirection(int32_t sourceLangId, int32_t targetLangId);

  // The form that the session's source-language inflection tables give for
  // form `form` and inflection `inflection` of the language definition
  // (GetFormName, GetInflectionName) of the reading's entry text. A
  // separable prefix the tables hand back apart follows the form after a
  // blank, as in a sentence. It is how a caller shows a form of a language
  // whose module generates no surface forms, where InflectEntry answers an
  // empty text with status 11. The empty text for a bad session, a
  // direction without an analyser or inflector, numbers out of range, a
  // reading without entry text, or a form the tables do not give. Sets no
  // status: the caller has just taken InflectEntry's.
  CWideString GenerateFormFromTables(int32_t session, const CWordInfoHandle& reading,
                                     int32_t form, int32_t inflection);

  // The gender and inflection pattern that a word of the session's source
  // language takes when the user adds it without choosing them, as the
  // dictionary import gives an imported word that no list names (the
  // morphology's GuessedNounGender and GuessedInflectionClass over the
  // ending rules): a noun of a language with genders keeps the gender
  // request it has (1 to 4) or takes the guessed one, a word of another
  // class keeps 0; the pattern is the class byte the workbench stores
  // (255: none). False, with both unchanged, for a bad session, a code no
  // word class has, or a direction without an analyser (status 12).
  bool GuessWordClass(int32_t session, const CWideString& word, uint8_t category,
                      int32_t& genderRequest, uint8_t& pattern);

  // The steps of text translation, each usable on its own.
  // The words and punctuation tokens of an 8-bit text, each with the
  // separator that stood before it (a protected stretch between the
  // session's markers, nothing for plain blanks). A word with a trailing
  // period stays whole only when IsKnownWord says it is an abbreviation;
  // otherwise the period becomes a token of its own with the word's
  // separator. The empty list for a bad session.
  CSharedWordList SplitTextWords(int32_t session, const CRefString& text);
  // The output words joined into 8-bit text: blanks by the spacing tables,
  // unfound words (by the word map) between the two markers, each word's
  // separator before it when `withSeparators` is set.
  static CRefString JoinTranslatedWords(const CSharedWordList& output,
                                        const CSentenceContextRef& wordMap,
                                        const CRefString& beginMarker,
                                        const CRefString& endMarker, bool withSeparators);
  // The source LANGID whose dictionaries know clearly more of up to eight
  // sampled words of the text than any other; 0 when none leads. With `a`
  // and `b` both non-zero only those two languages compete.
  int32_t GuessTextLanguage(const CWideString& text, int32_t a, int32_t b);

  // Start-up diagnosis, for a caller that found a direction missing.
  // Why the direction (Windows LANGIDs) cannot be served, in one line that
  // says what is wrong and where: the same language on both sides, an
  // installation directory that does not exist or holds no text table, a
  // dictionary directory that does not exist or holds no main dictionary,
  // or the file the direction's pair found missing or unusable. Empty when
  // the direction can be served.
  CRefString DescribeMissingDirection(int32_t sourceLangId, int32_t targetLangId);
  // The directory the engine looks for dictionaries in (switch Q of
  // engine.cfg, else the program directory), ending in a separator; empty
  // before Initialize.
  CRefString GetDictionaryDirectory() const;

  // The number of records in the session table, open or closed.
  int32_t GetSessionCount() const { return static_cast<int32_t>(sessionCount_); }

 private:
  friend class CEngineInternals;

  // The session record of a valid index; null for a bad one. Reached from
  // outside the engine object only through CEngineInternals.
  CEngineSession* GetSession(int32_t session);

  // -- StartupOperations.cpp --
  // Makes and configures the command line; true when it reports no failure.
  bool ParseCommandLine();
  // Builds the configuration and the direction list; true on success.
  bool LoadConfiguration();

  // -- SessionOperations.cpp --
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

  // -- RuleBaseOperations.cpp --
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

  // -- DebugOperations.cpp --
  // Status rule of the debug runs: a failure pending in the run's handle,
  // else in its interpreter, is cleared and becomes status 11.
  static void TakeDebugStatus(CEngineSession& session);

  // -- TranslationOperations.cpp --
  // Runs the session's input through the direction's driver; status 11
  // when the driver fails or the direction has none.
  void RunSessionInput(CEngineSession& session, SProgressCallback progress);
  // -- TranslationOperationsText.cpp --
  // One sentence of a text through the direction's driver, without a
  // progress callback; the driver's status is taken. False when the pass
  // failed or could not run (no driver, chain or rule base).
  [[nodiscard]] static bool RunTextSentence(CEngineSession& session, CSharedWordList& input,
                                            CSharedWordList& output,
                                            CSentenceContextRef& wordMap);

  // -- DocumentOperations.cpp --
  // The document steps by state; each answers the step's result.
  int32_t ImportDocumentStep(int32_t session, CEngineSession& record);
  int32_t TranslateDocumentRecord(int32_t session, CEngineSession& record);
  int32_t ExportDocumentStep(int32_t session, CEngineSession& record);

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

  // 1. The session table: records, capacity, count. The records are
  // created together and replaced together when the table grows.
  std::unique_ptr<CEngineSession[]> sessions_;
  uint32_t sessionCapacity_ = 0;
  uint32_t sessionCount_ = 0;
  // 2. The direction list, filled once at start-up.
  CDirectionList directions_;
  // 3, 4. The command line and the configuration, made by start-up and
  // owned for the engine's life; the configuration is built over the
  // command line, so the destructor ends it first.
  std::unique_ptr<CEngineCommandLine> commandLine_;
  std::unique_ptr<CEngineConfiguration> configuration_;
  // 5. The settings every new session starts with (direction 0).
  CDirectionSettings currentDirection_;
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
  // The one pair start-up loads (language ids); 0 for both: every pair.
  SLanguagePair onlyPair_{0, 0};
  // What makes the analysers' language modules, handed to the
  // configuration at start-up.
  LanguageModuleMaker moduleMaker_;
};
