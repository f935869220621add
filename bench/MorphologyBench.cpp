// Morphology throughput: recognition of 10,000 inflected English and Spanish
// words (5,000 of each) against a 10,000-headword dictionary of each
// language, through the ending tables and through a companion index of
// word forms, reported as words per second and dictionary look-ups per
// word; and ListForms of the largest grid (24 groups of 5 forms).
//
// The tables are built from readable paradigms by the table builder and
// read back through the file provider from a scratch directory; the
// dictionaries live in memory and count their look-ups.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/strings/LangString.h"
#include "base/files/OpenByRole.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordHandle.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"
#include "morphology/MorphologyText.h"
#include "storage/dictionaries/DictionaryTable.h"

namespace morphology_bench {

// The headword generators loop until they hold this many distinct spellings, so it must stay below
// the number of spellings they can form.
constexpr size_t kHeadwords = 10000;
// Surface words drawn for each language, with repeats possible; one pass of the recognition
// benchmarks therefore handles 10,000 words.
constexpr size_t kFormsPerLanguage = 5000;

// The class numbers are a contract with EnglishHeadwords, which assigns them by spelling: a noun
// in "x" gets class 2, a verb in "fy" class 4. Renumbering a class here without changing the
// generator would inflect those words by the wrong row.
const char* const kEnglishParadigms = R"(language English
row n-s      $    .  s     's    s'    .     .
row n-es     $    .  es    's    es'   .     .
row n-ies    y$   .  ies   y's   ies'  .     .
row v-reg    $    .  s     ed    ed    ing   .
row v-e      e$   .  es    ed    ed    ing   .
row v-stop   $    .  s     &ed   &ed   &ing  .
row v-ies    y$   .  ies   ied   ied   ying  .
row a-er     $    .  er    est   .     .     .
row a-ier    y$   .  ier   iest  .     .     .
row a-e      e$   .  er    est   .     .     .
pos Unk.
class 1 none
pos Noun
class 1 regular   1=n-s
class 2 sibilant  1=n-es
class 3 y-ies     1=n-ies
pos Verb
class 1 regular   1=v-reg
class 2 e-drop    1=v-e
class 3 doubling  1=v-stop
class 4 y-ied     1=v-ies
pos Adj.
class 1 regular   1=a-er
class 2 y-ier     1=a-ier
class 3 e-drop    1=a-e
)";

// SpanishHeadwords relies on these class numbers: verbs 1 to 3 for ar, er and ir, 4 for the
// stem-changing ones, and nouns 1 and 2 for a final vowel or consonant. The fut row has a bare $
// where the other verb rows name an ending, so all four verb classes can share it.
const char* const kSpanishParadigms = R"(language Spanish
row n-v   $    .      s      .      .       .       .
row n-c   $    .      es     .      .       .       .
row ar-1  ar$  ando   ado    ada    ados    adas    .
row ar-2  ar$  o      as     a      amos    áis     an
row ar-3  ar$  é      aste   ó      amos    asteis  aron
row ar-4  ar$  aba    abas   aba    ábamos  abais   aban
row fut   $    é      ás     á      emos    éis     án
row er-1  er$  iendo  ido    ida    idos    idas    .
row er-2  er$  o      es     e      emos    éis     en
row er-3  er$  í      iste   ió     imos    isteis  ieron
row er-4  er$  ía     ías    ía     íamos   íais    ían
row ir-1  ir$  iendo  ido    ida    idos    idas    .
row ir-2  ir$  o      es     e      imos    ís      en
row ie-2  e,er$  ie,o  ie,es  ie,e   e,emos  e,éis   ie,en
pos Unk.
class 1 none
pos Noun
class 1 vowel      1=n-v 2=n-v
class 2 consonant  1=n-c 2=n-c
pos Verb
class 1 ar  1=ar-1 2=ar-2 3=ar-3 4=ar-4 5=fut
class 2 er  1=er-1 2=er-2 3=er-3 4=er-4 5=fut
class 3 ir  1=ir-1 2=ir-2 3=er-3 4=er-4 5=fut
class 4 ie  1=er-1 2=ie-2 3=er-3 4=er-4 5=fut
)";

// The largest grid the form counts allow: 24 groups of 5 forms.
std::string GermanParadigms() {
  // The last line of the text is left without a newline so that the loop can go on adding group
  // assignments to the same class line.
  std::string source =
      "language German\n"
      "row adj $ e er es en em .\n"
      "pos Unk.\nclass 1 none\n"
      "pos Adj.\nclass 1 declined";
  // Appends " 1=adj" up to " 24=adj". All groups share the one row, whose five endings give 24 * 5
  // = 120 forms.
  for (int group = 1; group <= 24; ++group) source += " " + std::to_string(group) + "=adj";
  return source + "\n";
}

// Tables read from one scratch directory, whatever the role directories.
class CBenchProvider : public CTableFileProvider {
 public:
  // Must be called before an engine is made on this provider, as the engines get their tables
  // through it. The path comes without a trailing slash, which OpenTableFile adds.
  void SetDirectory(std::string directory) { directory_ = std::move(directory); }

 protected:
  // Puts the scratch directory in front of the bare table name and opens the result with
  // kRoleAsGiven, the role WriteTables also writes with.
  CFileBase* OpenTableFile(const CRefString& name) override {
    return OpenFileByRole(kRoleAsGiven, CRefString((directory_ + "/").c_str()) + name);
  }

 private:
  std::string directory_;
};

// A dictionary in memory that counts its exact look-ups.
class CMemoryDictionary : public CDictionaryTable {
 public:
  CMemoryDictionary(int32_t language, int32_t otherLanguage)
      : CDictionaryTable(language, otherLanguage) {}

  // Adding a headword again appends a further reading instead of replacing the first. The map key
  // is folded, while the entry itself keeps the headword as spelled.
  void Add(const CRefString& headword, uint8_t partOfSpeech, uint8_t inflectionClass) {
    entries_[Key(headword)].push_back(
        MakeEntryInfoHandle(headword, partOfSpeech, inflectionClass, GetZeroFeatureVector(),
                            CAttributeSet(), CRefString(), CRefString(), CRefString()));
  }
  // A surface form shared by several headwords collects one item for each, and a look-up hands
  // back all of them.
  void AddIndexItem(const CRefString& surface, const CCodedText& item) {
    index_[Key(surface)].push_back(item);
  }
  void SetHasIndex(bool hasIndex) { hasIndex_ = hasIndex; }

  // Counts misses as well as hits. The key is compared byte for byte without folding, so it must
  // arrive in the folded form that Key produces. The readings are cleared first, so a miss leaves
  // none behind from an earlier look-up.
  bool FindEntry(const CRefString& key, CWordHandle& entry) override {
    ++lookups;
    entry.ClearReadings();
    const auto found = entries_.find(std::string(key.GetText(), key.GetLength()));
    if (found == entries_.end()) return false;
    for (const CEntryInfoHandle& reading : found->second) entry.AppendReading(reading);
    return true;
  }
  // Only an exact match counts as nearest here, and since the call goes through FindEntry it adds
  // to the look-up count too.
  bool FindNearest(const CRefString& key, CWordHandle& entry) override {
    return FindEntry(key, entry);
  }
  bool FindLongestPrefix(const CRefString&, uint8_t& length, CWordHandle&) override {
    length = 0;
    return false;
  }
  // Leaves the look-up count alone, unlike FindEntry.
  bool ContainsKey(const CRefString& key) override {
    return entries_.count(std::string(key.GetText(), key.GetLength())) != 0;
  }
  bool StepEntry(int32_t, uint8_t, CWordHandle&) override { return false; }
  bool HasSecondaryIndex() const override { return hasIndex_; }
  // Appends to whatever the caller already has in forms, and leaves it unchanged on a miss. These
  // look-ups are not counted, so lookups_per_word covers the entry look-ups only.
  bool LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) override {
    const auto found = index_.find(std::string(word.GetText(), word.GetLength()));
    if (found == index_.end()) return false;
    for (const CCodedText& item : found->second) forms.Append(item);
    return true;
  }

  // Public so that RunRecognition can reset it before a run and read it afterwards.
  int64_t lookups = 0;

 private:
  // Both maps are filled through this one folding, by the rules of the dictionary's first
  // language.
  std::string Key(const CRefString& text) const {
    const CRefString key = FoldUpper(text, GetFirstLanguage());
    return std::string(key.GetText(), key.GetLength());
  }

  std::map<std::string, std::vector<CEntryInfoHandle>> entries_;
  std::map<std::string, std::vector<CCodedText>> index_;
  // Only decides what HasSecondaryIndex answers. The index is filled in either case, so one set of
  // dictionaries serves the benchmarks with and without it.
  bool hasIndex_ = false;
};

struct SHeadword {
  CRefString text;
  uint8_t partOfSpeech;
  // The number of a class line under this part of speech in the language's paradigm text.
  uint8_t inflectionClass;
};

// Builds consonant-vowel pairs, so the stem has twice as many letters as syllables and ends in a
// vowel: two syllables may give "bade".
std::string RandomStem(std::mt19937& random, int syllables) {
  static const char kConsonants[] = "bcdfglmnprstv";
  static const char kVowels[] = "aeiou";
  std::string stem;
  for (int i = 0; i < syllables; ++i) {
    // The sizeof of each array includes the closing zero, hence the minus one. That leaves 13
    // consonants and 5 vowels, or 65 different syllables.
    stem += kConsonants[random() % (sizeof kConsonants - 1)];
    stem += kVowels[random() % (sizeof kVowels - 1)];
  }
  return stem;
}

// English headwords by shape: the class follows the word's ending.
std::vector<SHeadword> EnglishHeadwords(std::mt19937& random) {
  std::vector<SHeadword> words;
  std::set<std::string> seen;
  while (words.size() < kHeadwords) {
    std::string stem = RandomStem(random, 1 + static_cast<int>(random() % 3));
    // Ten equally likely kinds set the mix: two in ten are nouns in "t", two are verbs in "k", and
    // the other six endings get one each, before duplicates are dropped.
    const unsigned kind = random() % 10;
    SHeadword word{CRefString(), kPosNoun, 1};
    if (kind < 2) {
      stem += "t";
    } else if (kind < 3) {
      stem += "x";
      word.inflectionClass = 2;
    } else if (kind < 4) {
      stem += "ty";
      word.inflectionClass = 3;
    } else if (kind < 6) {
      stem += "k";
      word = {CRefString(), kPosVerb, 1};
    } else if (kind < 7) {
      stem += "ve";
      word = {CRefString(), kPosVerb, 2};
    } else if (kind < 8) {
      // Replaces the stem with a single syllable, such as "bap". Only 65 such words exist, so
      // later draws are mostly dropped as duplicates and this class stays far below a tenth of the
      // list.
      stem = RandomStem(random, 1) + "p";
      word = {CRefString(), kPosVerb, 3};
    } else if (kind < 9) {
      stem += "fy";
      word = {CRefString(), kPosVerb, 4};
    } else {
      stem += "ld";
      word = {CRefString(), kPosAdjective, 1};
    }
    // The kinds have different endings, so equal spellings also mean equal class. Dropping repeats
    // gives each headword exactly one reading in the dictionary.
    if (!seen.insert(stem).second) continue;
    word.text = CRefString(stem.c_str());
    words.push_back(word);
  }
  return words;
}

std::vector<SHeadword> SpanishHeadwords(std::mt19937& random) {
  std::vector<SHeadword> words;
  std::set<std::string> seen;
  static const char* const kVerbEndings[] = {"ar", "er", "ir"};
  while (words.size() < kHeadwords) {
    std::string stem = RandomStem(random, 1 + static_cast<int>(random() % 3));
    const unsigned kind = random() % 10;
    SHeadword word{CRefString(), kPosVerb, 1};
    if (kind < 6) {
      // Kinds 0 to 5 fall evenly on the three endings: kind 4 gives 4 % 3 = 1, so "er" and class
      // 2, as in "baler".
      const unsigned conjugation = kind % 3;
      stem += std::string("l") + kVerbEndings[conjugation];
      word.inflectionClass = static_cast<uint8_t>(conjugation + 1);
    } else if (kind < 7) {
      // Stem-changing verbs: "e" becomes "ie" under stress (two-part endings).
      stem = RandomStem(random, 1) + "tender";
      // One random syllable before a fixed tail allows at most 65 of these verbs; further draws
      // are dropped as duplicates.
      word.inflectionClass = 4;
    } else if (kind < 8) {
      // The stem is used as it is. It ends in a vowel, which is what noun class 1 is for.
      word = {CRefString(), kPosNoun, 1};
    } else {
      stem += "n";
      word = {CRefString(), kPosNoun, 2};
    }
    if (!seen.insert(stem).second) continue;
    word.text = CRefString(stem.c_str());
    words.push_back(word);
  }
  return words;
}

// One language's engine, dictionary and surface words.
struct SLanguageSet {
  SLanguageSet(int32_t language, int32_t otherLanguage) : dictionary(language, otherLanguage) {}

  // Fill gives the engine a pointer to this member, so a filled set must not be copied or moved.
  // Declared first, it is destroyed after the engine.
  CMemoryDictionary dictionary;
  CInflectorRef engine;
  std::vector<CLangString> surfaces;
};

// Builds the tables from the paradigm text in memory and writes them as the language's VER and MOD
// files. The directory must already exist, and the names come from GetMorphologyFileName.
bool WriteTables(const std::string& directory, const std::string& source, int32_t language) {
  SMorphologyTables tables = BuildMorphologyTables(source);
  const CRefString base = CRefString((directory + "/").c_str());
  return WriteMorphologyTables(tables, kRoleAsGiven, base + GetMorphologyFileName(language, "VER"),
                               base + GetMorphologyFileName(language, "MOD")) == kMorphBuildOk;
}

// Holds everything the benchmarks share: the scratch directory with the table files, the provider
// that reads them, two filled language sets and a German engine. It is usable only when IsReady
// answers true.
class CBenchWorld {
 public:
  // Every early return leaves ready_ false, which the benchmarks report as an error. The table
  // files come first because the engines read them through the provider.
  CBenchWorld() {
    std::error_code error;
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path(error) /
        ("wb-morphbench-" + std::to_string(std::random_device{}()));
    // An already existing directory also ends the set-up, because create_directories then answers
    // false. As directory_ is set only after this test, the destructor removes nothing but a
    // directory made here.
    if (error || !std::filesystem::create_directories(directory, error)) return;
    directory_ = directory.string();
    provider_.SetDirectory(directory_);
    if (!WriteTables(directory_, kEnglishParadigms, kLanguageEnglish) ||
        !WriteTables(directory_, kSpanishParadigms, kLanguageSpanish) ||
        !WriteTables(directory_, GermanParadigms(), kLanguageGerman)) {
      return;
    }
    // The fixed seed gives the same words on each run, so results can be compared. One generator
    // runs through the English words, the English sample and then the Spanish ones, so an extra
    // draw early on changes everything after it.
    std::mt19937 random(20240611u);
    ready_ = Fill(english_, EnglishHeadwords(random), random) &&
             Fill(spanish_, SpanishHeadwords(random), random);
    // Made without a dictionary: this engine only lists the forms of a word whose class is given
    // in the call.
    german_ = CInflectorRef(&provider_, nullptr, kLanguageGerman);
    ready_ = ready_ && german_.GetStatus() == 0;
  }
  ~CBenchWorld() {
    std::error_code error;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, error);
  }
  // A copy would remove the same directory a second time, and its engines would still point into
  // the original.
  CBenchWorld(const CBenchWorld&) = delete;
  CBenchWorld& operator=(const CBenchWorld&) = delete;

  bool IsReady() const { return ready_; }
  SLanguageSet& English() { return english_; }
  SLanguageSet& Spanish() { return spanish_; }
  const CInflectorRef& German() const { return german_; }

 private:
  // Makes the engine, then enters each headword in the dictionary, has the engine inflect it and
  // indexes every resulting form. The surface words are sampled from those same forms, so each one
  // derives from a headword in the dictionary.
  bool Fill(SLanguageSet& set, const std::vector<SHeadword>& headwords, std::mt19937& random) {
    const int32_t language = set.dictionary.GetFirstLanguage();
    set.engine = CInflectorRef(&provider_, &set.dictionary, language);
    if (set.engine.GetStatus() != 0) return false;
    std::vector<CCodedText> forms;
    for (const SHeadword& headword : headwords) {
      set.dictionary.Add(headword.text, headword.partOfSpeech, headword.inflectionClass);
      CCodedTextArray collected;
      set.engine.CollectForms(headword.text, headword.partOfSpeech, headword.inflectionClass,
                              CFeatureSpecSet(), collected);
      for (uint32_t i = 0; i < collected.GetCount(); ++i) {
        const CCodedText& form = collected.GetAt(i);
        // The index leads from the form back to its headword, along with the group and form number
        // that produced it.
        set.dictionary.AddIndexItem(form.text,
                                    CCodedText{0, form.formGroup, form.formNumber, headword.text});
        forms.push_back(form);
      }
    }
    // Without forms, the remainder below would divide by zero.
    if (forms.empty()) return false;
    for (size_t i = 0; i < kFormsPerLanguage; ++i) {
      // Drawn from all forms rather than by headword, so a verb with five rows of forms turns up
      // more often than a noun with few.
      const CCodedText& form = forms[random() % forms.size()];
      set.surfaces.emplace_back(FoldUpper(form.text, language), language);
    }
    return true;
  }

  std::string directory_;
  // Declared before the engines, which keep a pointer to it.
  CBenchProvider provider_;
  // The first language of each pair is the one whose words are looked up; Fill takes it for the
  // engine and for folding.
  SLanguageSet english_{kLanguageEnglish, kLanguageSpanish};
  SLanguageSet spanish_{kLanguageSpanish, kLanguageEnglish};
  CInflectorRef german_;
  bool ready_ = false;
};

// Built on the first call and shared by the three benchmarks. They call it before their timed
// loops, so building the tables and dictionaries is not measured.
CBenchWorld& World() {
  static CBenchWorld world;
  return world;
}

// Runs both languages' surface words through their engines; the two recognition benchmarks differ
// only in whether the dictionaries report an index.
void RunRecognition(benchmark::State& state, bool withIndex) {
  CBenchWorld& world = World();
  if (!world.IsReady()) {
    state.SkipWithError("the morphology tables or dictionaries could not be made");
    return;
  }
  SLanguageSet* sets[] = {&world.English(), &world.Spanish()};
  for (SLanguageSet* set : sets) {
    set->dictionary.SetHasIndex(withIndex);
    // The dictionaries outlive a single run, and the library may call a benchmark several times
    // while it settles the iteration count, so each run starts from zero.
    set->dictionary.lookups = 0;
  }
  int64_t words = 0;
  int64_t recognised = 0;
  for (auto _ : state) {
    for (SLanguageSet* set : sets) {
      for (const CLangString& surface : set->surfaces) {
        // A fresh copy for each call keeps the stored surface words out of the engine's reach, so
        // each pass starts from the same input. The copying is part of the measured time.
        CLangString word = surface;
        CResolvedWordHandle result;
        recognised += set->engine.Get()->RecogniseWord(word, result) ? 1 : 0;
        ++words;
      }
    }
  }
  const int64_t lookups = world.English().dictionary.lookups + world.Spanish().dictionary.lookups;
  // kIsRate makes the library divide the total by the elapsed time.
  state.counters["words_per_second"] =
      benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
  // An average over both languages: 25,000 look-ups for 10,000 words would show as 2.5.
  state.counters["lookups_per_word"] =
      words != 0 ? static_cast<double>(lookups) / static_cast<double>(words) : 0;
  // The share of words recognised, from 0 to 1. It shows whether the speed was reached on words
  // that were really resolved.
  state.counters["recognised"] =
      words != 0 ? static_cast<double>(recognised) / static_cast<double>(words) : 0;
}

void BM_RecogniseThroughTheEndingTables(benchmark::State& state) {
  RunRecognition(state, false);
}
BENCHMARK(BM_RecogniseThroughTheEndingTables)->Unit(benchmark::kMillisecond);

void BM_RecogniseWithTheCompanionIndex(benchmark::State& state) {
  RunRecognition(state, true);
}
BENCHMARK(BM_RecogniseWithTheCompanionIndex)->Unit(benchmark::kMillisecond);

void BM_ListFormsOfTheLargestGrid(benchmark::State& state) {
  CBenchWorld& world = World();
  if (!world.IsReady()) {
    state.SkipWithError("the morphology tables could not be made");
    return;
  }
  const CRefString word("schnell");
  int64_t forms = 0;
  for (auto _ : state) {
    CRefStringArray list;
    // Part of speech and class are passed in directly and match the single declined class of
    // GermanParadigms, so any word would do as the stem.
    world.German().ListForms(word, kPosAdjective, 1, CFeatureSpecSet(), list);
    // The list is new in each pass, so this adds the count of one call. The average below can be
    // checked against the 120 places of the grid.
    forms += list.GetCount();
    benchmark::DoNotOptimize(list.GetCount());
  }
  state.counters["forms_per_call"] =
      state.iterations() != 0 ? static_cast<double>(forms) / static_cast<double>(state.iterations())
                              : 0;
}
BENCHMARK(BM_ListFormsOfTheLargestGrid);

}  // namespace morphology_bench
