/*
 * Checks how CAttachLayout turns edge attachments into pixel positions for child windows, and what
 * it does when it can't. A test makes controls, registers them with Add, and after Solve reads
 * back the solved edges or the windows' own geometry. Link runs between the two wherever an edge
 * names another control; layouts whose edges refer to the owner alone go straight to Solve. Margin
 * rules are also checked on their own, without a layout.
 */
#include "workbench/controls/AttachLayout.h"

#include <gtest/gtest.h>

#include <memory>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/controls/RowSizer.h"

namespace {

using sv::Point;
using sv::Size;

class AttachLayoutTest : public ::testing::Test {
 protected:
  AttachLayoutTest() : host_(nullptr) { host_.ChangeOutputSizePixel(Size(300, 200)); }

  // The control is a child of host_ but owned by the caller. Tests declare their controls before
  // the layout, so the layout that was given them is destroyed first, and host_ outlives both.
  std::unique_ptr<sv::Window> MakeControl(Point pos, Size size) {
    auto control = std::make_unique<sv::Window>(&host_);
    control->SetPosSizePixel(pos, size);
    return control;
  }

  sv::WorkWindow host_;
};

// One control's horizontal edges against the owner (300 wide) and a target
// at 100..150; vertical edges stay free.
TEST_F(AttachLayoutTest, EveryEdgeKindPlacesItsEdgesByItsRule) {
  struct SCase {
    int left;
    int right;
    int32_t leftMargin;   // -1: the kind's default
    int32_t rightMargin;  // -1: the kind's default
    int32_t expectedLeft;
    int32_t expectedRight;
  };
  // A free edge follows the opposite one at the control's width of 40: beside the target the left
  // edge is 150 + 6 = 156, so the right is 196. The proportional row would stay at 10 in an
  // unchanged owner, but is kept at least 64 from the border. Centring on the target gives 100 +
  // (50 - 40) / 2 = 105. The percent row reads its margins as percentages, 10 of 300 being 30.
  const SCase cases[] = {
      {kEdgeFree, kEdgeFree, -1, -1, 10, 50},
      {kEdgeProportional, kEdgeFree, -1, -1, 64, 104},
      {kEdgeParent, kEdgeParent, -1, -1, 6, 293},
      {kEdgeOutsideParent, kEdgeOutsideParent, -1, -1, -1, 301},
      {kEdgeFree, kEdgeBeyondParent, -1, -1, 261, 301},
      {kEdgeBeside, kEdgeFree, -1, -1, 156, 196},
      {kEdgeFree, kEdgeBeside, -1, -1, 54, 94},
      {kEdgeBesideWide, kEdgeFree, -1, -1, 174, 214},
      {kEdgeOverlap, kEdgeFree, -1, -1, 149, 189},
      {kEdgeFree, kEdgeOverlap, -1, -1, 61, 101},
      {kEdgeInside, kEdgeInside, -1, -1, 106, 143},
      {kEdgeInsideEven, kEdgeInsideEven, -1, -1, 106, 144},
      {kEdgeAligned, kEdgeAligned, -1, -1, 100, 150},
      {kEdgeOutside, kEdgeOutside, -1, -1, 94, 156},
      {kEdgeParent, kEdgeHalfway, -1, -1, 6, 147},
      {kEdgeHalfway, kEdgeParent, -1, -1, 152, 293},
      {kEdgeParentCentre, kEdgeParentCentre, -1, -1, 156, 144},
      {kEdgeTargetCentre, kEdgeTargetCentre, -1, -1, 131, 119},
      {kEdgePercent, kEdgePercent, 10, 90, 30, 270},
      {kEdgeCentredInParent, kEdgeFree, -1, -1, 130, 170},
      {kEdgeCentredOnTarget, kEdgeFree, -1, -1, 105, 145},
      {kEdgeParent, kEdgeParent, 0, 20, 0, 280},
  };
  for (const SCase& c : cases) {
    auto target = MakeControl(Point(100, 50), Size(50, 20));
    auto control = MakeControl(Point(10, 10), Size(40, 20));
    CAttachLayout layout(host_, 4);
    // Zero is a margin in its own right, as the last row shows with 0 and 300 - 20 = 280, so only
    // a negative value leaves the margin to the kind.
    auto edge = [&](int kind, int32_t margin) {
      return margin < 0 ? CEdgeAttachment(kind, target.get()) : CEdgeAttachment::WithMargin(kind, target.get(), margin);
    };
    // The target is registered too, with four free edges, so that Link can find it and Solve
    // leaves it at 100..150. It takes index 0, which makes the control under test constraint 1.
    ASSERT_TRUE(layout.Add(*target, 0, {kEdgeFree}, {kEdgeFree}, {kEdgeFree}, {kEdgeFree}));
    ASSERT_TRUE(layout.Add(*control, 0, edge(c.left, c.leftMargin), edge(c.right, c.rightMargin), {kEdgeFree},
                           {kEdgeFree}));
    layout.Link();
    layout.Solve();
    ASSERT_TRUE(layout.IsSolved()) << "kinds " << c.left << "/" << c.right;
    const CEdgeAttachment* edges = layout.GetConstraint(1).edges;
    EXPECT_EQ(edges[kEdgeLeft].position, c.expectedLeft) << "kinds " << c.left << "/" << c.right;
    EXPECT_EQ(edges[kEdgeRight].position, c.expectedRight) << "kinds " << c.left << "/" << c.right;
    // With a centre kind on both sides the edges cross, 156 against 144 and 131 against 119. That
    // gives no usable width, so those rows check the edge positions alone.
    if (c.expectedRight >= c.expectedLeft) {
      EXPECT_EQ(control->GetPosPixel(), Point(c.expectedLeft, 10));
      EXPECT_EQ(control->GetSizePixel(), Size(c.expectedRight - c.expectedLeft, 20));
    }
  }
}

TEST_F(AttachLayoutTest, DefaultMarginsFollowTheKindAndTheEdge) {
  // The top margin of kEdgeInside depends on the text height, so the table is built from the
  // measured value instead of a fixed number.
  const int32_t h = GetSharedTextHeight();
  struct SCase {
    int kind;
    int32_t left, right, top, bottom;
  };
  const SCase cases[] = {
      {kEdgeFree, 0, 0, 0, 0},           {kEdgeParent, 6, 7, 6, 6},
      {kEdgeOutsideParent, 0, 0, 0, 0},  {kEdgeBeside, 6, 6, 4, 4},
      {kEdgeBesideWide, 24, 24, 16, 16}, {kEdgeOverlap, 0, 0, 0, 0},
      {kEdgeInside, 6, 7, h + 8, 4},     {kEdgeInsideEven, 6, 6, 6, 6},
      {kEdgeAligned, 0, 0, 0, 0},        {kEdgeOutside, 6, 6, 6, 6},
      {kEdgeHalfway, 6, 6, 4, 4},        {kEdgeParentCentre, 6, 6, 4, 4},
      {kEdgeTargetCentre, 6, 6, 4, 4},   {kEdgePercent, 0, 0, 0, 0},
      {kEdgeCentredInParent, 6, 6, 4, 4}, {kEdgeCentredOnTarget, 0, 0, 0, 0},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(GetDefaultMargin(c.kind, kEdgeLeft), c.left) << c.kind;
    EXPECT_EQ(GetDefaultMargin(c.kind, kEdgeRight), c.right) << c.kind;
    EXPECT_EQ(GetDefaultMargin(c.kind, kEdgeTop), c.top) << c.kind;
    EXPECT_EQ(GetDefaultMargin(c.kind, kEdgeBottom), c.bottom) << c.kind;
  }
}

TEST_F(AttachLayoutTest, MarginModesKeepUseTheDefaultOrDropTheMargin) {
  CAttachConstraint constraint;
  // Four ways to state a margin: an explicit 11, the default by name, none, and an attachment that
  // doesn't mention it. SetDefaultMargins fills in the second and fourth from kind and edge, and
  // must leave the 11 alone.
  constraint.edges[kEdgeLeft] = CEdgeAttachment::WithMargin(kEdgeParent, nullptr, 11);
  constraint.edges[kEdgeRight] = CEdgeAttachment(kEdgeParent, kMarginDefault);
  constraint.edges[kEdgeTop] = CEdgeAttachment(kEdgeParent, kMarginNone);
  constraint.edges[kEdgeBottom] = CEdgeAttachment(kEdgeBeside, nullptr);
  constraint.SetDefaultMargins();
  EXPECT_EQ(constraint.edges[kEdgeLeft].margin, 11);
  EXPECT_EQ(constraint.edges[kEdgeRight].margin, 7);
  EXPECT_EQ(constraint.edges[kEdgeTop].margin, 0);
  EXPECT_EQ(constraint.edges[kEdgeBottom].margin, 4);
}

TEST_F(AttachLayoutTest, ChainsResolveAndSiblingsStandSixPixelsApart) {
  auto first = MakeControl(Point(0, 0), Size(50, 20));
  auto second = MakeControl(Point(0, 0), Size(60, 20));
  auto third = MakeControl(Point(0, 0), Size(70, 20));
  CAttachLayout layout(host_, 4);
  // Added last first, so the chain needs a round per link.
  ASSERT_TRUE(layout.Add(*third, 0, {kEdgeBeside, second.get()}, {kEdgeFree}, {kEdgeParent}, {kEdgeFree}));
  ASSERT_TRUE(layout.Add(*second, 0, {kEdgeBeside, first.get()}, {kEdgeFree}, {kEdgeParent}, {kEdgeFree}));
  ASSERT_TRUE(layout.Add(*first, 0, {kEdgeParent}, {kEdgeFree}, {kEdgeParent}, {kEdgeFree}));
  layout.Link();
  layout.Solve();
  ASSERT_TRUE(layout.IsSolved());
  // Each start is the previous control's end plus 6: 6 + 50 + 6 = 62, then 62 + 60 + 6 = 128. The
  // last ends at 198, and the extent adds another 6 on the right and below.
  EXPECT_EQ(first->GetPosPixel(), Point(6, 6));
  EXPECT_EQ(second->GetPosPixel(), Point(62, 6));
  EXPECT_EQ(third->GetPosPixel(), Point(128, 6));
  EXPECT_EQ(layout.GetExtent(), Size(198 + 6, 26 + 6));
}

TEST_F(AttachLayoutTest, ACycleOrAMissingTargetLeavesEveryControlWhereItWas) {
  auto solvable = MakeControl(Point(40, 40), Size(20, 20));
  auto a = MakeControl(Point(1, 2), Size(30, 10));
  auto b = MakeControl(Point(3, 4), Size(30, 10));
  auto stranger = MakeControl(Point(5, 6), Size(30, 10));
  // The same windows serve both variants, which works only because an unsolved layout moves none
  // of them. Variant 0 lets a and b wait for each other; variant 1 attaches a to a window that was
  // never added.
  for (int variant = 0; variant < 2; ++variant) {
    CAttachLayout layout(host_, 3);
    ASSERT_TRUE(layout.Add(*solvable, 0, {kEdgeParent}, {kEdgeParent}, {kEdgeParent}, {kEdgeParent}));
    if (variant == 0) {
      ASSERT_TRUE(layout.Add(*a, 0, {kEdgeBeside, b.get()}, {kEdgeFree}, {kEdgeFree}, {kEdgeFree}));
      ASSERT_TRUE(layout.Add(*b, 0, {kEdgeBeside, a.get()}, {kEdgeFree}, {kEdgeFree}, {kEdgeFree}));
    } else {
      ASSERT_TRUE(layout.Add(*a, 0, {kEdgeBeside, stranger.get()}, {kEdgeFree}, {kEdgeFree}, {kEdgeFree}));
    }
    layout.Link();
    layout.Solve();
    EXPECT_FALSE(layout.IsSolved());
    // This control could be placed by itself, at 6..293, but a layout that is only partly solved
    // must not move anything.
    EXPECT_EQ(solvable->GetPosPixel(), Point(40, 40)) << variant;
    EXPECT_EQ(solvable->GetSizePixel(), Size(20, 20)) << variant;
    EXPECT_EQ(a->GetPosPixel(), Point(1, 2)) << variant;
    EXPECT_EQ(b->GetPosPixel(), Point(3, 4)) << variant;
  }
}

TEST_F(AttachLayoutTest, PanesOutsideTheOwnerStayOnePixelBeyondItOnEverySize) {
  auto pane = MakeControl(Point(0, 0), Size(10, 10));
  CAttachLayout layout(host_, 1);
  ASSERT_TRUE(layout.Add(*pane, 0, {kEdgeOutsideParent}, {kEdgeOutsideParent}, {kEdgeOutsideParent},
                         {kEdgeOutsideParent}));
  // One layout is solved again for each owner size. The edges stand at -1 and width + 1, which
  // makes the pane 2 wider than the owner: 302 for 300.
  for (const Size owner : {Size(300, 200), Size(520, 410), Size(90, 30)}) {
    host_.ChangeOutputSizePixel(owner);
    layout.Solve();
    EXPECT_EQ(pane->GetPosPixel(), Point(-1, -1));
    EXPECT_EQ(pane->GetSizePixel(), Size(owner.width + 2, owner.height + 2));
  }
}

TEST_F(AttachLayoutTest, ProportionalEdgesScaleWithTheOwnerKeepingTheirDistance) {
  auto control = MakeControl(Point(100, 80), Size(50, 20));
  CAttachLayout layout(host_, 1);
  ASSERT_TRUE(layout.Add(*control, 0, {kEdgeProportional}, {kEdgeFree}, {kEdgeFree}, {kEdgeFree}));
  // The owner changes after Add, so the width that x = 100 belongs to has to be known by then: 100
  // of 300 becomes 200 of 600.
  host_.ChangeOutputSizePixel(Size(600, 200));
  layout.Solve();
  EXPECT_EQ(control->GetPosPixel().x, 200);
  host_.ChangeOutputSizePixel(Size(250, 200));
  layout.Solve();
  EXPECT_EQ(control->GetPosPixel().x, 83);  // 200 x 250 / 600
  host_.ChangeOutputSizePixel(Size(100, 200));
  layout.Solve();
  EXPECT_EQ(control->GetPosPixel().x, 18);  // (100 - 64) / 2 when 64 .. S - 64 is empty
}

TEST_F(AttachLayoutTest, TheMinimumSizeAddsUpARowAndTheOwnerGrowsToIt) {
  auto a = MakeControl(Point(0, 0), Size(80, 20));
  auto b = MakeControl(Point(0, 0), Size(100, 20));
  CAttachLayout layout(host_, 2);
  ASSERT_TRUE(layout.Add(*a, 0, {kEdgeParent}, {kEdgeFree}, {kEdgeParent}, {kEdgeFree}));
  ASSERT_TRUE(layout.Add(*b, 0, {kEdgeBeside, a.get()}, {kEdgeFree}, {kEdgeParent}, {kEdgeFree}));
  layout.Link();
  layout.Solve();
  layout.ComputeMinSize();
  // a: 80 + 6; b: 100 + 6; side by side, one row: 192 + 6. Heights: 20 + 6 + 4.
  EXPECT_EQ(layout.GetMinSize(), Size(198, 30));
  // Smaller than the minimum in both directions, so that width and height each have to grow.
  host_.ChangeOutputSizePixel(Size(100, 20));
  layout.EnsureMinOutputSize();
  EXPECT_EQ(host_.GetOutputSizePixel(), Size(198, 30));
}

TEST_F(AttachLayoutTest, FailedAllocationsLeaveTheLayoutUsable) {
  auto control = MakeControl(Point(0, 0), Size(10, 10));
  // The one armed failure hits the constructor's own block. A constructor can't return an error,
  // so HasFailed reports it, and Add must then refuse without changing the count.
  CAllocationFailures::Arm(kConstraintBlockAllocations, 1);
  CAttachLayout empty(host_, 4);
  EXPECT_TRUE(empty.HasFailed());
  EXPECT_FALSE(empty.Add(*control, 0, {kEdgeParent}, {kEdgeFree}, {kEdgeParent}, {kEdgeFree}));
  EXPECT_EQ(empty.GetCount(), 0);

  // Room for a single constraint: the first Add fits, the second has to allocate and runs into the
  // armed failure. The entry with tag 7 must survive that.
  CAttachLayout small(host_, 1);
  ASSERT_FALSE(small.HasFailed());
  ASSERT_TRUE(small.Add(*control, 7, {kEdgeParent}, {kEdgeFree}, {kEdgeParent}, {kEdgeFree}));
  CAllocationFailures::Arm(kConstraintBlockAllocations, 1);
  EXPECT_FALSE(small.Add(*control, 8, {kEdgeParent}, {kEdgeFree}, {kEdgeParent}, {kEdgeFree}));
  EXPECT_EQ(small.GetCount(), 1);
  EXPECT_EQ(small.GetConstraint(0).tag, 7);
  small.Solve();
  EXPECT_TRUE(small.IsSolved());
  // Growing by ten works once memory is there again.
  for (int i = 0; i < 12; ++i) {
    // Adding the same control repeatedly is accepted. From one entry, steps of ten give room for
    // 11 and then 21, so reaching 13 entries grows the block twice.
    ASSERT_TRUE(small.Add(*control, i, {kEdgeParent}, {kEdgeFree}, {kEdgeParent}, {kEdgeFree}));
  }
  EXPECT_EQ(small.GetCount(), 13);
}

}  // namespace
