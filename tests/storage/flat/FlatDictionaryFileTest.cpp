/*
 * Builds dictionary files in memory with the writer, opens them with the reader, and checks keys,
 * records, positions and statuses against answers worked out from a plain sorted list of keys.
 * BuildImage turns keys into bytes, LayoutOf finds the parts of those bytes, and Patched and Cut
 * damage copies of them, so the same image serves valid and broken cases. ExpectMatchesModel and
 * the two walk helpers carry the comparison for the round trips. Later tests cover searches, equal
 * keys, longest prefixes, files on disk and in archives, refused files and random damage. A search
 * leaves its place in the file object, so a position or ordinal must be checked before the next
 * search on that file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/files/LexArchive.h"
#include "base/core/MessageHook.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"
#include "storage/records/DictRecordStore.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "support/FileLayerTest.h"
#include "support/LexArchiveWriter.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"
#include "support/TextRecordCodec.h"

namespace flat_dictionary_file_test {

using namespace flat_format;

// Passes the length along rather than relying on a closing zero. Several tests hand it a temporary
// such as key + "A"; that string lives until the end of the full call expression, so the reference
// must not be kept beyond it.
CRefString Ref(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// Takes the block's length, so a zero byte inside or at the end of a record is part of the
// comparison instead of cutting it short.
std::string Bytes(const CBlockDyn& block) {
  return std::string(reinterpret_cast<const char*>(block.GetData()), block.GetLength());
}

// Every entry's record names its key, so a record read for the wrong entry
// shows; it holds no zero byte before its end, as a companion record must.
std::string RecordOf(const std::string& key) { return "rec:" + key + std::string(1, '\0'); }

// The kind chosen here must also be given to the reader that opens the image. The block size
// limits how many keys fit: n entries per block over three levels give room for n * n * n.
struct SImageOptions {
  EFlatRecordKind kind = kFlatEntryRecords;
  uint32_t blockSize = 0;  // 0: the writer chooses
  bool allowEqualKeys = false;
};

// The image of a file holding the keys (in the given order) with RecordOf.
CBlockDyn BuildImage(const std::vector<std::string>& keys, const SImageOptions& options = {}) {
  CFlatDictionaryWriter writer(options.kind);
  EXPECT_TRUE(writer.SetBlockSize(options.blockSize));
  writer.SetAllowEqualKeys(options.allowEqualKeys);
  for (const std::string& key : keys) {
    const std::string record = RecordOf(key);
    // The checks here are EXPECT and not ASSERT because ASSERT returns without a value, which a
    // function returning a block does not allow. A refused key is reported and the building goes
    // on.
    EXPECT_TRUE(writer.Add(Ref(key), reinterpret_cast<const uint8_t*>(record.data()),
                           static_cast<uint32_t>(record.size())))
        << Text(writer.GetMessage());
  }
  CBlockDyn image;
  EXPECT_TRUE(writer.Build(image)) << Text(writer.GetMessage());
  return image;
}

// Where the parts of an image begin, from its header.
struct SLayout {
  // Counted in entries, not bytes, as is the number of level-2 blocks in blocks. The three starts
  // below are byte offsets from the beginning of the image.
  uint32_t blockSize;
  uint32_t level2Blocks;
  uint32_t level2Start;
  uint32_t level3Start;
  uint32_t recordStart;
};

// Adds up the sizes of the parts in file order: header, one level-1 block, the level-2 blocks, the
// key area, then the records. It reads the header unchecked, so it is meant for an image the
// writer has just built, not for a damaged one.
SLayout LayoutOf(const CBlockDyn& image) {
  const uint8_t* data = image.GetData();
  SLayout layout{};
  layout.blockSize = GetUInt16Unchecked(data + kBlockSizeOffset);
  layout.level2Blocks = GetUInt16Unchecked(data + kLevel2CountOffset);
  // Index blocks take their full room even when some slots are unused. With a block size of 3 and
  // 3 level-2 blocks, level 1 has 3 slots and level 2 has 9, however few of them are filled.
  layout.level2Start = kHeaderSize + kLevel1EntrySize * layout.blockSize;
  layout.level3Start =
      layout.level2Start + kLevel2EntrySize * layout.blockSize * layout.level2Blocks;
  layout.recordStart = layout.level3Start + GetUInt32Unchecked(data + kLevel3SizeOffset);
  return layout;
}

// A copy of the image with the bytes at an offset replaced.
CBlockDyn Patched(const CBlockDyn& image, uint32_t offset, std::initializer_list<uint8_t> bytes) {
  // The change goes into a fresh copy because the tests derive many damaged images from one
  // original. Nothing checks the range, so the offset plus the number of new bytes must lie within
  // the image.
  CBlockDyn copy = CBlockDyn::FromBytes(image.GetData(), image.GetLength());
  std::copy(bytes.begin(), bytes.end(), copy.GetWritableData() + offset);
  return copy;
}

// Keeps the first bytes only and leaves the header as it was, so its sizes now promise more than
// the image holds. The size must not be above the image's length.
CBlockDyn Cut(const CBlockDyn& image, uint32_t size) {
  return CBlockDyn::FromBytes(image.GetData(), size);
}

// The reference: the sorted keys and what every operation must answer.
class CKeyModel {
 public:
  // Accepts keys in any order and sorts them, since the lookups below are binary searches that
  // need Less order. Equal keys are kept.
  explicit CKeyModel(std::vector<std::string> keys) : keys_(std::move(keys)) {
    std::sort(keys_.begin(), keys_.end(), Less);
  }
  // Keys as unsigned bytes, the shorter first.
  static bool Less(const std::string& a, const std::string& b) {
    // Plain char may be signed, and then 0xC4 would sort before 'Z'. Comparing as unsigned bytes
    // puts "Z\xFE" before "\x80".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
    });
  }
  const std::vector<std::string>& Keys() const { return keys_; }
  bool Contains(const std::string& text) const {
    return std::binary_search(keys_.begin(), keys_.end(), text, Less);
  }
  // The upper bound steps over the text itself when it is a key, so the answer is strictly
  // greater. An empty string stands for no such key, which matches the text of an empty reference
  // from the reader.
  std::string Next(const std::string& text) const {
    const auto it = std::upper_bound(keys_.begin(), keys_.end(), text, Less);
    return it == keys_.end() ? std::string() : *it;
  }
  // The lower bound is the first key not below the text, so the one before it is strictly smaller,
  // whether or not the text is a key.
  std::string Previous(const std::string& text) const {
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), text, Less);
    return it == keys_.begin() ? std::string() : *(it - 1);
  }
  // The search position: the first entry with the key, else the last one
  // before it, else the first.
  uint32_t SearchOrdinal(const std::string& text) const {
    // With BAUM, HAUS, HAUSTUER, HOF and HUND, "HAUS" gives 1; "HAUT" has its lower bound at HOF,
    // 3, and so gives 2; "AAL" has its lower bound at 0 and stays there, since there is nothing
    // before it.
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), text, Less);
    const auto index = static_cast<uint32_t>(it - keys_.begin());
    if (it != keys_.end() && *it == text) return index;
    return index == 0 ? 0 : index - 1;
  }
  // Texts around every key: the key, just after it, just before it, a
  // prefix of it, and texts outside every key.
  std::vector<std::string> Probes() const {
    // The 45-byte probe is longer than the 40 characters the longest test keys have, so a search
    // text that could not be a key is tried as well.
    std::vector<std::string> probes = {"", "\x01", std::string(45, '\xFE'), "A", "ZZZZ"};
    for (const std::string& key : keys_) {
      probes.push_back(key);
      probes.push_back(key + '\x01');
      probes.push_back(key + "ZZZZZZZZZZZZ");
      // A key of one character gives the empty text here. The keys themselves must not be empty,
      // since the step below changes the last character.
      probes.push_back(key.substr(0, key.size() - 1));
      std::string lower = key;
      // Lowering the last byte gives a text of the same length just below the key: HAUS becomes
      // HAUR. Going through uint8_t makes 0x80 become 0x7F whether or not char is signed.
      lower.back() = static_cast<char>(static_cast<uint8_t>(lower.back()) - 1);
      probes.push_back(lower);
    }
    return probes;
  }

 private:
  std::vector<std::string> keys_;
};

// Every answer of the reader against the model.
void ExpectMatchesModel(CFlatDictionaryFile& file, const CKeyModel& model) {
  const std::vector<std::string>& keys = model.Keys();
  // The loops below take their bounds from the model, so a wrong count ends the comparison here.
  // ASSERT leaves only this function; the calling test goes on.
  ASSERT_EQ(file.GetEntryCount(), keys.size());
  for (uint32_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(Text(file.GetKeyAt(i)), keys[i]);
    CBlockDyn record;
    // Reads by position, without a search, so this loop checks the mapping from ordinals to
    // positions apart from the lookups below.
    ASSERT_TRUE(file.ReadRecordBytesAt(file.PositionOf(i), record));
    EXPECT_EQ(Bytes(record), RecordOf(keys[i]));
  }
  // The ordinal just past the last entry must give an empty key rather than fail.
  EXPECT_TRUE(file.GetKeyAt(static_cast<uint32_t>(keys.size())).IsEmpty());
  for (const std::string& probe : model.Probes()) {
    SCOPED_TRACE("probe \"" + probe + "\"");
    // This search sets the current position that the ordinal check below looks at, so nothing may
    // come between them that searches again.
    EXPECT_EQ(file.FindExact(Ref(probe)), model.Contains(probe));
    // Without entries there is no search position to compare.
    if (!keys.empty()) {
      EXPECT_EQ(file.GetOrdinal(), model.SearchOrdinal(probe));
    }
    EXPECT_EQ(Text(file.FindNextKey(Ref(probe))), model.Next(probe));
    EXPECT_EQ(Text(file.FindPreviousKey(Ref(probe))), model.Previous(probe));
    CBlockDyn record;
    if (model.Contains(probe)) {
      ASSERT_TRUE(file.FindRecordBytes(Ref(probe), record));
      EXPECT_EQ(Bytes(record), RecordOf(probe));
    } else {
      EXPECT_FALSE(file.FindRecordBytes(Ref(probe), record));
    }
  }
  // Many of the probes are absent. That this is still 0 shows that not finding a key is an answer
  // and not a failure.
  EXPECT_EQ(file.GetStatus(), 0);
}

// Walks from the first entry to the end and back, recording the ordinals;
// a walk that does not end stops after twice the entries.
std::vector<uint32_t> WalkForward(CFlatDictionaryFile& file) {
  std::vector<uint32_t> visited;
  // A default position is the first entry, so the walk needs no search to begin.
  SFlatPosition position;
  if (!file.ReadAt(position)) return visited;
  visited.push_back(file.OrdinalOf(position));
  // The bound turns an endless walk into a failed comparison: with 5 entries the list stops
  // growing at 11 ordinals, which cannot equal the 5 expected ones.
  while (visited.size() <= 2 * file.GetEntryCount() && file.ReadNext(position)) {
    visited.push_back(file.OrdinalOf(position));
  }
  return visited;
}

std::vector<uint32_t> WalkBackward(CFlatDictionaryFile& file) {
  std::vector<uint32_t> visited;
  // Needs at least one entry. With none, the subtraction would wrap round to the largest 32-bit
  // number.
  SFlatPosition position = file.PositionOf(file.GetEntryCount() - 1);
  if (!file.ReadAt(position)) return visited;
  visited.push_back(file.OrdinalOf(position));
  while (visited.size() <= 2 * file.GetEntryCount() && file.ReadPrevious(position)) {
    visited.push_back(file.OrdinalOf(position));
  }
  return visited;
}

// The expected result of a whole walk: for 5 entries 0, 1, 2, 3, 4 forward and 4, 3, 2, 1, 0
// backward.
std::vector<uint32_t> Ordinals(uint32_t count, bool backward) {
  std::vector<uint32_t> ordinals(count);
  for (uint32_t i = 0; i < count; ++i) ordinals[i] = backward ? count - 1 - i : i;
  return ordinals;
}

// --- Round trips through the writer ---

std::vector<std::string> PrefixChain() {
  // Forty characters give forty keys, A, AB, ABC and so on, each holding the whole key before it,
  // so the shared part grows by one from entry to entry.
  const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  std::vector<std::string> keys;
  for (size_t length = 1; length <= all.size(); ++length) keys.push_back(all.substr(0, length));
  return keys;
}

// Many key blocks whose first keys agree in their first 11 bytes, which is
// all the index levels keep of them.
std::vector<std::string> LongSharedPrefixes() {
  // These 25 keys stand in byte order. In blocks of three, the blocks starting at entries 3, 6, 9
  // and on to 21 all begin with ABCDEFGHIJK, so seven index entries look the same and the search
  // has to look into the key blocks to tell them apart.
  std::vector<std::string> keys = {"ABCDEFGHIJ", "ABCDEFGHIJK", "ABCDEFGHIJKA"};
  for (int i = 10; i < 30; ++i) keys.push_back("ABCDEFGHIJKLMN" + std::to_string(i));
  keys.push_back("ABCDEFGHIJKZ");
  keys.push_back("ABCDEFGHIJL");
  return keys;
}

// Listed out of order; the model sorts them. 0x7F and 0x80 become neighbours, and this is the pair
// a signed compare would put at opposite ends. The two-byte "\xFE\xFE" begins the forty-byte key,
// so it sorts directly before it.
std::vector<std::string> HighBytes() {
  return {"A\xC4",        "A\xC4Z",
          "\x80",         "\x9F\x8A",
          "\xC4\xD6\xDC", "Z\xFE",
          "ZZ",           std::string(40, '\xFE'),
          "\xFE\xFE",     std::string("\x7F")};
}

// The count is an upper limit, because duplicates are removed at the end. One-letter keys alone
// see to that: about 75 of 3000 draws have length 1, and the alphabet allows only six of them. The
// seed makes runs repeatable, but the distributions may yield other keys with another standard
// library.
std::vector<std::string> RandomKeys(uint32_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(1, 40);
  // A small alphabet gives long shared prefixes and many neighbours.
  const std::string alphabet = "ABCE\xC4\xD6";
  std::uniform_int_distribution<size_t> letter(0, alphabet.size() - 1);
  std::vector<std::string> keys;
  while (keys.size() < count) {
    std::string key;
    const int n = length(random);
    for (int i = 0; i < n; ++i) key += alphabet[letter(random)];
    keys.push_back(key);
  }
  // The sort must come before the removal, since std::unique drops only equal neighbours.
  std::sort(keys.begin(), keys.end(), CKeyModel::Less);
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// The name becomes part of a test name, so it may hold only letters and digits. A block size of 0
// leaves the choice to the writer; any other needs a cube no smaller than the number of keys.
struct SRoundTripCase {
  const char* name;
  std::vector<std::string> keys;
  uint32_t blockSize;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the type. Without it a
// failing case would be shown as raw bytes instead of its name.
void PrintTo(const SRoundTripCase& testCase, std::ostream* out) { *out << testCase.name; }

class FlatRoundTripTest
    : public ::testing::TestWithParam<std::tuple<SRoundTripCase, EFlatRecordKind>> {};

TEST_P(FlatRoundTripTest, ReaderAnswersWhatTheKeysSay) {
  const auto& [testCase, kind] = GetParam();
  CKeyModel model(testCase.keys);
  SImageOptions options;
  options.kind = kind;
  options.blockSize = testCase.blockSize;
  // Built from the model's sorted keys, since some case lists are not in order, and the expected
  // ordinals count in that sorted order.
  const CBlockDyn image = BuildImage(model.Keys(), options);
  // Opened without a record store, so walks and searches are tested apart from any decoding;
  // record bytes are fetched raw.
  CFlatDictionaryFile file(image, "TEST.IDD", nullptr, kind);
  ASSERT_TRUE(file.IsOpen());
  ExpectMatchesModel(file, model);
  const auto count = static_cast<uint32_t>(model.Keys().size());
  EXPECT_EQ(WalkForward(file), Ordinals(count, false));
  EXPECT_EQ(WalkBackward(file), Ordinals(count, true));
}

std::vector<SRoundTripCase> RoundTripCases() {
  // The small block sizes are chosen against the cube limit. Blocks of two hold 2 * 2 * 2 = 8
  // entries, so seven leave one slot free and eight fill the file. Blocks of three hold 27 for the
  // 25 long shared prefixes, and blocks of fifteen hold 3375 for up to 3000 random keys.
  return {
      {"OneEntry", {"HAUS"}, 0},
      {"KeysThatArePrefixesOfEachOther", PrefixChain(), 0},
      {"PrefixesAcrossSmallBlocks", PrefixChain(), 4},
      {"FortyCharacterKeys",
       {std::string(40, 'A'), std::string(39, 'A') + "B", std::string(40, 'B'), "B"},
       2},
      {"FirstKeysAlikeInTheirIndexedBytes", LongSharedPrefixes(), 4},
      {"FirstKeysAlikeInBlocksOfThree", LongSharedPrefixes(), 3},
      {"BytesAbove0x7F", HighBytes(), 3},
      {"SevenEntriesInBlocksOfTwo", {"A", "B", "C", "D", "E", "F", "G"}, 2},
      {"EightEntriesFillBlocksOfTwo", {"A", "B", "C", "D", "E", "F", "G", "H"}, 2},
      {"ThousandsOfKeysChosenBlocks", RandomKeys(3000, 7), 0},
      {"ThousandsOfKeysBlocksOfFifteen", RandomKeys(3000, 11), 15},
  };
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, FlatRoundTripTest,
                         ::testing::Combine(::testing::ValuesIn(RoundTripCases()),
                                            ::testing::Values(kFlatEntryRecords,
                                                              kFlatCompanionRecords)),
                         [](const auto& info) {
                           // Each case runs with both record kinds, and test names must differ, so
                           // the kind is appended: OneEntry yields OneEntryEntries and
                           // OneEntryCompanion.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == kFlatEntryRecords ? "Entries"
                                                                                : "Companion");
                         });

TEST(FlatDictionaryFileTest, AnEmptyDictionaryAnswersNothing) {
  for (const EFlatRecordKind kind : {kFlatEntryRecords, kFlatCompanionRecords}) {
    SImageOptions options;
    options.kind = kind;
    CFlatDictionaryFile file(BuildImage({}, options), "EMPTY.IDD", nullptr, kind);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetEntryCount(), 0u);
    EXPECT_FALSE(file.FindExact("A"));
    EXPECT_FALSE(file.ReadEntry("A"));
    EXPECT_TRUE(file.FindNextKey("").IsEmpty());
    EXPECT_TRUE(file.FindPreviousKey("ZZZ").IsEmpty());
    uint8_t length = 0;
    EXPECT_FALSE(file.FindLongestPrefix("ABC", length));
    SFlatPosition position;
    EXPECT_FALSE(file.ReadAt(position));
    EXPECT_FALSE(file.ReadNext(position));
    // With no entries the first position is both the start and the end, so a loop that tests
    // either one stops at once.
    EXPECT_TRUE(file.IsAtStart(position));
    EXPECT_TRUE(file.IsAtEnd(position));
    EXPECT_TRUE(file.GetKeyAt(0).IsEmpty());
    // None of the refused reads and searches above leaves a status, for an empty dictionary is a
    // valid file.
    EXPECT_EQ(file.GetStatus(), 0);
  }
}

// --- Searches and walks ---

class FlatSearchTest : public ::testing::Test {
 protected:
  // Blocks of two split the five entries into BAUM HAUS, HAUSTUER HOF and HUND. A position {a, b,
  // c} then has the ordinal a * 4 + b * 2 + c, which the tests below rely on.
  FlatSearchTest() : image_(BuildImage({"BAUM", "HAUS", "HAUSTUER", "HOF", "HUND"}, Blocks(2))) {}
  static SImageOptions Blocks(uint32_t n) {
    SImageOptions options;
    options.blockSize = n;
    return options;
  }
  // Must stay declared before the file, since members are initialised in the order of their
  // declaration and the file is opened from this image.
  CBlockDyn image_;
  CFlatDictionaryFile file_{image_, "TEST.IDD", nullptr, kFlatEntryRecords};
};

TEST_F(FlatSearchTest, AKeyBeforeEveryKeyLandsOnTheFirstEntry) {
  // A failed search still moves the current position, which is why the next line can look at it.
  EXPECT_FALSE(file_.FindExact("AAL"));
  EXPECT_EQ(file_.GetPosition(), (SFlatPosition{0, 0, 0}));
  EXPECT_TRUE(file_.FindPreviousKey("AAL").IsEmpty());
  EXPECT_EQ(Text(file_.FindNextKey("AAL")), "BAUM");
  EXPECT_EQ(Text(file_.FindNextKey("BAUM")), "HAUS") << "the first key itself is not next";
}

TEST_F(FlatSearchTest, AKeyAfterEveryKeyLandsOnTheLastEntry) {
  EXPECT_FALSE(file_.FindExact("ZEBRA"));
  EXPECT_EQ(file_.GetOrdinal(), 4u);
  // 1 * 4 + 0 * 2 + 0 = 4: the fifth entry is the first one under the second level-1 entry.
  EXPECT_EQ(file_.GetPosition(), (SFlatPosition{1, 0, 0}));
  EXPECT_TRUE(file_.FindNextKey("ZEBRA").IsEmpty());
  EXPECT_EQ(Text(file_.FindPreviousKey("ZEBRA")), "HUND");
}

TEST_F(FlatSearchTest, APresentKeyHasItsNeighboursBothWays) {
  EXPECT_EQ(Text(file_.FindNextKey("HAUSTUER")), "HOF");
  EXPECT_EQ(Text(file_.FindPreviousKey("HAUSTUER")), "HAUS");
}

TEST_F(FlatSearchTest, TheLastKeyIsAtTheEnd) {
  EXPECT_EQ(Text(file_.GetKeyAt(4)), "HUND");
  SFlatPosition last = file_.PositionOf(4);
  EXPECT_TRUE(file_.IsAtEnd(last));
  SFlatPosition first;
  EXPECT_TRUE(file_.IsAtStart(first));
  EXPECT_FALSE(file_.IsAtEnd(first));
}

TEST_F(FlatSearchTest, APositionPastTheLastEntryIsMovedBackToIt) {
  SFlatPosition filler{1, 1, 1};  // ordinal 7 of 5 entries
  EXPECT_TRUE(file_.IsAtEnd(filler));
  // The test for the end has changed its argument: the position went in as {1, 1, 1} and is now
  // {1, 0, 0}. Callers must expect the position they pass to be corrected in place.
  EXPECT_EQ(filler, file_.PositionOf(4));
  SFlatPosition beyond{1, 1, 1};
  // The position is first brought back to the last entry, 4, and then moved one step, so it ends
  // at 3 and not at 6.
  ASSERT_TRUE(file_.ReadPrevious(beyond));
  EXPECT_EQ(file_.OrdinalOf(beyond), 3u);
  SFlatPosition unnamed{0, 0, 9};  // an index no block has
  EXPECT_FALSE(file_.ReadAt(unnamed));
}

// A caller may look at other keys between a search and the use of its result, so reading a key by
// ordinal must not count as a search.
TEST_F(FlatSearchTest, GetKeyAtLeavesTheCurrentPositionAlone) {
  ASSERT_TRUE(file_.FindExact("HAUS"));
  EXPECT_EQ(Text(file_.GetKeyAt(4)), "HUND");
  EXPECT_EQ(file_.GetOrdinal(), 1u);
}

TEST_F(FlatSearchTest, WalksDecodeEachRecordIntoTheStore) {
  CTextRecordCodec codec;
  CFlatDictionaryFile file(image_, "TEST.IDD", &codec, kFlatEntryRecords);
  // The walk goes through entries 0, 1, 2 and back to 1. The codec holds one value, so each step
  // replaces the record of the step before.
  SFlatPosition position;
  ASSERT_TRUE(file.ReadAt(position));
  EXPECT_EQ(Text(codec.value), RecordOf("BAUM"));
  ASSERT_TRUE(file.ReadNext(position));
  ASSERT_TRUE(file.ReadNext(position));
  EXPECT_EQ(Text(codec.value), RecordOf("HAUSTUER"));
  ASSERT_TRUE(file.ReadPrevious(position));
  EXPECT_EQ(Text(codec.value), RecordOf("HAUS"));
  EXPECT_EQ(file.GetPosition(), position);
  // HAUT sorts between HAUSTUER and HOF, so the search stays on HAUSTUER. A successful ReadEntry
  // therefore does not prove that the key exists; FindExact does.
  ASSERT_TRUE(file.ReadEntry("HAUT")) << "an absent key reads its neighbour's record";
  EXPECT_EQ(Text(codec.value), RecordOf("HAUSTUER"));
}

// A run of equal keys (which no main dictionary has, but the layout allows)
// crossing a block boundary.
class FlatEqualKeysTest : public ::testing::Test {
 protected:
  static SImageOptions Spec() {
    SImageOptions options;
    options.blockSize = 2;
    options.allowEqualKeys = true;
    return options;
  }
  // Blocks of two give A B, B B, C D and D. The run of B covers entries 1 to 3 and the run of D
  // entries 5 and 6, and both cross from one block to the next.
  CBlockDyn image_ = BuildImage({"A", "B", "B", "B", "C", "D", "D"}, Spec());
  CFlatDictionaryFile file_{image_, "TEST.IDD", nullptr, kFlatEntryRecords};
};

TEST_F(FlatEqualKeysTest, AForwardWalkVisitsEachEqualKeyOnceAndEnds) {
  EXPECT_EQ(WalkForward(file_), Ordinals(7, false));
  // Entry 2 is the middle B. A step made by searching for its key would land on entry 1, the first
  // of the run, and a forward walk would then circle in it.
  SFlatPosition insideRun = file_.PositionOf(2);
  ASSERT_TRUE(file_.ReadNext(insideRun));
  EXPECT_EQ(file_.OrdinalOf(insideRun), 3u) << "a walk never goes back into the run";
}

TEST_F(FlatEqualKeysTest, ABackwardWalkVisitsEachEqualKeyOnceAndEnds) {
  // Going back from entry 3 has to reach 2 before 1; jumping to the start of the run would leave
  // entry 2 out.
  EXPECT_EQ(WalkBackward(file_), Ordinals(7, true));
}

TEST_F(FlatEqualKeysTest, SearchesTakeTheRunAsOnePlace) {
  ASSERT_TRUE(file_.FindExact("B"));
  // An exact search gives the first entry of the run, although the B entries at 2 and 3 lie in
  // another block. The neighbours below are the keys outside the run, not its other members.
  EXPECT_EQ(file_.GetOrdinal(), 1u);
  EXPECT_EQ(Text(file_.FindNextKey("B")), "C");
  EXPECT_EQ(Text(file_.FindPreviousKey("B")), "A");
  ASSERT_TRUE(file_.FindExact("D"));
  EXPECT_EQ(file_.GetOrdinal(), 5u);
  EXPECT_TRUE(file_.FindNextKey("D").IsEmpty());
  EXPECT_EQ(Text(file_.FindPreviousKey("D")), "C");
}

// --- The longest prefix ---

struct SPrefixCase {
  const char* text;
  bool found;
  const char* key;  // the prefix found
};

TEST(FlatDictionaryFileTest, FindLongestPrefixFindsTheLongestKeyThatBeginsTheText) {
  const CBlockDyn image =
      BuildImage({"HAUS", "HAUSBOOT", "HAUSE", "HAUSTUER", "HOF", "L'", "L'A", "LA"});
  CTextRecordCodec codec;
  CFlatDictionaryFile file(image, "TEST.IDD", &codec, kFlatEntryRecords);
  // HAUSTOR lands on HAUSE, entry 2, and goes back over HAUSBOOT to HAUS. L'HOMME lands on L'A,
  // which does not begin it and sorts before its first four characters, so the walk ends there. A
  // false answer thus does not prove that no key begins the text.
  const SPrefixCase cases[] = {
      {"HAUSBOOTE", true, "HAUSBOOT"},
      {"HAUSBAU", true, "HAUS"},
      {"HAUSTOR", true, "HAUS"},  // walks back over HAUSE and HAUSBOOT
      {"HAUSTUERSCHLOSS", true, "HAUSTUER"},
      {"HAUS", true, "HAUS"},
      {"HAU", false, ""},  // no key begins it
      {"L'AMI", true, "L'A"},
      {"L'HOMME", false, ""},  // "L'" lies behind "L'A", which is below "L'HO"
      {"L'", true, "L'"},
      {"HOFTOR", true, "HOF"},
      {"AAA", false, ""},
  };
  for (const SPrefixCase& c : cases) {
    SCOPED_TRACE(c.text);
    uint8_t length = 0;
    ASSERT_EQ(file.FindLongestPrefix(c.text, length), c.found);
    // A case without an answer has no key to compare, and the length is left unchecked.
    if (!c.found) continue;
    EXPECT_EQ(length, std::strlen(c.key));
    // The found prefix is also the current position, so a caller can go on from there without
    // another search.
    EXPECT_EQ(Text(file.GetKeyAt(file.GetOrdinal())), c.key);
    EXPECT_EQ(Text(codec.value), RecordOf(c.key)) << "the prefix's record is read";
  }
  EXPECT_EQ(file.GetStatus(), 0);
}

// The walk back from the text's search position, step by step as the file
// comment tells it: each run of equal keys is one place, the first of the
// run; a key that begins the text is the answer; the walk gives up at a key
// that sorts before the text's first four characters, or at the first
// entry. Random keys, many of them equal and many of them prefixes of each
// other, in blocks of six so that walks cross blocks: the answer and the
// position left must be the model's. Over three letters, and over letters
// with an apostrophe, a hyphen, a digit and an umlaut, which the text
// compare orders unlike their bytes; and each with the key filter made,
// when the longer prefixes are found without the walk.
TEST(FlatDictionaryFileTest, TheLongestPrefixWalkLandsWhereAStepByStepWalkDoes) {
  for (const std::string alphabet : {"ABC", "AB'-1\xC4"}) {
    for (const bool filtered : {false, true}) {
      SCOPED_TRACE(alphabet + (filtered ? " filtered" : ""));
      std::mt19937 random(41);
      // Both bounds are included, so a shortest length of 0 may give an empty text. Taking the
      // generator's numbers directly, without a distribution, gives the same words with any
      // standard library.
      const auto word = [&random, &alphabet](size_t shortest, size_t longest) {
        std::string text;
        const size_t length = shortest + random() % (longest - shortest + 1);
        for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        return text;
      };
      std::vector<std::string> keys;
      for (int i = 0; i < 150; ++i) keys.push_back(word(1, 6));
      // The default string order compares bytes as unsigned, so 0xC4 sorts last here just as in
      // CKeyModel::Less.
      std::sort(keys.begin(), keys.end());
      SImageOptions options;
      // Six per block give room for 6 * 6 * 6 = 216 entries, enough for the 150 keys with their
      // duplicates.
      options.blockSize = 6;
      options.allowEqualKeys = true;
      const CBlockDyn image = BuildImage(keys, options);
      CFlatDictionaryFile file(image, "TEST.IDD", nullptr, kFlatEntryRecords);
      ASSERT_TRUE(file.IsOpen());
      // A file searched as often as it has keys / 16 makes its filter; a
      // key it then tells absent shows it made.
      for (int i = 0; filtered && i < 20; ++i) static_cast<void>(file.FindExact(keys[0].c_str()));
      // 150 / 16 is a little over 9, so the 20 searches are enough to have the filter made.
      // Without it no key can be called absent for certain, hence false. The probe's character is
      // in neither alphabet.
      EXPECT_EQ(file.IsAbsentForCertain("@@@@@@@@"), filtered);

      const auto firstOfRun = [&keys](uint32_t ordinal) {
        while (ordinal > 0 && keys[ordinal - 1] == keys[ordinal]) --ordinal;
        return ordinal;
      };
      // Counts answers of four or more characters for texts longer than four, so that the check
      // after the loop can show that such prefixes really came up.
      int longPrefixes = 0;
      // Random texts, then keys with a few characters more.
      for (int i = 0; i < 800; ++i) {
        // Purely random texts seldom begin with a long key. Appending up to four characters to an
        // existing key makes sure that the second half of the texts has at least one key as a
        // prefix.
        const std::string text = i < 400 ? word(1, 9) : keys[random() % keys.size()] + word(0, 4);
        SCOPED_TRACE(text);
        // The search position: the first of the text's run, else the last
        // key before the text, else the first key.
        const auto below = std::lower_bound(keys.begin(), keys.end(), text);
        uint32_t ordinal = static_cast<uint32_t>(below - keys.begin());
        if (below == keys.end() || *below != text) ordinal = ordinal == 0 ? 0 : ordinal - 1;
        const CRefString limit = CRefString(text.c_str()).Left(4);
        bool found = false;
        for (;;) {
          // Has to come before the prefix test, so that the answer is the first of its run, and so
          // that the step back below leaves the run instead of moving about in it.
          ordinal = firstOfRun(ordinal);
          const std::string& key = keys[ordinal];
          // A key longer than the text cannot pass, since at most the text's own length is
          // compared with the whole key.
          if (text.compare(0, key.size(), key) == 0) {
            found = true;
            break;
          }
          // A counted string: one length byte, then the characters, without a closing zero. The
          // reader's own text compare is used for the limit because a byte compare would stop at
          // other keys when apostrophes or hyphens are involved.
          uint8_t counted[1 + kMaxKeyLength];
          counted[0] = static_cast<uint8_t>(key.size());
          std::memcpy(counted + 1, key.data(), key.size());
          // Comes after the prefix test on purpose. For the text ABCC the key AB sorts before the
          // limit ABCC and would end the walk, though it is a valid answer. The test for ordinal 0
          // keeps the step below from wrapping round.
          if (limit.ComparePascal(counted, 0) == kCompareGreater || ordinal == 0) break;
          --ordinal;
        }
        longPrefixes += found && keys[ordinal].size() >= 4 && text.size() > 4;
        uint8_t length = 0;
        uint32_t landed = 0;
        ASSERT_EQ(file.SeekLongestPrefix(CRefString(text.c_str()), length, landed), found);
        // Checked for failed searches too: the position left behind is the entry where the walk
        // gave up.
        EXPECT_EQ(file.GetOrdinal(), ordinal);
        if (found) {
          EXPECT_EQ(landed, ordinal);
          EXPECT_EQ(length, keys[ordinal].size());
        }
        // Taking the status also clears it, so a failure is reported with the text that caused it
        // and does not spill over to the next.
        ASSERT_EQ(file.TakeStatus(), 0);
      }
      EXPECT_GT(longPrefixes, 50);
    }
  }
}

// --- Entries through the record store ---

CEntryInfoExHandle Reading(const char* text, uint8_t category, const char* translation) {
  return MakeEntryInfoExHandle(text, category, 0, GetZeroFeatureVector(), CAttributeSet(),
                               translation, "", "");
}

TEST(FlatDictionaryFileTest, EntriesComeBackThroughTheRecordStore) {
  CDict700RecordStore store(kLanguageGerman, kLanguageEnglish);
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  // The third word is split into two literals because a hex escape takes in all hex digits that
  // follow; written together, the 'e' would become part of the escape after \x.
  const struct {
    const char* headword;
    const char* translation;
  } entries[] = {{"Haus", "house"},
                 {"H\xE4user", "houses"},
                 {"Stra\xDF"
                  "e",
                  "street"}};
  // In key order: HAEUSER, HAUS, STRASSE.
  for (const int i : {1, 0, 2}) {
    CEntryWordHandle word;
    // One store serves all three entries, so it is cleared before each of them.
    store.Clear();
    store.GetEntry(word);
    ASSERT_TRUE(word.AppendReading(Reading(entries[i].headword, kPosNoun, entries[i].translation)));
    // No key is passed in. It comes from the entry itself, with the umlaut written as AE, which is
    // why the second word goes first: HAEUSER sorts before HAUS at its third letter.
    ASSERT_TRUE(writer.AddEntry(store, word)) << Text(writer.GetMessage());
  }
  CBlockDyn image;
  ASSERT_TRUE(writer.Build(image));

  // A second store for reading, so nothing checked below can be left over from the one that wrote
  // the entries.
  CDict700RecordStore reader(kLanguageGerman, kLanguageEnglish);
  CFlatDictionaryFile file(image, "DEEN.IDD", &reader, kFlatEntryRecords);
  EXPECT_EQ(Text(file.GetKeyAt(0)), "HAEUSER");
  ASSERT_TRUE(file.ReadEntry("STRASSE"));
  // The search key is STRASSE, while the text in the record keeps its sharp s and its lower case.
  // The key serves to find the entry; the spelling comes from the record.
  const CEntryWordHandle& word = reader.GetEntryWord();
  ASSERT_EQ(word.GetReadingCount(), 1);
  EXPECT_EQ(Text(word.GetReadingEntryText(0)),
            "Stra\xDF"
            "e");
  EXPECT_EQ(Text(word.GetReading(0).GetExtraText()), "street");
  EXPECT_EQ(word.GetReading(0).GetCategory(), kPosNoun);
  SFlatPosition position = file.GetPosition();
  // One step back from STRASSE is HAUS, and the same store now holds that entry in place of the
  // first.
  ASSERT_TRUE(file.ReadPrevious(position));
  EXPECT_EQ(Text(reader.GetEntryWord().GetReadingEntryText(0)), "Haus");
}

// --- Opening by name ---

class FlatFileOpeningTest : public CFileLayerTest {
 protected:
  CBlockDyn image_ = BuildImage({"EINS", "ZWEI"});
};

TEST_F(FlatFileOpeningTest, AFileOnDiskIsMappedAndRead) {
  ASSERT_TRUE(scratch_.WriteFile("ENDE.IDD", Bytes(image_)));
  CFlatDictionaryFile file(Name("ENDE.IDD"), nullptr, kFlatEntryRecords);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_TRUE(file.FindExact("ZWEI"));
  EXPECT_EQ(Text(file.FindNextKey("EINS")), "ZWEI");
}

// A file on disk is read a page at a time as searches need its pages,
// and the pages of its key blocks are let go once its key filter is made:
// every answer must still be the one the same bytes give from memory.
TEST_F(FlatFileOpeningTest, AFileOnDiskAnswersAsItsImageBeforeAndAfterItsFilter) {
  std::vector<std::string> keys;
  for (int i = 0; i < 4000; ++i) {
    // The six digits run from 100000 to 127993 and differ for each key; the one to nine letters
    // behind them vary the key lengths.
    keys.push_back("K" + std::to_string(100000 + i * 7) + std::string(1 + i % 9, 'A' + i % 5));
  }
  std::sort(keys.begin(), keys.end());
  const CBlockDyn image = BuildImage(keys, SImageOptions{kFlatEntryRecords, 20});
  ASSERT_TRUE(scratch_.WriteFile("MANY.IDD", Bytes(image)));
  CFlatDictionaryFile onDisk(Name("MANY.IDD"), nullptr, kFlatEntryRecords);
  CFlatDictionaryFile inMemory(image, "MANY.IDD", nullptr, kFlatEntryRecords);
  ASSERT_TRUE(onDisk.IsOpen());

  std::vector<std::string> probes;
  for (const std::string& key : keys) {
    probes.push_back(key);
    probes.push_back(key + "X");
    probes.push_back(key.substr(0, key.size() - 1));
  }
  std::mt19937 random(5);
  // Shuffled, so that searches jump between key blocks rather than go through them in order.
  std::shuffle(probes.begin(), probes.end(), random);
  // Far more searches than the filter waits for.
  for (size_t i = 0; i < probes.size(); ++i) {
    const CRefString probe = Ref(probes[i]);
    SCOPED_TRACE(probes[i]);
    const bool found = inMemory.FindExact(probe);
    ASSERT_EQ(onDisk.FindExact(probe), found);
    // The ordinals are compared for absent probes too, so an answer given from the filter must
    // still leave the same position as a full search.
    ASSERT_EQ(onDisk.GetOrdinal(), inMemory.GetOrdinal());
    if (i % 5 == 0) {
      CBlockDyn fromDisk;
      CBlockDyn fromMemory;
      const bool read = inMemory.FindRecordBytes(probe, fromMemory);
      ASSERT_EQ(onDisk.FindRecordBytes(probe, fromDisk), read);
      EXPECT_EQ(Bytes(fromDisk), Bytes(fromMemory));
      EXPECT_EQ(Text(onDisk.FindNextKey(probe)), Text(inMemory.FindNextKey(probe)));
    }
  }
  int told = 0;
  // No key begins with Z, so all twenty are absent. The filter may be unable to say so for some of
  // them, which is why the check below asks for more than ten and not for twenty.
  for (int i = 0; i < 20; ++i) told += onDisk.IsAbsentForCertain(Ref("Z" + std::to_string(i)));
  EXPECT_GT(told, 10) << "the filter was made";
  EXPECT_EQ(onDisk.GetStatus(), 0);
}

// The pages of a file's records are let go every so many records read: a
// record read again, after its page was let go, must come back whole. The
// records are read in several rounds of random order, each round more
// than a release apart from the same record's read in the round before.
TEST_F(FlatFileOpeningTest, RecordsReadAgainAfterTheirPagesWentComeBackWhole) {
  std::vector<std::string> keys;
  for (int i = 0; i < 3000; ++i) keys.push_back("R" + std::to_string(100000 + i * 3));
  const CBlockDyn image = BuildImage(keys);
  ASSERT_TRUE(scratch_.WriteFile("RECS.IDD", Bytes(image)));
  CFlatDictionaryFile onDisk(Name("RECS.IDD"), nullptr, kFlatEntryRecords);
  CFlatDictionaryFile inMemory(image, "RECS.IDD", nullptr, kFlatEntryRecords);
  ASSERT_TRUE(onDisk.IsOpen());
  std::mt19937 random(11);
  for (int round = 0; round < 3; ++round) {
    // Each round shuffles a new copy with the same generator running on, so the rounds differ in
    // order but repeat from run to run.
    std::vector<std::string> order = keys;
    std::shuffle(order.begin(), order.end(), random);
    for (const std::string& key : order) {
      CBlockDyn fromDisk;
      CBlockDyn fromMemory;
      ASSERT_TRUE(inMemory.FindRecordBytes(Ref(key), fromMemory)) << key;
      ASSERT_TRUE(onDisk.FindRecordBytes(Ref(key), fromDisk)) << key << " round " << round;
      ASSERT_EQ(Bytes(fromDisk), Bytes(fromMemory)) << key << " round " << round;
    }
  }
  EXPECT_EQ(onDisk.GetStatus(), 0);
}

TEST_F(FlatFileOpeningTest, AnArchiveMemberIsReadWhenNoFileIsOnDisk) {
  CLexArchiveWriter archive;
  // Another member stands first, so the right one has to be found by its name and not by its
  // place.
  archive.AddMember("OTHER.TXT", "other");
  archive.AddMember("ENDE.IDD", Bytes(image_));
  ASSERT_TRUE(archive.WriteTo(scratch_, "DICT.LEX"));
  // Only the archive was written to the directory, so opening the name below cannot succeed from a
  // plain file.
  ASSERT_TRUE(LoadLexArchive(Name("DICT.LEX")));
  CFlatDictionaryFile file(Name("ENDE.IDD"), nullptr, kFlatEntryRecords);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_TRUE(file.FindExact("EINS"));
}

TEST_F(FlatFileOpeningTest, AMissingFileFailsWithStatus3AndNoMessage) {
  CRecordingMessageHook hook;
  CFlatDictionaryFile file(Name("NONE.IDD"), nullptr, kFlatEntryRecords);
  EXPECT_FALSE(file.IsOpen());
  // Taking the status clears it. Without this the check for 0 at the end would still see the
  // status of the failed opening.
  EXPECT_EQ(file.TakeStatus(), CFlatDictionaryFile::kStatusCannotOpen);
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_FALSE(file.FindExact("EINS"));
  EXPECT_EQ(file.GetStatus(), 0) << "a closed file reads nothing, so it fails nothing";
}

// --- Damaged files ---

struct SRefusal {
  const char* name;
  int32_t status;
  const char* message;  // after the file name; empty: "Error reading " before it
};

void ExpectRefused(const CBlockDyn& image, const SRefusal& refusal) {
  SCOPED_TRACE(refusal.name);
  // Created before the file, because the refusal and its message come from the constructor.
  CRecordingMessageHook hook;
  CTextRecordCodec codec;
  CFlatDictionaryFile file(image, "BAD.IDD", &codec, kFlatEntryRecords);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.TakeStatus(), refusal.status);
  const std::string expected = *refusal.message == '\0' ? std::string("Error reading BAD.IDD")
                                                        : std::string("BAD.IDD") + refusal.message;
  // Compares the whole list, so a second message for the same refusal would fail as well.
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{expected});
  EXPECT_EQ(file.GetEntryCount(), 0u);
  EXPECT_FALSE(file.FindExact("B"));
  EXPECT_FALSE(file.ReadEntry("B"));
  EXPECT_TRUE(file.FindNextKey("").IsEmpty());
  EXPECT_EQ(file.GetStatus(), 0);
}

class FlatDamageTest : public ::testing::Test {
 protected:
  // Twenty keys, AAA to TTT, no two with a common first letter. Each entry is therefore stored
  // whole: length, shared count, three letters and a three-byte offset, 8 bytes in all. The damage
  // tests count on this to find their bytes.
  static std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (char c = 'A'; c <= 'T'; ++c) keys.push_back(std::string(3, c));
    return keys;
  }
  static SImageOptions Blocks3() {
    SImageOptions options;
    options.blockSize = 3;  // 20 entries: 7 key blocks, 3 level-2 blocks
    return options;
  }
  CBlockDyn image_ = BuildImage(Keys(), Blocks3());
  SLayout layout_ = LayoutOf(image_);
};

TEST_F(FlatDamageTest, HeaderFieldsThatDoNotFitTheFileAreRefused) {
  // The patched values below are chosen for exactly this layout, so another one would make the
  // cases meaningless.
  ASSERT_EQ(layout_.blockSize, 3u);
  ASSERT_EQ(layout_.level2Blocks, 3u);
  // The second slot of each level is patched, so it is not enough for a check to look at the first
  // one.
  const uint32_t level1Entry1 = kHeaderSize + kLevel1EntrySize;
  const uint32_t level2Entry1 = layout_.level2Start + kLevel2EntrySize;
  // Numbers are stored with the low byte first: {0, 1} is 256, and {28, 0, 0, 0} is 28, one more
  // than the 3 * 3 * 3 = 27 entries that blocks of three can index. The level-2 blocks are
  // numbered 0 to 2, so 3 is the first number outside, and 12 is one more than the 11 key bytes an
  // index entry keeps.
  const struct {
    CBlockDyn image;
    SRefusal refusal;
  } cases[] = {
      {Cut(image_, kHeaderSize - 1), {"HeaderCutShort", 3, ""}},
      {Patched(image_, 1, {'8'}), {"AnotherVersion", 3, " is wrong version"}},
      {Patched(image_, 0, {14}), {"VersionLength", 3, " is wrong version"}},
      {Patched(image_, kBlockSizeOffset, {0, 0}), {"BlockSizeZero", 27, " is damaged"}},
      {Patched(image_, kBlockSizeOffset, {0, 1}), {"BlockSizeAbove255", 27, " is damaged"}},
      {Patched(image_, kLevel2CountOffset, {0, 1}), {"Level2CountAbove255", 27, " is damaged"}},
      {Patched(image_, kLevel2CountOffset, {0, 0}), {"NoLevel2Block", 27, " is damaged"}},
      {Patched(image_, kEntryCountOffset, {28, 0, 0, 0}),
       {"MoreEntriesThanNCubed", 27, " is damaged"}},
      {Patched(image_, kLevel3SizeOffset, {0xFF, 0xFF, 0, 0}),
       {"KeyAreaPastTheEnd", 27, " is damaged"}},
      {Patched(image_, kDescriptionOffset, {42}), {"DescriptionTooLong", 27, " is damaged"}},
      {Cut(image_, layout_.level3Start - 1), {"IndexCutShort", 27, " is damaged"}},
      {Cut(image_, layout_.recordStart - 1), {"KeyAreaCutShort", 27, " is damaged"}},
      {Patched(image_, level1Entry1 + kLevel1BlockNumberOffset, {3}),
       {"Level2BlockNumberPastM", 27, " is damaged"}},
      {Patched(image_, level1Entry1, {12}), {"Level1KeyTooLong", 27, " is damaged"}},
      {Patched(image_, level2Entry1, {12}), {"Level2KeyTooLong", 27, " is damaged"}},
      {Patched(image_, level2Entry1 + kLevel2BlockOffsetOffset, {0xFF, 0xFF, 0, 0}),
       {"KeyBlockPastTheKeyArea", 27, " is damaged"}},
  };
  for (const auto& c : cases) ExpectRefused(c.image, c.refusal);
}

TEST_F(FlatDamageTest, AFileWithoutEntriesNeedsNoLevel2Block) {
  const CBlockDyn empty = BuildImage({});
  // The same change is refused in a file with entries, as NoLevel2Block above; here there is
  // nothing such a block would have to lead to.
  const CBlockDyn noBlocks = Patched(empty, kLevel2CountOffset, {0, 0});
  CFlatDictionaryFile file(noBlocks, "EMPTY.IDD", nullptr, kFlatEntryRecords);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_FALSE(file.FindExact("A"));
}

// The first entry of the first key block: its key length, shared count and
// "AAA", then its 3-byte record offset.
TEST_F(FlatDamageTest, ADamagedKeyBlockFailsItsSearchesWithStatus6) {
  const uint32_t block = layout_.level3Start;
  // The first entry has its length at the start of the block and its shared count one byte later.
  // The second entry follows 8 bytes on. Of the lengths tried, 41 is the nearest above the longest
  // allowed, 40.
  const struct {
    const char* name;
    CBlockDyn image;
    int32_t status;
  } cases[] = {
      {"KeyLengthZero", Patched(image_, block, {0}), 6},
      {"KeyLength41", Patched(image_, block, {41}), 6},
      {"KeyLength255", Patched(image_, block, {255}), 6},
      {"SharesMoreThanTheBlankBeforeIt", Patched(image_, block + 1, {2}), 6},
      // The second entry, now 4 long, takes all 4 from the 3 of "AAA".
      {"SharesMoreThanThePreviousKey", Patched(image_, block + 8, {4, 4}), 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFlatDictionaryFile file(c.image, "BAD.IDD", nullptr, kFlatEntryRecords);
    ASSERT_TRUE(file.IsOpen()) << "key blocks are read when a search needs them";
    EXPECT_FALSE(file.FindExact("BBB"));
    EXPECT_EQ(file.TakeStatus(), c.status);
    // The status was taken just before, so the one checked next must come from this second search.
    EXPECT_FALSE(file.FindExact("BBB")) << "a failed block stays failed";
    EXPECT_EQ(file.TakeStatus(), c.status);
    // BBB is entry 1 and so lies in block 0, the damaged one; SSS is entry 18 and lies in block 18
    // / 3 = 6.
    EXPECT_TRUE(file.FindExact("SSS")) << "other blocks still read";
    EXPECT_EQ(file.GetStatus(), 0);
  }
}

TEST_F(FlatDamageTest, ADamagedRecordFailsItsReadOnly) {
  // Record offsets of the first block's first entry, and its record.
  const uint32_t offsetField = layout_.level3Start + 2 + 3;
  const uint32_t record = layout_.recordStart;
  // Record offsets count from the start of the record area, so the size of that area is the first
  // offset with nothing behind it. It fits in two bytes here, hence the 0 for the third.
  const uint32_t pastEnd = image_.GetLength() - layout_.recordStart;
  // A length takes its low seven bits from the first byte, whose top bit says that a second
  // follows: {0x81, 0x80} is 1 + 128 * 128 = 16385, one over the limit. {0xFF, 0x7F} is 127 + 127
  // * 128 = 16383, an allowed length, but longer than the rest of this file. So the two fail with
  // different statuses.
  const struct {
    const char* name;
    CBlockDyn image;
    int32_t status;
  } cases[] = {
      {"OffsetPastTheEnd",
       Patched(image_, offsetField,
               {static_cast<uint8_t>(pastEnd), static_cast<uint8_t>(pastEnd >> 8), 0}),
       1},
      {"LengthZero", Patched(image_, record, {0}), 27},
      {"LengthAbove16384", Patched(image_, record, {0x81, 0x80}), 27},  // 16385
      {"LengthRunsPastTheEnd", Patched(image_, record, {0xFF, 0x7F}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTextRecordCodec codec;
    CFlatDictionaryFile file(c.image, "BAD.IDD", &codec, kFlatEntryRecords);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.FindExact("AAA")) << "the key is fine";
    EXPECT_FALSE(file.ReadEntry("AAA"));
    EXPECT_EQ(file.TakeStatus(), c.status);
    // Only the first entry's offset or record was changed, and the failure must not spread to its
    // neighbour.
    EXPECT_TRUE(file.ReadEntry("BBB"));
    EXPECT_EQ(Text(codec.value), RecordOf("BBB"));
  }
}

TEST_F(FlatDamageTest, ACompanionRecordWithoutItsZeroFailsItsRead) {
  SImageOptions options;
  options.kind = kFlatCompanionRecords;
  const CBlockDyn image = BuildImage({"AAA"}, options);
  // The record is "rec:AAA" and its zero, 8 bytes, and nothing else: companion records have no
  // length before them and end at their zero. The cases below depend on this.
  ASSERT_EQ(LayoutOf(image).recordStart, image.GetLength() - RecordOf("AAA").size());
  // The only record is the last bytes of the file: without its zero it
  // runs to the end.
  const CBlockDyn unended = Patched(image, image.GetLength() - 1, {'x'});
  CFlatDictionaryFile file(unended, "BAD.IID", nullptr, kFlatCompanionRecords);
  CBlockDyn bytes;
  EXPECT_FALSE(file.FindRecordBytes("AAA", bytes));
  EXPECT_EQ(file.TakeStatus(), CFlatDictionaryFile::kStatusReadFailed);

  // Its zero only after the record limit.
  std::string longer = Bytes(image);
  // Replaces the closing zero by filler, so the record's end is there but comes 7 +
  // kMaxRecordLength bytes after its start. The read then fails on the limit and not on the end of
  // the file, which gives another status than the case above.
  longer.pop_back();
  longer.append(kMaxRecordLength, 'x');
  longer.push_back('\0');
  CFlatDictionaryFile longFile(
      CBlockDyn::FromBytes(longer.data(), static_cast<uint32_t>(longer.size())), "BAD.IID", nullptr,
      kFlatCompanionRecords);
  EXPECT_FALSE(longFile.FindRecordBytes("AAA", bytes));
  EXPECT_EQ(longFile.TakeStatus(), TBL_CORRUPT_FILE);
}

TEST(FlatDictionaryFileTest, AStoreThatRefusesARecordPassesItsStatusToTheFile) {
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  // The text codec refuses a record that begins with '!'.
  const std::string refused("!bad", 5);
  // Five bytes of a four-letter literal take in its closing zero, in this record as in the refused
  // one.
  const std::string fine("fine", 5);
  ASSERT_TRUE(writer.Add("BANG", reinterpret_cast<const uint8_t*>(refused.data()), 5));
  ASSERT_TRUE(writer.Add("OK", reinterpret_cast<const uint8_t*>(fine.data()), 5));
  CBlockDyn image;
  ASSERT_TRUE(writer.Build(image));
  CTextRecordCodec codec;
  CFlatDictionaryFile file(image, "TEST.IDD", &codec, kFlatEntryRecords);
  EXPECT_FALSE(file.ReadEntry("BANG"));
  // The file's own bytes are in order; the status comes from the store and is handed on by the
  // file.
  EXPECT_EQ(file.TakeStatus(), TBL_CORRUPT_FILE);
  EXPECT_EQ(codec.GetStatus(), 0) << "taken from the store, which is free for the next record";
  ASSERT_TRUE(file.ReadEntry("OK"));
  EXPECT_EQ(Text(codec.value), fine);
}

// --- Random damage ---

// Flips bytes of valid files (both kinds) and runs every operation on the
// result: whatever the bytes, nothing may read outside the image (the
// sanitizer build checks) and every walk must end.
TEST(FlatDictionaryFuzzTest, RandomByteFlipsNeverReadOutsideTheFile) {
  std::mt19937 random(20240531);
  const std::vector<std::string> keys = RandomKeys(400, 3);
  for (const EFlatRecordKind kind : {kFlatEntryRecords, kFlatCompanionRecords}) {
    SImageOptions options;
    options.kind = kind;
    options.blockSize = 8;
    const CBlockDyn image = BuildImage(keys, options);
    const SLayout layout = LayoutOf(image);
    // Most flips go where the reader looks: index, key blocks, records.
    std::uniform_int_distribution<uint32_t> anywhere(0, image.GetLength() - 1);
    // Begins 50 bytes before the end of the header, so its last part is hit along with the index,
    // the keys and the records.
    std::uniform_int_distribution<uint32_t> behindHeader(kHeaderSize - 50, image.GetLength() - 1);
    std::uniform_int_distribution<int> flips(1, 6);
    std::uniform_int_distribution<int> byte(0, 255);
    CDict700RecordStore store(kLanguageGerman, kLanguageEnglish);
    CTextRecordCodec codec;
    for (int round = 0; round < 600; ++round) {
      // A fresh copy for each round, so the damage does not add up and a failing round stands on
      // its own.
      CBlockDyn damaged = CBlockDyn::FromBytes(image.GetData(), image.GetLength());
      uint8_t* bytes = damaged.GetWritableData();
      const int count = flips(random);
      for (int i = 0; i < count; ++i) {
        // The first change may fall anywhere, the header included. The others mostly stay behind
        // it, because a damaged header often gets the file refused, and then little else would be
        // tried.
        const uint32_t at = i == 0 ? anywhere(random) : behindHeader(random);
        bytes[at] = static_cast<uint8_t>(byte(random));
      }
      // In one round of ten the end is missing too. The lower bound keeps the header and both
      // index levels, so the cut falls among the keys or the records.
      if (round % 10 == 0) damaged = Cut(damaged, std::max(layout.level3Start, anywhere(random)));
      CRecordingMessageHook hook;
      // Entry records are decoded by the real record store, companion records by the text codec,
      // so damaged bytes also reach the decoding.
      CRecordCodec* recordStore = kind == kFlatEntryRecords ? static_cast<CRecordCodec*>(&store)
                                                            : static_cast<CRecordCodec*>(&codec);
      CFlatDictionaryFile file(damaged, "FUZZ.IDD", recordStore, kind);
      for (int probe = 0; probe < 8; ++probe) {
        // The distribution serves only as a source of numbers here; the remainder brings them into
        // the range of the keys.
        const std::string& key = keys[anywhere(random) % keys.size()];
        (void)file.FindExact(Ref(key));
        (void)file.ReadEntry(Ref(key + "A"));
        (void)file.FindNextKey(Ref(key));
        (void)file.FindPreviousKey(Ref(key));
        uint8_t length = 0;
        (void)file.FindLongestPrefix(Ref(key + "ZZ"), length);
      }
      for (uint32_t i = 0; i < file.GetEntryCount(); i += 7) (void)file.GetKeyAt(i);
      // A walk goes on past damaged records, one entry a step, and ends.
      SFlatPosition position;
      (void)file.ReadAt(position);
      // No bound in the loop itself: it ends by the break at the end of the file, or by the
      // assertion when more steps are made than there are entries.
      for (uint32_t steps = 0;; ++steps) {
        // The statuses are cleared before each step, so that afterwards a status can only come
        // from that step.
        file.TakeStatus();
        store.TakeStatus();
        codec.TakeStatus();
        const bool moved = file.ReadNext(position);
        // A false answer alone does not mean the end. With a status it means that the entry
        // stepped to could not be read, and the walk goes on; without one there was nothing left
        // to step to.
        if (!moved && file.GetStatus() == 0) break;
        ASSERT_LT(steps, file.GetEntryCount()) << "round " << round;
      }
      file.TakeStatus();
      store.TakeStatus();
      codec.TakeStatus();
    }
  }
}

}  // namespace flat_dictionary_file_test
