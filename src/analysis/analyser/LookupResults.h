// Two small accessors the engine's requests read results through: the
// keys of a shared word set, and a list of (text, byte) results such as
// the inflection patterns of a word.
//
// Values: the key list is a copy, and a CLookupResultList copies its items
// (their texts shared). A list that could not grow reads status 3000 and
// keeps what it held.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/containers/StringHashTable.h"
#include "model/EngineContainers.h"

// A copy of the set's key array in slot order; a freed slot reads as the
// empty text. Empty for a reference without a table.
CRefStringArray GetHashKeys(const CStringHashRef& set);

class CLookupResultList {
 public:
  // The code an item past the end reads.
  static constexpr uint8_t kNoCode = 255;

  // A copy of item i; past the end an empty text with code 255.
  CStringBytePair GetItem(uint32_t index) const;
  // Stores the item at index i, the count growing to i + 1 when smaller
  // (the items skipped over are empty, code 0); false when memory ran out.
  bool SetAt(uint32_t index, const CStringBytePair& item) { return items_.SetAtGrow(index, item); }
  uint32_t GetCount() const { return items_.GetCount(); }
  int32_t GetStatus() const { return items_.GetStatus(); }
  const CStringBytePairArray& GetItems() const { return items_; }
  CStringBytePairArray& ItemsRef() { return items_; }

 private:
  CStringBytePairArray items_;
};
