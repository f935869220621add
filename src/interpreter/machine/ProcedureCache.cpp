/*
 * Keeps compiled procedures in an array and finds them through a hash index that maps a key to an
 * array position. Add appends and indexes an entry; Find tries a small table of recent answers
 * first, then the index. Both hold positions, so whatever removes entries must reset both. Lookups
 * do not compare stamps, so ClearIfStale has to run before Find when the rule base may have
 * changed.
 */
#include "interpreter/machine/ProcedureCache.h"

#include <cstdint>

#include "model/grammar/LanguageTable.h"

CCompiledProcedureCache::CCompiledProcedureCache() : index_(kBucketCount) {}

CRefString CCompiledProcedureCache::MakeKey(const CRefString& name, int32_t source,
                                            int32_t target) {
  const char letters[3] = {GetLanguageLetter(source), GetLanguageLetter(target), 0};
  return name + CRefString(letters);
}

void CCompiledProcedureCache::ForgetRecent() {
  // Find never matches an empty name, so the numbers left in the slot cannot be used.
  for (SRecent& recent : recent_) recent.name = CRefString();
}

void CCompiledProcedureCache::Clear() {
  ForgetRecent();
  entries_.RemoveAll();
  stamps_.RemoveAll();
  index_.Clear();
}

CCompiledProcedureCache::SStamp* CCompiledProcedureCache::FindStamp(int32_t source,
                                                                    int32_t target) {
  for (uint32_t i = 0; i < stamps_.GetCount(); ++i) {
    SStamp& stamp = stamps_.ItemAt(i);
    if (stamp.source == source && stamp.target == target) return &stamp;
  }
  return nullptr;
}

uint32_t CCompiledProcedureCache::GetStamp(int32_t source, int32_t target) const {
  for (const SStamp& stamp : stamps_) {
    if (stamp.source == source && stamp.target == target) return stamp.stamp;
  }
  return 0;
}

void CCompiledProcedureCache::DropDirection(int32_t source, int32_t target) {
  if (SStamp* stamp = FindStamp(source, target)) stamp->stamp = 0;
  bool held = false;
  for (const SEntry& entry : entries_) held = held || (entry.source == source && entry.target == target);
  if (!held) return;
  ForgetRecent();
  // Entry numbers are positions, so the survivors are indexed afresh.
  CGrowableArray<SEntry> kept;
  for (const SEntry& entry : entries_) {
    // With directions A, B, A at positions 0, 1 and 2, dropping A moves B to position 0, so its
    // old number 1 would be wrong.
    if (entry.source != source || entry.target != target) (void)kept.Add(entry);
  }
  entries_.RemoveAll();
  index_.Clear();
  for (const SEntry& entry : kept) {
    if (entries_.Add(entry)) (void)index_.Insert(entry.key, entries_.GetCount() - 1);
  }
  if (kept.GetStatus() != 0 || entries_.GetStatus() != 0) status_ = kStatusOutOfMemory;
}

void CCompiledProcedureCache::ClearIfStale(int32_t source, int32_t target, uint32_t changeCount) {
  // A stamp of 3 against a count of 4 drops the direction; 3 against 3 keeps it. A direction
  // without a stamp reads as 0 and has no entries to remove.
  if (GetStamp(source, target) < changeCount) DropDirection(source, target);
}

bool CCompiledProcedureCache::Contains(const CRefString& name, int32_t source,
                                       int32_t target) const {
  return index_.Contains(MakeKey(name, source, target));
}

CObjectCodeRef CCompiledProcedureCache::Get(const CRefString& name, int32_t source,
                                            int32_t target) const {
  const uint32_t number = index_.Find(MakeKey(name, source, target));
  if (number == kHashNone || number >= entries_.GetCount()) return CObjectCodeRef();
  return entries_.GetAt(number).code;
}

CObjectCodeRef CCompiledProcedureCache::Find(const CRefString& name, int32_t source,
                                             int32_t target) {
  const auto address = reinterpret_cast<uintptr_t>(name.GetText());
  // The address without its low four bits, modulo 64, picks the slot: 0x1230 gives 0x123, or 291,
  // and slot 35. Two names may share a slot, so the fields are compared below.
  SRecent& recent = recent_[(address >> 4) % kRecentSlots];
  if (!name.IsEmpty() && recent.source == source && recent.target == target &&
      recent.entry < entries_.GetCount() && recent.name == name) {
    return entries_.GetAt(recent.entry).code;
  }
  const uint32_t number = index_.Find(MakeKey(name, source, target));
  if (number == kHashNone || number >= entries_.GetCount()) return CObjectCodeRef();
  // Only a hit is remembered; after a miss the index is asked again, so a procedure added
  // meanwhile is found.
  recent.name = name;
  recent.source = source;
  recent.target = target;
  recent.entry = number;
  return entries_.GetAt(number).code;
}

void CCompiledProcedureCache::Add(const CRefString& name, const CObjectCodeRef& code,
                                  int32_t source, int32_t target, uint32_t changeCount) {
  SStamp* stamp = FindStamp(source, target);
  // DropDirection zeroes the stamp but removes nothing from stamps_, so the pointer still holds
  // for the assignment below.
  if (stamp != nullptr && stamp->stamp < changeCount) DropDirection(source, target);
  if (stamp == nullptr) {
    if (!stamps_.Add(SStamp{source, target, 0})) {
      status_ = kStatusOutOfMemory;
      return;
    }
    stamp = FindStamp(source, target);
  }
  stamp->stamp = changeCount;
  SEntry entry{MakeKey(name, source, target), code, source, target};
  if (!entries_.Add(entry)) {
    status_ = kStatusOutOfMemory;
    return;
  }
  (void)index_.Insert(entry.key, entries_.GetCount() - 1);
}
