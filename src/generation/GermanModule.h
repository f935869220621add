// CGermanModule: the language module of German (1002). InflectVerb builds
// the German verb group of a verb node: the finite verb (with its separable
// particle split off where the clause's verb order asks for it) and the
// non-finite rest (participles, infinitives, "nicht", "zu") that German puts
// at the end of the clause; the finite part goes into `Aux`, `Aux2` or the
// end of `Aux3` by `VerbOrder`, the rest into `Aux3`. InflectWord declines
// nouns, adjectives, articles, pronouns and quantifiers by case, gender,
// number, strength and degree, around the words the rules put before and
// after a word (the placement of the English module). The module also
// answers the German feature tests (a table of 126 rows) and labels the
// rows and columns of a table of a word's forms.
//
// Forms come from the German inflector. Words and attributes are those of
// the node's target reading (GenerationModules.h). Nothing fails: a form
// the tables lack (among them the case numbers 7 and 8 of an undeclined or
// fifth form, and an imperative of person-number 0) leaves the word as it
// was. One thread; shared, not copied.
#pragma once

#include <cstdint>

#include "analysis/module/LanguageModule.h"
#include "base/strings/RefString.h"
#include "generation/GenerationModules.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ObjectRef.h"

class CDictionaryTable;
class CLanguageTableProvider;

// The German verb group holds at most this many words.
inline constexpr int32_t kGermanVerbGroupCapacity = 8;

class CGermanModule final : public CLanguageModule {
 public:
  CGermanModule(CDictionaryTable* host, CLanguageTableProvider* provider);

  void InflectWord(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  void InflectVerb(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  // Removes a leading "sich ".
  bool StripReflexive(CRefString& text) override;
  // Narrows the word's readings to the feature; false when no row of the
  // table names it.
  [[nodiscard]] bool SetFeature(CWordHandle& word, uint8_t partOfSpeech, uint8_t key) override;
  // The inflector's name of the class.
  CRefString GetFormLabel(uint8_t partOfSpeech, uint8_t inflectionClass) override;
  CRefString GetFormColumnLabel(uint8_t partOfSpeech, uint8_t flag, int32_t column) override;
  // Only the word's chosen reading counts: a word without one has none of
  // the features.
  bool HasFeature(const CWordHandle& word, uint8_t partOfSpeech, uint8_t key) override;
  bool GeneratesSurfaceForms() const override { return true; }

  // The form of one verb word by German tense index, mood index (1
  // indicative, 2 subjunctive, 3 imperative, 4 negative imperative) and
  // person-number (0 counts as 3, except for the imperative, where it is
  // no form); a separable particle follows after a blank. A form the tables
  // lack leaves the word, and `exists` (when given) says so for a word of
  // an inflection class.
  CRefString ConjugateVerb(const CRefString& word, const CTransInfoHandle& reading,
                           int32_t tenseIndex, int32_t moodIndex, int32_t personNumber,
                           bool* exists = nullptr);
  // The past participle (or, for index 29, the present participle) with
  // its separable prefix in front.
  CRefString MakeParticiple(const CRefString& word, const CTransInfoHandle& reading,
                            int32_t tenseIndex);
  // Declines one word in place: case, comparison and strength from `node`,
  // gender and number from `agreement`.
  void InflectSingleWord(CRefString& word, const CTransInfoHandle& reading,
                         const module_nodes::CNodeAttributes& node,
                         const module_nodes::CNodeAttributes& agreement);

  static CRefString GetModalLemma(int32_t code);
  static uint8_t GetModalClass(int32_t code);
};
