/*
 * Checks feature specifications, each a name with typed values written as "+Name=value,value", and
 * the ordered sets that hold them. Most tests build a set from text, apply one operation and
 * compare the formatted text, so reading and formatting must work before the other results mean
 * much. Sets share one block of specifications after a copy or an assignment, and a change to a
 * sharing set must first give it a block of its own. When an allocation fails, the set empties
 * itself, keeps an error status and reports it through its status sink if it has one.
 */
#include "model/grammar/FeatureSpec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/containers/Arrays.h"
#include "support/RefStringText.h"

namespace feature_spec_test {

// A value as its text form ("i3", "sung") so that expectations show types.
std::vector<std::string> Forms(const CTaggedValueArray& values) {
  std::vector<std::string> forms;
  for (uint32_t i = 0; i < values.GetCount(); ++i) forms.push_back(Text(values.GetAt(i).Format()));
  return forms;
}

// Keeps order and repeated names, so the result can be compared position by position.
std::vector<std::string> Names(const CFeatureSpecSet& set) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < set.GetCount(); ++i) names.push_back(Text(set.GetAt(i).GetName()));
  return names;
}

// Goes through the text reader, so an error there shows up in nearly every set test below.
CFeatureSpecSet Set(const char* text) { return CFeatureSpecSet(CRefString(text)); }

// ---------------------------------------------------------------------------
// One specification

TEST(FeatureSpecTest, ReadsNameAndTypedValues) {
  // The expected values carry their type letter, so the integer 1 ("i1") cannot pass for the text
  // "1" ("s1").
  struct Case {
    const char* text;
    std::string name;
    std::vector<std::string> values;
  };
  // The leading "+" is optional and the first "=" ends the name, so "+A=x=y" has the value "x=y".
  // An item made of digits becomes an integer, which turns "01" into 1, while "-1" stays text. An
  // empty item, between commas or after "=", becomes the integer 0.
  const Case cases[] = {
      {"+TPofS=Noun", "TPofS", {"sNoun"}},
      {"TPofS=Noun", "TPofS", {"sNoun"}},
      {" + Suffix = ung , 3 ", "Suffix", {"sung", "i3"}},
      {"+Gender=1,m", "Gender", {"i1", "sm"}},
      {"+Flag", "Flag", {}},
      {" Flag ", " Flag ", {}},  // without "=" the blanks stay in the name
      {"+ Flag", " Flag", {}},
      {"+Name=", "Name", {"i0"}},
      {"+Name=a,,b", "Name", {"sa", "i0", "sb"}},
      {"+A=01", "A", {"i1"}},
      {"+A=-1", "A", {"s-1"}},
      {"+A=x=y", "A", {"sx=y"}},
      {"+=5", "", {"i5"}},
      {"", "", {}},
      {"+", "", {}},
  };
  for (const Case& c : cases) {
    const CFeatureSpec spec{CRefString(c.text)};
    // The quotes in the message make leading and trailing blanks of a failing case visible.
    EXPECT_EQ(Text(spec.GetName()), c.name) << '"' << c.text << '"';
    EXPECT_EQ(Forms(spec.GetValues()), c.values) << '"' << c.text << '"';
  }
}

TEST(FeatureSpecTest, FormatsWithPlusAndCommaJoinedValues) {
  struct Case {
    const char* text;
    std::string form;
  };
  // Formatting starts from the parsed values, not from the source text. Blanks around items and
  // leading zeros are therefore gone, and an empty item comes out as the 0 it was read as.
  const Case cases[] = {
      {"+Gender=1,m", "+Gender=1,m"},
      {" + Suffix = ung , 3 ", "+Suffix=ung,3"},
      {"+Flag", "+Flag"},
      {"+Name=", "+Name=0"},
      {"+Name=a,,b", "+Name=a,0,b"},
      {"+A=007", "+A=7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(CFeatureSpec(CRefString(c.text)).Format()), c.form) << c.text;
  }
}

TEST(FeatureSpecTest, UnquotedValuesDoNotAlwaysReadBackAsWritten) {
  // Stored records depend on this exact form, so the losses are kept.
  CTaggedValueArray values;
  // This single text contains the separator, and the next one looks like a number. Nothing in the
  // written form marks either.
  values.Append(CTaggedValue(CRefString("a,b")));
  values.Append(CTaggedValue(CRefString("12")));
  const CFeatureSpec written(CRefString("X"), values);
  EXPECT_EQ(Text(written.Format()), "+X=a,b,12");

  // Two text values come back as three: "a,b" is split at its comma, and "12" returns as an
  // integer. The specification read is therefore not equal to the one written.
  const CFeatureSpec read(written.Format());
  EXPECT_EQ(Forms(read.GetValues()), (std::vector<std::string>{"sa", "sb", "i12"}));
  EXPECT_FALSE(read.Equals(written));

  // Ordinary texts and integers survive.
  CTaggedValueArray plain;
  plain.Append(CTaggedValue(CRefString("ung")));
  plain.Append(CTaggedValue(3));
  const CFeatureSpec simple(CRefString("Suffix"), plain);
  EXPECT_TRUE(CFeatureSpec(simple.Format()).Equals(simple));
}

TEST(FeatureSpecTest, EqualityNeedsExactNameAndEqualValues) {
  // Values are compared after parsing, so "01" equals 1 and blanks do not count. Letter case
  // matters in the name and in text values, and a missing value makes the specifications differ.
  const CFeatureSpec spec(CRefString("+A=1,x"));
  EXPECT_TRUE(spec.Equals(CFeatureSpec(CRefString("A = 1 , x"))));
  EXPECT_TRUE(spec.Equals(CFeatureSpec(CRefString("+A=01,x"))));
  EXPECT_FALSE(spec.Equals(CFeatureSpec(CRefString("+a=1,x"))));
  EXPECT_FALSE(spec.Equals(CFeatureSpec(CRefString("+A=1,X"))));
  EXPECT_FALSE(spec.Equals(CFeatureSpec(CRefString("+A=1"))));
  EXPECT_FALSE(spec.Equals(CFeatureSpec(CRefString("+A"))));
}

TEST(FeatureSpecTest, CopiesAreIndependent) {
  CFeatureSpec original(CRefString("+A=1"));
  CFeatureSpec copy(original);
  // GetValues gives access to the copy's own array, so appending through it must not reach the
  // original.
  copy.GetValues().Append(CTaggedValue(2));
  copy.SetName("B");
  EXPECT_EQ(Text(original.Format()), "+A=1");
  CFeatureSpec assigned;
  // Taken from the changed copy, so the expected text has the new name B and both values.
  assigned.Assign(copy);
  EXPECT_EQ(Text(assigned.Format()), "+B=1,2");
}

// ---------------------------------------------------------------------------
// Sets: text form

TEST(FeatureSpecSetTest, ReadsSpecificationsBetweenPlusSigns) {
  // Empty stretches between plus signs give no specification, so the doubled signs here add
  // nothing and "+++" reads as an empty set. The first specification may also come without its
  // sign.
  const CFeatureSpecSet set = Set("++A=1++B");
  ASSERT_EQ(set.GetCount(), 2u);
  EXPECT_EQ(Text(set.GetAt(0).GetName()), "A");
  EXPECT_EQ(Forms(set.GetAt(0).GetValues()), std::vector<std::string>{"i1"});
  EXPECT_EQ(Text(set.GetAt(1).GetName()), "B");
  EXPECT_TRUE(set.GetAt(1).GetValues().IsEmpty());

  EXPECT_EQ(Names(Set("A=1+B=x,2+C")), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Set("").GetCount(), 0u);
  EXPECT_EQ(Set("+++").GetCount(), 0u);
}

TEST(FeatureSpecSetTest, FormatThenReadGivesAnEqualSet) {
  // The last text repeats a specification; the reader must keep both, since a set here is a list
  // that may hold duplicates.
  const char* texts[] = {"+A=1,2+B", "+TPofS=Noun+Suffix=ung,3+Flag", "+A=1+A=1"};
  for (const char* text : texts) {
    const CFeatureSpecSet set = Set(text);
    EXPECT_EQ(Text(set.Format()), text);
    // Format has just returned the same text, so reading it again stands for reading the formatted
    // form.
    EXPECT_TRUE(Set(text).Equals(set));
  }
  // Blanks before a "+" make a specification of their own.
  EXPECT_EQ(Text(Set(" +A = 1 , 2+B").Format()), "+ +A=1,2+B");
}

// ---------------------------------------------------------------------------
// Sets: lookups and storage

TEST(FeatureSpecSetTest, LookupsTakeTheFirstSpecificationOfAName) {
  // A appears twice on purpose: lookups must give 1 and 2 from the first one and never reach the
  // 3.
  const CFeatureSpecSet set = Set("+A=1,2+B+A=3");
  EXPECT_TRUE(set.Contains("A"));
  EXPECT_TRUE(set.Contains("B"));
  EXPECT_FALSE(set.Contains("a"));
  EXPECT_EQ(Forms(set.FindValues("A")), (std::vector<std::string>{"i1", "i2"}));
  EXPECT_EQ(set.GetFirstValue("A").GetNumber(), 1);
  // The addresses are compared because a failed lookup returns a shared empty object. The returned
  // reference is usable without a null check.
  EXPECT_EQ(&set.FindValues("Z"), &CTaggedValueArray::EmptyArray());
  EXPECT_EQ(&set.GetFirstValue("Z"), &CTaggedValue::Empty());
  EXPECT_EQ(&set.GetFirstValue("B"), &CTaggedValue::Empty());  // present, no values
  // Index 3 is one past the last of the three specifications.
  EXPECT_EQ(&set.GetAt(3), &CFeatureSpec::Empty());
}

TEST(FeatureSpecSetTest, SetValuesReplacesOnlyTheFirstOfThatName) {
  CFeatureSpecSet set = Set("+A=1+B+A=3");
  // Only the first A takes the new values; the later one keeps its 3, and the order stays the
  // same.
  EXPECT_TRUE(set.SetValues(CFeatureSpec(CRefString("+A=x,y"))));
  EXPECT_EQ(Text(set.Format()), "+A=x,y+B+A=3");
  EXPECT_TRUE(set.SetValues(CFeatureSpec(CRefString("+B=7"))));
  EXPECT_EQ(Text(set.Format()), "+A=x,y+B=7+A=3");
}

TEST(FeatureSpecSetTest, SetValuesOfAnAbsentNameChangesNothing) {
  CFeatureSpecSet set = Set("+A=1");
  // A name that is not found is reported by false and is not appended, so adding one is up to the
  // caller.
  EXPECT_FALSE(set.SetValues(CFeatureSpec(CRefString("+C=2"))));
  EXPECT_EQ(Text(set.Format()), "+A=1");
  EXPECT_EQ(set.GetCount(), 1u);
}

TEST(FeatureSpecSetTest, RemoveAtMovesLaterSpecificationsDown) {
  CFeatureSpecSet set = Set("+A+B+C");
  set.RemoveAt(1);
  EXPECT_EQ(Names(set), (std::vector<std::string>{"A", "C"}));
  // An index past the end is ignored. The two removals that follow both use index 0 because C
  // moves down once A is gone.
  set.RemoveAt(5);
  EXPECT_EQ(set.GetCount(), 2u);
  set.RemoveAt(0);
  set.RemoveAt(0);
  EXPECT_TRUE(set.IsEmpty());
}

TEST(FeatureSpecSetTest, StorageGrowsByFiveBeyondTheIndex) {
  CFeatureSpecSet set;
  // Storing at index 3 of an empty set makes the count 3 + 1 = 4 and the capacity 3 + 5 = 8. The
  // skipped positions 0 to 2 hold specifications without a name.
  ASSERT_TRUE(set.SetAt(3, CFeatureSpec(CRefString("+D=4"))));
  EXPECT_EQ(set.GetCount(), 4u);
  EXPECT_EQ(set.GetCapacity(), 8u);
  EXPECT_TRUE(set.GetAt(0).GetName().IsEmpty());
  EXPECT_EQ(Text(set.GetAt(3).Format()), "+D=4");
  // SetSize fixes the count and the capacity together, so the specification at index 3 is dropped.
  ASSERT_TRUE(set.SetSize(2));
  EXPECT_EQ(set.GetCapacity(), 2u);
  EXPECT_EQ(set.GetCount(), 2u);
}

TEST(FeatureSpecSetTest, AppendingAnOwnSpecificationSurvivesGrowth) {
  CFeatureSpecSet set;
  set.Append(CFeatureSpec(CRefString("+A=first")));
  while (set.GetCount() + 1 < set.GetCapacity()) set.Append(set.GetAt(0));
  // The loop above stops once at most one slot is free, which puts the next append at the point
  // where the block must grow.
  const uint32_t capacity = set.GetCapacity();
  set.Append(set.GetAt(0));  // forces a new block while reading the old one
  ASSERT_GT(set.GetCapacity(), capacity);
  // The argument was a reference into the old block, so its content must be taken before that
  // block is given up.
  EXPECT_EQ(Text(set.GetAt(set.GetCount() - 1).Format()), "+A=first");
}

TEST(FeatureSpecSetTest, CopiesTakeTheSinkButAssignmentKeepsItsOwn) {
  // The sets keep the address of this variable, so it is declared first and outlives them.
  int sink = 0;
  CFeatureSpecSet original = Set("+A=1+B");
  original.SetStatusSink(&sink);
  const CFeatureSpecSet copy(original);
  EXPECT_EQ(copy.GetStatusSink(), &sink);
  EXPECT_EQ(Text(copy.Format()), "+A=1+B");
  CFeatureSpecSet assigned = Set("+Z");
  // Only the specifications are taken over. The assigned set had no sink and still has none.
  assigned = original;
  EXPECT_EQ(assigned.GetStatusSink(), nullptr);
  EXPECT_EQ(Text(assigned.Format()), "+A=1+B");
}

// Copies share one block of specifications: every change through one set
// must leave its copies as they were, and a copy read after the change
// still answers the old specifications.
TEST(FeatureSpecSetTest, ChangingACopyLeavesTheOriginal) {
  // Each case names a change, applies it through a function pointer and gives the expected text.
  // The table serves both directions, the copy changed and the original changed.
  struct Case {
    const char* name;
    void (*change)(CFeatureSpecSet&);
    const char* changed;
  };
  // Each change starts from "+A=1+B=x,2". Uniting with "+A=1+D" adds just D, since an equal A=1 is
  // already there, and intersecting with "+B=x,2" drops A.
  const Case cases[] = {
      {"append", [](CFeatureSpecSet& s) { s.Append(CFeatureSpec(CRefString("+C=3"))); },
       "+A=1+B=x,2+C=3"},
      {"set at", [](CFeatureSpecSet& s) { s.SetAt(0, CFeatureSpec(CRefString("+Z"))); },
       "+Z+B=x,2"},
      {"set values", [](CFeatureSpecSet& s) { s.SetValues(CFeatureSpec(CRefString("+B=9"))); },
       "+A=1+B=9"},
      {"remove", [](CFeatureSpecSet& s) { s.RemoveAt(0); }, "+B=x,2"},
      {"set size", [](CFeatureSpecSet& s) { s.SetSize(1); }, "+A=1"},
      {"intersect", [](CFeatureSpecSet& s) { s.IntersectWith(Set("+B=x,2")); }, "+B=x,2"},
      {"unite", [](CFeatureSpecSet& s) { s.UnionWith(Set("+A=1+D")); }, "+A=1+B=x,2+D"},
      {"subtract", [](CFeatureSpecSet& s) { s.Subtract(Set("+A=1")); }, "+B=x,2"},
      {"clear", [](CFeatureSpecSet& s) { s.Clear(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CFeatureSpecSet original = Set("+A=1+B=x,2");
    // Held across the change to show that the original's block stays in place: the reference must
    // still read the old values afterwards.
    const CTaggedValueArray& originalValues = original.FindValues(CRefString("B"));
    CFeatureSpecSet copy = original;
    c.change(copy);
    EXPECT_EQ(Text(copy.Format()), c.changed);
    EXPECT_EQ(Text(original.Format()), "+A=1+B=x,2");
    EXPECT_EQ(Forms(originalValues), (std::vector<std::string>{"sx", "i2"}));
    // The other way round: the original changed, the copy kept.
    CFeatureSpecSet changed = Set("+A=1+B=x,2");
    const CFeatureSpecSet kept = changed;
    c.change(changed);
    EXPECT_EQ(Text(changed.Format()), c.changed);
    EXPECT_EQ(Text(kept.Format()), "+A=1+B=x,2");
  }
}

TEST(FeatureSpecSetTest, AnUnsharedSetChangesInPlaceAndAssignmentShares) {
  CFeatureSpecSet set = Set("+A+B");
  // The address of the first specification serves as the identity of the block: the same address
  // means the same storage.
  const CFeatureSpec* first = &set.GetAt(0);
  set.SetValues(CFeatureSpec(CRefString("+A=1")));
  EXPECT_EQ(&set.GetAt(0), first);  // nobody else held the block
  CFeatureSpecSet assigned = Set("+Z");
  // Assignment gives up the old "+Z" and takes the other set's block, capacity included, without
  // copying specifications.
  assigned = set;
  EXPECT_EQ(&assigned.GetAt(0), first);
  EXPECT_EQ(assigned.GetCapacity(), set.GetCapacity());
  // Operations of a set with a copy of itself change nothing or empty it.
  CFeatureSpecSet same = set;
  // Here both operands read the same block, although they are separate objects.
  same.IntersectWith(set);
  same.UnionWith(set);
  EXPECT_EQ(Text(same.Format()), "+A=1+B");
  // Emptying this set must leave the shared block to the other one, which is checked on the last
  // line.
  same.Subtract(set);
  EXPECT_TRUE(same.IsEmpty());
  EXPECT_EQ(Text(set.Format()), "+A=1+B");
}

// Disarms the allocation seam after each test, so that a failure left armed cannot reach a later
// one.
class FeatureSpecSetMemoryTest : public ::testing::Test {
 protected:
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

TEST_F(FeatureSpecSetMemoryTest, FailedGrowthEmptiesTheSetAndReportsThroughTheSink) {
  int sink = 0;
  CFeatureSpecSet set = Set("+A+B+C+D+E+F+G+H+I+J");
  set.SetStatusSink(&sink);
  ASSERT_EQ(set.GetCapacity(), set.GetCount() + 1);  // the next append needs a new block
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  // The failed append does not keep the ten old specifications: count and capacity both drop to
  // zero, and the same status appears in the set and in the sink.
  EXPECT_FALSE(set.Append(CFeatureSpec(CRefString("+G"))));
  EXPECT_EQ(set.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(sink, kStatusOutOfMemory);
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_EQ(set.GetCapacity(), 0u);
}

TEST_F(FeatureSpecSetMemoryTest, FailedValueCopyFailsTheSet) {
  CFeatureSpecSet set = Set("+A=1");
  // Built before the seam is armed, so that the failure cannot fall on the replacement's own
  // values.
  const CFeatureSpec replacement(CRefString("+A=2"));
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);  // the copy of the values
  EXPECT_FALSE(set.SetValues(replacement));
  EXPECT_EQ(set.GetStatus(), kStatusOutOfMemory);
  // The failed copy concerned the values of one specification, yet the whole set is emptied and
  // marked as failed.
  EXPECT_TRUE(set.IsEmpty());
}

TEST_F(FeatureSpecSetMemoryTest, FailedUnshareFailsOnlyTheChangedCopy) {
  const CFeatureSpecSet original = Set("+A=1+B");
  CFeatureSpecSet copy = original;
  int sink = 0;
  copy.SetStatusSink(&sink);
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  // The two sets still share a block, so the removal needs a private one first, and that
  // allocation fails. The original is not marked and keeps its text.
  copy.RemoveAt(1);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(sink, kStatusOutOfMemory);
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(original.GetStatus(), 0);
  EXPECT_EQ(Text(original.Format()), "+A=1+B");
}

TEST_F(FeatureSpecSetMemoryTest, CopyOfAFailedSetCarriesTheFailure) {
  CFeatureSpecSet set = Set("+A");
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  // Growing to 20 needs a new block, which is the allocation that fails.
  set.SetSize(20);
  ASSERT_EQ(set.GetStatus(), kStatusOutOfMemory);
  const CFeatureSpecSet copy(set);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  // The result set starts without an error and takes over the failure of the set it is computed
  // from, so a failed operand does not pass for an empty one.
  CFeatureSpecSet out;
  set.Union(out, Set("+B"));
  EXPECT_EQ(out.GetStatus(), kStatusOutOfMemory);
}

// ---------------------------------------------------------------------------
// Sets: comparisons and set operations

TEST(FeatureSpecSetTest, EqualityIgnoresOrderAndIsOneSided) {
  struct Case {
    const char* left;
    const char* right;
    bool equal;
  };
  // Each specification on the left must have an equal one on the right, and the counts must match.
  // "+A=1" against "+A=1+A=1" fails on the count alone, while "+A=1+A=1" equals "+A=1+B" because
  // both left entries find the same A=1.
  const Case cases[] = {
      {"+A=1+B", "+B+A=1", true},
      {"+A=1+A=1", "+A=1+B", true},  // each of the left is found on the right
      {"+A=1+B", "+A=1+A=1", false},  // ... but not the other way round
      {"+A=1", "+A=01", true},
      {"+A=1", "+A=1+A=1", false},
      {"+A=1", "+A=2", false},
      {"+A=1", "+a=1", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Set(c.left).Equals(Set(c.right)), c.equal) << c.left << " vs " << c.right;
  }
}

TEST(FeatureSpecSetTest, ContainsSpecComparesNameAndValues) {
  // Finding the name is not enough: "+B" and "+A=1,2" both name a specification of this set but
  // differ in their values.
  const CFeatureSpecSet set = Set("+A=1+B=x");
  EXPECT_TRUE(set.ContainsSpec(CFeatureSpec(CRefString("+B=x"))));
  EXPECT_FALSE(set.ContainsSpec(CFeatureSpec(CRefString("+B"))));
  EXPECT_FALSE(set.ContainsSpec(CFeatureSpec(CRefString("+A=1,2"))));
}

TEST(FeatureSpecSetTest, InPlaceOperations) {
  struct Case {
    const char* left;
    char operation;  // '&' intersect, '|' union, '-' subtract
    const char* right;
    const char* result;
  };
  // Whole specifications are compared, so A=1 and A=2 can stand side by side and subtracting A=1
  // leaves a bare A. A union appends what is not yet there, so "+B+B+A" adds one B to "+A".
  // Subtraction removes every match, and an intersection keeps the order and the repeats of the
  // left set.
  const Case cases[] = {
      {"+A", '|', "+B+B+A", "+A+B"},
      {"+A=1", '|', "+A=2", "+A=1+A=2"},
      {"", '|', "+B+A+B", "+B+A"},
      {"+A+B+A", '-', "+A", "+B"},
      {"+A+B", '-', "+A=1", "+A+B"},
      {"+A+B+A", '-', "", "+A+B+A"},
      {"+C+A+B+A", '&', "+A+C", "+C+A+A"},
      {"+A=1+B", '&', "+A=2", ""},
  };
  for (const Case& c : cases) {
    CFeatureSpecSet set = Set(c.left);
    const CFeatureSpecSet other = Set(c.right);
    switch (c.operation) {
      case '&': set.IntersectWith(other); break;
      case '|': set.UnionWith(other); break;
      default: set.Subtract(other); break;
    }
    EXPECT_EQ(Text(set.Format()), c.result) << c.left << ' ' << c.operation << ' ' << c.right;
  }
}

TEST(FeatureSpecSetTest, OperationsWithItself) {
  CFeatureSpecSet set = Set("+A+B+A");
  // The set being read is also the one being changed. The repeated A must survive the union and
  // the intersection, so neither removes duplicates already present.
  set.UnionWith(set);
  EXPECT_EQ(Text(set.Format()), "+A+B+A");
  set.IntersectWith(set);
  EXPECT_EQ(Text(set.Format()), "+A+B+A");
  // Every specification matches itself, so none may be left over, whatever moves down during the
  // removal.
  set.Subtract(set);
  EXPECT_TRUE(set.IsEmpty());
}

TEST(FeatureSpecSetTest, OutOfPlaceOperationsLeaveThisSetUnchanged) {
  const CFeatureSpecSet left = Set("+A+B+C");
  const CFeatureSpecSet right = Set("+B+D");
  // Starts with content of its own and is reused for three results, so any old specification left
  // in it would show in the text.
  CFeatureSpecSet out = Set("+Old");
  left.Intersection(out, right);
  EXPECT_EQ(Text(out.Format()), "+B");
  left.Union(out, right);
  EXPECT_EQ(Text(out.Format()), "+A+B+C+D");
  left.Difference(out, right);
  EXPECT_EQ(Text(out.Format()), "+A+C");
  EXPECT_EQ(Text(left.Format()), "+A+B+C");

  CFeatureSpecSet self = Set("+A+B");
  // The result object is also the left operand, so its specifications must not be lost before they
  // have been read: "+A+B" without A still has to give "+B".
  self.Difference(self, Set("+A"));  // out may be this set itself
  EXPECT_EQ(Text(self.Format()), "+B");
}

}  // namespace feature_spec_test
