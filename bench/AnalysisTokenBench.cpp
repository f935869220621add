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
#include "analysis/WordAnalyser.h"
#include "base/FileRoles.h"
#include "base/OpenByRole.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/tree/ObjectPath.h"
#include "morphology/FormPlaceholders.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/EntryRecord.h"
#include "model/reading/ReadingHandles.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/dictionaries/DictRecordStore.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/SecondaryIndexCodec.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"

namespace {

constexpr size_t kHeadwords = 100000;
constexpr size_t kWordLength = 10;
constexpr size_t kWordsPerKind = 1000;
// The slot that marks a word not found, and the value True.
constexpr int32_t kSlotNotFound = 60;
constexpr int32_t kTrue = 1008;

std::string ReadDataFile(const std::string& relative) {
  const std::filesystem::path path =
      std::filesystem::path(__FILE__).parent_path() / ".." / "data" / relative;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

// Tables read from the scratch directory.
class CDirectoryProvider : public CTableFileProvider {
 public:
  void SetDirectory(const std::string& directory) { directory_ = directory; }

 protected:
  CFileBase* OpenTableFile(const CRefString& name) override {
    return OpenFileByRole(kRoleAsGiven, CRefString((directory_ + "/").c_str()) + name);
  }

 private:
  std::string directory_;
};

struct SHeadword {
  std::string text;  // ASCII: the list and the synthetic words need no accents
  uint8_t category;
  uint8_t inflectionClass;
};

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
  std::vector<SHeadword> words;
  std::set<std::string> seen;
  std::istringstream list(ReadDataFile("morphology/english/words.txt"));
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string category;
    int inflectionClass = 0;
    std::string text;
    fields >> category >> inflectionClass >> text;
    if (text.empty() || !seen.insert(text).second) continue;
    CRefString abbreviation(category.c_str());
    words.push_back(SHeadword{text, FindPartOfSpeechByAbbreviation(abbreviation),
                              static_cast<uint8_t>(inflectionClass)});
  }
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

bool InstallTables(const std::string& directory) {
  const std::string source = ReadDataFile("morphology/english/tables.txt");
  if (source.empty()) return false;
  SMorphologyTables tables = BuildMorphologyTables(source);
  const CRefString base = CRefString((directory + "/").c_str());
  return WriteMorphologyTables(tables, kRoleAsGiven,
                               base + GetMorphologyFileName(kLanguageEnglish, "VER"),
                               base + GetMorphologyFileName(kLanguageEnglish, "MOD")) ==
         kMorphBuildOk;
}

bool WriteMainDictionary(const std::vector<SHeadword>& words, const std::string& base) {
  std::string text = "@languages E G\n";
  int serial = 0;
  for (const SHeadword& word : words) {
    text += word.text + "\t" + std::to_string(word.category) + "\tt" + std::to_string(serial++) +
            "\t\t\t\t" + std::to_string(word.inflectionClass) + "\n";
  }
  CFlatDictionarySource source;
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  return source.Parse(text) && source.WriteTo(writer) &&
         writer.Write(kRoleAsGiven, (base + ".IDD").c_str());
}

// The key a form is filed under in the index: an English form ending in an
// apostrophe goes under the form without it, where the index looks it up.
std::string FiledKey(const CRefString& surface) {
  std::string key = Text(MakeDictionaryKey(surface, kLanguageEnglish));
  if (!key.empty() && key.back() == '\'') key.pop_back();
  return key;
}

// The companion index of every generated form, and the forms of
// kWordLength characters.
bool WriteFormIndex(const CInflectorRef& inflector, const std::vector<SHeadword>& words,
                    const std::string& base, std::vector<std::string>& formsOfLength) {
  std::map<std::string, std::vector<CCodedText>> index;
  for (const SHeadword& word : words) {
    CCodedTextArray forms;
    const CRefString headword(word.text.c_str());
    if (!inflector.CollectForms(headword, word.category, word.inflectionClass, CFeatureSpecSet(),
                                forms)) {
      return false;
    }
    for (uint32_t f = 0; f < forms.GetCount(); ++f) {
      const CCodedText& form = forms.GetAt(f);
      const CRefStringArray surfaces = PlaceholderSurfaceWords(form.text);
      for (uint32_t s = 0; s < surfaces.GetCount(); ++s) {
        index[FiledKey(surfaces.GetAt(s))].push_back(
            CCodedText{0, form.formGroup, form.formNumber, headword});
        const std::string text = Text(surfaces.GetAt(s));
        if (text.size() == kWordLength && text.find('\'') == std::string::npos) {
          formsOfLength.push_back(text);
        }
      }
    }
  }
  CFlatDictionaryWriter writer(kFlatCompanionRecords);
  CSecondaryIndexCodec codec;
  for (const auto& [key, items] : index) {
    CCodedTextArray list;
    for (const CCodedText& item : items) list.Append(item);
    codec.SetRecord(key.c_str(), list);
    if (!codec.Encode() || !writer.Add(key.c_str(), codec.GetBuffer(), codec.GetRecordLength())) {
      return false;
    }
  }
  return writer.Write(kRoleAsGiven, (base + ".IID").c_str());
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
    if (directory_.empty() || !InstallTables(directory_)) return;
    provider_.SetDirectory(directory_);
    std::mt19937 random(20240615u);
    const std::vector<SHeadword> words = MakeHeadwords(random);
    const std::string base = directory_ + "/ENGEN";
    const CInflectorRef inflector(&provider_, nullptr, kLanguageEnglish);
    std::vector<std::string> forms;
    if (inflector.GetStatus() != 0 || !WriteMainDictionary(words, base) ||
        !WriteFormIndex(inflector, words, base, forms) || !OpenSession(main_, provider_, base) ||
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
  const CTaggedValue notFound = words.GetAt(0).GetSlotValue(CObjectPath(), kSlotNotFound);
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

}  // namespace
