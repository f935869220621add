/*
 * Checks how a constant pool hands out indexes and how it turns into a byte image and back. Values
 * and object paths are numbered separately, each from 1. A test adds constants, compares
 * Serialize's bytes with a hand-written image, and in some cases gives those bytes to a second
 * pool through Deserialize. Failures show as a 0 index, an empty result or a false return, and the
 * pool's status then tells the cause.
 */
#include "model/rules/image/ConstantPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/rules/CompilerStatus.h"
#include "support/RefStringText.h"

namespace constant_pool_test {

// Copying into a vector lets gtest compare whole images with == and print both sides when they
// differ.
std::vector<uint8_t> Bytes(const CBlockDyn& block) {
  return std::vector<uint8_t>(block.GetData(), block.GetData() + block.GetLength());
}

class ConstantPoolTest : public ::testing::Test {
 protected:
  // Failures are armed through a static call, not on one pool, so they would outlast the test.
  // TearDown also runs after an ASSERT has ended a test early.
  void TearDown() override { CAllocationFailures::Arm(kCompilerAllocations, 0); }
};

TEST_F(ConstantPoolTest, EqualConstantsShareTheFirstIndex) {
  CConstantPool pool;
  EXPECT_EQ(pool.AddValue(CTaggedValue(5)), 1);
  EXPECT_EQ(pool.AddValue(CTaggedValue(CRefString("x"))), 2);
  EXPECT_EQ(pool.AddValue(CTaggedValue(5)), 1);
  EXPECT_EQ(pool.AddValue(CTaggedValue(CRefString("x"))), 2);
  CObjectPath path;
  path.side = 1;
  // Two values are already held, yet the first path gets 1, because the two kinds are counted
  // apart.
  EXPECT_EQ(pool.AddObjectPath(path), 1);
  EXPECT_EQ(pool.AddObjectPath(path), 1);
  EXPECT_EQ(pool.GetValueCount(), 2u);
  EXPECT_EQ(pool.GetObjectPathCount(), 1u);
}

TEST_F(ConstantPoolTest, EmptyConstantsAreNotStored) {
  CConstantPool pool;
  // Index 0 stands for no constant, so an empty value or path gets 0 and takes up no entry.
  EXPECT_EQ(pool.AddValue(CTaggedValue()), 0);
  EXPECT_EQ(pool.AddObjectPath(CObjectPath()), 0);
  EXPECT_EQ(pool.GetValueCount(), 0u);
  // An empty pool is still four bytes: a 16-bit path count, then a 16-bit value count.
  EXPECT_EQ(Bytes(pool.Serialize()), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(ConstantPoolTest, LookupsPastTheEntriesAnswerEmptyAndSet3002) {
  CConstantPool pool;
  pool.AddValue(CTaggedValue(5));
  // Asking for index 0 is legal and leaves the status at 0. Index 2 is the first one past the
  // single entry and sets the error.
  EXPECT_EQ(pool.GetValue(0).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(pool.GetStatus(), 0);
  EXPECT_EQ(pool.GetValue(2).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(pool.GetStatus(), kStatusBadIndex);
  EXPECT_TRUE(pool.GetObjectPath(9).IsEmpty());
}

TEST_F(ConstantPoolTest, ObjectPathItemsWriteTheirTagsInTheFixedOrder) {
  CConstantPool pool;
  CObjectPath path;
  path.treePath.AddStep(kStepParent, 0, 0);
  path.part = 2;
  path.side = 1;
  path.pairIndex = -1;
  path.transIndex = -2;
  path.partOfSpeech = 3;
  ASSERT_EQ(pool.AddObjectPath(path), 1);
  // The item length 22 is 1 for the start, 4 for the step, 2 for the part, 5 each for the two
  // indexes, 2 each for category and side, and 1 for the end. The order is not that of the tag
  // numbers: 0x82 for the side comes after 0x85. Numbers are little-endian, so -2 is FE FF FF FF.
  const std::vector<uint8_t> expected = {
      1, 0, 22, 0,                                        // one path of 22 bytes
      0x10, 0x80, 3, 0, 0,                                // start, the step
      0x81, 2, 0x83, 0xFF, 0xFF, 0xFF, 0xFF,              // part, CPair -1
      0x84, 0xFE, 0xFF, 0xFF, 0xFF, 0x85, 3, 0x82, 1, 0x86,  // Trans -2, category, side, end
      0, 0};
  EXPECT_EQ(Bytes(pool.Serialize()), expected);

  CConstantPool back;
  ASSERT_TRUE(back.Deserialize(pool.Serialize()));
  const CObjectPath& read = back.GetObjectPath(1);
  EXPECT_TRUE(read.Equals(path));
  EXPECT_EQ(read.pairIndex, -1);
  EXPECT_EQ(read.transIndex, -2);
}

TEST_F(ConstantPoolTest, ValuesReadBackAsIntegersAndTexts) {
  CTaggedValue flag;
  flag.SetFlag(9);
  CTaggedValue otherText;
  otherText.SetOtherText("w");
  struct SCase {
    CTaggedValue value;
    std::vector<uint8_t> item;
    // The type after reading back can differ from the one stored: a flag returns as an integer and
    // the other text kind as plain text.
    int typeBack;
  };
  const SCase cases[] = {
      {CTaggedValue(-3), {1, 0xFD, 0xFF, 0xFF, 0xFF}, CTaggedValue::kTypeInteger},
      {CTaggedValue(CRefString("ab")), {2, 'a', 'b', 0}, CTaggedValue::kTypeText},
      {CTaggedValue(CRefString("")), {2, 0}, CTaggedValue::kTypeText},
      {flag, {3, 9, 0, 0, 0}, CTaggedValue::kTypeInteger},
      {otherText, {4, 'w', 0}, CTaggedValue::kTypeText},
  };
  for (const SCase& c : cases) {
    CConstantPool pool;
    ASSERT_EQ(pool.AddValue(c.value), 1);
    // No paths, one value, then the item's 16-bit length, whose high byte is 0 for these short
    // items. "ab" gives 0, 0, 1, 0, 4, 0 followed by 2, 'a', 'b', 0.
    std::vector<uint8_t> expected = {0, 0, 1, 0, static_cast<uint8_t>(c.item.size()), 0};
    expected.insert(expected.end(), c.item.begin(), c.item.end());
    EXPECT_EQ(Bytes(pool.Serialize()), expected);
    CConstantPool back;
    ASSERT_TRUE(back.Deserialize(pool.Serialize()));
    const CTaggedValue read = back.GetValue(1);
    EXPECT_EQ(read.GetType(), c.typeBack);
    EXPECT_EQ(Text(read.GetText()), Text(c.value.GetText()));
  }
}

TEST_F(ConstantPoolTest, The65536thConstantOfOneKindIsRefused) {
  CConstantPool pool;
  // The values are distinct, so value i also gets index i, up to the highest index 16 bits can
  // hold.
  for (int32_t i = 1; i <= 65535; ++i) ASSERT_EQ(pool.AddValue(CTaggedValue(i)), i);
  EXPECT_EQ(pool.AddValue(CTaggedValue(3)), 3);  // one already held is still found
  EXPECT_EQ(pool.AddValue(CTaggedValue(65536)), 0);
  EXPECT_EQ(pool.GetStatus(), kStatusTooMany);
  // The refusal lasts: another new value gets 0 as well.
  EXPECT_EQ(pool.AddValue(CTaggedValue(-1)), 0);
}

TEST_F(ConstantPoolTest, APoolImagePastSixtyFiveThousandBytesIsRefused) {
  CConstantPool pool;
  // One text makes an image of 4 + 2 + 1 + 40,000 + 1 = 40,008 bytes. The second brings it to
  // 80,012, which is refused when serializing, not when adding.
  ASSERT_EQ(pool.AddValue(CTaggedValue(CRefString::FromFill('a', 40000))), 1);
  EXPECT_FALSE(pool.Serialize().IsEmpty());
  ASSERT_EQ(pool.AddValue(CTaggedValue(CRefString::FromFill('b', 40000))), 2);
  EXPECT_TRUE(pool.Serialize().IsEmpty());
  EXPECT_EQ(pool.GetStatus(), kStatusTooMany);
}

TEST_F(ConstantPoolTest, MalformedPoolImagesLeaveTheEmptyPool) {
  struct SCase {
    const char* what;
    std::vector<uint8_t> image;
    int32_t status;
  };
  // Faults inside a path item have a status of their own, while faults in the counts, lengths and
  // value items report a malformed image. In the fourth row the length says 9 but four bytes
  // follow.
  const SCase cases[] = {
      {"path item without its start byte", {1, 0, 2, 0, 0x11, 0x86, 0, 0}, kStatusBadObjectPathItem},
      {"path item cut inside a field", {1, 0, 4, 0, 0x10, 0x83, 1, 0x86, 0, 0}, kStatusBadObjectPathItem},
      {"path item with bytes after its end", {1, 0, 3, 0, 0x10, 0x86, 0, 0, 0}, kStatusBadObjectPathItem},
      {"item length past the image", {1, 0, 9, 0, 0x10, 0x86, 0, 0}, kStatusMalformedImage},
      {"count the bytes cannot hold", {0xFF, 0xFF, 0, 0}, kStatusMalformedImage},
      {"value text without its zero", {0, 0, 1, 0, 2, 0, 2, 'a'}, kStatusMalformedImage},
      {"value of an unknown type", {0, 0, 1, 0, 1, 0, 9}, kStatusMalformedImage},
      {"bytes after the values", {0, 0, 0, 0, 0}, kStatusMalformedImage},
      {"no value count", {0, 0}, kStatusMalformedImage},
  };
  for (const SCase& c : cases) {
    CConstantPool pool;
    EXPECT_FALSE(pool.Deserialize(c.image.data(), static_cast<uint32_t>(c.image.size()))) << c.what;
    EXPECT_EQ(pool.GetStatus(), c.status) << c.what;
    EXPECT_EQ(pool.GetObjectPathCount() + pool.GetValueCount(), 0u) << c.what;
  }
}

TEST_F(ConstantPoolTest, AssignCopiesEntriesAndStatus) {
  CConstantPool pool;
  pool.AddValue(CTaggedValue(4));
  pool.AddValue(CTaggedValue(CRefString("t")));
  CConstantPool copy;
  copy.Assign(pool);
  EXPECT_EQ(copy.GetValueCount(), 2u);
  // The copy finds "t" under its old index, so equal constants are still shared after Assign, and
  // the next new value follows at 3.
  EXPECT_EQ(copy.AddValue(CTaggedValue(CRefString("t"))), 2);
  EXPECT_EQ(copy.AddValue(CTaggedValue(8)), 3);
  EXPECT_EQ(pool.GetValueCount(), 2u);
}

TEST_F(ConstantPoolTest, FailedGrowthEmptiesTheArrayWithStatus3000) {
  CConstantPool pool;
  ASSERT_EQ(pool.AddValue(CTaggedValue(1)), 1);
  CAllocationFailures::Arm(kCompilerAllocations, 100);
  // The loop ends at the first failed growth, so the test does not depend on the exact size at
  // which the array grows.
  for (int32_t i = 2; i < 40 && pool.GetStatus() == 0; ++i) pool.AddValue(CTaggedValue(i));
  EXPECT_EQ(pool.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(pool.GetValueCount(), 0u);
  // The value 1 was held before the failure. It is gone with the rest, and the pool takes no
  // constant while the status stands.
  EXPECT_EQ(pool.AddValue(CTaggedValue(1)), 0);
  EXPECT_TRUE(pool.Serialize().IsEmpty());
}

}  // namespace constant_pool_test
