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
constexpr uint8_t kTake = 20;
constexpr uint8_t kBe = 32;
constexpr uint8_t kGo = 41;

// What a verb node asks for; 0 leaves an attribute unset.
struct SVerbCase {
  const char* name;
  const char* verb;
  uint8_t inflectionClass;
  int32_t tense;
  int32_t person;
  bool plural;
  bool negative;
  int32_t modal;
  int32_t voice;
  bool progressive;
  bool perfect;
  int32_t mood;
  const char* aux;
  const char* targetWord;
};

class EnglishModuleTest : public CGenerationModuleTest {
 protected:
  void SetUp() override {
    CGenerationModuleTest::SetUp();
    MakeModule(kLanguageEnglish);
  }

  CEnglishModule& Module() { return *static_cast<CEnglishModule*>(module_.Get()); }

  // The node of a verb case, inflected.
  CObjectRef InflectCase(const SVerbCase& c) {
    const CObjectRef node = MakeTargetWordNode(c.verb, kPosVerb, c.inflectionClass);
    const std::pair<int32_t, int32_t> numbers[] = {
        {kGenAttrTense, c.tense},
        {kGenAttrPerson, c.person},
        {kGenAttrNumber, c.plural ? kGenNumPlural : 0},
        {kGenAttrNegative, c.negative ? kGenTrue : 0},
        {kGenAttrModal, c.modal},
        {kGenAttrVoice, c.voice},
        {kGenAttrProgressive, c.progressive ? kGenTrue : 0},
        {kGenAttrPerfect, c.perfect ? kGenTrue : 0},
        {kGenAttrMood, c.mood}};
    for (const auto& [attribute, value] : numbers) {
      if (value != 0) SetNumber(node, attribute, value);
    }
    module_.InflectVerb(node, CObjectRef(), nullptr, nullptr);
    return node;
  }

  // A word node inflected by InflectWord; `set` gives its attributes.
  std::string InflectWord(const std::string& headword, uint8_t partOfSpeech,
                          uint8_t inflectionClass,
                          std::vector<std::pair<int32_t, int32_t>> set = {}) {
    const CObjectRef node = MakeTargetWordNode(headword, partOfSpeech, inflectionClass);
    for (const auto& [attribute, value] : set) SetNumber(node, attribute, value);
    module_.InflectWord(node, CObjectRef(), nullptr, nullptr);
    EXPECT_EQ(GetNumber(node, kGenAttrMorphologyDone), kGenTrue) << headword;
    return GetText(node, kGenAttrTargetWord);
  }

  std::string Ordinal(const std::string& digits, int32_t ordinal = 1) {
    const CObjectRef node = MakeNumberNode(Cp(digits), kLanguageEnglish);
    SetNumber(node, kGenAttrSynthOrdinal, ordinal);
    module_.InflectWord(node, CObjectRef(), nullptr, nullptr);
    return GetText(node, kGenAttrTargetWord);
  }
};

const SVerbCase kVerbCases[] = {
    // name, verb, class, tense, person, plural, negative, modal, voice,
    // progressive, perfect, mood, Aux, TargetWord
    {"be first person", "be", kBe, kGenTnsPresent, kGenFirstPerson, false, false, 0, 0, false,
     false, 0, "am", ""},
    {"be third person", "be", kBe, kGenTnsPresent, 0, false, false, 0, 0, false, false, 0, "is",
     ""},
    {"be second person", "be", kBe, kGenTnsPresent, kGenSecondPerson, false, false, 0, 0, false,
     false, 0, "are", ""},
    {"be plural", "be", kBe, kGenTnsPresent, kGenFirstPerson, true, false, 0, 0, false, false, 0,
     "are", ""},
    {"be past first", "be", kBe, kGenTnsPastTense, kGenFirstPerson, false, false, 0, 0, false,
     false, 0, "was", ""},
    {"be past third", "be", kBe, kGenTnsPreterite, 0, false, false, 0, 0, false, false, 0, "was",
     ""},
    {"be past plural", "be", kBe, kGenTnsImperfect, 0, true, false, 0, 0, false, false, 0, "were",
     ""},
    {"be past second", "be", kBe, kGenTnsPastTense, kGenSecondPerson, false, false, 0, 0, false,
     false, 0, "were", ""},
    {"be negative", "be", kBe, kGenTnsPresent, 0, false, true, 0, 0, false, false, 0, "",
     "is not"},
    {"present third person", "walk", kRegular, kGenTnsPresent, 0, false, false, 0, 0, false, false,
     0, "", "walks"},
    {"present first person", "walk", kRegular, kGenTnsPresent, kGenFirstPerson, false, false, 0, 0,
     false, false, 0, "", "walk"},
    {"past", "take", kTake, kGenTnsPastTense, 0, true, false, 0, 0, false, false, 0, "", "took"},
    {"don't", "walk", kRegular, kGenTnsPresent, kGenFirstPerson, false, true, 0, 0, false, false,
     0, "don't", "walk"},
    {"doesn't", "walk", kRegular, kGenTnsPresent, 0, false, true, 0, 0, false, false, 0,
     "doesn't", "walk"},
    {"didn't", "go", kGo, kGenTnsPastTense, 0, false, true, 0, 0, false, false, 0, "didn't", "go"},
    {"won't", "go", kGo, kGenTnsPresent, 0, false, true, kGenModalWill, 0, false, false, 0,
     "won't", "go"},
    {"can not", "go", kGo, kGenTnsPresent, 0, false, true, kGenModalCan, 0, false, false, 0,
     "can not", "go"},
    {"modal", "go", kGo, kGenTnsPresent, 0, false, false, kGenModalShould, 0, false, false, 0,
     "should", "go"},
    // A modal that is the lexical verb: no -s, no "do", a past of its own.
    {"modal verb", "must", kRegular, kGenTnsPresent, 0, false, false, 0, 0, false, false, 0, "",
     "must"},
    {"modal verb, negative", "should", kRegular, kGenTnsPresent, 0, false, true, 0, 0, false,
     false, 0, "", "should not"},
    {"modal verb, past", "can", kRegular, kGenTnsPreterite, 0, false, false, 0, 0, false, false, 0,
     "", "could"},
    {"modal verb, negative past", "will", kRegular, kGenTnsPastTense, 0, false, true, 0, 0, false,
     false, 0, "", "would not"},
    {"passive", "take", kTake, kGenTnsPastTense, 0, true, false, 0, kGenPassiveVoice, false, false,
     0, "were", "taken"},
    {"progressive", "walk", kRegular, kGenTnsPresent, kGenFirstPerson, false, false, 0, 0, true,
     false, 0, "am", "walking"},
    {"perfect", "go", kGo, kGenTnsPresent, 0, false, false, 0, 0, false, true, 0, "has", "gone"},
    {"passive progressive perfect", "take", kTake, kGenTnsPresent, 0, false, false, 0,
     kGenTruePassiveVoice, true, true, 0, "has", "been being taken"},
    {"going to", "walk", kRegular, kGenTnsPresent, 0, false, false, kGenModalGoingTo, 0, false,
     false, 0, "is", "going to walk"},
    {"going to in the past", "walk", kRegular, kGenTnsPastTense, 0, true, false, kGenModalGoingTo,
     0, false, false, 0, "were", "going to walk"},
    {"want to", "walk", kRegular, kGenTnsPresent, 0, false, false, kGenModalWollen, 0, false, false,
     0, "wants", "to walk"},
    {"want to, negative", "walk", kRegular, kGenTnsPresent, 0, false, true, kGenModalWollen, 0,
     false, false, 0, "doesn't", "want to walk"},
    {"want to, negative perfect", "walk", kRegular, kGenTnsPresent, 0, false, true,
     kGenModalWollen, 0, false, true, 0, "has not", "wanted to walk"},
    {"had to", "walk", kRegular, kGenTnsImperfect, 0, false, false, kGenModalMust, 0, false, false,
     0, "had to", "walk"},
    {"must", "walk", kRegular, kGenTnsPresent, 0, false, false, kGenModalMust, 0, false, false, 0,
     "must", "walk"},
    {"not before -ing", "walk", kRegular, kGenTnsGerund, 0, false, true, 0, 0, false, false, 0, "",
     "not walking"},
    {"past participle", "go", kGo, kGenTnsPastParticiple, 0, false, false, 0, 0, false, false, 0,
     "", "gone"},
    {"imperative", "walk", kRegular, kGenTnsPresent, kGenSecondPerson, false, false, 0, 0, false,
     false, kGenMoodImperative, "", "walk"},
    {"negative imperative", "walk", kRegular, kGenTnsPresent, kGenSecondPerson, false, true, 0, 0,
     false, false, kGenMoodImperative, "don't", "walk"},
    {"to-infinitive, negative", "walk", kRegular, kGenTnsInfinitive, 0, false, true, kGenModalTo,
     0, false, false, 0, "not to", "walk"},
    // Passive, going-to, progressive, perfect and negation: seven words.
    {"the longest group", "take", kTake, kGenTnsPresent, 0, false, true, kGenModalGoingTo,
     kGenPassiveVoice, true, true, 0, "has not", "been going to be taken"},
};

TEST_F(EnglishModuleTest, VerbGroupsGoIntoAuxAndTargetWord) {
  for (const SVerbCase& c : kVerbCases) {
    const CObjectRef node = InflectCase(c);
    EXPECT_EQ(GetText(node, kGenAttrAux), c.aux) << c.name;
    EXPECT_EQ(GetText(node, kGenAttrTargetWord), c.targetWord) << c.name;
    EXPECT_EQ(GetNumber(node, kGenAttrMorphologyDone), kGenTrue) << c.name;
  }
}

TEST_F(EnglishModuleTest, TheSubjectNumberedByVerbSubjectGivesPersonAndNumber) {
  const CObjectRef root = MakeParseTree();
  const CObjectRef subject = MakeTargetWordNode("we", kPosPersonalPronoun, 6);
  SetNumber(subject, kGenAttrPerson, kGenFirstPerson);
  SetNumber(subject, kGenAttrNumber, kGenNumPlural);
  const int32_t number = root.AddTopNode(subject);
  ASSERT_GT(number, 0);

  const auto inflect = [&](int32_t subjectNumber) {
    const CObjectRef verb = MakeTargetWordNode("be", kPosVerb, kBe);
    SetNumber(verb, kGenAttrVerbSubject, subjectNumber);
    module_.InflectVerb(verb, root, nullptr, nullptr);
    return GetText(verb, kGenAttrAux);
  };
  EXPECT_EQ(inflect(number), "are");
  // A number the rules wrote that names no node is a subject without
  // attributes: third person singular.
  EXPECT_EQ(inflect(number + 5), "is");
  EXPECT_EQ(inflect(-3), "is");
  // No context at all reaches no node either.
  const CObjectRef verb = MakeTargetWordNode("be", kPosVerb, kBe);
  SetNumber(verb, kGenAttrVerbSubject, number);
  module_.InflectVerb(verb, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(verb, kGenAttrAux), "is");
}

TEST_F(EnglishModuleTest, PrecedingWordsGoBeforeTheLexicalVerb) {
  const CObjectRef node = MakeTargetWordNode("walk", kPosVerb, kRegular);
  SetText(node, kGenAttrPrecedingWords, "always");
  SetNumber(node, kGenAttrNegative, kGenTrue);
  module_.InflectVerb(node, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(node, kGenAttrAux), "doesn't");
  EXPECT_EQ(GetText(node, kGenAttrTargetWord), "always walk");

  // "0" is the rules' empty text.
  const CObjectRef plain = MakeTargetWordNode("walk", kPosVerb, kRegular);
  SetText(plain, kGenAttrPrecedingWords, "0");
  module_.InflectVerb(plain, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(plain, kGenAttrTargetWord), "walks");
}

TEST_F(EnglishModuleTest, NodesThatAreNoVerbsOrNoWordsAreLeftAlone) {
  const CObjectRef noun = MakeTargetWordNode("house", kPosNoun, 1);
  module_.InflectVerb(noun, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetNumber(noun, kGenAttrMorphologyDone), 0);
  EXPECT_EQ(GetText(noun, kGenAttrAux), "");

  const CObjectRef punctuation = MakePunctNode(CRefString("."));
  module_.InflectWord(punctuation, CObjectRef(), nullptr, nullptr);
  module_.InflectVerb(punctuation, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(Utf8(punctuation.GetText()), ".");
  module_.InflectWord(CObjectRef(), CObjectRef(), nullptr, nullptr);
  module_.InflectVerb(CObjectRef(), CObjectRef(), nullptr, nullptr);
}

struct SWordCase {
  const char* headword;
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  std::vector<std::pair<int32_t, int32_t>> set;
  const char* expected;
};

TEST_F(EnglishModuleTest, WordsTakeTheirFormByPartOfSpeech) {
  const SWordCase cases[] = {
      {"house", kPosNoun, 1, {}, "house"},
      {"house", kPosNoun, 1, {{kGenAttrNumber, kGenNumPlural}}, "houses"},
      {"child", kPosNoun, 9, {{kGenAttrNumber, kGenNumPlural}}, "children"},
      {"city", kPosNoun, 3, {{kGenAttrNumber, kGenNumPlural}}, "cities"},
      {"woman", kPosNoun, 7, {{kGenAttrNumber, kGenNumPlural}}, "women"},
      {"dog", kPosNoun, 1, {{kGenAttrIsPossessive, kGenTrue}}, "dog's"},
      {"dog", kPosNoun, 1, {{kGenAttrIsPossessive, kGenTrue}, {kGenAttrNumber, kGenNumPlural}},
       "dogs'"},
      {"child", kPosNoun, 9, {{kGenAttrIsPossessive, kGenTrue}, {kGenAttrNumber, kGenNumPlural}},
       "children's"},
      {"big", kPosAdjective, 3, {{kGenAttrComparison, kGenComparative}}, "bigger"},
      {"happy", kPosAdjective, 4, {{kGenAttrComparison, kGenSuperlative}}, "happiest"},
      {"good", kPosAdjective, 6, {{kGenAttrComparison, kGenComparative}}, "better"},
      {"good", kPosAdjective, 6, {}, "good"},
      {"soon", kPosAdverb, 2, {{kGenAttrComparison, kGenSuperlative}}, "soonest"},
      {"he", kPosPersonalPronoun, 3, {{kGenAttrCase, kGenCaseNominative}}, "he"},
      {"he", kPosPersonalPronoun, 3, {{kGenAttrCase, kGenCaseAccusative}}, "him"},
      {"he", kPosPersonalPronoun, 3, {{kGenAttrCase, kGenCaseObjOfPrep}}, "him"},
      {"they", kPosPersonalPronoun, 7, {{kGenAttrCase, kGenCaseReflexive}}, "themselves"},
      {"I", kPosPersonalPronoun, 1, {{kGenAttrCase, kGenCaseDative}}, "me"},
      // Other parts of speech stay as they are.
      {"under", kPosPreposition, 0, {{kGenAttrNumber, kGenNumPlural}}, "under"},
      {"this", kPosDemonstrative, 1, {{kGenAttrNumber, kGenNumPlural}}, "this"},
      // A word without inflection class keeps its form.
      {"sheep", kPosNoun, 255, {{kGenAttrNumber, kGenNumPlural}}, "sheep"},
  };
  for (const SWordCase& c : cases) {
    EXPECT_EQ(InflectWord(c.headword, c.partOfSpeech, c.inflectionClass, c.set), c.expected)
        << c.headword;
  }
}

TEST_F(EnglishModuleTest, TheAgreementNodeNumberedByAgreeWithGivesTheNumber) {
  const CObjectRef root = MakeParseTree();
  const CObjectRef many = MakeTargetWordNode("many", kPosQuantifier, 1);
  SetNumber(many, kGenAttrNumber, kGenNumPlural);
  const int32_t number = root.AddTopNode(many);
  const CObjectRef noun = MakeTargetWordNode("box", kPosNoun, 2);
  SetNumber(noun, kGenAttrAgreeWith, number);
  module_.InflectWord(noun, root, nullptr, nullptr);
  EXPECT_EQ(GetText(noun, kGenAttrTargetWord), "boxes");
}

TEST_F(EnglishModuleTest, AFormTheTablesLackKeepsTheWordAndMarksItUnknown) {
  // The class "none" of adverbs has no comparative.
  const CObjectRef node = MakeTargetWordNode("here", kPosAdverb, 1);
  SetNumber(node, kGenAttrComparison, kGenComparative);
  module_.InflectWord(node, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(node, kGenAttrTargetWord), "here");
  EXPECT_EQ(GetNumber(node, kGenAttrUnknownWord), kGenTrue);
}

TEST_F(EnglishModuleTest, OrdinalNumbersTakeTheirSuffix) {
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
  SetNumber(empty, kGenAttrSynthOrdinal, 1);
  module_.InflectWord(empty, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(empty, kGenAttrTargetWord), "");
  EXPECT_EQ(GetNumber(empty, kGenAttrMorphologyDone), 0);
}

TEST_F(EnglishModuleTest, SeveralWordTextsInflectOnlyTheirHeadWord) {
  CHeadwordAnalyser* const words = new CHeadwordAnalyser(kLanguageEnglish);
  CWordAnalyserRef analyser(words);
  words->Add("man", "man", kPosNoun, 7);

  // The head of the entry text is marked with '*'.
  const CObjectRef node = MakeTargetWordNode("man* of letters", kPosNoun, 7);
  SetNumber(node, kGenAttrNumber, kGenNumPlural);
  module_.InflectWord(node, CObjectRef(), &analyser, nullptr);
  EXPECT_EQ(GetText(node, kGenAttrTargetWord), "men of letters");
  EXPECT_EQ(words->asked, (std::vector<std::string>{"man"}));

  // Words the rules put around a word; Modal2 makes the entry the head.
  const CObjectRef placed = MakeTargetWordNode("book", kPosNoun, 1);
  SetNumber(placed, kGenAttrNumber, kGenNumPlural);
  SetText(placed, kGenAttrPrecedingWords, "the old");
  SetText(placed, kGenAttrTrailingWords, "of poems");
  SetNumber(placed, kGenAttrModal2, 1);
  module_.InflectWord(placed, CObjectRef(), &analyser, nullptr);
  EXPECT_EQ(GetText(placed, kGenAttrTargetWord), "the old books of poems");
  // The placed words are used up.
  EXPECT_EQ(GetText(placed, kGenAttrPrecedingWords), "");
  EXPECT_EQ(GetText(placed, kGenAttrTrailingWords), "");

  // Without a head nothing of a several-word text is inflected.
  const CObjectRef headless = MakeTargetWordNode("big", kPosAdjective, 3);
  SetNumber(headless, kGenAttrComparison, kGenComparative);
  SetText(headless, kGenAttrPrecedingWords, "very");
  module_.InflectWord(headless, CObjectRef(), &analyser, nullptr);
  EXPECT_EQ(GetText(headless, kGenAttrTargetWord), "very big");

  // A single word marked as head loses the mark and is inflected.
  const CObjectRef single = MakeTargetWordNode("box", kPosNoun, 2);
  SetNumber(single, kGenAttrNumber, kGenNumPlural);
  SetNumber(single, kGenAttrModal2, 1);
  module_.InflectWord(single, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(GetText(single, kGenAttrTargetWord), "boxes");
}

TEST_F(EnglishModuleTest, StripReflexiveTakesOutOneself) {
  const std::pair<const char*, const char*> stripped[] = {
      {"wash oneself", "wash"}, {"enjoy oneself today", "enjoy today"}};
  for (const auto& [text, expected] : stripped) {
    CRefString headword(text);
    EXPECT_TRUE(module_.StripReflexive(headword)) << text;
    EXPECT_EQ(Utf8(headword), expected);
  }
  // The marker is " oneself" with its blank.
  for (const char* text : {"oneself", "wash", "", "selfish oneselves"}) {
    CRefString headword(text);
    EXPECT_FALSE(module_.StripReflexive(headword)) << text;
    EXPECT_EQ(Utf8(headword), text);
  }
}

TEST_F(EnglishModuleTest, NegationContractsOnlyWholeTexts) {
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
  EXPECT_EQ(Utf8(CEnglishModule::GetModalLemma(kGenModalUsedTo)), "used to");
  EXPECT_EQ(CEnglishModule::GetModalClass(kGenModalUsedTo), 15);
  EXPECT_EQ(Utf8(CEnglishModule::GetModalLemma(kGenModalGoingTo)), "going");
  EXPECT_EQ(CEnglishModule::GetModalClass(kGenModalDo), 17);
  EXPECT_EQ(CEnglishModule::GetModalClass(kGenModalCould), 156);
  EXPECT_EQ(Utf8(CEnglishModule::GetModalLemma(1019)), "");
  EXPECT_EQ(CEnglishModule::GetModalClass(1019), 255);
}

TEST_F(EnglishModuleTest, TheModuleIsEnglishAndGeneratesForms) {
  EXPECT_TRUE(module_.Get()->IsEnglish());
  EXPECT_TRUE(module_.Get()->GeneratesSurfaceForms());
}

TEST_F(EnglishModuleTest, GeneratedWordsAreAcceptedByHunspell) {
  std::set<std::string> words;
  const auto collect = [&words](const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(start, end - start);
      // A plural possessive ends in its apostrophe, which hunspell does not
      // take as part of a word.
      if (!word.empty() && word.back() == '\'') word.pop_back();
      if (!word.empty()) words.insert(word);
      start = end + 1;
    }
  };
  for (const SVerbCase& c : kVerbCases) {
    const CObjectRef node = InflectCase(c);
    collect(GetText(node, kGenAttrAux));
    collect(GetText(node, kGenAttrTargetWord));
  }
  // Every person and tense of a few verbs of the installation's list.
  const std::pair<const char*, uint8_t> verbs[] = {
      {"walk", kRegular}, {"take", kTake}, {"go", kGo}, {"be", kBe}, {"have", 43},
      {"do", 17},         {"make", 19},    {"see", 24}, {"stop", 3}, {"try", 4}};
  for (const auto& [verb, inflectionClass] : verbs) {
    for (const int32_t tense : {kGenTnsPresent, kGenTnsPastTense, kGenTnsGerund,
                                kGenTnsPastParticiple}) {
      for (const int32_t person : {int32_t{kGenFirstPerson}, int32_t{kGenSecondPerson}, 0}) {
        const SVerbCase c{verb, verb,  inflectionClass, tense, person, false, false, 0, 0,
                          false, false, 0, "", ""};
        const CObjectRef node = InflectCase(c);
        collect(GetText(node, kGenAttrAux));
        collect(GetText(node, kGenAttrTargetWord));
      }
    }
  }
  ASSERT_GT(words.size(), 40u);
  std::set<std::string> rejected;
  if (!RejectedByHunspell("en_US", words, scratch_.FilePathText("words"), rejected)) {
    GTEST_SKIP() << "hunspell or its en_US dictionary is not installed";
  }
  EXPECT_TRUE(rejected.empty()) << "rejected: " << ::testing::PrintToString(rejected);
}

}  // namespace english_module_test
