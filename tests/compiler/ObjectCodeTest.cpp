/*
 * Checks the object that holds one compiled procedure: kind, name, entry offset, constant pool and
 * code bytes. BuildImage packs these into one block and ReadImage unpacks it, so many tests
 * compare bytes or go there and back. Failures are kept as a status on the object, after which
 * BuildImage gives an empty block. The closing tests use seeded random procedures, first whole and
 * then cut or damaged.
 */
#include "model/rules/image/ObjectCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/rules/CompilerStatus.h"
#include "support/RefStringText.h"

namespace object_code_test {

std::vector<uint8_t> Bytes(const CBlockDyn& block) {
  return std::vector<uint8_t>(block.GetData(), block.GetData() + block.GetLength());
}

// Lets a hand-written byte list be passed to the ReadImage overload that takes a block.
CBlockDyn Block(const std::vector<uint8_t>& bytes) {
  return CBlockDyn::FromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A procedure with a name, two constants and a little code.
void FillSample(CObjectCode& code) {
  // An ASSERT that fails here leaves only this helper, not the test that called it.
  code.SetKind(12);
  code.SetName("np");
  CObjectPath path;
  path.treePath.AddStep(kStepChildNumber, 0, 2);
  path.part = 1;
  ASSERT_EQ(code.GetPool().AddObjectPath(path), 1);
  ASSERT_EQ(code.GetPool().AddValue(CTaggedValue(7)), 1);
  // BeginRule 0, PushConstant 1, which refers to the value 7 added above, and Return: seven bytes
  // in all.
  const uint8_t instructions[] = {217, 0, 0, 185, 1, 0, 193};
  ASSERT_TRUE(code.AppendCode(instructions, sizeof instructions));
}

class ObjectCodeTest : public ::testing::Test {
 protected:
  // Disarms the allocation failures after each test, so that one test's setting cannot make the
  // next one fail.
  void TearDown() override { CAllocationFailures::Arm(kCompilerAllocations, 0); }
};

TEST_F(ObjectCodeTest, ImageIsLaidOutFieldByField) {
  CObjectCode code;
  FillSample(code);
  // The order is kind, name with its zero, 16-bit entry offset, 16-bit pool length, pool, 16-bit
  // code length and code. With the name "np" the entry offset is at 4, the pool length at 6 and
  // the pool at 8.
  const std::vector<uint8_t> image = Bytes(code.BuildImage());
  ASSERT_GE(image.size(), 8u);
  EXPECT_EQ(image[0], 12);
  EXPECT_EQ(std::string(image.begin() + 1, image.begin() + 3), "np");
  EXPECT_EQ(image[3], 0);
  EXPECT_EQ(image[4] | image[5] << 8, 0);
  const uint32_t poolLength = image[6] | image[7] << 8;
  const std::vector<uint8_t> pool(image.begin() + 8, image.begin() + 8 + poolLength);
  // The path item takes 8 bytes and the value item 5. With two counts and two item lengths of 2
  // bytes each, the pool is 21 bytes long.
  const std::vector<uint8_t> expectedPool = {1, 0, 8, 0, 0x10, 0x80, 1, 0, 2, 0x81, 1, 0x86,
                                             1, 0, 5, 0, 1, 7, 0, 0, 0};
  EXPECT_EQ(pool, expectedPool);
  const uint32_t codeAt = 8 + poolLength;
  // Here 8 + 21 + 2 + 7 = 38 bytes. The check comes first because the next lines index by this
  // position.
  ASSERT_EQ(image.size(), codeAt + 2 + 7u);
  EXPECT_EQ(image[codeAt] | image[codeAt + 1] << 8, 7);
  EXPECT_EQ(image.back(), 193);
}

TEST_F(ObjectCodeTest, EmptyNameIsOneZeroByteAndTheEntryOffsetFollowsAtTwo) {
  CObjectCode code;
  code.SetKind(10);
  const uint8_t ret = 193;
  ASSERT_TRUE(code.AppendCode(&ret, 1));
  const std::vector<uint8_t> image = Bytes(code.BuildImage());
  // Without a name the fields move up: kind 10, the name's zero, entry offset 0, pool length 4,
  // the empty pool's two counts, code length 1 and the code.
  EXPECT_EQ(image, (std::vector<uint8_t>{10, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 193}));
}

TEST_F(ObjectCodeTest, ImageReadsBackToTheSameProcedure) {
  CObjectCode code;
  FillSample(code);
  const CBlockDyn image = code.BuildImage();
  CObjectCode back;
  ASSERT_TRUE(back.ReadImage(image));
  EXPECT_EQ(back.GetStatus(), 0);
  EXPECT_EQ(back.GetKind(), 12);
  EXPECT_EQ(Text(back.GetName()), "np");
  ASSERT_EQ(back.GetCodeLength(), 7u);
  EXPECT_EQ(std::vector<uint8_t>(back.GetCode(), back.GetCode() + 7),
            (std::vector<uint8_t>{217, 0, 0, 185, 1, 0, 193}));
  EXPECT_EQ(back.GetPool().GetValue(1).GetNumber(), 7);
  EXPECT_EQ(back.GetPool().GetObjectPath(1).part, 1);
  // Building again from the object read back must give the same bytes, which also covers fields
  // not compared one by one above.
  EXPECT_EQ(Bytes(back.BuildImage()), Bytes(image));
}

TEST_F(ObjectCodeTest, KeyedRuleImageIsTheFixedSixteenBytes) {
  const std::vector<uint8_t> expected = {0x11, 0x71, 0x71, 0x71, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 0xC1};
  EXPECT_EQ(Bytes(MakeKeyedRuleImage()), expected);

  // An ordinary procedure with this kind, the name "qqq", no constants and a lone Return builds
  // the same 16 bytes, so the fixed image follows the general layout.
  CObjectCode keyed;
  keyed.SetKind(kProcedureKeyedRule);
  keyed.SetName("qqq");
  const uint8_t ret = 193;
  ASSERT_TRUE(keyed.AppendCode(&ret, 1));
  EXPECT_EQ(Bytes(keyed.BuildImage()), expected);

  CObjectCode back;
  ASSERT_TRUE(back.ReadImage(MakeKeyedRuleImage()));
  EXPECT_EQ(back.GetKind(), kProcedureKeyedRule);
  EXPECT_EQ(Text(back.GetName()), "qqq");
}

TEST_F(ObjectCodeTest, MalformedImagesAreRefusedWithStatusOneAndNoCode) {
  CObjectCode code;
  FillSample(code);
  const std::vector<uint8_t> good = Bytes(code.BuildImage());
  std::vector<uint8_t> longer = good;
  // The code must end exactly where the image does, so a single byte too many is refused just like
  // one too few.
  longer.push_back(0);
  std::vector<uint8_t> shorter = good;
  shorter.pop_back();
  const std::vector<uint8_t> noCode = {10, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
  // The entry offset must be below the code length: offset 1 with one byte of code is already
  // outside.
  const std::vector<uint8_t> entryPastCode = {10, 0, 1, 0, 4, 0, 0, 0, 0, 0, 1, 0, 193};
  const std::vector<uint8_t> nameWithoutEnd = {10, 'a', 'b'};
  // The pool length says 200 while two bytes follow it.
  const std::vector<uint8_t> poolPastEnd = {10, 0, 0, 0, 200, 0, 0, 0};
  struct SCase {
    const char* what;
    std::vector<uint8_t> image;
  };
  const SCase cases[] = {{"one byte longer", longer},        {"one byte shorter", shorter},
                         {"N = 0", noCode},                  {"entry offset past the code", entryPastCode},
                         {"name without its zero", nameWithoutEnd}, {"pool past the end", poolPastEnd},
                         {"empty", {}}};
  for (const SCase& c : cases) {
    CObjectCode back;
    EXPECT_FALSE(back.ReadImage(Block(c.image))) << c.what;
    EXPECT_EQ(back.GetStatus(), kStatusMalformedImage) << c.what;
    EXPECT_EQ(back.GetCodeLength(), 0u) << c.what;
    // A refused image leaves no constants behind, even where its pool was readable, as with the
    // entry offset past the code.
    EXPECT_EQ(back.GetPool().GetValueCount() + back.GetPool().GetObjectPathCount(), 0u) << c.what;
  }
}

TEST_F(ObjectCodeTest, ReadingIntoAUsedObjectKeepsNoConstantOfTheImageBefore) {
  CObjectCode code;
  FillSample(code);
  CObjectCode back;
  ASSERT_TRUE(back.ReadImage(code.BuildImage()));
  ASSERT_EQ(back.GetPool().GetValueCount(), 1u);
  // The second image has an empty pool. It must replace the sample's constants, or indexes in the
  // new code would find old entries.
  ASSERT_TRUE(back.ReadImage(MakeKeyedRuleImage()));
  EXPECT_EQ(back.GetPool().GetValueCount(), 0u);
  EXPECT_EQ(back.GetPool().GetObjectPathCount(), 0u);
  EXPECT_EQ(back.GetPool().GetStatus(), 0);
  EXPECT_EQ(back.GetCodeLength(), 1u);
}

TEST_F(ObjectCodeTest, ReserveAcceptsThirtyTwoThousandBytesAndRefusesOneMore) {
  CObjectCode code;
  // The limit of 32,000 bytes is itself allowed.
  EXPECT_TRUE(code.Reserve(32000));
  EXPECT_EQ(code.GetStatus(), 0);
  EXPECT_GE(code.GetCodeCapacity(), 32000u);
  EXPECT_FALSE(code.Reserve(32001));
  EXPECT_EQ(code.GetStatus(), kStatusTooMany);
  EXPECT_EQ(code.GetCodeLength(), 0u);
  // The refused request also gives up the buffer reserved before, so the capacity falls to 0 and
  // does not stay at 32,000.
  EXPECT_EQ(code.GetCodeCapacity(), 0u);
  EXPECT_TRUE(code.BuildImage().IsEmpty());
}

TEST_F(ObjectCodeTest, ReserveKeepsTheCodeWhenItGrows) {
  CObjectCode code;
  const uint8_t bytes[] = {1, 2, 3};
  ASSERT_TRUE(code.AppendCode(bytes, 3));
  // Growing must carry the three bytes over to the larger buffer and leave the length at 3.
  ASSERT_TRUE(code.Reserve(1000));
  ASSERT_EQ(code.GetCodeLength(), 3u);
  EXPECT_EQ(code.GetCode()[2], 3);
}

TEST_F(ObjectCodeTest, FailedCodeAllocationLeavesStatus3000AndNoImage) {
  CObjectCode code;
  // With a count of 1 the very next allocation fails, which is the one AppendCode needs for its
  // first byte.
  CAllocationFailures::Arm(kCompilerAllocations, 1);
  const uint8_t ret = 193;
  EXPECT_FALSE(code.AppendCode(&ret, 1));
  EXPECT_EQ(code.GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(code.BuildImage().IsEmpty());
}

TEST_F(ObjectCodeTest, AnImagePastSixtyFiveThousandBytesIsRefused) {
  CObjectCode code;
  // 32,000 code bytes and a pool of two long texts pass 65,535 together
  // while the pool alone stays below it.
  std::vector<uint8_t> instructions(32000, 193);
  ASSERT_TRUE(code.AppendCode(instructions.data(), 32000));
  // Each text takes 17,004 bytes in the pool, which makes the pool 34,012 with its counts. Adding
  // 32,000 bytes of code and 8 bytes for the other fields gives 66,020, above 65,535.
  ASSERT_NE(code.GetPool().AddValue(CTaggedValue(CRefString::FromFill('a', 17000))), 0);
  ASSERT_NE(code.GetPool().AddValue(CTaggedValue(CRefString::FromFill('b', 17000))), 0);
  EXPECT_TRUE(code.BuildImage().IsEmpty());
  EXPECT_EQ(code.GetStatus(), kStatusTooMany);
}

TEST_F(ObjectCodeTest, APoolFailureMeansNoImage) {
  CObjectCode code;
  const uint8_t ret = 193;
  ASSERT_TRUE(code.AppendCode(&ret, 1));
  // Armed after the code is in place, so the failure hits the pool and not the code buffer.
  CAllocationFailures::Arm(kCompilerAllocations, 1);
  EXPECT_EQ(code.GetPool().AddValue(CTaggedValue(1)), 0);
  EXPECT_EQ(code.GetPool().GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(code.BuildImage().IsEmpty());
  // The object itself had no error before. BuildImage finds the pool's status and takes it over as
  // its own.
  EXPECT_EQ(code.GetStatus(), kStatusOutOfMemory);
}

// A procedure of random constants and code, as a generator might leave it.
void FillRandom(CObjectCode& code, std::mt19937& random) {
  code.SetKind(static_cast<uint8_t>(10 + random() % 8));
  code.SetName(CRefString::FromFill(static_cast<char>('a' + random() % 26), random() % 12));
  // Up to 39 rounds, each adding a path and a value. Repeats share an entry and empty paths take
  // none, so the pool may hold fewer than the number of rounds.
  for (uint32_t i = random() % 40; i > 0; --i) {
    CObjectPath path;
    for (uint32_t s = random() % 4; s > 0; --s) {
      path.treePath.AddStep(static_cast<int32_t>(1 + random() % 5), static_cast<uint8_t>(random()),
                            static_cast<uint8_t>(random()));
    }
    path.part = static_cast<int32_t>(random() % 3);
    path.side = static_cast<int32_t>(random() % 2);
    // The remainder is shifted so that negative numbers occur too: -2 to 2 here and -3 to 3 for
    // the next field.
    path.pairIndex = static_cast<int32_t>(random() % 5) - 2;
    path.transIndex = static_cast<int32_t>(random() % 7) - 3;
    path.partOfSpeech = static_cast<uint8_t>(random() % 22);
    code.GetPool().AddObjectPath(path);
    if (random() % 2 != 0) {
      code.GetPool().AddValue(CTaggedValue(static_cast<int32_t>(random())));
    } else {
      code.GetPool().AddValue(CTaggedValue(CRefString::FromFill(static_cast<char>('A' + random() % 26),
                                                                random() % 9)));
    }
  }
  // At least one byte, because an image without code is refused on reading. The bytes need not
  // form valid instructions, as reading an image does not decode them.
  std::vector<uint8_t> bytes(1 + random() % 300);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  ASSERT_TRUE(code.AppendCode(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

TEST_F(ObjectCodeTest, RandomProceduresSurviveTheRoundTrip) {
  // A fixed seed repeats the same number sequence on each run, so the round printed with a failure
  // can be reproduced.
  std::mt19937 random(20261215);
  for (int round = 0; round < 200; ++round) {
    CObjectCode code;
    FillRandom(code, random);
    const CBlockDyn image = code.BuildImage();
    ASSERT_FALSE(image.IsEmpty()) << round;
    CObjectCode back;
    ASSERT_TRUE(back.ReadImage(image)) << round;
    ASSERT_EQ(back.GetPool().GetValueCount(), code.GetPool().GetValueCount());
    // Pool indexes start at 1, so the loop runs up to and including the count.
    for (uint16_t i = 1; i <= code.GetPool().GetValueCount(); ++i) {
      EXPECT_TRUE(back.GetPool().GetValue(i).Equals(code.GetPool().GetValue(i))) << round << " value " << i;
    }
    ASSERT_EQ(back.GetPool().GetObjectPathCount(), code.GetPool().GetObjectPathCount());
    for (uint16_t i = 1; i <= code.GetPool().GetObjectPathCount(); ++i) {
      EXPECT_TRUE(back.GetPool().GetObjectPath(i).Equals(code.GetPool().GetObjectPath(i))) << round;
    }
    EXPECT_EQ(Bytes(back.BuildImage()), Bytes(image)) << round;
  }
}

// Every cut of a valid image, and images with random bytes changed, are
// read inside their own bytes: each is copied to a block of exactly its
// length, so the sanitizers catch any read past it.
TEST_F(ObjectCodeTest, DamagedImagesAreNeverReadOutsideTheirBytes) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    CObjectCode code;
    FillRandom(code, random);
    const std::vector<uint8_t> good = Bytes(code.BuildImage());
    // Cuts run from no bytes to one byte short. The full length is left out because that image is
    // valid.
    for (size_t cut = 0; cut < good.size(); ++cut) {
      std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
      CObjectCode back;
      EXPECT_FALSE(back.ReadImage(truncated.data(), static_cast<uint32_t>(truncated.size()))) << cut;
      EXPECT_EQ(back.GetStatus(), kStatusMalformedImage);
      EXPECT_EQ(back.GetPool().GetValueCount(), 0u);
    }
    for (int damage = 0; damage < 200; ++damage) {
      std::vector<uint8_t> bad = good;
      // The three positions may coincide, and a new byte may equal the old one, so the image can
      // still be readable.
      for (int k = 0; k < 3; ++k) bad[random() % bad.size()] = static_cast<uint8_t>(random());
      CObjectCode back;
      // A changed code byte, for example, still reads, so success is accepted and only a refusal
      // is checked further. The status is compared with 0 because a bad path item and a malformed
      // image report different codes.
      if (!back.ReadImage(bad.data(), static_cast<uint32_t>(bad.size()))) {
        EXPECT_NE(back.GetStatus(), 0);
        EXPECT_EQ(back.GetCodeLength(), 0u);
      }
    }
  }
}

}  // namespace object_code_test
