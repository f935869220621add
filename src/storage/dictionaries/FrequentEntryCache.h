// CFrequentEntryCache: the entries of a keyed-file dictionary that its
// table keeps in memory, by key, so that the most frequent words are
// answered without reading the set. The table fills it once, when it
// opens, from the dictionary's list of frequent headwords.
//
// A cached entry is the entry as it was read; it does not follow changes
// of the set. The table therefore drops an entry whenever this process
// writes or deletes its key (Forget); changes made by other processes are
// seen once the table is built again.
//
// Entries are copy-on-write words: Find shares the cached body with the
// caller, and a caller that changes its copy gets a body of its own. Keys
// compare exactly. Adding fails (false) when memory runs out or the index
// is full (65,535 keys); nothing is then cached for that key. Owns its
// index; not copyable.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/containers/StringHashTable.h"
#include "model/words/WordHandle.h"

class CFrequentEntryCache {
 public:
  static constexpr uint32_t kBucketCount = 4001;

  CFrequentEntryCache();
  CFrequentEntryCache(const CFrequentEntryCache&) = delete;
  CFrequentEntryCache& operator=(const CFrequentEntryCache&) = delete;

  // The cached entry of the key, shared; false (entry untouched) when the
  // key is not cached.
  [[nodiscard]] bool Find(const CRefString& key, CEntryWordHandle& entry) const;
  bool Contains(const CRefString& key) const { return index_.Contains(key); }
  // Caches the entry under the key; a key already cached keeps its entry.
  bool Add(const CRefString& key, const CEntryWordHandle& entry);
  // Drops the key's entry, when it has one.
  void Forget(const CRefString& key);
  // Drops every entry.
  void Clear();

  // The number of keys cached.
  uint32_t GetCount() const { return count_; }

 private:
  CEntryWordHandleArray entries_;
  // Key -> position in entries_. A forgotten position stays empty, so the
  // positions of the other keys hold.
  CStringHashRef index_;
  uint32_t count_ = 0;
};
