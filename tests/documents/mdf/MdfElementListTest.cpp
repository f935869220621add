/*
 * Checks lists of MDF elements: reading and writing them as text, comparing and combining them,
 * and what is left after a failure. List builds a list from text, and results are mostly compared
 * as text again. Copies share one body until one of them is changed, so several tests change one
 * copy and then look at the other. The last tests write through a file sink, which like the list
 * reports faults by a status.
 */
#include "documents/mdf/MdfElementList.h"

#include <gtest/gtest.h>

#include <string>

#include "base/core/AllocationFailure.h"
#include "documents/mdf/MdfSink.h"
#include "documents/mdf/MdfStatus.h"
#include "support/FileLayerTest.h"

namespace mdf_element_list_test {

std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

// The result of the reading is dropped on purpose: a faulty text gives the elements ahead of the
// fault, one for "<cz1l1><cz1l0" and none for "text<cz1l1>".
CMdfElementList List(const std::string& text) {
  CMdfElementList list;
  (void)list.FromText(text.data(), static_cast<uint32_t>(text.size()));
  return list;
}

TEST(MdfElementListTest, TextRoundTrip) {
  CMdfElementList list = List("<cz1l1><cz1l0>");
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(Text(list.ToText()), "<cz1l1><cz1l0>");
  EXPECT_EQ(List("text<cz1l1>").GetCount(), 0u);
  CMdfElementList cut = List("<cz1l1><cz1l0");
  EXPECT_EQ(cut.GetCount(), 1u);
  // A position past the end gives an empty element instead of a fault.
  EXPECT_TRUE(CMdfElementList().GetAt(0).IsEmpty());
  EXPECT_TRUE(List("<cz1l1>").GetAt(1).IsEmpty());
}

TEST(MdfElementListTest, EqualityByFirstElementOfEachCode) {
  // Order and repeats do not count. "<cz1l1><cz1l0>" equals "<cz1l1>" because the second cz is not
  // looked at, but a code that one side lacks makes the lists differ.
  struct Case {
    const char* left;
    const char* right;
    bool equal;
  } cases[] = {
      {"<cz1l1><pa1n0000>", "<pa1n0000><cz1l1>", true},
      {"<cz1l1><cz1l1>", "<cz1l1>", true},
      {"<cz1l1>", "<cz1l0>", false},
      {"<cz1l1>", "<cz1l1><pa1n0000>", false},
      {"", "", true},
      {"", "<cz1l1>", false},
      {"<cz1l1><cz1l0>", "<cz1l1>", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(List(c.left).Equals(List(c.right)), c.equal) << c.left << " / " << c.right;
    // Compared the other way round as well, since a check that walks just one list would miss a
    // code found only in the other.
    EXPECT_EQ(List(c.right).Equals(List(c.left)), c.equal) << c.right << " / " << c.left;
  }
  EXPECT_TRUE(CMdfElementList().Equals(List("")));
}

TEST(MdfElementListTest, SetOperations) {
  // Subtract takes an element away only if its value matches too. Override drops all elements of a
  // code it brings and puts its own at the end, so cz moves behind pa. AddMissing goes by code:
  // once pa1n0001 is in, pa1n0002 counts as present and is left out.
  struct Case {
    const char* op;
    const char* left;
    const char* right;
    const char* result;
  } cases[] = {
      {"subtract", "<cz1l1><pa1n0000>", "<cz1l1>", "<pa1n0000>"},
      {"subtract", "<cz1l1><pa1n0000>", "<cz1l0>", "<cz1l1><pa1n0000>"},
      {"override", "<cz1l1><pa1n0000>", "<cz1l0>", "<pa1n0000><cz1l0>"},
      {"override", "<cz1l1><cz1l1>", "<cz1l0>", "<cz1l0>"},
      {"override", "<cz1l1>", "<cz1l1><pa1n0002>", "<cz1l1><pa1n0002>"},
      {"addmissing", "<cz1l1>", "<cz1l0><pa1n0001><pa1n0002>", "<cz1l1><pa1n0001>"},
  };
  for (const Case& c : cases) {
    CMdfElementList left = List(c.left);
    const std::string op = c.op;
    if (op == "subtract") {
      left.Subtract(List(c.right));
    } else if (op == "override") {
      EXPECT_TRUE(left.Override(List(c.right)));
    } else {
      EXPECT_TRUE(left.AddMissing(List(c.right)));
    }
    EXPECT_EQ(Text(left.ToText()), c.result) << op << " " << c.left << " " << c.right;
  }
}

TEST(MdfElementListTest, ChangingACopyLeavesTheOriginal) {
  CMdfElementList original = List("<cz1l1><pa1n0000>");
  CMdfElementList copy = original;
  copy.RemoveAt(0);
  copy.Append(List("<cy1l0>").GetAt(0));
  (void)original.Find('p', 'a');  // an index built on the shared body must not leak
  // In the original pa is at position 1, in the copy by now at 0 with cy at 1. An index carried
  // over from the original would hit cy here.
  copy.RemoveCode('p', 'a');
  EXPECT_EQ(Text(original.ToText()), "<cz1l1><pa1n0000>");
  EXPECT_EQ(Text(copy.ToText()), "<cy1l0>");
  EXPECT_EQ(Text(original.Find('p', 'a').ToText()), "<pa1n0000>");
  EXPECT_TRUE(copy.Find('p', 'a').IsEmpty());
}

TEST(MdfElementListTest, LargeGroupKeepsEveryPosition) {
  // More elements than a signed 16-bit position can hold.
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "<cz1l1>";
  text += "<pa1n0007>";
  CMdfElementList list = List(text);
  EXPECT_EQ(list.GetStatus(), 0);
  ASSERT_EQ(list.GetCount(), 40001u);
  EXPECT_EQ(Text(list.Find('p', 'a').ToText()), "<pa1n0007>");
  // Removes each of the 40000 elements with this code, not just the first, and leaves the pa
  // element.
  list.RemoveCode('c', 'z');
  EXPECT_EQ(list.GetCount(), 1u);
}

TEST(MdfElementListTest, UnwritableElementFailsTheWholeText) {
  CMdfElementList list = List("<cz1l1>");
  list.Append(CMdfElement("pq1", CMdfValueRef(kMdfNumber, 12345)));
  std::string out;
  // The element is accepted into the list and fails only when written. ToText then gives nothing
  // at all, not the part that could be written.
  EXPECT_EQ(list.WriteText(out), kMdfStatusUnwritable);
  EXPECT_TRUE(list.ToText().IsEmpty());
}

class MdfFileSinkTest : public CFileLayerTest {};

// A change that cannot get a body of its own is refused with a status, and
// the copy that shared the body keeps it whole.
TEST(MdfElementListTest, FailedAllocationRefusesTheChangeAndSparesTheSharer) {
  const CMdfElementList original = List("<cz1l1><pa1n0005>");
  CMdfElementList list = original;
  CMdfElement element = original.GetAt(0);
  // Built before the failing scope, so that the allocation refused there is the one for the list's
  // own body.
  const CMdfElement added("dx0");
  {
    CAllocationFailureScope failing(kMdfAllocations, 1);
    EXPECT_FALSE(list.Append(added));
  }
  EXPECT_EQ(list.GetStatus(), kMdfStatusOutOfRoom);
  // After the failure the list is empty; it does not keep its old elements. A caller that
  // overlooks the false return goes on with nothing.
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_FALSE(list.Append(added));  // the failure sticks
  const CMdfValueRef value(kMdfLogical, 0);
  {
    CAllocationFailureScope failing(kMdfAllocations, 1);
    // The element still shares its body with the original, so even setting a value needs an
    // allocation first.
    EXPECT_FALSE(element.SetValue(0, value));
  }
  EXPECT_TRUE(element.IsEmpty());
  EXPECT_EQ(original.GetStatus(), 0);
  EXPECT_EQ(Text(original.ToText()), "<cz1l1><pa1n0005>");
}

TEST_F(MdfFileSinkTest, WritesEveryByteOfALongText) {
  {
    // The block ends the sink's life before the file is read back, so that nothing it may still
    // hold is missing.
    CMdfFileSink sink(Name("out.mdf"));
    ASSERT_EQ(sink.GetStatus(), 0);
    EXPECT_EQ(sink.WriteList(List("<cz1l1><pa1n0000>")), 0);
    const std::string big(70000, 'x');
    EXPECT_EQ(sink.WriteString(CRefString::FromBytes(big.data(), static_cast<uint32_t>(big.size()))), 0);
    EXPECT_EQ(sink.WriteChar('!'), 0);
    // The refused element leaves no bytes in the file, which ends with the '!' before it, but its
    // status stays with the sink.
    EXPECT_EQ(sink.WriteElement(CMdfElement("pq1", CMdfValueRef(kMdfNumber, 12345))),
              kMdfStatusUnwritable);
    EXPECT_EQ(sink.GetStatus(), kMdfStatusUnwritable);
  }
  EXPECT_EQ(scratch_.ReadFile("out.mdf"), "<cz1l1><pa1n0000>" + std::string(70000, 'x') + "!");
}

TEST_F(MdfFileSinkTest, MissingDirectoryGivesStatus) {
  CMdfFileSink sink(Name("no/such/dir/out.mdf"));
  EXPECT_NE(sink.GetStatus(), 0);
  // A sink that could not open its file can still be called; the write reports a fault too.
  EXPECT_NE(sink.WriteChar('x'), 0);
}

}  // namespace mdf_element_list_test
