#include "base/containers/StringHashTable.h"

#include <algorithm>
#include <new>

CStringHashTable::CStringHashTable(uint32_t bucketCount, uint32_t indexLimit)
    : indexLimit_(std::clamp<uint32_t>(indexLimit, 1, kHashNone)) {
  bucketCount_ = std::clamp<uint32_t>(bucketCount, 1, indexLimit_);
  keys_.SetStatusSink(&status_);
  values_.SetStatusSink(&status_);
  nodeKey_.SetStatusSink(&status_);
  nodeNext_.SetStatusSink(&status_);
  Clear();
}

// A table whose heads are laid out keeps them and its blocks: caches are
// emptied often (each change of a session's dictionaries) and would lay
// out thousands of heads again for their next key. A table holding few
// keys for its buckets empties only their buckets.
void CStringHashTable::Clear() {
  if (nodeNext_.GetCount() >= bucketCount_ && nodeKey_.GetCount() >= bucketCount_) {
    const bool fewKeys = keys_.GetCount() < bucketCount_ / 8;
    for (uint32_t i = 0, n = fewKeys ? keys_.GetCount() : bucketCount_; i < n; ++i) {
      const uint32_t bucket = fewKeys ? Hash(keys_.GetAt(i)) : i;
      nodeKey_.ItemAt(bucket) = 0;
      nodeNext_.ItemAt(bucket) = kEmptyBucket;
    }
    nodeKey_.Truncate(bucketCount_);
    nodeNext_.Truncate(bucketCount_);
    keys_.Truncate(0);
    values_.Truncate(0);
  } else {
    keys_.RemoveAll();
    values_.RemoveAll();
    nodeKey_.RemoveAll();
    nodeNext_.RemoveAll();
  }
  freeNodeHead_ = kHashNone;
  freeSlotHead_ = kHashNone;
}

// Many tables (caches, word sets) are made and cleared without ever taking
// a key, so the head nodes are laid out by the first insert. Until then
// every head reads as an empty bucket (GetAt beyond the count reads 0).
bool CStringHashTable::ReadyHeads() {
  if (nodeNext_.GetCount() >= bucketCount_ && nodeKey_.GetCount() >= bucketCount_) return true;
  // When this fails the heads stay short of the bucket count and the
  // insert is refused.
  // New items are zero, which is both an empty head's key slot and
  // kEmptyBucket.
  static_assert(kEmptyBucket == 0);
  return nodeKey_.ExtendTo(bucketCount_) && nodeNext_.ExtendTo(bucketCount_);
}

uint32_t CStringHashTable::HashValue(const CRefString& key) {
  const char* text = key.GetText();
  const uint32_t length = key.GetLength();
  uint32_t h = 0;
  for (uint32_t i = 0; i < length; ++i) {
    // Bytes of 0x80 and above count as negative: the sign extension is part
    // of the hash, so buckets match those of tables built elsewhere.
    const int32_t c = static_cast<int8_t>(text[i]);
    h = (h << 4) + static_cast<uint32_t>(c);
    const uint32_t g = h & 0xF0000000u;
    if (g != 0) {
      h ^= g >> 24;
      h &= ~g;
    }
  }
  return h;
}

bool CStringHashTable::KeyAtNodeEquals(uint32_t node, const CRefString& key) const {
  return keys_.GetAt(nodeKey_.GetAt(node)).Compare(key, 0) == kCompareEqual;
}

uint32_t CStringHashTable::FindNode(const CRefString& key, uint32_t& previous) const {
  previous = kHashNone;
  uint32_t node = Hash(key);
  if (nodeNext_.GetAt(node) == kEmptyBucket) return kHashNone;
  for (;;) {
    if (KeyAtNodeEquals(node, key)) return node;
    const uint32_t next = nodeNext_.GetAt(node);
    previous = node;
    // Only a bucket head can hold kEmptyBucket; meeting it inside a chain
    // would mean a broken table, and ending the walk beats looping.
    if (next == kHashNone || next == kEmptyBucket) return kHashNone;
    node = next;
  }
}

uint32_t CStringHashTable::Find(const CRefString& key) const {
  uint32_t previous;
  const uint32_t node = FindNode(key, previous);
  return node == kHashNone ? kHashNone : values_.GetAt(nodeKey_.GetAt(node));
}

bool CStringHashTable::ReserveSlot(uint32_t& slot) {
  if (freeSlotHead_ != kHashNone) {
    slot = freeSlotHead_;
    return true;
  }
  slot = keys_.GetCount();
  return slot < indexLimit_ && keys_.Reserve(slot) && values_.Reserve(slot);
}

bool CStringHashTable::ReserveNode(uint32_t& node) {
  if (freeNodeHead_ != kHashNone) {
    node = freeNodeHead_;
    return true;
  }
  node = nodeNext_.GetCount();
  return node < indexLimit_ && nodeKey_.Reserve(node) && nodeNext_.Reserve(node);
}

void CStringHashTable::StoreInSlot(uint32_t slot, const CRefString& key, uint32_t value) {
  if (slot == freeSlotHead_) freeSlotHead_ = values_.GetAt(slot);
  keys_.SetAtGrow(slot, key);
  values_.SetAtGrow(slot, value);
}

void CStringHashTable::SetNode(uint32_t node, uint32_t keySlot, uint32_t next) {
  nodeKey_.SetAtGrow(node, keySlot);
  nodeNext_.SetAtGrow(node, next);
}

bool CStringHashTable::Insert(const CRefString& key, uint32_t value) {
  if (!ReadyHeads()) return false;
  uint32_t last;
  if (FindNode(key, last) != kHashNone) return true;  // the first value stays
  // Every index is reserved before anything changes, so a refusal leaves
  // the table as it was.
  uint32_t slot;
  if (!ReserveSlot(slot)) return false;
  const uint32_t bucket = Hash(key);
  if (last == kHashNone) {
    StoreInSlot(slot, key, value);
    SetNode(bucket, slot, kHashNone);
    return true;
  }
  uint32_t node;
  if (!ReserveNode(node)) return false;
  if (node == freeNodeHead_) freeNodeHead_ = nodeNext_.GetAt(node);
  StoreInSlot(slot, key, value);
  SetNode(node, slot, kHashNone);
  nodeNext_.ItemAt(last) = node;
  return true;
}

void CStringHashTable::FreeSlot(uint32_t slot) {
  keys_.ItemAt(slot) = CRefString();
  values_.ItemAt(slot) = freeSlotHead_;
  freeSlotHead_ = slot;
}

void CStringHashTable::FreeNode(uint32_t node) {
  SetNode(node, 0, freeNodeHead_);
  freeNodeHead_ = node;
}

bool CStringHashTable::Remove(const CRefString& key) {
  uint32_t previous;
  const uint32_t node = FindNode(key, previous);
  if (node == kHashNone) return false;
  FreeSlot(nodeKey_.GetAt(node));
  const uint32_t next = nodeNext_.GetAt(node);
  if (next != kHashNone) {
    // Pull the successor into this node, so a bucket head never moves.
    SetNode(node, nodeKey_.GetAt(next), nodeNext_.GetAt(next));
    FreeNode(next);
    return true;
  }
  if (previous != kHashNone) nodeNext_.ItemAt(previous) = kHashNone;
  if (node < bucketCount_) {
    SetNode(node, 0, kEmptyBucket);
  } else {
    FreeNode(node);
  }
  return true;
}

namespace {
// Where tables are allocated, for the allocation seam.
constexpr CAllocationSite kHashTableAllocations{"string hash tables"};
}  // namespace

CStringHashRef::CStringHashRef(uint32_t bucketCount) {
  // Without memory the handle stays without a table, as documented.
  (void)table_.MakeNew(kHashTableAllocations, bucketCount);
}
