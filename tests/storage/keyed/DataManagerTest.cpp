/*
 * Checks keys, records, resources, superfiles, locks and transactions by calling a data manager on
 * files in a scratch directory and comparing its answers and error numbers. A data file hands out
 * record addresses, an index maps blank-padded keys to such addresses, and CreatePair makes one of
 * each. Calls that answer an address, length or count signal failure with 0 or -1 and leave the
 * reason in LastError, so the helpers fetch it before another call replaces it. The lock and
 * transaction tests put a second data manager on the same files: what the first changes under
 * LockFile must stay hidden from the second until UnlockFile commits it, or vanish if it is
 * discarded.
 */
#include "storage/keyed/DataManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Path.h"
#include "support/ScratchDir.h"

namespace data_manager_test {

// The length the indexes are created with, and so the least room a search needs for the key it
// answers.
constexpr uint32_t kKeyLength = 40;

// Builds the form in which an index stores and answers a key: "ABC" becomes ABC and 37 blanks, and
// a text of 45 bytes keeps its first 40.
std::string Padded(const std::string& text) {
  std::string key = text.substr(0, kKeyLength);
  key.resize(kKeyLength, ' ');
  return key;
}

// A resource in its stored form: type, 0, name, NUL, value, NUL, pad byte.
std::string ResourceRecord(int32_t type, const std::string& name, const std::string& value) {
  // The length is 11 bytes plus name and value: eight in front, one NUL after the name, and the
  // NUL and pad byte after the value.
  std::string record;
  // Lowest byte first: 66000 is 0x000101D0 and is stored as D0 01 01 00. The cast to unsigned
  // keeps the shift free of sign bits.
  for (int i = 0; i < 4; ++i) record += static_cast<char>((static_cast<uint32_t>(type) >> (8 * i)) & 0xFF);
  record.append(4, '\0');
  record += name;
  record += '\0';
  record += value;
  record += '\0';
  record += '\0';
  return record;
}

// A request has the front part of a stored resource but ends after the name. The eight leading
// bytes can stay zero because the search goes by name; for "version" the request is 16 bytes long.
std::string ResourceRequest(const std::string& name) {
  std::string request(8, '\0');
  request += name;
  request += '\0';
  return request;
}

struct SFound {
  // 0 means that no key was found or the search failed; error tells the two apart.
  uint32_t address = 0;
  std::string key;
  // Starts at a value that is not kDmOk, so an answer that was never filled in cannot pass for a
  // success.
  int error = -1;
};

using FindWithTarget = uint32_t (CDataManager::*)(int, const char*, uint32_t, char*, uint32_t);

// Runs one key search into a key buffer and collects its answer.
template <typename Search>
SFound Collect(CDataManager& dm, Search search) {
  char buffer[kKeyLength] = {};
  SFound found;
  found.address = search(buffer);
  // Must follow the search at once, since the next call on the data manager sets its own error.
  found.error = dm.LastError();
  // Takes all 40 bytes, trailing blanks included, because the stored key has no terminator.
  // Without a find the key stays empty, so the buffer's contents are not mistaken for an answer.
  if (found.address != 0) found.key.assign(buffer, kKeyLength);
  return found;
}

// The searches that take a target share one signature, so a member pointer picks among them. The
// target goes in with its size, which lets it hold bytes above 0x7F and trailing blanks.
SFound Find(CDataManager& dm, FindWithTarget find, int index, const std::string& target) {
  return Collect(dm, [&](char* buffer) {
    return (dm.*find)(index, target.data(), static_cast<uint32_t>(target.size()), buffer,
                      kKeyLength);
  });
}

SFound FindFirst(CDataManager& dm, int index) {
  return Collect(dm, [&](char* buffer) { return dm.FindFirstKey(index, buffer, kKeyLength); });
}

SFound FindLast(CDataManager& dm, int index) {
  return Collect(dm, [&](char* buffer) { return dm.FindLastKey(index, buffer, kKeyLength); });
}

int AddKey(CDataManager& dm, int index, const std::string& key, uint32_t address) {
  // The last argument is a mode; 0 is accepted, while a value such as 3 answers kDmBadMode.
  return dm.AddKey(index, key.data(), static_cast<uint32_t>(key.size()), address, 0);
}

// Returns failures as text such as "<error 5>", so that a comparison with the expected contents
// fails and shows the number.
std::string ReadWhole(CDataManager& dm, int data, uint32_t address) {
  const uint32_t length = dm.RecordLength(data, address);
  // A length of 0 also belongs to a living empty record, so only LastError can tell that the call
  // failed.
  if (dm.LastError() != 0) return "<error " + std::to_string(dm.LastError()) + ">";
  // One byte more than the record needs, so that an empty record is read with room for one byte;
  // the spare byte is cut off again below.
  std::string bytes(length + 1, '\0');
  const int error = dm.ReadRecord(data, address, bytes.data(), length + 1);
  if (error != 0) return "<error " + std::to_string(error) + ">";
  bytes.resize(length);
  return bytes;
}

// Space for the bytes, written; 0 on failure.
uint32_t StoreRecord(CDataManager& dm, int data, const std::string& bytes) {
  const uint32_t address = dm.NewRecordSpace(data, static_cast<uint32_t>(bytes.size()));
  // No record has address 0, so 0 can stand for a failure of either step.
  if (address == 0) return 0;
  if (dm.WriteRecord(data, address, bytes.data(), static_cast<uint32_t>(bytes.size())) != 0) return 0;
  return address;
}

// Each test gets an empty directory and a fresh data manager; files are created by the tests
// themselves.
class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    // The second argument is the size of the pool of file numbers, so 0 to 999 are valid here and
    // 1000 is not.
    ASSERT_EQ(dm_.Initialise(30, 1000, 4), kDmOk);
  }

  CRefString Name(const std::string& leaf) const {
    return CRefString(FromNativePath(scratch_.PathText() + leaf).c_str());
  }

  // Creates the plain pair leaf.dat and leaf.idx on free numbers.
  bool CreatePair(CDataManager& dm, const std::string& leaf, int& data, int& index) {
    // FreeFileNumber only looks and reserves nothing. The data file must therefore be created
    // before the index asks for its number, or both would be given the same one. In a fresh
    // manager this makes data 0 and index 1.
    data = dm.FreeFileNumber(1);
    if (data < 0 || dm.CreateDataFile(data, Name(leaf + ".dat"), 0, 0, kDmCreateDataMode) != 0) {
      return false;
    }
    index = dm.FreeFileNumber(1);
    return index >= 0 && dm.CreateIndexFile(index, Name(leaf + ".idx"), kKeyLength, 0, 0, 0, 0,
                                            kDmCreateIndexMode) == 0;
  }

  bool OpenPair(CDataManager& dm, const std::string& leaf, int mode, int& data, int& index) {
    // Follows the order of CreatePair for the same reason: the second number may be asked for only
    // once the first is taken.
    data = dm.FreeFileNumber(1);
    if (data < 0 || dm.OpenFile(data, Name(leaf + ".dat"), mode) != 0) return false;
    index = dm.FreeFileNumber(1);
    return index >= 0 && dm.OpenFile(index, Name(leaf + ".idx"), mode) == 0;
  }

  CScratchDir scratch_;
  CDataManager dm_;  // after scratch_, so its files close before the directory goes
};

// ---------------------------------------------------------------------------
// Keys.

TEST_F(DataManagerTest, KeysAreOrderedByUnsignedBytes) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "keys", data, index));
  // 0xC9 is 201 as an unsigned byte and sorts after 'z', which is 122; as a signed byte it would
  // be negative and come first. "Al" precedes "Alpha" because its padding blank is lower than 'p'.
  const std::string keys[] = {"zeta", "\xC9t\xE9", "Alpha", "alpha", "Al"};
  uint32_t address = 1;
  // Addresses 1 to 5 are given out although the data file holds no records; an index does not look
  // behind them.
  for (const std::string& key : keys) ASSERT_EQ(AddKey(dm_, index, key, address++), kDmOk) << key;
  const std::string expected[] = {"Al", "Alpha", "alpha", "zeta", "\xC9t\xE9"};
  SFound found = FindFirst(dm_, index);
  for (const std::string& key : expected) {
    ASSERT_NE(found.address, 0u) << key;
    EXPECT_EQ(found.key, Padded(key));
    // The walk goes on from the stored 40-byte key just found, so each step must pass over that
    // key itself or the loop would stand still.
    found = Find(dm_, &CDataManager::FindFirstKeyAbove, index, found.key);
  }
  EXPECT_EQ(found.address, 0u) << "no key above the highest";
  EXPECT_EQ(found.error, kDmOk) << "finding nothing is no failure";
}

TEST_F(DataManagerTest, KeysArePaddedWithBlanksAndCutToTheKeyLength) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "pad", data, index));
  ASSERT_EQ(AddKey(dm_, index, "ABC", 7), kDmOk);
  // Both are padded to the same 40 bytes before they are compared, so the second is a duplicate.
  EXPECT_EQ(AddKey(dm_, index, "ABC ", 8), kDmKeyExists) << "\"ABC\" and \"ABC \" are one key";
  const SFound abc = Find(dm_, &CDataManager::FindEqualKey, index, "ABC      ");
  EXPECT_EQ(abc.address, 7u);
  EXPECT_EQ(abc.key, Padded("ABC")) << "the search answers the stored 40-byte key";

  // 45 bytes long; the tail lies past the 40th byte and is not stored.
  const std::string long45 = std::string(40, 'L') + "TAIL1";
  ASSERT_EQ(AddKey(dm_, index, long45, 9), kDmOk);
  // Differs from the first long key only after the 40th byte, so the two are equal once cut.
  EXPECT_EQ(AddKey(dm_, index, std::string(40, 'L') + "OTHER", 10), kDmKeyExists);
  EXPECT_EQ(Find(dm_, &CDataManager::FindEqualKey, index, std::string(40, 'L')).address, 9u);
  // "ABC" and the row of 40 L: the two refused keys are not counted.
  EXPECT_EQ(dm_.KeyCount(index), 2);
}

TEST_F(DataManagerTest, TheSevenSearchesFindTheRightNeighbour) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "search", data, index));
  // The gaps between the keys let a target fall on a key, between two of them, or outside them
  // all. Each address is the letter's place in the alphabet, so an answer of 4 means "D".
  ASSERT_EQ(AddKey(dm_, index, "B", 2), kDmOk);
  ASSERT_EQ(AddKey(dm_, index, "D", 4), kDmOk);
  ASSERT_EQ(AddKey(dm_, index, "F", 6), kDmOk);
  struct Case {
    const char* what;
    FindWithTarget find;
    const char* target;
    uint32_t expected;  // 0: nothing found
  };
  // For the target "D" the searches part ways: not above and not below answer 4, above answers 6
  // and below answers 2. The last case again relies on unsigned order, since \xFF must lie above
  // "F".
  const Case cases[] = {
      {"equal, present", &CDataManager::FindEqualKey, "D", 4},
      {"equal, absent", &CDataManager::FindEqualKey, "E", 0},
      {"not above, between", &CDataManager::FindLastKeyNotAbove, "E", 4},
      {"not above, equal", &CDataManager::FindLastKeyNotAbove, "D", 4},
      {"not above, below all", &CDataManager::FindLastKeyNotAbove, "A", 0},
      {"not below, between", &CDataManager::FindFirstKeyNotBelow, "C", 4},
      {"not below, equal", &CDataManager::FindFirstKeyNotBelow, "F", 6},
      {"not below, above all", &CDataManager::FindFirstKeyNotBelow, "G", 0},
      {"above, equal", &CDataManager::FindFirstKeyAbove, "D", 6},
      {"above, highest", &CDataManager::FindFirstKeyAbove, "F", 0},
      {"below, equal", &CDataManager::FindLastKeyBelow, "D", 2},
      {"below, lowest", &CDataManager::FindLastKeyBelow, "B", 0},
      {"below, above all", &CDataManager::FindLastKeyBelow, "\xFF", 6},
  };
  for (const Case& c : cases) {
    const SFound found = Find(dm_, c.find, index, c.target);
    EXPECT_EQ(found.address, c.expected) << c.what;
    // Every case expects kDmOk, also those that find nothing: an absent key is an answer and not
    // an error.
    EXPECT_EQ(found.error, kDmOk) << c.what;
  }
  EXPECT_EQ(FindFirst(dm_, index).address, 2u);
  EXPECT_EQ(FindLast(dm_, index).address, 6u);
}

TEST_F(DataManagerTest, AnEmptyIndexFindsNothingWithoutFailing) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "empty", data, index));
  EXPECT_EQ(dm_.KeyCount(index), 0);
  const SFound first = FindFirst(dm_, index);
  EXPECT_EQ(first.address, 0u);
  EXPECT_EQ(first.error, kDmOk);
  EXPECT_EQ(FindLast(dm_, index).address, 0u);
  char buffer[kKeyLength];
  // With no keys there is no place 0 either, so even a valid percentage answers nothing, and does
  // so without an error.
  EXPECT_EQ(dm_.KeyAtPercentage(index, 0, buffer, kKeyLength), 0u);
  EXPECT_EQ(dm_.LastError(), kDmOk);
}

TEST_F(DataManagerTest, KeyAtPercentageAnswersTheKeyAtThatPlace) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "percent", data, index));
  // K0 to K9 are stored at addresses 1 to 10, so a key's place in the order is its address less
  // one.
  for (uint32_t i = 0; i < 10; ++i) {
    ASSERT_EQ(AddKey(dm_, index, std::string("K") + static_cast<char>('0' + i), i + 1), kDmOk);
  }
  struct Case {
    int percent;
    uint32_t expected;
  };
  // With ten keys the place is the percentage of ten, rounded down: 50 gives place 5, which is K5
  // at address 6, and 99 gives 9.9 and so the last key. 100 would lie one past the end and answers
  // the last key as well; -1 and 101 are out of range and find nothing.
  const Case cases[] = {{0, 1}, {10, 2}, {50, 6}, {99, 10}, {100, 10}, {-1, 0}, {101, 0}};
  for (const Case& c : cases) {
    char buffer[kKeyLength] = {};
    EXPECT_EQ(dm_.KeyAtPercentage(index, c.percent, buffer, kKeyLength), c.expected) << c.percent;
    if (c.expected != 0) {
      // The digit is worked out from the address: 6 stands for '0' + 5, the key K5.
      EXPECT_EQ(std::string(buffer, kKeyLength),
                Padded(std::string("K") + static_cast<char>('0' + c.expected - 1)));
    }
  }
}

TEST_F(DataManagerTest, FoundKeysNeedRoomForTheWholeKey) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "room", data, index));
  ASSERT_EQ(AddKey(dm_, index, "A", 1), kDmOk);
  // 39 bytes would hold "A" many times over, but keys are answered in their padded form, so the
  // limit is the key length and not the text's.
  char small[kKeyLength - 1];
  EXPECT_EQ(dm_.FindFirstKey(index, small, sizeof small), 0u);
  EXPECT_EQ(dm_.LastError(), kDmBufferTooSmall);
  EXPECT_EQ(dm_.KeyAtPercentage(index, 0, small, sizeof small), 0u);
  EXPECT_EQ(dm_.LastError(), kDmBufferTooSmall);
}

TEST_F(DataManagerTest, DeletingAKeyNeedsItsOwnAddress) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "delete", data, index));
  ASSERT_EQ(AddKey(dm_, index, "HAUS", 5), kDmOk);
  // An absent key and a present key with another address have different error numbers, so a caller
  // can tell which of the two went wrong.
  EXPECT_EQ(dm_.DeleteKey(index, "MAUS", 4, 5), kDmKeyNotFound);
  EXPECT_EQ(dm_.DeleteKey(index, "HAUS", 4, 6), kDmKeyAddressMismatch);
  EXPECT_EQ(dm_.KeyCount(index), 1) << "a refused delete changes nothing";
  EXPECT_EQ(Find(dm_, &CDataManager::FindEqualKey, index, "HAUS").address, 5u);
  // The target is padded like any key, so two extra blanks still name "HAUS".
  EXPECT_EQ(dm_.DeleteKey(index, "HAUS  ", 6, 5), kDmOk);
  EXPECT_EQ(dm_.KeyCount(index), 0);
  EXPECT_EQ(Find(dm_, &CDataManager::FindEqualKey, index, "HAUS").address, 0u);
}

TEST_F(DataManagerTest, TheKeyCountIsKeptInTheFileAndSeenByOthers) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "count", data, index));
  ASSERT_EQ(AddKey(dm_, index, "A", 1), kDmOk);
  ASSERT_EQ(AddKey(dm_, index, "B", 2), kDmOk);
  ASSERT_EQ(AddKey(dm_, index, "C", 3), kDmOk);
  // A refused add must not raise the count: three keys were added and one is deleted below, which
  // leaves 2.
  EXPECT_EQ(AddKey(dm_, index, "B", 4), kDmKeyExists);
  ASSERT_EQ(dm_.DeleteKey(index, "A", 1, 1), kDmOk);
  EXPECT_EQ(dm_.KeyCount(index), 2);

  // Has opened nothing before, so its count can come only from the file.
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, 1000, 4), kDmOk);
  int otherData = -1;
  int otherIndex = -1;
  ASSERT_TRUE(OpenPair(other, "count", kDmOpenShared, otherData, otherIndex));
  EXPECT_EQ(other.KeyCount(otherIndex), 2);
  // Added through the other manager, so dm_ can reach 3 only by reading the file again.
  ASSERT_EQ(AddKey(other, otherIndex, "D", 5), kDmOk);
  EXPECT_EQ(dm_.KeyCount(index), 3) << "the count is read from the file on every call";
}

TEST_F(DataManagerTest, AddingAKeyAtAddressZeroIsRefused) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "zero", data, index));
  // The searches answer 0 for "nothing found", so a key stored at 0 could never be told from an
  // absent one.
  EXPECT_EQ(AddKey(dm_, index, "A", 0), kDmBadKeyAddress);
  // The address is valid here, so the refusal is due to the mode 3.
  EXPECT_EQ(dm_.AddKey(index, "A", 1, 1, 3), kDmBadMode);
  EXPECT_EQ(dm_.KeyCount(index), 0);
}

// ---------------------------------------------------------------------------
// Records.

TEST_F(DataManagerTest, RecordAddressesAreNonzeroStableAndNeverHandedOutAgain) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "addresses", data, index));
  const uint32_t a = StoreRecord(dm_, data, "first");
  const uint32_t b = StoreRecord(dm_, data, "second");
  const uint32_t c = StoreRecord(dm_, data, "third");
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  ASSERT_NE(c, 0u);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  // The two highest addresses are released. A counter that went by the highest living record would
  // now hand out b again.
  ASSERT_EQ(dm_.ReleaseRecordSpace(data, c), kDmOk);
  ASSERT_EQ(dm_.ReleaseRecordSpace(data, b), kDmOk);
  const uint32_t d = StoreRecord(dm_, data, "fourth");
  EXPECT_NE(d, b);
  EXPECT_NE(d, c);
  EXPECT_EQ(ReadWhole(dm_, data, a), "first") << "a living record keeps its address";

  // The counter lives in the file, not in this connection.
  ASSERT_EQ(dm_.CloseFile(data, 0), kDmOk);
  // Opened anew on the same number, so whatever the manager remembered about the file is gone and
  // the next address must come from what is stored.
  ASSERT_EQ(dm_.OpenFile(data, Name("addresses.dat"), kDmOpenShared), kDmOk);
  const uint32_t e = StoreRecord(dm_, data, "fifth");
  // Compared with the released addresses as well, since an old reference to b or c must not come
  // to mean the fifth record.
  for (const uint32_t earlier : {a, b, c, d}) EXPECT_NE(e, earlier);
  EXPECT_EQ(ReadWhole(dm_, data, d), "fourth");
}

TEST_F(DataManagerTest, AGoneAddressAnswersItsNumbersAndNeverStaleBytes) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "gone", data, index));
  const uint32_t address = StoreRecord(dm_, data, "stale bytes");
  ASSERT_NE(address, 0u);
  ASSERT_EQ(dm_.ReleaseRecordSpace(data, address), kDmOk);

  EXPECT_EQ(dm_.RecordLength(data, address), 0u);
  // The length 0 alone could be that of an empty record; the error says that the record is gone.
  EXPECT_EQ(dm_.LastError(), kDmRecordGone);
  char buffer[32];
  // The marks show whether a refused read wrote to the buffer.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(dm_.ReadRecord(data, address, buffer, sizeof buffer), kDmRecordGone);
  EXPECT_EQ(std::string(buffer, 4), "####") << "nothing may be copied from a gone record";
  // A second release has a number of its own, while reading or writing the same address answers
  // kDmRecordGone.
  EXPECT_EQ(dm_.ReleaseRecordSpace(data, address), kDmRecordAlreadyReleased);
  EXPECT_EQ(dm_.WriteRecord(data, address, "x", 1), kDmRecordGone);
  // An address from the future is treated like a released one; both mean that no record lives
  // there.
  EXPECT_EQ(dm_.RecordLength(data, address + 1000), 0u) << "never handed out";
  EXPECT_EQ(dm_.LastError(), kDmRecordGone);

  EXPECT_EQ(dm_.RecordLength(data, 0), 0u);
  EXPECT_EQ(dm_.LastError(), kDmZeroAddress);
  // Address 0 is told apart by the kind of call: reading answers kDmZeroAddress, writing and
  // releasing answer kDmBadWriteAddress.
  EXPECT_EQ(dm_.ReadRecord(data, 0, buffer, sizeof buffer), kDmZeroAddress);
  EXPECT_EQ(dm_.WriteRecord(data, 0, "x", 1), kDmBadWriteAddress);
  EXPECT_EQ(dm_.ReleaseRecordSpace(data, 0), kDmBadWriteAddress);
}

TEST_F(DataManagerTest, RecordsKeepTheirBytesAndReadsRefuseSmallBuffers) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "bytes", data, index));
  const uint32_t address = dm_.NewRecordSpace(data, 4);
  ASSERT_NE(address, 0u);
  EXPECT_EQ(ReadWhole(dm_, data, address), std::string(4, '\0')) << "new space reads as zeros";

  // The length is given because a NUL lies inside: 4 bytes, the NUL, 3 more and two high bytes
  // make 10.
  const std::string bytes("with\0nul\xFF\x80", 10);
  // Ten bytes go into a space asked for with four: a write sets the record's length and may go
  // beyond the size first reserved.
  ASSERT_EQ(dm_.WriteRecord(data, address, bytes.data(), 10), kDmOk);
  EXPECT_EQ(dm_.RecordLength(data, address), 10u);
  char buffer[16];
  // One byte short is refused outright; the record is not cut to fit the buffer.
  EXPECT_EQ(dm_.ReadRecord(data, address, buffer, 9), kDmBufferTooSmall);
  ASSERT_EQ(dm_.ReadRecord(data, address, buffer, 10), kDmOk);
  EXPECT_EQ(std::string(buffer, 10), bytes);

  // With length 0 no bytes are needed, so a null pointer is accepted and empties the record. With
  // length 3 the same pointer is refused.
  ASSERT_EQ(dm_.WriteRecord(data, address, nullptr, 0), kDmOk);
  EXPECT_EQ(dm_.RecordLength(data, address), 0u);
  EXPECT_EQ(dm_.LastError(), kDmOk) << "an empty record lives";
  EXPECT_EQ(dm_.WriteRecord(data, address, nullptr, 3), kDmBadWriteAddress);
}

TEST_F(DataManagerTest, CallsOnTheWrongNumberOrKindAreRefused) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "kinds", data, index));
  char buffer[kKeyLength];
  // Number 1 is open here, but as an index; the kind of file is checked as well as the number.
  EXPECT_EQ(dm_.NewRecordSpace(index, 3), 0u);
  EXPECT_EQ(dm_.LastError(), kDmBadMode);
  EXPECT_EQ(AddKey(dm_, data, "A", 1), kDmBadMode);
  EXPECT_EQ(dm_.LockFile(0, index), kDmBadMode);
  EXPECT_EQ(dm_.FindFirstKey(data, buffer, kKeyLength), 0u);
  EXPECT_EQ(dm_.LastError(), kDmBadMode);
  // 999 is the highest number of the pool and merely not open, while 1000 and -1 lie outside it
  // and answer kDmBadFileNumber.
  EXPECT_EQ(dm_.RecordLength(999, 1), 0u);
  EXPECT_EQ(dm_.LastError(), kDmFileNotOpen);
  EXPECT_EQ(dm_.ReadRecord(1000, 1, buffer, 1), kDmBadFileNumber);
  // A count fails with -1 because 0 is the true count of an empty index.
  EXPECT_EQ(dm_.KeyCount(-1), -1);
  EXPECT_EQ(dm_.LastError(), kDmBadFileNumber);
}

// ---------------------------------------------------------------------------
// File numbers and start-up.

TEST_F(DataManagerTest, EveryCallAnswers47BeforeInitialisation) {
  CDataManager fresh;
  EXPECT_EQ(fresh.FreeFileNumber(1), -1);
  EXPECT_EQ(fresh.LastError(), kDmNotInitialised);
  EXPECT_EQ(fresh.OpenFile(0, Name("x.dat"), kDmOpenShared), kDmNotInitialised);
  EXPECT_EQ(fresh.CreateDataFile(0, Name("x.dat"), 0, 0, kDmCreateDataMode), kDmNotInitialised);
  EXPECT_EQ(fresh.LockFile(0, 0), kDmNotInitialised);
  // The refused creation above must not have left a file behind.
  EXPECT_FALSE(scratch_.Exists("x.dat"));
  // A failed Initialise leaves the manager as it was, so the next call is refused in the same way.
  EXPECT_EQ(fresh.Initialise(30, 0, 4), kDmNotInitialised) << "an empty pool is refused";
  EXPECT_EQ(fresh.FreeFileNumber(1), -1);
}

TEST_F(DataManagerTest, FileNumbersComeFromAPoolOfTheInitialisedSize) {
  // Three numbers, 0 to 2, are few enough to use up the whole pool.
  CDataManager small;
  ASSERT_EQ(small.Initialise(30, 3, 4), kDmOk);
  EXPECT_EQ(small.Initialise(30, 3, 4), kDmAlreadyInitialised);
  ASSERT_EQ(small.FreeFileNumber(1), 0);
  // Takes the middle number on purpose: 0 and 2 stay free, but no two free numbers lie side by
  // side.
  ASSERT_EQ(small.CreateDataFile(1, Name("one.dat"), 0, 0, kDmCreateDataMode), kDmOk);
  EXPECT_EQ(small.FreeFileNumber(1), 0);
  EXPECT_EQ(small.FreeFileNumber(2), -1) << "no two free numbers in a row";
  EXPECT_EQ(small.LastError(), kDmNoFreeFileNumber);
  EXPECT_EQ(small.OpenFile(1, Name("one.dat"), kDmOpenShared), kDmFileNumberInUse);
  // With a pool of three, 3 is the first number past the end.
  EXPECT_EQ(small.OpenFile(3, Name("one.dat"), kDmOpenShared), kDmBadFileNumber);
  // One file may be open on several numbers at once, here on all three and in different modes,
  // which also empties the pool.
  ASSERT_EQ(small.OpenFile(0, Name("one.dat"), kDmOpenShared), kDmOk);
  ASSERT_EQ(small.OpenFile(2, Name("one.dat"), kDmOpenReadOnly), kDmOk);
  EXPECT_EQ(small.FreeFileNumber(1), -1);
  EXPECT_EQ(small.LastError(), kDmNoFreeFileNumber);
  ASSERT_EQ(small.CloseFile(1, 0), kDmOk);
  // The only number given back is 1, so it must be the one found.
  EXPECT_EQ(small.FreeFileNumber(1), 1);
}

// ---------------------------------------------------------------------------
// Superfiles and members.

TEST_F(DataManagerTest, MemberNamesAreSplitAtTheLastBang) {
  // The directory has a '!' in its name, so a split at the first one would look for a superfile
  // called "odd".
  ASSERT_TRUE(scratch_.MakeDirectory("odd!dir"));
  const CRefString super = Name("odd!dir/set.sup");
  ASSERT_EQ(dm_.CreateDataFile(0, super, 0, 0, kDmCreateSuperfileMode), kDmOk);
  ASSERT_EQ(dm_.CreateDataFile(1, CRefString::ConcatText(super, "!set.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmOk);
  ASSERT_EQ(dm_.CreateIndexFile(2, CRefString::ConcatText(super, "!set.idx"), kKeyLength, 0, 0,
                                0, 0, kDmCreateIndexMode),
            kDmOk);
  ASSERT_NE(StoreRecord(dm_, 1, "in the superfile"), 0u);
  // A '!' in a directory name does not make a plain file a member.
  ASSERT_EQ(dm_.CreateDataFile(3, Name("odd!dir/plain.dat"), 0, 0, kDmCreateDataMode), kDmOk);
  const std::filesystem::path dir = scratch_.FilePath("odd!dir");
  EXPECT_TRUE(std::filesystem::exists(dir / "set.sup"));
  EXPECT_TRUE(std::filesystem::exists(dir / "plain.dat"));
  // The members live inside set.sup, so neither the joined name nor the member's own name may turn
  // up in the directory.
  EXPECT_FALSE(std::filesystem::exists(dir / "set.sup!set.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir / "set.dat"));
}

TEST_F(DataManagerTest, CreatingAMemberNeedsItsSuperfileOpen) {
  // Takes the superfile through three states: absent, present but closed, and open. Only in the
  // last can a member be made.
  const CRefString super = Name("host.sup");
  EXPECT_EQ(dm_.CreateDataFile(0, CRefString::ConcatText(super, "!m.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmSuperfileNotOpen);
  ASSERT_EQ(dm_.CreateDataFile(0, super, 0, 0, kDmCreateSuperfileMode), kDmOk);
  ASSERT_EQ(dm_.CloseFile(0, 0), kDmOk);
  EXPECT_EQ(dm_.CreateDataFile(1, CRefString::ConcatText(super, "!m.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmSuperfileNotOpen) << "the superfile exists but is not open";
  EXPECT_EQ(dm_.OpenFile(1, CRefString::ConcatText(super, "!m.dat"), kDmOpenShared),
            kDmSuperfileNotOpen);
  // The superfile mode is needed here; a superfile opened with kDmOpenShared is refused.
  ASSERT_EQ(dm_.OpenFile(0, super, kDmOpenSuperfile), kDmOk);
  EXPECT_EQ(dm_.CreateDataFile(1, CRefString::ConcatText(super, "!m.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmOk);

  // A plain file is no host.
  ASSERT_EQ(dm_.CreateDataFile(2, Name("plain.dat"), 0, 0, kDmCreateDataMode), kDmOk);
  // plain.dat is open, on number 2, so the refusal is about its kind and not about being closed.
  EXPECT_EQ(dm_.CreateDataFile(3, Name("plain.dat!m.dat"), 0, 0, kDmCreateDataMode),
            kDmNotASuperfile);
}

TEST_F(DataManagerTest, CreatingOverAnExistingFileOrMemberAnswers18) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "exists", data, index));
  EXPECT_EQ(dm_.CreateDataFile(dm_.FreeFileNumber(1), Name("exists.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmAlreadyExists);
  // A file that is no store at all is protected in the same way: creation refuses any existing
  // name and leaves the contents alone.
  ASSERT_TRUE(scratch_.WriteFile("foreign.txt", "not to be touched"));
  EXPECT_EQ(dm_.CreateIndexFile(dm_.FreeFileNumber(1), Name("foreign.txt"), kKeyLength, 0, 0, 0,
                                0, kDmCreateIndexMode),
            kDmAlreadyExists);
  EXPECT_EQ(scratch_.ReadFile("foreign.txt"), "not to be touched");

  // Numbers from 10 up leave 2 as the lowest free number, which the last check relies on.
  const CRefString super = Name("exists.sup");
  ASSERT_EQ(dm_.CreateDataFile(10, super, 0, 0, kDmCreateSuperfileMode), kDmOk);
  ASSERT_EQ(dm_.CreateDataFile(11, CRefString::ConcatText(super, "!Member.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmOk);
  // The name belongs to a data member and an index is asked for: members of both kinds share one
  // set of names.
  EXPECT_EQ(dm_.CreateIndexFile(12, CRefString::ConcatText(super, "!MEMBER.DAT"), kKeyLength, 0,
                                0, 0, 0, kDmCreateIndexMode),
            kDmAlreadyExists) << "member names match whatever their case";
  EXPECT_EQ(dm_.CreateDataFile(13, super, 0, 0, kDmCreateSuperfileMode), kDmAlreadyExists);
  // The refused creations took no number.
  EXPECT_EQ(dm_.FreeFileNumber(1), 2);
}

TEST_F(DataManagerTest, MembersOpenWhateverTheirCase) {
  const CRefString super = Name("case.sup");
  ASSERT_EQ(dm_.CreateDataFile(0, super, 0, 0, kDmCreateSuperfileMode), kDmOk);
  ASSERT_EQ(dm_.CreateDataFile(1, CRefString::ConcatText(super, "!Words.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmOk);
  const uint32_t address = StoreRecord(dm_, 1, "Haus");
  ASSERT_NE(address, 0u);
  // Number 1 still has the member open under its first spelling; number 2 must reach the same
  // records.
  ASSERT_EQ(dm_.OpenFile(2, CRefString::ConcatText(super, "!WORDS.DAT"), kDmOpenShared), kDmOk);
  EXPECT_EQ(ReadWhole(dm_, 2, address), "Haus");
  // With its superfile open, a missing member answers kDmCannotOpen, as a missing file does.
  EXPECT_EQ(dm_.OpenFile(3, CRefString::ConcatText(super, "!other.dat"), kDmOpenShared),
            kDmCannotOpen);
}

TEST_F(DataManagerTest, AReadOnlySuperfileOpensItsMembersForReadingOnly) {
  const CRefString super = Name("ro.sup");
  const CRefString member = CRefString::ConcatText(super, "!m.dat");
  ASSERT_EQ(dm_.CreateDataFile(0, super, 0, 0, kDmCreateSuperfileMode), kDmOk);
  ASSERT_EQ(dm_.CreateDataFile(1, member, 0, 0, kDmCreateDataMode), kDmOk);
  const uint32_t address = StoreRecord(dm_, 1, "kept");
  // This also closes the member on number 1, which is why that number can be opened again below.
  ASSERT_EQ(dm_.CloseFile(0, 0), kDmOk);

  ASSERT_EQ(dm_.OpenFile(0, super, kDmOpenSuperfileReadOnly), kDmOk);
  // The superfile's mode limits its members: a read-write open is refused and not quietly turned
  // into a read-only one.
  EXPECT_EQ(dm_.OpenFile(1, member, kDmOpenShared), kDmCannotOpen);
  ASSERT_EQ(dm_.OpenFile(1, member, kDmOpenReadOnly), kDmOk);
  EXPECT_EQ(ReadWhole(dm_, 1, address), "kept");
  // The refusal is for the mode; the record exists, as the read just before shows.
  EXPECT_EQ(dm_.WriteRecord(1, address, "gone", 4), kDmBadMode);
  EXPECT_EQ(dm_.CreateDataFile(2, CRefString::ConcatText(super, "!n.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmDataNotCreated);
}

TEST_F(DataManagerTest, ClosingASuperfileClosesItsMembersAndASecondCloseIsHarmless) {
  int data = -1;
  int index = -1;
  // A pair outside the superfile, there to show that closing the superfile reaches no further than
  // its members.
  ASSERT_TRUE(CreatePair(dm_, "bystander", data, index));
  const CRefString super = Name("close.sup");
  const int host = dm_.FreeFileNumber(1);
  ASSERT_EQ(dm_.CreateDataFile(host, super, 0, 0, kDmCreateSuperfileMode), kDmOk);
  const int member = dm_.FreeFileNumber(1);
  ASSERT_EQ(dm_.CreateDataFile(member, CRefString::ConcatText(super, "!m.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmOk);
  const int memberIndex = dm_.FreeFileNumber(1);
  ASSERT_EQ(dm_.CreateIndexFile(memberIndex, CRefString::ConcatText(super, "!m.idx"), kKeyLength,
                                0, 0, 0, 0, kDmCreateIndexMode),
            kDmOk);
  // Committed before the superfile closes, so that the count after reopening can show that closing
  // loses nothing.
  ASSERT_EQ(AddKey(dm_, memberIndex, "KEPT", 1), kDmOk);

  ASSERT_EQ(dm_.CloseFile(host, 0), kDmOk);
  EXPECT_EQ(dm_.KeyCount(memberIndex), -1);
  EXPECT_EQ(dm_.LastError(), kDmFileNotOpen);
  EXPECT_EQ(dm_.NewRecordSpace(member, 1), 0u);
  EXPECT_EQ(dm_.LastError(), kDmFileNotOpen);
  // The member's number was freed along with the superfile, so closing it again only reports that
  // nothing is open there.
  EXPECT_EQ(dm_.CloseFile(member, 0), kDmFileNotOpen);
  EXPECT_EQ(dm_.CloseFile(host, 0), kDmFileNotOpen);
  // The pair has 0 and 1, so host was 2 and is the lowest free number again.
  EXPECT_EQ(dm_.FreeFileNumber(1), host);
  EXPECT_NE(StoreRecord(dm_, data, "still open"), 0u) << "other files are untouched";

  ASSERT_EQ(dm_.OpenFile(host, super, kDmOpenSuperfile), kDmOk);
  ASSERT_EQ(dm_.OpenFile(memberIndex, CRefString::ConcatText(super, "!m.idx"), kDmOpenShared),
            kDmOk);
  EXPECT_EQ(dm_.KeyCount(memberIndex), 1) << "the member kept its keys";
}

TEST_F(DataManagerTest, SuperfileModeMustMatchTheFile) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "plain", data, index));
  // The pair took numbers 0 and 1, so the superfile gets 2 and 3 is left for the opens below.
  ASSERT_EQ(dm_.CreateDataFile(2, Name("modes.sup"), 0, 0, kDmCreateSuperfileMode), kDmOk);
  EXPECT_EQ(dm_.OpenFile(3, Name("modes.sup"), kDmOpenShared), kDmNotASuperfile);
  // The check works both ways: a plain file is refused in superfile mode just as a superfile is in
  // plain mode.
  EXPECT_EQ(dm_.OpenFile(3, Name("plain.dat"), kDmOpenSuperfile), kDmNotASuperfile);
  EXPECT_EQ(dm_.OpenFile(3, Name("modes.sup"), kDmOpenSuperfileReadOnly), kDmOk);
  // A well-formed record of 13 bytes: eight in front, "n", NUL, "v", NUL and the literal's own NUL
  // as the pad byte. The refusal is therefore due to the superfile and not to the record.
  EXPECT_EQ(dm_.AddResource(3, "12345678n\0v\0", 13), kDmResourcesNotKept);
}

// ---------------------------------------------------------------------------
// Opening.

TEST_F(DataManagerTest, AFileIsOneFileBesideTwoLockFilesOfDifferentNames) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "alone", data, index));
  EXPECT_TRUE(std::filesystem::is_regular_file(scratch_.FilePath("alone.dat")));
  // The store's lock file keeps its readers; ours keeps the record and
  // file locks. One name for both would mix the two.
  EXPECT_TRUE(std::filesystem::is_regular_file(scratch_.FilePath("alone.dat-lock")));
  EXPECT_TRUE(std::filesystem::is_regular_file(scratch_.FilePath("alone.dat-dmlock")));
  // Holding the file lock and a record lock must not keep their holder from writing, as it could
  // if the store and the locks used one lock file.
  ASSERT_EQ(dm_.LockFile(0, data), kDmOk);
  ASSERT_EQ(dm_.LockRecord(data, kDmLockRecordExclusive, 7), kDmOk);
  EXPECT_NE(StoreRecord(dm_, data, "under both locks"), 0u);
  EXPECT_EQ(dm_.UnlockFile(0, data), kDmOk);
}

TEST_F(DataManagerTest, OpeningTellsMissingForeignAndDamagedFilesApart) {
  ASSERT_TRUE(scratch_.WriteFile("text.dat", "This is a text file, not a keyed file at all.\n"));
  ASSERT_TRUE(scratch_.WriteFile("empty.dat", ""));
  {
    // Lives in a block of its own, so that its files are closed before they are cut and
    // overwritten.
    CDataManager maker;
    ASSERT_EQ(maker.Initialise(30, 10, 4), kDmOk);
    ASSERT_EQ(maker.CreateDataFile(0, Name("damaged.dat"), 0, 0, kDmCreateDataMode), kDmOk);
    ASSERT_NE(StoreRecord(maker, 0, std::string(3000, 'r')), 0u);
    ASSERT_EQ(maker.CreateDataFile(1, Name("short.dat"), 0, 0, kDmCreateDataMode), kDmOk);
    // Sixteen records of 3000 bytes make 48,000 bytes. With pages of 4096 bytes that is more than
    // 11 pages, enough for the size check below.
    for (int i = 0; i < 16; ++i) ASSERT_NE(StoreRecord(maker, 1, std::string(3000, 'r')), 0u);
  }
  // A store cut short, its header pages whole: the pages of its last
  // commit lie past its end, where a read would kill the process.
  {
    const auto pageSize = static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE));
    const std::filesystem::path path = scratch_.FilePath("short.dat");
    const std::uintmax_t size = std::filesystem::file_size(path);
    // More than eight pages means that half the file still has more than four, so the two header
    // pages survive the cut.
    ASSERT_GT(size, 8 * pageSize);
    std::filesystem::resize_file(path, size / 2);
  }
  // Something of the name that is no file at all.
  ASSERT_TRUE(scratch_.MakeDirectory("folder.dat"));
  {
    // The two header pages stay; every page of the file's trees becomes
    // zeros. The store's pages are the system's.
    const auto pageSize = static_cast<std::streamoff>(sysconf(_SC_PAGESIZE));
    const auto size = static_cast<std::streamoff>(
        std::filesystem::file_size(scratch_.FilePath("damaged.dat")));
    // There must be something after the header pages, or nothing would be damaged.
    ASSERT_GT(size, 2 * pageSize);
    std::fstream file(scratch_.FilePath("damaged.dat"),
                      std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file.good());
    // Skips the header pages, which is 8192 bytes with pages of 4096.
    file.seekp(2 * pageSize);
    const std::string zeros(static_cast<size_t>(size - 2 * pageSize), '\0');
    file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    // Checked after the write, since a write that failed would leave a sound file and the wrong
    // expectation.
    ASSERT_TRUE(file.good());
  }
  struct Case {
    const char* leaf;
    int expected;
  };
  // A file without the store's header is not ours; one whose header is whole but whose contents
  // are lost is damaged. Only a name with nothing behind it answers kDmCannotOpen.
  const Case cases[] = {
      {"missing.dat", kDmCannotOpen},
      {"text.dat", kDmNotOurs},
      {"empty.dat", kDmNotOurs},
      {"damaged.dat", kDmDamaged},
      {"short.dat", kDmDamaged},
      {"folder.dat", kDmNotOurs},
  };
  for (const Case& c : cases) {
    // All the opens use number 0. If a failed one kept the number, the next would answer
    // kDmFileNumberInUse.
    EXPECT_EQ(dm_.OpenFile(0, Name(c.leaf), kDmOpenShared), c.expected) << c.leaf;
    EXPECT_EQ(dm_.OpenFile(0, Name(c.leaf), kDmOpenReadOnly), c.expected) << c.leaf;
  }
  EXPECT_EQ(dm_.FreeFileNumber(1), 0) << "a failed open leaves the number free";
  EXPECT_EQ(scratch_.ReadFile("empty.dat"), "") << "opening must not write a foreign file";
}

TEST_F(DataManagerTest, UnknownOpenModesAreRefused) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "modes", data, index));
  EXPECT_EQ(dm_.OpenFile(5, Name("modes.dat"), 130), kDmBadMode) << "exclusive read-write";
  // Adding a bit to a mode is no way round the check; the value must match a known mode as a
  // whole.
  EXPECT_EQ(dm_.OpenFile(5, Name("modes.dat"), 131 | 4096), kDmBadMode);
  EXPECT_EQ(dm_.CreateDataFile(5, Name("fixed.dat"), 0, 0, 131), kDmBadCreateParameters)
      << "records are of variable length only";
  // The mode is right here and only the 128 is refused: a data file takes no fixed record length.
  EXPECT_EQ(dm_.CreateDataFile(5, Name("fixed.dat"), 128, 0, kDmCreateDataMode),
            kDmBadCreateParameters);
  EXPECT_EQ(dm_.CreateIndexFile(5, Name("bad.idx"), 0, 0, 0, 0, 0, kDmCreateIndexMode),
            kDmBadKeyLength);
  // Each refused index differs from a valid call in one argument, here a 7 where 0 is required.
  EXPECT_EQ(dm_.CreateIndexFile(5, Name("bad.idx"), kKeyLength, 7, 0, 0, 0, kDmCreateIndexMode),
            kDmBadCreateParameters);
  EXPECT_EQ(dm_.CreateIndexFile(5, Name("bad.idx"), kKeyLength, 0, 1, 0, 0, kDmCreateIndexMode),
            kDmBadCreateParameters) << "duplicate keys are not offered";
  // The arguments are checked before anything is made, so the refused creations leave no file.
  EXPECT_FALSE(scratch_.Exists("fixed.dat"));
  EXPECT_FALSE(scratch_.Exists("bad.idx"));
}

TEST_F(DataManagerTest, AReadOnlyOpenReadsButRefusesChanges) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "reader", data, index));
  const uint32_t address = StoreRecord(dm_, data, "Haus");
  ASSERT_EQ(AddKey(dm_, index, "HAUS", address), kDmOk);
  int readData = -1;
  int readIndex = -1;
  // The pair is now open twice in one manager, for writing and for reading. The right to write
  // goes with the number and not with the file.
  ASSERT_TRUE(OpenPair(dm_, "reader", kDmOpenReadOnly, readData, readIndex));
  EXPECT_EQ(Find(dm_, &CDataManager::FindEqualKey, readIndex, "HAUS").address, address);
  EXPECT_EQ(ReadWhole(dm_, readData, address), "Haus");
  EXPECT_EQ(dm_.NewRecordSpace(readData, 1), 0u);
  EXPECT_EQ(dm_.LastError(), kDmBadMode);
  // Record and key exist, so these refusals come from the number's mode alone.
  EXPECT_EQ(dm_.WriteRecord(readData, address, "Maus", 4), kDmBadMode);
  EXPECT_EQ(dm_.ReleaseRecordSpace(readData, address), kDmBadMode);
  EXPECT_EQ(AddKey(dm_, readIndex, "MAUS", 9), kDmBadMode);
  EXPECT_EQ(dm_.DeleteKey(readIndex, "HAUS", 4, address), kDmBadMode);
  // Read through the writable number, to show that none of the refused changes reached the file.
  EXPECT_EQ(ReadWhole(dm_, data, address), "Haus");
}

// ---------------------------------------------------------------------------
// Resources.

TEST_F(DataManagerTest, ResourcesAreKeptByteForByteAndFoundByName) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "res", data, index));
  // 33 bytes long: the fixed 11, seven for the name and 15 for the value.
  const std::string version = ResourceRecord(66000, "version", "7.00 Dictionary");
  const std::string desc = ResourceRecord(66003, "desc", "German \xC4pfel");
  ASSERT_EQ(dm_.AddResource(data, version.data(), static_cast<uint32_t>(version.size())), kDmOk);
  ASSERT_EQ(dm_.AddResource(data, desc.data(), static_cast<uint32_t>(desc.size())), kDmOk);

  // The request carries another type: resources are found by name.
  std::string request = ResourceRequest("version");
  // Overwrites the lowest byte of the type, so a search that went by type as well would miss the
  // resource.
  request[0] = 1;
  // Large enough for any resource, since longer ones are refused when they are added.
  char buffer[kDmMaxResourceLength];
  const uint32_t length =
      dm_.ReadResource(data, request.data(), static_cast<uint32_t>(request.size()), buffer,
                       sizeof buffer, kDmReadResourceByName);
  ASSERT_EQ(length, version.size());
  EXPECT_EQ(std::string(buffer, length), version);

  // Longer than the value it replaces, so the update has to change the length along with the
  // bytes.
  const std::string newer = ResourceRecord(66003, "desc", "a longer description than before");
  ASSERT_EQ(dm_.UpdateResource(data, newer.data(), static_cast<uint32_t>(newer.size())), kDmOk);
  request = ResourceRequest("desc");
  const uint32_t updated =
      dm_.ReadResource(data, request.data(), static_cast<uint32_t>(request.size()), buffer,
                       sizeof buffer, kDmReadResourceByName);
  EXPECT_EQ(std::string(buffer, updated), newer);

  // The shortest possible resource: no name and no value leave only the 11 fixed bytes.
  const std::string empty = ResourceRecord(0, "", "");
  ASSERT_EQ(empty.size(), 11u);
  ASSERT_EQ(dm_.AddResource(data, empty.data(), 11), kDmOk) << "the empty name is a name";
  request = ResourceRequest("");
  EXPECT_EQ(dm_.ReadResource(data, request.data(), static_cast<uint32_t>(request.size()), buffer,
                             sizeof buffer, kDmReadResourceByName),
            11u);
}

TEST_F(DataManagerTest, ResourceFailuresAnswerTheirNumbers) {
  int data = -1;
  int index = -1;
  ASSERT_TRUE(CreatePair(dm_, "resfail", data, index));
  const std::string journal = ResourceRecord(66001, "journal", "yes");
  ASSERT_EQ(dm_.AddResource(data, journal.data(), static_cast<uint32_t>(journal.size())), kDmOk);
  // Same name but another type and value: the name alone decides that it exists already.
  const std::string again = ResourceRecord(66002, "journal", "no");
  const std::string missing = ResourceRecord(66002, "abbr", "DE");
  // Ends right after the name, with no NUL, so there is no telling where name and value part.
  const std::string unterminated = std::string(8, '\0') + "name";
  // The value alone already fills the limit; with the fixed bytes and the name, the record is 15
  // bytes over it.
  const std::string huge = ResourceRecord(66003, "desc", std::string(kDmMaxResourceLength, 'x'));
  struct Case {
    const char* what;
    int answer;
    int expected;
  };
  // The calls run while the table is built, in the order written; the loop below only compares
  // their answers.
  const Case cases[] = {
      {"add existing", dm_.AddResource(data, again.data(), static_cast<uint32_t>(again.size())),
       kDmResourceExists},
      {"update missing",
       dm_.UpdateResource(data, missing.data(), static_cast<uint32_t>(missing.size())),
       kDmResourceNotFound},
      {"unterminated name",
       dm_.AddResource(data, unterminated.data(), static_cast<uint32_t>(unterminated.size())),
       kDmBadResourceRecord},
      {"longer than a read can take",
       dm_.AddResource(data, huge.data(), static_cast<uint32_t>(huge.size())),
       kDmBadResourceRecord},
      {"on an index", dm_.AddResource(index, journal.data(), static_cast<uint32_t>(journal.size())),
       kDmResourcesNotKept},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;

  char buffer[64];
  std::memset(buffer, '#', sizeof buffer);
  std::string request = ResourceRequest("abbr");
  EXPECT_EQ(dm_.ReadResource(data, request.data(), static_cast<uint32_t>(request.size()), buffer,
                             sizeof buffer, kDmReadResourceByName),
            0u);
  EXPECT_EQ(dm_.LastError(), kDmResourceNotFound);
  request = ResourceRequest("journal");
  // One byte less than the record needs: the read must refuse and not copy a part.
  EXPECT_EQ(dm_.ReadResource(data, request.data(), static_cast<uint32_t>(request.size()), buffer,
                             static_cast<uint32_t>(journal.size()) - 1, kDmReadResourceByName),
            0u);
  EXPECT_EQ(dm_.LastError(), kDmResourceBufferTooSmall);
  EXPECT_EQ(buffer[0], '#') << "nothing is copied unless all of it fits";
  // Request and buffer are good here, so only the mode 3 can be at fault.
  EXPECT_EQ(dm_.ReadResource(data, request.data(), static_cast<uint32_t>(request.size()), buffer,
                             sizeof buffer, 3),
            0u);
  EXPECT_EQ(dm_.LastError(), kDmBadResourceMode);
  // The stored one is unchanged by the refused add.
  ASSERT_EQ(dm_.ReadResource(data, request.data(), static_cast<uint32_t>(request.size()), buffer,
                             sizeof buffer, kDmReadResourceByName),
            journal.size());
  EXPECT_EQ(std::string(buffer, journal.size()), journal);
}

// ---------------------------------------------------------------------------
// Locks. A second data manager stands for another process here; the
// two-process tests are in DataManagerProcessTest.cpp.

class DataManagerLockTest : public DataManagerTest {
 protected:
  // Runs the base first because CreatePair needs the directory and an initialised dm_. The second
  // manager can open the pair only once the first has created it.
  void SetUp() override {
    DataManagerTest::SetUp();
    ASSERT_EQ(other_.Initialise(30, 1000, 4), kDmOk);
    ASSERT_TRUE(CreatePair(dm_, "locks", data_, index_));
    ASSERT_TRUE(OpenPair(other_, "locks", kDmOpenShared, otherData_, otherIndex_));
  }

  // Belongs to the derived class and so is destroyed before dm_ and the directory.
  CDataManager other_;
  // Each manager numbers its files for itself, so the numbers are kept apart even though both
  // pairs name the same files.
  int data_ = -1;
  int index_ = -1;
  int otherData_ = -1;
  int otherIndex_ = -1;
};

TEST_F(DataManagerLockTest, AnotherHoldersRecordLockAnswers42UntilFreed) {
  ASSERT_EQ(other_.LockRecord(otherData_, kDmLockRecordExclusive, 77), kDmOk);
  EXPECT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 77), kDmLockHeldElsewhere);
  // The neighbouring address stays free, so the refusal is for address 77 alone.
  EXPECT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 78), kDmOk);
  ASSERT_EQ(other_.LockRecord(otherData_, kDmFreeRecordLock, 77), kDmOk);
  EXPECT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 77), kDmOk);
}

TEST_F(DataManagerLockTest, OwnRecordLocksMayBeTakenAgainAndFreeingAnUnheldOneAnswers0) {
  ASSERT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 5), kDmOk);
  EXPECT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 5), kDmOk);
  // Through a second number on the same file, too.
  const int second = dm_.FreeFileNumber(1);
  // The holder of a record lock is the data manager, not the file number: a second number on the
  // same file may take the lock again.
  ASSERT_EQ(dm_.OpenFile(second, Name("locks.dat"), kDmOpenShared), kDmOk);
  EXPECT_EQ(dm_.LockRecord(second, kDmLockRecordExclusive, 5), kDmOk);
  EXPECT_EQ(dm_.LockRecord(data_, kDmFreeRecordLock, 6), kDmOk) << "not held";
  EXPECT_EQ(other_.LockRecord(otherData_, kDmFreeRecordLock, 5), kDmOk) << "held by another";
  EXPECT_EQ(other_.LockRecord(otherData_, kDmLockRecordExclusive, 5), kDmLockHeldElsewhere)
      << "freeing someone else's lock must not free it";
  // One call frees the lock although it was taken three times, so record locks are not counted.
  // The file lock differs, as it waits for every number that took it.
  ASSERT_EQ(dm_.LockRecord(data_, kDmFreeRecordLock, 5), kDmOk);
  EXPECT_EQ(other_.LockRecord(otherData_, kDmLockRecordExclusive, 5), kDmOk);
}

TEST_F(DataManagerLockTest, FreeingAllRecordLocksKeepsTheFileLock) {
  ASSERT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 1), kDmOk);
  // The highest address a lock can name, to make sure that freeing all of them reaches the end of
  // the range.
  ASSERT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 0xFFFFFFFFu), kDmOk);
  ASSERT_EQ(dm_.LockFile(0, data_), kDmOk);
  // The address means nothing in this mode, so the 0 that is refused when taking a lock is
  // accepted.
  ASSERT_EQ(dm_.LockRecord(data_, kDmFreeAllRecordLocks, 0), kDmOk);
  EXPECT_EQ(other_.LockRecord(otherData_, kDmLockRecordExclusive, 1), kDmOk);
  EXPECT_EQ(other_.LockRecord(otherData_, kDmLockRecordExclusive, 0xFFFFFFFFu), kDmOk);
  // Only the record locks went; the file lock still has to be given back by its own call.
  EXPECT_EQ(other_.LockFile(0, otherData_), kDmLockHeldElsewhere);
  ASSERT_EQ(dm_.UnlockFile(0, data_), kDmOk);
}

TEST_F(DataManagerLockTest, TheFileLockIsIndependentOfRecordLocks) {
  ASSERT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 3), kDmOk);
  ASSERT_EQ(other_.LockFile(0, otherData_), kDmOk) << "an edited entry must not block lookups";
  // The file lock is now with the other manager, and the record lock dm_ holds gives it no claim
  // on it.
  EXPECT_EQ(dm_.LockFile(0, data_), kDmLockHeldElsewhere);
  // Record locks can still be taken while another manager holds the file lock.
  EXPECT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 4), kDmOk);
  EXPECT_EQ(other_.LockRecord(otherData_, kDmLockRecordExclusive, 3), kDmLockHeldElsewhere);
  ASSERT_EQ(other_.UnlockFile(0, otherData_), kDmOk);
  EXPECT_EQ(dm_.LockFile(0, data_), kDmOk);
  EXPECT_EQ(dm_.UnlockFile(0, data_), kDmOk);
}

TEST_F(DataManagerLockTest, EachDataMemberHasAFileLockOfItsOwn) {
  const CRefString super = Name("two.sup");
  // Both managers use numbers 10 to 12 for the same files, so equal numbers below mean the same
  // member.
  ASSERT_EQ(dm_.CreateDataFile(10, super, 0, 0, kDmCreateSuperfileMode), kDmOk);
  ASSERT_EQ(dm_.CreateDataFile(11, CRefString::ConcatText(super, "!a.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmOk);
  ASSERT_EQ(dm_.CreateDataFile(12, CRefString::ConcatText(super, "!b.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmOk);
  ASSERT_EQ(other_.OpenFile(10, super, kDmOpenSuperfile), kDmOk);
  ASSERT_EQ(other_.OpenFile(11, CRefString::ConcatText(super, "!a.dat"), kDmOpenShared), kDmOk);
  ASSERT_EQ(other_.OpenFile(12, CRefString::ConcatText(super, "!b.dat"), kDmOpenShared), kDmOk);
  ASSERT_EQ(dm_.LockFile(0, 11), kDmOk);
  EXPECT_EQ(other_.LockFile(0, 11), kDmLockHeldElsewhere);
  // Both members lie in one superfile, so a lock on the file as a whole would have refused this
  // one.
  EXPECT_EQ(other_.LockFile(0, 12), kDmOk);
  // The record at an address of one member is not the other member's.
  ASSERT_EQ(dm_.LockRecord(11, kDmLockRecordExclusive, 1), kDmOk);
  // Address 1 is locked in a.dat; the same address in b.dat is another record with another lock.
  EXPECT_EQ(other_.LockRecord(12, kDmLockRecordExclusive, 1), kDmOk);
  ASSERT_EQ(other_.UnlockFile(0, 12), kDmOk);
  ASSERT_EQ(dm_.UnlockFile(0, 11), kDmOk);
}

TEST_F(DataManagerLockTest, AFileLockTakenThroughTwoNumbersGoesAtTheLastUnlock) {
  const int second = dm_.FreeFileNumber(1);
  ASSERT_EQ(dm_.OpenFile(second, Name("locks.dat"), kDmOpenShared), kDmOk);
  ASSERT_EQ(dm_.LockFile(0, data_), kDmOk);
  EXPECT_EQ(dm_.LockFile(0, data_), kDmOk) << "a number that holds the lock may ask again";
  // The lock is now held through two numbers, and each of them has to let go.
  ASSERT_EQ(dm_.LockFile(0, second), kDmOk);
  // One unlock ends this number's hold although it asked twice: asking again is not counted.
  ASSERT_EQ(dm_.UnlockFile(0, data_), kDmOk);
  EXPECT_EQ(other_.LockFile(0, otherData_), kDmLockHeldElsewhere);
  // data_ has already let go, so it has nothing left to give back, although second still keeps the
  // lock alive.
  EXPECT_EQ(dm_.UnlockFile(0, data_), kDmLockNotHeld);
  ASSERT_EQ(dm_.UnlockFile(0, second), kDmOk);
  EXPECT_EQ(other_.LockFile(0, otherData_), kDmOk);
  ASSERT_EQ(other_.UnlockFile(0, otherData_), kDmOk);
}

TEST_F(DataManagerLockTest, ClosingAndReleasingGiveLocksBack) {
  const uint32_t address = StoreRecord(dm_, data_, "locked");
  ASSERT_NE(address, 0u);
  ASSERT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, address), kDmOk);
  // Released while locked, to see whether the lock goes with the record; nobody can free it by its
  // address with any meaning afterwards.
  ASSERT_EQ(dm_.ReleaseRecordSpace(data_, address), kDmOk);
  EXPECT_EQ(other_.LockRecord(otherData_, kDmLockRecordExclusive, address), kDmOk)
      << "a released record keeps no lock";

  ASSERT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 9), kDmOk);
  ASSERT_EQ(dm_.LockFile(0, data_), kDmOk);
  // Closes the file with both kinds of lock still held. No other number of dm_ has it open, so
  // nothing keeps the locks.
  ASSERT_EQ(dm_.CloseFile(data_, 0), kDmOk);
  EXPECT_EQ(other_.LockRecord(otherData_, kDmLockRecordExclusive, 9), kDmOk);
  EXPECT_EQ(other_.LockFile(0, otherData_), kDmOk);
}

TEST_F(DataManagerLockTest, LockCallsCheckTheirModesAndAddresses) {
  EXPECT_EQ(dm_.LockRecord(data_, 7, 1), kDmBadMode);
  EXPECT_EQ(dm_.LockRecord(data_, kDmLockRecordExclusive, 0), kDmZeroAddress)
      << "address 0 would be the file lock";
  // The other manager holds the file lock from here on, so the next calls show what is checked
  // first.
  EXPECT_EQ(other_.LockFile(0, otherData_), kDmOk);
  // A bad mode is answered as such although the lock is held elsewhere: arguments come before the
  // state of the lock.
  EXPECT_EQ(dm_.LockFile(1, data_), kDmBadMode);
  // That another manager holds the lock does not matter; what counts is that this one does not.
  EXPECT_EQ(dm_.UnlockFile(0, data_), kDmLockNotHeld);
  EXPECT_EQ(dm_.UnlockFile(5, data_), kDmBadMode);
  // Only data files have record locks; an index is refused whatever the address.
  EXPECT_EQ(dm_.LockRecord(index_, kDmLockRecordExclusive, 1), kDmBadMode);
}

// ---------------------------------------------------------------------------
// Transactions.

TEST_F(DataManagerLockTest, ChangesUnderAFileLockAppearToOthersAtTheUnlock) {
  // The lock is asked for on the data file, yet the change to the index falls under it too and
  // stays hidden just as long.
  ASSERT_EQ(dm_.LockFile(0, data_), kDmOk);
  const uint32_t address = StoreRecord(dm_, data_, "Haus");
  ASSERT_NE(address, 0u);
  ASSERT_EQ(AddKey(dm_, index_, "HAUS", address), kDmOk);
  EXPECT_EQ(Find(dm_, &CDataManager::FindEqualKey, index_, "HAUS").address, address)
      << "the writer sees its own changes";
  // The other manager still reads the last committed state; it neither waits nor fails.
  EXPECT_EQ(Find(other_, &CDataManager::FindEqualKey, otherIndex_, "HAUS").address, 0u);
  EXPECT_EQ(other_.KeyCount(otherIndex_), 0);
  // Key, count and record must all appear together, since the change spans two files.
  ASSERT_EQ(dm_.UnlockFile(kDmKeepChanges, data_), kDmOk);
  EXPECT_EQ(Find(other_, &CDataManager::FindEqualKey, otherIndex_, "HAUS").address, address);
  EXPECT_EQ(other_.KeyCount(otherIndex_), 1);
  EXPECT_EQ(ReadWhole(other_, otherData_, address), "Haus");
}

TEST_F(DataManagerLockTest, DiscardingAtTheUnlockLeavesTheOldRecordInPlace) {
  const uint32_t old = StoreRecord(dm_, data_, "old contents");
  ASSERT_EQ(AddKey(dm_, index_, "WORD", old), kDmOk);
  // A replacement that fails half-way: the old record went, the new one
  // could not be keyed.
  ASSERT_EQ(dm_.LockFile(0, data_), kDmOk);
  ASSERT_EQ(dm_.ReleaseRecordSpace(data_, old), kDmOk);
  ASSERT_EQ(dm_.DeleteKey(index_, "WORD", 4, old), kDmOk);
  // Gets a new address, because the one released just above is not handed out again; the two
  // records can be told apart after the discard.
  const uint32_t fresh = StoreRecord(dm_, data_, "new contents");
  ASSERT_NE(fresh, 0u);
  // Undoes the release, the deleted key and the new record in one go, over both files.
  ASSERT_EQ(dm_.UnlockFile(kDmDiscardChanges, data_), kDmOk);

  EXPECT_EQ(ReadWhole(dm_, data_, old), "old contents");
  EXPECT_EQ(Find(dm_, &CDataManager::FindEqualKey, index_, "WORD").address, old);
  EXPECT_EQ(dm_.KeyCount(index_), 1);
  EXPECT_EQ(dm_.RecordLength(data_, fresh), 0u);
  EXPECT_EQ(dm_.LastError(), kDmRecordGone) << "the new space is not left behind";
  // Discarding gives the lock back as well, just as keeping the changes does.
  EXPECT_EQ(other_.LockFile(0, otherData_), kDmOk);
}

TEST_F(DataManagerLockTest, AFailedCallInsideALockUndoesOnlyItself) {
  ASSERT_EQ(dm_.LockFile(0, data_), kDmOk);
  ASSERT_EQ(AddKey(dm_, index_, "A", 1), kDmOk);
  // Fails with a change already pending; this must not take the first "A" with it or spoil the
  // commit.
  EXPECT_EQ(AddKey(dm_, index_, "A", 2), kDmKeyExists);
  EXPECT_EQ(dm_.DeleteKey(index_, "B", 1, 1), kDmKeyNotFound);
  ASSERT_EQ(dm_.UnlockFile(0, data_), kDmOk);
  // Exactly one key arrives, at the address of the add that succeeded.
  EXPECT_EQ(other_.KeyCount(otherIndex_), 1);
  EXPECT_EQ(Find(other_, &CDataManager::FindEqualKey, otherIndex_, "A").address, 1u);
}

TEST_F(DataManagerLockTest, FileLocksGoOnlyOnceTheSpansChangesAreIn) {
  int journalData = -1;
  int journalIndex = -1;
  // A second pair, so that one span covers file locks on two data files at once.
  ASSERT_TRUE(CreatePair(dm_, "journal", journalData, journalIndex));
  int otherJournal = -1;
  int otherJournalIndex = -1;
  ASSERT_TRUE(OpenPair(other_, "journal", kDmOpenShared, otherJournal, otherJournalIndex));

  ASSERT_EQ(dm_.LockFile(0, data_), kDmOk);
  ASSERT_EQ(dm_.LockFile(0, journalData), kDmOk);
  ASSERT_EQ(AddKey(dm_, journalIndex, "ENTRY", 1), kDmOk);
  // The lock on data_ is still held, so the span goes on and this unlock commits nothing yet.
  ASSERT_EQ(dm_.UnlockFile(0, journalData), kDmOk);
  EXPECT_EQ(other_.LockFile(0, otherJournal), kDmLockHeldElsewhere)
      << "the journal's change is not committed yet";
  EXPECT_EQ(dm_.LockFile(0, journalData), kDmOk) << "this data manager may take it again";
  ASSERT_EQ(dm_.UnlockFile(0, journalData), kDmOk);
  // The last file lock ends the span: the changes are committed first and only then are both locks
  // free to others.
  ASSERT_EQ(dm_.UnlockFile(0, data_), kDmOk);
  ASSERT_EQ(other_.LockFile(0, otherJournal), kDmOk);
  // The key is there as soon as the lock can be had, so whoever gets the lock sees what was done
  // under it.
  EXPECT_EQ(other_.KeyCount(otherJournalIndex), 1);
  ASSERT_EQ(other_.UnlockFile(0, otherJournal), kDmOk);
}

// Reads keep copies of what they read (a record, the key count, the keys
// that follow a key) for as long as nothing was committed to the file since.
TEST_F(DataManagerLockTest, WhatAReadKeptNeverAnswersForAFileThatChanged) {
  const uint32_t address = StoreRecord(dm_, data_, "old");
  for (const char* key : {"A", "C", "E", "G"}) ASSERT_EQ(AddKey(dm_, index_, key, address), kDmOk);
  // This read and the count below give dm_ something to keep, which the other manager's changes
  // then make out of date.
  ASSERT_EQ(dm_.RecordLength(data_, address), 3u);
  ASSERT_EQ(dm_.KeyCount(index_), 4);
  // A walk from key to key keeps the keys that follow.
  SFound found = Find(dm_, &CDataManager::FindEqualKey, index_, "A");
  found = Find(dm_, &CDataManager::FindFirstKeyAbove, index_, found.key);
  ASSERT_EQ(found.key, Padded("C"));

  ASSERT_EQ(other_.WriteRecord(otherData_, address, "newer", 5), kDmOk);
  // "D" falls between "C", where the walk stands, and "E", which was the next key before this
  // commit.
  ASSERT_EQ(AddKey(other_, otherIndex_, "D", address), kDmOk);
  EXPECT_EQ(ReadWhole(dm_, data_, address), "newer");
  EXPECT_EQ(dm_.KeyCount(index_), 5);
  // A kept list of following keys would answer "E" here.
  found = Find(dm_, &CDataManager::FindFirstKeyAbove, index_, found.key);
  EXPECT_EQ(found.key, Padded("D")) << "the key another committed lies on the walk";

  // Its own changes under a lock are seen, and dropping them brings back
  // what was there.
  ASSERT_EQ(dm_.LockFile(0, data_), kDmOk);
  // "DD" sorts between "D" and "E", so it becomes the next key on the walk for as long as the lock
  // lasts.
  ASSERT_EQ(AddKey(dm_, index_, "DD", address), kDmOk);
  ASSERT_EQ(dm_.WriteRecord(data_, address, "mine", 4), kDmOk);
  EXPECT_EQ(Find(dm_, &CDataManager::FindFirstKeyAbove, index_, found.key).key, Padded("DD"));
  EXPECT_EQ(ReadWhole(dm_, data_, address), "mine");
  // The five committed keys and the pending "DD".
  EXPECT_EQ(dm_.KeyCount(index_), 6);
  ASSERT_EQ(dm_.UnlockFile(kDmDiscardChanges, data_), kDmOk);
  // From "D" the next key is "E" again; what was kept during the span must not outlive the
  // discard.
  EXPECT_EQ(Find(dm_, &CDataManager::FindFirstKeyAbove, index_, found.key).key, Padded("E"));
  EXPECT_EQ(ReadWhole(dm_, data_, address), "newer");
  EXPECT_EQ(dm_.KeyCount(index_), 5);
}

TEST_F(DataManagerLockTest, AMemberMadeUnderADiscardedLockIsGoneAndTheOthersStay) {
  const CRefString super = Name("span.sup");
  const CRefString old = CRefString::ConcatText(super, "!old.dat");
  ASSERT_EQ(dm_.CreateDataFile(10, super, 0, 0, kDmCreateSuperfileMode), kDmOk);
  ASSERT_EQ(dm_.CreateDataFile(11, old, 0, 0, kDmCreateDataMode), kDmOk);
  const uint32_t kept = StoreRecord(dm_, 11, "kept");
  ASSERT_NE(kept, 0u);
  // Closes the member on 11 too, so that it can be opened for the first time again inside the
  // lock.
  ASSERT_EQ(dm_.CloseFile(10, 0), kDmOk);

  // Inside the lock the superfile gets a member, and an old member is
  // opened after that change, inside the same transaction.
  ASSERT_EQ(dm_.OpenFile(10, super, kDmOpenSuperfile), kDmOk);
  // The lock is on a data file outside the superfile, yet the changes made in the superfile fall
  // into the same span.
  ASSERT_EQ(dm_.LockFile(0, data_), kDmOk);
  ASSERT_EQ(dm_.CreateDataFile(12, CRefString::ConcatText(super, "!new.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmOk);
  const uint32_t fresh = StoreRecord(dm_, 12, "fresh");
  ASSERT_NE(fresh, 0u);
  // Opened in the middle of a change that will be dropped; the number must stay good afterwards,
  // because this member was there before.
  ASSERT_EQ(dm_.OpenFile(11, old, kDmOpenShared), kDmOk);
  EXPECT_EQ(ReadWhole(dm_, 11, kept), "kept");
  ASSERT_EQ(dm_.UnlockFile(kDmDiscardChanges, data_), kDmOk);

  EXPECT_EQ(dm_.RecordLength(12, fresh), 0u);
  EXPECT_EQ(dm_.LastError(), kDmFileNotOpen) << "the new member went with the changes";
  // Number 12 stays taken after the discard although its member is gone: calls on it answer
  // kDmFileNotOpen, but it still has to be closed, and that succeeds.
  EXPECT_EQ(dm_.CloseFile(12, 0), kDmOk);
  EXPECT_EQ(dm_.OpenFile(12, CRefString::ConcatText(super, "!new.dat"), kDmOpenShared),
            kDmCannotOpen);
  EXPECT_EQ(ReadWhole(dm_, 11, kept), "kept") << "the old member stays usable";
  // Writing works too, so the old member's number does not hang on to the dropped transaction.
  EXPECT_NE(StoreRecord(dm_, 11, "later"), 0u);
  EXPECT_EQ(dm_.CreateDataFile(12, CRefString::ConcatText(super, "!new.dat"), 0, 0,
                               kDmCreateDataMode),
            kDmOk) << "the name is free again";
}

TEST_F(DataManagerLockTest, AChangeThatStaysBusyAnswers37) {
  CDataManager impatient;
  ASSERT_EQ(impatient.Initialise(30, 1000, 4), kDmOk);
  // Keeps the wait for the blocked writes short.
  impatient.SetBusyTimeoutForTests(50);
  int data = -1;
  int index = -1;
  ASSERT_TRUE(OpenPair(impatient, "locks", kDmOpenShared, data, index));
  // Committed before the other manager starts its write, so there is a state for the blocked
  // manager to read.
  const uint32_t existing = StoreRecord(impatient, data, "before");
  ASSERT_NE(existing, 0u);

  // The other holds the database's write transaction open.
  ASSERT_EQ(other_.LockFile(0, otherData_), kDmOk);
  // The change opens the write that stands in the way, and it stays open until the unlock.
  ASSERT_NE(StoreRecord(other_, otherData_, "pending"), 0u);

  EXPECT_EQ(impatient.NewRecordSpace(data, 4), 0u);
  EXPECT_EQ(impatient.LastError(), kDmWriteFailed);
  // Writing to an existing record is blocked as well, not only the reservation of new space.
  EXPECT_EQ(impatient.WriteRecord(data, existing, "after", 5), kDmWriteFailed);
  EXPECT_EQ(ReadWhole(impatient, data, existing), "before") << "readers are not blocked";

  ASSERT_EQ(other_.UnlockFile(0, otherData_), kDmOk);
  // The same call as before; a refusal for being busy leaves nothing behind that would hinder a
  // later try.
  EXPECT_EQ(impatient.WriteRecord(data, existing, "after", 5), kDmOk);
  EXPECT_EQ(ReadWhole(dm_, data_, existing), "after");
}

}  // namespace data_manager_test
