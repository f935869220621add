// The Italian module: verb groups built from hand-made nodes over the
// installation's Italian tables, the clitic clusters, the pronoun rows,
// the agreeing word forms and the reflexive headwords.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RomanceFixtures.h"
#include "base/strings/RefString.h"
#include "generation/GenerationModules.h"
#include "generation/ItalianModule.h"
#include "generation/RomanceModule.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"
#include "support/RefStringText.h"

namespace italian_module_test {

using romance_fixtures::CRomanceModuleTest;

// Inflection class numbers, passed to AddWord beside the part of speech. A number means something
// only together with that part of speech: 21 is kDire for a verb and kUovo for a noun, so the two
// must not be swapped or merged.
constexpr uint8_t kParlare = 1;   // also amare, comprare, arrivare, lavare
constexpr uint8_t kDormire = 3;
constexpr uint8_t kLeggere = 8;
constexpr uint8_t kDare = 17;
constexpr uint8_t kVedere = 19;
constexpr uint8_t kDire = 21;
constexpr uint8_t kFare = 73;
constexpr uint8_t kRagazzo = 13;  // a noun of both genders
constexpr uint8_t kUovo = 21;     // masculine, its plural in -a feminine
// Lexical bits for the last argument of AddWord. kSecondAux makes the perfect take essere ("sono
// arrivato"); kReflexiveVerb adds the reflexive clitic ("mi lavo") and also leads to essere in the
// perfect.
constexpr uint32_t kSecondAux = 0x400;
constexpr uint32_t kReflexiveVerb = 0x80;

using SPairs = std::vector<std::pair<int32_t, int32_t>>;

// Nodes refer to one another by number: a verb's subject, object pronouns and agreement node are
// stored as the NumberOf a node, which the root resolves with GetTopNode. A test therefore creates
// the helper node first or sets the slot afterwards, then calls Group or InflectWord and reads the
// result.
class ItalianModuleTest : public CRomanceModuleTest {
 protected:
  void SetUp() override {
    CRomanceModuleTest::SetUp();
    MakeModule(kLanguageItalian, MakeItalianModule);
  }

  // The lemma is empty because the module picks the pronoun's text from these attributes. Person 0
  // stands for the third person, number 0 for the singular, and gender 0 reads as masculine:
  // Pronoun(0, kValueCaseAccusative) comes out as "lo".
  CObjectRef Pronoun(int32_t person, int32_t caseCode, int32_t number = 0, int32_t gender = 0) {
    return AddWord("", kPosPersonalPronoun, 0,
                   {{kSlotPerson, person}, {kSlotCase, caseCode}, {kSlotNumber, number},
                    {kSlotGender, gender}});
  }
  // Returns the node's number, ready for kSlotVerbSubject, and adds a new node on each call. Use
  // Pronoun instead where the test must look at the subject node afterwards.
  int32_t Subject(int32_t person, int32_t number = 0, int32_t gender = 0) {
    return NumberOf(Pronoun(person, kValueCaseNominative, number, gender));
  }
  int32_t DirectLo() { return NumberOf(Pronoun(0, kValueCaseAccusative)); }

  // Handles numeric slots only. The negation word and the preceding words are text and go through
  // module_nodes::WriteText.
  static void Set(const CObjectRef& node, const SPairs& pairs) {
    for (const auto& [attribute, value] : pairs) module_nodes::WriteNumber(node, attribute, value);
  }

  // A word node whose target reading names the feature specifications.
  CObjectRef AddWordWithFeatures(const char* lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                                 const char* features) {
    // AddWord takes no feature specifications, so the reading is built by hand here. MarkRef
    // receives the inflection class, and the same reading fills both halves of the pair.
    CTransInfoHandle reading;
    reading.TextRef() = CRefString(lemma);
    reading.EntryTextRef() = CRefString(lemma);
    reading.CategoryRef() = partOfSpeech;
    reading.MarkRef() = inflectionClass;
    reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString(features));
    CTransWord word;
    word.AddAlternative(CPairRef(reading, reading));
    const CObjectRef node = MakeWordNode(word);
    // The node has to be in root_, since the agreement slots name it by number and the number is
    // looked up there.
    root_.AddTopNode(node);
    return node;
  }

  // The cast is unchecked and relies on SetUp having filled module_ through MakeItalianModule. A
  // fixture that made another module here would get undefined behaviour, not a failed test.
  CItalianModule& Italian() { return *static_cast<CItalianModule*>(module_); }
};

TEST_F(ItalianModuleTest, IsTheMakersSurfaceFormModuleOfItalian) {
  // The maker hands over ownership, so the test deletes the module itself. The assertion on the
  // next line stops the test before a null pointer is dereferenced.
  CLanguageModule* made = MakeGenerationModule(nullptr, &provider_, kLanguageItalian);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<CItalianModule*>(made), nullptr);
  EXPECT_TRUE(made->GeneratesSurfaceForms());
  delete made;

  // From here on the fixture's own module is asked, not the one deleted above.
  EXPECT_FALSE(module_->IsEnglish());
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosNoun, 1)), "Forms");
  // Nouns have a single form label, and an index past it gives an empty text instead of failing.
  // Verb labels are model verbs, so label 1 is "parlare", the same class as kParlare.
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosNoun, 2)), "");
  EXPECT_EQ(::Text(module_->GetFormLabel(kPosVerb, 1)), "parlare");
  EXPECT_EQ(::Text(module_->GetFormColumnLabel(kPosVerb, 1, 2)), "");
  EXPECT_EQ(::Text(CItalianModule::GetModalLemma(kValueModalWollen)), "volere");
  EXPECT_EQ(CItalianModule::GetModalClass(kValueModalCould), 119);
  // A modal value with no Italian verb gives an empty lemma. The verb group relies on this: the
  // modal's place stays an empty word and the main verb is still built.
  EXPECT_EQ(::Text(CItalianModule::GetModalLemma(kValueModalTo)), "");
  EXPECT_EQ(CItalianModule::GetModalClass(kValueModalGoingTo), 255);
}

TEST_F(ItalianModuleTest, ReflexiveHeadwordsBecomeTheirInfinitives) {
  // The ending -si is cut and the infinitive's ending restored: "lavarsi" leaves "lavar" and gets
  // "e", while stems in -por and -dur get "re", as in "comporsi" to "comporre" and "ridursi" to
  // "ridurre". "bersi" shows that a short stem is still accepted, and "rsi" that an ending with no
  // stem before it is not.
  const struct {
    const char* headword;
    bool stripped;
    const char* result;
  } cases[] = {
      {"lavarsi", true, "lavare"},     {"mettersi", true, "mettere"},
      {"vestirsi", true, "vestire"},   {"bersi", true, "bere"},
      {"porsi", true, "porre"},        {"comporsi", true, "comporre"},
      {"tradursi", true, "tradurre"},  {"ridursi", true, "ridurre"},
      {"rsi", false, "rsi"},           {"lavare", false, "lavare"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // StripReflexive rewrites its argument in place, so each case needs its own copy. When it
    // returns false the text must come back unchanged, which the second check covers.
    CRefString text(c.headword);
    EXPECT_EQ(module_->StripReflexive(text), c.stripped) << c.headword;
    EXPECT_EQ(::Text(text), c.result);
  }
}

TEST_F(ItalianModuleTest, CliticsJoinTheEndOfTheVerb) {
  const struct {
    // Text in Windows-1252, so "d\xE0" is "dà". The short imperatives lose their apostrophe or
    // accent and double the clitic's first consonant: "da'" with "mi" is "dammi". The g of "gli"
    // is not doubled ("dagli"), and neither is a clitic after a longer verb ("parlaci").
    const char* verb;
    // The indirect or reflexive clitic changes its vowel when a direct one follows: "ti" and "la"
    // give "tela", "si" and "lo" give "selo". "gli" and "le" become "glie", and the polite "Le"
    // keeps its capital, as in "darGlielo". With no direct clitic it stays as it is.
    const char* indirect;
    const char* direct;
    // True for infinitives, which lose their final "e", or "re" after another r: "vedere" gives
    // "vederlo", "tradurre" gives "tradurlo". False for imperatives, whose last vowel must stay.
    // With no clitic to attach the flag has no effect, so "trarre" stays whole.
    bool drop;
    const char* expected;
  } cases[] = {
      {"vedere", "", "lo", true, "vederlo"},
      {"mandare", "ti", "la", true, "mandartela"},
      {"tradurre", "", "lo", true, "tradurlo"},
      {"lavare", "si", "lo", true, "lavarselo"},
      {"lavare", "si", "", true, "lavarsi"},
      {"porre", "gli", "", true, "porgli"},
      {"trarre", "", "", true, "trarre"},
      {"dare", "Le", "lo", true, "darGlielo"},
      {"dare", "le", "ne", true, "dargliene"},
      {"parla", "ci", "", false, "parlaci"},
      {"da'", "mi", "", false, "dammi"},
      {"da'", "gli", "", false, "dagli"},
      {"d\xE0", "mi", "", false, "dammi"},
      {"di", "mi", "lo", false, "dimmelo"},
      {"fa", "", "lo", false, "fallo"},
      {"sta", "ci", "", false, "stacci"},
      {"va", "", "ne", false, "vanne"},
      {"fa'", "glie", "lo", false, "faglielo"},
      // Nothing attached: nothing is dropped or doubled.
      {"parlare", "", "", true, "parlare"},
      {"da'", "", "", false, "da'"},
      // An empty verb (an empty lemma or modal word) takes the clitics alone.
      {"", "", "lo", true, "lo"},
      {"", "mi", "", false, "mi"},
      {"'", "mi", "", false, "mi"},
  };
  for (const auto& c : cases) {
    // The verb and clitics are added to the failure text because the result alone would not tell
    // which row went wrong.
    EXPECT_EQ(::Text(AttachItalianClitics(c.verb, c.indirect, c.direct, c.drop)), c.expected)
        << c.verb << " + " << c.indirect << c.direct;
  }
}

// In the expected texts the bar comes after the first word of a group, as in "sto | leggendolo". A
// group of one word has nothing before the bar, and a closing "loro" does not count as a second
// word, hence " | parla loro". A pair such as "me lo" counts as one word.
TEST_F(ItalianModuleTest, BuildsTheVerbGroupsOfEachConstruction) {
  // The object pronouns a case needs, named by the clitics they should yield. The table holds
  // these names instead of node numbers because the nodes are made anew for each case in the loop.
  enum EObjects { kNone, kLo, kLa, kGli, kMi, kGliLo, kMiLo, kLoroLo, kLoro };
  const struct {
    const char* name;
    const char* lemma;
    uint8_t inflectionClass;
    // Slots left out read as their defaults, so an empty list is a plain present indicative, as in
    // " | parlo".
    SPairs attributes;
    // The subject's person, singular and without gender. 0 is the third person, as in "lo | ha
    // dato loro".
    int32_t person;
    EObjects objects;
    // The rows fix where a clitic goes. It stands before a finite verb and before the polite
    // imperative ("gli | parli"), but joins an infinitive, a gerund or a familiar imperative. With
    // a modal in a simple tense it joins the infinitive ("può | vederlo"); with a modal in the
    // perfect it moves to the front and the infinitive keeps its vowel ("lo | avrebbe dovuto
    // parlare").
    const char* expected;
    // Last and with a default, so that rows about ordinary verbs can leave it out.
    uint32_t lexical = 0;
  } cases[] = {
      {"present", "parlare", kParlare, {}, kValueFirstPerson, kNone, " | parlo"},
      {"avere perfect agreeing with the object", "comprare", kParlare,
       {{kSlotPerfect, kValueTrue}}, kValueFirstPerson, kLa, "la | ho comprata"},
      {"true passive perfect", "amare", kParlare,
       {{kSlotPerfect, kValueTrue}, {kSlotVoice, kValueTruePassiveVoice}}, 0, kNone,
       "\xE8 | stato amato"},
      {"stare with the gerund takes the clitic", "leggere", kLeggere,
       {{kSlotProgressive, kValueTrue}}, kValueFirstPerson, kLo, "sto | leggendolo"},
      {"can in the future has no modal verb", "parlare", kParlare,
       {{kSlotModal, kValueModalCan}, {kSlotTense, kValueTnsFuture}}, 0, kNone,
       " | parler\xE0"},
      {"can in the future keeps its clitic in front", "parlare", kParlare,
       {{kSlotModal, kValueModalCan}, {kSlotTense, kValueTnsFuture}}, 0, kLo,
       "lo | parler\xE0"},
      {"will is the future", "dormire", kDormire, {{kSlotModal, kValueModalWill}}, 0, kNone,
       " | dormir\xE0"},
      {"used to is the imperfect", "dormire", kDormire, {{kSlotModal, kValueModalUsedTo}}, 0,
       kNone, " | dormiva"},
      {"should in the perfect", "parlare", kParlare,
       {{kSlotModal, kValueModalShould}, {kSlotPerfect, kValueTrue}}, 0, kLo,
       "lo | avrebbe dovuto parlare"},
      {"a modal's infinitive drops its vowel", "vedere", kVedere,
       {{kSlotModal, kValueModalCan}}, 0, kLo, "pu\xF2 | vederlo"},
      {"want keeps the verb", "dormire", kDormire, {{kSlotModal, kValueModalWollen}},
       kValueFirstPerson, kNone, "voglio | dormire"},
      {"glielo before a finite verb", "dire", kDire, {}, 0, kGliLo, "glielo | dice"},
      {"glielo on an infinitive", "dire", kDire, {{kSlotTense, kValueTnsInfinitive}}, 0, kGliLo,
       " | dirglielo"},
      {"me lo as one word", "dire", kDire, {}, 0, kMiLo, "me lo | dice"},
      {"da' with mi doubles the m", "dare", kDare, {{kSlotMood, kValueMoodImperative}},
       kValueSecondPerson, kMi, " | dammi"},
      {"da' with gli doubles nothing", "dare", kDare, {{kSlotMood, kValueMoodImperative}},
       kValueSecondPerson, kGli, " | dagli"},
      {"di' with me lo", "dire", kDire, {{kSlotMood, kValueMoodImperative}},
       kValueSecondPerson, kMiLo, " | dimmelo"},
      {"fa' with lo", "fare", kFare, {{kSlotMood, kValueMoodImperative}}, kValueSecondPerson,
       kLo, " | fallo"},
      {"the polite imperative keeps its clitic in front", "parlare", kParlare,
       {{kSlotMood, kValueMoodImperative}}, 0, kGli, "gli | parli"},
      {"the negative imperative is the infinitive", "parlare", kParlare,
       {{kSlotMood, kValueMoodImperative}, {kSlotNegative, kValueTrue}}, kValueSecondPerson,
       kNone, "non | parlare"},
      {"loro after the group", "parlare", kParlare, {}, 0, kLoro, " | parla loro"},
      {"loro after the group, the direct object in front", "dare", kDare,
       {{kSlotPerfect, kValueTrue}}, 0, kLoroLo, "lo | ha dato loro"},
      {"non then si", "parlare", kParlare,
       {{kSlotNegative, kValueTrue}, {kSlotVoice, kValuePassiveVoice}}, 0, kNone,
       "non | si parla"},
      {"the infinitive auxiliary takes the clitic", "parlare", kParlare,
       {{kSlotTense, kValueTnsInfinitive}, {kSlotPerfect, kValueTrue}}, 0, kGli,
       "avergli | parlato"},
      {"the gerund takes the clitic", "dire", kDire, {{kSlotTense, kValueTnsGerund}}, 0, kLo,
       " | dicendolo"},
      {"the imperfect subjunctive", "essere", 70,
       {{kSlotTense, kValueTnsImperfect}, {kSlotMood, kValueMoodSubjunctive}}, 0, kNone,
       " | fosse"},
      {"a modal without an Italian verb leaves an empty word", "parlare", kParlare,
       {{kSlotModal, kValueModalTo}}, 0, kLo, " | parlarlo"},
      {"a modal in a progressive leaves the gerund whole", "leggere", kLeggere,
       {{kSlotModal, kValueModalMust}, {kSlotProgressive, kValueTrue}}, 0, kLo,
       "deve | stare leggendolo"},
      {"essere with a second-auxiliary verb", "arrivare", kParlare,
       {{kSlotPerfect, kValueTrue}}, kValueFirstPerson, kNone, "sono | arrivato", kSecondAux},
      {"essere with a verb of motion the dictionary leaves unmarked", "arrivare", kParlare,
       {{kSlotPerfect, kValueTrue}, {kSlotNegative, kValueTrue}}, kValueFirstPerson, kNone,
       "non | sono arrivato"},
      {"avere with any other verb", "parlare", kParlare,
       {{kSlotPerfect, kValueTrue}, {kSlotNegative, kValueTrue}}, kValueFirstPerson, kNone,
       "non | ho parlato"},
      {"a reflexive verb", "lavare", kParlare, {}, kValueFirstPerson, kNone, "mi | lavo",
       kReflexiveVerb},
      {"a reflexive infinitive after a modal", "lavare", kParlare,
       {{kSlotModal, kValueModalMust}}, 0, kLo, "deve | lavarselo", kReflexiveVerb},
      {"a reflexive verb in the perfect takes essere", "lavare", kParlare,
       {{kSlotPerfect, kValueTrue}}, kValueFirstPerson, kNone, "mi | sono lavato",
       kReflexiveVerb},
  };
  for (const auto& c : cases) {
    const CObjectRef verb = AddWord(c.lemma, kPosVerb, c.inflectionClass, {}, c.lexical);
    Set(verb, c.attributes);
    // A subject is given even to infinitives and gerunds, which do not show it. Being masculine
    // singular, it leaves participles in their base form, as in "sono | arrivato".
    Set(verb, {{kSlotVerbSubject, Subject(c.person)}});
    // Third person dative or accusative. Passing the plural to the dative gives "loro", a separate
    // word after the group, where the singular gives the clitic "gli".
    const auto third = [this](int32_t caseCode, int32_t number = 0) {
      return NumberOf(Pronoun(0, caseCode, number));
    };
    // Made for every case although only kMi and kMiLo link it to the verb. A pronoun node that no
    // slot names does not affect the group.
    const int32_t first = NumberOf(Pronoun(kValueFirstPerson, kValueCaseDative));
    switch (c.objects) {
      case kNone: break;
      case kLo: Set(verb, {{kSlotDOPron, DirectLo()}}); break;
      case kLa:
        // The feminine is needed for more than the clitic: with avere the participle agrees with
        // the object in front, so "la" also turns "comprato" into "comprata".
        Set(verb, {{kSlotDOPron,
                    NumberOf(Pronoun(0, kValueCaseAccusative, 0, kValueGenFeminine))}});
        break;
      case kGli: Set(verb, {{kSlotIDOPron, third(kValueCaseDative)}}); break;
      case kMi: Set(verb, {{kSlotIDOPron, first}}); break;
      case kGliLo:
        // The module joins the two slots into one word: "gli" and "lo" become "glielo", in front
        // of "dice" or attached in "dirglielo".
        Set(verb, {{kSlotIDOPron, third(kValueCaseDative)}, {kSlotDOPron, DirectLo()}});
        break;
      case kMiLo: Set(verb, {{kSlotIDOPron, first}, {kSlotDOPron, DirectLo()}}); break;
      case kLoroLo:
        // "loro" cannot merge with "lo", so the two part: the direct object stays in front and
        // "loro" closes the group, giving "lo | ha dato loro".
        Set(verb, {{kSlotIDOPron, third(kValueCaseDative, kValueNumPlural)},
                   {kSlotDOPron, DirectLo()}});
        break;
      case kLoro:
        Set(verb, {{kSlotIDOPron, third(kValueCaseDative, kValueNumPlural)}});
        break;
    }
    EXPECT_EQ(Group(verb), c.expected) << c.name;
    // Group sets this mark on the verb as it builds the words, so it has to be read after the call
    // above.
    EXPECT_EQ(module_nodes::ReadNumber(verb, kSlotMorphologyDone), kValueTrue) << c.name;
  }
}

TEST_F(ItalianModuleTest, TheParticipleAgreesWithTheSubjectOrTheObjectPronoun) {
  const CObjectRef arrive = AddWord("arrivare", kPosVerb, kParlare, {}, kSecondAux);
  // With essere the participle takes the subject's gender and number, here feminine plural:
  // "arrivate".
  Set(arrive, {{kSlotPerfect, kValueTrue},
               {kSlotVerbSubject, Subject(0, kValueNumPlural, kValueGenFeminine)}});
  EXPECT_EQ(Group(arrive), "sono | arrivate");

  const CObjectRef loved = AddWord("amare", kPosVerb, kParlare);
  Set(loved, {{kSlotPerfect, kValueTrue}, {kSlotVoice, kValueTruePassiveVoice},
              {kSlotVerbSubject, Subject(0, 0, kValueGenFeminine)}});
  // In the true passive both participles agree with the subject, "stata" as well as "amata".
  EXPECT_EQ(Group(loved), "\xE8 | stata amata");

  // An object pronoun "le" (feminine plural) agrees; "li" is masculine.
  const CObjectRef bought = AddWord("comprare", kPosVerb, kParlare);
  // With avere the subject has no say in the participle. The first person singular decides "ho",
  // and the feminine plural pronoun decides "comprate".
  Set(bought, {{kSlotPerfect, kValueTrue}, {kSlotVerbSubject, Subject(kValueFirstPerson)},
               {kSlotDOPron, NumberOf(Pronoun(0, kValueCaseAccusative, kValueNumPlural,
                                                    kValueGenFeminine))}});
  EXPECT_EQ(Group(bought), "le | ho comprate");
  const CObjectRef boughtThem = AddWord("comprare", kPosVerb, kParlare);
  // The same plural without a gender reads as masculine, which changes both the clitic and the
  // participle.
  Set(boughtThem, {{kSlotPerfect, kValueTrue}, {kSlotVerbSubject, Subject(kValueFirstPerson)},
                   {kSlotDOPron,
                    NumberOf(Pronoun(0, kValueCaseAccusative, kValueNumPlural))}});
  EXPECT_EQ(Group(boughtThem), "li | ho comprati");

  // A past participle on its own agrees with its agreement node.
  const CObjectRef agreement = AddWord("", kPosNoun, 0,
                                       {{kSlotGender, kValueGenFeminine},
                                        {kSlotNumber, kValueNumPlural}});
  // There is no auxiliary and no subject here, so agreement comes from the node named in
  // kSlotAgreeWith alone.
  const CObjectRef participle = AddWord("parlare", kPosVerb, kParlare,
                                        {{kSlotTense, kValueTnsPastParticiple},
                                         {kSlotAgreeWith, NumberOf(agreement)}});
  EXPECT_EQ(Group(participle), " | parlate");
}

TEST_F(ItalianModuleTest, SecondPersonsArePoliteUnlessFamiliar) {
  // A polite second person takes the third person forms with a capital letter: the accusative
  // singular is "La", and becomes "ti" only when the familiar mark is set. The number picks the
  // row and the case the column.
  const struct {
    int32_t caseCode;
    int32_t number;
    int32_t familiar;
    const char* expected;
  } cases[] = {
      {kValueCaseAccusative, 0, 0, "La"},
      {kValueCaseAccusative, 0, kValueTrue, "ti"},
      {kValueCaseDative, 0, 0, "Le"},
      {kValueCaseDative, kValueNumPlural, 0, "Loro"},
      {kValueCaseAccusative, kValueNumPlural, kValueTrue, "vi"},
      {kValueCaseObjOfPrep, kValueNumPlural, kValueTrue, "voi"},
      {kValueCaseNominative, 0, 0, "Lei"},
      // A case without a column of its own reads the subject form.
      {kValueCaseGenitive, 0, kValueTrue, "tu"},
  };
  for (const auto& c : cases) {
    const CObjectRef you = Pronoun(kValueSecondPerson, c.caseCode, c.number);
    // The familiar mark belongs to the pronoun node, not to the verb. Writing 0 is the same as
    // leaving the address polite.
    Set(you, {{kSlotAddressFamiliar, c.familiar}});
    EXPECT_EQ(::Text(Italian().GetItalianPronounForm(you)), c.expected);
  }
  // An empty node gives an empty text, so a caller may pass on the result of a failed node lookup.
  EXPECT_EQ(::Text(Italian().GetItalianPronounForm(CObjectRef())), "");

  const CObjectRef you = Pronoun(kValueSecondPerson, kValueCaseDative);
  const CObjectRef verb = AddWord("dare", kPosVerb, kDare,
                                  {{kSlotVerbSubject, Subject(kValueFirstPerson)},
                                   {kSlotIDOPron, NumberOf(you)},
                                   {kSlotDOPron, DirectLo()}});
  // The polite "Le" merges with "lo" like "gli" does, and the capital survives the merge:
  // "Glielo", not "glielo".
  EXPECT_EQ(Group(verb), "Glielo | do");

  // "le" (to her) joins the direct object the same way.
  const CObjectRef her = Pronoun(0, kValueCaseDative, 0, kValueGenFeminine);
  // No subject is set, and the verb falls back to the third person singular, "dice".
  const CObjectRef say = AddWord("dire", kPosVerb, kDire,
                                 {{kSlotIDOPron, NumberOf(her)},
                                  {kSlotDOPron, DirectLo()}});
  EXPECT_EQ(Group(say), "glielo | dice");
}

TEST_F(ItalianModuleTest, FeminineThirdPersonPluralObjectsAreLe) {
  // Only an explicit feminine gives "le". The last pair has gender 0 and must read like the
  // masculine, "li".
  for (const auto& [gender, expected] :
       std::vector<std::pair<int32_t, const char*>>{{kValueGenFeminine, "le | vede"},
                                                     {kValueGenMasculine, "li | vede"},
                                                     {0, "li | vede"}}) {
    const CObjectRef them = Pronoun(0, kValueCaseAccusative, kValueNumPlural, gender);
    const CObjectRef verb = AddWord("vedere", kPosVerb, kVedere,
                                    {{kSlotDOPron, NumberOf(them)}});
    EXPECT_EQ(Group(verb), expected);
  }
}

TEST_F(ItalianModuleTest, AReflexiveVerbMarksItsSubjectReflexive) {
  const CObjectRef we = Pronoun(kValueFirstPerson, kValueCaseNominative, kValueNumPlural);
  // Here the verb is reflexive through a slot on the node, not through the kReflexiveVerb bit. The
  // clitic's person and number come from the subject: first person plural gives "ci".
  const CObjectRef verb = AddWord("lavare", kPosVerb, kParlare,
                                  {{kSlotVerbSubject, NumberOf(we)},
                                   {kSlotVerbReflexive, kValueTrue}});
  EXPECT_EQ(Group(verb), "ci | laviamo");
  // Group changes the subject node: it went in as nominative and comes out with the reflexive
  // case. Code that reads the subject's case after the verb group is built must expect this.
  EXPECT_EQ(module_nodes::ReadNumber(we, kSlotCase), kValueCaseReflexive);
}

TEST_F(ItalianModuleTest, AReflexiveCliticFromTheSourceTakesEssereAndTheParticipleAgrees) {
  const CObjectRef she = Pronoun(0, kValueCaseNominative, 0, kValueGenFeminine);
  // The reflexive pronoun arrives in the indirect object slot, and the verb carries neither the
  // reflexive bit nor the reflexive slot. The pronoun's case alone must bring "si" and essere, and
  // with them the feminine "alzata".
  const CObjectRef herself = Pronoun(0, kValueCaseReflexive, 0, kValueGenFeminine);
  const CObjectRef verb = AddWord("alzare", kPosVerb, kParlare,
                                  {{kSlotVerbSubject, NumberOf(she)},
                                   {kSlotIDOPron, NumberOf(herself)},
                                   {kSlotPerfect, kValueTrue}});
  EXPECT_EQ(Group(verb), "si | \xE8 alzata");
}

TEST_F(ItalianModuleTest, NodeNumbersThatNameNoNodeReadAsEmptyNodes) {
  // The numbers are well above the count of nodes in this test, so each lookup finds nothing. The
  // verb must still be built, as third person singular and without object clitics.
  const CObjectRef verb = AddWord("lavare", kPosVerb, kParlare,
                                  {{kSlotVerbSubject, 99},
                                   {kSlotDOPron, 98},
                                   {kSlotIDOPron, 97},
                                   {kSlotAgreeWith, 96},
                                   {kSlotVerbReflexive, kValueTrue}});
  // Without a subject the verb is its own, and takes the reflexive case.
  EXPECT_EQ(Group(verb), "si | lava");
  EXPECT_EQ(module_nodes::ReadNumber(verb, kSlotCase), kValueCaseReflexive);
  // Looking a number up must not create the node: all four are still empty after Group has run.
  for (const uint32_t number : {96u, 97u, 98u, 99u}) EXPECT_TRUE(root_.GetTopNode(number).IsEmpty());

  const CObjectRef participle = AddWord("parlare", kPosVerb, kParlare,
                                        {{kSlotTense, kValueTnsPastParticiple},
                                         {kSlotAgreeWith, 95}});
  // An agreement number that names no node leaves the participle masculine singular.
  EXPECT_EQ(Group(participle), " | parlato");
}

TEST_F(ItalianModuleTest, TheNegationWordFollowsTheFiniteVerb) {
  // The negation word goes right after the finite verb: behind the auxiliary and before the
  // participle in "ho mai parlato", at the end in "parlo più". Clitics stay before the verb and
  // after "non".
  const struct {
    const char* name;
    SPairs attributes;
    const char* negation;
    bool withObject;
    const char* expected;
  } cases[] = {
      {"perfect", {{kSlotPerfect, kValueTrue}}, "mai", false, "non | ho mai parlato"},
      {"one word", {}, "pi\xF9", false, "non | parlo pi\xF9"},
      {"with a clitic in front", {{kSlotPerfect, kValueTrue}}, "mai", true,
       "non | lo ho mai parlato"},
      {"with si", {{kSlotVoice, kValuePassiveVoice}}, "mai", false, "non | si parla mai"},
      {"0 adds nothing", {}, "0", false, "non | parlo"},
      {"empty adds nothing", {}, "", false, "non | parlo"},
  };
  for (const auto& c : cases) {
    const CObjectRef verb = AddWord("parlare", kPosVerb, kParlare,
                                    {{kSlotNegative, kValueTrue},
                                     {kSlotVerbSubject, Subject(kValueFirstPerson)}});
    // The subject is in the first person, but the passive "si" row still expects "parla": that
    // construction puts the verb in the third person itself.
    Set(verb, c.attributes);
    // The slot holds text. Both an empty text and "0" mean that there is no negation word, so "0"
    // must not be printed.
    module_nodes::WriteText(verb, kSlotNegationForm, c.negation);
    if (c.withObject) Set(verb, {{kSlotDOPron, DirectLo()}});
    EXPECT_EQ(Group(verb), c.expected) << c.name;
  }
  // Without "non" the negation word is not used.
  const CObjectRef plain = AddWord("parlare", kPosVerb, kParlare,
                                   {{kSlotVerbSubject, Subject(kValueFirstPerson)}});
  // kSlotNegative is not set here, so "mai" has to be ignored and not placed on its own after the
  // verb.
  module_nodes::WriteText(plain, kSlotNegationForm, "mai");
  EXPECT_EQ(Group(plain), " | parlo");
}

TEST_F(ItalianModuleTest, TheLongestGroupKeepsEveryWord) {
  // Progressive, true passive, a modal, the perfect, "non" and the
  // negation word: eight words, the whole list.
  const CObjectRef verb = AddWord("leggere", kPosVerb, kLeggere,
                                  {{kSlotProgressive, kValueTrue},
                                   {kSlotVoice, kValueTruePassiveVoice},
                                   {kSlotModal, kValueModalMust},
                                   {kSlotPerfect, kValueTrue},
                                   {kSlotNegative, kValueTrue}});
  Set(verb, {{kSlotDOPron, DirectLo()}});
  module_nodes::WriteText(verb, kSlotNegationForm, "mai");
  // The preceding words go directly before the main verb, behind the auxiliaries.
  module_nodes::WriteText(verb, kSlotPrecedingWords, "ancora");
  // In order: "non", the finite "è", the negation word, the modal's participle "dovuto", the
  // passive "essere stato", the preceding word, and the gerund with its clitic. A list with room
  // for fewer than eight words would lose the end of the group.
  EXPECT_EQ(Group(verb), "non | \xE8 mai dovuto essere stato ancora leggendolo");

  // The longest group without the progressive: the passive "si", a modal
  // in the perfect, the object in front and "loro" after.
  const CObjectRef passive = AddWord("dare", kPosVerb, kDare,
                                     {{kSlotVoice, kValuePassiveVoice},
                                      {kSlotModal, kValueModalMust},
                                      {kSlotPerfect, kValueTrue},
                                      {kSlotNegative, kValueTrue}});
  Set(passive, {{kSlotDOPron, DirectLo()},
                {kSlotIDOPron, NumberOf(Pronoun(0, kValueCaseDative, kValueNumPlural))}});
  module_nodes::WriteText(passive, kSlotNegationForm, "mai");
  // Again eight words, counting "loro". Without a gerund the clitic "lo" stands in front, after
  // "si", and "dare" keeps its vowel.
  EXPECT_EQ(Group(passive), "non | si lo ha mai dovuto dare loro");
}

TEST_F(ItalianModuleTest, WordsTakeTheFormTheirAgreementNodeAsks) {
  const struct {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    // These attributes go on the agreement node, not on the word. For articles, pronouns and verbs
    // the case can select the form too: "il" with the fifth form is "lo", and "io" with the
    // genitive is "mio".
    SPairs agreement;
    const char* expected;
  } cases[] = {
      {"ragazzo", kPosNoun, kRagazzo, {{kSlotNumber, kValueNumPlural}}, "ragazzi"},
      {"ragazzo", kPosNoun, kRagazzo,
       {{kSlotNumber, kValueNumPlural}, {kSlotGender, kValueGenFeminine}}, "ragazze"},
      {"ragazzo", kPosNoun, kRagazzo, {{kSlotGender, kValueGenFeminine}}, "ragazza"},
      {"rosso", kPosAdjective, 1,
       {{kSlotNumber, kValueNumPlural}, {kSlotGender, kValueGenFeminine}}, "rosse"},
      {"parlare", kPosVerb, kParlare,
       {{kSlotNumber, kValueNumPlural}, {kSlotGender, kValueGenFeminine}}, "parlate"},
      {"parlare", kPosVerb, kParlare, {{kSlotCase, kValueCaseFifthForm}}, "parlare"},
      {"il", kPosArticle, 1, {{kSlotGender, kValueGenFeminine}}, "la"},
      {"il", kPosArticle, 1, {{kSlotCase, kValueCaseFifthForm}}, "lo"},
      {"il", kPosArticle, 1, {{kSlotNumber, kValueNumPlural}}, "i"},
      {"io", kPosPersonalPronoun, 1, {{kSlotCase, kValueCaseGenitive}}, "mio"},
      {"io", kPosPersonalPronoun, 1, {{kSlotCase, kValueCaseAccusative}}, "mi"},
      {"io", kPosPersonalPronoun, 1, {{kSlotCase, kValueCaseObjOfPrep}}, "me"},
      {"lui", kPosPersonalPronoun, 3, {{kSlotCase, kValueCaseDative}}, "gli"},
      {"lui", kPosPersonalPronoun, 3, {{kSlotCase, kValueCaseReflexive}}, "si"},
      {"lui", kPosPersonalPronoun, 3, {{kSlotCase, kValueGenFeminine}}, "lui"},
      {"casa", kPosAdverb, 2, {{kSlotNumber, kValueNumPlural}}, "casa"},
  };
  for (const auto& c : cases) {
    const CObjectRef agreement = AddWord("", kPosNoun, 0);
    Set(agreement, c.agreement);
    const CObjectRef word = AddWord(c.lemma, c.partOfSpeech, c.inflectionClass,
                                    {{kSlotAgreeWith, NumberOf(agreement)}});
    InflectWord(word);
    EXPECT_EQ(Attr(word, kSlotTargetWord), c.expected) << c.lemma;
    // The mark is set even when the text does not change, as for "casa" given as an adverb, which
    // ignores the plural it is asked for.
    EXPECT_EQ(module_nodes::ReadNumber(word, kSlotMorphologyDone), kValueTrue);
  }
}

TEST_F(ItalianModuleTest, WordsAgreeWithTheGenderOfANounWithoutOne) {
  // The nouns share inflection class 1 and have no gender slot and no features, so the gender has
  // to come from the noun's own text. "porta", "stazione" and "città" come out feminine, while
  // "problema" shows that a final -a alone is not enough.
  const struct {
    const char* noun;
    const char* lemma;
    uint8_t partOfSpeech;
    const char* expected;
  } cases[] = {
      {"porta", "il", kPosArticle, "la"},     {"stazione", "rosso", kPosAdjective, "rossa"},
      {"citt\xE0", "il", kPosArticle, "la"},  {"libro", "rosso", kPosAdjective, "rosso"},
      {"problema", "il", kPosArticle, "il"},
  };
  for (const auto& c : cases) {
    const CObjectRef noun = AddWord(c.noun, kPosNoun, 1);
    const CObjectRef word =
        AddWord(c.lemma, c.partOfSpeech, 1, {{kSlotAgreeWith, NumberOf(noun)}});
    // Only the article or adjective is inflected; the noun serves as the agreement node and needs
    // no call of its own first.
    InflectWord(word);
    EXPECT_EQ(Attr(word, kSlotTargetWord), c.expected) << c.noun;
  }
}

TEST_F(ItalianModuleTest, ANounWithoutAgreementGenderGoesByItsNamedFeatures) {
  // These features belong to the word being inflected. "+Feminine=1" counts like "+Feminine", and
  // a word marked with both genders takes the masculine, as one marked with none does.
  const struct {
    const char* features;
    bool plural;
    const char* expected;
  } cases[] = {
      {"", false, "ragazzo"},
      {"+Feminine", false, "ragazza"},
      {"+Feminine", true, "ragazze"},
      {"+Feminine=1", true, "ragazze"},
      {"+Masculine+Feminine", false, "ragazzo"},
      {"+Masculine", true, "ragazzi"},
  };
  for (const auto& c : cases) {
    // The node asks for a number only. A gender here would win over the word's features, as the
    // last check in this test shows.
    const CObjectRef agreement =
        AddWord("", kPosNoun, 0, {{kSlotNumber, c.plural ? kValueNumPlural : 0}});
    const CObjectRef word = AddWordWithFeatures("ragazzo", kPosNoun, kRagazzo, c.features);
    Set(word, {{kSlotAgreeWith, NumberOf(agreement)}});
    InflectWord(word);
    EXPECT_EQ(Attr(word, kSlotTargetWord), c.expected) << c.features;
  }
  // A gender on the agreement node decides over the features.
  const CObjectRef masculine = AddWord("", kPosNoun, 0, {{kSlotGender, kValueGenMasculine}});
  const CObjectRef word = AddWordWithFeatures("ragazzo", kPosNoun, kRagazzo, "+Feminine");
  Set(word, {{kSlotAgreeWith, NumberOf(masculine)}});
  InflectWord(word);
  EXPECT_EQ(Attr(word, kSlotTargetWord), "ragazzo");
}

// The node's gender is often the source noun's ("la mesa"); the target
// noun's reading marks the gender it has in the target language.
TEST_F(ItalianModuleTest, WordsAgreeWithTheTargetNounsOwnGenderBeforeTheNodes) {
  // Here the features are on the noun agreed with, and they win over its gender slot: "tavolo"
  // marked +Masculine on a feminine node still takes "il". The slot decides only when the reading
  // names no gender or names both.
  const struct {
    const char* noun;
    const char* features;  // of the noun's target reading
    int32_t nodeGender;
    const char* lemma;
    uint8_t partOfSpeech;
    const char* expected;
  } cases[] = {
      {"tavolo", "+Masculine", kValueGenFeminine, "il", kPosArticle, "il"},
      {"tavolo", "+Masculine", kValueGenFeminine, "rosso", kPosAdjective, "rosso"},
      {"tavola", "+Feminine", kValueGenMasculine, "il", kPosArticle, "la"},
      {"tavola", "+Feminine", kValueGenMasculine, "rosso", kPosAdjective, "rossa"},
      // No gender of its own, or both: the node's decides.
      {"tavolo", "", kValueGenFeminine, "il", kPosArticle, "la"},
      {"cantante", "+Masculine+Feminine", kValueGenFeminine, "il", kPosArticle, "la"},
      {"cantante", "+Masculine+Feminine", kValueGenMasculine, "il", kPosArticle, "il"},
  };
  for (const auto& c : cases) {
    const CObjectRef noun = AddWordWithFeatures(c.noun, kPosNoun, 1, c.features);
    // In the first four rows this contradicts the reading on purpose; with equal genders the test
    // could not tell which source was used.
    Set(noun, {{kSlotGender, c.nodeGender}});
    const CObjectRef word =
        AddWord(c.lemma, c.partOfSpeech, 1, {{kSlotAgreeWith, NumberOf(noun)}});
    InflectWord(word);
    EXPECT_EQ(Attr(word, kSlotTargetWord), c.expected) << c.noun << " " << c.features;
  }
}

TEST_F(ItalianModuleTest, ANounWhosePluralEndsInAIsFeminineInThePlural) {
  // "uovo" has the plural "uova", so its article and adjective switch gender with the number: "il"
  // and "rotto" in the singular, "le" and "rotte" in the plural. Class 1 nouns such as "libro"
  // keep the masculine in both.
  const struct {
    const char* noun;
    uint8_t nounClass;
    int32_t number;
    const char* lemma;
    uint8_t partOfSpeech;
    const char* expected;
  } cases[] = {
      {"uovo", kUovo, kValueNumPlural, "il", kPosArticle, "le"},
      {"uovo", kUovo, kValueNumPlural, "rotto", kPosAdjective, "rotte"},
      {"uovo", kUovo, kValueNumSingular, "il", kPosArticle, "il"},
      {"uovo", kUovo, kValueNumSingular, "rotto", kPosAdjective, "rotto"},
      {"braccio", kUovo, kValueNumPlural, "mio", kPosAdjective, "mie"},
      // A masculine plural in -i stays masculine.
      {"libro", 1, kValueNumPlural, "il", kPosArticle, "i"},
      {"libro", 1, kValueNumPlural, "rotto", kPosAdjective, "rotti"},
  };
  for (const auto& c : cases) {
    const CObjectRef noun = AddWordWithFeatures(c.noun, kPosNoun, c.nounClass, "+Masculine");
    // Reading and slot both say masculine, so a feminine result can come only from the plural in
    // -a, which has to override the two of them.
    Set(noun, {{kSlotGender, kValueGenMasculine}, {kSlotNumber, c.number}});
    const CObjectRef word =
        AddWord(c.lemma, c.partOfSpeech, 1, {{kSlotAgreeWith, NumberOf(noun)}});
    InflectWord(word);
    EXPECT_EQ(Attr(word, kSlotTargetWord), c.expected) << c.noun << " " << c.lemma;
  }
  // A participle that agrees with the plural noun is feminine too.
  const CObjectRef eggs = AddWordWithFeatures("uovo", kPosNoun, kUovo, "+Masculine");
  Set(eggs, {{kSlotGender, kValueGenMasculine}, {kSlotNumber, kValueNumPlural}});
  // The verb group must apply the same plural rule as InflectWord, since the participle gets its
  // agreement from this noun through kSlotAgreeWith.
  const CObjectRef bought = AddWord("comprare", kPosVerb, kParlare,
                                    {{kSlotTense, kValueTnsPastParticiple},
                                     {kSlotAgreeWith, NumberOf(eggs)}});
  EXPECT_EQ(Group(bought), " | comprate");
}

TEST_F(ItalianModuleTest, OnlyTheMarkedHeadWordIsAnalysedAndInflected) {
  auto* words = new romance_fixtures::CListAnalyser(kLanguageItalian);
  // The verb reading comes first on purpose. The module has to pick the one that matches the
  // node's part of speech; taking the first would inflect "casa" as a form of "casare".
  words->Add("casa", {{kPosVerb, kParlare, "casare"}, {kPosNoun, 2, "casa"}});
  CWordAnalyserRef analyser(words);
  const CObjectRef agreement = AddWord("", kPosNoun, 0, {{kSlotNumber, kValueNumPlural}});
  // The '*' marks "casa" as the head. It is removed from the result, and "di campagna" is kept as
  // written.
  const CObjectRef word = AddWord("casa* di campagna", kPosNoun, 2,
                                  {{kSlotAgreeWith, NumberOf(agreement)}});
  InflectWordWith(word, analyser);
  EXPECT_EQ(Attr(word, kSlotTargetWord), "case di campagna");
  // Counts the words sent to the analyser: one, so "di" and "campagna" were not looked up.
  EXPECT_EQ(words->analysed, 1);

  // A '*' in the preceding words makes the entry's last word a head word.
  const CObjectRef preceded = AddWord("casa", kPosNoun, 2, {{kSlotAgreeWith, NumberOf(agreement)}});
  module_nodes::WriteText(preceded, kSlotPrecedingWords, "bella*");
  // The analyser's list can still grow through the raw pointer while the reference to it is in
  // use. The reading leads "bella" back to "bello", from which the plural without gender gives
  // "belli".
  words->Add("bella", {{kPosAdjective, 1, "bello"}});
  InflectWordWith(preceded, analyser);
  EXPECT_EQ(Attr(preceded, kSlotTargetWord), "belli case");
  // The preceding words have moved into the target word, so their slot is cleared; otherwise they
  // would be there twice.
  EXPECT_EQ(Attr(preceded, kSlotPrecedingWords), "");
}

TEST_F(ItalianModuleTest, SingleWordsDropTheirMarkAndNumbersAreLeft) {
  // There is no agreement node, so the noun keeps its singular.
  const CObjectRef word = AddWord("casa", kPosNoun, 2, {{kSlotModal2, 1}});
  InflectWord(word);
  EXPECT_EQ(Attr(word, kSlotTargetWord), "casa");

  const CObjectRef unknown = AddWord("blic", kPosNoun, 2);
  // A word that is not an ordinary Italian noun, and has nothing to agree with, comes out as it
  // went in.
  InflectWord(unknown);
  EXPECT_EQ(Attr(unknown, kSlotTargetWord), "blic");

  const CObjectRef number = MakeNumberNode(CRefString("21"), kLanguageItalian);
  InflectWord(number);
  // Neither InflectWord nor InflectVerb takes on a number node, and both leave the done mark at 0.
  EXPECT_EQ(module_nodes::ReadNumber(number, kSlotMorphologyDone), 0);
  InflectVerb(number);
  EXPECT_EQ(module_nodes::ReadNumber(number, kSlotMorphologyDone), 0);

  const CObjectRef noun = AddWord("casa", kPosNoun, 2);
  // InflectVerb passes over nodes that are not verbs. Leaving the mark at 0 matters, because a set
  // mark would claim that the noun had already been inflected.
  InflectVerb(noun);
  EXPECT_EQ(module_nodes::ReadNumber(noun, kSlotMorphologyDone), 0);
}

}  // namespace italian_module_test
