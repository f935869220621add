/*
 * Runs words of six languages through the contraction rules and compares the parts and
 * part-of-speech hints that come back. Most tests are tables of rows handed to ExpectSplits, which
 * converts each word from UTF-8 to Windows-1252, splits it and converts the parts back for the
 * comparison. The later tests call the rules directly, to check which of two equal rows wins, that
 * a word obeys only its own language, and what a refusal leaves in the outputs. The two German
 * helpers for "zu" infinitives and determiners are also tested on their own. The tests share no
 * state, so their order does not matter.
 */
#include "analysis/analyser/ContractionRules.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "platform/Text.h"
#include "support/RefStringText.h"

namespace contraction_rules_test {

// Test texts are written in UTF-8 and handed to the rules in Windows-1252.
CRefString Cp(const char* utf8) {
  // The length is taken after the conversion, since the two encodings differ in size: "für" has
  // four bytes in UTF-8 and three in Windows-1252.
  const std::string text = Utf8ToWin1252(utf8);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

std::string Utf8Of(const CRefString& text) { return Win1252ToUtf8(Text(text)); }

// One row: a word, whether it must split, and what the parts must then hold. A hint goes with the
// part of the same number, as in "zum", where hint2 marks "dem" as an article; 0 means no hint.
// There is no field for a third hint because ExpectSplits requires 0 for it in each row.
struct SSplitCase {
  const char* word;  // UTF-8
  bool split;
  const char* first;
  const char* second;
  const char* third;
  uint8_t hint1;
  uint8_t hint2;
};

constexpr uint8_t kVerb = kPosVerb;
constexpr uint8_t kPrep = kPosPreposition;
constexpr uint8_t kArt = kPosArticle;
constexpr uint8_t kPPro = kPosPersonalPronoun;

void ExpectSplits(int32_t language, std::span<const SSplitCase> cases) {
  for (const SSplitCase& c : cases) {
    SContractionParts parts;
    // The third part and its hint start with leftovers, so a rule that fills just two parts, or
    // refuses the word, has to clear them. "house" checks the refusal: its third part must come
    // back empty.
    parts.third = "stale";
    parts.hint3 = 7;
    EXPECT_EQ(SplitContractions(language, Cp(c.word), parts), c.split) << c.word;
    EXPECT_EQ(Utf8Of(parts.first), c.first) << c.word;
    EXPECT_EQ(Utf8Of(parts.second), c.second) << c.word;
    EXPECT_EQ(Utf8Of(parts.third), c.third) << c.word;
    EXPECT_EQ(parts.hint1, c.hint1) << c.word;
    EXPECT_EQ(parts.hint2, c.hint2) << c.word;
    EXPECT_EQ(parts.hint3, 0) << c.word;
  }
}

TEST(ContractionRules, EnglishSplitsNegationsAuxiliariesAndIs) {
  const SSplitCase cases[] = {
      {"Can't", true, "Can", "not", "", kVerb, 0},
      // Only the first part takes the word's capitals back.
      {"CAN'T", true, "CAN", "not", "", kVerb, 0},
      {"cannot", true, "can", "not", "", kVerb, 0},
      {"won't", true, "will", "not", "", kVerb, 0},
      {"don't", true, "do", "not", "", kVerb, 0},
      {"they'll", true, "they", "will", "", 0, kVerb},
      {"we're", true, "we", "are", "", 0, 0},
      {"I've", true, "I", "have", "", 0, 0},
      {"i'm", true, "I", "am", "", 0, 0},
      {"I'd", true, "I", "'d", "", 0, 0},
      {"he'd", true, "he", "'d", "", 0, 0},
      {"'d", false, "", "", "", 0, 0},
      {"John's", true, "John", "'s", "", 0, 0},
      {"it's", true, "it", "is", "", 0, 0},
      {"There's", true, "There", "is", "", 0, 0},
      {"an", true, "a", "", "", 0, 0},
      {"An", true, "A", "", "", 0, 0},
      {"AN", true, "A", "", "", 0, 0},
      {"house", false, "", "", "", 0, 0},
      {"", false, "", "", "", 0, 0},
  };
  ExpectSplits(kLanguageEnglish, cases);
}

TEST(ContractionRules, SpanishSplitsArticleAndPronounFusions) {
  // The capital of the fused word passes to the first part: "Del" gives "De" and "el". A table
  // word must match as a whole, so "delante" is not split although it begins with "del".
  const SSplitCase cases[] = {
      {"del", true, "de", "el", "", kPrep, kArt},
      {"Del", true, "De", "el", "", kPrep, kArt},
      {"AL", true, "A", "el", "", kPrep, kArt},
      {"conmigo", true, "con", "mí", "", 0, 0},
      {"contigo", true, "con", "ti", "", 0, 0},
      // The abbreviation arrives with its capital and keeps one.
      {"Vd", true, "Ud.", "", "", 0, 0},
      {"vd", true, "Ud.", "", "", 0, 0},
      {"dalo", false, "", "", "", 0, 0},
      {"delante", false, "", "", "", 0, 0},
  };
  ExpectSplits(kLanguageSpanish, cases);
}

TEST(ContractionRules, PortugueseSplitsPrepositionFusions) {
  // In "d'água" the noun goes into the third part and the second stays empty, so a caller cannot
  // stop at the first empty part. The hints differ between close relatives: "naquilo" has a
  // preposition and an article, "naquele" has none.
  const SSplitCase cases[] = {
      {"d'água", true, "de", "", "água", 0, 0},
      {"D'água", true, "De", "", "água", 0, 0},
      {"comigo", true, "com", "mim", "", 0, 0},
      {"conosco", true, "com", "nós", "", 0, 0},
      {"ao", true, "a", "o", "", kPrep, kArt},
      {"às", true, "a", "as", "", kPrep, kArt},
      {"Àquele", true, "A", "aquele", "", 0, 0},
      {"daí", true, "de", "aí", "", 0, 0},
      {"dele", true, "de", "ele", "", kPrep, kPPro},
      {"do", true, "de", "o", "", kPrep, kArt},
      {"duma", true, "de", "uma", "", kPrep, kArt},
      {"naquele", true, "em", "aquele", "", 0, 0},
      {"naquilo", true, "em", "aquilo", "", kPrep, kArt},
      {"nela", true, "em", "ela", "", kPrep, kPPro},
      {"No", true, "Em", "o", "", kPrep, kArt},
      {"numas", true, "em", "umas", "", kPrep, kArt},
      {"pelas", true, "por", "as", "", kPrep, kArt},
      {"del", false, "", "", "", 0, 0},
      {"casa", false, "", "", "", 0, 0},
  };
  ExpectSplits(kLanguagePortuguese, cases);
}

TEST(ContractionRules, GermanSplitsArticlesPronounAdverbsDeterminersAndZuInfinitives) {
  // The order of the parts is not that of the word. "darüber" gives "über" and then "es", and the
  // capital of "Darauf" moves to "Auf". In "aufzuhören" the "zu" is taken out and comes first, and
  // "auf" + "hören" close up to the infinitive. "derart" begins with an article but is refused,
  // since neither "jenig" nor "selb" follows.
  const SSplitCase cases[] = {
      {"Zum", true, "Zu", "dem", "", 0, kArt},
      {"im", true, "in", "dem", "", 0, kArt},
      {"fürs", true, "für", "das", "", 0, kArt},
      {"Übers", true, "Über", "das", "", 0, kArt},
      {"darüber", true, "über", "es", "", 0, kArt},
      {"Darauf", true, "Auf", "es", "", 0, kArt},
      {"damit", false, "", "", "", 0, 0},
      {"womit", true, "mit", "was", "", 0, kArt},
      {"wofür", true, "für", "was", "", 0, kArt},
      {"war's", true, "war", "es", "", 0, kArt},
      {"wär's", true, "wäre", "es", "", 0, kArt},
      {"war'n", false, "", "", "", 0, 0},
      {"geht's", false, "", "", "", 0, 0},
      {"derselbe", true, "der", "selbe", "", kArt, 0},
      {"Diejenigen", true, "Die", "jenigen", "", kArt, 0},
      {"desselben", true, "des", "selben", "", kArt, 0},
      {"dasselbe", true, "das", "selbe", "", kArt, 0},
      {"derart", false, "", "", "", 0, 0},
      {"aufzuhören", true, "zu", "aufhören", "", 0, kVerb},
      {"anzufangen", true, "zu", "anfangen", "", 0, kVerb},
      // Only three letters follow "zu", but they are "tun".
      {"anzutun", true, "zu", "antun", "", 0, kVerb},
      {"wegzutun", true, "zu", "wegtun", "", 0, kVerb},
      {"anzugen", false, "", "", "", 0, 0},
      // "ze", not "zu", follows the prefix "an".
      {"anzeigen", false, "", "", "", 0, 0},
      {"del", false, "", "", "", 0, 0},
  };
  ExpectSplits(kLanguageGerman, cases);
}

TEST(ContractionRules, FrenchSplitsElisionsArticlesAndEuphonicT) {
  // One elided letter can stand for different words: "s'il" and "s'ils" give "si", "s'appelle"
  // gives "se". "d'aux" is opened twice, into "de", "à" and "les". The t of "va-t-il" is dropped
  // and "il" becomes the third part, with the second empty. "livre-ci" loses its "ci", but
  // "celui-ci" stays whole.
  const SSplitCase cases[] = {
      {"l'homme", true, "le", "homme", "", 0, 0},
      {"L'homme", true, "Le", "homme", "", 0, 0},
      {"d'aux", true, "de", "à", "les", 0, 0},
      {"d'au", true, "de", "à", "le", 0, 0},
      {"d'abord", true, "de", "abord", "", 0, 0},
      {"j'ai", true, "je", "ai", "", 0, 0},
      {"C'est", true, "Ce", "est", "", 0, 0},
      {"s'ils", true, "si", "ils", "", 0, 0},
      {"S'il", true, "Si", "il", "", 0, 0},
      {"s'appelle", true, "se", "appelle", "", 0, 0},
      {"lorsqu'il", true, "lorsque", "il", "", 0, 0},
      {"qu'elle", true, "que", "elle", "", 0, 0},
      {"au", true, "à", "le", "", kPrep, kArt},
      {"Au", true, "À", "le", "", kPrep, kArt},
      {"des", true, "de", "les", "", kPrep, kArt},
      {"celui-ci", false, "", "", "", 0, 0},
      {"livre-ci", true, "livre", "ci", "", 0, 0},
      {"celles-là", false, "", "", "", 0, 0},
      {"jour-là", true, "jour", "là", "", 0, 0},
      {"va-t-il", true, "va", "", "il", 0, 0},
      {"a-t-il", true, "a", "", "il", 0, 0},
      {"maison", false, "", "", "", 0, 0},
      {"del", false, "", "", "", 0, 0},
  };
  ExpectSplits(kLanguageFrench, cases);
}

TEST(ContractionRules, ItalianSplitsArticlesElisionsAndPronouns) {
  // The table that matches decides where the rest of the word goes: "dov'è" has it in the third
  // part, "cent'anni" in the second. What follows the apostrophe can matter too: "gl'italiani" is
  // split and "gl'amici" is not, and "buon'anima" is split but "buon'uomo" is not.
  const SSplitCase cases[] = {
      {"all'amico", true, "a", "lo", "amico", kPrep, kArt},
      {"Dell'anno", true, "Di", "lo", "anno", kPrep, kArt},
      {"del", true, "di", "il", "", kPrep, kArt},
      {"negli", true, "in", "gli", "", kPrep, kArt},
      {"glielo", true, "gliw", "lo", "", 0, 0},
      {"tutt'altro", true, "tutt_", "", "altro", 0, 0},
      // The contraction table comes before the elision table.
      {"dov'è", true, "dove", "", "è", 0, 0},
      {"cent'anni", true, "cento", "anni", "", 0, 0},
      {"anch'io", true, "anche", "io", "", 0, 0},
      {"bell'uomo", true, "bell'", "uomo", "", 0, 0},
      {"m'ama", true, "mi", "ama", "", 0, 0},
      {"c'è", true, "ci", "è", "", 0, 0},
      {"gl'italiani", true, "gli", "italiani", "", kPPro, 0},
      {"gl'amici", false, "", "", "", 0, 0},
      {"d'oro", true, "di", "oro", "", kPrep, 0},
      {"buon'anima", true, "buona", "anima", "", 0, 0},
      {"buon'uomo", false, "", "", "", 0, 0},
      {"degl'italiani", true, "di", "gli", "italiani", 0, 0},
      // Euphonic "ad" and cut infinitives stand for their full words.
      {"ad", true, "a", "", "", 0, 0},
      {"Ed", true, "E", "", "", 0, 0},
      {"aver", true, "avere", "", "", 0, 0},
      {"far", true, "fare", "", "", 0, 0},
      {"Qual", true, "Quale", "", "", 0, 0},
      {"tal", true, "tale", "", "", 0, 0},
      // The cut forms of the tables' classes are left to recognition.
      {"buon", false, "", "", "", 0, 0},
      {"casa", false, "", "", "", 0, 0},
  };
  ExpectSplits(kLanguageItalian, cases);
}

// The rules read a word with its capitals lowered, so a word in capitals,
// a capitalised one and the longest word of a table all split as the
// lower-case word does.
TEST(ContractionRules, WordsInCapitalsAndTheLongestRowsSplitAsInLowerCase) {
  struct SLanguageCases {
    int32_t language;
    std::vector<SSplitCase> cases;
  };
  // A word all in capitals gives a first part all in capitals, while the other parts stay in lower
  // case: "DELL'ANNO" becomes "DI", "lo" and "anno". With just the first letter capital, "Cannot"
  // gives "Can". The accent of "ÀS" goes with the fusion, leaving a plain "A".
  const SLanguageCases tables[] = {
      {kLanguageEnglish,
       {{"CANNOT", true, "CAN", "not", "", kVerb, 0},
        {"Cannot", true, "Can", "not", "", kVerb, 0},
        {"WON'T", true, "WILL", "not", "", kVerb, 0}}},
      {kLanguageSpanish,
       {{"DEL", true, "DE", "el", "", kPrep, kArt},
        {"CONMIGO", true, "CON", "mí", "", 0, 0},
        {"VD", true, "UD.", "", "", 0, 0}}},
      {kLanguagePortuguese,
       {{"NAQUELE", true, "EM", "aquele", "", 0, 0},
        {"ÀS", true, "A", "as", "", kPrep, kArt},
        {"Convosco", true, "Com", "vós", "", 0, 0},
        {"DAQUELES", true, "DE", "aqueles", "", 0, 0},
        {"D'ÁGUA", true, "DE", "", "água", 0, 0}}},
      {kLanguageGerman,
       {{"ZUM", true, "ZU", "dem", "", 0, kArt},
        {"ÜBERS", true, "ÜBER", "das", "", 0, kArt},
        {"DAZWISCHEN", true, "ZWISCHEN", "es", "", 0, kArt},
        {"Wozwischen", true, "Zwischen", "was", "", 0, kArt},
        {"WAR'S", true, "WAR", "es", "", 0, kArt},
        {"DERSELBE", true, "DER", "selbe", "", kArt, 0},
        {"ANZUFANGEN", true, "ZU", "anfangen", "", 0, kVerb},
        {"Zwischenzeit", false, "", "", "", 0, 0}}},
      {kLanguageFrench,
       {{"AU", true, "À", "le", "", kPrep, kArt},
        {"DES", true, "DE", "les", "", kPrep, kArt},
        {"Du", true, "De", "le", "", kPrep, kArt},
        {"L'HOMME", true, "LE", "homme", "", 0, 0},
        {"JOUR-LÀ", true, "JOUR", "là", "", 0, 0},
        {"VA-T-IL", true, "VA", "", "il", 0, 0},
        {"MAISON", false, "", "", "", 0, 0}}},
      {kLanguageItalian,
       {{"DELLA", true, "DI", "la", "", kPrep, kArt},
        {"Nel", true, "In", "il", "", kPrep, kArt},
        {"CIASCUN", true, "CIASCUNO", "", "", 0, 0},
        {"DELL'ANNO", true, "DI", "lo", "anno", kPrep, kArt}}},
  };
  for (const SLanguageCases& table : tables) ExpectSplits(table.language, table.cases);
}

TEST(ContractionRules, DuplicateRowsKeepTheFirst) {
  // "all'" stands twice in the Italian table, first as "a lo", then as
  // "a il"; the first row decides.
  SContractionParts parts;
  // A plain literal will do without Cp(), because ASCII text has the same bytes in UTF-8 and
  // Windows-1252. Nothing follows the apostrophe here, so only the table row supplies the parts.
  ASSERT_TRUE(SplitContractions(kLanguageItalian, "all'", parts));
  EXPECT_EQ(Text(parts.first), "a");
  EXPECT_EQ(Text(parts.second), "lo");
}

TEST(ContractionRules, AWordIsSplitOnlyByTheRulesOfItsLanguage) {
  struct SLanguageCase {
    int32_t language;
    const char* word;
    bool split;
  };
  // "del" is a fusion in Spanish and Italian alone, so four other languages must refuse it. With
  // kLanguageNone no rules apply, and even "can't" stays whole.
  const SLanguageCase cases[] = {
      {kLanguageSpanish, "del", true},    {kLanguageItalian, "del", true},
      {kLanguageEnglish, "del", false},   {kLanguageGerman, "del", false},
      {kLanguageFrench, "del", false},    {kLanguagePortuguese, "del", false},
      {kLanguageGerman, "can't", false},  {kLanguageFrench, "zum", false},
      {kLanguageNone, "del", false},      {kLanguageNone, "can't", false},
  };
  for (const SLanguageCase& c : cases) {
    SContractionParts parts;
    EXPECT_EQ(SplitContractions(c.language, c.word, parts), c.split)
        << c.language << " " << c.word;
  }
}

TEST(ContractionRules, AWordThatIsNotSplitLeavesNoPartsOrHints) {
  // The apostrophe cut and the German entry hint are not left behind.
  SContractionParts parts;
  // The parts start out empty here, so anything found afterwards was written by the call itself
  // while it tried its rules. ExpectSplits checks the other case, values left from before the
  // call.
  EXPECT_FALSE(SplitContractions(kLanguageGerman, "geht's", parts));
  EXPECT_EQ(Text(parts.third), "");
  EXPECT_EQ(parts.hint2, 0);
}

TEST(ContractionRules, ZuInfinitiveIsNotSplitWhenWrittenLikeANoun) {
  // On refusal this helper leaves its outputs as they were, unlike SplitContractions, which
  // empties them. The old text must therefore still be there, and a caller has to look at the
  // result before using the parts.
  CRefString first("stale");
  CRefString second("stale");
  // The capital alone causes the refusal, since the same word in lower case is split below.
  // SplitContractions does split "ANZUFANGEN", because it lowers the capitals before its rules
  // read the word.
  EXPECT_FALSE(SplitZuInfinitive("Anzufangen", first, second));
  EXPECT_EQ(Text(first), "stale");
  // The word is read as "an" + "zu" + "fangen"; the prefix and the verb are joined again to give
  // "anfangen".
  ASSERT_TRUE(SplitZuInfinitive("anzufangen", first, second));
  EXPECT_EQ(Text(first), "zu");
  EXPECT_EQ(Text(second), "anfangen");
  // Every separable prefix that begins the word is tried, the longest
  // first: "wiederzu" does not fit, "wieder" does.
  ASSERT_TRUE(SplitZuInfinitive("wiederzufinden", first, second));
  EXPECT_EQ(Text(second), "wiederfinden");
}

TEST(ContractionRules, GermanDeterminerNeedsJenigOrSelbBehindTheArticle) {
  struct SDeterminerCase {
    const char* word;
    bool split;
  };
  // A capital does no harm here, as "Dasselbe" shows. "dojenige" and "deselbe" have no article in
  // front, and "derjen" breaks off too early. "derselbjenig" has both "der" and "selb" and is
  // still refused, so the letters after the stem have to fit as well.
  const SDeterminerCase cases[] = {
      {"derjenige", true}, {"dieselben", true}, {"Dasselbe", true},
      {"dojenige", false}, {"derselbjenig", false}, {"derjen", false},
      {"selbst", false},   {"deselbe", false},
  };
  for (const SDeterminerCase& c : cases) {
    CRefString first;
    CRefString second;
    EXPECT_EQ(SplitGermanDeterminer(c.word, first, second), c.split) << c.word;
  }
}

}  // namespace contraction_rules_test
