// The referent memory: for every combination of person, number, gender and
// humanness, the last parse-tree node stored for it and when, so that the
// rules can find the latest node a pronoun may stand for. It travels from
// sentence to sentence in the sentence context.
//
// CReferentKey names a combination by rule-language codes, 0 meaning any
// value: person 1047/1048/1049 (first, second, third), number 1015/1016
// (singular, plural), gender 1043/1042/1044 (masculine, feminine, neuter),
// humanness 1070/1071 (human, non-human). Any other code counts as 0. The
// key also gives the English pronoun texts of its combination.
//
// CReferentMemory holds 36 cells (3 persons x 2 numbers x 3 genders x 2
// humanness values), each a node reference with a stamp. A store writes the
// node and the next stamp into every cell the key covers; a question
// answers the covered cell with the greatest stamp. It is a counted body
// reached through the copy-on-write handle CReferentMemoryRef: copies share
// it, Store makes it private first. When memory runs out the handle's
// status becomes 3000 and it is left without a memory; a handle without one
// finds nothing. Nothing is thrown.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/ObjectRef.h"

// Where referent memories are allocated, for the allocation seam.
inline constexpr CAllocationSite kReferentMemoryAllocations{"referent memories"};

class CReferentKey {
 public:
  // Every dimension 0 (any value).
  CReferentKey() = default;
  CReferentKey(int32_t person, int32_t number, int32_t gender, int32_t humanness)
      : person(person), number(number), gender(gender), humanness(humanness) {}

  void Assign(const CReferentKey& other) { *this = other; }

  // The texts of every pronoun-table row, in table order, whose person is
  // the key's and whose number, gender and humanness each equal the key's
  // code or the key's code is 0, joined by '/'. The object texts for the
  // cases 1035 and 1041, the subject texts otherwise; empty when no row
  // matches.
  CRefString GetPronounText(int32_t caseCode) const;

  int32_t person = 0;
  int32_t number = 0;
  int32_t gender = 0;
  int32_t humanness = 0;
};

class CReferentMemory : public CCountedBody {
 public:
  static constexpr uint32_t kCellCount = 36;

  // Empty cells, counter 0.
  CReferentMemory() = default;
  CReferentMemory(const CReferentMemory&) = delete;
  CReferentMemory& operator=(const CReferentMemory&) = delete;
  ~CReferentMemory() = default;

  // Counts one store and writes the node, with the new count as its stamp,
  // into every cell the key covers.
  void Store(const CReferentKey& key, const CObjectRef& node);
  // The node of the covered cell with the greatest stamp (the first in
  // cell order of equal stamps), its stamp in `stamp` when given; an empty
  // node and stamp 0 when no covered cell holds a node.
  CObjectRef FindLatest(const CReferentKey& key, uint32_t* stamp = nullptr) const;
  // Asks, for each combination whose flag is set, in the order first
  // singular, first plural, second singular, second plural, third singular,
  // third plural, FindLatest of {person, number, any, any}; a combination
  // whose stamp is at least the best so far replaces it, so a later one
  // wins a tie.
  CObjectRef FindLatestByPersonNumber(bool firstSingular, bool firstPlural, bool secondSingular,
                                      bool secondPlural, bool thirdSingular,
                                      bool thirdPlural) const;
  // A new memory with the same cells (nodes shared), stamps, counter and
  // status; null when memory is short.
  CReferentMemory* Clone() const;

  int32_t GetStatus() const { return status_; }
  uint32_t GetCounter() const { return counter_; }

 private:
  friend class CReferentMemoryRef;

  int32_t status_ = 0;
  CObjectRef cells_[kCellCount];
  uint32_t stamps_[kCellCount] = {};
  uint32_t counter_ = 0;
};

class CReferentMemoryRef {
 public:
  // Status 0, no memory.
  CReferentMemoryRef() = default;
  CReferentMemoryRef(const CReferentMemoryRef& other) = default;
  CReferentMemoryRef& operator=(const CReferentMemoryRef& other) {
    Assign(other);
    return *this;
  }

  // Shares the other's memory and copies its status; nothing happens when
  // both already share one memory.
  void Assign(const CReferentMemoryRef& other);
  // Drops this handle's share; the memory dies with its last one.
  void Release();
  // Makes the memory private to this handle (a new empty one when there is
  // none). False, with status 3000 and no memory, when memory runs out.
  bool MakeUnique();

  // The memory's answer without a stamp; an empty node without a memory.
  CObjectRef FindLatest(const CReferentKey& key) const;
  // Makes the memory private, then stores into it.
  void Store(const CReferentKey& key, const CObjectRef& node);

  // The memory itself, for the interpreter's questions; null without one.
  const CReferentMemory* Get() const { return memory_.Get(); }
  int32_t GetStatus() const { return status_; }
  int32_t GetRefCount() const { return memory_.GetRefCount(); }

 private:
  int32_t status_ = 0;
  TCountedHandle<CReferentMemory> memory_;
};
