// paradigmcheck: reads a language's paradigms through an installation's
// engine, cell by cell as the workbench's inflection window reads them,
// and compares them with an expected-cells table written by an outside
// oracle (CellTable.h).
//
//   paradigmcheck --installation <dir> --language <code> --cells <file>
//                 [--aim <percent>]
//
// Codes are ISO 639-3: eng deu fra ita por spa. Every lemma is looked up
// through a direction from the language; the first reading of the word
// class (the one whose entry text is the lemma, where there is one) is
// inflected with InflectEntry, else from the tables, for every form and
// inflection of the language definition. A cell is right when the form
// shown is one of the expected forms. A lemma the installation does not
// know in that word class is listed apart and not counted.
//
// Prints the share of cells right and every wrong cell (lemma, word class,
// form, inflection, shown form, expected forms), then the share of the
// expected one-word forms that the word analyser reads back to their lemma
// in their word class (a verb's form also as the adjective made from its
// participle), and every form it does not ("unread") with the readings it
// gave instead. Exit codes: 0 done (and the share reaches the aim, if one
// is given); 1 the share is under the aim; 2 usage or an unreadable table;
// 3 no direction from the language.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "CellTable.h"
#include "base/core/MessageHook.h"
#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "model/elements/TransElement.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace {

using paradigm_check::SExpectedCell;

constexpr const char* kUsage =
    "usage: paradigmcheck --installation <dir> --language <code> --cells <file> "
    "[--aim <percent>]\n";

enum : int { kExitDone = 0, kExitUnderAim = 1, kExitUsage = 2, kExitNoDirection = 3 };

constexpr int32_t kLangIdEnglishUi = 9;
constexpr int32_t kStatusNoSurfaceForms = 11;

struct SLanguage {
  const char* code;
  int32_t langId;
  const char* name;
};

constexpr SLanguage kLanguages[] = {
    {"eng", 9, "English"},  {"deu", 7, "German"},      {"fra", 12, "French"},
    {"ita", 16, "Italian"}, {"por", 22, "Portuguese"}, {"spa", 10, "Spanish"},
};

struct SArguments {
  std::string installation;
  const SLanguage* language = nullptr;
  std::string cells;
  double aim = -1;
};

bool ParseArguments(int argc, char** argv, SArguments& arguments) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--installation") {
      arguments.installation = value;
    } else if (name == "--cells") {
      arguments.cells = value;
    } else if (name == "--aim") {
      char* end = nullptr;
      arguments.aim = std::strtod(value.c_str(), &end);
      if (end == value.c_str() || *end != '\0') return false;
    } else if (name == "--language") {
      for (const SLanguage& language : kLanguages) {
        if (value == language.code) arguments.language = &language;
      }
      if (arguments.language == nullptr) return false;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !arguments.installation.empty() && arguments.language != nullptr &&
         !arguments.cells.empty();
}

std::string ToUtf8(const CRefString& text) {
  return Win1252ToUtf8(std::string(text.GetText(), text.GetLength()));
}

// The part-of-speech code of a language definition's name; 0 for none.
uint8_t WordClassCode(const std::string& name) {
  for (uint8_t code = 1; code < kPartOfSpeechCodeCount; ++code) {
    if (ToUtf8(GetPartOfSpeechName(code)) == name) return code;
  }
  return 0;
}

// The word the analyser makes of one UTF-8 token; false when the token has
// no Windows-1252 spelling or gives no word.
bool AnalyseWord(CTranslationEngine& engine, int32_t session, const std::string& token,
                 CTransWord& word) {
  if (!IsWin1252Representable(token)) return false;
  const CTransWordArray words =
      engine.AnalyseToken(session, CWideString::FromText(Utf8ToWin1252(token).c_str()));
  (void)engine.TakeSessionStatus(session);
  if (words.GetCount() == 0) return false;
  word = words.GetAt(0);
  return true;
}

// One lemma in one word class: every cell the window shows, by its names.
struct SParadigm {
  bool found = false;
  std::map<std::pair<std::string, std::string>, std::string> cells;
};

class CChecker {
 public:
  CChecker(CTranslationEngine& engine, int32_t session) : engine_(engine), session_(session) {}

  SParadigm Read(const std::string& lemma, uint8_t category) {
    SParadigm paradigm;
    CTransWord word;
    if (!AnalyseWord(engine_, session_, lemma, word)) return paradigm;
    const int32_t alternative = ChooseAlternative(word, lemma, category);
    if (alternative == 0) return paradigm;
    paradigm.found = true;
    const CTransInfoHandle reading = word.GetSourceReading(alternative);
    const int32_t forms = engine_.GetFormCount(session_, category);
    for (int32_t f = 0; f < forms; ++f) {
      const std::string formName = ToUtf8(engine_.GetFormName(session_, category, f));
      const int32_t inflections = engine_.GetInflectionCount(session_, category, f);
      for (int32_t i = 0; i < inflections; ++i) {
        const std::string inflectionName =
            ToUtf8(engine_.GetInflectionName(session_, category, f, i));
        if (inflectionName.empty()) continue;
        paradigm.cells[{formName, inflectionName}] = Cell(word, reading, alternative, category, f, i);
      }
    }
    return paradigm;
  }

 private:
  // The window inflects the first alternative; a homograph's reading of
  // another class or another entry text is passed over.
  static int32_t ChooseAlternative(const CTransWord& word, const std::string& lemma,
                                   uint8_t category) {
    const int32_t alternatives = word.GetAlternativeCount(CObjectPath());
    int32_t fallback = 0;
    for (int32_t a = 1; a <= alternatives; ++a) {
      const CTransInfoHandle reading = word.GetSourceReading(a);
      if (reading.GetCategory() != category) continue;
      if (ToUtf8(reading.GetEntryText()) == lemma) return a;
      if (fallback == 0) fallback = a;
    }
    return fallback;
  }

  std::string Cell(const CTransWord& word, const CTransInfoHandle& reading, int32_t alternative,
                   uint8_t category, int32_t form, int32_t inflection) {
    CTransWord cell = word;
    // The module inflects the first alternative: the chosen one goes first.
    if (alternative != 1) cell = WithAlternativeFirst(word, alternative);
    engine_.FillDefaultAttributes(session_, &cell, category, form, inflection);
    CWideString text = engine_.InflectEntry(session_, cell);
    const int32_t status = engine_.TakeSessionStatus(session_);
    if (text.GetLength() == 0 && status == kStatusNoSurfaceForms) {
      text = engine_.GenerateFormFromTables(session_, reading, form, inflection);
    }
    return ToUtf8(CRefString::FromWide(text));
  }

  // A word of the one alternative: the engine inflects the word's first.
  static CTransWord WithAlternativeFirst(const CTransWord& word, int32_t alternative) {
    CTransWord single;
    single.AddAlternative(word.GetAlternative(static_cast<uint32_t>(alternative - 1)));
    return single;
  }

  CTranslationEngine& engine_;
  int32_t session_;
};

// Form recall: whether the word analyser reads a form back to its lemma in
// its word class (a reading of that class whose entry text is the lemma).
// Each surface form is analysed once.
class CRecognition {
 public:
  CRecognition(CTranslationEngine& engine, int32_t session) : engine_(engine), session_(session) {}

  // Also true for a verb when the form reads as the adjective made from one
  // of the verb's participles (German "gekommene" from "gekommen"): the
  // analyser keeps such a word an adjective whose entry text is the
  // participle the verb's paradigm shows.
  bool Finds(const std::string& form, const std::string& lemma, uint8_t category,
             const SParadigm& paradigm) {
    const SReadings& readings = Readings(form);
    if (readings.lemmas.count({lemma, category}) != 0) return true;
    if (category != kPosVerb) return false;
    for (const std::string& participle : readings.participleAdjectives) {
      for (const auto& [names, shown] : paradigm.cells) {
        if (shown == participle) return true;
      }
    }
    return false;
  }

  // "entry/word class" of every reading the analyser gives the form,
  // joined by blanks; "-" for none.
  std::string Describe(const std::string& form) {
    std::string text;
    for (const auto& [entry, category] : Readings(form).lemmas) {
      if (!text.empty()) text += ' ';
      text += entry + "/" + ToUtf8(GetPartOfSpeechName(category));
    }
    return text.empty() ? "-" : text;
  }

 private:
  struct SReadings {
    std::set<std::pair<std::string, uint8_t>> lemmas;  // entry text, word class
    std::set<std::string> participleAdjectives;       // entry texts
  };

  const SReadings& Readings(const std::string& form) {
    auto found = readings_.find(form);
    if (found == readings_.end()) found = readings_.emplace(form, Analyse(form)).first;
    return found->second;
  }

  SReadings Analyse(const std::string& form) {
    SReadings readings;
    CTransWord word;
    if (!AnalyseWord(engine_, session_, form, word)) return readings;
    const int32_t alternatives = word.GetAlternativeCount(CObjectPath());
    for (int32_t a = 1; a <= alternatives; ++a) {
      const CTransInfoHandle reading = word.GetSourceReading(a);
      const std::string entry = ToUtf8(reading.GetEntryText());
      readings.lemmas.emplace(entry, reading.GetCategory());
      const CFeatureSpecSet specs = reading.GetFeatureSpecs();
      if (reading.GetCategory() == kPosAdjective &&
          (specs.Contains(CRefString("GermAdjFromPastPart")) ||
           specs.Contains(CRefString("GermAdjFromPresPart")))) {
        readings.participleAdjectives.insert(entry);
      }
    }
    return readings;
  }

  CTranslationEngine& engine_;
  int32_t session_;
  std::map<std::string, SReadings> readings_;
};

std::unique_ptr<CTranslationEngine> StartEngine(const std::string& installation) {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::absolute(installation, error);
  SetEngineProgramPath(CRefString(FromNativePath((directory / "paradigmcheck").string()).c_str()));
  auto engine = std::make_unique<CTranslationEngine>();
  engine->Initialize(CWideString());
  return engine;
}

// A session from the language to the first other language installed;
// -1 when there is none.
int32_t OpenSessionFrom(CTranslationEngine& engine, const SLanguage& from) {
  for (const SLanguage& to : kLanguages) {
    if (to.langId == from.langId) continue;
    const int32_t direction = engine.FindDirection(from.langId, to.langId);
    if (direction < 0) continue;
    const int32_t session = engine.OpenSession();
    if (session < 0) return -1;
    engine.SetSessionDirection(session, direction);
    engine.SetSessionUiLanguage(session, kLangIdEnglishUi);
    if (engine.TakeSessionStatus(session) == 0 &&
        engine.GetSessionSourceLanguage(session) == from.langId) {
      return session;
    }
    engine.CloseSession(session);
  }
  return -1;
}

std::string Joined(const std::vector<std::string>& forms) {
  std::string text;
  for (const std::string& form : forms) text += (text.empty() ? "" : "|") + form;
  return text;
}

struct STally {
  uint64_t right = 0;
  uint64_t wrong = 0;
  uint64_t formsFound = 0;
  uint64_t formsMissed = 0;
  std::set<std::string> formsJudged;       // "lemma<TAB>word class<TAB>form"
  std::vector<std::string> unrecognised;  // as formsJudged, then the readings given
  std::set<std::string> missing;  // "lemma (word class)"
  std::vector<std::string> faults;
};

void Judge(const SExpectedCell& expected, const SParadigm& paradigm, STally& tally) {
  const std::set<std::string> accepted(expected.forms.begin(), expected.forms.end());
  const auto note = [&](const std::string& form, const std::string& inflection,
                        const std::string& shown) {
    tally.faults.push_back(expected.lemma + "\t" + expected.wordClass + "\t" + form + "\t" +
                           inflection + "\t" + (shown.empty() ? "(nothing)" : shown) + "\t" +
                           Joined(expected.forms));
  };
  if (expected.IsWildcard()) {
    for (const auto& [names, shown] : paradigm.cells) {
      if (shown.empty()) continue;
      if (accepted.count(shown) != 0) {
        ++tally.right;
      } else {
        ++tally.wrong;
        note(names.first, names.second, shown);
      }
    }
    return;
  }
  const auto cell = paradigm.cells.find({expected.formName, expected.inflectionName});
  if (cell == paradigm.cells.end()) {
    ++tally.wrong;
    note(expected.formName, expected.inflectionName, "(no such cell)");
  } else if (accepted.count(cell->second) != 0) {
    ++tally.right;
  } else {
    ++tally.wrong;
    note(expected.formName, expected.inflectionName, cell->second);
  }
}

// The expected forms of a cell that the analyser should read back to the
// lemma: one word each (a negative imperative or a zu-infinitive is a
// phrase the analyser meets word by word).
void JudgeRecognition(const SExpectedCell& expected, uint8_t category, const SParadigm& paradigm,
                      CRecognition& recognition, STally& tally) {
  for (const std::string& form : expected.forms) {
    if (form.find(' ') != std::string::npos) continue;
    const std::string key = expected.lemma + "\t" + expected.wordClass + "\t" + form;
    if (!tally.formsJudged.insert(key).second) continue;
    if (recognition.Finds(form, expected.lemma, category, paradigm)) {
      ++tally.formsFound;
    } else {
      ++tally.formsMissed;
      tally.unrecognised.push_back(key + "\t" + recognition.Describe(form));
    }
  }
}

bool ReadTable(const std::string& path, std::vector<SExpectedCell>& cells, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!paradigm_check::ParseCellTable(text, cells, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SArguments arguments;
  if (!ParseArguments(argc, argv, arguments)) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  std::vector<SExpectedCell> expected;
  std::string error;
  if (!ReadTable(arguments.cells, expected, error)) {
    std::cerr << "paradigmcheck: " << error << "\n";
    return kExitUsage;
  }
  (void)SetMessageHook(&WriteMessageToStandardError);
  std::unique_ptr<CTranslationEngine> engine = StartEngine(arguments.installation);
  const int32_t session = OpenSessionFrom(*engine, *arguments.language);
  if (session < 0) {
    std::cerr << "paradigmcheck: no direction from " << arguments.language->name << " in "
              << arguments.installation << "\n";
    return kExitNoDirection;
  }
  CChecker checker(*engine, session);
  CRecognition recognition(*engine, session);
  std::map<std::pair<std::string, std::string>, SParadigm> paradigms;
  STally tally;
  for (const SExpectedCell& cell : expected) {
    const uint8_t category = WordClassCode(cell.wordClass);
    if (category == 0) {
      std::cerr << "paradigmcheck: line " << cell.line << ": unknown word class \""
                << cell.wordClass << "\"\n";
      engine->CloseSession(session);
      return kExitUsage;
    }
    auto found = paradigms.find({cell.lemma, cell.wordClass});
    if (found == paradigms.end()) {
      found = paradigms.emplace(std::make_pair(cell.lemma, cell.wordClass),
                                checker.Read(cell.lemma, category)).first;
    }
    if (!found->second.found) {
      tally.missing.insert(cell.lemma + " (" + cell.wordClass + ")");
      continue;
    }
    Judge(cell, found->second, tally);
    if (!cell.IsWildcard()) JudgeRecognition(cell, category, found->second, recognition, tally);
  }
  engine->CloseSession(session);

  const uint64_t counted = tally.right + tally.wrong;
  const double share = counted == 0 ? 0.0 : 100.0 * double(tally.right) / double(counted);
  char line[160];
  std::snprintf(line, sizeof line, "%s: %llu of %llu cells right (%.2f %%)",
                arguments.language->name, static_cast<unsigned long long>(tally.right),
                static_cast<unsigned long long>(counted), share);
  std::cout << line << "; " << tally.missing.size()
            << " lemmas not in the installation in their word class\n";
  const uint64_t forms = tally.formsFound + tally.formsMissed;
  std::snprintf(line, sizeof line, "%s: %llu of %llu expected forms read back to their lemma (%.2f %%)",
                arguments.language->name, static_cast<unsigned long long>(tally.formsFound),
                static_cast<unsigned long long>(forms),
                forms == 0 ? 0.0 : 100.0 * double(tally.formsFound) / double(forms));
  std::cout << line << "\n";
  for (const std::string& fault : tally.faults) std::cout << "wrong\t" << fault << "\n";
  for (const std::string& form : tally.unrecognised) std::cout << "unread\t" << form << "\n";
  for (const std::string& lemma : tally.missing) std::cout << "missing\t" << lemma << "\n";
  if (arguments.aim >= 0 && (counted == 0 || share < arguments.aim)) {
    std::cout << "under the aim of " << arguments.aim << " %\n";
    return kExitUnderAim;
  }
  return kExitDone;
}
