#include "model/tree/TreeArchive.h"

#include <cstring>
#include <new>
#include <utility>

#include "base/containers/BitSet.h"
#include "base/core/Status.h"
#include "model/elements/TransWordArchive.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseNode.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"

namespace {

// Memory a node read from the stream may cost, for the archive's claims.
constexpr uint64_t kNodeClaim = 256;
// The least bytes of a node reference (tag and identity).
constexpr uint32_t kMinRefBytes = 8;

// Record steps shared by every class: status and child-link count, then
// the four links; the class's own fields start at kStepPayload.
enum : uint32_t {
  kStepBase = 0,
  kStepParentLink = 1,
  kStepNext = 2,
  kStepPrevious = 3,
  kStepFirstChild = 4,
  kStepPayload = 5,
  kStepDone = 100,
};

}  // namespace

namespace tree_archive {

// A growable block of plain items, grown by half again, allocated without
// throwing. Used for the work stack and the checks' side tables.
template <typename T>
class CPodArray {
 public:
  CPodArray() = default;
  CPodArray(const CPodArray&) = delete;
  CPodArray& operator=(const CPodArray&) = delete;
  ~CPodArray() { delete[] items_; }

  [[nodiscard]] bool Push(const T& item) {
    if (count_ == capacity_) {
      const uint32_t grown = capacity_ < 16 ? 16 : capacity_ + capacity_ / 2;
      T* block = new (std::nothrow) T[grown];
      if (block == nullptr) return false;
      if (count_ != 0) std::memcpy(block, items_, count_ * sizeof(T));
      delete[] items_;
      items_ = block;
      capacity_ = grown;
    }
    items_[count_++] = item;
    return true;
  }
  // REQUIRES: the array holds at least `count` items, or is grown first.
  [[nodiscard]] bool Fill(uint32_t count, const T& value) {
    while (count_ < count) {
      if (!Push(value)) return false;
    }
    return true;
  }
  void Pop() { --count_; }
  void Truncate(uint32_t count) {
    if (count < count_) count_ = count;
  }
  T& operator[](uint32_t i) { return items_[i]; }
  const T& operator[](uint32_t i) const { return items_[i]; }
  T& Back() { return items_[count_ - 1]; }
  uint32_t GetCount() const { return count_; }

 private:
  T* items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace tree_archive

// An open-addressing map from non-zero 64-bit keys to 32-bit values, kept
// at most half full so that lookups stay constant. Key and value share a
// slot, so a lookup touches one cache line.
class CTreeArchive::CKeyIndex {
 public:
  CKeyIndex() = default;
  CKeyIndex(const CKeyIndex&) = delete;
  CKeyIndex& operator=(const CKeyIndex&) = delete;
  ~CKeyIndex() { delete[] slots_; }

  // The value of the key; false when it is absent.
  bool Find(uint64_t key, uint32_t& value) const {
    if (capacity_ == 0) return false;
    for (uint32_t i = Slot(key);; i = (i + 1) & (capacity_ - 1)) {
      if (slots_[i].key == 0) return false;
      if (slots_[i].key == key) {
        value = slots_[i].value;
        return true;
      }
    }
  }
  // Stores the value under the key (replacing an earlier one); false when
  // memory runs out. REQUIRES: key != 0.
  [[nodiscard]] bool Put(uint64_t key, uint32_t value) {
    if (2 * (count_ + 1) > capacity_ && !Grow()) return false;
    uint32_t i = Slot(key);
    while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & (capacity_ - 1);
    if (slots_[i].key == 0) ++count_;
    slots_[i] = {key, value};
    return true;
  }

 private:
  struct SSlot {
    uint64_t key;
    uint32_t value;
  };

  uint32_t Slot(uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<uint32_t>(key) & (capacity_ - 1);
  }
  bool Grow() {
    if (capacity_ >= (1u << 30)) return false;
    const uint32_t capacity = capacity_ == 0 ? 64 : capacity_ * 2;
    auto* slots = new (std::nothrow) SSlot[capacity]();
    if (slots == nullptr) return false;
    SSlot* old = slots_;
    const uint32_t oldCapacity = capacity_;
    slots_ = slots;
    capacity_ = capacity;
    for (uint32_t i = 0; i < oldCapacity; ++i) {
      if (old[i].key == 0) continue;
      uint32_t at = Slot(old[i].key);
      while (slots_[at].key != 0) at = (at + 1) & (capacity_ - 1);
      slots_[at] = old[i];
    }
    delete[] old;
    return true;
  }

  SSlot* slots_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

// Stored identities to held indices. A sound archive numbers its nodes 1,
// 2, 3 ... in the order their records come, so those identities stand in a
// plain array, looked up by position; any other goes into a hashed map.
// An identity is put only when it is not found, so none is in both.
class CTreeArchive::CIdentityIndex {
 public:
  bool Find(uint32_t identity, uint32_t& index) const {
    // Identity 0 wraps round and is never in the array.
    if (identity - 1 < dense_.GetCount()) {
      index = dense_[identity - 1];
      return true;
    }
    return sparse_.Find(identity, index);
  }
  // False when memory runs out. REQUIRES: identity != 0, not found.
  [[nodiscard]] bool Put(uint32_t identity, uint32_t index) {
    if (identity - 1 == dense_.GetCount()) return dense_.Push(index);
    return sparse_.Put(identity, index);
  }

 private:
  tree_archive::CPodArray<uint32_t> dense_;
  CKeyIndex sparse_;
};

// The nodes whose records are open, innermost last, and the child-link
// count each node read was stored with (by held index).
class CTreeArchive::CFrameStack {
 public:
  tree_archive::CPodArray<SFrame> frames;
  tree_archive::CPodArray<int32_t> storedCounts;
};

namespace {

uint64_t AddressKey(const CParseNode* node) { return reinterpret_cast<uintptr_t>(node); }

// The nodes a group or root holds besides its children (none for the other
// classes), and the i-th of them (null when the place is empty).
uint32_t CountHeldNodes(const CParseNode* node) {
  switch (node->GetClassId()) {
    case kClassIdGroup: return static_cast<const CGroupNode*>(node)->GetRefSet().GetCount();
    case kClassIdRoot: return static_cast<const CParseTree*>(node)->GetRegistry().GetCount();
    default: return 0;
  }
}

const CParseNode* HeldNodeAt(const CParseNode* node, uint32_t i) {
  if (node->GetClassId() == kClassIdGroup) {
    return static_cast<const CGroupNode*>(node)->GetRefSet().GetAt(i).GetObject();
  }
  return static_cast<const CParseTree*>(node)->GetRegistry().GetAt(i).GetObject();
}

}  // namespace

CTreeArchive::~CTreeArchive() {
  delete stack_;
  delete byNode_;
  delete byIdentity_;
  // The held handles go with `held_`; trees are freed through them.
}

bool CTreeArchive::Fail(int32_t status) {
  stream_.SetFailure(status);
  return false;
}

// --- Writing ---

bool CTreeArchive::WriteRef(const CObjectRef& handle) {
  if (!IsOk()) return false;
  if (stack_ == nullptr && (stack_ = new (std::nothrow) CFrameStack()) == nullptr) {
    return Fail(kStatusOutOfMemory);
  }
  const uint32_t floor = stack_->frames.GetCount();
  return WriteOneRef(handle, *stack_) && RunWrites(*stack_, floor);
}

bool CTreeArchive::StoreNode(const CParseNode& node) {
  if (!IsOk()) return false;
  if (stack_ == nullptr && (stack_ = new (std::nothrow) CFrameStack()) == nullptr) {
    return Fail(kStatusOutOfMemory);
  }
  if (byNode_ == nullptr && (byNode_ = new (std::nothrow) CKeyIndex()) == nullptr) {
    return Fail(kStatusOutOfMemory);
  }
  auto* mutableNode = const_cast<CParseNode*>(&node);
  uint32_t index = 0;
  if (!byNode_->Find(AddressKey(&node), index)) {
    if (!held_.Append(CObjectRef(mutableNode)) ||
        !byNode_->Put(AddressKey(&node), held_.GetCount() - 1)) {
      return Fail(kStatusOutOfMemory);
    }
  }
  const uint32_t floor = stack_->frames.GetCount();
  if (!stack_->frames.Push({mutableNode, node.GetClassId(), kStepBase, 0})) {
    return Fail(kStatusOutOfMemory);
  }
  return RunWrites(*stack_, floor);
}

bool CTreeArchive::WriteOneRef(const CObjectRef& handle, CFrameStack& stack) {
  const CParseNode* node = handle.GetObject();
  if (node == nullptr) return stream_.WriteInt32(handle.GetKey()) && stream_.WriteUInt32(0);
  if (byNode_ == nullptr && (byNode_ = new (std::nothrow) CKeyIndex()) == nullptr) {
    return Fail(kStatusOutOfMemory);
  }
  uint32_t index = 0;
  if (byNode_->Find(AddressKey(node), index)) {
    return stream_.WriteInt32(handle.GetKey()) && stream_.WriteUInt32(index + 1);
  }
  index = held_.GetCount();
  if (!held_.Append(handle) || !byNode_->Put(AddressKey(node), index)) {
    return Fail(kStatusOutOfMemory);
  }
  const uint8_t classId = node->GetClassId();
  if (!stream_.WriteInt32(handle.GetKey()) || !stream_.WriteUInt32(index + 1) ||
      !stream_.WriteByte(classId)) {
    return false;
  }
  if (!stack.frames.Push({handle.GetObject(), classId, kStepBase, 0})) {
    return Fail(kStatusOutOfMemory);
  }
  return true;
}

bool CTreeArchive::RunWrites(CFrameStack& stack, uint32_t floor) {
  while (stack.frames.GetCount() > floor) {
    const CObjectRef* next = nullptr;
    // The frame is copied: pushing a new one may move the stack's block.
    SFrame frame = stack.frames.Back();
    const bool written = WriteFields(frame, next);
    stack.frames.Back() = frame;
    if (!written) {
      stack.frames.Truncate(floor);
      return false;
    }
    if (next == nullptr) {
      stack.frames.Pop();
      continue;
    }
    if (!WriteOneRef(*next, stack)) {
      stack.frames.Truncate(floor);
      return false;
    }
  }
  return IsOk();
}

CObjectRef* CTreeArchive::LinkOfStep(CParseNode* node, uint32_t step) {
  switch (step) {
    case kStepNext: return &node->next_;
    case kStepPrevious: return &node->previous_;
    default: return &node->firstChild_;
  }
}

bool CTreeArchive::WriteFields(SFrame& frame, const CObjectRef*& next) {
  CParseNode* node = frame.node;
  CParseArchive& out = stream_;
  switch (frame.step) {
    case kStepBase:
      if (!out.WriteInt32(node->status_) || !out.WriteInt32(node->internalCount_)) return false;
      next = &node->parent_;
      frame.step = kStepNext;
      return true;
    case kStepNext:
    case kStepPrevious:
    case kStepFirstChild:
      next = LinkOfStep(node, frame.step);
      ++frame.step;
      return true;
    default:
      break;
  }
  switch (frame.classId) {
    case kClassIdWord:
      frame.step = kStepDone;
      return WriteTransWord(out, static_cast<CWordNode*>(node)->word_);
    case kClassIdGroup: {
      const CNodeRefSet& refs = static_cast<CGroupNode*>(node)->refs_;
      if (frame.step == kStepPayload) {
        frame.step = kStepPayload + 1;
        frame.index = 0;
        return out.WriteInt32(refs.status_) && out.WriteUInt32(refs.count_) &&
               WriteFields(frame, next);
      }
      if (frame.step == kStepPayload + 1 && frame.index < refs.count_) {
        next = &refs.Place(frame.index++);
        return true;
      }
      frame.step = kStepDone;
      const CNodeRefSet::SValues& values = refs.GetValues();
      return WriteSlotTable(out, values.source) && WriteBitSet(out, values.sourceMask) &&
             WriteSlotTable(out, values.target) && WriteBitSet(out, values.targetMask) &&
             out.WriteInt32(static_cast<CGroupNode*>(node)->kind_);
    }
    case kClassIdPunct:
    case kClassIdString: {
      const auto* text = static_cast<CTextNode*>(node);
      frame.step = kStepDone;
      return out.WriteString(text->text_) && WriteSlotTable(out, text->source_) &&
             WriteSlotTable(out, text->target_);
    }
    case kClassIdAux: {
      const auto* aux = static_cast<CAuxNode*>(node);
      frame.step = kStepDone;
      return out.WriteInt32(aux->position_) && out.WriteInt32(aux->kind_);
    }
    case kClassIdNumber: {
      const auto* number = static_cast<CNumberNode*>(node);
      frame.step = kStepDone;
      return out.WriteString(number->text_) && WriteSlotTable(out, number->source_) &&
             WriteSlotTable(out, number->target_) && WriteBitSet(out, number->agreement_) &&
             WriteBitSet(out, number->person_) && WriteBitSet(out, number->main_) &&
             out.WriteInt32(number->language_);
    }
    case kClassIdRoot: {
      auto* root = static_cast<CParseTree*>(node);
      const CObjectRefArray& registry = root->registry_;
      if (frame.step == kStepPayload) {
        frame.step = kStepPayload + 1;
        frame.index = 0;
        return out.WriteUInt32(registry.count_) && out.WriteInt32(registry.status_) &&
               WriteFields(frame, next);
      }
      if (frame.step == kStepPayload + 1 && frame.index < registry.count_) {
        next = &registry.items_[frame.index++];
        return true;
      }
      frame.step = kStepDone;
      if (!out.WriteInt32(root->globals_.status_)) return false;
      for (const CTaggedValue& value : root->globals_.values_) {
        if (!WriteTaggedValue(out, value)) return false;
      }
      return true;
    }
    case kClassIdMarker:
      frame.step = kStepDone;
      return out.WriteByte(static_cast<CMarkerNode*>(node)->start_);
    default:
      frame.step = kStepDone;
      return true;
  }
}

// --- Reading ---

bool CTreeArchive::ReadRef(CObjectRef& handle) {
  if (!IsOk()) {
    handle.Release();
    return false;
  }
  if (stack_ == nullptr && (stack_ = new (std::nothrow) CFrameStack()) == nullptr) {
    handle.Release();
    return Fail(kStatusOutOfMemory);
  }
  const uint32_t first = held_.GetCount();
  const uint32_t floor = stack_->frames.GetCount();
  const bool outermost = floor == 0;
  CObjectRef read;
  bool ok = ReadOneRef(read, *stack_) && RunReads(*stack_, floor);
  if (ok && outermost) ok = CheckRead(first);
  if (!ok) {
    read.Release();
    if (outermost) Discard(first);
    handle.Release();
    return false;
  }
  handle = std::move(read);
  return true;
}

bool CTreeArchive::LoadNode(CParseNode& node) {
  if (!IsOk()) return false;
  if (stack_ == nullptr && (stack_ = new (std::nothrow) CFrameStack()) == nullptr) {
    return Fail(kStatusOutOfMemory);
  }
  const uint32_t first = held_.GetCount();
  const uint32_t floor = stack_->frames.GetCount();
  const bool outermost = floor == 0;
  bool ok = held_.Append(CObjectRef(&node));
  if (!ok) return Fail(kStatusOutOfMemory);
  ok = stack_->frames.Push({&node, node.GetClassId(), kStepBase, first}) &&
       stack_->storedCounts.Fill(first + 1, 0);
  if (!ok) Fail(kStatusOutOfMemory);
  ok = ok && RunReads(*stack_, floor);
  if (ok && outermost) ok = CheckRead(first);
  if (!ok && outermost) Discard(first);
  return ok;
}

CParseNode* CTreeArchive::Build(uint8_t classId, uint32_t identity) {
  if (classId >= kClassIdCount) {
    Fail(kArchiveStatusDamaged);
    return nullptr;
  }
  if (!stream_.Claim(kNodeClaim)) return nullptr;
  CParseNode* node = nullptr;
  if (!ShouldFailAllocation(kTreeNodeAllocations)) {
    switch (classId) {
      case kClassIdBase: node = new (std::nothrow) CParseNode(); break;
      case kClassIdWord: node = new (std::nothrow) CWordNode(CTransWord()); break;
      case kClassIdGroup: node = new (std::nothrow) CGroupNode(0, CObjectRef()); break;
      case kClassIdPunct: node = new (std::nothrow) CPunctNode(); break;
      case kClassIdString: node = new (std::nothrow) CStringNode(CRefString()); break;
      case kClassIdAux: node = new (std::nothrow) CAuxNode(); break;
      case kClassIdNumber: node = new (std::nothrow) CNumberNode(); break;
      case kClassIdRoot: node = new (std::nothrow) CParseTree(); break;
      default: node = new (std::nothrow) CMarkerNode(0); break;
    }
  }
  if (node == nullptr) {
    Fail(kStatusOutOfMemory);
    return nullptr;
  }
  const uint32_t index = held_.GetCount();
  if (!held_.Append(CObjectRef(node))) {
    // The handle made for the append frees the node again.
    Fail(kStatusOutOfMemory);
    return nullptr;
  }
  if (!byIdentity_->Put(identity, index) || !stack_->storedCounts.Fill(index + 1, 0)) {
    Fail(kStatusOutOfMemory);
    return nullptr;
  }
  return node;
}

bool CTreeArchive::ReadOneRef(CObjectRef& handle, CFrameStack& stack) {
  int32_t tag = 0;
  uint32_t identity = 0;
  if (!stream_.ReadInt32(tag) || !stream_.ReadUInt32(identity)) return false;
  handle.Release();
  handle.SetKey(tag);
  if (identity == 0) return true;
  if (byIdentity_ == nullptr && (byIdentity_ = new (std::nothrow) CIdentityIndex()) == nullptr) {
    return Fail(kStatusOutOfMemory);
  }
  uint32_t index = 0;
  if (byIdentity_->Find(identity, index)) {
    handle.Attach(held_.GetAt(index).GetObject());
    return true;
  }
  uint8_t classId = 0;
  if (!stream_.ReadByte(classId)) return false;
  CParseNode* node = Build(classId, identity);
  if (node == nullptr) return false;
  handle.Attach(node);
  if (!stack.frames.Push({node, classId, kStepBase, held_.GetCount() - 1})) {
    return Fail(kStatusOutOfMemory);
  }
  return true;
}

bool CTreeArchive::RunReads(CFrameStack& stack, uint32_t floor) {
  while (stack.frames.GetCount() > floor) {
    CObjectRef* next = nullptr;
    SFrame frame = stack.frames.Back();
    const bool read = ReadFields(frame, next);
    stack.frames.Back() = frame;
    if (!read || (next != nullptr && !ReadOneRef(*next, stack))) {
      stack.frames.Truncate(floor);
      if (IsOk()) Fail(kArchiveStatusDamaged);
      return false;
    }
    if (next == nullptr) stack.frames.Pop();
  }
  return IsOk();
}

bool CTreeArchive::ReadFields(SFrame& frame, CObjectRef*& next) {
  CParseNode* node = frame.node;
  CParseArchive& in = stream_;
  switch (frame.step) {
    case kStepBase: {
      int32_t count = 0;
      if (!in.ReadInt32(node->status_) || !in.ReadInt32(count)) return false;
      // Kept aside: the node's own count stays 0 until the links are
      // checked, so no handle released meanwhile can mistake the node for
      // one held only by its children.
      stack_->storedCounts[frame.index] = count;
      next = &node->parent_;
      frame.step = kStepNext;
      return true;
    }
    case kStepNext:
    case kStepPrevious:
    case kStepFirstChild:
      next = LinkOfStep(node, frame.step);
      ++frame.step;
      return true;
    default:
      break;
  }
  switch (frame.classId) {
    case kClassIdWord:
      frame.step = kStepDone;
      return ReadTransWord(in, static_cast<CWordNode*>(node)->word_);
    case kClassIdGroup: {
      CNodeRefSet& refs = static_cast<CGroupNode*>(node)->refs_;
      if (frame.step == kStepPayload) {
        uint32_t count = 0;
        if (!in.ReadInt32(refs.status_) || !in.ReadUInt32(count)) return false;
        if (count > CNodeRefSet::kPlaces) return Fail(kArchiveStatusDamaged);
        if (count > 1 && refs.MakeExtras() == nullptr) return Fail(kStatusOutOfMemory);
        refs.count_ = count;
        frame.step = kStepPayload + 1;
        frame.index = 0;
        return ReadFields(frame, next);
      }
      if (frame.step == kStepPayload + 1 && frame.index < refs.count_) {
        next = &refs.Place(frame.index++);
        return true;
      }
      frame.step = kStepDone;
      CNodeRefSet::SValues values;
      if (!ReadSlotTable(in, values.source) || !ReadBitSet(in, values.sourceMask) ||
          !ReadSlotTable(in, values.target) || !ReadBitSet(in, values.targetMask) ||
          !in.ReadInt32(static_cast<CGroupNode*>(node)->kind_)) {
        return false;
      }
      // A group that never stored a value of its own is read without a block.
      if (values.IsBlank()) return true;
      CNodeRefSet::SValues* own = refs.MakeValues();
      if (own == nullptr) return Fail(kStatusOutOfMemory);
      *own = values;
      return true;
    }
    case kClassIdPunct:
    case kClassIdString: {
      auto* text = static_cast<CTextNode*>(node);
      frame.step = kStepDone;
      return in.ReadString(text->text_) && ReadSlotTable(in, text->source_) &&
             ReadSlotTable(in, text->target_);
    }
    case kClassIdAux: {
      auto* aux = static_cast<CAuxNode*>(node);
      frame.step = kStepDone;
      return in.ReadInt32(aux->position_) && in.ReadInt32(aux->kind_);
    }
    case kClassIdNumber: {
      auto* number = static_cast<CNumberNode*>(node);
      frame.step = kStepDone;
      return in.ReadString(number->text_) && ReadSlotTable(in, number->source_) &&
             ReadSlotTable(in, number->target_) && ReadBitSet(in, number->agreement_) &&
             ReadBitSet(in, number->person_) && ReadBitSet(in, number->main_) &&
             in.ReadInt32(number->language_);
    }
    case kClassIdRoot: {
      auto* root = static_cast<CParseTree*>(node);
      CObjectRefArray& registry = root->registry_;
      if (frame.step == kStepPayload) {
        uint32_t count = 0;
        if (!in.ReadUInt32(count) || !in.ReadInt32(registry.status_)) return false;
        if (!in.CheckCount(count, kMinRefBytes) ||
            !in.Claim(static_cast<uint64_t>(count) * sizeof(CObjectRef))) {
          return false;
        }
        if (count != 0 && !registry.Resize(count)) return Fail(kStatusOutOfMemory);
        frame.step = kStepPayload + 1;
        frame.index = 0;
        return ReadFields(frame, next);
      }
      if (frame.step == kStepPayload + 1 && frame.index < registry.count_) {
        next = &registry.items_[frame.index++];
        return true;
      }
      frame.step = kStepDone;
      if (!in.ReadInt32(root->globals_.status_)) return false;
      for (CTaggedValue& value : root->globals_.values_) {
        if (!ReadTaggedValue(in, value)) return false;
      }
      return true;
    }
    case kClassIdMarker:
      frame.step = kStepDone;
      return in.ReadByte(static_cast<CMarkerNode*>(node)->start_);
    default:
      frame.step = kStepDone;
      return true;
  }
}

// --- Checks after reading ---

// Calls visit(node, level) for every node of the tree under `top` (level 0),
// in pre-order, along the links without nesting, until visit answers false.
// REQUIRES: the links agree, so that the walk ends.
template <typename Visit>
bool CTreeArchive::VisitTree(CParseNode* top, Visit visit) {
  CParseNode* at = top;
  int32_t level = 0;
  for (;;) {
    if (!visit(at, level)) return false;
    if (!at->firstChild_.IsEmpty()) {
      at = at->firstChild_.GetObject();
      ++level;
      continue;
    }
    while (at != top && at->next_.IsEmpty()) {
      at = at->parent_.GetObject();
      --level;
    }
    if (at == top) return true;
    at = at->next_.GetObject();
  }
}

bool CTreeArchive::CheckRead(uint32_t first) {
  // While the checks run, each node of this read carries its index there,
  // negated, in its depth bound (never negative otherwise), so that a node
  // met along a link or a reference is known as one of this read, and by
  // its index, without a map. The bounds become the levels once the trees
  // are known sound; Discard clears them on damage.
  for (uint32_t i = first; i < held_.GetCount(); ++i) {
    held_.GetAt(i).GetObject()->depthBound_ = -static_cast<int32_t>(i - first) - 1;
  }
  if (!CheckTrees(first) || !CheckReferences(first) || !CheckHolding(first)) return false;
  for (uint32_t i = first; i < held_.GetCount(); ++i) {
    CParseNode* node = held_.GetAt(i).GetObject();
    if (!node->parent_.IsEmpty()) continue;
    VisitTree(node, [](CParseNode* at, int32_t level) {
      at->depthBound_ = level;
      return true;
    });
  }
  return true;
}

bool CTreeArchive::IndexInRead(const CParseNode* node, uint32_t& index) {
  if (node->depthBound_ >= 0) return false;
  index = static_cast<uint32_t>(-(node->depthBound_ + 1));
  return true;
}

bool CTreeArchive::CheckTrees(uint32_t first) {
  const uint32_t count = held_.GetCount() - first;
  tree_archive::CPodArray<uint8_t> seen;
  tree_archive::CPodArray<int32_t> chainLength;
  if (!seen.Fill(count, 0) || !chainLength.Fill(count, 0)) return Fail(kStatusOutOfMemory);
  // Every child chain: its members are nodes of this read, each in one
  // chain only, pointing back to the parent and to the previous member.
  for (uint32_t i = 0; i < count; ++i) {
    const CParseNode* parent = held_.GetAt(first + i).GetObject();
    const CParseNode* previous = nullptr;
    int32_t length = 0;
    for (const CParseNode* child = parent->firstChild_.GetObject(); child != nullptr;
         child = child->next_.GetObject()) {
      uint32_t j = 0;
      if (!IndexInRead(child, j) || seen[j] != 0) return Fail(kArchiveStatusDamaged);
      seen[j] = 1;
      if (child->parent_.GetObject() != parent || child->previous_.GetObject() != previous) {
        return Fail(kArchiveStatusDamaged);
      }
      previous = child;
      ++length;
    }
    if (length != stack_->storedCounts[first + i]) return Fail(kArchiveStatusDamaged);
    chainLength[i] = length;
  }
  // Every node with a parent was met in that parent's chain; a node without
  // one has no siblings.
  uint32_t reached = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const CParseNode* node = held_.GetAt(first + i).GetObject();
    if (!node->parent_.IsEmpty()) {
      if (seen[i] == 0) return Fail(kArchiveStatusDamaged);
      continue;
    }
    if (!node->next_.IsEmpty() || !node->previous_.IsEmpty()) return Fail(kArchiveStatusDamaged);
    // Walk the tree under this top, counting nodes and levels; the links
    // are known to agree, so the walk ends.
    const bool fits = VisitTree(held_.GetAt(first + i).GetObject(),
                                [&](CParseNode*, int32_t level) {
                                  ++reached;
                                  return level <= kMaxTreeDepth;
                                });
    if (!fits) return Fail(kArchiveStatusDamaged);
  }
  // Nodes no top reaches hang in a cycle of parent links.
  if (reached != count) return Fail(kArchiveStatusDamaged);
  for (uint32_t i = 0; i < count; ++i) {
    held_.GetAt(first + i).GetObject()->internalCount_ = chainLength[i];
  }
  return true;
}

bool CTreeArchive::CheckReferences(uint32_t first) {
  // Depth-first over group references from every group read. The state of
  // a group visited: 1 while it is on the stack, its height + 1 once done
  // (the number of groups on its longest chain of references). A group met
  // while on the stack closes a loop.
  struct SVisit {
    const CGroupNode* group;
    uint32_t place;
    uint32_t height;
  };
  CKeyIndex state;
  tree_archive::CPodArray<SVisit> stack;
  // Answers in `height` the height of a group already done (0 for another
  // node, and for a group it puts on the stack).
  auto enter = [&](const CParseNode* node, uint32_t& height) {
    height = 0;
    if (node == nullptr || node->GetClassId() != kClassIdGroup) return true;
    uint32_t value = 0;
    if (state.Find(AddressKey(node), value)) {
      if (value == 1) return Fail(kArchiveStatusDamaged);
      height = value - 1;
      return true;
    }
    if (!state.Put(AddressKey(node), 1) ||
        !stack.Push({static_cast<const CGroupNode*>(node), 0, 0})) {
      return Fail(kStatusOutOfMemory);
    }
    return true;
  };
  for (uint32_t i = first; i < held_.GetCount(); ++i) {
    uint32_t height = 0;
    if (!enter(held_.GetAt(i).GetObject(), height)) return false;
    while (stack.GetCount() > 0) {
      const uint32_t at = stack.GetCount() - 1;
      const CNodeRefSet& refs = stack[at].group->refs_;
      if (stack[at].place < refs.count_) {
        const CParseNode* next = refs.Place(stack[at].place++).GetObject();
        uint32_t below = 0;
        if (!enter(next, below)) return false;
        if (below > stack[at].height) stack[at].height = below;
        continue;
      }
      const uint32_t done = stack[at].height + 1;
      if (done > kMaxReferenceSearch) return Fail(kArchiveStatusDamaged);
      if (!state.Put(AddressKey(stack[at].group), done + 1)) return Fail(kStatusOutOfMemory);
      stack.Pop();
      if (at > 0 && done > stack[at - 1].height) stack[at - 1].height = done;
    }
  }
  return true;
}

bool CTreeArchive::CheckHolding(uint32_t first) {
  // A node keeps alive its children (until it is freed, its child chain
  // holds them) and the nodes it holds besides: a group's referents, a
  // root's registry. Parent and sibling links are let go when a tree is
  // cut, but these only when the node itself goes, so a cycle of them (a
  // root registering itself, a group referring to its root or another
  // ancestor, or to a node below a node that refers back to the group)
  // keeps every node on it alive for good. Depth-first over the nodes of
  // this read: state 1 while a node is on the stack, 2 once done. Nodes of
  // earlier reads were complete before these were made, so they hold none
  // of them and end every path.
  struct SVisit {
    uint32_t index;
    const CParseNode* child;
    uint32_t held;
  };
  const uint32_t count = held_.GetCount() - first;
  tree_archive::CPodArray<uint8_t> state;
  tree_archive::CPodArray<SVisit> stack;
  if (!state.Fill(count, 0)) return Fail(kStatusOutOfMemory);
  auto enter = [&](const CParseNode* node) {
    uint32_t i = 0;
    if (node == nullptr || !IndexInRead(node, i) || state[i] == 2) return true;
    if (state[i] == 1) return Fail(kArchiveStatusDamaged);
    state[i] = 1;
    if (!stack.Push({i, node->firstChild_.GetObject(), 0})) return Fail(kStatusOutOfMemory);
    return true;
  };
  for (uint32_t i = 0; i < count; ++i) {
    if (!enter(held_.GetAt(first + i).GetObject())) return false;
    while (stack.GetCount() > 0) {
      SVisit& top = stack.Back();
      const CParseNode* node = held_.GetAt(first + top.index).GetObject();
      const CParseNode* next = nullptr;
      if (top.child != nullptr) {
        next = top.child;
        top.child = top.child->next_.GetObject();
      } else if (top.held < CountHeldNodes(node)) {
        next = HeldNodeAt(node, top.held++);
      } else {
        state[top.index] = 2;
        stack.Pop();
        continue;
      }
      if (!enter(next)) return false;
    }
  }
  return true;
}

void CTreeArchive::Discard(uint32_t first) {
  // Held by the map, no node can be freed while its links are cut; with
  // the counts at 0, no release can take one for a node held only by its
  // children.
  for (uint32_t i = first; i < held_.GetCount(); ++i) {
    CParseNode* node = held_.GetAt(i).GetObject();
    node->internalCount_ = 0;
    node->depthBound_ = 0;
  }
  for (uint32_t i = first; i < held_.GetCount(); ++i) {
    CParseNode* node = held_.GetAt(i).GetObject();
    CObjectRef parent = std::move(node->parent_);
    CObjectRef previous = std::move(node->previous_);
    CObjectRef next = std::move(node->next_);
    CObjectRef child = std::move(node->firstChild_);
    node->DropHeldNodes();
  }
}
