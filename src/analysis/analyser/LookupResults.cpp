/*
 * Reads lookup results out by copy, with bounds checked here.
 */
#include "analysis/analyser/LookupResults.h"

CRefStringArray GetHashKeys(const CStringHashRef& set) {
  CRefStringArray keys;
  const CStringHashTable* const table = set.GetTable();
  if (table == nullptr) return keys;
  for (uint32_t slot = 0; slot < table->GetKeySlotCount(); ++slot) {
    // A failed Add ends the copy, leaving only the keys of the earlier slots.
    if (!keys.Add(table->GetKeyAt(slot))) break;
  }
  return keys;
}

CStringBytePair CLookupResultList::GetItem(uint32_t index) const {
  // With two items, index 2 already gives code 255.
  if (index >= items_.GetCount()) return CStringBytePair{CRefString(), kNoCode};
  return items_.GetAt(index);
}
