// The German module over the installation's German tables: verb groups
// (separable verbs by verb order, passive, perfect, future, modals,
// "nicht", "zu", the nominalised infinitive), declension by case, gender,
// number, strength and degree, the feature table, the labels of a table of
// forms, and the generated words checked against hunspell's de_DE.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GenerationModulesFixture.h"
#include "generation/GenerationModules.h"
#include "generation/GermanModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "model/words/WordHandle.h"

namespace german_module_test {

using namespace generation_modules_fixture;

// Verb attributes of the dictionary.
constexpr uint32_t kSeparable = 0x40;
// Goes with a perfect built on "sein" instead of "haben": "kommen" with this bit expects "ist" and
// "gekommen", and in the future perfect "gekommen sein" where "kaufen" expects "gekauft haben".
constexpr uint32_t kSecondAux = 0x400;
// German verb classes of the installation's tables.
constexpr uint8_t kWeak = 1;
// Class numbers count per part of speech: 42 is the class of "kommen" as a verb, while the noun
// "Haus" is also given 42 further down.
constexpr uint8_t kKommen = 42;
constexpr uint8_t kHaben = 89;

// One verb with its attributes and the three texts its group is split into. For "einkaufen" in the
// present, the default order expects "kauft" in aux and "ein" in aux3, verb first moves "kauft" to
// aux2, and verb last puts the whole of "einkauft" in aux3. Tests that read just one slot leave
// the three texts empty.
struct SGermanVerbCase {
  const char* name;
  const char* verb;
  uint8_t inflectionClass;
  uint32_t attributes;
  std::vector<std::pair<int32_t, int32_t>> set;
  const char* aux;
  const char* aux2;
  const char* aux3;
};

class GermanModuleTest : public CGenerationModuleTest {
 protected:
  void SetUp() override {
    CGenerationModuleTest::SetUp();
    MakeModule(kLanguageGerman);
  }

  // The cast is unchecked and relies on SetUp having made the module for kLanguageGerman.
  CGermanModule& Module() { return *static_cast<CGermanModule*>(module_.Get()); }

  // Compares nothing itself: the caller reads the slots of the returned node. The feature specs
  // are a separate argument because they are not among the fields of a case.
  CObjectRef InflectVerbCase(const SGermanVerbCase& c, const std::string& featureSpecs = "") {
    const CObjectRef node =
        MakeTargetWordNode(c.verb, kPosVerb, c.inflectionClass, c.attributes, featureSpecs);
    for (const auto& [attribute, value] : c.set) SetNumber(node, attribute, value);
    module_.InflectVerb(node, CObjectRef(), nullptr, nullptr);
    return node;
  }

  // Words other than verbs go through InflectWord, whose result is a single text in
  // kSlotTargetWord, the slot that a verb group leaves empty.
  std::string Decline(const std::string& word, uint8_t partOfSpeech, uint8_t inflectionClass,
                      std::vector<std::pair<int32_t, int32_t>> set) {
    const CObjectRef node = MakeTargetWordNode(word, partOfSpeech, inflectionClass);
    for (const auto& [attribute, value] : set) SetNumber(node, attribute, value);
    module_.InflectWord(node, CObjectRef(), nullptr, nullptr);
    return GetText(node, kSlotTargetWord);
  }
};

const std::pair<int32_t, int32_t> kPresent{kSlotTense, kValueTnsPresent};
const std::pair<int32_t, int32_t> kFirst{kSlotPerson, kValueFirstPerson};
const std::pair<int32_t, int32_t> kPlural{kSlotNumber, kValueNumPlural};
const std::pair<int32_t, int32_t> kNegative{kSlotNegative, kValueTrue};
const std::pair<int32_t, int32_t> kPerfect{kSlotPerfect, kValueTrue};
const std::pair<int32_t, int32_t> kPassive{kSlotVoice, kValuePassiveVoice};
const std::pair<int32_t, int32_t> kVerbLast{kSlotVerbOrder, kValueVerbLast};
const std::pair<int32_t, int32_t> kVerbFirst{kSlotVerbOrder, kValueVerbFirst};
const std::pair<int32_t, int32_t> kInfinitive{kSlotTense, kValueTnsInfinitive};

std::pair<int32_t, int32_t> Modal(int32_t modal) { return {kSlotModal, modal}; }
std::pair<int32_t, int32_t> Tense(int32_t tense) { return {kSlotTense, tense}; }

// Person and number that are not set count as the third person singular, so {kPresent} alone gives
// "kauft", while kFirst with kPlural gives "kaufen". Only the finite word stands apart: the
// perfect passive expects "ist" in aux and "gekauft worden" in aux3, and with a modal and a
// negation the finite word becomes "kann" and the rest "nicht gekauft worden sein". The hunspell
// test below generates from the same rows, so a new row must also give words that de_DE accepts.
const SGermanVerbCase kVerbCases[] = {
    {"present", "kaufen", kWeak, 0, {kPresent}, "kauft", "", ""},
    {"present plural", "kaufen", kWeak, 0, {kPresent, kFirst, kPlural}, "kaufen", "", ""},
    {"separable, verb second", "einkaufen", kWeak, kSeparable, {kPresent}, "kauft", "", "ein"},
    {"separable, verb first", "einkaufen", kWeak, kSeparable, {kPresent, kVerbFirst}, "", "kauft",
     "ein"},
    {"separable, verb last", "einkaufen", kWeak, kSeparable, {kPresent, kVerbLast}, "", "",
     "einkauft"},
    {"separable preterite", "einkaufen", kWeak, kSeparable, {Tense(kValueTnsPreterite), kFirst},
     "kaufte", "", "ein"},
    {"separable perfect", "einkaufen", kWeak, kSeparable, {kPresent, kPerfect}, "hat", "",
     "eingekauft"},
    {"passive", "kaufen", kWeak, 0, {kPresent, kPassive}, "wird", "", "gekauft"},
    {"perfect passive", "kaufen", kWeak, 0, {kPresent, kPassive, kPerfect}, "ist", "",
     "gekauft worden"},
    {"perfect with sein", "kommen", kKommen, kSecondAux, {kPresent, kPerfect}, "ist", "",
     "gekommen"},
    {"future", "kommen", kKommen, kSecondAux, {Tense(kValueTnsFuture), kFirst}, "werde", "",
     "kommen"},
    {"future perfect", "kaufen", kWeak, 0, {Tense(kValueTnsFuture), kPerfect}, "wird", "",
     "gekauft haben"},
    {"future perfect with sein", "kommen", kKommen, kSecondAux, {Tense(kValueTnsFuture), kPerfect},
     "wird", "", "gekommen sein"},
    {"conditional", "kaufen", kWeak, 0, {Tense(kValueTnsConditional), kFirst}, "w\xC3\xBCrde", "",
     "kaufen"},
    {"Modal_Would", "kommen", kKommen, 0, {kPresent, Modal(kValueModalWould)}, "w\xC3\xBCrde", "",
     "kommen"},
    {"Modal_Can", "kommen", kKommen, 0, {kPresent, kFirst, Modal(kValueModalCan)}, "kann", "",
     "kommen"},
    {"Modal_Must, plural", "kommen", kKommen, 0, {kPresent, kPlural, Modal(kValueModalMust)},
     "m\xC3\xBCssen", "", "kommen"},
    {"Modal_Should", "kommen", kKommen, 0, {kPresent, Modal(kValueModalShould)}, "sollte", "",
     "kommen"},
    {"Modal_Wollen", "kaufen", kWeak, 0, {kPresent, Modal(kValueModalWollen)}, "will", "",
     "kaufen"},
    {"Modal_UsedTo", "kaufen", kWeak, 0, {Tense(kValueTnsPastTense), Modal(kValueModalUsedTo)},
     "hat", "", "gekauft"},
    {"nicht", "kaufen", kWeak, 0, {kPresent, kNegative}, "kauft", "", "nicht"},
    {"nicht with a modal", "kaufen", kWeak, 0, {kPresent, kNegative, Modal(kValueModalCan)},
     "kann", "", "nicht kaufen"},
    {"zu, verb last", "kaufen", kWeak, 0, {kInfinitive, kVerbLast, Modal(kValueModalTo)}, "", "",
     "zu kaufen"},
    {"zu before werden", "kaufen", kWeak, 0,
     {kInfinitive, kPassive, kVerbLast, Modal(kValueModalTo)}, "", "", "gekauft zu werden"},
    {"zu, negative", "kaufen", kWeak, 0, {kInfinitive, kNegative, Modal(kValueModalTo)},
     "zu kaufen", "", "nicht"},
    {"zu, negative, verb last", "kaufen", kWeak, 0,
     {kInfinitive, kNegative, kVerbLast, Modal(kValueModalTo)}, "", "", "nicht zu kaufen"},
    // Verbs the dictionary left unmarked: a clear particle splits off, and
    // verbs of motion take "sein" in the perfect.
    {"unmarked particle, verb second", "einkaufen", kWeak, 0, {kPresent}, "kauft", "", "ein"},
    {"unmarked particle, verb last", "einkaufen", kWeak, 0, {kPresent, kVerbLast}, "", "",
     "einkauft"},
    {"unmarked particle, perfect", "einkaufen", kWeak, 0, {kPresent, kPerfect}, "hat", "",
     "eingekauft"},
    {"unmarked particle, zu", "einkaufen", kWeak, 0, {kInfinitive, kVerbLast, Modal(kValueModalTo)},
     "", "", "einzukaufen"},
    {"unmarked particle under a modal", "einkaufen", kWeak, 0,
     {kPresent, Modal(kValueModalCan)}, "kann", "", "einkaufen"},
    {"no particle before a short rest", "einen", kWeak, 0, {kPresent}, "eint", "", ""},
    {"a verb that never splits", "herrschen", kWeak, 0, {kPresent}, "herrscht", "", ""},
    {"an inseparable prefix before a particle", "hinterfragen", kWeak, 0, {kPresent}, "hinterfragt",
     "", ""},
    {"an -ieren verb never splits", "abonnieren", kWeak, 0, {kPresent}, "abonniert", "", ""},
    {"unmarked verb of motion", "kommen", kKommen, 0, {kPresent, kPerfect}, "ist", "",
     "gekommen"},
    {"unmarked particle and motion", "ankommen", kKommen, 0, {kPresent, kPerfect}, "ist", "",
     "angekommen"},
    {"particle and change of state", "aufwachen", kWeak, 0, {kPresent, kPerfect}, "ist", "",
     "aufgewacht"},
    {"change of state needs its particle", "wachen", kWeak, 0, {kPresent, kPerfect}, "hat", "",
     "gewacht"},
    {"inseparable prefix keeps haben", "bekommen", kKommen, 0, {kPresent, kPerfect}, "hat", "",
     "bekommen"},
    // A reflexive verb: "sich" in the subject's person behind the finite
    // word, before the whole group at the clause's end.
    {"reflexive", "sich freuen", kWeak, 0, {kPresent, kFirst}, "freue mich", "", ""},
    {"reflexive, plural", "sich freuen", kWeak, 0, {kPresent, kFirst, kPlural}, "freuen uns", "",
     ""},
    {"reflexive, third person", "sich freuen", kWeak, 0, {kPresent}, "freut sich", "", ""},
    {"reflexive, verb last", "sich freuen", kWeak, 0, {kPresent, kFirst, kVerbLast}, "", "",
     "mich freue"},
    {"reflexive perfect", "sich freuen", kWeak, 0, {kPresent, kFirst, kPerfect}, "habe mich", "",
     "gefreut"},
    {"reflexive, negative, verb last", "sich freuen", kWeak, 0,
     {kPresent, kFirst, kNegative, kVerbLast}, "", "", "mich nicht freue"},
    {"reflexive under a modal", "sich freuen", kWeak, 0, {kPresent, kFirst, Modal(kValueModalCan)},
     "kann mich", "", "freuen"},
    {"reflexive infinitive keeps sich", "sich freuen", kWeak, 0, {kInfinitive}, "sich freuen", "",
     ""},
    {"reflexive participle keeps sich before the verb's form", "sich freuen", kWeak, 0,
     {Tense(kValueTnsPastParticiple)}, "sich gefreut", "", ""},
    // Passive, perfect and a modal, negative: the longest German group.
    {"the longest group", "kaufen", kWeak, 0,
     {kPresent, kPassive, kPerfect, kNegative, Modal(kValueModalCan)}, "kann", "",
     "nicht gekauft worden sein"},
};

// All three slots are compared in each row, so a word in the wrong slot fails twice: where it is
// missing and where it turns up. kSlotTargetWord must stay empty, since the group's words are in
// the auxiliary slots, and the node must be marked as done.
TEST_F(GermanModuleTest, VerbGroupsGoWhereTheVerbOrderPutsThem) {
  for (const SGermanVerbCase& c : kVerbCases) {
    const CObjectRef node = InflectVerbCase(c);
    EXPECT_EQ(GetText(node, kSlotAux), c.aux) << c.name;
    EXPECT_EQ(GetText(node, kSlotAux2), c.aux2) << c.name;
    EXPECT_EQ(GetText(node, kSlotAux3), c.aux3) << c.name;
    EXPECT_EQ(GetText(node, kSlotTargetWord), "") << c.name;
    EXPECT_EQ(GetNumber(node, kSlotMorphologyDone), kValueTrue) << c.name;
  }
}

// "haben" before or after a participle of its clause: the participle's
// verb decides between "haben" and "sein"; a punctuation mark or another
// finite verb ends the clause.
struct SAuxiliaryCase {
  const char* name;
  std::vector<const char*> words;  // "P:verb" a participle, "F:verb" a finite verb, "," a comma
  size_t auxiliary;                // the index of "haben" among the words
  const char* expected;
};

// The participle counts on either side of the auxiliary, as "P:kommen" in front of it shows, but
// not across a clause's end: in "haben", ",", "P:gehen" it lies beyond the comma, so the answer is
// "hat".
const SAuxiliaryCase kAuxiliaryCases[] = {
    {"participle after, motion", {"haben", "P:gehen"}, 0, "ist"},
    {"participle after, particle and motion", {"haben", "P:ankommen"}, 0, "ist"},
    {"participle after, other verb", {"haben", "P:kaufen"}, 0, "hat"},
    {"participle before, verb last", {"P:kommen", "haben"}, 1, "ist"},
    {"a comma ends the clause", {"haben", ",", "P:gehen"}, 0, "hat"},
    {"another finite verb ends the clause", {"haben", "F:sagen", "P:gehen"}, 0, "hat"},
    {"no participle: a verb of its own", {"haben"}, 0, "hat"},
};

TEST_F(GermanModuleTest, TheAuxiliaryOfAParticipleOfMotionIsSein) {
  for (const SAuxiliaryCase& c : kAuxiliaryCases) {
    // A whole tree is needed here, unlike in the other verb tests, because the outcome depends on
    // the auxiliary's neighbours.
    const CObjectRef root = MakeParseTree();
    root.AppendChild(MakeMarkerNode(1));
    CObjectRef auxiliary;
    for (size_t i = 0; i < c.words.size(); ++i) {
      const std::string word = c.words[i];
      CObjectRef node;
      // The comma has to be dealt with before the last branch, whose substr(2) would throw on a
      // text of one character.
      if (word == ",") {
        node = MakePunctNode(CRefString(","));
      } else if (i == c.auxiliary) {
        node = MakeTargetWordNode(word, kPosVerb, kHaben);
        SetNumber(node, kSlotTense, kValueTnsPresent);
        auxiliary = node;
      } else {
        // substr(2) drops the "P:" or "F:" mark. Every word here but "P:kaufen" gets the class of
        // "kommen", even "gehen" and "sagen"; their own forms are not compared, only the
        // auxiliary's.
        node = MakeTargetWordNode(word.substr(2), kPosVerb, word == "P:kaufen" ? kWeak : kKommen);
        SetNumber(node, kSlotTense, word[0] == 'P' ? kValueTnsPastParticiple : kValueTnsPresent);
      }
      root.AppendChild(node);
    }
    root.AppendChild(MakeMarkerNode(0));
    // Called once the tree is complete, so that the words behind the auxiliary are there too. The
    // neighbours are not inflected first: the auxiliary has to be decided from their headword,
    // class and tense.
    module_.InflectVerb(auxiliary, CObjectRef(), nullptr, nullptr);
    EXPECT_EQ(GetText(auxiliary, kSlotAux), c.expected) << c.name;
  }
}

// The verb is marked as separable both by the attribute bit and by the feature spec; the table
// above expects the same word for "einkaufen" with neither. In verb-last order ein + zu + kaufen
// is one word in aux3.
TEST_F(GermanModuleTest, ZuGoesBetweenParticleAndStemOfASeparableVerb) {
  const SGermanVerbCase c{"zu", "einkaufen", kWeak, kSeparable,
                          {kInfinitive, kVerbLast, Modal(kValueModalTo)}, "", "", ""};
  EXPECT_EQ(GetText(InflectVerbCase(c, "+Separable"), kSlotAux3), "einzukaufen");
}

// The tables have no imperative of the third person singular: the verb
// group keeps its word and says the form does not exist.
TEST_F(GermanModuleTest, AMissingFiniteFormMarksTheNodeUnknown) {
  const SGermanVerbCase missing{"imperative, third person", "kaufen", kWeak, 0,
                                {kPresent, {kSlotPerson, kValueThirdPerson},
                                 {kSlotMood, kValueMoodImperative}},
                                "", "", ""};
  const CObjectRef node = InflectVerbCase(missing);
  EXPECT_EQ(GetText(node, kSlotAux), "kaufen");
  EXPECT_EQ(GetNumber(node, kSlotUnknownWord), kValueTrue);
  // The counterpart that does exist: same mood and tense but second person plural, so a real form
  // comes out and the unknown mark stays 0.
  const SGermanVerbCase second{"imperative, second person plural", "kaufen", kWeak, 0,
                               {kPresent, {kSlotPerson, kValueSecondPerson}, kPlural,
                                {kSlotMood, kValueMoodImperative}},
                               "", "", ""};
  const CObjectRef shown = InflectVerbCase(second);
  EXPECT_EQ(GetText(shown, kSlotAux), "kauft");
  EXPECT_EQ(GetNumber(shown, kSlotUnknownWord), 0);
}

// No verb order is set, so the infinitive is expected in kSlotAux, as a finite form would be.
TEST_F(GermanModuleTest, ANominalisedInfinitiveTakesACapital) {
  const SGermanVerbCase c{"capital", "kaufen", kWeak, 0,
                          {kInfinitive, {kSlotCapitalized, kValueTrue}}, "", "", ""};
  EXPECT_EQ(GetText(InflectVerbCase(c), kSlotAux), "Kaufen");
}

// Calls ConjugateVerb directly, without a verb group around it. The two calls differ in their
// fourth argument: 3 has no form for person-number 0 and gives the word back, while 1 gives
// "kauft".
TEST_F(GermanModuleTest, AnImperativeOfPersonNumberZeroIsNoFormAndKeepsTheWord) {
  const CObjectRef node = MakeTargetWordNode("kaufen", kPosVerb, kWeak);
  // The path to the target reading is built on the spot, because the fixture's own path helper is
  // local to its source file.
  const CTransInfoHandle reading = node.GetInfoHandleAt([] {
    CObjectPath path;
    path.side = kPathSideTarget;
    return path;
  }());
  // Starts as true so that the check below proves ConjugateVerb wrote false to it. The second call
  // leaves the pointer out, which shows it is optional.
  bool exists = true;
  EXPECT_EQ(Utf8(Module().ConjugateVerb(CRefString("kaufen"), reading, 1, 3, 0, &exists)),
            "kaufen");
  EXPECT_FALSE(exists);
  // Person-number 0 of any other mood is the third person.
  EXPECT_EQ(Utf8(Module().ConjugateVerb(CRefString("kaufen"), reading, 1, 1, 0)), "kauft");
}

struct SDeclension {
  const char* word;
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  std::vector<std::pair<int32_t, int32_t>> set;
  const char* expected;
};

std::pair<int32_t, int32_t> Case(int32_t code) { return {kSlotCase, code}; }
std::pair<int32_t, int32_t> Gender(int32_t code) { return {kSlotGender, code}; }
std::pair<int32_t, int32_t> Strength(int32_t code) { return {kSlotStrength, code}; }
std::pair<int32_t, int32_t> Degree(int32_t code) { return {kSlotComparison, code}; }

// Attributes left out fall back: no number is the singular, and no strength declines an adjective
// weakly, "kleine" in the masculine nominative. The mixed declension draws on both others: its
// masculine nominative "kleiner" is the strong form, its dative "kleinen" the weak one. The degree
// comes before the case ending, so the strong neuter comparative is klein + er + es, while the
// undeclined comparative stops at "kleiner". The hunspell test checks the words of these rows too.
const SDeclension kDeclensions[] = {
    // Nouns by gender, number and case.
    {"Mann", kPosNoun, 41, {Gender(kValueGenMasculine), Case(kValueCaseNominative)}, "Mann"},
    {"Mann",
     kPosNoun,
     41,
     {Gender(kValueGenMasculine), kPlural, Case(kValueCaseDative)},
     "M\xC3\xA4nnern"},
    {"Haus", kPosNoun, 42, {Gender(kValueGenNeuter), Case(kValueCaseGenitive)}, "Hauses"},
    {"Frau",
     kPosNoun,
     6,
     {Gender(kValueGenFeminine), kPlural, Case(kValueCaseAccusative)},
     "Frauen"},
    // Undeclined and fifth forms are no forms: the word stays.
    {"Mann", kPosNoun, 41, {Gender(kValueGenMasculine), Case(kValueCaseUndeclined)}, "Mann"},
    {"Mann",
     kPosNoun,
     41,
     {Gender(kValueGenMasculine), kPlural, Case(kValueCaseFifthForm)},
     "Mann"},
    // Articles.
    {"der", kPosArticle, 1, {Gender(kValueGenMasculine), Case(kValueCaseDative)}, "dem"},
    {"der", kPosArticle, 1, {Gender(kValueGenNeuter), Case(kValueCaseNominative)}, "das"},
    {"der", kPosArticle, 1, {Gender(kValueGenFeminine), Case(kValueCaseGenitive)}, "der"},
    {"der", kPosArticle, 1, {kPlural, Case(kValueCaseDative)}, "den"},
    {"ein", kPosArticle, 2, {Gender(kValueGenFeminine), Case(kValueCaseAccusative)}, "eine"},
    // Adjectives: weak, strong, mixed, compared.
    {"klein", kPosAdjective, 1, {Gender(kValueGenMasculine), Case(kValueCaseNominative)}, "kleine"},
    {"klein",
     kPosAdjective,
     1,
     {Gender(kValueGenMasculine), Case(kValueCaseNominative), Strength(kValueStrong)},
     "kleiner"},
    {"klein",
     kPosAdjective,
     1,
     {Gender(kValueGenMasculine), Case(kValueCaseNominative), Strength(kValueMixed)},
     "kleiner"},
    {"klein",
     kPosAdjective,
     1,
     {Gender(kValueGenMasculine), Case(kValueCaseDative), Strength(kValueMixed)},
     "kleinen"},
    {"klein",
     kPosAdjective,
     1,
     {Gender(kValueGenNeuter), Case(kValueCaseNominative), Strength(kValueStrong),
      Degree(kValueSxComparative)},
     "kleineres"},
    {"klein",
     kPosAdjective,
     1,
     {Gender(kValueGenFeminine), Case(kValueCaseNominative), Degree(kValueSxSuperlative)},
     "kleinste"},
    {"klein",
     kPosAdjective,
     1,
     {Case(kValueCaseUndeclined), Degree(kValueSxComparative)},
     "kleiner"},
    {"klein", kPosAdjective, 1, {}, "kleine"},
    // Without a case the mixed declension is the nominative's.
    {"klein", kPosAdjective, 1, {Gender(kValueGenNeuter), Strength(kValueMixed)}, "kleines"},
    {"klein", kPosAdjective, 1, {Gender(kValueGenMasculine), Strength(kValueMixed)}, "kleiner"},
    // Demonstratives and possessives by gender, number and case; of no case the nominative.
    {"dieser", kPosDemonstrative, 1, {Gender(kValueGenNeuter)}, "dieses"},
    {"dieser", kPosDemonstrative, 1, {kPlural}, "diese"},
    {"dieser", kPosDemonstrative, 1, {Gender(kValueGenMasculine), Case(kValueCaseAccusative)}, "diesen"},
    {"mein", kPosPossessiveAdjective, 1, {Gender(kValueGenFeminine)}, "meine"},
    {"mein", kPosPossessiveAdjective, 1, {Gender(kValueGenMasculine), Case(kValueCaseDative)}, "meinem"},
    // Personal pronouns, adverbs.
    {"ich", kPosPersonalPronoun, 1, {Case(kValueCaseDative)}, "mir"},
    {"ich", kPosPersonalPronoun, 1, {Case(kValueCaseAccusative)}, "mich"},
    {"er", kPosPersonalPronoun, 3, {Case(kValueCaseDative)}, "ihm"},
    // Reflexives: "sich" for the third persons, the accusative for the others.
    {"er", kPosPersonalPronoun, 3, {Case(kValueCaseReflexive)}, "sich"},
    {"sie", kPosPersonalPronoun, 4, {Case(kValueCaseReflexive)}, "sich"},
    {"ich", kPosPersonalPronoun, 1, {Case(kValueCaseReflexive)}, "mich"},
    {"wir", kPosPersonalPronoun, 6, {Case(kValueCaseReflexive)}, "uns"},
    {"schnell", kPosAdverb, 2, {Degree(kValueSxComparative)}, "schneller"},
    // A pronoun of an undeclined case and a conjunction stay.
    {"jemand", kPosPronoun, 1, {Case(kValueCaseUndeclined)}, "jemand"},
    {"und", kPosConjunction, 1, {Case(kValueCaseDative)}, "und"},
};

TEST_F(GermanModuleTest, WordsDeclineByCaseGenderNumberStrengthAndDegree) {
  for (const SDeclension& d : kDeclensions) {
    // Rows have no name and a word such as "klein" stands in many of them, so the failure message
    // lists the word's attribute=value pairs.
    std::string description = d.word;
    for (const auto& [attribute, value] : d.set) {
      description += " " + std::to_string(attribute) + "=" + std::to_string(value);
    }
    EXPECT_EQ(Decline(d.word, d.partOfSpeech, d.inflectionClass, d.set), d.expected)
        << description;
  }
}

// Even with kSlotSynthOrdinal set, "3" comes back as it is, without a full stop, and
// kSlotMorphologyDone stays 0, whereas a verb group sets it.
TEST_F(GermanModuleTest, NumbersTakeNoSuffix) {
  const CObjectRef node = MakeNumberNode(CRefString("3"), kLanguageGerman);
  SetNumber(node, kSlotSynthOrdinal, 1);
  module_.InflectWord(node, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(node, kSlotTargetWord), "3");
  EXPECT_EQ(GetNumber(node, kSlotMorphologyDone), 0);
}

TEST_F(GermanModuleTest, StripReflexiveTakesALeadingSich) {
  // The text is edited in place, and the space goes together with "sich"; the result tells whether
  // anything was taken.
  CRefString text("sich freuen");
  EXPECT_TRUE(module_.StripReflexive(text));
  EXPECT_EQ(Utf8(text), "freuen");
  // Each text misses the pattern in its own way: no space after "sich", "sich" at the end, nothing
  // behind it, a capital, and no text at all. Since the function edits its argument, the text is
  // also checked to be unchanged.
  for (const char* kept : {"sichern", "freuen sich", "sich", "Sich freuen", ""}) {
    CRefString other(kept);
    EXPECT_FALSE(module_.StripReflexive(other)) << kept;
    EXPECT_EQ(Utf8(other), kept);
  }
}

TEST_F(GermanModuleTest, ColumnLabelsOfATableOfForms) {
  struct SCell {
    uint8_t partOfSpeech;
    uint8_t flag;
    int32_t column;
    const char* label;
  };
  // Columns count from 1, so 0 and -1 give an empty label, as does column 6 of part of speech 1,
  // one past "Radical". For part of speech 3 the flag matters: with flag 1 the columns have names,
  // or "<!!>" for 5 and 6, while the rows with flags 0 and 2 expect the column's number as text, 7
  // as "7" and 12 as "12".
  const SCell cells[] = {
      {0, 0, 1, "Masc"},   {0, 9, 4, "Pl."},     {0, 0, 5, ""},        {3, 1, 1, "Inf"},
      {3, 1, 3, "Pres"},   {3, 1, 5, "<!!>"},    {3, 1, 6, "<!!>"},    {3, 1, 7, ""},
      {3, 0, 7, "7"},      {3, 2, 12, "12"},     {5, 0, 2, "Comp."},   {5, 0, 4, ""},
      {6, 0, 9, "Normal"}, {16, 1, 1, "Normal"}, {1, 0, 5, "Radical"}, {1, 3, 1, "Nom"},
      {9, 0, 4, "Gen"},    {1, 0, 6, ""},        {1, 0, 0, ""},        {4, 0, -1, ""},
  };
  for (const SCell& cell : cells) {
    // The message casts the uint8_t fields to int because a stream would print them as characters,
    // not as numbers.
    EXPECT_EQ(Utf8(module_.Get()->GetFormColumnLabel(cell.partOfSpeech, cell.flag, cell.column)),
              cell.label)
        << int{cell.partOfSpeech} << "/" << int{cell.flag} << "/" << cell.column;
  }
}

// A class is labelled by a sample word: verb class 1 by "kaufen", noun class 1 by "Tag". The
// number 250 has no such word for nouns and gives an empty label.
TEST_F(GermanModuleTest, FormLabelsAreTheInflectorsClassNames) {
  EXPECT_EQ(Utf8(module_.Get()->GetFormLabel(kPosVerb, 1)), "kaufen");
  EXPECT_EQ(Utf8(module_.Get()->GetFormLabel(kPosNoun, 1)), "Tag");
  EXPECT_EQ(Utf8(module_.Get()->GetFormLabel(kPosNoun, 250)), "");
}

// Makes a reading with one feature byte set, so that a test depends on that byte alone; the
// headword "x" and class 1 are just fillers.
CEntryInfoHandle ReadingWith(uint8_t partOfSpeech, uint32_t byte, uint8_t value) {
  CFeatureVector features;
  features.SetByte(byte, value);
  return MakeEntryInfoHandle("x", partOfSpeech, 1, features, CAttributeSet(), "", "", "");
}

// The remarks behind the checks give table rows as part of speech, feature, byte and mask. In (3,
// 11, 1, 1) a verb has feature 11 if byte 1 meets mask 1, so 0x01 has it, while feature 7 with
// mask 2 finds 0x01 & 2 = 0. One common bit is enough: mask 255 accepts 0x01 as well.
TEST_F(GermanModuleTest, FeaturesAreReadFromTheChosenReading) {
  CLanguageModule& module = *module_.Get();
  CResolvedWordHandle word;
  word.AppendReading(ReadingWith(kPosNoun, 3, 0x01));
  word.AppendReading(ReadingWith(kPosVerb, 1, 0x01));
  // Without a chosen reading the word has none of the features.
  EXPECT_FALSE(module.HasFeature(word, kPosVerb, 11));
  word.SelectReading(1);
  EXPECT_TRUE(module.HasFeature(word, kPosVerb, 11));   // (3, 11, 1, 1)
  EXPECT_FALSE(module.HasFeature(word, kPosVerb, 7));   // (3, 7, 1, 2)
  EXPECT_FALSE(module.HasFeature(word, kPosVerb, 99));  // no row
  EXPECT_FALSE(module.HasFeature(word, kPosNoun, 1));   // not the chosen one
  // Both readings stay in the word and the choice alone decides which is asked, so the noun's
  // feature, denied a moment ago, is now found.
  word.SelectReading(0);
  EXPECT_TRUE(module.HasFeature(word, kPosNoun, 1));  // (1, 1, 3, 255)
  EXPECT_FALSE(module.HasFeature(word, kPosNoun, 2));

  // Every byte: articles carry their gender in any byte.
  CResolvedWordHandle article;
  // Byte 17 shows that the position does not matter where the row has 255 for the byte; 0x04 meets
  // mask 4 of feature 3 but not mask 1 of feature 1.
  article.AppendReading(ReadingWith(kPosArticle, 17, 0x04));
  article.SelectReading(0);
  EXPECT_TRUE(module.HasFeature(article, kPosArticle, 3));   // (9, 3, 255, 4)
  EXPECT_FALSE(module.HasFeature(article, kPosArticle, 1));  // (9, 1, 255, 1)
  // The last rows of the table.
  CResolvedWordHandle verb;
  verb.AppendReading(ReadingWith(kPosVerb, 6, 0x10));
  verb.SelectReading(0);
  EXPECT_TRUE(module.HasFeature(verb, kPosVerb, 5));    // (3, 5, 6, 16)
  EXPECT_TRUE(module.HasFeature(verb, kPosVerb, 17));   // (3, 17, 6, 255)
  EXPECT_FALSE(module.HasFeature(verb, kPosVerb, 6));   // (3, 6, b, 32) for b 2 to 5 only
}

TEST_F(GermanModuleTest, SetFeatureNarrowsTheReadingAndAnswersWhetherTheTableNamesIt) {
  CLanguageModule& module = *module_.Get();
  CResolvedWordHandle word;
  CFeatureVector features;
  // Two bytes are filled to show both effects of the call. For feature 11, byte 1 goes from 0x07
  // to 0x07 & 0x01 = 0x01, and byte 2, which the row does not name, goes from 0xFF to 0. No
  // reading is selected first, which HasFeature would need.
  features.SetByte(1, 0x07);
  features.SetByte(2, 0xFF);
  word.AppendReading(MakeEntryInfoHandle("x", kPosVerb, 1, features, CAttributeSet(), "", "", ""));
  // The call without a table row comes first, while the bytes are still full, to show that it
  // leaves them alone.
  EXPECT_FALSE(module.SetFeature(word, kPosVerb, 99));
  EXPECT_EQ(word.GetReadingFeatureByte(0, 1), 0x07);
  EXPECT_TRUE(module.SetFeature(word, kPosVerb, 11));
  // Only the bit of (3, 11, 1, 1) is left.
  EXPECT_EQ(word.GetReadingFeatureByte(0, 1), 0x01);
  EXPECT_EQ(word.GetReadingFeatureByte(0, 2), 0x00);
}

// Lemma and class are looked up by the modal's code and belong together. kValueModalTo puts "zu"
// into the group instead of a modal verb, so it has no lemma and its class is 255.
TEST_F(GermanModuleTest, ModalsHaveTheirLemmaAndClass) {
  EXPECT_EQ(Utf8(CGermanModule::GetModalLemma(kValueModalMight)), "m\xC3\xB6gen");
  EXPECT_EQ(CGermanModule::GetModalClass(kValueModalMight), 114);
  EXPECT_EQ(Utf8(CGermanModule::GetModalLemma(kValueModalDo)), "k\xC3\xB6nnen");
  EXPECT_EQ(CGermanModule::GetModalClass(kValueModalWollen), 162);
  EXPECT_EQ(Utf8(CGermanModule::GetModalLemma(kValueModalTo)), "");
  EXPECT_EQ(CGermanModule::GetModalClass(kValueModalTo), 255);
}

// The words are generated afresh from both tables instead of being read from their expected texts,
// so hunspell judges what the module really builds.
TEST_F(GermanModuleTest, GeneratedWordsAreAcceptedByHunspell) {
  std::set<std::string> words;
  // Splits a text at its spaces, as a slot can hold several words: "gekauft worden" gives
  // "gekauft" and "worden". Empty pieces are dropped, an empty slot adds nothing, and the set
  // keeps a repeated word once. After the last word end is the text's size, so start passes it and
  // the loop ends.
  const auto collect = [&words](const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) words.insert(text.substr(start, end - start));
      start = end + 1;
    }
  };
  for (const SGermanVerbCase& c : kVerbCases) {
    const CObjectRef node = InflectVerbCase(c);
    for (const int32_t slot : {kSlotAux, kSlotAux2, kSlotAux3}) {
      collect(GetText(node, slot));
    }
  }
  for (const SDeclension& d : kDeclensions) {
    collect(Decline(d.word, d.partOfSpeech, d.inflectionClass, d.set));
  }
  // Keeps the test from passing on too few words; standing before the hunspell call, it counts
  // even where hunspell is missing.
  ASSERT_GT(words.size(), 30u);
  std::set<std::string> rejected;
  // A false result means the check could not be run, which differs from rejected words: those come
  // back in the set. GTEST_SKIP returns from the test, so the final check is then not reached.
  if (!RejectedByHunspell("de_DE", words, scratch_.FilePathText("words"), rejected)) {
    GTEST_SKIP() << "hunspell or its de_DE dictionary is not installed";
  }
  EXPECT_TRUE(rejected.empty()) << "rejected: " << ::testing::PrintToString(rejected);
}

}  // namespace german_module_test
