// LRU object cache: keeps at most N objects under string keys and recycles
// the slot of the least recently used one for every new key once all N
// slots have been handed out. N may grow once, by hand or when a new key
// would first evict an object (the growth capacity).
//
// Ownership: the cache owns the objects it keeps. Store clones the caller's
// object (the caller keeps its own) and Lookup hands out a fresh clone that
// the caller owns; Adopt takes the caller's object itself and Find lends
// the cached one, for holders whose objects are cheap to share but dear to
// clone. The cache owns its arrays and index and cannot be copied.
// When memory runs out while the cache is made, GetStatus reads 3000 and
// nothing is ever stored; a failed clone makes the single operation answer
// false.
//
// Keys find their slots through an index of its own: open addressing over
// twice as many places as there are slots, each key's hash kept beside its
// slot. Every look-up of a fresh word passes through several of these
// caches, so a miss costs one hash and a probe or two, and a store never
// allocates: the index is made with the slots and grows only with them.
#pragma once

#include <cstdint>
#include <memory>

#include "base/core/AllocationFailure.h"
#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "base/containers/StringHashTable.h"

// Where a cache's key index is allocated, for the allocation seam.
inline constexpr CAllocationSite kLruIndexAllocations{"LRU cache key indexes"};

// The base of every object the cache can hold.
class CCacheableObject {
 public:
  virtual ~CCacheableObject() = default;
  // A new copy that the caller owns, or null when memory ran out.
  virtual CCacheableObject* Clone() const = 0;

 protected:
  CCacheableObject() = default;
  CCacheableObject(const CCacheableObject&) = default;
  CCacheableObject& operator=(const CCacheableObject&) = default;
};

class CLruObjectCache {
 public:
  // A cache of `capacity` slots, cut to 0xFFFE; all slots empty. With a
  // larger `grownCapacity` the cache grows to it (see Grow) when a new
  // key would first evict an object, for holders that mostly need few
  // slots but gain from many once they need more than a few.
  explicit CLruObjectCache(uint32_t capacity, uint32_t grownCapacity = 0);
  CLruObjectCache(const CLruObjectCache&) = delete;
  CLruObjectCache& operator=(const CLruObjectCache&) = delete;
  ~CLruObjectCache() { Clear(); }

  // On a hit `object` gets a clone of the cached object and the slot
  // becomes the most recently used; otherwise `object` is null. A clone
  // that cannot be made counts as a miss.
  [[nodiscard]] bool Lookup(const CRefString& key, std::unique_ptr<CCacheableObject>& object);
  // A new key takes a clone of `object` into a fresh slot, or into the
  // least recently used one (whose object is deleted) once all are in use.
  // A cached key gets its object replaced by the clone, keeping its place
  // in the recency order. False when the clone fails.
  bool Store(const CRefString& key, const CCacheableObject& object);
  // Store without a clone: the cache takes the object over (a null object
  // is a failed clone: false, and a cached key loses its old object).
  bool Adopt(const CRefString& key, std::unique_ptr<CCacheableObject> object);
  // Lookup without a clone: on a hit the cached object itself, its slot the
  // most recently used; otherwise null. Good until the cache next stores,
  // adopts or clears.
  [[nodiscard]] const CCacheableObject* Find(const CRefString& key);
  // Deletes every cached object and forgets every key; no slots in use.
  // The capacity stays as it is.
  void Clear();
  // More slots, up to `capacity` (cut to 0xFFFE): the cached objects and
  // their recency order stay, and the new slots are taken before any
  // object is given up again. A capacity no larger changes nothing. False
  // when the slots cannot be had (memory ran out, or a cache that stores
  // nothing); the cache then goes on as it was, its status untouched, and
  // after a growth that ran out of memory it never grows again.
  bool Grow(uint32_t capacity);
  // Makes an in-use slot the most recently used; other slots are ignored.
  void MoveToFront(uint32_t slot);

  // Inspection: the recency chain (kHashNone at its ends or when empty).
  uint32_t GetMostRecent() const { return mostRecent_; }
  uint32_t GetLeastRecent() const { return leastRecent_; }
  uint32_t GetNewer(uint32_t slot) const { return newer_.GetAt(slot); }
  uint32_t GetOlder(uint32_t slot) const { return older_.GetAt(slot); }
  uint32_t GetSlotsInUse() const { return slotsInUse_; }
  uint32_t GetCapacity() const { return capacity_; }
  uint32_t GetStoreCount() const { return storeCount_; }
  uint32_t GetHitCount() const { return hitCount_; }
  int32_t GetStatus() const { return status_; }

 private:
  CCacheableObject* ObjectAt(uint32_t slot) const {
    return static_cast<CCacheableObject*>(objects_.GetAt(slot));
  }
  void SetObjectAt(uint32_t slot, CCacheableObject* object) { objects_.SetAtGrow(slot, object); }
  // The hash every key is indexed under.
  static uint32_t KeyHash(const CRefString& key);
  // The slot of the key with that hash (kHashNone when none). A cache with
  // no slot in use is not asked: a cache cleared for every word finds
  // nothing anyway.
  uint32_t FindSlot(const CRefString& key, uint32_t hash) const {
    return slotsInUse_ != 0 ? ProbeSlot(key, hash) : kHashNone;
  }
  uint32_t ProbeSlot(const CRefString& key, uint32_t hash) const;
  // Enters the slot, whose key and hash are set, into the index.
  // REQUIRES: no other slot holds its key.
  void IndexSlot(uint32_t slot);
  // Takes the slot out of the index, moving later entries of its probe run
  // back so that every key stays reachable without markers.
  void UnindexSlot(uint32_t slot);
  // An index of `places` places (a power of two), all free, holding every
  // slot in use; false when memory ran out (the old index then stays).
  bool RebuildIndex(uint32_t places);
  // Takes the slot out of the recency chain, mending its neighbours and
  // the chain's ends; a slot outside the chain is left as it is.
  void Unlink(uint32_t slot);
  // The slot a new key goes into: a fresh one (after the growth, when
  // all are in use and the cache has yet to grow), or the least recently
  // used one with its key and object given up.
  uint32_t TakeSlot();
  // Room for `capacity` slots in every per-slot array; false when one
  // cannot have it.
  bool ReserveSlots(uint32_t capacity);
  // Empty slots appended up to `capacity`. REQUIRES: ReserveSlots(capacity).
  void AddSlots(uint32_t capacity);
  // REQUIRES: the slot holds no object and is not indexed; no slot holds
  // the key.
  bool StoreNew(uint32_t slot, const CRefString& key, uint32_t hash, CCacheableObject* clone);

  int32_t status_ = 0;
  uint32_t capacity_;
  uint32_t grownCapacity_;
  // The index: slot numbers (kHashNone for a free place) in linear probe
  // order from each key's hash; indexMask_ is its size less one.
  std::unique_ptr<uint16_t[]> index_;
  uint32_t indexMask_ = 0;
  uint32_t mostRecent_ = kHashNone;
  uint32_t leastRecent_ = kHashNone;
  uint32_t slotsInUse_ = 0;
  CUIntArray newer_;  // toward the most recently used
  CUIntArray older_;  // toward the least recently used
  CPtrArray objects_;  // owned CCacheableObject pointers
  CRefStringArray keys_;
  CUIntArray hashes_;  // each slot's key hash
  uint32_t storeCount_ = 0;
  uint32_t hitCount_ = 0;
  bool growthFailed_ = false;
};
