// CMdfFontTable: the fonts an MDF header lists, one "dh0" element each
// (index n, name s, second text s, number n, third text s), kept under
// their indexes. Positions count from the most recently stored entry, as
// the header writes them. New fonts get indexes from 4096 up, always above
// every index stored; since an index is written as four digits, a table
// whose next index would pass 9999 refuses more fonts with status
// kMdfStatusOutOfRoom (FindOrAdd then answers 0).
#pragma once

#include <cstdint>
#include <vector>

#include "base/strings/RefString.h"
#include "documents/mdf/MdfElement.h"

struct CMdfFontEntry {
  CRefString name;
  CRefString second;
  int32_t number = 24;
  CRefString third;

  bool operator==(const CMdfFontEntry& other) const {
    return number == other.number && name.Compare(other.name, 0) == kCompareEqual &&
           second.Compare(other.second, 0) == kCompareEqual &&
           third.Compare(other.third, 0) == kCompareEqual;
  }
};

inline constexpr uint32_t kMdfFirstFontIndex = 4096;
inline constexpr uint32_t kMdfMaxFontIndex = 9999;

class CMdfFontTable {
 public:
  CMdfFontTable() = default;

  int32_t GetStatus() const { return status_; }
  uint32_t GetCount() const { return static_cast<uint32_t>(nodes_.size()); }
  uint32_t GetNextIndex() const { return nextIndex_; }

  // The index of an equal entry, else the entry stored under the next index.
  uint16_t FindOrAdd(const CMdfFontEntry& entry);
  // Replaces the entry under the index, or stores a new one.
  bool SetAt(uint32_t index, const CMdfFontEntry& entry);
  // The entry (and its index) at the position from the most recent; a new
  // entry past the end.
  CMdfFontEntry GetAt(uint32_t position) const;
  uint32_t GetIndexAt(uint32_t position) const;
  // The "dh0" element of the position; empty past the end.
  CMdfElement GetElement(uint32_t position) const;
  void Clear();

 private:
  struct SNode {
    uint32_t index;
    CMdfFontEntry entry;
  };
  // In the order stored: position p is nodes_[size - 1 - p].
  std::vector<SNode> nodes_;
  uint32_t nextIndex_ = kMdfFirstFontIndex;
  int32_t status_ = 0;
};
