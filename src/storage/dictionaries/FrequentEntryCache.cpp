#include "storage/dictionaries/FrequentEntryCache.h"

CFrequentEntryCache::CFrequentEntryCache() : index_(kBucketCount) {}

bool CFrequentEntryCache::Find(const CRefString& key, CEntryWordHandle& entry) const {
  // Most dictionaries have no frequent words: no key to hash.
  if (count_ == 0) return false;
  const uint32_t position = index_.Find(key);
  if (position == kHashNone) return false;
  entry = entries_.GetAt(position);
  return true;
}

bool CFrequentEntryCache::Add(const CRefString& key, const CEntryWordHandle& entry) {
  if (index_.Contains(key)) return true;
  const uint32_t position = entries_.GetCount();
  if (!entries_.Append(entry)) return false;
  if (!index_.Insert(key, position)) {
    // The entry is kept only while a key leads to it.
    entries_.RemoveAt(position);
    return false;
  }
  ++count_;
  return true;
}

void CFrequentEntryCache::Forget(const CRefString& key) {
  const uint32_t position = index_.Find(key);
  if (position == kHashNone) return;
  index_.Remove(key);
  // Releases the body; the slot itself keeps the other positions valid.
  entries_.ItemAt(position) = CEntryWordHandle();
  --count_;
}

void CFrequentEntryCache::Clear() {
  index_.Clear();
  entries_.Clear();
  count_ = 0;
}
