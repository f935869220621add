// The small containers an entry reading holds: its list of numbers and the
// coded texts collected for it (inflected forms, and form records that pair
// two texts); and the list of distinct texts into which readings add their
// entry texts.
//
// CIntList, CCodedTextArray and CCodedTextPairArray are growable arrays in the base scheme (base/Arrays.h) and
// values: copies copy the items, texts share their bodies. Room for index n
// grows the block to n + 5 items. When memory runs out the status (and the
// status sink, when set) becomes 3000, the operation that needed the room
// stores nothing and answers false, and the items already stored are kept.
// Reads past the end answer a const reference to the type's static empty
// item (0, or a coded text {0, 0, 0, empty}).
//
// CStringList is a value too (copies share the strings' bodies) but reports
// no failure: when memory runs out it is emptied and the string is not added.
//
// Kept apart from the entry reading bodies so that the reading interface,
// which names these types, can include them without including the bodies.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

// A list of signed 32-bit numbers.
class CIntList : public CGrowableArray<int32_t> {
 public:
  // Destroys the items and frees the block; the status is kept.
  void Clear() { RemoveAll(); }
  // Stores the value at index, the count growing to index + 1 when smaller.
  // Items skipped over read 0. False, with nothing stored, when no room
  // could be made.
  bool SetAt(uint32_t index, int32_t value) { return SetAtGrow(index, value); }
};

// One coded text. An inflected form is stored with code 0, its form group
// and form number, and its text.
struct CCodedText {
  int32_t code = 0;
  uint8_t formGroup = 0;
  uint8_t formNumber = 0;
  CRefString text;
};

// One coded text with a second text.
struct CCodedTextPair {
  int32_t code = 0;
  uint8_t formGroup = 0;
  uint8_t formNumber = 0;
  CRefString text;
  CRefString secondText;
};

class CCodedTextArray : public CGrowableArray<CCodedText> {
 public:
  void Clear() { RemoveAll(); }
  // Stores a copy at the end; false (status 3000) when memory is short.
  bool Append(const CCodedText& item) {
    return Add(item);
  }
  // Stores a copy at index, the count growing to index + 1 when smaller;
  // items skipped over are empty.
  bool SetAt(uint32_t index, const CCodedText& item) {
    return SetAtGrow(index, item);
  }
  // RemoveAt (index): later items move down one place; an index at or past
  // the count does nothing.

  // out becomes a's items followed by b's; out may be a or b. When memory
  // runs out, out is left empty with status 3000 (its sink is not told).
  static void Union(const CCodedTextArray& a, const CCodedTextArray& b, CCodedTextArray& out);
};

class CCodedTextPairArray : public CGrowableArray<CCodedTextPair> {
 public:
  void Clear() { RemoveAll(); }
  // Stores a copy at the end; false (status 3000) when memory is short.
  bool Append(const CCodedTextPair& item) {
    return Add(item);
  }
};

// A list of texts in the order added; with the unique flag, a text equal
// (exact comparison) to one already held is not added again.
class CStringList {
 public:
  explicit CStringList(bool unique = false) : unique_(unique) {}
  // Copies the strings (bodies shared) and the unique flag.
  CStringList(const CStringList& other) : unique_(other.unique_) { CopyFrom(other); }
  CStringList& operator=(const CStringList& other);
  ~CStringList() { Clear(); }

  // Releases every string and frees the block.
  void Clear();
  // Appends a shared copy, unless the list is unique and holds an equal
  // text. When memory runs out the list is emptied and nothing is added.
  void Add(const CRefString& text);
  bool Contains(const CRefString& text) const;

  uint32_t GetCount() const { return count_; }
  uint32_t GetCapacity() const { return capacity_; }
  bool IsUnique() const { return unique_; }
  // A shared copy of string i; the empty string when i is not below the
  // count.
  CRefString GetAt(uint32_t index) const { return index < count_ ? items_[index] : CRefString(); }

 private:
  // Room for n strings: a block of n + 5 when the capacity is short. False,
  // with the list emptied, when memory runs out.
  bool Reserve(uint32_t n) { return n <= capacity_ || Grow(n); }
  bool Grow(uint32_t n);
  void CopyFrom(const CStringList& other);

  CRefString* items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  bool unique_ = false;
};
