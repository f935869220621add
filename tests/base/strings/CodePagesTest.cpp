/*
 * Checks the conversion tables between the Windows, DOS and Macintosh character sets, and the
 * in-place string conversion CRefString::ConvertCodePage. CodePageTable gives a table indexed by
 * the source code, or null if the pair of sets has none. Characters that both sets have must map
 * both ways; the others become look-alikes, which cannot always be mapped back. Windows and
 * Macintosh are the exception, as their tables leave every byte alone. The last test covers the
 * separate mapping from a byte to its Unicode character.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "base/strings/CharTables.h"
#include "base/strings/RefString.h"

namespace {

const uint8_t* Table(int from, int to) { return CodePageTable(from, to); }

// Code page 437's characters that Windows-1252 also has, outside ASCII, as
// (Windows-1252 code, code page 437 code).
struct SSharedChar {
  uint8_t ansi;
  uint8_t dos;
};
// Sorted by DOS code, so gaps are easy to see. Codes missing here, such as 0x9E and 0xA9, have no
// equal in Windows-1252 and appear among the look-alikes further down.
constexpr SSharedChar kAnsiDosShared[] = {
    {0xC7, 0x80}, {0xFC, 0x81}, {0xE9, 0x82}, {0xE2, 0x83}, {0xE4, 0x84}, {0xE0, 0x85},
    {0xE5, 0x86}, {0xE7, 0x87}, {0xEA, 0x88}, {0xEB, 0x89}, {0xE8, 0x8A}, {0xEF, 0x8B},
    {0xEE, 0x8C}, {0xEC, 0x8D}, {0xC4, 0x8E}, {0xC5, 0x8F}, {0xC9, 0x90}, {0xE6, 0x91},
    {0xC6, 0x92}, {0xF4, 0x93}, {0xF6, 0x94}, {0xF2, 0x95}, {0xFB, 0x96}, {0xF9, 0x97},
    {0xFF, 0x98}, {0xD6, 0x99}, {0xDC, 0x9A}, {0xA2, 0x9B}, {0xA3, 0x9C}, {0xA5, 0x9D},
    {0x83, 0x9F}, {0xE1, 0xA0}, {0xED, 0xA1}, {0xF3, 0xA2}, {0xFA, 0xA3}, {0xF1, 0xA4},
    {0xD1, 0xA5}, {0xAA, 0xA6}, {0xBA, 0xA7}, {0xBF, 0xA8}, {0xAC, 0xAA}, {0xBD, 0xAB},
    {0xBC, 0xAC}, {0xA1, 0xAD}, {0xAB, 0xAE}, {0xBB, 0xAF}, {0xDF, 0xE1}, {0xB5, 0xE6},
    {0xB1, 0xF1}, {0xF7, 0xF6}, {0xB0, 0xF8}, {0xB7, 0xFA}, {0xB2, 0xFD}, {0xA0, 0xFF},
};

TEST(CodePagesTest, OnlyTheSixOrderedPairsOfTheThreeSetsHaveATable) {
  for (int from = -1; from <= 3; ++from) {
    for (int to = -1; to <= 3; ++to) {
      // The loops run one step beyond the valid numbers 0 to 2 on both sides. Of the 25 pairs
      // tried, 6 are valid; a set paired with itself has no table either.
      const bool valid = from != to && from >= 0 && from <= 2 && to >= 0 && to <= 2;
      EXPECT_EQ(Table(from, to) != nullptr, valid) << from << " -> " << to;
    }
  }
  EXPECT_EQ(Table(kCharSetAnsi, 7), nullptr);
}

TEST(CodePagesTest, EveryTableKeepsTheTerminatorAndPrintableAscii) {
  for (int from = 0; from <= 2; ++from) {
    for (int to = 0; to <= 2; ++to) {
      if (from == to) continue;
      const uint8_t* table = Table(from, to);
      ASSERT_NE(table, nullptr);
      // Zero must stay zero, or a converted string would lose its terminator.
      EXPECT_EQ(table[0], 0);
      // The range stops before 0x7F and leaves out the codes below 0x20 on purpose: DOS 0x7F
      // becomes 0xA6 in Windows, and DOS 0x14 becomes 0xB6.
      for (int c = 0x20; c <= 0x7E; ++c) EXPECT_EQ(table[c], c) << from << " -> " << to;
    }
  }
}

TEST(CodePagesTest, SharedCharactersOfDosAndWindowsMapBothWays) {
  const uint8_t* toDos = Table(kCharSetAnsi, kCharSetDos);
  const uint8_t* toAnsi = Table(kCharSetDos, kCharSetAnsi);
  for (const SSharedChar& c : kAnsiDosShared) {
    // Ä, for example, is 0xC4 in Windows and 0x8E in DOS, and each table must lead to the other
    // code.
    EXPECT_EQ(toDos[c.ansi], c.dos) << "ANSI 0x" << std::hex << int(c.ansi);
    EXPECT_EQ(toAnsi[c.dos], c.ansi) << "DOS 0x" << std::hex << int(c.dos);
  }
}

TEST(CodePagesTest, EveryCharacterDosHasSurvivesWindowsToDosAndBack) {
  CRefString original;
  for (int c = 0x20; c <= 0x7E; ++c) original.AppendChar(static_cast<char>(c));
  for (const SSharedChar& c : kAnsiDosShared) original.AppendChar(static_cast<char>(c.ansi));

  // The copy is converted and the original is needed unchanged for the final comparison, so the
  // conversion must not write into a body that both share.
  CRefString text = original;
  text.ConvertCodePage(kCharSetAnsi, kCharSetDos);
  ASSERT_EQ(text.GetLength(), original.GetLength());
  // The string starts with the 95 characters from 0x20 to 0x7E, so the first shared character
  // stands at index 95.
  const uint32_t sharedStart = 0x7F - 0x20;
  for (uint32_t i = 0; i < std::size(kAnsiDosShared); ++i) {
    EXPECT_EQ(static_cast<uint8_t>(text.GetAt(sharedStart + i)), kAnsiDosShared[i].dos);
  }
  text.ConvertCodePage(kCharSetDos, kCharSetAnsi);
  // No character in the string is NUL, so this comparison reaches its end.
  EXPECT_STREQ(text.GetText(), original.GetText());
}

// The code belongs to the source set and the expected value to the target set, so the same number
// can mean different characters in the two fields.
struct SLookAlike {
  int from;
  int to;
  uint8_t code;
  uint8_t expected;
};

TEST(CodePagesTest, CharactersTheOtherSetLacksBecomeLookAlikes) {
  const SLookAlike cases[] = {
      // DOS to Windows: box drawing, Greek and symbols.
      {kCharSetDos, kCharSetAnsi, 0xC5, '+'},  {kCharSetDos, kCharSetAnsi, 0xC4, '-'},
      {kCharSetDos, kCharSetAnsi, 0xB3, 0xA6}, {kCharSetDos, kCharSetAnsi, 0xDC, '_'},
      {kCharSetDos, kCharSetAnsi, 0xDF, 0xAF}, {kCharSetDos, kCharSetAnsi, 0xF4, '('},
      {kCharSetDos, kCharSetAnsi, 0xEC, '8'},  {kCharSetDos, kCharSetAnsi, 0x9E, 'P'},
      {kCharSetDos, kCharSetAnsi, 0xE0, 'a'},  {kCharSetDos, kCharSetAnsi, 0xEA, 'O'},
      {kCharSetDos, kCharSetAnsi, 0xF7, 0x98}, {kCharSetDos, kCharSetAnsi, 0xF9, 0xB7},
      {kCharSetDos, kCharSetAnsi, 0xA9, 0xAC}, {kCharSetDos, kCharSetAnsi, 0x0F, 0xA4},
      {kCharSetDos, kCharSetAnsi, 0x14, 0xB6}, {kCharSetDos, kCharSetAnsi, 0x15, 0xA7},
      {kCharSetDos, kCharSetAnsi, 0x7F, 0xA6}, {kCharSetDos, kCharSetAnsi, 0x07, 0x07},
      // Windows to DOS: capitals DOS lacks become its small letters.
      {kCharSetAnsi, kCharSetDos, 0xC0, 0x85}, {kCharSetAnsi, kCharSetDos, 0xDA, 0xA3},
      {kCharSetAnsi, kCharSetDos, 0x9F, 0x98}, {kCharSetAnsi, kCharSetDos, 0xC3, 'A'},
      {kCharSetAnsi, kCharSetDos, 0xD8, 'O'},  {kCharSetAnsi, kCharSetDos, 0x8C, 'O'},
      {kCharSetAnsi, kCharSetDos, 0x93, '"'},  {kCharSetAnsi, kCharSetDos, 0x92, '\''},
      {kCharSetAnsi, kCharSetDos, 0x91, '`'},  {kCharSetAnsi, kCharSetDos, 0x95, 0x07},
      {kCharSetAnsi, kCharSetDos, 0xB6, 0x14}, {kCharSetAnsi, kCharSetDos, 0x87, 0xD8},
      {kCharSetAnsi, kCharSetDos, 0xA6, 0xDD}, {kCharSetAnsi, kCharSetDos, 0xFE, '_'},
      // Windows codes DOS cannot show keep their code.
      {kCharSetAnsi, kCharSetDos, 0x80, 0x80}, {kCharSetAnsi, kCharSetDos, 0x8E, 0x8E},
      {kCharSetAnsi, kCharSetDos, 0x9E, 0x9E}, {kCharSetAnsi, kCharSetDos, 0x81, 0x81},
      // Macintosh and DOS: the fixed exceptions.
      {kCharSetMac, kCharSetDos, 0xC3, 0xB7},  {kCharSetMac, kCharSetDos, 0xCA, 0xBA},
      {kCharSetMac, kCharSetDos, 0xE1, 0xCF},  {kCharSetMac, kCharSetDos, 0xD4, 0x27},
      {kCharSetMac, kCharSetDos, 0xD5, 0x27},  {kCharSetDos, kCharSetMac, 0xFA, 0xFD},
      {kCharSetDos, kCharSetMac, 0xFB, 0xFE},  {kCharSetDos, kCharSetMac, 0xFF, 0x9B},
      // Macintosh and DOS: look-alikes.
      {kCharSetMac, kCharSetDos, 0xB7, 0xE4},  {kCharSetMac, kCharSetDos, 0xD2, '"'},
      {kCharSetMac, kCharSetDos, 0xC9, '.'},   {kCharSetMac, kCharSetDos, 0xCB, 0x85},
      {kCharSetMac, kCharSetDos, 0xCE, 'O'},   {kCharSetDos, kCharSetMac, 0xC5, '+'},
      {kCharSetDos, kCharSetMac, 0xB3, '|'},   {kCharSetDos, kCharSetMac, 0xDF, 0xF8},
  };
  for (const SLookAlike& c : cases) {
    EXPECT_EQ(Table(c.from, c.to)[c.code], c.expected)
        << c.from << " -> " << c.to << " code 0x" << std::hex << int(c.code);
  }
}

TEST(CodePagesTest, CharactersOfBothMacintoshAndDosMapToEachOther) {
  struct SPair {
    uint8_t mac;
    uint8_t dos;
  };
  // Some of these characters are missing in Windows-1252. The infinity sign is 0xB0 on the
  // Macintosh and 0xEC in DOS, while the table from DOS to Windows has to make do with an 8.
  const SPair pairs[] = {
      {0x80, 0x8E}, {0x81, 0x8F}, {0x82, 0x80}, {0x83, 0x90}, {0x84, 0xA5}, {0x85, 0x99},
      {0x86, 0x9A}, {0x87, 0xA0}, {0x8A, 0x84}, {0x9F, 0x81}, {0xA1, 0xF8}, {0xA7, 0xE1},
      {0xAE, 0x92}, {0xB0, 0xEC}, {0xB1, 0xF1}, {0xB2, 0xF3}, {0xB3, 0xF2}, {0xB5, 0xE6},
      {0xB9, 0xE3}, {0xBD, 0xEA}, {0xC0, 0xA8}, {0xC2, 0xAA}, {0xC4, 0x9F}, {0xC5, 0xF7},
      {0xC7, 0xAE}, {0xD6, 0xF6}, {0xD8, 0x98},
  };
  const uint8_t* toDos = Table(kCharSetMac, kCharSetDos);
  const uint8_t* toMac = Table(kCharSetDos, kCharSetMac);
  for (const SPair& p : pairs) {
    EXPECT_EQ(toDos[p.mac], p.dos) << "Mac 0x" << std::hex << int(p.mac);
    EXPECT_EQ(toMac[p.dos], p.mac) << "DOS 0x" << std::hex << int(p.dos);
  }
}

TEST(CodePagesTest, TheFixedMacintoshDosExceptionsSurviveARoundTrip) {
  const uint8_t* toDos = Table(kCharSetMac, kCharSetDos);
  const uint8_t* toMac = Table(kCharSetDos, kCharSetMac);
  // The exceptions 0xD4 and 0xD5 are not listed because they cannot return: both become the DOS
  // apostrophe 0x27, which leads back to the plain 0x27.
  for (uint8_t mac : {0xC3, 0xCA, 0xE1, 0xFD, 0xFE, 0x9B}) {
    EXPECT_EQ(toMac[toDos[mac]], mac) << "Mac 0x" << std::hex << int(mac);
  }
}

TEST(CodePagesTest, ConvertingBetweenMacintoshAndDosASecondTimeChangesNothingMore) {
  const uint8_t* toDos = Table(kCharSetMac, kCharSetDos);
  const uint8_t* toMac = Table(kCharSetDos, kCharSetMac);
  for (int c = 0; c < 256; ++c) {
    // The first conversion may lose a distinction, but later ones must be stable. Macintosh 0xD4
    // becomes DOS 0x27, then Macintosh 0x27, then DOS 0x27 again, so text exchanged repeatedly
    // does not drift further.
    EXPECT_EQ(toDos[toMac[toDos[c]]], toDos[c]) << "Mac 0x" << std::hex << c;
    EXPECT_EQ(toMac[toDos[toMac[c]]], toMac[c]) << "DOS 0x" << std::hex << c;
  }
}

TEST(CodePagesTest, WindowsAndMacintoshTextIsExchangedUnchanged) {
  const uint8_t* toMac = Table(kCharSetAnsi, kCharSetMac);
  const uint8_t* toAnsi = Table(kCharSetMac, kCharSetAnsi);
  for (int c = 0; c < 256; ++c) {
    // The bytes stay equal even where the characters differ: 0x80 is the euro sign in Windows and
    // Ä on the Macintosh. Text moved between these two sets keeps its codes, not its appearance.
    EXPECT_EQ(toMac[c], c);
    EXPECT_EQ(toAnsi[c], c);
  }
}

TEST(CodePagesTest, ConvertingAStringMapsEveryCharacterInPlace) {
  CRefString text("\xC4pfel \x80");
  // This second holder shares the body, so the conversion must detach text from it before changing
  // any characters.
  const CRefString before = text;
  text.ConvertCodePage(kCharSetAnsi, kCharSetDos);
  EXPECT_STREQ(text.GetText(), "\x8E" "pfel \x80");
  EXPECT_STREQ(before.GetText(), "\xC4pfel \x80");  // the other holder keeps its text
}

TEST(CodePagesTest, ConvertingBetweenEqualOrUnknownSetsOrAnEmptyStringChangesNothing) {
  // Each pair either names the same set twice or contains a number outside 0 to 2. Neither has a
  // table, so the conversion must return without touching the text.
  const int pairs[][2] = {{kCharSetAnsi, kCharSetAnsi}, {kCharSetDos, kCharSetDos},
                          {kCharSetAnsi, 7},            {-1, kCharSetDos},
                          {3, kCharSetAnsi}};
  for (const auto& pair : pairs) {
    CRefString text("\xC4\xD6\xDC");
    text.ConvertCodePage(pair[0], pair[1]);
    EXPECT_STREQ(text.GetText(), "\xC4\xD6\xDC") << pair[0] << " -> " << pair[1];
  }
  CRefString empty;
  empty.ConvertCodePage(kCharSetAnsi, kCharSetDos);
  EXPECT_TRUE(empty.IsEmpty());
  // An empty string has no body, and converting it must not create one.
  EXPECT_EQ(empty.GetBody(), nullptr);
}

TEST(CodePagesTest, BytesOfEachSetNameTheirUnicodeCharacters) {
  struct Case {
    int charSet;
    uint8_t byte;
    char16_t character;
  };
  // One byte can name different characters: 0x81 is ü in DOS but is not assigned in Windows-1252,
  // which gives kNoUnicodeChar. An unknown set gives the same answer, even for a plain A.
  const Case cases[] = {
      {kCharSetAnsi, 'A', u'A'},         {kCharSetAnsi, 0x80, 0x20AC},
      {kCharSetAnsi, 0x81, kNoUnicodeChar}, {kCharSetAnsi, 0xE9, 0x00E9},
      {kCharSetDos, 0x81, 0x00FC},       {kCharSetDos, 0xE1, 0x00DF},
      {kCharSetMac, 0x80, 0x00C4},       {kCharSetMac, 0xA5, 0x2022},
      {3, 'A', kNoUnicodeChar},          {-1, 0x80, kNoUnicodeChar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.charSet << " byte " << int(c.byte));
    EXPECT_EQ(CharSetToUnicode(c.charSet, c.byte), c.character);
  }
}

}  // namespace
