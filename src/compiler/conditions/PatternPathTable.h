// CPatternPathTable: the distinct pattern nodes a rule tests, sorted by
// path, so that the code generator can number them: a node's number is its
// position in the sorted table. Each entry also keeps a slot byte and a tag.
//
// Owns its entries; not copyable. Paths are distinct (Add skips a path
// already held). Status 3000 after a failed allocation, which empties the
// table; sticky.
#pragma once

#include <cstdint>

#include "model/rules/image/PatternPath.h"

class CPatternPathTable {
 public:
  // What IndexOf answers for a path the table does not hold.
  static constexpr uint32_t kNotFound = 0xFFFF;

  CPatternPathTable() = default;
  CPatternPathTable(const CPatternPathTable&) = delete;
  CPatternPathTable& operator=(const CPatternPathTable&) = delete;
  ~CPatternPathTable() { Clear(); }

  int32_t GetStatus() const { return status_; }
  // Frees the entries; the sorted flag is cleared.
  void Clear();

  // Appends {path, slot 0, tag} unless an equal path is held.
  void Add(const CPatternPath& path, uint8_t tag);
  uint32_t Count() const { return count_; }
  // A copy of path i; the path "1" past the count.
  CPatternPath GetPath(uint32_t index) const;
  // The slot byte of entry i; out of range nothing, and 0.
  void SetSlot(uint32_t index, uint8_t slot);
  uint8_t GetSlot(uint32_t index) const;

  // Ascending path order.
  void Sort();
  bool IsSorted() const { return sorted_; }
  // The path's index by binary search, sorting first when needed; 0 for an
  // empty table (which holds nothing), 0xFFFF when the path is not held.
  uint32_t IndexOf(const CPatternPath& path);
  bool Contains(const CPatternPath& path);
  // The tag of the entry holding the path (a linear search, no sorting);
  // 0 when there is none.
  uint8_t GetTag(const CPatternPath& path) const;

 private:
  struct SEntry {
    CPatternPath path;
    uint8_t slot = 0;
    uint8_t tag = 0;
  };

  int32_t status_ = 0;
  SEntry* entries_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  bool sorted_ = false;
};
