/*
 * Checks the helpers that look at single characters of a word: its capitals and accents, the
 * replacing of one character, the test for German and the expansion of the Spanish "usted"
 * abbreviations. One table of words with their expected class and pattern drives three tests:
 * classifying the word, classifying it repeated many times, and asking HasAccentPattern about the
 * right pattern and near misses. A new row is therefore tried in all three.
 */
#include "analysis/text/CharacterUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "platform/Text.h"
#include "support/RefStringText.h"

namespace character_utilities_test {

// The words are typed in UTF-8 but handled as Windows-1252, where "ü" is a single byte; without
// the conversion a pattern would have a place too many for each accented letter.
CRefString Cp(const char* utf8) {
  const std::string text = Utf8ToWin1252(utf8);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

struct SCaseCase {
  const char* word;  // UTF-8
  int32_t language;
  uint8_t caseClass;
  bool hasAccent;
  // One place per letter, a space where there is no accent. German gives an umlaut or "ß" two
  // places, so "Müller" has 7 places in German and 6 in Spanish. Italian marks both "à" and "é"
  // with "*", while French marks "é" with "/".
  const char* pattern;
};

const SCaseCase kCaseCases[] = {
      {"Haus", kLanguageGerman, kCaseCapitalInitial, false, "    "},
      {"Müller", kLanguageGerman, kCaseCapitalInitial, true, " \"\"    "},
      {"EU", kLanguageGerman, kCaseOtherCapitals, false, "  "},
      {"", kLanguageGerman, kCaseNoCapital, false, ""},
      {"haus", kLanguageGerman, kCaseNoCapital, false, "    "},
      {"McDonald", kLanguageEnglish, kCaseOtherCapitals, false, "        "},
      {"ÄRGER", kLanguageGerman, kCaseOtherCapitals, true, "\"\"    "},
      // German writes ß as two letters, and so its mark.
      {"Straße", kLanguageGerman, kCaseCapitalInitial, true, "    ss "},
      {"été", kLanguageFrench, kCaseNoCapital, true, "/ /"},
      {"città", kLanguageItalian, kCaseNoCapital, true, "    *"},
      {"Müller", kLanguageSpanish, kCaseCapitalInitial, true, " \"    "},
      {"Übermaß", kLanguageGerman, kCaseCapitalInitial, true, "\"\"     ss"},
      {"perché", kLanguageItalian, kCaseNoCapital, true, "     *"},
};

TEST(CharacterUtilities, ClassifiesCapitalsAndAccents) {
  for (const SCaseCase& c : kCaseCases) {
    // The accent flag and the pattern start out wrong for most rows, so a function that left them
    // unset would be caught.
    uint8_t caseClass = 0;
    bool hasAccent = true;
    CRefString pattern("stale");
    ClassifyWordCaseAndAccents(CLangString(Cp(c.word), c.language), caseClass, hasAccent,
                               pattern);
    EXPECT_EQ(caseClass, c.caseClass) << c.word;
    EXPECT_EQ(hasAccent, c.hasAccent) << c.word;
    EXPECT_EQ(Text(pattern), c.pattern) << c.word;
  }
}

// A word of any length is classified as its pieces are: the pattern of a
// word repeated is the word's pattern repeated.
TEST(CharacterUtilities, ClassifiesLongWordsAsTheirPieces) {
  for (const SCaseCase& c : kCaseCases) {
    // The longest case is "Übermaß" 40 times: 280 letters with a pattern of 360 places, so the
    // pattern can outgrow the word by far.
    for (const int repeats : {10, 11, 21, 40}) {
      std::string word;
      std::string expected;
      for (int i = 0; i < repeats; ++i) {
        word += c.word;
        expected += c.pattern;
      }
      uint8_t caseClass = 0;
      bool hasAccent = !c.hasAccent;
      CRefString pattern("stale");
      ClassifyWordCaseAndAccents(CLangString(Cp(word.c_str()), c.language), caseClass,
                                 hasAccent, pattern);
      EXPECT_EQ(hasAccent, c.hasAccent) << c.word << " x" << repeats;
      EXPECT_EQ(Text(pattern), expected) << c.word << " x" << repeats;
      // Repeating a capitalised word puts capitals inside it, as in "HausHaus", so its class may
      // change; only a word without capitals is sure to keep its class.
      if (c.caseClass == kCaseNoCapital) {
        EXPECT_EQ(caseClass, kCaseNoCapital) << c.word;
      }
    }
  }
}

// The pattern each word is classified with, and none of the others nor
// the pattern one character off, too short or too long.
TEST(CharacterUtilities, HasAccentPatternAnswersAsTheClassifiedPattern) {
  for (const SCaseCase& c : kCaseCases) {
    const std::string own = c.pattern;
    std::vector<std::string> candidates = {own, own + " ", own + "*", "x" + own};
    // An empty pattern has nothing to cut or change, and substr(1) on an empty string would throw.
    if (!own.empty()) {
      candidates.push_back(own.substr(0, own.size() - 1));
      candidates.push_back(own.substr(1));
      for (size_t i = 0; i < own.size(); ++i) {
        std::string changed = own;
        changed[i] = changed[i] == ' ' ? '/' : ' ';
        candidates.push_back(changed);
      }
    }
    for (const SCaseCase& other : kCaseCases) candidates.push_back(other.pattern);
    for (const std::string& candidate : candidates) {
      const CRefString pattern =
          CRefString::FromBytes(candidate.data(), static_cast<uint32_t>(candidate.size()));
      // Compared with the word's own pattern because rows can share one: "Haus" and "haus" both
      // have four spaces, and there the other row's pattern must be accepted.
      EXPECT_EQ(HasAccentPattern(Cp(c.word), c.language, pattern), candidate == own)
          << c.word << " [" << candidate << "]";
    }
  }
}

TEST(CharacterUtilities, SetCharAtStoresWithinTheTextOnly) {
  CRefString empty;
  // The answer is the character stored, or '\0' when the index is outside the text. In "Haus"
  // index 3 is the last one allowed; index 4, the length, is refused and does not make the text
  // longer.
  EXPECT_EQ(SetCharAt(empty, 0, 'x'), '\0');
  EXPECT_EQ(Text(empty), "");
  CRefString word("Haus");
  const CRefString copy = word;
  EXPECT_EQ(SetCharAt(word, 3, 'z'), 'z');
  EXPECT_EQ(Text(word), "Hauz");
  EXPECT_EQ(Text(copy), "Haus");  // the shared body was copied first
  EXPECT_EQ(SetCharAt(word, 4, 'y'), '\0');
  EXPECT_EQ(Text(word), "Hauz");
}

TEST(CharacterUtilities, IsGermanForGermanOnly) {
  EXPECT_TRUE(IsGerman(kLanguageGerman));
  EXPECT_FALSE(IsGerman(kLanguageEnglish));
  EXPECT_FALSE(IsGerman(kLanguageNone));
}

TEST(CharacterUtilities, ExpandsOnlyTheAbbreviationsOfUsted) {
  const struct {
    int32_t language;
    const char* word;
    const char* expected;
  } cases[] = {
      {kLanguageSpanish, "Ud", "usted"},       {kLanguageSpanish, "vds", "ustedes"},
      {kLanguageSpanish, "Vd.", "usted"},      {kLanguageSpanish, "UDS.", "ustedes"},
      {kLanguageSpanish, "USTED", "usted"},    {kLanguageSpanish, "Ustedes", "ustedes"},
      // "di" is a word of its own (dar, decir), never an abbreviation.
      {kLanguageSpanish, "Di", "Di"},          {kLanguageSpanish, "di", "di"},
      {kLanguageSpanish, "udo", "udo"},        {kLanguageSpanish, "", ""},
      {kLanguageFrench, "Ud", "Ud"},           {kLanguageEnglish, "usted", "usted"},
  };
  for (const auto& c : cases) {
    CRefString word(c.word);
    ExpandUstedAbbreviation(c.language, word);
    EXPECT_EQ(Text(word), c.expected) << c.word;
  }
}

}  // namespace character_utilities_test
