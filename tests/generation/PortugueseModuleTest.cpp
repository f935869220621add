// The Portuguese module: verb groups built from hand-made nodes over the
// installation's Portuguese tables (the auxiliaries, the register of the
// perfect, the modals, the clitics, "se" and "não"), ordinals, the
// agreeing word forms and the reflexive headwords.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GenerationModulesFixture.h"
#include "RomanceFixtures.h"
#include "base/strings/RefString.h"
#include "generation/GenerationModules.h"
#include "generation/PortugueseModule.h"
#include "generation/RomanceModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/TextNodes.h"
#include "model/words/WordHandle.h"
#include "support/RefStringText.h"

namespace portuguese_module_test {

using romance_fixtures::CRomanceModuleTest;

// Inflects hand-made nodes with the Portuguese module and compares the texts it leaves in their
// slots. Nodes refer to each other by number: a verb names its subject and clitic pronouns, and
// other words name the node they agree with, so the node referred to is added to the tree first
// and its number is then written into the other. Verbs go through Verb and Group, other words
// through InflectWord. The form of address is a global of the sentence root and holds until it is
// set again, so cases that depend on it set it before inflecting.
constexpr uint8_t kFalar = 1;
constexpr uint8_t kComer = 2;
constexpr uint8_t kDar = 48;
// An inflection class has a meaning only together with a part of speech: 1 is the class of the
// verb "falar" here and also that of the adjective "bonito" and the article "o" below.
constexpr uint8_t kFilho = 14;

using SAttributeList = std::vector<std::pair<int32_t, int32_t>>;

// Who a clause is about: person (0 third), number, gender.
struct SPerson {
  // All zeros, written {} in the tables below, is the third person singular without a gender, as
  // in "est\xE1 | comendo".
  int32_t person = 0;
  int32_t number = 0;
  int32_t gender = 0;
};
constexpr SPerson kEu{kValueFirstPerson, 0, 0};
constexpr SPerson kTu{kValueSecondPerson, 0, 0};
constexpr SPerson kNos{kValueFirstPerson, kValueNumPlural, 0};
constexpr SPerson kElas{0, kValueNumPlural, kValueGenFeminine};

class PortugueseModuleTest : public CRomanceModuleTest {
 protected:
  void SetUp() override {
    CRomanceModuleTest::SetUp();
    // Made the way the engine makes it, through the module maker.
    MakeModule(kLanguagePortuguese, MakeGenerationModule);
  }

  // The node has no lemma, since the module reads just its attributes. A caseCode of 0 makes a
  // pronoun without a case, which yields no clitic.
  CObjectRef Pronoun(const SPerson& who, int32_t caseCode) {
    return AddWord("", kPosPersonalPronoun, 0,
                   {{kSlotPerson, who.person}, {kSlotNumber, who.number},
                    {kSlotGender, who.gender}, {kSlotCase, caseCode}});
  }

  // A verb node with its subject and attribute values.
  CObjectRef Verb(const char* lemma, uint8_t inflectionClass, const SPerson& subject,
                  const SAttributeList& attributes) {
    // The subject must be in the tree before the verb is made, because the verb stores the
    // subject's number. The attributes are written last, so one of them could replace a value set
    // at creation.
    const CObjectRef who = Pronoun(subject, kValueCaseNominative);
    const CObjectRef verb = AddWord(lemma, kPosVerb, inflectionClass,
                                    {{kSlotVerbSubject, NumberOf(who)}});
    for (const auto& [attribute, value] : attributes) {
      module_nodes::WriteNumber(verb, attribute, value);
    }
    return verb;
  }

  void SetAddress(int32_t value) {
    // The value stays on the root for the rest of the test, so a loop that left it alone would
    // carry one case's address into the next.
    root_.SetGlobalVariable(kGlobalAddressType, CTaggedValue(value));
  }
};

TEST_F(PortugueseModuleTest, TheMakerMakesTheSurfaceFormModuleOfPortuguese) {
  EXPECT_NE(dynamic_cast<CPortugueseModule*>(module_), nullptr);
  EXPECT_TRUE(module_->GeneratesSurfaceForms());
  EXPECT_FALSE(module_->IsEnglish());
  // Nouns and possessive adjectives share one label, while verbs are labelled by class, "ar" for 1
  // and "ter" for 37. A pair without a label gives an empty text.
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosNoun, 1)), "Forms");
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosPossessiveAdjective, 1)), "Forms");
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosAdjective, 2)), "");
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosVerb, kFalar)), "ar");
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosVerb, 37)), "ter");
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosArticle, 1)), "");
}

// The ending must be a, e, i or o, then r, then "-se", which takes five characters: "ar-se" just
// fits and gives "ar". The text is changed in place, and a false result means that it was left as
// it was.
TEST_F(PortugueseModuleTest, StripsAHyphenatedSeAfterTheInfinitiveEnding) {
  const struct {
    const char* headword;
    bool stripped;
    const char* result;
  } cases[] = {
      {"lavar-se", true, "lavar"}, {"mexer-se", true, "mexer"},
      {"sentir-se", true, "sentir"}, {"opor-se", true, "opor"},
      {"ar-se", true, "ar"},            // exactly five characters
      {"r-se", false, "r-se"},          // four: nothing before the ending is read
      {"-se", false, "-se"}, {"", false, ""},
      {"lavarse", false, "lavarse"},    // no hyphen
      {"pur-se", false, "pur-se"},      // -ur-se is no infinitive ending
      {"p\xF4r-se", false, "p\xF4r-se"},  // the accented o is not among the vowels
      {"lavar-te", false, "lavar-te"},
  };
  for (const auto& c : cases) {
    CRefString text(c.headword);
    EXPECT_EQ(module_->StripReflexive(text), c.stripped) << c.headword;
    EXPECT_EQ(::Text(text), c.result);
  }
}

TEST_F(PortugueseModuleTest, BuildsTheVerbGroupsOfEachConstruction) {
  const struct {
    const char* name;
    const char* lemma;
    uint8_t inflectionClass;
    SPerson subject;
    // The values act together and not one by one. "Must" alone gives "tem | que falar", but with
    // the perfect or the passive it switches to another verb, as in "deve | ter falado" and "deve
    // | ser falado".
    SAttributeList attributes;
    // Address matters for the perfect outside the present: the formal imperfect is "havia |
    // falado", the familiar one "tinha | falado". In the present even a formal address keeps
    // "tenho".
    int32_t address;
    // Left of the bar stands the auxiliary slot, right of it the target word slot. The left side
    // takes one word, the finite auxiliary or, in a negative group, "n\xE3o", and the rest goes to
    // the right. A single verb form leaves the left side empty, as in " | falo".
    const char* expected;
  } cases[] = {
      {"present, first person", "falar", kFalar, kEu, {{kSlotTense, kValueTnsPresent}}, 0,
       " | falo"},
      {"ser passive, feminine plural", "falar", kFalar, kElas,
       {{kSlotVoice, kValueTruePassiveVoice}}, 0, "s\xE3o | faladas"},
      {"estar + gerund", "comer", kComer, {}, {{kSlotProgressive, kValueTrue}}, 0,
       "est\xE1 | comendo"},
      {"estar + gerund of ser + participle", "falar", kFalar, kElas,
       {{kSlotVoice, kValueTruePassiveVoice}, {kSlotProgressive, kValueTrue}}, 0,
       "est\xE3o | sendo faladas"},
      {"ter in the present, any register", "falar", kFalar, kEu, {{kSlotPerfect, kValueTrue}},
       kValueSxFormal, "tenho | falado"},
      {"haver in the imperfect, formal", "falar", kFalar, {},
       {{kSlotPerfect, kValueTrue}, {kSlotTense, kValueTnsImperfect}}, kValueSxFormal,
       "havia | falado"},
      {"ter in the imperfect, familiar", "falar", kFalar, {},
       {{kSlotPerfect, kValueTrue}, {kSlotTense, kValueTnsImperfect}}, kValueSxFamiliar,
       "tinha | falado"},
      {"perfect progressive", "falar", kFalar, {},
       {{kSlotPerfect, kValueTrue}, {kSlotProgressive, kValueTrue}}, 0,
       "tem | estado falando"},
      {"ir a", "falar", kFalar, kNos, {{kSlotModal, kValueModalGoingTo}}, 0,
       "vamos | a falar"},
      {"ter que", "falar", kFalar, {}, {{kSlotModal, kValueModalMust}}, 0, "tem | que falar"},
      {"dever + ter + participle", "falar", kFalar, {},
       {{kSlotModal, kValueModalMust}, {kSlotPerfect, kValueTrue}}, 0, "deve | ter falado"},
      {"must in the passive is dever", "falar", kFalar, {},
       {{kSlotModal, kValueModalMust}, {kSlotVoice, kValueTruePassiveVoice}}, 0,
       "deve | ser falado"},
      {"should in the perfect is the conditional", "falar", kFalar, {},
       {{kSlotModal, kValueModalShould}, {kSlotPerfect, kValueTrue}}, 0,
       "deveria | ter falado"},
      {"can", "comer", kComer, kEu, {{kSlotModal, kValueModalCan}}, 0, "posso | comer"},
      {"will is the future", "falar", kFalar, {}, {{kSlotModal, kValueModalWill}}, 0,
       " | falar\xE1"},
      {"used to is the imperfect", "comer", kComer, {}, {{kSlotModal, kValueModalUsedTo}}, 0,
       " | comia"},
      {"pluperfect", "falar", kFalar, kNos, {{kSlotTense, kValueTnsPluperfect}}, 0,
       " | fal\xE1ramos"},
      {"future subjunctive", "comer", kComer, kNos, {{kSlotTense, kValueTnsFutureSubj}}, 0,
       " | comermos"},
      {"personal infinitive", "falar", kFalar, kElas, {{kSlotTense, kValueTnsPersInfinitive}},
       0, " | falarem"},
      {"affirmative imperative", "falar", kFalar, kTu, {{kSlotMood, kValueMoodImperative}}, 0,
       " | fala"},
      {"negative imperative", "falar", kFalar, kTu,
       {{kSlotMood, kValueMoodImperative}, {kSlotNegative, kValueTrue}}, 0, "n\xE3o | fales"},
      {"se passive, negative", "falar", kFalar, {},
       {{kSlotVoice, kValuePassiveVoice}, {kSlotNegative, kValueTrue}}, 0,
       "n\xE3o | se fala"},
      // Modal_Wollen has no Portuguese verb: the group starts with an empty
      // word and only the infinitive is left.
      {"wollen drops the finite verb", "falar", kFalar, kEu,
       {{kSlotModal, kValueModalWollen}}, 0, " | falar"},
  };
  for (const auto& c : cases) {
    SetAddress(c.address);
    const CObjectRef verb = Verb(c.lemma, c.inflectionClass, c.subject, c.attributes);
    EXPECT_EQ(Group(verb), c.expected) << c.name;
    // The done mark is checked for each row, so it must also be set where the finite verb drops
    // out.
    EXPECT_EQ(module_nodes::ReadNumber(verb, kSlotMorphologyDone), kValueTrue) << c.name;
  }
}

TEST_F(PortugueseModuleTest, EveryFormalAddressTakesHaverOutsideThePresent) {
  const struct {
    // The codes marked formal must do two things alike: make HasFormalAddress true and turn "teve"
    // into "houve". No address, 0, counts as not formal.
    int32_t address;
    bool formal;
  } cases[] = {
      {1066, true},  {1068, true},  {1094, true},  {1095, true}, {1096, true},
      {1097, true},  {1067, false}, {1069, false}, {1092, false}, {1093, false},
      {0, false},
  };
  for (const auto& c : cases) {
    SetAddress(c.address);
    EXPECT_EQ(HasFormalAddress(root_), c.formal) << c.address;
    // The preterite is used because the present takes "ter" for any address and could not tell the
    // two groups of codes apart.
    const CObjectRef verb = Verb("falar", kFalar, {},
                                 {{kSlotPerfect, kValueTrue}, {kSlotTense, kValueTnsPreterite}});
    EXPECT_EQ(Group(verb), c.formal ? "houve | falado" : "teve | falado") << c.address;
  }
}

TEST_F(PortugueseModuleTest, OnlyTheSentenceRootGivesTheFormOfAddress) {
  SetAddress(kValueSxFormal);
  const CObjectRef other = AddWord("casa", kPosNoun, 1);
  EXPECT_TRUE(HasFormalAddress(root_));
  EXPECT_FALSE(HasFormalAddress(other));
  EXPECT_FALSE(HasFormalAddress(CObjectRef()));

  const SAttributeList perfect = {{kSlotPerfect, kValueTrue}, {kSlotTense, kValueTnsImperfect}};
  const CObjectRef withoutSentence = Verb("falar", kFalar, {}, perfect);
  // The second argument is where the form of address is looked up. An empty handle or a plain word
  // node gives none, so the verb falls back to "tinha" although the root is formal.
  module_->InflectVerb(withoutSentence, CObjectRef(), nullptr, nullptr);
  EXPECT_EQ(Attr(withoutSentence, kSlotAux), "tinha");
  const CObjectRef fromAWord = Verb("falar", kFalar, {}, perfect);
  module_->InflectVerb(fromAWord, other, nullptr, nullptr);
  EXPECT_EQ(Attr(fromAWord, kSlotAux), "tinha");
  const CObjectRef fromTheRoot = Verb("falar", kFalar, {}, perfect);
  EXPECT_EQ(Group(fromTheRoot), "havia | falado");
}

// The indirect pronoun comes before the direct one, and both stand directly before the last word
// of the group, so with "ir a" the result is "vai | a o dar". "lhe" turns into "se" when a direct
// pronoun follows it and stays "lhe" when it is alone.
TEST_F(PortugueseModuleTest, CliticsStandBeforeTheLastWordAndLheBecomesSe) {
  const struct {
    const char* name;
    SAttributeList attributes;
    bool indirect;
    bool direct;
    const char* expected;
  } cases[] = {
      {"lhe + o", {}, true, true, " | se o d\xE1"},
      {"o alone", {}, false, true, " | o d\xE1"},
      {"lhe alone", {}, true, false, " | lhe d\xE1"},
      {"before the infinitive of ir a", {{kSlotModal, kValueModalGoingTo}}, false, true,
       "vai | a o dar"},
      {"negative", {{kSlotNegative, kValueTrue}}, true, true, "n\xE3o | se o d\xE1"},
  };
  for (const auto& c : cases) {
    const CObjectRef verb = Verb("dar", kDar, {}, c.attributes);
    if (c.indirect) {
      module_nodes::WriteNumber(verb, kSlotIDOPron,
                                NumberOf(Pronoun({}, kValueCaseDative)));
    }
    if (c.direct) {
      module_nodes::WriteNumber(verb, kSlotDOPron,
                                NumberOf(Pronoun({}, kValueCaseAccusative)));
    }
    EXPECT_EQ(Group(verb), c.expected) << c.name;
  }
  // A pronoun node without a case contributes nothing.
  const CObjectRef verb = Verb("dar", kDar, {}, {});
  module_nodes::WriteNumber(verb, kSlotDOPron, NumberOf(Pronoun({}, 0)));
  EXPECT_EQ(Group(verb), " | d\xE1");
}

TEST_F(PortugueseModuleTest, EncliticsAreHyphenatedBehindTheVerb) {
  // Before o, a, os and as the final r is dropped and the pronoun gains an l: "ver" and "o" give
  // "v\xEA-lo". The vowel left at the end takes an accent, except the i of "partir". Before "nos"
  // or "se" the r stays, even when a direct pronoun comes after, as in "dar-se-o". Two empty
  // pronouns return the verb without a hyphen.
  const struct {
    const char* verb;
    const char* indirect;
    const char* direct;
    const char* expected;
  } cases[] = {
      {"denunciar", "", "os", "denunci\xE1-los"},
      {"ver", "", "o", "v\xEA-lo"},
      {"partir", "", "a", "parti-la"},
      {"p\xF4r", "", "as", "p\xF4-las"},
      {"ajudar", "nos", "", "ajudar-nos"},
      {"d\xEA", "me", "", "d\xEA-me"},
      {"diga", "", "o", "diga-o"},
      {"dar", "se", "o", "dar-se-o"},
      {"dar", "", "", "dar"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AttachPortugueseEnclitics(c.verb, c.indirect, c.direct), c.expected) << c.verb;
  }
  // A standalone infinitive takes its clitic behind it (the infinitive of
  // "ir a" keeps it in front: see CliticsStandBeforeTheLastWordAndLheBecomesSe).
  const CObjectRef verb = Verb("dar", kDar, {}, {{kSlotTense, kValueTnsInfinitive}});
  module_nodes::WriteNumber(verb, kSlotDOPron, NumberOf(Pronoun({}, kValueCaseAccusative)));
  // The infinitive is requested as a tense here, and the clitic goes through the same change:
  // "dar" loses its r, takes the accent and gets "-lo".
  EXPECT_EQ(Group(verb), " | d\xE1-lo");
}

TEST_F(PortugueseModuleTest, AReflexiveVerbTakesTheSubjectsReflexivePronoun) {
  const CObjectRef we = Pronoun(kNos, kValueCaseNominative);
  const CObjectRef verb = AddWord("chamar", kPosVerb, kFalar,
                                  {{kSlotVerbSubject, NumberOf(we)},
                                   {kSlotVerbReflexive, kValueTrue}});
  EXPECT_EQ(Group(verb), " | nos chamamos");
  // Inflecting a reflexive verb changes the subject node too: its case was nominative and is now
  // reflexive. A test that uses the same subject node again has to expect this.
  EXPECT_EQ(module_nodes::ReadNumber(we, kSlotCase), kValueCaseReflexive);

  // The lexical mark does the same.
  const CObjectRef she = Pronoun({0, 0, kValueGenFeminine}, kValueCaseNominative);
  const CObjectRef marked = AddWord("lavar", kPosVerb, kFalar,
                                    {{kSlotVerbSubject, NumberOf(she)},
                                     {kSlotTense, kValueTnsPreterite}},
                                    0x80);
  // kSlotVerbReflexive is not written on this verb, so the "se" can come only from the 0x80 given
  // when the node was made.
  EXPECT_EQ(Group(marked), " | se lavou");
}

TEST_F(PortugueseModuleTest, NodeNumbersThatNameNoNodeReadAsEmptyNodes) {
  const CObjectRef verb = AddWord("chamar", kPosVerb, kFalar,
                                  {{kSlotVerbSubject, 99},
                                   {kSlotDOPron, 98},
                                   {kSlotIDOPron, 97},
                                   {kSlotVerbReflexive, kValueTrue}});
  // Without a subject the verb is its own subject and takes the case.
  EXPECT_EQ(Group(verb), " | se chama");
  // The case that would have gone to the subject is written on the verb itself. The two missing
  // clitic nodes add no word to the group.
  EXPECT_EQ(module_nodes::ReadNumber(verb, kSlotCase), kValueCaseReflexive);
  EXPECT_TRUE(root_.GetTopNode(99).IsEmpty());

  // A participle whose agreement number names no node agrees with nothing.
  const CObjectRef participle = AddWord("falar", kPosVerb, kFalar,
                                        {{kSlotTense, 1062}, {kSlotAgreeWith, 96}});
  EXPECT_EQ(Group(participle), " | falado");

  const CObjectRef noun = AddWord("filho", kPosNoun, kFilho,
                                  {{kSlotAgreeWith, 95}, {kSlotNumber, kValueNumPlural}});
  // With no agreement node to ask, the noun falls back on its own number, which is plural, and
  // gives "filhos".
  InflectWord(noun);
  EXPECT_EQ(Attr(noun, kSlotTargetWord), "filhos");
}

TEST_F(PortugueseModuleTest, TheLongestGroupsKeepEveryWord) {
  // Each element sets the form of the next: "vai a" takes the infinitive "ter", that the
  // participle "estado", that the gerund "sendo" and that the participle "falado". "n\xE3o" fills
  // the left side, which pushes "vai" to the right.
  const CObjectRef truePassive = Verb("falar", kFalar, {},
                                      {{kSlotProgressive, kValueTrue},
                                       {kSlotVoice, kValueTruePassiveVoice},
                                       {kSlotPerfect, kValueTrue},
                                       {kSlotModal, kValueModalGoingTo},
                                       {kSlotNegative, kValueTrue}});
  EXPECT_EQ(Group(truePassive), "n\xE3o | vai a ter estado sendo falado");

  const CObjectRef sePassive = Verb("falar", kFalar, {},
                                    {{kSlotProgressive, kValueTrue},
                                     {kSlotVoice, kValuePassiveVoice},
                                     {kSlotPerfect, kValueTrue},
                                     {kSlotModal, kValueModalGoingTo},
                                     {kSlotNegative, kValueTrue}});
  module_nodes::WriteNumber(sePassive, kSlotDOPron,
                            NumberOf(Pronoun({}, kValueCaseAccusative)));
  // The two pronouns part here: the "se" of the passive stands before the finite verb, while the
  // clitic "o" keeps its place before the last word, "falando".
  EXPECT_EQ(Group(sePassive), "n\xE3o | se vai a ter estado o falando");
}

TEST_F(PortugueseModuleTest, OrdinalsTakeTheIndicatorOfTheAgreeingGender) {
  const struct {
    const char* number;
    int32_t agreementGender;  // -1: AgreeWith 0, the number's own gender
    int32_t ownGender;
    const char* expected;
  } cases[] = {
      {"3", kValueGenFeminine, 0, "3\xAA"},
      {"3", kValueGenMasculine, kValueGenFeminine, "3\xBA"},
      {"3", kValueGenNeuter, 0, "3\xBA"},
      {"21", 0, 0, "21\xBA"},
      {"0", kValueGenFeminine, 0, "0\xAA"},
      {"3", -1, kValueGenFeminine, "3\xAA"},
      {"3", -1, 0, "3\xBA"},
  };
  for (const auto& c : cases) {
    const CObjectRef number = MakeNumberNode(CRefString(c.number), kLanguagePortuguese);
    // MakeNumberNode makes the node without putting it into the tree, which AddWord does for the
    // other nodes.
    root_.AddTopNode(number);
    module_nodes::WriteNumber(number, kSlotSynthOrdinal, 1);
    module_nodes::WriteNumber(number, kSlotGender, c.ownGender);
    // -1 leaves the number without an agreement node, and its own gender then decides. 0 still
    // makes a node, one without a gender. A masculine agreement node wins over a feminine number,
    // giving "3\xBA".
    if (c.agreementGender >= 0) {
      const CObjectRef agreement = AddWord("", kPosNoun, 0, {{kSlotGender, c.agreementGender}});
      module_nodes::WriteNumber(number, kSlotAgreeWith, NumberOf(agreement));
    }
    InflectWord(number);
    EXPECT_EQ(Attr(number, kSlotTargetWord), c.expected) << c.number;
    EXPECT_EQ(module_nodes::ReadNumber(number, kSlotMorphologyDone), kValueTrue);
  }
  const CObjectRef cardinal = MakeNumberNode(CRefString("21"), kLanguagePortuguese);
  module_nodes::WriteNumber(cardinal, kSlotSynthOrdinal, 0);
  InflectWord(cardinal);
  // A number that is not an ordinal is passed over: its text stays "21" and it does not get the
  // done mark.
  EXPECT_EQ(module_nodes::ReadNumber(cardinal, kSlotMorphologyDone), 0);
  EXPECT_EQ(Attr(cardinal, kSlotTargetWord), "21");
}

TEST_F(PortugueseModuleTest, WordsTakeTheFormTheirAgreementNodeAsks) {
  const struct {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    // Number and gender choose the form of nouns, adjectives, articles and participles, and case
    // that of pronouns: "me", "mim" or "meu" for "eu". A case value that names no case, here a
    // tense value, leaves "eu". For a verb the fifth-form case gives "falar" in place of a
    // participle.
    SAttributeList agreement;
    const char* expected;
  } cases[] = {
      {"filho", kPosNoun, kFilho, {}, "filho"},
      {"filho", kPosNoun, kFilho, {{kSlotNumber, kValueNumPlural}}, "filhos"},
      {"filho", kPosNoun, kFilho,
       {{kSlotNumber, kValueNumPlural}, {kSlotGender, kValueGenFeminine}}, "filhas"},
      {"bonito", kPosAdjective, 1,
       {{kSlotNumber, kValueNumPlural}, {kSlotGender, kValueGenFeminine}}, "bonitas"},
      {"falar", kPosVerb, kFalar,
       {{kSlotNumber, kValueNumPlural}, {kSlotGender, kValueGenFeminine}}, "faladas"},
      {"falar", kPosVerb, kFalar, {{kSlotCase, kValueCaseFifthForm}}, "falar"},
      {"o", kPosArticle, 1, {{kSlotGender, kValueGenFeminine}}, "a"},
      {"o", kPosArticle, 1, {{kSlotNumber, kValueNumPlural}}, "os"},
      {"eu", kPosPersonalPronoun, 1, {{kSlotCase, kValueCaseAccusative}}, "me"},
      {"eu", kPosPersonalPronoun, 1, {{kSlotCase, kValueCaseObjOfPrep}}, "mim"},
      {"eu", kPosPersonalPronoun, 1, {{kSlotCase, kValueCaseGenitive}}, "meu"},
      {"eu", kPosPersonalPronoun, 1, {{kSlotCase, kValueTnsFuture}}, "eu"},
      {"casa", kPosAdverb, 1, {{kSlotNumber, kValueNumPlural}}, "casa"},
  };
  for (const auto& c : cases) {
    const CObjectRef agreement = AddWord("", kPosNoun, 0);
    for (const auto& [attribute, value] : c.agreement) {
      module_nodes::WriteNumber(agreement, attribute, value);
    }
    const CObjectRef word = AddWord(c.lemma, c.partOfSpeech, c.inflectionClass,
                                    {{kSlotAgreeWith, NumberOf(agreement)}});
    InflectWord(word);
    EXPECT_EQ(Attr(word, kSlotTargetWord), c.expected) << c.lemma;
    // The done mark does not mean that the text changed: the adverb "casa" keeps its form under a
    // plural agreement and is marked all the same.
    EXPECT_EQ(module_nodes::ReadNumber(word, kSlotMorphologyDone), kValueTrue);
  }
}

TEST_F(PortugueseModuleTest, WordsAgreeWithTheGenderOfANounWithoutOne) {
  const struct {
    const char* noun;
    const char* lemma;
    uint8_t partOfSpeech;
    const char* expected;
  } cases[] = {
      {"porta", "o", kPosArticle, "a"},       {"na\xE7\xE3o", "o", kPosArticle, "a"},
      {"cidade", "bonito", kPosAdjective, "bonita"}, {"livro", "o", kPosArticle, "o"},
      {"sistema", "bonito", kPosAdjective, "bonito"},
  };
  for (const auto& c : cases) {
    // The noun is added without a gender, so the module has to work one out from the word. A final
    // a does not settle it: "porta" gives the feminine "a", but "sistema" leaves "bonito"
    // masculine.
    const CObjectRef noun = AddWord(c.noun, kPosNoun, 1);
    const CObjectRef word =
        AddWord(c.lemma, c.partOfSpeech, 1, {{kSlotAgreeWith, NumberOf(noun)}});
    InflectWord(word);
    EXPECT_EQ(Attr(word, kSlotTargetWord), c.expected) << c.noun;
  }
}

TEST_F(PortugueseModuleTest, ANounOfNoAgreeingGenderFollowsItsNamedFeatures) {
  const struct {
    // The agreement node gives a number and no gender, so the noun's own features decide. Feminine
    // counts only when it stands alone; with both genders, or with none, the result is the
    // masculine "filhos".
    const char* features;
    const char* expected;
  } cases[] = {
      {"", "filhos"},
      {"+Feminine", "filhas"},
      {"+Feminine+Masculine", "filhos"},
      {"+Masculine", "filhos"},
  };
  for (const auto& c : cases) {
    const CObjectRef agreement = AddWord("", kPosNoun, 0, {{kSlotNumber, kValueNumPlural}});
    const CObjectRef noun =
        generation_modules_fixture::MakeTargetWordNode("filho", kPosNoun, kFilho, 0, c.features);
    root_.AddTopNode(noun);
    module_nodes::WriteNumber(noun, kSlotAgreeWith, NumberOf(agreement));
    InflectWord(noun);
    EXPECT_EQ(Attr(noun, kSlotTargetWord), c.expected) << c.features;
  }
}

TEST_F(PortugueseModuleTest, OnlyTheMarkedHeadWordOfAPhraseIsAnalysedAndInflected) {
  auto* words = new romance_fixtures::CListAnalyser(kLanguagePortuguese);
  // The verb reading comes first in the list, so the expected "filhas" shows that the noun
  // reading, the one that fits the node, was used.
  words->Add("filho", {{kPosVerb, kFalar, "filhar"}, {kPosNoun, kFilho, "filho"}});
  CWordAnalyserRef analyser(words);
  const CObjectRef agreement = AddWord("", kPosNoun, 0,
                                       {{kSlotNumber, kValueNumPlural},
                                        {kSlotGender, kValueGenFeminine}});
  const CObjectRef phrase = AddWord("filho* de peixe", kPosNoun, kFilho,
                                    {{kSlotAgreeWith, NumberOf(agreement)}});
  InflectWordWith(phrase, analyser);
  // The star marks the word to inflect and is removed. "de peixe" stays as it is, and the analyser
  // is asked about the head word alone.
  EXPECT_EQ(Attr(phrase, kSlotTargetWord), "filhas de peixe");
  EXPECT_EQ(words->analysed, 1);

  // With Modal2 the single word gains a head mark that is dropped again.
  const CObjectRef single = AddWord("filho", kPosNoun, kFilho,
                                    {{kSlotModal2, 1}, {kSlotAgreeWith, NumberOf(agreement)}});
  InflectWordWith(single, analyser);
  EXPECT_EQ(Attr(single, kSlotTargetWord), "filhas");
  // The counter is not reset between the two checks, so a 1 here means that the single word was
  // not looked up.
  EXPECT_EQ(words->analysed, 1);

  // Trailing words make a phrase and are emptied on the node.
  const CObjectRef trailing = AddWord("filho", kPosNoun, kFilho);
  module_nodes::WriteText(trailing, kSlotTrailingWords, "de peixe");
  // "0" in this slot stands for no words: it does not appear in the result, and the slot is
  // emptied like the one for the trailing words.
  module_nodes::WriteText(trailing, kSlotPrecedingWords, "0");
  InflectWord(trailing);
  EXPECT_EQ(Attr(trailing, kSlotTargetWord), "filho de peixe");
  EXPECT_EQ(Attr(trailing, kSlotTrailingWords), "");
  EXPECT_EQ(Attr(trailing, kSlotPrecedingWords), "");
}

TEST_F(PortugueseModuleTest, TheFeatureTableCountsGroupsTenToTwelveAsFinite) {
  // Each row sets one byte of an otherwise empty feature vector, so the result depends on that
  // byte alone. One bit can answer several keys, as 0x01 of byte 10 does for 22 and 19. The
  // position counts as well: 0x20 answers key 6 in byte 12 but not in byte 9, and byte 9 does not
  // answer key 21 even with all bits set.
  const struct {
    uint8_t byte;
    uint8_t value;
    uint8_t key;
    bool has;
  } cases[] = {
      {10, 0x01, 22, true},  {10, 0x01, 19, true},  {8, 0x01, 22, false},
      {11, 0xFF, 23, true},  {12, 0xFF, 24, true},  {12, 0x02, 2, true},
      {12, 0x20, 6, true},   {9, 0x20, 6, false},   {9, 0x04, 3, false},
      {9, 0x02, 2, true},    {9, 0x08, 4, true},    {9, 0xFF, 21, false},
      {11, 0x01, 21, true},  {1, 0x04, 7, true},    {1, 0x01, 9, true},
      {1, 0x20, 11, true},   {2, 0xFF, 8, true},    {1, 0x01, 7, false},
  };
  for (const auto& c : cases) {
    CFeatureVector features;
    features.SetByte(c.byte, c.value);
    CResolvedWordHandle word;
    word.AppendReading(
        MakeEntryInfoHandle("falar", kPosVerb, kFalar, features, CAttributeSet(), "", "", ""));
    EXPECT_EQ(module_->HasFeature(word, kPosVerb, c.key), c.has)
        << "byte " << int(c.byte) << " key " << int(c.key);
  }
  CFeatureVector imperative;
  // This is the bit that did not answer key 3 in the table, yet it is enough to make
  // HasMarkedFeature true.
  imperative.SetByte(9, 0x04);
  CResolvedWordHandle word;
  word.AppendReading(
      MakeEntryInfoHandle("falar", kPosVerb, kFalar, imperative, CAttributeSet(), "", "", ""));
  EXPECT_TRUE(module_->HasMarkedFeature(word));
}

}  // namespace portuguese_module_test
