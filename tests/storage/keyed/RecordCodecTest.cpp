/*
 * Checks the base record codec through its public calls and, with a small derived codec, the steps
 * that measure, write and read a record. Reserve supplies the buffer, Encode fills it to a length
 * measured beforehand, and Decode accepts no more than was reserved. One status runs through all
 * of this: the first failure stays until TakeStatus clears it, and a pending one makes Encode
 * fail. Out-of-memory cases arm a failure just before the call that has to allocate.
 */
#include "storage/keyed/RecordCodec.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class RecordCodecTest : public ::testing::Test {
 protected:
  // Armed failures are set through static calls and belong to no codec, so one left over from a
  // test that ended early could strike an allocation in the next test.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

TEST_F(RecordCodecTest, BaseCodecStartsEmptyAndAnswersNothing) {
  CRecordCodec codec;
  EXPECT_EQ(codec.GetStatus(), 0);
  EXPECT_EQ(codec.GetBuffer(), nullptr);
  EXPECT_EQ(codec.GetCapacity(), 0u);
  EXPECT_EQ(codec.GetRecordLength(), 0u);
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
  EXPECT_EQ(codec.Reserve(4), first);
  EXPECT_EQ(codec.Reserve(10), first);
  EXPECT_EQ(codec.GetCapacity(), 10u);
  // Eleven is one past the capacity of 10; the spare byte does not count as capacity, so this
  // request grows the buffer.
  uint8_t* second = codec.Reserve(11);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(codec.GetCapacity(), 11u);
  EXPECT_EQ(codec.GetStatus(), 0);
}

TEST_F(RecordCodecTest, FailedReservationLeavesNoBufferAndSetsMemoryStatus) {
  CRecordCodec codec;
  ASSERT_NE(codec.Reserve(8), nullptr);
  // A count of 1 fails the next buffer allocation; the one after it succeeds. The request for 100
  // exceeds the capacity of 8, so it has to allocate and meets the failure.
  CAllocationFailures::Arm(kRecordBufferAllocations, 1);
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
  // TakeStatus has cleared the first failure, so this one is recorded.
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

// A codec whose record is `written` bytes in a record measured as
// `measured` bytes: what a codec whose measuring and writing disagree does.
class CMeasuredCodec : public CRecordCodec {
 public:
  uint8_t* GetBuffer() override { return RecordBuffer(); }
  uint32_t GetRecordLength() const override { return EncodedLength(); }
  bool Encode() override {
    CByteWriter writer;
    // A refused start returns before the loop, so the writer is used only after BeginEncode has
    // accepted the measure.
    if (!BeginEncode(measured, writer)) return false;
    for (uint32_t i = 0; i < written; ++i) writer.WriteByte('x');
    return EndEncode(writer);
  }
  bool Decode(uint32_t recordLength) override {
    CByteReader reader;
    if (!BeginDecode(recordLength, reader)) return false;
    decoded = reader.GetRemaining();
    return true;
  }

  uint64_t measured = 0;
  uint32_t written = 0;
  uint32_t decoded = 0;
};

TEST_F(RecordCodecTest, EncodeKeepsOnlyARecordThatFillsItsMeasuredLength) {
  struct Case {
    const char* name;
    uint64_t measured;
    uint32_t written;
    int32_t status;
  };
  // The 32-bit case writes no bytes on purpose: 1 << 32 cut to 32 bits is 0, which would match the
  // 0 bytes written and pass as an exact record.
  const Case cases[] = {
      {"exact", 3, 3, 0},
      {"written short of the measure", 3, 2, TBL_BAD_WRITE_PARAMETERS},
      {"written past the measure", 3, 4, TBL_BAD_WRITE_PARAMETERS},
      {"measured past 32 bits", uint64_t{1} << 32, 0, TBL_BAD_WRITE_PARAMETERS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMeasuredCodec codec;
    // A record built before must not be taken for the refused one.
    codec.measured = codec.written = 5;
    ASSERT_TRUE(codec.Encode());
    ASSERT_EQ(codec.GetRecordLength(), 5u);
    codec.measured = c.measured;
    codec.written = c.written;
    EXPECT_EQ(codec.Encode(), c.status == 0);
    EXPECT_EQ(codec.GetStatus(), c.status);
    EXPECT_EQ(codec.GetRecordLength(), c.status == 0 ? c.measured : 0u);
  }
}

TEST_F(RecordCodecTest, EncodeWritesNothingWhileAStatusIsPending) {
  CMeasuredCodec codec;
  codec.measured = codec.written = 2;
  codec.Fail(TBL_CORRUPT_FILE);
  EXPECT_FALSE(codec.Encode());
  EXPECT_EQ(codec.GetRecordLength(), 0u);
  EXPECT_EQ(codec.GetBuffer(), nullptr);
  EXPECT_EQ(codec.GetStatus(), TBL_CORRUPT_FILE);
}

TEST_F(RecordCodecTest, EncodeThatCannotReserveItsRecordKeepsNoLength) {
  CMeasuredCodec codec;
  codec.measured = codec.written = 2;
  CAllocationFailures::Arm(kRecordBufferAllocations, 1);
  EXPECT_FALSE(codec.Encode());
  EXPECT_EQ(codec.GetRecordLength(), 0u);
  EXPECT_EQ(codec.GetStatus(), TBL_MEMORY);
}

TEST_F(RecordCodecTest, DecodeReadsOnlyWhatTheBufferHolds) {
  CMeasuredCodec codec;
  // No buffer yet: not even an empty record is read.
  EXPECT_FALSE(codec.Decode(0));
  EXPECT_EQ(codec.TakeStatus(), TBL_CORRUPT_FILE);
  ASSERT_NE(codec.Reserve(4), nullptr);
  // Four bytes are reserved and a spare fifth exists, yet 5 is refused: the limit is the capacity,
  // not the size of the allocation.
  EXPECT_FALSE(codec.Decode(5));
  EXPECT_EQ(codec.TakeStatus(), TBL_CORRUPT_FILE);
  ASSERT_TRUE(codec.Decode(4));
  EXPECT_EQ(codec.decoded, 4u);
  EXPECT_EQ(codec.GetStatus(), 0);
}

}  // namespace
