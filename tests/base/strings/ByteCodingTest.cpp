/*
 * Checks the little-endian byte coding at three levels: the unchecked put and get functions, the
 * appenders to a std::string, and the bounds-checked CByteWriter and CByteReader. Values are
 * written, compared with their expected bytes and read back in the same order, since the records
 * carry no field tags. Refused reads and writes must leave position and data alone and set a
 * failure flag, which a later success does not clear. Buffers are filled with 0xEE beforehand, so
 * that a byte written by mistake or left out shows up.
 */
#include "base/strings/ByteCoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/RefStringText.h"

namespace byte_coding_test {

using Bytes = std::vector<uint8_t>;

TEST(ByteCodingTest, SixteenBitValuesRoundTripLeastSignificantByteFirst) {
  struct Case {
    uint16_t value;
    Bytes stored;
  };
  // The cases sit on the borders of the two bytes: 0x00FF fills the low byte alone and 0x0100 the
  // high byte alone, so swapped bytes would be noticed.
  const Case cases[] = {
      {0x0000, {0x00, 0x00}}, {0x0001, {0x01, 0x00}}, {0x00FF, {0xFF, 0x00}},
      {0x0100, {0x00, 0x01}}, {0x7FFF, {0xFF, 0x7F}}, {0x8000, {0x00, 0x80}},
      {0xFFFF, {0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // No case expects 0xEE, so a byte the function failed to write would be seen.
    Bytes out(2, 0xEE);
    PutUInt16Unchecked(out.data(), c.value);
    EXPECT_EQ(out, c.stored);
    EXPECT_EQ(GetUInt16Unchecked(c.stored.data()), c.value);

    Bytes written(2, 0xEE);
    CByteWriter writer(written.data(), 2);
    EXPECT_TRUE(writer.WriteUInt16(c.value));
    EXPECT_EQ(written, c.stored);
    // The reader gets exactly the two bytes written, so IsAtEnd below also proves that the read
    // consumed both.
    CByteReader reader(written.data(), 2);
    uint16_t read = 0;
    ASSERT_TRUE(reader.ReadUInt16(read));
    EXPECT_EQ(read, c.value);
    EXPECT_TRUE(reader.IsAtEnd());
  }
}

TEST(ByteCodingTest, TwentyFourBitValuesRoundTripLeastSignificantByteFirst) {
  struct Case {
    uint32_t value;
    Bytes stored;
  };
  const Case cases[] = {
      {0x000000, {0x00, 0x00, 0x00}}, {0x0000FF, {0xFF, 0x00, 0x00}},
      {0x00FF00, {0x00, 0xFF, 0x00}}, {0x800000, {0x00, 0x00, 0x80}},
      {0xFFFFFF, {0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // One byte more than the value needs, to catch a store that writes 32 bits instead of 24.
    Bytes out(4, 0xEE);
    PutUInt24Unchecked(out.data(), c.value);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), c.stored);
    EXPECT_EQ(out[3], 0xEE) << "a fourth byte is never touched";
    EXPECT_EQ(GetUInt24Unchecked(c.stored.data()), c.value);
  }
}

TEST(ByteCodingTest, ThirtyTwoBitValuesRoundTripSignedAndUnsigned) {
  struct Case {
    int32_t value;
    Bytes stored;
  };
  const Case cases[] = {
      {0, {0x00, 0x00, 0x00, 0x00}},
      {1, {0x01, 0x00, 0x00, 0x00}},
      {0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}},
      {INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {-256, {0x00, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The signed and unsigned functions must agree on the bytes: -256 has the bit pattern
    // 0xFFFFFF00 and is stored as 00 FF FF FF.
    const auto bits = static_cast<uint32_t>(c.value);
    Bytes out(4, 0xEE);
    PutInt32Unchecked(out.data(), c.value);
    EXPECT_EQ(out, c.stored);
    PutUInt32Unchecked(out.data(), bits);
    EXPECT_EQ(out, c.stored);
    EXPECT_EQ(GetInt32Unchecked(c.stored.data()), c.value);
    EXPECT_EQ(GetUInt32Unchecked(c.stored.data()), bits);

    // Room for exactly two values, the signed one first and the unsigned one behind it, so nothing
    // may remain after both writes.
    Bytes written(8, 0xEE);
    CByteWriter writer(written.data(), 8);
    EXPECT_TRUE(writer.WriteInt32(c.value));
    EXPECT_TRUE(writer.WriteUInt32(bits));
    EXPECT_EQ(writer.GetRemaining(), 0u);
    CByteReader reader(written.data(), 8);
    int32_t signedValue = 0;
    uint32_t unsignedValue = 0;
    ASSERT_TRUE(reader.ReadInt32(signedValue));
    ASSERT_TRUE(reader.ReadUInt32(unsignedValue));
    EXPECT_EQ(signedValue, c.value);
    EXPECT_EQ(unsignedValue, bits);
    EXPECT_FALSE(reader.IsFailed());
  }
}

TEST(ByteCodingTest, AppendersAddLeastSignificantByteFirstBehindWhatIsThere) {
  std::string bytes = "x";
  AppendUInt16(bytes, 0xBEEF);
  AppendUInt32(bytes, 0x01020304u);
  AppendInt32(bytes, -2);
  // One byte for the x, then 2 + 4 + 4 bytes make 11. The value -2 is 0xFFFFFFFE, so its FE comes
  // first.
  EXPECT_EQ(bytes, std::string("x\xEF\xBE\x04\x03\x02\x01\xFE\xFF\xFF\xFF", 11));
  // Offset 1 skips the x. A 16-bit value there need not be aligned, so the getter must cope with
  // any address.
  EXPECT_EQ(GetUInt16Unchecked(reinterpret_cast<const uint8_t*>(bytes.data()) + 1), 0xBEEF);
}

TEST(ByteCodingTest, FieldsOfEveryKindRoundTripInOrder) {
  uint8_t buffer[64];
  std::memset(buffer, 0xEE, sizeof buffer);
  CByteWriter writer(buffer, sizeof buffer);
  const uint8_t raw[3] = {1, 2, 3};
  EXPECT_TRUE(writer.WriteByte(0xAB));
  EXPECT_TRUE(writer.WriteCounted(CRefString("abc")));
  EXPECT_TRUE(writer.WriteCounted(CRefString()));
  EXPECT_TRUE(writer.WriteTerminated(CRefString("a\xE9")));
  EXPECT_TRUE(writer.WriteTerminated(CRefString()));
  EXPECT_TRUE(writer.WriteBytes(raw, 3));
  EXPECT_TRUE(writer.WriteZeros(2));
  const uint32_t length = writer.GetPosition();
  // In order: the byte; a count and three characters; a lone zero count; two characters and a NUL;
  // a lone NUL; the three raw bytes; two zeros. Together they make 15.
  EXPECT_EQ(length, 1u + 4 + 1 + 3 + 1 + 3 + 2);
  EXPECT_FALSE(writer.IsFailed());

  // The limit is the written length, not the 64 bytes of the buffer; otherwise IsAtEnd could not
  // hold after the last field.
  CByteReader reader(buffer, length);
  uint8_t byte = 0;
  CRefString counted;
  // Starting with old text shows that reading an empty field replaces the value rather than
  // leaving it alone.
  CRefString emptyCounted("stale");
  CRefString terminated;
  CRefString emptyTerminated("stale");
  uint8_t rawBack[3] = {};
  ASSERT_TRUE(reader.ReadByte(byte));
  ASSERT_TRUE(reader.ReadCounted(counted));
  ASSERT_TRUE(reader.ReadCounted(emptyCounted));
  ASSERT_TRUE(reader.ReadTerminated(terminated));
  ASSERT_TRUE(reader.ReadTerminated(emptyTerminated));
  ASSERT_TRUE(reader.ReadBytes(rawBack, 3));
  // Take hands out a pointer into the reader's buffer and moves on by two bytes; it copies
  // nothing, so the pointer is good only while the buffer lives.
  const uint8_t* zeros = reader.Take(2);
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(byte, 0xAB);
  EXPECT_EQ(Text(counted), "abc");
  EXPECT_EQ(Text(terminated), "a\xE9");
  // Empty texts read back as the null string, not as an empty body.
  EXPECT_EQ(emptyCounted.GetBody(), nullptr);
  EXPECT_EQ(emptyTerminated.GetBody(), nullptr);
  EXPECT_EQ(std::memcmp(rawBack, raw, 3), 0);
  // The combined value is 0 only if both bytes are.
  EXPECT_EQ(zeros[0] | zeros[1], 0);
  EXPECT_TRUE(reader.IsAtEnd());
  EXPECT_EQ(reader.GetPosition(), length);
  EXPECT_FALSE(reader.IsFailed());
}

// What a refused read must leave in its value.
template <typename T>
T Untouched() {
  // No field in the refused-read test decodes to 9, so a value that was overwritten cannot pass
  // for an untouched one.
  return T(9);
}
template <>
CRefString Untouched<CRefString>() {
  // Text needs its own starting value; this one differs from every text that the test bytes could
  // yield.
  return CRefString("kept");
}

// Reads one value that starts out untouched; true when the read was
// refused and the value is still untouched.
template <typename T, bool (CByteReader::*kRead)(T&)>
bool RefusedAndUntouched(CByteReader& reader) {
  T value = Untouched<T>();
  // The read has to run before the comparison, and && guarantees that order. A read that succeeds
  // makes the result false at once.
  return !(reader.*kRead)(value) && value == Untouched<T>();
}

// Every refused read leaves the position and the value as they were and
// marks the reader failed. The bytes behind the limit would complete each
// field, so a read that ignored the limit would succeed.
TEST(ByteCodingTest, ReadsPastTheEndAreRefusedAndChangeNothing) {
  // The bytes form a counted text, the 5 followed by abcde. From index 1 the same letters form a
  // terminated text ending at the zero at index 6. The sevens only fill the space behind it.
  const uint8_t bytes[] = {5, 'a', 'b', 'c', 'd', 'e', 0, 7, 7, 7};
  struct Case {
    const char* name;
    uint32_t limit;  // bytes the reader may see
    uint32_t start;  // bytes read before the refused read
    std::function<bool(CByteReader&)> refused;
  };
  // With limit 5 the count byte is visible but just four of its five characters are, so the reader
  // must give the count byte back and return to position 0. With limit 6 and start 1 all five
  // letters are visible and only the NUL is hidden.
  const std::vector<Case> cases = {
      {"byte from an empty record", 0, 0, RefusedAndUntouched<uint8_t, &CByteReader::ReadByte>},
      {"byte at the end", 3, 3, RefusedAndUntouched<uint8_t, &CByteReader::ReadByte>},
      {"16 bits with one byte left", 4, 3,
       RefusedAndUntouched<uint16_t, &CByteReader::ReadUInt16>},
      {"32 bits with three bytes left", 4, 1,
       RefusedAndUntouched<uint32_t, &CByteReader::ReadUInt32>},
      {"signed 32 bits with three bytes left", 4, 1,
       RefusedAndUntouched<int32_t, &CByteReader::ReadInt32>},
      {"counted text whose bytes are cut", 5, 0,
       RefusedAndUntouched<CRefString, &CByteReader::ReadCounted>},
      {"terminated text without its NUL", 6, 1,
       RefusedAndUntouched<CRefString, &CByteReader::ReadTerminated>},
      {"terminated text at the end", 7, 7,
       RefusedAndUntouched<CRefString, &CByteReader::ReadTerminated>},
      {"raw bytes", 4, 1,
       [](CByteReader& r) {
         // Checking the first and the last element catches both a partial copy of the three
         // available bytes and a full copy of four.
         uint8_t v[4] = {9, 9, 9, 9};
         return !r.ReadBytes(v, 4) && v[0] == 9 && v[3] == 9;
       }},
      {"text of a given length", 4, 1,
       [](CByteReader& r) {
         CRefString v("kept");
         return !r.ReadText(4, v) && Text(v) == "kept";
       }},
      {"skip", 4, 2, [](CByteReader& r) { return !r.Skip(3); }},
      {"take", 4, 2, [](CByteReader& r) { return r.Take(3) == nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CByteReader reader(bytes, c.limit);
    // For start 0 this skips nothing, which must succeed even on an empty record and must not mark
    // the reader failed.
    ASSERT_TRUE(reader.Skip(c.start));
    ASSERT_FALSE(reader.IsFailed());
    EXPECT_TRUE(c.refused(reader));
    EXPECT_TRUE(reader.IsFailed());
    EXPECT_EQ(reader.GetPosition(), c.start);
    // The limit minus the start is what was left before the refused call, so the request may not
    // use up any of it.
    EXPECT_EQ(reader.GetRemaining(), c.limit - c.start);
  }
}

TEST(ByteCodingTest, AReaderStaysFailedAfterLaterReadsSucceed) {
  const uint8_t bytes[] = {1, 2};
  CByteReader reader(bytes, sizeof bytes);
  uint32_t wide = 0;
  // Four bytes are wanted and two exist. The position stays at 0, which is why the next read still
  // gets both bytes, as 0x0201.
  EXPECT_FALSE(reader.ReadUInt32(wide));
  uint16_t narrow = 0;
  EXPECT_TRUE(reader.ReadUInt16(narrow));
  EXPECT_EQ(narrow, 0x0201);
  // The flag stays set, so a caller can read a series of fields and ask once at the end whether
  // all of them succeeded.
  EXPECT_TRUE(reader.IsFailed());
}

// Every refused write leaves the position and the buffer as they were and
// marks the writer failed; nothing is half-written.
TEST(ByteCodingTest, WritesPastTheEndAreRefusedAndWriteNothing) {
  struct Case {
    const char* name;
    uint32_t capacity;
    std::function<bool(CByteWriter&)> write;
  };
  // Each case is short by exactly one byte. Both forms of abc need four bytes, one for the count
  // or the NUL and three for the letters, and the capacity is 3.
  const std::vector<Case> cases = {
      {"byte into no room", 0, [](CByteWriter& w) { return w.WriteByte(1); }},
      {"16 bits into one byte", 1, [](CByteWriter& w) { return w.WriteUInt16(0x0102); }},
      {"32 bits into three bytes", 3, [](CByteWriter& w) { return w.WriteUInt32(0x01020304); }},
      {"signed 32 bits into three bytes", 3, [](CByteWriter& w) { return w.WriteInt32(-1); }},
      {"raw bytes", 3, [](CByteWriter& w) { return w.WriteBytes("abcd", 4); }},
      {"zeros", 3, [](CByteWriter& w) { return w.WriteZeros(4); }},
      {"counted text one byte short", 3, [](CByteWriter& w) { return w.WriteCounted("abc"); }},
      {"terminated text without room for its NUL", 3,
       [](CByteWriter& w) { return w.WriteTerminated("abc"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The real buffer is larger than the capacity given to the writer, so a write beyond the limit
    // lands in the filler, where the last check finds it, and does not damage other memory.
    Bytes buffer(8, 0xEE);
    CByteWriter writer(buffer.data(), c.capacity);
    EXPECT_FALSE(c.write(writer));
    EXPECT_TRUE(writer.IsFailed());
    EXPECT_EQ(writer.GetPosition(), 0u);
    EXPECT_EQ(writer.GetRemaining(), c.capacity);
    EXPECT_EQ(buffer, Bytes(8, 0xEE));
  }
}

TEST(ByteCodingTest, AWriterWithoutABufferRefusesEverything) {
  CByteWriter writer;
  EXPECT_EQ(writer.GetRemaining(), 0u);
  EXPECT_FALSE(writer.WriteByte(0));
  EXPECT_TRUE(writer.IsFailed());
  // Writing zero bytes needs no room and no source, so it succeeds even with null pointers and
  // after an earlier failure.
  EXPECT_TRUE(writer.WriteBytes(nullptr, 0));
}

TEST(ByteCodingTest, CountedTextsOverTwoHundredFiftyFiveBytesAreRefused) {
  struct Case {
    uint32_t length;
    bool accepted;
  };
  // The count is stored in one byte, so 255 is the longest text that fits; 256 is the first that
  // does not.
  for (const Case& c : {Case{0, true}, Case{255, true}, Case{256, false}, Case{1000, false}}) {
    SCOPED_TRACE(c.length);
    const CRefString text = CRefString::FromFill('x', c.length);
    // The buffer holds 1100 bytes, more than the 1001 the longest text would need, so a refusal
    // can only come from the length rule and not from lack of room.
    Bytes buffer(1100, 0xEE);
    CByteWriter writer(buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(writer.WriteCounted(text), c.accepted);
    EXPECT_EQ(writer.IsFailed(), !c.accepted);
    if (!c.accepted) {
      // Not cut to 255 bytes either: nothing at all is written.
      EXPECT_EQ(writer.GetPosition(), 0u);
      EXPECT_EQ(buffer[0], 0xEE);
      continue;
    }
    // The extra byte is the count, so 255 characters take 256 bytes and an empty text takes 1.
    EXPECT_EQ(writer.GetPosition(), c.length + 1);
    CByteReader reader(buffer.data(), writer.GetPosition());
    CRefString back;
    ASSERT_TRUE(reader.ReadCounted(back));
    EXPECT_EQ(back.GetLength(), c.length);
    EXPECT_TRUE(reader.IsAtEnd());
  }
}

TEST(ByteCodingTest, TerminatedTextsStopAtTheirFirstNul) {
  struct Case {
    const char* name;
    CRefString text;
    uint32_t fieldLength;
  };
  // The field length includes the NUL. The five bytes of ab, NUL, cd give 3, because everything
  // from the first NUL on is dropped; a text that starts with a NUL is written like an empty one.
  const Case cases[] = {
      {"empty", CRefString(), 1},
      {"plain", CRefString("ab"), 3},
      {"holding a NUL", CRefString::FromBytes("ab\0cd", 5), 3},
      {"starting with a NUL", CRefString::FromBytes("\0cd", 3), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TerminatedTextLength(c.text), c.fieldLength);
    Bytes buffer(8, 0xEE);
    CByteWriter writer(buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_TRUE(writer.WriteTerminated(c.text));
    EXPECT_EQ(writer.GetPosition(), c.fieldLength);
    EXPECT_EQ(buffer[c.fieldLength - 1], 0);
    // The byte behind the field must still be filler, so the cd after an inner NUL was not copied
    // either.
    EXPECT_EQ(buffer[c.fieldLength], 0xEE);
  }
}

}  // namespace byte_coding_test
