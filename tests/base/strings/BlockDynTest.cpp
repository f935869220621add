/*
 * Exercises the byte container CBlockDyn through its bytes, its length and the body that several
 * handles can share. BlockOf and BytesOf convert between std::string and blocks, so contents can
 * be compared as plain strings. Where sharing, copying on write or growth matters, the tests look
 * at body pointers, reference counts and capacities directly. The death tests install the message
 * hook inside the child process, so the parent's hook stays as it was.
 */
#include "base/strings/BlockDyn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/core/MessageHook.h"

namespace block_dyn_test {

// The size comes from GetLength, so zero bytes inside a block are kept and compared as well.
std::string BytesOf(const CBlockDyn& block) {
  return std::string(reinterpret_cast<const char*>(block.GetData()), block.GetLength());
}

CBlockDyn BlockOf(const std::string& bytes) {
  return CBlockDyn::FromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// An empty block has no body, yet its data pointer can be read: both handles point at the same
// zero byte.
TEST(BlockDynTest, EmptyBlocksShareOneZeroByte) {
  const CBlockDyn first;
  const CBlockDyn second;
  ASSERT_NE(first.GetData(), nullptr);
  EXPECT_EQ(*first.GetData(), 0);
  EXPECT_EQ(first.GetData(), second.GetData());
  EXPECT_EQ(first.GetLength(), 0u);
  EXPECT_EQ(first.GetBody(), nullptr);
}

TEST(BlockDynTest, FromBytesCopiesIntoTheLengthsCapacityClass) {
  const char source[] = "a\0b\xFF";
  // Passing the length 4 copies the zero byte after the a and leaves out the literal's own
  // terminator. Four bytes get a body of capacity 28; the 200 bytes further down get one of 256.
  const CBlockDyn block = CBlockDyn::FromBytes(source, 4);
  EXPECT_EQ(block.GetLength(), 4u);
  EXPECT_EQ(block.GetBody()->capacity, 28u);
  EXPECT_EQ(BytesOf(block), std::string(source, 4));
  EXPECT_NE(static_cast<const void*>(block.GetData()), static_cast<const void*>(source));
  EXPECT_EQ(CBlockDyn::FromFill(7, 200).GetBody()->capacity, 256u);
}

TEST(BlockDynTest, FromFillRepeatsOneByte) {
  const CBlockDyn block = CBlockDyn::FromFill(0xAB, 5);
  EXPECT_EQ(BytesOf(block), std::string(5, '\xAB'));
}

TEST(BlockDynTest, MidCutsTheRangeToTheBlock) {
  struct SCase {
    uint32_t position;
    uint32_t count;
    const char* expected;
  };
  // Of the 12 bytes, {5, 10} can only yield the 7 from f to l. Position 12 is the end itself and
  // 13 lies beyond it; both give an empty block without a body.
  const SCase cases[] = {{5, 10, "fghijkl"}, {12, 1, ""}, {13, 1, ""}, {0, 0, ""},
                         {3, 4, "defg"},     {11, 100, "l"}, {0, 12, "abcdefghijkl"}};
  const CBlockDyn block = BlockOf("abcdefghijkl");
  for (const SCase& c : cases) {
    const CBlockDyn part = block.Mid(c.position, c.count);
    EXPECT_EQ(BytesOf(part), c.expected) << c.position << "," << c.count;
    if (std::strlen(c.expected) == 0) {
      EXPECT_EQ(part.GetBody(), nullptr);
    }
  }
}

TEST(BlockDynTest, CopiesShareUntilOneIsWritten) {
  CBlockDyn original = BlockOf("shared");
  CBlockDyn copy(original);
  EXPECT_EQ(copy.GetBody(), original.GetBody());
  EXPECT_EQ(original.GetBody()->refCount, 2);
  // The body has two holders here, so the append must move copy to a body of its own first. That
  // also lowers the count of the original body back to 1.
  copy.AppendByte('!');
  EXPECT_NE(copy.GetBody(), original.GetBody());
  EXPECT_EQ(BytesOf(original), "shared");
  EXPECT_EQ(BytesOf(copy), "shared!");
  EXPECT_EQ(original.GetBody()->refCount, 1);

  CBlockDyn writer(original);
  writer.GetWritableData()[0] = 'S';
  EXPECT_EQ(BytesOf(original), "shared");
  EXPECT_EQ(BytesOf(writer), "Shared");
}

TEST(BlockDynTest, AssignmentReleasesTheOldBodyAndSelfAssignmentDoesNothing) {
  CBlockDyn first = BlockOf("one");
  CBlockDyn second = BlockOf("two");
  SBody* oldBody = first.GetBody();
  // This second holder keeps the old body alive once first lets go of it; without it, reading
  // oldBody->refCount below would touch freed memory. The count falls from 2 to 1.
  CBlockDyn holder(first);
  first = second;
  EXPECT_EQ(first.GetBody(), second.GetBody());
  EXPECT_EQ(oldBody->refCount, 1);
  EXPECT_EQ(second.GetBody()->refCount, 2);
  CBlockDyn& alias = first;
  first = alias;
  EXPECT_EQ(second.GetBody()->refCount, 2);
  EXPECT_EQ(BytesOf(first), "two");
}

TEST(BlockDynTest, AppendingGrowsThroughTheCapacityClasses) {
  CBlockDyn block;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    // The cast wraps at 256, so i = 256 stores 0 and i = 299 stores 43.
    block.AppendByte(static_cast<uint8_t>(i));
    expected.push_back(static_cast<char>(i));
  }
  EXPECT_EQ(BytesOf(block), expected);
  EXPECT_EQ(block.GetBody()->capacity, 384u);
}

TEST(BlockDynTest, AppendJoinsBlocksIncludingItself) {
  CBlockDyn block = BlockOf("ab");
  block.Append(BlockOf("cd"));
  EXPECT_EQ(BytesOf(block), "abcd");
  block.Append(block);
  EXPECT_EQ(BytesOf(block), "abcdabcd");
  // A second handle on the same body: the append reads from the body it is about to leave, and
  // sharer must keep its 8 bytes.
  const CBlockDyn sharer(block);
  block.Append(sharer);
  EXPECT_EQ(BytesOf(block), std::string("abcdabcd") + "abcdabcd");
  EXPECT_EQ(BytesOf(sharer), "abcdabcd");
  block.Append(CBlockDyn());
  EXPECT_EQ(block.GetLength(), 16u);
}

TEST(BlockDynTest, AppendOfItsOwnBytesSurvivesGrowth) {
  CBlockDyn block = BlockOf(std::string(28, 'x'));
  // The 28 bytes fill the capacity exactly and the source points into the block's own body, so the
  // old bytes must stay readable until they are copied.
  block.Append(block.GetData(), 28);  // grows into a new body
  EXPECT_EQ(BytesOf(block), std::string(56, 'x'));
}

TEST(BlockDynTest, SetLengthZeroFillsGrowthAndCuts) {
  CBlockDyn block = BlockOf("abc");
  block.SetLength(6);
  EXPECT_EQ(BytesOf(block), std::string("abc\0\0\0", 6));
  block.SetLength(2);
  EXPECT_EQ(BytesOf(block), "ab");
  CBlockDyn empty;
  empty.SetLength(0);
  EXPECT_EQ(empty.GetBody(), nullptr);
}

TEST(BlockDynTest, ReleaseEmptiesTheHandle) {
  CBlockDyn block = BlockOf("gone");
  block.Release();
  EXPECT_EQ(block.GetBody(), nullptr);
  EXPECT_EQ(*block.GetData(), 0);
  EXPECT_TRUE(block.IsEmpty());
}

TEST(BlockDynDeathTest, NullSourceIsFatalWithTheTwoMessages) {
  // The anchors make the pattern cover the whole error output, so an extra or missing message
  // fails the test.
  EXPECT_EXIT(
      {
        SetMessageHook(&WriteMessageToStandardError);
        CBlockDyn::FromBytes(nullptr, 5);
      },
      ::testing::ExitedWithCode(1), "^ERROR in CBlockDyn object: \nmemory allocation failure\n$");
}

TEST(BlockDynDeathTest, ReportErrorWithAnotherCodeSendsOnlyTheFirstMessage) {
  EXPECT_EXIT(
      {
        SetMessageHook(&WriteMessageToStandardError);
        CBlockDyn::ReportError(5);
      },
      ::testing::ExitedWithCode(1), "^ERROR in CBlockDyn object: \n$");
}

TEST(BlockDynTest, NullSourceWithoutLengthIsTheEmptyBlock) {
  // A null source is fatal only when a length comes with it.
  EXPECT_EQ(CBlockDyn::FromBytes(nullptr, 0).GetBody(), nullptr);
}

}  // namespace block_dyn_test
