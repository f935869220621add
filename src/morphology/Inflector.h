// CInflector: the inflection engine of one language. It holds the
// language's inflection tables (read from its .VER file through the
// language-table provider), generates an inflected form of a dictionary
// word (FormGeneration.cpp) and recognises a surface word as forms of
// dictionary entries (FormRecognition.cpp). The per-language engines derive
// from it (LanguageInflectors.h) and override some of its fourteen virtual
// operations; callers hold an engine through the counted CInflectorRef.
//
// Tables in memory (InflectionTables.h): the header and the class base,
// group, row and ending-rule blocks stay as read; the stem patterns and
// ending sources are turned once, at load time, into ready texts (their
// packed form and the string pool are freed). The converted tables never
// change, so a provider may hand one language's tables to every engine of
// that language (the pair configuration does, for all its directions). Every read of a table is bounded: an index or
// number outside its table reads as "none" (0xFFFF, or a group without a
// row), so damaged tables give no form rather than a read past a block.
// Recognition's ending records are also filed at load time by the text a
// word must end with for each to apply (the ending index), so that a word
// tries only the records that can give it a candidate, still in record
// order. Which two-part records those are is what the base
// MatchEndingEntry requires; an engine that answers that test otherwise
// overrides AnalyseInflectedWord too (the German engine does).
//
// Classes: a reading's inflection class is its mark byte (0 and 255: not
// inflected); the global class number is the class plus its part of
// speech's class base. Only SelectClass changes the selected class, and
// every operation that needs one selects it first, so an engine is
// stateful: one caller at a time (one thread).
//
// Status: 0 fine; 3 when the tables could not be loaded or hold no class 1
// of part of speech 0; 3000 when memory ran out converting the tables or
// during recognition. An engine with status 3 still works, with empty
// tables: generation gives no form and recognition no reading. Nothing is
// thrown. Engines share their tables through counted handles and cannot be
// copied.
#pragma once

#include <cstdint>
#include <memory>

#include "base/core/AllocationFailure.h"
#include "base/containers/CountedHandle.h"
#include "base/containers/Arrays.h"
#include "base/strings/LangString.h"
#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "model/reading/EntryContainers.h"
#include "model/reading/ReadingHandles.h"
#include "model/sentence/SharedWordList.h"
#include "model/words/WordHandle.h"
#include "morphology/InflectionTableImage.h"
#include "morphology/FormCounts.h"
#include "morphology/InflectionTables.h"

class CDictionaryTable;
class CFormBuffer;
class CInflectorBinding;
class CLanguageTableProvider;

enum : int32_t {
  kInflectorTablesFailed = 3,  // tables missing, refused, or without class 1 of part of speech 0
};

// Recognition passes positions as unsigned 16-bit values; this one is "none".
constexpr uint16_t kNoPosition = 0xFFFF;

// Where the row chain of one form ends (SearchEnding).
enum class EEndingSearch : uint8_t {
  kNoRow,      // the group (or a referenced group) has no row: no form, word kept
  kNoForms,    // the group has no forms: the form is empty
  kUnchanged,  // the chain ends without an ending: the form is the word itself
  kFound,      // an ending was reached
};

struct SEndingSearch {
  EEndingSearch outcome = EEndingSearch::kNoRow;
  int32_t row = 0;      // the final row (1-based)
  uint8_t form = 0;     // the form number a reference may have changed
  uint16_t ending = 0;  // kFound: the 1-based ending number
};

// A SearchEnding answer kept for a class; known once walked.
struct SKeptSearch {
  SEndingSearch search;
  bool known = false;
};

class CInflector : public CCountedBody {
 public:
  // Loads the tables through the provider, then selects class 1 of part of
  // speech 0 as a check of them (status 3 when either fails).
  CInflector(CLanguageTableProvider* provider, CDictionaryTable* host, int32_t language);
  // Deleted through CInflectorRef, so virtual.
  virtual ~CInflector();
  CInflector(const CInflector&) = delete;
  CInflector& operator=(const CInflector&) = delete;

  // The fourteen virtual operations, in their order.
  // Applies one (stem token, ending token) pair to the form built so far.
  // An engine that overrides it says so (KeepOwnPatternStep).
  virtual CLangString ApplyEndingPattern(const CLangString& form, const CLangString& stemToken,
                                         const CLangString& endingToken);
  // The base ApplyEndingPattern (never an override) on a form in a
  // buffer, the ending token given as bytes; false when the form would
  // pass the buffer's room (the form is left unchanged then).
  [[nodiscard]] static bool ApplyPatternInBuffer(CFormBuffer& form, const CRefString& stemToken,
                                                 const char* ending, uint32_t endingLength);
  // An ending token that begins with a grave accent; the base does nothing.
  virtual void AdjustStem(CLangString& form, CLangString& stemToken, CLangString& endingToken);
  // Replaces `word` by form (group, form) of the reading; ok tells whether
  // the form exists. The prefix is handed back apart: each caller places it
  // (the base always leaves it empty).
  virtual void GenerateForm(CRefString& word, const CWordInfoHandle& reading, uint8_t group,
                            uint8_t form, bool& ok, CRefString& prefix);
  // Where the record's key stands in the word; kNoPosition when it does
  // not occur. With `firstPart` the key is the record's first part.
  virtual uint16_t FindEnding(const CEndingRecord& record, const CLangString& word, bool firstPart);
  // Where the key (with the record's brace alternatives, if any) stands in
  // the text, from the prefix skip on; kNoPosition when nowhere.
  uint16_t FindKeyIn(const CEndingRecord& record, const CRefString& key,
                     const CRefString& text) const;
  // FindKeyIn, or a language's own reading of a key (the German umlaut).
  virtual uint16_t FindKey(const CEndingRecord& record, const CRefString& key,
                           const CRefString& text) {
    return FindKeyIn(record, key, text);
  }
  // Where a recognition ending stands in the text, by the stem's last mark:
  // '!' the whole word, '$' at the end (a '*' ending: after the word),
  // otherwise wherever FindKey finds it; -1 when nowhere. The mark comes
  // off the stem and a '*' ending becomes empty.
  int32_t PlaceEnding(const CEndingRecord& record, const CRefString& text, CRefString& stem,
                      CRefString& ending);
  // Undoes a two-part ending on the word in place.
  virtual bool MatchAlternatives(CLangString& word, const CLangString& stemText,
                                 const CEndingRecord& record);
  // The first part of a two-part ending, found at `place`, gives way to the
  // stem's first alternative. A language whose endings can stand for a
  // sound change rather than letters (the German umlaut) undoes it here.
  virtual void UndoFirstEndingPart(CRefString& text, uint16_t place, const CRefString& ending,
                                   const CRefString& stem);
  // Whether the record (number 1-based) can apply to the word. The base
  // ending-table path asks it only for records the ending index finds.
  virtual bool MatchEndingEntry(int32_t number, const CLangString& word,
                                const CEndingRecord& record);
  // Reading `reading` (-1: every reading) gets its class's feature
  // vector; a reading whose class cannot be selected is excluded. True.
  virtual bool AssignClassFeatures(CWordHandle& word, int32_t reading);
  // Derived readings after recognition; the base adds nothing. True.
  virtual bool AddDerivedEntries(CLangString& word, CWordHandle& result, bool& ok);
  // The language's form counts; the base answers 0.
  virtual uint8_t GetFormGroupCount(uint8_t partOfSpeech) const;
  virtual uint8_t GetFormCount(uint8_t partOfSpeech, uint8_t group) const;
  // Byte g of the reading's features := the forms of group g the text is.
  virtual bool MarkMatchingGroups(const CLangString& text, CWordHandle& word, uint8_t reading);
  // Bit f-1 of formMask for every form f of the group that the text is.
  virtual bool MatchesForm(const CLangString& text, const CWordHandle& word, uint8_t reading,
                           uint8_t group, int32_t& formMask);
  // Recognition through the ending tables; answers ok, or true when
  // readings were found.
  virtual bool AnalyseInflectedWord(const CLangString& word, CWordHandle& result, bool& ok);
  // Vowel groups of the word that a non-vowel follows.
  virtual uint8_t CountSyllables(const CRefString& word) const;

  // Classes.
  // Selects the class of the part of speech (one-entry cache). Class 0 or
  // 255 selects nothing and changes nothing. A class the tables do not
  // hold clears the current feature vector, forgets the cache and leaves
  // no class selected (every group reads "no row"); false.
  [[nodiscard]] bool SelectClass(uint8_t partOfSpeech, int32_t inflectionClass);
  // The class-th (from 1) '|'-separated class name; empty when there are
  // fewer names or the part of speech is above 21.
  CRefString GetClassName(uint8_t partOfSpeech, uint8_t inflectionClass) const;
  const CFeatureVector& GetCurrentFeatureVector() const { return currentVector_; }

  // Recognition (FormRecognition.cpp). Surface words come folded to plain
  // letters and upper-cased, in the spelling of the recognition texts.
  // Readings of entries that the surface word is a form of are added to
  // the result, each with the forms it is; AddDerivedEntries may rewrite
  // `word` (it stays in the caller's variable).
  [[nodiscard]] bool RecogniseWord(CLangString& word, CWordHandle& result);
  // Whether the surface is a form of the word's readings (stem: the text
  // the caller looked up; equal to the surface it only assigns features).
  bool RecogniseForm(const CLangString& surface, CWordHandle& word, const CLangString& stem);
  // The forms of the word's readings that equal the surface, for the
  // listed index items; readings without one are excluded.
  bool IsFormOfEntry(const CLangString& surface, const CCodedTextArray& items, CWordHandle& word,
                     CRefStringArray& forms);
  // Gives every reading the forms it is; an empty number list lets every
  // ending count. Readings without a form are excluded, unless none has
  // one and the caller says it drops such a word (nothing is changed then).
  bool MatchReadingForms(const CLangString& surface, const CUIntArray& endingNumbers,
                         CWordHandle& word, bool excludeWhenNoneMatch = true);
  bool MatchIndexedForms(const CLangString& surface, const CCodedTextArray& items,
                         CWordHandle& word);
  // Gives reading r the forms it was recognised as, and a feature vector
  // that holds only those forms of its class, so that later steps (the
  // rules' form tests, the word links) see which form the surface is:
  // went is the past of go, not any form of it.
  void SetMatchedForms(CWordHandle& word, uint8_t r, const CCodedTextArray& forms);
  // The same for a surface found as a headword: its readings keep only the
  // forms spelled like it (go is the base form of go, not its past), when
  // the class generates any such form; the form lists stay empty. The
  // readings whose features it set go to `narrowed`.
  struct SReadingSet {
    uint64_t bits[4] = {};
    void Add(uint8_t r) { bits[r / 64u] |= uint64_t{1} << (r % 64u); }
    bool Contains(uint8_t r) const { return (bits[r / 64u] >> (r % 64u) & 1u) != 0; }
  };
  void NarrowHeadwordForms(const CLangString& surface, CWordHandle& word, SReadingSet& narrowed);
  // Byte g of the class vector of reading r's category and class, keeping
  // only the listed forms of each form group.
  bool MatchedFeatures(uint8_t category, uint8_t inflectionClass, const CCodedTextArray& forms,
                       CFeatureVector& features);
  // Forms as bits: bit f-1 of byte g for form f of group g (groups past
  // the feature vector's form bytes and forms past 8 are left out, as the
  // features leave them out); `any` tells whether a form was added at all.
  struct SFormMasks {
    uint8_t bytes[CFeatureVector::kFormBytes + 1] = {};
    bool any = false;
    void Add(uint8_t group, uint8_t form) {
      any = true;
      if (group < 1 || group > CFeatureVector::kFormBytes || form < 1 || form > 8) return;
      bytes[group] |= static_cast<uint8_t>(1u << (form - 1u));
    }
    void AddAll(const SFormMasks& other) {
      any = any || other.any;
      for (uint32_t g = 0; g < sizeof bytes; ++g) bytes[g] |= other.bytes[g];
    }
  };
  // MatchedFeatures of the forms in the masks.
  bool MaskedFeatures(uint8_t category, uint8_t inflectionClass, const SFormMasks& masks,
                      CFeatureVector& features);

  // Generation helpers (FormGeneration.cpp).
  // Reads a '#' reference ("#g" or "#gFf"): the row of group g of the
  // selected class and, with 'F', form f. True when the group has a row;
  // otherwise row holds the group's entry (0 or 255; 0 for a bad digit).
  [[nodiscard]] bool FollowReference(const CRefString& text, int32_t& row, uint8_t& form) const;
  // Follows the row chain of (group, form) of the selected class: at most
  // six rounds, references followed, fallback rows taken. The answer
  // depends on the class and the tables only, so each class's answers are
  // kept once walked (recognition asks for every cell of every reading).
  SEndingSearch SearchEnding(uint8_t group, uint8_t form) const {
    const uint32_t g = group - 1u;
    const uint32_t f = form - 1u;
    if (currentSearches_ != nullptr && g < kMaxFormGroup && f < kMaxFormNumber) {
      const SKeptSearch& kept = currentSearches_[g * kMaxFormNumber + f];
      if (kept.known) return kept.search;
    }
    return SearchEndingFirstTime(group, form);
  }

  // State.
  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }
  int32_t GetLanguage() const { return language_; }
  CDictionaryTable* GetHost() const { return host_; }
  CLanguageTableProvider* GetProvider() const { return provider_; }
  // The word analyser's binding; recognition guesses noun genders through
  // it. Not owned; null until an analyser takes the engine.
  CInflectorBinding* GetBinding() const { return binding_; }
  void SetBinding(CInflectorBinding* binding) { binding_ = binding; }

  // The tables in their working form.
  // The stem pattern lists: first as stored, second folded to plain letters
  // in the language and upper-cased.
  const CStringPairArray& GetStemTable() const { return Tables().stems; }
  const CEndingRecordArray& GetEndingRecords() const { return Tables().endings; }
  const CEndingRuleArray& GetEndingRules() const { return Tables().endingRules; }
  const CFeatureVectorArray& GetClassVectors() const { return Tables().image.ClassVectors(); }
  const CInflectionTableImage& GetTableImage() const { return Tables().image; }
  // For the provider's reader only: the image it fills during loading (the
  // engine's own tables until they are converted; empty afterwards).
  CInflectionTableImage& TableImageForLoading();

 protected:
  // Bounded reads of the selected class's tables.
  // The group-table entry of a group of the selected class; "no row" when
  // no class is selected or the entry lies outside the table.
  // Inline, as every cell of a paradigm reads them.
  uint16_t GetGroupEntry(uint8_t group) const {
    if (currentBase_ < 0 || group == 0) return kGroupHasNoRow;
    const uint32_t index = static_cast<uint32_t>(currentBase_) + group - 1u;
    return Tables().image.Block(kBlockGroups).ReadUInt16(2u * index, kGroupHasNoRow);
  }
  // Calls visit(group, form) for every cell of the selected class's part
  // of speech whose group has a row with forms, groups up to lastGroup.
  template <typename Visit>
  void ForEachFormedCell(uint8_t category, uint8_t lastGroup, Visit visit) const {
    const uint8_t groups = GetFormGroupCount(category);
    for (uint8_t g = 1; g <= groups && g <= lastGroup; ++g) {
      const uint16_t entry = GetGroupEntry(g);
      if (entry == kGroupHasNoRow || entry == kGroupHasNoForms) continue;
      const uint8_t formCount = GetFormCount(category, g);
      for (uint8_t f = 1; f <= formCount && f <= kMaxFormNumber; ++f) visit(g, f);
    }
  }
  // Value v (0 stem, 1-6 endings, 7 fallback) of a 1-based row; 0xFFFF
  // (none) for a row outside the table.
  uint16_t GetRowValue(int32_t row, uint32_t value) const {
    if (row < 1 || row > Tables().image.Counts().rows || value >= kRowValueCount) return kNoEntry;
    const uint32_t at = kRowEntrySize * static_cast<uint32_t>(row - 1) + 2u * value;
    return Tables().image.Block(kBlockRows).ReadUInt16(at, kNoEntry);
  }
  // The ending record of a 1-based number; the empty record outside.
  const CEndingRecord& GetEnding(uint32_t number) const { return Tables().GetEnding(number); }
  // The stem pattern of a 1-based number; the empty pattern outside.
  const CStringPair& GetStem(uint32_t number) const { return Tables().GetStem(number); }

  // The lists of fields, for a stem without a pattern.
  using CTokenLists = CInflectionTables::CTokenListArray;
  // The ','-separated fields of a stem pattern as stored, split once.
  const CRefStringArray& GetStemTokens(uint32_t number) const {
    return Tables().GetStemTokens(number);
  }

  // Applies the ending tokens with the stem tokens to the form, pair by
  // pair; the answer is the ok of GenerateForm, and `empty` tells that the
  // word is to become empty ("!" or "!!"). False without change when the
  // stem tokens run out.
  bool ApplyEndingTokens(CLangString& form, const CRefStringArray& stemTokens,
                         const CRefStringArray& endingTokens, bool& empty);
  // The same for GenerateForm, in a buffer: true when done (word and ok
  // set as GenerateForm sets them); false, nothing changed, when a token
  // needs AdjustStem or the form would pass the buffer's room.
  bool ApplyEndingTokensInBuffer(CRefString& word, const CRefStringArray& stemTokens,
                                 const CRefStringArray& endingTokens, bool& ok);
  // An engine that overrides ApplyEndingPattern calls this in its
  // constructor: generation then leaves every ending token to it, rather
  // than taking the base step's buffer form (ApplyPatternInBuffer).
  void KeepOwnPatternStep() { basePatternStep_ = false; }

  // Recognition steps (FormRecognition.cpp).
  // The companion-index path of RecogniseWord.
  bool RecogniseIndexedWord(const CLangString& word, CWordHandle& result, bool ok);
  // The end of the ending-table path: each candidate headword is looked up
  // in the host, and its readings whose forms (of the listed endings)
  // reproduce the surface word join the result; ok becomes true for any.
  // Status 3000 and false when memory ran out on the way here.
  bool CheckCandidates(const CLangString& word, const CUIntArray& endingNumbers,
                       const CRefStringArray& candidates, CWordHandle& result, bool& ok);
  // The ending numbers of a recognition as a set (FormRecognition.cpp).
  class CEndingNumberSet;
  // MatchReadingForms with the set of its ending numbers made.
  bool MatchReadingFormsOf(const CLangString& surface, const CUIntArray& endingNumbers,
                           const CEndingNumberSet& endings, CWordHandle& word,
                           bool excludeWhenNoneMatch);
  // Whether MatchReadingForms asks about any cell of a few classes, for
  // one set of ending numbers, kept as the classes are asked about.
  struct SAskedClasses {
    struct SAsked {
      uint8_t category = 0;
      uint8_t inflectionClass = 0;
      bool asks = false;
    };
    static constexpr uint32_t kKept = 8;
    SAsked kept[kKept];
    uint32_t count = 0;
  };
  // Whether any reading of a found word may get a form from
  // MatchReadingForms: false only when it would drop the word whole
  // whatever its readings generate, since no reading's class has a cell
  // it asks about (and no reading lacks a class that it may yet be given).
  bool MayMatchAnyReading(const CWordHandle& word, const CUIntArray& endingNumbers,
                          const CEndingNumberSet& endings, SAskedClasses& asked);
  // The candidate ending record `number` makes of the word; false when the
  // record gives none.
  bool ProposeCandidate(uint32_t number, const CLangString& word, CRefString& candidate);
  // The forms of one reading's cells generated so far, so that cells
  // whose chains end alike are generated once (FormRecognition.cpp).
  class CCellForms;
  // At most this many shares per class (SelectedClassShares); the cells of
  // any further ones are generated on their own.
  static constexpr uint32_t kKeptShares = 24;
  // Generates (group, form) of the reading and, when it (or the English
  // placeholder) is the surface, appends its form entry; the text is the
  // form with or without the prefix. False when nothing was appended.
  // With `cells`, a form generated for an earlier cell of the reading
  // that ends alike is taken instead. REQUIRES (with cells): the
  // reading's class selected, and cells kept for this reading and this
  // surface only.
  bool MatchGeneratedForm(const CLangString& surface, const CEntryInfoHandle& reading,
                          uint8_t group, uint8_t form, bool withPrefix, CCodedTextArray& forms,
                          CCellForms* cells = nullptr);
  // The cells of the reading's paradigm (its class selected) whose form
  // spells the folded surface, as NarrowHeadwordForms takes them: each
  // cell's form made once per share.
  void CellsSpellingSurface(const CLangString& folded, const CEntryInfoHandle& reading,
                            uint8_t category, SFormMasks& masks);
  // The cells of the selected class that narrowing asks about (those of
  // groups with a row and forms), by share: one cell to make of each
  // share, and the forms of all of the share's cells; and the cells made
  // on their own. Made once per class; null when no class is selected or
  // memory is short.
  struct SCellOf {
    uint8_t group;
    uint8_t form;
  };
  struct SNarrowCells {
    uint32_t shareCount = 0;
    uint8_t shares[kKeptShares];
    SCellOf made[kKeptShares];
    SFormMasks forms[kKeptShares];
    uint32_t ownCount = 0;
    SCellOf own[uint32_t{kMaxFormGroup} * kMaxFormNumber];
  };
  const SNarrowCells* SelectedClassNarrowCells() const;
  // Whether form (group, form) of the reading, with its prefix in front,
  // spells the folded surface (a placeholder: one of its words).
  bool SpellsSurface(const CLangString& folded, const CEntryInfoHandle& reading, uint8_t group,
                     uint8_t form);
  // Appends {group, form} with the generated form (the surface itself for a
  // placeholder) when it is the surface word; false when not, or when the
  // list runs out of memory.
  bool AppendIfSurface(const CLangString& surface, uint8_t group, uint8_t form, bool withPrefix,
                       const CRefString& generated, const CRefString& prefix,
                       CCodedTextArray& forms);
  // What of a cell (group, form), besides the reading and where the
  // cell's row chain ends (the outcome and, for a found ending, the
  // ending and the stems of its row; GenerateForm reads the row for
  // nothing else), decides the form GenerateForm gives the reading: cells
  // alike in all of these get the same form and prefix. kOwnCell for a
  // cell that is generated on its own. The readings asked about have a class (not 0 or 255) and
  // are not impersonal verbs.
  static constexpr uint8_t kOwnCell = 0xFF;
  virtual uint8_t CellVariant(uint8_t partOfSpeech, uint8_t group, uint8_t form) const;
  // By cell ((group - 1) * kMaxFormNumber + form - 1) of the selected
  // class, the share of the cell: cells alike in everything CellVariant
  // and the cell's row chain decide share a number (from 0, in cell
  // order); a cell that is generated on its own has 0xFF. Made once per
  // class; null when no class is selected or memory is short.
  const uint8_t* SelectedClassShares() const;
  // What the tables tell of the form of a share of cells without making
  // it, so that a surface it cannot spell is passed over: the form is
  // none (or empty), or it ends with a known text, or it does whenever
  // the word generation starts from ends with the last stem pattern.
  struct SSpellTest {
    enum class EKind : uint8_t { kMake, kNoForm, kEndsWith, kEndsWithWhenFits };
    EKind kind = EKind::kMake;
    CRefString ending;   // kEndsWith...: the text the form ends with, folded
    CRefString pattern;  // kEndsWithWhenFits: the stem pattern, its '$' off
  };
  // The test of the tables' cell whose row chain ends so; kMake when the
  // tables tell nothing sure.
  SSpellTest MakeSpellTest(const SEndingSearch& search) const;
  // By share (SelectedClassShares), the test of the selected class's
  // cells of that share; null when no class is selected or memory is
  // short. Made once per class.
  const SSpellTest* SelectedClassSpellTests() const;
  // Whether the test rules out that the form spells the folded surface,
  // for a reading with that entry text (generation starting from it as it
  // stands or not).
  static bool RulesOut(const SSpellTest& test, const CRefString& entryText, bool fromEntryText,
                       const CRefString& folded);
  // The letters an ending token adds at the end of the form when its stem
  // pattern places it there, its marks taken off (a leading '&', the
  // doubling, only when allowed); false when the token may do more than
  // add letters, or when the engine applies tokens its own way.
  virtual bool AppendedLetters(const CRefString& endingToken, bool doubling,
                               CRefString& letters) const;
  // The letters of a token that only adds letters: a leading '&' taken
  // off when doubling is allowed (false otherwise), then up to two leading
  // `mark` characters ('\0': none); false when anything but letters stays.
  static bool PlainTokenLetters(const CRefString& endingToken, bool doubling, char mark,
                                CRefString& letters);
  // Whether generation starts from the reading's entry text as it stands
  // (rather than from a part of it).
  virtual bool StartsFromEntryText(const CWordInfoHandle&) const { return true; }
  // A cell of a class whose row chain ends in an ending, with the
  // placeholder kind of that ending (0 none).
  struct SEndingCell {
    uint8_t group;
    uint8_t form;
    uint8_t placeholder;
    uint16_t ending;
  };
  // A set of a class's ending cells: bit c for the c-th in their list.
  static constexpr uint32_t kClassCells = uint32_t{kMaxFormGroup} * kMaxFormNumber;
  struct SCellBits {
    uint64_t words[(kClassCells + 63) / 64] = {};
    void Add(uint32_t c) { words[c / 64] |= uint64_t{1} << (c % 64); }
    void AddAll(const SCellBits& other) {
      for (uint32_t w = 0; w < sizeof words / sizeof words[0]; ++w) words[w] |= other.words[w];
    }
  };
  // The cells of the selected class (of its part of speech's groups and
  // forms, groups with a row) whose chains end in an ending, in group and
  // form order; and the same filed by ending: each distinct ending of the
  // cells without a placeholder once, with the cells that end in it, and
  // the cells with a placeholder apart.
  struct SEndingCellIndex {
    const SEndingCell* cells = nullptr;
    uint32_t count = 0;
    const uint16_t* endings = nullptr;
    const SCellBits* endingCells = nullptr;
    uint32_t endingCount = 0;
    const SCellBits* placeholderCells = nullptr;
  };
  // Made once per class; valid until the next call when the class's
  // answers cannot be kept. No cells when no class is selected.
  void SelectedClassEndingCells(SEndingCellIndex& index) const;
  // The cells MatchReadingForms asks about in the index's class: those with
  // a placeholder, and those whose ending gave a candidate (every ending
  // when no ending numbers are given).
  static SCellBits AskedCells(const SEndingCellIndex& index, const CUIntArray& endingNumbers,
                              const CEndingNumberSet& endings);

  // The number of leading characters FindEnding passes over (recognition
  // sets it to 0 before each ending; the German engine sets others).
  uint8_t prefixSkip_ = 0;

 private:
  using EEndingPlace = CInflectionTables::EEndingPlace;
  using SRecognitionStep = CInflectionTables::SRecognitionStep;
  // The tables, or the empty tables when loading failed. Inline: every
  // bounded read of a table goes through here.
  const CInflectionTables& Tables() const {
    return tables_ != nullptr ? *tables_ : EmptyTables();
  }
  static const CInflectionTables& EmptyTables();
  bool LoadTables();
  // SearchEnding without the kept answers.
  SEndingSearch WalkRowChain(uint8_t group, uint8_t form) const;
  // SearchEnding for a cell whose answer is not kept yet: walks the chain
  // and keeps the answer where there is room.
  SEndingSearch SearchEndingFirstTime(uint8_t group, uint8_t form) const;
  // The kept answers of the selected class, made on first use; null when
  // no class is selected or memory is short.
  SKeptSearch* SelectedClassSearches() const;

  // SearchEnding's answers by class (its global number less one), each
  // class's cells made on its first search and kept with the engine, and
  // those of the selected class. A class whose room cannot be had is
  // searched afresh every time.
  static constexpr uint32_t kKeptCells = kClassCells;
  // The ending cells of a class and their index (SEndingCellIndex).
  struct SEndingCellList {
    uint32_t count = 0;
    SEndingCell cells[kKeptCells];
    uint32_t endingCount = 0;
    uint16_t endings[kKeptCells];
    SCellBits endingCells[kKeptCells];
    SCellBits placeholderCells;
  };
  // What is kept of one class: the answers by cell, and the cells' shares
  // once recognition asks for them.
  struct SKeptClass {
    SKeptSearch searches[kKeptCells];
    uint8_t shares[kKeptCells] = {};
    bool sharesKnown = false;
    bool endingCellsKnown = false;
    bool spellTestsKnown = false;
    SSpellTest spellTests[kKeptShares];
    bool narrowCellsKnown = false;
    SNarrowCells narrowCells;
    SEndingCellList endingCells;
  };
  // The ending cells of a class whose answers cannot be kept.
  mutable SEndingCellList scratchEndingCells_;
  mutable std::unique_ptr<std::unique_ptr<SKeptClass>[]> keptSearches_;
  mutable bool keptSearchesFailed_ = false;
  mutable SKeptClass* currentKept_ = nullptr;
  mutable SKeptSearch* currentSearches_ = nullptr;

  int32_t status_ = 0;
  bool basePatternStep_ = true;  // ApplyEndingPattern is the base's own
  CInflectionTablesHandle tables_;
  CLanguageTableProvider* provider_;
  CDictionaryTable* host_;
  int32_t language_;
  int32_t currentBase_ = -1;  // group-table index of the selected class; -1 none
  int32_t currentClassIndex_ = -1;  // its global number less one; -1 none
  uint8_t selectedPartOfSpeech_ = 0;
  uint8_t selectedClass_ = 0;
  CFeatureVector currentVector_;
  CInflectorBinding* binding_ = nullptr;
};

// Makes the engine of a language (LanguageInflectors.h); null when memory
// is short.
CInflector* MakeInflector(CLanguageTableProvider* provider, CDictionaryTable* host,
                          int32_t language);

// Where MakeInflector makes its engines, for the allocation seam.
inline constexpr CAllocationSite kInflectorAllocations{"inflection engines"};

// The counted reference through which every caller holds an engine. A
// value: copies add 1 to the engine's count, and the last reference
// released deletes it. An empty reference answers empty results.
class CInflectorRef {
 public:
  CInflectorRef() = default;
  // Makes the engine with MakeInflector and holds it with count 1. The
  // engine's non-zero status moves into the reference (the engine's becomes
  // 0); without an engine the status is 3000.
  CInflectorRef(CLanguageTableProvider* provider, CDictionaryTable* host, int32_t language);
  // Copies share the engine and its status.
  CInflectorRef(const CInflectorRef& other) = default;
  CInflectorRef& operator=(const CInflectorRef& other) = default;
  virtual ~CInflectorRef() = default;

  // Drops this reference; the engine dies with its last one.
  void Release() { inflector_.Release(); }
  CInflector* Get() const { return inflector_.Get(); }
  int32_t GetStatus() const { return status_; }

  // Every form of the word for the part of speech and class, with its
  // prefix in front, in group order and within a group in form order. The
  // reading's attributes come from the specifications' names. Without an
  // engine: true, no forms.
  bool ListForms(const CRefString& word, uint8_t partOfSpeech, uint8_t inflectionClass,
                 const CFeatureSpecSet& specs, CRefStringArray& forms) const;
  // The same as form entries {0, group, form, prefix + form}, only for forms
  // that differ from the word.
  bool CollectForms(const CRefString& word, uint8_t partOfSpeech, uint8_t inflectionClass,
                    const CFeatureSpecSet& specs, CCodedTextArray& forms) const;
  CRefString GetClassName(uint8_t partOfSpeech, uint8_t inflectionClass) const;

 private:
  int32_t status_ = 0;
  TCountedHandle<CInflector> inflector_;
};
