// The core tables of each language, built from their readable sources
// (French and Italian verbs with the classes made from verbiste's
// templates): one row per word whose form a class of fault got wrong, the
// cell and the form it must give, and the class the ending rules propose
// for a word no list names.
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
#include "morphology/MorphologyTableBuilder.h"
#include "support/VerbClassTables.h"

namespace core_table_forms_test {

const char* Folder(int32_t language) {
  switch (language) {
    case kLanguageEnglish: return "english";
    case kLanguageSpanish: return "spanish";
    case kLanguagePortuguese: return "portuguese";
    case kLanguageItalian: return "italian";
    case kLanguageGerman: return "german";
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
  bool verbClasses = false;  // the tables with the verb classes of verbiste's templates
};

std::ostream& operator<<(std::ostream& out, const SCoreForm& c) {
  return out << c.word << " class " << int(c.inflectionClass) << " form " << int(c.group) << "."
             << int(c.form);
}

class CCoreFormTest : public CMorphologyTest, public ::testing::WithParamInterface<SCoreForm> {};

TEST_P(CCoreFormTest, GivesTheForm) {
  const SCoreForm& c = GetParam();
  if (c.verbClasses) {
    // The verb classes made from verbiste's templates, as the installation
    // builds them.
    std::string why;
    bool templatesMissing = false;
    const SMorphologyTables* built =
        InstallationTablesWithVerbClasses(c.language, why, templatesMissing);
    if (templatesMissing) GTEST_SKIP() << why;
    ASSERT_NE(built, nullptr) << why;
    InstallBytes(c.language, "VER", built->ver);
    InstallBytes(c.language, "MOD", built->mod);
  } else {
    Install(ReadTables(c.language), c.language);
  }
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
    {kLanguageSpanish, "averiguar", kPosVerb, 72, 7, 1, "averigüe"},
    {kLanguageSpanish, "averiguar", kPosVerb, 72, 3, 1, "averigüé"},
    {kLanguageSpanish, "averiguar", kPosVerb, 72, 2, 1, "averiguo"},
    // Spanish adquirir: the stressed i opens to ie, the unstressed one
    // stays.
    {kLanguageSpanish, "adquirir", kPosVerb, 73, 2, 3, "adquiere"},
    {kLanguageSpanish, "adquirir", kPosVerb, 73, 2, 6, "adquieren"},
    {kLanguageSpanish, "adquirir", kPosVerb, 73, 2, 4, "adquirimos"},
    {kLanguageSpanish, "adquirir", kPosVerb, 73, 7, 1, "adquiera"},
    {kLanguageSpanish, "adquirir", kPosVerb, 73, 7, 4, "adquiramos"},
    {kLanguageSpanish, "adquirir", kPosVerb, 73, 9, 2, "adquiere"},
    {kLanguageSpanish, "adquirir", kPosVerb, 73, 3, 3, "adquirió"},
    {kLanguageSpanish, "inquirir", kPosVerb, 73, 1, 1, "inquiriendo"},
    {kLanguagePortuguese, "erguer", kPosVerb, 66, 2, 1, "ergo"},
    {kLanguagePortuguese, "erguer", kPosVerb, 66, 7, 3, "erga"},
    {kLanguagePortuguese, "erguer", kPosVerb, 66, 2, 2, "ergues"},
    // Portuguese participles that agree.
    {kLanguagePortuguese, "estar", kPosVerb, 14, 1, 3, "estada"},
    {kLanguagePortuguese, "ir", kPosVerb, 65, 1, 5, "idas"},
    {kLanguagePortuguese, "vir", kPosVerb, 39, 1, 4, "vindos"},
    {kLanguagePortuguese, "poder", kPosVerb, 42, 1, 3, "podida"},
    // Italian plurals with a stressed i.
    {kLanguageItalian, "dio", kPosNoun, 22, 1, 3, "dei"},
    {kLanguageItalian, "pendio", kPosNoun, 23, 1, 3, "pendii"},
    // Italian verbs in templates of our own: porre, parere, morire and
    // the strong verbs verbiste has no template for.
    {kLanguageItalian, "porre", kPosVerb, 46, 2, 1, "pongo", true},
    {kLanguageItalian, "porre", kPosVerb, 46, 3, 1, "posi", true},
    {kLanguageItalian, "porre", kPosVerb, 46, 5, 1, "porrò", true},
    {kLanguageItalian, "porre", kPosVerb, 46, 4, 1, "ponevo", true},
    {kLanguageItalian, "porre", kPosVerb, 46, 1, 1, "ponendo", true},
    {kLanguageItalian, "proporre", kPosVerb, 46, 1, 2, "proposto", true},
    {kLanguageItalian, "proporre", kPosVerb, 46, 7, 6, "propongano", true},
    {kLanguageItalian, "parere", kPosVerb, 47, 2, 1, "paio", true},
    {kLanguageItalian, "parere", kPosVerb, 47, 5, 1, "parrò", true},
    {kLanguageItalian, "parere", kPosVerb, 47, 1, 2, "parso", true},
    {kLanguageItalian, "parere", kPosVerb, 47, 3, 3, "parve", true},
    {kLanguageItalian, "morire", kPosVerb, 48, 2, 1, "muoio", true},
    {kLanguageItalian, "morire", kPosVerb, 48, 2, 4, "moriamo", true},
    {kLanguageItalian, "morire", kPosVerb, 48, 1, 2, "morto", true},
    {kLanguageItalian, "confondere", kPosVerb, 49, 1, 2, "confuso", true},
    {kLanguageItalian, "confondere", kPosVerb, 49, 3, 1, "confusi", true},
    {kLanguageItalian, "confondere", kPosVerb, 49, 2, 1, "confondo", true},
    {kLanguageItalian, "rimanere", kPosVerb, 50, 2, 1, "rimango", true},
    {kLanguageItalian, "rimanere", kPosVerb, 50, 1, 2, "rimasto", true},
    {kLanguageItalian, "rimanere", kPosVerb, 50, 5, 1, "rimarrò", true},
    {kLanguageItalian, "nascere", kPosVerb, 51, 1, 2, "nato", true},
    {kLanguageItalian, "nascere", kPosVerb, 51, 3, 3, "nacque", true},
    {kLanguageItalian, "commuovere", kPosVerb, 52, 1, 2, "commosso", true},
    {kLanguageItalian, "commuovere", kPosVerb, 52, 3, 1, "commossi", true},
    {kLanguageItalian, "valere", kPosVerb, 53, 2, 1, "valgo", true},
    {kLanguageItalian, "valere", kPosVerb, 53, 5, 1, "varrò", true},
    {kLanguageItalian, "spegnere", kPosVerb, 54, 2, 1, "spengo", true},
    {kLanguageItalian, "spegnere", kPosVerb, 54, 1, 2, "spento", true},
    {kLanguageItalian, "salire", kPosVerb, 55, 2, 1, "salgo", true},
    {kLanguageItalian, "salire", kPosVerb, 55, 7, 1, "salga", true},
    {kLanguageItalian, "esistere", kPosVerb, 56, 1, 2, "esistito", true},
    {kLanguageItalian, "interrompere", kPosVerb, 57, 1, 2, "interrotto", true},
    {kLanguageItalian, "interrompere", kPosVerb, 57, 3, 1, "interruppi", true},
    {kLanguageItalian, "convincere", kPosVerb, 58, 1, 2, "convinto", true},
    {kLanguageItalian, "discutere", kPosVerb, 59, 1, 2, "discusso", true},
    // Strong verbs under a listed verb's template: spingere as accorgere,
    // tacere as piacere, nascondere as rispondere.
    {kLanguageItalian, "spingere", kPosVerb, 39, 1, 2, "spinto", true},
    {kLanguageItalian, "spingere", kPosVerb, 39, 3, 1, "spinsi", true},
    {kLanguageItalian, "tacere", kPosVerb, 29, 2, 1, "taccio", true},
    {kLanguageItalian, "tacere", kPosVerb, 29, 3, 1, "tacqui", true},
    {kLanguageItalian, "nascondere", kPosVerb, 24, 1, 2, "nascosto", true},
    // French verbs without a direct object: the participle never agrees.
    // devoir and taire (elles se sont tues) keep their agreeing forms.
    {kLanguageFrench, "pouvoir", kPosVerb, 43, 1, 3, "pu", true},
    {kLanguageFrench, "pouvoir", kPosVerb, 43, 1, 5, "pu", true},
    {kLanguageFrench, "plaire", kPosVerb, 63, 1, 3, "plu", true},
    {kLanguageFrench, "pleuvoir", kPosVerb, 45, 1, 4, "plu", true},
    {kLanguageFrench, "sourire", kPosVerb, 59, 1, 3, "souri", true},
    {kLanguageFrench, "suffire", kPosVerb, 58, 1, 5, "suffi", true},
    {kLanguageFrench, "devoir", kPosVerb, 42, 1, 3, "due", true},
    {kLanguageFrench, "taire", kPosVerb, 64, 1, 3, "tue", true},
    // German: the short imperative of du beside the long one; brennen a
    // mixed verb.
    {kLanguageGerman, "kommen", kPosVerb, 42, 6, 1, "komm"},
    {kLanguageGerman, "kommen", kPosVerb, 42, 6, 2, "komme"},
    {kLanguageGerman, "sagen", kPosVerb, 1, 6, 1, "sag"},
    {kLanguageGerman, "brennen", kPosVerb, 13, 5, 1, "brannte"},
    {kLanguageGerman, "brennen", kPosVerb, 13, 1, 2, "gebrannt"},
    // German compounds of Haus take the umlaut on their last part.
    {kLanguageGerman, "Krankenhaus", kPosNoun, 60, 6, 1, "Krankenhäuser"},
    {kLanguageGerman, "Rathaus", kPosNoun, 60, 6, 3, "Rathäusern"},
    {kLanguageGerman, "Krankenhaus", kPosNoun, 60, 5, 4, "Krankenhauses"},
    // French possessive pronouns (le mien, la tienne, les nôtres): mien,
    // tien and sien are possessives of a class of their own, whose feminine
    // doubles the n; nôtre and vôtre add -s alone (not nos, vos as notre).
    {kLanguageFrench, "mien", kPosPossessiveAdjective, 4, 1, 2, "mienne", true},
    {kLanguageFrench, "tien", kPosPossessiveAdjective, 4, 1, 3, "tiens", true},
    {kLanguageFrench, "sien", kPosPossessiveAdjective, 4, 1, 4, "siennes", true},
    {kLanguageFrench, "nôtre", kPosPossessiveAdjective, 3, 1, 4, "nôtres", true},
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
    {kLanguageSpanish, "averiguar", kPosVerb, 72},
    {kLanguageSpanish, "actuar", kPosVerb, 19},
    {kLanguageSpanish, "adquirir", kPosVerb, 73},
    {kLanguageSpanish, "inquirir", kPosVerb, 73},
    {kLanguageSpanish, "requerir", kPosVerb, 9},
    {kLanguagePortuguese, "erguer", kPosVerb, 66},
    // Italian strong -ere verbs take the class of a listed verb they end
    // like: decidere as accludere, scendere as appendere, eleggere as
    // leggere.
    {kLanguageItalian, "decidere", kPosVerb, 15},
    {kLanguageItalian, "dividere", kPosVerb, 15},
    {kLanguageItalian, "scendere", kPosVerb, 33},
    {kLanguageItalian, "eleggere", kPosVerb, 8},
    {kLanguageItalian, "comporre", kPosVerb, 46},
    {kLanguageItalian, "parere", kPosVerb, 47},
    {kLanguageItalian, "morire", kPosVerb, 48},
    {kLanguageItalian, "confondere", kPosVerb, 49},
    {kLanguageItalian, "rimanere", kPosVerb, 50},
    {kLanguageItalian, "rinascere", kPosVerb, 51},
    {kLanguageItalian, "promuovere", kPosVerb, 52},
    {kLanguageItalian, "prevalere", kPosVerb, 53},
    {kLanguageItalian, "spegnere", kPosVerb, 54},
    {kLanguageItalian, "risalire", kPosVerb, 55},
    {kLanguageItalian, "resistere", kPosVerb, 56},
    {kLanguageItalian, "corrompere", kPosVerb, 57},
    {kLanguageItalian, "convincere", kPosVerb, 58},
    {kLanguageItalian, "piangere", kPosVerb, 39},
    {kLanguageItalian, "tacere", kPosVerb, 29},
    {kLanguageItalian, "mordere", kPosVerb, 15},
    {kLanguageItalian, "nascondere", kPosVerb, 24},
    {kLanguageItalian, "distruggere", kPosVerb, 8},
    {kLanguageItalian, "attendere", kPosVerb, 33},
    // A longer ending rule wins: sorprendere as prendere, not as rendere.
    {kLanguageItalian, "sorprendere", kPosVerb, 10},
    {kLanguageItalian, "conoscere", kPosVerb, 23},
    // German mixed verbs by their ending; trennen stays weak.
    {kLanguageGerman, "brennen", kPosVerb, 13},
    {kLanguageGerman, "verbrennen", kPosVerb, 13},
    {kLanguageGerman, "benennen", kPosVerb, 12},
    {kLanguageGerman, "trennen", kPosVerb, 1},
};

INSTANTIATE_TEST_SUITE_P(Languages, CCoreProposalTest, ::testing::ValuesIn(kCoreProposals));

}  // namespace core_table_forms_test
