/*
 * Checks the lookups between a program's own language codes, 1000 to 1005 with 999 for none, and
 * Windows language ids, four-letter codes, letters and names. It also covers data attached to
 * languages: accent classes, language pairs and the class identifiers of translation directions.
 * Expected values are written out in full, and round trips and uniqueness checks then confirm that
 * the keys fit together. Unknown input has to give 999, zero, a blank or an empty text, never a
 * failure.
 */
#include "model/grammar/LanguageTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/Text.h"
#include "support/RefStringText.h"

namespace {

// The length is passed along, so the copy does not depend on a terminator and an empty text gives
// an empty string.
std::u16string Wide(const CWideString& text) {
  return std::u16string(text.GetBuffer(), text.GetLength());
}

const int kAllLanguages[] = {kLanguageEnglish, kLanguageSpanish, kLanguageGerman,
                             kLanguageFrench,  kLanguageItalian, kLanguagePortuguese};
// Primary Windows ids of the languages above, in the same order.
const int kAllLangIds[] = {9, 10, 7, 12, 16, 22};

// ---------------------------------------------------------------------------
// Rows and lookups by code

TEST(LanguageTableTest, RowsComeInTableOrder) {
  // French and Italian stand before German here, so a row index cannot be computed from a language
  // code.
  const int expected[] = {1000, 1001, 1003, 1004, 1002, 1005};
  ASSERT_EQ(GetLanguageRowCount(), 6u);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(GetLanguageRow(i).GetLanguage(), expected[i]) << i;
  // One past the last row gives the row for no language, so a caller may probe an index without
  // checking the count first.
  EXPECT_EQ(GetLanguageRow(6).GetLanguage(), kLanguageNone);
}

TEST(LanguageTableTest, LookupsByLanguageCode) {
  struct Case {
    int language;
    int langId;
    const char* shortName;
    const char* code;
    char letter;
  };
  // The last four cases are codes without a row. Their letter is a space, not a zero character,
  // while their texts are empty and their Windows id is 0.
  const Case cases[] = {
      {1000, 9, "English", "engl", 'E'},  {1001, 10, "Spanish", "span", 'S'},
      {1002, 7, "German", "germ", 'G'},   {1003, 12, "French", "fren", 'F'},
      {1004, 16, "Italian", "ital", 'I'}, {1005, 22, "Portug", "port", 'P'},
      {999, 0, "", "", ' '},              {1006, 0, "", "", ' '},
      {0, 0, "", "", ' '},                {-1, 0, "", "", ' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageIdToLangId(c.language), c.langId) << c.language;
    EXPECT_EQ(Text(GetLanguageShortName(c.language)), c.shortName) << c.language;
    EXPECT_EQ(Text(GetLanguageCode(c.language)), c.code) << c.language;
    EXPECT_EQ(GetLanguageLetter(c.language), c.letter) << c.language;
  }
}

// Two names are stored for each row, and Portuguese is where they differ, so code that shows a
// name to people must not take the short one.
TEST(LanguageTableTest, PortugueseKeepsItsFullNameBesideTheShortOne) {
  const CLanguageInfo& row = GetLanguageRow(5);
  EXPECT_EQ(row.GetLanguage(), kLanguagePortuguese);
  EXPECT_EQ(Text(row.GetFullName()), "Portuguese");
  EXPECT_EQ(Text(GetLanguageShortName(kLanguagePortuguese)), "Portug");
}

// Both conditions have to hold: the language is German and the part of speech is 1, the noun.
TEST(LanguageTableTest, OnlyGermanNounsAreCapitalised) {
  EXPECT_TRUE(IsGermanNoun(kLanguageGerman, 1));
  EXPECT_FALSE(IsGermanNoun(kLanguageGerman, 2));
  EXPECT_FALSE(IsGermanNoun(kLanguageEnglish, 1));
  EXPECT_FALSE(IsGermanNoun(kLanguageNone, 1));
}

// ---------------------------------------------------------------------------
// Lookups from Windows ids, codes and letters

TEST(LanguageTableTest, WindowsIdsAreReducedToTheirPrimaryLanguage) {
  // The low ten bits of a Windows id are the primary language and the bits above are the
  // sub-language. So 0x0809 & 0x3FF = 9 is English and 0x0816 & 0x3FF = 22 is Portuguese. 0x0400
  // reduces to 0 and -1 to 0x3FF, neither of which has a row.
  const std::pair<int, int> cases[] = {
      {9, 1000},      {0x0409, 1000}, {0x0809, 1000}, {0xFC09, 1000}, {0x0C0A, 1001},
      {0x0407, 1002}, {0x040C, 1003}, {0x0410, 1004}, {0x0816, 1005}, {0x0416, 1005},
      {0, 999},       {0x0411, 999},  {0x0400, 999},  {0x03FF, 999},  {-1, 999},
  };
  for (const auto& [langId, language] : cases) {
    EXPECT_EQ(LangIdToLanguageId(langId), language) << std::hex << langId;
  }
}

// False covers both English and an unknown id, so the flag alone cannot tell whether an id is
// supported. Ids with a sub-language are reduced first, as 0x0816 shows.
TEST(LanguageTableTest, FlagIsFalseForEnglishAndUnknownIds) {
  EXPECT_FALSE(GetLanguageFlag(9));
  EXPECT_FALSE(GetLanguageFlag(0x0409));
  EXPECT_FALSE(GetLanguageFlag(99));
  for (int langId : {7, 10, 12, 16, 22, 0x0816}) EXPECT_TRUE(GetLanguageFlag(langId)) << langId;
}

// The whole code has to match: a longer text that begins with a valid code, such as German, fails
// just as a shorter one does.
TEST(LanguageTableTest, FourLetterCodesMatchCaseBlind) {
  const std::pair<const char*, int> cases[] = {
      {"GERM", 1002}, {"germ", 1002}, {"GeRm", 1002}, {"engl", 1000}, {"SPAN", 1001},
      {"fren", 1003}, {"Ital", 1004}, {"port", 1005}, {"German", 999}, {"ger", 999},
      {"", 999},      {"xxxx", 999},
  };
  for (const auto& [code, language] : cases) {
    EXPECT_EQ(LanguageIdFromCode(code), language) << code;
  }
}

TEST(LanguageTableTest, LettersMatchAfterUpperCasing) {
  // A space gives 999, which agrees with GetLanguageLetter returning a space for no language.
  // '\xe9' is negative where char is signed, and it must still end up as no match.
  const std::pair<char, int> cases[] = {
      {'E', 1000}, {'e', 1000}, {'S', 1001}, {'g', 1002}, {'F', 1003}, {'i', 1004},
      {'p', 1005}, {'P', 1005}, {'X', 999},  {' ', 999},  {'\0', 999}, {'\xe9', 999},
  };
  for (const auto& [letter, language] : cases) {
    EXPECT_EQ(LanguageIdFromLetter(letter), language) << letter;
  }
}

// This holds only while ids, codes and letters are unique among the rows, so a new language needs
// a letter that is not yet taken.
TEST(LanguageTableTest, EveryLanguageSurvivesTheRoundTripsThroughItsKeys) {
  for (int language : kAllLanguages) {
    EXPECT_EQ(LangIdToLanguageId(LanguageIdToLangId(language)), language);
    EXPECT_EQ(LanguageIdFromCode(GetLanguageCode(language)), language);
    EXPECT_EQ(LanguageIdFromLetter(GetLanguageLetter(language)), language);
  }
}

// ---------------------------------------------------------------------------
// Accent-equivalence classes

// The classes as people write them, in UTF-8: base, then its equivalents.
std::string ExpectedClasses(const char* const vowels[10]) {
  // These ten classes are the same for all languages and follow the vowels.
  const char* const shared[] = {"cç", "CÇ", "nñ", "NÑ", "sß", "?¿", "!¡", "$£ƒ¥",
                                "'\u2018`", "\"\u201c\u201d«»\u201e"};
  std::string classes;
  // The text is converted to Windows-1252 first, so that each character is one byte and ansi[0] is
  // the whole base character. Repeating it closes the class: n with its one equivalent becomes
  // three bytes, n, ñ, n.
  auto add = [&classes](const char* utf8) {
    const std::string ansi = Utf8ToWin1252(utf8);
    classes += ansi;
    classes += ansi[0];
  };
  for (int i = 0; i < 10; ++i) add(vowels[i]);
  for (const char* c : shared) add(c);
  return classes;
}

TEST(LanguageTableTest, AccentClassesFollowEachLanguagesOrder) {
  // The sets hold the same letters and differ only in the order of the equivalents. In the German
  // set, for instance, ä comes first after a.
  const char* const set1[10] = {"aáàâãäæå", "eéèêë", "iíìîï", "oóòôœõöø", "uúùûü",
                                "AÁÀÂÃÄÆÅ", "EÉÈÊË", "IÍÌÎÏ", "OÓÒÔŒÕÖØ", "UÚÙÛÜ"};
  const char* const set2[10] = {"aàáâãäæå", "eèéêë", "iìíîï", "oòóôœõöø", "uùúûü",
                                "AÀÁÂÃÄÆÅ", "EÈÉÊË", "IÌÍÎÏ", "OÒÓÔŒÕÖØ", "UÙÚÛÜ"};
  const char* const set3[10] = {"aäáàâãæå", "eèéêë", "iìíîï", "oöòóœôõø", "uüùúû",
                                "AÄÀÁÂÃÆÅ", "EËÈÉÊ", "IÌÍÎÏ", "OÖÒÓÔŒÕØ", "UÜÙÚÛ"};
  const char* const set4[10] = {"aãáàâäæå", "eéêèë", "iíìîï", "oóõôòöœø", "uúüùû",
                                "AÁÀÂÃÄÆÅ", "EÉÈÊË", "IÍÌÎÏ", "OÓÒÔŒÕÖØ", "UÚÙÛÜ"};
  const std::pair<int, const char* const*> cases[] = {
      {kLanguageEnglish, set1}, {kLanguageSpanish, set1},    {kLanguageFrench, set2},
      {kLanguageItalian, set2}, {kLanguageGerman, set3}, {kLanguagePortuguese, set4},
  };
  for (const auto& [language, vowels] : cases) {
    const std::string classes = Text(GetLanguageAccentClasses(language));
    // The ten vowel classes take 62 bytes and the shared ones 27, and twenty closing characters
    // bring the sum to 109.
    EXPECT_EQ(classes.size(), 109u) << language;
    EXPECT_EQ(classes, ExpectedClasses(vowels)) << language;
  }
  EXPECT_TRUE(GetLanguageAccentClasses(kLanguageNone).IsEmpty());
}

// Reads the string the way a scanner would, without the expected text, to show that class borders
// can be found from the base characters alone.
TEST(LanguageTableTest, AccentClassesAreTwentyClosedGroups) {
  const std::string bases = "aeiouAEIOUcCnNs?!$'\"";
  for (int language : kAllLanguages) {
    const std::string classes = Text(GetLanguageAccentClasses(language));
    size_t position = 0;
    for (char base : bases) {
      ASSERT_LT(position, classes.size()) << language;
      EXPECT_EQ(classes[position], base) << language;
      // The next occurrence of the base ends its class, which works only because a base is never
      // listed among its own equivalents. For a three-byte class at position 0, close is 2 and the
      // next class starts at 3.
      const size_t close = classes.find(base, position + 1);
      ASSERT_NE(close, std::string::npos) << language << " " << base;
      EXPECT_GT(close, position + 1) << "class without equivalents: " << base;
      position = close + 1;
    }
    // Ending exactly at the size shows that nothing follows the twentieth class.
    EXPECT_EQ(position, classes.size()) << language;
  }
}

// ---------------------------------------------------------------------------
// Pairs and constants

TEST(LanguageTableTest, FifteenPairsCoverEveryTwoLanguagesOnce) {
  // Six languages give 6 * 5 / 2 = 15 unordered pairs.
  ASSERT_EQ(GetLanguagePairCount(), 15u);
  std::set<std::pair<int, int>> seen;
  for (uint32_t i = 0; i < GetLanguagePairCount(); ++i) {
    const SLanguagePair pair = GetLanguagePair(i);
    EXPECT_NE(pair.first, pair.second);
    EXPECT_NE(LanguageIdToLangId(pair.first), 0);
    EXPECT_NE(LanguageIdToLangId(pair.second), 0);
    // Sorting the two codes makes a pair and its reverse the same key, so a reversed duplicate
    // fails to insert below. std::minmax returns references, which stay valid here because pair is
    // a named local.
    const auto key = std::minmax(pair.first, pair.second);
    EXPECT_TRUE(seen.insert({key.first, key.second}).second) << i;
  }
}

// The smaller code is not always first: index 5 is Italian with Spanish, 1004 before 1001. An
// index past the end gives 999 twice.
TEST(LanguageTableTest, PairsKeepTheirStoredOrder) {
  const struct {
    uint32_t index;
    int first;
    int second;
  } cases[] = {
      {0, 1000, 1001}, {4, 1000, 1005}, {5, 1004, 1001},  {9, 1002, 1001},
      {12, 1003, 1001}, {14, 1001, 1005}, {15, 999, 999}, {UINT32_MAX, 999, 999},
  };
  for (const auto& c : cases) {
    const SLanguagePair pair = GetLanguagePair(c.index);
    EXPECT_EQ(pair.first, c.first) << c.index;
    EXPECT_EQ(pair.second, c.second) << c.index;
  }
}

TEST(LanguageTableTest, ConstantAnswers) {
  EXPECT_EQ(GetEnglishLangId(), 9);
  EXPECT_EQ(GetEnglishLanguage(), 1000);
  EXPECT_EQ(GetSpanishLanguage(), 1001);
  for (int langId : {0, 9, 7, 12345}) {
    EXPECT_EQ(Wide(GetEngineCodeName(langId)), u"Tivorenza");
    EXPECT_EQ(Wide(GetCopyrightText(langId)), Wide(GetCopyrightText(9)));
  }
  EXPECT_FALSE(Wide(GetCopyrightText(9)).empty());
}

// ---------------------------------------------------------------------------
// Language names

TEST(LanguageTableTest, NamesInEachInterfaceLanguage) {
  const char16_t* const names[6][6] = {
      {u"English", u"Englisch", u"inglés", u"anglais", u"inglese", u"inglês"},
      {u"German", u"Deutsch", u"alemán", u"allemand", u"tedesco", u"alemão"},
      {u"Spanish", u"Spanisch", u"español", u"espagnol", u"spagnolo", u"espanhol"},
      {u"French", u"Französisch", u"francés", u"français", u"francese", u"francês"},
      {u"Italian", u"Italienisch", u"italiano", u"italien", u"italiano", u"italiano"},
      {u"Portuguese", u"Portugiesisch", u"portugués", u"portugais", u"portoghese", u"português"},
  };
  // Maps both the row and the column of names to a Windows id. For example, names[1][2] is German
  // named in Spanish, from GetLanguageNameIn(7, 10).
  const int order[6] = {9, 7, 10, 12, 16, 22};
  for (int named = 0; named < 6; ++named) {
    for (int in = 0; in < 6; ++in) {
      EXPECT_EQ(Wide(GetLanguageNameIn(order[named], order[in])), names[named][in])
          << order[named] << " in " << order[in];
    }
  }
}

// The two arguments fail differently: an unknown interface language falls back to the English
// name, while an unknown language to be named gives an empty text.
TEST(LanguageTableTest, NamesFallBackToEnglishOrNothing) {
  EXPECT_EQ(Wide(GetLanguageNameIn(16, 10)), u"italiano");
  EXPECT_EQ(Wide(GetLanguageNameIn(16, 99)), u"Italian");
  EXPECT_EQ(Wide(GetLanguageNameIn(0x0410, 0x0C0A)), u"italiano");  // sub-languages dropped
  EXPECT_EQ(Wide(GetLanguageNameIn(0x0816, 0x0407)), u"Portugiesisch");
  EXPECT_TRUE(Wide(GetLanguageNameIn(99, 9)).empty());
  EXPECT_TRUE(Wide(GetLanguageNameIn(0, 0)).empty());
}

// ---------------------------------------------------------------------------
// Class identifiers

bool IsRegistryForm(const std::u16string& text) {
  // The size is tested first, so front and back are never called on an empty text. 38 is 32
  // digits, 4 hyphens and 2 braces.
  if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return false;
  for (size_t i = 1; i < 37; ++i) {
    const char16_t c = text[i];
    const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
    // Only lower-case hex digits pass, so a change to upper case would be noticed.
    if (hyphen ? c != u'-' : !((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  }
  return true;
}

// Reads the eight digits after the opening brace as a number. The text has to pass IsRegistryForm
// first, because the range is taken without a length check.
unsigned long FirstGroup(const std::u16string& text) {
  const std::string ascii(text.begin() + 1, text.begin() + 9);
  return std::strtoul(ascii.c_str(), nullptr, 16);
}

TEST(LanguageTableTest, DirectionIdentifiersCountUpInTheGivenOrder) {
  // Fifteen pairs in both directions give 30 entries, each direction followed by its reverse. The
  // position in this list is the offset added to the first group of the identifier, so reordering
  // it would change which identifier belongs to which direction.
  const std::pair<int, int> order[30] = {
      {9, 10},  {10, 9},  {9, 12},  {12, 9},  {9, 7},   {7, 9},   {9, 16},  {16, 9},
      {9, 22},  {22, 9},  {12, 7},  {7, 12},  {16, 7},  {7, 16},  {22, 7},  {7, 22},
      {10, 7},  {7, 10},  {16, 12}, {12, 16}, {22, 12}, {12, 22}, {10, 12}, {12, 10},
      {16, 22}, {22, 16}, {16, 10}, {10, 16}, {22, 10}, {10, 22},
  };
  const std::u16string first = Wide(GetPairClassId(9, 10));
  ASSERT_TRUE(IsRegistryForm(first));
  for (int i = 0; i < 30; ++i) {
    const std::u16string id = Wide(GetPairClassId(order[i].first, order[i].second));
    ASSERT_TRUE(IsRegistryForm(id)) << i;
    // From index 9, the first hyphen, all identifiers are the same text.
    EXPECT_EQ(id.substr(9), first.substr(9)) << i;
    EXPECT_EQ(FirstGroup(id), FirstGroup(first) + static_cast<unsigned long>(i)) << i;
  }
}

TEST(LanguageTableTest, ServerIdentifierDiffersFromEveryDirection) {
  const std::u16string server = Wide(GetServerClassId());
  ASSERT_TRUE(IsRegistryForm(server));
  // Starting with the server identifier makes a clash with a direction fail at the insert. Thirty
  // directions and the server make 31.
  std::set<std::u16string> ids = {server};
  for (int source : kAllLangIds) {
    for (int target : kAllLangIds) {
      if (source == target) continue;
      EXPECT_TRUE(ids.insert(Wide(GetPairClassId(source, target))).second) << source << target;
    }
  }
  EXPECT_EQ(ids.size(), 31u);
}

TEST(LanguageTableTest, NoIdentifierForSameLanguageOrUnreducedIds) {
  for (int langId : kAllLangIds) EXPECT_TRUE(Wide(GetPairClassId(langId, langId)).empty());
  // Unlike the name lookup, this one does not drop the sub-language, so 0x0409 is not taken as 9
  // and callers have to reduce their ids beforehand.
  EXPECT_TRUE(Wide(GetPairClassId(0x0409, 10)).empty());
  EXPECT_TRUE(Wide(GetPairClassId(9, 99)).empty());
  EXPECT_TRUE(Wide(GetPairClassId(0, 0)).empty());
}

}  // namespace
