// Proper names read from hunspell dictionaries for the dictionary import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HunspellNames.h"

namespace hunspell_names_test {

using Names = std::vector<std::string>;

struct SNamesCase {
  const char* name;
  std::string aff;
  std::string dic;
  Names expected;  // Windows-1252
};

TEST(HunspellNamesTest, TakesCapitalisedWordsInTheDictionarysEncoding) {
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
    EXPECT_EQ(ReadHunspellNames(c.dic, c.aff), c.expected) << c.name;
  }
}

}  // namespace hunspell_names_test
