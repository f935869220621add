// CEndingIndex: recognition's ending records filed by the text a word must
// end with for each to apply (its key), so that a word tries only the
// records its own endings can reach, still in record number order.
//
// Built once from one key per record (records are numbered from 1; an
// empty key files the record for every word), or from several keys per
// record when a record can apply to words of more than one ending: the
// record is then filed under each. ForEachRecord then visits, in
// ascending number and each once, every record without a key and every
// record one of whose keys the word ends with; no other. Keys longer than
// kMaxKeyLength are filed for every word, so a visit merges at most that
// many runs with the unkeyed one. Build fails (false, the index left
// empty) only when memory runs out or the lists differ in length. Not
// copyable; nothing is thrown.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

class CEndingIndex {
 public:
  static constexpr uint32_t kMaxKeyLength = 31;

  CEndingIndex() = default;
  CEndingIndex(const CEndingIndex&) = delete;
  CEndingIndex& operator=(const CEndingIndex&) = delete;

  // keys[m - 1] is the key of record m.
  [[nodiscard]] bool Build(const CRefStringArray& keys);
  // keys[i] is a key of record owners[i]. REQUIRES: owners ascending (a
  // record's keys side by side), the same count as keys, and a record
  // with an empty key has no other key.
  [[nodiscard]] bool Build(const CRefStringArray& keys, const CUIntArray& owners);
  void Clear();

  // Calls visit(m) for each record that may apply to a word of this text,
  // in ascending m, and for each record of `extra` (ascending; may be
  // null), each record once.
  template <typename Visit>
  void ForEachRecord(const CRefString& text, const CUIntArray* extra, Visit&& visit) const {
    ForEachAdmittedRecord(text, extra, [](uint32_t) { return true; }, visit);
  }
  // ForEachRecord, leaving out the records admit(m) refuses; each record
  // is asked at most once per key that reaches it, before any ordering.
  template <typename Admit, typename Visit>
  void ForEachAdmittedRecord(const CRefString& text, const CUIntArray* extra, Admit&& admit,
                             Visit&& visit) const;

  uint32_t GetUnkeyedCount() const { return everyWordRecords_.GetCount(); }

 private:
  struct SKey {
    CRefString text;  // empty: a free slot of the hash table
    uint32_t hash = 0;
    uint32_t first = 0;  // the key's records: [first, first + count) of keyedRecords_
    uint32_t count = 0;
  };
  class CKeyArray : public CGrowableArray<SKey> {};
  struct SRun {
    const uint32_t* at;
    const uint32_t* end;
  };

  // One step of the hash of a text taken from its last character back.
  static uint32_t HashStep(uint32_t hash, char character) {
    return (hash ^ static_cast<uint8_t>(character)) * 16777619u;
  }
  static constexpr uint32_t kHashSeed = 2166136261u;

  bool Fill(const CRefStringArray& keys, const CUIntArray& owners);
  // The slot of a text (hash over all of it); the free slot where it would
  // go when the table does not hold it.
  SKey& SlotOf(const char* text, uint32_t length, uint32_t hash);
  const SKey* Find(const char* text, uint32_t length, uint32_t hash) const;
  // The runs of records a word of this text reaches; answers their number.
  uint32_t CollectRuns(const CRefString& text, SRun* runs) const;

  CUIntArray everyWordRecords_;  // ascending
  CUIntArray keyedRecords_;      // ascending within each key's run
  CKeyArray keys_;               // open addressing; the size is a power of 2
  uint32_t longestKey_ = 0;
};

template <typename Admit, typename Visit>
void CEndingIndex::ForEachAdmittedRecord(const CRefString& text, const CUIntArray* extra,
                                         Admit&& admit, Visit&& visit) const {
  SRun runs[kMaxKeyLength + 2];
  uint32_t runCount = CollectRuns(text, runs);
  if (extra != nullptr) runs[runCount++] = SRun{extra->begin(), extra->end()};
  // Refused records leave their runs before the runs are compared: most
  // of a word's records are refused, and each comparison asks every run.
  auto settle = [&admit](SRun& run) {
    while (run.at != run.end && !admit(*run.at)) ++run.at;
  };
  // Only runs with records left are compared: a run that runs out gives
  // its place to the last one.
  uint32_t live = 0;
  for (uint32_t r = 0; r < runCount; ++r) {
    settle(runs[r]);
    if (runs[r].at != runs[r].end) runs[live++] = runs[r];
  }
  uint32_t last = 0;  // records count from 1
  while (live != 0) {
    uint32_t next = 0;
    for (uint32_t r = 1; r < live; ++r) {
      if (*runs[r].at < *runs[next].at) next = r;
    }
    const uint32_t m = *runs[next].at++;
    settle(runs[next]);
    if (runs[next].at == runs[next].end) runs[next] = runs[--live];
    // A record filed under two keys the word ends with comes from both
    // runs, one after the other.
    if (m == last) continue;
    last = m;
    visit(m);
  }
}
