/*
 * Tests the rules a keyed file shares over all its stores: 40-byte key fields, positioning and
 * walking, nested file locks, pending statuses and header resources. A text codec and an in-memory
 * store stand in for real ones; the store supplies the index searches and the lock calls, and
 * counts how often it is asked. Finds move only the current position and key, while ReadCurrent
 * passes the record at that position through the codec. Statuses stay pending until TakeStatus
 * fetches and resets them, so most steps here take the status before going on.
 */
#include "storage/keyed/KeyedFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "storage/TableStatus.h"
#include "support/RefStringText.h"

namespace keyed_file_test {

// A codec whose value is one text, stored as its bytes.
class CTextCodec : public CRecordCodec {
 public:
  uint8_t* GetBuffer() override { return RecordBuffer(); }
  uint32_t GetRecordLength() const override { return length_; }
  // Leaves key_ alone, because the key is no part of the record bytes and travels separately
  // through SetKey and MakeKey.
  void Clear() override { value.SetNull(); }
  void MakeKey(CRefString& key) override { key = key_; }
  void SetKey(const CRefString& key) override { key_ = key; }
  // Expects the record bytes to be in the buffer already; ReadCurrent reserves and fills it before
  // calling this.
  bool Decode(uint32_t recordLength) override {
    value = CRefString::FromBytes(reinterpret_cast<const char*>(RecordBuffer()), recordLength);
    return true;
  }
  bool Encode() override {
    length_ = value.GetLength();
    if (!ReserveForEncode(length_)) {
      // Without this reset GetRecordLength would report bytes that were never placed in the
      // buffer.
      length_ = 0;
      return false;
    }
    if (length_ != 0) std::memcpy(RecordBuffer(), value.GetText(), length_);
    return true;
  }

  CRefString value;

 private:
  CRefString key_;
  uint32_t length_ = 0;
};

// An in-memory store: an ordered map of key fields to record addresses,
// and the records by address. It counts what the shared rules ask of it.
class CMemoryKeyedFile : public CKeyedFile {
 public:
  // The codec is not owned and must outlive the file. A second pointer of the concrete type is
  // kept beside the one given to the base.
  explicit CMemoryKeyedFile(CTextCodec* codec,
                            const CFileResourceList& resources = CFileResourceList::Empty())
      : CKeyedFile(codec, resources), codec_(codec) {}

  void Open() { SetOpen(true); }
  // Stores a record directly, without lock, codec, status or change of position. Addresses run 16,
  // 32, 48 and are not reused. Putting an existing key again points the index at the new address
  // but leaves the old record in records_, so WriteRecord deletes first.
  uint32_t Put(const CRefString& key, const CRefString& record) {
    const uint32_t address = nextAddress_;
    nextAddress_ += 16;
    index_[CKeyField(key)] = address;
    records_[address] = record;
    return address;
  }
  // Position, current key and address counter stay as they were, so tests can see what a find does
  // with a position whose record has gone.
  void RemoveAllRecords() {
    index_.clear();
    records_.clear();
  }
  // Answers 0 for an unknown key, which no record can have as its address.
  uint32_t AddressOf(const CRefString& key) const {
    const auto it = index_.find(CKeyField(key));
    return it == index_.end() ? 0 : it->second;
  }
  size_t RecordCount() const { return records_.size(); }
  CRefString RecordAt(uint32_t address) const {
    const auto it = records_.find(address);
    return it == records_.end() ? CRefString() : it->second;
  }
  // Puts a status in place the way an earlier, untaken failure would.
  void LeavePendingStatus(int32_t status) { SetStatus(status); }

  // The status the next lock or release request is answered with; 0 grants it.
  int32_t lockRefusal = 0;
  int32_t releaseRefusal = 0;
  int acquireCalls = 0;
  int releaseCalls = 0;
  int searchCalls = 0;
  // -1 means the store has not been asked; real requests lie between 0 and 100.
  int32_t askedPercentage = -1;

  int32_t GetRecordCount() override { return static_cast<int32_t>(index_.size()); }
  bool Create(const CRefString&, const CRefString& dataName, const CRefString&, bool) override {
    SetFileName(dataName);
    SetOpen(true);
    return true;
  }
  // Goes by the current position alone, not by the key. The codec is cleared and given the current
  // key before decoding, since MakeKey afterwards hands back what SetKey stored.
  void ReadCurrent() override {
    SetStatus(0);
    const auto it = records_.find(GetCurrentPosition());
    if (it == records_.end()) {
      SetStatus(TBL_RECORD_NOT_FOUND);
      return;
    }
    codec_->Clear();
    codec_->SetKey(GetCurrentKey());
    const uint32_t length = it->second.GetLength();
    uint8_t* buffer = codec_->Reserve(length + 2);
    if (buffer == nullptr) {
      SetStatus(codec_->GetStatus());
      return;
    }
    if (length != 0) std::memcpy(buffer, it->second.GetText(), length);
    codec_->Decode(length);
    CRefString key;
    codec_->MakeKey(key);
    SetCurrentKey(key);
  }
  void LockRecord() override {
    ReadCurrent();
    // Only a record that could be read counts as locked.
    if (GetStatus() == 0) lockedPosition_ = GetCurrentPosition();
  }
  void UnlockRecord() override {
    SetStatus(0);
    if (lockedPosition_ == 0) SetStatus(TBL_DATA_WASNT_LOCKED);
    lockedPosition_ = 0;
  }
  // Replaces by deleting the old record and putting a new one at a fresh address. The file lock is
  // held around both steps; DeleteRecord takes it again, which only raises the depth. When the
  // lock is refused, the status LockFile left is the result.
  void WriteRecord() override {
    SetStatus(0);
    if (!LockFile()) return;
    CRefString key;
    codec_->MakeKey(key);
    SetKeyBuffer(key);
    const auto existing = index_.find(CKeyField(key));
    if (existing != index_.end()) {
      // DeleteRecord refuses a key whose address differs from the current position, so the
      // position has to move to the old record first.
      SetCurrentPosition(existing->second);
      DeleteRecord();
    }
    // DeleteRecord sets the status anew, so a failed delete shows here and nothing is encoded or
    // put.
    if (GetStatus() == 0) {
      if (codec_->Encode()) {
        SetCurrentPosition(Put(key, CRefString::FromBytes(reinterpret_cast<const char*>(
                                                              codec_->GetBuffer()),
                                                          codec_->GetRecordLength())));
      } else {
        SetStatus(codec_->GetStatus());
      }
    }
    SetCurrentKey(key);
    UnlockFile();
  }
  void DeleteRecord() override {
    SetStatus(0);
    if (!LockFile()) return;
    CRefString key;
    codec_->MakeKey(key);
    SetKeyBuffer(key);
    const auto it = index_.find(CKeyField(key));
    // The key must exist and also belong to the current position. A key whose record has moved to
    // another address is reported as not found and not deleted.
    if (it == index_.end() || it->second != GetCurrentPosition()) {
      SetStatus(TBL_KEY_TO_DELETE_NOT_FOUND);
    } else {
      // The record goes first, because erasing the index entry invalidates the iterator that holds
      // its address.
      records_.erase(it->second);
      index_.erase(it);
    }
    UnlockFile();
  }

 protected:
  // Answers the address of the entry found, or 0 when there is none, and then leaves found
  // unchanged. Inside the switch, end() means no entry.
  uint32_t SearchIndex(EKeySearch search, const CKeyField& target, CKeyField& found) override {
    ++searchCalls;
    auto it = index_.end();
    switch (search) {
      case EKeySearch::kEqual:
        it = index_.find(target);
        break;
      case EKeySearch::kLastNotAbove:
        // The entry before the first one above the target. For "BZZ" upper_bound gives CHERRY, and
        // the step back lands on BANANA; an exact match is its own answer.
        it = Before(index_.upper_bound(target));
        break;
      case EKeySearch::kFirstNotBelow:
        it = index_.lower_bound(target);
        break;
      case EKeySearch::kFirstAbove:
        it = index_.upper_bound(target);
        break;
      case EKeySearch::kLastBelow:
        // Starts from lower_bound, so an exact match is skipped: for BANANA the answer is APPLE.
        it = Before(index_.lower_bound(target));
        break;
      case EKeySearch::kFirst:
        it = index_.begin();
        break;
      case EKeySearch::kLast:
        it = Before(index_.end());
        break;
    }
    if (it == index_.end()) return 0;
    found = it->first;
    return it->second;
  }
  uint32_t FindKeyAtPercentage(int32_t percentage, CKeyField& found) override {
    askedPercentage = percentage;
    // Needed before the size() - 1 below, which would wrap around on an empty index.
    if (index_.empty()) return 0;
    auto it = index_.begin();
    // Scales the percentage to the entries 0 to size - 1, rounding down. With five keys, 40 gives
    // 40 * 4 / 100 = 1, the second key, and 100 gives 4, the last.
    std::advance(it, static_cast<long>(percentage) * static_cast<long>(index_.size() - 1) / 100);
    found = it->first;
    return it->second;
  }
  int32_t AcquireFileLock() override {
    ++acquireCalls;
    return lockRefusal;
  }
  int32_t ReleaseFileLock() override {
    ++releaseCalls;
    return releaseRefusal;
  }

 private:
  using Index = std::map<CKeyField, uint32_t>;
  // Turns a step back from the first entry into end(), because std::prev of begin() is undefined.
  // This also covers the empty index, where begin() equals end().
  Index::iterator Before(Index::iterator it) {
    return it == index_.begin() ? index_.end() : std::prev(it);
  }

  CTextCodec* codec_;
  Index index_;
  std::map<uint32_t, CRefString> records_;
  // Starts above 0, because position 0 means that no record is current.
  uint32_t nextAddress_ = 16;
  uint32_t lockedPosition_ = 0;
};

// The text may have at most 40 bytes; the unsigned subtraction would wrap around for a longer one.
std::string Padded(const std::string& text) { return text + std::string(40 - text.size(), ' '); }

// ---------------------------------------------------------------------------
// Key fields

TEST(KeyFieldTest, TextIsCutAfterFortyBytesAndPaddedWithBlanks) {
  const std::string forty(40, 'K');
  const struct {
    std::string text;
    std::string field;
  } cases[] = {
      {"", std::string(40, ' ')},
      {"ABC", Padded("ABC")},
      {" ABC ", Padded(" ABC ")},
      {forty, forty},
      {forty + "TAIL", forty},
      {std::string("A\0B", 3), Padded(std::string("A\0B", 3))},
  };
  for (const auto& c : cases) {
    // Built from a length instead of a C string, so that the NUL inside "A\0B" counts as a byte of
    // the key.
    const CKeyField field(CRefString::FromBytes(c.text.data(), static_cast<uint32_t>(c.text.size())));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field.GetBytes()), 40), c.field) << c.text;
    // The field ends with a NUL after its 40 bytes, even when the text was cut to fit.
    EXPECT_EQ(field.GetBytes()[40], 0) << c.text;
    EXPECT_EQ(Text(field.ToText()), c.field) << c.text;
  }
}

TEST(KeyFieldTest, FieldsOrderByUnsignedBytes) {
  const struct {
    const char* lower;
    const char* higher;
  } cases[] = {
      {"ZEBRA", "\xC4PFEL"},  // a Windows-1252 letter after every ASCII letter
      {"\x7F", "\x80"},
      {"\xC4", "\xFF"},
      {"AB", "ABC"},
      {"AB\x01", "AB"},  // a control byte sorts before the padding blank
      {"A", "a"},
  };
  // Both directions are checked, so two fields that merely compare equal would fail. Signed bytes
  // would put \xC4 before Z, and "AB" sorts before "ABC" because its padding blank is below C.
  for (const auto& c : cases) {
    const CKeyField lower{CRefString(c.lower)};
    const CKeyField higher{CRefString(c.higher)};
    EXPECT_TRUE(lower < higher) << c.lower << " / " << c.higher;
    EXPECT_FALSE(higher < lower) << c.lower << " / " << c.higher;
  }
}

TEST(KeyFieldTest, TextsAgreeingInTheirFirstFortyBytesAreOneKey) {
  const std::string stem(40, 'S');
  EXPECT_EQ(CKeyField(CRefString((stem + "ONE").c_str())), CKeyField(CRefString((stem + "TWO").c_str())));
  EXPECT_EQ(CKeyField(CRefString("KEY")), CKeyField(CRefString("KEY   ")));
  // Only trailing blanks merge with the padding. A leading blank shifts the text and makes another
  // key.
  EXPECT_FALSE(CKeyField(CRefString("KEY")) == CKeyField(CRefString(" KEY")));
}

TEST(KeyFieldTest, TrimmedTextDropsBlanksOnBothSidesOnly) {
  // The blank between the two words stays.
  EXPECT_EQ(Text(CKeyField(CRefString("  TWO WORDS ")).ToTrimmedText()), "TWO WORDS");
  EXPECT_TRUE(CKeyField().ToTrimmedText().IsEmpty());
  EXPECT_EQ(Text(TrimBlanks(CRefString(" \xC4 "))), "\xC4");
}

// ---------------------------------------------------------------------------
// Positioning

class KeyedFilePositioningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_.Open();
    // Put in unsorted, so the order of a walk has to come from the index and not from the
    // addresses, which rise from 16 for CHERRY to 80 for BANANA.
    for (const char* key : {"CHERRY", "APPLE", "\xC4PFEL", "ZEBRA", "BANANA"}) {
      file_.Put(CRefString(key), CRefString(key));
    }
  }

  // The current key after each FindNext (or FindPrevious) until the walk
  // fails, at most `limit` steps; the failing status in `endStatus`.
  std::vector<std::string> WalkKeys(bool forward, int32_t& endStatus, int limit = 10) {
    // The first entry is the key already current, so the caller has to position the file before
    // the walk.
    std::vector<std::string> keys{Text(file_.GetCurrentKey())};
    for (int step = 0; step < limit; ++step) {
      forward ? file_.FindNext() : file_.FindPrevious();
      // Taking the status also resets it. If the limit is reached without a failure, endStatus is
      // left at 0, which the callers' checks would catch.
      endStatus = file_.TakeStatus();
      if (endStatus != 0) break;
      keys.push_back(Text(file_.GetCurrentKey()));
    }
    return keys;
  }

  CTextCodec codec_;
  CMemoryKeyedFile file_{&codec_};
};

TEST_F(KeyedFilePositioningTest, WalkingForwardVisitsKeysInUnsignedByteOrder) {
  file_.FindFirst();
  ASSERT_EQ(file_.TakeStatus(), 0);
  int32_t endStatus = 0;
  EXPECT_EQ(WalkKeys(true, endStatus),
            (std::vector<std::string>{"APPLE", "BANANA", "CHERRY", "ZEBRA", "\xC4PFEL"}));
  EXPECT_EQ(endStatus, TBL_ENDOFTABLE);
}

TEST_F(KeyedFilePositioningTest, WalkingBackwardEndsWithStartOfTable) {
  file_.FindLast();
  ASSERT_EQ(file_.TakeStatus(), 0);
  int32_t endStatus = 0;
  EXPECT_EQ(WalkKeys(false, endStatus),
            (std::vector<std::string>{"\xC4PFEL", "ZEBRA", "CHERRY", "BANANA", "APPLE"}));
  EXPECT_EQ(endStatus, TBL_STARTOFTABLE);
}

TEST_F(KeyedFilePositioningTest, FindExactPositionsAtTheKeyAndReportsItWithoutBlanks) {
  const uint32_t pear = file_.Put(CRefString(" PEAR"), CRefString("pear"));
  // The leading blank takes part in the search, but the current key is reported with the blanks of
  // both sides removed.
  file_.FindExact(CRefString(" PEAR  "));
  EXPECT_EQ(file_.TakeStatus(), 0);
  EXPECT_EQ(file_.GetCurrentPosition(), pear);
  EXPECT_EQ(Text(file_.GetCurrentKey()), "PEAR");

  // Trailing blanks are padding, so they name the same key.
  file_.FindExact(CRefString("BANANA   "));
  EXPECT_EQ(file_.TakeStatus(), 0);
  EXPECT_EQ(file_.GetCurrentPosition(), file_.AddressOf(CRefString("BANANA")));
  EXPECT_EQ(Text(file_.GetCurrentKey()), "BANANA");
}

TEST_F(KeyedFilePositioningTest, AMissedExactKeyClearsThePositionAndAWalkStartsFromIt) {
  file_.FindExact(CRefString("APPLE"));
  ASSERT_EQ(file_.TakeStatus(), 0);
  // A miss sets the position to 0 and keeps APPLE as the current key, yet the walk remembers the
  // text searched for. The next key is therefore CHERRY, the first above BLUEBERRY, and not
  // BANANA.
  file_.FindExact(CRefString("BLUEBERRY"));
  EXPECT_EQ(file_.TakeStatus(), TBL_RECNOTFOUND);
  EXPECT_EQ(file_.GetCurrentPosition(), 0u);
  EXPECT_EQ(Text(file_.GetCurrentKey()), "APPLE");

  file_.FindNext();
  EXPECT_EQ(file_.TakeStatus(), 0);
  EXPECT_EQ(Text(file_.GetCurrentKey()), "CHERRY");
}

TEST_F(KeyedFilePositioningTest, FindsOnASetThatIsNotOpenAskTheStoreNothing) {
  CTextCodec codec;
  CMemoryKeyedFile closed(&codec);
  // The index does hold the key, so the failures below come from the set not being open and not
  // from a missing record.
  closed.Put(CRefString("APPLE"), CRefString("apple"));
  const struct {
    void (*find)(CKeyedFile&);
    int32_t status;
  } cases[] = {
      {[](CKeyedFile& f) { f.FindExact(CRefString("APPLE")); }, TBL_RECNOTFOUND},
      {[](CKeyedFile& f) { f.FindAtOrBefore(CRefString("APPLE")); }, TBL_ENDOFTABLE},
      {[](CKeyedFile& f) { f.FindNext(); }, TBL_ENDOFTABLE},
      {[](CKeyedFile& f) { f.FindPrevious(); }, TBL_STARTOFTABLE},
      {[](CKeyedFile& f) { f.FindFirst(); }, TBL_RECNOTFOUND},
      {[](CKeyedFile& f) { f.FindLast(); }, TBL_RECNOTFOUND},
  };
  for (const auto& c : cases) {
    c.find(closed);
    EXPECT_EQ(closed.TakeStatus(), c.status);
    EXPECT_EQ(closed.GetCurrentPosition(), 0u);
  }
  EXPECT_TRUE(closed.GetKeyAtPosition(0).IsEmpty());
  EXPECT_EQ(closed.TakeStatus(), TBL_RECNOTFOUND);
  // Each find answered with its own failure status before reaching the store.
  EXPECT_EQ(closed.searchCalls, 0);
  EXPECT_EQ(closed.askedPercentage, -1);
}

TEST_F(KeyedFilePositioningTest, FindAtOrBeforeLandsOnTheLastKeyNotAboveOrElseTheFirst) {
  const struct {
    const char* text;
    const char* key;
  } cases[] = {
      {"BANANA", "BANANA"}, {"BZZ", "BANANA"},  {"CHERRY PIE", "CHERRY"},
      {"ZZZZ", "ZEBRA"},    {"\xFF", "\xC4PFEL"}, {"AAA", "APPLE"},
      {"", "APPLE"},
  };
  // A text below every key, such as "AAA" or the all-blank field of "", has nothing at or before
  // it and falls back to the first key.
  for (const auto& c : cases) {
    file_.FindAtOrBefore(CRefString(c.text));
    EXPECT_EQ(file_.TakeStatus(), 0) << c.text;
    EXPECT_EQ(Text(file_.GetCurrentKey()), c.key) << c.text;
    EXPECT_EQ(file_.GetCurrentPosition(), file_.AddressOf(CRefString(c.key))) << c.text;
  }
}

TEST_F(KeyedFilePositioningTest, FindAtOrBeforeOnAnEmptyIndexKeepsThePosition) {
  file_.FindExact(CRefString("CHERRY"));
  const uint32_t position = file_.GetCurrentPosition();
  file_.RemoveAllRecords();
  // Unlike a missed FindExact, this failure keeps the old position, while the current key becomes
  // the searched text without its blanks.
  file_.FindAtOrBefore(CRefString("MANGO  "));
  EXPECT_EQ(file_.TakeStatus(), TBL_ENDOFTABLE);
  EXPECT_EQ(file_.GetCurrentPosition(), position);
  EXPECT_EQ(Text(file_.GetCurrentKey()), "MANGO");

  // The walk goes on from the searched text.
  file_.Put(CRefString("LEMON"), CRefString("lemon"));
  file_.Put(CRefString("MELON"), CRefString("melon"));
  file_.FindNext();
  EXPECT_EQ(file_.TakeStatus(), 0);
  EXPECT_EQ(Text(file_.GetCurrentKey()), "MELON");
}

TEST_F(KeyedFilePositioningTest, AWalkPastTheEndRestartsFromTheLastKeyFound) {
  file_.FindLast();
  const uint32_t last = file_.GetCurrentPosition();
  // Running off the end changes neither position nor key, so the step back starts from the last
  // key and gives ZEBRA. The start of the table behaves the same way.
  file_.FindNext();
  EXPECT_EQ(file_.TakeStatus(), TBL_ENDOFTABLE);
  EXPECT_EQ(file_.GetCurrentPosition(), last);
  EXPECT_EQ(Text(file_.GetCurrentKey()), "\xC4PFEL");
  file_.FindPrevious();
  EXPECT_EQ(file_.TakeStatus(), 0);
  EXPECT_EQ(Text(file_.GetCurrentKey()), "ZEBRA");

  file_.FindFirst();
  file_.FindPrevious();
  EXPECT_EQ(file_.TakeStatus(), TBL_STARTOFTABLE);
  EXPECT_EQ(Text(file_.GetCurrentKey()), "APPLE");
  file_.FindNext();
  EXPECT_EQ(file_.TakeStatus(), 0);
  EXPECT_EQ(Text(file_.GetCurrentKey()), "BANANA");
}

TEST_F(KeyedFilePositioningTest, FirstAndLastOfAnEmptyIndexFindNothing) {
  // Gives the file a position, so the 0 checked after FindFirst shows that the failure cleared it.
  file_.FindExact(CRefString("APPLE"));
  file_.RemoveAllRecords();
  file_.FindFirst();
  EXPECT_EQ(file_.TakeStatus(), TBL_RECNOTFOUND);
  EXPECT_EQ(file_.GetCurrentPosition(), 0u);
  file_.FindExact(CRefString("APPLE"));
  file_.FindLast();
  EXPECT_EQ(file_.TakeStatus(), TBL_RECNOTFOUND);
  EXPECT_EQ(file_.GetCurrentPosition(), 0u);
}

TEST_F(KeyedFilePositioningTest, ALongKeyIsFoundByItsFirstFortyBytes) {
  const std::string stem = "SUPERCALIFRAGILISTICEXPIALIDOCIOUSWORDXY";  // 40 bytes
  ASSERT_EQ(stem.size(), 40u);
  const uint32_t address = file_.Put(CRefString((stem + "-STORED").c_str()), CRefString("long"));
  // The stored and the asked text differ only after byte 40, where both are cut, so they form the
  // same key field. The current key shows the cut text.
  file_.FindExact(CRefString((stem + "-ASKED").c_str()));
  EXPECT_EQ(file_.TakeStatus(), 0);
  EXPECT_EQ(file_.GetCurrentPosition(), address);
  EXPECT_EQ(Text(file_.GetCurrentKey()), stem);
}

TEST_F(KeyedFilePositioningTest, FindsOnlyPositionAndLeaveTheCodecAlone) {
  codec_.value = CRefString("untouched");
  file_.FindExact(CRefString("ZEBRA"));
  file_.FindNext();
  file_.FindFirst();
  EXPECT_EQ(Text(codec_.value), "untouched");
  // Only this read decodes a record; the finds before it left APPLE as the current one.
  file_.ReadCurrent();
  EXPECT_EQ(file_.TakeStatus(), 0);
  EXPECT_EQ(Text(codec_.value), "APPLE");
}

TEST_F(KeyedFilePositioningTest, FindsClearAPendingStatusAndTakingResetsIt) {
  file_.FindExact(CRefString("NONE"));
  EXPECT_EQ(file_.GetStatus(), TBL_RECNOTFOUND);
  EXPECT_EQ(file_.GetStatus(), TBL_RECNOTFOUND);  // reading leaves it
  // A new find begins by dropping the status of the one before, so a failure nobody took does not
  // stick to a later success.
  file_.FindFirst();
  EXPECT_EQ(file_.GetStatus(), 0);
  file_.FindPrevious();
  EXPECT_EQ(file_.TakeStatus(), TBL_STARTOFTABLE);
  EXPECT_EQ(file_.GetStatus(), 0);
}

// The position becomes position * 100 / count: with five records, 2 asks for 40 and 3 for 60. A
// position equal to the count is still accepted and gives 100; below 0 or above the count the
// store is not asked. INT_MAX checks that the range test comes before the multiplication, which
// would overflow.
TEST_F(KeyedFilePositioningTest, KeyAtPositionAsksForItsPercentageOfTheIndex) {
  const struct {
    int32_t position;
    int32_t asked;  // -1: the store is not asked
    const char* key;
  } cases[] = {
      {0, 0, "APPLE"},       {2, 40, "BANANA"},      {3, 60, "CHERRY"},
      {5, 100, "\xC4PFEL"}, {6, -1, nullptr},        {-1, -1, nullptr},
      {INT_MAX, -1, nullptr},
  };
  for (const auto& c : cases) {
    file_.askedPercentage = -1;
    const CRefString key = file_.GetKeyAtPosition(c.position);
    EXPECT_EQ(file_.askedPercentage, c.asked) << c.position;
    if (c.key == nullptr) {
      EXPECT_TRUE(key.IsEmpty()) << c.position;
      EXPECT_EQ(file_.TakeStatus(), TBL_RECNOTFOUND) << c.position;
    } else {
      // The key comes back as the whole padded field, unlike GetCurrentKey, which drops the
      // blanks.
      EXPECT_EQ(Text(key), Padded(c.key)) << c.position;
      EXPECT_EQ(file_.TakeStatus(), 0) << c.position;
    }
  }
}

TEST_F(KeyedFilePositioningTest, KeyAtPositionMovesNeitherPositionNorWalk) {
  file_.FindExact(CRefString("BANANA"));
  const uint32_t position = file_.GetCurrentPosition();
  // Looking at the last key leaves the walk at BANANA, so FindNext still goes to CHERRY.
  EXPECT_EQ(Text(file_.GetKeyAtPosition(5)), Padded("\xC4PFEL"));
  EXPECT_EQ(file_.GetCurrentPosition(), position);
  EXPECT_EQ(Text(file_.GetCurrentKey()), "BANANA");
  file_.FindNext();
  EXPECT_EQ(Text(file_.GetCurrentKey()), "CHERRY");

  file_.RemoveAllRecords();
  file_.askedPercentage = -1;
  // With no records even position 0 is refused before a percentage is worked out, which would
  // divide by the count of 0.
  EXPECT_TRUE(file_.GetKeyAtPosition(0).IsEmpty());
  EXPECT_EQ(file_.TakeStatus(), TBL_RECNOTFOUND);
  EXPECT_EQ(file_.askedPercentage, -1);
}

// ---------------------------------------------------------------------------
// The file lock

class KeyedFileLockTest : public ::testing::Test {
 protected:
  void SetUp() override { file_.Open(); }

  CTextCodec codec_;
  CMemoryKeyedFile file_{&codec_};
};

TEST_F(KeyedFileLockTest, NestedLocksReachTheStoreOnlyAtTheOutermostLevel) {
  EXPECT_TRUE(file_.LockFile());
  EXPECT_TRUE(file_.LockFile());
  EXPECT_EQ(file_.GetLockDepth(), 2);
  // Leaving the inner level only lowers the depth; the store is asked to release when the
  // outermost level ends.
  file_.UnlockFile();
  EXPECT_EQ(file_.releaseCalls, 0);
  file_.UnlockFile();
  EXPECT_EQ(file_.GetLockDepth(), 0);
  EXPECT_EQ(file_.acquireCalls, 1);
  EXPECT_EQ(file_.releaseCalls, 1);
  EXPECT_EQ(file_.GetStatus(), 0);

  // An unlock too many reports a status but neither calls the store nor takes the depth below 0.
  file_.UnlockFile();
  EXPECT_EQ(file_.TakeStatus(), TBL_DATA_WASNT_LOCKED);
  EXPECT_EQ(file_.releaseCalls, 1);
  EXPECT_EQ(file_.GetLockDepth(), 0);
}

TEST_F(KeyedFileLockTest, UnlockingWhenNotLockedKeepsAPendingStatus) {
  file_.LeavePendingStatus(TBL_WRITE_ERROR);
  // The earlier failure is kept, so a surplus unlock during clean-up does not hide what went
  // wrong.
  file_.UnlockFile();
  EXPECT_EQ(file_.TakeStatus(), TBL_WRITE_ERROR);
}

TEST_F(KeyedFileLockTest, ARefusedLockAnswersFalseEvenWithAStatusPending) {
  const struct {
    int32_t refusal;
    int32_t pending;
  } cases[] = {
      {TBL_DATA_ALREADY_LOCKED, 0},
      {TBL_INTERNAL_LOCK_ERROR, 0},
      {TBL_DATA_ALREADY_LOCKED, TBL_ENDOFTABLE},
      {TBL_INTERNAL_LOCK_ERROR, TBL_RECNOTFOUND},
  };
  for (const auto& c : cases) {
    CTextCodec codec;
    CMemoryKeyedFile file(&codec);
    file.Open();
    file.lockRefusal = c.refusal;
    file.LeavePendingStatus(c.pending);
    // The answer has to come from the refusal itself, and the refusal replaces the pending status,
    // so the caller learns why the lock failed.
    EXPECT_FALSE(file.LockFile()) << c.refusal << "/" << c.pending;
    EXPECT_EQ(file.GetLockDepth(), 0) << c.refusal << "/" << c.pending;
    EXPECT_EQ(file.TakeStatus(), c.refusal) << c.refusal << "/" << c.pending;
    // Nothing was held, so nothing is freed.
    file.UnlockFile();
    EXPECT_EQ(file.releaseCalls, 0);
  }
}

TEST_F(KeyedFileLockTest, ASuccessfulLockKeepsAPendingStatus) {
  file_.LeavePendingStatus(TBL_ENDOFTABLE);
  EXPECT_TRUE(file_.LockFile());
  // A lock that succeeds does not clear the status. Callers must go by the returned bool, since a
  // nonzero status may be older than the lock.
  EXPECT_EQ(file_.GetStatus(), TBL_ENDOFTABLE);
  file_.UnlockFile();
  EXPECT_EQ(file_.TakeStatus(), TBL_ENDOFTABLE);
}

TEST_F(KeyedFileLockTest, ALockRefusedAtTheOutermostLevelCanBeTakenLater) {
  file_.lockRefusal = TBL_DATA_ALREADY_LOCKED;
  EXPECT_FALSE(file_.LockFile());
  EXPECT_EQ(file_.TakeStatus(), TBL_DATA_ALREADY_LOCKED);
  file_.lockRefusal = 0;
  EXPECT_TRUE(file_.LockFile());
  EXPECT_EQ(file_.GetLockDepth(), 1);
  // The refused attempt counts as a call but left no depth behind, so the second LockFile was
  // again the outermost and reached the store.
  EXPECT_EQ(file_.acquireCalls, 2);
}

TEST_F(KeyedFileLockTest, ARefusedReleaseKeepsTheLockHeld) {
  ASSERT_TRUE(file_.LockFile());
  file_.releaseRefusal = TBL_INTERNAL_LOCK_ERROR;
  file_.UnlockFile();
  // The store still holds the lock, so the depth stays at 1 and a later UnlockFile tries the
  // release again.
  EXPECT_EQ(file_.GetLockDepth(), 1);
  EXPECT_EQ(file_.TakeStatus(), TBL_INTERNAL_LOCK_ERROR);

  // A failure of the guarded work stays the one reported.
  file_.LeavePendingStatus(TBL_WRITE_ERROR);
  file_.UnlockFile();
  EXPECT_EQ(file_.TakeStatus(), TBL_WRITE_ERROR);

  file_.releaseRefusal = 0;
  file_.UnlockFile();
  EXPECT_EQ(file_.GetLockDepth(), 0);
  EXPECT_EQ(file_.TakeStatus(), 0);
  // One call for each of the three unlocks; the first two were refused.
  EXPECT_EQ(file_.releaseCalls, 3);
}

TEST_F(KeyedFileLockTest, AWriteOverAnExistingKeyTakesTheStoreLockOnce) {
  file_.Put(CRefString("KEY"), CRefString("old"));
  codec_.SetKey(CRefString("KEY"));
  codec_.value = CRefString("new");
  file_.WriteRecord();
  EXPECT_EQ(file_.TakeStatus(), 0);
  // The delete inside the write nests under the lock already held, so the store sees one acquire
  // and one release.
  EXPECT_EQ(file_.acquireCalls, 1);
  EXPECT_EQ(file_.releaseCalls, 1);
  EXPECT_EQ(file_.GetLockDepth(), 0);
  // The new record has an address of its own, so a count of 1 shows that the old one was erased
  // and not just left out of the index.
  EXPECT_EQ(file_.RecordCount(), 1u);
  EXPECT_EQ(Text(file_.RecordAt(file_.AddressOf(CRefString("KEY")))), "new");
  EXPECT_EQ(file_.GetCurrentPosition(), file_.AddressOf(CRefString("KEY")));
}

// ---------------------------------------------------------------------------
// Construction and header resources

class KeyedFileResourceTest : public ::testing::Test {
 protected:
  // The out-of-memory test arms a failure and does not turn it off itself.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

TEST_F(KeyedFileResourceTest, ANewFileIsClosedWithoutPositionAndHoldsACopyOfItsResources) {
  CFileResourceList resources;
  resources.Append(CFileResource(kResourceTypeVersion, "version", "7.00", true));
  resources.Append(CFileResource(kResourceTypeJournal, "journal", "on", false));
  resources.Append(CFileResource(kResourceTypeJournal, "later", "off", false));
  CTextCodec codec;
  CMemoryKeyedFile file(&codec, resources);
  // Cleared right after construction, so the checks below can pass only if the file holds its own
  // copy.
  resources.Clear();

  EXPECT_EQ(file.GetStatus(), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.IsReadOnly());
  EXPECT_EQ(file.GetCurrentPosition(), 0u);
  EXPECT_TRUE(file.GetCurrentKey().IsEmpty());
  EXPECT_EQ(file.GetLockDepth(), 0);
  EXPECT_EQ(file.GetResources().GetCount(), 3u);
  EXPECT_EQ(Text(file.FindResourceValue(kResourceTypeVersion)), "7.00");
  // Of two resources with the same type the first in the list answers; a type that is not there
  // gives a text without a body.
  EXPECT_EQ(Text(file.FindResourceValue(kResourceTypeJournal)), "on");
  EXPECT_EQ(file.FindResourceValue(kResourceTypeDescription).GetBody(), nullptr);
}

TEST_F(KeyedFileResourceTest, AResourceCopyThatRunsOutOfMemoryLeavesTheMemoryStatus) {
  CFileResourceList resources;
  resources.Append(CFileResource(kResourceTypeVersion, "version", "7.00", true));
  CTextCodec codec;
  // Armed after the source list is filled, so the allocation that fails is the one for the file's
  // copy. The constructor cannot return an error, so it leaves the status and an empty list.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  CMemoryKeyedFile file(&codec, resources);
  EXPECT_EQ(file.GetStatus(), TBL_MEMORY);
  EXPECT_EQ(file.GetResources().GetCount(), 0u);
}

TEST_F(KeyedFileResourceTest, ACreatedSetTakesRecordsAtOnce) {
  CTextCodec codec;
  CMemoryKeyedFile file(&codec);
  // The set is still closed here, so the same lookup fails now and succeeds after Create and one
  // write, without a separate open.
  file.FindExact(CRefString("FIRST"));
  EXPECT_EQ(file.TakeStatus(), TBL_RECNOTFOUND);
  ASSERT_TRUE(file.Create(CRefString(), CRefString("user.CDD"), CRefString("user.CDI"), false));
  EXPECT_EQ(Text(file.GetFileName()), "user.CDD");
  codec.SetKey(CRefString("FIRST"));
  codec.value = CRefString("entry");
  file.WriteRecord();
  EXPECT_EQ(file.TakeStatus(), 0);
  file.FindExact(CRefString("FIRST"));
  EXPECT_EQ(file.TakeStatus(), 0);
  file.ReadCurrent();
  EXPECT_EQ(Text(codec.value), "entry");
}

}  // namespace keyed_file_test
