/*
 * Checks how a reading answers an operation through TestOp and carries one out through ApplyOp. Op
 * packs a kind, a category byte and a number or text into an operation, and Noun supplies a fresh
 * sample reading to query or change. Applying a form operation touches the main features and the
 * agreement and person vectors, so the tests look beyond the return value. The category byte
 * changes its meaning with the kind, and again between TestOp and ApplyOp.
 * SampleReadingIsWhatTheTestsAssume checks Noun itself, so look there first when many cases fail
 * together.
 */
#include "model/reading/ReadingOp.h"

#include <gtest/gtest.h>

#include <bit>

#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "support/RefStringText.h"

namespace reading_op_test {

// Noun turns this into the mask 1u << 4, which is 16. The clear-bit row in the table asks for bit
// 31, so this number must stay different from 31.
constexpr uint32_t kSetBit = 4;  // the attribute bit the sample reading has

// A literal 0 as the third argument picks this overload, because int is an exact match while a
// null pointer needs a conversion. Op(ReadingOpSlotValue, 0, 0) therefore carries the integer 0
// and no text.
CReadingOp Op(int32_t kind, uint8_t category, int32_t number) {
  return CReadingOp(kind, category, CTaggedValue(number));
}
CReadingOp Op(int32_t kind, uint8_t category, const char* text) {
  return CReadingOp(kind, category, CTaggedValue(CRefString(text)));
}

// An English noun "Paris" (entry text "Paris"), singular, with one
// attribute bit, the feature spec Gender, slot 1 holding "x", agreeing in the
// singular and the third person singular.
CTransInfoHandle Noun() {
  CTransInfoHandle noun;
  noun.SetLiteral(CRefString("Paris"), kPosNoun, 0, kLanguageEnglish);
  // SetLiteral leaves an English noun with both numbers, as the "houses" test relies on. Byte 1 is
  // therefore emptied first and then given 0x1, the singular alone; without this the plural rows
  // of the table would answer true.
  noun.FeaturesRef().SetByte(1, 0);
  noun.FeaturesRef().SetByte(1, 0x1);
  noun.AttributesRef().SetMask(1u << kSetBit);
  noun.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Gender=n"));
  noun.SlotTableRef().SetSlot(kPosNoun, CTaggedValue(CRefString("x")));
  // Each vector is cleared before its one form is set, so nothing left by SetLiteral can satisfy a
  // test. In byte 1, 0x1 is the singular here, and 0x4 in the person vector below is the third
  // person singular.
  noun.AgreementFeaturesRef().Clear();
  noun.AgreementFeaturesRef().SetByte(1, 0x1);
  noun.PersonFeaturesRef().Clear();
  noun.PersonFeaturesRef().SetByte(1, 0x4);
  return noun;
}

TEST(ReadingOpTest, KeepsWhatItWasBuiltWith) {
  const CReadingOp op = Op(ReadingOpEntryText, kPosVerb, "go");
  EXPECT_EQ(op.GetStatus(), 0);
  EXPECT_EQ(op.GetKind(), ReadingOpEntryText);
  EXPECT_EQ(op.GetCategory(), kPosVerb);
  EXPECT_EQ(Text(op.GetOperand().GetText()), "go");
  // A nonzero category wins over the argument, so verb stays verb. The next line shows the other
  // branch, where category 0 gives way to the argument and becomes noun.
  EXPECT_EQ(op.CategoryFor(kPosNoun), kPosVerb);
  EXPECT_EQ(Op(ReadingOpCategory, 0, 0).CategoryFor(kPosNoun), kPosNoun);
}

// The absent forms matter as much as the present ones: a row that expects false for the plural
// proves something only while Noun really lacks it.
TEST(ReadingOpTest, SampleReadingIsWhatTheTestsAssume) {
  const CTransInfoHandle noun = Noun();
  const CFeatureVector features = noun.GetFeatures();
  ASSERT_TRUE(features.HasForm(kPosNoun, kFormSingular, kLanguageEnglish));
  ASSERT_FALSE(features.HasForm(kPosNoun, kFormPlural, kLanguageEnglish));
  ASSERT_TRUE(noun.GetAgreementFeatures().HasAgreementForm(kFormSingular, kLanguageEnglish));
  ASSERT_TRUE(noun.GetPersonFeatures().HasPersonForm(kFormThirdSingular, kLanguageEnglish));
  ASSERT_FALSE(noun.GetPersonFeatures().HasPersonForm(kFormThirdPlural, kLanguageEnglish));
}

TEST(ReadingOpTest, TestsAnswerByKind) {
  struct Case {
    const char* name;
    CReadingOp op;
    bool expected;
  };
  // For the category, attribute, spec, entry text and main form kinds, a nonzero category must
  // match the reading's noun or the answer is false. Slot rows ignore it: kPosVerb with "x" holds,
  // because the slot of the reading's own category is read. For vector forms the byte selects the
  // vector: 1 asks the agreement vector, while 0, 7 and kPosVerb ask the person vector.
  const Case cases[] = {
      {"category 0 is the reading's own", Op(ReadingOpCategory, 0, 0), true},
      {"same category", Op(ReadingOpCategory, kPosNoun, 0), true},
      {"verb test on a noun", Op(ReadingOpCategory, kPosVerb, 0), false},
      {"attribute bit set", Op(ReadingOpAttribute, 0, kSetBit), true},
      {"attribute bit set, wrong category", Op(ReadingOpAttribute, kPosVerb, kSetBit), false},
      {"attribute bit clear", Op(ReadingOpAttribute, kPosNoun, 31), false},
      {"attribute bit out of range", Op(ReadingOpAttribute, kPosNoun, 40), false},
      {"negative attribute bit", Op(ReadingOpAttribute, kPosNoun, -1), false},
      {"spec present", Op(ReadingOpFeatureSpec, 0, "Gender"), true},
      {"spec present, wrong category", Op(ReadingOpFeatureSpec, kPosAdjective, "Gender"), false},
      {"spec absent", Op(ReadingOpFeatureSpec, 0, "Number"), false},
      {"spec name case counts", Op(ReadingOpFeatureSpec, 0, "gender"), false},
      {"entry text equal", Op(ReadingOpEntryText, 0, "Paris"), true},
      {"entry text case counts", Op(ReadingOpEntryText, 0, "paris"), false},
      {"entry text accents count", Op(ReadingOpEntryText, 0, "P\xE0ris"), false},
      {"entry text, wrong category", Op(ReadingOpEntryText, kPosVerb, "Paris"), false},
      {"agreement form", Op(ReadingOpVectorForm, 1, kFormSingular), true},
      {"absent agreement form", Op(ReadingOpVectorForm, 1, kFormPlural), false},
      {"byte 1 never asks the person vector", Op(ReadingOpVectorForm, 1, kFormThirdSingular),
       false},
      {"person form", Op(ReadingOpVectorForm, 7, kFormThirdSingular), true},
      {"person form, verb byte", Op(ReadingOpVectorForm, kPosVerb, kFormThirdSingular), true},
      {"person form, byte 0", Op(ReadingOpVectorForm, 0, kFormThirdSingular), true},
      {"absent person form", Op(ReadingOpVectorForm, 7, kFormThirdPlural), false},
      {"other bytes never ask the agreement vector", Op(ReadingOpVectorForm, 7, kFormSingular),
       false},
      {"reserved kind", Op(ReadingOpReserved, 0, 0), false},
      {"slot of the own category equal", Op(ReadingOpSlotValue, kPosVerb, "x"), true},
      {"slot of the own category differs", Op(ReadingOpSlotValue, 0, "y"), false},
      {"slot compares types too", Op(ReadingOpSlotValue, 0, 0), false},
      {"main form present", Op(ReadingOpForm, 0, kFormSingular), true},
      {"main form absent", Op(ReadingOpForm, 0, kFormPlural), false},
      {"main form, wrong category", Op(ReadingOpForm, kPosVerb, kFormSingular), false},
      {"kind below the range", Op(143, 0, 0), false},
      {"kind above the range", Op(152, 0, 0), false},
  };
  const CTransInfoHandle noun = Noun();
  // One EXPECT serves the whole table, so the row's name is printed to tell which case failed.
  for (const Case& c : cases) EXPECT_EQ(noun.TestOp(c.op), c.expected) << c.name;
}

// An attribute operation can hold in two ways: the bit is set, or the reading has a feature spec
// with the name that the bit carries in its category. The bit stays clear here, which leaves the
// second way alone.
TEST(ReadingOpTest, AttributeRowNamingASpecCountsWithoutItsBit) {
  const uint32_t mask = FindAttributeMask(CRefString("Literal"), kPosNoun);
  // countr_zero yields the index of the attribute only when the mask has a single bit: 0x20 would
  // give 5, but an empty mask would give 32, which is no valid bit.
  ASSERT_EQ(std::popcount(mask), 1);
  ASSERT_EQ(Text(FormatAttributeNames(kPosNoun, mask)), "+Literal");
  const int32_t bit = std::countr_zero(mask);

  CTransInfoHandle noun = Noun();
  // A false answer before the spec is added shows that this is not the bit Noun sets, so the later
  // true answer must come from the spec.
  EXPECT_FALSE(noun.TestOp(Op(ReadingOpAttribute, 0, bit)));
  noun.FeatureSpecsRef().Append(CFeatureSpec(CRefString("+Literal")));
  ASSERT_FALSE(noun.GetAttributes().TestBit(static_cast<uint32_t>(bit)));
  EXPECT_TRUE(noun.TestOp(Op(ReadingOpAttribute, 0, bit)));
  EXPECT_FALSE(noun.TestOp(Op(ReadingOpAttribute, kPosVerb, bit)));
}

TEST(ReadingOpTest, ALonePlusNamesNoSpec) {
  // Part of speech 0 has only the closing row, whose name is empty: its
  // names read "+", which must not be taken for a spec with an empty name.
  ASSERT_EQ(Text(FormatAttributeNames(0, 1u << 5)), "+");
  CTransInfoHandle unknown;
  unknown.SetLiteral(CRefString("?"), 0, 0, kLanguageEnglish);
  unknown.FeatureSpecsRef().Append(CFeatureSpec(CRefString(), CTaggedValueArray()));
  // Proves that a search for an empty name would succeed on this reading, so the false answer
  // below cannot be put down to a missing spec.
  ASSERT_TRUE(unknown.GetFeatureSpecs().Contains(CRefString()));
  EXPECT_FALSE(unknown.TestOp(Op(ReadingOpAttribute, 0, 5)));
}

TEST(ReadingOpTest, ApplyRemovesAMainFormAndTheFormsItBacked) {
  CTransInfoHandle noun;
  noun.SetLiteral(CRefString("houses"), kPosNoun, 0, kLanguageEnglish);
  // Both numbers; byte 0 backs the third person plural of an English noun.
  noun.FeaturesRef().SetByte(0, 0x8);
  ASSERT_TRUE(noun.GetFeatures().HasForm(kPosNoun, kFormPlural, kLanguageEnglish));
  ASSERT_TRUE(noun.GetFeatures().HasForm(kPosNoun, kFormThirdPlural, kLanguageEnglish));
  noun.AgreementFeaturesRef().SetByte(1, 0x3);
  // 0x3F sets six person forms and 0x3 above sets both agreement numbers, so a form that is
  // missing later was taken away by ApplyOp.
  noun.PersonFeaturesRef().SetByte(1, 0x3F);

  // False means that a main form is left, here the singular. It does not mean that nothing was
  // removed.
  EXPECT_FALSE(noun.ApplyOp(Op(ReadingOpForm, kPosNoun, kFormPlural)));

  const CFeatureVector features = noun.GetFeatures();
  EXPECT_FALSE(features.HasForm(kPosNoun, kFormPlural, kLanguageEnglish));
  EXPECT_TRUE(features.HasForm(kPosNoun, kFormSingular, kLanguageEnglish));
  const CFeatureVector agreement = noun.GetAgreementFeatures();
  EXPECT_FALSE(agreement.HasAgreementForm(kFormPlural, kLanguageEnglish));
  EXPECT_TRUE(agreement.HasAgreementForm(kFormSingular, kLanguageEnglish));
  const CFeatureVector person = noun.GetPersonFeatures();
  // The person vector keeps what the main features still back. Byte 0 carries the third person
  // plural by itself, so it outlives the plural, while the third person singular goes although the
  // singular stays.
  EXPECT_TRUE(person.HasPersonForm(kFormThirdPlural, kLanguageEnglish));
  for (int32_t form : {kFormFirstSingular, kFormSecondSingular, kFormThirdSingular,
                       kFormFirstPlural, kFormSecondPlural})
    EXPECT_FALSE(person.HasPersonForm(form, kLanguageEnglish)) << form;
}

TEST(ReadingOpTest, ApplyThatRemovesTheLastMainFormAnswersTrue) {
  CTransInfoHandle noun = Noun();
  // The singular was the sample's one main form, so its removal empties the features, and true
  // reports that.
  EXPECT_TRUE(noun.ApplyOp(Op(ReadingOpForm, kPosNoun, kFormSingular)));
  EXPECT_TRUE(noun.GetFeatures().IsEmpty());
  EXPECT_FALSE(noun.GetAgreementFeatures().HasAgreementForm(kFormSingular, kLanguageEnglish));
}

TEST(ReadingOpTest, ApplyTakesCategoryZeroLiterally) {
  CTransInfoHandle noun = Noun();
  const CTransInfoHandle before(noun);
  // The noun category is compared with 0 as it stands and does not match. Since false also follows
  // a removal that leaves other forms, the features are compared with the copy as well.
  EXPECT_FALSE(noun.ApplyOp(Op(ReadingOpForm, 0, kFormSingular)));
  EXPECT_TRUE(noun.GetFeatures().IsEqual(before.GetFeatures()));
  EXPECT_FALSE(noun.ApplyOp(Op(ReadingOpForm, kPosVerb, kFormSingular)));
  EXPECT_TRUE(noun.GetFeatures().IsEqual(before.GetFeatures()));
  // ... while the test reads 0 as the reading's own category.
  EXPECT_TRUE(noun.TestOp(Op(ReadingOpForm, 0, kFormSingular)));
}

TEST(ReadingOpTest, VectorFormApplyIgnoresTheCategoryByte) {
  CTransInfoHandle noun = Noun();
  // Unlike ReadingOpForm, this kind removes the form from a noun even with a verb byte. The
  // agreement vector loses the singular too, as the last line checks.
  EXPECT_TRUE(noun.ApplyOp(Op(ReadingOpVectorForm, kPosVerb, kFormSingular)));
  EXPECT_FALSE(noun.GetFeatures().HasForm(kPosNoun, kFormSingular, kLanguageEnglish));
  EXPECT_FALSE(noun.TestOp(Op(ReadingOpVectorForm, 1, kFormSingular)));
}

TEST(ReadingOpTest, OtherKindsChangeNothing) {
  // 148 and 151 are left out because they are the kinds that ApplyOp acts on, the vector form and
  // the main form. 143 and 152 lie just outside the range of kinds.
  for (int32_t kind : {143, 144, 145, 146, 147, 149, 150, 152}) {
    CTransInfoHandle noun = Noun();
    // Built by a second call instead of copied, so a change to noun cannot appear on both sides of
    // the comparison.
    const CTransInfoHandle before = Noun();
    EXPECT_FALSE(noun.ApplyOp(Op(kind, kPosNoun, kFormSingular))) << kind;
    EXPECT_TRUE(noun.GetFeatures().IsEqual(before.GetFeatures())) << kind;
    EXPECT_TRUE(noun.GetAgreementFeatures().IsEqual(before.GetAgreementFeatures())) << kind;
    EXPECT_TRUE(noun.GetPersonFeatures().IsEqual(before.GetPersonFeatures())) << kind;
  }
}

TEST(ReadingOpTest, PlainAndEntryReadingsAnswerNoOperation) {
  CEntryInfoHandle entry = MakeEntryInfoHandle(CRefString("Paris"), kPosNoun, 0, CFeatureVector(),
                                               CAttributeSet(), CRefString(), CRefString(),
                                               CRefString());
  // Category 0 matches the sample noun in the table above, yet an entry reading refuses it: the
  // answer depends on the type of reading, not on its data.
  EXPECT_FALSE(entry.TestOp(Op(ReadingOpCategory, 0, 0)));
  EXPECT_FALSE(entry.ApplyOp(Op(ReadingOpVectorForm, 1, kFormSingular)));
  CWordInfoHandle plain;
  plain.CategoryRef() = kPosNoun;
  EXPECT_FALSE(plain.TestOp(Op(ReadingOpCategory, kPosNoun, 0)));
}

}  // namespace reading_op_test
