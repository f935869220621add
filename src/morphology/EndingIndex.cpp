/*
 * Finds the records whose key is an ending of a given text. Build files record numbers in a hash
 * table of keys, each key's numbers forming one run in a shared array; empty and over-long keys
 * send their records to a separate list. CollectRuns returns pointers into these arrays, so they
 * hold only until the index is next built or cleared.
 */
#include "morphology/EndingIndex.h"

#include <cstring>

// Without given owners, the key at index i belongs to record i + 1.
bool CEndingIndex::Build(const CRefStringArray& keys) {
  CUIntArray owners;
  for (uint32_t m = 1; m <= keys.GetCount(); ++m) {
    if (!owners.Add(m)) return false;
  }
  return Build(keys, owners);
}

bool CEndingIndex::Build(const CRefStringArray& keys, const CUIntArray& owners) {
  Clear();
  if (keys.GetCount() == owners.GetCount() && Fill(keys, owners)) return true;
  // A failed fill may have filed some records already; the index is left empty, not partial.
  Clear();
  return false;
}

void CEndingIndex::Clear() {
  everyWordRecords_.RemoveAll();
  keyedRecords_.RemoveAll();
  keys_.RemoveAll();
  longestKey_ = 0;
}

// The keyed records are filed in record order, so every key's run is
// ascending; the hash table holds at most half as many keys as slots.
bool CEndingIndex::Fill(const CRefStringArray& keys, const CUIntArray& owners) {
  const uint32_t count = keys.GetCount();
  uint32_t keyed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t length = keys.GetAt(i).GetLength();
    if (length != 0 && length <= kMaxKeyLength) ++keyed;
  }
  // A power of two lets a mask pick the slot: 5 keyed entries ask for 10 slots and get 16.
  uint32_t slots = 8;
  while (slots < 2 * keyed) slots *= 2;
  if (!keys_.Reserve(slots) || !keys_.SetAtGrow(slots - 1, SKey())) return false;
  if (keyed > 0 && !keyedRecords_.Reserve(keyed)) return false;
  // Counts, then the runs' places, then the runs.
  for (uint32_t pass = 0; pass < 3; ++pass) {
    // Counts from pass 0 become starting places: slots counting 2 and 1 get firsts 0 and 2. The
    // count returns to zero because pass 2 uses it as the write position within the run.
    if (pass == 1) {
      uint32_t next = 0;
      for (uint32_t i = 0; i < slots; ++i) {
        SKey& slot = keys_.ItemAt(i);
        slot.first = next;
        next += slot.count;
        slot.count = 0;
      }
      continue;
    }
    for (uint32_t i = 0; i < count; ++i) {
      const CRefString& key = keys.GetAt(i);
      const uint32_t m = owners.GetAt(i);
      if (key.IsEmpty() || key.GetLength() > kMaxKeyLength) {
        // A record with several over-long keys is filed once.
        const bool filed = everyWordRecords_.GetCount() != 0 &&
                           everyWordRecords_.GetAt(everyWordRecords_.GetCount() - 1) == m;
        if (pass == 0 && !filed && !everyWordRecords_.Add(m)) return false;
        continue;
      }
      uint32_t hash = kHashSeed;
      // Hashed from the last letter to the first, the order in which CollectRuns reads a text;
      // otherwise Find would miss the key.
      for (uint32_t i = key.GetLength(); i > 0; --i) hash = HashStep(hash, key.GetAt(i - 1));
      SKey& slot = SlotOf(key.GetText(), key.GetLength(), hash);
      if (slot.text.IsEmpty()) {
        slot.text = key;
        slot.hash = hash;
      }
      if (pass == 2 && !keyedRecords_.SetAtGrow(slot.first + slot.count, m)) return false;
      ++slot.count;
      if (key.GetLength() > longestKey_) longestKey_ = key.GetLength();
    }
  }
  return true;
}

CEndingIndex::SKey& CEndingIndex::SlotOf(const char* text, uint32_t length, uint32_t hash) {
  const uint32_t mask = keys_.GetCount() - 1;
  // Only a match or an empty slot ends the probe, so the table must never be full.
  for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
    SKey& slot = keys_.ItemAt(i);
    if (slot.text.IsEmpty()) return slot;
    if (slot.hash == hash && slot.text.GetLength() == length &&
        std::memcmp(slot.text.GetText(), text, length) == 0) {
      return slot;
    }
  }
}

const CEndingIndex::SKey* CEndingIndex::Find(const char* text, uint32_t length,
                                             uint32_t hash) const {
  const uint32_t size = keys_.GetCount();
  if (size == 0) return nullptr;
  for (uint32_t i = hash & (size - 1);; i = (i + 1) & (size - 1)) {
    const SKey& slot = keys_.GetAt(i);
    if (slot.text.IsEmpty()) return nullptr;
    if (slot.hash == hash && slot.text.GetLength() == length &&
        std::memcmp(slot.text.GetText(), text, length) == 0) {
      return &slot;
    }
  }
}

// The caller's array needs room for longestKey_ + 1 runs: the every-word records come first, even
// when there are none, then at most one run per ending length.
uint32_t CEndingIndex::CollectRuns(const CRefString& text, SRun* runs) const {
  uint32_t runCount = 0;
  runs[runCount++] = SRun{everyWordRecords_.begin(), everyWordRecords_.end()};
  const uint32_t length = text.GetLength();
  const uint32_t longest = length < longestKey_ ? length : longestKey_;
  uint32_t hash = kHashSeed;
  for (uint32_t k = 1; k <= longest; ++k) {
    const char* ending = text.GetText() + (length - k);
    // One more letter to the left extends the previous hash, so "abc" is looked up as "c", "bc"
    // and "abc" without rehashing.
    hash = HashStep(hash, *ending);
    if (const SKey* key = Find(ending, k, hash)) {
      const uint32_t* first = keyedRecords_.begin() + key->first;
      runs[runCount++] = SRun{first, first + key->count};
    }
  }
  return runCount;
}
