/*
 * Converts single bytes to Unicode and back through the Windows (ANSI) and DOS tables. The round
 * trip shows that no two bytes of a table share a character, and the sample codes then tie the
 * tables to the right characters, which a round trip alone would not show.
 */
#include "workbench/ui/CharSets.h"

#include <gtest/gtest.h>

namespace {

using sv::ByteToUnicode;
using sv::ECharTable;
using sv::UnicodeToByte;

TEST(CharSetsTest, EveryByteOfBothTablesComesBackUnchanged) {
  for (const ECharTable table : {ECharTable::kAnsi, ECharTable::kDos}) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int byte = 0; byte < 256; ++byte) {
      uint8_t back = 0;
      ASSERT_TRUE(UnicodeToByte(ByteToUnicode(uint8_t(byte), table), table, back)) << byte;
      EXPECT_EQ(back, byte);
    }
  }
}

TEST(CharSetsTest, TablesMapTheirOwnCodes) {
  struct SCase {
    ECharTable table;
    uint8_t byte;
    char16_t character;
  };
  // One letter can sit at different bytes: U+00E4 is 0xE4 in the ANSI table and 0x84 in the DOS
  // table.
  const SCase cases[] = {
      {ECharTable::kAnsi, 'A', u'A'},       {ECharTable::kAnsi, 0x80, u'\u20AC'},
      {ECharTable::kAnsi, 0xE4, u'\u00E4'}, {ECharTable::kAnsi, 0x9F, u'\u0178'},
      {ECharTable::kAnsi, 0x81, u'\u0081'},  // undefined in 1252, kept
      {ECharTable::kDos, 0x82, u'\u00E9'},  {ECharTable::kDos, 0x84, u'\u00E4'},
      {ECharTable::kDos, 0xE1, u'\u00DF'},  {ECharTable::kDos, 0xC4, u'\u2500'},
  };
  for (const SCase& c : cases) EXPECT_EQ(ByteToUnicode(c.byte, c.table), c.character) << int(c.byte);
}

TEST(CharSetsTest, CharactersWithoutAByteBecomeQuestionMarks) {
  // Starts at 0, so the '?' checked below must have been written by the call that returned false.
  uint8_t byte = 0;
  EXPECT_FALSE(UnicodeToByte(u'\u4E2D', ECharTable::kAnsi, byte));
  EXPECT_EQ(byte, '?');
  // The euro sign has the byte 0x80 in the ANSI table but none in the DOS table.
  EXPECT_FALSE(UnicodeToByte(u'\u20AC', ECharTable::kDos, byte));
  EXPECT_EQ(byte, '?');
}

}  // namespace
