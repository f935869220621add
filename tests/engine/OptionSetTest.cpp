/*
 * Checks the reading of option files into a counted set and the answers given by the references to
 * it. A parameterized test writes whole and damaged file texts and compares the load status and
 * the number of options read. The tests on OptionSetTest then ask for names, values, defaults and
 * flags by index and by name, with indexes and names that do not exist among them. The last ones
 * cover the search for the file, the status of a refused file and the lifetime of a shared set.
 */
#include "engine/options/OptionSet.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/files/FileRoles.h"
#include "support/FileLayerTest.h"
#include "support/OptionFileText.h"
#include "support/RefStringText.h"

namespace option_set_test {

using namespace option_text;

constexpr int32_t kEnglish = 1000;
constexpr int32_t kSpanish = 1001;
constexpr int32_t kGerman = 1002;
constexpr int32_t kFrench = 1003;

struct SFileCase {
  const char* name;
  std::string text;
  int32_t status;
  int32_t optionCount;
};

// GoogleTest finds this function by the argument's namespace and prints the case's name with a
// failure in place of the raw bytes of the struct.
void PrintTo(const SFileCase& c, std::ostream* out) { *out << c.name; }

// The fixture already has a base class for the file layer, so the parameter comes in through
// WithParamInterface and not through TestWithParam.
class OptionFileParseTest : public CFileLayerTest, public ::testing::WithParamInterface<SFileCase> {};

TEST_P(OptionFileParseTest, ReadsOrRefusesTheFile) {
  const SFileCase& c = GetParam();
  ASSERT_TRUE(scratch_.WriteFile("ES.bop", c.text));
  const COptionSetRef options(CRefString("ES.bop"));
  EXPECT_EQ(options.GetStatus(), c.status);
  EXPECT_EQ(options.GetOptionCount(), c.optionCount);
}

// The default is 1 and not 0, so a default that was lost in reading would show.
const std::string kAudience = SimpleOption("Audience", {"General", "Expert"}, "1");

// An option whose name block and whose one value's name block hold that many
// entries.
std::string Option499Or500(int nameEntries, int valueEntries) {
  // The one value makes default index 0 valid, so the sizes of the two blocks alone decide whether
  // the file is accepted.
  return Line("optionDescription:") + Line("optionName:") + BlockOf(nameEntries) +
         Line("optionValues:") + Line("group") + BlockOf(valueEntries) + Line("end") +
         Line("defaultIndex:") + Line("0");
}

// The cases sit on both sides of the limits: 499 entries in a name block are read and 500 refused,
// and a default of 2 is refused for two values. An option that fails is not counted, so a refused
// file whose first option is bad shows 0. The function at the end names the tests; GoogleTest
// needs these names unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionFileParseTest,
    ::testing::Values(
        SFileCase{"NoOptions", File(""), 0, 0},
        SFileCase{"TwoOptions", File(kAudience + SimpleOption("Address", {"Du", "Sie"}, "0")), 0,
                  2},
        SFileCase{"OptionWithoutValuesHasNoDefault",
                  File(SimpleOption("Empty", {}, "0")), kOptionFileBadFormat, 0},
        SFileCase{"OptionNameOf499Entries", File(Option499Or500(499, 1)), 0, 1},
        SFileCase{"OptionNameOf500Entries", File(Option499Or500(500, 1)), kOptionFileBadFormat,
                  0},
        SFileCase{"ValueNameOf499Entries", File(Option499Or500(1, 499)), 0, 1},
        SFileCase{"ValueNameOf500Entries", File(Option499Or500(1, 500)), kOptionFileBadFormat,
                  0},
        SFileCase{"SpacesAroundKeywords",
                  Line("  OptionFile ") + Line(" 7") + Line("8 ") + Line("  end  "), 0, 0},
        // Lines end in CR LF or in a line feed alone, as a file written on
        // any system has them.
        SFileCase{"LineFeedsAloneEndLinesToo", "OptionFile\n7\n8\nend\n", 0, 0},
        SFileCase{"TabIndentedKeyword", Line("OptionFile") + Line("7") + Line("8") + Line("\tend"),
                  kOptionFileBadFormat, 0},
        // The options read before the failure stay with the refused set.
        SFileCase{"MissingEnd", Line("OptionFile") + Line("7") + Line("8") + kAudience,
                  kOptionFileBadFormat, 1},
        SFileCase{"WrongFirstLine", Line("Optionfile") + Line("7") + Line("8") + Line("end"),
                  kOptionFileBadFormat, 0},
        SFileCase{"BlockWithoutBrace",
                  File(Line("optionDescription:") + Line("optionName:") + Line("Audience")),
                  kOptionFileBadFormat, 0},
        SFileCase{"FileEndsAfterBrace",
                  Line("OptionFile") + Line("7") + Line("8") + Line("optionDescription:") +
                      Line("optionName:") + "{",
                  kOptionFileBadFormat, 0},
        SFileCase{"FileEndsAfterLanguageCode",
                  Line("OptionFile") + Line("7") + Line("8") + Line("optionDescription:") +
                      Line("optionName:") + Line("{") + Line("Audience") + "1000",
                  kOptionFileBadFormat, 0},
        SFileCase{"KeywordOutOfPlace",
                  File(Line("optionDescription:") + Line("optionName:") + BlockOf(1) +
                       Line("optionValue:")),
                  kOptionFileBadFormat, 0},
        SFileCase{"DefaultEqualToValueCount",
                  File(SimpleOption("Audience", {"General", "Expert"}, "2")),
                  kOptionFileBadFormat, 0},
        SFileCase{"NegativeDefault", File(SimpleOption("Audience", {"General"}, "-1")),
                  kOptionFileBadFormat, 0},
        SFileCase{"DefaultLineWithoutNumberIsIndexZero",
                  File(SimpleOption("Audience", {"General"}, "none")), 0, 1}),
    [](const ::testing::TestParamInfo<SFileCase>& info) { return info.param.name; });

class OptionSetTest : public CFileLayerTest {
 protected:
  COptionSetRef Load(const std::string& text) {
    // The checks here are EXPECT and not ASSERT, because ASSERT returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_TRUE(scratch_.WriteFile("ES.bop", text));
    COptionSetRef options(CRefString("ES.bop"));
    EXPECT_EQ(options.GetStatus(), 0);
    return options;
  }
};

TEST_F(OptionSetTest, DefaultLineGivesIndexAndFlag) {
  // The flag is 0 only where a zero follows the comma, with or without a space before it. It is
  // not the number itself: "2" without a second number, "2,5" and "0,-3" all give 1.
  const struct {
    const char* line;
    int32_t index;
    uint8_t flag;
  } cases[] = {{"2,0", 2, 0}, {"2", 2, 1}, {"2,5", 2, 1}, {"1, 0", 1, 0}, {"0,-3", 0, 1}};
  for (const auto& c : cases) {
    const COptionSetRef options = Load(File(SimpleOption("A", {"x", "y", "z"}, c.line)));
    EXPECT_EQ(options.GetDefaultValues().GetAt(0), static_cast<uint32_t>(c.index)) << c.line;
    EXPECT_EQ(options.GetOptionFlag(0), c.flag) << c.line;
  }
}

TEST_F(OptionSetTest, HeaderNumbersAndDefaultsAreKept) {
  const COptionSetRef options =
      Load(File(kAudience + SimpleOption("Address", {"Du", "Sie", "Ihr"}, "2")));
  ASSERT_NE(options.Get(), nullptr);
  EXPECT_EQ(options.Get()->GetFirstHeaderNumber(), 7u);
  EXPECT_EQ(options.Get()->GetSecondHeaderNumber(), 8u);
  ASSERT_EQ(options.GetDefaultValues().GetCount(), 2u);
  EXPECT_EQ(options.GetDefaultValues().GetAt(0), 1u);
  EXPECT_EQ(options.GetDefaultValues().GetAt(1), 2u);
}

TEST_F(OptionSetTest, NamesComeInTheLanguageAskedElseInEnglishElseEmpty) {
  const COptionSetRef options = Load(File(
      Option({{"Publikum", kGerman}}, {{{"Allgemein", kGerman}, {"General", kEnglish}}}, "0")));
  // The option has a German name alone, so English and French give an empty text. The value has an
  // English name too, which serves French and the unknown code 999.
  const struct {
    int32_t language;
    const char* option;
    const char* value;
  } cases[] = {{kGerman, "Publikum", "Allgemein"},
               {kEnglish, "", "General"},
               {kFrench, "", "General"},
               {999, "", "General"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Text(options.GetOptionName(0, c.language)), c.option) << c.language;
    EXPECT_EQ(Text(options.GetValueName(0, 0, c.language)), c.value) << c.language;
  }
}

TEST_F(OptionSetTest, FirstEntryOfALanguageWins) {
  const COptionSetRef options =
      Load(File(Option({{"first", kSpanish}, {"second", kSpanish}}, {{{"v", kEnglish}}}, "0")));
  EXPECT_EQ(Text(options.GetOptionName(0, kSpanish)), "first");
}

TEST_F(OptionSetTest, FindsOptionsAndValuesByExactName) {
  const COptionSetRef options = Load(File(
      kAudience + Option({{"Address", kEnglish}, {"Tratamiento", kSpanish}},
                         {{{"Polite", kEnglish}, {"Usted", kSpanish}}, {{"Familiar", kEnglish}}},
                         "0")));
  EXPECT_EQ(options.FindOption("Audience", kEnglish), 0);
  EXPECT_EQ(options.FindOption("Tratamiento", kSpanish), 1);
  EXPECT_EQ(options.FindOption("audience", kEnglish), -1);
  // An option is searched by its name in the language asked: the Spanish name does not match when
  // English is asked, though the option has it.
  EXPECT_EQ(options.FindOption("Tratamiento", kEnglish), -1);
  EXPECT_EQ(options.FindValue("Address", "Familiar", kEnglish), 1);
  // A value without a Spanish name is found by its English one.
  EXPECT_EQ(options.FindValue("Tratamiento", "Familiar", kSpanish), 1);
  EXPECT_EQ(options.FindValue("Address", "Rude", kEnglish), -1);
  EXPECT_EQ(options.FindValue("Nothing", "Polite", kEnglish), -1);
  EXPECT_EQ(options.GetValueCountByName("Address", kEnglish), 2);
  // An unknown option has no values, so the count is 0 and not the -1 of the searches.
  EXPECT_EQ(options.GetValueCountByName("Nothing", kEnglish), 0);
}

TEST_F(OptionSetTest, IndexesOutOfRangeReadTheEmptyOption) {
  const COptionSetRef options = Load(File(kAudience));
  // With one option in the file, 1 is the first index past the end. The empty option read there
  // has flag 1, whereas a reference without a set answers 0, so the two cases can be told apart by
  // the flag.
  for (const int32_t option : {-1, 1, 1000}) {
    EXPECT_EQ(Text(options.GetOptionName(option, kEnglish)), "") << option;
    EXPECT_EQ(options.GetValueCount(option), 0) << option;
    EXPECT_EQ(options.GetOptionFlag(option), 1) << option;
  }
  EXPECT_EQ(Text(options.GetValueName(0, 2, kEnglish)), "");
  EXPECT_EQ(Text(options.GetValueName(0, -1, kEnglish)), "");
}

TEST_F(OptionSetTest, ReferenceWithoutSetGivesNeutralAnswers) {
  const COptionSetRef none;
  EXPECT_EQ(none.GetOptionCount(), 0);
  EXPECT_EQ(Text(none.GetOptionName(0, kEnglish)), "");
  EXPECT_EQ(none.GetValueCount(0), 0);
  EXPECT_EQ(Text(none.GetValueName(0, 0, kEnglish)), "");
  EXPECT_EQ(none.GetOptionFlag(0), 0);
  EXPECT_EQ(none.GetDefaultValues().GetCount(), 0u);
  EXPECT_EQ(none.FindOption("Audience", kEnglish), -1);
  EXPECT_EQ(none.FindValue("Audience", "General", kEnglish), -1);
}

TEST_F(OptionSetTest, MissingFileIsStatus3000AndTheSharedDirectoryIsTried) {
  const COptionSetRef missing(CRefString("FG.bop"));
  // A file that is not found gives this status; kOptionFileBadFormat is for a file that was found
  // and refused.
  EXPECT_EQ(missing.GetStatus(), kStatusOutOfMemory);

  ASSERT_TRUE(scratch_.MakeDirectory("shared"));
  // The file is written into the shared directory alone, so a status of 0 below shows that it was
  // read from there.
  ASSERT_TRUE(scratch_.WriteFile("shared/FG.bop", File(kAudience)));
  SetSharedDirectory(Name("shared"));
  const COptionSetRef shared(CRefString("FG.bop"));
  EXPECT_EQ(shared.GetStatus(), 0);
  EXPECT_EQ(shared.GetOptionCount(), 1);
}

TEST_F(OptionSetTest, RefusedFileKeepsItsSetAndPassesTheStatusOn) {
  ASSERT_TRUE(scratch_.WriteFile("ES.bop", Line("OptionFile")));
  const COptionSetRef options(CRefString("ES.bop"));
  EXPECT_EQ(options.GetStatus(), kOptionFileBadFormat);
  ASSERT_NE(options.Get(), nullptr);
  // The failure is kept in the reference while the set itself still says 0, so a caller must ask
  // the reference whether the load went well.
  EXPECT_EQ(options.Get()->GetStatus(), 0);
}

TEST_F(OptionSetTest, CopiesShareOneSet) {
  COptionSetRef options = Load(File(kAudience));
  {
    // The inner block ends the copy's life, and the count must fall from 2 back to 1.
    const COptionSetRef copy(options);
    EXPECT_EQ(copy.Get(), options.Get());
    EXPECT_EQ(options.GetRefCount(), 2);
  }
  EXPECT_EQ(options.GetRefCount(), 1);
  COptionSetRef assigned;
  assigned = options;
  // Clearing gives up this one reference. The set lives on through the assigned one, with its
  // option still readable.
  options.Clear();
  EXPECT_EQ(options.Get(), nullptr);
  EXPECT_EQ(assigned.GetRefCount(), 1);
  EXPECT_EQ(assigned.GetOptionCount(), 1);
}

}  // namespace option_set_test
