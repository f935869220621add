// What the engine asks of a word analyser: the look-ups and analyses of a
// word or a token, the inflection of word nodes through the analyser's
// language module (the verb-group builder included), the word forms of a
// stored entry, the module's inflector, ending rules and morphology rules,
// and the emptying of the analyser's word cache. The look-ups and the
// inflection requests are the data model's CWordAnalyser operations, which
// answer neutrally there (so that the rule interpreter can make its
// requests without knowing the analysis) and must be given bodies here.
//
// The source analysis implements this interface; the engine reaches it
// through the model's counted CWordAnalyserRef (the count lives in the
// analyser) and its own adaptor (engine/adaptors/WordAnalyserAdaptor.h), which
// clears the status before every request and gives neutral answers when
// there is no analyser.
//
// Status: 0 fine, else the first failure an analysis met (3000 when memory
// ran out); analyses leave it for the engine to take. The analyser keeps the
// direction's dictionary chain for its look-ups without owning it. Not
// copyable: analysers are shared through their references.
#pragma once

#include <cstdint>

#include "analysis/module/LanguageModuleMaker.h"
#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/EngineContainers.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/ByteVector.h"
#include "model/reading/EntryContainers.h"
#include "model/words/WordHandle.h"
#include "morphology/Inflector.h"
#include "storage/TableStatus.h"

class CDictionaryEntry;
class CDictionaryTable;
class CLanguageTableProvider;
class CObjectRef;

class CWordAnalyserServices : public CWordAnalyser {
 public:
  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }
  int32_t GetOtherLanguage() const { return otherLanguage_; }
  // The direction's dictionary chain; null only for an analyser made
  // without one.
  CDictionaryTable* GetHost() const { return host_; }

  // Look-ups and analyses. `flag` is the caller's analysis mode (the
  // engine's dictionary requests pass 1). A record list, when given,
  // receives one attribute record per phrase reading.
  // True when the word, or a split of it, has dictionary readings; with a
  // required part of speech, only when a reading has it.
  virtual bool LookUp(const CRefString& word, uint8_t flag, uint8_t requiredCategory) = 0;
  // The readings of a whole input token.
  virtual CTransWordArray AnalyseToken(const CRefString& word, uint8_t flag,
                                       CAttributeRecordListRef* records) = 0;
  // The readings of a token of running text, `flag` 1 for the first word
  // of a sentence and 0 for the others. The base answers AnalyseToken's.
  virtual CTransWordArray AnalyseSentenceToken(const CRefString& word, uint8_t flag,
                                               CAttributeRecordListRef* records) {
    return AnalyseToken(word, flag, records);
  }
  // The readings of a token of running text that the contraction rules
  // split, read whole as the dictionaries know it ("dei" the gods beside
  // di + i), for the sentence to choose: empty where no dictionary knows
  // the whole token. The base answers nothing.
  virtual CTransWordArray AnalyseUnsplitToken(const CRefString& word, uint8_t flag) {
    (void)word;
    (void)flag;
    return CTransWordArray();
  }
  // The readings of one word.
  virtual CTransWord AnalyseWord(const CRefString& word, uint8_t flag,
                                 CAttributeRecordListRef* records) = 0;
  // The longest multi-word headword that the first words of the list
  // spell, each list item one word token of the sentence in order: how
  // many words it takes (two or more), or 0 when no headword of several
  // words begins there. A record list, when given, receives the record of
  // the expression as the words spell it, carrying the headword's
  // translations, for the rules' lexical stage to put in place of the run.
  virtual uint32_t AnalysePhrase(const CRefStringArray& words, uint8_t flag,
                                 CAttributeRecordListRef* records) {
    (void)words;
    (void)flag;
    (void)records;
    return 0;
  }
  // False when AnalysePhrase answers 0, for certain, for every list that
  // begins with these two word tokens: a caller may then skip making the
  // list. Changes nothing.
  virtual bool MayBeginPhrase(const CRefString& first, const CRefString& second) {
    (void)first;
    (void)second;
    return true;
  }

  // The language module puts the word node into its surface form, or
  // builds the whole verb group of a verb node, in place; `context` reaches
  // the sentence's other nodes (empty for the engine's requests), `other`
  // is the analyser of the pair's other language. Nothing happens when the
  // language has no module; a module that generates no surface forms is not
  // asked, and the analyser's status becomes kStatusCannotInflect.
  virtual void InflectWord(const CObjectRef& node, const CObjectRef& context,
                           CWordAnalyserRef* other) = 0;
  virtual void InflectVerb(const CObjectRef& node, const CObjectRef& context,
                           CWordAnalyserRef* other) = 0;

  // Word forms of a stored entry: the resolved word of a folded,
  // upper-cased headword with its dictionary readings, and the forms of a
  // word's readings as (form, code) items.
  virtual void MakeWordHandle(const CRefString& foldedText, CResolvedWordHandle& word) = 0;
  virtual void CollectWordForms(const CWordHandle& word, CCodedTextArray& forms) = 0;
  // Stores the entry of the headword, with the word forms of its readings,
  // into member `dictionary` of the chain; the forms of the readings it
  // replaces leave the form index. RequestWordForms keeps the editor's
  // lock on the entry; ListWordFormsOfReading stores through the second
  // store operation, which gives the lock back. Each answers the table
  // status (0 success). An analyser that cannot build word forms stores
  // nothing and says so: TBL_NO_FILES.
  virtual int32_t RequestWordForms(int32_t dictionary, const CRefString& headword,
                                   const CDictionaryEntry& entry) {
    (void)dictionary;
    (void)headword;
    (void)entry;
    return TBL_NO_FILES;
  }
  virtual int32_t ListWordFormsOfReading(int32_t dictionary, const CRefString& headword,
                                         const CDictionaryEntry& entry) {
    (void)dictionary;
    (void)headword;
    (void)entry;
    return TBL_NO_FILES;
  }

  // The language module's tables. The inflector (an empty reference when
  // the module has none); the class byte of the first ending rule that
  // matches the word with these attributes (255 when none does); the
  // morphology rule records that hold for the word, one item per record
  // with the rule number as its code appended to the list, answering the
  // number the table answers (0 without a table); the name of rule record
  // (rule number, part of speech), empty when there is none.
  virtual CInflectorRef GetInflectorRef() const = 0;
  virtual uint8_t MatchEndingRuleTable(const CRefString& word, uint8_t category,
                                       const CAttributeSet& attributes) const = 0;
  virtual int32_t MatchMorphologyRules(const CRefString& word, uint8_t category,
                                       const CAttributeSet& attributes,
                                       CStringBytePairArray& matches) const = 0;
  virtual CRefString FindMorphologyRecord(uint8_t rule, uint8_t category) const = 0;

  // Empties the cache of looked-up words, for requests that change what a
  // look-up would find.
  virtual void ClearWordCache() = 0;

 protected:
  CWordAnalyserServices(int32_t language, int32_t otherLanguage, CDictionaryTable* host)
      : CWordAnalyser(language), otherLanguage_(otherLanguage), host_(host) {}

 private:
  int32_t status_ = 0;
  int32_t otherLanguage_;
  CDictionaryTable* host_;
};

// Makes the analyser of a language for a direction (count 0: the reference
// made over it takes it to 1), its language module made by the maker;
// null when memory runs out. The source analysis provides it; the pair
// configuration calls it with the maker it was given.
using WordAnalyserFactory = CWordAnalyserServices* (*)(CLanguageTableProvider* provider,
                                                      int32_t language, int32_t otherLanguage,
                                                      CDictionaryTable* host,
                                                      LanguageModuleMaker moduleMaker);
