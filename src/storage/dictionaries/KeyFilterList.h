// CKeyFilterList: the key filters that together answer, for a whole
// dictionary chain, whether any member may hold a key. Each member lists
// the filters it answers MayHoldKey from (CDictionaryTable::
// ListKeyFilters); a key that none of them may hold is in no member, and
// the chain misses it without asking one.
//
// The filters read a key in the form the tables store keys in; a key that
// is already in that form (every character one that keys keep as it is)
// is hashed as it stands. A key in another form is left to the members,
// which make its stored form themselves. All filters of one list read keys
// of one language; a filter of another language is refused.
#pragma once

#include <array>
#include <cstdint>

#include "storage/dictionaries/KeyProbe.h"
#include "storage/flat/FlatKeyFilter.h"
#include "storage/flat/FlatKeyHash.h"

class CKeyFilterList {
 public:
  // Room for the filters of a few members; a chain with more is asked
  // member by member.
  static constexpr uint32_t kMaxFilters = 8;

  void Clear() { count_ = 0; }
  uint32_t GetCount() const { return count_; }

  // Takes a filter over the keys of the language, whose keys keep the
  // characters c for which keptInKeys[c] holds (the table lives as long as
  // the filter). False when the list is full or reads another language.
  bool Add(const CFlatKeyFilter& filter, int32_t language, const bool* keptInKeys) {
    if (count_ == kMaxFilters || (count_ != 0 && language != language_)) return false;
    language_ = language;
    keptInKeys_ = keptInKeys;
    filters_[count_++] = filter;
    return true;
  }

  // The filters that may hold the probe's key, bit i for filter i: none
  // when the key is absent from all. Every bit, kUnread among them, for a
  // key not in stored form. A key in stored form leaves its reading in the
  // probe for the tables that are asked after.
  static constexpr uint32_t kUnread = 1u << 31;
  uint32_t FiltersThatMayHold(CKeyProbe& probe) const {
    if (count_ == 0) return 0;
    const CRefString& key = probe.GetKey();
    const auto* bytes = reinterpret_cast<const uint8_t*>(key.GetText());
    const uint32_t length = key.GetLength();
    bool own = true;
    const uint64_t state = flat_key_hash::StepKey(bytes, length, keptInKeys_, own);
    if (!own) return ~0u;
    const uint64_t hash = flat_key_hash::Finish(state);
    probe.KeepReading(language_, true, hash);
    uint32_t mayHold = 0;
    for (uint32_t i = 0; i < count_; ++i) {
      if (filters_[i].MayHold(hash)) mayHold |= 1u << i;
    }
    return mayHold;
  }

 private:
  std::array<CFlatKeyFilter, kMaxFilters> filters_{};
  uint32_t count_ = 0;
  int32_t language_ = 0;
  const bool* keptInKeys_ = nullptr;
};
