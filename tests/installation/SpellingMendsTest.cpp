// The spelling mends of translation words: which words the speller's
// answers and the dictionaries' word counts mend (split or respelled), and
// how a translation takes them. Texts are Windows-1252 as the import
// holds them; the mends file and the speller's answers are UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpellerWords.h"
#include "SpellingMends.h"

namespace {

// The words of the dictionaries with their counts (two words with their
// blank: the times they stand side by side), and the speller's answers
// about them (a stem: known; none: unknown).
struct SWordFixture {
  const char* word;  // Windows-1252
  uint32_t count;
  const char* answer;  // UTF-8, as speller_words.py writes it; null: never asked
};

const SWordFixture kWords[] = {
    {"buenos", 40, "buenos\tbueno"},
    {"d\xED" "as", 30, "d\xC3\xAD" "as\td\xC3\xAD" "a"},
    {"buenosd\xED" "as", 2, "buenosd\xC3\xAD" "as\t"},
    {"buenos d\xED" "as", 6, nullptr},
    {"um", 500, "um\tum"},
    {"grande", 90, "grande\tgrande"},
    {"n\xFAmero", 20, "n\xC3\xBAmero\tn\xC3\xBAmero"},
    {"de", 900, "de\tde"},
    {"umgranden\xFAmerode", 2, "umgranden\xC3\xBAmerode\t"},
    {"um grande", 4, nullptr},
    {"grande n\xFAmero", 2, nullptr},
    {"n\xFAmero de", 9, nullptr},
    {"Spanish", 60, "Spanish\tSpanish"},
    {"language", 45, "language\tlanguage"},
    {"Spanishlanguage", 1, "Spanishlanguage\t"},
    {"Spanish language", 3, nullptr},
    {"canci\xF3n", 25, "canci\xC3\xB3n\tcanci\xC3\xB3n"},
    {"canc\xEDon", 3, "canc\xC3\xADon\t"},
    // Known words run together ("para" + "caídas") that the speller knows
    // as one stay one.
    {"para", 300, "para\tpara"},
    {"ca\xED" "das", 4, "ca\xC3\xAD" "das\tca\xC3\xAD" "da"},
    {"paraca\xED" "das", 5, "paraca\xC3\xAD" "das\tparaca\xC3\xAD" "das"},
    // A part the dictionaries write too rarely on its own, a part of one
    // letter they seldom write, and a word never asked.
    {"tal", 2, "tal\ttal"},
    {"vez", 50, "vez\tvez"},
    {"talvez", 3, "talvez\t"},
    {"x", 5, "x\tx"},
    {"volver", 40, "volver\tvolver"},
    {"xvolver", 2, "xvolver\t"},
    {"x volver", 9, nullptr},
    {"y", 400, "y\ty"},
    {"yvolver", 2, "yvolver\t"},
    {"y volver", 1, nullptr},
    {"tal vez", 9, nullptr},
    // A run shorter than six letters is more often a word of its own.
    {"ser", 80, "ser\tser"},
    {"ser de", 20, nullptr},
    {"serde", 1, "serde\t"},
    // An accent left out is put in; one is never taken away, and a name
    // keeps its spelling.
    {"caf\xE9", 70, "caf\xC3\xA9\tcaf\xC3\xA9"},
    {"cafe", 2, "cafe\t"},
    {"nana", 9, "nana\tnana"},
    {"\xF1" "a\xF1" "a", 2, "\xC3\xB1" "a\xC3\xB1" "a\t"},
    {"El\xED" "seo", 9, "El\xC3\xAD" "seo\tEl\xC3\xAD" "seo"},
    {"Eliseo", 2, "Eliseo\t"},
    {"devez", 2, nullptr},
    // Known words that the dictionaries never write side by side: a word
    // of its own the speller does not know.
    {"sobre", 50, "sobre\tsobre"},
    {"presi\xF3n", 30, "presi\xC3\xB3n\tpresi\xC3\xB3n"},
    {"sobrepresi\xF3n", 1, "sobrepresi\xC3\xB3n\t"},
    // A word written often is no slip, though its words stand side by side.
    {"par", 30, "par\tpar"},
    {"par de", 40, nullptr},
    {"de la", 900, nullptr},
    {"la", 700, "la\tla"},
    {"pardela", 48, "pardela\t"},
    // An elision is left whole.
    {"d'um", 2, "d'um\t"},
    // A capital lost: the speller knows the word only capitalised, as the
    // dictionaries also write it; a word it knows small stays small, and
    // one the dictionaries never write capitalised ("Monday") is not guessed.
    {"spanish", 80, "spanish\t"},
    {"monday", 4, "monday\t"},
    {"bill", 20, "bill\tbill"},
    {"Bill", 5, "Bill\tBill"},
    // Inner capitals: a name, left whole.
    {"McDonald", 3, "McDonald\t"},
    {"Mc", 9, "Mc\tMc"},
    {"Donald", 9, "Donald\tDonald"},
};

class SpellingMendsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string counts;
    std::string answers;
    for (const SWordFixture& word : kWords) {
      counts += std::string(word.word) + '\t' + std::to_string(word.count) + '\n';
      if (word.answer != nullptr) answers += std::string(word.answer) + '\n';
    }
    ASSERT_TRUE(words_.Read(counts));
    speller_.Add(answers);
  }

  CWordCounts words_;
  CSpellerWords speller_;
};

TEST_F(SpellingMendsTest, UnknownWordsSplitIntoCommonKnownWordsOrTakeTheirAccentsRight) {
  const std::vector<SSpellingMend> mends = FindSpellingMends(words_, speller_, true);
  struct SExpected {
    const char* wrong;
    const char* right;
    bool split;
  };
  const std::vector<SExpected> expected = {
      {"Spanishlanguage", "Spanish language", true},
      {"buenosd\xED" "as", "buenos d\xED" "as", true},
      {"cafe", "caf\xE9", false},
      {"canc\xEDon", "canci\xF3n", false},
      {"spanish", "Spanish", false},
      {"umgranden\xFAmerode", "um grande n\xFAmero de", true},
      {"yvolver", "y volver", true},
  };
  ASSERT_EQ(mends.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(mends[i].wrong, expected[i].wrong);
    EXPECT_EQ(mends[i].right, expected[i].right) << expected[i].wrong;
    EXPECT_EQ(mends[i].split, expected[i].split) << expected[i].wrong;
  }
}

TEST_F(SpellingMendsTest, ALanguageThatWritesCompoundsAsOneWordIsOnlyRespelled) {
  const std::vector<SSpellingMend> mends = FindSpellingMends(words_, speller_, false);
  ASSERT_EQ(mends.size(), 3u);
  EXPECT_EQ(mends[0].wrong, "cafe");
  EXPECT_EQ(mends[1].wrong, "canc\xEDon");
  EXPECT_EQ(mends[1].right, "canci\xF3n");
  EXPECT_EQ(mends[2].wrong, "spanish");
  EXPECT_EQ(mends[2].right, "Spanish");
}

TEST_F(SpellingMendsTest, TheMendsFileReadsBackAndMendsWholeWordsOfATranslation) {
  CSpellingMends mends;
  mends.Add(FormatSpellingMends(FindSpellingMends(words_, speller_, true)) + "no tab\n\tx\n");
  EXPECT_EQ(mends.GetCount(), 7u);
  struct SCase {
    const char* text;
    const char* mended;  // null: unchanged
  };
  const SCase cases[] = {
      {"buenosd\xED" "as", "buenos d\xED" "as"},
      {"\xA1" "buenosd\xED" "as, se\xF1or!", "\xA1" "buenos d\xED" "as, se\xF1or!"},
      {"Spanishlanguage (the)", "Spanish language (the)"},
      {"canc\xEDon de autor", "canci\xF3n de autor"},
      {"the spanish language", "the Spanish language"},
      {"una canc\xEDonx", nullptr},
      {"buenos d\xED" "as", nullptr},
      {"", nullptr},
  };
  for (const SCase& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(mends.Apply(text), c.mended != nullptr) << c.text;
    EXPECT_EQ(text, c.mended != nullptr ? c.mended : c.text);
  }
}

TEST(WordCountsTest, CountsWordsAndNeighboursAndReadsBackWhatItWrites) {
  CWordCounts counts;
  counts.CountText("buenos d\xED" "as, buenos-aires 2 x\x9C" "ur one's  own 'x");
  counts.CountText("d\xED" "as");
  struct SCase {
    const char* word;
    uint32_t count;
  };
  const SCase cases[] = {{"buenos", 2}, {"d\xED" "as", 2}, {"aires", 1}, {"x\x9C" "ur", 1},
                         {"one's", 1},  {"own", 1},      {"x", 1},     {"2", 0},
                         {"s", 0},      {"one", 0}};
  for (const SCase& c : cases) EXPECT_EQ(counts.GetCount(c.word), c.count) << c.word;
  EXPECT_EQ(counts.GetPairCount("buenos", "d\xED" "as"), 1u);
  EXPECT_EQ(counts.GetPairCount("d\xED" "as", "buenos"), 0u);  // a comma between
  EXPECT_EQ(counts.GetPairCount("buenos", "aires"), 0u);     // a hyphen between
  EXPECT_EQ(counts.GetPairCount("x\x9C" "ur", "one's"), 1u);
  EXPECT_EQ(counts.GetPairCount("one's", "own"), 0u);        // two blanks between
  const std::string text = counts.Write();
  EXPECT_EQ(text,
            "aires\t1\nbuenos\t2\nbuenos d\xED" "as\t1\nd\xED" "as\t2\none's\t1\nown\t1\nx\t1\n"
            "x\x9C" "ur\t1\nx\x9C" "ur one's\t1\n");
  CWordCounts read;
  ASSERT_TRUE(read.Read(text));
  EXPECT_EQ(read.GetWords(), counts.GetWords());
  CWordCounts broken;
  EXPECT_FALSE(broken.Read("word\nother\t0\nfine\t3\nbad\t3x\n"));
  EXPECT_EQ(broken.GetCount("fine"), 3u);
  EXPECT_EQ(broken.GetWords().size(), 1u);
}

}  // namespace
