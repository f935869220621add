/*
 * Checks the table of word attributes: what its rows hold, how a name is turned into a mask and a
 * mask back into names, and which attributes are listed for a part of speech and a pair of
 * languages. The attribute tables and the text table are global, so the fixture rebuilds the
 * former around each test and closes the latter afterwards. Listing tests load a text table first,
 * built by a writer, saved to a scratch file and read back. Its numbered texts make each listed
 * name show which row it came from.
 */
#include "model/grammar/AttributeTable.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <bit>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/containers/Arrays.h"
#include "base/strings/BlockDyn.h"
#include "base/files/TextTableFile.h"
#include "base/files/TextTableWriter.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "support/FileLayerTest.h"

namespace attribute_table_test {

// The numbered texts are written to this column only; the next one stays empty for the test of
// absent texts.
constexpr int32_t kColumn = 9;

// Every test starts from freshly built tables; a test may load a text table
// in which row r of column 9 reads "A<r>" for the attributes' text ids.
class AttributeTableTest : public CFileLayerTest {
 protected:
  void SetUp() override {
    CFileLayerTest::SetUp();
    BuildPartOfSpeechAndAttributeTables();
  }
  void TearDown() override {
    // Comes first, so that a failure armed by a test cannot strike while the tables are closed and
    // rebuilt.
    CAllocationFailures::Arm(kArrayBlockAllocations, 0);
    TheTextTable().Close();
    // Puts back what a test may have changed in the tables, such as the names set by
    // SetPartOfSpeechNames.
    BuildPartOfSpeechAndAttributeTables();
    CFileLayerTest::TearDown();
  }

  // A failed ASSERT ends only this helper; the calling test runs on, and its own checks then fail
  // as well.
  void LoadTable(CTextTableWriter& writer) {
    CBlockDyn bytes;
    ASSERT_EQ(writer.Build(bytes), kTextTableOk);
    ASSERT_TRUE(scratch_.WriteFile(
        "VXWIN.MNU", std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetLength())));
    ASSERT_TRUE(TheTextTable().Load("VXWIN.MNU"));
  }
  void LoadNumberedTexts() {
    CTextTableWriter writer;
    // 55 to 165 is the range of text ids that attribute rows may use, so every row with a text
    // gets a distinct name.
    for (uint32_t row = 55; row <= 165; ++row) {
      ASSERT_EQ(writer.Add(kColumn, row, ("A" + std::to_string(row)).c_str()), kTextTableOk);
    }
    LoadTable(writer);
  }

  // The display names ListApplicableAttributes appends, in order.
  static std::vector<std::string> Listed(uint8_t partOfSpeech, int32_t source, int32_t target,
                                         int32_t column = kColumn) {
    // A fresh list each time, so the returned count must equal its size. The names are copied into
    // strings because the list ends with this call.
    CApplicableAttributeList list;
    const int32_t count = ListApplicableAttributes(partOfSpeech, source, target, column, list);
    EXPECT_EQ(count, static_cast<int32_t>(list.GetCount()));
    std::vector<std::string> names;
    for (const CApplicableAttribute& item : list) names.push_back(Text(item.displayName));
    return names;
  }
};

struct SRowCase {
  uint32_t row;
  const char* name;
  uint32_t mask;
  uint8_t partOfSpeech;
  // Row of the text table that holds the display name. 0 means there is none: BothGenders is open
  // to all languages but has no text, and it does not appear in the noun lists below.
  int32_t textId;
  // 0 lets any source language in, -1 shuts out all of them, and another value admits that one
  // language only.
  int32_t source;
  int32_t target;
  bool flag;
};

TEST_F(AttributeTableTest, SampledRowsReadAsTranscribed) {
  // A mask has meaning only together with the part of speech: 0x1 is Animate for a noun, Cardinal
  // for a quantifier and TakesDative for a preposition. Even within one part of speech a bit can
  // serve twice: the noun rows AspiratedH and StressedA both use 0x4000000 and differ by source
  // language, 12 and 10.
  const SRowCase cases[] = {
      {0, "<Unused>", 0x1, kPosUnknown, 55, 0, 0, false},
      {1, "Animate", 0x1, kPosNoun, 55, 0, 0, false},
      {2, "AspiratedH", 0x4000000, kPosNoun, 77, 12, 0, false},
      {12, "Month", 0x10000, kPosNoun, 69, -1, -1, true},
      {18, "StressedA", 0x4000000, kPosNoun, 76, 10, 0, false},
      {20, "Unit", 0x80000000, kPosNoun, 78, 0, 0, false},
      {24, "BothGenders", 0x1000000, kPosNoun, 0, 0, 0, false},
      {25, "Affirmative", 0x100, kPosPronoun, 91, -1, -1, false},
      {32, "Familiar", 0x40, kPosPersonalPronoun, 98, 0, 0, false},
      {38, "Third", 0x8, kPosPersonalPronoun, 97, 0, 0, false},
      {44, "FollowedByGerund", 0x80000000, kPosVerb, 107, 0, 0, true},
      {47, "ForceDative", 0x20, kPosVerb, 129, -1, -1, false},
      {50, "ForceSubj", 0x4000, kPosVerb, 102, 16, 0, false},
      {53, "IDONoDOReq", 0x2000000, kPosVerb, 119, -1, -1, true},
      {60, "Modal", 0x800, kPosVerb, 126, -1, -1, true},
      {73, "ReflexiveVerb", 0x80, kPosVerb, 124, 22, 0, false},
      {77, "ForceGE", 0x200, kPosVerb, 131, -1, -1, false},
      {78, "SupressGE", 0x100, kPosVerb, 130, -1, -1, false},
      {79, "AspiratedH", 0x100, kPosAdjective, 138, 12, 0, false},
      {85, "Cardinal", 0x1, kPosQuantifier, 160, 0, 0, false},
      {87, "Continuous", 0x20, kPosAdverb, 148, 0, 0, true},
      {92, "Preverbal", 0x40, kPosAdverb, 149, 9, 0, false},
      {98, "TakesDative", 0x1, kPosPreposition, 151, 7, 0, false},
      {102, "Indefinite", 0x2, kPosArticle, 155, 0, 0, false},
      {103, "Feminine", 0x2, kPosTitle, 62, 0, 0, false},
      {107, "Subordinating", 0x2, kPosConjunction, 157, 0, 0, false},
      {110, "Noun-Feminine", 0x2, kPosSuffix, 162, -1, -1, false},
      {112, "Noun-Neuter", 0x4, kPosSuffix, 163, -1, -1, false},
      {113, "", 0x0, kPosUnknown, 0, 0, 0, false},
      // Past the table: the closing row.
      {114, "", 0x0, kPosUnknown, 0, 0, 0, false},
      {0xFFFFFFFF, "", 0x0, kPosUnknown, 0, 0, 0, false},
  };
  for (const SRowCase& c : cases) {
    const CAttributeInfo& row = GetAttributeInfo(c.row);
    EXPECT_EQ(Text(row.name), c.name) << c.row;
    EXPECT_EQ(row.mask, c.mask) << c.row;
    EXPECT_EQ(row.partOfSpeech, c.partOfSpeech) << c.row;
    EXPECT_EQ(row.textId, c.textId) << c.row;
    EXPECT_EQ(row.sourceLanguage, c.source) << c.row;
    EXPECT_EQ(row.targetLanguage, c.target) << c.row;
    EXPECT_EQ(row.flag, c.flag) << c.row;
    EXPECT_EQ(row.secondByte, 0) << c.row;
  }
}

TEST_F(AttributeTableTest, EveryRowBeforeTheClosingOneHasANameAndOneBit) {
  // The count includes the closing row 113, so the loop runs over rows 0 to 112.
  ASSERT_EQ(kAttributeRowCount, 114u);
  for (uint32_t i = 0; i < kAttributeClosingRow; ++i) {
    const CAttributeInfo& row = GetAttributeInfo(i);
    EXPECT_FALSE(row.name.IsEmpty()) << i;
    // Exactly one bit matters to both directions of the lookup. A row with mask 0 would fit into
    // every mask when names are formatted, and FindAttributeMask could not tell it from a name it
    // did not find.
    EXPECT_EQ(std::popcount(row.mask), 1) << i;
    EXPECT_LT(row.partOfSpeech, kPartOfSpeechCodeCount) << i;
    EXPECT_TRUE(row.textId == 0 || (row.textId >= 55 && row.textId <= 165)) << i;
  }
}

TEST_F(AttributeTableTest, TheRowsOfEachPartOfSpeechStandTogether) {
  // Rows 1 to 112 come in runs, one run per part of speech: a part of
  // speech that reappears after another would mean a misplaced row.
  std::vector<uint8_t> runs;
  // Row 0 is left out: it is a placeholder and would add a run of kPosUnknown.
  for (uint32_t i = 1; i <= kLastListedAttributeRow; ++i) {
    const uint8_t pos = GetAttributeInfo(i).partOfSpeech;
    if (runs.empty() || runs.back() != pos) runs.push_back(pos);
  }
  const std::vector<uint8_t> expected = {
      kPosNoun,       kPosPronoun, kPosPersonalPronoun, kPosVerb,       kPosAdjective,
      kPosQuantifier, kPosAdverb,  kPosPreposition,     kPosArticle,    kPosTitle,
      kPosConjunction, kPosSuffix};
  // The comparison fixes the order of the runs too, and shows which parts of speech have no rows,
  // demonstratives among them.
  EXPECT_EQ(runs, expected);
}

TEST_F(AttributeTableTest, MaskLookupTakesTheFirstRowOfTheNameAndPartOfSpeech) {
  // Names are compared with case, so "plural" finds nothing and gives 0. The same name has its own
  // mask for each part of speech: Feminine is 0x2 for a title, while kPosUnknown takes the first
  // Feminine in the table, the noun's 0x1000. A name that exists only under another part of
  // speech, like Animate asked for a verb, also gives 0.
  struct {
    const char* name;
    uint8_t partOfSpeech;
    uint32_t mask;
  } const cases[] = {
      {"Plural", kPosNoun, 0x8000},
      {"Plural", kPosPronoun, 0x10},
      {"Plural", kPosPersonalPronoun, 0x1},
      {"Plural", kPosUnknown, 0x8000},  // any part of speech: the first row
      {"ReflexiveVerb", kPosVerb, 0x80},
      {"plural", kPosNoun, 0},
      {"Feminine", kPosUnknown, 0x1000},
      {"Feminine", kPosTitle, 0x2},
      {"AspiratedH", kPosAdjective, 0x100},
      {"AspiratedH", kPosVerb, 0x200},
      {"ForceGE", kPosVerb, 0x200},
      {"Unit", kPosNoun, 0x80000000},
      {"Noun-Neuter", kPosSuffix, 0x4},
      {"Animate", kPosVerb, 0},      // a noun attribute
      {"<Unused>", kPosUnknown, 0},  // row 0 is never read
      {"Human", kPosPronoun, 0x40},
      {"", kPosNoun, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindAttributeMask(c.name, c.partOfSpeech), c.mask)
        << c.name << " / " << int(c.partOfSpeech);
  }
}

TEST_F(AttributeTableTest, FormattedNamesListEveryRowWhoseBitsLieInTheMask) {
  // Each row that fits adds a plus sign and its name, in table order. Repeats are not merged:
  // ForceSubj has three verb rows and appears three times. The mask 0x1801 splits into 0x1, 0x800
  // and 0x1000, one noun row each. Bits that no row uses are dropped without a trace. Unlike in
  // the mask lookup, kPosUnknown is no wildcard here, and row 0 is not read even though its mask
  // is 0x1.
  struct {
    uint8_t partOfSpeech;
    uint32_t mask;
    const char* names;
  } const cases[] = {
      {kPosVerb, 0x4000, "+ForceSubj+ForceSubj+ForceSubj"},
      {kPosNoun, 0x1801, "+Animate+Masculine+Feminine"},
      {kPosAdjective, 0, ""},
      {kPosUnknown, 0x1, "+"},  // the closing row: empty name, mask 0
      {kPosUnknown, 0xFFFFFFFF, "+"},
      {kPosVerb, 0x200, "+AspiratedH+ForceGE"},  // two names share a mask
      {kPosNoun, 0x4000000, "+AspiratedH+StressedA"},
      {kPosAdverb, 0x40, "+Preverbal+Preverbal+Preverbal+Preverbal+Preverbal"},
      {kPosPersonalPronoun, 0xFF, "+Familiar+Feminine+First+Masculine+Plural+Second+Third"},
      {kPosPronoun, 0x6, "+Feminine+Masculine"},
      {kPosSuffix, 0x10, "+Adverb"},
      {kPosDemonstrative, 0xFFFFFFFF, ""},  // no rows
      {kPosNoun, 0x4, ""},                  // no noun has that bit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(FormatAttributeNames(c.partOfSpeech, c.mask)), c.names)
        << int(c.partOfSpeech) << " / " << std::hex << c.mask;
  }
}

// English is neither the source 12 of AspiratedH nor the source 10 of StressedA, and Month is
// closed with -1, so none of them appears. The order is that of the table, not of the text ids.
TEST_F(AttributeTableTest, NounsOfEnglishToFrenchListTheAttributesOpenToAnySource) {
  LoadNumberedTexts();
  // Animate, City, Country, Day, Family, Human, Language, Literal, Mass,
  // Material, Nationality, Occupation, Place, Proper, Time, Unit.
  const std::vector<std::string> expected = {"A55", "A71", "A73", "A70", "A57", "A56",
                                             "A81", "A75", "A67", "A82", "A59", "A58",
                                             "A72", "A60", "A68", "A78"};
  EXPECT_EQ(Listed(kPosNoun, kLanguageEnglish, kLanguageFrench), expected);
}

TEST_F(AttributeTableTest, ListedEntriesCarryTheRowsFlags) {
  LoadNumberedTexts();
  CApplicableAttributeList list;
  // The count is asserted first so that the flags below line up with the sixteen nouns of the
  // previous test.
  ASSERT_EQ(ListApplicableAttributes(kPosNoun, kLanguageEnglish, kLanguageFrench, kColumn, list), 16);
  std::vector<int32_t> flags;
  for (const CApplicableAttribute& item : list) {
    flags.push_back(item.flag);
    EXPECT_EQ(item.secondByte, 0);
  }
  // The row's bool arrives as 0 or 1. The first entry, Animate, and the last, Unit, are both 0, as
  // their rows say.
  const std::vector<int32_t> expected = {0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
  EXPECT_EQ(flags, expected);
}

TEST_F(AttributeTableTest, SourceLanguageRowsAreListedOnlyForTheirSource) {
  LoadNumberedTexts();
  const std::vector<std::string> frenchNouns = Listed(kPosNoun, kLanguageFrench, kLanguageEnglish);
  // Sixteen rows open to any source plus one for French. The size is asserted because the next
  // line indexes into the list.
  ASSERT_EQ(frenchNouns.size(), 17u);
  EXPECT_EQ(frenchNouns[1], "A77");  // AspiratedH, right after Animate

  const std::vector<std::string> spanishNouns = Listed(kPosNoun, kLanguageSpanish, kLanguageEnglish);
  ASSERT_EQ(spanishNouns.size(), 17u);
  EXPECT_EQ(spanishNouns[14], "A76");  // StressedA, between Proper and Time

  // French verbs: the one ForceSubj and ReflexiveVerb row of French, and
  // AspiratedH; no row restricted to -1.
  const std::vector<std::string> frenchVerbs = {"A128", "A120", "A115", "A132", "A107", "A106",
                                                "A102", "A99",  "A124", "A100", "A125"};
  EXPECT_EQ(Listed(kPosVerb, kLanguageFrench, kLanguageGerman), frenchVerbs);

  // Against the French list, English loses AspiratedH (A132), ForceSubj (A102) and ReflexiveVerb
  // (A124) and gains A101: 11 - 3 + 1 = 9.
  const std::vector<std::string> englishVerbs = {"A128", "A120", "A115", "A107", "A106",
                                                 "A101", "A99",  "A100", "A125"};
  EXPECT_EQ(Listed(kPosVerb, kLanguageEnglish, kLanguageSpanish), englishVerbs);

  // German prepositions take their cases; other sources list none.
  EXPECT_EQ(Listed(kPosPreposition, kLanguageGerman, kLanguageEnglish),
            (std::vector<std::string>{"A151", "A152", "A153"}));
  EXPECT_TRUE(Listed(kPosPreposition, kLanguageEnglish, kLanguageGerman).empty());
}

TEST_F(AttributeTableTest, UnknownLanguagesListOnlyRowsOpenToAnyLanguage) {
  LoadNumberedTexts();
  // No language at all still passes the rows with source 0. Preverbal, A149, is absent because its
  // rows name a source.
  EXPECT_EQ(Listed(kPosAdverb, kLanguageNone, kLanguageNone),
            (std::vector<std::string>{"A148", "A144", "A150", "A143", "A146", "A147"}));
}

TEST_F(AttributeTableTest, NeverListedPartsOfSpeechGiveNothing) {
  LoadNumberedTexts();
  // Row 0 is a placeholder of part of speech 0 and is never read.
  EXPECT_TRUE(Listed(kPosUnknown, kLanguageEnglish, kLanguageFrench).empty());
  // Every suffix row is closed to all languages.
  EXPECT_TRUE(Listed(kPosSuffix, kLanguageGerman, kLanguageEnglish).empty());
  EXPECT_TRUE(Listed(kPosDemonstrative, kLanguageEnglish, kLanguageFrench).empty());
}

TEST_F(AttributeTableTest, ListingAppendsAfterWhatTheListHolds) {
  LoadNumberedTexts();
  CApplicableAttributeList list;
  // The earlier entry must stay in front, untouched by the listing.
  ASSERT_TRUE(list.Append(CApplicableAttribute{"earlier", 7, 0}));
  // The return value counts the added entries only: two articles, although the list then holds
  // three items.
  EXPECT_EQ(ListApplicableAttributes(kPosArticle, kLanguageEnglish, kLanguageFrench, kColumn, list), 2);
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(Text(list.GetAt(0).displayName), "earlier");
  EXPECT_EQ(Text(list.GetAt(1).displayName), "A154");
  EXPECT_EQ(Text(list.GetAt(2).displayName), "A155");
}

TEST_F(AttributeTableTest, DisplayNamesMissingFromTheColumnReadAsTheMissingText) {
  LoadNumberedTexts();
  // A row without text in the asked column is still listed, with "***" as its name, so the number
  // of entries does not depend on the column.
  EXPECT_EQ(Listed(kPosArticle, kLanguageEnglish, kLanguageFrench, kColumn + 1),
            (std::vector<std::string>{"***", "***"}));
}

TEST_F(AttributeTableTest, ListingCountsOnlyTheEntriesStoredWhenMemoryRunsOut) {
  LoadNumberedTexts();
  // Read the texts once, so that the text table's cache has all it needs and
  // the injected failure falls on the list.
  CApplicableAttributeList warmUp;
  ASSERT_EQ(ListApplicableAttributes(kPosNoun, kLanguageEnglish, kLanguageFrench, kColumn, warmUp), 16);
  CApplicableAttributeList list;
  // Armed right before the call, since an earlier allocation of the same kind would use up the
  // failure. TearDown disarms it again.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  const int32_t count =
      ListApplicableAttributes(kPosNoun, kLanguageEnglish, kLanguageFrench, kColumn, list);
  EXPECT_EQ(count, static_cast<int32_t>(list.GetCount()));
  // How many entries fit before the failing allocation depends on how the list grows, so only the
  // bounds are checked: some were stored, but not all sixteen.
  EXPECT_LT(count, 16);
  EXPECT_GT(count, 0);
  // The return value alone does not show that the listing stopped early; the list's status does.
  EXPECT_EQ(list.GetStatus(), kStatusOutOfMemory);
}

#ifdef WB_DATA_DIR
// The demo installation's texts: every part-of-speech name the rule
// language registers is a plain identifier, and every listed attribute has
// a display name.
TEST_F(AttributeTableTest, DemoTextsNameEveryPartOfSpeechAndListedAttribute) {
  // Opened as binary so that the parser gets the bytes of the file unchanged, line ends included.
  std::ifstream in(std::string(WB_DATA_DIR) + "/texts.txt", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream source;
  source << in.rdbuf();
  CTextTableWriter writer;
  uint32_t badLine = 0;
  // badLine is printed on failure, so that a fault in the text source can be found from the test
  // output.
  ASSERT_EQ(ParseTextTableSource(source.str(), writer, badLine), kTextTableOk) << badLine;
  LoadTable(writer);

  for (uint8_t code = 0; code <= kPosQuantifier; ++code) {
    const CStringPair names = GetPartOfSpeechNames(code, kLangIdEnglish);
    for (const CRefString& name : {names.GetFirst(), names.GetSecond()}) {
      const std::string text = Text(name);
      // Must hold before text[0] is looked at, and an empty name could not serve as an identifier
      // anyway.
      ASSERT_FALSE(text.empty()) << int(code);
      // A letter first, then letters or digits. The casts are needed because the character
      // functions are undefined for negative values, which a plain char above 0x7F may have.
      EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(text[0]))) << text;
      for (char c : text) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << text;
    }
  }

  // Has to follow LoadTable, because the names and display texts read below come from the loaded
  // table.
  SetPartOfSpeechNames(kLangIdEnglish);
  for (uint8_t row = 0; row < kPartOfSpeechRowCount; ++row) {
    // "***" is what a text absent from the table reads as, so any other text shows that the entry
    // was found.
    EXPECT_NE(Text(GetPartOfSpeechName(row)), "***") << int(row);
    EXPECT_NE(Text(GetPartOfSpeechDisplayText(row)), "***") << int(row);
  }
  for (uint32_t i = 1; i <= kLastListedAttributeRow; ++i) {
    const CAttributeInfo& row = GetAttributeInfo(i);
    // A row with text id 0 has no display name to look for.
    if (row.textId == 0) continue;
    // Covers rows closed to all languages too, such as the suffixes, although the listing never
    // returns them.
    EXPECT_NE(Text(GetTableText(row.textId, kLangIdEnglish)), "***") << Text(row.name);
  }
}
#endif

}  // namespace attribute_table_test
