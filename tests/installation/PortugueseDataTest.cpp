// The Portuguese data of the demo installation as the Portuguese module
// uses it: the definition file names the twelve verb inflections with the
// attribute values that lead the module's verb building back to the same
// form group and form; the demonstratives give the forms the module asks
// for although the form lists show none; the ending rules propose the
// classes of new words; the rule records keep their accented texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>

#include "EndingRuleProposal.h"
#include "InstallationOracle.h"
#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/SlotTable.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "morphology/EndingRules.h"
#include "morphology/InflectionDefinitionFile.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyRuleTable.h"
#include "platform/File.h"
#include "support/RefStringText.h"

namespace portuguese_data_test {

class CPortugueseDefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
    // The POFS lines name parts of speech by the text table's names.
    ASSERT_TRUE(TheTextTable().Load("VXWIN.MNU"));
  }
  void TearDown() override {
    TheTextTable().Close();
    ReleaseFileLayer();
  }
};

// How many inflections a part of speech lists and how many forms each has.
struct SListedShape {
  uint8_t partOfSpeech;
  int32_t inflections;
  int32_t forms;
};

TEST_F(CPortugueseDefinitionTest, ListsEveryFormGroupTheModuleUses) {
  const SListedShape shapes[] = {
      {kPosNoun, 1, 4}, {kPosVerb, 12, 6}, {kPosAdjective, 1, 4}, {kPosArticle, 1, 4},
      {kPosPersonalPronoun, 1, 6}, {kPosDemonstrative, 0, 0},
  };
  for (const int32_t ui : {kLangIdEnglish, kLangIdGerman, kLangIdPortuguese}) {
    const CInflectionDefinitionFile file(kLanguagePortuguese, ui, CRefString("Portug.idf"));
    ASSERT_EQ(file.GetStatus(), 0) << "interface language " << ui;
    for (const SListedShape& shape : shapes) {
      ASSERT_EQ(file.CountInflections(shape.partOfSpeech), shape.inflections)
          << "interface language " << ui << ", part of speech " << int(shape.partOfSpeech);
      for (int32_t i = 0; i < shape.inflections; ++i) {
        EXPECT_EQ(file.CountForms(shape.partOfSpeech, i), shape.forms)
            << "interface language " << ui << ", part of speech " << int(shape.partOfSpeech)
            << " inflection " << i;
      }
    }
  }
}

// The verb building's choice of a form group and form from the attribute
// values of a verb reading: a tense, a mood (imperative, negated or not,
// indicative, subjunctive), the person and the number, and for the past
// participle the agreeing gender and number. Group 1 form 6 stands for the
// infinitive, which the verb building leaves as it is.
std::pair<int32_t, int32_t> ModuleVerbSlot(const CSlotTable& slots) {
  const int32_t tenseValue = slots.GetSlot(kSlotTense).GetNumber();
  const bool plural = slots.GetSlot(kSlotNumber).GetNumber() == kValueNumPlural;
  const int32_t person = slots.GetSlot(kSlotPerson).GetNumber();
  int32_t p = person == kValueFirstPerson ? 1 : person == kValueSecondPerson ? 2 : 3;
  if (plural) p += 3;
  int32_t mood = 0;
  switch (slots.GetSlot(kSlotMood).GetNumber()) {
    case kValueMoodImperative:
      mood = slots.GetSlot(kSlotNegative).GetNumber() == kValueTrue ? 4 : 3;
      break;
    case kValueMoodIndicative: mood = 1; break;
    case kValueMoodSubjunctive: mood = 2; break;
    default: break;
  }
  int32_t tense = 1;
  switch (tenseValue) {
    case 1001: return {1, 6};        // TNS_Infinitive
    case 1002: tense = 2; break;     // TNS_PastTense
    case 1003: tense = 3; break;     // TNS_Preterite
    case 1004: tense = 4; break;     // TNS_Imperfect
    case 1045: tense = 5; break;     // TNS_Future
    case 1046: tense = 6; break;     // TNS_Conditional
    case 1060: tense = 29; break;    // TNS_Gerund
    case 1062: tense = 30; break;    // TNS_PastParticiple
    case 1089: tense = 10; break;    // TNS_Pluperfect
    case 1090: tense = 11; break;    // TNS_FutureSubj
    case 1091: tense = 12; break;    // TNS_PersInfinitive
    default: break;                  // TNS_Present and any other
  }
  if (mood == 2) return {tense == 1 ? 7 : 8, p};
  if (mood == 3) return {9, p};
  if (mood == 4) return {9, p == 2 ? 1 : p};
  switch (tense) {
    case 1: return {2, p};
    case 2:
    case 3: return {3, p};
    case 29: return {1, 1};
    case 30: {
      const bool feminine = slots.GetSlot(kSlotGender).GetNumber() == kValueGenFeminine;
      return {1, 2 + (feminine ? 1 : 0) + (plural ? 2 : 0)};
    }
    default: return {tense, p};
  }
}

TEST_F(CPortugueseDefinitionTest, EveryVerbFormLeadsTheVerbBuildingToItsOwnSlot) {
  const CInflectionDefinitionFile file(kLanguagePortuguese, kLangIdEnglish,
                                       CRefString("Portug.idf"));
  ASSERT_EQ(file.GetStatus(), 0);
  ASSERT_GT(file.CountInflections(kPosVerb), 0);
  for (int32_t i = 0; i < file.CountInflections(kPosVerb); ++i) {
    for (int32_t f = 0; f < file.CountForms(kPosVerb, i); ++f) {
      CSlotTable slots;
      file.FillFormAttributes(slots, kPosVerb, i, f);
      EXPECT_EQ(ModuleVerbSlot(slots), std::make_pair(i + 1, f + 1))
          << ToUtf8(file.GetInflectionName(kPosVerb, i)) << ", "
          << ToUtf8(file.GetFormName(kPosVerb, i, f));
    }
  }
}

// A few entries as the inflection window receives them.
struct SPortugueseName {
  int32_t interfaceLanguage;
  uint8_t partOfSpeech;
  int32_t inflection;
  int32_t form;
  const char* inflectionName;  // UTF-8
  const char* formName;
};

std::ostream& operator<<(std::ostream& out, const SPortugueseName& c) {
  return out << "ui " << c.interfaceLanguage << " pos " << int(c.partOfSpeech) << " "
             << c.inflection << "." << c.form;
}

class CPortugueseNameTest : public CPortugueseDefinitionTest,
                            public ::testing::WithParamInterface<SPortugueseName> {};

TEST_P(CPortugueseNameTest, NamesTheFormInTheInterfaceLanguage) {
  const SPortugueseName& c = GetParam();
  const CInflectionDefinitionFile file(kLanguagePortuguese, c.interfaceLanguage,
                                       CRefString("Portug.idf"));
  ASSERT_EQ(file.GetStatus(), 0);
  EXPECT_EQ(ToUtf8(file.GetInflectionName(c.partOfSpeech, c.inflection)), c.inflectionName);
  EXPECT_EQ(ToUtf8(file.GetFormName(c.partOfSpeech, c.inflection, c.form)), c.formName);
}

const SPortugueseName kNames[] = {
    {kLangIdEnglish, kPosVerb, 9, 3, "Pluperfect", "nós"},
    {kLangIdGerman, kPosVerb, 10, 0, "Konjunktiv Futur", "eu"},
    {kLangIdPortuguese, kPosVerb, 11, 5, "Infinitivo pessoal", "eles, elas, vocês"},
    {kLangIdGerman, kPosVerb, 8, 0, "Imperativ", "tu, verneint"},
    {kLangIdFrench, kPosVerb, 0, 4, "Formes non personnelles",
     "Participe passé, féminin pluriel"},
    {kLangIdPortuguese, kPosPersonalPronoun, 0, 4, "Caso", "Possessivo"},
    {kLangIdSpanish, kPosNoun, 0, 1, "Género y número", "Femenino singular"},
};

INSTANTIATE_TEST_SUITE_P(Portuguese, CPortugueseNameTest, ::testing::ValuesIn(kNames));

// The module asks the demonstratives for their forms by number, although
// their part of speech has no form group to list.
struct SDemonstrativeForm {
  const char* word;
  uint8_t inflectionClass;
  uint8_t form;
  const char* expected;  // UTF-8
  bool exists = true;
};

std::ostream& operator<<(std::ostream& out, const SDemonstrativeForm& c) {
  return out << c.word << " form " << int(c.form);
}

class CPortugueseDemonstrativeTest : public ::testing::TestWithParam<SDemonstrativeForm> {
 protected:
  void SetUp() override { ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR))); }
  void TearDown() override { ReleaseFileLayer(); }
  CTableFileProvider provider_;
};

TEST_P(CPortugueseDemonstrativeTest, GivesTheFormTheModuleAsksFor) {
  const SDemonstrativeForm& c = GetParam();
  CInflectorRef engine(&provider_, nullptr, kLanguagePortuguese);
  ASSERT_EQ(engine.GetStatus(), 0);
  EXPECT_EQ(engine.Get()->GetFormGroupCount(kPosDemonstrative), 0);
  const CEntryInfoHandle reading = MakeEntryInfoHandle(
      FromUtf8(c.word), kPosDemonstrative, c.inflectionClass, GetZeroFeatureVector(),
      CAttributeSet(), CRefString(), CRefString(), CRefString());
  CRefString form = FromUtf8(c.word);
  CRefString prefix;
  bool ok = false;
  engine.Get()->GenerateForm(form, reading, 1, c.form, ok, prefix);
  EXPECT_EQ(ok, c.exists);
  EXPECT_EQ(ToUtf8(prefix + form), c.expected);
}

const SDemonstrativeForm kDemonstratives[] = {
    {"este", 1, 1, "este"},      {"este", 1, 2, "esta"},       {"este", 1, 5, "isto"},
    {"esse", 2, 4, "essas"},     {"esse", 2, 5, "isso"},       {"aquele", 3, 3, "aqueles"},
    {"aquele", 3, 5, "aquilo"},  {"este", 1, 6, "", false},
};

INSTANTIATE_TEST_SUITE_P(Portuguese, CPortugueseDemonstrativeTest,
                         ::testing::ValuesIn(kDemonstratives));

// The ending rules propose the class a new word is to get.
const SProposal kProposals[] = {
    // Nouns: nações, animais, móveis, papéis, faróis, funis, homens, meses.
    {kLanguagePortuguese, "canção", kPosNoun, 3},  {kLanguagePortuguese, "animal", kPosNoun, 6},
    {kLanguagePortuguese, "móvel", kPosNoun, 6},  {kLanguagePortuguese, "papel", kPosNoun, 7},
    {kLanguagePortuguese, "farol", kPosNoun, 8},  {kLanguagePortuguese, "funil", kPosNoun, 9},
    {kLanguagePortuguese, "homem", kPosNoun, 11},  {kLanguagePortuguese, "mês", kPosNoun, 13},
    {kLanguagePortuguese, "lápis", kPosNoun, 12},  {kLanguagePortuguese, "flor", kPosNoun, 2},
    {kLanguagePortuguese, "livro", kPosNoun, 1},
    // Verbs: spelling changes, stem changes and the irregular families.
    {kLanguagePortuguese, "tocar", kPosVerb, 4},  {kLanguagePortuguese, "chegar", kPosVerb, 5},
    {kLanguagePortuguese, "começar", kPosVerb, 6},  {kLanguagePortuguese, "merecer", kPosVerb, 7},
    {kLanguagePortuguese, "eleger", kPosVerb, 8},  {kLanguagePortuguese, "corrigir", kPosVerb, 9},
    {kLanguagePortuguese, "extinguir", kPosVerb, 10},  {kLanguagePortuguese, "perseguir", kPosVerb, 12},
    {kLanguagePortuguese, "sugerir", kPosVerb, 11},  {kLanguagePortuguese, "mentir", kPosVerb, 50},
    {kLanguagePortuguese, "investir", kPosVerb, 51},  {kLanguagePortuguese, "competir", kPosVerb, 52},
    {kLanguagePortuguese, "impedir", kPosVerb, 17},  {kLanguagePortuguese, "recear", kPosVerb, 21},
    {kLanguagePortuguese, "atrair", kPosVerb, 23},  {kLanguagePortuguese, "contribuir", kPosVerb, 24},
    {kLanguagePortuguese, "destruir", kPosVerb, 25},  {kLanguagePortuguese, "reduzir", kPosVerb, 26},
    {kLanguagePortuguese, "conter", kPosVerb, 38},  {kLanguagePortuguese, "compor", kPosVerb, 43},
    {kLanguagePortuguese, "descrever", kPosVerb, 28},  {kLanguagePortuguese, "satisfazer", kPosVerb, 33},
    {kLanguagePortuguese, "encobrir", kPosVerb, 29},  {kLanguagePortuguese, "rever", kPosVerb, 47},
    {kLanguagePortuguese, "atrever", kPosVerb, 2},  {kLanguagePortuguese, "falar", kPosVerb, 1},
    {kLanguagePortuguese, "partir", kPosVerb, 3},
    // Adjectives.
    {kLanguagePortuguese, "amável", kPosAdjective, 3},  {kLanguagePortuguese, "ágil", kPosAdjective, 4},
    {kLanguagePortuguese, "infantil", kPosAdjective, 5},  {kLanguagePortuguese, "fiel", kPosAdjective, 16},
    {kLanguagePortuguese, "veloz", kPosAdjective, 6},  {kLanguagePortuguese, "holandês", kPosAdjective, 8},
    {kLanguagePortuguese, "encantador", kPosAdjective, 7},  {kLanguagePortuguese, "ateu", kPosAdjective, 11},
    {kLanguagePortuguese, "alto", kPosAdjective, 1},
};

INSTANTIATE_TEST_SUITE_P(Portuguese, CEndingRuleProposalTest, ::testing::ValuesIn(kProposals));

// The inflection-pattern dialog shows the records' texts in the engine's
// code page.
TEST(CPortugueseRecordTest, KeepTheirAccentedTexts) {
  ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
  {
    CTableFileProvider provider;
    CMorphologyRuleTableRef table(&provider, kLanguagePortuguese);
    ASSERT_EQ(table.GetStatus(), 0);
    ASSERT_NE(table.Get(), nullptr);
    EXPECT_EQ(ToUtf8(table.Get()->FindRecord(kPosVerb, 25)), "construir, constrói");
    EXPECT_EQ(ToUtf8(table.Get()->FindRecord(kPosNoun, 3)), "nação, nações");
  }
  ReleaseFileLayer();
}

}  // namespace portuguese_data_test
