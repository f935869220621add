#include "base/LruObjectCache.h"

#include <algorithm>

CLruObjectCache::CLruObjectCache(uint32_t capacity, uint32_t grownCapacity)
    : capacity_(std::min<uint32_t>(capacity, kHashNone - 1)),
      grownCapacity_(grownCapacity),
      table_(kDefaultHashBuckets) {
  newer_.SetStatusSink(&status_);
  older_.SetStatusSink(&status_);
  objects_.SetStatusSink(&status_);
  keys_.SetStatusSink(&status_);
  if (!table_.GetTable() || table_.GetTable()->GetStatus() != 0) status_ = kStatusOutOfMemory;
  if (capacity_ > 0 && ReserveSlots(capacity_)) AddSlots(capacity_);
  // A cache without all its slots or its table stores nothing at all.
  if (status_ != 0) capacity_ = 0;
}

bool CLruObjectCache::ReserveSlots(uint32_t capacity) {
  return newer_.Reserve(capacity - 1) && older_.Reserve(capacity - 1) &&
         objects_.Reserve(capacity - 1) && keys_.Reserve(capacity - 1);
}

void CLruObjectCache::AddSlots(uint32_t capacity) {
  for (uint32_t slot = newer_.GetCount(); slot < capacity; ++slot) {
    newer_.Add(kHashNone);
    older_.Add(kHashNone);
    objects_.Add(nullptr);
    keys_.Add(CRefString());
  }
}

bool CLruObjectCache::Grow(uint32_t capacity) {
  const uint32_t wanted = std::min<uint32_t>(capacity, kHashNone - 1);
  if (status_ != 0 || capacity_ == 0 || growthFailed_) return false;
  if (wanted <= capacity_) return true;
  // A failed reservation reports into the status; the slots made so far
  // still serve, so the cache keeps working at its old capacity. An array
  // that failed once keeps its failure, so no growth is tried again.
  if (!ReserveSlots(wanted)) {
    status_ = 0;
    growthFailed_ = true;
    return false;
  }
  AddSlots(wanted);
  capacity_ = wanted;
  return true;
}

void CLruObjectCache::Clear() {
  table_.Clear();
  // Slots are handed out in order and only those handed out are ever
  // written: the ones past them are empty already, however many a grown
  // cache has.
  const uint32_t used = slotsInUse_;
  for (uint32_t slot = 0; slot < used && slot < objects_.GetCount(); ++slot) {
    delete ObjectAt(slot);
    objects_.ItemAt(slot) = nullptr;
  }
  for (uint32_t slot = 0; slot < used && slot < keys_.GetCount(); ++slot) {
    keys_.ItemAt(slot) = CRefString();
  }
  for (uint32_t slot = 0; slot < used && slot < newer_.GetCount(); ++slot) {
    newer_.ItemAt(slot) = kHashNone;
  }
  for (uint32_t slot = 0; slot < used && slot < older_.GetCount(); ++slot) {
    older_.ItemAt(slot) = kHashNone;
  }
  mostRecent_ = kHashNone;
  leastRecent_ = kHashNone;
  slotsInUse_ = 0;
}

void CLruObjectCache::Unlink(uint32_t slot) {
  const uint32_t older = older_.GetAt(slot);
  const uint32_t newer = newer_.GetAt(slot);
  if (older != kHashNone) newer_.ItemAt(older) = newer;
  if (newer != kHashNone) older_.ItemAt(newer) = older;
  if (mostRecent_ == slot) mostRecent_ = older;
  if (leastRecent_ == slot) leastRecent_ = newer;
  newer_.ItemAt(slot) = kHashNone;
  older_.ItemAt(slot) = kHashNone;
}

void CLruObjectCache::MoveToFront(uint32_t slot) {
  if (slot >= slotsInUse_ || slot == mostRecent_) return;
  Unlink(slot);
  if (mostRecent_ != kHashNone) newer_.ItemAt(mostRecent_) = slot;
  older_.ItemAt(slot) = mostRecent_;
  mostRecent_ = slot;
  if (leastRecent_ == kHashNone) leastRecent_ = slot;
}

bool CLruObjectCache::Lookup(const CRefString& key, std::unique_ptr<CCacheableObject>& object) {
  object.reset();
  const uint32_t slot = FindSlot(key);
  if (slot >= slotsInUse_) return false;
  const CCacheableObject* cached = ObjectAt(slot);
  if (!cached) return false;
  object.reset(cached->Clone());
  if (!object) return false;
  MoveToFront(slot);
  ++hitCount_;
  return true;
}

const CCacheableObject* CLruObjectCache::Find(const CRefString& key) {
  const uint32_t slot = FindSlot(key);
  if (slot >= slotsInUse_) return nullptr;
  const CCacheableObject* cached = ObjectAt(slot);
  if (!cached) return nullptr;
  MoveToFront(slot);
  ++hitCount_;
  return cached;
}

uint32_t CLruObjectCache::TakeSlot() {
  if (slotsInUse_ == capacity_ && grownCapacity_ > capacity_) {
    // Once only: a failed growth is not tried again, nor a done one.
    static_cast<void>(Grow(grownCapacity_));
    grownCapacity_ = 0;
  }
  if (slotsInUse_ < capacity_) return slotsInUse_++;
  const uint32_t slot = leastRecent_;
  // Only forget the key where the table still maps it to this slot: a slot
  // whose insert failed must not take another slot's entry with it. Such a
  // slot holds an empty key (StoreNew empties it), and a key is stored only
  // when the table lacks it, so a slot's non-empty key is always its own
  // in the table and goes without a look-up first.
  const CRefString& oldKey = keys_.GetAt(slot);
  if (!oldKey.IsEmpty() || table_.Find(oldKey) == slot) table_.Remove(oldKey);
  delete ObjectAt(slot);
  SetObjectAt(slot, nullptr);
  keys_.ItemAt(slot) = CRefString();
  return slot;
}

bool CLruObjectCache::StoreNew(uint32_t slot, const CRefString& key, CCacheableObject* clone) {
  MoveToFront(slot);
  SetObjectAt(slot, clone);
  keys_.ItemAt(slot) = key;
  if (table_.Insert(key, slot)) return true;
  // No key can reach the slot: leave it empty rather than keep an object
  // nobody can look up.
  delete clone;
  SetObjectAt(slot, nullptr);
  keys_.ItemAt(slot) = CRefString();
  return false;
}

bool CLruObjectCache::Store(const CRefString& key, const CCacheableObject& object) {
  ++storeCount_;
  const uint32_t found = FindSlot(key);
  if (found < slotsInUse_) {
    // A failed clone drops the old object too: the caller meant to replace
    // it, so it must not be served again. A slot left without an object
    // takes the next clone stored under its key.
    CCacheableObject* clone = object.Clone();
    delete ObjectAt(found);
    SetObjectAt(found, clone);
    return clone != nullptr;
  }
  if (capacity_ == 0) return false;
  CCacheableObject* clone = object.Clone();
  if (!clone) return false;
  return StoreNew(TakeSlot(), key, clone);
}

bool CLruObjectCache::Adopt(const CRefString& key, std::unique_ptr<CCacheableObject> object) {
  ++storeCount_;
  const uint32_t found = FindSlot(key);
  if (found < slotsInUse_) {
    const bool stored = object != nullptr;
    delete ObjectAt(found);
    SetObjectAt(found, object.release());
    return stored;
  }
  if (capacity_ == 0 || !object) return false;
  return StoreNew(TakeSlot(), key, object.release());
}
