#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

struct SConversionCase {
  std::string win1252;
  std::string utf8;
};

TEST(TextTest, Win1252BytesBecomeTheirUtf8Characters) {
  const SConversionCase cases[] = {
      {"A", "A"},
      {"\x80", "\xE2\x82\xAC"},       // euro sign
      {"\xE9", "\xC3\xA9"},           // e acute
      {"\x9F", "\xC5\xB8"},           // Y diaeresis
      {"\x8A", "\xC5\xA0"},           // S caron
      {"\x81", "\xC2\x81"},           // undefined code kept as its C1 control
      {"\x9D", "\xC2\x9D"},
      {"M\xFCller", "M\xC3\xBCller"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Win1252ToUtf8(c.win1252), c.utf8) << c.win1252;
    EXPECT_EQ(Utf8ToWin1252(c.utf8), c.win1252) << c.utf8;
  }
}

TEST(TextTest, EveryByteSurvivesTheWayThereAndBack) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToWin1252(Win1252ToUtf8(all)), all);
}

TEST(TextTest, CharactersWithoutA1252CodeAndMalformedSequencesBecomeQuestionMarks) {
  const SConversionCase cases[] = {
      {"?", "\xE6\x97\xA5"},              // a CJK character
      {"a?b", "a\xF0\x9F\x98\x80" "b"},   // outside the basic plane
      {"?", "\xC3"},                      // cut short at the end
      {"?(", "\xC3("},                    // continuation byte missing
      {"?", "\xC0\x80"},                  // overlong encoding of zero
      {"?", "\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWin1252(c.utf8), c.win1252) << c.utf8;
  EXPECT_FALSE(IsWin1252Representable("\xE6\x97\xA5"));
  EXPECT_TRUE(IsWin1252Representable("M\xC3\xBCller"));
}

TEST(TextTest, CaseFoldingCoversAccentedAndSpecialLetters) {
  EXPECT_TRUE(EqualsIgnoringCase1252("DATA.LEX", "data.lex"));
  EXPECT_TRUE(EqualsIgnoringCase1252("\xC4\xD6\xDC", "\xE4\xF6\xFC"));
  EXPECT_TRUE(EqualsIgnoringCase1252("\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"));
  // Multiplication and division signs sit where a letter pair would be.
  EXPECT_FALSE(EqualsIgnoringCase1252("\xD7", "\xF7"));
  EXPECT_FALSE(EqualsIgnoringCase1252("abc", "abcd"));
}

}  // namespace
