// The Spanish module: verb groups built from hand-made nodes over the
// installation's Spanish tables, the clitic pronouns and their accents,
// the agreeing word forms and the reflexive headwords.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RomanceFixtures.h"
#include "base/strings/RefString.h"
#include "generation/RomanceModule.h"
#include "generation/SpanishModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/tree/TextNodes.h"
#include "support/RefStringText.h"

namespace spanish_module_test {

using romance_fixtures::CRomanceModuleTest;
using romance_fixtures::SAttributes;

// Inflection class numbers, passed as the third argument of AddWord beside the part of speech. A
// number belongs to a conjugation pattern and not to one lemma: kHablar also inflects llamar
// below, and the reading of "casa" as a form of casar carries it too.
constexpr uint8_t kHablar = 1;
constexpr uint8_t kComer = 2;
constexpr uint8_t kDecir = 37;
constexpr uint8_t kDar = 39;
// A noun class. Class numbers count per part of speech: 1 is hablar's class for verbs, while the
// nouns, articles and the adverb below use 1 as well.
constexpr uint8_t kHijo = 10;
// The lexical attribute bits of a noun's two genders.
constexpr uint32_t kMasculineNoun = 0x800;
// Given as the last argument of AddWord. A noun with neither bit (0) has no marked gender, so its
// ending decides; "mano" needs this bit to get "la" in spite of its -o.
constexpr uint32_t kFeminineNoun = 0x1000;

class SpanishModuleTest : public CRomanceModuleTest {
 protected:
  // The base fixture is set up before the module is made. The tests rely on both: AddWord builds
  // the nodes, and module_ answers the direct calls.
  void SetUp() override {
    CRomanceModuleTest::SetUp();
    MakeModule(kLanguageSpanish, MakeSpanishModule);
  }

  // A pronoun node of the person, number and case (third person unless
  // given), masculine.
  CObjectRef Pronoun(int32_t person, int32_t caseCode, int32_t number = 0, int32_t gender = 0) {
    // Zero is a usable value in each slot: person 0 gives third person forms, number 0 the
    // singular, and gender 0 leaves the node without a gender, which agrees as masculine.
    return AddWord("", kPosPersonalPronoun, 0,
                   {{kSlotPerson, person}, {kSlotCase, caseCode}, {kSlotNumber, number},
                    {kSlotGender, gender}});
  }
  // Each call adds a new pronoun node, so no two verbs share an object. The case is what makes it
  // "lo": the same person in the dative is "le".
  CObjectRef DirectLo() { return Pronoun(0, kValueCaseAccusative); }
};

// Form labels are looked up by part of speech and a form number. A number without a label gives an
// empty text, as noun form 2 and article form 1 show.
TEST_F(SpanishModuleTest, AnsweresAsASurfaceFormModuleOfSpanish) {
  EXPECT_TRUE(module_->GeneratesSurfaceForms());
  EXPECT_FALSE(module_->IsEnglish());
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosNoun, 1)), "Forms");
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosNoun, 2)), "");
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosVerb, 1)), "ar");
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosArticle, 1)), "");
}

// The result tells whether something was cut, and the text itself is shortened in place. The
// ending must be -arse, -erse or -irse in small letters: "ahorse" ends in -orse, "rse" has no
// vowel before it and "lavarSE" has capitals, so all three stay whole.
TEST_F(SpanishModuleTest, StripsOnlyTheSeOfAnInfinitive) {
  const struct {
    const char* headword;
    bool stripped;
    const char* result;
  } cases[] = {
      {"lavarse", true, "lavar"}, {"ponerse", true, "poner"}, {"irse", true, "ir"},
      {"dormirse", true, "dormir"}, {"ahorse", false, "ahorse"}, {"rse", false, "rse"},
      {"lavarSE", false, "lavarSE"}, {"casa", false, "casa"},
  };
  for (const auto& c : cases) {
    // A new text for each case, because StripReflexive changes its argument.
    CRefString text(c.headword);
    EXPECT_EQ(module_->StripReflexive(text), c.stripped) << c.headword;
    EXPECT_EQ(::Text(text), c.result);
  }
}

// Group returns the verb group in two parts around a bar; a one-word group leaves the left part
// empty, as in " | habla". The place of the clitic is the main point: it joins an infinitive or
// gerund ("comerlo") but stands before a finite verb ("no | lo habla"). With "going to" it climbs
// in front of the whole group, "lo | va a hablar", although an infinitive follows.
TEST_F(SpanishModuleTest, BuildsTheVerbGroupsOfEachConstruction) {
  const struct {
    const char* name;
    const char* lemma;
    uint8_t inflectionClass;
    // Pairs of slot and value that are set on the verb node on top of its lemma and class. Where
    // the pairs name no tense, the finite verb comes out in the present.
    std::vector<std::pair<int32_t, int32_t>> attributes;
    bool withDirectObject;
    // Texts are in Windows-1252. A literal is split after an escape such as \xED when the next
    // letter is a hexadecimal digit, since C++ would otherwise read "\xEDa" as one longer escape.
    const char* expected;
  } cases[] = {
      {"present", "hablar", kHablar, {{kSlotTense, 1000}}, false, " | habla"},
      {"progressive with an object", "hablar", kHablar, {{kSlotProgressive, kValueTrue}}, true,
       "est\xE1 | habl\xE1ndolo"},
      {"progressive of -er", "comer", kComer, {{kSlotProgressive, kValueTrue}}, true,
       "est\xE1 | comi\xE9ndolo"},
      {"perfect progressive", "hablar", kHablar,
       {{kSlotProgressive, kValueTrue}, {kSlotPerfect, kValueTrue}}, false,
       "ha | estado hablando"},
      {"must in the perfect", "hablar", kHablar,
       {{kSlotModal, kValueModalMust}, {kSlotPerfect, kValueTrue}}, false,
       "debe | de haber hablado"},
      {"should in the perfect", "hablar", kHablar,
       {{kSlotModal, kValueModalShould}, {kSlotPerfect, kValueTrue}}, false,
       "deber\xED" "a | haber hablado"},
      {"going to, clitic before the group", "hablar", kHablar,
       {{kSlotModal, kValueModalGoingTo}}, true, "lo | va a hablar"},
      {"can, clitic on the infinitive", "comer", kComer, {{kSlotModal, kValueModalCan}}, true,
       "puede | comerlo"},
      {"want keeps the verb", "hablar", kHablar, {{kSlotModal, kValueModalWollen}}, false,
       "quiere | hablar"},
      {"will", "hablar", kHablar, {{kSlotModal, kValueModalWill}}, false, " | hablar\xE1"},
      {"used to", "comer", kComer, {{kSlotModal, kValueModalUsedTo}}, false, " | com\xED" "a"},
      {"negative with a clitic", "hablar", kHablar, {{kSlotNegative, kValueTrue}}, true,
       "no | lo habla"},
      {"impersonal se", "hablar", kHablar, {{kSlotVoice, kValuePassiveVoice}}, false,
       "se | habla"},
      {"infinitive takes the clitic", "hablar", kHablar, {{kSlotTense, kValueTnsInfinitive}},
       true, " | hablarlo"},
      {"preterite of dar", "dar", kDar, {{kSlotTense, kValueTnsPreterite}}, false, " | dio"},
  };
  // No case sets a subject, so each finite verb is expected in the third person singular: "habla",
  // "debe", "dio".
  for (const auto& c : cases) {
    const CObjectRef verb = AddWord(c.lemma, kPosVerb, c.inflectionClass);
    for (const auto& [attribute, value] : c.attributes) {
      verb.SetSlotValueAt(module_nodes::TargetReadingPath(), attribute, CTaggedValue(value));
    }
    // The verb refers to its object by node number. The pronoun stays a node of its own, and the
    // module has to look it up to find the clitic.
    if (c.withDirectObject) {
      module_nodes::WriteNumber(verb, kSlotDOPron, NumberOf(DirectLo()));
    }
    EXPECT_EQ(Group(verb), c.expected) << c.name;
    // Must come after Group, which runs the inflection. The mark is expected for every
    // construction, also where the group is a single word.
    EXPECT_EQ(module_nodes::ReadNumber(verb, kSlotMorphologyDone), kValueTrue);
  }
}

// The finite verb takes person and number from the subject node, while the participle of the true
// passive takes number and gender: plural feminine gives "son | habladas".
TEST_F(SpanishModuleTest, TheFinitePartAgreesWithTheSubject) {
  const CObjectRef we = Pronoun(kValueFirstPerson, kValueCaseNominative, kValueNumPlural);
  const CObjectRef verb = AddWord("comer", kPosVerb, kComer, {{kSlotVerbSubject, NumberOf(we)}});
  EXPECT_EQ(Group(verb), " | comemos");

  // Person 0 with the plural gives "son"; the feminine gender shows only in the participle, since
  // the finite verb has no gender.
  const CObjectRef they =
      Pronoun(0, kValueCaseNominative, kValueNumPlural, kValueGenFeminine);
  const CObjectRef passive = AddWord("hablar", kPosVerb, kHablar,
                                     {{kSlotVerbSubject, NumberOf(they)},
                                      {kSlotVoice, kValueTruePassiveVoice}});
  EXPECT_EQ(Group(passive), "son | habladas");

  // A subject with no gender at all agrees as masculine.
  const CObjectRef it = Pronoun(0, kValueCaseNominative);
  const CObjectRef plain = AddWord("hablar", kPosVerb, kHablar,
                                   {{kSlotVerbSubject, NumberOf(it)},
                                    {kSlotVoice, kValueTruePassiveVoice}});
  EXPECT_EQ(Group(plain), "es | hablado");
}

// Spanish does not allow "le lo": a third person dative turns into "se" before a third person
// accusative. The indirect object also stands before the direct one.
TEST_F(SpanishModuleTest, LeBeforeLoBecomesSe) {
  const CObjectRef him = Pronoun(0, kValueCaseDative);
  // The subject is first person so that the verb form, "doy", cannot be confused with a form taken
  // from one of the third person objects.
  const CObjectRef verb =
      AddWord("dar", kPosVerb, kDar,
              {{kSlotVerbSubject, NumberOf(Pronoun(kValueFirstPerson, kValueCaseNominative))},
               {kSlotIDOPron, NumberOf(him)}, {kSlotDOPron, NumberOf(DirectLo())}});
  EXPECT_EQ(Group(verb), "se lo | doy");
}

// Clitics joined to an imperative add syllables, and a written accent keeps the stress where it
// was. "habla" needs it with one clitic already ("háblalo"). "di" with one clitic is stressed
// regularly ("dilo") and needs it only with two ("dímelo").
TEST_F(SpanishModuleTest, AnAffirmativeImperativeTakesItsCliticsWithTheAccent) {
  const struct {
    const char* lemma;
    uint8_t inflectionClass;
    bool withIndirect;
    // The b of "háblalo" is written \x62 because a plain b after \xE1 would be read as part of the
    // escape.
    const char* expected;
  } cases[] = {
      {"hablar", kHablar, false, " | h\xE1\x62lalo"},
      {"hablar", kHablar, true, " | h\xE1\x62lamelo"},
      {"decir", kDecir, false, " | dilo"},
      {"decir", kDecir, true, " | d\xEDmelo"},
  };
  for (const auto& c : cases) {
    const CObjectRef you = Pronoun(kValueSecondPerson, kValueCaseNominative);
    const CObjectRef verb = AddWord(c.lemma, kPosVerb, c.inflectionClass,
                                    {{kSlotMood, kValueMoodImperative},
                                     {kSlotVerbSubject, NumberOf(you)},
                                     {kSlotDOPron, NumberOf(DirectLo())}});
    // The indirect "me" is joined before the direct "lo", whatever the order in which the slots
    // were written.
    if (c.withIndirect) {
      module_nodes::WriteNumber(verb, kSlotIDOPron,
                      NumberOf(Pronoun(kValueFirstPerson, kValueCaseDative)));
    }
    EXPECT_EQ(Group(verb), c.expected) << c.lemma;
  }
}

// The same spelling comes from two verbs: the imperative of decir and the first person preterite
// of dar. Without clitics neither gets an accent, unlike the "dí" inside "dímelo".
TEST_F(SpanishModuleTest, DiIsNeverGivenAnAccent) {
  const CObjectRef you = Pronoun(kValueSecondPerson, kValueCaseNominative);
  const CObjectRef say = AddWord("decir", kPosVerb, kDecir,
                                 {{kSlotMood, kValueMoodImperative},
                                  {kSlotVerbSubject, NumberOf(you)}});
  EXPECT_EQ(Group(say), " | di");
  const CObjectRef me = Pronoun(kValueFirstPerson, kValueCaseNominative);
  const CObjectRef gave = AddWord("dar", kPosVerb, kDar,
                                  {{kSlotTense, kValueTnsPreterite},
                                   {kSlotVerbSubject, NumberOf(me)}});
  EXPECT_EQ(Group(gave), " | di");
}

// Calls the accent helper directly, with words the verb groups seldom give it. An empty word must
// come back empty under either flag, so the search for a vowel may not count on a first letter.
TEST_F(SpanishModuleTest, TheImperativeAccentLeavesShortAndEmptyWords) {
  EXPECT_EQ(AccentSpanishImperative("", true), "");
  EXPECT_EQ(AccentSpanishImperative("", false), "");
  EXPECT_EQ(AccentSpanishImperative("haz", false), "haz");
  EXPECT_EQ(AccentSpanishImperative("pon", true), "pon");
  // A word of one syllable that ends in its vowel is accented with the flag set, while "pon",
  // which ends in a consonant, stays as it is.
  EXPECT_EQ(AccentSpanishImperative("da", true), "d\xE1");
  // A blank in the text stops the accent: more than one word comes back unchanged.
  EXPECT_EQ(AccentSpanishImperative("no da", true), "no da");
  // The stress falls on the o, not on the last vowel. The result is no word by itself but the stem
  // for a clitic, as in "cómpralo".
  EXPECT_EQ(AccentSpanishImperative("compra", false), "c\xF3mpra");

  // An imperative of an empty lemma still takes its clitic.
  const CObjectRef verb = AddWord("", kPosVerb, kHablar,
                                  {{kSlotMood, kValueMoodImperative},
                                   {kSlotDOPron, NumberOf(DirectLo())}});
  EXPECT_EQ(Group(verb), " | lo");
}

// llamar has no object pronoun here. The clitic comes from the subject, so a first person subject
// gives "me".
TEST_F(SpanishModuleTest, AReflexiveVerbTakesTheSubjectsReflexiveClitic) {
  const CObjectRef me = Pronoun(kValueFirstPerson, kValueCaseNominative);
  const CObjectRef verb = AddWord("llamar", kPosVerb, kHablar,
                                  {{kSlotVerbSubject, NumberOf(me)},
                                   {kSlotVerbReflexive, kValueTrue}});
  EXPECT_EQ(Group(verb), "me | llamo");
  // Building the group changes the subject node too: it was made in the nominative and holds the
  // reflexive case afterwards. Code that reads a subject's case after its verb was inflected has
  // to expect this.
  EXPECT_EQ(module_nodes::ReadNumber(me, kSlotCase), kValueCaseReflexive);
}

// 99, 98 and 97 are numbers no node has. The group is built as if the subject and both objects
// were absent: third person singular, with only the reflexive "se" in front.
TEST_F(SpanishModuleTest, NodeNumbersThatNameNoNodeReadAsEmptyNodes) {
  const CObjectRef verb = AddWord("llamar", kPosVerb, kHablar,
                                  {{kSlotVerbSubject, 99},
                                   {kSlotDOPron, 98},
                                   {kSlotIDOPron, 97},
                                   {kSlotVerbReflexive, kValueTrue}});
  // Without a subject the reflexive case goes to the verb itself.
  EXPECT_EQ(Group(verb), "se | llama");
  // In the test with a subject this case lands on the subject node; here the verb node takes it.
  EXPECT_EQ(module_nodes::ReadNumber(verb, kSlotCase), kValueCaseReflexive);
  EXPECT_TRUE(root_.GetTopNode(99).IsEmpty());
}

// All the constructions at once, to show that no word is lost. They nest in a fixed order:
// negation, modal, perfect, passive, progressive, then the main verb, which carries the clitic
// because it is a gerund.
TEST_F(SpanishModuleTest, TheLongestGroupKeepsEveryWord) {
  const CObjectRef verb = AddWord("hablar", kPosVerb, kHablar,
                                  {{kSlotProgressive, kValueTrue},
                                   {kSlotVoice, kValueTruePassiveVoice},
                                   {kSlotPerfect, kValueTrue},
                                   {kSlotModal, kValueModalMust},
                                   {kSlotNegative, kValueTrue}});
  module_nodes::WriteNumber(verb, kSlotDOPron, NumberOf(DirectLo()));
  EXPECT_EQ(Group(verb), "no | debe de haber sido estado habl\xE1ndolo");

  // The same without the progressive and with "going to". The main verb is now a participle, which
  // takes no clitic, so "lo" goes before "va" but still after "no".
  const CObjectRef goingTo = AddWord("hablar", kPosVerb, kHablar,
                                     {{kSlotVoice, kValueTruePassiveVoice},
                                      {kSlotPerfect, kValueTrue},
                                      {kSlotModal, kValueModalGoingTo},
                                      {kSlotNegative, kValueTrue}});
  module_nodes::WriteNumber(goingTo, kSlotDOPron, NumberOf(DirectLo()));
  EXPECT_EQ(Group(goingTo), "no | lo va a haber sido hablado");
}

// The word does not hold its own number and gender: it names another node in kSlotAgreeWith and
// takes them from there. An agreement node without attributes gives the base form, and the adverb
// ignores the plural.
TEST_F(SpanishModuleTest, WordsTakeTheFormTheirAgreementNodeAsks) {
  const struct {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    // Set on the agreement node, not on the word. The fifth form shows that a case value can pick
    // a form by itself: "lo" for the article, the infinitive for the verb.
    std::vector<std::pair<int32_t, int32_t>> agreement;
    const char* expected;
  } cases[] = {
      {"hijo", kPosNoun, kHijo, {}, "hijo"},
      {"hijo", kPosNoun, kHijo, {{kSlotNumber, kValueNumPlural}}, "hijos"},
      {"hijo", kPosNoun, kHijo,
       {{kSlotNumber, kValueNumPlural}, {kSlotGender, kValueGenFeminine}}, "hijas"},
      {"el", kPosArticle, 1, {{kSlotGender, kValueGenFeminine}}, "la"},
      {"el", kPosArticle, 1, {{kSlotCase, kValueCaseFifthForm}}, "lo"},
      {"hablar", kPosVerb, kHablar, {{kSlotCase, kValueCaseFifthForm}}, "hablar"},
      {"hablar", kPosVerb, kHablar, {{kSlotGender, kValueGenFeminine}}, "hablada"},
      {"casa", kPosAdverb, 1, {{kSlotNumber, kValueNumPlural}}, "casa"},
  };
  for (const auto& c : cases) {
    // The agreement node has an empty lemma and class 0: only its attributes matter, and it is not
    // inflected itself.
    const CObjectRef agreement = AddWord("", kPosNoun, 0);
    for (const auto& [attribute, value] : c.agreement) {
      agreement.SetSlotValueAt(module_nodes::TargetReadingPath(), attribute, CTaggedValue(value));
    }
    const CObjectRef word = AddWord(c.lemma, c.partOfSpeech, c.inflectionClass,
                                    {{kSlotAgreeWith, NumberOf(agreement)}});
    InflectWord(word);
    EXPECT_EQ(Attr(word, kSlotTargetWord), c.expected) << c.lemma;
    EXPECT_EQ(module_nodes::ReadNumber(word, kSlotMorphologyDone), kValueTrue);
  }
}

// A noun that comes without a gender gives the words agreeing with it the
// gender its ending suggests; a marked gender wins over the ending.
TEST_F(SpanishModuleTest, WordsAgreeWithTheGenderOfANounWithoutOne) {
  // The endings of "puerta", "canción", "ciudad" and "costumbre" suggest feminine, that of "libro"
  // masculine. "problema" and "día" come out masculine in spite of their -a. "mano" and "idea" are
  // marked against their endings to show that the mark wins, and an empty noun falls back to "el".
  const struct {
    const char* noun;
    uint32_t lexical;
    bool plural;
    const char* article;
  } cases[] = {
      {"puerta", 0, false, "la"},          {"canci\xF3n", 0, false, "la"},
      {"ciudad", 0, true, "las"},          {"costumbre", 0, false, "la"},
      {"libro", 0, false, "el"},           {"problema", 0, false, "el"},
      {"d\xED" "a", 0, true, "los"},        {"mano", kFeminineNoun, false, "la"},
      {"idea", kMasculineNoun, false, "el"}, {"", 0, false, "el"},
  };
  for (const auto& c : cases) {
    // The fifth argument holds the lexical bits; 0 leaves the gender to the ending.
    const CObjectRef noun = AddWord(c.noun, kPosNoun, 1, {}, c.lexical);
    // The plural is set on the noun, and the article has to combine it with the guessed gender:
    // "ciudad" gives "las".
    if (c.plural) module_nodes::WriteNumber(noun, kSlotNumber, kValueNumPlural);
    const CObjectRef article =
        AddWord("el", kPosArticle, 1, {{kSlotAgreeWith, NumberOf(noun)}});
    InflectWord(article);
    EXPECT_EQ(Attr(article, kSlotTargetWord), c.article) << c.noun;
  }
  // A noun's own form is not chosen by the guess.
  const CObjectRef hijo = AddWord("hijo", kPosNoun, kHijo);
  InflectWord(hijo);
  EXPECT_EQ(Attr(hijo, kSlotTargetWord), "hijo");
}

// The mark "*" after the head word and the preceding text "0" must not reach the output, while
// real trailing words are joined to the head with a blank.
TEST_F(SpanishModuleTest, SurroundingWordsAreCopiedAndTheMarksDropped) {
  const CObjectRef word = AddWord("casa", kPosNoun, 1, {{kSlotModal2, 1}});
  InflectWord(word);
  EXPECT_EQ(Attr(word, kSlotTargetWord), "casa");

  const CObjectRef phrase = AddWord("hijo*", kPosNoun, kHijo);
  module_nodes::WriteText(phrase, kSlotTrailingWords, "de puta madre");
  module_nodes::WriteText(phrase, kSlotPrecedingWords, "0");
  InflectWord(phrase);
  // Without an analyser the head word keeps its lemma; the rest is copied.
  EXPECT_EQ(Attr(phrase, kSlotTargetWord), "hijo de puta madre");
  // Both slots are emptied once their text has been handled; the trailing words now stand in the
  // target word alone.
  EXPECT_EQ(Attr(phrase, kSlotTrailingWords), "");
  EXPECT_EQ(Attr(phrase, kSlotPrecedingWords), "");

  // A number node is passed over: it does not even get the mark that its morphology is done.
  const CObjectRef number = MakeNumberNode(CRefString("21"), kLanguageSpanish);
  InflectWord(number);
  EXPECT_EQ(module_nodes::ReadNumber(number, kSlotMorphologyDone), 0);
}

TEST_F(SpanishModuleTest, OnlyTheMarkedHeadWordIsAnalysedAndInflected) {
  // Nothing here deletes the list: it is handed to the CWordAnalyserRef below. The plain pointer
  // is kept to fill in the readings and to read the count of analysed words.
  auto* words = new romance_fixtures::CListAnalyser(kLanguageSpanish);
  // "casa" is also a form of the verb "casar": the node's part of speech
  // picks the noun.
  words->Add("casa", {{kPosVerb, kHablar, "casar"}, {kPosNoun, 1, "casa"}});
  // "de" has a reading as well, so the count of 1 below shows that it was not looked up, not that
  // it was unknown.
  words->Add("de", {{kPosPreposition, 0, "de"}});
  CWordAnalyserRef analyser(words);
  const CObjectRef agreement = AddWord("", kPosNoun, 0, {{kSlotNumber, kValueNumPlural}});
  // The star follows the head, so the plural goes on "casa" and " de campo" is copied: "casas de
  // campo".
  const CObjectRef word = AddWord("casa* de campo", kPosNoun, 1,
                                  {{kSlotAgreeWith, NumberOf(agreement)}});
  InflectWordWith(word, analyser);
  EXPECT_EQ(Attr(word, kSlotTargetWord), "casas de campo");
  EXPECT_EQ(words->analysed, 1);

  // Without a head mark nothing is analysed; a hyphen does not cut.
  const CObjectRef hyphenated = AddWord("casa-cuna", kPosNoun, 1,
                                        {{kSlotAgreeWith, NumberOf(agreement)}});
  InflectWordWith(hyphenated, analyser);
  // The whole text counts as one word, so the plural ending comes after its last part.
  EXPECT_EQ(Attr(hyphenated, kSlotTargetWord), "casa-cunas");
  // Still the one lookup from the first phrase.
  EXPECT_EQ(words->analysed, 1);
}

// Second person plural in both roles: the subject gives the ending of "llamáis", the accusative
// pronoun the clitic "os".
TEST_F(SpanishModuleTest, TheObjectFormsOfVosotrosAreOs) {
  const CObjectRef you = Pronoun(kValueSecondPerson, kValueCaseNominative, kValueNumPlural);
  const CObjectRef object = Pronoun(kValueSecondPerson, kValueCaseAccusative, kValueNumPlural);
  const CObjectRef verb = AddWord("llamar", kPosVerb, kHablar,
                                  {{kSlotVerbSubject, NumberOf(you)},
                                   {kSlotDOPron, NumberOf(object)}});
  EXPECT_EQ(Group(verb), "os | llam\xE1is");
  module_nodes::WriteNumber(object, kSlotCase, kValueCaseObjOfPrep);
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosVerb, 49)), "estar");
}

}  // namespace spanish_module_test
