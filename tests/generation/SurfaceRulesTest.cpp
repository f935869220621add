/*
 * Checks the surface rule tables, whose rows say how two adjacent words are contracted, put in
 * another form or replaced. Rows are addressed by language and index, so table order and size are
 * pinned too: an added or removed row shifts the expected indexes after it. Some tests compare
 * single rows with literals, others check what a run of rows has in common, and the rest cover
 * repeated rows and lookups outside a table. The Spanish "y" rows are also applied to sample
 * words.
 */
#include "generation/SurfaceRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace surface_rules_test {

// Spells out every field for failure messages. After the language number, English row 0 reads /21
// 'to'(0) + 'to'(0) -> 'to' ''.
std::string Describe(const CSurfaceRule& rule) {
  return std::to_string(rule.language) + "/" + std::to_string(rule.kind) + " '" + rule.first +
         "'(" + std::to_string(rule.firstClass) + ") + '" + rule.second + "'(" +
         std::to_string(rule.secondClass) + ") -> '" + rule.result + "' '" + rule.secondResult + "'";
}

// The texts are compared with strcmp because == on C strings would compare addresses. None of them
// may be null; an unused one is the empty string.
bool SameRule(const CSurfaceRule& a, const CSurfaceRule& b) {
  return a.language == b.language && a.kind == b.kind && std::strcmp(a.first, b.first) == 0 &&
         a.firstClass == b.firstClass && std::strcmp(a.second, b.second) == 0 &&
         a.secondClass == b.secondClass && std::strcmp(a.result, b.result) == 0 &&
         std::strcmp(a.secondResult, b.secondResult) == 0;
}

constexpr int kLanguages[] = {kLanguageEnglish, kLanguageSpanish, kLanguageGerman,
                              kLanguageFrench,  kLanguageItalian, kLanguagePortuguese};

}  // namespace surface_rules_test

using namespace surface_rules_test;

// Codes without a table must answer 0, so that a loop up to the count does nothing for them.
TEST(SurfaceRules, EachLanguageHasItsRowCountAndOtherCodesNone) {
  const struct {
    int language;
    int count;
  } cases[] = {{kLanguageEnglish, 8},   {kLanguageSpanish, 54},    {kLanguageGerman, 43},
               {kLanguageFrench, 57},   {kLanguageItalian, 198},   {kLanguagePortuguese, 65},
               {kLanguageNone, 0},      {0, 0},                    {-1, 0},
               {1006, 0}};
  int total = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(GetSurfaceRuleCount(c.language), c.count) << c.language;
    total += GetSurfaceRuleCount(c.language);
  }
  EXPECT_EQ(GetPunctuationSurfaceRules().size(), 6u);
  // The languages give 8 + 54 + 43 + 57 + 198 + 65 = 425 rows, and the 6 punctuation rows make
  // 431.
  EXPECT_EQ(total + static_cast<int>(GetPunctuationSurfaceRules().size()), 431);
}

// The kinds stand as plain numbers, which pins the constants as well: taken with the tests below,
// 11 is kSurfaceReplace, 21 kSurfaceContract and 22 kSurfaceChoose. A literal such as "\xFC" "ber"
// is split because the escape would otherwise take the b as another hex digit.
TEST(SurfaceRules, RowsReadAsWritten) {
  // First, last and middle rows of every table, and the rows whose bytes
  // are easy to get wrong (accents, the backquote, capitals, classes).
  const CSurfaceRule cases[] = {
      {kLanguageEnglish, 21, "to", 0, "to", 0, "to", ""},
      {kLanguageEnglish, 22, "a", 0, "i*", 0, "an", "i*"},
      {kLanguageEnglish, 21, "can", 0, "not", 0, "cannot", ""},
      {kLanguageSpanish, 21, "de", 0, "el", 0, "del", ""},
      {kLanguageSpanish, 21, "con", 0, "m\xED", 0, "conmigo", ""},
      {kLanguageSpanish, 21, "m\xE1s", 0, "mala", 0, "peor", ""},
      {kLanguageSpanish, 22, "o", 0, "ho*", 0, "u", "ho*"},
      {kLanguageGerman, 21, "-", 0, "~w~", 0, "-~w~", ""},
      {kLanguageGerman, 21, "~w~", 0, "-*", 0, "~w~-*", ""},
      {kLanguageGerman, 21, "\xFC" "ber", 0, "es", 0, "dar\xFC" "ber", ""},
      {kLanguageGerman, 21, "zwischen", 0, "es", 0, "dazwischen", ""},
      {kLanguageGerman, 21, "bei", 0, "was", 0, "wobei", ""},
      {kLanguageGerman, 21, "zwischen", 0, "was", 0, "wozwischen", ""},
      {kLanguageFrench, 21, "de", kPosPreposition, "de", kPosPreposition, "de", ""},
      {kLanguageFrench, 21, "que", kPosInterrogative, "est-ce", 0, "qu'est-ce", ""},
      {kLanguageFrench, 21, "A", kPosPreposition, "les", kPosArticle, "aux", ""},
      {kLanguageFrench, 21, "si", kPosConjunction, "il", kPosPersonalPronoun, "s'il", ""},
      {kLanguageFrench, 22, "ce", 0, "%", kPosNoun, "cet", "%"},
      {kLanguageFrench, 22, "ce", 0, "autre", 0, "cet", "autre"},
      {kLanguageFrench, 22, "mou", 0, "%", kPosAdjective, "mol", "%"},
      {kLanguageFrench, 22, "ce", 0, "`h*", kPosNoun, "cet", "h*"},
      {kLanguageFrench, 22, "mou", 0, "`h*", kPosAdjective, "mol", "h*"},
      {kLanguageFrench, 21, "plus", 0, "bonnes", 0, "meilleures", ""},
      {kLanguageFrench, 11, "`h*", 0, "h", 0, "", ""},
      {kLanguageFrench, 21, "ne", 0, "y", 0, "n'y", ""},
      {kLanguageItalian, 21, "gli", 0, "lo", 0, "glielo", ""},
      {kLanguageItalian, 21, "Le", 0, "l'*", 0, "Gliel'*", ""},
      {kLanguageItalian, 21, "ci", 0, "\xE8*", 0, "c'\xE8*", ""},
      {kLanguageItalian, 22, "i", 0, "y*", 0, "gli", "y*"},
      {kLanguageItalian, 22, "il", 0, "y*", 0, "lo", "y*"},
      {kLanguageItalian, 21, "a", 0, "l'", 0, "all'*", ""},
      {kLanguageItalian, 21, "in", 0, "l'*", 0, "nell'*", ""},
      {kLanguageItalian, 21, "con", 0, "i", 0, "coi", ""},
      {kLanguageItalian, 21, "pi\xF9", 0, "cattivi", 0, "peggiori", ""},
      {kLanguageItalian, 21, "quella", 0, "hu*", 0, "quell'hu*", ""},
      {kLanguageItalian, 22, "belli", 0, "u*", 0, "begli", "u*"},
      {kLanguageItalian, 21, "una", 0, "o*", 0, "un'o*", ""},
      {kLanguageItalian, 22, "o", 0, "o*", 0, "od", "o*"},
      {kLanguageItalian, 22, "vi", 0, "ne", 0, "ve", "ne"},
      {kLanguagePortuguese, 21, "a", kPosPreposition, "o", 0, "ao", ""},
      {kLanguagePortuguese, 21, "a", kPosPreposition, "aquilo", 0, "\xE0quilo", ""},
      {kLanguagePortuguese, 21, "com", 0, "n\xF3s", 0, "conosco", ""},
      {kLanguagePortuguese, 21, "de", kPosPreposition, "onde", 0, "donde", ""},
      {kLanguagePortuguese, 21, "em", kPosPreposition, "elas", kPosPersonalPronoun, "nelas", ""},
      {kLanguagePortuguese, 21, "em", kPosPreposition, "isto", 0, "nisto", ""},
      {kLanguagePortuguese, 21, "em", kPosPreposition, "as", kPosArticle, "nas", ""},
      {kLanguagePortuguese, 21, "por", kPosPreposition, "as", 0, "pelas", ""},
  };
  // Each entry is the table index of the case at the same position, starting again at 0 for each
  // language. The 14th case, French "de" + "de", is French row 0, so a new case needs its index
  // inserted at the matching place.
  const int indexes[] = {0,  4,  7,  0,   5,   11,  53,  0,   1,   11,  23,  24,  42,  0,  1,  9,
                         10, 11, 13, 32,  33,  50,  54,  55,  56,  0,   12,  15,  47,  69, 77, 111,
                         114, 122, 166, 176, 180, 192, 197, 0, 9, 11, 37, 46, 55, 60, 64};
  // Without this, a case added without an index would make the loop read past the end of indexes.
  static_assert(std::size(indexes) == std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CSurfaceRule& row = GetSurfaceRule(cases[i].language, indexes[i]);
    EXPECT_TRUE(SameRule(row, cases[i]))
        << "row " << indexes[i] << ": " << Describe(row) << " expected " << Describe(cases[i]);
  }
  // These rows carry kLanguageNone, but the count for that code is 0, so they are read through
  // GetPunctuationSurfaceRules and not by language.
  const CSurfaceRule punctuation[] = {
      {kLanguageNone, 21, ".", 0, ".", 0, ".", ""},  {kLanguageNone, 21, ",", 0, ".", 0, ".", ""},
      {kLanguageNone, 21, ",", 0, ",", 0, ",", ""},  {kLanguageNone, 21, ",", 0, "?", 0, "?", ""},
      {kLanguageNone, 21, ",", 0, "!", 0, "!", ""},  {kLanguageNone, 21, ".", 0, ".", 0, ".", ""},
  };
  for (size_t i = 0; i < std::size(punctuation); ++i) {
    EXPECT_TRUE(SameRule(GetPunctuationSurfaceRules()[i], punctuation[i]))
        << i << ": " << Describe(GetPunctuationSurfaceRules()[i]);
  }
}

namespace surface_rules_test {

// The conjunction a following word chooses, as the form-choice rows with
// first word "y" give it, each matching row in table order (a matching
// row's second pattern, without its '*', begins the word, also with a
// capital).
std::string SpanishConjunctionBefore(const std::string& word) {
  std::string conjunction = "y";
  for (int i = 0; i < GetSurfaceRuleCount(kLanguageSpanish); ++i) {
    const CSurfaceRule& row = GetSurfaceRule(kLanguageSpanish, i);
    // A contraction row is skipped too: its result is one text for both words, not a form of "y".
    if (row.kind != kSurfaceChoose || std::strcmp(row.first, "y") != 0) continue;
    std::string pattern = row.second;
    // A pattern without a star is still tested as a prefix here, not as a whole word.
    if (!pattern.empty() && pattern.back() == '*') pattern.pop_back();
    std::string capital = pattern;
    // Lower-case letters lie 32 above their capitals, in Windows-1252 also the accented ones: 'i'
    // (105) becomes 'I' (73) and \xED becomes \xCD. This holds only if the pattern begins with a
    // lower-case letter.
    if (!capital.empty()) capital[0] = static_cast<char>(capital[0] - 32);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The loop goes on after a match, so the last matching row decides: if "hi*" gives "e"
    // and a later "hie*" gives "y", "hielo" ends with "y".
    if (word.rfind(pattern, 0) == 0 || word.rfind(capital, 0) == 0) conjunction = row.result;
  }
  return conjunction;
}

}  // namespace surface_rules_test

// Whole words test the order of the rows as well as their content: "hijo" needs "e", while "hielo"
// and "hierba", which also begin with "hi", need "y". "Hijo" and "Italia" match through the
// capital form of a pattern.
TEST(SurfaceRules, SpanishYBecomesEOnlyBeforeTheSoundI) {
  const std::pair<const char*, const char*> cases[] = {
      {"hielo", "y"},  {"hierba", "y"},  {"iodo", "y"},          {"hijo", "e"},
      {"Italia", "e"}, {"isla", "e"},    {"\xED" "dolo", "e"},   {"h\xED" "brido", "e"},
      {"hilo", "e"},   {"agua", "y"},    {"hoy", "y"},           {"Hijo", "e"},
  };
  for (const auto& [word, expected] : cases) {
    EXPECT_EQ(SpanishConjunctionBefore(word), expected) << word;
  }
}

TEST(SurfaceRules, RunsKeepTheirSharedShape) {
  // The runs that are written out row by row keep the shape they share.
  for (int index = 21; index <= 69; ++index) {  // "i" -> "gli", "il" -> "lo"
    const CSurfaceRule& rule = GetSurfaceRule(kLanguageItalian, index);
    EXPECT_EQ(rule.kind, kSurfaceChoose) << index;
    // Rows 21 to 47 are for "i" and rows 48 to 69 for "il"; both runs end with the pattern "y*".
    EXPECT_STREQ(rule.result, index <= 47 ? "gli" : "lo") << index;
    EXPECT_STREQ(rule.secondResult, rule.second) << index;
  }
  for (int index = 127; index <= 166; ++index) {  // elided articles and "quell'"
    const CSurfaceRule& rule = GetSurfaceRule(kLanguageItalian, index);
    const std::string prefix = index < 147 ? "l'" : "quell'";
    // An elision row holds both words in its result, star included: row 166, "quella" + "hu*",
    // gives "quell'hu*".
    EXPECT_EQ(std::string(rule.result), prefix + rule.second) << index;
  }
  for (int index = 11; index <= 50; ++index) {  // French vowel forms
    const CSurfaceRule& rule = GetSurfaceRule(kLanguageFrench, index);
    EXPECT_EQ(rule.kind, kSurfaceChoose) << index;
    EXPECT_EQ(rule.firstClass, 0) << index;
    // From here on the pattern starts with the backquote that marks a mute h. secondResult lacks
    // it, so applying the rule also removes the mark. Odd rows want a noun and even rows an
    // adjective: row 33 is "ce" before a noun, row 50 "mou" before an adjective.
    if (index >= 33) {
      EXPECT_STREQ(rule.second, "`h*") << index;
      EXPECT_STREQ(rule.secondResult, "h*") << index;
      EXPECT_EQ(rule.secondClass, index % 2 == 1 ? kPosNoun : kPosAdjective) << index;
    }
  }
  for (int index = 2; index <= 42; ++index) {  // German "da-" and "wo-" compounds
    const CSurfaceRule& rule = GetSurfaceRule(kLanguageGerman, index);
    const std::string second = index <= 23 ? "es" : "was";
    EXPECT_EQ(rule.second, second) << index;
    // Two letters are compared because some compounds put an r after them: "darüber" beside
    // "dazwischen".
    EXPECT_EQ(std::string(rule.result).substr(0, 2), index <= 23 ? "da" : "wo") << index;
  }
}

// Dropping one row of such a pair would lower the count and shift every later index of that table,
// which the other tests pin.
TEST(SurfaceRules, RepeatedRowsAreKept) {
  const struct {
    int language;
    int a;
    int b;
  } cases[] = {{kLanguageGerman, 2, 3},
               {kLanguageFrench, 3, 4},
               {kLanguageItalian, 123, 124},
               {kLanguageItalian, 125, 126}};
  for (const auto& c : cases) {
    EXPECT_TRUE(SameRule(GetSurfaceRule(c.language, c.a), GetSurfaceRule(c.language, c.b)))
        << c.language << " rows " << c.a << " and " << c.b;
  }
  EXPECT_TRUE(SameRule(GetPunctuationSurfaceRules()[0], GetPunctuationSurfaceRules()[5]));
}

TEST(SurfaceRules, OnlyOneReplacementRuleExistsAndEveryRowNamesItsLanguage) {
  int replacements = 0;
  for (const int language : kLanguages) {
    for (int index = 0; index < GetSurfaceRuleCount(language); ++index) {
      const CSurfaceRule& rule = GetSurfaceRule(language, index);
      EXPECT_EQ(rule.language, language) << index;
      EXPECT_TRUE(rule.kind == kSurfaceReplace || rule.kind == kSurfaceContract ||
                  rule.kind == kSurfaceChoose);
      EXPECT_NE(rule.first[0], '\0') << Describe(rule);
      EXPECT_NE(rule.second[0], '\0') << Describe(rule);
      // The one replacement is French row 55, "`h*" + "h", and its result is empty. An empty
      // result is therefore an error only for the other two kinds.
      if (rule.kind == kSurfaceReplace) {
        ++replacements;
        EXPECT_EQ(language, kLanguageFrench);
        EXPECT_EQ(index, 55);
      } else {
        EXPECT_NE(rule.result[0], '\0') << Describe(rule);
      }
      // Only form choices rewrite the following word.
      EXPECT_EQ(rule.secondResult[0] != '\0', rule.kind == kSurfaceChoose) << Describe(rule);
    }
  }
  // The checks inside the loop would also pass if no replacement row were found, so the count is
  // checked as well.
  EXPECT_EQ(replacements, 1);
}

// The indexes include the first one past the end (8, 198, 65), negative ones and extreme ones, so
// a lookup must not compute a row address before it has checked the range.
TEST(SurfaceRules, LookupsOutsideATableAnswerTheEmptyRule) {
  const struct {
    int language;
    int index;
  } cases[] = {{kLanguageEnglish, 8},      {kLanguageEnglish, -1},     {kLanguageItalian, 198},
               {kLanguagePortuguese, 65},  {kLanguageSpanish, 1 << 30}, {kLanguageNone, 0},
               {0, 0},                     {1006, 3},                  {kLanguageGerman, INT32_MIN}};
  for (const auto& c : cases) {
    const CSurfaceRule& rule = GetSurfaceRule(c.language, c.index);
    // Comparing addresses demands the one shared empty rule, not a copy with equal fields.
    EXPECT_EQ(&rule, &GetEmptySurfaceRule()) << c.language << " " << c.index;
    EXPECT_EQ(rule.language, kLanguageNone);
    // The kind alone does not tell a miss from the French replacement row; the empty first and
    // second words do.
    EXPECT_EQ(rule.kind, kSurfaceReplace);
    EXPECT_STREQ(rule.first, "");
    EXPECT_STREQ(rule.second, "");
    EXPECT_STREQ(rule.result, "");
    EXPECT_STREQ(rule.secondResult, "");
    EXPECT_EQ(rule.firstClass, 0);
    EXPECT_EQ(rule.secondClass, 0);
  }
  // The last row of each table is still a row of it.
  for (const int language : kLanguages) {
    // This is the other side of the bound: Italian index 197 is a row, while 198 above is not.
    EXPECT_EQ(GetSurfaceRule(language, GetSurfaceRuleCount(language) - 1).language, language);
  }
}
