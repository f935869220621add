// CSourceWordAnalyser: the word analyser of one translation direction. The
// pair configuration makes one per direction: its language is the source
// language, its other language the target language, its host the
// direction's dictionary chain and its provider the pair configuration.
// Every source word passes through it: the engine's dictionary requests,
// the source nodes of a sentence and the rule interpreter's inflection
// calls.
//
// Its central operation LookUp is a cached dictionary and morphology
// look-up of a word: the exact headword and the inflected forms the
// module's inflector recognises, clitic pronouns split off a verb, English
// variant spellings, then compound splitting at a split position that moves
// back from the end of the word; the readings that fit the word's case and
// accents are kept. The readings land in the analyser's current word, which
// callers read right after the look-up.
//
// The operations are grouped by the file that implements them:
//   WordAnalyser.cpp          construction, LookUp and its cache, AnalyseWord,
//                             forwarding to the language module
//   DictionaryLookUp.cpp      exact, prefix and inflected look-ups, reference
//                             readings, DictionaryAnalysis
//   CompoundSplitting.cpp     SplitAtPosition and its helpers
//   CliticSplitting.cpp       TrySplitClitics / SplitClitics
//   ContractionSplitting.cpp  SplitContractions (pure rules: ContractionRules.h)
//   ReadingSelection.cpp      SelectReadingsByCase (pure: ReadingSelection.h)
//   TransAlternatives.cpp     MakeTransWord(s)
//   TokenAnalysis.cpp         AnalyseToken (its cache: TokenCache.h)
//   ProperNames.cpp           AnalyseSentenceToken: names read as names
//   KnownWords.cpp            IsDictionaryWord, Find{Next,Previous,Nearest}Word
//   TargetLookUp.cpp          LookUpTargetWord
//   EntryWordForms.cpp        the word forms of stored and edited entries
//
// Status: 0 fine, else the first failure taken over (a dictionary's TBL
// status, 3000 when memory ran out); once set, look-ups answer false after
// a cache miss and analyses give empty results. The engine's holder clears
// it before each request. One thread: the current word, the split position
// and the clitic category are working state of one analysis at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "analysis/analyser/AnalysisServices.h"
#include "analysis/analyser/TokenCache.h"
#include "analysis/module/LanguageModule.h"
#include "base/strings/LangString.h"
#include "base/containers/LruObjectCache.h"
#include "base/strings/RefString.h"
#include "model/EngineContainers.h"
#include "model/elements/TransWord.h"
#include "model/reading/EntryContainers.h"
#include "model/reading/EntryRecord.h"
#include "model/words/WordHandle.h"
#include "morphology/EndingRules.h"

class CDictionaryTable;
class CLanguageTableProvider;

// Looked-up words under (word, flag a, flag b), at most `capacity`, the
// least recently used forgotten first; a larger `grownCapacity` is taken
// once, when a new word would first push one out. Each entry is what one
// look-up left: the word, the clitic category and whether it was found,
// so that a hit answers exactly as the look-up would. An entry shares the
// body of the word stored, and a hit hands that body out again:
// copy-on-write keeps every ordinary change of either word to itself, and
// a holder that means to change a word in place gives it its own body
// first (SharedWords.h), as the analyser's own code does. The slots are
// made at the first store: a process makes the analysers of every
// installed direction and translates with one or two of them. Status:
// 3000 once the cache could not be made (the look-up then simply goes
// uncached).
class CWordCache {
 public:
  static constexpr uint32_t kCapacity = 200;

  explicit CWordCache(uint32_t capacity = kCapacity, uint32_t grownCapacity = 0)
      : capacity_(capacity), grownCapacity_(grownCapacity) {}
  CWordCache(const CWordCache&) = delete;
  CWordCache& operator=(const CWordCache&) = delete;

  // The key: the word as written, then "1" for a zero flag and "0" for any
  // other, for each flag.
  static CRefString MakeKey(const CRefString& word, uint8_t flagA, uint8_t flagB);
  // On a hit of a successful look-up the handle shares the cached word
  // (with its status).
  [[nodiscard]] bool Find(const CRefString& word, uint8_t flagA, uint8_t flagB,
                          CResolvedWordHandle& handle);
  bool Insert(const CRefString& word, uint8_t flagA, uint8_t flagB,
              const CResolvedWordHandle& handle);
  // The same with what else a look-up leaves: the clitic category, and
  // whether it found the word (a failed look-up is cached as well; its hit
  // gives the word as the failed look-up left it and found false).
  [[nodiscard]] bool Find(const CRefString& word, uint8_t flagA, uint8_t flagB,
                          CResolvedWordHandle& handle, uint8_t& cliticCategory, bool& found);
  bool Insert(const CRefString& word, uint8_t flagA, uint8_t flagB,
              const CResolvedWordHandle& handle, uint8_t cliticCategory, bool found);
  // The same under a key of the caller's, MakeKey's for a look-up (an
  // empty key, which MakeKey gives only when memory ran out, is never
  // found nor stored).
  [[nodiscard]] bool FindKey(const CRefString& key, CResolvedWordHandle& handle,
                             uint8_t& cliticCategory, bool& found);
  bool InsertKey(const CRefString& key, const CResolvedWordHandle& handle, uint8_t cliticCategory,
                 bool found);
  void Clear() {
    if (cache_ != nullptr) cache_->Clear();
  }
  int32_t GetStatus() const { return status_; }
  uint32_t GetCount() const { return cache_ != nullptr ? cache_->GetSlotsInUse() : 0; }

 private:
  // The slots, made when missing; null when they cannot be had.
  CLruObjectCache* Slots();

  uint32_t capacity_;
  uint32_t grownCapacity_;
  int32_t status_ = 0;
  std::unique_ptr<CLruObjectCache> cache_;
};

// The forms the analysis of a folded text found (the exact headword and
// the inflected forms the module recognises), at most `capacity` texts,
// the least recently used forgotten first. The analysis sees nothing of a
// token but that text, so the other spellings and flags of a token that
// folds to it ("The", "the"), and the hosts and parts of other words, take
// the kept forms instead of analysing them again. A look-up's own word
// does not take forms that same look-up (its word-cache key) kept: the
// word cache answers it while it keeps the word, and once it has
// forgotten the word the look-up is analysed afresh, as any forgotten one
// is. Words are shared as in the word cache. A larger `grownCapacity` is
// taken once, when a new text would first push one out. The slots are
// made at the first store, as the word cache's are.
class CFormsCache {
 public:
  explicit CFormsCache(uint32_t capacity, uint32_t grownCapacity = 0)
      : capacity_(capacity), grownCapacity_(grownCapacity) {}
  CFormsCache(const CFormsCache&) = delete;
  CFormsCache& operator=(const CFormsCache&) = delete;

  // On a hit the word shares the kept one and `found` is what its
  // analysis answered. Forms kept under the same non-empty look-up key
  // (the word-cache key of the look-up whose word was analysed) are no hit.
  [[nodiscard]] bool Find(const CRefString& text, const CRefString& lookUpKey,
                          CResolvedWordHandle& word, bool& found);
  // False when memory ran out or the text is empty.
  bool Insert(const CRefString& text, const CRefString& lookUpKey,
              const CResolvedWordHandle& word, bool found);
  void Clear() {
    if (cache_ != nullptr) cache_->Clear();
  }
  uint32_t GetCount() const { return cache_ != nullptr ? cache_->GetSlotsInUse() : 0; }

 private:
  // The slots, made when missing; null when they cannot be had (the
  // texts then simply go unkept).
  CLruObjectCache* Slots();

  uint32_t capacity_;
  uint32_t grownCapacity_;
  bool failed_ = false;
  std::unique_ptr<CLruObjectCache> cache_;
};

class CSourceWordAnalyser final : public CWordAnalyserServices {
 public:
  // Makes the module of the language with the maker (null: the base
  // module, which generates nothing; its failure moves into the status and
  // the analyser is still made), binds the module's inflector, and gives
  // the current word a fresh resolved body of the two languages.
  CSourceWordAnalyser(CLanguageTableProvider* provider, int32_t language, int32_t otherLanguage,
                      CDictionaryTable* host, LanguageModuleMaker moduleMaker = nullptr);
  ~CSourceWordAnalyser() override;

  // The factory the pair configuration uses (count 0; the reference made
  // over it takes it to 1); null when memory runs out.
  static CWordAnalyserServices* Make(CLanguageTableProvider* provider, int32_t language,
                                     int32_t otherLanguage, CDictionaryTable* host,
                                     LanguageModuleMaker moduleMaker);

  // ---- Look-up, cache and single-word analysis -------------------------
  bool LookUp(const CRefString& word, uint8_t flag, uint8_t requiredCategory) override;
  CTransWord AnalyseWord(const CRefString& word, uint8_t flag,
                         CAttributeRecordListRef* records) override;
  CTransWordArray AnalyseToken(const CRefString& word, uint8_t flag,
                               CAttributeRecordListRef* records) override;
  // AnalyseToken's words, with a capitalised word that the language's name
  // list knows read as that name (ProperNames.cpp).
  CTransWordArray AnalyseSentenceToken(const CRefString& word, uint8_t flag,
                                       CAttributeRecordListRef* records) override;
  // Not kept in the token cache: the sentence asks it only where a
  // neighbour may choose the whole word.
  CTransWordArray AnalyseUnsplitToken(const CRefString& word, uint8_t flag) override;
  uint32_t AnalysePhrase(const CRefStringArray& words, uint8_t flag,
                         CAttributeRecordListRef* records) override;
  // Told from the words' characters and the dictionaries' first words of
  // multi-word headwords.
  bool MayBeginPhrase(const CRefString& first, const CRefString& second) override;
  // Both clear the status and lend the node to the module. A module that
  // generates no surface forms is not asked: the node stays as it was and
  // the status becomes kStatusCannotInflect (0 for an empty node).
  void InflectWord(const CObjectRef& node, const CObjectRef& context,
                   CWordAnalyserRef* other) override;
  void InflectVerb(const CObjectRef& node, const CObjectRef& context,
                   CWordAnalyserRef* other) override;
  void ClearWordCache() override {
    cache_.Clear();
    formsCache_.Clear();
    targetCache_.Clear();
    tokenCache_.Clear();
    partCache_.Clear();
  }

  // What the word cache grows to. It keeps the look-ups of the tokens
  // analysed, of the parts of contractions and of split-off clitics: a few
  // hundred serve one sentence. Running text meets the same elided
  // articles, particles and pronouns again and again, each a look-up of
  // its own between those of thousands of distinct tokens, and a word
  // pushed out costs a whole analysis; so the cache grows once, as the
  // token cache does, the first time it would push one out.
  static constexpr uint32_t kWordCacheGrownCapacity = CTokenCache::kGrownCapacity;

  // The word whose readings the last look-up produced.
  CResolvedWordHandle& GetCurrentWord() { return currentWord_; }
  const CResolvedWordHandle& GetCurrentWord() const { return currentWord_; }
  CLanguageModule* GetModule() const { return module_.Get(); }
  const CInflectorBinding& GetInflectorBinding() const { return inflector_; }
  CLanguageTableProvider* GetProvider() const { return provider_; }
  uint32_t GetSplitPosition() const { return splitPosition_; }
  void SetSplitPosition(uint32_t position) { splitPosition_ = position; }
  uint8_t GetCliticCategory() const { return cliticCategory_; }
  const CWordCache& GetCache() const { return cache_; }
  const CFormsCache& GetFormsCache() const { return formsCache_; }
  const CTokenCache& GetTokenCache() const { return tokenCache_; }
  const CTokenCache& GetPartCache() const { return partCache_; }

  // ---- Dictionary look-up of a word -------------------------------------
  // Exact headword of a folded, upper-cased text: the handle becomes a
  // resolved word of its readings with guessed noun genders.
  bool MakeWordHandle(const CLangString& text, CWordHandle& handle);
  // The services' form: a resolved word handle and a plain text.
  void MakeWordHandle(const CRefString& foldedText, CResolvedWordHandle& word) override;
  // Longest headword that begins the text, with its length.
  bool MakeWordHandleFromPrefix(const CLangString& text, uint8_t& length, CWordHandle& handle);
  bool ContainsHeadword(const CLangString& text);
  // Exact headword and inflection analysis, shared through the forms
  // cache.
  bool LookUpWordForms(const CLangString& word, CWordHandle& handle);
  bool LookUpLongestPrefix(const CLangString& text, uint8_t& length, CWordHandle& handle);
  // Replaces "@HEADWORD[,FORM]" readings by the readings they stand for.
  bool ResolveReferenceReadings(CWordHandle& handle);
  // The first attempt of LookUp; may replace the word by a clitic host.
  bool DictionaryAnalysis(CLangString& word, CWordHandle& handle);
  bool HasContentReading(const CWordHandle& handle, bool whole, bool prefix) const;

  // ---- Reading selection, compounds, clitics, contractions -------------
  // Keeps, per reading group, the readings whose case and accents fit the
  // word best; true when a reading remains.
  bool SelectReadingsByCase(uint8_t flag, const CLangString& word, CWordHandle& handle);
  // Cuts the word into known parts at the current split position.
  bool SplitAtPosition(const CLangString& word, CWordHandle& handle);
  // What every split position of one word shares: the word folded to
  // capitals, and whether the splitter takes the word at all (in German
  // any word, elsewhere one with a hyphen; never an empty word, one with a
  // blank or one ending in '*'), which no position changes.
  struct SSplitWord {
    CRefString folded;
    bool splittable = false;
  };
  SSplitWord PrepareSplit(const CLangString& word) const;
  // The same with the word prepared once for all its positions.
  // REQUIRES: prepared is PrepareSplit(word).
  bool SplitAtPosition(const CLangString& word, const SSplitWord& prepared, CWordHandle& handle);
  // Clitic pronouns (and German diminutives) split off the word: the word
  // becomes the host, the clitic the cut-off part.
  bool TrySplitClitics(CLangString& word, CLangString& clitic, CWordHandle& handle);
  bool SplitClitics(CWordHandle& handle, CLangString& word, CLangString& clitic);
  // A Spanish word the dictionary reads only as verb forms that is also an
  // infinitive with clitics ("verte": ver + te, not a form of verter) is
  // split as TrySplitClitics does; otherwise the handle keeps the word's
  // own readings. REQUIRES: folded is the word folded to upper case, the
  // handle holds its readings.
  bool TrySplitInfinitiveClitics(const CLangString& folded, CLangString& word,
                                 CLangString& clitic, CWordHandle& handle);
  // Splits a contracted word of the analyser's language into up to three
  // parts with part-of-speech hints.
  bool SplitContractions(CRefString word, CRefString& first, CRefString& second,
                         CRefString& third, uint8_t& hint1, uint8_t& hint2, uint8_t& hint3) const;

  // ---- Translation alternatives and token analysis ---------------------
  CTransWord MakeTransWord(CAttributeRecordListRef* records);
  CTransWordArray MakeTransWords(const CRefString& word, uint8_t flag,
                                 CAttributeRecordListRef* records);

  // ---- Known, nearest and target words ---------------------------------
  bool IsDictionaryWord(const CRefString& word);
  CRefString FindNextWord(const CRefString& word);
  CRefString FindPreviousWord(const CRefString& word);
  CRefString FindNearestWord(const CRefString& word);
  bool LookUpTargetWord(const CRefString& text, CWordHandle& handle, bool formMode);

  // ---- Word forms of stored and edited entries --------------------------
  void CollectWordForms(const CWordHandle& word, CCodedTextArray& forms) override;
  int32_t ListWordForms(int32_t dictionary, const CRefString& headword,
                        const CDictionaryEntry& entry);
  int32_t RequestWordForms(int32_t dictionary, const CRefString& headword,
                           const CDictionaryEntry& entry) override;
  int32_t ListWordFormsOfReading(int32_t dictionary, const CRefString& headword,
                                 const CDictionaryEntry& entry) override;
  // The forms of the entry's readings; the entry is read, never changed (a
  // reading marked "not inflected" keeps its mark and adds no forms).
  void CollectEntryWordForms(const CDictionaryEntry& entry, CCodedTextPairArray& records);

  // ---- The module's tables (engine services) ---------------------------
  CInflectorRef GetInflectorRef() const override;
  uint8_t MatchEndingRuleTable(const CRefString& word, uint8_t category,
                               const CAttributeSet& attributes) const override;
  int32_t MatchMorphologyRules(const CRefString& word, uint8_t category,
                               const CAttributeSet& attributes,
                               CStringBytePairArray& matches) const override;
  CRefString FindMorphologyRecord(uint8_t rule, uint8_t category) const override;
  bool SplitCompound(CRefString& text, CResolvedWordHandle& word, uint8_t nonHeadword) override;
  uint8_t MatchEndingRules(const CRefString& text, uint8_t category,
                           int32_t genderRequest) override;

 private:
  // Moves a non-zero status of the handle into the analyser's (when the
  // analyser's is still 0) and clears the handle's.
  void TakeHandleStatus(CWordHandle& handle);
  // The dictionary chain's status moves into the analyser's.
  void TakeHostStatus();

  // Helpers of the files above; each file declares its own here.
  // -- WordAnalyser.cpp --
  // Steps 2 to 7 of LookUp after a cache miss: the dictionary analysis,
  // then the split positions; true when the current word holds readings.
  bool AnalyseLookUpWord(const CRefString& word, uint8_t flag);
  // An Italian word cut short before the next ("maggior", "signor",
  // "qual", "tener") read as the whole word, with -e, else -o, restored;
  // false when neither is known.
  bool AnalyseTruncatedWord(const CRefString& word, uint8_t flag);
  // A German participle of a separable verb ("angefangen", "herausgefunden")
  // whose dictionary does not mark the verb separable: the part behind the
  // prefix read as a participle ("gefangen" of "fangen"), the prefix joined
  // to its verb ("anfangen") and the word recognised as that verb's form.
  // False, the current word without readings, when no such verb is known.
  bool AnalyseSeparableParticiple(const CRefString& word, uint8_t flag);
  // One prefix of the above: true when the current word holds the joined
  // verb's readings.
  bool AnalyseParticipleBehind(const CRefString& word, const CRefString& prefix);
  // Keeps the current word's readings whose entry is the lemma; false when
  // none is left.
  bool KeepReadingsOf(const CRefString& lemma);
  // Whether the current word answers a look-up that asks for the part of
  // speech (0: any; phrase readings count as 11).
  bool AnswerFound(uint8_t requiredCategory) const;
  // Where the split positions start: the folded word's length, kept
  // within the word as written.
  uint32_t FirstSplitPosition(const CRefString& word) const;
  // Clears the token's capital tests that the current word's first
  // non-phrase headword contradicts.
  void ApplyHeadwordCase(bool& capitalInitial, bool& allCapitals) const;
  // Empties the current word for the next look-up. A body the word still
  // shares with a cache entry is exchanged for a new empty one of the same
  // languages instead of being copied only to be emptied.
  void ClearCurrentWord();
  // -- DictionaryLookUp.cpp --
  // The look-up word a dictionary fills: a plain word of the handle's
  // languages (the analyser's when the handle has none).
  CAnalysisWordHandle NewLookUpWord(const CWordHandle& handle) const;
  // The handle becomes a resolved word of the found readings (a handle of
  // another class takes them one by one) with the text as analysis text
  // and guessed noun genders; false when its status failed.
  bool AdoptLookUpResult(CWordHandle& handle, const CWordHandle& found, const CRefString& text);
  // Reading `index` is a reference: it is replaced by the referenced
  // readings (`inserted` of them) or marked removed; false on a failure.
  bool ResolveReferenceAt(CWordHandle& handle, uint8_t index, uint8_t& inserted);
  bool SpliceReferencedReadings(CWordHandle& handle, uint8_t index, const CWordHandle& target,
                                const CRefString& referenceKey, uint8_t& inserted);
  // The English variant spellings of a folded word's ending, one by one.
  bool LookUpEnglishVariant(const CRefString& folded, CWordHandle& handle);
  // A German word written with the old "ß" for today's "ss" that nothing
  // else found, analysed as today's spelling.
  bool AnalyseNewGermanSpelling(const CRefString& word, uint8_t flag);
  // The steps after the selection by spelling that settle which readings
  // of the current word stay, and in which order; false on a failure.
  bool SettleDictionaryReadings(const CRefString& text);
  // A failure the inflector met moves into the analyser's status.
  void TakeInflectorStatus();
  // Status 3000 unless one is pending; false.
  bool FailOutOfMemory();
  // LookUpWordForms without the kept results.
  bool AnalyseWordForms(const CLangString& word, CWordHandle& handle);
  // Whether an analysis of the word's forms into the handle may take kept
  // forms, and keep its own.
  bool StartsAsKeptForms(const CLangString& word, const CResolvedWordHandle& handle) const;
  // -- CompoundSplitting.cpp --
  // One SplitAtPosition call: its working texts and part handles. A word
  // whose parts cannot be described in the byte-sized group records is
  // refused with status 3050.
  class CCompoundSplitter;
  // -- CliticSplitting.cpp --
  // -- TransAlternatives.cpp / TokenAnalysis.cpp --
  // The direction flag of (language, other language): on, the readings of
  // a look-up become words through MakeTransWords, off through
  // MakeTransWord.
  bool UsesWordListBuilder() const;
  // The words of the current word by the direction's builder: all of
  // MakeTransWords, or MakeTransWord as a list of one.
  CTransWordArray BuildWords(const CRefString& text, uint8_t flag,
                             CAttributeRecordListRef* records);
  // AnalyseToken after a miss of the token cache.
  CTransWordArray AnalyseTokenAfresh(const CRefString& word, uint8_t flag,
                                     CAttributeRecordListRef* records);
  // The working state of one AnalyseToken call.
  friend class CTokenAnalysis;
  // -- ProperNames.cpp --
  // Whether the dictionary readings of the name give way to the name: the
  // dictionaries know it only in lower case ("tom", "bill"), not as a
  // capitalised headword ("English", "March"). False after a failure.
  bool NameGoesFirst(const CRefString& name, uint8_t flag);
  // -- PhraseLookUp.cpp --
  // How many of the list's first words the longest multi-word headword
  // takes (0: none of two words or more), by the chain's prefix search.
  uint32_t LookUpPhraseLength(const CRefStringArray& words);
  // The dictionary key of a word of an expression. The runs of words a
  // sentence asks about overlap, so the keys of the last words asked are
  // kept (with the words, so that their texts stay as they were) and a word
  // met again in the same string is not folded again.
  CRefString PhraseWordKey(const CRefString& word);
  // Whether the host may hold a headword of two words or more that begins
  // the key: one of its beginnings that ends a word (`ends`, the first
  // `count`) is a key of the host. False means certainly not.
  bool MayBeginPhrase(CDictionaryTable& host, const CRefString& key, const uint32_t* ends,
                      uint32_t count);
  // What a word of an expression reads as on its own.
  struct SPhraseWordReadings {
    // A definite article, a possessive or a demonstrative.
    bool definiteDeterminer = false;
    bool determiner = false;  // an article, possessive or demonstrative
    bool verbFirst = false;   // its first reading is a verb
  };
  SPhraseWordReadings ReadPhraseWord(const CRefString& word);
  // The same of a sentence token, read through its contraction parts: the
  // first part for the start of an expression, the last for its end.
  SPhraseWordReadings ReadPhraseToken(const CRefString& token, bool first);
  // Whether the sentence's grammar cuts across the expression of the first
  // `count` words, whose translation has the part of speech;
  // `opensSentence`: the words begin the sentence.
  bool IsPhraseAcrossGrammar(const CRefStringArray& words, uint32_t count, uint8_t category,
                             bool opensSentence);
  // -- KnownWords.cpp / TargetLookUp.cpp / EntryWordForms.cpp --
  // The dictionary key of a text: folded to plain letters, upper-cased.
  CRefString MakeKey(const CRefString& word) const;
  // Takes the chain's status; true when the analyser's status is now set.
  bool HostFailed();
  // The readings of the key into a fresh entry word; false on a failure.
  bool FindHeadwordEntry(const CRefString& key, CEntryWordHandle& entry);
  // Appends the generated forms, equal to the key once folded, of the
  // headwords the form index lists under the key; false on a failure.
  bool CollectIndexedForms(const CRefString& key, CRefStringArray& forms);
  // Appends the words under a key: the entry texts of a headword key, or
  // the generated forms of a form-index key; false on a failure.
  bool CollectKeyTexts(const CRefString& key, bool headwordKey, CRefStringArray& texts);
  // The nearest known word after (before) the word in dictionary order.
  CRefString FindNeighbourWord(const CRefString& word, bool next);
  // The (form, headword) records of the word's readings, each once.
  void CollectWordFormPairs(const CWordHandle& word, CCodedTextPairArray& records);
  // ListWordForms and ListWordFormsOfReading: the entry and both form lists
  // go to the chain's first or second store operation.
  int32_t StoreWordForms(int32_t dictionary, const CRefString& headword,
                         const CDictionaryEntry& entry, bool ofReading);

  CResolvedWordHandle currentWord_;
  // An empty word of the analyser's languages, the pattern of every fresh
  // current word.
  CAnalysisWordHandle emptyWord_;
  CLanguageModuleRef module_;
  CInflectorBinding inflector_;
  uint8_t cliticCategory_ = 0;
  CLanguageTableProvider* provider_;
  CWordCache cache_{CWordCache::kCapacity, kWordCacheGrownCapacity};
  // The forms of the folded texts of look-ups; cleared with the word
  // cache. As many as the token cache keeps tokens, so that a text met
  // again in another spelling still finds its forms; they grow with the
  // token cache. (Compound splitting keeps the forms of every part it
  // tries, so a German text fills them faster than its tokens do.)
  static constexpr uint32_t kFormsCacheCapacity = CTokenCache::kCapacity;
  static constexpr uint32_t kFormsCacheGrownCapacity = CTokenCache::kGrownCapacity;
  CFormsCache formsCache_{kFormsCacheCapacity, kFormsCacheGrownCapacity};
  // The word-cache key of the look-up under way, until the analysis of
  // its word's forms takes it.
  CRefString lookUpKey_;
  // The target words of translations, looked up as headwords again and
  // again while sentences are translated; cleared with the word cache.
  static constexpr uint32_t kTargetCacheCapacity = 2000;
  CWordCache targetCache_{kTargetCacheCapacity};
  // Whole tokens with their words; cleared with the word cache.
  CTokenCache tokenCache_;
  // The words of the parts of contracted tokens, marked as the token's
  // capitals mark them: running text splits the same elided articles,
  // particles and pronouns off token after token ("l'", "d'", "qu'").
  // Under the part's text with its place, hint and the token's capitals;
  // cleared with the word cache.
  static constexpr uint32_t kPartCacheCapacity = 64;
  static constexpr uint32_t kPartCacheGrownCapacity = 512;
  CTokenCache partCache_{kPartCacheCapacity, kPartCacheGrownCapacity};
  uint32_t splitPosition_ = 0;
  // PhraseWordKey's words and their keys, replaced in turn.
  static constexpr uint32_t kPhraseKeyMemo = 16;
  CRefString phraseKeyWords_[kPhraseKeyMemo];
  CRefString phraseKeys_[kPhraseKeyMemo];
  uint32_t phraseKeyNext_ = 0;
};
