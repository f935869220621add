/*
 * Checks the character helpers by calling them directly on short words, with no dictionary or
 * morphology table. Three of the tests cover case and accent classification, single-character
 * stores and the Spanish "usted" abbreviations; the classification and "usted" tests run tables of
 * cases and name the failing word. A further test checks the German language predicate.
 */
#include "analysis/CharacterUtilities.h"

#include <gtest/gtest.h>

#include <string>

#include "model/grammar/LanguageTable.h"
#include "platform/Text.h"
#include "support/RefStringText.h"

namespace character_utilities_test {

// Converts to one byte per letter, since the expected patterns count Windows-1252 letters and "ü"
// takes two bytes in UTF-8.
CRefString Cp(const char* utf8) {
  const std::string text = Utf8ToWin1252(utf8);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

struct SCaseCase {
  const char* word;  // UTF-8
  int32_t language;
  // A capital after the first letter decides the class: "McDonald" falls with "EU", not with
  // "Haus".
  uint8_t caseClass;
  bool hasAccent;
  // One mark per letter, a space for a plain one. German umlauts take two, so "Müller" gives seven
  // marks in German but six in Spanish.
  const char* pattern;
};

TEST(CharacterUtilities, ClassifiesCapitalsAndAccents) {
  const SCaseCase cases[] = {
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
  };
  for (const SCaseCase& c : cases) {
    uint8_t caseClass = 0;
    // Starts with wrong values, so that the empty word passes only if the call overwrites both the
    // flag and the pattern.
    bool hasAccent = true;
    CRefString pattern("stale");
    ClassifyWordCaseAndAccents(CLangString(Cp(c.word), c.language), caseClass, hasAccent,
                               pattern);
    EXPECT_EQ(caseClass, c.caseClass) << c.word;
    EXPECT_EQ(hasAccent, c.hasAccent) << c.word;
    EXPECT_EQ(Text(pattern), c.pattern) << c.word;
  }
}

TEST(CharacterUtilities, SetCharAtStoresWithinTheTextOnly) {
  CRefString empty;
  EXPECT_EQ(SetCharAt(empty, 0, 'x'), '\0');
  EXPECT_EQ(Text(empty), "");
  CRefString word("Haus");
  const CRefString copy = word;
  EXPECT_EQ(SetCharAt(word, 3, 'z'), 'z');
  EXPECT_EQ(Text(word), "Hauz");
  EXPECT_EQ(Text(copy), "Haus");  // the shared body was copied first
  // Index 4 equals the length of "Hauz", the first position outside the text; the refused store
  // answers '\0' and changes nothing.
  EXPECT_EQ(SetCharAt(word, 4, 'y'), '\0');
  EXPECT_EQ(Text(word), "Hauz");
}

TEST(CharacterUtilities, IsGermanForGermanOnly) {
  EXPECT_TRUE(IsGerman(kLanguageGerman));
  EXPECT_FALSE(IsGerman(kLanguageEnglish));
  EXPECT_FALSE(IsGerman(kLanguageNone));
}

// Matching ignores case and accepts a final period, but needs the whole word: "udo" stays although
// it begins with "ud". Words that don't match keep their spelling.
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
