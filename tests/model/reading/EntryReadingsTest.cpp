/*
 * Checks how dictionary readings are stored, shared and converted, working upwards from the lists
 * inside a reading to its body, to the counted handle over that body, and last to records and
 * back. The body tests call the classes directly; the handle tests then show which changes give a
 * handle its own body and which reach the other holders. Comparing GetBody() pointers proves
 * sharing, while Text() compares content. The out-of-memory tests arm a failure for one kind of
 * allocation just before the call under test, since an earlier allocation of that kind would use
 * it up.
 */
#include "model/reading/EntryReadings.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <memory>
#include <string>
#include <vector>

#include "base/containers/Arrays.h"
#include "base/core/Status.h"
#include "model/reading/EntryContainers.h"
#include "model/reading/EntryRecord.h"
#include "model/reading/ModelHandle.h"
#include "model/reading/ReadingHandles.h"

namespace {

class EntryReadingsTest : public ::testing::Test {
 protected:
  // The armed counts belong to CAllocationFailures and not to the fixture object, so they outlive
  // a test. Setting them to 0 keeps a failure that was armed but not used up from hitting the next
  // test.
  void TearDown() override {
    CAllocationFailures::Arm(kArrayBlockAllocations, 0);
    CAllocationFailures::Arm(kReadingBodyAllocations, 0);
    CAllocationFailures::Arm(kEntryRecordAllocations, 0);
  }
};

// Deletes a body made outside a handle.
struct BodyDeleter {
  // Deletes directly, whatever the reference count says, so a BodyPtr has to be the sole holder of
  // its body. That holds for a fresh clone, which starts with a count of 1.
  void operator()(CInfoBody* body) const { delete body; }
};
using BodyPtr = std::unique_ptr<CInfoBody, BodyDeleter>;

// Texts with an umlaut are written as one byte, as in "H\xE4user". The hex escape ends at the
// first character that is not a hex digit, so a following letter from a to f would need the
// literal to be split.
CCodedText Coded(int32_t code, uint8_t group, uint8_t number, const char* text) {
  CCodedText item;
  item.code = code;
  item.formGroup = group;
  item.formNumber = number;
  item.text = text;
  return item;
}

// Copies the texts out so that a whole array can be compared with an expected vector in one check,
// covering count, order and content together.
std::vector<std::string> Texts(const CCodedTextArray& array) {
  std::vector<std::string> texts;
  for (const CCodedText& item : array) texts.push_back(Text(item.text));
  return texts;
}

// Starts from a default vector and ORs the value in, so a byte that was 0 reads back as exactly
// the value given: byte 2 reads 0x10 for (2, 0x10).
CFeatureVector VectorWithByte(uint32_t pos, uint8_t value) {
  CFeatureVector vector;
  vector.OrMask(pos, value);
  return vector;
}

// A plain entry body built from member values, as the handle factory does.
std::unique_ptr<CEntryInfoBody> MemberBody(const char* phraseKey = "") {
  // The three strings after the attributes are the extra text, string 2 and the phrase key, in
  // that order. They have the same type, so swapping two of them would still compile.
  return std::make_unique<CEntryInfoBody>(CRefString("Haus"), 1, 7, VectorWithByte(2, 0x10),
                                          CAttributeSet(0x21u), CRefString("house"),
                                          CRefString("neut"), CRefString(phraseKey));
}

// --- CIntList ---

TEST_F(EntryReadingsTest, IntListSetAtGrowsTheCountAndReadsZeroPastTheEnd) {
  CIntList list;
  ASSERT_TRUE(list.SetAt(0, 11));
  // Index 3 on a list of one item raises the count to 3 + 1 = 4 and leaves items 1 and 2 to be
  // filled.
  ASSERT_TRUE(list.SetAt(3, -4));
  EXPECT_EQ(list.GetCount(), 4u);
  EXPECT_EQ(list.GetAt(0), 11);
  EXPECT_EQ(list.GetAt(3), -4);
  // Items skipped over read 0.
  EXPECT_EQ(list.GetAt(1), 0);
  // Index 4 equals the count, so it is the first one past the end; 1000 is far outside. Neither
  // read makes the list longer.
  EXPECT_EQ(list.GetAt(4), 0);
  EXPECT_EQ(list.GetAt(1000), 0);
  // Setting below the count keeps the count.
  ASSERT_TRUE(list.SetAt(1, 5));
  EXPECT_EQ(list.GetCount(), 4u);
  EXPECT_EQ(list.GetAt(1), 5);
}

TEST_F(EntryReadingsTest, IntListReservesTheRequestPlusFive) {
  CIntList list;
  // 3 + 5 gives a capacity of 8. The spare room means that several items can follow before the
  // block has to be replaced.
  ASSERT_TRUE(list.Reserve(3));
  EXPECT_EQ(list.GetCapacity(), 8u);
  // A request below the capacity keeps the block.
  ASSERT_TRUE(list.Reserve(7));
  EXPECT_EQ(list.GetCapacity(), 8u);
  // Stored so that the next Reserve has something to carry over into the new block.
  list.SetAt(0, 1);
  // A request equal to the capacity already counts as too big: 8 is not below 8, so the block is
  // replaced by one of 8 + 5 = 13. The growth tests further down rely on this edge.
  ASSERT_TRUE(list.Reserve(8));
  EXPECT_EQ(list.GetCapacity(), 13u);
  EXPECT_EQ(list.GetAt(0), 1);
}

TEST_F(EntryReadingsTest, IntListClearFreesTheBlock) {
  CIntList list;
  list.SetAt(2, 9);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
  // The capacity falls to 0 as well, so Clear gives the memory back and does not just reset the
  // count. Reading item 2 afterwards must work without a block.
  EXPECT_EQ(list.GetCapacity(), 0u);
  EXPECT_EQ(list.GetAt(2), 0);
}

TEST_F(EntryReadingsTest, IntListCopiesAreIndependent) {
  CIntList list;
  list.SetAt(0, 1);
  list.SetAt(1, 2);
  CIntList copy(list);
  CIntList assigned;
  // Leaves six items in the target beforehand. Assign has to replace them, so the count afterwards
  // is the source's 2 and no old tail remains.
  assigned.SetAt(5, 5);
  assigned.Assign(list);
  copy.SetAt(0, 100);
  EXPECT_EQ(list.GetAt(0), 1);
  EXPECT_EQ(copy.GetAt(1), 2);
  EXPECT_EQ(assigned.GetCount(), 2u);
  EXPECT_EQ(assigned.GetAt(1), 2);
}

TEST_F(EntryReadingsTest, IntListStoresNothingWhenNoRoomCanBeMade) {
  CIntList list;
  int32_t sink = 0;
  // The list keeps this pointer and writes a failure through it, in addition to its own status.
  // The variable must therefore exist for as long as the list can fail.
  list.SetStatusSink(&sink);
  list.SetAt(0, 1);
  // Armed after the first item is in, so that the failure hits the growth. Index 10 needs room for
  // eleven items.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(list.SetAt(10, 2));
  // A failed SetAt must not raise the count first. With the count still 1, item 10 reads as past
  // the end and item 0 keeps its value.
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetAt(10), 0);
  EXPECT_EQ(list.GetAt(0), 1);
  EXPECT_EQ(list.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(sink, kStatusOutOfMemory);
}

// --- CCodedTextArray and CCodedTextPairArray ---

TEST_F(EntryReadingsTest, CodedTextItemsShareTheirTexts) {
  const CCodedText item = Coded(0, 3, 4, "H\xE4user");
  CCodedTextArray array;
  ASSERT_TRUE(array.Append(item));
  // Equal body pointers show that appending took a reference to the text and did not copy its
  // characters.
  EXPECT_EQ(array.GetAt(0).text.GetBody(), item.text.GetBody());
  EXPECT_EQ(array.GetAt(0).formGroup, 3);
  EXPECT_EQ(array.GetAt(0).formNumber, 4);
  EXPECT_EQ(array.GetAt(0).code, 0);
}

TEST_F(EntryReadingsTest, CodedTextArrayAnswersTheEmptyItemPastTheEnd) {
  CCodedTextArray array;
  array.Append(Coded(1, 2, 3, "x"));
  // The indexes are the count itself, one beyond it, and the largest 32-bit value. For the last
  // one, a bounds test written as index + 1 would wrap round to 0 and let it through.
  for (uint32_t index : {1u, 2u, 0xFFFFFFFFu}) {
    // The answer is a reference, so the empty item must be an object that outlives the call and is
    // not part of the array's block.
    const CCodedText& item = array.GetAt(index);
    EXPECT_EQ(item.code, 0);
    EXPECT_EQ(item.formGroup, 0);
    EXPECT_EQ(item.formNumber, 0);
    EXPECT_TRUE(item.text.IsEmpty());
  }
}

TEST_F(EntryReadingsTest, CodedTextSetAtFillsTheGapWithEmptyItems) {
  CCodedTextArray array;
  // Setting index 2 in an empty array makes three items. Items 0 and 1 must be properly
  // constructed empties, because their texts are read and later destroyed like the others.
  ASSERT_TRUE(array.SetAt(2, Coded(5, 1, 1, "c")));
  EXPECT_EQ(array.GetCount(), 3u);
  EXPECT_TRUE(array.GetAt(0).text.IsEmpty());
  EXPECT_EQ(array.GetAt(1).code, 0);
  EXPECT_EQ(array.GetAt(2).code, 5);
}

TEST_F(EntryReadingsTest, CodedTextArrayTakesOneOfItsOwnItemsWhileTheBlockGrows) {
  // GetAt answers a reference into the array's own block. When the array grows, the argument would
  // dangle if the old block were freed before the item had been copied, which is the order this
  // test guards.
  CCodedTextArray array;
  for (const char* text : {"a", "b", "c", "d", "e"}) array.Append(Coded(0, 0, 0, text));
  // The next item needs a new block.
  ASSERT_EQ(array.GetCapacity(), array.GetCount() + 1);
  // Five items sit in a block of six. The sixth asks for 6, which is not below the capacity, so
  // the block is replaced while the argument still points to item 1.
  ASSERT_TRUE(array.Append(array.GetAt(1)));
  // The same hazard through SetAt: six items are held and index 20 needs room for 21, so the block
  // changes again while item 2 is being read.
  ASSERT_TRUE(array.SetAt(20, array.GetAt(2)));
  EXPECT_EQ(Text(array.GetAt(5).text), "b");
  EXPECT_EQ(Text(array.GetAt(20).text), "c");

  CCodedTextPairArray pairs;
  // The pair is filled in member order: code, form group, form number, text, second text. The code
  // equals the index, so a copy of item 3 can be recognised by its code 3.
  for (int i = 0; i < 5; ++i) pairs.Append(CCodedTextPair{i, 0, 0, "t", "s"});
  ASSERT_EQ(pairs.GetCapacity(), pairs.GetCount() + 1);
  ASSERT_TRUE(pairs.Append(pairs.GetAt(3)));
  EXPECT_EQ(pairs.GetAt(5).code, 3);
  EXPECT_EQ(Text(pairs.GetAt(5).secondText), "s");
}

TEST_F(EntryReadingsTest, CodedTextRemoveAt) {
  struct Case {
    const char* name;
    std::vector<const char*> items;
    uint32_t index;
    std::vector<std::string> expected;
  };
  // The last two rows cover an index equal to the count, once with the count at 0 and once at 1.
  // RemoveAt ignores such an index, so a count of 0 cannot wrap below zero.
  const Case cases[] = {
      {"the last item lowers the count only", {"a", "b", "c"}, 2, {"a", "b"}},
      {"a middle item moves the later ones down", {"a", "b", "c"}, 1, {"a", "c"}},
      {"the first item", {"a", "b"}, 0, {"b"}},
      {"an empty array stays empty", {}, 0, {}},
      {"an index past the end changes nothing", {"a"}, 1, {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCodedTextArray array;
    for (const char* text : c.items) array.Append(Coded(0, 0, 0, text));
    array.RemoveAt(c.index);
    EXPECT_EQ(Texts(array), c.expected);
  }
}

TEST_F(EntryReadingsTest, CodedTextUnion) {
  struct Case {
    const char* name;
    std::vector<const char*> a;
    std::vector<const char*> b;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"empty and two items", {}, {"x", "y"}, {"x", "y"}},
      {"two items and empty", {"x", "y"}, {}, {"x", "y"}},
      {"a's items first", {"a", "b"}, {"c"}, {"a", "b", "c"}},
      {"both empty", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCodedTextArray a;
    CCodedTextArray b;
    // Items from a get code 1 and items from b get code 2, so that the check at the end can tell
    // which input the first item came from.
    for (const char* text : c.a) a.Append(Coded(1, 0, 0, text));
    for (const char* text : c.b) b.Append(Coded(2, 0, 0, text));
    CCodedTextArray out;
    // An item that must be gone afterwards: Union replaces the content of the output and does not
    // add to it.
    out.Append(Coded(9, 9, 9, "replaced"));
    CCodedTextArray::Union(a, b, out);
    EXPECT_EQ(Texts(out), c.expected);
    EXPECT_EQ(out.GetStatus(), 0);
    // With an empty a, the first item comes from b or there is none, so the code is checked just
    // where a has something to give.
    if (!c.a.empty()) {
      EXPECT_EQ(out.GetAt(0).code, 1);
    }
  }
}

TEST_F(EntryReadingsTest, CodedTextUnionIntoOneOfItsInputs) {
  CCodedTextArray a;
  a.Append(Coded(0, 0, 0, "a"));
  CCodedTextArray b;
  b.Append(Coded(0, 0, 0, "b"));
  // The output is also the first input. Clearing it before reading would lose "a", so the result
  // has to be complete before the output is replaced.
  CCodedTextArray::Union(a, b, a);
  EXPECT_EQ(Texts(a), (std::vector<std::string>{"a", "b"}));
  // All three arguments are the same array. One item must become exactly two, which also rules out
  // reading items that were added during the run.
  CCodedTextArray::Union(b, b, b);
  EXPECT_EQ(Texts(b), (std::vector<std::string>{"b", "b"}));
}

TEST_F(EntryReadingsTest, CodedTextUnionShortOfMemoryLeavesOutEmptyWithStatus) {
  CCodedTextArray a;
  a.Append(Coded(0, 0, 0, "a"));
  CCodedTextArray b;
  b.Append(Coded(0, 0, 0, "b"));
  CCodedTextArray out;
  out.Append(Coded(0, 0, 0, "old"));
  // Armed after the three arrays are filled, so the block that fails is the one for the joined
  // items. The old content of the output is dropped even so, and a caller must look at the status
  // to tell this from an empty union.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  CCodedTextArray::Union(a, b, out);
  EXPECT_EQ(out.GetCount(), 0u);
  EXPECT_EQ(out.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(Texts(a), (std::vector<std::string>{"a"}));
}

TEST_F(EntryReadingsTest, CodedTextPairArrayKeepsBothTexts) {
  CCodedTextPairArray pairs;
  CCodedTextPair pair;
  pair.code = 4;
  pair.formGroup = 1;
  pair.formNumber = 2;
  pair.text = "ging";
  pair.secondText = "gehen";
  ASSERT_TRUE(pairs.Append(pair));
  // A second, default pair gives RemoveAt something to take away. Index 1 is then past the end,
  // and the checks below expect both texts of the answer to be empty.
  ASSERT_TRUE(pairs.Append(CCodedTextPair{}));
  pairs.RemoveAt(1);
  ASSERT_EQ(pairs.GetCount(), 1u);
  EXPECT_EQ(Text(pairs.GetAt(0).text), "ging");
  EXPECT_EQ(Text(pairs.GetAt(0).secondText), "gehen");
  EXPECT_EQ(pairs.GetAt(0).code, 4);
  const CCodedTextPair& past = pairs.GetAt(1);
  EXPECT_EQ(past.code, 0);
  EXPECT_TRUE(past.text.IsEmpty());
  EXPECT_TRUE(past.secondText.IsEmpty());
  pairs.Clear();
  EXPECT_EQ(pairs.GetCount(), 0u);
  EXPECT_EQ(pairs.GetCapacity(), 0u);
}

// --- CStringList ---

TEST_F(EntryReadingsTest, StringListKeepsEqualTextsOnceOnlyWhenUnique) {
  struct Case {
    bool unique;
    std::vector<const char*> added;
    std::vector<std::string> expected;
  };
  // In the last row the repeated "a" and "b" are skipped and the first occurrences keep their
  // places, so five adds leave a, b, c.
  const Case cases[] = {
      {true, {"Haus", "Haus"}, {"Haus"}},
      {false, {"Haus", "Haus"}, {"Haus", "Haus"}},
      // Equality is exact: case and accents count.
      {true, {"Haus", "haus", "H\xE4us"}, {"Haus", "haus", "H\xE4us"}},
      {true, {"a", "b", "a", "c", "b"}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unique ? "unique" : "not unique");
    CStringList list(c.unique);
    for (const char* text : c.added) list.Add(text);
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < list.GetCount(); ++i) texts.push_back(Text(list.GetAt(i)));
    EXPECT_EQ(texts, c.expected);
  }
}

TEST_F(EntryReadingsTest, StringListSharesTheTextsAndAnswersEmptyPastTheEnd) {
  CStringList list;
  const CRefString text("Haus");
  list.Add(text);
  // The list holds a reference to the caller's string body, so a long text costs no second copy
  // here.
  EXPECT_EQ(list.GetAt(0).GetBody(), text.GetBody());
  EXPECT_TRUE(list.Contains(CRefString("Haus")));
  EXPECT_FALSE(list.Contains(CRefString("Hau")));
  EXPECT_TRUE(list.GetAt(1).IsEmpty());
  // One item plus five spare places.
  EXPECT_EQ(list.GetCapacity(), 6u);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetCapacity(), 0u);
  // Contains has to cope with a list whose block has been freed and answer false.
  EXPECT_FALSE(list.Contains(text));
}

TEST_F(EntryReadingsTest, StringListShortOfMemoryIsEmptied) {
  CStringList list;
  for (const char* text : {"a", "b", "c", "d", "e", "f"}) list.Add(text);
  ASSERT_EQ(list.GetCount(), 6u);
  // Here the block is completely full, unlike the coded text arrays, which grow while one place is
  // still free. The seventh item is the one that needs memory.
  ASSERT_EQ(list.GetCapacity(), 6u);
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  // Add reports nothing to the caller. On failure the six items already held are dropped too,
  // whereas CIntList keeps its items when it cannot grow. The single armed failure is used up by
  // this call.
  list.Add("g");
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetCapacity(), 0u);
  // The list goes on working afterwards.
  list.Add("h");
  EXPECT_EQ(Text(list.GetAt(0)), "h");
}

TEST_F(EntryReadingsTest, StringListCopiesKeepTheUniqueFlag) {
  CStringList list(true);
  list.Add("a");
  CStringList copy(list);
  // Ignored, because the copy took over the unique flag and already holds "a". Only "b" is added,
  // which gives 2.
  copy.Add("a");
  copy.Add("b");
  EXPECT_EQ(copy.GetCount(), 2u);
  EXPECT_EQ(list.GetCount(), 1u);
  // Starts as not unique on purpose: assignment must replace the flag together with the items.
  CStringList assigned(false);
  assigned = copy;
  EXPECT_TRUE(assigned.IsUnique());
  EXPECT_EQ(Text(assigned.GetAt(1)), "b");
}

// --- CEntryInfoBody ---

TEST_F(EntryReadingsTest, DefaultEntryBodyIsLiveAndEmpty) {
  const CEntryInfoBody body;
  EXPECT_EQ(body.GetState(), 0);
  EXPECT_EQ(body.GetExtraFlag(), 0);
  EXPECT_TRUE(body.GetExtraText().IsEmpty());
  EXPECT_TRUE(body.GetExtraText2().IsEmpty());
  EXPECT_TRUE(body.GetPhraseKey().IsEmpty());
  EXPECT_EQ(body.GetNumberList().GetCount(), 0u);
  EXPECT_TRUE(body.CopyFeatureSpecs().IsEmpty());
  // These are the values a body has before anything is set: index -1 and language 999. Callers
  // cannot take 0 to mean that they are unset.
  EXPECT_EQ(body.GetIndex(), -1);
  EXPECT_EQ(body.GetLanguage(), 999);
  // A new body is born with one reference, which belongs to whoever created it.
  EXPECT_EQ(body.GetRefCount(), 1);
  // A plain entry body has no record members and answers a blank. This differs from the '*' that a
  // record without a body answers.
  EXPECT_EQ(body.GetRecordFlag(), ' ');
}

TEST_F(EntryReadingsTest, MemberValueBodyIsLiveWithTextAsEntryText) {
  const auto body = MemberBody("a phrase");
  EXPECT_EQ(body->GetState(), 0);
  EXPECT_EQ(body->GetIndex(), -1);
  EXPECT_EQ(body->GetLanguage(), 999);
  EXPECT_EQ(Text(body->GetDisplayText()), "Haus");
  EXPECT_EQ(Text(body->EntryTextRef()), "Haus");
  // The constructor's one text serves as both text and entry text, through a shared string body.
  // The two are still separate members, and a later change to one does not reach the other.
  EXPECT_EQ(body->TextRef().GetBody(), body->EntryTextRef().GetBody());
  EXPECT_EQ(body->CategoryRef(), 1);
  EXPECT_EQ(body->MarkRef(), 7);
  EXPECT_EQ(body->FeaturesRef().GetByte(2), 0x10);
  EXPECT_EQ(body->AttributesRef().GetMask(), 0x21u);
  EXPECT_EQ(Text(body->GetExtraText()), "house");
  EXPECT_EQ(Text(body->GetString2()), "neut");
  EXPECT_EQ(Text(body->GetPhraseKey()), "a phrase");
  EXPECT_TRUE(body->GetExtraText2().IsEmpty());
  EXPECT_EQ(body->GetExtraFlag(), 0);
  EXPECT_EQ(body->GetNumberList().GetCount(), 0u);
  EXPECT_EQ(body->CodedTextsRef().GetCount(), 0u);
}

TEST_F(EntryReadingsTest, EntryBodyStoresItsOwnMembers) {
  CEntryInfoBody body;
  body.SetState(2);
  body.SetExtraText2("two");
  // A value above 127 shows that the flag is read back unsigned; held as a signed byte it would
  // come back as -128.
  body.SetExtraFlag(0x80);
  // NumberListRef gives access to the body's own list, so this write stays in the body, while
  // GetNumberList hands out a copy.
  body.NumberListRef().SetAt(0, 42);
  body.CodedTextsRef().Append(Coded(0, 1, 2, "H\xE4user"));
  body.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Gender=n"));
  EXPECT_EQ(body.GetState(), 2);
  EXPECT_EQ(Text(body.GetExtraText2()), "two");
  EXPECT_EQ(body.GetExtraFlag(), 0x80);
  EXPECT_EQ(body.GetNumberList().GetAt(0), 42);
  EXPECT_EQ(Text(body.CodedTextsRef().GetAt(0).text), "H\xE4user");
  EXPECT_EQ(Text(body.CopyFeatureSpecs().Format()), "+Gender=n");
  // The copies handed out are the caller's own.
  CIntList numbers = body.GetNumberList();
  numbers.SetAt(0, 1);
  CFeatureSpecSet specs = body.CopyFeatureSpecs();
  specs.Clear();
  EXPECT_EQ(body.GetNumberList().GetAt(0), 42);
  EXPECT_EQ(body.CopyFeatureSpecs().GetCount(), 1u);
}

// Each member gets a value that differs from its default before cloning, so one left out of Clone
// shows up as a failed check.
TEST_F(EntryReadingsTest, EntryBodyCloneCopiesEveryMember) {
  auto body = MemberBody("key");
  body->SetState(1);
  body->SetExtraText2("two");
  body->SetExtraFlag(3);
  // Index 1 makes a list of two items, 0 and 8, so the clone has to copy the count along with the
  // filled gap.
  body->NumberListRef().SetAt(1, 8);
  body->CodedTextsRef().Append(Coded(0, 1, 2, "H\xE4user"));
  body->FeatureSpecsRef() = CFeatureSpecSet(CRefString("+A=1"));
  body->SetIndex(4);
  body->SetStatus(17);
  // Raises the source's count to 2. The clone must still start at 1, since it has one holder of
  // its own; the unique_ptr deletes the source directly, so the extra reference needs no release.
  body->AddRef();

  BodyPtr clone(body->Clone());
  ASSERT_NE(clone, nullptr);
  // Clone answers a base class pointer. The cast succeeds only if the object behind it is a full
  // entry body and not just its base part.
  auto* copy = dynamic_cast<CEntryInfoBody*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetRefCount(), 1);
  EXPECT_EQ(copy->GetStatus(), 17);
  EXPECT_EQ(copy->GetState(), 1);
  EXPECT_EQ(copy->GetIndex(), 4);
  EXPECT_EQ(copy->GetExtraFlag(), 3);
  EXPECT_EQ(copy->CategoryRef(), 1);
  EXPECT_EQ(copy->MarkRef(), 7);
  EXPECT_EQ(copy->FeaturesRef().GetByte(2), 0x10);
  EXPECT_EQ(copy->AttributesRef().GetMask(), 0x21u);
  EXPECT_EQ(Text(copy->CopyFeatureSpecs().Format()), "+A=1");
  // Strings are shared, lists copied.
  EXPECT_EQ(copy->GetExtraText().GetBody(), body->GetExtraText().GetBody());
  EXPECT_EQ(copy->GetExtraText2().GetBody(), body->GetExtraText2().GetBody());
  EXPECT_EQ(copy->GetPhraseKey().GetBody(), body->GetPhraseKey().GetBody());
  EXPECT_EQ(copy->GetNumberList().GetAt(1), 8);
  EXPECT_EQ(copy->GetNumberList().GetCount(), 2u);
  ASSERT_EQ(copy->CodedTextsRef().GetCount(), 1u);
  EXPECT_EQ(Text(copy->CodedTextsRef().GetAt(0).text), "H\xE4user");
  // Writing to both lists of the clone shows that they have their own storage: the source must
  // keep one coded text and the number 8.
  copy->CodedTextsRef().Append(Coded(0, 0, 0, "more"));
  copy->NumberListRef().SetAt(1, 9);
  EXPECT_EQ(body->CodedTextsRef().GetCount(), 1u);
  EXPECT_EQ(body->GetNumberList().GetAt(1), 8);
}

TEST_F(EntryReadingsTest, EntryBodyCloneShortOfMemoryAnswersNull) {
  struct Case {
    const char* name;
    bool numbers;
    bool codedTexts;
    int readingFailures;
    int arrayFailures;
  };
  // Each row lets one allocation fail. A count of 0 leaves that kind of allocation alone, so the
  // first row fails at the body and the others at a list block.
  const Case cases[] = {
      {"the body itself", true, true, 1, 0},
      // Empty lists are not copied, so the one list block is the failing one.
      {"the number list", true, false, 0, 1},
      {"the coded texts", false, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto body = MemberBody();
    if (c.numbers) body->NumberListRef().SetAt(0, 1);
    if (c.codedTexts) body->CodedTextsRef().Append(Coded(0, 0, 0, "x"));
    // Armed once the source lists are filled; otherwise filling them would use up the failure
    // meant for Clone.
    CAllocationFailures::Arm(kReadingBodyAllocations, c.readingFailures);
    CAllocationFailures::Arm(kArrayBlockAllocations, c.arrayFailures);
    // A clone whose lists could not be copied is not handed out half filled; the answer is null.
    // Wrapping it in a BodyPtr frees the clone if the check ever fails.
    EXPECT_EQ(BodyPtr(body->Clone()), nullptr);
    // The source is untouched and clones once memory is back.
    BodyPtr clone(body->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetNumberList().GetCount(), c.numbers ? 1u : 0u);
    EXPECT_EQ(clone->CodedTextsRef().GetCount(), c.codedTexts ? 1u : 0u);
  }
}

TEST_F(EntryReadingsTest, FailedUnshareOfAnEntryReadingLeavesTheOtherCopyIntact) {
  CEntryInfoHandle first =
      MakeEntryInfoHandle(CRefString("Haus"), 1, 7, CFeatureVector(), CAttributeSet(),
                          CRefString("house"), CRefString(), CRefString());
  // Gives the body a list that has to be copied. With empty lists the unshare would need no array
  // block and the armed failure would not be reached.
  first.CodedTextsRef().Append(Coded(0, 0, 0, "Hauses"));
  CEntryInfoHandle copy(first);
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  copy.SetState(1);
  // The copy does not go on sharing when it cannot get its own body. It ends up null with the
  // status set, and the new state is not stored anywhere.
  EXPECT_TRUE(copy.IsNull());
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  // Back to 1: the reference held by the copy has been given up although the unshare failed.
  EXPECT_EQ(first.GetBody()->GetRefCount(), 1);
  EXPECT_EQ(first.GetState(), 0);
  EXPECT_EQ(Text(first.CodedTextsRef().GetAt(0).text), "Hauses");
}

// --- CEntryInfoBodyEx ---

TEST_F(EntryReadingsTest, ExBodyHoldsTheRecordMembers) {
  CEntryInfoBodyEx body(CRefString("Haus"), 1, 0, CFeatureVector(), CAttributeSet(),
                        CRefString("house"), CRefString(), CRefString());
  EXPECT_TRUE(body.GetRecordText().IsEmpty());
  EXPECT_EQ(Text(body.GetExtraText()), "house");
  body.SetRecordFlag('#');
  body.SetRecordFlag2('2');
  body.SetRecordValue2(-3);
  body.SetRecordText("record");
  body.SetRecordValue(99);
  EXPECT_EQ(body.GetRecordFlag(), '#');
  EXPECT_EQ(body.GetRecordFlag2(), '2');
  EXPECT_EQ(body.GetRecordValue2(), -3);
  EXPECT_EQ(Text(body.GetRecordText()), "record");
  EXPECT_EQ(body.GetRecordValue(), 99);

  // A member of the base class is set too, so the clone is checked for both the inherited part and
  // the record part.
  body.SetState(5);
  BodyPtr clone(body.Clone());
  // A Clone inherited unchanged from the plain entry body would make an object without the record
  // members, and this cast would answer null.
  auto* copy = dynamic_cast<CEntryInfoBodyEx*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetRecordFlag(), '#');
  EXPECT_EQ(copy->GetRecordFlag2(), '2');
  EXPECT_EQ(copy->GetRecordValue2(), -3);
  EXPECT_EQ(copy->GetRecordText().GetBody(), body.GetRecordText().GetBody());
  EXPECT_EQ(copy->GetRecordValue(), 99);
  EXPECT_EQ(copy->GetState(), 5);
  EXPECT_EQ(Text(copy->GetExtraText()), "house");
}

// --- Through the handles ---

TEST_F(EntryReadingsTest, ReadingFromMemberValuesIsLiveAndItsTextIsItsEntryText) {
  const CEntryInfoHandle reading =
      MakeEntryInfoHandle(CRefString("Haus"), 1, 7, CFeatureVector(), CAttributeSet(),
                          CRefString("house"), CRefString(), CRefString());
  ASSERT_FALSE(reading.IsNull());
  EXPECT_EQ(reading.GetState(), 0);
  EXPECT_EQ(reading.GetIndex(), -1);
  EXPECT_EQ(reading.GetLanguage(), 999);
  EXPECT_EQ(Text(reading.GetText()), "Haus");
  EXPECT_EQ(Text(reading.GetEntryText()), "Haus");
  EXPECT_EQ(Text(reading.GetExtraText()), "house");
  // A reading without a body counts as excluded.
  EXPECT_EQ(CEntryInfoHandle().GetState(), 1);
}

TEST_F(EntryReadingsTest, PhraseAndCrossReferenceReadings) {
  struct Case {
    const char* extraText;
    const char* phraseKey;
    bool phrase;
    bool crossReference;
  };
  // A reading is a phrase when its phrase key is not empty, and a single blank is enough. It is a
  // cross reference when the extra text begins with '@'; an '@' further on, as in "see @Haus",
  // does not count.
  const Case cases[] = {
      {"house", "", false, false},
      {"house", "in the house", true, false},
      {"house", " ", true, false},
      {"@Haus", "", false, true},
      {"see @Haus", "", false, false},
      {"", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extraText) + " / " + c.phraseKey);
    const CEntryInfoHandle reading =
        MakeEntryInfoHandle(CRefString("Haus"), 1, 0, CFeatureVector(), CAttributeSet(),
                            CRefString(c.extraText), CRefString(), CRefString(c.phraseKey));
    EXPECT_EQ(IsPhraseReading(reading), c.phrase);
    EXPECT_EQ(IsCrossReferenceReading(reading), c.crossReference);
  }
  // Without a body there are no texts to look at, and both questions are answered with no.
  EXPECT_FALSE(IsPhraseReading(CEntryInfoHandle()));
  EXPECT_FALSE(IsCrossReferenceReading(CEntryInfoHandle()));
}

TEST_F(EntryReadingsTest, ChangingACopysStateLeavesTheOtherAndKeepsTheEntryMembers) {
  CEntryInfoHandle first =
      MakeEntryInfoHandle(CRefString("Haus"), 1, 7, CFeatureVector(), CAttributeSet(),
                          CRefString("house"), CRefString(), CRefString("key"));
  first.CodedTextsRef().Append(Coded(0, 1, 1, "H\xE4user"));
  CEntryInfoHandle copy(first);
  // Without this the test would prove nothing: the bodies must be the same before the change for
  // the difference afterwards to come from SetState.
  ASSERT_EQ(copy.GetBody(), first.GetBody());
  // SetState gives the copy its own body before writing. The phrase key and coded texts checked
  // below must have been carried over into it.
  copy.SetState(1);
  EXPECT_NE(copy.GetBody(), first.GetBody());
  EXPECT_EQ(first.GetState(), 0);
  EXPECT_EQ(copy.GetState(), 1);
  EXPECT_EQ(Text(copy.GetPhraseKey()), "key");
  EXPECT_EQ(Text(copy.CodedTextsRef().GetAt(0).text), "H\xE4user");
}

// Not every change through a handle unshares. These two write into the body that is shared, so the
// other holders see the new values; code that needs a private reading has to separate it first.
TEST_F(EntryReadingsTest, ExtraText2AndCodedTextsChangeASharedBodyInPlace) {
  CEntryInfoHandle first =
      MakeEntryInfoHandle(CRefString("Haus"), 1, 7, CFeatureVector(), CAttributeSet(),
                          CRefString("house"), CRefString(), CRefString());
  const CEntryInfoHandle copy(first);
  first.SetExtraText2("shared");
  first.CodedTextsRef().Append(Coded(0, 2, 3, "Hause"));
  EXPECT_EQ(copy.GetBody(), first.GetBody());
  EXPECT_EQ(Text(copy.GetExtraText2()), "shared");
  // Counted before the third handle below is made: the two holders are first and copy.
  EXPECT_EQ(first.GetBody()->GetRefCount(), 2);
  CEntryInfoHandle reader(copy);
  EXPECT_EQ(Text(reader.CodedTextsRef().GetAt(0).text), "Hause");
}

// --- Records and readings ---

CEntryRecord FilledRecord() {
  // The field values differ from one another, so a conversion that mixes up two fields cannot pass
  // unnoticed.
  CEntryRecord record;
  record.SetText("Haus");
  record.SetCategory(1);
  record.SetMark(4);
  // Parsed into two specs, +Gender=n and +TPofS=1, which is the count of 2 checked in the record
  // after its conversion.
  record.SetAttributes(CFeatureSpecSet(CRefString("+Gender=n+TPofS=1")));
  record.SetString1("house");
  record.SetString2("second");
  record.SetString3("phrase");
  record.SetFlag('#');
  record.SetString4("record text");
  record.SetNumber(20240101);
  return record;
}

// String 1 becomes the extra text, string 3 the phrase key and string 4 the record text, while
// string 2 keeps its name. The flag and number become the record flag and record value.
TEST_F(EntryReadingsTest, RecordBecomesAnExReadingMemberByMember) {
  const CEntryRecord record = FilledRecord();
  const CEntryInfoExHandle reading = MakeReadingFromRecord(record);
  ASSERT_FALSE(reading.IsNull());
  EXPECT_EQ(reading.GetStatus(), 0);
  EXPECT_EQ(Text(reading.GetText()), "Haus");
  EXPECT_EQ(Text(reading.GetEntryText()), "Haus");
  EXPECT_EQ(reading.GetCategory(), 1);
  EXPECT_EQ(reading.GetMark(), 4);
  EXPECT_EQ(Text(reading.GetFeatureSpecs().Format()), "+Gender=n+TPofS=1");
  EXPECT_EQ(Text(reading.GetExtraText()), "house");
  EXPECT_EQ(Text(reading.GetString2()), "second");
  EXPECT_EQ(Text(reading.GetPhraseKey()), "phrase");
  EXPECT_EQ(Text(reading.GetRecordText()), "record text");
  EXPECT_EQ(reading.GetRecordFlag(), '#');
  EXPECT_EQ(reading.GetRecordValue(), 20240101);
  EXPECT_EQ(reading.GetState(), 0);
  // The record's attributes go into the reading's feature specs, despite the similar name. The
  // reading's own attribute mask and its feature bytes stay 0.
  EXPECT_EQ(reading.GetAttributes().GetMask(), 0u);
  EXPECT_EQ(reading.GetFeatures().GetByte(0), 0);
  // Follows from string 3: it was not empty, so the phrase key is not either.
  EXPECT_TRUE(IsPhraseReading(reading));
  // The reading's specs are its own copy.
  EXPECT_EQ(record.GetAttributes().GetCount(), 2u);
}

TEST_F(EntryReadingsTest, RecordWithoutBodyBecomesAnEmptyLiveReading) {
  const CEntryInfoExHandle reading = MakeReadingFromRecord(CEntryRecord());
  ASSERT_FALSE(reading.IsNull());
  EXPECT_EQ(reading.GetCategory(), 0);
  // The record's getters answer defaults when it has no body, and the reading takes these over. So
  // the mark is 255 here and not the 0 of a newly created record body.
  EXPECT_EQ(reading.GetMark(), 255);
  EXPECT_EQ(reading.GetRecordFlag(), '*');
  EXPECT_EQ(reading.GetRecordValue(), 0);
  EXPECT_TRUE(reading.GetText().IsEmpty());
  EXPECT_TRUE(reading.GetExtraText().IsEmpty());
  EXPECT_TRUE(reading.GetRecordText().IsEmpty());
  EXPECT_TRUE(reading.GetFeatureSpecs().IsEmpty());
  EXPECT_EQ(reading.GetState(), 0);
}

TEST_F(EntryReadingsTest, RecordToReadingShortOfMemoryGivesAnEmptyReading) {
  const CEntryRecord record = FilledRecord();
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  const CEntryInfoExHandle reading = MakeReadingFromRecord(record);
  EXPECT_TRUE(reading.IsNull());
  // The status stays 0 although memory ran out, so a caller has to test IsNull to notice. The
  // state then reads 1, which makes the reading count as excluded.
  EXPECT_EQ(reading.GetStatus(), 0);
  EXPECT_EQ(reading.GetState(), 1);
}

TEST_F(EntryReadingsTest, RecordSurvivesTheRoundTripThroughAReading) {
  const CEntryRecord record = FilledRecord();
  CEntryInfoExHandle reading = MakeReadingFromRecord(record);
  // Members the record does not carry must not leak into it.
  reading.SetExtraFlag(9);
  reading.SetRecordFlag2('7');
  reading.SetRecordValue2(77);
  // Makes the text differ from the entry text. The record must get "Haus" back, which shows that
  // it is filled from the entry text.
  reading.TextRef() = "H\xE4user";

  CEntryRecord back;
  // Old content in the target, which the copy has to overwrite.
  back.SetText("stale");
  back.SetString4("stale");
  CopyReadingToRecord(reading, back);
  EXPECT_EQ(Text(back.GetText()), "Haus");
  EXPECT_EQ(back.GetCategory(), 1);
  EXPECT_EQ(back.GetMark(), 4);
  EXPECT_TRUE(back.GetAttributes().Equals(record.GetAttributes()));
  EXPECT_EQ(Text(back.GetString1()), "house");
  EXPECT_EQ(Text(back.GetString2()), "second");
  EXPECT_EQ(Text(back.GetString3()), "phrase");
  EXPECT_EQ(back.GetFlag(), '#');
  EXPECT_EQ(Text(back.GetString4()), "record text");
  EXPECT_EQ(back.GetNumber(), 20240101);
  EXPECT_EQ(back.GetBody()->GetReserved(), 0);
}

TEST_F(EntryReadingsTest, ReadingToRecordUnsharesTheRecord) {
  const CEntryRecord original = FilledRecord();
  CEntryRecord shared = original;
  const CEntryInfoHandle reading =
      MakeEntryInfoHandle(CRefString("Baum"), 1, 0, CFeatureVector(), CAttributeSet(),
                          CRefString("tree"), CRefString(), CRefString());
  // Here the target shares its body with the original. The record has to get its own body before
  // the fields are written, or "Haus" would be lost in the original as well.
  CopyReadingToRecord(reading, shared);
  EXPECT_EQ(Text(shared.GetText()), "Baum");
  EXPECT_EQ(Text(shared.GetString1()), "tree");
  // A plain entry reading has no record members: the empty answers.
  EXPECT_EQ(shared.GetFlag(), ' ');
  EXPECT_TRUE(shared.GetString4().IsEmpty());
  EXPECT_EQ(Text(original.GetText()), "Haus");
  EXPECT_EQ(original.GetBody()->GetRefCount(), 1);
}

TEST_F(EntryReadingsTest, ReadingWithoutBodyLeavesTheRecordReset) {
  CEntryRecord record = FilledRecord();
  CopyReadingToRecord(CEntryInfoHandle(), record);
  ASSERT_FALSE(record.IsNull());
  EXPECT_TRUE(record.GetText().IsEmpty());
  EXPECT_EQ(record.GetCategory(), 0);
  // The mark is 0 and not 255 because the record has a body, put back in its initial state. The
  // flag '*' likewise comes from that reset; a plain reading with a body would have given a blank.
  EXPECT_EQ(record.GetMark(), 0);
  EXPECT_EQ(record.GetFlag(), '*');
  EXPECT_EQ(record.GetNumber(), 0);
  EXPECT_TRUE(record.GetAttributes().IsEmpty());
}

TEST_F(EntryReadingsTest, ReadingToRecordShortOfMemoryStoresNothing) {
  const CEntryInfoExHandle reading = MakeReadingFromRecord(FilledRecord());
  // A record without a body has to allocate one to be filled, and that is the allocation armed to
  // fail. The source reading is made earlier, because building its record needs an allocation of
  // the same kind.
  CEntryRecord record;
  CAllocationFailures::Arm(kEntryRecordAllocations, 1);
  CopyReadingToRecord(reading, record);
  EXPECT_TRUE(record.IsNull());
  EXPECT_EQ(record.GetStatus(), kStatusOutOfMemory);
}

TEST_F(EntryReadingsTest, EntryRecordsBecomeTheReadingsOfAWordInOrder) {
  CDictionaryEntry entry(1031, 1033);
  CEntryRecord second = FilledRecord();
  second.SetText("H\xE4user");
  GetEntryRecordArray(entry).Append(FilledRecord());
  GetEntryRecordArray(entry).Append(second);
  // A record without a body still takes a place in the array and becomes a reading of its own,
  // recognisable by its mark of 255.
  GetEntryRecordArray(entry).Append(CEntryRecord());

  CEntryInfoHandleArray readings;
  const CEntryRecordArray& records = GetEntryRecordArray(entry);
  for (uint32_t i = 0; i < records.GetCount(); ++i) {
    ASSERT_TRUE(readings.Append(MakeReadingFromRecord(records.GetAt(i))));
  }
  ASSERT_EQ(readings.GetCount(), 3u);
  EXPECT_EQ(Text(readings.GetAt(0).GetEntryText()), "Haus");
  EXPECT_EQ(Text(readings.GetAt(1).GetEntryText()), "H\xE4user");
  EXPECT_EQ(readings.GetAt(2).GetMark(), 255);
}

}  // namespace
