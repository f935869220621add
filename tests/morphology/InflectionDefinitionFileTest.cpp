/*
 * Checks how inflection definition files are read: small files are written to a scratch directory
 * and read back, and the resulting names, attribute slots and status are compared with expected
 * ones. The fixture first builds and loads a text table, since POFS lines name parts of speech by
 * the texts it holds. Read then writes the lines and leaves the new reader in file_, while the
 * static helpers collect names from it by index. A later Read in the same test destroys the
 * earlier reader, so its results must be checked first.
 */
#include "morphology/InflectionDefinitionFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings/BlockDyn.h"
#include "base/core/Status.h"
#include "base/files/TextTableFile.h"
#include "base/files/TextTableWriter.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/RuleSymbolTable.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace {

// Interface ids choose which bracketed tag is kept: 7 is GERM, 12 is FREN and 9 is ENGL. They are
// separate from the language of the file itself, which Read fixes as kLanguageGerman.
constexpr int32_t kGermanUi = 7;
constexpr int32_t kFrenchUi = 12;
constexpr int32_t kEnglishUi = 9;

// A scratch program directory with a text table whose column 9 names the
// parts of speech the files use, and the .idf file of each test.
class CIdfTest : public CFileLayerTest {
 protected:
  void SetUp() override {
    CFileLayerTest::SetUp();
    CTextTableWriter writer;
    const std::pair<uint32_t, const char*> names[] = {
        {167, "Unknown"}, {170, "Noun"}, {176, "Verb"}, {209, "Note"}};
    // A fatal failure leaves SetUp at once, and gtest then skips the test body, so no test runs on
    // a half-built table.
    for (const auto& [row, text] : names) ASSERT_EQ(writer.Add(9, row, text), kTextTableOk);
    CBlockDyn bytes;
    ASSERT_EQ(writer.Build(bytes), kTextTableOk);
    // The length is passed explicitly so that zero bytes inside the table survive; a string made
    // from the pointer alone would end at the first one.
    const std::string table(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetLength());
    ASSERT_TRUE(scratch_.WriteFile("VXWIN.MNU", table));
    ASSERT_TRUE(TheTextTable().Load("VXWIN.MNU"));
  }
  void TearDown() override {
    // The table is reached through a global accessor, not owned by the fixture, so it is closed
    // here, before the base class tears down what it set up first.
    TheTextTable().Close();
    CFileLayerTest::TearDown();
  }

  // Writes the file (lines joined with CR LF) and reads it.
  CInflectionDefinitionFile& Read(const std::vector<std::string>& lines, int32_t interface) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    // EXPECT rather than ASSERT: gtest's fatal assertions return without a value, which a function
    // returning a reference cannot do.
    EXPECT_TRUE(scratch_.WriteFile("German.idf", text));
    // The assignment destroys the previous reader, so a reference returned by an earlier Read
    // dangles from here on.
    file_ = std::make_unique<CInflectionDefinitionFile>(kLanguageGerman, interface,
                                                        CRefString("German.idf"));
    return *file_;
  }

  static std::vector<std::string> Inflections(const CInflectionDefinitionFile& file,
                                              uint8_t partOfSpeech) {
    std::vector<std::string> names;
    // A part of speech without inflections counts 0, which gives an empty list rather than a
    // failure.
    for (int32_t i = 0; i < file.CountInflections(partOfSpeech); ++i) {
      names.push_back(Text(file.GetInflectionName(partOfSpeech, i)));
    }
    return names;
  }
  static std::vector<std::string> Forms(const CInflectionDefinitionFile& file,
                                        uint8_t partOfSpeech, int32_t inflection) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < file.CountForms(partOfSpeech, inflection); ++i) {
      names.push_back(Text(file.GetFormName(partOfSpeech, inflection, i)));
    }
    return names;
  }

  std::unique_ptr<CInflectionDefinitionFile> file_;
};

const std::vector<std::string> kTaggedInflections = {
    "POFS Verb",
    "INFLECTION [GERM] Zeitform",
    "INFLECTION [FREN] Temps",
    "INFLECTION Tense",
    "END",
};

TEST_F(CIdfTest, KeepsTheLinesOfItsInterfaceLanguageAndThoseOfAll) {
  const struct {
    int32_t interface;
    std::vector<std::string> inflections;
  } cases[] = {
      {kGermanUi, {"Zeitform", "Tense"}},
      {kFrenchUi, {"Temps", "Tense"}},
      {kEnglishUi, {"Tense"}},
      {1234, {"Tense"}},  // any other id reads as English
  };
  // Untagged lines are kept for each interface and keep their place in the file: for German,
  // Zeitform is inflection 0 and Tense is 1, while English finds no tag of its own and has Tense
  // as 0.
  for (const auto& c : cases) {
    const CInflectionDefinitionFile& file = Read(kTaggedInflections, c.interface);
    EXPECT_EQ(file.GetStatus(), 0) << c.interface;
    EXPECT_EQ(Inflections(file, kPosVerb), c.inflections) << c.interface;
  }
}

TEST_F(CIdfTest, TagsOfTheInterfaceLanguages) {
  const std::pair<int32_t, const char*> cases[] = {
      {9, "ENGL"}, {12, "FREN"}, {7, "GERM"}, {16, "ITAL"}, {22, "PORT"}, {10, "SPAN"}, {0, "ENGL"},
  };
  // The last pair, id 0, shows the fallback: an id without a tag of its own answers ENGL.
  for (const auto& [id, tag] : cases) {
    EXPECT_EQ(Text(CInflectionDefinitionFile::TagOf(id)), tag) << id;
  }
}

TEST_F(CIdfTest, ReadsInflectionsFormsAndTheirAttributeValues) {
  // With the German interface the [ENGL] lines vanish without closing what is open. "FORM [ENGL]
  // I" is dropped, so the two ATTR lines after it still belong to "ich". Extra blanks around
  // keywords, arguments and the comma are ignored, and "Form" matches as well as "FORM".
  const CInflectionDefinitionFile& file = Read(
      {
          "// The German verbs and nouns",
          "LANGUAGE German",
          "  POFS Verb  ",
          "INFLECTION [GERM] Präsens",
          "INFLECTION [ENGL] Present",
          "FORM [GERM] ich",
          "FORM [ENGL] I",
          "ATTR Person, FirstPerson",
          "ATTR  Number ,NUM_Singular",
          "Form du",
          "ATTR Person, SecondPerson",
          "INFLECTION Infinitiv",
          "FORMS",
          "POFS Noun",
          "INFLECTION Kasus",
          "FORM Nominativ",
          "ATTR Case, CASE_Nominative",
          "ATTR Word, Haus",
          "END",
          "POFS Verb",
          "INFLECTION after the end",
      },
      kGermanUi);
  ASSERT_EQ(file.GetStatus(), 0);
  // Two names, not three: the second POFS Verb block stands after END and is not read.
  EXPECT_EQ(Inflections(file, kPosVerb), (std::vector<std::string>{"Präsens", "Infinitiv"}));
  EXPECT_EQ(Forms(file, kPosVerb, 0), (std::vector<std::string>{"ich", "du"}));
  // "FORMS" is the keyword FORM with the argument "S".
  EXPECT_EQ(Forms(file, kPosVerb, 1), std::vector<std::string>{"S"});
  EXPECT_EQ(Inflections(file, kPosNoun), std::vector<std::string>{"Kasus"});
  // An index equal to the count is one past the last and answers an empty text.
  EXPECT_EQ(Text(file.GetFormName(kPosVerb, 0, 2)), "");
  EXPECT_EQ(Text(file.GetInflectionName(kPosVerb, 2)), "");
  EXPECT_EQ(file.CountInflections(kPosAdjective), 0);

  CSlotTable slots;
  file.FillFormAttributes(slots, kPosVerb, 0, 0);
  EXPECT_EQ(slots.GetSlot(13).GetNumber(), 1047);  // Person = FirstPerson
  EXPECT_EQ(slots.GetSlot(3).GetNumber(), 1015);   // Number = NUM_Singular
  EXPECT_EQ(slots.GetSlot(23).GetType(), CTaggedValue::kTypeEmpty);
  // The same slot table is filled again on purpose. Person was set by the verb form and must be
  // empty now, so filling replaces the old contents instead of adding to them.
  file.FillFormAttributes(slots, kPosNoun, 0, 0);
  EXPECT_EQ(slots.GetSlot(23).GetType(), CTaggedValue::kTypeInteger);
  EXPECT_EQ(slots.GetSlot(23).GetNumber(), 1034);  // Case = CASE_Nominative
  EXPECT_EQ(slots.GetSlot(13).GetType(), CTaggedValue::kTypeEmpty);
  // A value name the keyword table does not hold is taken as its text.
  EXPECT_EQ(slots.GetSlot(0).GetType(), CTaggedValue::kTypeText);
  EXPECT_EQ(Text(slots.GetSlot(0).GetText()), "Haus");
  // A form without attribute lines empties every slot.
  file.FillFormAttributes(slots, kPosVerb, 1, 0);
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    EXPECT_EQ(slots.GetSlot(slot).GetType(), CTaggedValue::kTypeEmpty) << slot;
  }
}

TEST_F(CIdfTest, AFileWithoutEndKeepsItsLastFormAndInflection) {
  const CInflectionDefinitionFile& file = Read(
      {
          "POFS Verb",
          "INFLECTION Present",
          "FORM I",
          "FORM you",
          "ATTR Person, SecondPerson",
      },
      kGermanUi);
  EXPECT_EQ(file.GetStatus(), 0);
  EXPECT_EQ(Inflections(file, kPosVerb), std::vector<std::string>{"Present"});
  EXPECT_EQ(Forms(file, kPosVerb, 0), (std::vector<std::string>{"I", "you"}));
  CSlotTable slots;
  // "you" is still open when the lines run out, so its attribute must be stored along with its
  // name: 1048 is SecondPerson, where FirstPerson gave 1047 above.
  file.FillFormAttributes(slots, kPosVerb, 0, 1);
  EXPECT_EQ(slots.GetSlot(13).GetNumber(), 1048);
}

TEST_F(CIdfTest, EveryPartOfSpeechCodeIsAccepted) {
  // Note is code 21, the last the table has.
  const CInflectionDefinitionFile& file =
      Read({"POFS Note", "INFLECTION Forms", "POFS Unknown", "INFLECTION None", "END"},
           kGermanUi);
  // "Unknown" is a proper name in the text table and so is accepted, unlike a word the table
  // lacks, such as "Nonsense" in the malformed cases.
  EXPECT_EQ(file.GetStatus(), 0);
  EXPECT_EQ(Inflections(file, kPosNote), std::vector<std::string>{"Forms"});
  EXPECT_EQ(Inflections(file, kPosUnknown), std::vector<std::string>{"None"});
}

struct SMalformedCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> keptForms;  // of verb inflection 0
};

TEST_F(CIdfTest, AMalformedLineStopsReadingAndKeepsWhatWasRead) {
  // Makes TestSlot70 a known attribute name, so that its case fails on the slot number 70 and not
  // on the name. It must be inserted before the file is read.
  RuleSymbols().Insert("TestSlot70", kTokAttributeName, CParseValue(70));
  // In NoComma the line after the bad one is valid, yet "you" is missing from the kept forms:
  // reading stops for good instead of skipping the line. The form still open at that moment is
  // kept, as it is at the end of a file.
  const SMalformedCase cases[] = {
      {"NoComma",
       {"POFS Verb", "INFLECTION Present", "FORM I", "ATTR Case CASE_Nominative", "FORM you"},
       {"I"}},
      {"NotAnAttribute",
       {"POFS Verb", "INFLECTION Present", "FORM I", "ATTR Masculine, True"},
       {"I"}},
      {"SlotOutOfRange",
       {"POFS Verb", "INFLECTION Present", "FORM I", "ATTR TestSlot70, True"},
       {"I"}},
      {"UnknownPartOfSpeech",
       {"POFS Verb", "INFLECTION Present", "FORM I", "POFS Nonsense"},
       {"I"}},
      {"FormOutsideAnInflection", {"POFS Verb", "FORM I"}, {}},
      {"InflectionBeforeAPartOfSpeech", {"INFLECTION Present"}, {}},
      // Once its tag is gone the line starts with a blank: no keyword.
      {"TagInFront", {"POFS Verb", "[GERM] INFLECTION Zeitform"}, {}},
      {"UnknownKeyword", {"POFS Verb", "INFLECTION Present", "FORM I", "WHATEVER"}, {"I"}},
  };
  for (const SMalformedCase& c : cases) {
    const CInflectionDefinitionFile& file = Read(c.lines, kGermanUi);
    EXPECT_EQ(file.GetStatus(), kIdfStatusMalformed) << c.name;
    // Some cases fail before any inflection exists, so asking for the forms of inflection 0 must
    // then give an empty list.
    EXPECT_EQ(Forms(file, kPosVerb, 0), c.keptForms) << c.name;
  }
}

TEST_F(CIdfTest, AMissingFileIsMalformed) {
  // Built directly because Read would create the file first. A missing file shares the status of a
  // malformed one, and its queries still answer, with counts of 0.
  const CInflectionDefinitionFile file(kLanguageGerman, kGermanUi, CRefString("Nowhere.idf"));
  EXPECT_EQ(file.GetStatus(), kIdfStatusMalformed);
  EXPECT_EQ(file.CountInflections(kPosVerb), 0);
}

}  // namespace
