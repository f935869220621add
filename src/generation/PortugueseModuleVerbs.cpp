// The Portuguese verb group: InflectVerb, the verb forms and the modal
// table.
#include <initializer_list>
#include <string_view>
#include <utility>

#include "generation/PortugueseModule.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ParseNode.h"

namespace portuguese_module_verbs {

// "estar" for Modal_Will is never asked: InflectVerb turns Modal_Will into
// the future first. Modal_Wollen and Modal_To have no verb: the group
// then begins with an empty word, so "want to speak" loses its finite verb
// and gives the infinitive alone.
constexpr SModalRow kPortugueseModals[] = {
    {kValueModalBe, "ser", 36},       {kValueModalHave, "haver", 53},
    {kValueModalWill, "estar", 14},   {kValueModalShould, "dever", 2},
    {kValueModalMust, "dever", 2},    {kValueModalUsedTo, "dever", 2},
    {kValueModalMight, "poder", 42},  {kValueModalMay, "poder", 42},
    {kValueModalCan, "poder", 42},    {kValueModalCould, "poder", 42},
    {kValueModalDo, "fazer", 33},
};

// The classes of "estar" and "ser" also appear in kPortugueseModals and have to stay equal to
// those rows. "ter" and "ir" have no row there, and "haver" is looked up in the table instead.
constexpr uint8_t kEstarClass = 14;
constexpr uint8_t kSerClass = 36;
constexpr uint8_t kTerClass = 37;
constexpr uint8_t kIrClass = 65;
// Tested against the attribute mask of the verb's reading; ReadAgreement accepts either this bit
// or the node's own reflexive slot.
constexpr uint32_t kReflexiveVerbMask = 0x80;

// The formal values of `AddressType`.
constexpr int32_t kFormalAddresses[] = {
    kValueSxFormal,
    kValueSxFormalPlural,
    kValueSxFormalMasculineSingular,
    kValueSxFormalMasculinePlural,
    kValueSxFormalFeminineSingular,
    kValueSxFormalFemininePlural,
};

using module_nodes::CNodeAttributes;

// Matches whole lower-case texts only. "me", "te", "nos", "vos" and "se" give false, so as direct
// objects they neither turn "lhe" into "se" nor take the l-form.
bool IsDirectClitic(const CRefString& text) {
  const std::string_view view = TextView(text);
  return view == "o" || view == "a" || view == "os" || view == "as";
}

// Everything one InflectVerb call works with.
struct SPortugueseGroup {
  // Shares the node's reading until InflectVerb clears it just before writing the result.
  CTransInfoHandle reading;
  // Never empty after ReadAgreement when the node itself is not: the verb stands in for a missing
  // subject.
  CObjectRef subject;
  CObjectRef direct;
  CObjectRef indirect;
  // The class of whichever word is at position 1 at the moment. A step that puts a new verb there
  // has to change this too, or the next step inflects that verb under the wrong class.
  uint8_t inflectionClass = 0;
  // Tense and agreement are filled in before the steps run, the mood only after Modal.
  SVerbForm form;
  // Set to 0 once a modal has been turned into a tense or into "ir a", so that no later step adds
  // a second verb for it.
  int32_t modal = 0;
  int32_t voice = 0;
  bool progressive = false;
  // The passive with "ser" and a participle; the other passive value of `voice` gives the "se"
  // form.
  bool truePassive = false;
  bool perfect = false;
  bool negative = false;
  bool formal = false;
};

// The verb group's steps, in their order; each reads and writes the group
// and the working values. A refused insert (a full list) leaves the step
// out.
class CPortugueseGroupBuilder {
 public:
  // Keeps references only, so the module, the group and the word list must outlive the builder.
  CPortugueseGroupBuilder(CPortugueseModule& module, SPortugueseGroup& group, CVerbGroup& words)
      : module_(module), g_(group), words_(words) {}

  // The reading under another class; the participles and the gerund are
  // asked without the verb's lexical attributes.
  CWordInfoHandle Reading(uint8_t inflectionClass, bool keepAttributes) const {
    CWordInfoHandle copy(g_.reading);
    // A null reading is passed on as it is; BuildPortugueseVerbForm then answers with the
    // unchanged text.
    if (copy.IsNull()) return copy;
    if (copy.GetMark() != inflectionClass) copy.MarkRef() = inflectionClass;
    if (!keepAttributes && copy.GetAttributes().GetMask() != 0) copy.AttributesRef().SetMask(0);
    return copy;
  }

  // Position 2 := the gerund (tense 29) or participle of `lemma` under
  // `lemmaClass`; position 1 := the auxiliary, which is inflected next.
  void Auxiliary(const CRefString& lemma, uint8_t lemmaClass, int32_t tense, bool agree,
                 const char* auxiliary, uint8_t auxiliaryClass) {
    // Leaving before anything is changed keeps position 1 and its class in agreement when the list
    // is full.
    if (!words_.Insert()) return;
    words_.At(2) = module_.BuildParticiple(lemma, Reading(lemmaClass, false), tense, agree,
                                           g_.form.gender, g_.form.number);
    words_.At(1) = auxiliary;
    g_.inflectionClass = auxiliaryClass;
  }
  void Auxiliary(int32_t tense, bool agree, const char* auxiliary, uint8_t auxiliaryClass) {
    // The lemma is copied first because position 1 is overwritten by the auxiliary. After
    // Progressive has made "falar" into "estar falando", Perfect finds "estar" here and gives "ter
    // estado falando".
    const CRefString lemma = words_.At(1);
    Auxiliary(lemma, g_.inflectionClass, tense, agree, auxiliary, auxiliaryClass);
  }

  void Progressive() {
    // With a true passive the gerund belongs to "ser", not to the main verb, so TruePassive
    // handles that case itself.
    if (g_.progressive && !g_.truePassive) Auxiliary(kTenseGerund, false, "estar", kEstarClass);
  }

  void TruePassive() {
    if (!g_.truePassive) return;
    // The participle agrees with the subject in gender and number. For a progressive group the
    // next step turns "ser ajudado" into "estar sendo ajudado".
    Auxiliary(kTensePastParticiple, true, "ser", kSerClass);
    if (g_.progressive) Auxiliary("ser", kSerClass, kTenseGerund, false, "estar", kEstarClass);
  }

  // "ter"; in a formal register outside the present "haver".
  void Perfect() {
    if (!g_.perfect) return;
    // Reads the tense before Modal can replace it with the conditional, so the choice of auxiliary
    // rests on the tense the group came in with.
    const bool haver = g_.formal && g_.form.tense != kTensePresent;
    if (haver) {
      Auxiliary(kTensePastParticiple, g_.form.agree, "haver",
                CPortugueseModule::GetModalClass(kValueModalHave));
    } else {
      Auxiliary(kTensePastParticiple, g_.form.agree, "ter", kTerClass);
    }
  }

  void GoingTo() {
    if (g_.modal != kValueModalGoingTo) return;
    // Cleared even if the insert below is refused, so that Modal does not look up a verb for it.
    g_.modal = 0;
    if (!words_.PushFront("ir")) return;
    g_.inflectionClass = kIrClass;
    // The main verb keeps its infinitive, since only position 1 is inflected later: "falar"
    // becomes "ir a falar".
    if (words_.Insert()) words_.At(2) = "a";
  }

  void Modal() {
    // The be and have modals add no verb here, although the table has rows for them; Perfect uses
    // the have row for the class of "haver".
    if (g_.modal == 0 || g_.modal == kValueModalBe || g_.modal == kValueModalHave) return;
    if (!words_.PushFront(CPortugueseModule::GetModalLemma(g_.modal))) return;
    g_.inflectionClass = CPortugueseModule::GetModalClass(g_.modal);
    // "should have spoken" becomes "deveria ter falado": the conditional replaces the tense of the
    // group.
    if (g_.modal == kValueModalShould && g_.perfect) g_.form.tense = kTenseConditional;
    const bool passive = g_.voice == kValuePassiveVoice || g_.truePassive;
    // Plain "must speak" becomes "ter que falar". With a perfect or either passive the "dever"
    // from the table stays, as in "deve ter falado".
    if (g_.modal == kValueModalMust && !g_.perfect && !passive) {
      words_.At(1) = "ter";
      g_.inflectionClass = kTerClass;
      if (words_.Insert()) words_.At(2) = "que";
    }
  }

  void FiniteWord() {
    // Only the first word takes person and tense, and here the reading keeps its lexical
    // attributes. It has to run after the steps that put auxiliaries in front.
    words_.At(1) = module_.BuildPortugueseVerbForm(
        words_.At(1), Reading(g_.inflectionClass, true), g_.form);
  }

  // The clitics stand in front of the group's last word, or behind a
  // standalone infinitive or an affirmative imperative.
  void Clitics(CRefString indirect, const CRefString& direct) {
    // The indirect clitic comes by value because it may be replaced: "lhe" with "o" becomes "se
    // o", while "me" with "o" stays.
    if (IsDirectClitic(direct) && (TextView(indirect) == "lhe" || TextView(indirect) == "lhes")) {
      indirect = "se";
    }
    if (indirect.IsEmpty() && direct.IsEmpty()) return;
    // The flags are tested besides the word count because a refused insert can leave a compound
    // group with a single word.
    const bool alone = words_.Count() == 1 && g_.modal == 0 && !g_.perfect && !g_.progressive;
    const bool imperative = g_.form.mood == kMoodImperative && !g_.negative;
    // "ajudar" with "nos" becomes "ajudar-nos"; a negated imperative falls through and gets its
    // clitics in front.
    if (alone && (g_.form.tense == kTenseInfinitive || imperative)) {
      words_.Last() = AttachPortugueseEnclitics(words_.Last(), indirect, direct);
      return;
    }
    CRefString placed;
    // Indirect comes before direct. The clitics become part of the last word's text rather than
    // words of their own, so they use up no room in the group.
    for (const CRefString& clitic : {indirect, direct}) {
      if (clitic.IsEmpty()) continue;
      placed += clitic;
      placed += ' ';
    }
    placed += words_.Last();
    // The old last word was appended just above, so it can be overwritten now.
    words_.Last() = std::move(placed);
  }

 private:
  CPortugueseModule& module_;
  SPortugueseGroup& g_;
  CVerbGroup& words_;
};

// The subject, object and agreement nodes, and the person, number and
// gender the finite word agrees in.
void ReadAgreement(SPortugueseGroup& g, const CObjectRef& node, const CObjectRef& context,
                   const CNodeAttributes& attributes) {
  // A subject number that names no node leaves the verb its own subject.
  g.subject = NamedNode(context, attributes.Number(kSlotVerbSubject));
  if (g.subject.IsEmpty()) g.subject = node;
  g.direct = NamedNode(context, attributes.Number(kSlotDOPron));
  g.indirect = NamedNode(context, attributes.Number(kSlotIDOPron));

  const int32_t person = module_nodes::ReadNumber(g.subject, kSlotPerson);
  // An unset or unknown person counts as the third. The person is read before the participle
  // branch can swap the subject, whereas number and gender are read after it.
  g.form.personNumber = person == kValueFirstPerson ? 1 : person == kValueSecondPerson ? 2 : 3;
  if (g.form.tense == kTensePastParticiple) {
    const CObjectRef agreeWith = NamedNode(context, attributes.Number(kSlotAgreeWith));
    // A participle looks to the word it agrees with only when the verb had to stand in as its own
    // subject; a real subject takes precedence.
    if (g.subject.IsSame(node) && !agreeWith.IsEmpty()) g.subject = agreeWith;
    g.form.agree = true;
  }
  g.form.number = 1;
  if (module_nodes::ReadNumber(g.subject, kSlotNumber) == kValueNumPlural) {
    // Forms 1 to 3 are singular and 4 to 6 plural, so a second person plural is 2 + 3 = 5.
    g.form.personNumber += 3;
    g.form.number = 2;
  }
  // The "se" passive has third-person forms only: a first person plural, 4, becomes 6, and a
  // second person singular, 2, becomes 3.
  if (g.voice == kValuePassiveVoice) g.form.personNumber = g.form.personNumber > 3 ? 6 : 3;

  if (g.reading.GetAttributes().HasAny(kReflexiveVerbMask) ||
      attributes.Number(kSlotVerbReflexive) == kValueTrue) {
    // Replaces any indirect object read above. The case is written to the subject's node in the
    // tree, and this has to happen before InflectVerb asks for the pronoun form.
    g.indirect = g.subject;
    module_nodes::WriteNumber(g.indirect, kSlotCase, kValueCaseReflexive);
  }
  const int32_t gender = module_nodes::ReadNumber(g.subject, kSlotGender);
  // An unset gender counts as masculine, 1.
  g.form.gender = gender == kValueGenFeminine ? 2 : gender == kValueGenNeuter ? 3 : 1;
}

// The tense after the modal adjustments: will, would and used to are
// tenses of the verb itself, and "do" adds nothing.
int32_t AdjustForModal(SPortugueseGroup& g, int32_t tense) {
  // Returns a `Tense` slot value, not a tense code, so the result still has to pass through
  // PortugueseTenseCode. Clearing the modal keeps Modal from adding a verb: "will speak" is simply
  // the future of "falar".
  switch (g.modal) {
    case kValueModalWill: g.modal = 0; return kValueTnsFuture;
    case kValueModalWould: g.modal = 0; return kValueTnsConditional;
    case kValueModalDo: g.modal = 0; return tense;
    case kValueModalUsedTo: g.modal = 0; return kValueTnsImperfect;
    default: return tense;
  }
}

}  // namespace portuguese_module_verbs

namespace {

// The accented vowel an infinitive ending keeps before -lo: á, ê, ô; an
// i stays plain.
char AccentedEnding(char vowel) {
  // A vowel that already has its accent is returned unchanged, so "p\xF4r" with "o" gives
  // "p\xF4-lo".
  switch (vowel) {
    case 'a': return '\xE1';
    case 'e': return '\xEA';
    case 'o': return '\xF4';
    default: return vowel;
  }
}

}  // namespace

CRefString AttachPortugueseEnclitics(const CRefString& verb, const CRefString& indirect,
                                     const CRefString& direct) {
  // Trailing blanks would hide the real ending from the test below.
  CRefString joined = module_nodes::TrimBlanks(verb);
  const uint32_t length = joined.GetLength();
  const char last = length == 0 ? '\0' : joined.GetAt(length - 1);
  // An indirect clitic would stand between the verb and the direct one, so the ending stays in
  // that case.
  const bool lForm = indirect.IsEmpty() && portuguese_module_verbs::IsDirectClitic(direct) &&
                     (last == 'r' || last == 's' || last == 'z');
  if (lForm) {
    joined.DropRight(1);
    if (last == 'r' && length >= 2) {
      // `length` is still the length before the drop, so length - 2 is now the last character.
      // "denunciar" has 9 characters: index 7 becomes \xE1 and the result is "denunci\xE1-los".
      joined.SetAt(length - 2, AccentedEnding(joined.GetAt(length - 2)));
    }
  }
  // Loops over pointers so that the address tells the direct clitic from the indirect one, even if
  // both have the same text.
  for (const CRefString* clitic : {&indirect, &direct}) {
    if (clitic->IsEmpty()) continue;
    joined += '-';
    if (lForm && clitic == &direct) joined += 'l';
    joined += *clitic;
  }
  return joined;
}

// --- Codes and forms -------------------------------------------------------------------

int32_t PortugueseTenseCode(int32_t tense) {
  switch (tense) {
    case kValueTnsPluperfect: return kTensePluperfect;
    case kValueTnsFutureSubj: return kTenseFutureSubjunctive;
    case kValueTnsPersInfinitive: return kTensePersonalInfinitive;
    default: return RomanceTenseCode(tense, false);
  }
}

SFormSlot PortugueseVerbFormSlot(const SVerbForm& form) {
  const bool ownGroup = form.tense == kTensePluperfect ||
                        form.tense == kTenseFutureSubjunctive ||
                        form.tense == kTensePersonalInfinitive;
  // With any other mood, such as an imperative, these tenses use the shared Romance slot.
  if (!ownGroup || (form.mood != kMoodNone && form.mood != kMoodIndicative)) {
    return RomanceVerbFormSlot(form, false);
  }
  const int32_t person = form.personNumber == 0 ? 3 : form.personNumber;
  // The tense code doubles as the form group: a pluperfect with person 4 gives group 10, form 4.
  return SFormSlot{static_cast<uint8_t>(form.tense), static_cast<uint8_t>(person)};
}

bool HasFormalAddress(const CObjectRef& context) {
  // The address type is a global variable of the root, so the class of the node is tested before
  // it is read.
  if (context.IsEmpty() || context.GetClassId() != kClassIdRoot) return false;
  const int32_t address = context.GetGlobalVariable(kGlobalAddressType).GetNumber();
  for (const int32_t formal : portuguese_module_verbs::kFormalAddresses) {
    if (address == formal) return true;
  }
  return false;
}

CRefString CPortugueseModule::GetModalLemma(int32_t code) {
  // The leading :: is needed: inside the class the plain name finds this one-argument member and
  // hides the shared function.
  return ::GetModalLemma(portuguese_module_verbs::kPortugueseModals, code);
}

uint8_t CPortugueseModule::GetModalClass(int32_t code) {
  return ::GetModalClass(portuguese_module_verbs::kPortugueseModals, code);
}

CRefString CPortugueseModule::BuildPortugueseVerbForm(const CRefString& text,
                                                      const CWordInfoHandle& reading,
                                                      const SVerbForm& form) {
  const SFormSlot slot = PortugueseVerbFormSlot(form);
  // A zero group or form means there is nothing to generate, as for the infinitive, and the lemma
  // itself is the answer.
  if (slot.group == 0 || slot.form == 0) return text;
  if (reading.IsNull() || reading.GetMark() == 0 || GetInflector() == nullptr) return text;
  return Generate(text, reading, slot.group, slot.form);
}

// --- The verb group --------------------------------------------------------------------

void CPortugueseModule::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                    CWordAnalyserRef*, CWordAnalyserRef*) {
  if (node.GetNodeType() != kNodeKindWord) return;
  portuguese_module_verbs::SPortugueseGroup g;
  portuguese_module_verbs::CNodeAttributes attributes(node);
  g.reading = attributes.Reading();
  // Nothing has been written so far, so a node without a verb reading is left as it was.
  if (g.reading.IsNull() || g.reading.GetCategory() != kPosVerb) return;

  const CRefString preceding = module_nodes::VerbGroupLead(node, attributes);
  CVerbGroup words(g.reading.GetEntryText());
  g.inflectionClass = g.reading.GetMark();
  g.modal = attributes.Number(kSlotModal);
  g.voice = attributes.Number(kSlotVoice);
  // Needs the modal stored above and may clear it. The tense has to be known before ReadAgreement,
  // which treats a past participle differently.
  g.form.tense = PortugueseTenseCode(
      portuguese_module_verbs::AdjustForModal(g, attributes.Number(kSlotTense)));
  portuguese_module_verbs::ReadAgreement(g, node, context, attributes);

  g.progressive = attributes.Number(kSlotProgressive) == kValueTrue;
  g.truePassive = g.voice == kValueTruePassiveVoice;
  g.perfect = attributes.Number(kSlotPerfect) == kValueTrue;
  g.formal = HasFormalAddress(context);
  g.negative = attributes.Number(kSlotNegative) == kValueTrue;

  portuguese_module_verbs::CPortugueseGroupBuilder steps(*this, g, words);
  // The group grows from the main verb towards the front, so the order of the steps is the reverse
  // of the word order. A perfect with "should" goes from "falar" to "ter falado" to "dever ter
  // falado", and FiniteWord then makes the first word "deveria".
  steps.Progressive();
  steps.TruePassive();
  steps.Perfect();
  steps.GoingTo();
  steps.Modal();
  // Both FiniteWord and Clitics read the mood, so it is set before them.
  g.form.mood = RomanceMoodCode(attributes.Number(kSlotMood), g.negative);
  steps.FiniteWord();
  steps.Clitics(GetPronounForm(g.indirect), GetPronounForm(g.direct));
  // Added after Clitics so that "se" neither counts as a word of the group there nor gets
  // inflected as its first word. The negation follows and therefore stands before it: "n\xE3o se
  // fala".
  if (g.voice == kValuePassiveVoice) (void)words.PushFront("se");
  if (g.negative) (void)words.PushFront("n\xE3o");
  // Comes after the clitics, so the lead text stands in front of them within the last word; no
  // blank is added here.
  if (!preceding.IsEmpty()) words.Last() = CRefString::Concat(preceding, words.Last());

  const CRefString aux = words.AuxiliaryPart();
  const CRefString main = words.MainPart();
  // Written once no copy shares the node's reading.
  g.reading = CTransInfoHandle();
  // Both parts were taken out above, so the attributes are no longer needed when the node is
  // written.
  attributes.Release();
  WriteVerbGroup(node, main, aux);
}
