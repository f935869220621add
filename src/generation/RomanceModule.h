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
// Every operation works on copies of readings and writes node attributes
// only; without an inflector words stay as they are. Nothing fails with a
// status: a node number that names no node reads as an empty node, whose
// attributes are 0 and to which nothing is written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "analysis/LanguageModule.h"
#include "generation/GenerationModules.h"
#include "generation/ModuleTables.h"
#include "model/grammar/SlotTable.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ObjectRef.h"

// Rule-language attribute numbers and values the Romance modules read and
// write (those of ModuleTables.h aside).
enum : int32_t {
  kAttrWord = 0,
  kAttrTargetWord = 1,
  kAttrTense = 2,
  kAttrMood = 4,
  kAttrPerfect = 5,
  kAttrNegative = 6,
  kAttrVoice = 8,
  kAttrMorphologyDone = 9,
  kAttrModal = 16,
  kAttrProgressive = 17,
  kAttrAux = 20,
  kAttrVerbSubject = 28,
  kAttrAgreeWith = 29,
  kAttrIndirectObject = 30,  // `IDOPron`
  kAttrDirectObject = 31,    // `DOPron`
  kAttrTrailingWords = 40,
  kAttrNegationForm = 43,
  kAttrSpecialPronoun = 44,
  kAttrModal2 = 52,
  kAttrVerbReflexive = 56,
  kAttrPrecedingWords = 57,
  kAttrUnknownWord = 60,
  kAttrSynthOrdinal = 62,

  kValueTnsInfinitive = 1001,
  kValueTnsPastTense = 1002,
  kValueTnsPreterite = 1003,
  kValueTnsImperfect = 1004,
  kValueMoodImperative = 1006,
  kValueMoodIndicative = 1007,
  kValuePassiveVoice = 1011,
  kValueTruePassiveVoice = 1012,
  kValueModalBe = 1020,
  kValueModalHave = 1021,
  kValueModalWill = 1022,
  kValueModalWould = 1023,
  kValueModalShould = 1024,
  kValueModalMight = 1025,
  kValueModalMay = 1026,
  kValueModalCan = 1027,
  kValueModalCould = 1028,
  kValueModalDo = 1029,
  kValueModalMust = 1030,
  kValueModalUsedTo = 1031,
  kValueModalTo = 1032,
  kValueModalWollen = 1033,
  kValueCaseGenitive = 1037,
  kValueCaseUndeclined = 1038,
  kValueCaseFifthForm = 1039,
  kValueGenMasculine = 1043,
  kValueGenNeuter = 1044,
  kValueTnsFuture = 1045,
  kValueTnsConditional = 1046,
  kValueMoodSubjunctive = 1050,
  kValueTnsGerund = 1060,
  kValueTnsPastParticiple = 1062,
  kValueModalGoingTo = 1084,
  kValueTnsAdjFromPresPart = 1098,
};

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

// The addressing of a node's target side: its selected alternative.
CObjectPath TargetSidePath();
// A target-side attribute of a node (0 or empty for an empty node).
int32_t TargetNumber(const CObjectRef& node, int32_t attribute);
// A target-side text attribute; the text "0" counts as empty.
std::string TargetText(const CObjectRef& node, int32_t attribute);
void SetTargetNumber(const CObjectRef& node, int32_t attribute, int32_t value);
void SetTargetText(const CObjectRef& node, int32_t attribute, const std::string& text);
// The values of a reading's slot table: the attributes of the node whose
// reading it is, read without walking the node's alternatives again.
int32_t SlotNumber(const CSlotTable& slots, int32_t attribute);
// The text "0" counts as empty.
std::string SlotText(const CSlotTable& slots, int32_t attribute);
bool SlotIsEmpty(const CSlotTable& slots, int32_t attribute);
// A number node (its class).
using module_nodes::IsNumberNode;
// The node numbered `number` through the context; empty for 0 and for a
// number that names no node.
CObjectRef NodeByNumber(const CObjectRef& context, int32_t number);

// The outcome of InflectWord, written to the node once the reading copies
// that computed it are gone (a write while a copy shares the node's
// reading would copy the whole reading).
struct SWordResult {
  std::string text;
  bool unknown = false;
  bool clearTrailing = true;   // `TrailingWords` holds a value to empty
  bool clearPreceding = true;  // `PrecedingWords` likewise
};
void WriteWordResult(const CObjectRef& node, const SWordResult& result);

// Blanks trimmed at both ends.
std::string TrimBlanks(std::string_view text);
inline std::string ToStd(const CRefString& text) { return std::string(text.GetText()); }
inline CRefString ToRef(const std::string& text) { return CRefString(text.c_str()); }

// The verb-group word list: positions 1 to kCapacity, position 1 the word
// that is conjugated. Insert opens position 2 by moving the later words one
// place on; it refuses (false, nothing moved) when the list is full, so no
// word is ever written past the capacity.
class CVerbGroup {
 public:
  static constexpr int32_t kCapacity = 8;

  explicit CVerbGroup(std::string first) { words_[0] = std::move(first); }

  int32_t Count() const { return count_; }
  // REQUIRES: 1 <= position <= Count().
  std::string& At(int32_t position) { return words_[position - 1]; }
  const std::string& At(int32_t position) const { return words_[position - 1]; }
  std::string& Last() { return words_[count_ - 1]; }

  [[nodiscard]] bool Insert();
  // Insert, then position 2 := position 1 and position 1 := the word.
  [[nodiscard]] bool PushFront(std::string word);

  // Positions from..Count() each trimmed, joined by single blanks, trimmed.
  std::string Join(int32_t from) const;
  // The group's two parts: the first word (empty for a one-word group)
  // and the rest (the one word itself for a one-word group).
  std::string AuxiliaryPart() const { return count_ > 1 ? TrimBlanks(words_[0]) : std::string(); }
  std::string MainPart() const { return count_ > 1 ? Join(2) : TrimBlanks(words_[0]); }

 private:
  std::string words_[kCapacity];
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
  std::string SelectWordForm(const std::string& text, const CWordInfoHandle& reading,
                             const CObjectRef& agreement);
  // One verb form of the lemma under the reading's class; the lemma for the
  // infinitive, for class 0 and without an inflector.
  std::string BuildVerbForm(const std::string& text, const CWordInfoHandle& reading,
                            const SVerbForm& form);
  // The gerund (tense 29) or the past participle, agreeing when asked.
  std::string BuildParticiple(const std::string& text, const CWordInfoHandle& reading,
                              int32_t tense, bool agree, int32_t gender, int32_t number);
  // The clitic of a pronoun node by its person, number, gender and case;
  // empty for an empty node or no matching row.
  std::string GetPronounForm(const CObjectRef& node, bool useAddressForm = false) const;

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
  std::string Generate(const std::string& text, const CWordInfoHandle& reading, uint8_t group,
                       uint8_t form, std::string* prefix = nullptr);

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
  std::string InflectHeadWords(const std::string& text, char separator,
                               const SHeadWordContext& context, const CObjectRef& agreement);

 private:
  std::string InflectHeadWord(const std::string& word, uint8_t wanted,
                              const SHeadWordContext& context, const CObjectRef& agreement);

  std::span<const CModuleFeatureRow> features_;
  std::span<const CPronounForms> pronouns_;
};
