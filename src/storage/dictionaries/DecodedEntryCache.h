// CDecodedEntryCache: entries of a read-only dictionary as they were last
// decoded, by their ordinal in the file. Running text looks the same
// headwords up again and again (each form of a word, each candidate lemma
// of a recognised form); decoding a record costs far more than finding it.
//
// Direct-mapped: an ordinal has one slot, and a newer ordinal of that slot
// replaces the older one, so a look-up and a store cost one comparison.
// The slots are made at the first store: a dictionary never read takes no
// memory. The entries are copy-on-write words; a caller that changes its
// copy gets a body of its own. Only for files nothing writes while the
// cache lives. Not copyable.
#pragma once

#include <cstdint>
#include <memory>

#include "model/words/WordHandle.h"

class CDecodedEntryCache {
 public:
  // A few thousand words of running text touch about a thousand or two
  // headwords; with fewer slots colliding words push each other out and
  // are decoded again. Each filled slot keeps its entry alive, so more
  // slots cost memory in a long session.
  static constexpr uint32_t kSlotCount = 2048;

  CDecodedEntryCache() = default;
  CDecodedEntryCache(const CDecodedEntryCache&) = delete;
  CDecodedEntryCache& operator=(const CDecodedEntryCache&) = delete;

  // The entry decoded for the ordinal, or null when it is not cached.
  const CEntryWordHandle* Find(uint32_t ordinal) const {
    if (!slots_ || ordinal == kEmpty) return nullptr;
    const SSlot& slot = slots_[ordinal % kSlotCount];
    return slot.ordinal == ordinal ? &slot.entry : nullptr;
  }
  // Keeps the entry for the ordinal; false (nothing kept) when the slots
  // cannot be made.
  bool Store(uint32_t ordinal, const CEntryWordHandle& entry);

 private:
  // The ordinal of an empty slot; never stored.
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct SSlot {
    uint32_t ordinal = kEmpty;
    CEntryWordHandle entry;
  };
  std::unique_ptr<SSlot[]> slots_;
};
