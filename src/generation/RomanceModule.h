// CRomanceModule: what the French, Spanish, Italian and Portuguese modules
// share. It answers the feature operations over the language's feature
// table, the form label of the Romance rule ("Forms" for a noun, adjective,
// demonstrative or possessive of class 1, the inflector's class name for a
// verb), picks the agreeing form of a word (SelectWordForm), the verb form
// and participle of a mood, tense and person (BuildVerbForm,
// BuildParticiple), the clitic pronoun of a pronoun node from the
// language's pronoun rows, and inflects the head words of a multi-word
// translation (InflectHeadWords). CVerbGroup is the verb-group word list
// the verb groups are built in.
//
// Texts are engine text (CRefString, Windows-1252) from the node to the
// node: nothing is converted on the way. A language module built on this
// layer reads a word node through one module_nodes::CNodeAttributes, its
// agreement node through AgreementAttributes, spells the word with
// JoinWordText, picks its form with SelectWordForm or InflectHeadWords and
// writes an SWordResult with WriteWordResult; its verb groups are built in
// a CVerbGroup from BuildVerbForm, BuildParticiple and GetPronounForm.
//
// Every operation works on copies of readings and writes node attributes
// only; without an inflector words stay as they are. Nothing fails with a
// status: a node number that names no node reads as an empty node, whose
// attributes are 0 and to which nothing is written.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "analysis/module/LanguageModule.h"
#include "base/strings/RefString.h"
#include "generation/GenerationModules.h"
#include "generation/ModuleTables.h"
#include "model/grammar/SlotTable.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/ObjectRef.h"

// Internal tense codes of the verb groups.
enum : int32_t {
  kTensePresent = 1,
  kTensePast = 2,
  kTensePreterite = 3,
  kTenseImperfect = 4,
  kTenseFuture = 5,
  kTenseConditional = 6,
  kTenseInfinitive = 7,
  kTenseAdjFromPresPart = 13,
  kTenseGerund = 29,
  kTensePastParticiple = 30,
};

// Internal mood codes.
enum : int32_t {
  kMoodNone = 0,
  kMoodIndicative = 1,
  kMoodSubjunctive = 2,
  kMoodImperative = 3,
  kMoodNegativeImperative = 4,
};

// The tense code of a `Tense` value; TNS_AdjFromPresPart gives 13 only
// when the language has forms for it, else the present.
int32_t RomanceTenseCode(int32_t tense, bool hasAdjFromPresPart);
// The mood code of a `Mood` value.
int32_t RomanceMoodCode(int32_t mood, bool negative);
// Whether a `Modal` value names a modal verb: set, and not one of the two
// auxiliaries (Modal_Be, Modal_Have).
inline bool IsModalVerb(int32_t modal) {
  return modal != 0 && modal != kValueModalBe && modal != kValueModalHave;
}

// Node access goes through the shared helpers of GenerationModules.h
// (module_nodes): CNodeAttributes reads a node's target reading once,
// ReadNumber/WriteNumber/WriteText address one attribute, NodeNumbered
// finds the node a number attribute names and TrimBlanks trims engine
// text. A Romance module reads a node's attributes through one
// CNodeAttributes and writes only after letting go of it.
using module_nodes::IsNumberNode;

// The outcome of InflectWord, written to the node once the reading copies
// that computed it are gone (a write while a copy shares the node's
// reading would copy the whole reading).
struct SWordResult {
  CRefString text;
  bool unknown = false;
  bool clearTrailing = true;   // `TrailingWords` holds a value to empty
  bool clearPreceding = true;  // `PrecedingWords` likewise
};
void WriteWordResult(const CObjectRef& node, const SWordResult& result);
// Writes a finished verb group to its node: the main part as the target
// word, the words before it as Aux, the morphology marked done. REQUIRES:
// no snapshot of the node's reading is alive, so the writes copy nothing.
void WriteVerbGroup(const CObjectRef& node, const CRefString& main, const CRefString& aux);

// The bytes of an engine text, for comparisons and searches that must be
// exact (CRefString's own comparison goes by collation).
inline std::string_view TextView(const CRefString& text) {
  return std::string_view(text.GetText(), text.GetLength());
}

// The node a number attribute names through the context: empty for 0 and
// for a number that names no node (the node itself is never answered, as
// NodeNumbered does for 0).
CObjectRef NamedNode(const CObjectRef& context, int32_t number);

// The attributes of the node a word agrees with: the node its `AgreeWith`
// names, or the word itself (`own`, shared, not read again).
module_nodes::CNodeAttributes AgreementAttributes(const module_nodes::CNodeAttributes& own,
                                                  const CObjectRef& context);

// The text a word node's reading spells before inflection: the preceding
// words, the entry (with '*' when `star`), the trailing words, joined by
// blanks and trimmed. Shares the entry's text when nothing is added.
CRefString JoinWordText(const CRefString& preceding, const CRefString& entry, bool star,
                        const CRefString& trailing);

// The verb-group word list: positions 1 to kCapacity, position 1 the word
// that is conjugated. Insert opens position 2 by moving the later words one
// place on; it refuses (false, nothing moved) when the list is full, so no
// word is ever written past the capacity.
class CVerbGroup {
 public:
  static constexpr int32_t kCapacity = 8;

  explicit CVerbGroup(CRefString first) { words_[0] = std::move(first); }

  int32_t Count() const { return count_; }
  // REQUIRES: 1 <= position <= Count().
  CRefString& At(int32_t position) { return words_[position - 1]; }
  const CRefString& At(int32_t position) const { return words_[position - 1]; }
  CRefString& Last() { return words_[count_ - 1]; }

  [[nodiscard]] bool Insert();
  // Insert, then position 2 := position 1 and position 1 := the word.
  [[nodiscard]] bool PushFront(CRefString word);

  // Positions from..Count() each trimmed, joined by single blanks, trimmed.
  CRefString Join(int32_t from) const;
  // The group's two parts: the first word (empty for a one-word group)
  // and the rest (the one word itself for a one-word group).
  CRefString AuxiliaryPart() const {
    return count_ > 1 ? module_nodes::TrimBlanks(words_[0]) : CRefString();
  }
  CRefString MainPart() const { return count_ > 1 ? Join(2) : module_nodes::TrimBlanks(words_[0]); }

 private:
  CRefString words_[kCapacity];
  int32_t count_ = 1;
};

// The verb-form choice of a mood, tense and agreement.
struct SVerbForm {
  int32_t tense = kTensePresent;
  int32_t mood = kMoodNone;
  int32_t personNumber = 3;
  bool agree = false;
  int32_t gender = 1;  // 1 masculine, 2 feminine, 3 neuter
  int32_t number = 1;  // 1 singular, 2 plural
};

// The (form group, form number) of a verb form; group 0 for the infinitive
// (the lemma itself).
struct SFormSlot {
  uint8_t group = 0;
  uint8_t form = 0;
};
SFormSlot RomanceVerbFormSlot(const SVerbForm& form, bool hasAdjFromPresPart);

// The feature rows of the French and Italian modules, whose inflection grids
// line up: byte g of a verb's vector is form group g, bit f-1 form f.
extern const CModuleFeatureRow kFrenchItalianFeatures[79];

class CRomanceModule : public CLanguageModule {
 public:
  CRomanceModule(CDictionaryTable* host, CLanguageTableProvider* provider, int32_t language,
                 std::span<const CModuleFeatureRow> features,
                 std::span<const CPronounForms> pronouns);

  bool GeneratesSurfaceForms() const override { return true; }
  bool HasMarkedFeature(const CWordHandle& word) override;
  [[nodiscard]] bool SetFeature(CWordHandle& word, uint8_t partOfSpeech, uint8_t key) override;
  CRefString GetFormLabel(uint8_t partOfSpeech, uint8_t inflectionClass) override;
  bool HasFeature(const CWordHandle& word, uint8_t partOfSpeech, uint8_t key) override;

  // The form of the lemma `text` that agrees with the agreement node, for
  // the reading's part of speech; the text stays for a part of speech or
  // case without a form. The inflector's prefix is appended.
  CRefString SelectWordForm(const CRefString& text, const CWordInfoHandle& reading,
                            const module_nodes::CNodeAttributes& agreement);
  // One verb form of the lemma under the reading's class; the lemma for the
  // infinitive, for class 0 and without an inflector.
  CRefString BuildVerbForm(const CRefString& text, const CWordInfoHandle& reading,
                           const SVerbForm& form);
  // The gerund (tense 29) or the past participle, agreeing when asked.
  CRefString BuildParticiple(const CRefString& text, const CWordInfoHandle& reading,
                             int32_t tense, bool agree, int32_t gender, int32_t number);
  // The clitic of a pronoun node by its person, number, gender and case;
  // empty for an empty node or no matching row.
  CRefString GetPronounForm(const CObjectRef& node, bool useAddressForm = false) const;

  // The features of the module's table.
  std::span<const CModuleFeatureRow> Features() const { return features_; }
  std::span<const CPronounForms> Pronouns() const { return pronouns_; }

 protected:
  // Whether the verb tables have forms for TNS_AdjFromPresPart (group 10).
  virtual bool HasAdjFromPresPart() const { return false; }

  // The lemma under the reading with its class replaced.
  static CWordInfoHandle WithClass(const CWordInfoHandle& reading, uint8_t inflectionClass,
                                   bool keepAttributes);
  // GenerateForm of (group, form); the text stays when the inflector has no
  // row. `prefix` receives the inflector's extra text.
  CRefString Generate(const CRefString& text, const CWordInfoHandle& reading, uint8_t group,
                      uint8_t form, CRefString* prefix = nullptr);

  // The word inflection the Spanish, Italian and Portuguese modules share:
  // the entry text with its preceding and trailing words, a multi-word
  // translation through InflectHeadWords, a single word through
  // SelectSingleWordForm (the text itself, marked unknown, when there is
  // no form), the node's first live value in front, written back to the
  // node. REQUIRES: a word node.
  void InflectRomanceWord(const CObjectRef& node, const CObjectRef& context,
                          CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser);
  // An adjective or adverb of a comparative or superlative degree (a
  // source's "bigger", "biggest", "größer") with the language's word for
  // "more" before its form: the Romance languages say both degrees so
  // (más grande, la casa más grande), their article saying the
  // superlative. Any other word's form stays.
  CRefString WithDegree(const CRefString& form, const CWordInfoHandle& reading,
                        const module_nodes::CNodeAttributes& attributes) const;
  // Whether the noun reading, of one gender in the singular, is feminine
  // in the plural (Italian uovo, uova); none is by default.
  virtual bool HasFemininePlural(const CWordInfoHandle&) { return false; }
  // The form of a single word that agrees with the agreement node;
  // SelectWordForm unless a module knows better.
  virtual CRefString SelectSingleWordForm(const CRefString& text, const CWordInfoHandle& reading,
                                          const module_nodes::CNodeAttributes& agreement) {
    return SelectWordForm(text, reading, agreement);
  }

  // The head-word pass of a multi-word translation: `text` is cut at
  // `separator`; a part ending in '*' is analysed, narrowed to the first
  // part of speech of `choices(i)` that some alternative has (i counts the
  // head words from 0), made to choose its alternative twice, and replaced
  // by the agreeing form of its source-side entry text; the other parts
  // are copied. The parts are joined with the separator.
  struct SHeadWordContext {
    uint8_t readingPartOfSpeech = 0;
    std::span<const int32_t> selectedPartsOfSpeech;  // one per head word
    CWordAnalyserRef* analyser = nullptr;
    CWordAnalyserRef* otherAnalyser = nullptr;
  };
  CRefString InflectHeadWords(const CRefString& text, char separator,
                              const SHeadWordContext& context,
                              const module_nodes::CNodeAttributes& agreement);

 private:
  CRefString InflectHeadWord(const CRefString& word, uint8_t wanted,
                             const SHeadWordContext& context,
                             const module_nodes::CNodeAttributes& agreement);

  std::span<const CModuleFeatureRow> features_;
  std::span<const CPronounForms> pronouns_;
};
