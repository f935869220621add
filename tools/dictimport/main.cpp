// dictimport: makes the dictionaries and option files of the installation.
//
//   dictimport lexicons <output folder> [<dictd base>:<ST> ...]
//                       [--genders <hunspell base>:<L> ...]
//                       [--pairs <pairs file>:<XY> ...]
//       Reads every named dictd dictionary (<base>.index, <base>.dict.dz;
//       <ST> its direction by language letters, E S G F I P) and writes a
//       lexicon of parts of speech and noun genders per language,
//       <folder>/<Language>.classes. Each --genders names a hunspell
//       dictionary of language L whose noun genders count too; each
//       --pairs a curated dictionary's pairs file (apertium-pairs) of the
//       languages X and Y (C and L: Catalan and Galician) whose noun
//       genders count too. Writes too the words of each language's
//       headwords and translations with their counts,
//       <folder>/<Language>.words, for its speller to be asked about
//       (SpellingMends.h).
//   dictimport spelling-mends <words> <speller words> <output> [--no-splits]
//       Writes the mends of the words (a <Language>.words file) that the
//       speller's answers about them (speller_words.py) give: runs of words
//       split, accents put right (SpellingMends.h); --no-splits for a
//       language that writes its compounds as one word. Prints the counts.
//   dictimport import <ST> --output <file.IDD> [--core <core.txt>]
//              [--language-core <core.txt> ...] [--target-core <core.txt> ...]
//              [--numerals <source numerals.txt> <target numerals.txt>]
//              [--phrases <source phrases.txt> <target phrases.txt>]
//              [--dictd <base> [--inverted]] [--tables <folder>]
//              [--lexicons <folder>] [--words <words.txt>] [--reverse <base>]
//              [--inverted-fill <base>]
//              [--pivot <base>:<XY>[,...] <base>:<XY>[,...] ...]
//              [--headword-aim <count>]
//              [--long-route <base>:<XY>[,...] <base>:<XY>[,...] <base>:<XY>[,...] ...]
//              [--names <hunspell base> ...] [--pool] [--pivot-rank-only]
//              [--source-text <file.txt>] [--curated <file.pairs>]
//              [--speller-words <file.txt>] [--speller-classes <words.txt>]
//              [--mends <file.txt>] [--source-mends <file.txt>]
//       Writes the flat main dictionary of the direction: the core
//       dictionary's readings, then those of the curated dictionary
//       (--curated, a pairs file of the direction), ranked first, then
//       those of the dictd dictionary (of the
//       reverse direction with --inverted). Each --language-core names
//       another core dictionary of the source language, whose noun genders
//       and closed-class words' features the readings take too; each
//       --target-core one of the target language, whose closed-class
//       words tell the phrases a converter cut into words. --numerals
//       names the numeral tables of the two languages, whose words of one
//       value become cardinal readings beside the core's. --phrases names
//       the set-phrase tables of the two languages, whose spellings of one
//       meaning become readings of the phrase whole beside the core's. The
//       lexicons give the nouns the genders the language's dictionaries
//       note for them. --words names the source
//       language's list of common words with their inflection classes,
//       which come first; --tables names the folder of <Language>.VER,
//       whose ending rules give the other inflection classes, and whose
//       inflectors tell the headwords that are regular forms of another
//       headword of their class (they become its forms, FormHeadwords.h);
//       --lexicons the folder of the lexicons; --reverse the dictd
//       dictionary of the reverse direction, whose pairs rank the
//       translations; --inverted-fill the reverse direction's dictionary
//       read inverted for the headwords --dictd lacks. Each --pivot names
//       the dictionaries of the two legs of a route through a third
//       language (<XY> each file's own direction, so a file of the other
//       direction is read inverted); the headwords the direction still
//       lacks get the translations the routes agree on, and the routes
//       that agree on a translation the direction has rank it higher.
//       --pivot-rank-only uses the routes for the ranking alone. Each
//       --long-route names the dictionaries of the three legs of a route
//       through two pivot languages (source to the first, the first to the
//       second, the second to the target); they are read only when the
//       direction has fewer than --headword-aim keys with a translation
//       after the routes through one pivot, and then the headwords it still
//       lacks get what the routes of one and two pivots agree on. Each
//       --names names a hunspell dictionary (<base>.dic, <base>.aff) whose
//       proper names the direction still lacks become names passed
//       through untranslated. --pool adds the source lexicon's common
//       words that the direction still lacks, passed through as well.
//       --speller-words names what the source language's speller knows
//       (SpellerWords.h): the pivoted and pooled verbs it does not know are
//       left out. --speller-classes names the verbs whose class the
//       source language's speller shows (stem_changes.py), in the format of
//       --words; they rank below a listed verb after a prefix.
//       --mends names the target language's spelling mends
//       (spelling-mends): each translation's words are mended;
//       --source-mends the source language's, for the headwords. A
//       dictionary too large for one flat file is written
//       in parts beside it (<file>2.IDD ...). Prints one summary line.
//   dictimport pairs <dictd base> <output.pairs> [--closed-core <core.txt>:<L> ...]
//       Writes the pairs of the dictionary that the routes through a third
//       language read (PivotPairs.h), so that the directions whose routes
//       pass through it read them without parsing it again; a --pivot
//       dictionary whose path ends in ".pairs" is such a file. Each
//       --closed-core names a core dictionary of the translations'
//       language L, whose closed-class words tell the phrases the
//       dictionary's converter cut into words (DropCutPhraseWords).
//   dictimport apertium-print <transducer.bin> <transducer.txt>
//       Writes an Apertium compiled transducer as the text lt-print
//       writes for it (ApertiumTransducer.h).
//   dictimport apertium-queries <transducer.txt> <queries.txt>
//       Writes the lemmas of an Apertium bilingual transducer, as lt-print
//       writes it, one lookup a line for lt-proc -b (ApertiumBidix.h).
//   dictimport apertium-pairs <answers.txt> <output.pairs>
//       Writes the pairs of lt-proc -b's answers to those lookups, as a
//       pairs file: a curated dictionary for --curated, or a leg of a
//       route for --pivot. A route's legs may pass through Catalan (C) or
//       Galician (L), which Apertium's pairs reach.
//   dictimport options <options.txt> <output folder>
//       Writes <S><T>.bop for the 30 directions.
//   dictimport names <L> <output.NAM> [--hunspell <base> ...]
//                    [--dictd <base>:<LT> ...] [--lexicon <file.classes>]
//       Writes the name list of language L (NameLists.h): the proper names
//       of each hunspell dictionary and the headwords that the entries of
//       each dictd dictionary from L read as names; the names the lexicon
//       knows as nouns are left out (for German, whose capitals are nouns).
//
// Exit codes: 0 done, 1 an input that does not parse or a file that cannot
// hold the dictionary, 2 usage, 3 a file that cannot be read or written.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ApertiumBidix.h"
#include "ApertiumTransducer.h"
#include "DictdReader.h"
#include "DirectionImport.h"
#include "FreeDictEntry.h"
#include "HunspellNames.h"
#include "ImportText.h"
#include "LanguageNames.h"
#include "NameLists.h"
#include "OptionFiles.h"
#include "SpellingMends.h"
#include "PivotPairs.h"
#include "PivotTranslations.h"
#include "TranslationRanking.h"
#include "WordClasses.h"
#include "base/files/FileRoles.h"
#include "base/core/MessageHook.h"
#include "base/strings/RefString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "morphology/EndingRules.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "platform/Path.h"

// The importer fills its tables once and ends: the allocator (jemalloc,
// which the programs link) keeps the pages it frees for the tables that
// follow instead of handing them back to the system and faulting them in
// again, which took a fifth of a large import's processor time. It also
// asks for transparent huge pages where the system grants them on request:
// the tables take hundreds of megabytes, and a fault per small page was
// still a tenth of the time. jemalloc reads this at its start; in a build
// without it nothing does.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "dirty_decay_ms:-1,muzzy_decay_ms:-1,thp:always,metadata_thp:always";
}

namespace {

enum : int { kExitOk = 0, kExitBadInput = 1, kExitUsage = 2, kExitFile = 3 };

constexpr char kLetters[] = "ESGFIP";

int Report(int code, const std::string& text) {
  std::fprintf(stderr, "dictimport: %s\n", text.c_str());
  return code;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(bytes.data(), size));
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return !out.fail();
}

// "ES" gives the two language codes.
bool ParseDirection(const std::string& letters, int32_t& source, int32_t& target) {
  if (letters.size() != 2) return false;
  source = LanguageIdFromLetter(letters[0]);
  target = LanguageIdFromLetter(letters[1]);
  return source != kLanguageNone && target != kLanguageNone && source != target;
}

// The languages a route may pass through besides the six: those that
// Apertium's pairs link them by.
constexpr int32_t kPivotCatalan = 2000;
constexpr int32_t kPivotGalician = 2001;

int32_t LegLanguageFromLetter(char letter) {
  if (letter == 'C') return kPivotCatalan;
  if (letter == 'L') return kPivotGalician;
  return LanguageIdFromLetter(letter);
}

// "EC" gives the two languages of a route's leg.
bool ParseLegDirection(const std::string& letters, int32_t& first, int32_t& second) {
  if (letters.size() != 2) return false;
  first = LegLanguageFromLetter(letters[0]);
  second = LegLanguageFromLetter(letters[1]);
  return first != kLanguageNone && second != kLanguageNone && first != second;
}

std::string LexiconPath(const std::string& folder, int32_t language) {
  return folder + "/" + LanguageName(language) + ".classes";
}

// ---- lexicons -----------------------------------------------------------

// "<hunspell base>:<L>": the genders of the dictionary's nouns count in
// the lexicon of language L.
int CountHunspellGenders(const std::string& spec, CClassLexicon* lexicons[]) {
  const size_t colon = spec.rfind(':');
  const int32_t language =
      colon != std::string::npos && colon + 2 == spec.size() ? LanguageIdFromLetter(spec.back())
                                                             : kLanguageNone;
  if (language == kLanguageNone) return Report(kExitUsage, spec + ": genders are <base>:<L>");
  const std::string base = spec.substr(0, colon);
  std::string dic;
  std::string aff;
  if (!ReadFile(base + ".dic", dic)) return Report(kExitFile, "cannot read " + base + ".dic");
  if (!ReadFile(base + ".aff", aff)) return Report(kExitFile, "cannot read " + base + ".aff");
  const uint32_t feminine = FindAttributeMask(CRefString("Feminine"), kPosNoun);
  const uint32_t masculine = FindAttributeMask(CRefString("Masculine"), kPosNoun);
  for (const SHunspellGender& noun : ReadHunspellGenders(dic, aff)) {
    lexicons[language - kLanguageEnglish]->CountGenders(noun.word,
                                                        noun.feminine ? feminine : masculine);
  }
  return kExitOk;
}

// "<pairs file>:<XY>": the genders a curated dictionary's pairs file notes
// for its nouns count in the lexicons of X and Y (where they are two of
// the six: a pair through Catalan or Galician counts on one side). Its
// dictionaries note a gender on every noun, where FreeDict's often note
// none and the import would guess one by the ending ("problema", "paese").
int CountPairGenders(const std::string& spec, CClassLexicon* lexicons[]) {
  const size_t colon = spec.rfind(':');
  if (colon == std::string::npos || colon + 3 != spec.size()) {
    return Report(kExitUsage, spec + ": a pairs file is <file>:<XY>");
  }
  const int32_t first = LanguageIdFromLetter(spec[colon + 1]);
  const int32_t second = LanguageIdFromLetter(spec[colon + 2]);
  std::string bytes;
  if (!ReadFile(spec.substr(0, colon), bytes)) {
    return Report(kExitFile, "cannot read " + spec.substr(0, colon));
  }
  const auto lexicon = [lexicons](int32_t language) {
    return language == kLanguageNone ? nullptr : lexicons[language - kLanguageEnglish];
  };
  if (!CountPairGenders(bytes, lexicon(first), lexicon(second))) {
    return Report(kExitBadInput, spec + ": the pairs do not read to the end");
  }
  return kExitOk;
}

int RunLexicons(int argc, char** argv) {
  if (argc < 3) {
    return Report(kExitUsage,
                  "usage: dictimport lexicons <folder> [<base>:<ST> ...] "
                  "[--genders <hunspell base>:<L> ...] [--pairs <pairs file>:<XY> ...]");
  }
  const std::string folder = argv[2];
  std::unique_ptr<CClassLexicon> owned[6];
  CClassLexicon* lexicons[6];
  std::unique_ptr<CWordCounts> words[6];
  for (auto& counts : words) counts = std::make_unique<CWordCounts>();
  for (int i = 0; i < 6; ++i) {
    owned[i] = std::make_unique<CClassLexicon>();
    lexicons[i] = owned[i].get();
  }
  for (int a = 3; a < argc; ++a) {
    if (std::strcmp(argv[a], "--genders") == 0) {
      const int result = a + 1 < argc ? CountHunspellGenders(argv[++a], lexicons) : kExitUsage;
      if (result != kExitOk) return result;
      continue;
    }
    if (std::strcmp(argv[a], "--pairs") == 0) {
      const int result = a + 1 < argc ? CountPairGenders(argv[++a], lexicons) : kExitUsage;
      if (result != kExitOk) return result;
      continue;
    }
    const std::string spec = argv[a];
    const size_t colon = spec.rfind(':');
    int32_t source = kLanguageNone;
    int32_t target = kLanguageNone;
    if (colon == std::string::npos || !ParseDirection(spec.substr(colon + 1), source, target)) {
      return Report(kExitUsage, spec + ": a dictionary is <base>:<ST>");
    }
    CDictdReader reader;
    if (!reader.Open(spec.substr(0, colon))) return Report(kExitFile, reader.GetMessage());
    std::string text;
    for (uint32_t i = 0; i < reader.GetEntryCount(); ++i) {
      if (!reader.ReadEntry(i, text)) return Report(kExitBadInput, reader.GetMessage());
      const SFreeDictEntry entry = ParseFreeDictEntry(text);
      CountEntryClasses(entry, *lexicons[source - kLanguageEnglish],
                        *lexicons[target - kLanguageEnglish]);
      CountEntryWords(entry, *words[source - kLanguageEnglish], *words[target - kLanguageEnglish]);
    }
  }
  for (int i = 0; i < 6; ++i) {
    lexicons[i]->Finish();
    const std::string path = LexiconPath(folder, kLanguageEnglish + i);
    if (!lexicons[i]->Write(path)) return Report(kExitFile, "cannot write " + path);
    const std::string wordsPath = folder + "/" + LanguageName(kLanguageEnglish + i) + ".words";
    if (!WriteFile(wordsPath, words[i]->Write())) {
      return Report(kExitFile, "cannot write " + wordsPath);
    }
  }
  return kExitOk;
}

// ---- import -------------------------------------------------------------

struct SImportArguments {
  int32_t source = kLanguageNone;
  int32_t target = kLanguageNone;
  std::string output;
  std::string core;
  std::vector<std::string> languageCores;
  std::vector<std::string> targetCores;
  std::string sourceNumerals;  // the numeral tables of the two languages
  std::string targetNumerals;
  std::string sourcePhrases;  // the phrase tables of the two languages
  std::string targetPhrases;
  std::string dictd;
  bool inverted = false;
  std::string tables;
  std::string lexicons;
  std::string words;
  std::string reverse;
  std::string invertedFill;
  std::vector<std::string> pivots;  // the two legs of each route
  std::vector<std::string> longRoutes;  // the three legs of each route of two pivots
  size_t headwordAim = 0;
  std::vector<std::string> names;   // hunspell dictionaries, without extension
  bool pool = false;                // the source lexicon's words the direction lacks
  bool pivotRankOnly = false;
  std::string sourceText;
  std::string curated;  // a pairs file
  std::string spellerWords;  // what the source language's speller knows
  std::string mends;         // the target language's spelling mends
  std::string sourceMends;   // the source language's
  std::string spellerClasses;  // a word list of the classes the speller shows
};

bool ParseImportArguments(int argc, char** argv, SImportArguments& arguments) {
  if (argc < 3 || !ParseDirection(argv[2], arguments.source, arguments.target)) return false;
  for (int a = 3; a < argc; ++a) {
    const std::string option = argv[a];
    if (option == "--inverted") {
      arguments.inverted = true;
      continue;
    }
    if (option == "--pool") {
      arguments.pool = true;
      continue;
    }
    if (option == "--pivot-rank-only") {
      arguments.pivotRankOnly = true;
      continue;
    }
    if (option == "--pivot") {
      if (a + 2 >= argc) return false;
      arguments.pivots.push_back(argv[++a]);
      arguments.pivots.push_back(argv[++a]);
      continue;
    }
    if (option == "--numerals") {
      if (a + 2 >= argc) return false;
      arguments.sourceNumerals = argv[++a];
      arguments.targetNumerals = argv[++a];
      continue;
    }
    if (option == "--phrases") {
      if (a + 2 >= argc) return false;
      arguments.sourcePhrases = argv[++a];
      arguments.targetPhrases = argv[++a];
      continue;
    }
    if (option == "--long-route") {
      if (a + 3 >= argc) return false;
      for (int leg = 0; leg < 3; ++leg) arguments.longRoutes.push_back(argv[++a]);
      continue;
    }
    if (a + 1 >= argc) return false;
    const std::string value = argv[++a];
    if (option == "--headword-aim") {
      char* end = nullptr;
      const unsigned long aim = std::strtoul(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0') return false;
      arguments.headwordAim = aim;
      continue;
    }
    if (option == "--output") {
      arguments.output = value;
    } else if (option == "--core") {
      arguments.core = value;
    } else if (option == "--language-core") {
      arguments.languageCores.push_back(value);
    } else if (option == "--target-core") {
      arguments.targetCores.push_back(value);
    } else if (option == "--dictd") {
      arguments.dictd = value;
    } else if (option == "--tables") {
      arguments.tables = value;
    } else if (option == "--lexicons") {
      arguments.lexicons = value;
    } else if (option == "--words") {
      arguments.words = value;
    } else if (option == "--reverse") {
      arguments.reverse = value;
    } else if (option == "--inverted-fill") {
      arguments.invertedFill = value;
    } else if (option == "--curated") {
      arguments.curated = value;
    } else if (option == "--source-text") {
      arguments.sourceText = value;
    } else if (option == "--names") {
      arguments.names.push_back(value);
    } else if (option == "--speller-words") {
      arguments.spellerWords = value;
    } else if (option == "--mends") {
      arguments.mends = value;
    } else if (option == "--source-mends") {
      arguments.sourceMends = value;
    } else if (option == "--speller-classes") {
      arguments.spellerClasses = value;
    } else {
      return false;
    }
  }
  return !arguments.output.empty() && (arguments.dictd.empty() ? !arguments.inverted : true);
}

// The ending rules and inflectors of the direction's two languages, from
// their .VER files in the folder: the source's classify the headwords, the
// target's tell the forms of the translations.
class CDirectionRules {
 public:
  CDirectionRules() = default;
  CDirectionRules(const CDirectionRules&) = delete;
  CDirectionRules& operator=(const CDirectionRules&) = delete;
  ~CDirectionRules() {
    for (SLanguage& language : languages_) {
      language.binding = CInflectorBinding();
      language.engine.Release();
    }
    if (loaded_) ReleaseFileLayer();
  }

  [[nodiscard]] bool Load(const std::string& folder, int32_t source, int32_t target) {
    CRefString directory(FromNativePath(folder).c_str());
    directory = directory.MakeAbsolutePath();
    if (!InitDirectories(directory)) return false;
    loaded_ = true;
    const int32_t codes[2] = {source, target};
    for (int i = 0; i < 2; ++i) {
      SLanguage& language = languages_[i];
      language.engine = CInflectorRef(&provider_, nullptr, codes[i]);
      if (language.engine.GetStatus() != 0 || language.engine.Get() == nullptr) return false;
      language.binding.Assign(language.engine);
    }
    return true;
  }
  const CInflectorBinding& GetSourceBinding() const { return languages_[0].binding; }
  const CInflectorBinding& GetTargetBinding() const { return languages_[1].binding; }

 private:
  struct SLanguage {
    CInflectorRef engine;
    CInflectorBinding binding;
  };
  CTableFileProvider provider_;
  SLanguage languages_[2];
  bool loaded_ = false;
};

// Where a leg's dictionaries go: the first or the second leg of the route
// begun last, or a middle leg of the routes through two pivot languages.
struct SLegPlace {
  bool firstLeg = false;
  bool middle = false;
  size_t middleLeg = 0;
};

// The dictionaries of one leg of a route, "<base>:<XY>[,<base>:<XY>]"; a
// dictionary whose XY is not the leg's own direction (from `from` to `to`)
// is read inverted.
int AddLeg(const std::string& list, int32_t from, int32_t to, const SLegPlace& place,
           CPivotTranslations& pivots) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string spec = list.substr(start, comma - start);
    start = comma + 1;
    const size_t colon = spec.rfind(':');
    int32_t first = kLanguageNone;
    int32_t second = kLanguageNone;
    if (colon == std::string::npos || !ParseLegDirection(spec.substr(colon + 1), first, second) ||
        !((first == from && second == to) || (first == to && second == from))) {
      return Report(kExitUsage, spec + ": a pivot dictionary is <base>:<XY> of the leg's languages");
    }
    const std::string path = spec.substr(0, colon);
    const std::string pairsExtension = ".pairs";
    if (path.size() > pairsExtension.size() &&
        path.compare(path.size() - pairsExtension.size(), pairsExtension.size(),
                     pairsExtension) == 0) {
      std::string bytes;
      if (!ReadFile(path, bytes)) return Report(kExitFile, "cannot read " + path);
      const bool read = place.middle
                            ? pivots.AddMiddleLegPairs(place.middleLeg, bytes, first != from)
                            : pivots.AddLegPairs(bytes, place.firstLeg, first != from);
      if (!read) {
        return Report(kExitBadInput, path + ": the pairs do not read to the end");
      }
      continue;
    }
    CDictdReader reader;
    if (!reader.Open(path)) return Report(kExitFile, reader.GetMessage());
    std::string message;
    const bool read =
        place.middle ? pivots.AddMiddleLeg(place.middleLeg, reader, first != from, message)
                     : pivots.AddLeg(reader, place.firstLeg, first != from, message);
    if (!read) {
      return Report(kExitBadInput, spec + ": " + message);
    }
  }
  return kExitOk;
}

// The language of a leg's first dictionary that is not `known`.
bool OtherLanguage(const std::string& leg, int32_t known, int32_t& other) {
  const std::string spec = leg.substr(0, leg.find(','));
  const size_t colon = spec.rfind(':');
  int32_t x = kLanguageNone;
  int32_t y = kLanguageNone;
  if (colon == std::string::npos || !ParseLegDirection(spec.substr(colon + 1), x, y)) return false;
  other = x == known ? y : x;
  return true;
}

// The legs read so far, by their dictionaries as the command names them,
// so that a leg that several routes share is read once: first legs and
// last legs by the route that holds them, middle legs by their number.
struct SReadLegs {
  std::unordered_map<std::string, size_t> first;
  std::unordered_map<std::string, size_t> last;
  std::unordered_map<std::string, size_t> middle;
};

int ReadPivots(const SImportArguments& arguments, CPivotTranslations& pivots, SReadLegs& legs) {
  for (size_t i = 0; i + 1 < arguments.pivots.size(); i += 2) {
    const std::string& firstLeg = arguments.pivots[i];
    int32_t pivot = kLanguageNone;
    if (!OtherLanguage(firstLeg, arguments.source, pivot)) {
      return Report(kExitUsage, firstLeg + ": a pivot dictionary is <base>:<XY>");
    }
    pivots.BeginRoute(pivot);
    SLegPlace place;
    place.firstLeg = true;
    int result = AddLeg(firstLeg, arguments.source, pivot, place, pivots);
    if (result == kExitOk) {
      place.firstLeg = false;
      result = AddLeg(arguments.pivots[i + 1], pivot, arguments.target, place, pivots);
    }
    if (result != kExitOk) return result;
    legs.first.emplace(firstLeg, pivots.GetRouteCount() - 1);
    legs.last.emplace(arguments.pivots[i + 1], pivots.GetRouteCount() - 1);
  }
  return kExitOk;
}

// The routes through two pivot languages, each leg read once (those that
// the routes through one pivot read already are not read again).
int ReadLongRoutes(const SImportArguments& arguments, CPivotTranslations& pivots,
                   SReadLegs& legs) {
  for (size_t i = 0; i + 2 < arguments.longRoutes.size(); i += 3) {
    const std::string* leg = &arguments.longRoutes[i];
    int32_t first = kLanguageNone;
    int32_t second = kLanguageNone;
    if (!OtherLanguage(leg[0], arguments.source, first) ||
        !OtherLanguage(leg[2], arguments.target, second) || first == arguments.target ||
        second == arguments.source || first == second) {
      return Report(kExitUsage, leg[0] + " " + leg[2] + ": not a route through two pivots");
    }
    // A route of its own for a first or a last leg no route through one
    // pivot holds.
    size_t routes[2];
    for (int end = 0; end < 2; ++end) {
      std::unordered_map<std::string, size_t>& read = end == 0 ? legs.first : legs.last;
      const std::string& list = end == 0 ? leg[0] : leg[2];
      const auto found = read.find(list);
      if (found != read.end()) {
        routes[end] = found->second;
        continue;
      }
      pivots.BeginRoute(end == 0 ? first : second);
      SLegPlace place;
      place.firstLeg = end == 0;
      const int result =
          end == 0 ? AddLeg(list, arguments.source, first, place, pivots)
                   : AddLeg(list, second, arguments.target, place, pivots);
      if (result != kExitOk) return result;
      routes[end] = pivots.GetRouteCount() - 1;
      read.emplace(list, routes[end]);
    }
    auto [middle, added] = legs.middle.try_emplace(leg[1], 0);
    if (added) {
      SLegPlace place;
      place.middle = true;
      place.middleLeg = middle->second = pivots.BeginMiddleLeg();
      const int result = AddLeg(leg[1], first, second, place, pivots);
      if (result != kExitOk) return result;
    }
    pivots.AddLongRoute(routes[0], middle->second, routes[1]);
  }
  return kExitOk;
}

// Reads the file at `path` and gives its bytes to `add`, a method of the
// import; a file that does not read, or bytes the import refuses, end the
// run with the code Report gives. kExitOk otherwise.
int AddFile(const std::string& path, CDirectionImport& import,
            bool (CDirectionImport::*add)(const std::string&)) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return Report(kExitFile, "cannot read " + path);
  if (!(import.*add)(bytes)) return Report(kExitBadInput, path + ": " + import.GetMessage());
  return kExitOk;
}

int RunImport(int argc, char** argv) {
  SImportArguments arguments;
  if (!ParseImportArguments(argc, argv, arguments)) {
    return Report(kExitUsage,
                  "usage: dictimport import <ST> --output <file.IDD> [--core <core.txt>] "
                  "[--language-core <core.txt> ...] [--numerals <source.txt> <target.txt>] "
                  "[--phrases <source.txt> <target.txt>] "
                  "[--dictd <base> [--inverted]] [--tables <folder>] [--lexicons <folder>] "
                  "[--words <words.txt>] [--reverse <base>] [--inverted-fill <base>] "
                  "[--pivot <base>:<XY>[,...] <base>:<XY>[,...] ...] [--pivot-rank-only] "
                  "[--headword-aim <count>] [--long-route <leg> <leg> <leg> ...] "
                  "[--names <hunspell base> ...] [--pool] [--source-text <file.txt>] "
                  "[--curated <file.pairs>] [--speller-words <file.txt>] "
                  "[--speller-classes <words.txt>] [--mends <file.txt>] [--source-mends <file.txt>]");
  }
  const auto started = std::chrono::steady_clock::now();
  CDirectionImport import(arguments.source, arguments.target);

  CDirectionRules rules;
  if (!arguments.tables.empty()) {
    if (!rules.Load(arguments.tables, arguments.source, arguments.target)) {
      return Report(kExitFile, "the " + LanguageName(arguments.source) + " and " +
                                   LanguageName(arguments.target) + " tables in " +
                                   arguments.tables + " do not load");
    }
    import.SetBinding(&rules.GetSourceBinding());
    import.SetTargetBinding(&rules.GetTargetBinding());
  }
  if (!arguments.words.empty()) {
    const int result = AddFile(arguments.words, import, &CDirectionImport::AddWordList);
    if (result != kExitOk) return result;
  }
  if (!arguments.spellerClasses.empty()) {
    const int result =
        AddFile(arguments.spellerClasses, import, &CDirectionImport::AddSpellerClasses);
    if (result != kExitOk) return result;
  }
  CClassLexicon sourceLexicon;
  CClassLexicon targetLexicon;
  if (!arguments.lexicons.empty()) {
    const std::string sourcePath = LexiconPath(arguments.lexicons, arguments.source);
    const std::string targetPath = LexiconPath(arguments.lexicons, arguments.target);
    if (!sourceLexicon.Read(sourcePath)) return Report(kExitFile, "cannot read " + sourcePath);
    if (!targetLexicon.Read(targetPath)) return Report(kExitFile, "cannot read " + targetPath);
    import.SetLexicons(&sourceLexicon, &targetLexicon);
  }
  CSpellerWords spellerWords;
  if (!arguments.spellerWords.empty()) {
    std::string text;
    if (!ReadFile(arguments.spellerWords, text)) {
      return Report(kExitFile, "cannot read " + arguments.spellerWords);
    }
    spellerWords.Add(text);
    import.SetSpellerWords(&spellerWords);
  }
  CSpellingMends mends;
  CSpellingMends sourceMends;
  for (const auto& [path, table] : {std::pair{&arguments.mends, &mends},
                                    std::pair{&arguments.sourceMends, &sourceMends}}) {
    std::string text;
    if (path->empty()) continue;
    if (!ReadFile(*path, text)) return Report(kExitFile, "cannot read " + *path);
    table->Add(text);
  }
  if (mends.GetCount() != 0) import.SetSpellingMends(&mends);
  if (sourceMends.GetCount() != 0) import.SetSourceSpellingMends(&sourceMends);
  CTranslationConfirmations confirmations;
  if (!arguments.reverse.empty()) {
    CDictdReader reader;
    if (!reader.Open(arguments.reverse)) return Report(kExitFile, reader.GetMessage());
    std::string message;
    if (!confirmations.AddReverseDictionary(reader, message)) {
      return Report(kExitBadInput, arguments.reverse + ": " + message);
    }
    import.SetConfirmations(&confirmations);
  }
  if (!arguments.core.empty()) {
    const int result = AddFile(arguments.core, import, &CDirectionImport::SetCore);
    if (result != kExitOk) return result;
  }
  for (const std::string& path : arguments.languageCores) {
    const int result = AddFile(path, import, &CDirectionImport::AddLanguageCore);
    if (result != kExitOk) return result;
  }
  for (const std::string& path : arguments.targetCores) {
    const int result = AddFile(path, import, &CDirectionImport::AddTargetCore);
    if (result != kExitOk) return result;
  }
  if (!arguments.sourceNumerals.empty()) {
    std::string source;
    std::string target;
    if (!ReadFile(arguments.sourceNumerals, source)) {
      return Report(kExitFile, "cannot read " + arguments.sourceNumerals);
    }
    if (!ReadFile(arguments.targetNumerals, target)) {
      return Report(kExitFile, "cannot read " + arguments.targetNumerals);
    }
    if (!import.AddNumerals(source, target)) {
      return Report(kExitBadInput, arguments.sourceNumerals + ": " + import.GetMessage());
    }
  }
  if (!arguments.sourcePhrases.empty()) {
    std::string source;
    std::string target;
    if (!ReadFile(arguments.sourcePhrases, source)) {
      return Report(kExitFile, "cannot read " + arguments.sourcePhrases);
    }
    if (!ReadFile(arguments.targetPhrases, target)) {
      return Report(kExitFile, "cannot read " + arguments.targetPhrases);
    }
    if (!import.AddPhrases(source, target)) {
      return Report(kExitBadInput, arguments.sourcePhrases + ": " + import.GetMessage());
    }
  }
  if (!arguments.curated.empty()) {
    const int result = AddFile(arguments.curated, import, &CDirectionImport::AddCurated);
    if (result != kExitOk) return result;
  }
  if (!arguments.dictd.empty()) {
    CDictdReader reader;
    if (!reader.Open(arguments.dictd)) return Report(kExitFile, reader.GetMessage());
    std::string name = arguments.dictd;
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos) {
      name = name.substr(slash + 1);
    }
    import.SetSourceName(name, arguments.inverted);
    if (!import.AddDictionary(reader, arguments.inverted)) {
      return Report(kExitBadInput, arguments.dictd + ": " + import.GetMessage());
    }
  }
  if (!arguments.invertedFill.empty()) {
    CDictdReader reader;
    if (!reader.Open(arguments.invertedFill)) return Report(kExitFile, reader.GetMessage());
    if (!import.AddInvertedFill(reader)) {
      return Report(kExitBadInput, arguments.invertedFill + ": " + import.GetMessage());
    }
  }
  CPivotTranslations pivots;
  SReadLegs legs;
  if (!arguments.pivots.empty()) {
    const int result = ReadPivots(arguments, pivots, legs);
    if (result != kExitOk) return result;
    if (!arguments.pivotRankOnly) import.AddPivoted(pivots);
    import.SetRoutes(&pivots);
  }
  // The longer routes only for a direction the shorter ones leave thin:
  // the others keep what they have, and do not pay for reading them.
  if (!arguments.longRoutes.empty() && !arguments.pivotRankOnly &&
      import.CountTranslatedKeys() < arguments.headwordAim) {
    const int result = ReadLongRoutes(arguments, pivots, legs);
    if (result != kExitOk) return result;
    import.AddLongPivoted(pivots);
  }
  if (arguments.pool && !arguments.lexicons.empty()) import.AddLexiconWords(sourceLexicon);
  for (const std::string& base : arguments.names) {
    std::string dic;
    std::string aff;
    if (!ReadFile(base + ".dic", dic)) return Report(kExitFile, "cannot read " + base + ".dic");
    if (!ReadFile(base + ".aff", aff)) return Report(kExitFile, "cannot read " + base + ".aff");
    import.AddNames(ReadHunspellNames(dic, aff));
  }
  std::string sourceText;
  if (!import.Write(arguments.output, arguments.sourceText.empty() ? nullptr : &sourceText)) {
    return Report(kExitBadInput, arguments.output + ": " + import.GetMessage());
  }
  if (!arguments.sourceText.empty() && !WriteFile(arguments.sourceText, sourceText)) {
    return Report(kExitFile, "cannot write " + arguments.sourceText);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%s\n", import.FormatSummary(seconds).c_str());
  return kExitOk;
}

// ---- pairs --------------------------------------------------------------

int RunPairs(int argc, char** argv) {
  if (argc < 4) {
    return Report(kExitUsage,
                  "usage: dictimport pairs <dictd base> <output.pairs> "
                  "[--closed-core <core>:<L> ...]");
  }
  CCoreFeatures closed;
  for (int a = 4; a < argc; ++a) {
    const std::string spec = a + 1 < argc ? argv[a + 1] : "";
    const size_t colon = spec.rfind(':');
    if (std::strcmp(argv[a], "--closed-core") != 0 || colon == std::string::npos ||
        colon + 2 != spec.size() || LanguageIdFromLetter(spec.back()) == kLanguageNone) {
      return Report(kExitUsage, std::string(argv[a]) + ": a core is --closed-core <core>:<L>");
    }
    ++a;
    std::string core;
    std::string message;
    if (!ReadFile(spec.substr(0, colon), core)) return Report(kExitFile, "cannot read " + spec);
    if (!ReadLanguageCore(core, LanguageIdFromLetter(spec.back()), closed, message)) {
      return Report(kExitBadInput, spec + ": " + message);
    }
  }
  CDictdReader reader;
  if (!reader.Open(argv[2])) return Report(kExitFile, reader.GetMessage());
  std::string bytes;
  std::string message;
  if (!EncodePivotPairs(reader, bytes, message, &closed)) {
    return Report(kExitBadInput, std::string(argv[2]) + ": " + message);
  }
  if (!WriteFile(argv[3], bytes)) return Report(kExitFile, std::string("cannot write ") + argv[3]);
  return kExitOk;
}

// ---- Apertium --------------------------------------------------------

int RunApertiumPrint(int argc, char** argv) {
  if (argc != 4) {
    return Report(kExitUsage, "usage: dictimport apertium-print <transducer.bin> <transducer.txt>");
  }
  std::string bytes;
  if (!ReadFile(argv[2], bytes)) return Report(kExitFile, std::string("cannot read ") + argv[2]);
  std::string text;
  std::string message;
  if (!PrintApertiumTransducer(bytes, text, message)) {
    return Report(kExitBadInput, std::string(argv[2]) + ": " + message);
  }
  if (!WriteFile(argv[3], text)) return Report(kExitFile, std::string("cannot write ") + argv[3]);
  return kExitOk;
}

int RunApertiumQueries(int argc, char** argv) {
  if (argc != 4) {
    return Report(kExitUsage, "usage: dictimport apertium-queries <transducer.txt> <queries.txt>");
  }
  std::string text;
  if (!ReadFile(argv[2], text)) return Report(kExitFile, std::string("cannot read ") + argv[2]);
  std::string queries;
  for (const std::string& query : ApertiumLookupQueries(text)) queries += query + '\n';
  if (queries.empty()) return Report(kExitBadInput, std::string(argv[2]) + ": no lemmas");
  if (!WriteFile(argv[3], queries)) return Report(kExitFile, std::string("cannot write ") + argv[3]);
  return kExitOk;
}

int RunApertiumPairs(int argc, char** argv) {
  if (argc != 4) {
    return Report(kExitUsage, "usage: dictimport apertium-pairs <answers.txt> <output.pairs>");
  }
  std::string text;
  if (!ReadFile(argv[2], text)) return Report(kExitFile, std::string("cannot read ") + argv[2]);
  std::string bytes = kPivotPairsMagic;
  const std::vector<SPivotEntry> entries = ParseApertiumLookups(text);
  for (const SPivotEntry& entry : entries) AppendPivotEntry(entry, bytes);
  if (entries.empty()) return Report(kExitBadInput, std::string(argv[2]) + ": no usable pairs");
  if (!WriteFile(argv[3], bytes)) return Report(kExitFile, std::string("cannot write ") + argv[3]);
  return kExitOk;
}

// ---- options ------------------------------------------------------------

int RunOptions(int argc, char** argv) {
  if (argc != 4) return Report(kExitUsage, "usage: dictimport options <options.txt> <folder>");
  std::string text;
  if (!ReadFile(argv[2], text)) return Report(kExitFile, std::string("cannot read ") + argv[2]);
  COptionFileSource source;
  if (!source.Parse(text))
    return Report(kExitBadInput, std::string(argv[2]) + ": " + source.GetMessage());
  for (const char s : std::string(kLetters)) {
    for (const char t : std::string(kLetters)) {
      if (s == t) continue;
      std::string bytes;
      if (!source.MakeFile(LanguageIdFromLetter(t), bytes)) {
        return Report(kExitBadInput, std::string(argv[2]) + ": " + source.GetMessage());
      }
      const std::string path = std::string(argv[3]) + "/" + s + t + ".bop";
      if (!WriteFile(path, bytes)) return Report(kExitFile, "cannot write " + path);
    }
  }
  return kExitOk;
}

// ---- names --------------------------------------------------------------

int AddNamesOfHunspell(const std::string& base, CNameList& names) {
  std::string dic;
  std::string aff;
  if (!ReadFile(base + ".dic", dic)) return Report(kExitFile, "cannot read " + base + ".dic");
  if (!ReadFile(base + ".aff", aff)) return Report(kExitFile, "cannot read " + base + ".aff");
  names.AddNames(ReadHunspellNames(dic, aff));
  return kExitOk;
}

int AddNamesOfDictd(const std::string& spec, int32_t language, CNameList& names) {
  const size_t colon = spec.rfind(':');
  int32_t source = kLanguageNone;
  int32_t target = kLanguageNone;
  if (colon == std::string::npos || !ParseDirection(spec.substr(colon + 1), source, target) ||
      source != language) {
    return Report(kExitUsage, spec + ": a dictionary is <base>:<LT>, from the list's language");
  }
  CDictdReader reader;
  if (!reader.Open(spec.substr(0, colon))) return Report(kExitFile, reader.GetMessage());
  std::string text;
  for (uint32_t i = 0; i < reader.GetEntryCount(); ++i) {
    if (!reader.ReadEntry(i, text)) return Report(kExitBadInput, reader.GetMessage());
    names.AddEntry(ParseFreeDictEntry(text), target);
  }
  return kExitOk;
}

int RunNames(int argc, char** argv) {
  const int32_t language =
      argc >= 4 && std::strlen(argv[2]) == 1 ? LanguageIdFromLetter(argv[2][0]) : kLanguageNone;
  if (language == kLanguageNone) {
    return Report(kExitUsage,
                  "usage: dictimport names <L> <output.NAM> [--hunspell <base> ...] "
                  "[--dictd <base>:<LT> ...] [--lexicon <file.classes>]");
  }
  CNameList names(language);
  std::string lexiconPath;
  for (int a = 4; a < argc; ++a) {
    const bool valued = a + 1 < argc;
    int result = kExitUsage;
    if (valued && std::strcmp(argv[a], "--hunspell") == 0) {
      result = AddNamesOfHunspell(argv[++a], names);
    } else if (valued && std::strcmp(argv[a], "--dictd") == 0) {
      result = AddNamesOfDictd(argv[++a], language, names);
    } else if (valued && std::strcmp(argv[a], "--lexicon") == 0) {
      lexiconPath = argv[++a];
      result = kExitOk;
    } else {
      return Report(kExitUsage, std::string("names: unknown argument ") + argv[a]);
    }
    if (result != kExitOk) return result;
  }
  if (!lexiconPath.empty()) {
    CClassLexicon lexicon;
    if (!lexicon.Read(lexiconPath)) return Report(kExitFile, "cannot read " + lexiconPath);
    names.DropLexiconNouns(lexicon);
  }
  if (!WriteFile(argv[3], names.Format())) {
    return Report(kExitFile, std::string("cannot write ") + argv[3]);
  }
  return kExitOk;
}

// ---- spelling-mends -----------------------------------------------------

int RunSpellingMends(int argc, char** argv) {
  const bool splits = !(argc == 6 && std::strcmp(argv[5], "--no-splits") == 0);
  if (argc != 5 && splits) {
    return Report(kExitUsage,
                  "usage: dictimport spelling-mends <words> <speller words> <output> "
                  "[--no-splits]");
  }
  std::string text;
  CWordCounts words;
  if (!ReadFile(argv[2], text)) return Report(kExitFile, std::string("cannot read ") + argv[2]);
  if (!words.Read(text)) {
    return Report(kExitBadInput, std::string(argv[2]) + ": a line does not read");
  }
  CSpellerWords speller;
  if (!ReadFile(argv[3], text)) return Report(kExitFile, std::string("cannot read ") + argv[3]);
  speller.Add(text);
  const std::vector<SSpellingMend> mends = FindSpellingMends(words, speller, splits);
  if (!WriteFile(argv[4], FormatSpellingMends(mends))) {
    return Report(kExitFile, std::string("cannot write ") + argv[4]);
  }
  size_t split = 0;
  for (const SSpellingMend& mend : mends) split += mend.split ? 1 : 0;
  std::printf("%s: %zu words, %zu the speller was asked about; %zu split, %zu respelled\n",
              argv[2], words.GetWords().size(), speller.GetAskedCount(), split,
              mends.size() - split);
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  SetMessageHook(WriteMessageToStandardError);
  const char* command = argc > 1 ? argv[1] : "";
  if (std::strcmp(command, "lexicons") == 0) return RunLexicons(argc, argv);
  if (std::strcmp(command, "import") == 0) return RunImport(argc, argv);
  if (std::strcmp(command, "pairs") == 0) return RunPairs(argc, argv);
  if (std::strcmp(command, "options") == 0) return RunOptions(argc, argv);
  if (std::strcmp(command, "names") == 0) return RunNames(argc, argv);
  if (std::strcmp(command, "spelling-mends") == 0) return RunSpellingMends(argc, argv);
  if (std::strcmp(command, "apertium-print") == 0) return RunApertiumPrint(argc, argv);
  if (std::strcmp(command, "apertium-queries") == 0) return RunApertiumQueries(argc, argv);
  if (std::strcmp(command, "apertium-pairs") == 0) return RunApertiumPairs(argc, argv);
  return Report(kExitUsage,
                "usage: dictimport lexicons|import|pairs|apertium-print|apertium-queries|"
                "apertium-pairs|options|names|spelling-mends ...");
}
