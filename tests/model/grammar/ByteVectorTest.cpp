/*
 * Checks the byte vectors that hold grammatical forms, agreement data and attribute bits. The
 * tests write single bytes or masks, read them back by byte, bit or whole mask, and then ask the
 * language grammars which forms those bytes mean. Copies may share a body, so several tests change
 * one vector and read the other. Small vectors keep their bytes inside the object, while large
 * ones allocate a body, and the failure tests arm an allocation seam just before the step that
 * needs memory.
 */
#include "model/grammar/ByteVector.h"

#include <gtest/gtest.h>

#include "base/containers/Arrays.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "support/RefStringText.h"

namespace {

class ByteVectorTest : public ::testing::Test {
 protected:
  // Armed failures live outside the fixture object, so one left armed here would hit the
  // allocations of a later test.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

TEST_F(ByteVectorTest, NewVectorReadsZeroUntilTheFirstChangeMakesTheFullBody) {
  CFeatureVector vector;
  EXPECT_EQ(vector.GetSize(), 0u);
  // The loop runs to 29, so it reads positions inside the later 25 bytes as well as positions past
  // them; both read as zero while the vector has no body.
  for (uint32_t pos = 0; pos < 30; ++pos) EXPECT_EQ(vector.GetByte(pos), 0) << pos;
  vector.OrMask(3, 0x10);
  EXPECT_EQ(vector.GetSize(), 25u);
  EXPECT_EQ(vector.GetByte(3), 0x10);
  EXPECT_EQ(vector.GetByte(2), 0);
  EXPECT_EQ(vector.GetByte(4), 0);
}

TEST_F(ByteVectorTest, PositionsAtOrPastTheSizeAreIgnored) {
  // Valid positions are 0 to 24, so the next three writes all miss. They must not create the body
  // either, which is why the size still reads 0 afterwards.
  CByteVector vector(25);
  vector.OrMask(25, 0x1);
  vector.SetByte(26, 0x1);
  vector.AndMask(40, 0x0);
  EXPECT_TRUE(vector.IsNull());
  EXPECT_EQ(vector.GetSize(), 0u);
  EXPECT_EQ(vector.GetByte(30), 0);

  // Position 24 is the last valid one. It makes the body, and the write to 25 is then ignored by a
  // vector that has one.
  vector.SetByte(24, 0x80);
  vector.OrMask(25, 0xFF);
  EXPECT_EQ(vector.GetByte(24), 0x80);
  EXPECT_EQ(vector.GetByte(25), 0);
}

TEST_F(ByteVectorTest, MaskOperationsChangeOnlyTheirByte) {
  CByteVector vector(4);
  // Traced on byte 1: 0x0F or 0x30 gives 0x3F, and 0x3F and 0xF0 gives 0x30. The neighbours 0 and
  // 2 must stay zero.
  vector.SetByte(1, 0x0F);
  vector.OrMask(1, 0x30);
  EXPECT_EQ(vector.GetByte(1), 0x3F);
  vector.AndMask(1, 0xF0);
  EXPECT_EQ(vector.GetByte(1), 0x30);
  EXPECT_EQ(vector.GetByte(0), 0);
  EXPECT_EQ(vector.GetByte(2), 0);

  EXPECT_TRUE(vector.IsSet(1));
  EXPECT_FALSE(vector.IsSet(2));
  EXPECT_TRUE(vector.TestMask(1, 0x10));
  EXPECT_FALSE(vector.TestMask(1, 0x0F));
  // Position 7 lies past the four bytes, so even a full mask finds nothing.
  EXPECT_FALSE(vector.TestMask(7, 0xFF));
}

TEST_F(ByteVectorTest, ByteKHoldsBitsEightKToEightKPlusSeven) {
  CByteVector vector(3);
  // 0x81 sets the lowest and highest bits of byte 1, which are bits 8 * 1 + 0 = 8 and 8 * 1 + 7 =
  // 15. Bits 7 and 16 belong to the neighbouring bytes.
  vector.SetByte(1, 0x81);
  EXPECT_TRUE(vector.TestBit(8));
  EXPECT_TRUE(vector.TestBit(15));
  EXPECT_FALSE(vector.TestBit(7));
  EXPECT_FALSE(vector.TestBit(16));
}

TEST_F(ByteVectorTest, ChangingACopyLeavesTheOriginalAlone) {
  CFeatureVector original;
  original.SetByte(2, 0x4);
  CFeatureVector copy(original);
  EXPECT_EQ(copy.GetByte(2), 0x4);
  copy.OrMask(2, 0x1);
  copy.SetByte(5, 0x9);
  EXPECT_EQ(original.GetByte(2), 0x4);
  EXPECT_EQ(original.GetByte(5), 0);
  EXPECT_EQ(copy.GetByte(2), 0x5);

  // Starting from 0xFF in each byte shows that Assign replaces the old content: byte 0 would stay
  // nonzero if the two were merged.
  CFeatureVector assigned(0xFF);
  assigned.Assign(original);
  EXPECT_EQ(assigned.GetByte(0), 0);
  EXPECT_EQ(assigned.GetByte(2), 0x4);
}

// A vector too large to keep its bytes itself, so that its body is
// allocated and can fail.
constexpr uint32_t kLargeVectorBytes = CBitSet::kInlineBytes + 8;

TEST_F(ByteVectorTest, FailedAllocationSetsTheStatusAndCopiesCarryIt) {
  CByteVector vector(kLargeVectorBytes);
  // Armed after construction because the first change, not the constructor, asks for the body.
  CAllocationFailures::Arm(kBitSetAllocations, 1);
  vector.OrMask(3, 0x10);
  EXPECT_EQ(vector.GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(vector.IsNull());
  EXPECT_EQ(vector.GetByte(3), 0);

  // Both the copy constructor and assignment pass the failure on, so a caller can check the status
  // on the copy it holds.
  CByteVector copy(vector);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  CByteVector assigned(kLargeVectorBytes);
  assigned = vector;
  EXPECT_EQ(assigned.GetStatus(), kStatusOutOfMemory);
}

TEST_F(ByteVectorTest, FailedUnsharingKeepsTheOtherSharersBytes) {
  CByteVector original(kLargeVectorBytes);
  original.SetByte(1, 0x2);
  CByteVector copy(original);
  // The copy still shares the original's body here, so the coming OrMask needs a body of its own
  // and fails. The copy then reads zero instead of 0x2, and nothing is written into the shared
  // bytes.
  CAllocationFailures::Arm(kBitSetAllocations, 1);
  copy.OrMask(1, 0x1);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(copy.GetByte(1), 0);
  EXPECT_EQ(original.GetStatus(), 0);
  EXPECT_EQ(original.GetByte(1), 0x2);
}

TEST_F(ByteVectorTest, ReadingSizedVectorsNeverNeedMemory) {
  // Form, agreement and attribute sets keep their bytes themselves: a seam
  // that fails every body allocation changes nothing for them.
  CAllocationFailures::Arm(kBitSetAllocations, 100);
  CFeatureVector features;
  features.OrMask(3, 0x10);
  CFeatureVector agreement(0x0F, 0x21, 0x40);
  CAttributeSet attributes(0x80000001u);
  const CFeatureVector filled(0xA5);
  CFeatureVector copy(features);
  copy.OrMask(4, 0x1);
  EXPECT_EQ(features.GetStatus(), 0);
  EXPECT_EQ(features.GetByte(3), 0x10);
  EXPECT_EQ(features.GetByte(4), 0);
  EXPECT_EQ(copy.GetByte(4), 0x1);
  EXPECT_EQ(agreement.GetByte(9), 0x40);
  EXPECT_EQ(attributes.GetMask(), 0x80000001u);
  EXPECT_EQ(filled.GetByte(24), 0xA5);
  EXPECT_EQ(filled.GetStatus(), 0);
  // Zero failures counted means that no body allocation was attempted, since the seam was armed
  // throughout and would have failed it.
  EXPECT_EQ(CAllocationFailures::GetFailed(&kBitSetAllocations), 0);
}

TEST_F(ByteVectorTest, FillConstructorSetsAllTwentyFiveBytes) {
  const CFeatureVector filled(0xA5);
  EXPECT_EQ(filled.GetSize(), 25u);
  for (uint32_t pos = 0; pos < 25; ++pos) EXPECT_EQ(filled.GetByte(pos), 0xA5) << pos;
  EXPECT_TRUE(CFeatureVector(0).IsNull());
}

TEST_F(ByteVectorTest, AgreementConstructorMakesSixteenBytesWithBytesOneAndNine) {
  const CFeatureVector vector(0x0F, 0x21, 0x40);
  EXPECT_EQ(vector.GetSize(), 16u);
  for (uint32_t pos = 0; pos < 16; ++pos) {
    // The first argument fills the vector, the second goes to byte 1 and the third to byte 9.
    const uint8_t expected = pos == 1 ? 0x21 : pos == 9 ? 0x40 : 0x0F;
    EXPECT_EQ(vector.GetByte(pos), expected) << pos;
  }
  EXPECT_EQ(vector.GetByte(16), 0);
}

TEST_F(ByteVectorTest, AttributeSetBitsAreTheMaskBits) {
  // 0x8000 is bit 15 alone, that is bit 7 of byte 1, hence the 0x80 read below. One shared bit is
  // enough for Intersects and HasAny: 0x18000 holds bits 15 and 16 and matches through bit 15.
  const CAttributeSet set(0x8000);
  EXPECT_TRUE(set.TestBit(15));
  EXPECT_FALSE(set.TestBit(0));
  EXPECT_EQ(set.GetMask(), 0x8000u);
  EXPECT_EQ(set.GetByte(1), 0x80);  // the mask's low byte is byte 0
  EXPECT_TRUE(set.Intersects(CAttributeSet(0x8001)));
  EXPECT_FALSE(set.Intersects(CAttributeSet(0x0001)));
  EXPECT_FALSE(set.Intersects(CAttributeSet()));
  EXPECT_TRUE(set.HasAny(0x18000));
  EXPECT_FALSE(set.HasAny(0x7FFF));
}

TEST_F(ByteVectorTest, SetMaskReplacesTheWholeSet) {
  CAttributeSet set(0xFFFFFFFFu);
  // This copy is taken before the change so that it can show SetMask leaving it alone. Bit 0 was
  // set before and is not in 0x80000002, so finding it clear proves a replacement and not an added
  // mask.
  const CAttributeSet shared(set);
  set.SetMask(0x80000002u);
  EXPECT_EQ(set.GetMask(), 0x80000002u);
  EXPECT_TRUE(set.TestBit(31));
  EXPECT_TRUE(set.TestBit(1));
  EXPECT_FALSE(set.TestBit(0));
  EXPECT_EQ(shared.GetMask(), 0xFFFFFFFFu);
  set.SetBit(0, true);
  EXPECT_EQ(set.GetMask(), 0x80000003u);
}

// The same bytes mean different forms in different languages, so each query needs the language
// code along with the part of speech.
TEST_F(ByteVectorTest, FormOperationsReachTheGrammarOfTheLanguage) {
  CFeatureVector vector;
  vector.SetByte(1, 0x4);  // English singular possessive noun
  vector.SetByte(0, 0x1);  // ... of the third person singular
  EXPECT_TRUE(vector.HasForm(kPosNoun, kFormPossessive, kLanguageEnglish));
  EXPECT_EQ(Text(vector.GetFormNames(kPosNoun, kLanguageEnglish)), "Singular, Possessive");
  // In the Romance grammars byte 1 0x4 is a masculine plural.
  EXPECT_TRUE(vector.HasForm(kPosNoun, kFormPlural, kLanguageSpanish));
  EXPECT_EQ(Text(vector.GetFormNames(kPosNoun, kLanguageSpanish)), "Plural, Masculine");
  // Unknown codes reach the grammar without tables.
  for (int32_t language : {0, 999, 1006, -1}) {
    EXPECT_FALSE(vector.HasForm(kPosNoun, kFormNominative, language)) << language;
    EXPECT_FALSE(vector.HasAgreementForm(kFormSingular, language)) << language;
    EXPECT_TRUE(vector.GetFormNames(kPosNoun, language).IsEmpty()) << language;
    EXPECT_FALSE(vector.ClearForm(kPosNoun, kFormSingular, language)) << language;
  }
  // The ClearForm calls with unknown codes must not have touched the bytes.
  EXPECT_EQ(vector.GetByte(1), 0x4);

  // This call returns false although it does clear byte 1, so the result does not say whether a
  // bit was removed. Byte 0 still holds 0x1 at this point.
  EXPECT_FALSE(vector.ClearForm(kPosNoun, kFormPossessive, kLanguageEnglish));
  EXPECT_EQ(vector.GetByte(1), 0x0);
  EXPECT_EQ(vector.GetByte(0), 0x1);
  EXPECT_TRUE(vector.ClearForm(kPosNoun, kFormThirdSingular, kLanguageEnglish));
}

TEST_F(ByteVectorTest, AgreementAndPersonFormsReachTheirTables) {
  // Byte 1 is read through two tables, one for agreement forms and one for person forms. The
  // person query also answers for the unknown code 999, so it does not depend on a known language.
  CFeatureVector vector(0, 0x8, 0);  // Romance feminine plural; first plural person
  EXPECT_TRUE(vector.HasAgreementForm(kFormFeminineMorph, kLanguageFrench));
  EXPECT_FALSE(vector.HasAgreementForm(kFormSingular, kLanguageFrench));
  EXPECT_TRUE(vector.HasPersonForm(kFormFirstPlural, kLanguageFrench));
  EXPECT_TRUE(vector.HasPersonForm(kFormFirstPlural, 999));
  // Clearing the agreement plural removes the 0x8 that also stood for the first plural person, so
  // the person query fails afterwards.
  vector.ClearAgreementForm(kFormPlural, kLanguageFrench);
  EXPECT_FALSE(vector.HasPersonForm(kFormFirstPlural, kLanguageGerman));
  // 0x24 is 0x20 plus 0x04; clearing the third plural person takes the 0x20 and leaves the other
  // bit.
  vector.SetByte(1, 0x24);
  vector.ClearPersonForm(kFormThirdPlural, kLanguageGerman);
  EXPECT_EQ(vector.GetByte(1), 0x04);
}

}  // namespace
