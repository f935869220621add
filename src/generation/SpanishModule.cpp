/*
 * Turns Spanish word and verb nodes into their inflected text on top of the shared Romance code,
 * which gets the feature and pronoun tables through the constructor. For a verb, InflectVerb
 * copies what it needs from the node's attributes into one SSpanishGroup, and CSpanishGroupBuilder
 * grows the word list from the inside out: gerund, passive, perfect, modal. Throughout, position 1
 * holds the word still to be conjugated and `inflectionClass` holds that word's class, so the two
 * have to change together. Conjugation comes once position 1 is settled; pronouns, "se" and "no"
 * are added after it, and the result is then written to the node.
 */
#include "generation/SpanishModule.h"

#include <new>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ParseNode.h"

namespace spanish_module {

// Verb features: byte g is form group g, bit f-1 form f.
constexpr CModuleFeatureRow kSpanishFeatures[] = {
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
    {kPosVerb, 19, 8, 255}, {kPosVerb, 19, 10, 255}, {kPosVerb, 17, 9, 255},
};
static_assert(std::size(kSpanishFeatures) == 80);

// The clitic rows, first match wins. Rows 7 and 8 ("it") and the object
// forms of vosotros are written as Spanish writes them: "os", never "vos",
// and the reflexive of "it" is "se".
constexpr CPronounForms kSpanishPronouns[] = {
    {0, 3, 0, 1, "me", "yo", "me", "me", "me", "m\xED"},
    {1, 2, 0, 2, "you", "t\xFA", "te", "te", "te", "ti"},
    {2, 1, 0, 2, "you", "Uds.", "les", "les", "se", "les"},
    {1, 1, 0, 2, "you", "usted", "le", "le", "se", "usted"},
    {0, 3, 2, 3, "her", "ella", "la", "le", "se", "ella"},
    {0, 3, 0, 3, "him", "\xE9l", "lo", "le", "se", "\xE9l"},
    {0, 3, 2, 3, "it", "", "la", "le", "se", "ella"},
    {0, 3, 0, 3, "it", "", "lo", "le", "se", "\xE9l"},
    {0, 3, 0, 4, "us", "nosotros", "nos", "nos", "nos", "nosotros"},
    {0, 2, 0, 5, "you", "vosotros", "os", "os", "os", "vosotros"},
    {2, 3, 0, 5, "you", "Uds.", "les", "les", "se", "les"},
    {0, 3, 2, 6, "they", "ellas", "las", "les", "se", "ellas"},
    {0, 3, 0, 6, "they", "ellos", "los", "les", "se", "ellos"},
    {0, 3, 2, 6, "them", "ellas", "las", "les", "se", "ellas"},
    {0, 3, 0, 6, "them", "ellos", "los", "les", "se", "ellos"},
    {0, 3, 0, 3, "he", "\xE9l", "\xE9l", "\xE9l", "\xE9l", "\xE9l"},
    {0, 3, 0, 3, "she", "ella", "ella", "ella", "ella", "ella"},
    {0, 3, 0, 4, "we", "nosotros", "nos", "nos", "nos", "nosotros"},
};
static_assert(std::size(kSpanishPronouns) == 18);

// "querer" stands for Modal_Wollen, so that "want to" keeps its verb.
constexpr SModalRow kSpanishModals[] = {
    {kValueModalBe, "ser", 62},        {kValueModalHave, "haber", 53},
    {kValueModalWill, "estar", 49},    {kValueModalShould, "deber", 2},
    {kValueModalMust, "deber", 2},     {kValueModalUsedTo, "deber", 2},
    {kValueModalMight, "poder", 57},   {kValueModalMay, "poder", 57},
    {kValueModalCan, "poder", 57},     {kValueModalCould, "poder", 57},
    {kValueModalDo, "hacer", 55},      {kValueModalWollen, "querer", 36},
};

// These classes have to agree with the ones the modal rows give the same verbs: 49 for "estar", 62
// for "ser", 53 for "haber".
constexpr uint8_t kEstarClass = 49;
constexpr uint8_t kSerClass = 62;
constexpr uint8_t kHaberClass = 53;
constexpr uint8_t kIrClass = 64;
// Bit of the reading's attributes that marks a verb as reflexive; InflectVerb accepts either this
// bit or the node's own reflexive attribute.
constexpr uint32_t kReflexiveVerbMask = 0x80;

using module_nodes::CNodeAttributes;

// Third-person direct forms alone count here, because "le" and "les" change to "se" before them;
// "me", "te", "nos" and "os" leave the indirect pronoun as it is.
bool IsDirectClitic(const CRefString& text) {
  const std::string_view view = TextView(text);
  return view == "lo" || view == "la" || view == "los" || view == "las";
}

// The gerund takes the accent its attached clitics need.
CRefString AccentGerund(CRefString word) {
  // Texts hold one byte per character, so length - 4 is the vowel of the ending: in "comiendo" (8
  // characters) it is position 4, the "e". A word with neither ending comes back unchanged.
  const uint32_t length = word.GetLength();
  const std::string_view view = TextView(word);
  if (view.ends_with("ando")) {
    word.SetAt(length - 4, '\xE1');
  } else if (view.ends_with("endo")) {
    word.SetAt(length - 4, '\xE9');
  }
  return word;
}

// Everything one InflectVerb call works with.
struct SSpanishGroup {
  CTransInfoHandle reading;
  // Gives the verb its person, number and gender. It may be the verb node itself, or the node a
  // past participle agrees with.
  CObjectRef subject;
  CObjectRef direct;
  CObjectRef indirect;
  // Class of the word now at position 1, no longer that of the headword once an auxiliary or modal
  // has taken its place.
  uint8_t inflectionClass = 0;
  SVerbForm form;
  // Set to 0 when the modal is expressed by a tense or by "ir a"; a value left here makes Clitics
  // attach the pronouns to the last word, unless the group is perfect.
  int32_t modal = 0;
  bool perfect = false;
  bool negative = false;
  bool progressive = false;
};

}  // namespace spanish_module

// Walks back from the end and accents the second plain vowel it meets: "compra" passes "a",
// accents "o", and with "lo" becomes "cómpralo". Vowels that already carry an accent are not
// counted.
CRefString AccentSpanishImperative(const CRefString& word, bool twoClitics) {
  static constexpr std::string_view kPlain = "aeiou";
  // Same order as kPlain, since the position found there picks the accented letter here.
  static constexpr std::string_view kAccented = "\xE1\xE9\xED\xF3\xFA";
  CRefString accented = word;
  int vowels = 0;
  // The test comes before the decrement takes effect in the body, so an unsigned index is fine
  // even for an empty word.
  for (uint32_t i = accented.GetLength(); i-- > 0;) {
    const char c = accented.GetAt(i);
    // A blank ends the search, so the accent cannot land on an earlier word of the text.
    if (c == ' ') return accented;
    const size_t vowel = kPlain.find(c);
    if (vowel == std::string_view::npos) continue;
    if (++vowels == 2) {
      accented.SetAt(i, kAccented[vowel]);
      return accented;
    }
  }
  const uint32_t length = accented.GetLength();
  // Reached with fewer than two plain vowels: "da" with "me" stays "dame", but with "me" and "lo"
  // it becomes "dámelo". The length test protects length - 1 from wrapping.
  if (twoClitics && length != 0) {
    const size_t vowel = kPlain.find(accented.GetAt(length - 1));
    if (vowel != std::string_view::npos) accented.SetAt(length - 1, kAccented[vowel]);
  }
  return accented;
}

CSpanishModule::CSpanishModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                               int32_t language)
    : CRomanceModule(host, provider, language, spanish_module::kSpanishFeatures,
                     spanish_module::kSpanishPronouns) {}

// The leading "::" picks the free function that searches a table; without it the name would find
// this member, which takes no table.
CRefString CSpanishModule::GetModalLemma(int32_t code) {
  return ::GetModalLemma(spanish_module::kSpanishModals, code);
}

// Reads the same rows as GetModalLemma, so lemma and class belong together when Modals sets both.
uint8_t CSpanishModule::GetModalClass(int32_t code) {
  return ::GetModalClass(spanish_module::kSpanishModals, code);
}

bool CSpanishModule::StripReflexive(CRefString& text) {
  const uint32_t length = text.GetLength();
  // Four characters are needed before length - 4 can be read. "lavarse" has "a" there, ends in
  // "rse", and loses two characters to give "lavar"; on a false return the text is untouched.
  if (length < 4) return false;
  const char vowel = text.GetAt(length - 4);
  if (vowel != 'a' && vowel != 'e' && vowel != 'i') return false;
  if (!text.EndsWith(CRefString("rse"), 0)) return false;
  text.DropRight(2);
  return true;
}

// --- Words ---------------------------------------------------------------------------

void CSpanishModule::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                 CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser) {
  // Numbers keep their text, and nodes of other kinds have no word to inflect.
  if (node.GetNodeType() != kNodeKindWord || IsNumberNode(node)) return;
  InflectRomanceWord(node, context, analyser, otherAnalyser);
}

// --- Verb groups -----------------------------------------------------------------------

namespace spanish_module {

// The verb group's steps, in their order; each reads and writes the group
// and the working values.
class CSpanishGroupBuilder {
 public:
  // Keeps references, so the steps see values InflectVerb sets after construction, such as
  // `perfect` and `negative`; group and words must outlive the builder.
  CSpanishGroupBuilder(CSpanishModule& module, SSpanishGroup& group, CVerbGroup& words)
      : module_(module), g_(group), words_(words) {}

  // Gives the form builders a reading whose mark is the class of the word at position 1, not that
  // of the headword. The group's own reading keeps its mark, and a null reading is passed on as
  // null.
  CWordInfoHandle Reading(uint8_t inflectionClass) const {
    CWordInfoHandle copy(g_.reading);
    if (!copy.IsNull() && copy.GetMark() != inflectionClass) copy.MarkRef() = inflectionClass;
    return copy;
  }

  // Serves for the gerund as well as the past participle, depending on the tense. It reads
  // position 1 and changes nothing in the list.
  CRefString Participle(int32_t tense, bool agree) {
    return module_.BuildParticiple(words_.At(1), Reading(g_.inflectionClass), tense, agree,
                                   g_.form.gender, g_.form.number);
  }

  // Puts the participle of position 1 at position 2 and the auxiliary at
  // position 1.
  void Auxiliary(int32_t tense, bool agree, const char* auxiliary, uint8_t inflectionClass) {
    // Built first, while position 1 and the class still describe the old verb. "comer" becomes
    // "estar comiendo"; a perfect step then gives "haber estado comiendo", with the class going
    // from 49 to 53.
    CRefString participle = Participle(tense, agree);
    // With no room left, words and class both stay as they were and still match.
    if (!words_.Insert()) return;
    words_.At(2) = std::move(participle);
    words_.At(1) = auxiliary;
    g_.inflectionClass = inflectionClass;
  }

  void Modals() {
    if (g_.modal == kValueModalGoingTo) {
      // Cleared so that Clitics puts the pronouns before the group, as in "lo va a comer", and not
      // on the infinitive.
      g_.modal = 0;
      if (!words_.PushFront("ir")) return;
      g_.inflectionClass = kIrClass;
      // The new slot is position 2, between "ir" and the verb, which moves to position 3 and stays
      // an infinitive.
      if (words_.Insert()) words_.At(2) = "a";
      return;
    }
    // These values add no verb here, yet the modal stays set for Clitics.
    if (g_.modal == 0 || g_.modal == kValueModalBe || g_.modal == kValueModalHave) return;
    if (!words_.PushFront(CSpanishModule::GetModalLemma(g_.modal))) return;
    g_.inflectionClass = CSpanishModule::GetModalClass(g_.modal);
    // Gives "debería haber comido"; it has to happen before InflectVerb conjugates position 1.
    if (g_.modal == kValueModalShould && g_.perfect) g_.form.tense = kTenseConditional;
    // Gives "debe de haber comido".
    if (g_.modal == kValueModalMust && g_.perfect && words_.Insert()) words_.At(2) = "de";
  }

  // Expects the conjugated group, because the accent depends on the final form of the word. The
  // indirect pronoun goes before the direct one wherever they are placed.
  void Clitics(const CRefString& indirectIn, const CRefString& direct) {
    CRefString indirect = indirectIn;
    // "le" with "lo" becomes "se lo"; two such pronouns cannot stand together in Spanish.
    if (IsDirectClitic(direct) && (TextView(indirect) == "le" || TextView(indirect) == "les")) {
      indirect = "se";
    }
    if (indirect.IsEmpty() && direct.IsEmpty()) return;
    CRefString clitics = CRefString::Concat(indirect, direct);
    const int32_t tense = g_.form.tense;
    // A negative imperative falls through to the tests below, so its pronouns can stand before the
    // verb, as in "no lo compres".
    if (g_.form.mood == kMoodImperative && !g_.negative) {
      const bool two = !indirect.IsEmpty() && !direct.IsEmpty();
      words_.Last() = CRefString::Concat(AccentSpanishImperative(words_.Last(), two), clitics);
      return;
    }
    // Here the last word is taken as an infinitive, as in "puede comerlo". In the perfect it is a
    // participle, which takes no attached pronoun.
    if ((g_.modal != 0 && !g_.perfect) || (tense == kTenseInfinitive && !g_.perfect)) {
      words_.Last() += clitics;
    } else if ((tense == kTenseGerund && !g_.perfect) || g_.progressive) {
      // A progressive group keeps its gerund last even in the perfect: "ha estado comiéndolo".
      words_.Last() = CRefString::Concat(AccentGerund(words_.Last()), clitics);
    } else {
      // Both pronouns share one position of the list, and trimming removes the blank left when one
      // is empty.
      CRefString separate = indirect;
      separate += ' ';
      separate += direct;
      (void)words_.PushFront(module_nodes::TrimBlanks(separate));
    }
  }

 private:
  CSpanishModule& module_;
  SSpanishGroup& g_;
  CVerbGroup& words_;
};

}  // namespace spanish_module

void CSpanishModule::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                 CWordAnalyserRef*, CWordAnalyserRef*) {
  if (node.GetNodeType() != kNodeKindWord) return;
  spanish_module::SSpanishGroup g;
  spanish_module::CNodeAttributes attributes(node);
  g.reading = attributes.Reading();
  // Nodes without a verb reading are left exactly as they came.
  if (g.reading.IsNull() || g.reading.GetCategory() != kPosVerb) return;

  CRefString preceding = module_nodes::VerbGroupLead(node, attributes);

  // A subject number that names no node leaves the verb its own subject.
  g.subject = NamedNode(context, attributes.Number(kSlotVerbSubject));
  if (g.subject.IsEmpty()) g.subject = node;
  g.direct = NamedNode(context, attributes.Number(kSlotDOPron));
  g.indirect = NamedNode(context, attributes.Number(kSlotIDOPron));

  CVerbGroup words(g.reading.GetEntryText());
  g.inflectionClass = g.reading.GetMark();

  int32_t tense = attributes.Number(kSlotTense);
  g.modal = attributes.Number(kSlotModal);
  // Modals that Spanish expresses by a tense replace the node's tense, and "do" simply disappears;
  // with the modal at 0, Modals adds no verb for them.
  switch (g.modal) {
    case kValueModalWill: tense = kValueTnsFuture; g.modal = 0; break;
    case kValueModalWould: tense = kValueTnsConditional; g.modal = 0; break;
    case kValueModalDo: g.modal = 0; break;
    case kValueModalUsedTo: tense = kValueTnsImperfect; g.modal = 0; break;
    default: break;
  }

  const int32_t person = module_nodes::ReadNumber(g.subject, kSlotPerson);
  // Whatever is neither first nor second person, a subject without a person included, counts as
  // third.
  g.form.personNumber = person == kValueFirstPerson ? 1 : person == kValueSecondPerson ? 2 : 3;
  g.form.tense = RomanceTenseCode(tense, false);
  if (g.form.tense == kTensePastParticiple) {
    const CObjectRef agreeWith = NamedNode(context, attributes.Number(kSlotAgreeWith));
    // A named agreement node replaces the subject only when the verb had none of its own. Number
    // and gender are read below, so this has to come first.
    if (g.subject.IsSame(node) && !agreeWith.IsEmpty()) g.subject = agreeWith;
    g.form.agree = true;
  }
  g.form.number = 1;
  if (module_nodes::ReadNumber(g.subject, kSlotNumber) == kValueNumPlural) {
    // Singular persons are 1 to 3 and plural ones 4 to 6: first person plural is 1 + 3 = 4.
    g.form.personNumber += 3;
    g.form.number = 2;
  }
  const int32_t voice = attributes.Number(kSlotVoice);
  // The impersonal form with "se" exists in the third person only, so 4 and 5 become 6, and 1 and
  // 2 become 3.
  if (voice == kValuePassiveVoice) g.form.personNumber = g.form.personNumber > 3 ? 6 : 3;

  if (g.reading.GetAttributes().HasAny(spanish_module::kReflexiveVerbMask) ||
      attributes.Number(kSlotVerbReflexive) == kValueTrue) {
    // The subject takes the place of any indirect object named by the node. The case is written to
    // the subject node itself, before GetPronounForm reads that node.
    g.indirect = g.subject;
    module_nodes::WriteNumber(g.indirect, kSlotCase, kValueCaseReflexive);
  }
  const int32_t gender = module_nodes::ReadNumber(g.subject, kSlotGender);
  g.form.gender = gender == kValueGenFeminine ? 2 : gender == kValueGenNeuter ? 3 : 1;

  spanish_module::CSpanishGroupBuilder steps(*this, g, words);
  g.progressive = attributes.Number(kSlotProgressive) == kValueTrue;
  // The auxiliary steps run from the innermost verb outwards, since each turns the current
  // position 1 into a participle. "escribir" in the passive and perfect goes through "ser escrito"
  // to "haber sido escrito".
  if (g.progressive) steps.Auxiliary(kTenseGerund, false, "estar", spanish_module::kEstarClass);
  g.perfect = attributes.Number(kSlotPerfect) == kValueTrue;
  if (voice == kValueTruePassiveVoice) {
    steps.Auxiliary(kTensePastParticiple, true, "ser", spanish_module::kSerClass);
  }
  if (g.perfect) {
    steps.Auxiliary(kTensePastParticiple, g.form.agree, "haber", spanish_module::kHaberClass);
  }
  steps.Modals();

  g.negative = attributes.Number(kSlotNegative) == kValueTrue;
  g.form.mood = RomanceMoodCode(attributes.Number(kSlotMood), g.negative);
  // Runs after Modals, which may change tense and class, and before any pronoun, "se" or "no" is
  // pushed in front and takes position 1.
  words.At(1) = BuildVerbForm(words.At(1), steps.Reading(g.inflectionClass), g.form);

  steps.Clitics(GetPronounForm(g.indirect), GetPronounForm(g.direct));
  // "se" and then "no" are pushed last, so "no" ends up first in the group.
  if (voice == kValuePassiveVoice) (void)words.PushFront("se");
  if (g.negative) (void)words.PushFront("no");
  // The lead is joined to the last word directly; no blank is added here.
  if (!preceding.IsEmpty()) words.Last() = CRefString::Concat(preceding, words.Last());

  const CRefString aux = words.AuxiliaryPart();
  const CRefString main = words.MainPart();
  // Written once no copy shares the node's reading.
  g.reading = CTransInfoHandle();
  attributes.Release();
  WriteVerbGroup(node, main, aux);
}

CLanguageModule* MakeSpanishModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                   int32_t language) {
  // Null tells the caller that no module was made, whether the failure was simulated here or the
  // nothrow allocation ran out of memory.
  if (ShouldFailAllocation(kLanguageModuleAllocations)) return nullptr;
  return new (std::nothrow) CSpanishModule(host, provider, language);
}
