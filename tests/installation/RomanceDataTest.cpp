// The French and Italian data of the demo installation, whose verb classes
// the build makes from verbiste's conjugation templates: every form of the
// listed verbs equals verbiste's conjugation (read through the same reader
// as the build, with the class list's fixes, but mapped onto the form grid
// by this test's own table), the listed verbs belong to the template of
// their class, the ending rules propose the classes, and the Italian
// definition file names the grid's forms. The hunspell and recognition
// checks of both languages are those of every language
// (InstallationDataTest.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "EndingRuleProposal.h"
#include "InstallationOracle.h"
#include "VerbisteTemplates.h"
#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/SlotTable.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/words/WordHandle.h"
#include "morphology/EndingRules.h"
#include "morphology/InflectionDefinitionFile.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "platform/File.h"

namespace {

struct SRomanceLanguage {
  int32_t language;
  const char* folder;  // under data/morphology
  const char* code;    // verbiste's: conjugation-<code>.xml, verbs-<code>.xml
};

std::ostream& operator<<(std::ostream& out, const SRomanceLanguage& data) {
  return out << data.folder;
}

const SRomanceLanguage kRomanceLanguages[] = {
    {kLanguageFrench, "french", "fr"},
    {kLanguageItalian, "italian", "it"},
};

// Where a slot of the grid takes its form from in verbiste's templates.
struct SSlotSource {
  uint8_t group;
  uint8_t form;
  const char* tense;  // null: the infinitive, the word itself
  uint32_t person;    // 0-based
};

constexpr const char* kPresentParticiple = "participle/present-participle";
constexpr const char* kPastParticiple = "participle/past-participle";
constexpr const char* kImperative = "imperative/imperative-present";
constexpr const char* kSubjunctive = "subjunctive/present";

// The slots both languages share: the past participle (verbiste lists it
// masculine singular, masculine plural, feminine singular, feminine
// plural), the infinitive and the seven tenses by person.
std::vector<SSlotSource> CommonSlots() {
  std::vector<SSlotSource> slots = {{1, 2, kPastParticiple, 0}, {1, 3, kPastParticiple, 2},
                                    {1, 4, kPastParticiple, 1}, {1, 5, kPastParticiple, 3},
                                    {1, 6, nullptr, 0}};
  const char* tenses[] = {"indicative/present",  "indicative/simple-past", "indicative/imperfect",
                          "indicative/future",   "conditional/present",    kSubjunctive,
                          "subjunctive/imperfect"};
  for (uint8_t g = 0; g < 7; ++g) {
    for (uint8_t p = 0; p < 6; ++p) slots.push_back({uint8_t(g + 2), uint8_t(p + 1), tenses[g], p});
  }
  return slots;
}

std::vector<SSlotSource> SlotsOf(int32_t language) {
  std::vector<SSlotSource> slots = CommonSlots();
  if (language == kLanguageFrench) {
    slots.push_back({1, 1, kPresentParticiple, 0});
    // The negative tu form is the affirmative one; the third persons take
    // the present subjunctive.
    slots.insert(slots.end(), {{9, 1, kImperative, 0}, {9, 2, kImperative, 0},
                               {9, 3, kSubjunctive, 2}, {9, 4, kImperative, 1},
                               {9, 5, kImperative, 2}, {9, 6, kSubjunctive, 5}});
    for (uint8_t f = 1; f <= 6; ++f) slots.push_back({10, f, kPresentParticiple, 0});
  } else {
    slots.push_back({1, 1, "gerund/present-gerund", 0});
    // "non" takes the infinitive; then tu, Lei, noi, voi, Loro.
    slots.push_back({9, 1, nullptr, 0});
    for (uint8_t p = 0; p < 5; ++p) slots.push_back({9, uint8_t(p + 2), kImperative, p});
  }
  return slots;
}

class CRomanceDataTest : public ::testing::TestWithParam<SRomanceLanguage> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
    const std::string folder = std::string(WB_MORPHOLOGY_DATA_DIR) + GetParam().folder + "/";
    std::string error;
    words_ = ReadWordList(folder + "words.txt", error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(ReadVerbClassList(folder + "verbclasses.txt", classes_, error)) << error;
    const std::string verbiste = WB_VERBISTE_DIR;
    ASSERT_TRUE(ReadVerbisteConjugation(
        verbiste + "conjugation-" + GetParam().code + ".xml", conjugation_, error))
        << error;
    ASSERT_TRUE(ApplyVerbFixes(classes_, conjugation_, error)) << error;
    ASSERT_TRUE(
        ReadVerbisteVerbs(verbiste + "verbs-" + GetParam().code + ".xml", templateOfVerb_, error))
        << error;
    for (const SListedWord& word : words_) dictionary_.AddEntry(word);
    engine_ = CInflectorRef(&provider_, &dictionary_, GetParam().language);
    ASSERT_EQ(engine_.GetStatus(), 0);
    ASSERT_NE(engine_.Get(), nullptr);
  }
  void TearDown() override {
    engine_.Release();
    ReleaseFileLayer();
  }

  // The form of a verb as the engine generates it; empty when it has none.
  std::string Generate(const std::string& headword, uint8_t partOfSpeech, uint8_t inflectionClass,
                       uint8_t group, uint8_t form) const {
    const CEntryInfoHandle reading =
        MakeEntryInfoHandle(FromUtf8(headword), partOfSpeech, inflectionClass,
                            GetZeroFeatureVector(), CAttributeSet(), CRefString(), CRefString(),
                            CRefString());
    CRefString text = FromUtf8(headword);
    CRefString prefix;
    bool ok = false;
    engine_.Get()->GenerateForm(text, reading, group, form, ok, prefix);
    return ok ? ToUtf8(prefix + text) : std::string();
  }

  std::vector<SListedWord> words_;
  SVerbClassList classes_;
  SVerbisteConjugation conjugation_;
  std::map<std::string, std::string> templateOfVerb_;
  CTableFileProvider provider_;
  CWordListDictionary dictionary_{GetParam().language, kLanguageEnglish};
  CInflectorRef engine_;
};

TEST_P(CRomanceDataTest, ListedVerbsBelongToTheTemplateOfTheirClass) {
  uint32_t verbs = 0;
  for (const SListedWord& word : words_) {
    if (word.partOfSpeech != kPosVerb) continue;
    ++verbs;
    const SVerbClass* verbClass = classes_.FindClass(word.inflectionClass);
    ASSERT_NE(verbClass, nullptr) << word.headword << " class " << int(word.inflectionClass);
    const auto listed = templateOfVerb_.find(word.headword);
    ASSERT_NE(listed, templateOfVerb_.end()) << word.headword << " is not in verbiste's list";
    // A template of our own stands for the verbiste template it copies.
    std::string origin = verbClass->templateName;
    for (const SVerbTemplateCopy& copy : classes_.copies) {
      if (copy.name == origin) origin = copy.from;
    }
    EXPECT_EQ(listed->second, origin) << word.headword;
  }
  EXPECT_GE(verbs, 50u);
}

// The import's word list names verbiste's verbs with the class of their
// template, so that an imported verb no ending rule tells apart (French
// inquiéter, whose -éter the regular -er rule takes) gets its class.
TEST_P(CRomanceDataTest, VerbistesVerbsJoinTheWordListWithTheirTemplatesClass) {
  const std::string lines = WriteVerbWordList(classes_, templateOfVerb_);
  std::map<std::string, std::string> templateOfListed;
  std::istringstream in(lines);
  for (std::string pos, verb; in >> pos;) {
    uint32_t id = 0;
    ASSERT_TRUE(in >> id >> verb) << lines.substr(0, 200);
    ASSERT_EQ(pos, "Verb");
    const SVerbClass* verbClass = classes_.FindClass(id);
    ASSERT_NE(verbClass, nullptr) << verb;
    templateOfListed[verb] = verbClass->templateName;
  }
  // Every verb is listed under its own template's class, or under a copy
  // of that template whose whole name ends the verb.
  for (const auto& [verb, used] : templateOfListed) {
    std::string origin = used;
    for (const SVerbTemplateCopy& copy : classes_.copies) {
      if (copy.name == used) origin = copy.from;
    }
    EXPECT_EQ(templateOfVerb_.at(verb), origin) << verb;
  }
  EXPECT_GT(templateOfListed.size(), words_.size() / 2);
  const struct {
    int32_t language;
    const char* verb;
    const char* templateName;
  } cases[] = {
      {kLanguageFrench, "inqui\xC3\xA9ter", "d\xC3\xA9" "cr:\xC3\xA9ter"},
      {kLanguageFrench, "envoyer", "env:oyer"},
      {kLanguageItalian, "richiedere", "chie:dere"},
      {kLanguageItalian, "cadere", "cad:ere"},
  };
  for (const auto& c : cases) {
    if (c.language != GetParam().language) continue;
    ASSERT_EQ(templateOfListed.count(c.verb), 1u) << c.verb;
    EXPECT_EQ(templateOfListed[c.verb], c.templateName) << c.verb;
  }
  // Verbs that verbiste files under a template whose ending they lack
  // (decidere under f:are, parere and porre under part:ire) are left to
  // the import's ending rules.
  if (GetParam().language == kLanguageItalian) {
    for (const char* verb : {"decidere", "parere", "porre", "scendere"})
      EXPECT_EQ(templateOfListed.count(verb), 0u) << verb;
  }
}

TEST_P(CRomanceDataTest, VerbFormsEqualVerbistesConjugation) {
  const std::vector<SSlotSource> slots = SlotsOf(GetParam().language);
  uint32_t compared = 0;
  std::vector<std::string> differing;
  for (const SListedWord& word : words_) {
    if (word.partOfSpeech != kPosVerb) continue;
    const SVerbClass* verbClass = classes_.FindClass(word.inflectionClass);
    const SVerbisteTemplate* t =
        verbClass != nullptr ? conjugation_.Find(verbClass->templateName) : nullptr;
    ASSERT_NE(t, nullptr) << word.headword;
    ASSERT_GE(word.headword.size(), t->ending.size());
    const std::string radical = word.headword.substr(0, word.headword.size() - t->ending.size());
    for (const SSlotSource& slot : slots) {
      std::string expected = word.headword;
      if (slot.tense != nullptr) {
        std::string text = t->First(slot.tense, slot.person);
        // A participle that does not agree stands for all four (été).
        if (text.empty() && std::string(slot.tense) == kPastParticiple)
          text = t->First(kPastParticiple, 0);
        expected = text.empty() ? std::string() : radical + text;
      }
      const std::string generated =
          Generate(word.headword, word.partOfSpeech, word.inflectionClass, slot.group, slot.form);
      ++compared;
      if (generated != expected) {
        differing.push_back(word.headword + " " + std::to_string(slot.group) + "." +
                            std::to_string(slot.form) + ": " + generated + " (verbiste: " +
                            expected + ")");
      }
    }
  }
  std::cout << GetParam().folder << ": " << compared - differing.size() << " of " << compared
            << " verb forms equal verbiste's\n";
  for (const std::string& text : differing) std::cout << "  differs: " << text << "\n";
  EXPECT_TRUE(differing.empty());
}

INSTANTIATE_TEST_SUITE_P(Installation, CRomanceDataTest, ::testing::ValuesIn(kRomanceLanguages));

// --- Ending rules --------------------------------------------------------------------

const SProposal kRomanceProposals[] = {
    {kLanguageFrench, "chapeau", 1, 2},    {kLanguageFrench, "métal", 1, 3},
    {kLanguageFrench, "corail", 1, 5},     {kLanguageFrench, "souris", 1, 4},
    {kLanguageFrench, "maison", 1, 1},     {kLanguageFrench, "lancer", 3, 4},
    {kLanguageFrench, "nager", 3, 7},      {kLanguageFrench, "rappeler", 3, 8},
    {kLanguageFrench, "tutoyer", 3, 16},   {kLanguageFrench, "surprendre", 3, 46},
    {kLanguageFrench, "promettre", 3, 47}, {kLanguageFrench, "éteindre", 3, 50},
    {kLanguageFrench, "traduire", 3, 53},  {kLanguageFrench, "convenir", 3, 26},
    {kLanguageFrench, "siéger", 3, 77},    {kLanguageFrench, "reléguer", 3, 80},
    {kLanguageFrench, "zébrer", 3, 81},    {kLanguageFrench, "imprégner", 3, 84},
    {kLanguageFrench, "parsemer", 3, 21},  {kLanguageFrench, "soupeser", 3, 85},
    {kLanguageFrench, "convaincre", 3, 52},
    {kLanguageFrench, "chanter", 3, 1},    {kLanguageFrench, "grandir", 3, 2},
    {kLanguageFrench, "fondre", 3, 3},     {kLanguageFrench, "joyeux", 4, 4},
    {kLanguageFrench, "culturel", 4, 6},   {kLanguageFrench, "normal", 4, 5},
    {kLanguageFrench, "léger", 4, 8},      {kLanguageFrench, "sportif", 4, 9},
    {kLanguageFrench, "calme", 4, 2},      {kLanguageFrench, "poli", 4, 1},
    {kLanguageItalian, "tavolo", 1, 1},    {kLanguageItalian, "sedia", 1, 2},
    {kLanguageItalian, "chiave", 1, 3},    {kLanguageItalian, "verità", 1, 4},
    {kLanguageItalian, "tram", 1, 4},      {kLanguageItalian, "analisi", 1, 4},
    {kLanguageItalian, "cuoco", 1, 5},     {kLanguageItalian, "meccanico", 1, 6},
    {kLanguageItalian, "catalogo", 1, 7},  {kLanguageItalian, "amica", 1, 8},
    {kLanguageItalian, "collega", 1, 9},   {kLanguageItalian, "bacio", 1, 10},
    {kLanguageItalian, "schema", 1, 11},   {kLanguageItalian, "provincia", 1, 12},
    {kLanguageItalian, "camicia", 1, 2},   {kLanguageItalian, "pittore", 1, 15},
    {kLanguageItalian, "dentista", 1, 19}, {kLanguageItalian, "cantare", 3, 1},
    {kLanguageItalian, "pescare", 3, 5},   {kLanguageItalian, "pregare", 3, 5},
    {kLanguageItalian, "lanciare", 3, 6},  {kLanguageItalian, "mangiare", 3, 6},
    {kLanguageItalian, "copiare", 3, 7},   {kLanguageItalian, "ripetere", 3, 2},
    {kLanguageItalian, "colpire", 3, 4},   {kLanguageItalian, "promettere", 3, 9},
    {kLanguageItalian, "apprendere", 3, 10},
    {kLanguageItalian, "descrivere", 3, 20},
    {kLanguageItalian, "concludere", 3, 15},
    {kLanguageItalian, "sostenere", 3, 12},
    {kLanguageItalian, "intervenire", 3, 11},
    {kLanguageItalian, "accogliere", 3, 13},
    {kLanguageItalian, "dedurre", 3, 14},  {kLanguageItalian, "crescere", 3, 23},
    {kLanguageItalian, "offrire", 3, 31},  {kLanguageItalian, "scomparire", 3, 32},
    {kLanguageItalian, "estrarre", 3, 30}, {kLanguageItalian, "caro", 4, 1},
    {kLanguageItalian, "utile", 4, 2},     {kLanguageItalian, "ricco", 4, 3},
    {kLanguageItalian, "elettrico", 4, 4}, {kLanguageItalian, "lungo", 4, 5},
    {kLanguageItalian, "ampio", 4, 6},     {kLanguageItalian, "realista", 4, 8},
    {kLanguageItalian, "lilla", 4, 7},
};

INSTANTIATE_TEST_SUITE_P(Romance, CEndingRuleProposalTest,
                         ::testing::ValuesIn(kRomanceProposals));

// --- The Italian definition file ------------------------------------------------

// The inflection window lists group g of a part of speech as inflection
// g - 1: the file must name every group of the grid the verb groups and
// the agreement ask for, form by form.
struct SItalianGrid {
  uint8_t partOfSpeech;
  int32_t inflections;
  int32_t forms;  // of each inflection
};

const SItalianGrid kItalianGrid[] = {
    {kPosNoun, 1, 4},
    {kPosVerb, 9, 6},
    {kPosAdjective, 1, 5},
    {kPosArticle, 1, 6},
    {kPosDemonstrative, 1, 5},
    {kPosPossessiveAdjective, 1, 4},
    {kPosPersonalPronoun, 1, 6},
    {kPosPronoun, 1, 4},
    {kPosRelative, 1, 4},
    {kPosInterrogative, 1, 4},
    {kPosQuantifier, 1, 5},
};

class CItalianDefinitionFileTest : public ::testing::Test {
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

TEST_F(CItalianDefinitionFileTest, NamesEveryGroupAndFormOfTheGrid) {
  for (const int32_t ui : {kLangIdEnglish, kLangIdGerman, kLangIdItalian}) {
    const CInflectionDefinitionFile file(kLanguageItalian, ui, CRefString("Italian.idf"));
    ASSERT_EQ(file.GetStatus(), 0) << "interface language " << ui;
    for (const SItalianGrid& grid : kItalianGrid) {
      ASSERT_EQ(file.CountInflections(grid.partOfSpeech), grid.inflections)
          << "part of speech " << int(grid.partOfSpeech);
      for (int32_t i = 0; i < grid.inflections; ++i) {
        EXPECT_EQ(file.CountForms(grid.partOfSpeech, i), grid.forms)
            << "part of speech " << int(grid.partOfSpeech) << " inflection " << i;
      }
    }
  }
}

TEST_F(CItalianDefinitionFileTest, TheNegativeImperativeAndTheArticleBeforeSImpura) {
  const CInflectionDefinitionFile file(kLanguageItalian, kLangIdItalian,
                                       CRefString("Italian.idf"));
  ASSERT_EQ(file.GetStatus(), 0);
  EXPECT_EQ(ToUtf8(file.GetInflectionName(kPosVerb, 8)), "Imperativo");
  EXPECT_EQ(ToUtf8(file.GetFormName(kPosVerb, 8, 0)), "tu, negativo");
  CSlotTable imperative;
  file.FillFormAttributes(imperative, kPosVerb, 8, 0);
  EXPECT_EQ(imperative.GetSlot(kSlotMood).GetNumber(), 1006);      // MOOD_Imperative
  EXPECT_EQ(imperative.GetSlot(kSlotNegative).GetNumber(), 1008);  // True
  EXPECT_EQ(ToUtf8(file.GetFormName(kPosVerb, 0, 0)), "Gerundio");
  CSlotTable article;
  file.FillFormAttributes(article, kPosArticle, 0, 5);
  EXPECT_EQ(article.GetSlot(kSlotCase).GetNumber(), 1039);    // CASE_FifthForm
  EXPECT_EQ(article.GetSlot(kSlotNumber).GetNumber(), 1016);  // NUM_Plural
}

}  // namespace
