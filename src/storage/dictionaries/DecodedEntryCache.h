// CDecodedEntryCache: entries of a read-only dictionary as they were last
// decoded, by their ordinal in the file. Running text looks the same
// headwords up again and again (each form of a word, each candidate lemma
// of a recognised form); decoding a record costs far more than finding it.
//
// Four ways a set: an ordinal belongs to one set of four slots, and a fifth
// ordinal of the set replaces the one of the four used longest ago.
// Running text asks for a few thousand headwords over and over; ordinals
// that outnumber their set's slots push each other out on every pass and
// are decoded each time (with two slots a set, about one headword in
// twenty of a few thousand). A look-up and a store cost at most four
// comparisons. The slots are made at the first store: a dictionary never
// read takes no memory. A cache that has stored kStoresBeforeGrowing
// entries grows once, keeping what it holds. The entries are copy-on-write
// words; a caller that changes its copy gets a body of its own. Only for
// files nothing writes while the cache lives. Not copyable.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"

class CDecodedEntryCache {
 public:
  // A few sentences touch a few hundred headwords; a few thousand words of
  // running text touch about two thousand, and with slots no more than
  // the headwords most of them collide and are decoded again. So a cache
  // starts small and grows once it is used as running text uses it. Each
  // filled slot keeps its entry alive, so more slots cost memory in a long
  // session. The analysers' own caches answer the words met again before
  // a look-up reaches the dictionary: ten thousand words of distinct text
  // decode as often with 4096 slots as with 8192, and the German
  // dictionaries' decoded entries take some 6 MB less. Both are powers of
  // two, counted in slots.
  static constexpr uint32_t kSlotCount = 2048;
  static constexpr uint32_t kGrownSlotCount = 4096;
  static constexpr uint32_t kStoresBeforeGrowing = 512;
  static constexpr uint32_t kWays = 4;

  CDecodedEntryCache() = default;
  CDecodedEntryCache(const CDecodedEntryCache&) = delete;
  CDecodedEntryCache& operator=(const CDecodedEntryCache&) = delete;

  // The entry decoded for the ordinal, or null when it is not cached. A
  // found entry counts as the set's most recently used.
  const CEntryWordHandle* Find(uint32_t ordinal) {
    SSlot* slot = FindSlot(ordinal);
    return slot != nullptr ? &slot->entry : nullptr;
  }
  // Keeps the entry for the ordinal; false (nothing kept) when the slots
  // cannot be made.
  bool Store(uint32_t ordinal, const CEntryWordHandle& entry);
  // The key of the cached entry of the ordinal (CWordHandle::GetEntryKey),
  // worked out at the first ask and kept with the entry; null when the
  // ordinal is not cached.
  const CRefString* FindEntryKey(uint32_t ordinal);
  // How many slots there are now (0 before the first store).
  uint32_t GetSlotCount() const { return slots_ ? slotCount_ : 0; }

 private:
  // The ordinal of an empty slot; never stored.
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct SSlot {
    uint32_t ordinal = kEmpty;
    bool keyKnown = false;
    CEntryWordHandle entry;
    CRefString entryKey;
  };
  // The first slot of the ordinal's set; the set's most recent slot first.
  SSlot* SetOf(uint32_t ordinal) const {
    return &slots_[(ordinal & (slotCount_ / kWays - 1)) * kWays];
  }
  // The ordinal's slot, moved to the front of its set; null when absent.
  SSlot* FindSlot(uint32_t ordinal) {
    if (!slots_ || ordinal == kEmpty) return nullptr;
    SSlot* set = SetOf(ordinal);
    if (set[0].ordinal == ordinal) return &set[0];
    for (uint32_t way = 1; way < kWays; ++way) {
      if (set[way].ordinal == ordinal) return MoveToFront(set, way);
    }
    return nullptr;
  }
  // The set's slot at `way` becomes its first, the ones before it moving
  // one place back; answers the first slot.
  static SSlot* MoveToFront(SSlot* set, uint32_t way);
  // Puts the entry first in its set: in place of the ordinal's own slot
  // when the set holds it, else of the slot used longest ago.
  static void Place(SSlot* set, uint32_t ordinal, const CEntryWordHandle& entry);
  // Moves every entry into kGrownSlotCount slots, each set's order of use
  // kept; nothing when they cannot be made.
  void Grow();

  std::unique_ptr<SSlot[]> slots_;
  uint32_t slotCount_ = kSlotCount;
  uint32_t stores_ = 0;
};
