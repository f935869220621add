/*
 * Tests the buffer and failure status of the record codec, and the reader and writer that turn
 * record bytes into fields and back. The codec hands out a buffer that it reuses while it is long
 * enough, and it keeps its first failure until someone takes it. Reader and writer share one
 * format: 16-bit values with the low byte first, and texts ended by a NUL.
 */
#include "storage/keyed/RecordCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/RefStringText.h"

namespace {

class RecordCodecTest : public ::testing::Test {
 protected:
  // The injected failure is static and shared by all codecs, so one left over would hit an
  // allocation in a later test.
  void TearDown() override { CRecordCodec::AllocationFailures().Inject(0); }
};

TEST_F(RecordCodecTest, BaseCodecStartsEmptyAndAnswersNothing) {
  CRecordCodec codec;
  EXPECT_EQ(codec.GetStatus(), 0);
  EXPECT_EQ(codec.GetBuffer(), nullptr);
  EXPECT_EQ(codec.GetCapacity(), 0u);
  EXPECT_EQ(codec.GetRecordLength(), 0u);
  // Filled beforehand, so that an empty result proves MakeKey cleared it.
  CRefString key("stale");
  codec.MakeKey(key);
  EXPECT_TRUE(key.IsEmpty());
}

TEST_F(RecordCodecTest, ReserveGrowsOnlyForLongerRecordsAndLeavesASpareByte) {
  CRecordCodec codec;
  uint8_t* first = codec.Reserve(10);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(codec.GetCapacity(), 10u);
  // The spare byte is part of the allocation (the sanitizer would object).
  first[10] = 0xAB;
  // 4 and 10 both fit the capacity of 10, so the same buffer comes back; 11 is the first length
  // that needs a new one.
  EXPECT_EQ(codec.Reserve(4), first);
  EXPECT_EQ(codec.Reserve(10), first);
  EXPECT_EQ(codec.GetCapacity(), 10u);
  uint8_t* second = codec.Reserve(11);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(codec.GetCapacity(), 11u);
  EXPECT_EQ(codec.GetStatus(), 0);
}

TEST_F(RecordCodecTest, FailedReservationLeavesNoBufferAndSetsMemoryStatus) {
  CRecordCodec codec;
  ASSERT_NE(codec.Reserve(8), nullptr);
  // Makes the next allocation fail, which is the one for 100 bytes.
  CRecordCodec::AllocationFailures().Inject(1);
  EXPECT_EQ(codec.Reserve(100), nullptr);
  EXPECT_EQ(codec.GetStatus(), TBL_MEMORY);
  // No capacity is claimed for a buffer that is gone, so even a short
  // record has to allocate again instead of using a freed buffer.
  EXPECT_EQ(codec.GetCapacity(), 0u);
  uint8_t* again = codec.Reserve(4);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(codec.GetCapacity(), 4u);
  // Success does not hide the earlier failure.
  EXPECT_EQ(codec.TakeStatus(), TBL_MEMORY);
  EXPECT_EQ(codec.GetStatus(), 0);
  EXPECT_FALSE(codec.HasFailed());
}

TEST_F(RecordCodecTest, PendingFailureIsNotOverwritten) {
  CRecordCodec codec;
  codec.Fail(TBL_CORRUPT_FILE);
  codec.Fail(TBL_MEMORY);
  EXPECT_TRUE(codec.HasFailed());
  EXPECT_EQ(codec.TakeStatus(), TBL_CORRUPT_FILE);
  // TakeStatus has cleared the first failure, so a new one is recorded again.
  codec.Fail(TBL_MEMORY);
  EXPECT_EQ(codec.GetStatus(), TBL_MEMORY);
}

TEST_F(RecordCodecTest, EncodeAndDecodeAnswerWhetherTheCodecIsSound) {
  CRecordCodec codec;
  EXPECT_TRUE(codec.Encode());
  codec.Fail(TBL_MEMORY);
  EXPECT_FALSE(codec.Encode());
  EXPECT_FALSE(codec.Decode(0));
}

TEST(RecordReaderTest, ReadsLittleEndianValuesAndTerminatedTexts) {
  // Eleven bytes: 34 12 gives 0x1234, then a two-byte text with its NUL, a lone NUL as an empty
  // text, FF FF, and three raw bytes.
  const uint8_t record[] = {0x34, 0x12, 'a', 0xE9, 0, 0, 0xFF, 0xFF, 1, 2, 3};
  CRecordReader reader(record, sizeof record);
  uint16_t value = 0;
  CRefString text;
  CRefString empty("stale");
  CBlockDyn bytes;
  ASSERT_TRUE(reader.ReadU16(value));
  EXPECT_EQ(value, 0x1234);
  ASSERT_TRUE(reader.ReadText(text));
  EXPECT_EQ(Text(text), "a\xE9");
  ASSERT_TRUE(reader.ReadText(empty));
  EXPECT_EQ(empty.GetBody(), nullptr);  // an empty text reads as absent
  ASSERT_TRUE(reader.ReadU16(value));
  EXPECT_EQ(value, 0xFFFF);
  ASSERT_TRUE(reader.ReadBytes(3, bytes));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetLength()),
            std::string("\x01\x02\x03"));
  EXPECT_EQ(reader.GetRemaining(), 0u);
}

TEST(RecordReaderTest, RefusesFieldsThatRunPastTheEndAndReadsNothing) {
  // The bytes behind the limit would complete every field.
  const uint8_t bytes[] = {'a', 'b', 0, 7, 7, 7};
  struct Case {
    const char* name;
    uint32_t limit;
  };
  for (const Case& c : {Case{"empty record", 0}, Case{"text without its NUL", 2}}) {
    SCOPED_TRACE(c.name);
    // With limit 2 the reader sees "ab" but not the NUL at index 2, although it is there in
    // memory.
    CRecordReader reader(bytes, c.limit);
    CRefString text("kept");
    EXPECT_FALSE(reader.ReadText(text));
    EXPECT_EQ(Text(text), "kept");
    EXPECT_EQ(reader.GetRemaining(), c.limit);
  }
  CRecordReader one(bytes, 1);
  uint16_t value = 9;
  EXPECT_FALSE(one.ReadU16(value));
  EXPECT_EQ(value, 9);
  CBlockDyn block;
  EXPECT_FALSE(one.ReadBytes(2, block));
  // The refused reads consumed nothing, so the one byte left can still be read.
  EXPECT_EQ(one.GetRemaining(), 1u);
  EXPECT_TRUE(one.ReadBytes(1, block));
  EXPECT_EQ(block.GetLength(), 1u);
}

TEST(RecordWriterTest, WritesLowSixteenBitsAndTextsUpToTheirFirstNul) {
  uint8_t out[16];
  std::memset(out, 0xEE, sizeof out);
  // The length of 5 is given because the text holds a NUL. Its field takes 3 bytes, 'a', 'b' and
  // the NUL; an empty text takes 1.
  const CRefString withNul = CRefString::FromBytes("ab\0cd", 5);
  EXPECT_EQ(CRecordWriter::TextFieldLength(withNul), 3u);
  EXPECT_EQ(CRecordWriter::TextFieldLength(CRefString()), 1u);
  CRecordWriter writer(out);
  writer.WriteU16(0x12345);
  writer.WriteText(withNul);
  writer.WriteText(CRefString());
  // 0x12345 loses its top digit and is stored as 45 23. Six bytes are written, and the seventh
  // still holds the fill value, so the writer went no further.
  const uint8_t expected[] = {0x45, 0x23, 'a', 'b', 0, 0, 0xEE};
  EXPECT_EQ(std::memcmp(out, expected, sizeof expected), 0);
}

}  // namespace
