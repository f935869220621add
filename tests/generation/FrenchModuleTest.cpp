// The French module: verb groups built from hand-made nodes over the
// installation's French tables (auxiliary choice and agreement, modal
// verbs, clitic order and elision, negation), ordinals, the mute-h mark
// and the agreeing word forms.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RomanceFixtures.h"
#include "base/strings/RefString.h"
#include "generation/FrenchModule.h"
#include "generation/RomanceModule.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/FeatureSpec.h"
#include "model/tree/WordNode.h"
#include "model/tree/TextNodes.h"
#include "support/RefStringText.h"

namespace french_module_test {

using romance_fixtures::CRomanceModuleTest;

// The class number goes into the node beside the lemma and picks its endings, so every lemma used
// with it in the tests has to be a regular -er verb.
constexpr uint8_t kFirstGroup = 1;  // parler, aimer, donner
constexpr uint8_t kPartir = 22;
constexpr uint8_t kAller = 35;
constexpr uint8_t kVoir = 38;
// Lexical flags are passed apart from the attributes, as the last argument of Verb and AddWord.
// This one goes with "partir" and leads to "sont" in place of "ont".
constexpr uint32_t kSecondAux = 0x400;
constexpr uint32_t kVerbAspiratedH = 0x200;
// The aspirated h has one bit for verbs and another for nouns, so the flag must be chosen by the
// part of speech of the word that it is set on.
constexpr uint32_t kNounAspiratedH = 0x4000000;

using SAttributeList = std::vector<std::pair<int32_t, int32_t>>;

// The nodes of a test hang in one tree, root_, and refer to each other by number. A pronoun or
// subject must therefore be added before the verb that names it.
class FrenchModuleTest : public CRomanceModuleTest {
 protected:
  void SetUp() override {
    CRomanceModuleTest::SetUp();
    MakeModule(kLanguageFrench, MakeFrenchModule);
  }

  // The pronoun has no text of its own: "me", "le" or "lui" has to be worked out from person,
  // case, number and gender. Person 0 counts as third person.
  CObjectRef Pronoun(int32_t person, int32_t caseCode, int32_t number = 0, int32_t gender = 0) {
    return AddWord("", kPosPersonalPronoun, 0,
                   {{kSlotPerson, person}, {kSlotCase, caseCode}, {kSlotNumber, number},
                    {kSlotGender, gender}});
  }
  // The attributes are written one by one after the node is in the tree, so they are in place
  // before Group inflects it.
  CObjectRef Verb(const char* lemma, uint8_t inflectionClass, const SAttributeList& attributes,
                  uint32_t lexical = 0) {
    const CObjectRef verb = AddWord(lemma, kPosVerb, inflectionClass, {}, lexical);
    for (const auto& [attribute, value] : attributes) {
      module_nodes::WriteNumber(verb, attribute, value);
    }
    return verb;
  }
  // Returns the node's number and not the node, ready to be stored as VerbSubject.
  int32_t Subject(int32_t person, int32_t number = 0, int32_t gender = 0) {
    return NumberOf(Pronoun(person, kValueCaseNominative, number, gender));
  }
};

TEST_F(FrenchModuleTest, BuildsTheVerbGroupsOfEachConstruction) {
  // "can" in the future and "going to" give a plain "parleront" without a modal verb, while
  // "should" in the perfect gives "auraient" and "dû parler". The auxiliary follows the first verb
  // of the group: "aller" alone takes "sont", but behind "devoir" it is "ont" and "dû aller". A
  // backquote marks a mute h, so "`habitent" has it and "hurlent", flagged as aspirated, does not.
  const struct {
    const char* name;
    const char* lemma;
    uint8_t inflectionClass;
    uint32_t lexical;
    SAttributeList attributes;
    // The bar divides the auxiliary part from the verb, and a group without auxiliary starts with
    // a blank. Accented letters are single bytes. A literal is split after \xE9 where an e
    // follows, because e is a hex digit and would be read as part of the escape.
    const char* expected;
  } cases[] = {
      {"first person present", "parler", kFirstGroup, 0, {}, " | parle"},
      {"perfect with avoir does not agree with the subject", "parler", kFirstGroup, 0,
       {{kSlotPerfect, kValueTrue}}, "ont | parl\xE9"},
      {"perfect with \xEAtre agrees", "partir", kPartir, kSecondAux,
       {{kSlotPerfect, kValueTrue}}, "sont | parties"},
      {"aller takes \xEAtre", "aller", kAller, kSecondAux, {{kSlotPerfect, kValueTrue}},
       "sont | all\xE9" "es"},
      {"a verb of motion takes \xEAtre unmarked", "aller", kAller, 0,
       {{kSlotPerfect, kValueTrue}}, "sont | all\xE9" "es"},
      {"a modal before a verb of motion takes avoir", "aller", kAller, 0,
       {{kSlotPerfect, kValueTrue}, {kSlotModal, kValueModalMust}}, "ont | d\xFB aller"},
      {"true passive in the perfect", "aimer", kFirstGroup, 0,
       {{kSlotPerfect, kValueTrue}, {kSlotVoice, kValueTruePassiveVoice}},
       "ont | \xE9t\xE9 aim\xE9" "es"},
      {"can in the future has no modal verb", "parler", kFirstGroup, 0,
       {{kSlotModal, kValueModalCan}, {kSlotTense, kValueTnsFuture}}, " | parleront"},
      {"should in the perfect", "parler", kFirstGroup, 0,
       {{kSlotModal, kValueModalShould}, {kSlotPerfect, kValueTrue}},
       "auraient | d\xFB parler"},
      {"want keeps the verb", "parler", kFirstGroup, 0, {{kSlotModal, kValueModalWollen}},
       "veulent | parler"},
      {"going to is the future", "parler", kFirstGroup, 0, {{kSlotModal, kValueModalGoingTo}},
       " | parleront"},
      {"mute h", "habiter", kFirstGroup, 0, {}, " | `habitent"},
      {"aspirated h", "hurler", kFirstGroup, kVerbAspiratedH, {}, " | hurlent"},
  };
  for (const auto& c : cases) {
    const CObjectRef verb = Verb(c.lemma, c.inflectionClass, c.attributes, c.lexical);
    // Every case but the first has a feminine plural subject.
    if (c.expected != cases[0].expected) {
      // A feminine plural subject makes agreement visible: "parties" with "sont", but an unchanged
      // "parlé" with "ont".
      module_nodes::WriteNumber(verb, kSlotVerbSubject,
                                Subject(0, kValueNumPlural, kValueGenFeminine));
    } else {
      module_nodes::WriteNumber(verb, kSlotVerbSubject, Subject(kValueFirstPerson));
    }
    EXPECT_EQ(Group(verb), c.expected) << c.name;
    EXPECT_EQ(module_nodes::ReadNumber(verb, kSlotMorphologyDone), kValueTrue);
  }
}

TEST_F(FrenchModuleTest, AnObjectWrittenWithASlashIsTheFormAndTheParticipleAgreesWithIt) {
  const CObjectRef object = Pronoun(0, kValueCaseAccusative, kValueNumPlural, kValueGenFeminine);
  // The text replaces the clitic that person and case would give, and the slash stays in the
  // result for a later step to deal with.
  module_nodes::WriteText(object, kSlotTargetWord, "les/");
  const CObjectRef verb = Verb("donner", kFirstGroup,
                               {{kSlotPerfect, kValueTrue},
                                {kSlotVerbSubject, Subject(kValueFirstPerson)},
                                {kSlotDOPron, NumberOf(object)}});
  // The subject is first person singular, so the ending of "données" can only come from the
  // feminine plural object in front of the verb.
  EXPECT_EQ(Group(verb), "les/ ai | donn\xE9" "es");
}

TEST_F(FrenchModuleTest, CliticsTakeTheFrenchOrder) {
  const CObjectRef him = Pronoun(0, kValueCaseDative);
  const CObjectRef me = Pronoun(kValueFirstPerson, kValueCaseDative);
  const CObjectRef it = Pronoun(0, kValueCaseAccusative);
  // Both verbs list the indirect object first, so the order in the results is the module's own
  // work. With two third persons the direct object leads, "le lui"; with a first person the
  // indirect one does, "me le".
  const CObjectRef third = Verb("donner", kFirstGroup,
                                {{kSlotIDOPron, NumberOf(him)},
                                 {kSlotDOPron, NumberOf(it)}});
  EXPECT_EQ(Group(third), " | le lui donne");
  const CObjectRef first = Verb("donner", kFirstGroup,
                                {{kSlotIDOPron, NumberOf(me)},
                                 {kSlotDOPron, NumberOf(it)}});
  EXPECT_EQ(Group(first), " | me le donne");

  const CObjectRef modal = Verb("aimer", kFirstGroup,
                                {{kSlotModal, kValueModalCan}, {kSlotDOPron, NumberOf(it)}});
  // With a modal the clitic belongs to the infinitive and goes into the second part, where "le
  // aimer" becomes "l'aimer".
  EXPECT_EQ(Group(modal), "peut | l'aimer");
  const CObjectRef perfect = Verb("voir", kVoir,
                                  {{kSlotPerfect, kValueTrue}, {kSlotDOPron, NumberOf(it)}});
  // In the perfect the clitic stands before the auxiliary instead, so the elision happens in the
  // first part: "le a" becomes "l'a".
  EXPECT_EQ(Group(perfect), "l'a | vu");
}

TEST_F(FrenchModuleTest, AnAffirmativeImperativeTakesHyphenatedClitics) {
  const CObjectRef me = Pronoun(kValueFirstPerson, kValueCaseDative);
  const CObjectRef it = Pronoun(0, kValueCaseAccusative);
  const CObjectRef verb = Verb("donner", kFirstGroup,
                               {{kSlotMood, kValueMoodImperative},
                                {kSlotVerbSubject, Subject(kValueSecondPerson)},
                                {kSlotIDOPron, NumberOf(me)},
                                {kSlotDOPron, NumberOf(it)}});
  // Behind the verb the direct object comes first and "me" turns into "moi". The order is the
  // reverse of "me le donne" in the test above.
  EXPECT_EQ(Group(verb), " | donne-le-moi");
  // The change to "moi" is made by rewriting the pronoun's case in the tree. It outlasts the call,
  // so the dative has to be put back before the same pronoun can serve a second verb.
  EXPECT_EQ(module_nodes::ReadNumber(me, kSlotCase), kValueCaseObjOfPrep);

  // Negative, the clitics go back in front.
  module_nodes::WriteNumber(me, kSlotCase, kValueCaseDative);
  const CObjectRef negative = Verb("donner", kFirstGroup,
                                   {{kSlotMood, kValueMoodImperative},
                                    {kSlotNegative, kValueTrue},
                                    {kSlotVerbSubject, Subject(kValueSecondPerson)},
                                    {kSlotIDOPron, NumberOf(me)},
                                    {kSlotDOPron, NumberOf(it)}});
  // The second word of the negation is a text attribute of its own; the Negative flag by itself
  // does not say which word it is.
  module_nodes::WriteText(negative, kSlotNegationForm, "pas");
  // "ne" goes before the clitics and "pas" behind the verb, with "me" before "le" again and no
  // hyphens.
  EXPECT_EQ(Group(negative), " | ne me le donne pas");
}

TEST_F(FrenchModuleTest, NegationElidesBeforeAVowel) {
  const CObjectRef it = Pronoun(0, kValueCaseAccusative);
  const CObjectRef verb = Verb("aimer", kFirstGroup, {{kSlotNegative, kValueTrue},
                                                      {kSlotDOPron, NumberOf(it)}});
  module_nodes::WriteText(verb, kSlotNegationForm, "pas");
  // "ne" keeps its e because the next word is "le", which elides in its place: the vowel of "aime"
  // affects the nearest word alone.
  EXPECT_EQ(Group(verb), " | ne l'aime pas");

  const CObjectRef bare = Verb("aimer", kFirstGroup, {{kSlotNegative, kValueTrue}});
  module_nodes::WriteText(bare, kSlotNegationForm, "0");
  // "0" as the negation word means none, so "ne" stands alone, directly before the vowel, and is
  // shortened.
  EXPECT_EQ(Group(bare), " | n'aime");
}

TEST_F(FrenchModuleTest, AReflexiveVerbTakesTheSubjectsClitic) {
  const int32_t we = Subject(kValueFirstPerson, kValueNumPlural);
  // No pronoun node is given for the clitic. The flag makes the module form it from the subject:
  // first person plural gives "nous".
  const CObjectRef verb = Verb("laver", kFirstGroup,
                               {{kSlotVerbSubject, we}, {kSlotVerbReflexive, kValueTrue},
                                {kSlotPerfect, kValueTrue}});
  EXPECT_EQ(Group(verb), "nous sommes | lav\xE9s");
  // The subject's case is rewritten to reflexive in the tree, as the subject's node serves as the
  // source of the clitic.
  EXPECT_EQ(module_nodes::ReadNumber(root_.GetTopNode(static_cast<uint32_t>(we)), kSlotCase),
            kValueCaseReflexive);

  // A subject number that names no node: the verb is its own subject.
  const CObjectRef lost = Verb("laver", kFirstGroup,
                               {{kSlotVerbSubject, 77}, {kSlotDOPron, 78},
                                {kSlotVerbReflexive, kValueTrue}});
  // Neither 77 nor 78 is a node. The missing object adds no clitic, and the missing subject falls
  // back to the third person singular, hence "se lave".
  EXPECT_EQ(Group(lost), " | se lave");
  // The case that would go to the subject is written to the verb itself, which stands in for it.
  EXPECT_EQ(module_nodes::ReadNumber(lost, kSlotCase), kValueCaseReflexive);
}

TEST_F(FrenchModuleTest, AReflexiveCliticFromTheSourceTakesEtreAndTheParticipleAgrees) {
  const int32_t she = Subject(0, 0, kValueGenFeminine);
  const CObjectRef herself = Pronoun(0, kValueCaseReflexive, 0, kValueGenFeminine);
  // The reflexive flag is not set here. The reflexive case of the pronoun in the indirect object
  // slot has to be enough to choose "est" over "a".
  const CObjectRef verb = Verb("lever", kFirstGroup,
                               {{kSlotVerbSubject, she}, {kSlotIDOPron, NumberOf(herself)},
                                {kSlotPerfect, kValueTrue}, {kSlotNegative, kValueTrue}});
  module_nodes::WriteText(verb, kSlotNegationForm, "pas");
  // The negation closes around the auxiliary, so "pas" comes before the participle. "se" elides
  // before "est", and "levée" takes the subject's feminine.
  EXPECT_EQ(Group(verb), "ne s'est pas | lev\xE9" "e");
}

TEST_F(FrenchModuleTest, ElidesEachPatternOnceAtAWordStart) {
  // A match needs a whole word and a vowel behind the blank: "elle aime" holds "le aime" but not
  // at a word start. In "le le aime" the first "le" precedes a consonant, so the second is cut. In
  // "la amie la amie" the pattern is used up after the first hit. Capitals and accented vowels
  // count as vowels too.
  const std::pair<const char*, const char*> cases[] = {
      {"le aime", "l'aime"},         {"ne en", "n'en"},
      {"le Aime", "l'Aime"},         {"le \xE9t\xE9", "l'\xE9t\xE9"},
      {"se il", "s'il"},             {"je le aime", "je l'aime"},
      {"ne le aime pas", "ne l'aime pas"},
      {"elle aime", "elle aime"},    {"le le aime", "le l'aime"},
      {"la amie la amie", "l'amie la amie"},
      {"", ""},                      {"le", "le"},
  };
  for (const auto& [text, expected] : cases) {
    // The function changes its argument in place, so it works on a copy and the row's text is
    // still there for the failure message.
    std::string elided = text;
    ElideFrenchClitics(elided);
    EXPECT_EQ(elided, expected) << text;
  }
}

TEST_F(FrenchModuleTest, OrdinalsTakeErOnlyForTheFirst) {
  // The whole number decides, unlike in English: 21 and 101 end in 1 but take a plain "e". Gender
  // shows in the first ordinal alone, "1er" against "1ère".
  const struct {
    const char* number;
    bool feminine;
    const char* expected;
  } cases[] = {
      {"1", false, "1er"}, {"1", true, "1\xE8re"}, {"2", false, "2e"}, {"21", false, "21e"},
      {"21", true, "21e"}, {"11", false, "11e"},  {"101", false, "101e"},
  };
  for (const auto& c : cases) {
    const CObjectRef agreement =
        AddWord("", kPosNoun, 0, {{kSlotGender, c.feminine ? kValueGenFeminine : 0}});
    // A number node is not made by AddWord, so it has to be put into the tree by hand before
    // InflectWord is called on it.
    const CObjectRef number = MakeNumberNode(CRefString(c.number), kLanguageFrench);
    module_nodes::WriteNumber(number, kSlotSynthOrdinal, 1);
    root_.AddTopNode(number);
    module_nodes::WriteNumber(number, kSlotAgreeWith, NumberOf(agreement));
    InflectWord(number);
    EXPECT_EQ(Attr(number, kSlotTargetWord), c.expected) << c.number;
  }
  // The ordinal attribute is left unset, so the module passes the number over and does not mark it
  // done.
  const CObjectRef cardinal = MakeNumberNode(CRefString("21"), kLanguageFrench);
  InflectWord(cardinal);
  EXPECT_EQ(module_nodes::ReadNumber(cardinal, kSlotMorphologyDone), 0);
}

TEST_F(FrenchModuleTest, WordsAgreeAndMuteHIsMarked) {
  // The mute h gets its backquote in nouns and adjectives, but "Hugo", with a capital, goes
  // without one though no flag is set. A verb inflected as a word gives the participle, "parlées".
  // "je" in the genitive becomes "mien"; with a tense code in place of a case it stays "je".
  const struct {
    const char* lemma;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint32_t lexical;
    SAttributeList agreement;
    const char* expected;
  } cases[] = {
      {"homme", kPosNoun, 1, 0, {{kSlotNumber, kValueNumPlural}}, "`hommes"},
      {"h\xE9ros", kPosNoun, 4, kNounAspiratedH, {}, "h\xE9ros"},
      {"haricot", kPosNoun, 1, kNounAspiratedH, {{kSlotNumber, kValueNumPlural}}, "haricots"},
      {"heureux", kPosAdjective, 4, 0, {{kSlotGender, kValueGenFeminine}}, "`heureuse"},
      {"Hugo", kPosNoun, 4, 0, {}, "Hugo"},
      {"le", kPosArticle, 1, 0, {{kSlotGender, kValueGenFeminine}}, "la"},
      {"je", kPosPersonalPronoun, 1, 0, {{kSlotCase, kValueCaseGenitive}}, "mien"},
      {"je", kPosPersonalPronoun, 1, 0, {{kSlotCase, kValueTnsFuture}}, "je"},
      {"parler", kPosVerb, kFirstGroup, 0,
       {{kSlotGender, kValueGenFeminine}, {kSlotNumber, kValueNumPlural}}, "parl\xE9" "es"},
  };
  for (const auto& c : cases) {
    // Gender, number and case are set on a node of their own and reach the word through AgreeWith,
    // so the word's node holds none of them.
    const CObjectRef agreement = AddWord("", kPosNoun, 0);
    for (const auto& [attribute, value] : c.agreement) {
      module_nodes::WriteNumber(agreement, attribute, value);
    }
    const CObjectRef word = AddWord(c.lemma, c.partOfSpeech, c.inflectionClass,
                                    {{kSlotAgreeWith, NumberOf(agreement)}}, c.lexical);
    InflectWord(word);
    EXPECT_EQ(Attr(word, kSlotTargetWord), c.expected) << c.lemma;
  }
}

TEST_F(FrenchModuleTest, WordsAgreeWithTheGenderOfANounWithoutOne) {
  // None of the nouns carries a gender, so it must be found from the word itself. The rows include
  // pairs that end alike and still differ: "page" is feminine and "fromage" masculine, "liberté"
  // feminine and "musée" masculine.
  const struct {
    const char* noun;
    const char* article;
  } cases[] = {
      {"maison", "la"}, {"libert\xE9", "la"}, {"page", "la"},    {"nation", "la"},
      {"livre", "le"},  {"syst\xE8me", "le"}, {"mus\xE9" "e", "le"}, {"fromage", "le"},
  };
  for (const auto& c : cases) {
    const CObjectRef noun = AddWord(c.noun, kPosNoun, 1);
    const CObjectRef article =
        AddWord("le", kPosArticle, 1, {{kSlotAgreeWith, NumberOf(noun)}});
    // The noun is not inflected first; the article has to get the gender from a noun as it was
    // added.
    InflectWord(article);
    EXPECT_EQ(Attr(article, kSlotTargetWord), c.article) << c.noun;
  }
}

TEST_F(FrenchModuleTest, TrailingWordsAreKeptOrDroppedAndHyphensCut) {
  const CObjectRef word = AddWord("pomme*", kPosNoun, 1);
  module_nodes::WriteText(word, kSlotTrailingWords, "de terre");
  InflectWord(word);
  // The star marks the head and is removed, and the trailing words are joined on behind a blank.
  EXPECT_EQ(Attr(word, kSlotTargetWord), "pomme de terre");

  const CObjectRef hyphenated = AddWord("arc-en-ciel", kPosNoun, 1);
  InflectWord(hyphenated);
  EXPECT_EQ(Attr(hyphenated, kSlotTargetWord), "arc-en-ciel");

  // With Modal2 the preceding words are the reading's own text's business.
  const CObjectRef modal2 = AddWord("pomme", kPosNoun, 1, {{kSlotModal2, 1}});
  module_nodes::WriteText(modal2, kSlotPrecedingWords, "une");
  InflectWord(modal2);
  // "une" is left out here, while the English module, given the same mark, joins the preceding
  // words to its text.
  EXPECT_EQ(Attr(modal2, kSlotTargetWord), "pomme");
}

TEST_F(FrenchModuleTest, HyphenatedTranslationsAreCutAtTheHyphens) {
  // The plain pointer stays in use after the reference has taken the analyser, to read the count
  // at the end.
  auto* words = new romance_fixtures::CListAnalyser(kLanguageFrench);
  words->Add("arc", {{kPosNoun, 1, "arc"}});
  words->Add("grand", {{kPosAdjective, 1, "grand"}});
  CWordAnalyserRef analyser(words);
  const CObjectRef agreement =
      AddWord("", kPosNoun, 0, {{kSlotNumber, kValueNumPlural}, {kSlotGender, kValueGenFeminine}});
  const CObjectRef rainbow = AddWord("arc*-en-ciel", kPosNoun, 1,
                                     {{kSlotAgreeWith, NumberOf(agreement)}});
  InflectWordWith(rainbow, analyser);
  // The starred part takes the plural, and "en" and "ciel" stay. The feminine on the agreement
  // node has no effect on the noun "arc".
  EXPECT_EQ(Attr(rainbow, kSlotTargetWord), "arcs-en-ciel");

  // Blanks and hyphens together: the hyphen cuts, the blank stays inside
  // a part.
  const CObjectRef mother = AddWord("grand*-m\xE8re de lait", kPosAdjective, 1,
                                    {{kSlotAgreeWith, NumberOf(agreement)}});
  InflectWordWith(mother, analyser);
  EXPECT_EQ(Attr(mother, kSlotTargetWord), "grandes-m\xE8re de lait");
  // One lookup for the starred part of each text, two in all. The other parts are copied without
  // asking.
  EXPECT_EQ(words->analysed, 2);
}

// The source reading's "SelectPofs" names the part of speech of each head
// word in turn; a head word past the list takes the reading's own.
TEST_F(FrenchModuleTest, TheSourceReadingChoosesEachHeadWordsPartOfSpeech) {
  auto* words = new romance_fixtures::CListAnalyser(kLanguageFrench);
  // The same form has two readings with different lemmas, so the words in the result show which
  // part of speech was chosen for each.
  words->Add("x", {{kPosNoun, 1, "arc"}, {kPosAdjective, 1, "grand"}});
  CWordAnalyserRef analyser(words);
  CTransInfoHandle source;
  source.TextRef() = CRefString("x");
  source.EntryTextRef() = CRefString("x");
  source.CategoryRef() = kPosNoun;
  // The list holds a single entry, the number of the adjective. The temporary string lives until
  // the end of the statement, long enough to be read here.
  source.FeatureSpecsRef() =
      CFeatureSpecSet(CRefString(("+SelectPofs=" + std::to_string(kPosAdjective)).c_str()));
  // The target starts as a copy and keeps the noun category, but its features are cleared, so the
  // list can be found on the source side alone.
  CTransInfoHandle target = source;
  target.FeatureSpecsRef() = CFeatureSpecSet();
  target.TextRef() = CRefString("x* x*");
  target.EntryTextRef() = CRefString("x* x*");
  target.MarkRef() = 1;
  CTransWord word;
  word.AddAlternative(CPairRef(source, target));
  const CObjectRef node = MakeWordNode(word);
  InflectWordWith(node, analyser);
  // The first head takes the adjective from the list, "grand". The list is then used up, so the
  // second falls back to the reading's noun, "arc".
  EXPECT_EQ(Attr(node, kSlotTargetWord), "grand arc");
}

TEST_F(FrenchModuleTest, StripsOnlyALeadingSe) {
  const std::pair<const char*, const char*> cases[] = {
      {"se laver", "laver"}, {"s'appeler", "s'appeler"}, {"se", "se"}, {"laver", "laver"},
  };
  for (const auto& [headword, expected] : cases) {
    CRefString text(headword);
    // The expected answer is derived from the row: true just where the text changes. "se" alone
    // has no verb behind it and "s'appeler" is an elided form, so both must come back as they
    // were, with false.
    EXPECT_EQ(module_->StripReflexive(text), std::string(headword) != expected) << headword;
    EXPECT_EQ(Text(text), expected);
  }
}

}  // namespace french_module_test
