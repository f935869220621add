// The Italian verb group: CItalianModule::InflectVerb and its steps.
#include <string_view>
#include <utility>

#include "generation/ItalianModule.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ParseNode.h"

namespace italian_verb_group {

constexpr uint8_t kStareClass = 163;
constexpr uint32_t kReflexiveVerbMask = 0x80;
constexpr uint32_t kSecondAuxMask = 0x400;

using module_nodes::CNodeAttributes;

// The verbs whose compound tenses take "essere" whatever the dictionary
// says of them (motion, change of state, happening, seeming): the imported
// dictionaries mark no verb SecondAux.
constexpr std::string_view kEssereVerbs[] = {
    "andare",    "venire",    "arrivare",  "partire",   "entrare",    "uscire",
    "tornare",   "ritornare", "restare",   "rimanere",  "stare",      "essere",
    "diventare", "divenire",  "nascere",   "morire",    "cadere",     "scendere",
    "salire",    "riuscire",  "succedere", "accadere",  "capitare",   "sembrare",
    "parere",    "piacere",   "dispiacere", "mancare",  "costare",    "durare",
    "bastare",   "apparire",  "comparire", "scomparire", "sparire",   "esistere",
    "giungere",  "fuggire",   "rientrare", "ripartire", "rinascere",  "svanire",
    "occorrere", "avvenire",  "sorgere",   "emergere",  "invecchiare", "dipendere",
};

bool TakesEssere(const CTransInfoHandle& reading, bool secondAux) {
  if (secondAux) return true;
  const CRefString lemma = reading.GetEntryText();
  for (const std::string_view verb : kEssereVerbs) {
    if (verb == TextView(lemma)) return true;
  }
  return false;
}

bool EndsWithChar(const CRefString& text, char c) {
  const uint32_t length = text.GetLength();
  return length != 0 && text.GetAt(length - 1) == c;
}

// Opens `position` (2 to Count() + 1) and puts the word there; false, with
// nothing moved, when the group is full.
bool InsertAt(CVerbGroup& words, int32_t position, CRefString word) {
  if (!words.Insert()) return false;
  for (int32_t i = 2; i < position; ++i) std::swap(words.At(i), words.At(i + 1));
  words.At(position) = std::move(word);
  return true;
}

// Everything one InflectVerb call works with.
struct SItalianGroup {
  CTransInfoHandle reading;
  CObjectRef subject;
  CObjectRef direct;
  CObjectRef indirect;
  uint8_t inflectionClass = 0;
  SVerbForm form;
  int32_t modal = 0;
  int32_t voice = 0;
  bool perfect = false;
  bool negative = false;
  bool progressive = false;
  bool reflexive = false;  // the reading's ReflexiveVerb or the node's VerbReflexive
  // The group's last word is an infinitive: only then does it lose its
  // final vowel to attached clitics (vederlo, not *parlandlo).
  bool lastIsInfinitive = false;
};

// The verb group's steps, in their order; each reads and writes the group
// and the working values.
class CItalianGroupBuilder {
 public:
  CItalianGroupBuilder(CItalianModule& module, SItalianGroup& group, CVerbGroup& words)
      : module_(module), g_(group), words_(words) {}

  // The reading under the working class, with or without its lexical
  // attributes.
  CWordInfoHandle Reading(bool keepAttributes) const {
    CWordInfoHandle copy(g_.reading);
    if (copy.IsNull()) return copy;
    if (copy.GetMark() != g_.inflectionClass) copy.MarkRef() = g_.inflectionClass;
    if (!keepAttributes && copy.GetAttributes().GetMask() != 0) copy.AttributesRef().SetMask(0);
    return copy;
  }

  // Position 2 := the participle (or gerund) of position 1, position 1 :=
  // the auxiliary.
  void Auxiliary(int32_t tense, bool agree, const CRefString& auxiliary, uint8_t inflectionClass) {
    CRefString participle = module_.BuildParticiple(words_.At(1), Reading(false), tense, agree,
                                                    g_.form.gender, g_.form.number);
    const bool wasLast = words_.Count() == 1;
    if (!words_.Insert()) return;
    words_.At(2) = std::move(participle);
    words_.At(1) = auxiliary;
    g_.inflectionClass = inflectionClass;
    if (wasLast) g_.lastIsInfinitive = false;
  }

  void ModalVerb() {
    if (!IsModalVerb(g_.modal)) return;
    // The future has no modal verb; the modal then places no clitic.
    if (g_.form.tense == kTenseFuture) {
      g_.modal = 0;
      return;
    }
    const bool wasLast = words_.Count() == 1;
    if (!words_.PushFront(CItalianModule::GetModalLemma(g_.modal))) return;
    g_.inflectionClass = CItalianModule::GetModalClass(g_.modal);
    if (wasLast) g_.lastIsInfinitive = true;
    if (g_.modal == kValueModalShould && g_.perfect) g_.form.tense = kTenseConditional;
  }

  void CompoundTense(bool secondAux) {
    if (!g_.perfect || g_.form.mood == kMoodImperative) return;
    const bool essere =
        TakesEssere(g_.reading, secondAux) || g_.reflexive || g_.voice == kValueTruePassiveVoice;
    g_.modal = essere ? kValueModalBe : kValueModalHave;
    if (essere) g_.form.agree = true;
    Auxiliary(kTensePastParticiple, g_.form.agree, CItalianModule::GetModalLemma(g_.modal),
              CItalianModule::GetModalClass(g_.modal));
  }

  void FiniteWord() {
    words_.At(1) = module_.BuildVerbForm(words_.At(1), Reading(true), g_.form);
    if (words_.Count() == 1) g_.lastIsInfinitive = g_.form.tense == kTenseInfinitive;
  }

  void Clitics(CRefString indirect, CRefString direct) {
    // gli, le and the polite Le make one word with a direct object:
    // glielo, Gliela.
    const std::string_view d = TextView(direct);
    const std::string_view i = TextView(indirect);
    if ((i == "gli" || i == "le" || i == "Le") &&
        (d == "lo" || d == "la" || d == "La" || d == "Le" || d == "le" || d == "li")) {
      indirect = CRefString::TextConcat(i == "Le" ? "Glie" : "glie", direct);
      direct.Empty();
    }
    const int32_t tense = g_.form.tense;
    const int32_t person = g_.form.personNumber;
    const bool enclitic = (g_.form.mood == kMoodImperative && person != 3 && person != 6) ||
                          IsModalVerb(g_.modal) ||
                          (tense == kTenseInfinitive && !g_.perfect) ||
                          (tense == kTenseGerund && !g_.perfect) || g_.progressive;
    if (enclitic) {
      const bool drop = (tense == kTenseInfinitive || g_.modal != 0) && g_.lastIsInfinitive;
      words_.Last() = AttachItalianClitics(words_.Last(), indirect, direct, drop);
      return;
    }
    Proclitics(std::move(indirect), direct);
  }

 private:
  void Proclitics(CRefString indirect, const CRefString& direct) {
    if (TextView(indirect) == "loro" || TextView(indirect) == "Loro") {
      if (!direct.IsEmpty()) (void)words_.PushFront(direct);
      // "loro" follows the whole group.
      CRefString& last = words_.Last();
      last = module_nodes::TrimBlanks(CRefString::Concat(CRefString::ConcatChar(last, ' '), indirect));
      return;
    }
    if (indirect.IsEmpty() && direct.IsEmpty()) return;
    // mi, ti, ci, vi, si become me, te, ce, ve, se before lo, la, ne.
    if (!direct.IsEmpty() && EndsWithChar(indirect, 'i')) {
      indirect.SetAt(indirect.GetLength() - 1, 'e');
    }
    if (g_.form.tense == kTenseInfinitive && !indirect.IsEmpty()) {
      // The infinitive auxiliary of a compound tense: averti, esserci.
      CRefString& first = words_.At(1);
      if (EndsWithChar(first, 'e') || EndsWithChar(first, 'E')) first.DropRight(1);
      first += indirect;
      if (!direct.IsEmpty()) (void)words_.PushFront(direct);
      return;
    }
    CRefString pair = CRefString::ConcatChar(indirect, ' ');
    pair += direct;
    (void)words_.PushFront(module_nodes::TrimBlanks(pair));
  }

  CItalianModule& module_;
  SItalianGroup& g_;
  CVerbGroup& words_;
};

// The working tense after the modal adjustments; the modal code is cleared
// where the modal becomes a tense.
int32_t AdjustForModal(int32_t tense, int32_t& modal) {
  switch (modal) {
    case kValueModalWill:
    case kValueModalGoingTo: modal = 0; return kValueTnsFuture;
    case kValueModalWould: modal = 0; return kValueTnsConditional;
    case kValueModalDo: modal = 0; return tense;
    case kValueModalUsedTo: modal = 0; return kValueTnsImperfect;
    default: return tense;
  }
}

// Person-number, agreement, gender and number from the subject, the
// agreement node of a participle and a direct-object pronoun.
void ReadAgreement(SItalianGroup& g, const CObjectRef& node, const CObjectRef& context,
                   const CNodeAttributes& attributes) {
  const int32_t person = module_nodes::ReadNumber(g.subject, kSlotPerson);
  g.form.personNumber = person == kValueFirstPerson ? 1 : person == kValueSecondPerson ? 2 : 3;
  if (g.form.tense == kTensePastParticiple) {
    const CObjectRef agreeWith = NamedNode(context, attributes.Number(kSlotAgreeWith));
    if (g.subject.IsSame(node) && !agreeWith.IsEmpty()) g.subject = agreeWith;
    g.form.agree = true;
  }
  const bool plural = module_nodes::ReadNumber(g.subject, kSlotNumber) == kValueNumPlural;
  if (plural) g.form.personNumber += 3;
  if (g.voice == kValuePassiveVoice) g.form.personNumber = g.form.personNumber > 3 ? 6 : 3;
}

void ReadGenderAndNumber(CItalianModule& module, SItalianGroup& g) {
  const auto take = [&module, &g](const CObjectRef& from) {
    g.form.number = module_nodes::ReadNumber(from, kSlotNumber) == kValueNumPlural ? 2 : 1;
    g.form.gender = module_nodes::ReadNumber(from, kSlotGender) == kValueGenFeminine ? 2 : 1;
    // A noun feminine in the plural alone (le uova) makes its participle so.
    if (g.form.number == 2 && g.form.gender == 1 && from.GetNodeType() == kNodeKindWord &&
        module.HasFemininePlural(CNodeAttributes(from).Reading())) {
      g.form.gender = 2;
    }
  };
  take(g.subject);
  if (!g.direct.IsEmpty()) {
    // The participle agrees with a direct-object pronoun.
    g.form.agree = true;
    take(g.direct);
  }
}

// The negation word ("mai", "più") right after the finite word.
void AddNegationWord(CVerbGroup& words, int32_t finite, const CRefString& negation) {
  if (negation.IsEmpty()) return;
  (void)InsertAt(words, finite + 1, negation);
}

}  // namespace italian_verb_group

void CItalianModule::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                 CWordAnalyserRef*, CWordAnalyserRef*) {
  if (node.GetNodeType() != kNodeKindWord) return;
  italian_verb_group::SItalianGroup g;
  italian_verb_group::CNodeAttributes attributes(node);
  g.reading = attributes.Reading();
  if (g.reading.IsNull() || g.reading.GetCategory() != kPosVerb) return;

  const CRefString preceding = module_nodes::VerbGroupLead(node, attributes);
  // A subject number that names no node leaves the verb its own subject.
  g.subject = NamedNode(context, attributes.Number(kSlotVerbSubject));
  if (g.subject.IsEmpty()) g.subject = node;
  g.direct = NamedNode(context, attributes.Number(kSlotDOPron));
  g.indirect = NamedNode(context, attributes.Number(kSlotIDOPron));

  CVerbGroup words(g.reading.GetEntryText());
  g.inflectionClass = g.reading.GetMark();
  g.modal = attributes.Number(kSlotModal);
  g.form.tense = RomanceTenseCode(
      italian_verb_group::AdjustForModal(attributes.Number(kSlotTense), g.modal), false);
  g.voice = attributes.Number(kSlotVoice);
  italian_verb_group::ReadAgreement(g, node, context, attributes);

  const uint32_t lexical = g.reading.GetAttributes().GetMask();
  g.reflexive = (lexical & italian_verb_group::kReflexiveVerbMask) != 0 ||
                attributes.Number(kSlotVerbReflexive) == kValueTrue;
  if (g.reflexive) {
    g.indirect = g.subject;
    module_nodes::WriteNumber(g.indirect, kSlotCase, kValueCaseReflexive);
  }
  // A reflexive clitic the source gave makes the verb reflexive too ("si
  // è alzata").
  if (module_nodes::ReadNumber(g.indirect, kSlotCase) == kValueCaseReflexive) g.reflexive = true;
  italian_verb_group::ReadGenderAndNumber(*this, g);

  italian_verb_group::CItalianGroupBuilder steps(*this, g, words);
  g.progressive = attributes.Number(kSlotProgressive) == kValueTrue;
  if (g.progressive) {
    steps.Auxiliary(kTenseGerund, false, "stare", italian_verb_group::kStareClass);
  }
  g.perfect = attributes.Number(kSlotPerfect) == kValueTrue;
  g.negative = attributes.Number(kSlotNegative) == kValueTrue;
  g.form.mood = RomanceMoodCode(attributes.Number(kSlotMood), g.negative);
  if (g.voice == kValueTruePassiveVoice) {
    steps.Auxiliary(kTensePastParticiple, true, GetModalLemma(kValueModalBe),
                    GetModalClass(kValueModalBe));
  }
  steps.ModalVerb();
  steps.CompoundTense((lexical & italian_verb_group::kSecondAuxMask) != 0);
  steps.FiniteWord();
  const int32_t countAtFinite = words.Count();

  steps.Clitics(GetItalianPronounForm(g.indirect), GetItalianPronounForm(g.direct));
  if (g.voice == kValuePassiveVoice) (void)words.PushFront("si");
  if (g.negative) (void)words.PushFront("non");
  if (!preceding.IsEmpty()) words.Last() = CRefString::Concat(preceding, words.Last());
  // Every step after the finite word puts its word in front.
  if (g.negative) {
    italian_verb_group::AddNegationWord(words, 1 + words.Count() - countAtFinite,
                                        attributes.Words(kSlotNegationForm));
  }

  const CRefString aux = words.AuxiliaryPart();
  const CRefString main = words.MainPart();
  // Written once no copy shares the node's reading.
  g.reading = CTransInfoHandle();
  attributes.Release();
  WriteVerbGroup(node, main, aux);
}
