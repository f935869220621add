// The demo installation's language-definition files (<Language>.idf), read
// as the engine reads them: for every language the build installs, in each
// of the six interface languages, against the language's own tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "InstallationOracle.h"
#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/SlotTable.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "morphology/InflectionDefinitionFile.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "platform/File.h"
#include "support/RefStringText.h"

namespace {

// One language of the installation: "<folder>:<File>" of the build's list.
struct SDemoLanguage {
  std::string folder;
  // The file name without its extension. The tests append ".idf" to open it and match the bare
  // name against the language table's short names.
  std::string file;
};

// gtest prints a failing case's parameter through this operator, so the report shows the file name
// instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const SDemoLanguage& data) { return out << data.file; }

// Splits the build's list at commas and each entry at its first colon: "a:B,c:D" gives {a, B} and
// {c, D}. It needs no file layer, so it can also supply the test parameters before any SetUp has
// run.
std::vector<SDemoLanguage> DemoLanguages() {
  std::vector<SDemoLanguage> languages;
  std::stringstream list(WB_DEMO_LANGUAGES);
  std::string pair;
  while (std::getline(list, pair, ',')) {
    const size_t colon = pair.find(':');
    // An entry without a colon is dropped. Without this check npos + 1 would wrap to 0, and the
    // whole entry would become both folder and file.
    if (colon != std::string::npos) {
      languages.push_back({pair.substr(0, colon), pair.substr(colon + 1)});
    }
  }
  return languages;
}

// The language whose short name the file bears (the engine names the file
// after it); 999 when none does.
int32_t LanguageOfFile(const std::string& file) {
  for (uint32_t i = 0; i < GetLanguageRowCount(); ++i) {
    const CLanguageInfo& row = GetLanguageRow(i);
    // The match is exact, including case, and the first matching row wins.
    if (Text(row.GetShortName()) == file) return row.GetLanguage();
  }
  return kLanguageNone;
}

constexpr int32_t kInterfaceLanguages[] = {kLangIdEnglish, kLangIdGerman,     kLangIdFrench,
                                           kLangIdItalian, kLangIdPortuguese, kLangIdSpanish};

// Each test runs once per installed language and sets up the directories and the text table anew,
// so no test depends on what another left open.
class CDefinitionFilesTest : public ::testing::TestWithParam<SDemoLanguage> {
 protected:
  void SetUp() override {
    // The text table and the definition files are named without a path, so the directories have to
    // be set first. A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
    // The POFS lines name parts of speech by the text table's names.
    ASSERT_TRUE(TheTextTable().Load("VXWIN.MNU"));
    language_ = LanguageOfFile(GetParam().file);
    ASSERT_NE(language_, kLanguageNone) << "no language has the short name " << GetParam().file;
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the table is closed before the file layer it was loaded through is
    // released.
    TheTextTable().Close();
    ReleaseFileLayer();
  }

  // Reads the file afresh on each call. The result's status is not checked here, so each caller
  // asserts that GetStatus() is 0 before using the counts and names.
  std::unique_ptr<CInflectionDefinitionFile> Read(int32_t interfaceLanguage) const {
    return std::make_unique<CInflectionDefinitionFile>(
        language_, interfaceLanguage, CRefString((GetParam().file + ".idf").c_str()));
  }

  int32_t language_ = kLanguageNone;
};

// The English reading is the reference. Every interface language must give the same number of
// inflections and forms, and no name may be empty. English is also in the list, which is how its
// own names get checked.
TEST_P(CDefinitionFilesTest, ReadsWholeInEveryInterfaceLanguageWithTheSameEntries) {
  const std::unique_ptr<CInflectionDefinitionFile> english = Read(kLangIdEnglish);
  ASSERT_EQ(english->GetStatus(), 0);
  int32_t inflections = 0;
  for (uint8_t pos = 0; pos < kPartOfSpeechCodeCount; ++pos) {
    inflections += english->CountInflections(pos);
  }
  // Files that list nothing would agree with each other in every language, so the comparison below
  // only means something if the reference has entries.
  EXPECT_GT(inflections, 0);
  for (const int32_t ui : kInterfaceLanguages) {
    const std::unique_ptr<CInflectionDefinitionFile> file = Read(ui);
    ASSERT_EQ(file->GetStatus(), 0) << "interface language " << ui;
    for (uint8_t pos = 0; pos < kPartOfSpeechCodeCount; ++pos) {
      // This must stop the test on failure: the loop below uses the same index i in both readings,
      // which is valid in both only while the counts are equal.
      ASSERT_EQ(file->CountInflections(pos), english->CountInflections(pos))
          << "interface language " << ui << ", part of speech " << int(pos);
      for (int32_t i = 0; i < file->CountInflections(pos); ++i) {
        EXPECT_FALSE(file->GetInflectionName(pos, i).IsEmpty())
            << "interface language " << ui << ", part of speech " << int(pos) << " inflection "
            << i;
        ASSERT_EQ(file->CountForms(pos, i), english->CountForms(pos, i))
            << "interface language " << ui << ", part of speech " << int(pos) << " inflection "
            << i;
        for (int32_t f = 0; f < file->CountForms(pos, i); ++f) {
          EXPECT_FALSE(file->GetFormName(pos, i, f).IsEmpty())
              << "interface language " << ui << ", part of speech " << int(pos) << " inflection "
              << i << " form " << f;
        }
      }
    }
  }
}

// Inflection i of a part of speech describes form group i + 1 of the
// tables, form f its form number f + 1: every entry must be a slot of the
// language's grid that some class fills, and every part of speech the
// tables inflect must be listed.
TEST_P(CDefinitionFilesTest, EntriesAreSlotsOfTheTablesGrid) {
  // The engine is given this object's address. Being declared first, the provider is destroyed
  // after the engine.
  CTableFileProvider provider;
  CInflectorRef engine(&provider, nullptr, language_);
  ASSERT_EQ(engine.GetStatus(), 0);
  CInflector& inflector = *engine.Get();
  const std::unique_ptr<CInflectionDefinitionFile> file = Read(kLangIdEnglish);
  ASSERT_EQ(file->GetStatus(), 0);

  // Whether a class of the part of speech has a row that gives the form.
  auto someClassGives = [&inflector](uint8_t pos, uint8_t group, uint8_t form) {
    // Tries the class numbers 1 to 254 and stops at the first class that gives the form. Numbers
    // the part of speech has no class for are skipped.
    for (int32_t c = 1; c < 255; ++c) {
      if (!inflector.SelectClass(pos, c)) continue;
      // SearchEnding takes no class; it works on the one SelectClass has just chosen, so the two
      // calls must stay in this order. A form equal to the unchanged word counts as given, just
      // like one with an ending.
      const EEndingSearch outcome = inflector.SearchEnding(group, form).outcome;
      if (outcome == EEndingSearch::kFound || outcome == EEndingSearch::kUnchanged) return true;
    }
    return false;
  };

  for (uint8_t pos = 0; pos < kPartOfSpeechCodeCount; ++pos) {
    const int32_t groups = inflector.GetFormGroupCount(pos);
    EXPECT_LE(file->CountInflections(pos), groups) << "part of speech " << int(pos);
    // Having form groups is not enough to demand an entry. The part of speech must be listed only
    // if some class really gives form 1 of group 1.
    if (groups > 0 && someClassGives(pos, 1, 1)) {
      EXPECT_GT(file->CountInflections(pos), 0) << "part of speech " << int(pos)
                                                << " is inflected but not listed";
    }
    // The count check above does not stop the test, so the second bound keeps surplus inflections
    // from being looked up as groups the tables lack.
    for (int32_t i = 0; i < file->CountInflections(pos) && i < groups; ++i) {
      const auto group = static_cast<uint8_t>(i + 1);
      const int32_t forms = file->CountForms(pos, i);
      EXPECT_GT(forms, 0) << "part of speech " << int(pos) << " inflection " << i;
      EXPECT_LE(forms, int32_t{inflector.GetFormCount(pos, group)})
          << "part of speech " << int(pos) << " inflection " << i;
      for (int32_t f = 0; f < forms; ++f) {
        EXPECT_TRUE(someClassGives(pos, group, static_cast<uint8_t>(f + 1)))
            << "part of speech " << int(pos) << " group " << int(group) << " form " << f + 1
            << " (" << ToUtf8(file->GetFormName(pos, i, f)) << ") is given by no class";
      }
    }
  }
}

// A value name the rule language does not know would reach the word as a
// text, which no rule compares equal to its constant.
TEST_P(CDefinitionFilesTest, AttributeValuesAreConstantsOfTheRuleLanguage) {
  const std::unique_ptr<CInflectionDefinitionFile> file = Read(kLangIdEnglish);
  ASSERT_EQ(file->GetStatus(), 0);
  for (uint8_t pos = 0; pos < kPartOfSpeechCodeCount; ++pos) {
    for (int32_t i = 0; i < file->CountInflections(pos); ++i) {
      for (int32_t f = 0; f < file->CountForms(pos, i); ++f) {
        // A new table for each form, so that values filled in for the previous form cannot be
        // taken for this one's.
        CSlotTable slots;
        file->FillFormAttributes(slots, pos, i, f);
        for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
          const CTaggedValue value = slots.GetSlot(slot);
          // A form sets only the attributes that apply to it; the remaining slots stay empty and
          // are no error.
          if (value.GetType() == CTaggedValue::kTypeEmpty) continue;
          EXPECT_EQ(value.GetType(), CTaggedValue::kTypeInteger)
              << "part of speech " << int(pos) << " inflection " << i << " form " << f
              << " slot " << slot << ": " << Text(value.GetText());
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Installation, CDefinitionFilesTest, ::testing::ValuesIn(DemoLanguages()));

// A few entries of the files, as the inflection window receives them.
struct SNamedForm {
  int32_t language;
  int32_t interfaceLanguage;
  uint8_t partOfSpeech;
  // Counted from 0, as is the form: inflection 6, form 3 is group 7, form 4 of the tables.
  int32_t inflection;
  int32_t form;
  const char* inflectionName;  // UTF-8
  const char* formName;
  // Must list every slot the form fills, since the test also compares the number of filled slots.
  std::vector<std::pair<int32_t, int32_t>> slots;  // slot, constant
};

std::ostream& operator<<(std::ostream& out, const SNamedForm& c) {
  // The cast matters: a uint8_t would be printed as a character, not as a number.
  return out << c.language << " ui " << c.interfaceLanguage << " pos " << int(c.partOfSpeech)
             << " " << c.inflection << "." << c.form;
}

class CNamedFormTest : public ::testing::TestWithParam<SNamedForm> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
    ASSERT_TRUE(TheTextTable().Load("VXWIN.MNU"));
  }
  void TearDown() override {
    TheTextTable().Close();
    ReleaseFileLayer();
  }
};

TEST_P(CNamedFormTest, HasItsNamesAndAttributeValues) {
  const SNamedForm& c = GetParam();
  bool installed = false;
  for (const SDemoLanguage& language : DemoLanguages()) {
    installed = installed || LanguageOfFile(language.file) == c.language;
  }
  // Leaves the test before the file is opened, so a build with fewer languages skips these rows
  // instead of failing them.
  if (!installed) GTEST_SKIP() << "the language is not installed";
  const CInflectionDefinitionFile file(c.language, c.interfaceLanguage,
                                       GetLanguageShortName(c.language) + ".idf");
  ASSERT_EQ(file.GetStatus(), 0);
  EXPECT_EQ(ToUtf8(file.GetInflectionName(c.partOfSpeech, c.inflection)), c.inflectionName);
  EXPECT_EQ(ToUtf8(file.GetFormName(c.partOfSpeech, c.inflection, c.form)), c.formName);
  CSlotTable slots;
  file.FillFormAttributes(slots, c.partOfSpeech, c.inflection, c.form);
  int32_t filled = 0;
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    if (slots.GetSlot(slot).GetType() != CTaggedValue::kTypeEmpty) ++filled;
  }
  // The count catches a slot filled beyond those listed, and the loop below catches a wrong value
  // in a listed one.
  EXPECT_EQ(filled, static_cast<int32_t>(c.slots.size()));
  for (const auto& [slot, constant] : c.slots) {
    EXPECT_EQ(slots.GetSlot(slot).GetNumber(), constant) << "slot " << slot;
  }
}

// The rows show how attributes add up. The English past participle sets the tense alone (1062),
// while the Spanish feminine plural participle sets the same tense plus number 1016 and gender
// 1042. The expected names follow the interface language, the slot constants do not.
const SNamedForm kNamedForms[] = {
    {kLanguageEnglish, kLangIdEnglish, kPosVerb, 0, 3, "Conjugation", "Past participle",
     {{kSlotTense, 1062}}},
    {kLanguageEnglish, kLangIdGerman, kPosVerb, 0, 1, "Konjugation", "3. Person Singular",
     {{kSlotTense, 1000}, {kSlotPerson, 1049}, {kSlotNumber, 1015}}},
    {kLanguageEnglish, kLangIdFrench, kPosNoun, 0, 3, "Nombre et cas", "Pluriel possessif",
     {{kSlotNumber, 1016}, {kSlotIsPossessive, 1008}}},
    {kLanguageEnglish, kLangIdEnglish, kPosAdjective, 0, 2, "Comparison", "Superlative",
     {{kSlotComparison, 1014}}},
    {kLanguageEnglish, kLangIdGerman, kPosPersonalPronoun, 0, 3, "Kasus", "Reflexiv",
     {{kSlotCase, 1040}}},
    // Spanish verbs: group 7 is the present subjunctive, group 9 the
    // imperative, whose first form is the negative one.
    {kLanguageSpanish, kLangIdSpanish, kPosVerb, 6, 3, "Presente de subjuntivo", "nosotros",
     {{kSlotTense, 1000}, {kSlotMood, 1050}, {kSlotPerson, 1047}, {kSlotNumber, 1016}}},
    {kLanguageSpanish, kLangIdGerman, kPosVerb, 8, 0, "Imperativ", "tú, verneint",
     {{kSlotMood, 1006}, {kSlotNegative, 1008}, {kSlotPerson, 1048}, {kSlotNumber, 1015}}},
    {kLanguageSpanish, kLangIdEnglish, kPosVerb, 0, 4, "Non-finite forms",
     "Past participle, feminine plural",
     {{kSlotTense, 1062}, {kSlotNumber, 1016}, {kSlotGender, 1042}}},
    {kLanguageSpanish, kLangIdItalian, kPosAdjective, 0, 4, "Genere e numero", "Forma tronca",
     {{kSlotCase, 1039}}},
    {kLanguageSpanish, kLangIdPortuguese, kPosPersonalPronoun, 0, 3, "Caso", "Após preposição",
     {{kSlotCase, 1041}}},
};

INSTANTIATE_TEST_SUITE_P(Installation, CNamedFormTest, ::testing::ValuesIn(kNamedForms));

}  // namespace
