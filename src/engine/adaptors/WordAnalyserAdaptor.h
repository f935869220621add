// The engine's adaptors over its language objects. The engine does not hold
// word analysers, inflectors or rule tables itself: it holds counted
// references (the model's CWordAnalyserRef, morphology's CInflectorRef and
// CMorphologyRuleTableRef) and calls them through the small operations
// here, which check for a missing object, clear the analyser's status
// before each request, turn gender requests into attribute bits and turn
// rule-table matches into named patterns.
//
// CWordAnalyserAdaptor holds a counted copy of the reference for the length
// of a request (a value; copies share the analyser). An analyser that does
// not offer the engine's services (analysis/analyser/AnalysisServices.h)
// counts as missing. Without an analyser every operation gives its neutral
// answer: false, 0, an empty word, list or text, 255 for an ending-rule
// class, and TBL_NO_FILES for a store or a deletion; the status of an
// existing analyser is left for the engine's operations to take.
#pragma once

#include <cstdint>

#include "analysis/analyser/AnalysisServices.h"
#include "analysis/analyser/GenderRequest.h"
#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/EngineContainers.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "morphology/Inflector.h"
#include "morphology/MorphologyRuleTable.h"

class CObjectRef;

// The class byte ending rules give when none matches, and what a query
// without an analyser answers.
inline constexpr uint8_t kNoEndingRuleClass = 255;

// A reference made over a new analyser from the factory (count 1), its
// language module made by the maker; an empty reference when the factory
// gives none.
CWordAnalyserRef MakeWordAnalyserRef(WordAnalyserFactory factory, CLanguageTableProvider* provider,
                                     int32_t language, int32_t otherLanguage,
                                     CDictionaryTable* host, LanguageModuleMaker moduleMaker);

class CWordAnalyserAdaptor {
 public:
  // Takes a counted copy of the reference.
  explicit CWordAnalyserAdaptor(const CWordAnalyserRef& analyser);

  // The analyser's services; null when there is none.
  CWordAnalyserServices* GetServices() const { return services_; }
  bool HasAnalyser() const { return services_ != nullptr; }

  // Look-ups and analyses, as the analyser gives them.
  bool LookUp(const CRefString& word, uint8_t flag, uint8_t requiredCategory);
  CTransWordArray AnalyseToken(const CRefString& word, uint8_t flag,
                               CAttributeRecordListRef* records);
  CTransWord AnalyseWord(const CRefString& word, uint8_t mode, CAttributeRecordListRef* records);
  // The language module inflects the node, or builds its verb group, in
  // place; `other` is the reference of the pair's other language.
  void InflectWord(const CObjectRef& node, const CObjectRef& context,
                   CWordAnalyserRef* other);
  void InflectVerb(const CObjectRef& node, const CObjectRef& context,
                   CWordAnalyserRef* other);

  // The inflection patterns the module's morphology rules allow for the
  // word: one item {pattern name, rule number} per matching rule record,
  // appended to the list. Answers the number the rule table answers; 0
  // without an analyser.
  int32_t GetInflectionPatterns(const CRefString& word, uint8_t category, int32_t genderRequest,
                                CStringBytePairArray& patterns);
  // The class byte of the first ending rule that matches the word with the
  // request's gender bit, passed through unchanged: the workbench stores it
  // as the word's inflection pattern. kNoEndingRuleClass when none matches.
  uint8_t MatchEndingRules(const CRefString& word, uint8_t category, int32_t genderRequest);
  // Replaces the word by form `form` of form group `group` (both counted
  // from 1) that the analyser's inflector generates for the reading; a
  // prefix the inflector hands back apart goes to `prefix`. False, with the
  // word unchanged, without an analyser or inflector; otherwise the
  // inflector's answer whether the form exists.
  bool GenerateForm(CRefString& word, const CWordInfoHandle& reading, uint8_t group, uint8_t form,
                    CRefString& prefix);
  // Appends the forms the module's inflector generates for the word (the
  // form code and the specification go to the inflector unchanged; a null
  // specification is the empty one). True on success; false without an
  // analyser.
  bool ListInflectedForms(const CRefString& word, uint8_t category, uint8_t formCode,
                          const CFeatureSpecSet* specification, CRefStringArray& forms);

  // The abbreviations of the analyser's dictionary chain.
  CRefStringArray GetAbbreviations();
  // Item 0 of that list; empty when there is none.
  CRefString GetFirstAbbreviation();
  // The item after the first item equal to the text (exact comparison);
  // empty after the last item and for a text that is not in the list.
  CRefString GetNextAbbreviation(const CRefString& text);

  // Deletes the headword and the word forms of its readings from member n
  // of the chain. Answers the analyser's status when one was met (and
  // clears it), else the chain's answer (a TBL code, 0 success).
  [[nodiscard]] int32_t DeleteHeadword(int32_t member, const CRefString& headword);
  // Stores the entry of the headword with the word forms of its readings
  // into member n of the chain; the first keeps the editor's lock on the
  // entry, the second (the editor's one reading) gives it back. Answers
  // the chain's answer (a TBL code, 0 success); TBL_NO_FILES without an
  // analyser.
  [[nodiscard]] int32_t StoreEntry(int32_t member, const CRefString& headword,
                                   const CDictionaryEntry& entry);
  [[nodiscard]] int32_t StoreEntryOfReading(int32_t member, const CRefString& headword,
                                            const CDictionaryEntry& entry);

  // Empties the analyser's cache of looked-up words.
  void ClearWordCache();

 private:
  // The services with their status cleared, or null.
  CWordAnalyserServices* Prepare() const;

  CWordAnalyserRef analyser_;
  CWordAnalyserServices* services_;
};

// The other references, with the neutral answers of a missing object.
// The inflector's syllable count of the word; 0 without an inflector.
uint8_t CountSyllables(const CInflectorRef& inflector, const CRefString& word);
// The name of rule record (rule number, part of speech); empty without a
// table or a record.
CRefString FindRuleRecord(const CMorphologyRuleTableRef& table, uint8_t rule, uint8_t category);
