/*
 * Checks the 256-entry character tables for Windows-1252: upper and lower case, base letter and
 * mark, primary key, and collation order. Selected rows are compared with expected values, while
 * loops over all 256 codes check rules that must hold for the tables as a whole. Several of them
 * depend on each other: the case tables must undo each other's changes, and CollationWeights must
 * be the inverse of CollationOrder. A change to one table therefore usually needs a matching
 * change in its partner.
 */
#include "base/strings/CharTables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// One code with its expected result from both tables; a character without case maps to itself in
// both.
struct SCaseCase {
  uint8_t code;
  uint8_t upper;
  uint8_t lower;
};

TEST(CharTablesTest, CaseTablesFollowWindows1252Pairs) {
  // The distance between the two forms is not constant: à and À are 0x20 apart, š and Š 0x10, ÿ
  // and Ÿ 0x60. The signs × and ÷ are also 0x20 apart but are no pair, so adding or subtracting a
  // fixed number cannot replace the tables.
  const SCaseCase cases[] = {
      {'a', 'A', 'a'},  {'Z', 'Z', 'z'},  {'1', '1', '1'},
      {0xFF, 0x9F, 0xFF},  // ÿ / Ÿ
      {0x9F, 0x9F, 0xFF},
      {0x9A, 0x8A, 0x9A},  // š / Š
      {0x8C, 0x8C, 0x9C},  // Œ / œ
      {0x9E, 0x9E, 0x9E},  // ž has no capital here
      {0x8E, 0x8E, 0x8E},  // nor Ž a small letter
      {0xE0, 0xC0, 0xE0},  {0xDE, 0xDE, 0xFE},  // à, Þ
      {0xD7, 0xD7, 0xD7},  {0xF7, 0xF7, 0xF7},  // × ÷
      {0xDF, 0xDF, 0xDF},  {0xB5, 0xB5, 0xB5},  // ß µ
  };
  for (const SCaseCase& c : cases) {
    // The cast to int is needed because a uint8_t would be printed as a character instead of a
    // number.
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int(c.code));
    EXPECT_EQ(ToUpperChar(c.code), c.upper);
    EXPECT_EQ(ToLowerChar(c.code), c.lower);
  }
}

TEST(CharTablesTest, EveryCaseMappingComesBackThroughTheOtherTable) {
  for (int c = 0; c < 256; ++c) {
    const uint8_t upper = UpperCaseTable[c];
    // Only codes that change are checked. It follows that no two small letters may share a
    // capital, since the lower-case table could lead back to just one of them.
    if (upper != c) {
      EXPECT_EQ(LowerCaseTable[upper], c) << "code " << c;
    }
    const uint8_t lower = LowerCaseTable[c];
    if (lower != c) {
      EXPECT_EQ(UpperCaseTable[lower], c) << "code " << c;
    }
  }
}

// The mark is a blank for a plain character. Otherwise it is a sign standing for the accent or
// stroke, or the second letter of a joined form, such as e for Œ and æ or s for ß.
struct SInfoCase {
  uint8_t code;
  char base;
  char mark;
  uint8_t upper;
  uint8_t vowel;
};

TEST(CharTablesTest, CharacterInformationRows) {
  // Y counts as a consonant, with or without accent. Š has upper 0 here although the case tables
  // pair it with š, so this column cannot be derived from them.
  const SInfoCase cases[] = {
      {'A', 'A', ' ', 1, 1},  {'b', 'b', ' ', 0, 0},  {'y', 'y', ' ', 0, 0},
      {'-', '-', ' ', 0, 0},
      {0x8C, 'O', 'e', 1, 1},                   // Œ
      {0x9C, 'o', 'e', 0, 1},                   // œ
      {0x9F, 'Y', '"', 1, 0},                   // Ÿ
      {0xC5, 'A', 'o', 1, 1},                   // Å
      {0xC7, 'C', ',', 1, 0},                   // Ç
      {0xD0, 'D', '-', 1, 0},                   // Ð
      {0xD8, 'O', '|', 1, 1},                   // Ø is a vowel ...
      {0xF8, 'o', '|', 0, 0},                   // ... but ø is not
      {0xDE, 'D', '|', 1, 0},                   // Þ
      {0xFE, 'd', '|', 0, 0},                   // þ
      {0xDF, 's', 's', 0, 0},                   // ß
      {0xE6, 'a', 'e', 0, 1},                   // æ
      {0xEB, 'e', '"', 0, 1},                   // ë
      {0xF5, 'o', '~', 0, 1},                   // õ
      {0xFD, 'y', '/', 0, 0},                   // ý
      {0xFF, 'y', '"', 0, 0},                   // ÿ
      {0x8A, static_cast<char>(0x8A), ' ', 0, 0},  // Š stays plain
      {0x9E, static_cast<char>(0x9E), ' ', 0, 0},  // ž stays plain
      {0xD7, static_cast<char>(0xD7), ' ', 0, 0},  // ×
  };
  for (const SInfoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int(c.code));
    const SCharInfo& info = CharInfoTable[c.code];
    // Codes from 0x80 up are negative where char is signed. Casting back to uint8_t turns 0x8A
    // into 138 again, so that it equals the table entry.
    EXPECT_EQ(info.base, static_cast<uint8_t>(c.base));
    EXPECT_EQ(info.mark, static_cast<uint8_t>(c.mark));
    EXPECT_EQ(info.upper, c.upper);
    EXPECT_EQ(info.vowel, c.vowel);
    EXPECT_EQ(BaseLetter(c.code), static_cast<uint8_t>(c.base));
  }
}

TEST(CharTablesTest, EveryRowNamesItsOwnCharacter) {
  for (int c = 0; c < 256; ++c) EXPECT_EQ(CharInfoTable[c].character, c);
}

TEST(CharTablesTest, AccentedLettersShareThePrimaryKeyOfTheirPlainLowerCaseLetter) {
  // Ä has the base letter A, whose small form gives the key a; accent and case both disappear.
  EXPECT_EQ(PrimaryKey(0xC4), 'a');  // Ä
  EXPECT_EQ(PrimaryKey('A'), 'a');
  EXPECT_EQ(PrimaryKey(0xDF), 's');  // ß
  EXPECT_EQ(PrimaryKey('#'), '#');
}

TEST(CharTablesTest, CollationOrderIsAPermutationAndWeightsAreItsInverse) {
  bool seen[256] = {};
  for (int position = 0; position < 256; ++position) {
    const uint8_t code = CollationOrder[position];
    // With 256 positions and no code placed twice, every code must occur once, so no separate
    // check for missing codes is needed.
    EXPECT_FALSE(seen[code]) << "code " << int(code) << " placed twice";
    seen[code] = true;
    EXPECT_EQ(CollationWeights[code], position);
  }
}

TEST(CharTablesTest, CollationPlacesLettersBetweenPunctuation) {
  EXPECT_EQ(CollationWeights[uint8_t('@')], 0x40);
  // The small a comes directly after the @ at 0x40, and six positions lie between it and the
  // capital A.
  EXPECT_EQ(CollationWeights[uint8_t('a')], 0x41);
  EXPECT_EQ(CollationWeights[uint8_t('A')], 0x48);
  EXPECT_LT(CollationWeights[uint8_t('s')], CollationWeights[0xDF]);  // s ß S
  EXPECT_LT(CollationWeights[0xDF], CollationWeights[uint8_t('S')]);
  EXPECT_LT(CollationWeights[0xE1], CollationWeights[0xE0]);  // á before à
  EXPECT_LT(CollationWeights[uint8_t('a')], CollationWeights[uint8_t('b')]);
  EXPECT_LT(CollationWeights[0xC5], CollationWeights[0xE6]);  // Å before æ
  EXPECT_LT(CollationWeights[0xD8], CollationWeights[0x9C]);  // Ø before œ
  EXPECT_LT(CollationWeights[0x9C], CollationWeights[0x8C]);  // œ before Œ
  EXPECT_LT(CollationWeights[0x8C], CollationWeights[uint8_t('p')]);
  EXPECT_LT(CollationWeights[uint8_t('Z')], CollationWeights[uint8_t('[')]);
  EXPECT_LT(CollationWeights[uint8_t('`')], CollationWeights[uint8_t('{')]);
  EXPECT_EQ(CollationOrder[253], 0xD7);  // × ÷ ÿ close the order
  EXPECT_EQ(CollationOrder[254], 0xF7);
  // ÿ takes the very last position, so this letter sorts behind the signs × and ÷.
  EXPECT_EQ(CollationOrder[255], 0xFF);
}

TEST(CharTablesTest, InitialisingAgainChangesNoTable) {
  // The tables are copied before the call because it could rewrite them in place, leaving nothing
  // to compare with.
  std::array<uint8_t, 256> upper{}, lower{}, order{}, weights{};
  std::memcpy(upper.data(), UpperCaseTable, 256);
  std::memcpy(lower.data(), LowerCaseTable, 256);
  std::memcpy(order.data(), CollationOrder, 256);
  std::memcpy(weights.data(), CollationWeights, 256);

  InitCharacterTables();

  EXPECT_EQ(std::memcmp(upper.data(), UpperCaseTable, 256), 0);
  EXPECT_EQ(std::memcmp(lower.data(), LowerCaseTable, 256), 0);
  EXPECT_EQ(std::memcmp(order.data(), CollationOrder, 256), 0);
  EXPECT_EQ(std::memcmp(weights.data(), CollationWeights, 256), 0);
}

}  // namespace
