// The English module over the installation's English tables: verb groups
// as the rules hand them over (tense, mood, person, voice, progressive,
// perfect, negation, modals), word forms (plurals, possessives, comparison,
// pronoun cases, ordinal numbers, several-word texts with their head word),
// and the generated words checked against hunspell's en_US dictionary.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GenerationModulesFixture.h"
#include "generation/EnglishModule.h"
#include "generation/GenerationModules.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"

namespace english_module_test {

using namespace generation_modules_fixture;

// English verb classes of the installation's tables.
constexpr uint8_t kRegular = 1;
// Irregular verbs are reached by class number: class 20 has to give "took" and "taken" for "take",
// and class 41 "gone" for "go". The number must fit the lemma it is passed with, since both go
// into the node side by side.
constexpr uint8_t kTake = 20;
constexpr uint8_t kBe = 32;
constexpr uint8_t kGo = 41;

// What a verb node asks for; 0 leaves an attribute unset.
struct SVerbCase {
  // Printed when a check on the row fails, so it should tell the rows apart.
  const char* name;
  const char* verb;
  uint8_t inflectionClass;
  // The past rows use the past tense, the preterite and the imperfect in turn; for "be" all three
  // must lead to "was" or "were".
  int32_t tense;
  // 0 leaves the person unset, which the module treats as third person: "walk" with 0 in the
  // present becomes "walks".
  int32_t person;
  // False leaves the number attribute unset instead of writing a singular value, so the singular
  // is tested as the default.
  bool plural;
  bool negative;
  // A modal given here is added to the verb. A modal that is the sentence's own verb goes into the
  // verb field instead, with 0 here, and then takes no "do" and no -s.
  int32_t modal;
  // Two passive codes are in use, the plain and the true passive. Both build a form of "be" with
  // the participle.
  int32_t voice;
  bool progressive;
  bool perfect;
  int32_t mood;
  // Expected text of the Aux attribute; an empty string means that nothing may be written there,
  // so a form that lands in the wrong attribute fails the row.
  const char* aux;
  // Expected text of the TargetWord attribute. It is empty for a plain "be", whose single form
  // goes into Aux.
  const char* targetWord;
};

// Each helper builds a fresh node, sets the attributes asked for and runs one inflection on it.
// Results are read back from the same node, because the module reports by writing attributes and
// not by a return value.
class EnglishModuleTest : public CGenerationModuleTest {
 protected:
  void SetUp() override {
    CGenerationModuleTest::SetUp();
    MakeModule(kLanguageEnglish);
  }

  // The cast is unchecked. It holds because SetUp makes the module for English, so a test that
  // puts another language into module_ must not use it.
  CEnglishModule& Module() { return *static_cast<CEnglishModule*>(module_.Get()); }

  // The node of a verb case, inflected.
  CObjectRef InflectCase(const SVerbCase& c) {
    const CObjectRef node = MakeTargetWordNode(c.verb, kPosVerb, c.inflectionClass);
    // Flags become kValueTrue or 0 here, so that the loop below can treat flags and codes by one
    // rule: 0 means unset. The type is spelled out because the braced pairs give the compiler
    // nothing to deduce it from.
    const std::pair<int32_t, int32_t> numbers[] = {
        {kSlotTense, c.tense},
        {kSlotPerson, c.person},
        {kSlotNumber, c.plural ? kValueNumPlural : 0},
        {kSlotNegative, c.negative ? kValueTrue : 0},
        {kSlotModal, c.modal},
        {kSlotVoice, c.voice},
        {kSlotProgressive, c.progressive ? kValueTrue : 0},
        {kSlotPerfect, c.perfect ? kValueTrue : 0},
        {kSlotMood, c.mood}};
    for (const auto& [attribute, value] : numbers) {
      // Zeros are skipped so that the module meets a missing attribute and has to fall back on its
      // defaults, such as third person singular.
      if (value != 0) SetNumber(node, attribute, value);
    }
    // The context is empty, so no subject node can be found and person and number have to come
    // from the verb node itself.
    module_.InflectVerb(node, CObjectRef(), nullptr, nullptr);
    return node;
  }

  // A word node inflected by InflectWord; `set` gives its attributes.
  std::string InflectWord(const std::string& headword, uint8_t partOfSpeech,
                          uint8_t inflectionClass,
                          std::vector<std::pair<int32_t, int32_t>> set = {}) {
    // The set pairs are written in list order after the node is made, so a later pair for the same
    // attribute would be written over an earlier one.
    const CObjectRef node = MakeTargetWordNode(headword, partOfSpeech, inflectionClass);
    for (const auto& [attribute, value] : set) SetNumber(node, attribute, value);
    module_.InflectWord(node, CObjectRef(), nullptr, nullptr);
    // Checked for every word, even one that keeps its form. Without it, "under" coming back as
    // "under" could also mean that the module had skipped the node.
    EXPECT_EQ(GetNumber(node, kSlotMorphologyDone), kValueTrue) << headword;
    return GetText(node, kSlotTargetWord);
  }

  // The default asks for an ordinal. The cardinal test passes 0, which is written to the attribute
  // as a value and must have the same effect as asking for none.
  std::string Ordinal(const std::string& digits, int32_t ordinal = 1) {
    const CObjectRef node = MakeNumberNode(Cp(digits), kLanguageEnglish);
    SetNumber(node, kSlotSynthOrdinal, ordinal);
    module_.InflectWord(node, CObjectRef(), nullptr, nullptr);
    return GetText(node, kSlotTargetWord);
  }
};

// The first finite piece of a group goes into Aux and the rest into TargetWord: a passive
// progressive perfect of "take" splits into "has" and "been being taken". With no helper verb the
// whole form sits in TargetWord, as in "walks". "be" is the exception: alone its form goes into
// Aux, but negated, "is not" goes into TargetWord. "do" comes in only where negation finds no
// other helper, so "doesn't" and "walk", but "has not" and "wanted to walk". The hunspell test at
// the end inflects these rows too, so a row added here must produce real English words.
const SVerbCase kVerbCases[] = {
    // name, verb, class, tense, person, plural, negative, modal, voice,
    // progressive, perfect, mood, Aux, TargetWord
    {"be first person", "be", kBe, kValueTnsPresent, kValueFirstPerson, false, false, 0, 0, false,
     false, 0, "am", ""},
    {"be third person", "be", kBe, kValueTnsPresent, 0, false, false, 0, 0, false, false, 0, "is",
     ""},
    {"be second person", "be", kBe, kValueTnsPresent, kValueSecondPerson, false, false, 0, 0, false,
     false, 0, "are", ""},
    {"be plural", "be", kBe, kValueTnsPresent, kValueFirstPerson, true, false, 0, 0, false, false,
     0, "are", ""},
    {"be past first", "be", kBe, kValueTnsPastTense, kValueFirstPerson, false, false, 0, 0, false,
     false, 0, "was", ""},
    {"be past third", "be", kBe, kValueTnsPreterite, 0, false, false, 0, 0, false, false, 0, "was",
     ""},
    {"be past plural", "be", kBe, kValueTnsImperfect, 0, true, false, 0, 0, false, false, 0, "were",
     ""},
    {"be past second", "be", kBe, kValueTnsPastTense, kValueSecondPerson, false, false, 0, 0, false,
     false, 0, "were", ""},
    {"be negative", "be", kBe, kValueTnsPresent, 0, false, true, 0, 0, false, false, 0, "",
     "is not"},
    {"present third person", "walk", kRegular, kValueTnsPresent, 0, false, false, 0, 0, false,
     false, 0, "", "walks"},
    {"present first person", "walk", kRegular, kValueTnsPresent, kValueFirstPerson, false, false, 0,
     0, false, false, 0, "", "walk"},
    {"past", "take", kTake, kValueTnsPastTense, 0, true, false, 0, 0, false, false, 0, "", "took"},
    {"don't", "walk", kRegular, kValueTnsPresent, kValueFirstPerson, false, true, 0, 0, false,
     false, 0, "don't", "walk"},
    {"doesn't", "walk", kRegular, kValueTnsPresent, 0, false, true, 0, 0, false, false, 0,
     "doesn't", "walk"},
    {"didn't", "go", kGo, kValueTnsPastTense, 0, false, true, 0, 0, false, false, 0, "didn't",
     "go"},
    {"won't", "go", kGo, kValueTnsPresent, 0, false, true, kValueModalWill, 0, false, false, 0,
     "won't", "go"},
    {"can not", "go", kGo, kValueTnsPresent, 0, false, true, kValueModalCan, 0, false, false, 0,
     "can not", "go"},
    {"modal", "go", kGo, kValueTnsPresent, 0, false, false, kValueModalShould, 0, false, false, 0,
     "should", "go"},
    // A modal that is the lexical verb: no -s, no "do", a past of its own.
    {"modal verb", "must", kRegular, kValueTnsPresent, 0, false, false, 0, 0, false, false, 0, "",
     "must"},
    {"modal verb, negative", "should", kRegular, kValueTnsPresent, 0, false, true, 0, 0, false,
     false, 0, "", "should not"},
    {"modal verb, past", "can", kRegular, kValueTnsPreterite, 0, false, false, 0, 0, false, false,
     0, "", "could"},
    {"modal verb, negative past", "will", kRegular, kValueTnsPastTense, 0, false, true, 0, 0, false,
     false, 0, "", "would not"},
    {"passive", "take", kTake, kValueTnsPastTense, 0, true, false, 0, kValuePassiveVoice, false,
     false, 0, "were", "taken"},
    {"progressive", "walk", kRegular, kValueTnsPresent, kValueFirstPerson, false, false, 0, 0, true,
     false, 0, "am", "walking"},
    {"perfect", "go", kGo, kValueTnsPresent, 0, false, false, 0, 0, false, true, 0, "has", "gone"},
    {"passive progressive perfect", "take", kTake, kValueTnsPresent, 0, false, false, 0,
     kValueTruePassiveVoice, true, true, 0, "has", "been being taken"},
    {"going to", "walk", kRegular, kValueTnsPresent, 0, false, false, kValueModalGoingTo, 0, false,
     false, 0, "is", "going to walk"},
    {"going to in the past", "walk", kRegular, kValueTnsPastTense, 0, true, false,
     kValueModalGoingTo, 0, false, false, 0, "were", "going to walk"},
    {"want to", "walk", kRegular, kValueTnsPresent, 0, false, false, kValueModalWollen, 0, false,
     false, 0, "wants", "to walk"},
    {"want to, negative", "walk", kRegular, kValueTnsPresent, 0, false, true, kValueModalWollen, 0,
     false, false, 0, "doesn't", "want to walk"},
    {"want to, negative perfect", "walk", kRegular, kValueTnsPresent, 0, false, true,
     kValueModalWollen, 0, false, true, 0, "has not", "wanted to walk"},
    {"had to", "walk", kRegular, kValueTnsImperfect, 0, false, false, kValueModalMust, 0, false,
     false, 0, "had to", "walk"},
    {"must", "walk", kRegular, kValueTnsPresent, 0, false, false, kValueModalMust, 0, false, false,
     0, "must", "walk"},
    {"not before -ing", "walk", kRegular, kValueTnsGerund, 0, false, true, 0, 0, false, false, 0,
     "", "not walking"},
    {"past participle", "go", kGo, kValueTnsPastParticiple, 0, false, false, 0, 0, false, false, 0,
     "", "gone"},
    {"imperative", "walk", kRegular, kValueTnsPresent, kValueSecondPerson, false, false, 0, 0,
     false, false, kValueMoodImperative, "", "walk"},
    {"negative imperative", "walk", kRegular, kValueTnsPresent, kValueSecondPerson, false, true, 0,
     0, false, false, kValueMoodImperative, "don't", "walk"},
    {"to-infinitive, negative", "walk", kRegular, kValueTnsInfinitive, 0, false, true,
     kValueModalTo, 0, false, false, 0, "not to", "walk"},
    // Passive, going-to, progressive, perfect and negation: seven words.
    {"the longest group", "take", kTake, kValueTnsPresent, 0, false, true, kValueModalGoingTo,
     kValuePassiveVoice, true, true, 0, "has not", "been going to be taken"},
};

TEST_F(EnglishModuleTest, VerbGroupsGoIntoAuxAndTargetWord) {
  for (const SVerbCase& c : kVerbCases) {
    const CObjectRef node = InflectCase(c);
    // Both halves are compared in every row, the empty ones included. "had to" and "walk" would
    // otherwise pass with a stray word in the other attribute.
    EXPECT_EQ(GetText(node, kSlotAux), c.aux) << c.name;
    EXPECT_EQ(GetText(node, kSlotTargetWord), c.targetWord) << c.name;
    EXPECT_EQ(GetNumber(node, kSlotMorphologyDone), kValueTrue) << c.name;
  }
}

TEST_F(EnglishModuleTest, TheSubjectNumberedByVerbSubjectGivesPersonAndNumber) {
  const CObjectRef root = MakeParseTree();
  // The subject carries first person and plural while the verbs below carry neither, so "are" can
  // only come from this node.
  const CObjectRef subject = MakeTargetWordNode("we", kPosPersonalPronoun, 6);
  SetNumber(subject, kSlotPerson, kValueFirstPerson);
  SetNumber(subject, kSlotNumber, kValueNumPlural);
  // Nodes refer to each other by the number they get in the tree. This number is what the verb
  // stores in its VerbSubject attribute.
  const int32_t number = root.AddTopNode(subject);
  // The checks below need a real node number. With 0 or less, the first lookup would test the
  // missing subject and not the found one.
  ASSERT_GT(number, 0);

  // Makes a new verb for every call, because inflection writes its result and its done mark into
  // the node. No tense is set either, so the present is the default.
  const auto inflect = [&](int32_t subjectNumber) {
    const CObjectRef verb = MakeTargetWordNode("be", kPosVerb, kBe);
    SetNumber(verb, kSlotVerbSubject, subjectNumber);
    module_.InflectVerb(verb, root, nullptr, nullptr);
    return GetText(verb, kSlotAux);
  };
  EXPECT_EQ(inflect(number), "are");
  // A number the rules wrote that names no node is a subject without
  // attributes: third person singular.
  EXPECT_EQ(inflect(number + 5), "is");
  // A negative number must be caught before it is used to look up a node, and ends in the same
  // default as one that is too high.
  EXPECT_EQ(inflect(-3), "is");
  // No context at all reaches no node either.
  const CObjectRef verb = MakeTargetWordNode("be", kPosVerb, kBe);
  // The number is the valid one from above; it is the empty context passed next that leaves it
  // without a node.
  SetNumber(verb, kSlotVerbSubject, number);
  module_.InflectVerb(verb, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(verb, kSlotAux), "is");
}

TEST_F(EnglishModuleTest, PrecedingWordsGoBeforeTheLexicalVerb) {
  const CObjectRef node = MakeTargetWordNode("walk", kPosVerb, kRegular);
  SetText(node, kSlotPrecedingWords, "always");
  // Negation brings in "doesn't", which shows where the preceding word goes: behind the auxiliary
  // and in front of the verb, as in "doesn't always walk".
  SetNumber(node, kSlotNegative, kValueTrue);
  module_.InflectVerb(node, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(node, kSlotAux), "doesn't");
  EXPECT_EQ(GetText(node, kSlotTargetWord), "always walk");

  // "0" is the rules' empty text.
  const CObjectRef plain = MakeTargetWordNode("walk", kPosVerb, kRegular);
  // A bare "0" must count as no text at all. Taken literally it would give "0 walks".
  SetText(plain, kSlotPrecedingWords, "0");
  module_.InflectVerb(plain, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(plain, kSlotTargetWord), "walks");
}

TEST_F(EnglishModuleTest, NodesThatAreNoVerbsOrNoWordsAreLeftAlone) {
  const CObjectRef noun = MakeTargetWordNode("house", kPosNoun, 1);
  module_.InflectVerb(noun, CObjectRef(), nullptr, nullptr);
  // The done mark stays unset on a noun, so a node that InflectVerb refuses can be told from one
  // that it has handled.
  EXPECT_EQ(GetNumber(noun, kSlotMorphologyDone), 0);
  EXPECT_EQ(GetText(noun, kSlotAux), "");

  const CObjectRef punctuation = MakePunctNode(CRefString("."));
  module_.InflectWord(punctuation, CObjectRef(), nullptr, nullptr);
  module_.InflectVerb(punctuation, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(Utf8(punctuation.GetText()), ".");
  // Empty node references have nothing to read back, so these two calls carry no check: they pass
  // by returning.
  module_.InflectWord(CObjectRef(), CObjectRef(), nullptr, nullptr);
  module_.InflectVerb(CObjectRef(), CObjectRef(), nullptr, nullptr);
}

struct SWordCase {
  const char* headword;
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  // Attributes to write before inflecting, as pairs of attribute and value. An empty list asks for
  // the base form.
  std::vector<std::pair<int32_t, int32_t>> set;
  const char* expected;
};

TEST_F(EnglishModuleTest, WordsTakeTheirFormByPartOfSpeech) {
  // The genitive depends on the finished form, not on the lemma. Plural "dogs" ends in s and takes
  // a bare apostrophe, "children" takes 's, and singular "James" takes 's although it ends in s.
  // Class 255 marks a word without a paradigm: "sheep" keeps its form in the plural, yet "Yanni"
  // still gets its genitive, since that needs no table.
  const SWordCase cases[] = {
      {"house", kPosNoun, 1, {}, "house"},
      {"house", kPosNoun, 1, {{kSlotNumber, kValueNumPlural}}, "houses"},
      {"child", kPosNoun, 9, {{kSlotNumber, kValueNumPlural}}, "children"},
      {"city", kPosNoun, 3, {{kSlotNumber, kValueNumPlural}}, "cities"},
      {"woman", kPosNoun, 7, {{kSlotNumber, kValueNumPlural}}, "women"},
      {"dog", kPosNoun, 1, {{kSlotIsPossessive, kValueTrue}}, "dog's"},
      {"dog", kPosNoun, 1, {{kSlotIsPossessive, kValueTrue}, {kSlotNumber, kValueNumPlural}},
       "dogs'"},
      {"child", kPosNoun, 9, {{kSlotIsPossessive, kValueTrue}, {kSlotNumber, kValueNumPlural}},
       "children's"},
      {"big", kPosAdjective, 3, {{kSlotComparison, kValueSxComparative}}, "bigger"},
      {"happy", kPosAdjective, 4, {{kSlotComparison, kValueSxSuperlative}}, "happiest"},
      {"good", kPosAdjective, 6, {{kSlotComparison, kValueSxComparative}}, "better"},
      {"good", kPosAdjective, 6, {}, "good"},
      {"soon", kPosAdverb, 2, {{kSlotComparison, kValueSxSuperlative}}, "soonest"},
      {"he", kPosPersonalPronoun, 3, {{kSlotCase, kValueCaseNominative}}, "he"},
      {"he", kPosPersonalPronoun, 3, {{kSlotCase, kValueCaseAccusative}}, "him"},
      {"he", kPosPersonalPronoun, 3, {{kSlotCase, kValueCaseObjOfPrep}}, "him"},
      {"they", kPosPersonalPronoun, 7, {{kSlotCase, kValueCaseReflexive}}, "themselves"},
      {"I", kPosPersonalPronoun, 1, {{kSlotCase, kValueCaseDative}}, "me"},
      // A pronoun without inflection class (a translated clitic arrives as
      // its lemma) takes the form of the case a rule gave it, and only then.
      {"he", kPosPersonalPronoun, 255, {{kSlotCase, kValueCaseAccusative}}, "him"},
      {"we", kPosPersonalPronoun, 255, {{kSlotCase, kValueCaseObjOfPrep}}, "us"},
      {"she", kPosPersonalPronoun, 255, {{kSlotCase, kValueCaseReflexive}}, "herself"},
      {"he", kPosPersonalPronoun, 255, {{kSlotCase, kValueCaseNominative}}, "he"},
      {"they", kPosPersonalPronoun, 255, {}, "they"},
      // Other parts of speech stay as they are.
      {"under", kPosPreposition, 0, {{kSlotNumber, kValueNumPlural}}, "under"},
      {"this", kPosDemonstrative, 1, {{kSlotNumber, kValueNumPlural}}, "this"},
      // A word without inflection class keeps its form.
      {"sheep", kPosNoun, 255, {{kSlotNumber, kValueNumPlural}}, "sheep"},
      // A name has no paradigm but still takes the genitive.
      {"Yanni", kPosNoun, 255, {{kSlotIsPossessive, kValueTrue}}, "Yanni's"},
      {"James", kPosNoun, 255, {{kSlotIsPossessive, kValueTrue}}, "James's"},
      {"Smiths", kPosNoun, 255, {{kSlotIsPossessive, kValueTrue}, {kSlotNumber, kValueNumPlural}},
       "Smiths'"},
  };
  for (const SWordCase& c : cases) {
    // The helper also checks the done mark, so rows whose word stays the same still prove that the
    // module accepted the node.
    EXPECT_EQ(InflectWord(c.headword, c.partOfSpeech, c.inflectionClass, c.set), c.expected)
        << c.headword;
  }
}

TEST_F(EnglishModuleTest, TheAgreementNodeNumberedByAgreeWithGivesTheNumber) {
  const CObjectRef root = MakeParseTree();
  // The noun gets no number of its own. The plural on "many" is the single source for it, and
  // "boxes" shows that it was followed.
  const CObjectRef many = MakeTargetWordNode("many", kPosQuantifier, 1);
  SetNumber(many, kSlotNumber, kValueNumPlural);
  const int32_t number = root.AddTopNode(many);
  const CObjectRef noun = MakeTargetWordNode("box", kPosNoun, 2);
  SetNumber(noun, kSlotAgreeWith, number);
  // The tree has to be passed along, as the AgreeWith number means nothing without the root that
  // it was given out by.
  module_.InflectWord(noun, root, nullptr, nullptr);
  EXPECT_EQ(GetText(noun, kSlotTargetWord), "boxes");
}

TEST_F(EnglishModuleTest, AFormTheTablesLackKeepsTheWordAndMarksItUnknown) {
  // The class "none" of adverbs has no comparative.
  const CObjectRef node = MakeTargetWordNode("here", kPosAdverb, 1);
  // This test works on the node itself and not through the InflectWord helper, which returns the
  // text alone and would lose the unknown mark.
  SetNumber(node, kSlotComparison, kValueSxComparative);
  module_.InflectWord(node, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(node, kSlotTargetWord), "here");
  // The mark is what sets this apart from a word that rightly keeps its form: the text alone,
  // "here", would look the same in both cases.
  EXPECT_EQ(GetNumber(node, kSlotUnknownWord), kValueTrue);
}

TEST_F(EnglishModuleTest, OrdinalNumbersTakeTheirSuffix) {
  // The last two digits decide before the last one does. 11, 12 and 13 take "th", and so do 111,
  // 112, 212 and 313, while 21, 22, 23 and 101 go by their last digit and take "st", "nd", "rd"
  // and "st".
  const std::pair<const char*, const char*> cases[] = {
      {"1", "1st"},     {"2", "2nd"},     {"3", "3rd"},     {"4", "4th"},     {"10", "10th"},
      {"11", "11th"},   {"12", "12th"},   {"13", "13th"},   {"21", "21st"},   {"22", "22nd"},
      {"23", "23rd"},   {"101", "101st"}, {"111", "111th"}, {"112", "112th"}, {"212", "212th"},
      {"313", "313th"}, {"1000", "1000th"},
  };
  for (const auto& [digits, expected] : cases) EXPECT_EQ(Ordinal(digits), expected) << digits;
}

TEST_F(EnglishModuleTest, CardinalAndEmptyNumbersAreLeftAlone) {
  EXPECT_EQ(Ordinal("7", 0), "7");
  const CObjectRef empty = MakeNumberNode(CRefString(), kLanguageEnglish);
  // The ordinal is asked for, so it is the empty text alone that stops the module. A suffix added
  // here would stand as a word without a number.
  SetNumber(empty, kSlotSynthOrdinal, 1);
  module_.InflectWord(empty, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(empty, kSlotTargetWord), "");
  // With no digits to work on the node is not marked done either, unlike a word that merely keeps
  // its form.
  EXPECT_EQ(GetNumber(empty, kSlotMorphologyDone), 0);
}

TEST_F(EnglishModuleTest, SeveralWordTextsInflectOnlyTheirHeadWord) {
  // The plain pointer is kept so that the test can add words and read the list of questions after
  // the reference has taken the analyser. The test does not delete it itself, and should use it
  // only while the reference lives.
  CHeadwordAnalyser* const words = new CHeadwordAnalyser(kLanguageEnglish);
  CWordAnalyserRef analyser(words);
  // Class 7 is the one that turns "woman" into "women", so the head word found here becomes "men".
  words->Add("man", "man", kPosNoun, 7);

  // The head of the entry text is marked with '*'.
  const CObjectRef node = MakeTargetWordNode("man* of letters", kPosNoun, 7);
  SetNumber(node, kSlotNumber, kValueNumPlural);
  module_.InflectWord(node, CObjectRef(), &analyser, nullptr);
  // The star is gone from the result, and "of letters" is unchanged although the node asks for a
  // plural.
  EXPECT_EQ(GetText(node, kSlotTargetWord), "men of letters");
  // The analyser is asked about the head word alone. A lookup of "of" or "letters" would show up
  // in this list.
  EXPECT_EQ(words->asked, (std::vector<std::string>{"man"}));

  // Words the rules put around a word; Modal2 makes the entry the head.
  const CObjectRef placed = MakeTargetWordNode("book", kPosNoun, 1);
  SetNumber(placed, kSlotNumber, kValueNumPlural);
  SetText(placed, kSlotPrecedingWords, "the old");
  SetText(placed, kSlotTrailingWords, "of poems");
  // With this mark the node's own text, "book", is the word to inflect; the words placed around it
  // are joined on unchanged.
  SetNumber(placed, kSlotModal2, 1);
  module_.InflectWord(placed, CObjectRef(), &analyser, nullptr);
  EXPECT_EQ(GetText(placed, kSlotTargetWord), "the old books of poems");
  // The placed words are used up.
  EXPECT_EQ(GetText(placed, kSlotPrecedingWords), "");
  EXPECT_EQ(GetText(placed, kSlotTrailingWords), "");

  // Without a head nothing of a several-word text is inflected.
  const CObjectRef headless = MakeTargetWordNode("big", kPosAdjective, 3);
  // The comparative is asked for and class 3 has one, as "bigger" shows in the word test. That the
  // result is still "very big" is due to the missing head mark alone.
  SetNumber(headless, kSlotComparison, kValueSxComparative);
  SetText(headless, kSlotPrecedingWords, "very");
  module_.InflectWord(headless, CObjectRef(), &analyser, nullptr);
  EXPECT_EQ(GetText(headless, kSlotTargetWord), "very big");

  // A single word marked as head loses the mark and is inflected.
  const CObjectRef single = MakeTargetWordNode("box", kPosNoun, 2);
  SetNumber(single, kSlotNumber, kValueNumPlural);
  SetNumber(single, kSlotModal2, 1);
  // No analyser is passed: a single word is inflected by the part of speech and class on its node,
  // so there is nothing to look up.
  module_.InflectWord(single, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(single, kSlotTargetWord), "boxes");
}

TEST_F(EnglishModuleTest, StripReflexiveTakesOutOneself) {
  // The marker is cut wherever it stands. In "enjoy oneself today" the blank in front goes with it
  // and the one behind stays, which leaves a single blank in "enjoy today".
  const std::pair<const char*, const char*> stripped[] = {
      {"wash oneself", "wash"}, {"enjoy oneself today", "enjoy today"}};
  for (const auto& [text, expected] : stripped) {
    CRefString headword(text);
    // The string is changed in place, and the result tells whether anything was cut.
    EXPECT_TRUE(module_.StripReflexive(headword)) << text;
    EXPECT_EQ(Utf8(headword), expected);
  }
  // The marker is " oneself" with its blank.
  for (const char* text : {"oneself", "wash", "", "selfish oneselves"}) {
    CRefString headword(text);
    EXPECT_FALSE(module_.StripReflexive(headword)) << text;
    // When the answer is false the text must be untouched. "oneself" alone lacks the leading
    // blank, and "oneselves" is a different word.
    EXPECT_EQ(Utf8(headword), text);
  }
}

TEST_F(EnglishModuleTest, NegationContractsOnlyWholeTexts) {
  // The whole text has to match, in lower case: "do not go" and "Do not" stay as they are. "can
  // not" has no contraction here, which is also the form that the verb table expects.
  const std::pair<const char*, const char*> cases[] = {
      {"do not", "don't"},       {"does not", "doesn't"}, {"did not", "didn't"},
      {"will not", "won't"},     {"can not", "can not"},  {"do not go", "do not go"},
      {"Do not", "Do not"},      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(Utf8(CEnglishModule::ContractNegation(CRefString(text))), expected) << text;
  }
}

TEST_F(EnglishModuleTest, ModalsHaveTheirLemmaAndClass) {
  // The lemma and class of a modal go together, since the class tells how the lemma is inflected.
  // They need not look like the modal's name: going-to has the lemma "going", and the "to" of "is
  // going to walk" is not part of it.
  EXPECT_EQ(Utf8(CEnglishModule::GetModalLemma(kValueModalUsedTo)), "used to");
  EXPECT_EQ(CEnglishModule::GetModalClass(kValueModalUsedTo), 15);
  EXPECT_EQ(Utf8(CEnglishModule::GetModalLemma(kValueModalGoingTo)), "going");
  EXPECT_EQ(CEnglishModule::GetModalClass(kValueModalDo), 17);
  EXPECT_EQ(CEnglishModule::GetModalClass(kValueModalCould), 156);
  // A code without an entry gives an empty lemma and class 255, the number that the word tests use
  // for a word without a paradigm.
  EXPECT_EQ(Utf8(CEnglishModule::GetModalLemma(1019)), "");
  EXPECT_EQ(CEnglishModule::GetModalClass(1019), 255);
}

TEST_F(EnglishModuleTest, TheModuleIsEnglishAndGeneratesForms) {
  EXPECT_TRUE(module_.Get()->IsEnglish());
  EXPECT_TRUE(module_.Get()->GeneratesSurfaceForms());
}

TEST_F(EnglishModuleTest, GeneratedWordsAreAcceptedByHunspell) {
  std::set<std::string> words;
  // Splits a text at its blanks. For "been being taken" the words start at 0, 5 and 11; the last
  // search finds no blank, so the end becomes the length, 16, and the next start, 17, ends the
  // loop.
  const auto collect = [&words](const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(start, end - start);
      // A plural possessive ends in its apostrophe, which hunspell does not
      // take as part of a word.
      if (!word.empty() && word.back() == '\'') word.pop_back();
      // Empty pieces come from doubled blanks or from a lone apostrophe and are dropped. The set
      // keeps one copy of a word, however many nodes produce it.
      if (!word.empty()) words.insert(word);
      start = end + 1;
    }
  };
  // The table's expected texts play no part here. The words collected are those that the module
  // really produced.
  for (const SVerbCase& c : kVerbCases) {
    const CObjectRef node = InflectCase(c);
    collect(GetText(node, kSlotAux));
    collect(GetText(node, kSlotTargetWord));
  }
  // Every person and tense of a few verbs of the installation's list.
  const std::pair<const char*, uint8_t> verbs[] = {
      {"walk", kRegular}, {"take", kTake}, {"go", kGo}, {"be", kBe}, {"have", 43},
      {"do", 17},         {"make", 19},    {"see", 24}, {"stop", 3}, {"try", 4}};
  // Ten verbs in four tenses and three persons make 120 more nodes, among them forms that the
  // table has no row for, such as those of "have" and "see".
  for (const auto& [verb, inflectionClass] : verbs) {
    for (const int32_t tense : {kValueTnsPresent, kValueTnsPastTense, kValueTnsGerund,
                                kValueTnsPastParticiple}) {
      // The conversions give the three elements one type, which a braced list in a range loop
      // needs. The 0 stands for the third person.
      for (const int32_t person : {int32_t{kValueFirstPerson}, int32_t{kValueSecondPerson}, 0}) {
        // The two expected texts stay empty because nothing compares them; InflectCase reads the
        // other fields only.
        const SVerbCase c{verb, verb,  inflectionClass, tense, person, false, false, 0, 0,
                          false, false, 0, "", ""};
        const CObjectRef node = InflectCase(c);
        collect(GetText(node, kSlotAux));
        collect(GetText(node, kSlotTargetWord));
      }
    }
  }
  // With few or no words collected, nothing could be rejected and the test would pass without
  // testing. This stops it first.
  ASSERT_GT(words.size(), 40u);
  std::set<std::string> rejected;
  if (!RejectedByHunspell("en_US", words, scratch_.FilePathText("words"), rejected)) {
    // A false result means that the words could not be checked, which says nothing about the
    // module, so the test is skipped and not failed.
    GTEST_SKIP() << "hunspell or its en_US dictionary is not installed";
  }
  EXPECT_TRUE(rejected.empty()) << "rejected: " << ::testing::PrintToString(rejected);
}

}  // namespace english_module_test
