// The readings a word's left neighbours choose: after an article, a word
// read only as parts of speech no article introduces takes the noun that
// analysis held back; after an auxiliary, a noun that is also a participle
// is the participle, unless the participle agrees where nothing licenses
// it; after a subject pronoun, a particle is the verb that agrees with it;
// after a verb, a finite auxiliary is the adjective held back; a word read
// as noun and adjective is the adjective after an adverb, an auxiliary or a
// Romance noun, and before a noun after a Romance determiner; where only a
// noun fits, a Romance word read as noun and verb is the noun; before a
// singular participle, an auxiliary is no third plural; after an article
// or a pronoun, or before an adjective alone, a contracted token is the
// whole word it also spells; a particle is the held-back verb a sentence
// without another verb needs.
#include "analysis/sentence/NeighbourReadings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/elements/TransWord.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/WordNode.h"

namespace neighbour_readings_test {

// One alternative: its source part of speech, whether it is excluded, and
// for a verb whether it is a past participle and whether it is a form of
// an auxiliary.
struct SAlternative {
  // The tables fill this struct by position, so the order of its fields is part of every row: a
  // new field belongs at the end, with a default. A row such as {kNoun, true} sets the category
  // and excluded and leaves the rest at their defaults.
  uint8_t category;
  bool excluded = false;
  // Read for verbs alone: MakeSource gives a verb either the past participle's bit or the bit of
  // another form. On any other category this flag changes nothing.
  bool participle = false;
  bool auxiliary = false;
  // 0 leaves the person vector as the library made it. The tests pair a pronoun and a verb by
  // these bits: 0x1 with 0x1 shares a bit and agrees, 0x1 with 0x4 shares none and does not.
  uint8_t person = 0;    // the bits of the first byte of its person vector
  // Puts the nominative's bit into the form vector. It is meant for pronouns; on a verb the bit
  // would be mixed with the verb's own form bits.
  bool subject = false;  // a personal pronoun in its subject's form
  bool definite = false;  // a definite article
  // Shares one specification set with auxiliary and definite, and MakeSource assigns that set
  // whole for each flag. If a row set two of the three, the later assignment would replace the
  // earlier, so a row sets at most one.
  bool fromParticiple = false;  // an adjective made from a verb's participle
};

// The byte and bit of the English personal pronouns' nominative, as the
// grammar names it.
CFeatureVector NominativePronoun() {
  // Tries vectors with a single bit set, from byte 0 and bit 0 upwards, and returns the first one
  // the grammar calls nominative. Searching keeps the tests free of a fixed position, so they
  // follow the grammar's table if the bit moves.
  for (uint32_t byte = 0; byte < CFeatureVector::kFormBytes; ++byte) {
    for (uint32_t bit = 0; bit < 8; ++bit) {
      CFeatureVector forms;
      forms.OrMask(byte, static_cast<uint8_t>(1u << bit));
      if (forms.HasForm(kPosPersonalPronoun, kFormNominative, kLanguageEnglish)) return forms;
    }
  }
  // ADD_FAILURE marks the running test as failed but does not leave the function, so an empty
  // vector is still returned and the caller goes on with a pronoun that has no form.
  ADD_FAILURE() << "no nominative in the English pronoun forms";
  return CFeatureVector();
}
using Alternatives = std::vector<SAlternative>;

// English readings: byte 1, bit 2 of an English verb's forms is its past
// participle; the third singular of the present stands for any other form.
CTransInfoHandle MakeSource(const SAlternative& a) {
  // The same form vector goes into the dictionary entry and, further down, into the reading made
  // from it, so a rule that asks either of them finds the same forms.
  CFeatureVector forms = a.subject ? NominativePronoun() : CFeatureVector();
  // Every verb gets exactly one of the two bits, so a verb that is not flagged as a participle
  // counts as finite in all the tables. Other parts of speech keep the vector as it was.
  if (a.category == kPosVerb) a.participle ? forms.OrMask(1, 0x2) : forms.OrMask(3, 0x4);
  // Each alternative is spelled "w", so the alternatives of a word differ by grammar alone and no
  // rule can tell them apart by their text.
  CEntryInfoHandle entry = MakeEntryInfoHandle(CRefString("w"), a.category, 1, forms,
                                               CAttributeSet(), CRefString("w"), CRefString(),
                                               CRefString());
  // Each of these assignments replaces the whole specification set instead of adding to it. They
  // come before the reading is made from the entry, so that it is made from a finished entry.
  if (a.auxiliary) entry.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Auxiliary"));
  if (a.definite) entry.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Definite"));
  if (a.fromParticiple) {
    entry.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+FrenAdjFromPastPart+TPofS=Verb"));
  }
  CTransInfoHandle source = CTransInfoHandle::MadeFrom(entry, 1, kLanguageEnglish);
  source.FeaturesRef() = forms;
  // The person vector is written only when a row names a person. Rows that leave it at 0 test
  // rules for which agreement plays no part.
  if (a.person != 0) {
    CFeatureVector person;
    person.OrMask(0, a.person);
    source.PersonFeaturesRef() = person;
  }
  return source;
}

// Builds a word from a table row in two passes: first it adds all the alternatives, then it marks
// the excluded ones by index. An empty row gives a word without alternatives, which the tables use
// for "no neighbour there".
CTransWord MakeWord(const Alternatives& alternatives) {
  CTransWord word;
  for (const SAlternative& a : alternatives) {
    // The reading stands on both sides of the pair, source and target, since these tests look only
    // at the source side and need no translation.
    const CTransInfoHandle source = MakeSource(a);
    EXPECT_EQ(source.GetStatus(), 0);
    word.AddAlternative(CPairRef(source, source));
  }
  // A word without alternatives has no exclusion marks to set, so it is returned before its body
  // is asked for.
  if (alternatives.empty()) return word;
  // The marks live in the word's body, and MakeUnique gives a body that this word may write to
  // without touching another word that shares it.
  CTransWordBody* const body = word.MakeUnique();
  // EXPECT_NE reports a missing body but does not stop, and ASSERT_NE cannot be used in a function
  // that returns a value. The test for null below is what prevents the write through a null
  // pointer.
  EXPECT_NE(body, nullptr);
  if (body == nullptr) return word;
  for (uint32_t i = 0; i < alternatives.size(); ++i) {
    // Alternative i of the word is row entry i, so the order in which the first pass added them
    // must be kept. The mark is 1 for excluded and 0 for live.
    body->ExcludedRef().ItemAt(i) = alternatives[i].excluded ? 1 : 0;
  }
  return word;
}

// The live alternatives' parts of speech, in order.
std::vector<int> Live(const CTransWord& word) {
  // Duplicates are kept: two live nouns give {kNoun, kNoun}. The length of the result therefore
  // also shows how many readings survived, which several tables rely on to prove that only one of
  // two verbs came alive.
  std::vector<int> live;
  CObjectPath path;
  // Categories are read from the source side, the side on which the neighbour rules choose.
  path.side = kPathSideSource;
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (!word.IsExcluded(i)) live.push_back(word.GetAlternative(i).GetCategory(path));
  }
  return live;
}

constexpr uint8_t kNoun = kPosNoun;
constexpr uint8_t kVerb = kPosVerb;
constexpr uint8_t kArticle = kPosArticle;
constexpr uint8_t kPronoun = kPosPersonalPronoun;

// One row of the article test. The word under test has two neighbours on its left: previous stands
// directly before it, and before stands one further to the left. Either may be empty.
struct SCase {
  const char* name;
  Alternatives before;
  Alternatives previous;
  Alternatives word;
  // Both the answer expected from MayChooseNounAfterArticle and the sign that the choice is then
  // made. Where it is false, live must equal the readings the row began with.
  bool chosen;
  std::vector<int> live;  // the word's live parts of speech afterwards
};

// The noun is revived only if no live reading could itself follow an article. {kVerb, kVerb,
// held-back noun} ends as {kNoun}, while a live plain adjective or a possessive blocks the choice.
// An adjective made from a participle does not block it, as it counts with its verb. The article
// must be the neighbour's first reading, and a subject pronoun before an article that may be a
// pronoun turns it into an object pronoun.
TEST(NeighbourReadingsTest, AnArticleRevivesTheHeldBackNounOfAWordNoArticleIntroduces) {
  // clang-format off
  const SCase cases[] = {
      {"an auxiliary's form after an article is the noun",
       {}, {{kArticle}}, {{kVerb}, {kVerb}, {kNoun, true}}, true, {kNoun}},
      {"... after an article that may be a pronoun too",
       {{kPosPreposition}}, {{kArticle}, {kPronoun}}, {{kVerb}, {kNoun, true}}, true, {kNoun}},
      {"a conjunction and a preposition after an article",
       {}, {{kArticle}}, {{kPosConjunction}, {kPosPreposition}, {kVerb, true}, {kNoun, true}},
       true, {kNoun}},
      {"a possessive after an article stays what it is",
       {}, {{kArticle}}, {{kPosPossessiveAdjective}, {kNoun, true}}, false,
       {kPosPossessiveAdjective}},
      {"an auxiliary's participle and the adjective made from it after an article is the noun",
       {}, {{kArticle}},
       {{kVerb, false, true, true}, {kPosAdjective, false, false, false, 0, false, false, true},
        {kNoun, true}},
       true, {kNoun}},
      {"a word with a live adjective is left alone",
       {}, {{kArticle}}, {{kVerb}, {kPosAdjective}, {kNoun, true}}, false,
       {kVerb, kPosAdjective}},
      {"a word with nothing held back is left alone",
       {}, {{kArticle}}, {{kVerb}, {kVerb, true}}, false, {kVerb}},
      {"after a word read first as a pronoun the word stays a verb",
       {}, {{kPronoun}, {kArticle}}, {{kVerb}, {kNoun, true}}, false, {kVerb}},
      {"an article behind a subject pronoun is an object pronoun",
       {{kPronoun}}, {{kArticle}, {kPronoun}}, {{kVerb}, {kNoun, true}}, false, {kVerb}},
      {"no neighbour chooses nothing", {}, {}, {{kVerb}, {kNoun, true}}, false, {kVerb}},
  };
  // clang-format on
  for (const SCase& c : cases) {
    const CTransWord before = MakeWord(c.before);
    const CTransWord previous = MakeWord(c.previous);
    CTransWord word = MakeWord(c.word);
    // The question is asked of the unchanged word and the choice is made afterwards. The choice
    // itself receives no neighbours, so it depends on this answer having been obtained first.
    const bool may = MayChooseNounAfterArticle(before, previous, word);
    EXPECT_EQ(may, c.chosen) << c.name;
    // Rows with a negative answer skip the choice; the check of the live readings below then shows
    // that asking alone changed nothing.
    if (may) {
      EXPECT_TRUE(ChooseNounAfterArticle(word)) << c.name;
    }
    EXPECT_EQ(Live(word), c.live) << c.name;
    EXPECT_EQ(word.GetStatus(), 0) << c.name;
  }
}

TEST(NeighbourReadingsTest, ChoosingTheNounLeavesTheSharedWordAsItWas) {
  // The analyser's cache shares the word: a sentence's choice is its own.
  const CTransWord cached = MakeWord({{kVerb}, {kNoun, true}});
  // The copy shares its body with the cached word until one of them is changed, so the choice has
  // to detach the copy before it writes the exclusion marks.
  CTransWord word = cached;
  ASSERT_TRUE(MayChooseNounAfterArticle(CTransWord(), MakeWord({{kArticle}}), word));
  EXPECT_TRUE(ChooseNounAfterArticle(word));
  EXPECT_EQ(Live(word), (std::vector<int>{kNoun}));
  // If the choice wrote into the shared body, this would read {kNoun}, and every later sentence
  // that took the word from the cache would inherit this sentence's choice.
  EXPECT_EQ(Live(cached), (std::vector<int>{kVerb}));
}

// Both kinds of pronoun count, personal and plain, but only while live: {kArticle, kPronoun} is
// true, and the same pair with the pronoun excluded is false. A word without readings is false as
// well, so a missing neighbour needs no separate check.
TEST(NeighbourReadingsTest, AnArticleMayBeAPronounWhereItHasALivePronounReading) {
  struct SPronounCase {
    Alternatives previous;
    bool pronoun;
  };
  const SPronounCase cases[] = {
      {{{kArticle}}, false},
      {{{kArticle}, {kPronoun}}, true},
      {{{kArticle}, {kPosPronoun}}, true},
      {{{kArticle}, {kPronoun, true}}, false},
      {{}, false},
  };
  for (const SPronounCase& c : cases) {
    EXPECT_EQ(ArticleMayBePronoun(MakeWord(c.previous)), c.pronoun) << c.previous.size();
  }
}

// Two conditions must hold for the same alternative: it is live, and it is a verb form other than
// the participle. A live noun beside an excluded finite verb fails, and so does a live participle
// beside an excluded noun.
TEST(NeighbourReadingsTest, OnlyALiveFiniteVerbMayFollowAClitic) {
  const struct {
    const char* name;
    Alternatives word;
    bool finite;
  } cases[] = {
      {"a finite form", {{kNoun, true}, {kVerb}}, true},
      {"a participle alone", {{kNoun, true}, {kVerb, false, true}}, false},
      {"an excluded finite form", {{kNoun}, {kVerb, true}}, false},
      {"no verb", {{kNoun}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(MayBeFiniteVerb(MakeWord(c.word)), c.finite) << c.name;
}

// The fixture's forms are what the tests take them for.
TEST(NeighbourReadingsTest, TheFixturesParticipleIsOneAndItsOtherVerbIsNot) {
  // This is the same kind of question a grammar rule puts to a reading: is it a verb with the past
  // participle's form? Asking it here ties the bits set by MakeSource to the grammar; if they
  // drifted apart, the tables with participles would test something other than their names say.
  const CReadingOp pastParticiple(ReadingOpForm, kPosVerb, CTaggedValue(kFormPastPart));
  CObjectPath path;
  path.side = kPathSideSource;
  const CTransWord word = MakeWord({{kVerb, false, true}, {kVerb}});
  EXPECT_TRUE(word.GetAlternative(0).TestOp(path, pastParticiple));
  // The other half matters as much: were the second bit a participle too, every verb the tables
  // treat as finite would be one.
  EXPECT_FALSE(word.GetAlternative(1).TestOp(path, pastParticiple));
}

// The auxiliary must be live and the neighbour's first live reading; one that stands behind a noun
// does not count. The word needs both a live noun and a live participle. Then {noun, verb,
// participle} keeps a single verb, and {noun, adjective, participle} keeps the adjective and the
// participle, because an adjective can follow an auxiliary too.
TEST(NeighbourReadingsTest, AfterAnAuxiliaryAWordReadAsNounAndParticipleIsTheParticiple) {
  struct SParticipleCase {
    const char* name;
    Alternatives previous;
    Alternatives word;
    bool changed;
    std::vector<int> live;
  };
  // The two verbs differ in their third and fourth values: the first is a participle of an
  // ordinary verb, the second a finite form of an auxiliary.
  const SAlternative participle{kVerb, false, true};
  const SAlternative auxiliary{kVerb, false, false, true};
  // clang-format off
  const SParticipleCase cases[] = {
      {"the noun and the other verb go",
       {auxiliary}, {{kNoun}, {kVerb}, participle}, true, {kVerb}},
      {"an adjective stays beside the participle",
       {auxiliary, {kNoun}}, {{kNoun}, {kPosAdjective}, participle}, true,
       {kPosAdjective, kVerb}},
      {"a word without a noun is left to the rules",
       {auxiliary}, {{kVerb}, participle}, false, {kVerb, kVerb}},
      {"a word without a live participle keeps its noun",
       {auxiliary}, {{kNoun}, {kVerb, true, true}}, false, {kNoun}},
      {"after a verb that is no auxiliary",
       {{kVerb, false, false}}, {{kNoun}, participle}, false, {kNoun, kVerb}},
      {"after a word read first as a noun",
       {{kNoun}, auxiliary}, {{kNoun}, participle}, false, {kNoun, kVerb}},
      {"after an excluded auxiliary",
       {{kVerb, true, false, true}, {kNoun}}, {{kNoun}, participle}, false, {kNoun, kVerb}},
  };
  // clang-format on
  for (const SParticipleCase& c : cases) {
    CTransWord word = MakeWord(c.word);
    // The first argument is the word before the auxiliary. It is empty here, so nothing stands
    // there that could license an agreement; the Italian test further down fills it to try that
    // case.
    EXPECT_EQ(ChooseParticipleAfterAuxiliary(CTransWord(), MakeWord(c.previous), word), c.changed)
        << c.name;
    EXPECT_EQ(Live(word), c.live) << c.name;
  }
}

// The held-back verbs are compared with the pronoun by person. With the pronoun at 0x1, the verb
// at 0x4 stays excluded and the one at 0x1 comes alive, so five readings end as one kVerb; two
// would mean that both verbs had been revived. If no verb agrees, or a live noun is present, the
// word is left untouched.
TEST(NeighbourReadingsTest, AfterASubjectPronounAParticleIsTheVerbThatAgreesWithIt) {
  struct SSubjectCase {
    const char* name;
    Alternatives previous;
    Alternatives word;
    bool changed;
    std::vector<int> live;
  };
  // By position: category, not excluded, no participle, no auxiliary, first person, subject form.
  // A row below leaves out the last value to get the same pronoun in a form that cannot be a
  // subject.
  const SAlternative first{kPronoun, false, false, false, 0x1, true};
  // Both verbs start excluded, as the analysis holds them back, so a kVerb among the live readings
  // can only come from the choice.
  const SAlternative firstVerb{kVerb, true, false, false, 0x1};
  const SAlternative thirdVerb{kVerb, true, false, false, 0x4};
  // clang-format off
  const SSubjectCase cases[] = {
      {"the agreeing verb comes alive, the particles go",
       {first}, {{kPosAdverb}, {kPosConjunction}, thirdVerb, firstVerb, {kPosPreposition}}, true,
       {kVerb}},
      {"a verb of another person stays excluded",
       {first}, {{kPosAdverb}, thirdVerb}, false, {kPosAdverb}},
      {"a pronoun in another form is no subject",
       {{kPronoun, false, false, false, 0x1}}, {{kPosAdverb}, firstVerb}, false, {kPosAdverb}},
      {"a word with a live noun is left alone",
       {first}, {{kPosAdverb}, {kNoun}, firstVerb}, false, {kPosAdverb, kNoun}},
      {"after a word read first as another part of speech",
       {{kNoun}, first}, {{kPosAdverb}, firstVerb}, false, {kPosAdverb}},
      {"an excluded pronoun says nothing",
       {{kPronoun, true, false, false, 0x1, true}, {kNoun}}, {{kPosAdverb}, firstVerb}, false,
       {kPosAdverb}},
  };
  // clang-format on
  for (const SSubjectCase& c : cases) {
    CTransWord word = MakeWord(c.word);
    EXPECT_EQ(ChooseVerbAfterSubject(MakeWord(c.previous), word), c.changed) << c.name;
    EXPECT_EQ(Live(word), c.live) << c.name;
  }
}

// The only live reading must be a finite form of an auxiliary, and an adjective must be held back.
// {auxiliary, held-back noun, held-back adjective} then ends as {kPosAdjective}: the held-back
// noun stays excluded, whereas a live noun stops the choice. The word before may be any verb, but
// the verb must be its first reading.
TEST(NeighbourReadingsTest, AfterAVerbAFiniteAuxiliaryIsTheAdjectiveHeldBack) {
  struct SAdjectiveCase {
    const char* name;
    Alternatives previous;
    Alternatives word;
    bool changed;
    std::vector<int> live;
  };
  // Used both as the neighbour and as the word under test: a finite auxiliary that follows a verb
  // is exactly the reading this rule doubts.
  const SAlternative auxiliary{kVerb, false, false, true};
  const SAlternative heldAdjective{kPosAdjective, true};
  // clang-format off
  const SAdjectiveCase cases[] = {
      {"the adjective comes alive, the auxiliary goes",
       {auxiliary}, {auxiliary, {kNoun, true}, heldAdjective}, true, {kPosAdjective}},
      {"after any verb", {{kVerb}}, {auxiliary, heldAdjective}, true, {kPosAdjective}},
      {"a participle of an auxiliary stays",
       {auxiliary}, {{kVerb, false, true, true}, heldAdjective}, false, {kVerb}},
      {"a form of a verb that is no auxiliary stays",
       {auxiliary}, {{kVerb}, heldAdjective}, false, {kVerb}},
      {"a word with a live noun stays",
       {auxiliary}, {auxiliary, {kNoun}, heldAdjective}, false, {kVerb, kNoun}},
      {"a word with nothing held back stays", {auxiliary}, {auxiliary}, false, {kVerb}},
      {"after a word read first as a pronoun",
       {{kPronoun}, auxiliary}, {auxiliary, heldAdjective}, false, {kVerb}},
  };
  // clang-format on
  for (const SAdjectiveCase& c : cases) {
    CTransWord word = MakeWord(c.word);
    EXPECT_EQ(ChooseAdjectiveAfterVerb(MakeWord(c.previous), word), c.changed) << c.name;
    EXPECT_EQ(Live(word), c.live) << c.name;
  }
}

// The neighbour's first reading decides. An adverb or a finite auxiliary leaves no room for a
// noun, and a noun does so only in a Romance language, since in English noun plus noun makes a
// compound. A noun that may also be an adjective decides nothing, because it could itself modify
// the word. The word must have both a live noun and a live adjective, and all its nouns go.
TEST(NeighbourReadingsTest, AWordReadAsNounAndAdjectiveIsTheAdjectiveWhereNoNounFits) {
  struct SModifiedCase {
    const char* name;
    int32_t language;
    Alternatives previous;
    Alternatives word;
    bool changed;
    std::vector<int> live;
  };
  const SAlternative auxiliary{kVerb, false, false, true};
  const SAlternative adjective{kPosAdjective};
  // The language is handed to the rule as an argument, while MakeWord builds every reading as an
  // English one. A row's language therefore steers the rule alone and does not change the form
  // bits of the fixture.
  const int32_t spanish = kLanguageSpanish;
  const int32_t english = kLanguageEnglish;
  // clang-format off
  const SModifiedCase cases[] = {
      {"after an adverb (muy vieja)",
       english, {{kPosAdverb}}, {{kNoun}, {kNoun}, adjective}, true, {kPosAdjective}},
      {"after a finite auxiliary (es vieja)",
       spanish, {auxiliary}, {{kNoun}, adjective}, true, {kPosAdjective}},
      {"after a Romance noun (mujeres viejas)",
       spanish, {{kNoun}, {kVerb}}, {{kNoun}, adjective}, true, {kPosAdjective}},
      {"after a word read first as a verb, then as a noun",
       spanish, {{kVerb}, {kNoun}}, {{kNoun}, adjective}, false, {kNoun, kPosAdjective}},
      {"an English noun before another makes a compound",
       english, {{kNoun}}, {{kNoun}, adjective}, false, {kNoun, kPosAdjective}},
      {"after a word that may itself be the adjective",
       spanish, {{kNoun}, adjective}, {{kNoun}, adjective}, false, {kNoun, kPosAdjective}},
      {"after an article the noun stays (la vieja)",
       spanish, {{kArticle}}, {{kNoun}, adjective}, false, {kNoun, kPosAdjective}},
      {"after a participle of an auxiliary",
       spanish, {{kVerb, false, true, true}}, {{kNoun}, adjective}, false,
       {kNoun, kPosAdjective}},
      {"a word without a live adjective stays",
       spanish, {auxiliary}, {{kNoun}, {kPosAdjective, true}}, false, {kNoun}},
      {"a word without a live noun stays",
       spanish, {auxiliary}, {{kVerb}, adjective}, false, {kVerb, kPosAdjective}},
  };
  // clang-format on
  for (const SModifiedCase& c : cases) {
    CTransWord word = MakeWord(c.word);
    EXPECT_EQ(ChooseAdjectiveAfterModified(c.language, MakeWord(c.previous), word), c.changed)
        << c.name;
    EXPECT_EQ(Live(word), c.live) << c.name;
  }
}

// The neighbour must be read first as an article, a demonstrative or a possessive, and an article
// with a live pronoun reading is refused because it may be an object pronoun before a verb.
// Neither call receives the following word, so that a noun comes next is for the caller to
// establish.
TEST(NeighbourReadingsTest, AfterADeterminerANounAndAdjectiveBeforeANounIsTheAdjective) {
  struct SBeforeNounCase {
    const char* name;
    int32_t language;
    Alternatives previous;
    Alternatives word;
    bool may;
    std::vector<int> live;  // after the choice, where it may be made
  };
  const SAlternative adjective{kPosAdjective};
  const int32_t spanish = kLanguageSpanish;
  // clang-format off
  const SBeforeNounCase cases[] = {
      {"after an article (una vieja amiga)",
       spanish, {{kArticle}}, {{kNoun}, {kNoun}, adjective}, true, {kPosAdjective}},
      {"after a demonstrative",
       spanish, {{kPosDemonstrative}}, {{kNoun}, adjective}, true, {kPosAdjective}},
      {"after a possessive",
       spanish, {{kPosPossessiveAdjective}}, {{kNoun}, adjective, {kVerb}}, true,
       {kPosAdjective, kVerb}},
      {"an article that may be an object pronoun",
       spanish, {{kArticle}, {kPronoun}}, {{kNoun}, adjective}, false, {kNoun, kPosAdjective}},
      {"after a word read first as a noun",
       spanish, {{kNoun}, {kArticle}}, {{kNoun}, adjective}, false, {kNoun, kPosAdjective}},
      {"a word without a live adjective",
       spanish, {{kArticle}}, {{kNoun}, {kPosAdjective, true}}, false, {kNoun}},
      {"English puts no adjective first by this",
       kLanguageEnglish, {{kArticle}}, {{kNoun}, adjective}, false, {kNoun, kPosAdjective}},
  };
  // clang-format on
  for (const SBeforeNounCase& c : cases) {
    CTransWord word = MakeWord(c.word);
    const bool may = MayChooseAdjectiveBeforeNoun(c.language, MakeWord(c.previous), word);
    EXPECT_EQ(may, c.may) << c.name;
    // The choice drops the nouns and keeps the rest: {noun, adjective, verb} ends as
    // {kPosAdjective, kVerb}. It takes neither language nor neighbour, so it is made only after a
    // positive answer.
    if (may) {
      EXPECT_TRUE(ChooseAdjectiveBeforeNoun(word)) << c.name;
    }
    EXPECT_EQ(Live(word), c.live) << c.name;
  }
}

// What is dropped depends on the left side. After an article the finite verb goes and an adjective
// may stay, so {noun, verb, adjective} becomes {kNoun, kPosAdjective}. After a determiner and an
// adjective the place for an adjective is filled, so {noun, adjective, verb} becomes {kNoun}. A
// participle survives beside the noun, and English is left out because a modal is followed by a
// verb.
TEST(NeighbourReadingsTest, WhereOnlyANounFitsAWordReadAsNounAndVerbIsTheNoun) {
  const SAlternative adjective{kPosAdjective};
  const SAlternative participle{kVerb, false, true};
  const int32_t spanish = kLanguageSpanish;
  struct SNounCase {
    const char* name;
    int32_t language;
    // Needed for the pattern of determiner, adjective, noun alone: the adjective in previous
    // counts only if before holds a determiner, as the row with a noun there shows.
    Alternatives before;
    Alternatives previous;
    Alternatives word;
    bool changed;
    std::vector<int> live;
  };
  // clang-format off
  const SNounCase cases[] = {
      {"after a finite verb (hay casas)",
       spanish, {}, {{kVerb}, {kNoun}}, {{kNoun}, {kVerb}}, true, {kNoun}},
      {"after an article (las casas)",
       spanish, {}, {{kArticle}}, {{kNoun}, {kVerb}, adjective}, true, {kNoun, kPosAdjective}},
      {"after a determiner and an adjective (una vieja amiga)",
       spanish, {{kArticle}}, {adjective}, {{kNoun}, adjective, {kVerb}}, true, {kNoun}},
      {"a participle stays beside the noun",
       spanish, {}, {{kVerb}}, {{kNoun}, participle}, false, {kNoun, kVerb}},
      {"after an article that may be an object pronoun (la llama)",
       spanish, {}, {{kArticle}, {kPronoun}}, {{kNoun}, {kVerb}}, false, {kNoun, kVerb}},
      {"after a word read first as a noun",
       spanish, {}, {{kNoun}, {kVerb}}, {{kNoun}, {kVerb}}, false, {kNoun, kVerb}},
      {"after an adjective that no determiner introduces",
       spanish, {{kNoun}}, {adjective}, {{kNoun}, adjective}, false, {kNoun, kPosAdjective}},
      {"a word without a live noun",
       spanish, {}, {{kVerb}}, {{kNoun, true}, {kVerb}}, false, {kVerb}},
      {"an English modal before a verb (will go)",
       kLanguageEnglish, {}, {{kVerb}}, {{kNoun}, {kVerb}}, false, {kNoun, kVerb}},
  };
  // clang-format on
  for (const SNounCase& c : cases) {
    CTransWord word = MakeWord(c.word);
    // The result tells whether a reading was dropped, not whether a noun was found: {noun,
    // participle} after a verb gives false, since there is nothing to remove.
    EXPECT_EQ(ChooseNounAfterDeterminer(c.language, MakeWord(c.before), MakeWord(c.previous),
                                        word),
              c.changed)
        << c.name;
    EXPECT_EQ(Live(word), c.live) << c.name;
  }
}

// An article must introduce something. If the word after the token can only be an adjective and no
// noun may follow it, the article has no noun, so the token itself must be one. A noun reading in
// the next word, or a noun that may come after it, gives the article its noun and keeps the token
// split.
TEST(NeighbourReadingsTest, AContractionEndingInAnArticleBeforeAnAdjectiveAloneIsItsNoun) {
  const SAlternative adjective{kPosAdjective};
  struct SUnsplitNounCase {
    const char* name;
    Alternatives last;  // the contraction's last piece
    Alternatives next;  // the word after the token
    bool nounAfter;     // whether a noun may follow that word
    bool may;
  };
  // clang-format off
  const SUnsplitNounCase cases[] = {
      {"an article before an adjective (pelo branco.)",
       {{kArticle}}, {adjective, adjective}, false, true},
      {"an article before an adjective and its noun (des grands arbres)",
       {{kArticle}}, {adjective}, true, false},
      {"an article before a noun (pelo parque)", {{kArticle}}, {{kNoun}}, false, false},
      {"before a word also read as a noun", {{kArticle}}, {adjective, {kNoun}}, false, false},
      {"a last piece that is no article", {{kPosPreposition}}, {adjective}, false, false},
      {"no word after the token", {{kArticle}}, {}, false, false},
  };
  // clang-format on
  for (const SUnsplitNounCase& c : cases) {
    EXPECT_EQ(MayChooseUnsplitNoun(MakeWord(c.last), MakeWord(c.next), c.nounAfter), c.may)
        << c.name;
  }
  // The choice works on the whole word that the token spells. It revives the held-back noun beside
  // the live one and excludes the preposition and the verb, which is why two nouns are expected.
  CTransWord whole = MakeWord({{kPosPreposition}, {kNoun, true}, {kNoun}, {kVerb}});
  EXPECT_TRUE(ChooseUnsplitNoun(whole));
  EXPECT_EQ(Live(whole), (std::vector<int>{kNoun, kNoun}));
  CTransWord withoutNoun = MakeWord({{kPosPreposition}, {kVerb}});
  // Without a noun, live or held back, the choice refuses and must leave the word as it was.
  // Dropping the other readings first would leave a word with no live reading.
  EXPECT_FALSE(ChooseUnsplitNoun(withoutNoun));
  EXPECT_EQ(Live(withoutNoun), (std::vector<int>{kPosPreposition, kVerb}));
}

// The Italian verb forms one bit of a reading's vector stands for, as the
// grammar names them: the first bit whose forms pass the test.
CFeatureVector ItalianVerbBit(const std::function<bool(const CFeatureVector&)>& fits) {
  // Since each candidate has one bit, a test that asks for several forms at once looks for a bit
  // that stands for all of them. The first match wins, so a caller has to rule out the forms it
  // does not want; otherwise an earlier bit with an extra meaning is returned.
  for (uint32_t byte = 0; byte < CFeatureVector::kFormBytes; ++byte) {
    for (uint32_t bit = 0; bit < 8; ++bit) {
      CFeatureVector forms;
      forms.OrMask(byte, static_cast<uint8_t>(1u << bit));
      if (fits(forms)) return forms;
    }
  }
  // The failure is recorded and the test goes on with an empty vector, so further failures below
  // this one in the same test follow from it.
  ADD_FAILURE() << "no such bit in the Italian verb forms";
  return CFeatureVector();
}

// Asks the vector directly, with the part of speech and the language fixed, because the same bit
// can mean something else for another category or language.
bool Has(const CFeatureVector& forms, int32_t form) {
  return forms.HasForm(kPosVerb, form, kLanguageItalian);
}

// An Italian verb alternative of the forms given.
CTransWord ItalianVerb(const CFeatureVector& forms, bool auxiliary) {
  // Gives a word with one live verb. The flag sets "+Auxiliary" alone; an auxiliary that also
  // takes an object is built with ItalianWord, which accepts the whole specification text.
  CEntryInfoHandle entry = MakeEntryInfoHandle(CRefString("w"), kPosVerb, 1, forms,
                                               CAttributeSet(), CRefString("w"), CRefString(),
                                               CRefString());
  if (auxiliary) entry.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Auxiliary"));
  CTransInfoHandle source = CTransInfoHandle::MadeFrom(entry, 1, kLanguageItalian);
  source.FeaturesRef() = forms;
  CTransWord word;
  word.AddAlternative(CPairRef(source, source));
  return word;
}

// One Italian form can be first singular and third plural at once. A participle that is singular
// and not plural rules out the plural, so that reading loses its third plural and keeps its first
// singular. A plural participle, a form with one person alone and a verb that is no auxiliary
// leave everything in place.
TEST(NeighbourReadingsTest, BeforeASingularParticipleAnAuxiliaryIsNoThirdPlural) {
  // Here finite means no more than "not a past participle", which is enough to keep the search
  // away from the participle bits.
  const auto finite = [](const CFeatureVector& f) { return !Has(f, kFormPastPart); };
  CFeatureVector firstSingular = ItalianVerbBit(
      [&](const CFeatureVector& f) { return finite(f) && Has(f, kFormFirstSingular); });
  // Excluding the first singular forces a second, separate bit. If one bit stood for both persons,
  // the rule could not remove the plural without losing the singular too.
  const CFeatureVector thirdPlural = ItalianVerbBit([&](const CFeatureVector& f) {
    return finite(f) && Has(f, kFormThirdPlural) && !Has(f, kFormFirstSingular);
  });
  CFeatureVector both = firstSingular;
  // Joins the two vectors byte by byte, so that the one reading carries both persons, as an
  // ambiguous form does.
  for (uint32_t b = 0; b < CFeatureVector::kFormBytes; ++b) {
    both.OrMask(b, static_cast<uint8_t>(thirdPlural.GetByte(b)));
  }
  // The number must be unambiguous: a bit that stood for singular and plural alike would give the
  // rule nothing to decide by.
  const CFeatureVector singular = ItalianVerbBit([](const CFeatureVector& f) {
    return Has(f, kFormPastPart) && Has(f, kFormSingular) && !Has(f, kFormPlural);
  });
  const CFeatureVector plural = ItalianVerbBit([](const CFeatureVector& f) {
    return Has(f, kFormPastPart) && Has(f, kFormPlural) && !Has(f, kFormSingular);
  });
  struct SCase {
    const char* name;
    CFeatureVector auxiliaryForms;
    bool auxiliary;
    CFeatureVector participle;
    bool changed;
  };
  const SCase cases[] = {
      {"a singular participle makes the auxiliary singular", both, true, singular, true},
      {"a plural participle leaves it alone", both, true, plural, false},
      {"an auxiliary of one person is left alone", firstSingular, true, singular, false},
      {"a verb that is no auxiliary is left alone", both, false, singular, false},
  };
  // The results are read with the operations a grammar rule would use, put to the node and not to
  // the word, because the node is where the removed person has to be missing.
  const CReadingOp thirdPluralOp(ReadingOpForm, kPosVerb, CTaggedValue(kFormThirdPlural));
  const CReadingOp firstSingularOp(ReadingOpForm, kPosVerb, CTaggedValue(kFormFirstSingular));
  for (const SCase& c : cases) {
    const CTransWord previous = ItalianVerb(c.auxiliaryForms, c.auxiliary);
    const CObjectRef node = MakeWordNode(previous);
    // ASSERT stops the test here, as the calls below need a node to ask.
    ASSERT_FALSE(node.IsEmpty()) << c.name;
    // Taken before the choice, since a row need not start with a third plural. Afterwards the node
    // must have it exactly if it had it before and nothing was changed: for the ambiguous
    // auxiliary that means gone before a singular participle and still there before a plural one.
    const bool hadPlural = node.TestOpExAt(CObjectPath(), thirdPluralOp);
    EXPECT_EQ(ChooseFirstSingularBeforeParticiple(previous, node,
                                                  ItalianVerb(c.participle, false)),
              c.changed)
        << c.name;
    EXPECT_EQ(node.TestOpExAt(CObjectPath(), thirdPluralOp), hadPlural && !c.changed) << c.name;
    // The first singular must come through in every row. Its expected value is read from the row's
    // own forms, so it does not depend on whether the choice was made.
    EXPECT_EQ(node.TestOpExAt(CObjectPath(), firstSingularOp),
              Has(c.auxiliaryForms, kFormFirstSingular))
        << c.name;
  }
}

// An Italian alternative: its part of speech, its forms and its
// specifications ("+Auxiliary+TakesDO").
struct SItalianAlternative {
  // Unlike SAlternative it has no mark for exclusion: every alternative starts live, and a test
  // that needs one excluded sets the mark in the word's body itself.
  uint8_t category;
  CFeatureVector forms;
  const char* specs = "";
};

// The counterpart of MakeWord for forms that need the Italian grammar. An empty list gives a word
// without alternatives, which stands for the start of the sentence.
CTransWord ItalianWord(const std::vector<SItalianAlternative>& alternatives) {
  CTransWord word;
  for (const SItalianAlternative& a : alternatives) {
    CEntryInfoHandle entry = MakeEntryInfoHandle(CRefString("w"), a.category, 1, a.forms,
                                                 CAttributeSet(), CRefString("w"), CRefString(),
                                                 CRefString());
    // The text is taken whole, so one alternative can carry several specifications, such as
    // "+Auxiliary+TakesDO".
    entry.FeatureSpecsRef() = CFeatureSpecSet(CRefString(a.specs));
    CTransInfoHandle source = CTransInfoHandle::MadeFrom(entry, 1, kLanguageItalian);
    source.FeaturesRef() = a.forms;
    word.AddAlternative(CPairRef(source, source));
  }
  return word;
}

// After an auxiliary that takes an object, a participle agrees only if an object pronoun stands
// before the auxiliary. A feminine form without that pronoun is therefore the object itself: the
// verb goes and the noun stays. With the pronoun, or an article that serves as one, or an
// auxiliary that takes no object, the noun goes and the verb stays. The adjective survives both
// ways.
TEST(NeighbourReadingsTest, AnAgreedParticipleAfterAnObjectAuxiliaryWithoutAnObjectPronounIsTheNoun) {
  const CFeatureVector finite = ItalianVerbBit(
      [](const CFeatureVector& f) { return !Has(f, kFormPastPart) && Has(f, kFormThirdSingular); });
  const CFeatureVector feminine = ItalianVerbBit([](const CFeatureVector& f) {
    return Has(f, kFormPastPart) && Has(f, kFormFeminineParticiple);
  });
  // Masculine and singular is the form a participle has when it agrees with nothing, so it gives
  // no reason to doubt the participle.
  const CFeatureVector plain = ItalianVerbBit([](const CFeatureVector& f) {
    return Has(f, kFormPastPart) && Has(f, kFormMasculineParticiple) &&
           Has(f, kFormSingularParticiple);
  });
  // The two auxiliaries differ in "+TakesDO" alone, so a different result between their rows can
  // come only from that specification.
  const SItalianAlternative have{kVerb, finite, "+Auxiliary+TakesDO"};
  const SItalianAlternative be{kVerb, finite, "+Auxiliary"};
  struct SCase {
    const char* name;
    std::vector<SItalianAlternative> before;
    SItalianAlternative auxiliary;
    CFeatureVector participle;
    std::vector<int> live;
  };
  // clang-format off
  const SCase cases[] = {
      {"non aveva scelta: the noun", {{kPosAdverb, CFeatureVector()}}, have, feminine,
       {kNoun, kPosAdjective}},
      {"at the sentence's start", {}, have, feminine, {kNoun, kPosAdjective}},
      {"an object pronoun before the auxiliary licenses the agreement",
       {{kPronoun, CFeatureVector()}}, have, feminine, {kPosAdjective, kVerb}},
      {"... and so does an article there, which is that pronoun",
       {{kArticle, CFeatureVector()}}, have, feminine, {kPosAdjective, kVerb}},
      {"a subject agrees with the participle of an auxiliary without an object",
       {}, be, feminine, {kPosAdjective, kVerb}},
      {"a participle that does not agree is the participle", {}, have, plain,
       {kPosAdjective, kVerb}},
  };
  // clang-format on
  for (const SCase& c : cases) {
    CTransWord word = ItalianWord(
        {{kNoun, CFeatureVector()}, {kPosAdjective, CFeatureVector()}, {kVerb, c.participle}});
    // The result is true in every row, because either the noun or the participle is dropped each
    // time. Which of them it was shows only in the live readings.
    EXPECT_TRUE(ChooseParticipleAfterAuxiliary(ItalianWord(c.before), ItalianWord({c.auxiliary}),
                                               word))
        << c.name;
    EXPECT_EQ(Live(word), c.live) << c.name;
  }
}

// After an auxiliary that takes an object, a word read as noun and
// adjective is the adjective (the participle's, "a invité") unless its
// neighbours ruled its participle out ("aveva scelta"): then it is the
// object and keeps its noun. After an auxiliary without an object ("è
// vecchia"), the adjective is taken.
TEST(NeighbourReadingsTest, AfterAnAuxiliaryThatTakesAnObjectTheNounStaysUnlessItIsTheParticiple) {
  // Any finite form will do for the auxiliary and, on the next lines, any participle bit for the
  // word: this rule looks at whether the participle is live, not at its gender or number.
  const CFeatureVector finite = ItalianVerbBit(
      [](const CFeatureVector& f) { return !Has(f, kFormPastPart) && Has(f, kFormThirdSingular); });
  const CFeatureVector participle =
      ItalianVerbBit([](const CFeatureVector& f) { return Has(f, kFormPastPart); });
  const struct {
    const char* name;
    const char* specs;
    // False excludes the verb before the rule runs, as if an earlier choice had already ruled out
    // the participle. This is the state the previous test ends in for "aveva scelta", so the two
    // rules are tried here in that order.
    bool participleLive;
    bool changed;
    std::vector<int> live;
  } cases[] = {
      {"aveva scelta: the participle ruled out", "+Auxiliary+TakesDO", false, false,
       {kNoun, kPosAdjective}},
      {"ha invitato: still the participle", "+Auxiliary+TakesDO", true, true, {kPosAdjective, kVerb}},
      {"è vecchia", "+Auxiliary", false, true, {kPosAdjective}},
  };
  for (const auto& c : cases) {
    CTransWord word = ItalianWord(
        {{kNoun, CFeatureVector()}, {kPosAdjective, CFeatureVector()}, {kVerb, participle}});
    if (!c.participleLive) {
      // ItalianWord makes all readings live, so the mark is set by hand. Index 2 is the verb, the
      // third entry in the list above; if that list is reordered, this index has to follow.
      CTransWordBody* const body = word.MakeUnique();
      ASSERT_NE(body, nullptr);
      body->ExcludedRef().ItemAt(2) = 1;
    }
    // With the object auxiliary and a dead participle nothing changes and {noun, adjective} stays.
    // With a live participle the noun goes and {adjective, verb} stays. An auxiliary without an
    // object drops the noun although the participle is dead.
    EXPECT_EQ(ChooseAdjectiveAfterModified(kLanguageItalian, ItalianWord({{kVerb, finite, c.specs}}),
                                           word),
              c.changed)
        << c.name;
    EXPECT_EQ(Live(word), c.live) << c.name;
  }
}

// After a definite article the whole word's noun is taken first, even a held-back one; without a
// noun the article is read as a pronoun and the finite verb is taken. After a subject the verb
// must share its person: 0x2 with 0x2 is chosen, 0x4 with 0x2 is not. A first piece that fits
// after the neighbour by itself, a noun after an article or a verb after a pronoun, keeps the
// token split.
TEST(NeighbourReadingsTest, AfterAnArticleOrAPronounAContractedTokenIsTheWholeWordItSpells) {
  const SAlternative second{kPronoun, false, false, false, 0x2, true};
  const SAlternative third{kPronoun, false, false, false, 0x4, true};
  const SAlternative secondVerb{kVerb, false, false, false, 0x2};
  // Has the same person as the pronoun on purpose: the row that uses it shows that agreement is
  // not enough when the verb is a participle.
  const SAlternative secondParticiple{kVerb, false, true, false, 0x2};
  const Alternatives preposition = {{kPosPreposition}};
  // The last value marks the article as definite. The row "uno dei" uses an article without it,
  // and that alone turns the answer to no.
  const SAlternative the{kArticle, false, false, false, 0, false, true};
  struct SCase {
    const char* name;
    Alternatives before;
    Alternatives previous;
    Alternatives first;  // the token's first piece
    Alternatives whole;
    // The answer from the previous word alone, a first filter before the whole word is looked at.
    // It can be true while chosen is false, as for a verb of the wrong person, but no row has it
    // the other way round.
    bool may;
    bool chosen;
    std::vector<int> live;
  };
  // clang-format off
  const SCase cases[] = {
      {"gli dei: the noun after a definite article",
       {}, {the, {kPronoun}}, preposition, {{kPosPreposition}, {kNoun, true}, secondVerb},
       true, true, {kNoun}},
      {"gli dai: no noun, the article is the pronoun before the verb",
       {}, {the, {kPronoun}}, preposition, {{kPosPreposition}, secondVerb}, true, true,
       {kVerb}},
      {"uno dei: an indefinite article is also the pronoun a preposition follows",
       {}, {{kArticle}}, preposition, {{kPosPreposition}, {kNoun, true}}, false, false,
       {kPosPreposition}},
      {"tu dai: the verb agrees with the subject",
       {}, {second}, preposition, {{kPosPreposition}, secondVerb}, true, true, {kVerb}},
      {"the man's: a first piece an article introduces stays",
       {}, {the}, {{kNoun}}, {{kNoun}}, true, false, {kNoun}},
      {"I can't: a first piece that is a verb stays",
       {}, {second}, {{kVerb}}, {secondVerb}, true, false, {kVerb}},
      {"lei dai: a verb of another person",
       {{kPosPreposition}}, {third}, preposition, {{kPosPreposition}, secondVerb}, true, false,
       {kPosPreposition, kVerb}},
      {"an object pronoun behind a verb is the verb's",
       {{kVerb}}, {{kPronoun}}, preposition, {{kPosPreposition}, secondVerb}, true, false,
       {kPosPreposition, kVerb}},
      {"a participle is no verb a pronoun stands before",
       {}, {second}, preposition, {{kPosPreposition}, secondParticiple}, true, false,
       {kPosPreposition, kVerb}},
      {"after a noun the token stays split",
       {}, {{kNoun}}, preposition, {{kNoun}}, false, false, {kNoun}},
  };
  // clang-format on
  for (const SCase& c : cases) {
    const CTransWord previous = MakeWord(c.previous);
    CTransWord whole = MakeWord(c.whole);
    EXPECT_EQ(MayChooseUnsplitReading(previous), c.may) << c.name;
    // Called in every row, also where the filter said no, so those rows show that the choice
    // refuses by itself and leaves the whole word's readings in place.
    EXPECT_EQ(ChooseUnsplitReading(MakeWord(c.before), previous, MakeWord(c.first), whole),
              c.chosen)
        << c.name;
    EXPECT_EQ(Live(whole), c.live) << c.name;
  }
}

// An article cannot follow an article, so a token whose last piece is one cannot stay split before
// another. The choice prefers a finite verb, reviving it if it was held back. Failing that, it
// takes every reading except articles and prepositions: {participle, held-back noun, article}
// becomes {kVerb, kNoun}. If nothing is left by then, it refuses and the word stays as it was.
TEST(NeighbourReadingsTest, BeforeAnArticleAContractionEndingInAnArticleIsTheWholeWord) {
  const SAlternative secondVerb{kVerb, false, false, false, 0x2};
  const SAlternative participle{kVerb, false, true};
  struct SCase {
    const char* name;
    Alternatives last;  // the token's last piece
    Alternatives whole;
    // Expected from the last piece alone, and false when that piece may also be a pronoun. It is
    // independent of chosen: the two rows with false here still make the choice, so the caller has
    // to ask EndsInArticle first.
    bool endsInArticle;
    bool chosen;
    std::vector<int> live;
  };
  // clang-format off
  const SCase cases[] = {
      {"dai il: the finite verb, even one held back",
       {{kArticle}}, {{kPosPreposition}, {kVerb, true, false, false, 0x2}}, true, true, {kVerb}},
      {"the finite verb before the noun",
       {{kArticle}}, {{kNoun}, secondVerb}, true, true, {kVerb}},
      {"no finite verb: every reading but an article or a preposition",
       {{kArticle}}, {participle, {kNoun, true}, {kArticle}}, true, true, {kVerb, kNoun}},
      {"a last piece that may be a pronoun is no sure article",
       {{kArticle}, {kPronoun}}, {secondVerb}, false, true, {kVerb}},
      {"a last piece with no article",
       {{kPronoun}}, {secondVerb}, false, true, {kVerb}},
      {"a whole word that is only the pieces' kinds stays split",
       {{kArticle}}, {{kPosPreposition}, {kArticle}}, true, false,
       {kPosPreposition, kArticle}},
  };
  // clang-format on
  for (const SCase& c : cases) {
    CTransWord whole = MakeWord(c.whole);
    EXPECT_EQ(EndsInArticle(MakeWord(c.last)), c.endsInArticle) << c.name;
    EXPECT_EQ(ChooseUnsplitBeforeArticle(whole), c.chosen) << c.name;
    EXPECT_EQ(Live(whole), c.live) << c.name;
  }
}

// Only a word whose live readings are all particles qualifies, and its held-back verb must be
// finite. {conjunction, adverb, held-back verb} then ends as {kVerb}. The check does not know
// whether the sentence has another verb; the caller has to know that before it makes the choice.
TEST(NeighbourReadingsTest, AParticleWithAHeldBackFiniteVerbMayBeTheSentencesVerb) {
  struct SCase {
    const char* name;
    Alternatives word;
    bool may;
    std::vector<int> live;
  };
  // clang-format off
  const SCase cases[] = {
      {"como: the verb comes alive, the particles go",
       {{kPosConjunction}, {kPosAdverb}, {kVerb, true}}, true, {kVerb}},
      {"a word with a live noun", {{kPosAdverb}, {kNoun}, {kVerb, true}}, false,
       {kPosAdverb, kNoun}},
      {"a held-back participle is no finite verb",
       {{kPosAdverb}, {kVerb, true, true}}, false, {kPosAdverb}},
      {"nothing held back", {{kPosAdverb}}, false, {kPosAdverb}},
  };
  // clang-format on
  for (const SCase& c : cases) {
    CTransWord word = MakeWord(c.word);
    EXPECT_EQ(MayBeHeldBackVerb(word), c.may) << c.name;
    // The choice is made only where the check allowed it. In the other rows the live readings show
    // that the check changed nothing.
    if (c.may) {
      EXPECT_TRUE(ChooseHeldBackVerb(word)) << c.name;
    }
    EXPECT_EQ(Live(word), c.live) << c.name;
  }
}

// The first piece must be a preposition and have no other live reading, and an apostrophe must
// stand inside the token, which keeps "del" and "can't" out. The word before must not be one a
// preposition's phrase would attach to: after a noun, an adjective or an adverb the token stays
// split, while after a finite verb, or with no word before, it may be whole.
TEST(NeighbourReadingsTest, AnElidedPrepositionJoinedToItsWordIsTheAdverbOrFormulaItSpells) {
  struct SUnsplitAdverbCase {
    const char* name;
    Alternatives previous;  // the word before the token, none after a mark
    Alternatives first;     // the token's first piece
    bool elided;            // whether an apostrophe stands inside the token
    bool may;
  };
  const Alternatives preposition{{kPosPreposition}};
  // clang-format off
  const SUnsplitAdverbCase cases[] = {
      {"D'accord opening: a preposition alone", {}, preposition, true, true},
      {"after a finite verb (je suis d'accord)", {{kVerb}}, preposition, true, true},
      {"a preposition with an excluded noun", {}, {{kPosPreposition}, {kNoun, true}}, true, true},
      {"after a noun (un verre d'eau)", {{kNoun}}, preposition, true, false},
      {"after an adjective (passionnes d'aventure)", {{kPosAdjective}, {kVerb}}, preposition, true,
       false},
      {"after an adverb (pas d'autre choix)", {{kPosAdverb}}, preposition, true, false},
      {"a first piece also read as a pronoun (l')", {}, {{kArticle}, {kPronoun}}, true, false},
      {"a preposition that may be an adverb too", {}, {{kPosPreposition}, {kPosAdverb}}, true,
       false},
      {"a contraction with no elision (del, pelo)", {}, preposition, false, false},
      {"a first piece that is a verb (can't)", {}, {{kVerb}}, true, false},
  };
  // clang-format on
  for (const SUnsplitAdverbCase& c : cases) {
    EXPECT_EQ(MayChooseUnsplitAdverb(MakeWord(c.previous), MakeWord(c.first), c.elided), c.may)
        << c.name;
  }
  const SAlternative formula{kPosNonGrammatical};
  // Adverbs and formulas are kept together and a held-back adverb is revived, so the four readings
  // end as three, with the noun dropped and the order unchanged.
  CTransWord whole = MakeWord({{kNoun}, {kPosAdverb}, formula, {kPosAdverb, true}});
  EXPECT_TRUE(ChooseUnsplitAdverb(whole));
  EXPECT_EQ(Live(whole), (std::vector<int>{kPosAdverb, kPosNonGrammatical, kPosAdverb}));
  CTransWord withoutAdverb = MakeWord({{kNoun}, {kPosPreposition}});
  // With neither an adverb nor a formula to choose, the word must keep all its readings, so that
  // the caller can leave the token split.
  EXPECT_FALSE(ChooseUnsplitAdverb(withoutAdverb));
  EXPECT_EQ(Live(withoutAdverb), (std::vector<int>{kNoun, kPosPreposition}));
}

}  // namespace neighbour_readings_test
