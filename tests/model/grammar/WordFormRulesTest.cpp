/*
 * Exercises the word-form rules language by language, from single characters and gender endings to
 * number agreement, reflexive marking, Spanish opening marks and separable prefixes. Many tests
 * run a table of cases through one rule and stream the input into the failure message, so that a
 * failing row can be told apart. Rules that edit their argument get a fresh CRefString per row,
 * and the text left behind is compared as well as the returned value. The number tests make their
 * call by constructing an SOrdinalCall and read the vectors as hex text through Low. Escapes such
 * as \xF3 stand for single-byte Latin characters, so the strings here are not UTF-8.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/grammar/ByteVector.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/WordFormRules.h"
#include "support/RefStringText.h"

namespace {

// Bytes 1 to 8 of a vector, as a caller reading agreement and person bits
// sees them.
std::string Low(const CFeatureVector& vector) {
  std::string text;
  for (uint32_t pos = 1; pos <= 8; ++pos) {
    // Two hex digits and the terminator take three of the four chars. The width of two keeps
    // leading zeros, so a vector with 0x0C in byte 1 and nothing else reads "0C 00 00 00 00 00 00
    // 00" and the expected strings line up byte by byte.
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", vector.GetByte(pos));
    if (pos > 1) text += ' ';
    text += digits;
  }
  return text;
}

// Three empty agreement-sized vectors and the flags of one call.
struct SOrdinalCall {
  CFeatureVector a{0, 0, 0};
  CFeatureVector person{0, 0, 0};
  CFeatureVector b{0, 0, 0};
  // Both flags have to start as false, because SetOrdinalFeatures leaves a flag as it is when its
  // case does not apply.
  bool isOrdinal = false;
  bool isClockTime = false;
  CRefString number;

  // The members are initialised before the body runs, so the call sees empty vectors and a number
  // that already holds the text. The number is input and output at once: after construction it
  // holds the text with an ordinal ending cut or a clock time rewritten. The agreement vectors a
  // and b stand on either side of person in the argument list, and swapping them would go
  // unnoticed where both get the same bits.
  SOrdinalCall(const char* text, int32_t language) : number(text) {
    SetOrdinalFeatures(a, person, b, number, language, isOrdinal, isClockTime);
  }
};

// ---------------------------------------------------------------------------
// Characters

TEST(WordFormRulesTest, CharFromEndCountsBackFromTheLastCharacter) {
  struct Case {
    const char* text;
    uint32_t n;
    char expected;
  };
  // The count starts at 0 for the last character and stops at the first one: in "abc", 2 gives
  // 'a', and so do 3 and 7. Empty text gives '\0' instead of reading out of bounds.
  const Case cases[] = {
      {"abc", 0, 'c'}, {"abc", 1, 'b'}, {"abc", 2, 'a'},
      {"abc", 3, 'a'}, {"abc", 7, 'a'}, {"", 0, '\0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharFromEnd(CRefString(c.text), c.n), c.expected) << c.text << " n=" << c.n;
  }
}

// A caller that needs at least one digit has to test for empty text itself, since that counts as
// all digits here. The superscript two guards against a locale-dependent digit test or a negative
// char slipping through.
TEST(WordFormRulesTest, IsAllDigitsAcceptsOnlyDecimalDigitsAndTheEmptyText) {
  EXPECT_TRUE(IsAllDigits(CRefString("")));
  EXPECT_TRUE(IsAllDigits(CRefString("0123456789")));
  EXPECT_FALSE(IsAllDigits(CRefString("12a")));
  EXPECT_FALSE(IsAllDigits(CRefString(" 1")));
  EXPECT_FALSE(IsAllDigits(CRefString("1:2")));
  EXPECT_FALSE(IsAllDigits(CRefString("\xB2")));  // superscript two
}

// ---------------------------------------------------------------------------
// Feminine endings

TEST(WordFormRulesTest, FeminineEndingsFollowEachLanguagesList) {
  struct Case {
    int32_t language;
    const char* word;
    bool feminine;
  };
  // The rule looks at spelling, not at a dictionary, so the rows pair endings with their
  // exceptions: Italian "casa" counts as feminine, while "problema" and "artista" end in the same
  // letter and do not. The language decides as well, as "noche" shows for Spanish and French.
  // Literals such as "B\xE4" "ckerei" are split because a hex escape takes in every hex digit that
  // follows, and the 'c' would become part of the character.
  const Case cases[] = {
      {kLanguageSpanish, "canci\xF3n", true},
      {kLanguageSpanish, "casa", true},
      {kLanguageSpanish, "ciudad", true},
      {kLanguageSpanish, "noche", false},  // 'e' counts in French and Italian only
      {kLanguageSpanish, "libro", false},
      {kLanguageFrench, "noche", true},
      {kLanguageFrench, "maison", true},
      {kLanguageFrench, "chat", false},
      {kLanguageItalian, "notte", true},
      {kLanguageItalian, "libro", false},
      // Italian nouns of both genders by their suffix.
      {kLanguageItalian, "casa", true},
      {kLanguageItalian, "problema", false},
      {kLanguageItalian, "diploma", false},
      {kLanguageItalian, "artista", false},
      {kLanguageItalian, "citt\xE0", true},
      {kLanguageItalian, "virt\xF9", true},
      {kLanguageItalian, "caff\xE8", false},
      {kLanguageItalian, "paese", false},
      {kLanguageItalian, "colore", false},
      {kLanguageItalian, "giornale", false},
      {kLanguageItalian, "studente", false},
      {kLanguageItalian, "nome", false},
      {kLanguageItalian, "pane", false},
      {kLanguageItalian, "pallone", false},
      {kLanguageItalian, "stazione", true},
      {kLanguageItalian, "chiave", true},
      {kLanguageItalian, "sport", false},
      {kLanguagePortuguese, "classe", false},
      {kLanguagePortuguese, "base", true},
      {kLanguagePortuguese, "cidade", true},
      {kLanguagePortuguese, "casa", true},
      {kLanguagePortuguese, "sof\xE1", true},
      {kLanguagePortuguese, "viagem", true},
      {kLanguagePortuguese, "na\xE7\xE3o", true},
      {kLanguagePortuguese, "vers\xE3o", true},
      {kLanguagePortuguese, "p\xE3o", false},
      {kLanguagePortuguese, "atitude", true},
      {kLanguagePortuguese, "livro", false},
      {kLanguagePortuguese, "ordem", false},
      {kLanguageEnglish, "nation", false},
      {kLanguageEnglish, "idea", false},
      {kLanguageGerman, "Frau", false},
      {kLanguageGerman, "Cyberbetrugsmasche", true},
      {kLanguageGerman, "Wohnung", true},
      {kLanguageGerman, "Freiheit", true},
      {kLanguageGerman, "Gesellschaft", true},
      {kLanguageGerman, "Nation", true},
      {kLanguageGerman, "Universit\xE4t", true},
      {kLanguageGerman, "Musik", true},
      {kLanguageGerman, "B\xE4" "ckerei", true},
      {kLanguageGerman, "Kultur", true},
      {kLanguageGerman, "Lehrerin", true},
      {kLanguageGerman, "M\xE4" "dchen", false},
      {kLanguageGerman, "Student", false},
      {kLanguageGerman, "Lehrer", false},
      {kLanguageGerman, "Ei", false},
      {kLanguageNone, "casa", false},
      {kLanguageSpanish, "", false},
      {kLanguagePortuguese, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasFeminineEnding(CRefString(c.word), c.language), c.feminine)
        << c.word << " in " << c.language;
  }
}

// ---------------------------------------------------------------------------
// Ordinals and clock times

TEST(WordFormRulesTest, TheNumberOneIsThirdSingularInEveryGenderOfItsLanguage) {
  // Singular and plural use different bits. For "1" the person byte is 04, where other numbers
  // give 20. English has one agreement bit for the singular, 01.
  const SOrdinalCall english("1", kLanguageEnglish);
  EXPECT_EQ(Low(english.person), "04 00 00 00 00 00 00 00");
  EXPECT_EQ(Low(english.a), "01 00 00 00 00 00 00 00");
  EXPECT_EQ(Low(english.b), "01 00 00 00 00 00 00 00");

  for (int32_t language :
       {kLanguageSpanish, kLanguageFrench, kLanguageItalian, kLanguagePortuguese}) {
    // The Romance languages keep two bits for the singular, one per gender. A bare "1" does not
    // tell the gender, so both are set: 01 | 02 = 03.
    const SOrdinalCall romance("1", language);
    EXPECT_EQ(Low(romance.a), "03 00 00 00 00 00 00 00") << language;
    EXPECT_EQ(Low(romance.b), "03 00 00 00 00 00 00 00") << language;
  }

  // German spreads agreement over several bytes. The singular fills the low four bits of bytes 1
  // to 3, and byte 4 stays free for the plural, which the test with "25" checks.
  const SOrdinalCall german("1", kLanguageGerman);
  EXPECT_EQ(Low(german.a), "0F 0F 0F 00 00 00 00 00");
  EXPECT_EQ(Low(german.b), "0F 0F 0F 00 00 00 00 00");
  EXPECT_EQ(Low(german.person), "04 00 00 00 00 00 00 00");
  EXPECT_FALSE(german.isOrdinal);
  EXPECT_EQ(Text(german.number), "1");

  // Without a language the person is still set, but there is no agreement scheme to choose bits
  // from, so the agreement vector stays empty.
  const SOrdinalCall none("1", kLanguageNone);
  EXPECT_EQ(Low(none.person), "04 00 00 00 00 00 00 00");
  EXPECT_EQ(Low(none.a), "00 00 00 00 00 00 00 00");
}

// The vectors arrive partly filled, and earlier bits must survive the call. Spanish "7" adds the
// plural bits 0C to a, so 0x10 | 0x0C = 0x1C, and 0x20 to person, so 0x01 | 0x20 = 0x21. A plain
// assignment would give 0x0C and 0x20 and lose what the caller had collected. The vector b starts
// empty and shows the added bits alone.
TEST(WordFormRulesTest, BitsAreOredIntoWhatTheVectorsAlreadyHold) {
  CFeatureVector a(0, 0x10, 0);
  CFeatureVector person(0, 0x01, 0);
  CFeatureVector b(0, 0, 0);
  CRefString number("7");
  bool isOrdinal = false;
  bool isClockTime = false;
  SetOrdinalFeatures(a, person, b, number, kLanguageSpanish, isOrdinal, isClockTime);
  EXPECT_EQ(a.GetByte(1), 0x1C);
  EXPECT_EQ(person.GetByte(1), 0x21);
  EXPECT_EQ(b.GetByte(1), 0x0C);
}

TEST(WordFormRulesTest, EnglishOrdinalEndingsAreCutBehindADigit) {
  struct Case {
    const char* number;
    const char* after;
    bool ordinal;
  };
  // The two letters are cut when a digit stands right before them: "21st" becomes "21", but
  // "first" and "st" stay whole. The comparison is case-sensitive, so "4TH" is left alone.
  const Case cases[] = {
      {"21st", "21", true},  {"2nd", "2", true},        {"3rd", "3", true},  {"11th", "11", true},
      {"1st", "1", true},    {"first", "first", false}, {"st", "st", false}, {"42", "42", false},
      {"4TH", "4TH", false}, {"5rd", "5", true},  // the ending need not suit the number
  };
  for (const Case& c : cases) {
    const SOrdinalCall call(c.number, kLanguageEnglish);
    EXPECT_EQ(Text(call.number), c.after) << c.number;
    EXPECT_EQ(call.isOrdinal, c.ordinal) << c.number;
    EXPECT_FALSE(call.isClockTime) << c.number;
    // Agreement and person do not depend on whether an ending was cut. Even "1st" gets the plural
    // bits 02 and 20, although "1" is left of it: the singular belongs to a text that is "1" from
    // the start.
    EXPECT_EQ(Low(call.a), "02 00 00 00 00 00 00 00") << c.number;
    EXPECT_EQ(Low(call.b), "02 00 00 00 00 00 00 00") << c.number;
    EXPECT_EQ(Low(call.person), "20 00 00 00 00 00 00 00") << c.number;
  }
}

TEST(WordFormRulesTest, FlagsAreOnlyEverSetNeverCleared) {
  CFeatureVector a(0, 0, 0);
  CFeatureVector person(0, 0, 0);
  CFeatureVector b(0, 0, 0);
  CRefString number("42");
  // The flags go in as true with a number that is neither an ordinal nor a clock time. They come
  // back true, so a caller that reuses its flags for several numbers has to reset them before each
  // call.
  bool isOrdinal = true;
  bool isClockTime = true;
  SetOrdinalFeatures(a, person, b, number, kLanguageEnglish, isOrdinal, isClockTime);
  EXPECT_TRUE(isOrdinal);
  EXPECT_TRUE(isClockTime);
}

TEST(WordFormRulesTest, PluralNumbersAgreeByLanguage) {
  struct Case {
    int32_t language;
    const char* agreement;
  };
  // The four Romance languages share the plural bits 0C, the two above the singular pair 03.
  // German puts its plural into byte 4. With no language the agreement stays empty, yet the loop
  // still expects the person byte 20.
  const Case cases[] = {
      {kLanguageSpanish, "0C 00 00 00 00 00 00 00"},
      {kLanguageItalian, "0C 00 00 00 00 00 00 00"},
      {kLanguageFrench, "0C 00 00 00 00 00 00 00"},
      {kLanguagePortuguese, "0C 00 00 00 00 00 00 00"},
      {kLanguageGerman, "00 00 00 0F 00 00 00 00"},
      {kLanguageNone, "00 00 00 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    const SOrdinalCall call("25", c.language);
    EXPECT_EQ(Low(call.a), c.agreement) << c.language;
    EXPECT_EQ(Low(call.b), c.agreement) << c.language;
    EXPECT_EQ(Low(call.person), "20 00 00 00 00 00 00 00") << c.language;
    EXPECT_EQ(Text(call.number), "25");
    EXPECT_FALSE(call.isOrdinal);
  }
}

TEST(WordFormRulesTest, FrenchOrdinalsTakeTheFirstFittingEnding) {
  struct Case {
    const char* number;
    const char* after;
    bool ordinal;
    uint8_t agreement;
  };
  // The order in which endings are tried matters, because the longer ones also end in "e".
  // "1\xE8re" has to match its full ending first; taken as a plain "e" it would have the letter
  // 'r' in front, and nothing would be cut. An ending that fits but has no digit before it ends
  // the work without agreement bits, whereas a text with no fitting ending, such as "12a", falls
  // through to the plural bits 0C.
  const Case cases[] = {
      {"1er", "1", true, 0x1},
      {"1\xE8re", "1", true, 0x2},
      {"3\xE8me", "3", true, 0x2},
      {"2e", "2", true, 0x3},
      // premier ends with "er" without a digit before it: only the person.
      {"premier", "premier", false, 0x0},
      // 1re takes the ending "e", behind a letter: nothing more either.
      {"1re", "1re", false, 0x0},
      {"12", "12", false, 0x0C},
      {"12a", "12a", false, 0x0C},
  };
  for (const Case& c : cases) {
    const SOrdinalCall call(c.number, kLanguageFrench);
    EXPECT_EQ(Text(call.number), c.after) << c.number;
    EXPECT_EQ(call.isOrdinal, c.ordinal) << c.number;
    EXPECT_EQ(call.a.GetByte(1), c.agreement) << c.number;
    EXPECT_EQ(call.b.GetByte(1), c.agreement) << c.number;
    EXPECT_EQ(Low(call.person), "20 00 00 00 00 00 00 00") << c.number;
  }
}

TEST(WordFormRulesTest, PortugueseOrdinalIndicatorsAreCutBehindADigit) {
  // The bytes \xBA and \xAA are the masculine and feminine ordinal indicators. One byte is cut,
  // and the indicator picks the gender bit: "3\xBA" gives 01 and "22\xAA" gives 02.
  const SOrdinalCall masculine("3\xBA", kLanguagePortuguese);
  EXPECT_EQ(Text(masculine.number), "3");
  EXPECT_TRUE(masculine.isOrdinal);
  EXPECT_EQ(masculine.a.GetByte(1), 0x1);
  EXPECT_EQ(masculine.b.GetByte(1), 0x1);

  const SOrdinalCall feminine("22\xAA", kLanguagePortuguese);
  EXPECT_EQ(Text(feminine.number), "22");
  EXPECT_TRUE(feminine.isOrdinal);
  EXPECT_EQ(feminine.a.GetByte(1), 0x2);

  // An indicator behind a letter ends the operation: no agreement bits and
  // no clock time, although the text holds an 'h'.
  const SOrdinalCall stray("1h\xBA", kLanguagePortuguese);
  EXPECT_EQ(Text(stray.number), "1h\xBA");
  EXPECT_FALSE(stray.isOrdinal);
  EXPECT_FALSE(stray.isClockTime);
  EXPECT_EQ(stray.a.GetByte(1), 0);
  EXPECT_EQ(stray.person.GetByte(1), 0x20);
}

TEST(WordFormRulesTest, PortugueseClockTimesAreWrittenWithAColon) {
  struct Case {
    const char* number;
    const char* after;
    bool clockTime;
  };
  // The text is split at the first 'h' or 'H', and both sides must pass as digits or be empty.
  // "14h30" becomes "14:30", "9h" has no minutes and gets "00", and a lone "h" turns into ":00".
  // In "1H2h3" the right side is "2h3", which is not numeric, so the text stays as it was.
  const Case cases[] = {
      {"14h30", "14:30", true}, {"9h", "9:00", true},      {"h30", ":30", true},
      {"h", ":00", true},       {"14H30", "14:30", true},  {"12hx", "12hx", false},
      {"x9h", "x9h", false},    {"1H2h3", "1H2h3", false},  // the first 'h' splits
      {"1430", "1430", false},
  };
  for (const Case& c : cases) {
    const SOrdinalCall call(c.number, kLanguagePortuguese);
    EXPECT_EQ(Text(call.number), c.after) << c.number;
    EXPECT_EQ(call.isClockTime, c.clockTime) << c.number;
    EXPECT_FALSE(call.isOrdinal) << c.number;
    // The plural agreement bits are set whether or not the text turned out to be a clock time.
    EXPECT_EQ(call.a.GetByte(1), 0x0C) << c.number;
  }
}

TEST(WordFormRulesTest, ClockTimesAreOnlyPortuguese) {
  const SOrdinalCall spanish("14h30", kLanguageSpanish);
  EXPECT_EQ(Text(spanish.number), "14h30");
  EXPECT_FALSE(spanish.isClockTime);
}

// ---------------------------------------------------------------------------
// Literals

TEST(WordFormRulesTest, LiteralsAgreeWithEverythingInTheThirdPerson) {
  {
    // A literal has no number of its own, so it gets singular and plural together: 01 | 02 = 03
    // for agreement and 04 | 20 = 24 for person. That way it fits whatever it stands beside.
    CFeatureVector a(0, 0, 0), person(0, 0, 0), b(0, 0, 0);
    MakeLiteralAgreement(a, person, b, kLanguageEnglish);
    EXPECT_EQ(Low(a), "03 00 00 00 00 00 00 00");
    EXPECT_EQ(Low(b), "03 00 00 00 00 00 00 00");
    EXPECT_EQ(Low(person), "24 00 00 00 00 00 00 00");
  }
  {
    CFeatureVector a(0, 0, 0), person(0, 0, 0), b(0, 0, 0);
    // The same union for a Romance language joins both genders of both numbers: 03 | 0C = 0F.
    MakeLiteralAgreement(a, person, b, kLanguageItalian);
    EXPECT_EQ(Low(a), "0F 00 00 00 00 00 00 00");
    EXPECT_EQ(Low(b), "0F 00 00 00 00 00 00 00");
    EXPECT_EQ(Low(person), "24 00 00 00 00 00 00 00");
  }
  {
    CFeatureVector a(0, 0, 0), person(0, 0, 0), b(0, 0, 0);
    MakeLiteralAgreement(a, person, b, kLanguageGerman);
    EXPECT_EQ(Low(a), "0F 0F 0F 0F 00 00 00 00");
    // The two agreement vectors differ for German. In a, bytes 1 to 4 are filled, the three
    // singular bytes and the plural one, while b is filled through all eight. Code that copies one
    // into the other would lose or add bits.
    EXPECT_EQ(Low(b), "0F 0F 0F 0F 0F 0F 0F 0F");
    EXPECT_EQ(Low(person), "24 00 00 00 00 00 00 00");
  }
  {
    CFeatureVector a(0, 0, 0), person(0, 0, 0), b(0, 0, 0);
    // Without a language nothing is set, not even the person. This differs from
    // SetOrdinalFeatures, which still marks the person in that case.
    MakeLiteralAgreement(a, person, b, kLanguageNone);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(person.IsEmpty());
    EXPECT_TRUE(b.IsEmpty());
  }
}

// ---------------------------------------------------------------------------
// Reflexive verbs

TEST(WordFormRulesTest, ReflexivePrefixLengthByLanguage) {
  struct Case {
    int32_t language;
    const char* text;
    int32_t length;
    const char* after;
  };
  // The length includes the space, so cutting that many characters leaves the bare verb: 3 for "se
  // ", 5 for "sich ". The space is required, which is why "sichern" gives 0. French "s'" is first
  // written out as "se ", and the returned 3 fits the rewritten text, not the one passed in.
  // Spanish and Italian give 0 for a leading "se ".
  const Case cases[] = {
      {kLanguageFrench, "s'asseoir", 3, "se asseoir"},
      {kLanguageFrench, "se laver", 3, "se laver"},
      {kLanguageFrench, "laver", 0, "laver"},
      {kLanguageFrench, "Se laver", 0, "Se laver"},
      {kLanguagePortuguese, "se lavar", 3, "se lavar"},
      {kLanguagePortuguese, "s'lavar", 0, "s'lavar"},  // elision is French only
      {kLanguageGerman, "sich waschen", 5, "sich waschen"},
      {kLanguageGerman, "sichern", 0, "sichern"},
      {kLanguageSpanish, "se lavar", 0, "se lavar"},
      {kLanguageItalian, "se lavare", 0, "se lavare"},
      {kLanguageEnglish, "sich waschen", 0, "sich waschen"},
  };
  for (const Case& c : cases) {
    // The text is a named, non-const variable because the call may rewrite it; the comparison
    // below catches an unwanted change where the length is 0.
    CRefString text(c.text);
    EXPECT_EQ(GetReflexivePrefixLength(c.language, text), c.length) << c.text;
    EXPECT_EQ(Text(text), c.after) << c.text;
  }
}

TEST(WordFormRulesTest, StripReflexiveFormRemovesEachLanguagesMarking) {
  struct Case {
    int32_t language;
    const char* text;
    bool stripped;
    const char* after;
  };
  // Spanish loses a final "se", German and French a leading pronoun. Italian needs a repair as
  // well: "lavarsi" without "si" is "lavar", and the final "e" of the infinitive is put back.
  // Portuguese accepts the marking at either end, but the one at the end needs its hyphen, so
  // "lavarse" stays. Elided French "s'asseoir" is not stripped here, although
  // GetReflexivePrefixLength recognises it. Where the result is false, the text is expected
  // unchanged.
  const Case cases[] = {
      {kLanguageSpanish, "lavarse", true, "lavar"},
      {kLanguageSpanish, "lavar", false, "lavar"},
      {kLanguageSpanish, "se lavar", false, "se lavar"},
      {kLanguageGerman, "sich waschen", true, "waschen"},
      {kLanguageGerman, "Sich waschen", false, "Sich waschen"},
      {kLanguageFrench, "se laver", true, "laver"},
      {kLanguageFrench, "s'asseoir", false, "s'asseoir"},
      {kLanguageItalian, "lavarsi", true, "lavare"},
      {kLanguageItalian, "lavare", false, "lavare"},
      {kLanguagePortuguese, "lavar-se", true, "lavar"},
      {kLanguagePortuguese, "se lavar", true, "lavar"},
      {kLanguagePortuguese, "lavarse", false, "lavarse"},
      {kLanguageEnglish, "lavarse", false, "lavarse"},
      {kLanguageNone, "sich waschen", false, "sich waschen"},
  };
  for (const Case& c : cases) {
    CRefString text(c.text);
    EXPECT_EQ(StripReflexiveForm(c.language, text), c.stripped) << c.text;
    EXPECT_EQ(Text(text), c.after) << c.text;
  }
}

TEST(WordFormRulesTest, StrippingLeavesOtherHoldersOfTheTextAlone) {
  // Italian is the telling case, since the text is both shortened and extended. Neither step may
  // show through in the string it was copied from.
  const CRefString original("lavarsi");
  CRefString text(original);
  ASSERT_TRUE(StripReflexiveForm(kLanguageItalian, text));
  EXPECT_EQ(Text(text), "lavare");
  EXPECT_EQ(Text(original), "lavarsi");
}

// ---------------------------------------------------------------------------
// Spanish opening marks

TEST(WordFormRulesTest, SpanishOutputOpensWithTheInvertedMarkOfTheSentence) {
  struct Case {
    int32_t language;
    const char* sentence;
    const char* output;
    const char* expected;
  };
  // The last character of the source sentence decides, not the output: "Hi! Bye" has its mark in
  // the middle and adds nothing. An empty sentence adds nothing either, while empty output after
  // "Hello!" becomes the mark alone. The split after "\xBF" keeps the 'D' out of the hex escape.
  const Case cases[] = {
      {kLanguageSpanish, "Hello!", "Hola!", "\xA1Hola!"},
      {kLanguageSpanish, "Where is it?", "D\xF3nde est\xE1?",
       "\xBF"
       "D\xF3nde est\xE1?"},
      {kLanguageSpanish, "Hello.", "Hola.", "Hola."},
      {kLanguageSpanish, "Hi! Bye", "Hola! Adi\xF3s", "Hola! Adi\xF3s"},
      {kLanguageSpanish, "", "Hola", "Hola"},
      {kLanguageSpanish, "Hello!", "", "\xA1"},
      {kLanguageEnglish, "Hola!", "Hello!", "Hello!"},
      {kLanguageFrench, "Hello?", "Bonjour?", "Bonjour?"},
      {kLanguagePortuguese, "Hello!", "Ol\xE1!", "Ol\xE1!"},
  };
  for (const Case& c : cases) {
    CRefString output(c.output);
    AddSpanishOpeningMark(c.language, CRefString(c.sentence), output);
    EXPECT_EQ(Text(output), c.expected) << c.sentence;
  }
}

// ---------------------------------------------------------------------------
// Separable prefixes

TEST(WordFormRulesTest, SeparablePrefixIsTheFirstOfTheLettersListTheWordBeginsWith) {
  struct Case {
    const char* word;
    const char* prefix;
  };
  // The first letter picks a list, and the first entry the word begins with is the answer. Longer
  // entries therefore have to come before their own beginnings: with "auf" ahead of "aufeinander",
  // "aufeinanderfolgen" would give "auf". A letter without a list and a word that fits no entry
  // both give an empty string.
  const Case cases[] = {
      {"aufstehen", "auf"},
      {"aufeinanderfolgen", "aufeinander"},
      {"hinterherlaufen", "hinterher"},
      {"\xFC"
       "berlegen",
       "\xFC"
       "ber"},
      {"\xFC"
       "bereinstimmen",
       "\xFC"
       "berein"},
      {"umherirren", "umher"},
      {"mi\xDF"
       "achten",
       "mi\xDF"},
      {"zur\xFC"
       "ckkommen",
       "zur\xFC"
       "ck"},
      {"darstellen", "dar"},
      {"vorw\xE4"
       "rtskommen",
       "vorw\xE4"
       "rts"},
      {"wiedergutmachen", "wiedergut"},
      {"rollschunlaufen", "rollschun"},  // the list's spelling
      {"rollschuhlaufen", ""},
      {"Aufstehen", ""},  // the list is chosen case-blind, the prefix is not
      {"\xDC"
       "berlegen",
       ""},
      {"cremen", ""},  // no list for c
      {"\xE4ndern", ""},
      {"\xDF"
       "x",
       ""},
      {"gehen", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // An empty second argument means there is no previous answer, so the search starts at the top
    // of the list.
    EXPECT_EQ(Text(FindSeparablePrefix(CRefString(c.word), CRefString())), c.prefix) << c.word;
  }
}

TEST(WordFormRulesTest, SeparablePrefixSearchContinuesBehindThePreviousAnswer) {
  const CRefString word("hinterherlaufen");
  std::string found;
  CRefString prefix;
  // Passing the last answer back in resumes the search behind that entry, and an empty answer ends
  // it. The loop has no other limit, so it relies on each call moving on in the list. The
  // candidates come longest first: hinterher, hinter, hin.
  while (true) {
    prefix = FindSeparablePrefix(word, prefix);
    if (prefix.IsEmpty()) break;
    found += Text(prefix) + "|";
  }
  EXPECT_EQ(found, "hinterher|hinter|hin|");

  const CRefString back(
      "zur\xFC"
      "ckkommen");
  EXPECT_EQ(Text(FindSeparablePrefix(back, CRefString("zur\xFC"
                                                      "ck"))),
            "zu");
  EXPECT_EQ(Text(FindSeparablePrefix(back, CRefString("zu"))), "");
}

TEST(WordFormRulesTest, SeparablePrefixSearchBehindAnUnknownPrefixFindsNothing) {
  const CRefString word("aufstehen");
  // auseinander and aus follow auf; neither begins aufstehen.
  EXPECT_EQ(Text(FindSeparablePrefix(word, CRefString("auf"))), "");
  // ab is in the list before auf, so the search behind it finds auf again.
  EXPECT_EQ(Text(FindSeparablePrefix(word, CRefString("ab"))), "auf");
  // Not in the a list (or in no list at all): the search is over.
  EXPECT_EQ(Text(FindSeparablePrefix(word, CRefString("hin"))), "");
  // The previous prefix has to match a whole entry exactly. "au" is just the beginning of entries,
  // and "Auf" differs in case.
  EXPECT_EQ(Text(FindSeparablePrefix(word, CRefString("au"))), "");
  EXPECT_EQ(Text(FindSeparablePrefix(word, CRefString("Auf"))), "");
}

}  // namespace

TEST(WordFormRulesTest, GermanNeuterEndingsAreTheDiminutivesAndTheNeuterSuffixes) {
  struct Case {
    const char* word;
    bool neuter;
  };
  // The suffix alone is not enough. "Raum" ends in "um" like "Zentrum" but is rejected, and so is
  // "um" standing by itself. "Tischen" and "Fischen" end in "chen", but there it belongs to the
  // "sch" of the stem and is no diminutive.
  const Case cases[] = {
      {"M\xE4" "dchen", true}, {"Fr\xE4" "ulein", true}, {"Dokument", true}, {"Zentrum", true},
      {"Eigentum", true},    {"Ergebnis", true},     {"Raum", false},    {"Wohnung", false},
      {"Lehrling", false},   {"Kommunismus", false}, {"um", false},      {"", false},
      {"Tischen", false},    {"Fischen", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasNeuterEnding(CRefString(c.word), kLanguageGerman), c.neuter) << c.word;
  }
  EXPECT_FALSE(HasNeuterEnding(CRefString("documento"), kLanguageSpanish));
}
