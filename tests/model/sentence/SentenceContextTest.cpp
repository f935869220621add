/*
 * Checks a copy-on-write handle on a context that holds word links by index, two referent memories
 * and two token maps. A write makes the context if the handle has none and clones it if another
 * handle shares it, so the tests write through one copy and read through the other. The links are
 * shared handles themselves, hence the checks on reference counts. The failure tests arm either
 * the context's allocation or that of its link block and look at what each holder is left with.
 */
#include "model/sentence/SentenceContext.h"

#include <gtest/gtest.h>

#include "base/core/Status.h"
#include "support/RefStringText.h"
#include "tree/FakeParseNodes.h"

namespace {

class SentenceContextTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Armed failures outlast the test that set them, so both kinds are cleared here.
    CAllocationFailures::Arm(kSentenceContextAllocations, 0);
    CAllocationFailures::Arm(kLinkBlockAllocations, 0);
  }
};

CWordLinkRef Link(const char* word) {
  CWordLinkRef link;
  // Setting a word gives the fresh handle a link, which is how HasLink tells it from an index that
  // was never written.
  link.SetWord(word);
  return link;
}

// A map of one word, so that a copy shows whether it was carried along.
CTokenSourceMap MapOfOneWord(uint32_t length) {
  CTokenSourceMap map;
  SSpanEntry entry;
  entry.length = length;
  // EXPECT is needed here: ASSERT returns without a value, which a function returning a map cannot
  // do.
  EXPECT_TRUE(map.AppendEntry(entry));
  return map;
}

TEST_F(SentenceContextTest, LinkAtFiveOnANewContextGivesSixLinksInABlockOfTen) {
  CSentenceContextRef context;
  // The count becomes one more than the highest index written, here 6, and the skipped indexes 0
  // to 4 read as empty links. The capacity is a separate figure.
  context.SetWordLink(5, Link("five"));
  ASSERT_TRUE(context.HasContext());
  EXPECT_EQ(context.GetWordLinkCount(), 6u);
  EXPECT_EQ(context.Get()->GetWordLinkCapacity(), 10u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_FALSE(context.GetWordLink(i).HasLink()) << i;
  EXPECT_EQ(Text(context.GetWordLink(5).GetWord()), "five");
}

TEST_F(SentenceContextTest, ReadsAtOrPastTheCountAnswerEmptyLinks) {
  CSentenceContextRef context;
  context.SetWordLink(0, Link("zero"));
  EXPECT_FALSE(context.GetWordLink(1).HasLink());
  // For this index, adding one would wrap to 0, so the bounds check has to hold for the index
  // itself.
  EXPECT_FALSE(context.GetWordLink(UINT32_MAX).HasLink());
  const CSentenceContextRef empty;
  EXPECT_FALSE(empty.GetWordLink(0).HasLink());
  EXPECT_EQ(empty.GetWordLinkCount(), 0u);
}

TEST_F(SentenceContextTest, LinksAreSharedWithTheCaller) {
  CWordLinkRef link = Link("shared");
  CSentenceContextRef context;
  context.SetWordLink(0, link);
  // The two holders are the caller's handle and the context's slot.
  EXPECT_EQ(link.GetRefCount(), 2);
  // The caller's later write does not reach the context's copy.
  link.SetWord("changed");
  EXPECT_EQ(Text(context.GetWordLink(0).GetWord()), "shared");
}

TEST_F(SentenceContextTest, AWriteThroughOneCopyLeavesTheOtherAndKeepsMemoriesAndMaps) {
  CSentenceContextRef first;
  CReferentMemoryRef memoryA;
  memoryA.Store(CReferentKey(), CObjectRef(new CFakeNode(50, "A")));
  CReferentMemoryRef memoryB;
  memoryB.Store(CReferentKey(), CObjectRef(new CFakeNode(50, "B")));
  first.SetReferentMemoryA(memoryA);
  first.SetReferentMemoryB(memoryB);
  first.SetSourceTokenMap(MapOfOneWord(3));
  first.SetTargetTokenMap(MapOfOneWord(7));
  first.SetWordLink(0, Link("old"));

  CSentenceContextRef second(first);
  // This write clones the shared context. The next one finds the clone unshared and goes straight
  // into it.
  second.SetWordLink(0, Link("new"));
  second.SetWordLink(1, Link("more"));
  EXPECT_EQ(Text(first.GetWordLink(0).GetWord()), "old");
  EXPECT_EQ(first.GetWordLinkCount(), 1u);
  EXPECT_EQ(Text(second.GetWordLink(0).GetWord()), "new");
  EXPECT_EQ(second.GetWordLinkCount(), 2u);

  // The written copy still shares both memories and holds both maps.
  EXPECT_EQ(second.GetReferentMemoryA().Get(), memoryA.Get());
  EXPECT_EQ(second.GetReferentMemoryB().Get(), memoryB.Get());
  EXPECT_EQ(second.GetSourceTokenMap().GetEntry(0).length, 3u);
  EXPECT_EQ(second.GetTargetTokenMap().GetEntry(0).length, 7u);
}

TEST_F(SentenceContextTest, ACopyWithoutLinksKeepsMemoriesAndMapsToo) {
  CSentenceContextRef first;
  CReferentMemoryRef memory;
  memory.Store(CReferentKey(), CObjectRef(new CFakeNode(50, "A")));
  first.SetReferentMemoryA(memory);
  first.SetTargetTokenMap(MapOfOneWord(4));
  CSentenceContextRef second(first);
  // The shared context has no links to carry over, so this checks that the clone takes the other
  // members along regardless.
  second.SetWordLink(2, Link("first link"));
  EXPECT_EQ(first.GetWordLinkCount(), 0u);
  EXPECT_EQ(second.GetReferentMemoryA().Get(), memory.Get());
  EXPECT_EQ(second.GetTargetTokenMap().GetEntryCount(), 1u);
  EXPECT_EQ(second.GetWordLinkCount(), 3u);
}

TEST_F(SentenceContextTest, EmptyHandleAnswersAnEmptyTargetMap) {
  const CSentenceContextRef empty;
  EXPECT_EQ(empty.GetTargetTokenMap().GetEntryCount(), 0u);
  EXPECT_EQ(empty.GetReferentMemoryA().Get(), nullptr);
  EXPECT_FALSE(empty.HasContext());
}

TEST_F(SentenceContextTest, GrowingTheBlockKeepsEveryLink) {
  CSentenceContextRef context;
  // Thirty links outgrow a block of ten, so the links already stored have to move to a larger one.
  for (uint32_t i = 0; i < 30; ++i) {
    context.SetWordLink(i, Link(std::to_string(i).c_str()));
  }
  ASSERT_EQ(context.GetWordLinkCount(), 30u);
  for (uint32_t i = 0; i < 30; ++i) {
    EXPECT_EQ(Text(context.GetWordLink(i).GetWord()), std::to_string(i));
  }
}

TEST_F(SentenceContextTest, ABlockThatCannotGrowDropsTheLinksWithStatus3000) {
  CSentenceContextRef context;
  context.SetWordLink(0, Link("zero"));
  const CWordLinkRef kept = context.GetWordLink(0);
  CAllocationFailures::Arm(kLinkBlockAllocations, 1);
  // Index 10 is the first one outside a block of ten, so this write needs a larger block and meets
  // the armed failure. The count stays at 1 because the write did not succeed.
  context.SetWordLink(10, Link("ten"));
  ASSERT_TRUE(context.HasContext());
  EXPECT_EQ(context.Get()->GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(context.Get()->GetWordLinkCapacity(), 0u);
  // The count stays, but no link is answered.
  EXPECT_EQ(context.GetWordLinkCount(), 1u);
  EXPECT_FALSE(context.GetWordLink(0).HasLink());
  // The dropped link lives on in the handle that shared it.
  EXPECT_EQ(Text(kept.GetWord()), "zero");
}

TEST_F(SentenceContextTest, OutOfMemoryOnMakeUniqueLeavesTheHandleEmpty) {
  CSentenceContextRef empty;
  CAllocationFailures::Arm(kSentenceContextAllocations, 1);
  empty.SetWordLink(0, Link("lost"));
  EXPECT_FALSE(empty.HasContext());
  // No context was made that could carry a status, so the handle itself reports it.
  EXPECT_EQ(empty.GetStatus(), kStatusOutOfMemory);

  CSentenceContextRef first;
  first.SetWordLink(0, Link("kept"));
  CSentenceContextRef second(first);
  // The context is made, its block is not: the clone is given up.
  CAllocationFailures::Arm(kLinkBlockAllocations, 1);
  second.SetWordLink(1, Link("lost"));
  EXPECT_FALSE(second.HasContext());
  EXPECT_EQ(second.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(Text(first.GetWordLink(0).GetWord()), "kept");
  // A count of 1 shows that second gave up its hold on the shared context when its clone failed.
  EXPECT_EQ(first.GetRefCount(), 1);
}

TEST_F(SentenceContextTest, CloneSharesEveryLinkAtItsIndex) {
  CSentenceContext context;
  context.SetWordLink(0, Link("zero"));
  context.SetWordLink(2, Link("two"));
  // The caller owns the returned context, hence the delete below.
  CSentenceContext* copy = context.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetWordLinkCount(), 3u);
  EXPECT_FALSE(copy->GetWordLink(1).HasLink());
  EXPECT_EQ(Text(copy->GetWordLink(2).GetWord()), "two");
  EXPECT_EQ(copy->GetWordLink(0).GetRefCount(), 3);  // both blocks and this handle
  delete copy;

  CAllocationFailures::Arm(kLinkBlockAllocations, 1);
  // The context has links to copy, so the clone needs a block. Without one the answer is null, not
  // a copy that lacks its links.
  EXPECT_EQ(context.Clone(), nullptr);
}

}  // namespace
