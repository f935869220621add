// The inflection classes the dictionary import gives its entries: the word
// list's class for a listed word, the ending rules' for another, the
// regular class where no rule fits; readings of closed-class words that the
// word list contradicts dropped. Then, per language, irregular and frequent
// lemmas imported from small FreeDict-shaped entries with the demo
// installation's tables and word lists, installed in an engine and read
// cell by cell as the inflection window reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClassAssignment.h"
#include "DirectionImport.h"
#include "ImportText.h"
#include "base/files/FileRoles.h"
#include "base/strings/RefString.h"
#include "model/elements/TransElement.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "morphology/EndingRules.h"
#include "morphology/LanguageTableProvider.h"
#include "platform/Text.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "support/InflectionCells.h"
#include "support/InstalledEngineTest.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"

namespace class_assignment_test {

std::string ReadWords(const char* folder) {
  std::ifstream in(std::string(WB_MORPHOLOGY_DATA_DIR) + folder + "/words.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The word list the installation's import reads: for French and Italian
// the build's, which adds verbiste's verbs to words.txt.
std::string ReadImportWords(const char* folder) {
  std::ifstream in(std::string(WB_GENERATED_WORD_LISTS_DIR) + folder + ".words.txt",
                   std::ios::binary);
  if (!in) return ReadWords(folder);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.good() || in.eof();
}

// ---- The assignment on its own ------------------------------------------------

TEST(ClassAssignmentTest, AListedWordBeatsTheRuleAndARegularClassFillsWhereNoRuleFits) {
  CClassAssignment classes(kLanguageEnglish);
  ASSERT_TRUE(classes.AddWordList("# a comment\nNoun 9 child\nVerb 85 become\nArt. 2 the\n"))
      << classes.GetMessage();
  const struct {
    const char* headword;
    uint8_t partOfSpeech;
    uint32_t words;
    uint8_t ruleClass;
    uint8_t expected;
  } cases[] = {
      {"child", kPosNoun, 1, 1, 9},          // the list wins over the rule
      {"Child", kPosNoun, 1, 255, 9},        // English folds case
      {"become", kPosVerb, 1, 2, 85},        // not the e-drop rule
      {"box", kPosNoun, 1, 2, 2},            // only a rule fits
      {"accept", kPosVerb, 1, 255, 1},       // nothing fits: regular
      {"artist", kPosNoun, 1, 0, 1},         // nothing fits: regular
      {"child", kPosVerb, 1, 255, 1},        // listed in another class only
      {"ice cream", kPosNoun, 2, 255, 255},  // a phrase keeps the rule's answer
      {"of", kPosPreposition, 1, 255, 255},  // no regular class
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classes.Assign(c.headword, c.partOfSpeech, c.words, c.ruleClass), c.expected)
        << c.headword;
  }
  EXPECT_EQ(classes.GetCount(EClassSource::kWordList), 3u);
  EXPECT_EQ(classes.GetCount(EClassSource::kEndingRule), 1u);
  EXPECT_EQ(classes.GetCount(EClassSource::kRegular), 3u);
  EXPECT_EQ(classes.GetCount(EClassSource::kNotInflected), 2u);
  EXPECT_EQ(classes.FormatCounts(),
            "classes: 0 from the core, 3 from the word list, 0 from a listed verb after a prefix, "
            "0 from the speller, 1 by ending rules, 3 regular by default, 2 not inflected; 0 "
            "closed-class readings dropped");
}

TEST(ClassAssignmentTest, TheSpellersClassRanksBelowAListedVerbAndAboveTheRules) {
  CClassAssignment spanish(kLanguageSpanish);
  ASSERT_TRUE(spanish.AddWordList("Verb 31 tener\nVerb 36 querer\n")) << spanish.GetMessage();
  ASSERT_TRUE(spanish.AddSpellerClasses("# shown by the speller\nVerb 7 acertar\nVerb 8 "
                                        "querer\nVerb 8 sostener\nVerb 44 negar\n"))
      << spanish.GetMessage();
  const struct {
    const char* headword;
    uint8_t partOfSpeech;
    uint8_t ruleClass;
    uint8_t expected;
  } cases[] = {
      {"acertar", kPosVerb, 1, 7},    // the speller over the ending rule
      {"negar", kPosVerb, 5, 44},     // and over a spelling-change rule
      {"querer", kPosVerb, 2, 36},    // the word list over the speller
      {"sostener", kPosVerb, 2, 31},  // a listed verb after a prefix too
      {"acertar", kPosNoun, 1, 1},    // a verb's class only
      {"pensar", kPosVerb, 1, 1},     // the speller shows nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spanish.Assign(c.headword, c.partOfSpeech, 1, c.ruleClass), c.expected)
        << c.headword;
  }
  EXPECT_EQ(spanish.GetCount(EClassSource::kSpeller), 2u);
  EXPECT_FALSE(spanish.AddSpellerClasses("Verb x acertar\n"));
}

TEST(ClassAssignmentTest, AVerbAfterAPrefixTakesTheListedVerbsClass) {
  CClassAssignment german(kLanguageGerman);
  ASSERT_TRUE(german.AddWordList("Verb 42 kommen\nVerb 65 stehen\nVerb 43 haben\n"));
  EXPECT_EQ(german.FindPrefixedClass("bekommen"), 42);
  EXPECT_EQ(german.FindPrefixedClass("verstehen"), 65);
  // Separable and two-way prefixes leave the conjugation alone too; a
  // longer prefix is tried before one it begins with.
  const struct {
    const char* verb;
    uint8_t expected;
  } prefixed[] = {{"ankommen", 42},      {"mitkommen", 42},  {"zurückkommen", 42},
                  {"hinterstehen", 65},  {"aufstehen", 65},  {"\xC3\xBC" "berstehen", 65},
                  {"ankaufen", 0},       {"umkommen", 42}};
  for (const auto& c : prefixed) {
    std::string verb;
    ASSERT_TRUE(ConvertToWindows1252(c.verb, verb)) << c.verb;
    EXPECT_EQ(german.FindPrefixedClass(verb), c.expected) << c.verb;
  }
  EXPECT_EQ(german.Assign("bekommen", kPosVerb, 1, 1), 42);
  EXPECT_EQ(german.GetCount(EClassSource::kPrefixed), 1u);
  CClassAssignment spanish(kLanguageSpanish);
  ASSERT_TRUE(spanish.AddWordList("Verb 31 tener\nVerb 62 ser\n"));
  EXPECT_EQ(spanish.FindPrefixedClass("mantener"), 31);
  // Too short a verb lends nothing: "toser" is no form of "ser".
  EXPECT_EQ(spanish.FindPrefixedClass("toser"), 0);
  EXPECT_EQ(spanish.FindPrefixedClass("deser"), 0);
  // The list's own class comes first.
  ASSERT_TRUE(spanish.AddWordList("Verb 7 detener\n"));
  EXPECT_EQ(spanish.Assign("detener", kPosVerb, 1, 2), 7);
}

TEST(ClassAssignmentTest, AShortVerbAfterAPrefixTakesTheClassOfAListedVerbOfAnotherPrefixOnIt) {
  // "vir" spells whole words; "convir" conjugates as every verb on "vir".
  CClassAssignment portuguese(kLanguagePortuguese);
  ASSERT_TRUE(portuguese.AddWordList("Verb 39 vir\nVerb 40 convir\nVerb 9 ver\n"));
  const struct {
    const char* verb;
    uint8_t expected;
  } cases[] = {
      {"devir", 40},     // "deve" is "dever"'s, not a regular "devir"'s
      {"provir", 40},    // another prefix on the same verb
      {"convir", 0},     // the listed verb itself is no prefixed one
      {"vir", 0},        // no prefix
      {"prever", 0},     // no listed verb of another prefix on "ver"
      {"desconvir", 40}, // a longer donor after the prefix
  };
  for (const auto& c : cases) {
    EXPECT_EQ(portuguese.FindPrefixedClass(c.verb), c.expected) << c.verb;
  }
  EXPECT_EQ(portuguese.Assign("devir", kPosVerb, 1, 3), 40);
}

TEST(ClassAssignmentTest, AHeadwordOfOneLetterDoesNotInflectUnlessTheListSaysSo) {
  CClassAssignment spanish(kLanguageSpanish);
  ASSERT_TRUE(spanish.AddWordList("Noun 4 a\n"));
  const struct {
    const char* headword;
    uint8_t ruleClass;
    uint8_t expected;
  } cases[] = {
      {"e", 3, kNoRuleClass},    // no plural "es" of the letter
      {"o", 255, kNoRuleClass},  // nor a regular class where no rule fits
      {"a", 3, 4},               // the list's class stands
      {"es", 3, 3},              // two letters take their rule
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spanish.Assign(c.headword, kPosNoun, 1, c.ruleClass), c.expected) << c.headword;
  }
  EXPECT_EQ(spanish.GetCount(EClassSource::kNotInflected), 2u);
}

TEST(ClassAssignmentTest, GermanMatchesCaseAsWritten) {
  CClassAssignment classes(kLanguageGerman);
  ASSERT_TRUE(classes.AddWordList("Noun 42 Haus\nVerb 3 essen\n"));
  EXPECT_EQ(classes.FindListedClass("Haus", kPosNoun), 42);
  EXPECT_EQ(classes.FindListedClass("haus", kPosNoun), 0);
  EXPECT_EQ(classes.FindListedClass("essen", kPosVerb), 3);
  EXPECT_EQ(classes.FindListedClass("Essen", kPosVerb), 0);
}

TEST(ClassAssignmentTest, EveryListedClassOfAHeadwordIsFoundAtOnce) {
  // The mask of listed classes says what asking for each class says: as
  // written in German, also lower-cased in the other languages.
  const char* const list = "Noun 42 Haus\nVerb 3 essen\nNoun 7 Essen\nNoun 4 water\n"
                           "Verb 5 water\nAdj. 6 Green\nNoun 8 Green\n";
  struct SCase {
    int32_t language;
    const char* headword;
    uint32_t expected;
  };
  const SCase cases[] = {
      {kLanguageGerman, "Haus", 1u << kPosNoun},
      {kLanguageGerman, "haus", 0},
      {kLanguageGerman, "essen", 1u << kPosVerb},
      {kLanguageGerman, "Essen", 1u << kPosNoun},
      {kLanguageGerman, "green", 0},
      {kLanguageEnglish, "water", 1u << kPosNoun | 1u << kPosVerb},
      {kLanguageEnglish, "Water", 1u << kPosNoun | 1u << kPosVerb},
      {kLanguageEnglish, "ESSEN", 1u << kPosNoun | 1u << kPosVerb},
      {kLanguageEnglish, "green", 1u << kPosAdjective | 1u << kPosNoun},
      {kLanguageEnglish, "Green", 1u << kPosAdjective | 1u << kPosNoun},
      {kLanguageEnglish, "house", 0},
  };
  for (const SCase& test : cases) {
    CClassAssignment classes(test.language);
    ASSERT_TRUE(classes.AddWordList(list));
    const uint32_t mask = classes.FindListedClasses(test.headword);
    EXPECT_EQ(mask, test.expected) << test.headword;
    for (uint8_t p = 1; p < kPartOfSpeechCodeCount; ++p) {
      EXPECT_EQ((mask >> p & 1u) != 0, classes.FindListedClass(test.headword, p) != 0)
          << test.headword << " " << int{p};
    }
  }
}

TEST(ClassAssignmentTest, ClosedClassReadingsInAnOpenClassAreContradicted) {
  CClassAssignment classes(kLanguageEnglish);
  ASSERT_TRUE(classes.AddWordList("Art. 2 the\nPPro 5 it\nDem. 2 that\n"));
  classes.NoteCoreReading("that", kPosConjunction);
  classes.NoteCoreReading("this", kPosDemonstrative);
  classes.NoteCoreReading("this", kPosVerb);
  classes.NoteCoreReading("other", kPosPronoun);
  EXPECT_TRUE(classes.Contradicts("the", kPosVerb));
  EXPECT_TRUE(classes.Contradicts("the", kPosNoun));
  EXPECT_TRUE(classes.Contradicts("the", kPosAdjective));
  EXPECT_TRUE(classes.Contradicts("it", kPosVerb));
  // A pronoun's noun or adjective may be a real homograph.
  EXPECT_FALSE(classes.Contradicts("it", kPosNoun));
  EXPECT_FALSE(classes.Contradicts("other", kPosAdjective));
  // Classes the list or the core names, and classes not checked, stay.
  EXPECT_FALSE(classes.Contradicts("this", kPosVerb));
  EXPECT_FALSE(classes.Contradicts("that", kPosAdverb));
  EXPECT_FALSE(classes.Contradicts("the", kPosArticle));
  // Words of open classes only are never checked.
  EXPECT_FALSE(classes.Contradicts("house", kPosVerb));
  EXPECT_EQ(classes.GetContradictedCount(), 4u);
}

TEST(ClassAssignmentTest, AnArticleWithACapitalIsNoWordOfItsOwn) {
  CClassAssignment classes(kLanguageEnglish);
  ASSERT_TRUE(classes.AddWordList("Art. 2 the\nPPro 5 it\nNoun 1 Turkey\n"));
  classes.NoteCoreReading("I", kPosPronoun);
  EXPECT_TRUE(classes.Contradicts("The", kPosNoun));
  EXPECT_TRUE(classes.Contradicts("THE", kPosAdverb));
  // Only articles: a capitalised pronoun or a capitalised word the core or
  // the list names stays.
  EXPECT_FALSE(classes.Contradicts("It", kPosNoun));
  EXPECT_FALSE(classes.Contradicts("I", kPosPronoun));
  EXPECT_FALSE(classes.Contradicts("Turkey", kPosNoun));
}

TEST(ClassAssignmentTest, ABrokenWordListLineIsNamed) {
  const char* broken[] = {"Noun x child\n", "Noun 0 child\n", "Noun 255 child\n",
                          "Nope 1 child\n", "Noun 1\n",       "Noun 1 \xE2\x86\x92\n"};
  for (const char* text : broken) {
    CClassAssignment classes(kLanguageEnglish);
    EXPECT_FALSE(classes.AddWordList(std::string("Noun 1 house\n") + text)) << text;
    EXPECT_NE(classes.GetMessage().find("line 2"), std::string::npos) << classes.GetMessage();
  }
}

TEST(ClassAssignmentTest, EveryInstalledWordListParses) {
  for (const char* folder : {"english", "spanish", "german", "french", "italian", "portuguese"}) {
    CClassAssignment classes(kLanguageEnglish);
    EXPECT_TRUE(classes.AddWordList(ReadWords(folder))) << folder << ": " << classes.GetMessage();
    EXPECT_GT(classes.GetWordCount(), 200u) << folder;
  }
}

// A core dictionary's reading is merged as it stands, in front of the
// imported ones: an open-class word the word list names must carry the
// list's class there, or the direction inflects it by its ending alone
// (perro without perra, chien without chienne).
TEST(ClassAssignmentTest, CoreWordsOfTheWordListsCarryTheirListedClass) {
  const struct {
    char letter;
    const char* folder;
  } languages[] = {{'S', "spanish"}, {'F', "french"}, {'I', "italian"}, {'P', "portuguese"}};
  const char letters[] = "ESGFIP";
  uint32_t checked = 0;
  for (const auto& language : languages) {
    std::map<std::string, std::string> listed;  // "part of speech\theadword" -> class
    std::istringstream words(ReadWords(language.folder));
    for (std::string line; std::getline(words, line);) {
      std::istringstream fields(line);
      std::string pos, inflectionClass, headword;
      if (fields >> pos >> inflectionClass >> headword && pos[0] != '#') {
        listed.emplace(pos + "\t" + headword, inflectionClass);
      }
    }
    for (const char target : std::string(letters)) {
      if (target == language.letter) continue;
      const std::string name = std::string(1, language.letter) + target + ".txt";
      std::ifstream in(std::string(WB_CORE_DICTIONARY_DIR) + name, std::ios::binary);
      ASSERT_TRUE(in) << name;
      for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() < 3 || line[0] == '#' || line[0] == '@' || fields[2][0] == '@') continue;
        const std::string pos = fields[1] == "Adjective" ? "Adj." : fields[1];
        const auto found = listed.find(pos + "\t" + fields[0]);
        if (found == listed.end()) continue;
        ++checked;
        EXPECT_EQ(fields.size() > 6 ? fields[6] : std::string(), found->second)
            << name << ": " << fields[0];
      }
    }
  }
  EXPECT_GT(checked, 20u);
}

// The articles and demonstratives agree with their noun: every core
// dictionary gives each of their headwords its inflection class (the
// forms, listed as headwords of their own, 255), or the target word stays
// in the form of its lemma ("este casas").
TEST(ClassAssignmentTest, CoreArticlesAndDemonstrativesCarryTheirClass) {
  const char letters[] = "ESGFIP";
  uint32_t checked = 0;
  for (const char source : std::string(letters)) {
    for (const char target : std::string(letters)) {
      if (target == source) continue;
      const std::string name = std::string(1, source) + target + ".txt";
      std::ifstream in(std::string(WB_CORE_DICTIONARY_DIR) + name, std::ios::binary);
      ASSERT_TRUE(in) << name;
      for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() < 3 || line[0] == '#' || line[0] == '@') continue;
        if (fields[1] != "Art." && fields[1] != "Dem.") continue;
        ++checked;
        EXPECT_TRUE(fields.size() > 6 && !fields[6].empty()) << name << ": " << fields[0];
      }
    }
  }
  EXPECT_GT(checked, 100u);
}

// ---- Imported entries read through the engine ---------------------------------

struct SLanguage {
  int32_t language;
  int32_t langId;
  const char* folder;
  char letter;
  const char* file;  // of the tables and the language definition
};
constexpr SLanguage kEnglishData{kLanguageEnglish, kLangIdEnglish, "english", 'E', "English"};
constexpr SLanguage kSpanishData{kLanguageSpanish, kLangIdSpanish, "spanish", 'S', "Spanish"};
constexpr SLanguage kFrenchData{kLanguageFrench, kLangIdFrench, "french", 'F', "French"};
constexpr SLanguage kItalianData{kLanguageItalian, kLangIdItalian, "italian", 'I', "Italian"};
constexpr SLanguage kPortugueseData{kLanguagePortuguese, kLangIdPortuguese, "portuguese", 'P',
                                    "Portug"};
constexpr SLanguage kGermanData{kLanguageGerman, kLangIdGerman, "german", 'G', "German"};

// A lemma, the class it is looked up in, cells its paradigm must show and
// forms it must not (the regular-looking forms a wrong class makes).
struct SLemma {
  const char* lemma;
  uint8_t partOfSpeech;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

class ImportedParadigmTest : public CInstalledEngineTest {
 protected:
  // Imports the entries (FreeDict's text, UTF-8) for the language to
  // English with the demo tables and the language's word list, and answers
  // the readable-source lines written.
  std::vector<std::string> ImportLines(const SLanguage& language,
                                       const std::vector<std::string>& entries) {
    std::vector<std::string> lines;
    CScratchDir scratch;
    EXPECT_TRUE(scratch.IsValid());
    EXPECT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
    std::string source;
    {
      CTableFileProvider provider;
      CInflectorRef tables(&provider, nullptr, language.language);
      EXPECT_EQ(tables.GetStatus(), 0) << language.folder;
      CInflectorBinding binding;
      binding.Assign(tables);
      CDirectionImport import(language.language, language.language == kLanguageEnglish
                                                     ? kLanguageSpanish
                                                     : kLanguageEnglish);
      EXPECT_TRUE(import.AddWordList(ReadImportWords(language.folder))) << import.GetMessage();
      import.SetBinding(&binding);
      import.SetSourceName("freedict-test", false);
      for (const std::string& entry : entries) import.AddEntry(entry, false);
      EXPECT_TRUE(import.Write(scratch.FilePathText("XXGEN.IDD"), &source)) << import.GetMessage();
      counts_ = import.GetClassAssignment().FormatCounts();
    }
    ReleaseFileLayer();
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line[0] != '@' && line[0] != '#') lines.push_back(line);
    }
    return lines;
  }

  // Every cell the inflection window shows for the lemma's reading in the
  // part of speech: each form and inflection of the language definition,
  // the module's form, else the tables' form.
  std::set<std::string> Cells(int32_t session, const char* lemma, uint8_t partOfSpeech) {
    std::set<std::string> cells;
    const CTransWordArray readings =
        engine_->AnalyseToken(session, CWideString::FromText(Win1252(lemma).c_str()));
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0) << lemma;
    if (readings.GetCount() == 0) return cells;
    const CTransWord word = readings.GetAt(0);
    const int32_t alternatives = word.GetAlternativeCount(CObjectPath());
    for (int32_t a = 1; a <= alternatives; ++a) {
      const CTransInfoHandle reading = word.GetSourceReading(a);
      if (reading.GetCategory() != partOfSpeech) continue;
      for (const SInflectionCell& cell : ReadInflectionCells(*engine_, session, word, a)) {
        if (cell.text.GetLength() != 0) {
          cells.insert(Win1252ToUtf8(Text(CRefString::FromWide(cell.text))));
        }
      }
      break;
    }
    return cells;
  }

  static std::string Win1252(const char* utf8) { return Utf8ToWin1252(utf8); }

  // Every "lemma/part of speech" the token's readings give.
  std::set<std::string> LemmasOf(int32_t session, const char* token) {
    std::set<std::string> lemmas;
    const CTransWordArray readings =
        engine_->AnalyseToken(session, CWideString::FromText(Win1252(token).c_str()));
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0) << token;
    if (readings.GetCount() == 0) return lemmas;
    const CTransWord word = readings.GetAt(0);
    const int32_t alternatives = word.GetAlternativeCount(CObjectPath());
    for (int32_t a = 1; a <= alternatives; ++a) {
      const CTransInfoHandle reading = word.GetSourceReading(a);
      lemmas.insert(Win1252ToUtf8(Text(reading.GetEntryText())) + "/" +
                    std::to_string(reading.GetCategory()));
    }
    return lemmas;
  }

  // Inflected forms of the imported lemmas ("token", "lemma/part of
  // speech"), recognised after the paradigms are checked.
  struct SForm {
    const char* token;
    std::string lemma;
  };
  std::vector<SForm> forms_;

  void CheckParadigms(const SLanguage& language, const std::vector<std::string>& entries,
                      const std::vector<SLemma>& lemmas) {
    const std::vector<std::string> lines = ImportLines(language, entries);
    // English goes to Spanish, the other languages to English.
    const bool english = language.language == kLanguageEnglish;
    const std::string letters = std::string(1, language.letter) + (english ? "S" : "E");
    // The demo installation's tables (French and Italian verbs come from
    // verbiste there) and language definition, which names the window's
    // forms.
    Start(SEngineInstallationOptions().Pairs({letters}).Entries(letters, lines),
          [&](CEngineInstallation& installation) {
            for (const char* extension : {".VER", ".MOD", ".idf"}) {
              const std::string name = std::string(language.file) + extension;
              std::string bytes;
              ASSERT_TRUE(ReadBytes(std::string(WB_DEMO_DIR) + name, bytes)) << name;
              ASSERT_TRUE(installation.WriteFile(name, bytes)) << name;
            }
          });
    if (HasFatalFailure()) return;
    const int32_t direction =
        engine_->FindDirection(language.langId, english ? kLangIdSpanish : kLangIdEnglish);
    ASSERT_GE(direction, 0);
    const int32_t session = engine_->OpenSession();
    ASSERT_GE(session, 0);
    engine_->SetSessionDirection(session, direction);
    ASSERT_EQ(engine_->TakeSessionStatus(session), 0);
    for (const SLemma& lemma : lemmas) {
      const std::set<std::string> cells = Cells(session, lemma.lemma, lemma.partOfSpeech);
      const std::string shown = testing::PrintToString(cells);
      for (const std::string& form : lemma.present) {
        EXPECT_EQ(cells.count(form), 1u) << lemma.lemma << " lacks " << form << ": " << shown;
      }
      for (const std::string& form : lemma.absent) {
        EXPECT_EQ(cells.count(form), 0u) << lemma.lemma << " shows " << form << ": " << shown;
      }
    }
    for (const SForm& form : forms_) {
      const std::set<std::string> found = LemmasOf(session, form.token);
      EXPECT_EQ(found.count(form.lemma), 1u) << form.token << " is not read as " << form.lemma
                                             << ": " << testing::PrintToString(found);
    }
    engine_->CloseSession(session);
  }

  std::string counts_;
};

TEST_F(ImportedParadigmTest, English) {
  forms_ = {{"children", "child/1"}, {"horses", "horse/1"}, {"said", "say/3"},
            {"said", "said/4"},      {"knows", "know/3"},   {"seems", "seem/3"},
            {"became", "become/3"},  {"worse", "bad/4"}};
  CheckParadigms(
      kEnglishData,
      {"accept <v>\naceptar\n", "be <v>\nser\n", "become <v>\nvolverse\n", "bad <adj>\nmalo\n",
       "age <n>\nedad\n", "artist <n>\nartista\n", "child <n>\nni\xC3\xB1o\n", "know <v>\nsaber\n",
       "seem <v>\nparecer\n", "horse <n>\ncaballo\n", "system <n>\nsistema\n", "say <v>\ndecir\n",
       "said <adj>\ndicho\n", "drive <v>\nconducir\n", "well <adj>\nsano\n"},
      {{"accept", kPosVerb, {"accepts", "accepted", "accepting"}, {}},
       {"be", kPosVerb, {"is", "was", "been", "being"}, {"@was", "@be"}},
       {"become", kPosVerb, {"became", "becomes", "becoming"}, {"becomed"}},
       {"bad", kPosAdjective, {"worse", "worst"}, {"badder", "baddest"}},
       {"age", kPosNoun, {"ages"}, {}},
       {"artist", kPosNoun, {"artists"}, {}},
       {"child", kPosNoun, {"children"}, {"childs"}},
       {"know", kPosVerb, {"knows", "knew", "known"}, {"knowed"}},
       {"seem", kPosVerb, {"seems", "seemed"}, {}},
       {"horse", kPosNoun, {"horses"}, {}},
       {"system", kPosNoun, {"systems"}, {}},
       {"say", kPosVerb, {"says", "said"}, {"sayed"}},
       {"drive", kPosVerb, {"drove", "driven", "drives"}, {"drived"}},
       {"well", kPosAdjective, {"better", "best"}, {"weller"}}});
  EXPECT_NE(counts_.find("from the word list"), std::string::npos) << counts_;
}

TEST_F(ImportedParadigmTest, Spanish) {
  forms_ = {{"cay\xC3\xB3", "caer/3"},
            {"pondr\xC3\xA1n", "poner/3"},
            {"dieron", "dar/3"},
            {"amigas", "amigo/1"},
            {"hija", "hijo/1"},
            {"tiende", "tender/3"},
            {"llueve", "llover/3"},
            {"adquiere", "adquirir/3"}};
  CheckParadigms(
      kSpanishData,
      {"caer <v>\nfall\n", "poner <v>\nput\n", "dar <v>\ngive\n", "descubrir <v>\ndiscover\n", "tender <v>\ntend\n",
       "acrecentar <v>\nincrease\n", "llover <v>\nrain\n",
       "amigo <n, m>\nfriend\n", "hijo <n, m>\nson\n", "mantener <v>\nkeep\n",
       "componer <v>\ncompose\n", "requerir <v>\nrequire\n", "advertir <v>\nwarn\n",
       "adquirir <v>\nacquire\n"},
      {{"caer", kPosVerb, {"cae", "cay\xC3\xB3", "cayendo"}, {"caan", "cai\xC3\xB3", "caiendo"}},
       {"poner", kPosVerb, {"pondr\xC3\xA1n", "puesto"}, {"poner\xC3\xA1n", "ponido"}},
       {"dar", kPosVerb, {"doy", "dieron"}, {"do", "daron"}},
       {"descubrir", kPosVerb, {"descubierto"}, {"descubrida", "descubrido"}},
       {"amigo", kPosNoun, {"amigos", "amiga", "amigas"}, {}},
       {"hijo", kPosNoun, {"hijos", "hija", "hijas"}, {}},
       {"mantener", kPosVerb, {"mantiene", "mantuvo"}, {"mantenió"}},
       {"componer", kPosVerb, {"compondrán", "compuesto"}, {"componerán"}},
       // The stem's e of a verb in -erir or -ertir, as ending rules tell it.
       {"requerir", kPosVerb, {"requiere", "requirió", "requiriendo"}, {"requere", "requerió"}},
       {"advertir", kPosVerb, {"advierte", "advirtió"}, {"adverte", "advertió"}},
       // The stressed i of a verb in -quirir opens to ie; unstressed it stays.
       {"adquirir", kPosVerb, {"adquiere", "adquirimos", "adquirió"},
        {"adquire", "adquierimos", "adquierió"}},
       // Stem-changing verbs the word list names: no ending tells them.
       {"tender", kPosVerb, {"tiende", "tendió"}, {"tende"}},
       {"acrecentar", kPosVerb, {"acrecienta"}, {"acrecenta"}},
       {"llover", kPosVerb, {"llueve"}, {"llove"}}});
}

TEST_F(ImportedParadigmTest, Italian) {
  forms_ = {{"viene", "venire/3"},
            {"dice", "dire/3"},
            {"bambine", "bambino/1"},
            {"chiesto", "chiedere/3"},
            {"richiesta", "richiedere/3"},
            {"dipeso", "dipendere/3"},
            {"mogli", "moglie/1"},
            {"ali", "ala/1"}};
  CheckParadigms(
      kItalianData,
      {"cadere <v>\nfall\n", "dire <v>\nsay\n", "bambino <n, m>\nchild\n", "venire <v>\ncome\n",
       "chiedere <v>\nask\n", "richiedere <v>\nrequire\n", "dipendere <v>\ndepend\n",
       "moglie <n, f>\nwife\n", "paio <n, m>\npair\n", "champagne <n, m>\nchampagne\n",
       "ala <n, f>\nwing\n", "re <n, m>\nking\n"},
      {{"chiedere", kPosVerb, {"chiesto", "chiesta", "chiesi", "chiese", "chiediamo"},
        {"chieduta", "chieso", "chiesa"}},
       {"richiedere", kPosVerb, {"richiesto", "richiesero"}, {"richieso"}},
       {"cadere", kPosVerb, {"caddi", "cadr\xC3\xB2"}, {"cadetti", "cader\xC3\xB2"}},
       {"dire", kPosVerb, {"dico", "detto"}, {"disco"}},
       {"venire", kPosVerb, {"viene", "venuto"}, {}},
       // Every verb in -pendere as appendere.
       {"dipendere", kPosVerb, {"dipeso", "dipesi"}, {"dipenduto"}},
       // Nouns whose plural no ending tells, from the word list.
       {"moglie", kPosNoun, {"mogli"}, {"moglii"}},
       {"paio", kPosNoun, {"paia"}, {"pai"}},
       {"champagne", kPosNoun, {"champagne"}, {"champagni"}},
       {"ala", kPosNoun, {"ali"}, {"ale"}},
       {"re", kPosNoun, {"re"}, {"ri"}},
       {"bambino", kPosNoun, {"bambini", "bambina", "bambine"}, {}}});
}

TEST_F(ImportedParadigmTest, French) {
  forms_ = {{"envoie", "envoyer/3"}, {"voit", "voir/3"}, {"partait", "partir/3"},
            {"inqui\xC3\xA8te", "inqui\xC3\xA9ter/3"}, {"d\xC3\xA9tails", "d\xC3\xA9tail/1"},
            {"compl\xC3\xA8te", "complet/4"}};
  CheckParadigms(
      kFrenchData,
      {"inclure <v>\ninclude\n", "envoyer <v>\nsend\n", "partir <v>\nleave\n", "voir <v>\nsee\n",
       "inqui\xC3\xA9ter <v>\nworry\n", "homme <n, masc>\nman\n", "heureux <adj>\nhappy\n",
       "d\xC3\xA9tail <n, masc>\ndetail\n", "travail <n, masc>\nwork\n", "complet <adj>\ncomplete\n",
       "muet <adj>\nmute\n", "pouvoir <v>\nbe able\n"},
      {{"inclure", kPosVerb, {"inclut", "inclus"}, {}},
       {"envoyer", kPosVerb, {"enverra", "envoie"}, {"envoiera"}},
       {"partir", kPosVerb, {"partait", "pars"}, {"partissait"}},
       {"voir", kPosVerb, {"voyait", "vu"}, {"voissait"}},
       // Only verbiste's list tells this verb from the regular -er verbs.
       {"inqui\xC3\xA9ter", kPosVerb, {"inqui\xC3\xA8te", "inqui\xC3\xA8tent"}, {"inqui\xC3\xA9te"}},
       // The mark of a mute h that elision needs is no letter of the form.
       {"homme", kPosNoun, {"homme", "hommes"}, {"`homme", "`hommes"}},
       {"heureux", kPosAdjective, {"heureux", "heureuse", "heureuses"}, {"`heureuse"}},
       // Nouns in -ail take -s but for the few in -aux; adjectives in -et
       // double the t but for those in -plet, -cret, -quiet.
       {"d\xC3\xA9tail", kPosNoun, {"d\xC3\xA9tails"}, {"d\xC3\xA9taux"}},
       {"travail", kPosNoun, {"travaux"}, {"travails"}},
       {"complet", kPosAdjective, {"compl\xC3\xA8te", "compl\xC3\xA8tes"}, {"complete", "complette"}},
       {"muet", kPosAdjective, {"muette", "muettes"}, {"muete"}},
       // A verb that takes no direct object: its participle never agrees.
       {"pouvoir", kPosVerb, {"pu", "peut"}, {"pue", "pues"}}});
}

TEST_F(ImportedParadigmTest, Portuguese) {
  forms_ = {{"deram", "dar/3"}, {"soubemos", "saber/3"}, {"vinha", "vir/3"}, {"filhas", "filho/1"}};
  CheckParadigms(kPortugueseData,
                 {"perder <v>\nlose\n", "dar <v>\ngive\n", "saber <v>\nknow\n", "vir <v>\ncome\n",
                  "filho <n, m>\nson\n"},
                 {{"perder", kPosVerb, {"perca", "perdeu"}, {"perda"}},
                  {"dar", kPosVerb, {"deram", "d\xC3\xA1"}, {"daram"}},
                  {"saber", kPosVerb, {"soubemos", "sei"}, {}},
                  {"vir", kPosVerb, {"vinha", "vem"}, {"via"}},
                  {"filho", kPosNoun, {"filhos", "filha", "filhas"}, {}}});
}

TEST_F(ImportedParadigmTest, German) {
  forms_ = {{"L\xC3\xA4nder", "Land/1"}, {"Kinder", "Kind/1"}, {"M\xC3\xA4nner", "Mann/1"},
            {"l\xC3\xA4ngere", "lang/4"}, {"\xC3\x84pfel", "Apfel/1"}, {"W\xC3\xBCrmer", "Wurm/1"},
            {"err\xC3\xA4t", "erraten/3"}, {"Anf\xC3\xA4nge", "Anfang/1"},
            {"w\xC3\xA4" "chst", "wachsen/3"}};
  CheckParadigms(
      kGermanData,
      {"Land <n, neut>\ncountry\n", "Kind <n, neut>\nchild\n", "Mann <n, masc>\nman\n",
       "Vater <n, masc>\nfather\n", "bekommen <v>\nget\n", "verstehen <v>\nunderstand\n",
       "helfen <v>\nhelp\n", "\xC3\xBC" "berleben <v>\nsurvive\n", "Leute <n, pl>\npeople\n",
       "Kaffee <n, masc>\ncoffee\n", "l\xC3\xBCgen <v>\nlie\n", "entscheiden <v>\ndecide\n",
       "lang <adj>\nlong\n", "ankommen <v>\narrive\n", "erraten <v>\nguess\n",
       "Geist <n, masc>\nspirit\n", "Wurm <n, masc>\nworm\n", "Apfel <n, masc>\napple\n",
       "Anfang <n, masc>\nbeginning\n", "wachsen <v>\ngrow\n"},
      {{"Land", kPosNoun, {"L\xC3\xA4nder", "L\xC3\xA4ndern"}, {}},
       {"Vater", kPosNoun, {"V\xC3\xA4ter"}, {}},
       {"bekommen", kPosVerb, {"bekam", "bekommen"}, {"bekommte", "gebekommen"}},
       {"verstehen", kPosVerb, {"verstand", "verstanden"}, {"verstehte"}},
       {"Kind", kPosNoun, {"Kinder"}, {}},
       {"Mann", kPosNoun, {"M\xC3\xA4nner"}, {}},
       {"helfen", kPosVerb, {"geholfen", "hilft", "half", "h\xC3\xBClfe"}, {"gehelft", "helfte"}},
       {"\xC3\xBC" "berleben", kPosVerb, {"\xC3\xBC" "berlebt"}, {"ge\xC3\xBC" "berlebt"}},
       {"Leute", kPosNoun, {"Leute", "Leuten"}, {"Leutes"}},
       {"Kaffee", kPosNoun, {"Kaffees"}, {"Kaffeen"}},
       {"l\xC3\xBCgen", kPosVerb, {"log", "gelogen", "l\xC3\xB6ge"}, {"l\xC3\xBCgte", "gel\xC3\xBCgt"}},
       {"entscheiden", kPosVerb, {"entschied", "entschieden", "entschiedest"},
        {"entscheidete", "geentschieden"}},
       {"lang", kPosAdjective, {"l\xC3\xA4ngere", "l\xC3\xA4ngsten"}, {"langere"}},
       // A separable or inseparable prefix leaves the verb's class alone.
       {"ankommen", kPosVerb, {"angekommen"}, {"angekommt", "ankommte"}},
       {"erraten", kPosVerb, {"err\xC3\xA4t", "erriet", "erraten"}, {"erratete", "geerraten"}},
       {"Geist", kPosNoun, {"Geister"}, {"Geisten"}},
       {"Wurm", kPosNoun, {"W\xC3\xBCrmer"}, {"Wurme"}},
       {"Apfel", kPosNoun, {"\xC3\x84pfel"}, {"Apfeln", "Apfele"}},
       {"Anfang", kPosNoun, {"Anf\xC3\xA4nge", "Anfanges"}, {"Anfange", "\xC3\x84nfange"}},
       // An umlauted s stem merges -st into -t.
       {"wachsen", kPosVerb, {"w\xC3\xA4" "chst", "wuchs", "gewachsen"},
        {"w\xC3\xA4" "chsst", "wachste"}}});
}

}  // namespace class_assignment_test
