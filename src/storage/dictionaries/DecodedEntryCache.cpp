#include "storage/dictionaries/DecodedEntryCache.h"

#include <new>

bool CDecodedEntryCache::Store(uint32_t ordinal, const CEntryWordHandle& entry) {
  if (ordinal == kEmpty) return false;
  // A cache that cannot get its slots stays empty: the entries are then
  // decoded each time, as without it.
  if (!slots_) slots_.reset(new (std::nothrow) SSlot[kSlotCount]);
  if (!slots_) return false;
  SSlot& slot = slots_[ordinal % kSlotCount];
  slot.ordinal = ordinal;
  slot.entry = entry;
  return true;
}
