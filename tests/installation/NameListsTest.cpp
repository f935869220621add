// The name lists of the installation: what the hunspell names and the
// bilingual entries give, and what German leaves out.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FreeDictEntry.h"
#include "NameLists.h"
#include "WordClasses.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace name_lists_test {

using Names = std::set<std::string>;

TEST(NameListsTest, HunspellNamesAreTakenWhenWrittenAsNames) {
  CNameList list(kLanguageEnglish);
  // The second "Tom" must collapse into the first, while "NASA", "McDonald" and "X" fail the
  // spelling rule that the last test of this file checks word by word.
  list.AddNames({"Tom", "Mary", "Tom", "NASA", "McDonald", "X", "Bill"});
  EXPECT_EQ(list.GetNames(), (Names{"Bill", "Mary", "Tom"}));
  EXPECT_EQ(list.Format(), "Bill\nMary\nTom\n");
}

// A name is accepted on the evidence of its translation: a capital there counts only if the target
// language writes common nouns and days small. The list is built for the source language, and the
// target comes in with each entry.
TEST(NameListsTest, EntriesGiveNamesWhereTheTargetCapitalisesNamesAlone) {
  struct SCase {
    const char* name;
    int32_t source;
    const char* entry;  // dictd text, UTF-8
    int32_t target;
    Names expected;  // Windows-1252
  };
  // In the refused Paris case the first translation is capitalised but "capitale" is not, and that
  // one small word outweighs the match.
  const SCase cases[] = {
      {"a place into Spanish", kLanguageEnglish, "London\nLondres\n", kLanguageSpanish,
       {"London"}},
      {"accents become Windows-1252", kLanguageFrench, "M\xC3\xA9xico\nM\xC3\xA9xico\n",
       kLanguageItalian, {"M\xE9xico"}},
      {"a common noun in the target is no name", kLanguageEnglish, "Monday\nlunes\n",
       kLanguageSpanish, {}},
      {"one common translation of the first sense is enough to refuse", kLanguageGerman,
       "Paris\nParis, capitale\n", kLanguageFrench, {}},
      {"English capitalises days: no evidence", kLanguageSpanish, "Lunes\nMonday\n",
       kLanguageEnglish, {}},
      {"German capitalises nouns: no evidence", kLanguageEnglish, "London\nLondon\n",
       kLanguageGerman, {}},
      {"a headword of two words is no name", kLanguageEnglish, "New York\nNueva York\n",
       kLanguageSpanish, {}},
      {"a small headword is no name", kLanguageSpanish, "tom\nTom\n", kLanguageFrench, {}},
  };
  for (const SCase& c : cases) {
    // A fresh list for each case keeps names accepted earlier out of the comparison.
    CNameList list(c.source);
    list.AddEntry(ParseFreeDictEntry(c.entry), c.target);
    EXPECT_EQ(list.GetNames(), c.expected) << c.name;
  }
}

// The lexicon holds its words in small letters, so "Art" has to be matched with "art". "Will"
// stays because its entry is a verb, and "Tom" because the lexicon has no entry for it.
TEST(NameListsTest, GermanDropsTheNamesItsLexiconKnowsAsNouns) {
  CClassLexicon lexicon;
  lexicon.Count("art", kPosNoun);
  lexicon.Count("will", kPosVerb);
  lexicon.Finish();
  CNameList list(kLanguageGerman);
  list.AddNames({"Art", "Tom", "Will"});
  list.DropLexiconNouns(lexicon);
  EXPECT_EQ(list.GetNames(), (Names{"Tom", "Will"}));
}

TEST(NameListsTest, NamesAreACapitalThenSmallLetters) {
  // The words are Windows-1252, so the capital in "\xC9milie" is a single byte outside ASCII. A
  // lone capital, a second capital, a hyphen and the empty string each fail.
  const struct {
    const char* word;
    bool name;
  } cases[] = {{"Tom", true},   {"\xC9milie", true}, {"tom", false}, {"TOM", false},
               {"McKay", false}, {"T", false},        {"Jean-Luc", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsWrittenAsName(c.word), c.name) << c.word;
}

}  // namespace name_lists_test
