// The core tables of each language, built from their readable sources:
// one row per word whose form a class of fault got wrong, the cell and the
// form it must give, and the class the ending rules propose for a word no
// list names.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "MorphologyFixtures.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/EndingRules.h"

namespace core_table_forms_test {

const char* Folder(int32_t language) {
  switch (language) {
    case kLanguageEnglish: return "english";
    case kLanguageSpanish: return "spanish";
    case kLanguagePortuguese: return "portuguese";
    case kLanguageItalian: return "italian";
    default: return "";
  }
}

std::string ReadTables(int32_t language) {
  std::ifstream in(std::filesystem::path(WB_DATA_DIR) / "morphology" / Folder(language) /
                       "tables.txt",
                   std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

struct SCoreForm {
  int32_t language;
  const char* word;  // UTF-8
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  uint8_t group;
  uint8_t form;
  const char* expected;  // UTF-8
};

std::ostream& operator<<(std::ostream& out, const SCoreForm& c) {
  return out << c.word << " class " << int(c.inflectionClass) << " form " << int(c.group) << "."
             << int(c.form);
}

class CCoreFormTest : public CMorphologyTest, public ::testing::WithParamInterface<SCoreForm> {};

TEST_P(CCoreFormTest, GivesTheForm) {
  const SCoreForm& c = GetParam();
  Install(ReadTables(c.language), c.language);
  CInflectorRef engine = MakeEngine(c.language);
  ASSERT_EQ(engine.GetStatus(), 0);
  const CEntryInfoHandle reading =
      MakeEntryInfoHandle(Cp(c.word), c.partOfSpeech, c.inflectionClass, GetZeroFeatureVector(),
                          CAttributeSet(), CRefString(), CRefString(), CRefString());
  CRefString form = Cp(c.word);
  CRefString prefix;
  bool ok = false;
  engine.Get()->GenerateForm(form, reading, c.group, c.form, ok, prefix);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Utf8(prefix + form), c.expected);
}

const SCoreForm kCoreForms[] = {
    // Spanish spelling changes: c to z before a and o, gu to g, i to y
    // between vowels (the -eer verbs).
    {kLanguageSpanish, "vencer", kPosVerb, 69, 2, 1, "venzo"},
    {kLanguageSpanish, "vencer", kPosVerb, 69, 7, 6, "venzan"},
    {kLanguageSpanish, "vencer", kPosVerb, 69, 2, 2, "vences"},
    {kLanguageSpanish, "esparcir", kPosVerb, 70, 7, 1, "esparza"},
    {kLanguageSpanish, "distinguir", kPosVerb, 71, 2, 1, "distingo"},
    {kLanguageSpanish, "distinguir", kPosVerb, 71, 7, 4, "distingamos"},
    {kLanguageSpanish, "poseer", kPosVerb, 28, 1, 1, "poseyendo"},
    {kLanguageSpanish, "poseer", kPosVerb, 28, 1, 3, "poseída"},
    // Portuguese participles that agree.
    {kLanguagePortuguese, "estar", kPosVerb, 14, 1, 3, "estada"},
    {kLanguagePortuguese, "ir", kPosVerb, 65, 1, 5, "idas"},
    {kLanguagePortuguese, "vir", kPosVerb, 39, 1, 4, "vindos"},
    {kLanguagePortuguese, "poder", kPosVerb, 42, 1, 3, "podida"},
    // Italian plurals with a stressed i.
    {kLanguageItalian, "dio", kPosNoun, 22, 1, 3, "dei"},
    {kLanguageItalian, "pendio", kPosNoun, 23, 1, 3, "pendii"},
};

INSTANTIATE_TEST_SUITE_P(Languages, CCoreFormTest, ::testing::ValuesIn(kCoreForms));

struct SCoreProposal {
  int32_t language;
  const char* word;  // UTF-8
  uint8_t partOfSpeech;
  uint8_t expected;
};

std::ostream& operator<<(std::ostream& out, const SCoreProposal& c) {
  return out << c.word << " pos " << int(c.partOfSpeech);
}

class CCoreProposalTest : public CMorphologyTest,
                          public ::testing::WithParamInterface<SCoreProposal> {};

TEST_P(CCoreProposalTest, ProposesTheClass) {
  const SCoreProposal& c = GetParam();
  Install(ReadTables(c.language), c.language);
  CInflectorRef engine = MakeEngine(c.language);
  ASSERT_EQ(engine.GetStatus(), 0);
  CInflectorBinding binding;
  binding.Assign(engine);
  EXPECT_EQ(binding.MatchEndingRules(Cp(c.word), c.partOfSpeech, CAttributeSet()), c.expected);
}

const SCoreProposal kCoreProposals[] = {
    // English: human and Roman take -s, woman -men; a noun in -s takes -es
    // unless it is its own plural.
    {kLanguageEnglish, "human", kPosNoun, 1},
    {kLanguageEnglish, "Roman", kPosNoun, 1},
    {kLanguageEnglish, "woman", kPosNoun, 7},
    {kLanguageEnglish, "chairman", kPosNoun, 7},
    {kLanguageEnglish, "means", kPosNoun, 4},
    {kLanguageEnglish, "news", kPosNoun, 4},
    {kLanguageEnglish, "atlas", kPosNoun, 2},
    // Spanish spelling-change classes.
    {kLanguageSpanish, "vencer", kPosVerb, 69},
    {kLanguageSpanish, "ejercer", kPosVerb, 69},
    {kLanguageSpanish, "merecer", kPosVerb, 14},
    {kLanguageSpanish, "zurcir", kPosVerb, 70},
    {kLanguageSpanish, "extinguir", kPosVerb, 71},
    {kLanguageSpanish, "poseer", kPosVerb, 28},
    // Italian strong -ere verbs take the class of a listed verb they end
    // like: decidere as accludere, scendere as appendere, eleggere as
    // leggere.
    {kLanguageItalian, "decidere", kPosVerb, 15},
    {kLanguageItalian, "dividere", kPosVerb, 15},
    {kLanguageItalian, "scendere", kPosVerb, 33},
    {kLanguageItalian, "eleggere", kPosVerb, 8},
};

INSTANTIATE_TEST_SUITE_P(Languages, CCoreProposalTest, ::testing::ValuesIn(kCoreProposals));

}  // namespace core_table_forms_test
