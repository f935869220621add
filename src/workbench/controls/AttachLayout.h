// The attachment layout: every control's four edges are attached to the
// owner window or to a sibling control by a rule (an edge kind, 0 to 17),
// and Solve computes the positions whenever the owner changes size.
//
// Positions are pixels of the owner's output area; a right or bottom
// position is the first pixel after the control. Solve places the
// controls only when every edge could be computed: a cycle or a target
// that is not in the layout leaves every control where it was, without an
// error. Margins come from the edge's mode: kept as stored, the kind's
// default (see SetDefaultMargins) or none.
//
// The layout holds pointers to its owner and controls, which must outlive
// it; it owns its constraints only. When its first block of constraints
// cannot be allocated, HasFailed tells and the layout stays empty; a later
// growth that fails keeps the constraints it has and refuses the new one.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/core/Status.h"
#include "workbench/ui/Window.h"

enum : int {
  kEdgeFree = 0,              // from the control's own position and size
  kEdgeProportional = 1,      // scaled with the owner, 64 pixels from its borders
  kEdgeParent = 2,            // the owner's edge, margin inside
  kEdgeOutsideParent = 3,     // one pixel beyond the owner's edge
  kEdgeBeyondParent = 4,      // right or bottom only: one pixel beyond
  kEdgeBeside = 5,            // after (before) the target, margin between
  kEdgeBesideWide = 6,        // the same, with a wide default margin
  kEdgeOverlap = 7,           // against the target's far edge, one pixel over
  kEdgeInside = 8,            // inside the target, margin in
  kEdgeInsideEven = 9,        // the same, with even default margins
  kEdgeAligned = 10,          // the target's same edge
  kEdgeOutside = 11,          // outside the target's same edge, margin out
  kEdgeHalfway = 12,          // halfway between the own other edge and the owner's edge
  kEdgeParentCentre = 13,     // the owner's centre line, margin away
  kEdgeTargetCentre = 14,     // the target's centre line, margin away
  kEdgePercent = 15,          // the margin read as a percentage of the owner
  kEdgeCentredInParent = 16,  // centred in the owner, keeping the size
  kEdgeCentredOnTarget = 17,  // centred on the target, keeping the size
};

enum : int {
  kMarginKeep = 0,
  kMarginDefault = 1,
  kMarginNone = 2,
};

enum : int { kEdgeLeft = 0, kEdgeRight = 1, kEdgeTop = 2, kEdgeBottom = 3 };

struct CEdgeAttachment {
  int kind = kEdgeFree;
  int32_t position = 0;
  bool computed = false;
  int32_t margin = 0;
  int16_t targetIndex = -1;  // the target's constraint number, from Link
  int mode = kMarginDefault;
  sv::Window* target = nullptr;

  CEdgeAttachment() = default;
  CEdgeAttachment(int edgeKind, int marginMode = kMarginDefault) : kind(edgeKind), mode(marginMode) {}
  CEdgeAttachment(int edgeKind, sv::Window* targetWindow, int marginMode = kMarginDefault)
      : kind(edgeKind), mode(marginMode), target(targetWindow) {}
  // An explicit margin, kept as given.
  static CEdgeAttachment WithMargin(int edgeKind, sv::Window* targetWindow, int32_t pixels) {
    CEdgeAttachment edge(edgeKind, targetWindow, kMarginKeep);
    edge.margin = pixels;
    return edge;
  }
};

struct CAttachConstraint {
  sv::Window* control = nullptr;
  CEdgeAttachment edges[4];  // left, right, top, bottom
  bool marked = false;
  int tag = 0;  // given by the users, not read by the solver

  // Sets each edge's margin from its mode.
  void SetDefaultMargins();
};

// The default margin of an edge kind for an edge (kEdgeLeft...).
int32_t GetDefaultMargin(int kind, int edge);

// Short forms of the attachments, for the windows' constraint lists.
namespace attach {
inline CEdgeAttachment Free() { return CEdgeAttachment(kEdgeFree); }
inline CEdgeAttachment Parent() { return CEdgeAttachment(kEdgeParent); }
inline CEdgeAttachment On(int kind, sv::Window& target) { return CEdgeAttachment(kind, &target); }
inline CEdgeAttachment Beside(sv::Window& target) { return On(kEdgeBeside, target); }
inline CEdgeAttachment Overlap(sv::Window& target) { return On(kEdgeOverlap, target); }
inline CEdgeAttachment Inside(sv::Window& target) { return On(kEdgeInside, target); }
inline CEdgeAttachment Aligned(sv::Window& target) { return On(kEdgeAligned, target); }
inline CEdgeAttachment Outside(sv::Window& target) { return On(kEdgeOutside, target); }
}  // namespace attach

// Where layouts allocate their constraint blocks, for the allocation seam.
inline constexpr CAllocationSite kConstraintBlockAllocations{"attach constraint blocks"};

class CAttachLayout {
 public:
  CAttachLayout(sv::Window& owner, uint16_t capacity);
  ~CAttachLayout();
  CAttachLayout(const CAttachLayout&) = delete;
  CAttachLayout& operator=(const CAttachLayout&) = delete;

  bool HasFailed() const { return failed_; }
  // False when the constraint could not be stored.
  [[nodiscard]] bool Add(sv::Window& control, int tag, const CEdgeAttachment& left,
                         const CEdgeAttachment& right, const CEdgeAttachment& top,
                         const CEdgeAttachment& bottom);
  // Finds the constraint of every edge's target window.
  void Link();
  void Solve();
  // True when the last Solve computed every edge (and so placed the controls).
  bool IsSolved() const;
  // Only after a complete Solve.
  void ComputeMinSize();
  // The largest right and bottom positions over the computed edges, + 6.
  sv::Size GetExtent() const;
  const sv::Size& GetMinSize() const { return minSize_; }
  void EnsureMinOutputSize();
  void ShowAll();
  void HideAll();
  void ResetEdges();

  uint16_t GetCount() const { return count_; }
  const CAttachConstraint& GetConstraint(uint16_t index) const { return constraints_[index]; }
  const sv::Size& GetSolvedSize() const { return size_; }


 private:
  bool Grow();
  bool ComputeFixed(CAttachConstraint& c, int edge, const sv::Size& oldSize, int pass);
  bool ComputeRound(CAttachConstraint& c, int edge, int pass);
  const CEdgeAttachment* TargetEdges(const CEdgeAttachment& edge) const;
  bool AllComputed() const;

  bool failed_ = false;
  sv::Size minSize_;
  sv::Window& owner_;
  uint16_t capacity_ = 0;
  // count_ constraints, always followed by one whose control is null.
  CAttachConstraint* constraints_ = nullptr;
  uint16_t count_ = 0;
  sv::Size size_;  // the owner's output size at the last solve
};
