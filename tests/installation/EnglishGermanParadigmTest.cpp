// English and German paradigms read through an installed engine cell by
// cell as the inflection window reads them: the language definition's
// forms and inflections of one dictionary reading, the module's form of
// each, else the tables' form.
//
// The table tests run on the demo installation (its core dictionaries in
// a build without the FreeDict import): frequent and irregular lemmas with
// the cells a wrong class gets wrong.
//
// The oracle tests compare the 200 most frequent lemmas of each language
// with the expected cells of tools/paradigmcheck/oracles. They need the
// FreeDict import and the oracles' files, so they run only where the
// environment names them: WB_PARADIGM_CELLS (a folder with english.tsv and
// german.tsv) and, optionally, WB_PARADIGM_INSTALLATION (an installation
// directory whose dictionaries the engine may open; the demo's by
// default). They print the share of cells right; with WB_PARADIGM_MISSES
// set they list every wrong cell. Word classes are named as the
// part-of-speech table names them (Noun, Verb, Adjective).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/strings/RefString.h"
#include "base/files/TextTableFile.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "model/elements/TransElement.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "platform/Path.h"
#include "support/InflectionCells.h"
#include "platform/Text.h"

namespace english_german_paradigm_test {

// One expected cell: the forms the oracle accepts, Windows-1252.
struct SCell {
  std::string lemma;
  std::string wordClass;
  std::string form;
  std::string inflection;
  std::set<std::string> expected;
};

std::vector<SCell> ReadCells(const std::string& path) {
  std::vector<SCell> cells;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() != 5) continue;
    SCell cell{Utf8ToWin1252(fields[0]), fields[1], fields[2], fields[3], {}};
    std::istringstream forms(fields[4]);
    for (std::string form; std::getline(forms, form, '|');) {
      if (!form.empty()) cell.expected.insert(Utf8ToWin1252(form));
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

std::string Utf8(const CRefString& text) { return Win1252ToUtf8(text.GetText()); }

class EnglishGermanParadigmTest : public ::testing::Test {
 public:
  void SetUp() override {
    const char* installation = std::getenv("WB_PARADIGM_INSTALLATION");
    const std::string directory =
        installation != nullptr ? std::string(installation) + "/" : std::string(WB_DEMO_DIR);
    const CRefString native(FromNativePath(directory).c_str());
    ASSERT_TRUE(InitDirectories(native));
    SetDirectoryQ(native);
    SetSharedDirectory(CRefString());
    SetEngineProgramPath(CRefString(FromNativePath(directory + "engine").c_str()));
    engine_ = std::make_unique<CTranslationEngine>();
    engine_->Initialize(CWideString());
  }

  // A session of the direction, or -1 (a failure is recorded).
  int32_t OpenSession(int32_t from, int32_t to) {
    const int32_t direction = engine_->FindDirection(from, to);
    EXPECT_GE(direction, 0);
    const int32_t session = direction >= 0 ? engine_->OpenSession() : -1;
    if (session < 0) return -1;
    engine_->SetSessionUiLanguage(session, kLangIdEnglish);
    engine_->SetSessionDirection(session, direction);
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
    return session;
  }

  void TearDown() override {
    engine_.reset();
    SetEngineProgramPath(CRefString());
    TheTextTable().Close();
    ReleaseFileLayer();
  }

  // The window's cells of the lemma's reading in the word class, by
  // "form\tinflection"; empty when no reading of that class is the lemma.
  std::map<std::string, std::string> Cells(int32_t session, const std::string& lemma,
                                           const std::string& wordClass) {
    std::map<std::string, std::string> cells;
    const CTransWordArray readings =
        engine_->AnalyseToken(session, CWideString::FromText(lemma.c_str()));
    (void)engine_->TakeSessionStatus(session);
    for (uint32_t w = 0; w < readings.GetCount(); ++w) {
      const CTransWord word = readings.GetAt(w);
      const int32_t alternatives = word.GetAlternativeCount(CObjectPath());
      for (int32_t a = 1; a <= alternatives; ++a) {
        const CTransInfoHandle reading = word.GetSourceReading(a);
        const uint8_t category = reading.GetCategory();
        if (Utf8(GetPartOfSpeechName(category)) != wordClass) continue;
        if (reading.GetEntryText().GetText() != lemma) continue;
        for (const SInflectionCell& cell : ReadInflectionCells(*engine_, session, word, a)) {
          const std::string key =
              Utf8(engine_->GetFormName(session, category, cell.form)) + "\t" +
              Utf8(engine_->GetInflectionName(session, category, cell.form, cell.inflection));
          cells[key] = CRefString::FromWide(cell.text).GetText();
        }
        return cells;
      }
    }
    return cells;
  }

  void CheckOracle(const char* file, int32_t from, int32_t to) {
    const char* folder = std::getenv("WB_PARADIGM_CELLS");
    if (folder == nullptr) GTEST_SKIP() << "set WB_PARADIGM_CELLS to compare with the oracles";
    const std::vector<SCell> expected = ReadCells(std::string(folder) + "/" + file);
    ASSERT_FALSE(expected.empty()) << file;
    const int32_t session = OpenSession(from, to);
    ASSERT_GE(session, 0);
    const bool listMisses = std::getenv("WB_PARADIGM_MISSES") != nullptr;
    std::map<std::string, std::map<std::string, std::string>> paradigms;
    uint32_t right = 0;
    std::set<std::string> wrongLemmas;
    for (const SCell& cell : expected) {
      const std::string key = cell.lemma + "\t" + cell.wordClass;
      if (paradigms.count(key) == 0) paradigms[key] = Cells(session, cell.lemma, cell.wordClass);
      const std::map<std::string, std::string>& cells = paradigms[key];
      const auto found = cells.find(cell.form + "\t" + cell.inflection);
      const std::string shown = found != cells.end() ? found->second : "(no cell)";
      if (cell.expected.count(shown) != 0) {
        ++right;
        continue;
      }
      wrongLemmas.insert(key);
      if (listMisses) {
        std::string wanted;
        for (const std::string& form : cell.expected) wanted += Win1252ToUtf8(form) + " ";
        std::printf("%s miss %s (%s) %s/%s: %s [%s]\n", file, Win1252ToUtf8(cell.lemma).c_str(),
                    cell.wordClass.c_str(), cell.form.c_str(), cell.inflection.c_str(),
                    Win1252ToUtf8(shown).c_str(), wanted.c_str());
      }
    }
    engine_->CloseSession(session);
    std::printf("%s: %u of %zu cells right (%.1f %%), %zu of %zu paradigms wrong somewhere\n",
                file, right, expected.size(), 100.0 * right / expected.size(),
                wrongLemmas.size(), paradigms.size());
    // The aim: 99 % of the cells right.
    EXPECT_GE(100.0 * right, 99.0 * static_cast<double>(expected.size())) << file;
  }

  std::unique_ptr<CTranslationEngine> engine_;
};

// ---- Tables ---------------------------------------------------------------

// A lemma's cells, by "form\tinflection" (the English names), UTF-8.
struct SParadigm {
  const char* lemma;
  const char* wordClass;
  std::vector<std::pair<std::string, std::string>> cells;
};

void CheckTable(EnglishGermanParadigmTest& test, int32_t session,
                const std::vector<SParadigm>& table) {
  for (const SParadigm& paradigm : table) {
    const std::map<std::string, std::string> cells =
        test.Cells(session, Utf8ToWin1252(paradigm.lemma), paradigm.wordClass);
    EXPECT_FALSE(cells.empty()) << paradigm.lemma << " has no " << paradigm.wordClass;
    for (const auto& [cell, form] : paradigm.cells) {
      const auto found = cells.find(cell);
      EXPECT_TRUE(found != cells.end() && Win1252ToUtf8(found->second) == form)
          << paradigm.lemma << " " << cell << ": "
          << (found != cells.end() ? Win1252ToUtf8(found->second) : "(no cell)") << ", not "
          << form;
    }
  }
}

TEST_F(EnglishGermanParadigmTest, EnglishLemmasOfTheCoreInflect) {
  const int32_t session = OpenSession(kLangIdEnglish, kLangIdGerman);
  ASSERT_GE(session, 0);
  const std::string verb = "Conjugation\t";
  CheckTable(*this, session,
             {{"be", "Verb",
               {{verb + "Third person singular", "is"}, {verb + "Past tense", "was"},
                {verb + "Past participle", "been"}, {verb + "Present participle", "being"}}},
              {"see", "Verb", {{verb + "Past tense", "saw"}, {verb + "Past participle", "seen"}}},
              {"eat", "Verb",
               {{verb + "Third person singular", "eats"}, {verb + "Past tense", "ate"},
                {verb + "Past participle", "eaten"}}},
              {"house", "Noun",
               {{"Number and case\tPlural", "houses"},
                {"Number and case\tPlural possessive", "houses'"}}},
              {"woman", "Noun", {{"Number and case\tPlural", "women"}}},
              {"big", "Adjective",
               {{"Comparison\tComparative", "bigger"}, {"Comparison\tSuperlative", "biggest"}}},
              {"black", "Adjective", {{"Comparison\tComparative", "blacker"}}}});
  engine_->CloseSession(session);
}

TEST_F(EnglishGermanParadigmTest, GermanLemmasOfTheCoreInflect) {
  const int32_t session = OpenSession(kLangIdGerman, kLangIdEnglish);
  ASSERT_GE(session, 0);
  CheckTable(*this, session,
             {{"Haus", "Noun",
               {{"Neuter plural\tNom", "Häuser"}, {"Neuter plural\tDat", "Häusern"},
                {"Neuter singular\tGen", "Hauses"}}},
              {"Frau", "Noun", {{"Feminine plural\tNom", "Frauen"}}},
              {"sehen", "Verb",
               {{"Non-finite forms\tPast participle", "gesehen"},
                {"Present\ter, sie, es", "sieht"},
                {"Present subjunctive\tdu", "sehest"},
                {"Past subjunctive\tdu", "sähest"},
                {"Preterite\tihr", "saht"}}},
              {"essen", "Verb",
               {{"Non-finite forms\tPast participle", "gegessen"}, {"Preterite\ter, sie, es", "aß"}}},
              {"groß", "Adjective",
               {{"Comp. Masc\tNom", "größere"}, {"Super. Masc\tNom", "größte"}}},
              {"schwarz", "Adjective", {{"Comp. Masc (strong)\tNom", "schwärzerer"}}}});
  engine_->CloseSession(session);
}

// ---- Against the oracles ----------------------------------------------------

TEST_F(EnglishGermanParadigmTest, EnglishCellsMatchTheOracle) {
  CheckOracle("english.tsv", kLangIdEnglish, kLangIdGerman);
}

TEST_F(EnglishGermanParadigmTest, GermanCellsMatchTheOracle) {
  CheckOracle("german.tsv", kLangIdGerman, kLangIdEnglish);
}

}  // namespace english_german_paradigm_test
