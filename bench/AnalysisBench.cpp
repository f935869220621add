// Word analysis throughput: CSourceWordAnalyser::LookUp over 10,000
// running words of English, Spanish and German (known words, inflected
// forms and unknown names mixed, drawn with a heavy head as running text
// is) against a 20,000-headword flat dictionary per language; the same
// over known words only, with the word cache and without it; and the worst
// case of a 30-letter German word that no split explains; and one unknown
// word of 1,000 to 160,000 letters (a pasted blob, a long token of a
// document), whose time per letter should not grow with its length.
// Reported as words per second and dictionary look-ups per word, the long
// words as seconds per letter.
//
// The dictionaries are written from readable source lines by the
// project's own writers into a scratch directory and opened as a chain of
// one member that counts its look-ups. English and Spanish use the
// installation's morphology tables (data/morphology/<language>); their
// headwords are the installation's word lists completed with synthetic
// words of the same classes. German runs without tables: its words are
// nouns, known, compound or unknown.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchEntries.h"
#include "analysis/analyser/WordAnalyser.h"
#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"
#include "platform/Text.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "support/CountingTable.h"

namespace analysis_bench {

// Builds one shared set of test dictionaries on first use, then times the word analyser over word
// lists prepared beforehand, so that making words and converting text stay outside the timed
// loops. CBenchWorld writes the morphology tables first, then has a CLanguageBench per language
// write, open and wrap its dictionary and draw its lists from one random generator. The benchmark
// functions only choose a language and a list; RunLookUps and RunLongUnknownWord check that the
// world is ready, empty the word cache before each pass and turn totals into counters. The
// analysers, the look-up counts and the scratch directory are shared by all benchmarks of the
// process and go together at its exit.
constexpr size_t kHeadwords = 20000;
constexpr size_t kRunningWords = 10000;
// Must not exceed the number of headwords, since the cached list is drawn from indexes 0 to 149 of
// them.
constexpr size_t kCachedWords = 150;

// A file that cannot be opened gives an empty string, not an error. InstallTables takes that as
// failure, while InstallationWords returns an empty list that CompleteHeadwords then fills with
// synthetic words alone.
std::string ReadDataFile(const std::string& relative) {
  const std::filesystem::path path =
      std::filesystem::path(WB_DATA_DIR) / relative;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

// Sources and word lists here are UTF-8, but the analyser is given Windows-1252, one byte a
// letter. Every word must pass through here before LookUp, or "Tür" would arrive as four bytes.
CRefString Cp(const std::string& utf8) {
  const std::string text = Utf8ToWin1252(utf8);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// Tables read from the scratch directory.
class CDirectoryProvider : public CTableFileProvider {
 public:
  // Has to be set before the first table is opened: with an empty directory the path would start
  // at the root.
  void SetDirectory(const std::string& directory) { directory_ = directory; }

 protected:
  CFileBase* OpenTableFile(const CRefString& name) override {
    return OpenFileByRole(kRoleAsGiven, CRefString((directory_ + "/").c_str()) + name);
  }

 private:
  std::string directory_;
};

// The category is the abbreviation written in the word lists ("Noun", "Verb", "Adj."), which
// InflectedForms also resolves to a part of speech.
struct SHeadword {
  std::string text;  // UTF-8
  std::string category;
  int inflectionClass;
};

// Pronounceable synthetic stems: consonant-vowel syllables.
std::string Syllables(std::mt19937& random, int count) {
  static const char kConsonants[] = "bcdfgklmnprstvz";
  static const char kVowels[] = "aeiou";
  std::string text;
  for (int i = 0; i < count; ++i) {
    // The size less one leaves out the string's terminating zero. With 15 consonants and 5 vowels
    // there are 75 syllables, so 5,625 stems of two syllables and 421,875 of three.
    text += kConsonants[random() % (sizeof(kConsonants) - 1)];
    text += kVowels[random() % (sizeof(kVowels) - 1)];
  }
  return text;
}

// The installation's word list ("<pos> <class> <headword>").
std::vector<SHeadword> InstallationWords(const std::string& folder) {
  std::istringstream text(ReadDataFile("morphology/" + folder + "/words.txt"));
  std::vector<SHeadword> words;
  for (std::string line; std::getline(text, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    SHeadword word;
    // If the class is not a number the extraction fails, the headword stays empty and the line is
    // dropped. The headword ends at the first white space.
    fields >> word.category >> word.inflectionClass >> word.text;
    if (!word.text.empty()) words.push_back(word);
  }
  return words;
}

// Synthetic headwords in the classes the installation's word lists use
// most (the first class of each part of speech: regular), up to the count.
void CompleteHeadwords(std::vector<SHeadword>& words, std::mt19937& random,
                       const std::vector<std::string>& nounEndings,
                       const std::vector<std::string>& verbEndings) {
  // Keyed by the text alone, so a synthetic verb that is spelled like an existing noun is rejected
  // too.
  std::set<std::string> seen;
  for (const SHeadword& word : words) seen.insert(word.text);
  // Counts accepted words, not attempts, so duplicates are simply drawn again. A list that already
  // has 20,000 words or more is left as it is.
  while (words.size() < kHeadwords) {
    const int kind = static_cast<int>(random() % 3);
    std::string text = Syllables(random, 2 + static_cast<int>(random() % 2));
    SHeadword word{text, "Noun", 1};
    if (kind == 0) {
      word.text += nounEndings[random() % nounEndings.size()];
    } else if (kind == 1) {
      word.text += verbEndings[random() % verbEndings.size()];
      word.category = "Verb";
    } else {
      word.category = "Adj.";
    }
    // Synthetic words go behind the installation's own, which therefore keep the low indexes that
    // HeavyHead favours.
    if (seen.insert(word.text).second) words.push_back(word);
  }
}

// The real nouns come first so that HeavyHead draws them often. The 30-letter benchmark is built
// from Haus, Baum, Zug, Tisch, Land, Hof and Bahn, so these must stay in the list.
std::vector<SHeadword> GermanHeadwords(std::mt19937& random) {
  std::vector<SHeadword> words = {
      {"Haus", "Noun", 0},   {"Tür", "Noun", 0},    {"Arbeit", "Noun", 0}, {"Zimmer", "Noun", 0},
      {"Baum", "Noun", 0},   {"Zug", "Noun", 0},    {"Tisch", "Noun", 0},  {"Straße", "Noun", 0},
      {"Bahn", "Noun", 0},   {"Hof", "Noun", 0},    {"Land", "Noun", 0},   {"Karte", "Noun", 0},
      {"Schule", "Noun", 0}, {"Fenster", "Noun", 0}, {"Garten", "Noun", 0}, {"Stadt", "Noun", 0},
  };
  std::set<std::string> seen;
  for (const SHeadword& word : words) seen.insert(word.text);
  // Two-syllable stems alone could not fill the list (5,625 of 20,000); the three-syllable ones
  // make sure that the loop ends.
  while (words.size() < kHeadwords) {
    std::string text = Syllables(random, 2 + static_cast<int>(random() % 2));
    // Works because Syllables begins with a lower-case ASCII consonant: 'b' becomes 'B'.
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (seen.insert(text).second) words.push_back({text, "Noun", 0});
  }
  return words;
}

// Makes one tab-separated line per headword: text, category, a translation-like field "t" with a
// serial number, three empty fields and the inflection class. The first German line is Haus, Noun,
// t0, three empty fields, 0.
std::string SourceOf(const std::vector<SHeadword>& words, const char* languages) {
  std::string source = std::string("@languages ") + languages + "\n";
  int serial = 0;
  for (const SHeadword& word : words) {
    source += word.text + "\t" + word.category + "\tt" + std::to_string(serial++) + "\t\t\t\t" +
              std::to_string(word.inflectionClass) + "\n";
  }
  return source;
}

// Index into n items with a heavy head, as word frequencies in text.
size_t HeavyHead(std::mt19937& random, size_t n) {
  // Raising u to the fourth power crowds the results towards zero: with 20,000 items u = 0.5 gives
  // 0.0625 * 20,000 = 1,250, so half of all draws fall on the first 1,250 items.
  const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random);
  const auto index = static_cast<size_t>(static_cast<double>(n) * std::pow(u, 4.0));
  // Guards against a product that reaches n when u is rounded up to 1. The list must not be empty,
  // as n - 1 would wrap round.
  return index < n ? index : n - 1;
}

// Holds one language's dictionary, analyser and word lists. The chain owns the counting table, and
// the analyser works on the chain, which sets the order of building in Make and of closing in
// Release.
class CLanguageBench {
 public:
  // Writes the dictionary file, opens it, builds the analyser and only then draws the lists. False
  // leaves the object partly built, so its analyser may be used only after true.
  bool Make(const std::string& directory, CDirectoryProvider& provider, int32_t language,
            const char* languages, const std::vector<SHeadword>& words,
            const std::vector<std::string>& inflected, const std::vector<std::string>& unknown,
            std::mt19937& random) {
    CFlatDictionarySource source;
    if (!source.Parse(SourceOf(words, languages))) return false;
    CFlatDictionaryWriter writer(kFlatEntryRecords);
    // The path without an extension: the writer gets it with ".IDD" added, the table and the chain
    // get it bare.
    const std::string base = directory + "/" + Text(GetLanguageCode(language));
    if (!source.WriteTo(writer) || !writer.Write(kRoleAsGiven, (base + ".IDD").c_str())) {
      return false;
    }
    chain_ = std::make_unique<CDictionaryChain>(language, source.GetOtherLanguage());
    auto counting = std::make_unique<CCountingTable>(
        std::make_unique<CDict700Table>(language, source.GetOtherLanguage(), base.c_str()));
    // The plain pointer is taken before ownership moves to the chain, because the unique_ptr is
    // empty afterwards. It serves only to read the count.
    counting_ = counting.get();
    std::unique_ptr<CDictionaryTable> member = std::move(counting);
    if (!chain_->AddMember(member, base.c_str(), 0)) return false;
    analyser_ = std::make_unique<CSourceWordAnalyser>(&provider, language,
                                                      source.GetOtherLanguage(), chain_.get());
    for (size_t i = 0; i < kRunningWords; ++i) {
      const uint32_t kind = random() % 100;
      std::string word;
      // Of 100 draws, 0 to 64 give a headword, 65 to 84 an inflected form or compound and 85 to 99
      // an unknown name. Without inflected forms every word is a headword, which also keeps
      // HeavyHead from an empty list.
      if (kind < 65 || inflected.empty()) {
        word = words[HeavyHead(random, words.size())].text;
      } else if (kind < 85) {
        word = inflected[HeavyHead(random, inflected.size())];
      } else {
        word = unknown[HeavyHead(random, unknown.size())];
      }
      running_.push_back(Cp(word));
      // Drawn in the same loop, so changing either list's draws shifts the random sequence for
      // everything made after it.
      known_.push_back(Cp(words[HeavyHead(random, words.size())].text));
    }
    // Distinct words miss the cache every time, as the rarer words of a
    // text do.
    for (size_t i = 0; i < kRunningWords && i < words.size(); ++i) {
      distinct_.push_back(Cp(words[i].text));
    }
    // The words were taken in list order, real ones first; shuffling spreads them over the pass.
    std::shuffle(distinct_.begin(), distinct_.end(), random);
    // Few enough different words for the cache to hold them all.
    for (size_t i = 0; i < kRunningWords; ++i) {
      cached_.push_back(Cp(words[HeavyHead(random, kCachedWords)].text));
    }
    return true;
  }

  // Closes the analyser and the dictionary before their files go.
  void Release() {
    // The analyser goes first because it was built on the chain, and the counter's pointer is
    // cleared because its table belonged to the chain.
    analyser_.reset();
    chain_.reset();
    counting_ = nullptr;
  }

  // Dereferences a pointer that is null until Make has built it and after Release, so callers
  // check IsReady first. The list accessors work at any time and give empty lists if Make failed
  // early.
  CSourceWordAnalyser& Analyser() { return *analyser_; }
  CCountingTable& Counting() { return *counting_; }
  const std::vector<CRefString>& Running() const { return running_; }
  const std::vector<CRefString>& Known() const { return known_; }
  const std::vector<CRefString>& Distinct() const { return distinct_; }
  const std::vector<CRefString>& Cached() const { return cached_; }

 private:
  std::unique_ptr<CDictionaryChain> chain_;
  CCountingTable* counting_ = nullptr;
  std::unique_ptr<CSourceWordAnalyser> analyser_;
  std::vector<CRefString> running_;
  std::vector<CRefString> known_;
  std::vector<CRefString> distinct_;
  std::vector<CRefString> cached_;
};

// Compiles the readable tables and writes the language's two table files into the scratch
// directory, where CDirectoryProvider finds them. It must run before an inflector or analyser of
// that language is created.
bool InstallTables(const std::string& directory, const std::string& folder, int32_t language) {
  const std::string source = ReadDataFile("morphology/" + folder + "/tables.txt");
  if (source.empty()) return false;
  SMorphologyTables tables = BuildMorphologyTables(source);
  const CRefString base = CRefString((directory + "/").c_str());
  return WriteMorphologyTables(tables, kRoleAsGiven, base + GetMorphologyFileName(language, "VER"),
                               base + GetMorphologyFileName(language, "MOD")) == kMorphBuildOk;
}

// Forms the tables generate for headwords, other than the headwords.
std::vector<std::string> InflectedForms(const CInflectorRef& inflector,
                                        const std::vector<SHeadword>& words) {
  std::vector<std::string> forms;
  // Taking every third headword spreads the sample over the list. The limit is tested once per
  // headword, so a list of 4,999 forms can still grow to 5,002.
  for (size_t i = 0; i < words.size() && forms.size() < 5000; i += 3) {
    CRefString abbreviation(words[i].category.c_str());
    const uint8_t category = FindPartOfSpeechByAbbreviation(abbreviation);
    CCodedTextArray generated;
    if (!inflector.CollectForms(Cp(words[i].text), category,
                                static_cast<uint8_t>(words[i].inflectionClass), CFeatureSpecSet(),
                                generated)) {
      continue;
    }
    // At most three forms a headword, so that one verb with many forms does not crowd out the
    // rest.
    for (uint32_t f = 0; f < generated.GetCount() && f < 3; ++f) {
      // Turned back into UTF-8 because Make converts all its words with Cp; Windows-1252 bytes
      // would be converted twice.
      forms.push_back(Win1252ToUtf8(Text(generated.GetAt(f).text)));
    }
  }
  return forms;
}

std::vector<std::string> UnknownNames(std::mt19937& random) {
  std::vector<std::string> names;
  for (int i = 0; i < 2000; ++i) {
    // Neither w nor x is among the consonants of Syllables, so the ending keeps these names apart
    // from bare synthetic stems. Names may repeat, which does no harm in a list of unknown words.
    std::string name = Syllables(random, 3) + "wx";
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    names.push_back(name);
  }
  return names;
}

// Owns the scratch directory, the table provider and the three languages. Any failure during
// construction leaves ready_ false, and the benchmarks then skip themselves instead of running on
// half-made data.
class CBenchWorld {
 public:
  CBenchWorld() : directory_(BenchScratchDirectory("wb-analysisbench-")) {
    if (directory_.empty()) return;
    provider_.SetDirectory(directory_);
    // Both languages' tables must be on disk before MakeInflected, whose inflector reads them
    // through the provider.
    if (!InstallTables(directory_, "english", kLanguageEnglish) ||
        !InstallTables(directory_, "spanish", kLanguageSpanish)) {
      return;
    }
    // The fixed seed gives the same words and lists on each run with the same standard library.
    // One generator serves all three languages in turn, so an added draw for English changes
    // Spanish and German as well.
    std::mt19937 random(20240612u);
    // A failure in English leaves Spanish unmade. Listing "ar" twice among the Spanish verb
    // endings makes two synthetic verbs in three end in it.
    ready_ = MakeInflected(english_, kLanguageEnglish, "E G", "english", {"", "er", "ment"},
                           {"ate", "ize", "en"}, random) &&
             MakeInflected(spanish_, kLanguageSpanish, "S E", "spanish", {"o", "a", "ción"},
                           {"ar", "ar", "er"}, random);
    std::vector<SHeadword> german = GermanHeadwords(random);
    std::vector<std::string> compounds;
    // Joins two headwords without a linking letter, the second in lower case: Bahn and Hof give
    // "Bahnhof".
    for (int i = 0; i < 3000; ++i) {
      std::string second = german[HeavyHead(random, german.size())].text;
      second[0] = static_cast<char>(second[0] - 'A' + 'a');
      // A byte of 0x80 or more belongs to a letter of several UTF-8 bytes, which the shift by one
      // ASCII case would spoil, so that pair is dropped and the list ends up shorter.
      if (static_cast<unsigned char>(second[0]) >= 0x80) continue;
      compounds.push_back(german[HeavyHead(random, german.size())].text + second);
    }
    ready_ = ready_ && german_.Make(directory_, provider_, kLanguageGerman, "G E", german,
                                    compounds, UnknownNames(random), random);
    // No German table files are installed, so the status left from construction is cleared here.
    // Otherwise RunLookUps would report it as a failed look-up.
    if (ready_) german_.Analyser().SetStatus(0);
  }
  // Members are destroyed only after this body has run, so the languages are released explicitly
  // before the directory with their files is removed.
  ~CBenchWorld() {
    english_.Release();
    spanish_.Release();
    german_.Release();
    RemoveBenchScratchDirectory(directory_);
  }
  CBenchWorld(const CBenchWorld&) = delete;
  CBenchWorld& operator=(const CBenchWorld&) = delete;

  bool IsReady() const { return ready_; }
  CLanguageBench& English() { return english_; }
  CLanguageBench& Spanish() { return spanish_; }
  CLanguageBench& German() { return german_; }

 private:
  bool MakeInflected(CLanguageBench& bench, int32_t language, const char* languages,
                     const std::string& folder, const std::vector<std::string>& nounEndings,
                     const std::vector<std::string>& verbEndings, std::mt19937& random) {
    std::vector<SHeadword> words = InstallationWords(folder);
    CompleteHeadwords(words, random, nounEndings, verbEndings);
    const CInflectorRef inflector(&provider_, nullptr, language);
    // Stops here if the tables did not load, since no inflected forms could be generated for the
    // running words.
    if (inflector.GetStatus() != 0) return false;
    const std::vector<std::string> forms = InflectedForms(inflector, words);
    if (!bench.Make(directory_, provider_, language, languages, words, forms,
                    UnknownNames(random), random)) {
      return false;
    }
    // Unlike German, these languages have their tables, so a status other than zero after
    // construction counts as failure.
    return bench.Analyser().GetStatus() == 0;
  }

  std::string directory_;
  CDirectoryProvider provider_;
  CLanguageBench english_;
  CLanguageBench spanish_;
  CLanguageBench german_;
  bool ready_ = false;
};

// Built on the first call, inside the first benchmark that runs but before its timed loop. The
// library may call a benchmark function several times to settle the number of iterations, and the
// static object spares it the rebuilding.
CBenchWorld& World() {
  static CBenchWorld world;
  return world;
}

// LookUp of every word of the list, the cache emptied before each pass.
void RunLookUps(benchmark::State& state, CLanguageBench& bench,
                const std::vector<CRefString>& words) {
  if (!World().IsReady()) {
    state.SkipWithError("the dictionaries or tables could not be made");
    return;
  }
  CSourceWordAnalyser& analyser = bench.Analyser();
  uint64_t looked = 0;
  uint64_t found = 0;
  // The count runs on across all benchmarks of this language, so only the difference belongs to
  // this run.
  const int64_t lookUpsBefore = bench.Counting().lookUps;
  for (auto _ : state) {
    // Part of the measured time, but done once per pass, not per word. Without it, later passes
    // would find words cached by earlier ones.
    analyser.ClearWordCache();
    for (const CRefString& word : words) found += analyser.LookUp(word, 1, 0) ? 1 : 0;
    looked += words.size();
  }
  // Read after the loop to keep the check out of the timing.
  if (analyser.GetStatus() != 0) state.SkipWithError("a look-up failed");
  const auto count = static_cast<double>(looked);
  // The library divides the total by the elapsed time, so the full number of words over all passes
  // is given.
  state.counters["words_per_second"] = benchmark::Counter(count, benchmark::Counter::kIsRate);
  state.counters["lookups_per_word"] =
      static_cast<double>(bench.Counting().lookUps - lookUpsBefore) / count;
  // The share of look-ups that succeeded, from 0 to 1; a change in it shows that two runs did not
  // do the same work.
  state.counters["found"] = static_cast<double>(found) / count;
}

void BM_LookUpEnglishRunningWords(benchmark::State& state) {
  RunLookUps(state, World().English(), World().English().Running());
}
// Registration stores only the function, so no dictionary is made until the benchmark runs.
BENCHMARK(BM_LookUpEnglishRunningWords)->Unit(benchmark::kMillisecond);

void BM_LookUpSpanishRunningWords(benchmark::State& state) {
  RunLookUps(state, World().Spanish(), World().Spanish().Running());
}
BENCHMARK(BM_LookUpSpanishRunningWords)->Unit(benchmark::kMillisecond);

void BM_LookUpGermanRunningWords(benchmark::State& state) {
  RunLookUps(state, World().German(), World().German().Running());
}
BENCHMARK(BM_LookUpGermanRunningWords)->Unit(benchmark::kMillisecond);

void BM_LookUpEnglishKnownWords(benchmark::State& state) {
  RunLookUps(state, World().English(), World().English().Known());
}
BENCHMARK(BM_LookUpEnglishKnownWords)->Unit(benchmark::kMillisecond);

// Draws on 150 headwords at most, so no more than 150 of the 10,000 look-ups in a pass meet a word
// for the first time.
void BM_LookUpEnglishCachedKnownWords(benchmark::State& state) {
  RunLookUps(state, World().English(), World().English().Cached());
}
BENCHMARK(BM_LookUpEnglishCachedKnownWords)->Unit(benchmark::kMillisecond);

void BM_LookUpEnglishDistinctKnownWords(benchmark::State& state) {
  RunLookUps(state, World().English(), World().English().Distinct());
}
BENCHMARK(BM_LookUpEnglishDistinctKnownWords)->Unit(benchmark::kMillisecond);

void BM_LookUpGermanDistinctKnownWords(benchmark::State& state) {
  RunLookUps(state, World().German(), World().German().Distinct());
}
BENCHMARK(BM_LookUpGermanDistinctKnownWords)->Unit(benchmark::kMillisecond);

// Known parts all the way, and a tail that no headword explains: every
// split position finds its parts and fails at the end. The tails differ,
// so that no look-up is answered by the cache.
void BM_LookUpUnknownGermanWordsOf30Letters(benchmark::State& state) {
  static const char kConsonants[] = "bcdfgklmnpqrstvxz";
  std::vector<CRefString> words;
  for (const char a : kConsonants) {
    for (const char b : kConsonants) {
      // The loops also visit the string's terminating zero, which is skipped here. The 17
      // consonants leave 17 * 17 = 289 different words.
      if (a == 0 || b == 0) continue;
      words.push_back(CRefString::ConcatChar(
          CRefString::ConcatChar("Hausbaumzugtischlandhofbahnq", a), b));
    }
  }
  // The fixed part has 28 letters and the two consonants make 30. The check stops the run if
  // someone edits that part and the benchmark's name no longer holds.
  if (words[0].GetLength() != 30) {
    state.SkipWithError("the words are not 30 letters long");
    return;
  }
  RunLookUps(state, World().German(), words);
}
BENCHMARK(BM_LookUpUnknownGermanWordsOf30Letters)->Unit(benchmark::kMillisecond);

// One word of state.range(0) random letters that neither the dictionary,
// the morphology nor a split explains, looked up afresh each time.
void RunLongUnknownWord(benchmark::State& state, CLanguageBench& bench, bool capitalInitial) {
  if (!World().IsReady()) {
    state.SkipWithError("the dictionaries or tables could not be made");
    return;
  }
  const auto length = static_cast<uint32_t>(state.range(0));
  // Seeded with the length, so each length has the same word in every run.
  std::mt19937 random(length);
  std::string text;
  for (uint32_t i = 0; i < length; ++i) text += static_cast<char>('a' + random() % 26);
  // Gives the German word a noun's capital. No headword in the German list begins with Q.
  if (capitalInitial) text[0] = 'Q';
  const CRefString word = Cp(text);
  CSourceWordAnalyser& analyser = bench.Analyser();
  bool found = false;
  for (auto _ : state) {
    analyser.ClearWordCache();
    // Remembers a hit from any iteration, so that the run is rejected below if the word was not
    // unknown after all.
    found = analyser.LookUp(word, 1, 0) || found;
  }
  if (analyser.GetStatus() != 0) state.SkipWithError("the look-up failed");
  if (found) state.SkipWithError("the random word was found");
  // The rate is length times iterations divided by time, and inverting it gives seconds per
  // letter: 1,000 letters looked up 10 times in 0.02 seconds are 500,000 letters a second, or
  // 0.000002 seconds each.
  state.counters["seconds_per_letter"] = benchmark::Counter(
      length, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LongWordLengths(benchmark::internal::Benchmark* b) {
  // Each length becomes a run of its own and reaches RunLongUnknownWord as state.range(0).
  for (const int64_t length : {1000, 10000, 40000, 80000, 100000, 160000}) b->Arg(length);
}

void BM_LookUpLongUnknownEnglishWord(benchmark::State& state) {
  RunLongUnknownWord(state, World().English(), false);
}
BENCHMARK(BM_LookUpLongUnknownEnglishWord)->Apply(LongWordLengths)->Unit(benchmark::kMillisecond);

void BM_LookUpLongUnknownSpanishWord(benchmark::State& state) {
  RunLongUnknownWord(state, World().Spanish(), false);
}
BENCHMARK(BM_LookUpLongUnknownSpanishWord)->Apply(LongWordLengths)->Unit(benchmark::kMillisecond);

void BM_LookUpLongUnknownGermanWord(benchmark::State& state) {
  RunLongUnknownWord(state, World().German(), true);
}
BENCHMARK(BM_LookUpLongUnknownGermanWord)->Apply(LongWordLengths)->Unit(benchmark::kMillisecond);

}  // namespace analysis_bench
