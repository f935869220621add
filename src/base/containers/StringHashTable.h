// String hash table: CRefString keys mapped to 32-bit values in a fixed
// number of buckets, chained through index arrays so that an insert never
// allocates a block of its own. Freed key slots and overflow nodes are
// reused before any array grows.
//
// Keys compare exactly (CRefString::Compare mode 0): keys that differ only
// in case or accents are different keys. Every index stays below the index
// limit (0xFFFF unless a smaller one is given); 0xFFFF itself means "none",
// so a stored value of 0xFFFF cannot be told from an absent key. When an
// array cannot grow, or an index would pass the limit, the insert changes
// nothing and answers false; GetStatus then reads 3000 if memory ran out.
//
// CStringHashTable owns its arrays and cannot be copied. CStringHashRef is a
// counted reference: copies share one table (changes through any copy are
// seen by all) and the last one released destroys it.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"

inline constexpr uint32_t kHashNone = 0xFFFF;
inline constexpr uint32_t kDefaultHashBuckets = 4001;

class CStringHashTable : public CCountedBody {
 public:
  // A bucket count of 0 is taken as 1 and one above the index limit as the
  // limit; the index limit itself is cut to 0xFFFF.
  explicit CStringHashTable(uint32_t bucketCount, uint32_t indexLimit = kHashNone);
  CStringHashTable(const CStringHashTable&) = delete;
  CStringHashTable& operator=(const CStringHashTable&) = delete;

  // Forgets every key; all buckets empty, no free slots or nodes.
  void Clear();

  // The ELF hash of the key's bytes, each taken sign-extended.
  static uint32_t HashValue(const CRefString& key);
  // The key's bucket: HashValue modulo the bucket count.
  uint32_t Hash(const CRefString& key) const { return HashValue(key) % bucketCount_; }

  // Adds the key; a key already present keeps its old value (true).
  bool Insert(const CRefString& key, uint32_t value);
  // True when the key was present.
  bool Remove(const CRefString& key);
  // The key's value, or kHashNone when it is absent.
  uint32_t Find(const CRefString& key) const;

  // Inspection: the keys in slot order (a free slot holds the empty string).
  uint32_t GetBucketCount() const { return bucketCount_; }
  uint32_t GetKeySlotCount() const { return keys_.GetCount(); }
  const CRefString& GetKeyAt(uint32_t slot) const { return keys_.GetAt(slot); }
  // Every bucket's head counts, laid out or not.
  uint32_t GetNodeCount() const {
    return nodeNext_.GetCount() > bucketCount_ ? nodeNext_.GetCount() : bucketCount_;
  }
  bool IsBucketEmpty(uint32_t bucket) const { return nodeNext_.GetAt(bucket) == 0; }
  // 0, or 3000 once one of the arrays could not grow.
  int32_t GetStatus() const { return status_; }

 private:
  friend class CStringHashRef;

  // Node next value of a bucket head whose bucket holds no key.
  static constexpr uint32_t kEmptyBucket = 0;

  // The node holding the key (kHashNone when absent); `previous` gets the
  // node before it in the chain (kHashNone for the bucket head).
  uint32_t FindNode(const CRefString& key, uint32_t& previous) const;
  bool KeyAtNodeEquals(uint32_t node, const CRefString& key) const;
  // Lays out the bucket heads if they are not yet; false when memory ran out.
  bool ReadyHeads();
  // Key slot and node an insert would use, with room made for them; false
  // when an index would reach the limit or an array cannot grow.
  bool ReserveSlot(uint32_t& slot);
  bool ReserveNode(uint32_t& node);
  void StoreInSlot(uint32_t slot, const CRefString& key, uint32_t value);
  void FreeSlot(uint32_t slot);
  void FreeNode(uint32_t node);
  void SetNode(uint32_t node, uint32_t keySlot, uint32_t next);

  uint32_t bucketCount_;
  CRefStringArray keys_;
  CUIntArray values_;    // a free slot holds the next free slot
  CUIntArray nodeKey_;   // key slot of each node
  CUIntArray nodeNext_;  // next node; kHashNone ends a chain
  uint32_t freeNodeHead_ = kHashNone;
  uint32_t freeSlotHead_ = kHashNone;
  uint32_t indexLimit_;
  int32_t status_ = 0;
};

class CStringHashRef {
 public:
  // No table: every operation answers false (Find answers kHashNone).
  CStringHashRef() = default;
  // A new table of its own; stays without one when memory runs out.
  explicit CStringHashRef(uint32_t bucketCount);

  // Drops this reference; the last one destroys the table.
  void Release() { table_.Release(); }

  bool Add(const CRefString& key) { return Insert(key, 1); }
  bool Insert(const CRefString& key, uint32_t value) {
    return table_ && table_->Insert(key, value);
  }
  bool Remove(const CRefString& key) { return table_ && table_->Remove(key); }
  // As Remove, with a key of its own: safe for a key read out of the table.
  bool RemoveKey(CRefString key) { return Remove(key); }
  bool Contains(const CRefString& key) const { return Find(key) != kHashNone; }
  uint32_t Find(const CRefString& key) const { return table_ ? table_->Find(key) : kHashNone; }
  void Clear() {
    if (table_) table_->Clear();
  }

  // The shared table, or null.
  CStringHashTable* GetTable() const { return table_.Get(); }
  int32_t GetRefCount() const { return table_.GetRefCount(); }

 private:
  TCountedHandle<CStringHashTable> table_;
};
