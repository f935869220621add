// Word sets: a set of words (the abbreviations of a language, say) on a
// string hash table of its own, filled from '|'-separated lists.
//
// Words compare exactly, as the table's keys do. `Contains` is virtual so
// that a derived set can widen what counts as present; `Add` asks it before
// adding. A set owns its table and cannot be copied. The operations set no
// status: when the table cannot grow, a word is simply not added.
//
// One program-wide set (language code 999) lives from its first use on and
// is never destroyed.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/containers/StringHashTable.h"

inline constexpr int32_t kGlobalWordSetCode = 999;

class CWordSet {
 public:
  // An empty set for the language code.
  explicit CWordSet(int32_t code);
  CWordSet(const CWordSet&) = delete;
  CWordSet& operator=(const CWordSet&) = delete;
  virtual ~CWordSet() = default;

  virtual bool Contains(const CRefString& word) const { return table_.Contains(word); }

  // Adds the word unless Contains already answers true.
  void Add(const CRefString& word);
  // True when the word was in the set.
  bool Remove(const CRefString& word) { return table_.Remove(word); }
  void Clear() { table_.Clear(); }
  // Adds every non-empty item of the list: items are cut at '|' and
  // trimmed of blanks at both ends ("a | b||c" adds a, b and c).
  void AddList(const CRefString& list);
  // The words in the order of their table slots, joined with '|'; the slot
  // of a removed word gives an empty item until a new word takes it.
  CRefString ToString() const;

  int32_t GetCode() const { return code_; }

 private:
  int32_t code_;
  CStringHashRef table_;
};

// Makes the program-wide set (code 999) unless it exists; answers whether it
// does. The set is made at its first use and never destroyed.
[[nodiscard]] bool InitGlobalWordSet();
// The program-wide set; never null (when memory ran out making its table,
// the set holds no words and adds none).
CWordSet* GetGlobalWordSet();
