/*
 * Checks the shared, reference-counted wide and byte strings and their conversions to and from
 * narrow text. Copies and assignments share one body, and a handle that reserves or appends gets
 * its own body first, so other holders keep their text. A string without a body and one with an
 * empty body both have length 0 and compare equal, but HasBody tells them apart.
 */
#include "base/strings/WideString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/strings/RefString.h"

namespace {

std::u16string Wide(const CWideString& s) { return std::u16string(s.GetBuffer(), s.GetLength()); }

// Widened as a signed char, 0xE4 would become 0xFFE4 instead of 0x00E4. Index 3 is the terminator
// behind the three characters.
TEST(WideStringTest, FromTextWidensEachByteAsUnsigned) {
  const CWideString wide = CWideString::FromText("a\xE4\xFF");
  EXPECT_EQ(Wide(wide), u"a\u00E4\u00FF");
  EXPECT_EQ(wide.GetBuffer()[3], 0);
}

TEST(WideStringTest, NullTextGivesNoBodyAndEmptyTextAnEmptyBody) {
  const CWideString none = CWideString::FromText(nullptr);
  EXPECT_FALSE(none.HasBody());
  EXPECT_EQ(none.GetLength(), 0u);
  // Even without a body the buffer can be read and starts with a zero.
  EXPECT_EQ(none.GetBuffer()[0], 0);

  const CWideString empty = CWideString::FromText("");
  EXPECT_TRUE(empty.HasBody());
  EXPECT_EQ(empty.GetLength(), 0u);
}

TEST(WideStringTest, ReservedBodiesHoldTheRequestPlusThirtyTwo) {
  CWideString s = CWideString::FromText("abc");
  // Three characters and their zero ask for 4, and 32 are added, which gives 36. Reserve(20) fits
  // into that; Reserve(100) does not and gives 132.
  EXPECT_EQ(s.GetCapacity(), 4u + 32u);
  const char16_t* before = s.GetBuffer();
  s.Reserve(20);  // fits: the body stays
  EXPECT_EQ(s.GetBuffer(), before);
  s.Reserve(100);
  EXPECT_EQ(s.GetCapacity(), 132u);
  EXPECT_EQ(Wide(s), u"abc");
}

TEST(WideStringTest, ReservingASharedBodyGivesThisHandleItsOwnCopy) {
  const CWideString original = CWideString::FromText("shared");
  CWideString copy(original);
  EXPECT_EQ(copy.GetBuffer(), original.GetBuffer());
  // The old body has room for 2, yet sharing alone forces a new one. Six letters and the zero need
  // at least 7.
  copy.Reserve(2);  // less than the text needs: the text is kept whole
  EXPECT_NE(copy.GetBuffer(), original.GetBuffer());
  EXPECT_EQ(Wide(copy), u"shared");
  EXPECT_GE(copy.GetCapacity(), 7u);
  EXPECT_EQ(Wide(original), u"shared");
}

TEST(WideStringTest, ARefusedBodyLeavesTheStringEmptyAndOtherHoldersIntact) {
  const CWideString original = CWideString::FromText("kept");
  CWideString copy(original);
  // Adding 32 to UINT32_MAX does not fit into 32 bits, so no body is made. The handle gives up its
  // old share as well and loses its text.
  copy.Reserve(UINT32_MAX);
  EXPECT_FALSE(copy.HasBody());
  EXPECT_EQ(copy.GetLength(), 0u);
  EXPECT_EQ(Wide(original), u"kept");

  CByteString bytes = CByteString::FromText("abc");
  bytes.Reserve(UINT32_MAX);
  EXPECT_FALSE(bytes.HasBody());
  EXPECT_STREQ(bytes.GetText(), "");
}

TEST(WideStringTest, AppendingToASharedStringLeavesTheOtherHolderUnchanged) {
  const CWideString original = CWideString::FromText("ab");
  CWideString copy = original;
  copy.Append(CWideString::FromText("cd"));
  EXPECT_EQ(Wide(copy), u"abcd");
  EXPECT_EQ(Wide(original), u"ab");
}

TEST(WideStringTest, AppendingAStringToItselfDoublesIt) {
  CWideString s = CWideString::FromText("ab");
  // Five characters with the zero fit into the 36 reserved, so source and target are the same
  // body. Copying up to the terminator would overwrite that very terminator and never meet it.
  s.Append(s);
  EXPECT_EQ(Wide(s), u"abab");
  // Large enough that the body must move while its own text is the source.
  CWideString big = CWideString::FromText(std::string(40, 'x').c_str());
  // 40 characters reserve 41 + 32 = 73, but the doubled text needs 81.
  big.Append(big);
  EXPECT_EQ(Wide(big), std::u16string(80, u'x'));
}

TEST(WideStringTest, AppendingToNothingAndAppendingNothing) {
  CWideString s;
  s.Append(CWideString::FromText("x"));
  EXPECT_EQ(Wide(s), u"x");
  s.Append(CWideString());
  EXPECT_EQ(Wide(s), u"x");
}

TEST(WideStringTest, ConcatJoinsWithoutTouchingTheOperands) {
  const CWideString left = CWideString::FromText("ab");
  const CWideString right = CWideString::FromText("cd");
  const CWideString joined = CWideString::Concat(left, right);
  EXPECT_EQ(Wide(joined), u"abcd");
  EXPECT_EQ(Wide(left), u"ab");
  EXPECT_EQ(Wide(right), u"cd");
  EXPECT_EQ(Wide(CWideString::Concat(CWideString(), right)), u"cd");
}

TEST(WideStringTest, AssignmentSharesAndSelfAssignmentKeepsTheText) {
  CWideString a = CWideString::FromText("one");
  CWideString b = CWideString::FromText("two");
  b.Assign(a);
  EXPECT_EQ(b.GetBuffer(), a.GetBuffer());
  // Self-assignment must not drop the body it is about to take over.
  a.Assign(a);
  EXPECT_EQ(Wide(a), u"one");
  a.Release();
  EXPECT_FALSE(a.HasBody());
  EXPECT_EQ(Wide(b), u"one");
}

struct SCompareCase {
  const char16_t* a;
  const char16_t* b;
  int expected;
};

// The first difference decides before length does, so "b" sorts after "abc". Read as signed 16
// bits, 0xFFFF would be -1 and sort before 0x0100. Null compares like the empty text.
TEST(WideStringTest, CompareWideTextOrdersByUnsignedCharacterWithPrefixesFirst) {
  const SCompareCase cases[] = {
      {u"ab", u"abc", -1},        {u"abc", u"ab", 1},   {u"ab", u"ab", 0},
      {u"", u"", 0},              {u"b", u"abc", 1},    {u"\u00E4", u"z", 1},
      {u"\uFFFF", u"\u0100", 1},  {nullptr, u"", 0},    {nullptr, u"a", -1},
  };
  for (const SCompareCase& c : cases) {
    EXPECT_EQ(CompareWideText(c.a, c.b), c.expected);
  }
}

TEST(WideStringTest, EqualityTreatsEveryEmptyStringAlike) {
  const CWideString none;
  const CWideString empty = CWideString::FromText("");
  const CWideString ab = CWideString::FromText("ab");
  const CWideString abc = CWideString::FromText("abc");
  EXPECT_TRUE(none.IsEqual(empty));
  EXPECT_TRUE(empty.IsEqual(none));
  EXPECT_FALSE(none.IsEqual(ab));
  EXPECT_FALSE(ab.IsEqual(none));
  EXPECT_TRUE(ab.IsEqual(CWideString::FromText("ab")));
  EXPECT_FALSE(ab.IsEqual(abc));
  EXPECT_TRUE(ab.IsNotEqual(abc));
  EXPECT_FALSE(none.IsNotEqual(empty));
}

TEST(WideStringTest, FromWideTextCopiesUpToTheTerminator) {
  const CWideString s = CWideString::FromWideText(u"x\u20ACy");
  EXPECT_EQ(Wide(s), u"x\u20ACy");
  EXPECT_FALSE(CWideString::FromWideText(nullptr).HasBody());
}

TEST(WideStringTest, CharactersBeyondOneByteBecomeADotInARefString) {
  // 0x20AC does not fit into a byte and becomes a dot rather than its low byte 0xAC. Below, 0xE4
  // fits and is kept, while 0x152 does not.
  const CRefString euro = CRefString::FromWide(CWideString::FromWideText(u"\u20AC"));
  EXPECT_STREQ(euro.GetText(), ".");
  const CRefString mixed = CRefString::FromWide(CWideString::FromWideText(u"a\u00E4\u0152b"));
  EXPECT_STREQ(mixed.GetText(), "a\xE4.b");
  EXPECT_TRUE(CRefString::FromWide(CWideString()).IsEmpty());
}

TEST(WideStringTest, RefStringToWideAndBackKeepsEveryByte) {
  std::string all;
  // Zero is left out because it would end the text. Value c lands at index c - 1, so index 0xE3
  // holds 0xE4.
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  const CRefString text(all.c_str());
  const CWideString wide = text.ToWide();
  ASSERT_EQ(wide.GetLength(), 255u);
  EXPECT_EQ(wide.GetBuffer()[0xE3], 0xE4);
  EXPECT_STREQ(CRefString::FromWide(wide).GetText(), all.c_str());

  // Unlike FromText(nullptr), a default-built CRefString still gives a body, an empty one.
  const CWideString fromNull = CRefString().ToWide();
  EXPECT_TRUE(fromNull.HasBody());
  EXPECT_EQ(fromNull.GetLength(), 0u);
}

TEST(WideStringTest, ByteStringsCopyNarrowAndAppend) {
  EXPECT_FALSE(CByteString::FromText(nullptr).HasBody());
  CByteString bytes = CByteString::FromText("ab");
  const CByteString copy = bytes;
  bytes.Append(CByteString::FromText("\xE4"));
  EXPECT_STREQ(bytes.GetText(), "ab\xE4");
  EXPECT_EQ(bytes.GetLength(), 3u);
  EXPECT_STREQ(copy.GetText(), "ab");

  // 0xFF is the largest value kept and 0x100 the smallest one replaced by a dot.
  const CByteString narrowed = CByteString::FromWide(CWideString::FromWideText(u"\u00FF\u0100z"));
  EXPECT_STREQ(narrowed.GetText(), "\xFF.z");
  EXPECT_EQ(narrowed.GetLength(), 3u);
}

}  // namespace
