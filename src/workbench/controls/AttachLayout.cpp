/*
 * Holds the edge attachments of an owner window's controls, turns them into pixel positions, and
 * moves the controls there. Add stores the attachments and settles their margins. Link, which must
 * follow the last Add, turns target windows into constraint numbers. Solve first computes edges
 * that depend on the owner or the control alone, then repeats rounds over edges that depend on
 * other edges until nothing more can be computed. ComputeMinSize reads the solved positions, and
 * its result is the lower bound for the owner size in later solves.
 */
#include "workbench/controls/AttachLayout.h"

#include <algorithm>
#include <new>

#include "workbench/controls/RowSizer.h"

namespace {

CAttachConstraint* AllocateConstraints(uint32_t count) {
  if (ShouldFailAllocation(kConstraintBlockAllocations)) return nullptr;
  return new (std::nothrow) CAttachConstraint[count];
}

// The edge numbers carry meaning: left and top are even, right and bottom are the odd number after
// them. So near + 1 is the far edge of an axis and e ^ 1 the opposite edge. Renumbering the edges
// breaks all of these.
bool IsFar(int edge) { return (edge & 1) != 0; }
bool IsHorizontal(int edge) { return edge < kEdgeTop; }
int NearOf(int edge) { return IsHorizontal(edge) ? kEdgeLeft : kEdgeTop; }

int32_t AxisOf(const sv::Size& size, int edge) { return IsHorizontal(edge) ? size.width : size.height; }
int32_t AxisOf(const sv::Point& point, int edge) { return IsHorizontal(edge) ? point.x : point.y; }

void Set(CEdgeAttachment& edge, int32_t position) {
  edge.position = position;
  edge.computed = true;
}

bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Whether two placed controls share rows (vertical) or columns.
bool Overlap(const CAttachConstraint& a, const CAttachConstraint& b, bool vertical) {
  // The far positions are exclusive, and 2 is taken off instead of 1 so that a one-pixel overlap
  // does not count as sharing. A control at 10 to 30 is tested as 10 to 28, so a kEdgeOverlap
  // neighbour starting at 29 is separate from it.
  const int near = vertical ? kEdgeTop : kEdgeLeft;
  const int32_t aLow = a.edges[near].position;
  const int32_t aHigh = a.edges[near + 1].position - 2;
  const int32_t bLow = b.edges[near].position;
  const int32_t bHigh = b.edges[near + 1].position - 2;
  return Within(aLow, bLow, bHigh) || Within(aHigh, bLow, bHigh) || Within(bLow, aLow, aHigh) ||
         Within(bHigh, aLow, aHigh);
}

// What a control needs along an axis for the minimum size.
int32_t Demand(const CAttachConstraint& c, bool horizontal) {
  const CEdgeAttachment& low = c.edges[horizontal ? kEdgeLeft : kEdgeTop];
  const CEdgeAttachment& high = c.edges[horizontal ? kEdgeRight : kEdgeBottom];
  const int32_t extent = high.position - low.position;
  // With both edges attached the present length is no measure of what is needed, so a flat 64
  // stands in for it.
  if (low.kind != kEdgeFree && high.kind != kEdgeFree) return 64;
  if (low.kind == kEdgeOutsideParent) return extent - 4;
  if (low.kind == kEdgeOverlap || high.kind == kEdgeOutsideParent || high.kind == kEdgeOverlap) return extent - 1;
  // A free edge has a default margin of 0, so normally just the attached side adds one: a control
  // 80 wide, attached to the parent on the left with margin 6, needs 86.
  return extent + low.margin + high.margin;
}

}  // namespace

int32_t GetDefaultMargin(int kind, int edge) {
  const bool horizontal = IsHorizontal(edge);
  const bool far = IsFar(edge);
  switch (kind) {
    case kEdgeParent:
      return horizontal ? (far ? 7 : 6) : 6;
    case kEdgeBeside:
      return horizontal ? 6 : 4;
    case kEdgeBesideWide:
      return horizontal ? 24 : 16;
    case kEdgeInside:
      if (horizontal) return far ? 7 : 6;
      // This margin follows the shared text height at the moment Add runs; Solve does not refresh
      // it.
      return far ? 4 : GetSharedTextHeight() + 8;
    case kEdgeInsideEven:
    case kEdgeOutside:
      return 6;
    case kEdgeHalfway:
    case kEdgeParentCentre:
    case kEdgeTargetCentre:
    case kEdgeCentredInParent:
      return horizontal ? 6 : 4;
    default:
      // kEdgePercent ends here too. Its margin is the percentage itself, so it has to be given
      // through WithMargin; in default mode it becomes 0 and the edge lands at 0.
      return 0;
  }
}

void CAttachConstraint::SetDefaultMargins() {
  for (int e = 0; e < 4; ++e) {
    CEdgeAttachment& edge = edges[e];
    if (edge.mode == kMarginDefault) edge.margin = GetDefaultMargin(edge.kind, e);
    if (edge.mode == kMarginNone) edge.margin = 0;
  }
}

// The owner's size at construction is the base from which the first Solve scales proportional
// edges. One slot more than asked for is allocated, for the closing constraint.
CAttachLayout::CAttachLayout(sv::Window& owner, uint16_t capacity)
    : owner_(owner), size_(owner.GetOutputSizePixel()) {
  constraints_ = AllocateConstraints(uint32_t(capacity) + 1);
  if (constraints_ == nullptr) {
    failed_ = true;
    return;
  }
  capacity_ = uint16_t(capacity + 1);
}

CAttachLayout::~CAttachLayout() { delete[] constraints_; }

// Moves the constraints to a block with 10 more slots, so references from GetConstraint do not
// survive an Add that grows. The old block is released after the copy, which leaves it intact when
// the allocation fails. The limit keeps the capacity within its 16 bits.
bool CAttachLayout::Grow() {
  const uint32_t capacity = uint32_t(capacity_) + 10;
  if (capacity > 0xFFFF) return false;
  CAttachConstraint* grown = AllocateConstraints(capacity);
  if (grown == nullptr) {
    failed_ = true;
    return false;
  }
  std::copy(constraints_, constraints_ + count_ + 1, grown);
  delete[] constraints_;
  constraints_ = grown;
  capacity_ = uint16_t(capacity);
  return true;
}

bool CAttachLayout::Add(sv::Window& control, int tag, const CEdgeAttachment& left, const CEdgeAttachment& right,
                        const CEdgeAttachment& top, const CEdgeAttachment& bottom) {
  if (constraints_ == nullptr) return false;
  // The closing constraint needs a slot as well. A layout made for 3 controls has 4 slots: three
  // Adds fit, and the fourth finds 3 + 1 >= 4 and grows to 14.
  if (count_ + 1 >= capacity_ && !Grow()) return false;
  CAttachConstraint& c = constraints_[count_];
  c.control = &control;
  c.edges[kEdgeLeft] = left;
  c.edges[kEdgeRight] = right;
  c.edges[kEdgeTop] = top;
  c.edges[kEdgeBottom] = bottom;
  c.marked = false;
  c.tag = tag;
  c.SetDefaultMargins();
  ++count_;
  constraints_[count_] = CAttachConstraint();
  return true;
}

// A target may be added after the control that refers to it, hence the separate step. When a
// window was added twice, its first constraint is taken.
void CAttachLayout::Link() {
  for (uint16_t i = 0; i < count_; ++i) {
    for (CEdgeAttachment& edge : constraints_[i].edges) {
      edge.targetIndex = -1;
      if (edge.target == nullptr) continue;
      for (uint16_t j = 0; j < count_; ++j) {
        if (constraints_[j].control == edge.target) {
          edge.targetIndex = int16_t(j);
          break;
        }
      }
    }
  }
}

const CEdgeAttachment* CAttachLayout::TargetEdges(const CEdgeAttachment& edge) const {
  if (edge.targetIndex < 0 || edge.targetIndex >= count_) return nullptr;
  return constraints_[edge.targetIndex].edges;
}

// Computes an edge from the owner's size and the control's own geometry, one group of kinds per
// pass. Edges already computed are left alone.
bool CAttachLayout::ComputeFixed(CAttachConstraint& c, int e, const sv::Size& oldSize, int pass) {
  CEdgeAttachment& edge = c.edges[e];
  if (edge.computed) return false;
  const bool far = IsFar(e);
  const int32_t S = AxisOf(size_, e);
  const int32_t m = edge.margin;
  const sv::Point pos = c.control->GetPosPixel();
  const sv::Size extent = c.control->GetSizePixel();
  switch (pass) {
    case 0:
      if (edge.kind == kEdgeProportional) {
        const int32_t coordinate = AxisOf(pos, e) + (far ? AxisOf(extent, e) : 0);
        const int32_t oldS = AxisOf(oldSize, e);
        // The coordinate is the control's present one, so each solve scales the result of the
        // last: 200 in an owner grown from 400 to 600 becomes 300. The product is taken in 64
        // bits, and a zero size leaves the coordinate unscaled.
        const int32_t scaled =
            (oldS != 0 && S != 0) ? int32_t(int64_t(coordinate) * S / oldS) : coordinate;
        // A small owner has no room for both 64-pixel borders, and std::clamp must not get a low
        // bound above the high one. A size of 100 gives (100 - 64) / 2 = 18.
        Set(edge, 64 >= S - 64 ? (S - 64) / 2 : std::clamp(scaled, 64, S - 64));
        return true;
      }
      return false;
    case 1:
      if (edge.kind == kEdgeParent) {
        Set(edge, far ? S - m : m);
      } else if (edge.kind == kEdgeOutsideParent) {
        Set(edge, far ? S + 1 : -1);
      } else if (edge.kind == kEdgeBeyondParent && far) {
        // On a left or top edge this kind is computed by no pass, so a layout using it there never
        // gets solved.
        Set(edge, S + 1);
      } else {
        return false;
      }
      return true;
    case 2:
      if (edge.kind != kEdgePercent) return false;
      Set(edge, int32_t(int64_t(m) * S / 100));
      return true;
    case 3:
      if (edge.kind == kEdgeParentCentre) {
        // Leaves a gap around the centre line: with S = 300 and m = 6 a right edge goes to 144 and
        // a left edge to 156.
        Set(edge, far ? S / 2 - m : S / 2 + m);
        return true;
      }
      if (edge.kind == kEdgeCentredInParent) {
        const int near = NearOf(e);
        const int32_t low = (S - AxisOf(extent, e)) / 2;
        // One edge of this kind settles both, except an edge computed earlier, which keeps its
        // position.
        if (!c.edges[near].computed) Set(c.edges[near], low);
        if (!c.edges[near + 1].computed) Set(c.edges[near + 1], low + AxisOf(extent, e));
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Computes an edge that depends on another edge, and answers false while that one is still open.
// True must mean that a new edge was computed, since Solve repeats its rounds for as long as it
// gets one.
bool CAttachLayout::ComputeRound(CAttachConstraint& c, int e, int pass) {
  CEdgeAttachment& edge = c.edges[e];
  if (edge.computed) return false;
  const bool far = IsFar(e);
  const int near = NearOf(e);
  const int32_t m = edge.margin;
  const sv::Size extent = c.control->GetSizePixel();
  const int32_t length = AxisOf(extent, e);
  CEdgeAttachment& other = c.edges[e ^ 1];
  switch (pass) {
    case 0:  // free
      if (edge.kind != kEdgeFree) return false;
      // Two free edges keep the control where it is; a single one follows the opposite edge at the
      // control's present length.
      if (other.kind == kEdgeFree) {
        const int32_t low = AxisOf(c.control->GetPosPixel(), e);
        Set(c.edges[near], low);
        Set(c.edges[near + 1], low + length);
        return true;
      }
      if (!other.computed) return false;
      Set(edge, far ? other.position + length : other.position - length);
      return true;
    case 1: {  // beside, inside, aligned, outside or centred on a sibling
      const CEdgeAttachment* t = TargetEdges(edge);
      if (t == nullptr) return false;
      const CEdgeAttachment& tNear = t[near];
      const CEdgeAttachment& tFar = t[near + 1];
      switch (edge.kind) {
        // Each kind waits just for the target edges it reads. For a target at 100 to 180 and m =
        // 6, a left edge beside it goes to 186 and a right edge to 94; inside it they go to 106
        // and 174.
        case kEdgeBeside:
        case kEdgeBesideWide:
          if (far ? !tNear.computed : !tFar.computed) return false;
          Set(edge, far ? tNear.position - m : tFar.position + m);
          return true;
        case kEdgeOverlap:
          if (far ? !tNear.computed : !tFar.computed) return false;
          Set(edge, far ? tNear.position + 1 : tFar.position - 1);
          return true;
        case kEdgeInside:
        case kEdgeInsideEven:
          if (far ? !tFar.computed : !tNear.computed) return false;
          Set(edge, far ? tFar.position - m : tNear.position + m);
          return true;
        case kEdgeAligned:
          if (far ? !tFar.computed : !tNear.computed) return false;
          Set(edge, far ? tFar.position : tNear.position);
          return true;
        case kEdgeOutside:
          if (far ? !tFar.computed : !tNear.computed) return false;
          Set(edge, far ? tFar.position + m : tNear.position - m);
          return true;
        case kEdgeTargetCentre: {
          if (!tNear.computed || !tFar.computed) return false;
          const int32_t middle = (tNear.position + tFar.position) / 2;
          Set(edge, far ? middle - m : middle + m);
          return true;
        }
        default:
          return false;
      }
    }
    case 2:  // halfway
      if (edge.kind != kEdgeHalfway || !other.computed) return false;
      // The near side is halfway from 0, the far side halfway to S: with S = 400, a left edge at
      // 100 and m = 6, the right edge is 250 - 6 = 244. Two halfway edges on one axis wait for
      // each other and stay open.
      Set(edge, far ? (AxisOf(size_, e) + other.position) / 2 - m : other.position / 2 + m);
      return true;
    case 3: {  // centred on a sibling
      if (edge.kind != kEdgeCentredOnTarget) return false;
      const CEdgeAttachment* t = TargetEdges(edge);
      if (t == nullptr || !t[near].computed || !t[near + 1].computed) return false;
      const int32_t low = (t[near].position + t[near + 1].position - length) / 2;
      if (!c.edges[near].computed) Set(c.edges[near], low);
      if (!c.edges[near + 1].computed) Set(c.edges[near + 1], low + length);
      return true;
    }
    default:
      return false;
  }
}

bool CAttachLayout::AllComputed() const {
  for (uint16_t i = 0; i < count_; ++i) {
    for (const CEdgeAttachment& edge : constraints_[i].edges) {
      if (!edge.computed) return false;
    }
  }
  return true;
}

// AllComputed is also true for an empty layout, so the count is tested separately.
bool CAttachLayout::IsSolved() const { return count_ > 0 && AllComputed(); }

// An owner smaller than the minimum size is solved as if it had that size, so controls may reach
// past its visible area. The edges must be reset first, because the passes skip computed ones.
void CAttachLayout::Solve() {
  const sv::Size oldSize = size_;
  sv::Size newSize = owner_.GetOutputSizePixel();
  newSize.width = std::max(newSize.width, minSize_.width);
  newSize.height = std::max(newSize.height, minSize_.height);
  size_ = newSize;
  ResetEdges();
  for (int pass = 0; pass < 4; ++pass) {
    for (uint16_t i = 0; i < count_; ++i) {
      for (int e = 0; e < 4; ++e) (void)ComputeFixed(constraints_[i], e, oldSize, pass);
    }
  }
  // Every round computes at least one edge or ends the loop, so it ends
  // after at most as many rounds as there are edges.
  bool progress = true;
  while (progress) {
    progress = false;
    for (int pass = 0; pass < 4; ++pass) {
      for (uint16_t i = 0; i < count_; ++i) {
        for (int e = 0; e < 4; ++e) progress |= ComputeRound(constraints_[i], e, pass);
      }
    }
  }
  if (!AllComputed()) return;
  // Controls are moved only now, since the passes read their present positions and sizes.
  for (uint16_t i = 0; i < count_; ++i) {
    const CEdgeAttachment* edges = constraints_[i].edges;
    constraints_[i].control->SetPosSizePixel(
        sv::Point(edges[kEdgeLeft].position, edges[kEdgeTop].position),
        sv::Size(edges[kEdgeRight].position - edges[kEdgeLeft].position,
                 edges[kEdgeBottom].position - edges[kEdgeTop].position));
  }
}

// For the width, takes each control not yet counted as the start of a row and adds the demand of
// those sharing pixel rows with it, each with the largest demand found at its left position. The
// widest row wins; heights work the same way with the axes swapped. Demands of 86 and 64 side by
// side give 150 + 6 = 156. Without a complete solve the former minimum stays.
void CAttachLayout::ComputeMinSize() {
  if (count_ == 0 || !AllComputed()) return;
  auto minimumOn = [this](bool horizontal) {
    const int near = horizontal ? kEdgeLeft : kEdgeTop;
    for (uint16_t i = 0; i < count_; ++i) constraints_[i].marked = false;
    int32_t best = 0;
    for (uint16_t i = 0; i < count_; ++i) {
      CAttachConstraint& row = constraints_[i];
      if (row.marked) continue;
      row.marked = true;
      int32_t total = Demand(row, horizontal);
      for (uint16_t j = 0; j < count_; ++j) {
        CAttachConstraint& other = constraints_[j];
        if (other.marked || !Overlap(row, other, horizontal)) continue;
        other.marked = true;
        int32_t column = 0;
        for (uint16_t k = 0; k < count_; ++k) {
          if (constraints_[k].edges[near].position == other.edges[near].position) {
            column = std::max(column, Demand(constraints_[k], horizontal));
          }
        }
        total += column;
      }
      best = std::max(best, total);
    }
    return best;
  };
  minSize_ = sv::Size(minimumOn(true) + 6, minimumOn(false) + 4);
}

sv::Size CAttachLayout::GetExtent() const {
  int32_t right = 0;
  int32_t bottom = 0;
  for (uint16_t i = 0; i < count_; ++i) {
    const CEdgeAttachment* edges = constraints_[i].edges;
    if (edges[kEdgeRight].computed) right = std::max(right, edges[kEdgeRight].position);
    if (edges[kEdgeBottom].computed) bottom = std::max(bottom, edges[kEdgeBottom].position);
  }
  return sv::Size(right + 6, bottom + 6);
}

// Only enlarges: an owner of 300x100 with a minimum of 200x150 becomes 300x150.
void CAttachLayout::EnsureMinOutputSize() {
  const sv::Size size = owner_.GetOutputSizePixel();
  if (size.width >= minSize_.width && size.height >= minSize_.height) return;
  owner_.ChangeOutputSizePixel(
      sv::Size(std::max(size.width, minSize_.width), std::max(size.height, minSize_.height)));
}

// Solving comes first so that the controls appear at their computed places; they are shown even
// when the solve was incomplete.
void CAttachLayout::ShowAll() {
  Solve();
  for (uint16_t i = 0; i < count_; ++i) constraints_[i].control->Show();
}

void CAttachLayout::HideAll() {
  for (uint16_t i = 0; i < count_; ++i) constraints_[i].control->Hide();
}

// Margins and targets are kept, so no new Link is needed. Until the next Solve, IsSolved answers
// false and GetExtent gives 6x6.
void CAttachLayout::ResetEdges() {
  for (uint16_t i = 0; i < count_; ++i) {
    for (CEdgeAttachment& edge : constraints_[i].edges) {
      edge.computed = false;
      edge.position = 0;
    }
  }
}
