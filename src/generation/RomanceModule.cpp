/*
 * Grammatical choices become small form numbers here, and an inflector turns a lemma plus a
 * (group, form) pair into text. For a word node, InflectRomanceWord joins the words around the
 * entry, sends a phrase through InflectHeadWords and a single word through SelectSingleWordForm,
 * adds the degree word and then writes the node. Gender and number come from the node the word
 * agrees with, by way of AgreementGender and AgreeingFormNumber. Verbs go from mood, tense and
 * person through RomanceVerbFormSlot to BuildVerbForm or BuildParticiple. Results are computed
 * first and written last, once the attribute snapshot is gone.
 */
#include "generation/RomanceModule.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/core/NeverDestroyed.h"
#include "model/elements/TransWord.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"
#include "morphology/Inflector.h"

// In the verb rows the second number is the feature key, the third the form group and the fourth a
// bit mask of forms, where bit f-1 stands for form f. So {kPosVerb, 6, 3, 32} ties key 6 to form 6
// of group 3, and a mask of 30 covers forms 2 to 5, the agreeing participles of group 1. The
// groups and forms must stay in step with RomanceVerbFormSlot. The count 79 is repeated in the
// extern declaration: a removed row without a new count would leave a zero-filled one at the end.
const CModuleFeatureRow kFrenchItalianFeatures[79] = {
    {kPosNoun, 1, 1, 3},   {kPosNoun, 1, 2, 3},   {kPosNoun, 2, 1, 12},  {kPosNoun, 2, 2, 12},
    {kPosAdjective, 3, 1, 12}, {kPosAdjective, 3, 2, 12},
    {kPosDemonstrative, 7, 1, 12}, {kPosDemonstrative, 6, 1, 3},
    {kPosQuantifier, 1, 1, 3}, {kPosQuantifier, 2, 1, 12},
    {kPosArticle, 6, 1, 19}, {kPosArticle, 6, 2, 19}, {kPosArticle, 7, 1, 12},
    {kPosArticle, 7, 2, 12}, {kPosArticle, 8, 1, 21}, {kPosArticle, 8, 2, 21},
    {kPosArticle, 9, 1, 10}, {kPosArticle, 9, 2, 10},
    {kPosPersonalPronoun, 1, 1, 1}, {kPosPersonalPronoun, 8, 1, 1},
    {kPosPersonalPronoun, 3, 1, 18}, {kPosPersonalPronoun, 3, 2, 18},
    {kPosPersonalPronoun, 4, 1, 4}, {kPosPersonalPronoun, 4, 2, 4},
    {kPosPersonalPronoun, 2, 1, 22}, {kPosPersonalPronoun, 2, 2, 22},
    {kPosPersonalPronoun, 6, 1, 32}, {kPosPersonalPronoun, 7, 1, 8},
    {kPosVerb, 7, 1, 30}, {kPosVerb, 7, 1, 30}, {kPosVerb, 9, 1, 1}, {kPosVerb, 10, 1, 1},
    {kPosVerb, 11, 1, 32}, {kPosVerb, 8, 2, 255},
    {kPosVerb, 2, 2, 2}, {kPosVerb, 2, 3, 2}, {kPosVerb, 2, 4, 2}, {kPosVerb, 2, 5, 2},
    {kPosVerb, 2, 6, 2}, {kPosVerb, 2, 7, 2}, {kPosVerb, 2, 8, 2}, {kPosVerb, 2, 9, 2},
    {kPosVerb, 4, 2, 8}, {kPosVerb, 4, 3, 8}, {kPosVerb, 4, 4, 8}, {kPosVerb, 4, 5, 8},
    {kPosVerb, 4, 6, 8}, {kPosVerb, 4, 7, 8}, {kPosVerb, 4, 8, 8}, {kPosVerb, 4, 9, 8},
    {kPosVerb, 6, 2, 32}, {kPosVerb, 6, 3, 32}, {kPosVerb, 6, 4, 32}, {kPosVerb, 6, 5, 32},
    {kPosVerb, 6, 6, 32}, {kPosVerb, 6, 7, 32}, {kPosVerb, 6, 8, 32},
    {kPosVerb, 3, 2, 4}, {kPosVerb, 3, 3, 4}, {kPosVerb, 3, 4, 4}, {kPosVerb, 3, 5, 4},
    {kPosVerb, 3, 6, 4}, {kPosVerb, 3, 7, 4}, {kPosVerb, 3, 8, 4},
    {kPosVerb, 21, 2, 255}, {kPosVerb, 21, 3, 255}, {kPosVerb, 21, 4, 255},
    {kPosVerb, 21, 5, 255}, {kPosVerb, 21, 6, 255}, {kPosVerb, 21, 7, 255},
    {kPosVerb, 21, 8, 255},
    {kPosVerb, 16, 2, 255}, {kPosVerb, 15, 3, 255}, {kPosVerb, 14, 4, 255},
    {kPosVerb, 12, 5, 255}, {kPosVerb, 13, 6, 255}, {kPosVerb, 18, 7, 255},
    {kPosVerb, 19, 8, 255}, {kPosVerb, 17, 9, 255},
};

namespace {

// The parts of speech a head word is narrowed to when the node's own is
// not among its alternatives, in the order they are tried.
constexpr uint8_t kFallbackPartsOfSpeech[] = {kPosAdjective, kPosNoun, kPosArticle, kPosVerb};

// A named feature is there when the reading names it, with or without
// values ("+Feminine" as much as "+Feminine=1").
bool HasNamedFeature(const CWordInfoHandle& reading, const CRefString& name) {
  return reading.PeekFeatureSpecs().Contains(name);
}

// The feature names a noun's own gender is read from, made once.
const CRefString& FeminineName() {
  static const CNeverDestroyed<CRefString> name("Feminine");
  return name.Get();
}
const CRefString& MasculineName() {
  static const CNeverDestroyed<CRefString> name("Masculine");
  return name.Get();
}

// The form number of a declined word: 1 masculine singular, 2 feminine
// singular, 3 masculine plural, 4 feminine plural.
int32_t DeclinedForm(bool feminine, bool plural) {
  return (plural ? 3 : 1) + (feminine ? 1 : 0);
}

// The noun attribute bits of the two genders.
constexpr uint32_t kMasculineBit = 0x800;
constexpr uint32_t kFeminineBit = 0x1000;

bool EndsWithAny(std::string_view word, std::initializer_list<std::string_view> endings) {
  for (const std::string_view ending : endings)
    if (word.ends_with(ending)) return true;
  return false;
}

// Whether a noun without a marked gender reads as feminine by its ending
// (the text is Windows-1252). The endings are the common regular ones;
// -ma and -ema nouns of Greek origin are masculine in all four languages.
bool RomanceFeminineEnding(std::string_view noun, int32_t language) {
  // A text with a blank in it is a phrase, whose last word need not be its head, so its ending
  // says nothing and the answer falls to masculine.
  if (noun.empty() || noun.find(' ') != std::string_view::npos) return false;
  switch (language) {
    case kLanguageSpanish:
      // The exceptions must be tested before the general endings: "problema" ends in "ema" and is
      // turned away here, while the bare "a" of the next list would have taken it as feminine. The
      // literal for -día is split because a hex escape takes in every hex digit that follows, and
      // the letter a is one.
      if (EndsWithAny(noun, {"ema", "oma", "d\xED" "a", "mapa", "planeta"})) return false;
      return EndsWithAny(noun, {"a", "ci\xF3n", "si\xF3n", "dad", "tad", "tud", "umbre", "ie",
                                "sis", "itis"});
    case kLanguagePortuguese:
      if (EndsWithAny(noun, {"ema", "oma", "dia", "mapa", "planeta"})) return false;
      return EndsWithAny(noun, {"a", "\xE7\xE3o", "s\xE3o", "dade", "tude", "gem", "ie", "ise"});
    case kLanguageItalian:
      if (EndsWithAny(noun, {"ema", "oma", "ista", "pianeta"})) return false;
      return EndsWithAny(noun, {"a", "zione", "sione", "t\xE0", "t\xF9", "ie", "si", "trice"});
    case kLanguageFrench:
      if (EndsWithAny(noun, {"\xE8me", "isme", "age"})) {
        return EndsWithAny(noun, {"page", "plage", "image", "cage", "rage"});
      }
      // These nouns are masculine although they end in -ée, which the next list counts as
      // feminine, so they have to be caught first.
      if (EndsWithAny(noun, {"mus\xE9" "e", "lyc\xE9" "e", "troph\xE9" "e"})) return false;
      return EndsWithAny(noun, {"tion", "sion", "t\xE9", "ure", "ette", "elle", "esse", "enne",
                                "ie", "\xE9" "e", "ence", "ance", "ade", "ise", "ine", "i\xE8re",
                                "aison", "ode", "ude", "ule", "ue"});
    default: return false;
  }
}

// The gender a word takes from its agreement node. A noun's target
// reading, read from the target language's dictionary, marks the gender
// the noun has in that language, which comes first: the node's own gender
// is often the source noun's ("la mesa" is "il tavolo"). Then the node's
// own, then the one the noun's ending suggests. Nouns often come without
// a marked gender, and an article or adjective of the wrong gender is a
// visible fault.
int32_t AgreementGender(const module_nodes::CNodeAttributes& agreement, int32_t language) {
  // This value may be neither masculine nor feminine. It is returned as it stands when the
  // agreement node has no noun reading, and callers then decline as masculine, since they test for
  // feminine alone.
  const int32_t gender = agreement.Number(kSlotGender);
  const CTransInfoHandle& noun = agreement.Reading();
  if (noun.IsNull() || noun.GetCategory() != kPosNoun) return gender;
  const int32_t feminine = kValueGenFeminine;
  const int32_t masculine = kValueGenMasculine;
  const bool feminineName = HasNamedFeature(noun, FeminineName());
  const bool masculineName = HasNamedFeature(noun, MasculineName());
  // The named features settle the gender when exactly one of them is present. A noun that names
  // both, or neither, goes on to the attribute bits.
  if (feminineName != masculineName) return feminineName ? feminine : masculine;
  const uint32_t bits = noun.GetAttributes().GetMask();
  // The bits follow the same rule as the names: one bit alone decides, both or none leave the
  // question open for the node's own gender.
  if ((bits & kFeminineBit) != 0 && (bits & kMasculineBit) == 0) return feminine;
  if ((bits & kMasculineBit) != 0 && (bits & kFeminineBit) == 0) return masculine;
  if (gender == feminine || gender == masculine) return gender;
  // A lone masculine bit has already returned above, so this is reached with both bits set. Such a
  // noun is taken as masculine without looking at its ending.
  if ((bits & kMasculineBit) != 0) return masculine;
  // The local string must outlive the view made from it, so the entry text is held here rather
  // than read from a temporary.
  const CRefString entry = noun.GetEntryText();
  const std::string_view text(entry.GetText(), entry.GetLength());
  return RomanceFeminineEnding(text, language) ? feminine : masculine;
}

// The form number the agreement node asks of the reading's part of
// speech; 0 when the text stays. `gender` is the agreement's gender.
int32_t AgreeingFormNumber(const CWordInfoHandle& reading,
                           const module_nodes::CNodeAttributes& agreement, int32_t gender) {
  // The fifth-form case overrides gender and number for nouns, for the declined words that agree
  // with them and for verbs; for a personal pronoun it means form 1 instead.
  const int32_t caseCode = agreement.Number(kSlotCase);
  const bool plural = agreement.Number(kSlotNumber) == kValueNumPlural;
  const bool feminine = gender == kValueGenFeminine;
  switch (reading.GetCategory()) {
    case kPosNoun: {
      if (caseCode == kValueCaseFifthForm) return 5;
      bool asFeminine = feminine;
      // Without a usable gender on the agreement node, the noun's own named features decide, and
      // it counts as feminine when it names Feminine and not Masculine. The attribute bits and the
      // ending play no part here, unlike in AgreementGender.
      if (gender != kValueGenFeminine && gender != kValueGenMasculine) {
        asFeminine =
            HasNamedFeature(reading, FeminineName()) && !HasNamedFeature(reading, MasculineName());
      }
      return DeclinedForm(asFeminine, plural);
    }
    case kPosPronoun:
    case kPosAdjective:
    case kPosDemonstrative:
    case kPosArticle:
    case kPosRelative:
    case kPosPossessiveAdjective:
    case kPosInterrogative:
    case kPosQuantifier:
      return caseCode == kValueCaseFifthForm ? 5 : DeclinedForm(feminine, plural);
    case kPosVerb:
      // Verb forms lie one place higher because form 1 of group 1 is the gerund. A feminine plural
      // participle is therefore 4 + 1 = 5, the same number RomanceVerbFormSlot reaches, and the
      // fifth form moves from 5 to 6.
      return caseCode == kValueCaseFifthForm ? 6 : DeclinedForm(feminine, plural) + 1;
    case kPosPersonalPronoun:
      // A personal pronoun is chosen by case alone; gender and number have no influence on the
      // number given here. A case outside this list yields 0, which makes SelectWordForm return
      // the text unchanged.
      switch (caseCode) {
        case 0:
        case kValueCaseNominative:
        case kValueCaseUndeclined:
        case kValueCaseFifthForm: return 1;
        case kValueCaseAccusative: return 2;
        case kValueCaseDative: return 3;
        case kValueCaseObjOfPrep: return 4;
        case kValueCaseGenitive: return 5;
        case kValueCaseReflexive: return 6;
        default: return 0;
      }
    default: return 0;
  }
}

}  // namespace

// --- Codes and node access ------------------------------------------------------------

int32_t RomanceTenseCode(int32_t tense, bool hasAdjFromPresPart) {
  // A tense that is not listed, 0 included, counts as present. Past tense and preterite keep
  // separate codes here, though RomanceVerbFormSlot later sends both to group 3.
  switch (tense) {
    case kValueTnsInfinitive: return kTenseInfinitive;
    case kValueTnsPastTense: return kTensePast;
    case kValueTnsPreterite: return kTensePreterite;
    case kValueTnsImperfect: return kTenseImperfect;
    case kValueTnsFuture: return kTenseFuture;
    case kValueTnsConditional: return kTenseConditional;
    case kValueTnsGerund: return kTenseGerund;
    case kValueTnsPastParticiple: return kTensePastParticiple;
    case kValueTnsAdjFromPresPart:
      return hasAdjFromPresPart ? kTenseAdjFromPresPart : kTensePresent;
    default: return kTensePresent;
  }
}

// The negative flag matters for the imperative alone. An unlisted mood becomes kMoodNone, which
// RomanceVerbFormSlot handles exactly like the indicative.
int32_t RomanceMoodCode(int32_t mood, bool negative) {
  switch (mood) {
    case kValueMoodImperative: return negative ? kMoodNegativeImperative : kMoodImperative;
    case kValueMoodIndicative: return kMoodIndicative;
    case kValueMoodSubjunctive: return kMoodSubjunctive;
    default: return kMoodNone;
  }
}

void WriteWordResult(const CObjectRef& node, const SWordResult& result) {
  // InflectRomanceWord has already joined the trailing and preceding words into the text, so they
  // are emptied on the reading; if they stayed, joining the reading's words again would spell them
  // twice.
  if (result.clearTrailing) {
    node.SetSlotValueAt(module_nodes::TargetReadingPath(), kSlotTrailingWords, CTaggedValue());
  }
  if (result.clearPreceding) {
    node.SetSlotValueAt(module_nodes::TargetReadingPath(), kSlotPrecedingWords, CTaggedValue());
  }
  // The mark is written when the word is unknown and is not reset otherwise, so a value already on
  // the node survives a successful inflection.
  if (result.unknown) module_nodes::WriteNumber(node, kSlotUnknownWord, kValueTrue);
  module_nodes::WriteText(node, kSlotTargetWord, result.text);
  module_nodes::WriteNumber(node, kSlotMorphologyDone, kValueTrue);
}

CObjectRef NamedNode(const CObjectRef& context, int32_t number) {
  if (number == 0) return CObjectRef();
  return module_nodes::NodeNumbered(CObjectRef(), context, number);
}

void WriteVerbGroup(const CObjectRef& node, const CRefString& main, const CRefString& aux) {
  module_nodes::WriteText(node, kSlotTargetWord, main);
  module_nodes::WriteText(node, kSlotAux, aux);
  module_nodes::WriteNumber(node, kSlotMorphologyDone, kValueTrue);
}

module_nodes::CNodeAttributes AgreementAttributes(const module_nodes::CNodeAttributes& own,
                                                  const CObjectRef& context) {
  const CObjectRef agreeWith = NamedNode(context, own.Number(kSlotAgreeWith));
  return agreeWith.IsEmpty() ? own : module_nodes::CNodeAttributes(agreeWith);
}

CRefString JoinWordText(const CRefString& preceding, const CRefString& entry, bool star,
                        const CRefString& trailing) {
  // The common single word: nothing to join, so the entry's text is shared.
  if (preceding.IsEmpty() && trailing.IsEmpty() && !star) return module_nodes::TrimBlanks(entry);
  CRefString text;
  // The extra 3 covers the two blanks and the star. The blanks are added even beside an empty part
  // and trimmed at the end: an entry "casa" with a star and no neighbours becomes " casa* " and
  // then "casa*".
  text.Reserve(preceding.GetLength() + entry.GetLength() + trailing.GetLength() + 3);
  text += preceding;
  text += ' ';
  text += entry;
  // The star must touch the entry, because InflectHeadWords recognises a head word by the last
  // character of its part.
  if (star) text += '*';
  text += ' ';
  text += trailing;
  return module_nodes::TrimBlanks(text);
}

// --- The verb-group word list -----------------------------------------------------------

bool CVerbGroup::Insert() {
  // The array counts from 0 and the positions from 1, so words_[1] is position 2. Words move from
  // the back so that none is overwritten before it has been moved: a, b, c becomes a, (empty), b,
  // c. With a single word the loop does nothing and just the count grows.
  if (count_ >= kCapacity) return false;
  for (int32_t i = count_; i >= 2; --i) words_[i] = std::move(words_[i - 1]);
  words_[1].Empty();
  ++count_;
  return true;
}

// Insert frees position 2 and the old first word moves there: "comido" with "ha" pushed in front
// becomes "ha", "comido". When the list is full the group is unchanged, but the word passed in is
// lost to the caller if it was moved, so the answer has to be checked.
bool CVerbGroup::PushFront(CRefString word) {
  if (!Insert()) return false;
  words_[1] = std::move(words_[0]);
  words_[0] = std::move(word);
  return true;
}

// The argument is a position and must be at least 1; one beyond the count gives an empty text.
// Blank words are passed over, so a place opened by Insert and never filled leaves no double
// blank.
CRefString CVerbGroup::Join(int32_t from) const {
  CRefString joined;
  for (int32_t i = from; i <= count_; ++i) {
    const CRefString word = module_nodes::TrimBlanks(words_[i - 1]);
    if (word.IsEmpty()) continue;
    if (!joined.IsEmpty()) joined += ' ';
    joined += word;
  }
  return joined;
}

// --- Verb forms -------------------------------------------------------------------------

SFormSlot RomanceVerbFormSlot(const SVerbForm& form, bool hasAdjFromPresPart) {
  // A tense of 0 means present. The infinitive is settled before the mood is looked at, so it
  // yields the empty slot under every mood.
  const int32_t tense = form.tense == 0 ? kTensePresent : form.tense;
  if (tense == kTenseInfinitive) return SFormSlot{};
  int32_t person = form.personNumber;
  // An unset person becomes the third singular, except in the affirmative imperative. There it
  // stays 0, the slot gets form 0, and BuildVerbForm hands back the lemma.
  if (person == 0 && form.mood != kMoodImperative) person = 3;
  const auto slot = [](int32_t group, int32_t number) {
    return SFormSlot{static_cast<uint8_t>(group), static_cast<uint8_t>(number)};
  };
  switch (form.mood) {
    // The subjunctive has two groups: 7 for the present and 8 for every other tense that gets this
    // far.
    case kMoodSubjunctive: return slot(tense == kTensePresent ? 7 : 8, person);
    case kMoodImperative: return slot(9, person);
    // Both imperatives share group 9. The negative one takes form 1 for person 2, since form 2 is
    // the affirmative command; the other persons use the same forms either way.
    case kMoodNegativeImperative: return slot(9, person == 2 ? 1 : person);
    case kMoodNone:
    case kMoodIndicative: break;
    default: return slot(1, person);
  }
  switch (tense) {
    case kTensePresent: return slot(2, person);
    case kTensePast:
    case kTensePreterite: return slot(3, person);
    case kTenseImperfect: return slot(4, person);
    case kTenseFuture: return slot(5, person);
    case kTenseConditional: return slot(6, person);
    case kTenseAdjFromPresPart: return slot(hasAdjFromPresPart ? 10 : 1, person);
    case kTenseGerund: return slot(1, 1);
    case kTensePastParticiple: {
      int32_t number = 2;
      // The participle forms start at 2, masculine singular, with 1 added for feminine and 2 for
      // plural: feminine plural is 2 + 1 + 2 = 5. A neuter gender adds nothing and so reads as
      // masculine, and without agreement the number stays 2.
      if (form.agree) number += (form.gender == 2 ? 1 : 0) + (form.number == 2 ? 2 : 0);
      return slot(1, number);
    }
    default: return slot(1, person);
  }
}

// The two tables are kept as spans, not copied, so the arrays behind them must outlive the module.
CRomanceModule::CRomanceModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                               int32_t language, std::span<const CModuleFeatureRow> features,
                               std::span<const CPronounForms> pronouns)
    : CLanguageModule(host, provider, language), features_(features), pronouns_(pronouns) {}

CWordInfoHandle CRomanceModule::WithClass(const CWordInfoHandle& reading, uint8_t inflectionClass,
                                          bool keepAttributes) {
  CWordInfoHandle copy(reading);
  // A null reading is returned as it is. For any other, the class and the attribute mask are
  // written on the copy, and then only if they differ from what is wanted, so a reading that
  // already fits is not touched.
  if (copy.IsNull()) return copy;
  if (copy.GetMark() != inflectionClass) copy.MarkRef() = inflectionClass;
  if (!keepAttributes && copy.GetAttributes().GetMask() != 0) copy.AttributesRef().SetMask(0);
  return copy;
}

CRefString CRomanceModule::Generate(const CRefString& text, const CWordInfoHandle& reading,
                                    uint8_t group, uint8_t form, CRefString* prefix) {
  CInflector* inflector = GetInflector();
  // Without an inflector the prefix argument is not written, so a caller that passes one must
  // start with an empty string, as SelectWordForm does.
  if (inflector == nullptr) return text;
  CRefString word = text;
  CRefString extra;
  bool ok = false;
  inflector->GenerateForm(word, reading, group, form, ok, extra);
  if (prefix != nullptr) *prefix = std::move(extra);
  return word;
}

CRefString CRomanceModule::BuildVerbForm(const CRefString& text, const CWordInfoHandle& reading,
                                         const SVerbForm& form) {
  const SFormSlot slot = RomanceVerbFormSlot(form, HasAdjFromPresPart());
  // Either half being 0 means there is no form to build: the infinitive has group 0, and an
  // imperative without a person has form 0.
  if (slot.group == 0 || slot.form == 0) return text;
  // Class 0 marks a reading without an inflection class, so there is no paradigm to pick a form
  // from and the lemma stands.
  if (reading.IsNull() || reading.GetMark() == 0 || GetInflector() == nullptr) return text;
  return Generate(text, reading, slot.group, slot.form);
}

CRefString CRomanceModule::BuildParticiple(const CRefString& text, const CWordInfoHandle& reading,
                                           int32_t tense, bool agree, int32_t gender,
                                           int32_t number) {
  SVerbForm form;
  // Any tense other than the gerund is taken as the past participle. The gerund always gets form 1
  // of group 1, so the agreement arguments have no effect on it.
  form.tense = tense == kTenseGerund ? kTenseGerund : kTensePastParticiple;
  // The indicative mood lets RomanceVerbFormSlot go on to its choice by tense; a subjunctive or
  // imperative would return a finite form before the participle is considered.
  form.mood = kMoodIndicative;
  form.agree = agree;
  form.gender = gender;
  form.number = number;
  const SFormSlot slot = RomanceVerbFormSlot(form, false);
  if (reading.IsNull() || reading.GetMark() == 0) return text;
  return Generate(text, reading, slot.group, slot.form);
}

CRefString CRomanceModule::SelectWordForm(const CRefString& text, const CWordInfoHandle& reading,
                                          const module_nodes::CNodeAttributes& agreement) {
  // A noun keeps its own forms; only the words that agree with it take
  // its (perhaps guessed) gender.
  int32_t gender = reading.GetCategory() == kPosNoun ? agreement.Number(kSlotGender)
                                                     : AgreementGender(agreement, GetLanguage());
  // A plural noun that turns feminine changes the words around it, not itself: beside Italian
  // "uova" an adjective takes form 4 instead of 3. The test comes after the gender was found
  // because it has to override a masculine that is right for the singular.
  if (reading.GetCategory() != kPosNoun && agreement.Number(kSlotNumber) == kValueNumPlural &&
      !agreement.Reading().IsNull() && agreement.Reading().GetCategory() == kPosNoun &&
      HasFemininePlural(agreement.Reading())) {
    gender = kValueGenFeminine;
  }
  const int32_t number = AgreeingFormNumber(reading, agreement, gender);
  if (number == 0 || GetInflector() == nullptr) return text;
  CRefString prefix;
  // Group 1 serves every part of speech here. For a verb it holds the gerund and the participles,
  // so a verb that agrees with a node comes out as a participle, not as a finite form.
  CRefString form = Generate(text, reading, 1, static_cast<uint8_t>(number), &prefix);
  if (!prefix.IsEmpty()) form += prefix;
  return form;
}

CRefString CRomanceModule::GetPronounForm(const CObjectRef& node, bool useAddressForm) const {
  if (node.IsEmpty()) return CRefString();
  const module_nodes::CNodeAttributes attributes(node);
  // An attribute the node lacks enters the request as 0. The choice among the rows is left to
  // FindPronounForm, working on the table given to the constructor.
  SPronounRequest request;
  request.person = attributes.Number(kSlotPerson);
  request.number = attributes.Number(kSlotNumber);
  request.gender = attributes.Number(kSlotGender);
  request.addressFamiliar = attributes.Number(kSlotAddressFamiliar);
  request.caseCode = attributes.Number(kSlotCase);
  return FindPronounForm(pronouns_, request, useAddressForm);
}

// --- Head words -----------------------------------------------------------------------

CRefString CRomanceModule::InflectHeadWord(const CRefString& word, uint8_t wanted,
                                           const SHeadWordContext& context,
                                           const module_nodes::CNodeAttributes& agreement) {
  // The caller has already removed the star, so without an analyser the bare word goes into the
  // phrase uninflected.
  if (context.analyser == nullptr) return word;
  CTransWord analysed = context.analyser->AnalyseWord(word);
  const CObjectPath self;
  // The test comes before the narrowing so that a part of speech none of the alternatives has
  // leaves them as they were and the next one can be tried.
  const auto narrowTo = [&analysed, &self](uint8_t partOfSpeech) {
    const CReadingOp test(ReadingOpCategory, partOfSpeech, CTaggedValue());
    if (!analysed.TestOpEx(self, test)) return false;
    analysed.ApplyCompoundOp(self, test);
    return true;
  };
  // The fallbacks run when no part of speech is wanted or the word has no such reading. The loop
  // needs no early exit: after a hit the remaining alternatives are of that part of speech, and
  // the later tests find nothing.
  if (wanted == 0 || !narrowTo(wanted)) {
    for (const uint8_t partOfSpeech : kFallbackPartsOfSpeech) narrowTo(partOfSpeech);
  }
  const CWordAnalyserRef none;
  // An empty analyser reference stands in when the context has no second one. It is a named local
  // because the reference bound here is used until the end of the function.
  const CWordAnalyserRef& other = context.otherAnalyser != nullptr ? *context.otherAnalyser : none;
  analysed.ChooseAlternative(self, other);
  analysed.ChooseAlternative(self, other);
  const CTransInfoHandle head = analysed.GetInfoHandle(self);
  // The form is built from the chosen reading's entry text, not from the word as it stood in the
  // phrase, so an already inflected word is brought back to its lemma first. If no form results,
  // the lemma is used.
  const CRefString entry = head.GetEntryText();
  CRefString form = SelectWordForm(entry, head, agreement);
  return form.IsEmpty() ? entry : form;
}

void CRomanceModule::InflectRomanceWord(const CObjectRef& node, const CObjectRef& context,
                                        CWordAnalyserRef* analyser,
                                        CWordAnalyserRef* otherAnalyser) {
  SWordResult result;
  {
    // The snapshot and the reading borrowed from it live inside this block and end with it.
    // WriteWordResult must stay outside, so that its writes do not meet a reading that is still
    // shared.
    const module_nodes::CNodeAttributes attributes(node);
    const CTransInfoHandle& reading = attributes.Reading();
    const CRefString trailing = attributes.Words(kSlotTrailingWords);
    const CRefString preceding = attributes.Words(kSlotPrecedingWords);
    result.clearTrailing = attributes.IsSet(kSlotTrailingWords);
    result.clearPreceding = attributes.IsSet(kSlotPrecedingWords);
    const module_nodes::CNodeAttributes agreement = AgreementAttributes(attributes, context);

    // When a neighbour is marked as a head word, the entry is one as well: "casa" with the
    // trailing word "blanca*" becomes "casa* blanca*", and both are inflected. A Modal2 value
    // marks the entry even when it stands alone.
    const bool star = preceding.ContainsChar('*', 0, 0) || trailing.ContainsChar('*', 0, 0) ||
                      attributes.Number(kSlotModal2) != 0;
    CRefString text = JoinWordText(preceding, reading.GetEntryText(), star, trailing);

    // A blank is what makes the text a phrase. In a phrase without stars no part is inflected and
    // the words go through as written; the unknown mark is set for single words alone.
    if (text.ContainsChar(' ', 0, 0)) {
      SHeadWordContext heads;
      heads.readingPartOfSpeech = reading.GetCategory();
      heads.analyser = analyser;
      heads.otherAnalyser = otherAnalyser;
      result.text = InflectHeadWords(text, ' ', heads, agreement);
    } else {
      // A single word can still carry the star that JoinWordText added, for instance through
      // Modal2. It has to go before the lookup, which expects the plain lemma.
      const uint32_t length = text.GetLength();
      if (length != 0 && text.GetAt(length - 1) == '*') text.DropRight(1);
      result.text = SelectSingleWordForm(text, reading, agreement);
      if (result.text.IsEmpty()) {
        result.text = text;
        result.unknown = true;
      }
    }
    // The degree is read from the word's own node, not from the one it agrees with. It is added
    // before the live value so that "more" stays next to the word it belongs to.
    result.text = WithDegree(result.text, reading, attributes);
    const CRefString live = node.GetFirstLiveValue();
    if (!live.IsEmpty()) result.text = CRefString::Concat(live, result.text);
    result.text = module_nodes::TrimBlanks(result.text);
  }
  WriteWordResult(node, result);
}

CRefString CRomanceModule::WithDegree(const CRefString& form, const CWordInfoHandle& reading,
                                      const module_nodes::CNodeAttributes& attributes) const {
  // Comparative and superlative get the same word: Spanish "grande" becomes "más grande" for both.
  // Words other than adjectives and adverbs, and languages not listed below, keep their form.
  const int32_t comparison = attributes.Number(kSlotComparison);
  if (comparison != kValueSxComparative && comparison != kValueSxSuperlative) return form;
  if (reading.GetCategory() != kPosAdjective && reading.GetCategory() != kPosAdverb) return form;
  const char* more = nullptr;
  switch (GetLanguage()) {
    case kLanguageSpanish: more = "m\xE1s "; break;
    case kLanguageFrench: more = "plus "; break;
    case kLanguageItalian: more = "pi\xF9 "; break;
    case kLanguagePortuguese: more = "mais "; break;
    default: return form;
  }
  return CRefString::Concat(CRefString(more), form);
}

CRefString CRomanceModule::InflectHeadWords(const CRefString& text, char separator,
                                            const SHeadWordContext& context,
                                            const module_nodes::CNodeAttributes& agreement) {
  CRefString result;
  size_t heads = 0;
  const uint32_t length = text.GetLength();
  uint32_t start = 0;
  // The bound is inclusive so that a separator at the very end still yields a last, empty part and
  // is kept: "a-" gives "a", then an empty part at start 2, and comes out as "a-".
  while (start <= length) {
    uint32_t end = start;
    while (end < length && text.GetAt(end) != separator) ++end;
    CRefString part = text.Mid(start, end - start);
    const uint32_t partLength = part.GetLength();
    if (partLength != 0 && part.GetAt(partLength - 1) == '*') {
      part.DropRight(1);
      uint8_t wanted = context.readingPartOfSpeech;
      // The list is indexed by head word, not by part: in "casa de campo*" the only head has index
      // 0 although it is the third part. When the list is too short, the reading's part of speech
      // is used.
      if (heads < context.selectedPartsOfSpeech.size()) {
        wanted = static_cast<uint8_t>(context.selectedPartsOfSpeech[heads]);
      }
      part = InflectHeadWord(part, wanted, context, agreement);
      ++heads;
    }
    // Every separator stays, a leading one too: an option written as it
    // stands ("--no-floppy") keeps its hyphens.
    if (start != 0) result += separator;
    result += part;
    // This steps over the separator. At the last part the end equals the length, so the start
    // passes the length and the loop stops.
    start = end + 1;
  }
  return module_nodes::TrimBlanks(result);
}

// --- Features and labels ------------------------------------------------------------

bool CRomanceModule::HasFeature(const CWordHandle& word, uint8_t partOfSpeech, uint8_t key) {
  return WordHasFeature(features_, word, partOfSpeech, key);
}

bool CRomanceModule::HasMarkedFeature(const CWordHandle& word) {
  // In kFrenchItalianFeatures these keys stand for any form of group 9, the imperative, and for
  // forms 6 and 1 of group 1, the verb's fifth-form case and the gerund. One of them is enough.
  return HasFeature(word, kPosVerb, 17) || HasFeature(word, kPosVerb, 11) ||
         HasFeature(word, kPosVerb, 10);
}

bool CRomanceModule::SetFeature(CWordHandle& word, uint8_t partOfSpeech, uint8_t key) {
  // The narrowing is kept in the readings of the part of speech; the
  // Romance modules answer true whether or not the table names the
  // feature.
  (void)NarrowToFeature(features_, word, partOfSpeech, key);
  return true;
}

CRefString CRomanceModule::GetFormLabel(uint8_t partOfSpeech, uint8_t inflectionClass) {
  switch (partOfSpeech) {
    case kPosNoun:
    case kPosAdjective:
    case kPosDemonstrative:
    case kPosPossessiveAdjective:
      return inflectionClass == 1 ? CRefString("Forms") : CRefString();
    case kPosVerb:
      return GetInflectorRef().GetClassName(partOfSpeech, inflectionClass);
    // An empty label does not mean that a word has no forms: articles and pronouns end up here,
    // yet SelectWordForm declines them.
    default: return CRefString();
  }
}
