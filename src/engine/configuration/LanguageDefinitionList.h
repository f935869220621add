// The engine's language-definition files: at most one item per LANGID, in
// the order of first use, each owning its file (null when the file could not
// be read). Owns the files: not copyable. The list's status is the growable
// array's (3000 when memory ran out).
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"

class CInflectionDefinitionFile;

struct SLanguageDefinition {
  int32_t langId = 0;
  CInflectionDefinitionFile* file = nullptr;
};

class CLanguageDefinitionList {
 public:
  CLanguageDefinitionList() = default;
  CLanguageDefinitionList(const CLanguageDefinitionList&) = delete;
  CLanguageDefinitionList& operator=(const CLanguageDefinitionList&) = delete;
  ~CLanguageDefinitionList() { Clear(); }

  // Takes the file (which may be null); false, with the file deleted, when
  // the list cannot grow.
  [[nodiscard]] bool Append(int32_t langId, CInflectionDefinitionFile* file);
  // Replaces the file of item i (the old one is deleted).
  // REQUIRES: i < GetCount().
  void SetFile(uint32_t i, CInflectionDefinitionFile* file);
  // The index of the first item of the LANGID; -1 when none.
  int32_t Find(int32_t langId) const;
  // Item i; the empty item past the end.
  const SLanguageDefinition& GetAt(uint32_t i) const { return items_.GetAt(i); }
  uint32_t GetCount() const { return items_.GetCount(); }
  int32_t GetStatus() const { return items_.GetStatus(); }
  // Deletes every file and empties the list.
  void Clear();

 private:
  CGrowableArray<SLanguageDefinition> items_;
};
