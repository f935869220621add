/*
 * Builds the French surface text of word nodes and verb groups and writes it back into the nodes.
 * A word node is either an ordinal number or a text assembled from the reading and its surrounding
 * words, which is then inflected, given its degree and marked for a mute h. A verb node first has
 * its tense, person and agreement settled; passive, modal and perfect then each put a new word in
 * front, and the word that ends up first is conjugated. Clitics, "ne" and elision follow in that
 * order, each working on the text the step before it left. Pronoun cases pass through the nodes'
 * case slot, so that slot has to be written before a pronoun form is fetched.
 */
#include "generation/FrenchModule.h"

#include <new>
#include <utility>
#include <vector>
#include <string_view>

#include "base/strings/CharTables.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ParseNode.h"

namespace {

constexpr CPronounForms kFrenchPronouns[] = {
    {0, 3, 0, 1, "I", "je", "me", "me", "me", "moi"},
    {0, 3, 0, 1, "me", "je", "me", "me", "me", "moi"},
    {1, 2, 0, 2, "you", "tu", "te", "te", "te", "toi"},
    {0, 3, 2, 3, "she", "elle", "la", "lui", "se", "elle"},
    {0, 3, 2, 3, "her", "elle", "la", "lui", "se", "elle"},
    {0, 3, 0, 3, "he", "il", "le", "lui", "se", "lui"},
    {0, 3, 0, 3, "him", "il", "le", "lui", "se", "lui"},
    {0, 3, 2, 3, "it", "elle", "la", "lui", "se", "elle"},
    {0, 3, 0, 3, "it", "il", "le", "lui", "se", "lui"},
    {0, 3, 0, 4, "we", "nous", "nous", "nous", "nous", "nous"},
    {0, 3, 0, 4, "us", "nous", "nous", "nous", "nous", "nous"},
    {2, 3, 0, 5, "you", "vous", "vous", "vous", "vous", "vous"},
    {0, 3, 2, 6, "they", "elles", "les", "leur", "se", "elles"},
    {0, 3, 0, 6, "they", "ils", "les", "leur", "se", "eux"},
    {0, 3, 2, 6, "them", "elles", "les", "leur", "se", "elles"},
    {0, 3, 0, 6, "them", "ils", "les", "leur", "se", "eux"},
    {1, 1, 0, 2, "you", "vous", "vous", "vous", "vous", "vous"},
    {0, 3, 0, 6, "them", "ils", "les", "leur", "se", "eux"},
};
// Adding or dropping a row stops the build until this count is changed too.
static_assert(std::size(kFrenchPronouns) == 18);

// Each row gives a code, the infinitive and its inflection class. InflectVerb takes the infinitive
// and the class together, and the rows for be and have also supply the auxiliaries of the passive
// and the perfect. Accented letters are single Latin-1 bytes: \xEA is "ê".
constexpr SModalRow kFrenchModals[] = {
    {kValueModalBe, "\xEAtre", 6},       {kValueModalHave, "avoir", 5},
    {kValueModalShould, "devoir", 42},   {kValueModalMust, "devoir", 42},
    {kValueModalUsedTo, "devoir", 42},   {kValueModalMight, "pouvoir", 43},
    {kValueModalMay, "pouvoir", 43},     {kValueModalCan, "pouvoir", 43},
    {kValueModalCould, "pouvoir", 43},   {kValueModalDo, "faire", 62},
    {kValueModalWollen, "vouloir", 48},
};

// The clitic pairs that elide, in the order they are tried.
constexpr std::string_view kElisionPatterns[] = {
    "le a", "se a", "me a", "te a", "ne a", "la a", "la e", "me e", "se e", "te e",
    "le e", "ne e", "me i", "se i", "te i", "le i", "ne i", "e y",  "e o",
};

// These bits are read by part of speech, and the h bit sits elsewhere for verbs, nouns and
// adjectives, so check the category before testing a mask.
constexpr uint32_t kReflexiveVerbMask = 0x80;
constexpr uint32_t kVerbAspiratedH = 0x200;
constexpr uint32_t kVerbSecondAux = 0x400;
constexpr uint32_t kNounAspiratedH = 0x4000000;
constexpr uint32_t kAdjectiveAspiratedH = 0x100;

// Whether a word of the reading keeps its h from elision.
bool HasAspiratedH(const CWordInfoHandle& reading) {
  switch (reading.GetCategory()) {
    case kPosVerb: return reading.GetAttributes().HasAny(kVerbAspiratedH);
    case kPosNoun: return reading.GetAttributes().HasAny(kNounAspiratedH);
    case kPosAdjective: return reading.GetAttributes().HasAny(kAdjectiveAspiratedH);
    // Quantifiers carry the mark as a feature: one value under the name is enough, whatever that
    // value is.
    case kPosQuantifier:
      return reading.PeekFeatureSpecs().FindValues(CRefString("AspiratedH")).GetCount() != 0;
    default: return false;
  }
}

// The backquote in front of a word that begins with a mute h.
void MarkMuteH(CRefString& word, const CWordInfoHandle& reading) {
  // "homme" becomes "`homme", while a reading marked as aspirated keeps its plain h. A capital H
  // is left alone.
  if (word.GetAt(0) == 'h' && !HasAspiratedH(reading)) word.InsertChar(0, '`');
}

// The parts of speech the source reading selects for the head words, one
// per head word; asked only of multi-word translations.
std::vector<int32_t> SelectedPartsOfSpeech(const CObjectRef& node) {
  const CTransInfoHandle source = node.GetInfoHandleAt(CObjectPath());
  // Read in place: the values stay the reading's while `source` holds it.
  const CTaggedValueArray& values = source.PeekFeatureSpecs().FindValues(CRefString("SelectPofs"));
  // The numbers are copied out because `values` lives in the reading, which `source` stops holding
  // on return.
  std::vector<int32_t> parts;
  for (uint32_t i = 0; i < values.GetCount(); ++i) parts.push_back(values.GetAt(i).GetNumber());
  return parts;
}

// The verbs of motion and change of state whose compound tenses take
// "être" whatever the dictionary says of them: the imported dictionaries
// mark no verb SecondAux.
constexpr std::string_view kEtreVerbs[] = {
    "aller",     "venir",       "arriver",    "partir",     "entrer",   "sortir",
    "monter",    "descendre",   "na\xEEtre",  "mourir",     "rester",   "tomber",
    "retourner", "devenir",     "revenir",    "rentrer",    "parvenir", "repartir",
    "remonter",  "redescendre", "intervenir", "survenir",   "retomber", "redevenir",
    "ressortir", "advenir",     "d\xE9" "c\xE9" "der",
};

// The attribute bit decides first, then the list. The lemma has to equal a list entry byte for
// byte, so a prefixed verb needs its own entry: "venir" does not cover "revenir".
bool TakesEtre(const CWordInfoHandle& reading) {
  if (reading.GetAttributes().HasAny(kVerbSecondAux)) return true;
  const CRefString lemma = reading.GetEntryText();
  for (const std::string_view verb : kEtreVerbs) {
    if (verb == TextView(lemma)) return true;
  }
  return false;
}

bool IsFirstOrSecondPerson(const CObjectRef& node) {
  const int32_t person = module_nodes::ReadNumber(node, kSlotPerson);
  return person == kValueFirstPerson || person == kValueSecondPerson;
}

}  // namespace

// The number is compared as text: "1" gives "1er" or "1ère" and "2" gives "2e", but "01" gives
// "01e" and an empty text gives "e".
std::string FrenchOrdinal(const std::string& number, bool feminine) {
  // Only the first takes "er"/"ère": 21, 31 and 101 are "21e", "31e".
  if (number == "1") return number + (feminine ? "\xE8re" : "er");
  return number + "e";
}

// Matching runs on `folded`, a copy in which the letter after each blank is folded, while `text`
// keeps its own letters. Both must stay the same length, because a position found in one is used
// in the other. The very first letter is not folded, so a clitic that opens the text has to be in
// lower case.
void ElideFrenchClitics(std::string& text) {
  std::string folded = text;
  if (folded.size() > 2) {
    for (size_t i = 1; i < folded.size(); ++i) {
      if (folded[i - 1] == ' ') {
        folded[i] = static_cast<char>(PrimaryKey(static_cast<uint8_t>(folded[i])));
      }
    }
  }
  for (const std::string_view pattern : kElisionPatterns) {
    const size_t at = folded.find(pattern);
    // A first hit inside a word ends the pattern without looking further: in "elle aime", "le a"
    // is found at index 2 after an 'l', so the text stays as it is.
    if (at == std::string::npos || (at != 0 && folded[at - 1] != ' ')) continue;
    // For "le aime" the match is at 0 and the blank at 2: the blank becomes an apostrophe
    // ("le'aime"), then the vowel at index 1 is erased ("l'aime"). Erasing first would shift the
    // blank away from the computed index.
    const size_t blank = at + pattern.find(' ');
    text[blank] = '\'';
    folded[blank] = '\'';
    text.erase(blank - 1, 1);
    folded.erase(blank - 1, 1);
  }
}

CFrenchModule::CFrenchModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                             int32_t language)
    : CRomanceModule(host, provider, language, kFrenchItalianFeatures, kFrenchPronouns) {}

CRefString CFrenchModule::GetModalLemma(int32_t code) {
  // The leading :: is needed: without it the name would find this one-argument member and the call
  // would not compile.
  return ::GetModalLemma(kFrenchModals, code);
}

uint8_t CFrenchModule::GetModalClass(int32_t code) {
  return ::GetModalClass(kFrenchModals, code);
}

bool CFrenchModule::StripReflexive(CRefString& text) {
  // An already elided reflexive such as "s'appeler" does not match; it stays unchanged and the
  // result is false.
  if (!text.StartsWith(CRefString("se "), 0)) return false;
  text.Delete(0, 3);
  return true;
}

CRefString CFrenchModule::GetFrenchPronounForm(const CObjectRef& node) const {
  // An empty node gives an empty form, which PlaceClitics skips, so callers can ask for an object
  // the verb does not have.
  if (node.IsEmpty()) return CRefString();
  const CRefString written = module_nodes::CNodeAttributes(node).Words(kSlotTargetWord);
  if (written.ContainsChar('/', 0, 0)) return written;
  return GetPronounForm(node);
}

// --- Words ---------------------------------------------------------------------------

void CFrenchModule::InflectOrdinal(const CObjectRef& node, const CObjectRef& context) {
  // A number that is not marked as an ordinal keeps its text, and its MorphologyDone is not
  // written here.
  if (module_nodes::ReadNumber(node, kSlotSynthOrdinal) != 1) return;
  CObjectRef agreement = NamedNode(context, module_nodes::ReadNumber(node, kSlotAgreeWith));
  // Without a node to agree with, the number's own gender decides between "1er" and "1ère".
  if (agreement.IsEmpty()) agreement = node;
  const bool feminine = module_nodes::ReadNumber(agreement, kSlotGender) == kValueGenFeminine;
  // The digits come from `Word` and the result goes to `TargetWord`, so a second run does not add
  // a second suffix.
  const CRefString number = module_nodes::CNodeAttributes(node).Words(kSlotWord);
  const std::string ordinal = FrenchOrdinal(std::string(TextView(number)), feminine);
  module_nodes::WriteText(node, kSlotTargetWord, CRefString(ordinal.c_str()));
  module_nodes::WriteNumber(node, kSlotMorphologyDone, kValueTrue);
}

void CFrenchModule::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser) {
  if (node.GetNodeType() != kNodeKindWord) return;
  if (IsNumberNode(node)) {
    InflectOrdinal(node, context);
    return;
  }
  // `result` stands outside the block so that the attribute objects and the reading they hold are
  // gone before WriteWordResult changes the node, the same order that InflectVerb keeps.
  SWordResult result;
  {
    const module_nodes::CNodeAttributes attributes(node);
    const CTransInfoHandle& reading = attributes.Reading();
    CRefString trailing = attributes.Words(kSlotTrailingWords);
    const CRefString preceding = attributes.Words(kSlotPrecedingWords);
    // Both flags record that the slot is set, and `clearTrailing` stays true even when `trailing`
    // is emptied below as a repetition.
    result.clearTrailing = attributes.IsSet(kSlotTrailingWords);
    result.clearPreceding = attributes.IsSet(kSlotPrecedingWords);
    const module_nodes::CNodeAttributes agreement = AgreementAttributes(attributes, context);

    const CRefString entry = reading.GetEntryText();
    const CRefString written = reading.GetText();
    const bool modal2 = attributes.Number(kSlotModal2) != 0;
    const bool star =
        !modal2 && (preceding.ContainsChar('*', 0, 0) || trailing.ContainsChar('*', 0, 0));
    // The reading's own text already holds what the preceding words said.
    const CRefString head = modal2 ? written : entry;
    const CRefString before = modal2 ? CRefString() : preceding;
    if (!trailing.IsEmpty() && TextView(entry) != TextView(written)) {
      // Trailing words the text already holds are not added again.
      CRefString held = head;
      if (!modal2) {
        held = CRefString::Concat(CRefString::ConcatChar(preceding, ' '), entry);
        if (star) held += '*';
      }
      // With modal2 set, a written text "avoir besoin" and the trailing word "besoin", the search
      // succeeds and the word is not added twice.
      if (TextView(held).find(TextView(trailing)) != std::string_view::npos) trailing.Empty();
    }
    CRefString text = JoinWordText(before, head, star, trailing);

    char separator = 0;
    if (text.ContainsChar(' ', 0, 0)) separator = ' ';
    // Tested last, so the hyphen wins over the blank when a text has both.
    if (text.ContainsChar('-', 0, 0)) separator = '-';
    if (separator != 0) {
      const std::vector<int32_t> selected = SelectedPartsOfSpeech(node);
      SHeadWordContext heads;
      heads.readingPartOfSpeech = reading.GetCategory();
      heads.selectedPartsOfSpeech = selected;
      heads.analyser = analyser;
      heads.otherAnalyser = otherAnalyser;
      result.text = InflectHeadWords(text, separator, heads, agreement);
    } else {
      // The '*' is a head-word mark and not part of the word, so it goes before the form is looked
      // up. The length test keeps `length - 1` from wrapping round on an empty text.
      const uint32_t length = text.GetLength();
      if (length != 0 && text.GetAt(length - 1) == '*') text.DropRight(1);
      result.text = SelectWordForm(text, reading, agreement);
      // A missing form keeps the uninflected text and flags the word as unknown, so the node does
      // not lose its translation.
      if (result.text.IsEmpty()) {
        result.text = text;
        result.unknown = true;
      }
    }
    result.text = WithDegree(result.text, reading, attributes);
    const CRefString live = node.GetFirstLiveValue();
    // The live value is joined without a blank, so any blank wanted between the two has to be part
    // of it.
    if (!live.IsEmpty()) result.text = CRefString::Concat(live, result.text);
    result.text = module_nodes::TrimBlanks(result.text);
    // Comes last because it looks at the first letter of the finished text: "ex-" in front of
    // "homme" gives "ex-homme" without a backquote.
    MarkMuteH(result.text, reading);
  }
  WriteWordResult(node, result);
}

// --- Verb groups -----------------------------------------------------------------------

namespace {

// Everything one InflectVerb call works with.
struct SFrenchGroup {
  CTransInfoHandle reading;
  CObjectRef subject;
  CObjectRef direct;
  CObjectRef indirect;
  // Belongs to the word now at position 1: it starts as the verb's own mark and has to change
  // whenever an auxiliary or a modal takes that position.
  uint8_t inflectionClass = 0;
  SVerbForm form;
  // Zero when no modal verb is wanted. The perfect step overwrites it with the code of its
  // auxiliary.
  int32_t modal = 0;
  bool perfect = false;
  bool negative = false;
};

// The clitics hyphenated after an affirmative imperative (donne-le-moi);
// otherwise in front of the conjugated word, or of the infinitive after a
// modal verb: two third-person clitics direct first (le lui), others
// indirect first (me le).
void PlaceClitics(CVerbGroup& words, const CRefString& indirect, const CRefString& direct,
                  const CRefString& special, bool affirmativeImperative, bool modalVerb) {
  if (affirmativeImperative) {
    for (const CRefString* clitic : {&special, &direct, &indirect}) {
      if (clitic->IsEmpty()) continue;
      words.Last() += '-';
      words.Last() += *clitic;
    }
    return;
  }
  // Positions count from 1, so At(Count()) is the last word: "veut" and "donner" with "le" become
  // "veut" and "le donner".
  CRefString& word = words.At(modalVerb ? words.Count() : 1);
  // The first letter is enough to tell: le, la, les, lui and leur begin with 'l', while me, te,
  // se, nous and vous do not. This gives "le lui donne" but "me le donne".
  const bool thirdPersons = indirect.GetAt(0) == 'l' && direct.GetAt(0) == 'l';
  const CRefString* order[] = {&indirect, &direct, &special};
  if (thirdPersons) std::swap(order[0], order[1]);
  CRefString clitics;
  for (const CRefString* clitic : order) {
    if (clitic->IsEmpty()) continue;
    clitics += *clitic;
    clitics += ' ';
  }
  // The clitics become part of an existing word's text and so take no place in the group, whose
  // size is limited.
  if (!clitics.IsEmpty()) word = CRefString::Concat(clitics, word);
}

// Whether some elision pattern could match the text: each one spans a
// blank with an 'e' or 'a' before it (a one-letter word before the blank
// is compared folded, as ElideFrenchClitics folds it).
bool MayElide(std::string_view text) {
  const bool folds = text.size() > 2;
  // Starts at index 1 because a blank at index 0 has no letter before it to read.
  for (size_t blank = text.find(' ', 1); blank != std::string_view::npos;
       blank = text.find(' ', blank + 1)) {
    uint8_t before = static_cast<uint8_t>(text[blank - 1]);
    if (folds && blank >= 2 && text[blank - 2] == ' ') before = PrimaryKey(before);
    // A false answer skips the elision altogether. A new pattern in kElisionPatterns with another
    // letter before its blank has to be admitted here as well.
    if (before == 'e' || before == 'a') return true;
  }
  return false;
}

// The clitics of one part of the verb group elided.
CRefString Elided(const CRefString& text) {
  if (!MayElide(TextView(text))) return text;
  std::string elided(TextView(text));
  ElideFrenchClitics(elided);
  return CRefString::FromBytes(elided.data(), static_cast<uint32_t>(elided.size()));
}

}  // namespace

void CFrenchModule::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                CWordAnalyserRef*, CWordAnalyserRef* otherAnalyser) {
  if (node.GetNodeType() != kNodeKindWord) return;
  SFrenchGroup g;
  module_nodes::CNodeAttributes attributes(node);
  g.reading = attributes.Reading();
  if (g.reading.IsNull() || g.reading.GetCategory() != kPosVerb) return;
  const bool otherIsGerman =
      otherAnalyser != nullptr && otherAnalyser->GetLanguage() == kLanguageGerman;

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
  // Will, going-to, would and used-to become a French tense, and do is dropped; clearing the modal
  // keeps a separate verb from being put in front. "Will give" thus becomes the single word
  // "donnera".
  switch (g.modal) {
    case kValueModalWill:
    case kValueModalGoingTo: tense = kValueTnsFuture; g.modal = 0; break;
    case kValueModalWould: tense = kValueTnsConditional; g.modal = 0; break;
    case kValueModalDo: g.modal = 0; break;
    case kValueModalUsedTo: tense = kValueTnsImperfect; g.modal = 0; break;
    default: break;
  }

  const int32_t person = module_nodes::ReadNumber(g.subject, kSlotPerson);
  // Codes 1 to 3 are the singular persons and 4 to 6 the plural ones, so a plural subject in the
  // first person gives 1 + 3 = 4. A person that is neither first nor second counts as third.
  g.form.personNumber = person == kValueFirstPerson ? 1 : person == kValueSecondPerson ? 2 : 3;
  g.form.tense = RomanceTenseCode(tense, true);
  if (g.form.tense == kTensePastParticiple) {
    const CObjectRef agreeWith = NamedNode(context, attributes.Number(kSlotAgreeWith));
    // Has to precede the reading of number and gender, so that the participle takes them from the
    // node it agrees with. The person has already been read from the earlier subject.
    if (g.subject.IsSame(node) && !agreeWith.IsEmpty()) g.subject = agreeWith;
    g.form.agree = true;
  }
  if (module_nodes::ReadNumber(g.subject, kSlotNumber) == kValueNumPlural) g.form.personNumber += 3;
  const int32_t voice = attributes.Number(kSlotVoice);
  // This voice forces the third person but keeps the number: 1 and 2 become 3, 4 and 5 become 6.
  if (voice == kValuePassiveVoice) g.form.personNumber = g.form.personNumber > 3 ? 6 : 3;

  const bool reflexiveVerb = g.reading.GetAttributes().HasAny(kReflexiveVerbMask);
  if (attributes.Number(kSlotVerbReflexive) == kValueTrue || (reflexiveVerb && !otherIsGerman)) {
    // The subject doubles as the indirect object, replacing one named by the node. The case is
    // written into the subject's own node, where the pronoun lookup and the choice of "être" below
    // read it.
    g.indirect = g.subject;
    module_nodes::WriteNumber(g.indirect, kSlotCase, kValueCaseReflexive);
  }

  const auto agreeWithNode = [&g](const CObjectRef& with) {
    // Everything not marked plural counts as singular, and everything not marked feminine as
    // masculine.
    g.form.number = module_nodes::ReadNumber(with, kSlotNumber) == kValueNumPlural ? 2 : 1;
    g.form.gender = module_nodes::ReadNumber(with, kSlotGender) == kValueGenFeminine ? 2 : 1;
  };
  agreeWithNode(g.subject);
  // Comes after the subject's agreement in order to override it: the participle then follows the
  // direct object, while the person stays the subject's.
  if (!g.direct.IsEmpty() &&
      module_nodes::CNodeAttributes(g.direct).Words(kSlotTargetWord).ContainsChar('/', 0, 0)) {
    g.form.agree = true;
    agreeWithNode(g.direct);
  }
  g.perfect = attributes.Number(kSlotPerfect) == kValueTrue;
  g.negative = attributes.Number(kSlotNegative) == kValueTrue;
  // The mood code depends on the negation, so `negative` has to be read first.
  g.form.mood = RomanceMoodCode(attributes.Number(kSlotMood), g.negative);

  const auto participleReading = [&g]() { return WithClass(g.reading, g.inflectionClass, false); };
  // Position 2 := the participle of position 1, position 1 := the
  // auxiliary of `modal`.
  const auto auxiliary = [&](int32_t modal, bool agree) {
    // Made before Insert changes the positions, and with the class of the word now in front. A
    // true passive perfect of "donner" runs: "donner"; "être donné"; "avoir été donné"; and, once
    // conjugated, "a été donné". If there is no room, the group and its class stay as they were.
    CRefString participle = BuildParticiple(words.At(1), participleReading(), kTensePastParticiple,
                                             agree, g.form.gender, g.form.number);
    if (!words.Insert()) return;
    words.At(2) = std::move(participle);
    words.At(1) = GetModalLemma(modal);
    g.inflectionClass = GetModalClass(modal);
  };

  if (voice == kValueTruePassiveVoice) auxiliary(kValueModalBe, true);
  // Kept because the perfect step overwrites `g.modal`, while its own tests still need the modal
  // that was asked for.
  const int32_t modal = g.modal;
  // PushFront is part of the condition, so the class changes only when the modal really went in
  // front.
  if (IsModalVerb(modal) && g.form.tense != kTenseFuture &&
      words.PushFront(GetModalLemma(modal))) {
    g.inflectionClass = GetModalClass(modal);
    // The tense lands on the auxiliary added next, giving "aurait dû donner".
    if (modal == kValueModalShould && g.perfect) g.form.tense = kTenseConditional;
  }
  if (g.perfect && g.form.mood != kMoodImperative) {
    const bool withEtre =
        (TakesEtre(g.reading) && !IsModalVerb(modal) && voice != kValueTruePassiveVoice) ||
        reflexiveVerb || attributes.Number(kSlotVerbReflexive) == kValueTrue ||
        module_nodes::ReadNumber(g.indirect, kSlotCase) == kValueCaseReflexive ||
        (otherIsGerman && node.GetSlotValueAt(CObjectPath(), kSlotVerbReflexive).GetNumber() == 1);
    g.modal = withEtre ? kValueModalBe : kValueModalHave;
    if (withEtre) g.form.agree = true;
    auxiliary(g.modal, g.form.agree);
  }

  // Conjugation waits until here because the steps above still need the infinitive at position 1
  // to make a participle from it.
  words.At(1) = BuildVerbForm(words.At(1), WithClass(g.reading, g.inflectionClass, true), g.form);
  // Done while the verb's first letter still leads the text; clitics and "ne" would hide it.
  MarkMuteH(words.At(1), g.reading);

  CRefString indirect = GetFrenchPronounForm(g.indirect);
  const bool affirmativeImperative = g.form.mood == kMoodImperative && !g.negative;
  if (affirmativeImperative && !g.indirect.IsEmpty() && IsFirstOrSecondPerson(g.indirect)) {
    // The changed case turns "me" and "te" into "moi" and "toi", as in "donne-le-moi". The form
    // fetched above was for the old case, so it is fetched again.
    module_nodes::WriteNumber(g.indirect, kSlotCase, kValueCaseObjOfPrep);
    indirect = GetFrenchPronounForm(g.indirect);
  }
  PlaceClitics(words, indirect, GetFrenchPronounForm(g.direct),
               attributes.Words(kSlotSpecialPronoun), affirmativeImperative,
               IsModalVerb(g.modal));
  if (g.negative) {
    // The clitics are already in place, so "ne" comes before them and the negation text follows
    // the finite verb, ahead of a participle: "ne le a pas", elided below to "ne l'a pas".
    // Trimming removes the blank left by an empty negation text.
    CRefString negated = CRefString::TextConcat("ne ", words.At(1));
    negated += ' ';
    negated += attributes.Words(kSlotNegationForm);
    words.At(1) = module_nodes::TrimBlanks(negated);
  }
  // In a group of one word this is also the finite verb, so the lead then stands before "ne" and
  // the clitics.
  if (!preceding.IsEmpty()) words.Last() = CRefString::Concat(preceding, words.Last());

  // Elision needs the final neighbours of each clitic, so it runs last. The two parts are elided
  // separately, and nothing elides across the border between them.
  const CRefString aux = Elided(words.AuxiliaryPart());
  const CRefString main = Elided(words.MainPart());
  // Written once no copy shares the node's reading.
  g.reading = CTransInfoHandle();
  attributes.Release();
  WriteVerbGroup(node, main, aux);
}

CLanguageModule* MakeFrenchModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                  int32_t language) {
  // Null comes back both for a simulated allocation failure and for a real one, so the caller has
  // to test the result. The caller also takes over the new module.
  if (ShouldFailAllocation(kLanguageModuleAllocations)) return nullptr;
  return new (std::nothrow) CFrenchModule(host, provider, language);
}
