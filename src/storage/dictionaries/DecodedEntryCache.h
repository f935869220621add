// CDecodedEntryCache: entries of a read-only dictionary as they were last
// decoded, by their ordinal in the file. Running text looks the same
// headwords up again and again (each form of a word, each candidate lemma
// of a recognised form); decoding a record costs far more than finding it.
//
// Direct-mapped: an ordinal has one slot, and a newer ordinal of that slot
// replaces the older one, so a look-up and a store cost one comparison.
// The slots are made at the first store: a dictionary never read takes no
// memory. A cache that has stored kStoresBeforeGrowing entries grows once,
// keeping what it holds. The entries are copy-on-write words; a
// caller that changes its copy gets a body of its own. Only for files
// nothing writes while the cache lives. Not copyable.
#pragma once

#include <cstdint>
#include <memory>

#include "model/words/WordHandle.h"

class CDecodedEntryCache {
 public:
  // A few sentences touch a few hundred headwords; a few thousand words of
  // running text touch about two thousand, and with slots no more than
  // the headwords most of them collide and are decoded again. So a cache
  // starts small and grows once it is used as running text uses it. Each
  // filled slot keeps its entry alive, so more slots cost memory in a long
  // session. Both are powers of two.
  static constexpr uint32_t kSlotCount = 2048;
  static constexpr uint32_t kGrownSlotCount = 8192;
  static constexpr uint32_t kStoresBeforeGrowing = 512;

  CDecodedEntryCache() = default;
  CDecodedEntryCache(const CDecodedEntryCache&) = delete;
  CDecodedEntryCache& operator=(const CDecodedEntryCache&) = delete;

  // The entry decoded for the ordinal, or null when it is not cached.
  const CEntryWordHandle* Find(uint32_t ordinal) const {
    if (!slots_ || ordinal == kEmpty) return nullptr;
    const SSlot& slot = slots_[ordinal & (slotCount_ - 1)];
    return slot.ordinal == ordinal ? &slot.entry : nullptr;
  }
  // Keeps the entry for the ordinal; false (nothing kept) when the slots
  // cannot be made.
  bool Store(uint32_t ordinal, const CEntryWordHandle& entry);
  // How many slots there are now (0 before the first store).
  uint32_t GetSlotCount() const { return slots_ ? slotCount_ : 0; }

 private:
  // The ordinal of an empty slot; never stored.
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct SSlot {
    uint32_t ordinal = kEmpty;
    CEntryWordHandle entry;
  };
  // Moves every entry into kGrownSlotCount slots; nothing when they
  // cannot be made.
  void Grow();

  std::unique_ptr<SSlot[]> slots_;
  uint32_t slotCount_ = kSlotCount;
  uint32_t stores_ = 0;
};
