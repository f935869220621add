// The cost of one keystroke in a dictionary window's search field: the
// engine analyses the typed text (CSourceWordAnalyser::AnalyseToken) and
// finds the nearest known word (FindNearestWord), for 10-character words
// that are inflected forms of headwords, unknown, or headwords; and the
// same over every prefix of an unknown word as it is typed. Reported as
// time per keystroke; the aim is under 1 ms.
//
// The chain holds one English flat main dictionary of 100,000 headwords
// with its companion index of word forms, both written by the project's
// own writers into a scratch directory once per process: the
// installation's word list completed with synthetic words, inflected
// through the installation's tables (data/morphology/english).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BenchEntries.h"
#include "EnglishDictionarySetup.h"
#include "analysis/analyser/WordAnalyser.h"
#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "morphology/FormPlaceholders.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/EntryRecord.h"
#include "model/reading/ReadingHandles.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/SecondaryIndexCodec.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"

namespace analysis_token_bench {

using namespace english_dictionary_setup;

constexpr size_t kHeadwords = 100000;
constexpr size_t kWordLength = 10;
constexpr size_t kWordsPerKind = 1000;
// The value True.
constexpr int32_t kTrue = 1008;

// Pronounceable synthetic stems: consonant-vowel syllables.
std::string Syllables(std::mt19937& random, int count) {
  static const char kConsonants[] = "bcdfgklmnprstvz";
  static const char kVowels[] = "aeiou";
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += kConsonants[random() % (sizeof(kConsonants) - 1)];
    text += kVowels[random() % (sizeof(kVowels) - 1)];
  }
  return text;
}

// The installation's word list ("<pos> <class> <headword>") completed with
// synthetic regular nouns, verbs and adjectives.
std::vector<SHeadword> MakeHeadwords(std::mt19937& random) {
  std::set<std::string> seen;
  std::vector<SHeadword> words = ReadInstallationHeadwords(seen);
  static const char* const kNounEndings[] = {"", "er", "ment", "ist"};
  static const char* const kVerbEndings[] = {"ate", "ize", "en"};
  while (words.size() < kHeadwords) {
    std::string text = Syllables(random, 2 + static_cast<int>(random() % 3));
    SHeadword word{text, kPosNoun, 1};
    switch (random() % 3) {
      case 0:
        word.text += kNounEndings[random() % 4];
        break;
      case 1:
        word.text += kVerbEndings[random() % 3];
        word.category = kPosVerb;
        word.inflectionClass = 2;
        break;
      default:
        word.category = kPosAdjective;
        break;
    }
    if (seen.insert(word.text).second) words.push_back(word);
  }
  return words;
}

// Words of kWordLength syllable letters that are neither headwords nor
// forms: what a user types who looks for a word the dictionary lacks.
std::vector<CRefString> UnknownWords(std::mt19937& random, const std::set<std::string>& known) {
  std::vector<CRefString> words;
  while (words.size() < kWordsPerKind) {
    const std::string text = Syllables(random, static_cast<int>(kWordLength / 2));
    if (known.count(text) == 0) words.push_back(CRefString(text.c_str()));
  }
  return words;
}

std::vector<CRefString> Pick(std::mt19937& random, const std::vector<std::string>& from) {
  std::vector<CRefString> words;
  for (size_t i = 0; i < kWordsPerKind && !from.empty(); ++i) {
    words.push_back(CRefString(from[random() % from.size()].c_str()));
  }
  return words;
}

// A direction's chain and the analyser over it.
struct SSession {
  std::unique_ptr<CDictionaryChain> chain;
  std::unique_ptr<CSourceWordAnalyser> analyser;

  void Close() {
    analyser.reset();
    chain.reset();
  }
};

bool OpenSession(SSession& session, CTableFileProvider& provider, const std::string& base) {
  session.chain = std::make_unique<CDictionaryChain>(kLanguageEnglish, kLanguageGerman);
  std::unique_ptr<CDictionaryTable> main =
      std::make_unique<CDict700Table>(kLanguageEnglish, kLanguageGerman, base.c_str());
  if (main->TakeStatus() != 0 || !session.chain->AddMember(main, base.c_str(), 0)) return false;
  session.analyser = std::make_unique<CSourceWordAnalyser>(&provider, kLanguageEnglish,
                                                           kLanguageGerman, session.chain.get());
  return session.analyser->GetStatus() == 0;
}

// A keyed user dictionary as the chain's second member, with nouns stored
// as the entry editor stores them (their forms in its index).
bool AddUserDictionary(SSession& session, const std::string& base, std::mt19937& random) {
  std::unique_ptr<CDictionaryTable> user = std::make_unique<CCtreeDictTable>(
      kLanguageEnglish, kLanguageGerman, base.c_str(), kCtreeDictCreate, "user words");
  if (user->TakeStatus() != 0 || !session.chain->AddMember(user, base.c_str(), 0)) return false;
  for (int i = 0; i < 200; ++i) {
    const CRefString headword((Syllables(random, 3) + "ul").c_str());
    CEntryRecord record;
    CopyReadingToRecord(MakeEntryInfoExHandle(headword, kPosNoun, 1, GetZeroFeatureVector(),
                                              CAttributeSet(), "u", CRefString(), CRefString()),
                        record);
    CDictionaryEntry entry;
    entry.GetReadings().Append(record);
    if (session.analyser->ListWordFormsOfReading(1, headword, entry) != 0) return false;
  }
  return session.chain->HasSecondaryIndex();
}

class CKeystrokeWorld {
 public:
  CKeystrokeWorld() : directory_(BenchScratchDirectory("wb-keystrokebench-")) {
    if (directory_.empty() || !InstallEnglishTables(directory_)) return;
    provider_.SetDirectory(directory_);
    std::mt19937 random(20240615u);
    const std::vector<SHeadword> words = MakeHeadwords(random);
    const std::string base = directory_ + "/ENGEN";
    const CInflectorRef inflector(&provider_, nullptr, kLanguageEnglish);
    std::vector<std::string> forms;
    if (inflector.GetStatus() != 0 || !WriteMainDictionary(words, base) ||
        !WriteFormIndex(inflector, words, base,
                        [&](const std::string& surface) {
                          if (surface.size() == kWordLength &&
                              surface.find('\'') == std::string::npos) {
                            forms.push_back(surface);
                          }
                        }) || !OpenSession(main_, provider_, base) ||
        !OpenSession(withUser_, provider_, base) ||
        !AddUserDictionary(withUser_, directory_ + "/ENUSER", random)) {
      return;
    }
    std::set<std::string> known(forms.begin(), forms.end());
    std::vector<std::string> headwordsOfLength;
    for (const SHeadword& word : words) {
      known.insert(word.text);
      if (word.text.size() == kWordLength) headwordsOfLength.push_back(word.text);
    }
    inflected_ = Pick(random, forms);
    headwords_ = Pick(random, headwordsOfLength);
    unknown_ = UnknownWords(random, known);
    ready_ = !inflected_.empty() && !headwords_.empty() && main_.chain->HasSecondaryIndex();
  }
  ~CKeystrokeWorld() {
    withUser_.Close();
    main_.Close();
    RemoveBenchScratchDirectory(directory_);
  }
  CKeystrokeWorld(const CKeystrokeWorld&) = delete;
  CKeystrokeWorld& operator=(const CKeystrokeWorld&) = delete;

  bool IsReady() const { return ready_; }
  // The main dictionary alone, and with a user dictionary after it.
  CSourceWordAnalyser& Main() { return *main_.analyser; }
  CSourceWordAnalyser& WithUser() { return *withUser_.analyser; }
  const std::vector<CRefString>& Inflected() const { return inflected_; }
  const std::vector<CRefString>& Unknown() const { return unknown_; }
  const std::vector<CRefString>& Headwords() const { return headwords_; }

 private:
  std::string directory_;
  CDirectoryProvider provider_;
  SSession main_;
  SSession withUser_;
  std::vector<CRefString> inflected_;
  std::vector<CRefString> unknown_;
  std::vector<CRefString> headwords_;
  bool ready_ = false;
};

CKeystrokeWorld& World() {
  static CKeystrokeWorld world;
  return world;
}

// What the keystrokes found: token analyses that found the text, and
// nearest words that are the text itself.
struct SKeystrokeAnswers {
  uint64_t found = 0;
  uint64_t known = 0;
};

// One keystroke: the engine clears the analyser's status, analyses the
// text as typed and finds its nearest word.
void Keystroke(CSourceWordAnalyser& analyser, const CRefString& text, SKeystrokeAnswers& answers) {
  analyser.SetStatus(0);
  const CTransWordArray words = analyser.AnalyseToken(text, 1, nullptr);
  // The engine shows nothing for a token whose first word was not found.
  const CTaggedValue notFound = words.GetAt(0).GetSlotValue(CObjectPath(), kSlotUnknownWord);
  if (words.GetCount() != 0 && notFound.GetNumber() != kTrue) ++answers.found;
  const CRefString nearest = analyser.FindNearestWord(text);
  if (nearest.Compare(text, 0) == kCompareEqual) ++answers.known;
}

// The keystrokes of the texts, each text once per pass; the cache is
// emptied before each pass, so no text is answered from an earlier one.
void RunKeystrokes(benchmark::State& state, bool withUser, const std::vector<CRefString>& texts) {
  if (!World().IsReady()) {
    state.SkipWithError("the dictionaries or the tables could not be made");
    return;
  }
  CSourceWordAnalyser& analyser = withUser ? World().WithUser() : World().Main();
  uint64_t keystrokes = 0;
  SKeystrokeAnswers answers;
  for (auto _ : state) {
    analyser.ClearWordCache();
    for (const CRefString& text : texts) Keystroke(analyser, text, answers);
    keystrokes += texts.size();
  }
  if (analyser.GetStatus() != 0) state.SkipWithError("an analysis failed");
  const auto count = static_cast<double>(keystrokes);
  state.counters["per_keystroke"] =
      benchmark::Counter(count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["found"] = static_cast<double>(answers.found) / count;
  state.counters["known"] = static_cast<double>(answers.known) / count;
}

void BM_KeystrokeOnInflectedWordOf10Letters(benchmark::State& state) {
  RunKeystrokes(state, false, World().Inflected());
}
BENCHMARK(BM_KeystrokeOnInflectedWordOf10Letters)->Unit(benchmark::kMillisecond);

void BM_KeystrokeOnUnknownWordOf10Letters(benchmark::State& state) {
  RunKeystrokes(state, false, World().Unknown());
}
BENCHMARK(BM_KeystrokeOnUnknownWordOf10Letters)->Unit(benchmark::kMillisecond);

void BM_KeystrokeOnHeadwordOf10Letters(benchmark::State& state) {
  RunKeystrokes(state, false, World().Headwords());
}
BENCHMARK(BM_KeystrokeOnHeadwordOf10Letters)->Unit(benchmark::kMillisecond);

// An unknown word typed letter by letter: every prefix is one keystroke.
void BM_KeystrokesTypingUnknownWords(benchmark::State& state) {
  std::vector<CRefString> prefixes;
  for (size_t i = 0; i < World().Unknown().size() && i < 100; ++i) {
    const CRefString& word = World().Unknown()[i];
    for (uint32_t length = 1; length <= word.GetLength(); ++length) {
      prefixes.push_back(word.Left(length));
    }
  }
  RunKeystrokes(state, false, prefixes);
}
BENCHMARK(BM_KeystrokesTypingUnknownWords)->Unit(benchmark::kMillisecond);

// The same chain with a keyed user dictionary after the main one: every
// look-up asks both.
void BM_KeystrokeOnInflectedWordOf10LettersWithUserDictionary(benchmark::State& state) {
  RunKeystrokes(state, true, World().Inflected());
}
BENCHMARK(BM_KeystrokeOnInflectedWordOf10LettersWithUserDictionary)
    ->Unit(benchmark::kMillisecond);

void BM_KeystrokeOnUnknownWordOf10LettersWithUserDictionary(benchmark::State& state) {
  RunKeystrokes(state, true, World().Unknown());
}
BENCHMARK(BM_KeystrokeOnUnknownWordOf10LettersWithUserDictionary)->Unit(benchmark::kMillisecond);

}  // namespace analysis_token_bench
