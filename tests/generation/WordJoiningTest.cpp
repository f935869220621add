// Joining and elision of two adjacent output words, per language, with
// empty and one-letter words on either side.
#include "generation/WordJoining.h"

#include <gtest/gtest.h>

#include <string>

#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/tree/WordNode.h"
#include "support/RefStringText.h"

namespace word_joining_test {

// One call of JoinOrElideWords with its outcome. Either word may be rewritten, so both have an
// expected text even where they stay the same.
struct SJoinCase {
  int32_t language;
  const char* first;
  const char* second;
  // Says that the second word is a verb. French "ce" depends on it: "c'" before the verb "est",
  // but "ce" when the flag is false.
  bool verb;
  // Says that the second word is a relative pronoun, which keeps German "in" + "dem" as two words.
  bool relative;
  const char* expectedFirst;
  const char* expectedSecond;
  // True when the first word was elided or took in the second. A mere change of form does not
  // count: "a" to "an" and "il" to "lo" both leave it false.
  bool joined;
};

void Check(const SJoinCase& c) {
  // The call rewrites its arguments in place, so it works on fresh strings and the failure message
  // can still show the input from the case.
  CRefString first(c.first);
  CRefString second(c.second);
  const bool joined = JoinOrElideWords(c.language, first, second, c.verb, c.relative);
  const std::string name = std::to_string(c.language) + " '" + c.first + "' + '" + c.second + "'";
  EXPECT_EQ(Text(first), c.expectedFirst) << name;
  EXPECT_EQ(Text(second), c.expectedSecond) << name;
  EXPECT_EQ(joined, c.joined) << name;
}

// Builds a word node for JoinAdjacentWords. The category is what matters here; the language pair
// stays English and French even for the German case, because the language of the rules is passed
// to the call separately.
CObjectRef WordOf(const char* text, uint8_t category) {
  CTransWord word;
  word.SetSinglePair(text, category, 0, text, kLanguageEnglish, kLanguageFrench);
  return MakeWordNode(word);
}

// The link depends on both words. "a" and "parle" end in a vowel and get "-t-" before "il" or
// "elle", but "a" before "ils" gets a plain hyphen, as does "est" before "il". "peux" before "je"
// also changes its stem, to "puis-", and keeps its capital. An empty verb, "c'est", the negations
// "pas" and "jamais", and pairs such as "veux" + "le" or "va" + "vous" stay as they are.
TEST(WordJoining, AFrenchPronounAfterItsVerbTakesAHyphen) {
  struct SCase {
    const char* verb;
    const char* pronoun;
    const char* expectedVerb;
    bool joined;
  } const cases[] = {
      {"es", "tu", "es-", true},     {"Peux", "tu", "Peux-", true},
      {"a", "il", "a-t-", true},     {"parle", "elle", "parle-t-", true},
      {"est", "il", "est-", true},   {"sont", "ils", "sont-", true},
      {"aide", "moi", "aide-", true}, {"veux", "le", "veux", false},
      {"va", "vous", "va", false},
      {"Peux", "je", "Puis-", true},   {"peux", "je", "puis-", true},
      {"a", "ils", "a-", true},      {"c'est", "elle", "c'est", false},
      {"vois", "ceci", "vois", false}, {"", "tu", "", false},
      {"pas", "le", "pas", false},   {"jamais", "la", "jamais", false},
  };
  for (const SCase& c : cases) {
    CRefString verb(c.verb);
    CRefString pronoun(c.pronoun);
    EXPECT_EQ(JoinFrenchVerbPronoun(verb, pronoun), c.joined) << c.verb << " " << c.pronoun;
    EXPECT_EQ(Text(verb), c.expectedVerb) << c.verb << " " << c.pronoun;
    // The hyphen, with its "t" if there is one, goes onto the verb, so the pronoun must come back
    // unchanged.
    EXPECT_EQ(Text(pronoun), c.pronoun);
  }
}

}  // namespace word_joining_test

using namespace word_joining_test;

// The first letters alone do not decide. "hour" takes "an" but "house" does not, "unimportant"
// takes it but "unit" does not, and "onerous" takes it although "one" and "one-off" keep "a". The
// article keeps its capital ("A" to "An"), and with an empty word on either side nothing changes.
TEST(WordJoining, EnglishArticleFollowsTheSoundOfTheNextWord) {
  const SJoinCase cases[] = {
      {kLanguageEnglish, "A", "hour", false, false, "An", "hour", false},
      {kLanguageEnglish, "a", "hourly", false, false, "an", "hourly", false},
      {kLanguageEnglish, "a", "honest", false, false, "an", "honest", false},
      {kLanguageEnglish, "a", "heir", false, false, "an", "heir", false},
      {kLanguageEnglish, "a", "house", false, false, "a", "house", false},
      {kLanguageEnglish, "a", "apple", false, false, "an", "apple", false},
      {kLanguageEnglish, "a", "Idea", false, false, "an", "Idea", false},
      {kLanguageEnglish, "a", "European", false, false, "a", "European", false},
      {kLanguageEnglish, "a", "university", false, false, "a", "university", false},
      {kLanguageEnglish, "a", "unit", false, false, "a", "unit", false},
      {kLanguageEnglish, "a", "unimportant", false, false, "an", "unimportant", false},
      {kLanguageEnglish, "a", "one-off", false, false, "a", "one-off", false},
      {kLanguageEnglish, "a", "one", false, false, "a", "one", false},
      {kLanguageEnglish, "a", "onerous", false, false, "an", "onerous", false},
      {kLanguageEnglish, "a", "useful", false, false, "a", "useful", false},
      {kLanguageEnglish, "a", "umbrella", false, false, "an", "umbrella", false},
      {kLanguageEnglish, "the", "apple", false, false, "the", "apple", false},
      {kLanguageEnglish, "a", "", false, false, "a", "", false},
      {kLanguageEnglish, "", "apple", false, false, "", "apple", false},
      {kLanguageEnglish, "a", "e", false, false, "an", "e", false},
  };
  for (const SJoinCase& c : cases) Check(c);
}

// The backquote before a mute h is removed from the second word even when the first cannot elide:
// "un" + "`homme" gives "un" and "homme" with no join. A lone "`" still counts as a mute h, so
// "de" becomes "d'" before an empty word. "onze" and "Onzième" block elision despite their vowel,
// "presque" stays whole before "il", and in "parce que" or "à le" only the last word is elided.
TEST(WordJoining, FrenchElidesBeforeVowelsAndTheMuteHMark) {
  const SJoinCase cases[] = {
      {kLanguageFrench, "le", "ami", false, false, "l'", "ami", true},
      {kLanguageFrench, "Le", "ami", false, false, "L'", "ami", true},
      {kLanguageFrench, "de", "onze", false, false, "de", "onze", false},
      {kLanguageFrench, "de", "Onzi\xE8me", false, false, "de", "Onzi\xE8me", false},
      {kLanguageFrench, "que", "il", false, false, "qu'", "il", true},
      {kLanguageFrench, "ce", "est", true, false, "c'", "est", true},
      {kLanguageFrench, "ce", "est", false, false, "ce", "est", false},
      {kLanguageFrench, "le", "`homme", false, false, "l'", "homme", true},
      {kLanguageFrench, "un", "`homme", false, false, "un", "homme", false},
      {kLanguageFrench, "lorsque", "il", false, false, "lorsqu'", "il", true},
      {kLanguageFrench, "lorsque", "nous", false, false, "lorsque", "nous", false},
      {kLanguageFrench, "jusque", "\xE0", false, false, "jusqu'", "\xE0", true},
      {kLanguageFrench, "quelque", "un", false, false, "quelqu'", "un", true},
      {kLanguageFrench, "presque", "il", false, false, "presque", "il", false},
      {kLanguageFrench, "parce que", "il", false, false, "parce qu'", "il", true},
      {kLanguageFrench, "\xE0 le", "ami", false, false, "\xE0 l'", "ami", true},
      {kLanguageFrench, "je", "", false, false, "je", "", false},
      {kLanguageFrench, "", "ami", false, false, "", "ami", false},
      {kLanguageFrench, "", "`", false, false, "", "", false},
      {kLanguageFrench, "de", "`", false, false, "d'", "", true},
      {kLanguageFrench, "me", "a", false, false, "m'", "a", true},
  };
  for (const SJoinCase& c : cases) Check(c);
}

// Before "z", "gn", "ps" or "st" the article "il" becomes "lo" and stays a separate word; before a
// vowel it becomes "l'" and is joined. A lone "s" has no second letter to decide by, so "il"
// stays. Case matters as well: "IL" becomes "LO" before "zio" but not before "ZIO", and "e"
// becomes "ed" where "E" does not.
TEST(WordJoining, ItalianArticlesFollowTheNextWordsBeginning) {
  const SJoinCase cases[] = {
      {kLanguageItalian, "il", "studente", false, false, "lo", "studente", false},
      {kLanguageItalian, "Il", "zio", false, false, "Lo", "zio", false},
      {kLanguageItalian, "IL", "ZIO", false, false, "IL", "ZIO", false},
      {kLanguageItalian, "IL", "zio", false, false, "LO", "zio", false},
      {kLanguageItalian, "il", "gnomo", false, false, "lo", "gnomo", false},
      {kLanguageItalian, "il", "psicologo", false, false, "lo", "psicologo", false},
      {kLanguageItalian, "il", "sale", false, false, "il", "sale", false},
      {kLanguageItalian, "il", "amico", false, false, "l'", "amico", true},
      {kLanguageItalian, "Il", "amico", false, false, "L'", "amico", true},
      {kLanguageItalian, "la", "amica", false, false, "l'", "amica", true},
      {kLanguageItalian, "La", "amica", false, false, "L'", "amica", true},
      {kLanguageItalian, "e", "io", false, false, "ed", "io", false},
      {kLanguageItalian, "E", "io", false, false, "E", "io", false},
      {kLanguageItalian, "il", "s", false, false, "il", "s", false},
      {kLanguageItalian, "il", "", false, false, "il", "", false},
      {kLanguageItalian, "", "amico", false, false, "", "amico", false},
  };
  for (const SJoinCase& c : cases) Check(c);
}

// A contraction leaves the second word empty and reports a join, so "zu" + "der" comes back as
// "zur" and "". The pair has to be one that contracts: "in" + "der" stays, as does "Dem" with a
// capital, while a capital on the preposition is kept ("Von" to "Vom").
TEST(WordJoining, GermanPrepositionsAbsorbTheArticleUnlessItIsRelative) {
  const SJoinCase cases[] = {
      {kLanguageGerman, "in", "dem", false, false, "im", "", true},
      {kLanguageGerman, "Von", "dem", false, false, "Vom", "", true},
      {kLanguageGerman, "an", "das", false, false, "ans", "", true},
      {kLanguageGerman, "zu", "der", false, false, "zur", "", true},
      {kLanguageGerman, "in", "dem", false, true, "in", "dem", false},
      {kLanguageGerman, "In", "Dem", false, false, "In", "Dem", false},
      {kLanguageGerman, "in", "der", false, false, "in", "der", false},
      {kLanguageGerman, "", "dem", false, false, "", "dem", false},
      {kLanguageGerman, "in", "", false, false, "in", "", false},
  };
  for (const SJoinCase& c : cases) Check(c);
}

// "de" + "el" and "a" + "o" do contract, but as rows of the surface rule tables ("del", "ao"), so
// this function must leave them alone. kLanguageNone must not fall back to the French rules.
TEST(WordJoining, SpanishAndPortugueseHaveNoJoiningRules) {
  const SJoinCase cases[] = {
      {kLanguageSpanish, "de", "el", false, false, "de", "el", false},
      {kLanguagePortuguese, "a", "o", false, false, "a", "o", false},
      {kLanguageNone, "le", "ami", false, false, "le", "ami", false},
  };
  for (const SJoinCase& c : cases) Check(c);
}

TEST(WordJoining, TheNodeOfTheSecondWordSaysWhetherItIsAVerbOrRelative) {
  CRefString first("ce");
  CRefString second("est");
  EXPECT_TRUE(JoinAdjacentWords(kLanguageFrench, first, second, WordOf("est", kPosVerb)));
  EXPECT_EQ(Text(first), "c'");

  // Only the first word is set again, since the elision above left "est" as it was.
  first = "ce";
  EXPECT_FALSE(JoinAdjacentWords(kLanguageFrench, first, second, WordOf("est", kPosNoun)));
  EXPECT_EQ(Text(first), "ce");

  first = "in";
  second = "dem";
  EXPECT_FALSE(JoinAdjacentWords(kLanguageGerman, first, second, WordOf("dem", kPosRelative)));
  EXPECT_EQ(Text(first), "in");
  // The refused join left both words unchanged, so they are used again. An empty node reference
  // counts as not relative, and the same pair now contracts.
  EXPECT_TRUE(JoinAdjacentWords(kLanguageGerman, first, second, CObjectRef()));
  EXPECT_EQ(Text(first), "im");
  EXPECT_EQ(Text(second), "");
}
