#include "base/containers/BitSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/containers/Arrays.h"

namespace bit_set_test {

std::vector<uint8_t> BytesOf(const CBitSet& set) {
  std::vector<uint8_t> bytes(set.GetByteCount(), 0xEE);
  set.GetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

class BitSetTest : public ::testing::Test {
 protected:
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

// The smallest set that keeps its bytes in a shared body rather than in
// itself.
constexpr uint32_t kLargeBits = CBitSet::kInlineBytes * 8 + 1;
// Sets on both sides of that line: copies must behave alike either way.
constexpr uint32_t kSizes[] = {16, kLargeBits};

// The set's bytes with the first two replaced by `low`.
std::vector<uint8_t> WithLowBytes(const CBitSet& set, std::vector<uint8_t> low) {
  std::vector<uint8_t> bytes(set.GetByteCount(), 0);
  for (size_t i = 0; i < low.size(); ++i) bytes[i] = low[i];
  return bytes;
}

TEST_F(BitSetTest, ByteCountRoundsBitsUp) {
  struct Case {
    uint32_t bits;
    uint32_t bytes;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{10, 2},
                        Case{16, 2}, Case{200, 25}, Case{0xFFFFFFFFu, 0x20000000u}}) {
    EXPECT_EQ(CBitSet(c.bits).GetByteCount(), c.bytes) << c.bits << " bits";
  }
}

TEST_F(BitSetTest, BitNumbersMapToBytesLowBitFirst) {
  struct Case {
    uint32_t bit;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {0, {0x01, 0x00, 0x00}},  {7, {0x80, 0x00, 0x00}},  {8, {0x00, 0x01, 0x00}},
      {9, {0x00, 0x02, 0x00}},  {19, {0x00, 0x00, 0x08}},
  };
  for (const Case& c : cases) {
    CBitSet set(20);
    set.SetBit(c.bit, true);
    EXPECT_EQ(BytesOf(set), c.bytes) << "bit " << c.bit;
    EXPECT_TRUE(set.TestBit(c.bit));
    EXPECT_FALSE(set.TestBit(c.bit + 1));
  }
}

TEST_F(BitSetTest, BitsBeyondTheCountAreNeverWrittenOrRead) {
  CBitSet set(10);
  set.SetBit(9, true);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0x00, 0x02}));
  set.SetBit(10, true);
  set.SetBit(1000, true);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0x00, 0x02}));
  EXPECT_FALSE(set.TestBit(10));

  CBitSet untouched(10);
  untouched.SetBit(10, true);
  EXPECT_TRUE(untouched.IsNull());
}

TEST_F(BitSetTest, FreshSetIsNullEmptyAndReadsZero) {
  CBitSet set(64);
  EXPECT_TRUE(set.IsNull());
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_FALSE(set.TestBit(3));
  EXPECT_EQ(set.GetStatus(), 0);
}

TEST_F(BitSetTest, SetAndClearedAgainEqualsAFreshSet) {
  CBitSet fresh(12);
  CBitSet touched(12);
  touched.SetBit(11, true);
  EXPECT_FALSE(touched.IsEmpty());
  EXPECT_FALSE(fresh.IsEqual(touched));
  touched.SetBit(11, false);
  EXPECT_FALSE(touched.IsNull());
  EXPECT_TRUE(touched.IsEmpty());
  EXPECT_TRUE(fresh.IsEqual(touched));
  EXPECT_TRUE(touched.IsEqual(fresh));
}

TEST_F(BitSetTest, ClearDropsTheBody) {
  CBitSet set(8);
  set.SetBit(2, true);
  set.Clear();
  EXPECT_TRUE(set.IsNull());
  EXPECT_FALSE(set.TestBit(2));
}

TEST_F(BitSetTest, WritingToASharedSetLeavesTheOtherSharerAlone) {
  for (const uint32_t bits : kSizes) {
    CBitSet original(bits);
    original.SetBit(3, true);
    CBitSet copy(original);
    EXPECT_TRUE(copy.IsEqual(original));
    copy.SetBit(4, true);
    original.SetBit(5, true);
    EXPECT_EQ(BytesOf(copy), WithLowBytes(copy, {0x18, 0x00})) << bits;
    EXPECT_EQ(BytesOf(original), WithLowBytes(original, {0x28, 0x00})) << bits;
  }
}

TEST_F(BitSetTest, AssignedSetsKeepTheirOwnBytes) {
  for (const uint32_t bits : kSizes) {
    CBitSet first(bits);
    first.SetBit(1, true);
    CBitSet second(bits);
    second.SetBit(9, true);
    CBitSet third(bits);
    third = first;
    first = second;
    first.SetBit(2, true);
    EXPECT_EQ(BytesOf(first), WithLowBytes(first, {0x04, 0x02})) << bits;
    EXPECT_EQ(BytesOf(second), WithLowBytes(second, {0x00, 0x02})) << bits;
    EXPECT_EQ(BytesOf(third), WithLowBytes(third, {0x02, 0x00})) << bits;
    second.Clear();
    EXPECT_TRUE(first.TestBit(9)) << bits;
  }
}

TEST_F(BitSetTest, AssignBetweenSmallAndLargeSetsTakesTheOthersStorage) {
  CBitSet small(16);
  small.SetBit(3, true);
  CBitSet large(kLargeBits);
  large.SetBit(kLargeBits - 1, true);
  CBitSet changing(small);
  changing = large;
  EXPECT_EQ(changing.GetBitCount(), kLargeBits);
  EXPECT_TRUE(changing.TestBit(kLargeBits - 1));
  EXPECT_FALSE(changing.TestBit(3));
  changing = small;
  EXPECT_EQ(changing.GetBitCount(), 16u);
  EXPECT_TRUE(changing.TestBit(3));
  changing.SetBit(4, true);
  EXPECT_FALSE(small.TestBit(4));
  EXPECT_TRUE(large.TestBit(kLargeBits - 1));
  EXPECT_EQ(large.GetStatus(), 0);
}

TEST_F(BitSetTest, AssignTakesTheOthersSizeAndBits) {
  CBitSet small(8);
  small.SetBit(1, true);
  CBitSet large(24);
  large.SetBit(20, true);
  small.Assign(large);
  EXPECT_EQ(small.GetBitCount(), 24u);
  EXPECT_TRUE(small.TestBit(20));
  EXPECT_FALSE(small.TestBit(1));
  small.SetBit(21, true);
  EXPECT_FALSE(large.TestBit(21));

  CBitSet& alias = large;
  large = alias;
  EXPECT_TRUE(large.TestBit(20));
  EXPECT_EQ(large.GetBitCount(), 24u);
}

TEST_F(BitSetTest, IntersectWithABodilessSetEmptiesThisSet) {
  CBitSet set(16);
  set.SetBit(3, true);
  set.IntersectWith(CBitSet(16));
  EXPECT_TRUE(set.IsNull());
  EXPECT_TRUE(set.IsEmpty());
}

TEST_F(BitSetTest, IntersectAndsOverTheShorterByteCount) {
  CBitSet set(24);
  set.SetBytes(std::vector<uint8_t>{0xFF, 0x0F, 0xAA}.data(), 3);
  CBitSet mask(16);
  mask.SetBytes(std::vector<uint8_t>{0x3C, 0xF1}.data(), 2);
  set.IntersectWith(mask);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0x3C, 0x01, 0xAA}));
  EXPECT_EQ(BytesOf(mask), (std::vector<uint8_t>{0x3C, 0xF1}));

  CBitSet bodiless(24);
  bodiless.IntersectWith(mask);
  EXPECT_TRUE(bodiless.IsNull());
}

TEST_F(BitSetTest, IntersectOfASharedBodyLeavesTheSharerAlone) {
  for (const uint32_t bits : kSizes) {
    CBitSet a(bits);
    a.SetBytes(std::vector<uint8_t>{0xF0, 0x0F}.data(), 2);
    CBitSet b(a);
    CBitSet mask(bits);
    mask.SetBit(4, true);
    b.IntersectWith(mask);
    EXPECT_EQ(BytesOf(b), WithLowBytes(b, {0x10, 0x00})) << bits;
    EXPECT_EQ(BytesOf(a), WithLowBytes(a, {0xF0, 0x0F})) << bits;
    a.IntersectWith(a);
    EXPECT_EQ(BytesOf(a), WithLowBytes(a, {0xF0, 0x0F})) << bits;
    a.UnionWith(a);
    EXPECT_EQ(BytesOf(a), WithLowBytes(a, {0xF0, 0x0F})) << bits;
  }
}

TEST_F(BitSetTest, UnionOrsAndMakesABodyWhenNeeded) {
  CBitSet set(16);
  set.UnionWith(CBitSet(16));
  EXPECT_TRUE(set.IsNull());
  CBitSet other(16);
  other.SetBit(12, true);
  set.UnionWith(other);
  EXPECT_TRUE(set.TestBit(12));
  set.SetBit(0, true);
  set.UnionWith(other);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0x01, 0x10}));
  EXPECT_FALSE(other.TestBit(0));
}

TEST_F(BitSetTest, UnionWithALongerSetBringsNoBitsPastTheCount) {
  CBitSet set(10);
  CBitSet longer(16);
  longer.SetBit(12, true);
  set.UnionWith(longer);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0x00, 0x00}));
  EXPECT_TRUE(set.IsEmpty());
}

TEST_F(BitSetTest, IsEqualComparesSizeThenBits) {
  CBitSet a(16), b(16), c(17);
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_FALSE(a.IsEqual(c));
  a.SetBit(7, true);
  b.SetBit(7, true);
  EXPECT_FALSE(a.IsNull());
  EXPECT_TRUE(a.IsEqual(b));
  b.SetBit(8, true);
  EXPECT_FALSE(a.IsEqual(b));
  CBitSet shared(a);
  EXPECT_TRUE(shared.IsEqual(a));
}

TEST_F(BitSetTest, SetBytesCopiesWhatFitsAndAnswersTheByteCount) {
  CBitSet set(16);
  const uint8_t bytes[] = {0x12, 0x34, 0x56};
  EXPECT_EQ(set.SetBytes(bytes, 3), 2u);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0x12, 0x34}));
  EXPECT_EQ(set.SetBytes(bytes + 2, 1), 2u);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0x56, 0x34}));
}

TEST_F(BitSetTest, SetBytesClearsBitsPastTheCount) {
  CBitSet set(10);
  const uint8_t high[] = {0x00, 0xFC};
  set.SetBytes(high, 2);
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_TRUE(set.IsEqual(CBitSet(10)));
  const uint8_t all[] = {0xFF, 0xFF};
  set.SetBytes(all, 2);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0xFF, 0x03}));
}

TEST_F(BitSetTest, GetBytesOfABodilessSetZeroesOnlyItsBytes) {
  CBitSet set(16);
  uint8_t buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_EQ(set.GetBytes(buffer, 4), 0u);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4),
            (std::vector<uint8_t>{0x00, 0x00, 0xAA, 0xAA}));
}

TEST_F(BitSetTest, GetBytesCopiesNoMoreThanTheBufferHolds) {
  CBitSet set(24);
  set.SetBytes(std::vector<uint8_t>{1, 2, 3}.data(), 3);
  uint8_t buffer[3] = {0xAA, 0xAA, 0xAA};
  EXPECT_EQ(set.GetBytes(buffer, 2), 3u);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), (std::vector<uint8_t>{1, 2, 0xAA}));
}

TEST_F(BitSetTest, SetByteWritesOneByteAndGetByteReadsIt) {
  CBitSet set(20);  // 3 bytes, the last holding only 4 bits
  EXPECT_EQ(set.GetByte(0), 0);
  set.SetByte(1, 0xA5);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{0x00, 0xA5, 0x00}));
  EXPECT_EQ(set.GetByte(1), 0xA5);
  EXPECT_TRUE(set.TestBit(8));
  EXPECT_FALSE(set.TestBit(9));
  // The last byte keeps no bits past the bit count.
  set.SetByte(2, 0xFF);
  EXPECT_EQ(set.GetByte(2), 0x0F);
  EXPECT_EQ(set.GetByte(3), 0);
}

TEST_F(BitSetTest, SetByteOutsideTheSetMakesNoBody) {
  CBitSet set(16);
  set.SetByte(2, 0xFF);
  EXPECT_TRUE(set.IsNull());
  EXPECT_EQ(set.GetByte(2), 0);
}

TEST_F(BitSetTest, SetByteOnASharedSetLeavesTheSharerAlone) {
  for (const uint32_t bits : kSizes) {
    CBitSet original(bits);
    original.SetByte(0, 0x11);
    CBitSet copy(original);
    copy.SetByte(0, 0x22);
    EXPECT_EQ(original.GetByte(0), 0x11) << bits;
    EXPECT_EQ(copy.GetByte(0), 0x22) << bits;
  }
}

TEST_F(BitSetTest, SetByteOfTheLastByteOfALargeSetKeepsNoBitsPastTheCount) {
  CBitSet set(kLargeBits);
  set.SetByte(set.GetByteCount() - 1, 0xFF);
  EXPECT_EQ(set.GetByte(set.GetByteCount() - 1), 0x01);
  EXPECT_TRUE(set.TestBit(kLargeBits - 1));
}

TEST_F(BitSetTest, SmallSetsNeverAskForMemory) {
  CAllocationFailures::Arm(kBitSetAllocations, 100);
  CBitSet set(CBitSet::kInlineBytes * 8);
  set.SetBit(255, true);
  CBitSet copy(set);
  copy.SetByte(0, 0x7);
  EXPECT_EQ(set.GetStatus(), 0);
  EXPECT_EQ(copy.GetStatus(), 0);
  EXPECT_TRUE(copy.TestBit(255));
  EXPECT_EQ(set.GetByte(0), 0);
  EXPECT_EQ(copy.GetByte(0), 0x7);
  EXPECT_EQ(CAllocationFailures::GetFailed(&kBitSetAllocations), 0);
}

TEST_F(BitSetTest, FailedAllocationSetsStatusAndIgnoresTheWrite) {
  CBitSet set(kLargeBits);
  CAllocationFailures::Arm(kBitSetAllocations, 1);
  set.SetBit(3, true);
  EXPECT_EQ(set.GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(set.IsNull());
  EXPECT_FALSE(set.TestBit(3));
  EXPECT_EQ(set.SetBytes(std::vector<uint8_t>{1, 2}.data(), 2), set.GetByteCount());
  EXPECT_EQ(set.GetStatus(), kStatusOutOfMemory);
}

TEST_F(BitSetTest, FailedUnsharingDropsOnlyThisSetsShare) {
  CBitSet original(kLargeBits);
  original.SetBit(3, true);
  CBitSet copy(original);
  CAllocationFailures::Arm(kBitSetAllocations, 1);
  copy.SetBit(4, true);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(original.GetStatus(), 0);
  EXPECT_EQ(BytesOf(original), WithLowBytes(original, {0x08, 0x00}));
  // The original now holds the body alone and writes in place.
  original.SetBit(5, true);
  EXPECT_EQ(BytesOf(original), WithLowBytes(original, {0x28, 0x00}));
}

TEST_F(BitSetTest, CopiesAreDestroyedThroughTheBase) {
  // The destructor is virtual: a derived set deleted through the base
  // releases its shared body exactly once.
  struct Derived : CBitSet {
    Derived() : CBitSet(kLargeBits) {}
  };
  CBitSet kept(kLargeBits);
  kept.SetBit(1, true);
  CBitSet* derived = new Derived;
  *derived = kept;
  delete derived;
  EXPECT_TRUE(kept.TestBit(1));
}

}  // namespace bit_set_test
