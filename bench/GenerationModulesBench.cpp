// The English and German language modules over the installation's tables:
// InflectWord and InflectVerb per second over 100,000 generated word nodes
// each, made from the installation's word lists (data/morphology/<language>/
// words.txt) with mixed attributes: number, case, gender, strength and
// degree for the words; tense, person, number, mood, negation, voice,
// progressive, perfect and modals for the verbs. The nodes are made once
// and inflected again in every round (a node's second inflection does the
// same work as its first).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "generation/GenerationModules.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/WordNode.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "platform/Text.h"
#include "support/LanguageTables.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"

namespace generation_modules_bench {

// Nodes of each kind per language: this many words and as many verbs.
constexpr size_t kNodes = 100000;

class CDirectoryProvider : public CTableFileProvider {
 public:
  explicit CDirectoryProvider(std::string directory) : directory_(std::move(directory)) {}

 protected:
  CFileBase* OpenTableFile(const CRefString& name) override {
    // The slash is added here, so the directory is passed without one.
    return OpenFileByRole(kRoleAsGiven, CRefString((directory_ + "/").c_str()) + name);
  }

 private:
  std::string directory_;
};

// One usable line of the word list, its headword already converted to Windows-1252.
struct SListedWord {
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  CRefString headword;
};

// The installation's word list of the language ("<part of speech> <class>
// <headword>" a line, UTF-8).
std::vector<SListedWord> ReadWordList(int32_t language) {
  static const std::map<std::string, uint8_t> kPartsOfSpeech = {
      {"Noun", kPosNoun},        {"Pron", kPosPronoun},       {"Verb", kPosVerb},
      {"Adj.", kPosAdjective},   {"Adv.", kPosAdverb},        {"Dem.", kPosDemonstrative},
      {"Art.", kPosArticle},     {"Rel.", kPosRelative},      {"PAdj", kPosPossessiveAdjective},
      {"Intr", kPosInterrogative}, {"PPro", kPosPersonalPronoun}, {"Qnt.", kPosQuantifier}};
  std::vector<SListedWord> words;
  // A missing file gives an empty list, which later keeps the world from becoming ready.
  std::ifstream in(std::string(WB_DATA_DIR) + "/morphology/" + MorphologyFolder(language) +
                   "/words.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string partOfSpeech;
    int inflectionClass = 0;
    std::string headword;
    // The headword is the rest of the line, so one of several words stays whole: "Noun 3 ice
    // cream" gives class 3 and "ice cream". Lines lacking a field are skipped.
    if (!(fields >> partOfSpeech >> inflectionClass) || !std::getline(fields >> std::ws, headword)) {
      continue;
    }
    const auto found = kPartsOfSpeech.find(partOfSpeech);
    // Abbreviations outside the map are dropped, so no node is made with an unknown part of
    // speech.
    if (found == kPartsOfSpeech.end()) continue;
    // The length must be taken after the conversion: an "ä" is two bytes in UTF-8 but one in
    // Windows-1252.
    const std::string text = Utf8ToWin1252(headword);
    words.push_back({found->second, static_cast<uint8_t>(inflectionClass),
                     CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()))});
  }
  return words;
}

// Makes a word node whose single alternative has the headword as its own translation. The target
// is initialised from the source once text and category are set, so it starts with both; the
// inflection class is then put in through the target's MarkRef.
CObjectRef MakeNode(const SListedWord& word) {
  CTransInfoHandle source;
  source.TextRef() = word.headword;
  source.EntryTextRef() = word.headword;
  source.CategoryRef() = word.partOfSpeech;
  CTransInfoHandle target = source;
  target.MarkRef() = word.inflectionClass;
  CTransWord transWord;
  transWord.AddAlternative(CPairRef(source, target));
  return MakeWordNode(transWord);
}

// Only the side is set; the path's other members keep their defaults. Set uses it to put
// attributes on the target side.
CObjectPath TargetPath() {
  CObjectPath path;
  path.side = kPathSideTarget;
  return path;
}

// Repeating a value in the list raises its odds: {0, 0, 0, kValueTrue} gives kValueTrue one time
// in four. The plain remainder keeps the draws the same with any standard library, which the
// standard distributions do not promise.
template <size_t N>
int32_t Pick(std::mt19937& random, const int32_t (&values)[N]) {
  return values[random() % N];
}

// One language: its module and its generated nodes.
class CModuleWorld {
 public:
  // Each failing step returns early and leaves ready_ false; only the last line sets it. The
  // destructor still runs after such a return, so a module with a bad status is deleted too.
  explicit CModuleWorld(int32_t language) : provider_(directory_.PathText()) {
    const SMorphologyTables& tables = InstallationMorphologyTables(language);
    if (tables.status != kMorphBuildOk || !directory_.IsValid()) return;
    // Both table files have to be in the directory before the module is made, since it is given
    // provider_ to open them.
    if (!directory_.WriteFile(Text(GetMorphologyFileName(language, "VER")),
                              std::string(tables.ver.begin(), tables.ver.end())) ||
        !directory_.WriteFile(Text(GetMorphologyFileName(language, "MOD")),
                              std::string(tables.mod.begin(), tables.mod.end()))) {
      return;
    }
    module_ = MakeGenerationModule(nullptr, &provider_, language);
    if (module_ == nullptr || module_->GetStatus() != 0) return;
    const std::vector<SListedWord> listed = ReadWordList(language);
    std::vector<SListedWord> verbs;
    std::vector<SListedWord> others;
    for (const SListedWord& word : listed) {
      (word.partOfSpeech == kPosVerb ? verbs : others).push_back(word);
    }
    // The draws below take a remainder by each list's size, which must not be zero.
    if (verbs.empty() || others.empty()) return;
    // A fixed seed gives every run the same nodes as long as the word lists stay the same.
    std::mt19937 random(20261215u);
    for (size_t i = 0; i < kNodes; ++i) {
      // Words and verbs share one generator, 7 draws for a word and 10 for a verb. Adding or
      // removing a Pick in either shifts all later draws, and figures from before and after then
      // measure different nodes.
      words_.push_back(MakeWordNodeWithAttributes(others[random() % others.size()], random));
      verbs_.push_back(MakeVerbNode(verbs[random() % verbs.size()], random));
    }
    ready_ = true;
  }
  // Deleting in the body frees the module while provider_ and directory_ still exist, as members
  // are destroyed afterwards. A null module_ is fine here.
  ~CModuleWorld() { delete module_; }
  CModuleWorld(const CModuleWorld&) = delete;
  CModuleWorld& operator=(const CModuleWorld&) = delete;

  bool IsReady() const { return ready_; }
  // Valid only when IsReady() is true; before that module_ may be null.
  CLanguageModule& Module() { return *module_; }
  const std::vector<CObjectRef>& Words() const { return words_; }
  const std::vector<CObjectRef>& Verbs() const { return verbs_; }

 private:
  // A value of 0 means the attribute is not written at all, which is how the lists of Pick express
  // an absent attribute.
  static void Set(const CObjectRef& node, int32_t attribute, int32_t value) {
    if (value != 0) node.SetSlotValueAt(TargetPath(), attribute, CTaggedValue(value));
  }

  // Attributes are drawn without regard to the part of speech, so an adverb can carry a gender or
  // a noun a degree.
  static CObjectRef MakeWordNodeWithAttributes(const SListedWord& word, std::mt19937& random) {
    const CObjectRef node = MakeNode(word);
    Set(node, kSlotNumber, Pick(random, {0, kValueNumPlural}));
    Set(node, kSlotIsPossessive, Pick(random, {0, 0, 0, kValueTrue}));
    Set(node, kSlotComparison, Pick(random, {0, kValueSxComparative, kValueSxSuperlative}));
    Set(node, kSlotCase,
        Pick(random,
             {kValueCaseNominative, kValueCaseAccusative, kValueCaseDative, kValueCaseGenitive}));
    Set(node, kSlotGender, Pick(random, {kValueGenMasculine, kValueGenFeminine, kValueGenNeuter}));
    Set(node, kSlotStrength, Pick(random, {kValueWeak, kValueMixed, kValueStrong}));
    return node;
  }

  static CObjectRef MakeVerbNode(const SListedWord& word, std::mt19937& random) {
    const CObjectRef node = MakeNode(word);
    // Present stands twice among seven entries, so it comes up in 2 of 7 draws and each other
    // tense in 1 of 7.
    Set(node, kSlotTense,
        Pick(random, {kValueTnsPresent, kValueTnsPresent, kValueTnsPastTense, kValueTnsFuture,
                      kValueTnsConditional, kValueTnsInfinitive, kValueTnsGerund}));
    Set(node, kSlotPerson, Pick(random, {kValueFirstPerson, kValueSecondPerson, 0}));
    Set(node, kSlotNumber, Pick(random, {0, kValueNumPlural}));
    Set(node, kSlotNegative, Pick(random, {0, 0, kValueTrue}));
    Set(node, kSlotPerfect, Pick(random, {0, 0, kValueTrue}));
    Set(node, kSlotProgressive, Pick(random, {0, 0, 0, kValueTrue}));
    Set(node, kSlotVoice, Pick(random, {0, 0, 0, kValuePassiveVoice}));
    // Four of the ten entries are 0, so about 40% of the verbs have no modal and each modal gets
    // about 10%. Both languages draw from this one list.
    Set(node, kSlotModal,
        Pick(random, {0, 0, 0, 0, kValueModalCan, kValueModalWill, kValueModalGoingTo,
                      kValueModalWollen, kValueModalMust, kValueModalWould}));
    Set(node, kSlotVerbOrder, Pick(random, {0, 0, kValueVerbFirst, kValueVerbLast}));
    return node;
  }

  // The order of these members matters: provider_ is constructed from the path of directory_, so
  // directory_ has to be declared first.
  CScratchDir directory_;
  CDirectoryProvider provider_;
  CLanguageModule* module_ = nullptr;
  std::vector<CObjectRef> words_;
  std::vector<CObjectRef> verbs_;
  bool ready_ = false;
};

CModuleWorld& World(int32_t language) {
  // Made on first use and kept until the benchmarks end.
  static CModuleWorld english(kLanguageEnglish);
  // Both worlds are built on the first call, whichever language it asks for, so a run filtered to
  // one benchmark still pays for the two. RunInflection calls this before its timed loop, which
  // keeps the cost out of the figures.
  static CModuleWorld german(kLanguageGerman);
  return language == kLanguageEnglish ? english : german;
}

// One iteration inflects the whole node list, so the rate comes from iterations times nodes: 5
// iterations over 100,000 nodes count as 500,000 items.
void RunInflection(benchmark::State& state, int32_t language, bool verbs) {
  CModuleWorld& world = World(language);
  if (!world.IsReady()) {
    state.SkipWithError("the module or its word list could not be made");
    return;
  }
  CLanguageModule& module = world.Module();
  const std::vector<CObjectRef>& nodes = verbs ? world.Verbs() : world.Words();
  const CObjectRef noContext;
  for (auto _ : state) {
    for (const CObjectRef& node : nodes) {
      if (verbs) {
        module.InflectVerb(node, noContext, nullptr, nullptr);
      } else {
        module.InflectWord(node, noContext, nullptr, nullptr);
      }
    }
    // Makes the compiler treat memory as read and written here, so stores made by the inflection
    // cannot be dropped as unused.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(nodes.size()));
}

void BM_EnglishInflectWord(benchmark::State& state) {
  RunInflection(state, kLanguageEnglish, false);
}
void BM_EnglishInflectVerb(benchmark::State& state) {
  RunInflection(state, kLanguageEnglish, true);
}
void BM_GermanInflectWord(benchmark::State& state) { RunInflection(state, kLanguageGerman, false); }
void BM_GermanInflectVerb(benchmark::State& state) { RunInflection(state, kLanguageGerman, true); }

// Milliseconds suit these times, since each covers 100,000 inflections and not a single one.
BENCHMARK(BM_EnglishInflectWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnglishInflectVerb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GermanInflectWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GermanInflectVerb)->Unit(benchmark::kMillisecond);

}  // namespace generation_modules_bench
