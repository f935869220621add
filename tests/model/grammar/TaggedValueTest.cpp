/*
 * Checks a value that holds a type, a number, a text and a status side by side, and the growable
 * array of such values. Setting one kind fills its own member and leaves the other, so GetText and
 * GetNumber convert by type while the GetStored methods read the members as they are. Format and
 * Parse carry integers and texts faithfully; flags and texts of the second kind turn into "@" and
 * come back empty. The array reports a failed allocation by emptying itself, setting a status that
 * stays and, if one is given, writing to a status sink.
 */
#include "model/grammar/TaggedValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/containers/Arrays.h"
#include "support/RefStringText.h"

namespace tagged_value_test {

CTaggedValue Flag(int32_t number) {
  CTaggedValue value;
  value.SetFlag(number);
  return value;
}

// A second kind of text: it reads back as text, but its number is 0 even for digits, and its text
// form is "@".
CTaggedValue OtherText(const char* text) {
  CTaggedValue value;
  value.SetOtherText(text);
  return value;
}

// ---------------------------------------------------------------------------
// Single values

TEST(TaggedValueTest, DefaultValueIsEmptyWithZeroMembers) {
  const CTaggedValue value;
  EXPECT_EQ(value.GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(value.GetStatus(), 0);
  EXPECT_EQ(value.GetStoredNumber(), 0);
  EXPECT_TRUE(value.GetStoredText().IsEmpty());
  EXPECT_EQ(Text(value.GetText()), "");
  EXPECT_EQ(value.GetNumber(), 0);
}

// Numbers read as their decimal text, and texts of the first kind read as the number they spell,
// or 0 if they spell none. A flag reads like an integer here, although the two are not equal to
// each other.
TEST(TaggedValueTest, TextAndNumberFollowTheType) {
  struct Case {
    CTaggedValue value;
    std::string text;
    int32_t number;
  };
  const Case cases[] = {
      {CTaggedValue(42), "42", 42},
      {CTaggedValue(-7), "-7", -7},
      {CTaggedValue(0), "0", 0},
      {CTaggedValue(INT32_MIN), "-2147483648", INT32_MIN},
      {CTaggedValue(CRefString("123")), "123", 123},
      {CTaggedValue(CRefString("-15")), "-15", -15},
      {CTaggedValue(CRefString("Noun")), "Noun", 0},
      {Flag(5), "5", 5},
      {OtherText("77"), "77", 0},  // second-kind texts are never numbers
      {CTaggedValue(), "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.value.GetText()), c.text) << c.text;
    EXPECT_EQ(c.value.GetNumber(), c.number) << c.text;
  }
}

TEST(TaggedValueTest, TextThatOverflowsReadsAsWrappedNumber) {
  // 2147483648 is 2^31, one past INT32_MAX, and wraps to INT32_MIN. 4294967297 is 2^32 + 1 and
  // keeps only the 1.
  EXPECT_EQ(CTaggedValue(CRefString("2147483648")).GetNumber(), INT32_MIN);
  EXPECT_EQ(CTaggedValue(CRefString("4294967297")).GetNumber(), 1);
}

TEST(TaggedValueTest, SettingOneKindKeepsTheOtherMember) {
  CTaggedValue value(CRefString("kept"));
  value.SetInteger(9);
  EXPECT_EQ(value.GetType(), CTaggedValue::kTypeInteger);
  // The text is out of use while the type is integer, so only GetStoredText still shows it;
  // GetText would answer "9".
  EXPECT_EQ(Text(value.GetStoredText()), "kept");
  value.SetText("new");
  EXPECT_EQ(value.GetStoredNumber(), 9);
  EXPECT_EQ(Text(value.GetText()), "new");
}

TEST(TaggedValueTest, CopySharesTheTextBodyAndKeepsStatus) {
  CTaggedValue original(CRefString("shared text"));
  original.SetStatus(7);
  const CTaggedValue copy = original;
  // The same body address proves that the copy shares the characters and did not duplicate them.
  EXPECT_EQ(copy.GetStoredText().GetBody(), original.GetStoredText().GetBody());
  EXPECT_EQ(copy.GetStatus(), 7);
  EXPECT_EQ(copy.GetType(), CTaggedValue::kTypeText);
}

// The type is compared first, so the integer 3 and the text "3" differ. Flags match when both
// numbers are nonzero: 5 equals 9, but 0 does not even equal 0. Texts of the second kind match
// whatever they hold.
TEST(TaggedValueTest, EqualityByType) {
  struct Case {
    CTaggedValue left;
    CTaggedValue right;
    bool equal;
  };
  const Case cases[] = {
      {CTaggedValue(3), CTaggedValue(3), true},
      {CTaggedValue(3), CTaggedValue(4), false},
      {CTaggedValue(3), CTaggedValue(CRefString("3")), false},  // types differ
      {CTaggedValue(CRefString("Noun")), CTaggedValue(CRefString("Noun")), true},
      {CTaggedValue(CRefString("Noun")), CTaggedValue(CRefString("noun")), false},
      {CTaggedValue(CRefString("Noun")), CTaggedValue(CRefString("Nouns")), false},
      {Flag(5), Flag(9), true},
      {Flag(5), Flag(0), false},
      {Flag(0), Flag(0), false},
      {Flag(5), CTaggedValue(5), false},
      {OtherText("a"), OtherText("b"), true},
      {CTaggedValue(), CTaggedValue(), true},
      {CTaggedValue(), CTaggedValue(0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.left.Equals(c.right), c.equal)
        << Text(c.left.Format()) << " vs " << Text(c.right.Format());
  }
}

TEST(TaggedValueTest, FormatWritesTypeLetterAndValue) {
  struct Case {
    CTaggedValue value;
    std::string form;
  };
  // The first letter gives the type and the rest is the value. An empty text is "s" and an empty
  // value is "@", so the two stay apart.
  const Case cases[] = {
      {CTaggedValue(42), "i42"},
      {CTaggedValue(-7), "i-7"},
      {CTaggedValue(0), "i0"},
      {CTaggedValue(CRefString("Noun")), "sNoun"},
      {CTaggedValue(CRefString("")), "s"},
      {CTaggedValue(), "@"},
      {Flag(1), "@"},
      {OtherText("x"), "@"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.value.Format()), c.form);
}

TEST(TaggedValueTest, ParseReadsTheTextForm) {
  struct Case {
    const char* form;
    int type;
    int32_t number;
    std::string text;
  };
  // The letter is matched exactly, so "I42" and "x12" give an empty value, and so does an empty
  // form. A lone "i" is the integer 0, and "s12" stays a text that merely reads as 12.
  const Case cases[] = {
      {"i42", CTaggedValue::kTypeInteger, 42, "42"},
      {"i-7", CTaggedValue::kTypeInteger, -7, "-7"},
      {"i", CTaggedValue::kTypeInteger, 0, "0"},
      {"i2147483648", CTaggedValue::kTypeInteger, INT32_MIN, "-2147483648"},
      {"sNoun", CTaggedValue::kTypeText, 0, "Noun"},
      {"s", CTaggedValue::kTypeText, 0, ""},
      {"s12", CTaggedValue::kTypeText, 12, "12"},
      {"x12", CTaggedValue::kTypeEmpty, 0, ""},
      {"", CTaggedValue::kTypeEmpty, 0, ""},
      {"@", CTaggedValue::kTypeEmpty, 0, ""},
      {"I42", CTaggedValue::kTypeEmpty, 0, ""},
  };
  for (const Case& c : cases) {
    CTaggedValue value;
    value.Parse(c.form);
    EXPECT_EQ(value.GetType(), c.type) << c.form;
    EXPECT_EQ(value.GetNumber(), c.number) << c.form;
    EXPECT_EQ(Text(value.GetText()), c.text) << c.form;
  }
}

TEST(TaggedValueTest, IntegersAndTextsSurviveFormatThenParse) {
  // The two integer limits check the full range. The text "s i@" is itself made of type letters
  // and shows that only the first character of a form is taken as the type.
  const CTaggedValue values[] = {CTaggedValue(0), CTaggedValue(INT32_MAX), CTaggedValue(INT32_MIN),
                                 CTaggedValue(CRefString("Verb")), CTaggedValue(CRefString("s i@"))};
  for (const CTaggedValue& value : values) {
    CTaggedValue back;
    back.Parse(value.Format());
    EXPECT_TRUE(back.Equals(value)) << Text(value.Format());
  }
}

TEST(TaggedValueTest, FlagsAndSecondKindTextsComeBackEmpty) {
  for (const CTaggedValue& value : {Flag(3), OtherText("t"), CTaggedValue()}) {
    // Starts as the integer 17, so the empty type afterwards must come from Parse and not from the
    // default value.
    CTaggedValue back(17);
    back.Parse(value.Format());
    EXPECT_EQ(back.GetType(), CTaggedValue::kTypeEmpty);
  }
}

// Parse changes the type and at most the member that belongs to it. After "i5" the old text is
// still stored, after "snew" the number 5 is, and the unknown "?" leaves both members as they
// were. The status is not touched by parsing.
TEST(TaggedValueTest, ParseKeepsUnusedMemberAndStatus) {
  CTaggedValue value(CRefString("old text"));
  value.SetStatus(4);
  value.Parse("i5");
  EXPECT_EQ(value.GetNumber(), 5);
  EXPECT_EQ(Text(value.GetStoredText()), "old text");
  EXPECT_EQ(value.GetStatus(), 4);
  value.Parse("snew");
  EXPECT_EQ(value.GetStoredNumber(), 5);
  value.Parse("?");
  EXPECT_EQ(value.GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(value.GetStoredNumber(), 5);
  EXPECT_EQ(Text(value.GetStoredText()), "new");
}

// ---------------------------------------------------------------------------
// Arrays

class TaggedValueArrayTest : public ::testing::Test {
 protected:
  // Several tests arm failures, which would otherwise carry over into the next test.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

// Append grows as soon as the count plus one reaches the capacity, and asks for five places more
// than that sum. The first append gives 0 + 1 + 5 = 6. The sixth finds 5 + 1 = 6 places reached
// and gives 6 + 5 = 11, although one place was still free.
TEST_F(TaggedValueArrayTest, AppendGrowsInBlocksOfFiveBeyondTheIndex) {
  CTaggedValueArray array;
  EXPECT_TRUE(array.Append(CTaggedValue(1)));
  EXPECT_EQ(array.GetCapacity(), 6u);
  for (int i = 2; i <= 6; ++i) array.Append(CTaggedValue(i));
  EXPECT_EQ(array.GetCapacity(), 11u);
  ASSERT_EQ(array.GetCount(), 6u);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(array.GetAt(i).GetNumber(), static_cast<int32_t>(i + 1));
}

TEST_F(TaggedValueArrayTest, SetAtPastTheEndFillsWithDefaults) {
  CTaggedValueArray array;
  ASSERT_TRUE(array.SetAt(10, CTaggedValue(CRefString("v"))));
  EXPECT_EQ(array.GetCount(), 11u);
  // SetAt works from the index itself, so index 10 gives 10 + 5 = 15, one less than Append would
  // ask for at the same position.
  EXPECT_EQ(array.GetCapacity(), 15u);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(array.GetAt(i).GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_EQ(Text(array.GetAt(10).GetText()), "v");

  // A write within the count replaces the value and leaves the count alone.
  array.SetAt(3, CTaggedValue(3));
  EXPECT_EQ(array.GetCount(), 11u);
  EXPECT_EQ(array.GetAt(3).GetNumber(), 3);
}

TEST_F(TaggedValueArrayTest, ReadingPastTheEndAnswersTheSharedEmptyValue) {
  CTaggedValueArray array;
  array.Append(CTaggedValue(1));
  // The addresses are compared, not the contents: a read past the end refers to the one shared
  // empty value and does not grow the array.
  EXPECT_EQ(&array.GetAt(1), &CTaggedValue::Empty());
  EXPECT_EQ(&array.GetAt(UINT32_MAX), &CTaggedValue::Empty());
  EXPECT_EQ(CTaggedValue::Empty().GetType(), CTaggedValue::kTypeEmpty);
  EXPECT_TRUE(CTaggedValueArray::EmptyArray().IsEmpty());
}

TEST_F(TaggedValueArrayTest, SetSizeKeepsLeadingValuesAndSetsExactCapacity) {
  CTaggedValueArray array;
  for (int i = 0; i < 4; ++i) array.Append(CTaggedValue(i * 10));
  // SetSize reserves no spare places, in contrast to Append and SetAt, so the capacity becomes
  // exactly the new count.
  ASSERT_TRUE(array.SetSize(2));
  EXPECT_EQ(array.GetCount(), 2u);
  EXPECT_EQ(array.GetCapacity(), 2u);
  EXPECT_EQ(array.GetAt(1).GetNumber(), 10);
  ASSERT_TRUE(array.SetSize(5));
  // Growing keeps the leading values and fills the new places with empty ones.
  EXPECT_EQ(array.GetCount(), 5u);
  EXPECT_EQ(array.GetAt(1).GetNumber(), 10);
  EXPECT_EQ(array.GetAt(4).GetType(), CTaggedValue::kTypeEmpty);
  ASSERT_TRUE(array.SetSize(0));
  EXPECT_EQ(array.GetCount(), 0u);
  // A size of zero leaves no capacity at all, not just a count of zero.
  EXPECT_EQ(array.GetCapacity(), 0u);
}

TEST_F(TaggedValueArrayTest, AppendingAnOwnValueSurvivesTheGrowth) {
  CTaggedValueArray array;
  for (int i = 0; i < 6; ++i) array.Append(CTaggedValue(CRefString("first")));
  // The loop below fills up to a count of 10, the last one that fits a capacity of 11, so the
  // append after it has to grow. The argument refers into the block being replaced, so its value
  // must be taken before that block goes.
  ASSERT_EQ(array.GetCapacity(), 11u);
  while (array.GetCount() + 1 < array.GetCapacity()) array.Append(array.GetAt(0));
  array.Append(array.GetAt(0));  // forces a new block while reading the old one
  ASSERT_GT(array.GetCapacity(), 11u);
  EXPECT_EQ(Text(array.GetAt(array.GetCount() - 1).GetText()), "first");
}

// A text made of digits only becomes an integer; any other character makes it a text. So "-3" and
// " 5" stay texts although they read as -3 and 5, while the empty text has no such character and
// becomes 0. An integer does not keep its spelling: "007" reads back as "7". Wrapping keeps the
// low 32 bits: 99999999999 less 23 times 4294967296 is 1215752191.
TEST_F(TaggedValueArrayTest, AppendParsedTellsNumbersFromTexts) {
  struct Case {
    const char* text;
    int type;
    int32_t number;
    std::string asText;
  };
  const Case cases[] = {
      {"007", CTaggedValue::kTypeInteger, 7, "7"},
      {"12a", CTaggedValue::kTypeText, 12, "12a"},
      {"-3", CTaggedValue::kTypeText, -3, "-3"},
      {"", CTaggedValue::kTypeInteger, 0, "0"},
      {" 5", CTaggedValue::kTypeText, 5, " 5"},
      {"2147483647", CTaggedValue::kTypeInteger, INT32_MAX, "2147483647"},
      // Past the 32-bit range the digits wrap rather than overflow.
      {"2147483648", CTaggedValue::kTypeInteger, INT32_MIN, "-2147483648"},
      {"4294967295", CTaggedValue::kTypeInteger, -1, "-1"},
      {"4294967296", CTaggedValue::kTypeInteger, 0, "0"},
      {"99999999999", CTaggedValue::kTypeInteger, 1215752191, "1215752191"},
  };
  for (const Case& c : cases) {
    CTaggedValueArray array;
    EXPECT_TRUE(array.AppendParsed(c.text)) << c.text;
    ASSERT_EQ(array.GetCount(), 1u) << c.text;
    EXPECT_EQ(array.GetAt(0).GetType(), c.type) << c.text;
    EXPECT_EQ(array.GetAt(0).GetNumber(), c.number) << c.text;
    EXPECT_EQ(Text(array.GetAt(0).GetText()), c.asText) << c.text;
  }
}

TEST_F(TaggedValueArrayTest, EqualityComparesCountAndEveryValue) {
  CTaggedValueArray left;
  CTaggedValueArray right;
  EXPECT_TRUE(left.Equals(right));
  left.Append(CTaggedValue(1));
  EXPECT_FALSE(left.Equals(right));
  right.Append(CTaggedValue(1));
  EXPECT_TRUE(left.Equals(right));
  left.Append(CTaggedValue(CRefString("a")));
  // The counts and the first values still agree here, so the result rests on the second pair,
  // which differs in case alone.
  right.Append(CTaggedValue(CRefString("A")));
  EXPECT_FALSE(left.Equals(right));
}

TEST_F(TaggedValueArrayTest, CopiesAreIndependentAndTakeTheSink) {
  int sink = 0;
  CTaggedValueArray original;
  original.SetStatusSink(&sink);
  original.Append(CTaggedValue(1));
  original.Append(CTaggedValue(CRefString("two")));
  CTaggedValueArray copy(original);
  EXPECT_TRUE(copy.Equals(original));
  // The copy constructor takes over the sink, so failures of the copy are reported to the same
  // variable. Assignment copies the values only, and the target keeps its own setting, here none.
  EXPECT_EQ(copy.GetStatusSink(), &sink);
  copy.SetAt(0, CTaggedValue(100));
  EXPECT_EQ(original.GetAt(0).GetNumber(), 1);

  CTaggedValueArray assigned;
  assigned.Append(CTaggedValue(9));
  assigned = original;
  EXPECT_TRUE(assigned.Equals(original));
  EXPECT_EQ(assigned.GetStatusSink(), nullptr);
}

TEST_F(TaggedValueArrayTest, OutOfMemoryClearsTheArrayAndReportsThroughTheSink) {
  int sink = 0;
  CTaggedValueArray array;
  array.SetStatusSink(&sink);
  for (int i = 0; i < 10; ++i) array.Append(CTaggedValue(i));
  ASSERT_EQ(array.GetCapacity(), 11u);  // the next append needs a new block
  // Armed only once the array is filled up to its limit, so the failure meets the growth caused by
  // the next append.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(array.Append(CTaggedValue(10)));
  EXPECT_EQ(array.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(sink, kStatusOutOfMemory);
  // All ten earlier values are given up along with the block, so a caller cannot go on with the
  // old content after a failed append.
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetCapacity(), 0u);

  // The failure stays: parsing succeeds in storing but still answers false.
  EXPECT_FALSE(array.AppendParsed("1"));
  EXPECT_EQ(array.GetCount(), 1u);
  // The single armed failure is long used up; the answer is false because of the status kept from
  // before.
  EXPECT_FALSE(array.SetSize(3));
}

TEST_F(TaggedValueArrayTest, SetSizeFailureClearsTheArray) {
  CTaggedValueArray array;
  array.Append(CTaggedValue(1));
  // Changing from the capacity of 6 to exactly 4 needs a new block even though the array could
  // hold four values already, so this request meets the failure.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(array.SetSize(4));
  EXPECT_EQ(array.GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(array.IsEmpty());
}

TEST_F(TaggedValueArrayTest, AHugeIndexFailsInsteadOfWrapping) {
  CTaggedValueArray array;
  // No failure is armed here. The index is 2^32 - 3, and adding the five spare places in 32 bits
  // would wrap to 2, which would give a tiny block for a huge index. The request must be refused
  // and reported as out of memory instead.
  EXPECT_FALSE(array.SetAt(UINT32_MAX - 2, CTaggedValue(1)));
  EXPECT_EQ(array.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(array.GetCount(), 0u);
}

TEST_F(TaggedValueArrayTest, CopyOfAFailedArrayKeepsTheFailure) {
  CTaggedValueArray failed;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  failed.Append(CTaggedValue(1));
  ASSERT_EQ(failed.GetStatus(), kStatusOutOfMemory);
  // A constructor has no result to return, so the status is the only way for a copy to tell that
  // its values are not complete.
  const CTaggedValueArray copy(failed);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);

  // A copy whose own growth fails is not reported as a success afterwards.
  CTaggedValueArray source;
  source.Append(CTaggedValue(1));
  // The source already has its block, so the failure strikes the one the copy needs. The copy ends
  // up empty, and its status sets it apart from a copy of an empty array.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  const CTaggedValueArray broken(source);
  EXPECT_EQ(broken.GetStatus(), kStatusOutOfMemory);
  EXPECT_TRUE(broken.IsEmpty());
}

}  // namespace tagged_value_test
