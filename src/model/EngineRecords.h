// The engine's exchange records: one line of the engine's dictionary list
// (CDictionaryInfo and its array) and a session's order of a direction's
// dictionaries (CDictionaryOrder). The dictionary tables fill and read
// them, the engine interface hands them to its callers; they live in the
// model so that both sides see them without a caller above the engine
// reaching into storage.
//
// All are values: copies copy the fields, texts share their bodies. The
// arrays follow the growable array scheme of base/Arrays.h: when memory
// runs out their status becomes 3000, the item is not stored and the
// items already held are kept; reads past the end answer a shared empty
// item (an empty record; the pair index 0, inactive).
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

// One line of dictionary information.
class CDictionaryInfo {
 public:
  // Empty texts, numbers and flags 0.
  CDictionaryInfo() = default;
  CDictionaryInfo(const CRefString& name, const CRefString& description, int32_t firstLanguageId,
                  int32_t secondLanguageId, uint8_t writable, uint8_t journalOn, uint8_t shared,
                  uint8_t active)
      : name_(name),
        shared_(shared),
        description_(description),
        firstLanguageId_(firstLanguageId),
        secondLanguageId_(secondLanguageId),
        writable_(writable),
        journalOn_(journalOn),
        active_(active) {}

  // Back to the default construction.
  void Clear() { *this = CDictionaryInfo(); }

  const CRefString& GetName() const { return name_; }
  const CRefString& GetDescription() const { return description_; }
  // Windows primary language ids of the headwords and the translations.
  int32_t GetFirstLanguageId() const { return firstLanguageId_; }
  int32_t GetSecondLanguageId() const { return secondLanguageId_; }
  uint8_t IsWritable() const { return writable_; }
  uint8_t IsJournalOn() const { return journalOn_; }
  uint8_t IsShared() const { return shared_; }
  uint8_t IsActive() const { return active_; }

 private:
  CRefString name_;
  uint8_t shared_ = 0;
  CRefString description_;
  int32_t firstLanguageId_ = 0;
  int32_t secondLanguageId_ = 0;
  uint8_t writable_ = 0;
  uint8_t journalOn_ = 0;
  uint8_t active_ = 0;
};

// The engine's dictionary list, which CDictionaryTable::CollectInfo fills.
class CDictionaryInfoArray : public CGrowableArray<CDictionaryInfo> {
 public:
  // Appends a copy; false (status 3000, nothing stored) when memory is
  // short.
  bool Append(const CDictionaryInfo& info) {
    return Add(info);
  }
};

// One member of a dictionary order: which member of the chain, and whether
// it takes part.
struct CDictionaryOrderPair {
  int32_t memberIndex = 0;
  uint8_t active = 0;

  bool operator==(const CDictionaryOrderPair& other) const = default;
};

// The order in which a session asks a direction's dictionaries.
class CDictionaryOrder : public CGrowableArray<CDictionaryOrderPair> {
 public:
  // Appends a pair; false (status 3000, nothing stored) when memory is
  // short.
  bool Append(int32_t memberIndex, uint8_t active) {
    return Add(CDictionaryOrderPair{memberIndex, active});
  }
  void Clear() { RemoveAll(); }
  // GetAt (i): pair i, or the empty pair (index 0, inactive) when i is not
  // below the count. Assign (other): copies the other's pairs.
};
