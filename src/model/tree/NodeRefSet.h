// CNodeRefSet: what a group node stands for. Up to eight node handles
// (place 0 is the primary referent, typically the head of the phrase) and
// the attribute values stored on the group itself, a table and a mask per
// side. A test, change or read is passed to the primary referent, to every
// referent, or taken from the group's own tables, as the object path's part
// says (none, Primary, Referents).
//
// Reading an attribute with part none takes the group's own value when one
// was ever stored on that side (also an empty one); otherwise it reads
// through to the primary referent. Attribute numbers outside 0 to 66 read
// the empty value and store nothing.
//
// A value held inside its group node, which keeps it from closing a loop of
// references (CGroupNode). Walks along referents are bounded all the same
// (kMaxReferentDepth): a deeper chain answers the defaults. Most groups
// stand for one node and never store a value of their own, so places 1 to
// 7, the tables and the masks live in a block made when a second place or a
// first value is stored; until then the group reads as having empty ones.
// The only error reported is a block that could not be allocated: the store
// is dropped and the status becomes 3000.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/containers/BitSet.h"
#include "base/strings/RefString.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/tree/ObjectRef.h"

struct CObjectPath;
class CReadingOp;
class CWordAnalyserRef;

// How many group references a test or read follows through nested groups
// before it gives up with the default answer: beyond any chain that group
// nodes let be built.
inline constexpr int32_t kMaxReferentDepth = 2048;

// Where the blocks of a group's further places and own values are
// allocated, for the allocation seam.
inline constexpr CAllocationSite kGroupValueAllocations{"group places and values"};

class CNodeRefSet {
 public:
  static constexpr uint32_t kPlaces = 8;

  // Count 1, place 0 the node (also when it is empty), empty tables.
  explicit CNodeRefSet(const CObjectRef& primary);
  CNodeRefSet(const CNodeRefSet&) = delete;
  CNodeRefSet& operator=(const CNodeRefSet&) = delete;
  ~CNodeRefSet() { delete extras_; }

  int32_t GetStatus() const { return status_; }
  uint32_t GetCount() const { return count_; }
  // Place i; empty at and past the count.
  const CObjectRef& GetAt(uint32_t i) const;

  // A non-empty node goes into the next place while fewer than eight are
  // in use; a ninth is ignored. The same node may come twice.
  void Add(const CObjectRef& node);
  // Every place that holds the node is cleared: place 0 is only emptied,
  // later places close up in their order.
  void Remove(const CObjectRef& node);
  // Place 0 becomes the node; a count of 0 becomes 1.
  void SetPrimary(const CObjectRef& node);
  // Every place emptied, count kept (for the archive's damaged reads).
  void DropAll();

  bool TestOp(const CObjectPath& path, const CReadingOp& op) const;
  bool TestOpEx(const CObjectPath& path, const CReadingOp& op) const;
  bool Matches(const CObjectRef& other, int32_t first, int32_t second) const;
  bool CompareSlotValues(const CObjectRef& other, int32_t first, int32_t second) const;
  void ApplyTextOp(const CObjectPath& path, const CRefString& text, const CWordAnalyserRef& source,
                   const CWordAnalyserRef& target) const;
  void ApplyCompoundOp(const CObjectPath& path, const CReadingOp& op) const;
  void ApplyCompoundOp2(const CObjectPath& path, const CReadingOp& op) const;
  void ApplyOp(const CObjectPath& path, const CReadingOp& op) const;
  void TestKindOp(const CObjectPath& path, const CReadingOp& op, int32_t value) const;
  void ChooseAlternative(const CObjectPath& path, const CWordAnalyserRef& analyser) const;
  void SetOnPath(const CObjectPath& path, const CRefString& text,
                 const CWordAnalyserRef& analyser) const;
  CTaggedValue GetSlotValue(const CObjectPath& path, int32_t attribute) const;
  void SetSlotValue(const CObjectPath& path, int32_t attribute, const CTaggedValue& value);
  CTaggedValue QueryValue(const CObjectPath& path, int32_t kind, const CRefString& value) const;
  // "{" primary address (or "Out" outside a tree, "NONE" when empty), then
  // ", " and the address of each further non-empty place, "}".
  CRefString Format() const;

 private:
  friend class CTreeArchive;

  // Calls `action` on place 0 (part Primary) or on every place (part
  // Referents); other parts reach nothing.
  template <typename Action>
  void ForPart(const CObjectPath& path, Action action) const;

  // The values stored on the group itself, a table and a mask per side.
  struct SValues {
    CSlotTable source;
    CBitSet sourceMask{CSlotTable::kSlotCount};
    CSlotTable target;
    CBitSet targetMask{CSlotTable::kSlotCount};

    // As a new group has them: no table, no mask bytes, full-size masks.
    bool IsBlank() const;
  };

  // Everything beyond place 0.
  struct SExtras {
    CObjectRef more[kPlaces - 1];  // places 1 to 7
    SValues values;
  };

  // The group's values; a shared blank block while it has none of its own.
  const SValues& GetValues() const;
  // The group's own block, made (blank, places empty) when there is none;
  // null, with status 3000, when it cannot be allocated.
  SExtras* MakeExtras();
  SValues* MakeValues();
  // Place i. REQUIRES: i is 0 or below the count (places past 0 are in the
  // block, which a count above 1 has).
  CObjectRef& Place(uint32_t i) { return i == 0 ? primary_ : extras_->more[i - 1]; }
  const CObjectRef& Place(uint32_t i) const { return i == 0 ? primary_ : extras_->more[i - 1]; }

  int32_t status_ = 0;
  uint32_t count_ = 1;
  CObjectRef primary_;
  SExtras* extras_ = nullptr;  // owned; null until needed
};
