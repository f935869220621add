#include "base/containers/LruObjectCache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/strings/ExactText.h"

namespace {

// The smallest power of two that gives every slot two places.
uint32_t IndexPlacesFor(uint32_t capacity) {
  uint32_t places = 4;
  while (places < 2 * capacity) places *= 2;
  return places;
}

}  // namespace

CLruObjectCache::CLruObjectCache(uint32_t capacity, uint32_t grownCapacity)
    : capacity_(std::min<uint32_t>(capacity, kHashNone - 1)), grownCapacity_(grownCapacity) {
  newer_.SetStatusSink(&status_);
  older_.SetStatusSink(&status_);
  objects_.SetStatusSink(&status_);
  keys_.SetStatusSink(&status_);
  hashes_.SetStatusSink(&status_);
  if (capacity_ > 0 && ReserveSlots(capacity_)) {
    AddSlots(capacity_);
    if (!RebuildIndex(IndexPlacesFor(capacity_))) status_ = kStatusOutOfMemory;
  }
  // A cache without all its slots or its index stores nothing at all.
  if (status_ != 0) capacity_ = 0;
}

uint32_t CLruObjectCache::KeyHash(const CRefString& key) {
  // Eight bytes at a time, each step mixed by a multiply. The rest of a
  // key of eight bytes or more is read as its last eight bytes, so only a
  // shorter key goes byte by byte.
  const auto* const start = reinterpret_cast<const unsigned char*>(key.GetText());
  const uint32_t length = key.GetLength();
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ length;
  const unsigned char* bytes = start;
  uint32_t left = length;
  for (; left >= 8; left -= 8, bytes += 8) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 31;
  }
  if (left != 0) {
    uint64_t word = 0;
    if (length >= 8) {
      std::memcpy(&word, start + length - 8, sizeof word);
    } else {
      for (uint32_t i = 0; i < left; ++i) word |= uint64_t{bytes[i]} << (8 * i);
    }
    hash = (hash ^ word) * 0x94D049BB133111EBull;
  }
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ull;
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// The walks below end at a free place, which an index at most half full
// always has; they also end after one round, so that a broken index gives
// wrong answers rather than a walk without end.

uint32_t CLruObjectCache::ProbeSlot(const CRefString& key, uint32_t hash) const {
  uint32_t place = hash & indexMask_;
  for (uint32_t step = 0; step <= indexMask_; ++step, place = (place + 1) & indexMask_) {
    const uint32_t slot = index_[place];
    if (slot == kHashNone) return kHashNone;
    if (hashes_.GetAt(slot) == hash && SameText(keys_.GetAt(slot), key)) return slot;
  }
  return kHashNone;
}

void CLruObjectCache::IndexSlot(uint32_t slot) {
  uint32_t place = hashes_.GetAt(slot) & indexMask_;
  for (uint32_t step = 0; step <= indexMask_; ++step, place = (place + 1) & indexMask_) {
    if (index_[place] != kHashNone) continue;
    index_[place] = static_cast<uint16_t>(slot);
    return;
  }
}

void CLruObjectCache::UnindexSlot(uint32_t slot) {
  uint32_t hole = hashes_.GetAt(slot) & indexMask_;
  // The slot stands in its own probe run; an index without it (never the
  // case) is left alone.
  for (uint32_t step = 0; index_[hole] != slot; hole = (hole + 1) & indexMask_) {
    if (index_[hole] == kHashNone || ++step > indexMask_) return;
  }
  // Later entries of the run that the hole lies on the way to move into
  // it; their own places become the hole in turn.
  uint32_t place = (hole + 1) & indexMask_;
  for (uint32_t step = 0; step < indexMask_; ++step, place = (place + 1) & indexMask_) {
    const uint32_t moved = index_[place];
    if (moved == kHashNone) break;
    const uint32_t home = hashes_.GetAt(moved) & indexMask_;
    if (((place - home) & indexMask_) >= ((place - hole) & indexMask_)) {
      index_[hole] = static_cast<uint16_t>(moved);
      hole = place;
    }
  }
  index_[hole] = static_cast<uint16_t>(kHashNone);
}

bool CLruObjectCache::RebuildIndex(uint32_t places) {
  if (ShouldFailAllocation(kLruIndexAllocations)) return false;
  std::unique_ptr<uint16_t[]> fresh(new (std::nothrow) uint16_t[places]);
  if (fresh == nullptr) return false;
  std::fill_n(fresh.get(), places, static_cast<uint16_t>(kHashNone));
  index_ = std::move(fresh);
  indexMask_ = places - 1;
  for (uint32_t slot = 0; slot < slotsInUse_; ++slot) IndexSlot(slot);
  return true;
}

bool CLruObjectCache::ReserveSlots(uint32_t capacity) {
  return newer_.Reserve(capacity - 1) && older_.Reserve(capacity - 1) &&
         objects_.Reserve(capacity - 1) && keys_.Reserve(capacity - 1) &&
         hashes_.Reserve(capacity - 1);
}

void CLruObjectCache::AddSlots(uint32_t capacity) {
  for (uint32_t slot = newer_.GetCount(); slot < capacity; ++slot) {
    newer_.Add(kHashNone);
    older_.Add(kHashNone);
    objects_.Add(nullptr);
    keys_.Add(CRefString());
    hashes_.Add(0);
  }
}

bool CLruObjectCache::Grow(uint32_t capacity) {
  const uint32_t wanted = std::min<uint32_t>(capacity, kHashNone - 1);
  if (status_ != 0 || capacity_ == 0 || growthFailed_) return false;
  if (wanted <= capacity_) return true;
  // A failed reservation reports into the status; the slots made so far
  // still serve, so the cache keeps working at its old capacity. An array
  // that failed once keeps its failure, so no growth is tried again.
  const uint32_t places = IndexPlacesFor(wanted);
  if (!ReserveSlots(wanted) || (places > indexMask_ + 1 && !RebuildIndex(places))) {
    status_ = 0;
    growthFailed_ = true;
    return false;
  }
  AddSlots(wanted);
  capacity_ = wanted;
  return true;
}

void CLruObjectCache::Clear() {
  if (slotsInUse_ != 0 && index_ != nullptr) {
    std::fill_n(index_.get(), indexMask_ + 1, static_cast<uint16_t>(kHashNone));
  }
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
  const uint32_t slot = FindSlot(key, KeyHash(key));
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
  const uint32_t slot = FindSlot(key, KeyHash(key));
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
  // Every slot in use is indexed under its key.
  UnindexSlot(slot);
  delete ObjectAt(slot);
  SetObjectAt(slot, nullptr);
  keys_.ItemAt(slot) = CRefString();
  return slot;
}

bool CLruObjectCache::StoreNew(uint32_t slot, const CRefString& key, uint32_t hash,
                               CCacheableObject* clone) {
  MoveToFront(slot);
  SetObjectAt(slot, clone);
  keys_.ItemAt(slot) = key;
  hashes_.ItemAt(slot) = hash;
  // The index has two places for every slot, so an entry always finds one.
  IndexSlot(slot);
  return true;
}

bool CLruObjectCache::Store(const CRefString& key, const CCacheableObject& object) {
  ++storeCount_;
  const uint32_t hash = KeyHash(key);
  const uint32_t found = FindSlot(key, hash);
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
  return StoreNew(TakeSlot(), key, hash, clone);
}

bool CLruObjectCache::Adopt(const CRefString& key, std::unique_ptr<CCacheableObject> object) {
  ++storeCount_;
  const uint32_t hash = KeyHash(key);
  const uint32_t found = FindSlot(key, hash);
  if (found < slotsInUse_) {
    const bool stored = object != nullptr;
    delete ObjectAt(found);
    SetObjectAt(found, object.release());
    return stored;
  }
  if (capacity_ == 0 || !object) return false;
  return StoreNew(TakeSlot(), key, hash, object.release());
}
