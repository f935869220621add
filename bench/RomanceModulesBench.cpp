// Target generation throughput of the Romance modules:
// InflectWord over 100,000 word nodes (nouns, adjectives, articles and
// participles of the installation's word lists, agreeing with nodes of
// mixed gender, number and case) and InflectVerb over 100,000 verb nodes
// with mixed tense, mood, person, number, perfect, progressive, passive,
// negation, modal and clitic objects, reported as nodes per second.
//
// The tables are the installation's (French and Italian with their verb
// classes from verbiste's templates), written to a scratch directory and
// read back through the table provider. As in the English and German
// benchmark, the nodes made from one listed word share its engine text, as
// readings found under one dictionary entry do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/module/LanguageModule.h"
#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "generation/GenerationModules.h"
#include "generation/RomanceModule.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ParseTree.h"
#include "model/tree/WordNode.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "platform/Text.h"
#include "support/LanguageTables.h"
#include "support/ScratchDir.h"
#include "support/VerbClassTables.h"

namespace romance_modules_bench {

// Measures how fast a generation module inflects prepared nodes, one language and one kind of node
// at a time. A bench object builds the tables, writes them to its scratch directory, and makes a
// module that reads them back through a directory provider. The listed words then become nodes
// under one parse tree, with attributes drawn from a fixed seed. The benchmark functions check the
// bench's error text first, make the nodes outside the timed loop, and time nothing but the
// inflection calls.
constexpr size_t kNodes = 100000;

// Serves table files to the module by bare file name out of one directory. Directory and name are
// joined as they stand, so any separator must already be part of the directory text.
class CDirectoryProvider : public CTableFileProvider {
 public:
  explicit CDirectoryProvider(std::string directory) : directory_(std::move(directory)) {}

 protected:
  CFileBase* OpenTableFile(const CRefString& name) override {
    return OpenFileByRole(kRoleAsGiven, CRefString(directory_.c_str()) + name);
  }

 private:
  std::string directory_;
};

struct SListedWord {
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  CRefString text;
};

// The match is exact, including case and the periods of "Adj." and "Art."; any other name gives
// kPosUnknown, which makes WordList drop the line.
uint8_t PartOfSpeechCode(const std::string& name) {
  if (name == "Noun") return kPosNoun;
  if (name == "Verb") return kPosVerb;
  if (name == "Adj.") return kPosAdjective;
  if (name == "Art.") return kPosArticle;
  return kPosUnknown;
}

// Reads one word per line as part of speech, inflection class and text, keeping the file's order.
// The line "Noun 12 casa" gives kPosNoun, class 12 and the text "casa". Lines that start with #
// and lines of an unlisted part of speech are passed over.
std::vector<SListedWord> WordList(int32_t language) {
  std::ifstream in(std::string(WB_DATA_DIR) + "/morphology/" + MorphologyFolder(language) +
                   "/words.txt");
  std::vector<SListedWord> words;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    int inflectionClass = 0;
    std::string text;
    // Extraction stops at white space, so the text is a single word and anything after it is
    // ignored. A class that is not a number fails the stream and leaves the text empty, and the
    // test below then drops the line.
    fields >> name >> inflectionClass >> text;
    const uint8_t code = PartOfSpeechCode(name);
    if (code == kPosUnknown || text.empty()) continue;
    // The list is UTF-8 while the engine text is Windows-1252, where an accented letter is one
    // byte: the two bytes of "é" become one, so the length must be taken after the conversion.
    const std::string engineText = Utf8ToWin1252(text);
    words.push_back({code, static_cast<uint8_t>(inflectionClass),
                     CRefString::FromBytes(engineText.data(),
                                           static_cast<uint32_t>(engineText.size()))});
  }
  return words;
}

// The word stands both as the reading's text and as its entry text; the inflection class goes into
// the mark.
CTransInfoHandle Reading(const CRefString& text, uint8_t partOfSpeech, uint8_t inflectionClass) {
  CTransInfoHandle reading;
  reading.TextRef() = text;
  reading.EntryTextRef() = text;
  reading.CategoryRef() = partOfSpeech;
  reading.MarkRef() = inflectionClass;
  return reading;
}

// Makes a word node with a single alternative whose two readings carry the same data, and hangs it
// under the root. The number AddTopNode returns is dropped here; callers that must refer to the
// node by number ask for it with a further AddTopNode call.
CObjectRef Node(const CObjectRef& root, const CRefString& text, uint8_t partOfSpeech,
                uint8_t inflectionClass) {
  CTransWord word;
  word.AddAlternative(CPairRef(Reading(text, partOfSpeech, inflectionClass),
                               Reading(text, partOfSpeech, inflectionClass)));
  const CObjectRef node = MakeWordNode(word);
  root.AddTopNode(node);
  return node;
}

void Set(const CObjectRef& node, int32_t attribute, int32_t value) {
  module_nodes::WriteNumber(node, attribute, value);
}

// A module over the installation's tables and a sentence of nodes.
class CRomanceBench {
 public:
  // Works in stages that depend on each other: tables, files, provider, module, then tree and word
  // list. The first stage that fails leaves its reason in error_ and returns, so the module may be
  // null and must not be used until Error() has been found empty.
  explicit CRomanceBench(int32_t language) : language_(language) {
    std::string why;
    bool missing = false;
    const SMorphologyTables* tables = InstallationTablesWithVerbClasses(language, why, missing);
    if (tables == nullptr || tables->status != kMorphBuildOk || !scratch_.IsValid()) {
      error_ = why.empty() ? "the tables could not be built" : why;
      return;
    }
    // Both files must be on disk before the module is made, since it gets its tables through the
    // provider. They are written under the names GetMorphologyFileName gives.
    if (!scratch_.WriteFile(std::string(GetMorphologyFileName(language, "VER").GetText()),
                            std::string(tables->ver.begin(), tables->ver.end())) ||
        !scratch_.WriteFile(std::string(GetMorphologyFileName(language, "MOD").GetText()),
                            std::string(tables->mod.begin(), tables->mod.end()))) {
      error_ = "the tables could not be written";
      return;
    }
    provider_ = std::make_unique<CDirectoryProvider>(scratch_.PathText());
    module_.reset(MakeGenerationModule(nullptr, provider_.get(), language));
    if (module_ == nullptr || module_->GetInflector() == nullptr) {
      error_ = "the module has no inflector";
      return;
    }
    root_ = MakeParseTree();
    words_ = WordList(language);
  }
  // Runs before the members are destroyed, so the tree is released while the module and its
  // provider still exist.
  ~CRomanceBench() { root_.Release(); }

  const std::string& Error() const { return error_; }
  CLanguageModule& Module() { return *module_; }
  const CObjectRef& Root() const { return root_; }

  // Word nodes agreeing with one of a few agreement nodes.
  std::vector<CObjectRef> MakeWordNodes() {
    // The fixed seed gives the same nodes in every run over the same word list, which keeps
    // timings comparable.
    std::mt19937 random(7);
    std::vector<CObjectRef> agreements;
    // Three genders times two numbers make six agreement nodes, with 0 standing among the values
    // as a case of its own.
    for (const int32_t gender : {int32_t{0}, int32_t{kValueGenFeminine}, int32_t{kValueGenMasculine}}) {
      for (const int32_t number : {int32_t{0}, int32_t{kValueNumPlural}}) {
        const CObjectRef node = Node(root_, CRefString(), kPosNoun, 0);
        Set(node, kSlotGender, gender);
        Set(node, kSlotNumber, number);
        agreements.push_back(node);
      }
    }
    std::vector<SListedWord> declined;
    for (const SListedWord& word : words_) {
      // Keeps every word that is not a verb and about one verb in four. The generator is drawn for
      // verbs only, so a change to the verbs in the list also shifts the choices made further
      // down.
      if (word.partOfSpeech != kPosVerb || random() % 4 == 0) declined.push_back(word);
    }
    std::vector<CObjectRef> nodes;
    nodes.reserve(kNodes);
    for (size_t i = 0; i < kNodes; ++i) {
      const SListedWord& word = declined[random() % declined.size()];
      const CObjectRef node = Node(root_, word.text, word.partOfSpeech, word.inflectionClass);
      // The slot holds the agreement node's number in the tree, not a handle to it.
      Set(node, kSlotAgreeWith, root_.AddTopNode(agreements[random() % agreements.size()]));
      nodes.push_back(node);
    }
    return nodes;
  }

  // Verb nodes of mixed attributes, some with clitic objects.
  std::vector<CObjectRef> MakeVerbNodes() {
    std::mt19937 random(11);
    std::vector<int32_t> subjects;
    // Three persons times two numbers make six subjects, each with a gender drawn once. The vector
    // keeps their tree numbers, as that is what the verb's subject slot takes.
    for (const int32_t person : {int32_t{kValueFirstPerson}, int32_t{kValueSecondPerson}, int32_t{0}}) {
      for (const int32_t number : {int32_t{0}, int32_t{kValueNumPlural}}) {
        const CObjectRef node = Node(root_, CRefString(), kPosPersonalPronoun, 0);
        Set(node, kSlotPerson, person);
        Set(node, kSlotNumber, number);
        Set(node, kSlotGender, random() % 2 == 0 ? kValueGenFeminine : 0);
        subjects.push_back(root_.AddTopNode(node));
      }
    }
    // One accusative and one dative pronoun serve all verbs; a verb with a clitic object just
    // stores the pronoun's number.
    const CObjectRef direct = Node(root_, CRefString(), kPosPersonalPronoun, 0);
    Set(direct, kSlotCase, kValueCaseAccusative);
    const int32_t directNumber = root_.AddTopNode(direct);
    const CObjectRef indirect = Node(root_, CRefString(), kPosPersonalPronoun, 0);
    Set(indirect, kSlotCase, kValueCaseDative);
    Set(indirect, kSlotPerson, kValueFirstPerson);
    const int32_t indirectNumber = root_.AddTopNode(indirect);

    std::vector<SListedWord> verbs;
    for (const SListedWord& word : words_) {
      if (word.partOfSpeech == kPosVerb) verbs.push_back(word);
    }
    static constexpr int32_t kTenses[] = {1000, kValueTnsPreterite, kValueTnsImperfect,
                                          kValueTnsFuture, kValueTnsConditional,
                                          kValueTnsInfinitive, kValueTnsGerund};
    // The repeated 0 is a weight: three of the seven entries set no modal, so about 43 percent of
    // the verbs go without one and each modal gets about one in seven.
    static constexpr int32_t kModals[] = {0, 0, 0, kValueModalCan, kValueModalMust,
                                          kValueModalGoingTo, kValueModalWill};
    std::vector<CObjectRef> nodes;
    nodes.reserve(kNodes);
    for (size_t i = 0; i < kNodes; ++i) {
      const SListedWord& verb = verbs[random() % verbs.size()];
      const CObjectRef node = Node(root_, verb.text, kPosVerb, verb.inflectionClass);
      Set(node, kSlotVerbSubject, subjects[random() % subjects.size()]);
      Set(node, kSlotTense, kTenses[random() % std::size(kTenses)]);
      Set(node, kSlotModal, kModals[random() % std::size(kModals)]);
      if (random() % 8 == 0) Set(node, kSlotMood, kValueMoodImperative);
      // Writes the same slot as the line above and comes second, so for the roughly one node in 64
      // where both draws hit, the subjunctive is written last.
      if (random() % 8 == 0) Set(node, kSlotMood, kValueMoodSubjunctive);
      // Each of these draws is made whatever the others gave, so attributes combine freely: about
      // 25,000 nodes are perfect, and about one in 15 has both objects. Every node uses twelve
      // draws; changing the odds of one leaves the other choices alone, while adding or removing a
      // draw changes all that follow.
      if (random() % 4 == 0) Set(node, kSlotPerfect, kValueTrue);
      if (random() % 6 == 0) Set(node, kSlotProgressive, kValueTrue);
      if (random() % 6 == 0) Set(node, kSlotNegative, kValueTrue);
      if (random() % 10 == 0) Set(node, kSlotVoice, kValueTruePassiveVoice);
      if (random() % 3 == 0) Set(node, kSlotDOPron, directNumber);
      if (random() % 5 == 0) Set(node, kSlotIDOPron, indirectNumber);
      nodes.push_back(node);
    }
    return nodes;
  }

 private:
  int32_t language_;
  CScratchDir scratch_;
  // Must stay declared before module_, which is given a plain pointer to it: members are destroyed
  // in reverse order, so the module goes first, then the provider, then the scratch directory.
  std::unique_ptr<CDirectoryProvider> provider_;
  std::unique_ptr<CLanguageModule> module_;
  CObjectRef root_;
  std::vector<SListedWord> words_;
  std::string error_;
};

// The library may call this several times while it settles the iteration count; each call builds
// its own bench, and the seed gives it the same nodes. Within a call, every iteration goes over
// the same nodes again rather than fresh ones.
void BM_InflectWord(benchmark::State& state, int32_t language) {
  CRomanceBench bench(language);
  if (!bench.Error().empty()) {
    state.SkipWithError(bench.Error().c_str());
    return;
  }
  const std::vector<CObjectRef> nodes = bench.MakeWordNodes();
  for (auto _ : state) {
    for (const CObjectRef& node : nodes) {
      bench.Module().InflectWord(node, bench.Root(), nullptr, nullptr);
    }
  }
  // Counts nodes, not passes: three iterations over 100,000 nodes report 300,000 items, from which
  // the library works out the rate.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nodes.size()));
}

// Set up and counted as for words, but over the verb nodes, whose subjects and clitic pronouns are
// looked up under the same root.
void BM_InflectVerb(benchmark::State& state, int32_t language) {
  CRomanceBench bench(language);
  if (!bench.Error().empty()) {
    state.SkipWithError(bench.Error().c_str());
    return;
  }
  const std::vector<CObjectRef> nodes = bench.MakeVerbNodes();
  for (auto _ : state) {
    for (const CObjectRef& node : nodes) {
      bench.Module().InflectVerb(node, bench.Root(), nullptr, nullptr);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nodes.size()));
}

// The middle argument only names the case in the report; the last is passed on as the language.
// The time shown is for one pass over all nodes, so 250 ms means 400,000 nodes per second.
BENCHMARK_CAPTURE(BM_InflectWord, Spanish, kLanguageSpanish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InflectVerb, Spanish, kLanguageSpanish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InflectWord, French, kLanguageFrench)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InflectVerb, French, kLanguageFrench)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InflectWord, Italian, kLanguageItalian)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InflectVerb, Italian, kLanguageItalian)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InflectWord, Portuguese, kLanguagePortuguese)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InflectVerb, Portuguese, kLanguagePortuguese)->Unit(benchmark::kMillisecond);

}  // namespace romance_modules_bench
