#include "storage/dictionaries/DecodedEntryCache.h"

#include <new>
#include <utility>

bool CDecodedEntryCache::Store(uint32_t ordinal, const CEntryWordHandle& entry) {
  if (ordinal == kEmpty) return false;
  // A cache that cannot get its slots stays empty: the entries are then
  // decoded each time, as without it.
  if (!slots_) slots_.reset(new (std::nothrow) SSlot[slotCount_]);
  if (!slots_) return false;
  if (slotCount_ < kGrownSlotCount && ++stores_ >= kStoresBeforeGrowing) Grow();
  SSlot& slot = slots_[ordinal & (slotCount_ - 1)];
  slot.ordinal = ordinal;
  slot.entry = entry;
  return true;
}

void CDecodedEntryCache::Grow() {
  std::unique_ptr<SSlot[]> grown(new (std::nothrow) SSlot[kGrownSlotCount]);
  if (!grown) {
    stores_ = 0;  // tried again after as many stores
    return;
  }
  for (uint32_t i = 0; i < slotCount_; ++i) {
    SSlot& slot = slots_[i];
    if (slot.ordinal == kEmpty) continue;
    SSlot& place = grown[slot.ordinal & (kGrownSlotCount - 1)];
    place.ordinal = slot.ordinal;
    place.entry = std::move(slot.entry);
  }
  slots_ = std::move(grown);
  slotCount_ = kGrownSlotCount;
}
