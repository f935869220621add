// Proper names and noun genders read from hunspell dictionaries for the
// dictionary import.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HunspellNames.h"

namespace hunspell_names_test {

using Names = std::vector<std::string>;

struct SNamesCase {
  const char* name;
  // The text of the affix file. Only its SET line matters to these cases, since it names the
  // encoding in which the bytes of dic are read.
  std::string aff;
  std::string dic;
  // Compared as a vector, so the order counts too: names come in dictionary order, a repeated one
  // at its first place.
  Names expected;  // Windows-1252
};

TEST(HunspellNamesTest, TakesCapitalisedWordsInTheDictionarysEncoding) {
  // A hex escape in a literal takes in every hex digit that follows, so a plain "d" after \xF3
  // would become part of it. The cases avoid this by splitting the literal there or by writing the
  // letter as \x64.
  const SNamesCase cases[] = {
      {"flags, morphology and tabs end the word", "SET UTF-8\n",
       "4\nTom/SM\nBoston\tpo:npr\nParis/L'D' po:npr is:epi\nhouse/S\n",
       {"Tom", "Boston", "Paris"}},
      {"the first line is the count, never a name", "SET UTF-8\n", "Anna\nBerta\n", {"Berta"}},
      {"acronyms, inner capitals, apostrophes, digits and single letters are no names",
       "SET UTF-8\n", "6\nNASA\nMcDonald\nO'Brien\nR2d\nX\nJohn\n", {"John"}},
      {"UTF-8 accents become Windows-1252", "SET UTF-8\n", "1\n\xC3\x89lodie/L'\n",
       {"\xC9lodie"}},
      {"a word Windows-1252 cannot spell is left out", "SET UTF-8\n",
       "2\n\xC5\x81\xC3\xB3\x64\xC5\xBA\nMaria\n", {"Maria"}},
      {"ISO 8859-1 bytes are Windows-1252 already", "SET ISO8859-1\n", "1\n\xC9mile\n",
       {"\xC9mile"}},
      {"without a SET line hunspell reads ISO 8859-1", "", "1\n\xC9mile\n", {"\xC9mile"}},
      {"another set gives its ASCII words alone", "SET ISO8859-2\n", "2\n\xA3\xF3" "d\nJohn\n",
       {"John"}},
      {"a name repeated is taken once; CR line ends are read", "SET UTF-8\r\n",
       "3\r\nTom/S\r\nTom/M\r\nMary\r\n", {"Tom", "Mary"}},
      {"empty input gives nothing", "", "", {}},
  };
  for (const SNamesCase& c : cases) {
    // The dictionary text goes first, although the struct lists aff before dic. Both are strings,
    // so swapped arguments would still compile.
    EXPECT_EQ(ReadHunspellNames(c.dic, c.aff), c.expected) << c.name;
  }
}

using Genders = std::vector<std::pair<std::string, bool>>;  // word, feminine

TEST(HunspellNamesTest, NounsWithOneGenderInTheirFieldsGiveIt) {
  struct SGendersCase {
    const char* name;
    std::string dic;
    Genders expected;
  };
  // A word needs both a noun mark and one clear gender. In the French case "chien" is a noun
  // without an is: field and "belle" has a gender but is an adjective, so neither appears. The
  // words are converted as names are: the UTF-8 bytes C3 A3 in "cão" come back as the single byte
  // E3.
  const SGendersCase cases[] = {
      {"French fields", "4\nmaison/S.() po:nom is:fem\nchien/F+() po:nom po:adj\n"
       "livre/S.() po:nom is:mas\nbelle/F.() po:adj is:fem\n",
       {{"maison", true}, {"livre", false}}},
      {"Portuguese fields", "3\ncasa/p\t[CAT=nc,G=f,N=s]\nc\xC3\xA3o/ez\t[CAT=nc,G=m,N=s]\n"
       "bela/p\t[CAT=adj,G=f,N=s]\n",
       {{"casa", true}, {"c\xE3o", false}}},
      {"both genders or epicene are no answer", "3\nenfant/S.() po:nom is:mas is:fem\n"
       "artiste/S.() po:nom is:epi\npianiste/S.() po:nom is:fem is:epi\n", {}},
      {"a field inside another word is no field", "1\nx/S po:nominal is:femme\n", {}},
      {"words without fields, or only a word, give nothing",
       "3\ncasa/LNS\nmano\n/S po:nom is:fem\n",
       {}},
      {"a word Windows-1252 cannot spell is left out",
       "2\n\xC5\x81\xC3\xB3\x64\xC5\xBA po:nom is:fem\nville po:nom is:fem\r\n", {{"ville", true}}},
  };
  for (const SGendersCase& c : cases) {
    Genders genders;
    for (const SHunspellGender& noun : ReadHunspellGenders(c.dic, "SET UTF-8\n")) {
      // Pairs already have the equality and the gtest printing that EXPECT_EQ uses on the whole
      // list.
      genders.emplace_back(noun.word, noun.feminine);
    }
    EXPECT_EQ(genders, c.expected) << c.name;
  }
}

}  // namespace hunspell_names_test
