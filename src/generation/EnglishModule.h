// CEnglishModule: the language module of English (1000). After the rules
// have built an English target tree it puts each word node into its surface
// form (InflectWord: plurals, possessives, comparison, pronoun cases,
// ordinal suffixes, the words the rules put before and after a word, the
// head word of a several-word translation) and builds each verb node's
// verb group (InflectVerb: passive, going-to, progressive, want-to,
// perfect, do-support, modals, negation), writing the first word of the
// group into `Aux` and the rest into `TargetWord`.
//
// Forms come from the English inflector; the forms of "be" and the
// negative contractions are the module's own. Words and attributes are
// those of the node's target reading (GenerationModules.h). The module
// never fails: a node that is not a word (or, for InflectVerb, not a
// verb), a reading without inflection class or a form the tables lack
// leaves the words as the rules set them. One thread; shared, not copied.
//
// InflectPlacedWord is the word placement of InflectWord without the
// numbers; the German module uses it with its own single-word inflection.
#pragma once

#include <cstdint>

#include "analysis/module/LanguageModule.h"
#include "base/strings/RefString.h"
#include "generation/GenerationModules.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ObjectRef.h"

class CDictionaryTable;
class CLanguageTableProvider;

// The verb group holds at most this many words; the longest group the
// steps build has seven.
inline constexpr int32_t kEnglishVerbGroupCapacity = 10;

class CEnglishModule final : public CLanguageModule {
 public:
  CEnglishModule(CDictionaryTable* host, CLanguageTableProvider* provider);

  void InflectWord(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  void InflectVerb(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  // Removes the first " oneself".
  bool StripReflexive(CRefString& text) override;
  bool IsEnglish() const override { return true; }
  bool GeneratesSurfaceForms() const override { return true; }

  // The finite or non-finite form of one verb word by tense index (1
  // present, 2-4 past, 29 -ing, 30 past participle, others unchanged), mood
  // index (3 and 4 imperative: unchanged) and person-number (0 counts as
  // 3).
  CRefString ConjugateVerb(const CRefString& word, const CTransInfoHandle& reading,
                           int32_t tenseIndex, int32_t moodIndex, int32_t personNumber);
  // Past participle (30) or -ing form (29); any other index, or a form the
  // tables lack, gives the word unchanged.
  CRefString MakeParticiple(const CRefString& word, const CTransInfoHandle& reading,
                            int32_t tenseIndex);
  // Inflects one word in place by the reading's part of speech: the
  // attributes come from `node`, the number from `agreement`. The word is
  // what generation left when the form does not exist (possibly empty).
  void InflectSingleWord(CRefString& word, const CTransInfoHandle& reading,
                         const module_nodes::CNodeAttributes& node,
                         const module_nodes::CNodeAttributes& agreement);

  // "do not" and its like as their contractions; any other text unchanged.
  static CRefString ContractNegation(const CRefString& text);
  // The English suffix of an ordinal number written in digits ("st", "nd",
  // "rd", "th"; "th" for 11, 12 and 13 and every number ending in them).
  static const char* OrdinalSuffix(const CRefString& digits);
  static CRefString GetModalLemma(int32_t code);
  static uint8_t GetModalClass(int32_t code);
};

// One word inflected by a module: in place, by the reading (its mark and
// attributes), the node (its attributes) and the agreement node.
class CSingleWordInflection {
 public:
  virtual void Inflect(CRefString& word, const CTransInfoHandle& reading,
                       const module_nodes::CNodeAttributes& node,
                       const module_nodes::CNodeAttributes& agreement) = 0;

 protected:
  ~CSingleWordInflection() = default;
};

// The words of a word node in place: the preceding and trailing words
// around the reading's entry text, a several-word text inflected at its
// head word (marked '*', analysed with the analyser and chosen with the
// other analyser), a single word inflected itself (an empty result marks
// the node `UnknownWord`), the compound prefix in front; `TargetWord` and
// `MorphologyDone` written.
void InflectPlacedWord(CSingleWordInflection& inflection, const CObjectRef& node,
                       const CObjectRef& context, CWordAnalyserRef* analyser,
                       CWordAnalyserRef* otherAnalyser);
