// Reference sets and group nodes: places and their order, reads and writes
// by part, the text form, and the references that would close a loop.
#include "model/tree/NodeRefSet.h"

#include <gtest/gtest.h>

#include <string>

#include "base/core/AllocationFailure.h"
#include "base/core/Status.h"

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"
#include "support/RefStringText.h"

namespace node_ref_set_test {

// The same text goes in on both sides of the pair, English and German, so a test can tell words
// apart by one string. The category defaults to noun; a verb is passed where a test needs one
// place to fail.
CObjectRef Word(const char* text, uint8_t category = kPosNoun) {
  CTransWord word;
  word.SetSinglePair(text, category, 0, text, kLanguageEnglish, kLanguageGerman);
  return MakeWordNode(word);
}

// A node known by its name.
CObjectRef Named(const char* name) { return MakeStringNode(name); }

// Sets part and side and leaves the tree path without steps, so the path addresses the set or node
// it is handed to.
CObjectPath Path(int32_t part, int32_t side) {
  CObjectPath path;
  path.part = part;
  path.side = side;
  return path;
}

// The names of the set's places in order ("-" for an empty one).
std::string Places(const CNodeRefSet& set) {
  std::string text;
  for (uint32_t i = 0; i < set.GetCount(); ++i) {
    if (i != 0) text += ",";
    const CObjectRef& node = set.GetAt(i);
    text += node.IsEmpty() ? "-" : Text(node.GetText());
  }
  return text;
}

// The cast is unchecked, so the handle must hold a node from MakeGroupNode. The set belongs to
// that node, so the result is good only while the node lives.
const CNodeRefSet& RefSet(const CObjectRef& group) {
  return static_cast<const CGroupNode*>(group.GetObject())->GetRefSet();
}

TEST(NodeRefSetTest, ANewSetOnAnEmptyNodeHasOnePlaceAndPrintsNone) {
  // The primary place exists even when nothing is in it, which is why the count is 1 and not 0,
  // and why the text shows NONE inside the braces.
  const CNodeRefSet set{CObjectRef()};
  EXPECT_EQ(set.GetCount(), 1u);
  EXPECT_EQ(Text(set.Format()), "{NONE}");
}

TEST(NodeRefSetTest, EightPlacesAtMostAndEmptyNodesAreNotAdded) {
  CNodeRefSet set{Named("a")};
  set.Add(CObjectRef());
  EXPECT_EQ(set.GetCount(), 1u);
  // The set starts with "a", so "b" to "h" fill places 2 to 8 and "i" would be the ninth. It is
  // dropped without disturbing the others.
  const char* names[] = {"b", "c", "d", "e", "f", "g", "h", "i"};
  for (const char* name : names) set.Add(Named(name));
  EXPECT_EQ(set.GetCount(), 8u);
  EXPECT_EQ(Places(set), "a,b,c,d,e,f,g,h");
}

TEST(NodeRefSetTest, RemovingThePrimaryEmptiesItsPlaceAndKeepsTheCount) {
  const CObjectRef a = Named("a");
  CNodeRefSet set{a};
  set.Add(Named("b"));
  // The later place does not move up into the primary one: "b" stays second and the count stays 2.
  set.Remove(a);
  EXPECT_EQ(Places(set), "-,b");
  // Nothing is stored on the group, so this read goes on to the primary, finds the place empty and
  // answers empty instead of asking "b".
  EXPECT_EQ(set.GetSlotValue(Path(kPathPartNode, kPathSideSource), 0).GetType(),
            CTaggedValue::kTypeEmpty);
}

TEST(NodeRefSetTest, RemovingClosesUpTheLaterPlacesInTheirOrder) {
  const CObjectRef a = Named("a");
  const CObjectRef b = Named("b");
  const CObjectRef c = Named("c");
  const CObjectRef d = Named("d");
  // The primary is left alone in each of these cases, because removing it empties its place
  // instead of closing up the row.
  struct {
    const char* name;
    CObjectRef remove;
    const char* expected;
  } const cases[] = {{"a middle one", b, "a,c,d"}, {"the last", d, "a,b,c"}, {"nothing held", Named("x"), "a,b,c,d"},
                     {"an empty handle", CObjectRef(), "a,b,c,d"}};
  for (const auto& c2 : cases) {
    // Remove changes the set, so each case fills a fresh one from the same four nodes.
    CNodeRefSet set{a};
    set.Add(b);
    set.Add(c);
    set.Add(d);
    set.Remove(c2.remove);
    EXPECT_EQ(Places(set), c2.expected) << c2.name;
  }
}

TEST(NodeRefSetTest, ANodeHeldInSeveralPlacesLeavesAllOfThem) {
  const CObjectRef a = Named("a");
  const CObjectRef b = Named("b");
  CNodeRefSet set{a};
  // Add does not look for duplicates: the places become a,b,b,c,a.
  set.Add(b);
  set.Add(b);
  set.Add(Named("c"));
  set.Add(a);
  set.Remove(b);
  EXPECT_EQ(Places(set), "a,c,a");
  // One call shows both rules at once: the first "a" is the primary and leaves an empty place,
  // while the last "a" is taken out and its place closed, giving "-,c".
  set.Remove(a);
  EXPECT_EQ(Places(set), "-,c");
  // The local handle is the one count left. A place that was closed up without giving back its
  // reference would leave 2 or more here.
  EXPECT_EQ(b.GetRefCount(), 1);
}

TEST(NodeRefSetTest, ReadsAndWritesFollowThePart) {
  const CObjectRef a = Word("a");
  const CObjectRef b = Word("b");
  CNodeRefSet set{a};
  set.Add(b);
  // The three paths share the target side and differ in part alone, so a different answer between
  // them comes from the part.
  const CObjectPath own = Path(kPathPartNode, kPathSideTarget);
  const CObjectPath primary = Path(kPathPartPrimary, kPathSideTarget);
  const CObjectPath referents = Path(kPathPartReferents, kPathSideTarget);
  const int32_t kAttribute = 24;

  // Never stored on the group: read through to the primary.
  a.SetSlotValueAt(primary, kAttribute, CTaggedValue(1));
  EXPECT_EQ(set.GetSlotValue(own, kAttribute).GetNumber(), 1);
  // Stored on the group (part none): the group's own value wins on that
  // side only, and the referents keep theirs.
  set.SetSlotValue(own, kAttribute, CTaggedValue(2));
  EXPECT_EQ(set.GetSlotValue(own, kAttribute).GetNumber(), 2);
  EXPECT_EQ(set.GetSlotValue(primary, kAttribute).GetNumber(), 1);
  EXPECT_EQ(a.GetSlotValueAt(primary, kAttribute).GetNumber(), 1);
  // The group holds its own value for the target side only, so a source-side read still falls
  // through and finds the 5 just written on the primary.
  a.SetSlotValueAt(Path(kPathPartNode, kPathSideSource), kAttribute, CTaggedValue(5));
  EXPECT_EQ(set.GetSlotValue(Path(kPathPartNode, kPathSideSource), kAttribute).GetNumber(), 5);
  // An empty value stored on the group still hides the primary's.
  set.SetSlotValue(own, kAttribute, CTaggedValue());
  EXPECT_EQ(set.GetSlotValue(own, kAttribute).GetType(), CTaggedValue::kTypeEmpty);
  // Part Primary writes the primary only, part Referents every place.
  set.SetSlotValue(primary, kAttribute, CTaggedValue(3));
  EXPECT_EQ(a.GetSlotValueAt(primary, kAttribute).GetNumber(), 3);
  EXPECT_EQ(b.GetSlotValueAt(primary, kAttribute).GetType(), CTaggedValue::kTypeEmpty);
  // Both words take the 4, but the empty value stored on the group earlier is not touched, so the
  // group's own read below stays empty.
  set.SetSlotValue(referents, kAttribute, CTaggedValue(4));
  EXPECT_EQ(a.GetSlotValueAt(primary, kAttribute).GetNumber(), 4);
  EXPECT_EQ(b.GetSlotValueAt(primary, kAttribute).GetNumber(), 4);
  EXPECT_EQ(set.GetSlotValue(own, kAttribute).GetType(), CTaggedValue::kTypeEmpty);
}

TEST(NodeRefSetTest, AGroupValueWithoutMemoryIsDroppedWithStatus3000) {
  const CObjectRef a = Word("a");
  CNodeRefSet set{a};
  const CObjectPath own = Path(kPathPartNode, kPathSideTarget);
  a.SetSlotValueAt(Path(kPathPartPrimary, kPathSideTarget), 24, CTaggedValue(1));
  {
    // The failure lasts as long as this object, so the inner braces decide which write runs
    // without memory. The write after them must lie outside.
    CAllocationFailureScope failing(kGroupValueAllocations, 1);
    set.SetSlotValue(own, 24, CTaggedValue(2));
  }
  EXPECT_EQ(set.GetStatus(), kStatusOutOfMemory);
  // Nothing was stored on the group: the read goes through to the primary.
  EXPECT_EQ(set.GetSlotValue(own, 24).GetNumber(), 1);
  // With memory again the value is stored.
  set.SetSlotValue(own, 24, CTaggedValue(2));
  EXPECT_EQ(set.GetSlotValue(own, 24).GetNumber(), 2);
}

TEST(NodeRefSetTest, ASecondPlaceWithoutMemoryIsNotAdded) {
  CNodeRefSet set{Named("a")};
  {
    // Adding a second place draws on the same kind of allocation as storing a group value, so the
    // same switch makes it fail.
    CAllocationFailureScope failing(kGroupValueAllocations, 1);
    set.Add(Named("b"));
  }
  EXPECT_EQ(set.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(Places(set), "a");
  // The failed Add left no hole behind: "c" takes the place "b" would have had, and the order is
  // a,c,d.
  set.Add(Named("c"));
  set.Add(Named("d"));
  EXPECT_EQ(Places(set), "a,c,d");
}

TEST(NodeRefSetTest, AttributeNumbersOutsideTheTableReadEmptyAndStoreNothing) {
  const CObjectRef a = Word("a");
  CNodeRefSet set{a};
  // -1 and 67 lie just outside the valid range 0 to 66; the others are far outside, up to the
  // limits of a 16-bit number. Each is tried with all three parts, since each part takes its own
  // route to a value.
  for (const int32_t attribute : {-1, 67, 255, 32767, -32768}) {
    for (const int32_t part : {kPathPartNode, kPathPartPrimary, kPathPartReferents}) {
      const CObjectPath path = Path(part, kPathSideTarget);
      set.SetSlotValue(path, attribute, CTaggedValue(9));
      EXPECT_EQ(set.GetSlotValue(path, attribute).GetType(), CTaggedValue::kTypeEmpty)
          << attribute << " " << part;
    }
  }
  // The same rule must hold when the group is reached through a node handle instead of the bare
  // set.
  const CObjectRef group = MakeGroupNode(100, a);
  group.SetSlotValueAt(Path(kPathPartNode, kPathSideSource), 70, CTaggedValue(1));
  EXPECT_EQ(group.GetSlotValueAt(Path(kPathPartNode, kPathSideSource), 70).GetType(),
            CTaggedValue::kTypeEmpty);
}

TEST(NodeRefSetTest, TestsByPartStopAtTheFirstFailingPlace) {
  const CReadingOp noun(ReadingOpCategory, kPosNoun, CTaggedValue(0));
  const struct {
    const char* name;
    int32_t part;
    bool withVerb;
    bool withEmptyPrimary;
    bool expected;
  } cases[] = {
      {"primary noun", kPathPartPrimary, true, false, true},
      {"every referent, one a verb", kPathPartReferents, true, false, false},
      {"every referent a noun", kPathPartReferents, false, false, true},
      {"an empty primary fails the referents", kPathPartReferents, false, true, false},
      {"no part", kPathPartNode, false, false, false},
  };
  for (const auto& c : cases) {
    // The places are "a" or empty, then "b", then "go" if a verb is wanted. With the verb, the
    // primary test sees only the noun "a" and passes, while the referents test fails at "go". An
    // empty primary fails the referents test even though "b" is a noun.
    CNodeRefSet set{c.withEmptyPrimary ? CObjectRef() : Word("a")};
    set.Add(Word("b"));
    if (c.withVerb) set.Add(Word("go", kPosVerb));
    const CObjectPath path = Path(c.part, kPathSideSource);
    EXPECT_EQ(set.TestOp(path, noun), c.expected) << c.name;
    EXPECT_EQ(set.TestOpEx(path, noun), c.expected) << c.name;
  }
}

TEST(NodeRefSetTest, MatchingSkipsEmptyPlacesButNeedsOneNode) {
  const CObjectRef other = Word("a");
  CNodeRefSet empty{CObjectRef()};
  EXPECT_FALSE(empty.Matches(other, 0, 0));
  CNodeRefSet set{CObjectRef()};
  set.Add(Word("a"));
  // The expected answer is whatever a lone word gives for the same question, so the check rests on
  // the empty primary being passed over and not on how words match.
  EXPECT_EQ(set.Matches(other, 0, 0), Word("a").Matches(other, 0, 0));
}

TEST(NodeRefSetTest, TheTextFormGivesTreeAddressesOrOutOrNone) {
  const CObjectRef root = MakeParseTree();
  // The tree becomes x, x with child w, x with children y and z. So z is at 3.2 and w at 2.1, the
  // addresses expected below.
  for (int i = 0; i < 3; ++i) root.AppendChild(Word("x"));
  const CObjectRef third = root.GetChild(3);
  third.AppendChild(Word("y"));
  third.AppendChild(Word("z"));
  root.GetChild(2).AppendChild(Word("w"));

  CNodeRefSet set{third.GetChild(2)};
  // A node with no place in the tree has no address and prints as Out, which differs from NONE for
  // a place without a node.
  set.Add(Word("outside"));
  EXPECT_EQ(Text(set.Format()), "{3.2, Out}");

  CNodeRefSet removed{Word("gone")};
  removed.Add(root.GetChild(2).GetChild(1));
  removed.Remove(removed.GetAt(0));
  EXPECT_EQ(Text(removed.Format()), "{NONE, 2.1}");

  const CObjectRef group = MakeGroupNode(100, third.GetChild(2));
  EXPECT_EQ(Text(group.Format()), "NounPhrase, ref={3.2}");
}

// ---- Group nodes ----

TEST(NodeRefSetTest, GroupReferencesFollowThePrimaryPlace) {
  const CObjectRef a = Word("a");
  const CObjectRef group = MakeGroupNode(109, a);
  EXPECT_EQ(group.GetNodeType(), 109);
  EXPECT_TRUE(group.GetGroupRefs().IsSame(a));
  group.AddGroupRef(CObjectRef());
  EXPECT_EQ(RefSet(group).GetCount(), 1u);
  // One place is taken, so seven of the nine references fit and the last two are dropped.
  for (int i = 0; i < 9; ++i) group.AddGroupRef(Word("r"));
  EXPECT_EQ(RefSet(group).GetCount(), 8u);
  group.RemoveGroupRef(a);
  // The other seven places are still filled, yet the group answers empty: the second place never
  // stands in for the primary.
  EXPECT_TRUE(group.GetGroupRefs().IsEmpty());
  const CObjectRef b = Word("b");
  group.SetGroupLink(b);
  EXPECT_TRUE(group.GetGroupRefs().IsSame(b));
}

TEST(NodeRefSetTest, AGroupCannotBecomeItsOwnReferent) {
  const CObjectRef group = MakeGroupNode(100, CObjectRef());
  // A counted reference from the group to itself would keep its count above zero for good. Both
  // ways in must refuse it, and the count of 1 at the end shows that no copy stayed behind.
  group.SetGroupLink(group);
  group.AddGroupRef(group);
  EXPECT_TRUE(group.GetGroupRefs().IsEmpty());
  EXPECT_EQ(RefSet(group).GetCount(), 1u);
  EXPECT_EQ(group.GetRefCount(), 1);
}

TEST(NodeRefSetTest, GroupsCannotReferToEachOtherInALoop) {
  const CObjectRef first = MakeGroupNode(100, CObjectRef());
  const CObjectRef second = MakeGroupNode(101, first);
  const CObjectRef third = MakeGroupNode(102, second);
  // The references already run third to second to first. Linking first to second would close a
  // loop of two, adding third a loop of three; both are refused and first keeps its single empty
  // place.
  first.SetGroupLink(second);
  first.AddGroupRef(third);
  EXPECT_TRUE(first.GetGroupRefs().IsEmpty());
  EXPECT_EQ(RefSet(first).GetCount(), 1u);
  // A read through a chain without a loop still reaches the word.
  const CObjectRef word = Word("w");
  first.SetGroupLink(word);
  word.SetSlotValueAt(Path(kPathPartNode, kPathSideSource), 3, CTaggedValue(7));
  EXPECT_EQ(third.GetSlotValueAt(Path(kPathPartPrimary, kPathSideSource), 3).GetNumber(), 7);
}

TEST(NodeRefSetTest, AChainOfGroupsIsCappedWhereItIsBuilt) {
  CObjectRef chain = Word("w");
  uint32_t built = 0;
  // The bound lies well past the cap, so the loop is meant to end through the break. A missing cap
  // then shows as a wrong count, not as an endless loop.
  for (uint32_t i = 0; i < kMaxReferenceSearch + 10; ++i) {
    const CObjectRef group = MakeGroupNode(100, CObjectRef());
    group.SetGroupLink(chain);
    // A refused link is seen only by the group still being without its reference; that group is
    // dropped and the chain stays as it was.
    if (!group.GetGroupRefs().IsSame(chain)) break;
    chain = group;
    ++built;
  }
  // The search visits at most that many groups below the new one.
  EXPECT_EQ(built, kMaxReferenceSearch + 1);
  // A read through the longest chain still reaches the word.
  EXPECT_EQ(Text(chain.GetSlotValueAt(Path(kPathPartPrimary, kPathSideSource), 0).GetText()), "w");
}

}  // namespace node_ref_set_test
