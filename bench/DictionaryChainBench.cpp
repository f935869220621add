// The dictionary request road as the workbench uses it: a direction's chain
// of a user overlay (a keyed user dictionary over a flat main dictionary of
// 100,000 entries) and two found keyed dictionaries. A neighbourhood fill
// asks for the 50 headwords that follow a random headword, each request
// preceded by the session's (unchanged) dictionary order; an edit stores
// one user entry through the overlay and reads it back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/files/FileRoles.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/OverlayTable.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "storage/keyed/CtreeKeyedFile.h"

namespace dictionary_chain_bench {

// Must stay above the highest index taken from this list below: 1998 x 37 = 73,926 for the user
// words, 9996 x 7 = 69,972 and 9996 x 9 = 89,964 for the found dictionaries.
constexpr int kMainCount = 100000;
constexpr int kUserCount = 2000;
constexpr int kFoundCount = 10000;
constexpr int kFillLines = 50;
constexpr int kWritesPerLock = 5000;
constexpr int32_t kLanguage = kLanguageGerman;
constexpr int32_t kOtherLanguage = kLanguageEnglish;

// Headwords of 3 to 12 letters and a serial number; the found dictionaries
// and the user dictionary take every n-th of them (overlapping keys) and
// words of their own (disjoint keys).
std::vector<std::string> MakeHeadwords(int count, uint32_t seed, const char* tag) {
  // The serial number keeps the words of one list distinct, and the tag letter before it keeps
  // lists with different tags apart. A fixed seed gives the same words again on the next run.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::uniform_int_distribution<int> length(3, 12);
  std::vector<std::string> headwords;
  for (int i = 0; i < count; ++i) {
    std::string text(1, static_cast<char>(letter(random) - 'a' + 'A'));
    // The capital counts as the first letter, so the loop below starts at 1: a length of 3 gives a
    // capital and two small letters.
    const int letters = length(random);
    for (int j = 1; j < letters; ++j) text += static_cast<char>(letter(random));
    headwords.push_back(text + tag + std::to_string(i));
  }
  return headwords;
}

CEntryWordHandle MakeEntry(const std::string& headword, const char* translation) {
  CEntryWordHandle word = NewEntryWord(kLanguage, kOtherLanguage);
  word.AppendReading(MakeEntryInfoExHandle(headword.c_str(), kPosNoun, 0, GetZeroFeatureVector(),
                                           CAttributeSet(), translation, "", ""));
  return word;
}

// Makes the dictionary files in a temporary folder, opens them as one chain and owns all of it
// until exit. Each failing step returns from the constructor early, and ready_ is set last, so
// IsReady is true only for a complete chain.
class CBenchChain {
 public:
  CBenchChain() {
    std::error_code error;
    // The random number gives concurrent runs separate folders, so one run's clean-up does not
    // remove the files of another.
    directory_ = std::filesystem::temp_directory_path(error) /
                 ("wb-chainbench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(directory_, error);
    if (error || dm_.Initialise(30, 1000, 4) != kDmOk) return;
    main_ = MakeHeadwords(kMainCount, 20240601u, "m");
    std::vector<std::string> user;
    for (int i = 0; i < kUserCount; ++i) {
      // Even positions overlap the main dictionary and odd ones are new: 2 takes main_[74], 3
      // becomes "Userword3". That makes 1,000 words of either kind.
      user.push_back(i % 2 == 0 ? main_[static_cast<size_t>(i) * 37]
                                : "Userword" + std::to_string(i));
    }
    std::vector<std::string> found1 = MakeHeadwords(kFoundCount, 11u, "a");
    std::vector<std::string> found2 = MakeHeadwords(kFoundCount, 12u, "b");
    // Every fourth word, 2,500 in each list, is replaced by one from the main dictionary. Some
    // land in both lists: main_[252] is reached by 36 x 7 and by 28 x 9.
    for (int i = 0; i < kFoundCount; i += 4) {
      found1[static_cast<size_t>(i)] = main_[static_cast<size_t>(i) * 7];
      found2[static_cast<size_t>(i)] = main_[static_cast<size_t>(i) * 9];
    }
    // All four dictionaries are written in full before any is opened for the chain; the first
    // failure stops the rest.
    if (!MakeFlat(Path("GEGEN"), main_) || !MakeKeyed(Path("GEUSER"), user) ||
        !MakeKeyed(Path("GETECH"), found1) || !MakeKeyed(Path("GEBIO"), found2)) {
      return;
    }
    auto flat = std::make_unique<CDict700Table>(kLanguage, kOtherLanguage, Path("GEGEN").c_str());
    auto userTable = OpenKeyed("GEUSER");
    if (flat->TakeStatus() != 0 || userTable == nullptr) return;
    chain_ = std::make_unique<CDictionaryChain>(kLanguage, kOtherLanguage);
    // The overlay takes ownership of both tables, leaving flat and userTable empty. It is added to
    // the chain first, and the edit benchmark addresses it as member 0.
    std::unique_ptr<CDictionaryTable> overlay =
        std::make_unique<COwningOverlayTable>(std::move(flat), std::move(userTable));
    if (!chain_->AddMember(overlay, "GEGEN", 0)) return;
    for (const char* name : {"GETECH", "GEBIO"}) {
      std::unique_ptr<CDictionaryTable> found = OpenKeyed(name);
      if (found == nullptr || !chain_->AddMember(found, name, 1)) return;
    }
    // The count of 3 must match the members added above: the overlay and the two found
    // dictionaries.
    for (int32_t i = 0; i < 3; ++i) order_.Append(i, 1);
    if (!chain_->SetMemberOrder(order_)) return;
    starts_ = main_;
    std::shuffle(starts_.begin(), starts_.end(), std::mt19937(7u));
    // This is "Userword1", which the main and found lists cannot contain, because their generated
    // words end in a tag letter and a number. A reread therefore meets the user entry alone.
    edited_ = user[1];
    ready_ = true;
  }
  ~CBenchChain() {
    // The chain's tables go first, while their files and dm_ still exist; the folder is removed
    // after that. With an error code, remove_all does not throw for a file it cannot delete.
    chain_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  CBenchChain(const CBenchChain&) = delete;
  CBenchChain& operator=(const CBenchChain&) = delete;

  bool IsReady() const { return ready_; }
  CDictionaryChain& Chain() { return *chain_; }
  const CDictionaryOrder& Order() const { return order_; }
  const std::vector<std::string>& Starts() const { return starts_; }
  const std::string& Edited() const { return edited_; }

 private:
  std::string Path(const char* leaf) const { return (directory_ / leaf).string(); }

  // Returns null when the table reports a non-zero status, and callers must test for that before
  // adding it to the chain.
  std::unique_ptr<CDictionaryTable> OpenKeyed(const char* leaf) {
    auto table = std::make_unique<CCtreeDictTable>(kLanguage, kOtherLanguage, Path(leaf).c_str(),
                                                   kCtreeDictOpen, "", dm_);
    if (table->TakeStatus() != 0) return nullptr;
    return table;
  }

  bool MakeKeyed(const std::string& base, const std::vector<std::string>& headwords) {
    {
      // The inner scope destroys the creating table before the same files are opened again for
      // writing.
      CCtreeDictTable created(kLanguage, kOtherLanguage, base.c_str(), kCtreeDictCreate, "", dm_);
      if (created.TakeStatus() != 0) return false;
    }
    // The keyed file is given a pointer to this store, so the store is declared first and
    // destroyed last.
    CDictRecordStore store(kLanguage, kOtherLanguage);
    CCtreeKeyedFile file(dm_, (base + ".CDS").c_str(), (base + ".CDD").c_str(),
                         (base + ".CDI").c_str(), &store);
    if (!file.IsOpen()) return false;
    for (size_t i = 0; i < headwords.size(); ++i) {
      // Writes are grouped under one lock per 5,000 records. For 10,000 headwords it locks at 0
      // and 5,000 and unlocks after 4,999 and 9,999; the 2,000 user words are unlocked by the
      // end-of-list test.
      if (i % kWritesPerLock == 0 && !file.LockFile()) return false;
      // The entry is placed in the store first, because WriteRecord has no argument and takes its
      // record from there.
      store.SetEntry(MakeEntry(headwords[i], "translation"));
      file.WriteRecord();
      if (file.TakeStatus() != 0) return false;
      if (i % kWritesPerLock == kWritesPerLock - 1 || i + 1 == headwords.size()) file.UnlockFile();
    }
    return file.TakeStatus() == 0;
  }

  bool MakeFlat(const std::string& base, const std::vector<std::string>& headwords) {
    // Pairs each dictionary key with a pointer to its headword. The pointers stay valid because
    // the caller's list is not changed here.
    std::vector<std::pair<std::string, const std::string*>> sorted;
    for (const std::string& headword : headwords) {
      const CRefString key = MakeDictionaryKey(headword.c_str(), kLanguage);
      sorted.emplace_back(std::string(key.GetText(), key.GetLength()), &headword);
    }
    // Entries reach the writer in byte order of their keys, which can differ from the order of the
    // headwords themselves.
    std::sort(sorted.begin(), sorted.end());
    CFlatDictionaryWriter writer(kFlatEntryRecords);
    CDict700RecordStore store(kLanguage, kOtherLanguage);
    for (const auto& [key, headword] : sorted) {
      if (!writer.AddEntry(store, MakeEntry(*headword, "translation"))) return false;
    }
    return writer.Write(kRoleAsGiven, (base + ".IDD").c_str());
  }

  std::filesystem::path directory_;
  // Declared before chain_, so it is destroyed after it; the keyed tables in the chain were opened
  // with this manager.
  CDataManager dm_;
  std::vector<std::string> main_;
  std::unique_ptr<CDictionaryChain> chain_;
  CDictionaryOrder order_;
  std::vector<std::string> starts_;
  std::string edited_;
  bool ready_ = false;
};

// The first call writes 122,000 entries, outside the timed loops. Both benchmarks share the
// result, so stored edits remain for whatever runs later.
CBenchChain& Bench() {
  static CBenchChain bench;
  return bench;
}

// One iteration is a whole fill of up to 50 requests, so the reported items are fills and not
// headwords.
void BM_ChainNeighbourhoodFill(benchmark::State& state) {
  CBenchChain& bench = Bench();
  if (!bench.IsReady()) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  CDictionaryChain& chain = bench.Chain();
  size_t next = 0;
  for (auto _ : state) {
    CRefString text = bench.Starts()[next].c_str();
    // Each answer is the next question, so the requests run strictly one after another. An empty
    // text ends the fill early, for instance near the last headword.
    for (int line = 0; line < kFillLines && !text.IsEmpty(); ++line) {
      // The engine hands the session's order over before every request.
      benchmark::DoNotOptimize(chain.SetMemberOrder(bench.Order()));
      text = chain.GetNextHeadword(text);
    }
    benchmark::DoNotOptimize(text);
    next = next + 1 == bench.Starts().size() ? 0 : next + 1;
  }
  // The status is taken once after the loop, which keeps the check out of the measured time.
  if (chain.TakeStatus() != 0) state.SkipWithError("a request failed");
  state.SetItemsProcessed(state.iterations());
}

void BM_UserEntryStoreAndReread(benchmark::State& state) {
  CBenchChain& bench = Bench();
  if (!bench.IsReady()) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  CDictionaryChain& chain = bench.Chain();
  const CRefString headword = bench.Edited().c_str();
  const CCodedTextArray none;
  // Gives each iteration its own translation, "edit 0", "edit 1" and so on, so the text stored
  // differs from the one before it.
  int round = 0;
  for (auto _ : state) {
    CDictionaryEntry edited;
    // Fetching for edit comes before the replacement, which names the same member and headword.
    // The new entry is built from scratch, not from the fetched one.
    chain.GetEntryForEdit(edited, 0, headword);
    const std::string translation = "edit " + std::to_string(round++);
    CDictionaryEntry stored(LanguageIdToLangId(kLanguage), LanguageIdToLangId(kOtherLanguage));
    CEntryRecord record;
    // MakeEntry yields a reading handle while the chain stores records, so its single reading is
    // converted before it is appended.
    CopyReadingToRecord(MakeEntry(bench.Edited(), translation.c_str()).GetReading(0), record);
    stored.GetReadings().Append(record);
    if (chain.ReplaceReadingsAndRelease(0, headword, stored, none, none) != 0) {
      state.SkipWithError("the edit was refused");
      return;
    }
    CDictionaryEntry reread;
    chain.GetEntry(reread, 0, headword);
    // Exactly one reading shows that the store replaced the previous round's reading; an append
    // would give two by the second round. The translation text is not compared.
    if (reread.GetReadings().GetCount() != 1) {
      state.SkipWithError("the stored entry did not come back");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

// The units affect only how times are printed: a fill covers up to 50 requests, an edit a single
// entry.
BENCHMARK(BM_ChainNeighbourhoodFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserEntryStoreAndReread)->Unit(benchmark::kMicrosecond);

}  // namespace dictionary_chain_bench
