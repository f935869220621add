/*
 * Writes records into numbered chains of a store and reads each chain back in order, however the
 * writes were mixed. Reading starts with Rewind; then Read copies from the current position,
 * Remaining tells how much of the record is left, and Advance moves on. The store keeps an index
 * file and a data file in a directory of its own, and removes the three when it is destroyed. The
 * last test covers how free file names are found.
 */
#include "documents/store/TempRecordStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/mdf/MdfStatus.h"
#include "documents/store/TempNames.h"
#include "platform/Path.h"
#include "support/TempDirectoryTest.h"

namespace temp_record_store_test {

// The temporary directory (role 5) is pointed at the scratch directory, so
// every file a store makes is visible to the test.
class TempRecordStoreTest : public CTempDirectoryTest {
 protected:
  // Streams the chain as the MDF header writer does: pieces of 4095.
  std::vector<size_t> Pieces(CTempRecordStore& store, uint16_t chain, std::string& bytes) {
    std::vector<size_t> pieces;
    char buffer[4096];
    EXPECT_TRUE(store.Rewind(chain));
    while (store.Read(chain, buffer, 4095)) {
      // Remaining reports what is left of the whole record and not what Read copied, so it can
      // exceed the buffer and must be capped. A record of 10000 gives 4095, 4095 and then 1810.
      uint32_t n = store.Remaining(chain);
      if (n > 4095) n = 4095;
      bytes.append(buffer, n);
      pieces.push_back(n);
      // Read does not move the position, so without this step the loop would fetch the same piece
      // forever. Advancing beyond the end of a record goes to the start of the next one.
      if (!store.Advance(chain, 4095)) break;
    }
    return pieces;
  }
};

std::string Record(size_t length, char seed) {
  std::string bytes(length, '\0');
  // The pattern repeats after 23 bytes, and 4095 is 178 * 23 + 1, so each full piece starts one
  // letter later than the one before. A repeated or dropped piece would change the joined text.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(seed + i % 23);
  return bytes;
}

TEST_F(TempRecordStoreTest, LongRecordIsReadInPieces) {
  CTempRecordStore store;
  ASSERT_EQ(store.GetStatus(), 0);
  const uint16_t chain = store.NewChain();
  const std::string record = Record(10000, 'a');
  ASSERT_TRUE(store.Write(chain, 10000, record.data()));
  std::string read;
  EXPECT_EQ(Pieces(store, chain, read), (std::vector<size_t>{4095, 4095, 1810}));
  EXPECT_EQ(read, record);
}

TEST_F(TempRecordStoreTest, InterleavedChainsKeepTheirOwnRecords) {
  CTempRecordStore store;
  const uint16_t zero = store.NewChain();
  const uint16_t one = store.NewChain();
  ASSERT_TRUE(store.Write(one, 5, "first"));
  ASSERT_TRUE(store.Write(zero, 4, "zero"));
  ASSERT_TRUE(store.Write(one, 6, "second"));
  char buffer[64] = {};
  ASSERT_TRUE(store.Rewind(one));
  ASSERT_TRUE(store.Read(one, buffer, sizeof buffer));
  EXPECT_EQ(std::string(buffer, store.Remaining(one)), "first");
  // The record has 5 bytes; the surplus of the 64 is not carried into the second record.
  EXPECT_TRUE(store.Advance(one, 64));
  ASSERT_TRUE(store.Read(one, buffer, sizeof buffer));
  EXPECT_EQ(std::string(buffer, store.Remaining(one)), "second");
  // Leaving the last record still succeeds; the end shows only at the next Read.
  EXPECT_TRUE(store.Advance(one, 64));
  EXPECT_FALSE(store.Read(one, buffer, sizeof buffer));
  std::string zeroBytes;
  Pieces(store, zero, zeroBytes);
  EXPECT_EQ(zeroBytes, "zero");
  EXPECT_FALSE(store.Read(store.NewChain(), buffer, sizeof buffer));
}

TEST_F(TempRecordStoreTest, ManyRecordsCrossIndexWindows) {
  CTempRecordStore store;
  const uint16_t a = store.NewChain();
  const uint16_t b = store.NewChain();
  std::string expectA;
  std::string expectB;
  for (int i = 0; i < 300; ++i) {
    const std::string text = "r" + std::to_string(i) + ";";
    // Every third record goes to b, which gets 100 of the 300, and a gets the other 200, so
    // neighbours in one chain are not neighbours in the file.
    const uint16_t chain = i % 3 == 0 ? b : a;
    ASSERT_TRUE(store.Write(chain, static_cast<uint32_t>(text.size()), text.data()));
    (chain == a ? expectA : expectB) += text;
  }
  std::string gotA;
  std::string gotB;
  Pieces(store, a, gotA);
  Pieces(store, b, gotB);
  EXPECT_EQ(gotA, expectA);
  EXPECT_EQ(gotB, expectB);
}

TEST_F(TempRecordStoreTest, RecordOverSixteenBitsIsKeptWhole) {
  CTempRecordStore store;
  const uint16_t chain = store.NewChain();
  const std::string record = Record(70000, 'A');
  // 70000 is more than 16 bits can hold; a length cut to 16 bits would leave only 4464 bytes.
  ASSERT_TRUE(store.Write(chain, 70000, record.data()));
  std::string read;
  Pieces(store, chain, read);
  EXPECT_EQ(read, record);
}

TEST_F(TempRecordStoreTest, RefusesChainsAndCountsPastItsTables) {
  CTempRecordStore store;
  EXPECT_FALSE(store.Write(32, 1, "x"));
  EXPECT_FALSE(store.Rewind(40));
  // A bad chain number is refused without marking the store as failed, so it can still be used for
  // the writes below.
  EXPECT_EQ(store.GetStatus(), 0);
  for (uint32_t i = 0; i < kTempStoreMaxRecords; ++i) ASSERT_TRUE(store.Write(0, 1, "x"));
  EXPECT_FALSE(store.Write(0, 1, "y"));
  EXPECT_EQ(store.GetStatus(), kMdfStatusOutOfRoom);
  // Running out of records is lasting: the status stays set and even chain 0, whose records were
  // accepted, can no longer be rewound.
  EXPECT_FALSE(store.Rewind(0));
}

TEST_F(TempRecordStoreTest, FilesLiveInAPrivateDirectoryAndGoWithTheStore) {
  std::string directory;
  std::string index;
  std::string data;
  {
    CTempRecordStore store;
    ASSERT_EQ(store.GetStatus(), 0);
    // Copied into strings of the test's own, since the paths are checked after the store is gone.
    directory = store.GetDirectory().GetText();
    index = ToNativePath(store.GetIndexFileName().GetText());
    data = ToNativePath(store.GetDataFileName().GetText());
    EXPECT_EQ(index.substr(index.size() - 9), "SIDX0.$$$");
    EXPECT_EQ(data.substr(data.size() - 9), "SIDX1.$$$");
    EXPECT_TRUE(std::filesystem::exists(index));
    EXPECT_EQ(directory.rfind(root_, 0), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(index));
  EXPECT_FALSE(std::filesystem::exists(data));
  EXPECT_FALSE(std::filesystem::exists(ToNativePath(directory)));
}

TEST_F(TempRecordStoreTest, FreeNamesSkipFilesThatAreThere) {
  ASSERT_TRUE(scratch_.WriteFile("SIDX0.$$$", "not ours"));
  // This only proposes a name and makes no file, which is why the first creating call below still
  // gets number 1. That call does make its file, so the next one moves on to 2.
  EXPECT_EQ(std::string(MakeFreeTempFileName("SIDX").GetText()), "SIDX1.$$$");
  CRefString first;
  CRefString second;
  ASSERT_TRUE(CreateFreeTempFile(Name("SIDX"), first));
  ASSERT_TRUE(CreateFreeTempFile(Name("SIDX"), second));
  EXPECT_EQ(std::string(first.GetText()), root_ + "SIDX1.$$$");
  EXPECT_EQ(std::string(second.GetText()), root_ + "SIDX2.$$$");
  EXPECT_EQ(scratch_.ReadFile("SIDX0.$$$"), "not ours");
  CRefString none;
  EXPECT_FALSE(CreateFreeTempFile(Name("no/such/dir/SIDX"), none));
}

}  // namespace temp_record_store_test
