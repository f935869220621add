#include "model/sentence/TokenSourceMap.h"

#include "base/Status.h"

CTokenSourceMap::~CTokenSourceMap() = default;

void CTokenSourceMap::Assign(const CTokenSourceMap& other) {
  if (this == &other) return;
  entries_.Assign(other.entries_);
  strings_.Assign(other.strings_);
  status_ = other.status_;
  // A copy that could not take everything must not pass for a whole one.
  const bool entriesShort = entries_.GetCount() != other.entries_.GetCount();
  const bool stringsShort = strings_.GetCount() != other.strings_.GetCount();
  if (entriesShort || stringsShort) SetFailure(kStatusOutOfMemory);
}

void CTokenSourceMap::Clear() {
  entries_.RemoveAll();
  strings_.RemoveAll();
}

bool CTokenSourceMap::AppendEntry(const SSpanEntry& entry) {
  if (entries_.Add(entry)) return true;
  SetFailure(kStatusOutOfMemory);
  return false;
}

bool CTokenSourceMap::AppendString(const CRefString& text, uint32_t& index) {
  if (!strings_.Add(text)) {
    SetFailure(kStatusOutOfMemory);
    return false;
  }
  index = strings_.GetCount() - 1;
  return true;
}
