#include "storage/dictionaries/DecodedEntryCache.h"

#include <new>
#include <utility>

CDecodedEntryCache::SSlot* CDecodedEntryCache::MoveToFront(SSlot* set, uint32_t way) {
  for (; way > 0; --way) std::swap(set[way], set[way - 1]);
  return &set[0];
}

void CDecodedEntryCache::Place(SSlot* set, uint32_t ordinal, const CEntryWordHandle& entry) {
  // An ordinal already held is replaced where it is; else the slot used
  // longest ago (the last) goes.
  uint32_t way = 0;
  while (way + 1 < kWays && set[way].ordinal != ordinal) ++way;
  MoveToFront(set, way);
  set[0].ordinal = ordinal;
  set[0].entry = entry;
  set[0].keyKnown = false;
  set[0].entryKey = CRefString();
}

bool CDecodedEntryCache::Store(uint32_t ordinal, const CEntryWordHandle& entry) {
  if (ordinal == kEmpty) return false;
  // A cache that cannot get its slots stays empty: the entries are then
  // decoded each time, as without it.
  if (!slots_) slots_.reset(new (std::nothrow) SSlot[slotCount_]);
  if (!slots_) return false;
  if (slotCount_ < kGrownSlotCount && ++stores_ >= kStoresBeforeGrowing) Grow();
  Place(SetOf(ordinal), ordinal, entry);
  return true;
}

const CRefString* CDecodedEntryCache::FindEntryKey(uint32_t ordinal) {
  SSlot* slot = FindSlot(ordinal);
  if (slot == nullptr) return nullptr;
  if (!slot->keyKnown) {
    slot->entryKey = slot->entry.GetEntryKey();
    slot->keyKnown = true;
  }
  return &slot->entryKey;
}

void CDecodedEntryCache::Grow() {
  std::unique_ptr<SSlot[]> grown(new (std::nothrow) SSlot[kGrownSlotCount]);
  if (!grown) {
    stores_ = 0;  // tried again after as many stores
    return;
  }
  std::unique_ptr<SSlot[]> held = std::move(slots_);
  const uint32_t heldCount = slotCount_;
  slots_ = std::move(grown);
  slotCount_ = kGrownSlotCount;
  // The slots used longest ago first, each going to the front of its new
  // set: where entries of several old sets meet, the more recently used
  // stay in front, and a set that overflows loses the oldest.
  for (uint32_t way = kWays; way > 0; --way) {
    for (uint32_t set = 0; set < heldCount; set += kWays) {
      SSlot& slot = held[set + way - 1];
      if (slot.ordinal == kEmpty) continue;
      SSlot* place = MoveToFront(SetOf(slot.ordinal), kWays - 1);
      place[0] = std::move(slot);
    }
  }
}
