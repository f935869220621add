/*
 * Checks what the morphology table builder makes of a text source: the bytes of the .VER and .MOD
 * images, the refusals with their messages and line numbers, and what an inflection engine reads
 * back from installed tables. Small generators write source text, BuildTables turns it into images
 * in memory, and the byte tests compare header fields, counts and the text pool with the layout.
 * The engine tests go the whole way round: Install has to come first, then MakeEngine, then a look
 * at records, feature vectors or forms. Refusals are tables of cases run by parameterized suites.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MorphologyFixtures.h"
#include "base/strings/ByteCoding.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/InflectionTableImage.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"

namespace table_builder_test {

// The preamble for sources that need no more than the minimum: a language and a class 1 of the
// unknown part of speech, each of which is refused when left out. It is three lines long, which
// the expected line numbers further down count on, and its class takes the first place in the
// global class numbering.
const char* const kBase = "language English\npos Unk.\nclass 1 none\n";

// The records have one fixed size and lie in order of the part-of-speech number, so number 0 is at
// kVerPartOfSpeechOffset itself.
uint32_t PartOfSpeechRecord(uint8_t partOfSpeech) {
  return kVerPartOfSpeechOffset + kVerPartOfSpeechRecordSize * partOfSpeech;
}

std::string ClassNames(const std::vector<uint8_t>& ver, uint8_t partOfSpeech) {
  // The field holds one length byte and then the characters, so the string is built from an
  // explicit length and not up to a zero byte. The names of all classes of the part of speech are
  // joined in it with '|'.
  const uint8_t* field = ver.data() + PartOfSpeechRecord(partOfSpeech) + kVerClassNamesOffset;
  return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

// n rows named r0, r1, ... with distinct 15-character endings.
std::string ManyRows(uint32_t count) {
  std::string rows;
  for (uint32_t i = 0; i < count; ++i) {
    rows += "row r" + std::to_string(i) + " $";
    // The number i * 6 + f occurs once in the whole source: row r1 holds 6 to 11, and its first
    // ending is fourteen x and a 6. As the endings start with x, stop in a digit and are equally
    // long, none lies inside another or runs on from it, so the pool grows by the full 15 bytes
    // for each.
    for (int f = 0; f < 6; ++f) {
      std::string ending = std::to_string(i * 6 + f);
      ending.insert(0, 15 - ending.size(), 'x');
      rows += " " + ending;
    }
    rows += "\n";
  }
  return rows;
}

// Class ids count from 1 and rows from 0, so class 46 has row r45 in its group 1. The "." leaves
// the class without a name; sixty real names would soon pass the 125 characters a part of speech
// has for them.
std::string ClassesNamingRows(uint32_t count) {
  std::string classes = "pos Noun\n";
  for (uint32_t i = 0; i < count; ++i) {
    classes += "class " + std::to_string(i + 1) + " . 1=r" + std::to_string(i) + "\n";
  }
  return classes;
}

TEST(MorphologyTableBuilder, LaysTheHeaderOutWhereTheReaderLooks) {
  const SBuiltTables built = BuildTables(kEnglishSource);
  ASSERT_EQ(built.status, kMorphBuildOk) << built.message;
  const uint8_t* header = built.ver.data();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + 1), header[0]),
            GetMorphologyTablesVersion());

  const SInflectionCounts counts =
      ReadInflectionCounts(header, static_cast<uint32_t>(built.ver.size()));
  // Unk. 1, Noun 5, Verb 5, Adj. 1 classes; 24 group slots each.
  EXPECT_EQ(counts.classEntries, 12);
  // A class takes all 24 slots whether its source line fills them or not, hence 288 entries for 12
  // classes.
  EXPECT_EQ(counts.groupEntries, 12 * 24);
  EXPECT_EQ(counts.rows, 11);
  EXPECT_EQ(counts.endingRules, 4);
  // The image has no gaps, so its size is the header plus each block's count times its entry
  // width. Here that is 24 bytes of class bases, 576 of group entries and 176 of rows, a row being
  // eight 16-bit values. The class vectors come last, a 16-bit count and 27 bytes a class: 326
  // bytes.
  const size_t expected = kVerHeaderSize + 2u * counts.classEntries + 2u * counts.groupEntries +
                          16u * counts.rows + 2u * counts.stemEntries + 4u * counts.endingEntries +
                          counts.poolBytes + 16u * counts.endingRules + 2 +
                          27u * counts.classEntries;
  EXPECT_EQ(built.ver.size(), expected);

  // Class bases in the global numbering, class counts, and the names.
  EXPECT_EQ(GetUInt16Unchecked(header + PartOfSpeechRecord(kPosNoun)), 1);
  // A base is the number of classes that lie before the part of speech. Unk. has one, so Noun
  // starts at 1, and Noun's five more put Verb at 6.
  EXPECT_EQ(GetUInt16Unchecked(header + PartOfSpeechRecord(kPosVerb)), 6);
  EXPECT_EQ(GetUInt16Unchecked(header + PartOfSpeechRecord(kPosVerb) + kVerClassCountOffset), 5);
  EXPECT_EQ(GetUInt16Unchecked(header + PartOfSpeechRecord(kPosPronoun) + kVerClassCountOffset), 0);
  EXPECT_EQ(ClassNames(built.ver, kPosNoun), "regular|sibilant|y-ies|invariable|no-forms");
  EXPECT_EQ(ClassNames(built.ver, kPosPronoun), "");
}

TEST(MorphologyTableBuilder, WritesModRecordsOfFiftySixBytes) {
  const SBuiltTables built = BuildTables(kEnglishSource);
  ASSERT_EQ(built.status, kMorphBuildOk) << built.message;
  // The file is a 4-byte head and the records. The head holds the record count at 0 and the byte
  // size of all records at 2, so the second record starts at 4 + 56 = 60.
  ASSERT_EQ(built.mod.size(), 4u + 2 * 56);
  EXPECT_EQ(GetUInt16Unchecked(built.mod.data()), 2);
  EXPECT_EQ(GetUInt16Unchecked(built.mod.data() + 2), 112);
  // Within a record the part of speech is at 0 and the 16-bit code at 2. The pattern text has its
  // length at 4 and room for 21 characters from 5; the condition has its length at 26 and room for
  // 29 from 27, which ends at 56.
  const uint8_t* second = built.mod.data() + 4 + 56;
  EXPECT_EQ(second[0], kPosNoun);
  EXPECT_EQ(GetUInt16Unchecked(second + 2), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 5), second[4]), "-ies");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 27), second[26]), "y");
}

// The pool as laid out: equal texts once, a text inside another or across
// the end of the pool taking bytes already there. Texts go longest first,
// equal lengths in the order of use (stems before endings).
TEST(MorphologyTableBuilder, SharesTextsThatThePoolAlreadyHolds) {
  // No class names these rows, yet their texts are laid out, so the one class of kBase is enough.
  // The stem "$" goes before an ending of the same length, which gives "$s" in the first case. In
  // "on from the end", "aab" goes first, "bcc" adds just "cc", and "bc" is then found at offset 2
  // of "aabcc".
  const struct {
    const char* name;
    const char* rows;
    const char* pool;
  } cases[] = {
      {"equal texts", "row a $ . s . . . .\nrow b $ s . . . . .\n", "$s"},
      {"tails", "row a $ ons ions rions . . .\n", "rions$"},
      {"inside", "row a $ xerx er e . . .\n", "xerx$"},
      // "bcc" runs on from the "b" that ends the pool; "bc" then spans the
      // two texts.
      {"on from the end", "row a $ aab bcc bc . . .\n", "aabcc$"},
      {"no sharing", "row a $ ab cd . . . .\n", "abcd$"},
  };
  for (const auto& c : cases) {
    const SBuiltTables built = BuildTables(std::string(kBase) + c.rows);
    ASSERT_EQ(built.status, kMorphBuildOk) << c.name << ": " << built.message;
    const SInflectionCounts counts =
        ReadInflectionCounts(built.ver.data(), static_cast<uint32_t>(built.ver.size()));
    // The pool is found from the end of the image, where the ending rules and the class vectors
    // follow it. With one class and no rules that tail is 2 + 27 = 29 bytes.
    const size_t poolStart = built.ver.size() - (2u + 27u * counts.classEntries) -
                             16u * counts.endingRules - counts.poolBytes;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(built.ver.data() + poolStart),
                          counts.poolBytes),
              c.pool)
        << c.name;
  }
}

// Row i of n: six endings, a 15-letter text ending in "t<i>" and its tails
// of 14 to 10 letters; 75 bytes a row without sharing, 15 with.
std::string RowsOfTails(uint32_t count) {
  std::string rows;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string number = "t" + std::to_string(i);
    // Longer numbers leave fewer letters, so the whole text keeps its 15 characters: row 7 has
    // thirteen letters and "t7", row 10 twelve letters and "t10". The number at the end keeps the
    // long texts of different rows apart.
    const std::string letters = std::string("abcdefghijklmnop").substr(0, 15 - number.size());
    const std::string whole = letters + number;
    rows += "row r" + std::to_string(i) + " $";
    for (size_t tail = 0; tail < 6; ++tail) rows += " " + whole.substr(tail);
    rows += "\n";
  }
  return rows;
}

// Every stem and ending text the engine reads back for every class of the
// source is the row's own text, reached through the class's groups.
void ExpectClassesReadBack(const std::string& source, const CInflectorRef& engine) {
  // The source is parsed a second time, into a builder that serves as the expected side, so it
  // must be the very text the engine's tables were installed from. A failing ASSERT in here leaves
  // this helper and not the test that called it.
  CMorphologyTableBuilder builder;
  uint32_t badLine = 0;
  ASSERT_EQ(ParseMorphologySource(source, builder, badLine), kMorphBuildOk);
  const CEndingRecordArray& records = engine.Get()->GetEndingRecords();
  const CStringPairArray& stems = engine.Get()->GetStemTable();
  uint32_t checked = 0;
  for (const SParadigmClass& paradigmClass : builder.GetClasses()) {
    // SearchEnding is given a group and a form but no class: it works on the class selected here,
    // so the selection must come before the groups are walked.
    ASSERT_TRUE(engine.Get()->SelectClass(paradigmClass.partOfSpeech,
                                          static_cast<int32_t>(paradigmClass.id)));
    for (uint8_t g = 1; g <= 24; ++g) {
      const SParadigmGroup& group = paradigmClass.groups[g - 1];
      // The comparison needs a row to look up by name, so groups of other kinds are passed over.
      if (group.kind != EGroupKind::kRow) continue;
      const SParadigmRow* row = nullptr;
      for (const SParadigmRow& candidate : builder.GetRows()) {
        if (Text(candidate.name) == Text(group.row)) row = &candidate;
      }
      ASSERT_NE(row, nullptr);
      for (uint8_t f = 1; f <= 6; ++f) {
        const CRefString& ending = row->endings[f - 1];
        // An empty ending has no record to find, and one that starts with '#' refers to another
        // form, so its text is not what the engine gives back. Both are left out.
        if (ending.IsEmpty() || ending.GetAt(0) == '#') continue;
        const SEndingSearch search = engine.Get()->SearchEnding(g, f);
        ASSERT_EQ(search.outcome, EEndingSearch::kFound) << Text(row->name) << " " << int(f);
        // Ending and stem numbers count from 1 and the arrays from 0: ending 1 is element 0. A
        // stem number of 0 would wrap round to a huge index in the subtraction below, so it is
        // ruled out before it is used.
        const CEndingRecord& record = records.GetAt(search.ending - 1u);
        EXPECT_EQ(Text(record.text), Text(ending)) << Text(row->name) << " form " << int(f);
        ASSERT_NE(record.stemNumber, 0);
        EXPECT_EQ(Text(stems.GetAt(record.stemNumber - 1u).GetFirst()), Text(row->stems))
            << Text(row->name);
        ++checked;
      }
    }
  }
  // A source without a single row group would get through the loops with nothing compared. This
  // makes that a failure.
  EXPECT_GT(checked, 0u);
}

TEST_F(CMorphologyTest, TablesWithASharedPoolReadBackEveryClassesTexts) {
  const struct {
    const char* source;
    int32_t language;
  } sources[] = {{kEnglishSource, kLanguageEnglish},
                 {kSpanishSource, kLanguageSpanish},
                 {kFrenchSource, kLanguageFrench},
                 {kGermanSource, kLanguageGerman}};
  for (const auto& s : sources) {
    // The four languages share one helper, and its failures would look alike. The trace adds the
    // language number to them.
    SCOPED_TRACE(s.language);
    Install(s.source, s.language);
    CInflectorRef engine = MakeEngine(s.language);
    ASSERT_EQ(engine.GetStatus(), 0);
    ExpectClassesReadBack(s.source, engine);
  }
}

TEST_F(CMorphologyTest, EndingsThatAreTailsOfOthersFitWhereTheirLengthsWouldNot) {
  // 60 rows of 75 bytes of endings: 4,500 bytes, past the pool's 4,096,
  // but each row's endings share its longest one.
  const std::string source = std::string(kBase) + RowsOfTails(60) + ClassesNamingRows(60);
  const SBuiltTables built = BuildTables(source);
  ASSERT_EQ(built.status, kMorphBuildOk) << built.message;
  const SInflectionCounts counts =
      ReadInflectionCounts(built.ver.data(), static_cast<uint32_t>(built.ver.size()));
  // Sharing saves pool bytes and not records: each of the 60 * 6 endings keeps a record of its
  // own. The pool needs one 15-byte text a row and one more byte for the stem list "$" that all
  // the rows have in common, 901 bytes.
  EXPECT_EQ(counts.endingEntries, 360);
  EXPECT_EQ(counts.poolBytes, 60 * 15 + 1);

  Install(source, kLanguageEnglish);
  CInflectorRef engine = MakeEngine(kLanguageEnglish);
  ASSERT_EQ(engine.GetStatus(), 0);
  ExpectClassesReadBack(source, engine);
  // Generation through the shared bytes: the forms are the word and the
  // endings (nouns have four forms).
  CRefStringArray forms;
  // Class 2 names row r1, whose endings stop in "t1". Forms 1 to 4 take its first four endings, 15
  // down to 12 characters long; the last two columns belong to no noun form and must not turn up
  // in the list.
  ASSERT_TRUE(engine.ListForms(CRefString("w"), kPosNoun, 2, CFeatureSpecSet(), forms));
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < forms.GetCount(); ++i) texts.push_back(Text(forms.GetAt(i)));
  EXPECT_EQ(texts, (std::vector<std::string>{"wabcdefghijklmt1", "wbcdefghijklmt1",
                                             "wcdefghijklmt1", "wdefghijklmt1"}));
}

// Every limit the formats set, refused with a message naming the class and
// row (or the rule or record) concerned.
struct SRefusal {
  // Becomes the last part of the test's name, so it has to be unique in the suite and made of
  // letters, digits and underscores.
  const char* name;
  std::string source;
  int32_t status;
  // Each piece is looked for in the message on its own, so the wording between them is left open,
  // and so is their order.
  std::vector<std::string> mentions;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of its type. Without it a failing case would be shown as a dump of its bytes.
void PrintTo(const SRefusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

class MorphologyTableBuilderRefusal : public ::testing::TestWithParam<SRefusal> {};

TEST_P(MorphologyTableBuilderRefusal, RefusesWithAMessageNamingTheItem) {
  const SRefusal& refusal = GetParam();
  const SBuiltTables built = BuildTables(refusal.source);
  EXPECT_EQ(built.status, refusal.status) << built.message;
  // A refused source must give no partial image, even when the rows and classes before the refused
  // item were in order.
  EXPECT_TRUE(built.ver.empty());
  for (const std::string& mention : refusal.mentions) {
    EXPECT_NE(built.message.find(mention), std::string::npos) << built.message;
  }
}

// Each row gets a stem list no other row has, s0$, s1$ and so on, so the number of lists equals
// the number of rows. The endings are left empty because the lists alone are to reach a limit.
std::string RowsWithStems(uint32_t count) {
  std::string rows;
  for (uint32_t i = 0; i < count; ++i)
    rows += "row r" + std::to_string(i) + " s" + std::to_string(i) + "$ . . . . . .\n";
  return rows;
}

// The length cases are one character over: 16 letters in an ending or stem, 12 characters in a
// rule text, 22 in a pattern text, 30 in a condition. Class ids 0 and 255 are both refused, which
// leaves 1 to 254. The stem case needs 256 rows, r255 having the 256th list; its only class names
// r0, so lists of rows no class uses count as well.
INSTANTIATE_TEST_SUITE_P(
    Limits, MorphologyTableBuilderRefusal,
    ::testing::Values(
        SRefusal{"EndingOver15",
                 std::string(kBase) +
                     "row long $ . abcdefghijklmnop . . . .\npos Noun\nclass 2 big 1=long\n",
                 kMorphBuildTextTooLong,
                 {"class 2 'big' of Noun", "row 'long'", "16 characters"}},
        SRefusal{"StemOver15",
                 std::string(kBase) +
                     "row long abcdefghijklmnop$ . s . . . .\npos Verb\nclass 1 v 1=long\n",
                 kMorphBuildTextTooLong,
                 {"class 1 'v' of Verb", "row 'long'"}},
        // No two texts share bytes; 15 bytes each, ending 273 is the first
        // whose end passes 4,096 bytes: row 45, class 46.
        SRefusal{"PoolPast4096",
                 std::string(kBase) + ManyRows(60) + ClassesNamingRows(60),
                 kMorphBuildPoolFull,
                 {"class 46 '' of Noun, row 'r45'", "4,096"}},
        SRefusal{"RowNumber255",
                 std::string(kBase) +
                     [] {
                       // Rows r0 to r254 take the numbers 1 to 255. Class 1 uses r253, number 254,
                       // and gets through; class 2 uses r254, number 255, and is the one the
                       // message has to name.
                       std::string rows;
                       for (int i = 0; i < 255; ++i)
                         rows += "row r" + std::to_string(i) + " $ . s . . . .\n";
                       return rows;
                     }() +
                     "pos Noun\nclass 1 reg 1=r253\nclass 2 last 1=r254\n",
                 kMorphBuildRowNumber255,
                 {"class 2 'last' of Noun", "row 'r254'", "255"}},
        SRefusal{"ClassId255",
                 std::string(kBase) + "row a $ . s . . . .\npos Noun\nclass 255 top 1=a\n",
                 kMorphBuildBadClassId,
                 {"class 255 'top' of Noun"}},
        SRefusal{"ClassId0",
                 std::string(kBase) + "row a $ . s . . . .\npos Noun\nclass 0 zero 1=a\n",
                 kMorphBuildBadClassId,
                 {"class 0 'zero' of Noun"}},
        SRefusal{"ClassNamesOver125",
                 std::string(kBase) + "pos Verb\n" +
                     [] {
                       // Ten names of 14 characters and nine separators make 149; i % 10 keeps the
                       // tenth name as long as the others. Nine names already come to 134, past
                       // the limit of 125, but the message gives the full length and the last
                       // class, so the sum is taken over all the classes.
                       std::string classes;
                       for (int i = 1; i <= 10; ++i)
                         classes += "class " + std::to_string(i) + " name-of-class" +
                                    std::to_string(i % 10) + "\n";
                       return classes;
                     }(),
                 kMorphBuildClassNames,
                 {"class 10 'name-of-class0' of Verb", "149 characters"}},
        SRefusal{"NoClass1OfUnknown",
                 "language English\nrow a $ . s . . . .\npos Noun\nclass 1 reg 1=a\n",
                 kMorphBuildNoBaseClass,
                 {"part of speech 0", "class 1"}},
        SRefusal{"UnknownRow",
                 std::string(kBase) + "pos Noun\nclass 1 reg 1=nosuch\n",
                 kMorphBuildUnknownRow,
                 {"class 1 'reg' of Noun, group 1", "row 'nosuch'"}},
        SRefusal{
            "UnknownFallback",
            std::string(kBase) + "row a $ . s . . . . fallback gone\npos Noun\nclass 1 reg 1=a\n",
            kMorphBuildUnknownRow,
            {"class 1 'reg' of Noun, row 'a'", "'gone'"}},
        SRefusal{"DuplicateRow",
                 std::string(kBase) + "row a $ . s . . . .\nrow a $ . s . . . .\n",
                 kMorphBuildDuplicate,
                 {"row 'a'"}},
        SRefusal{"DuplicateClass",
                 std::string(kBase) + "pos Noun\nclass 1 a\nclass 1 b\n",
                 kMorphBuildDuplicate,
                 {"class 1 'b' of Noun"}},
        SRefusal{"MoreThan255StemLists",
                 std::string(kBase) + RowsWithStems(256) + ClassesNamingRows(1),
                 kMorphBuildTooMany,
                 {"row 'r255'", "255"}},
        SRefusal{"RuleTextOver11",
                 std::string(kBase) + "rule Noun -abcdefghijk 3 1\n",
                 kMorphBuildTextTooLong,
                 {"ending rule '-abcdefghijk' of Noun"}},
        SRefusal{"RuleSuffixOver13",
                 std::string(kBase) + "rule Noun -ab 14 1\n",
                 kMorphBuildBadValue,
                 {"ending rule '-ab'"}},
        SRefusal{"ModTextOver21",
                 std::string(kBase) + "mod Noun 4 abcdefghijklmnopqrstuv .\n",
                 kMorphBuildTextTooLong,
                 {"record 4 of Noun", "pattern text"}},
        SRefusal{"ModConditionOver29",
                 std::string(kBase) + "mod Noun 4 x abcdefghijklmnopqrstuvwxyz1234\n",
                 kMorphBuildTextTooLong,
                 {"record 4 of Noun", "condition"}},
        SRefusal{"NoLanguage", "pos Unk.\nclass 1 none\n", kMorphBuildNoLanguage, {"language"}}),
    [](const ::testing::TestParamInfo<SRefusal>& info) { return std::string(info.param.name); });

// Lines the parser refuses, with their line numbers.
struct SBadSource {
  const char* name;
  std::string source;
  int32_t status;
  // Counted from 1 over all lines of the source, blank lines and comments included.
  uint32_t line;
};

void PrintTo(const SBadSource& bad, std::ostream* out) {
  *out << bad.name;
}

class MorphologySourceRefusal : public ::testing::TestWithParam<SBadSource> {};

TEST_P(MorphologySourceRefusal, NamesTheLine) {
  const SBuiltTables built = BuildTables(GetParam().source);
  EXPECT_EQ(built.status, GetParam().status) << built.message;
  EXPECT_EQ(built.badLine, GetParam().line);
  EXPECT_FALSE(built.message.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MorphologySourceRefusal,
    ::testing::Values(
        SBadSource{"UnknownKeyword", std::string(kBase) + "\n# fine\nrows a $ . . . . . .\n",
                   kMorphBuildBadLine, 6},
        SBadSource{"ClassBeforePos", "language English\nclass 1 none\n", kMorphBuildBadLine, 2},
        SBadSource{"RowTooShort", std::string(kBase) + "row a $ . s\n", kMorphBuildBadLine, 4},
        SBadSource{"TrailingComment", std::string(kBase) + "row a $ . s . . . . # note\n",
                   kMorphBuildBadLine, 4},
        SBadSource{"UnknownLanguage", "language Klingon\n", kMorphBuildBadLine, 1},
        SBadSource{"GroupOutOfRange", std::string(kBase) + "pos Noun\nclass 1 a 25=x\n",
                   kMorphBuildBadLine, 5},
        SBadSource{"NotWin1252", std::string(kBase) + "row a $ . \xE2\x86\x92 . . . .\n",
                   kMorphBuildNotWin1252, 4},
        SBadSource{"TwoPartFlagByHand", std::string(kBase) + "row a $ . s . . . . flags 20\n",
                   kMorphBuildBadLine, 4},
        SBadSource{"UnknownFlagName", std::string(kBase) + "row a $ . s . . . . flags caps\n",
                   kMorphBuildBadLine, 4}),
    [](const ::testing::TestParamInfo<SBadSource>& info) { return std::string(info.param.name); });

// "\_" stands for a space, as plain spaces part the fields; "\." for a real full stop, as a bare
// "." means an empty text; and a doubled backslash for a single one. The source is UTF-8 and the
// texts are kept in Windows-1252, so the é arrives as two bytes and is stored as the one byte E9.
TEST(MorphologySource, ReadsEscapesAndWindows1252Texts) {
  CMorphologyTableBuilder builder;
  uint32_t badLine = 0;
  ASSERT_EQ(ParseMorphologySource(
                std::string(kBase) +
                    "row a\\_b $ \\. é \\\\ . . .\npos Noun\nclass 1 two\\_words 1=a\\_b\n",
                builder, badLine),
            kMorphBuildOk)
      << Utf8(builder.GetMessage());
  ASSERT_EQ(builder.GetRows().size(), 1u);
  const SParadigmRow& row = builder.GetRows()[0];
  EXPECT_EQ(Text(row.name), "a b");
  EXPECT_EQ(Text(row.endings[0]), ".");
  EXPECT_EQ(Text(row.endings[1]), "\xE9");
  EXPECT_EQ(Text(row.endings[2]), "\\");
  EXPECT_TRUE(row.endings[3].IsEmpty());
  // Index 0 is the Unk. class that kBase brings along.
  EXPECT_EQ(Text(builder.GetClasses()[1].name), "two words");
}

// The class feature vectors come from the rows: bit f-1 of byte g for each
// form f of group g that generation can give.
TEST_F(CMorphologyTest, ComputesClassVectorsFromTheRows) {
  // A "." is a form without an ending and counts as one, while "!" takes the form away. "#1F3"
  // points to form 3 of group 1. The classes fill group 1 alone, which is why byte 2 has to stay
  // 0.
  Install(std::string(kBase) +
              "row all   $ . s 's s' . .\n"
              "row bang  $ . ! s . . .\n"
              "row short $ . s,t s . . .\n"
              "row ref   $ . #1F3 ! #1F3 . .\n"
              "pos Noun\nclass 1 all 1=all\nclass 2 bang 1=bang\nclass 3 short 1=short\n"
              "class 4 ref 1=ref\nclass 5 none 1=none\n"
              "pos Verb\nclass 1 all 1=all\n",
          kLanguageEnglish);
  CInflectorRef engine = MakeEngine(kLanguageEnglish);
  ASSERT_EQ(engine.GetStatus(), 0);
  struct SCase {
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint8_t byte1;
  };
  // 0x0D is binary 1101: forms 1, 3 and 4 without form 2. Row "all" is used twice to show that the
  // part of speech sets how many of the six columns count: the same row gives four bits for a noun
  // and five for a verb.
  const SCase cases[] = {
      {kPosNoun, 1, 0x0F},  // four noun forms
      {kPosNoun, 2, 0x0D},  // "!" has no form 2
      {kPosNoun, 3, 0x0D},  // two endings, one stem token
      {kPosNoun, 4, 0x01},  // forms 2 and 4 refer to the missing form 3
      {kPosNoun, 5, 0x00},  // a group without forms
      {kPosVerb, 1, 0x1F},  // five verb forms
  };
  for (const SCase& c : cases) {
    // The vector read next belongs to the class selected here, so the two calls must stay in this
    // order.
    ASSERT_TRUE(engine.Get()->SelectClass(c.partOfSpeech, c.inflectionClass));
    const CFeatureVector& vector = engine.Get()->GetCurrentFeatureVector();
    EXPECT_EQ(vector.GetByte(1), c.byte1) << int(c.partOfSpeech) << "/" << int(c.inflectionClass);
    EXPECT_EQ(vector.GetByte(2), 0);
  }
}

// German rows: flag 16 (or its name) reaches every ending of the row, the
// two-part flag is added for endings with a ',', and the 'G' and '"'
// tokens are stored as written.
TEST_F(CMorphologyTest, GermanRowFlagsReachTheirEndingRecords) {
  // No class names these rows, and their endings still get records, in the order of the rows. The
  // "." columns get none, so three rows with one written ending each leave three records.
  Install(std::string("language German\n") +
              "row a  en$    Gt  .   .  .  .  .  flags capitals\n"
              "row b  %,$    \",e .   .  .  .  .  flags 16\n"
              "row c  en$    Gt  .   .  .  .  .\n"
              "pos Unk.\nclass 1 none\n",
          kLanguageGerman);
  CInflectorRef engine = MakeEngine(kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  const CEndingRecordArray& records = engine.Get()->GetEndingRecords();
  std::vector<std::string> seen;
  for (const CEndingRecord& record : records) {
    seen.push_back(Text(record.text) + "/" + std::to_string(record.flags));
  }
  // Equal texts with other flags stay apart.
  EXPECT_EQ(seen, (std::vector<std::string>{"Gt/16", "\",e/20", "Gt/0"}));
}

}  // namespace table_builder_test
