// The readings a word's left neighbours choose: a word read only as parts
// of speech no article introduces, after an article, takes the noun that
// analysis held back; an article that may be an object pronoun says so.
#include "analysis/sentence/NeighbourReadings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/elements/TransWord.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"

namespace neighbour_readings_test {

// One alternative: its source part of speech, and whether it is excluded.
struct SAlternative {
  uint8_t category;
  bool excluded = false;
};
using Alternatives = std::vector<SAlternative>;

CTransWord MakeWord(const Alternatives& alternatives) {
  CTransWord word;
  for (const SAlternative& a : alternatives) {
    CTransInfoHandle source;
    source.TextRef() = CRefString("w");
    source.EntryTextRef() = CRefString("w");
    source.CategoryRef() = a.category;
    CTransInfoHandle target = source;
    word.AddAlternative(CPairRef(source, target));
  }
  CTransWordBody* const body = word.MakeUnique();
  EXPECT_NE(body, nullptr);
  if (body == nullptr) return word;
  for (uint32_t i = 0; i < alternatives.size(); ++i) {
    body->ExcludedRef().ItemAt(i) = alternatives[i].excluded ? 1 : 0;
  }
  return word;
}

// The live alternatives' parts of speech, in order.
std::vector<int> Live(const CTransWord& word) {
  std::vector<int> live;
  CObjectPath path;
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

struct SCase {
  const char* name;
  Alternatives before;
  Alternatives previous;
  Alternatives word;
  bool chosen;
  std::vector<int> live;  // the word's live parts of speech afterwards
};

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
    const bool may = MayChooseNounAfterArticle(before, previous, word);
    EXPECT_EQ(may, c.chosen) << c.name;
    if (may) EXPECT_TRUE(ChooseNounAfterArticle(word)) << c.name;
    EXPECT_EQ(Live(word), c.live) << c.name;
    EXPECT_EQ(word.GetStatus(), 0) << c.name;
  }
}

TEST(NeighbourReadingsTest, ChoosingTheNounLeavesTheSharedWordAsItWas) {
  // The analyser's cache shares the word: a sentence's choice is its own.
  const CTransWord cached = MakeWord({{kVerb}, {kNoun, true}});
  CTransWord word = cached;
  ASSERT_TRUE(MayChooseNounAfterArticle(CTransWord(), MakeWord({{kArticle}}), word));
  EXPECT_TRUE(ChooseNounAfterArticle(word));
  EXPECT_EQ(Live(word), (std::vector<int>{kNoun}));
  EXPECT_EQ(Live(cached), (std::vector<int>{kVerb}));
}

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

}  // namespace neighbour_readings_test
