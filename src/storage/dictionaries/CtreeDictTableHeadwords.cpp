// The read operations of CCtreeDictTable that walk headwords rather than
// records, and the key searches over the set and its companion index. Like
// every read of the table they take no file lock: they see the last commit
// (and this process's own edit in progress), and never wait for a writer.
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/dictionaries/HeadwordOrder.h"
#include "storage/keyed/KeyedFile.h"

// ---------------------------------------------------------------------------
// The companion index.

bool CCtreeDictTable::HasSecondaryIndex() const { return CompanionFile() != nullptr; }

// Works in the status hand-over style of these reads: the table's own status is reset first, then
// whatever code the companion holds is taken over, found or not. Without a companion the answer is
// false with status 0, so a caller can tell "no index" from a failed read only by asking
// HasSecondaryIndex.
bool CCtreeDictTable::LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) {
  SetStatus(0);
  if (companion_ == nullptr) return false;
  CRefString key = KeyOf(word);
  const bool found = companion_->LookUp(key, forms);
  SetStatus(companion_->TakeStatus());
  return found;
}

bool CCtreeDictTable::LookUpNextSecondaryIndex(const CRefString& word, CRefString& nextKey) {
  SetStatus(0);
  if (companion_ == nullptr) return false;
  const bool found = companion_->LookUpNext(KeyOf(word), nextKey);
  SetStatus(companion_->TakeStatus());
  return found;
}

// ---------------------------------------------------------------------------
// Headword lists.

CRefString CCtreeDictTable::StepFromKey(const CRefString& text, int32_t direction,
                                        CWordHandle& entry) {
  // One step of the headword walk: places the set at the text's key, moves one key on or back, and
  // reads the record there into entry. An empty result means either the end of the table, with the
  // status left clean, or a failure, with the status set.
  keyed_->FindExact(KeyOf(text));
  if (!TakeKeyedStatus(TBL_RECNOTFOUND) && HasFailed()) return CRefString();
  // The walk starts from the key buffer, which holds the searched key
  // whether or not it was found.
  if (direction < 1) {
    keyed_->FindPrevious();
  } else {
    keyed_->FindNext();
  }
  const int32_t code = keyed_->TakeStatus();
  if (code != 0) {
    // Running off either end is the normal finish of a walk, so those two codes are dropped
    // instead of becoming the table's status.
    if (code != TBL_ENDOFTABLE && code != TBL_STARTOFTABLE) SetStatus(code);
    return CRefString();
  }
  const CRefString key = keyed_->GetCurrentKey();
  if (key.IsEmpty()) return key;
  keyed_->ReadCurrent();
  if (!TakeKeyedStatus(0) || !ReadCurrentEntry(entry)) return CRefString();
  return key;
}

// Several headwords can share one key, so the search begins inside the entry of the text's own key
// and steps to further keys only when no headword there lies beyond the text. The text compared
// stays the same throughout; only the key moves.
CRefString CCtreeDictTable::FindNeighbourHeadword(const CRefString& text, int32_t direction) {
  SetStatus(0);
  if (!CatchUpWithSet(false)) return CRefString();
  CEntryWordHandle found = NewEntry();
  CRefString key = KeyOf(text);
  FindEntry(key, found);
  if (HasFailed()) return CRefString();
  for (;;) {
    const CRefString headword = direction > 0 ? FindHeadwordAfter(text, found, GetFirstLanguage())
                                              : FindHeadwordBefore(text, found, GetFirstLanguage());
    if (!headword.IsEmpty()) return headword;
    // The same entry is filled again at each step; readings left from the previous key would
    // otherwise be searched along with the new ones.
    found.ClearReadings();
    key = StepFromKey(key, direction, found);
    // Ends the loop both at the edge of the table and on a failed step; the status tells which.
    if (key.IsEmpty()) return key;
  }
}

// The unnamed index matters to a chain, which picks a member by it; a single table ignores it.
CRefString CCtreeDictTable::FindNextHeadword(int32_t, const CRefString& text) {
  return FindNeighbourHeadword(text, 1);
}

CRefString CCtreeDictTable::FindPreviousHeadword(int32_t, const CRefString& text) {
  return FindNeighbourHeadword(text, -1);
}

CRefString CCtreeDictTable::GetNextHeadword(const CRefString& text) {
  return FindNextHeadword(0, text);
}

CRefString CCtreeDictTable::GetPreviousHeadword(const CRefString& text) {
  return FindPreviousHeadword(0, text);
}

// ---------------------------------------------------------------------------
// Key searches over the set and the companion index.

bool CCtreeDictTable::ContainsWord(const CRefString& word, uint8_t& inMain) {
  // The set is asked first, so a word held by both files reports inMain as 1. When neither holds
  // it, inMain keeps the value the caller gave it.
  SetStatus(0);
  if (!CatchUpWithSet(false)) return false;
  const CRefString key = KeyOf(word);
  keyed_->FindExact(key);
  if (TakeKeyedStatus(TBL_RECNOTFOUND)) {
    inMain = 1;
    return true;
  }
  CCtreeKeyedFile* companion = CompanionFile();
  // The companion is consulted only after a plain "not found"; a failed read of the set ends the
  // search with its status kept.
  if (HasFailed() || companion == nullptr) return false;
  companion->FindExact(key);
  const int32_t code = companion->TakeStatus();
  if (code == 0) {
    inMain = 0;
    return true;
  }
  if (code != TBL_RECNOTFOUND) SetStatus(code);
  return false;
}

CRefString CCtreeDictTable::FindNearestKey(const CRefString& word, uint8_t& inMain) {
  SetStatus(0);
  if (!CatchUpWithSet(false)) return CRefString();
  const CRefString key = KeyOf(word);
  CRefString sides[2];
  CKeyedFile* files[2] = {keyed_.get(), CompanionFile()};
  for (int side = 0; side < 2; ++side) {
    CKeyedFile* file = files[side];
    if (file == nullptr) continue;
    file->FindAtOrBefore(key);
    const int32_t code = file->TakeStatus();
    if (code == 0) {
      // A file that ends without a key leaves its side empty, which the choice below reads as "no
      // candidate"; any other code abandons the search.
      sides[side] = file->GetCurrentKey();
    } else if (code != TBL_ENDOFTABLE) {
      SetStatus(code);
      return CRefString();
    }
  }
  const CRefString& main = sides[0];
  const CRefString& other = sides[1];
  const bool takeCompanion =
      main.IsEmpty() ||
      (!other.IsEmpty() && ((CompareBytes(other, main) > 0 && CompareBytes(other, key) < 0) ||
                            (CompareBytes(other, main) < 0 && CompareBytes(other, key) > 0)));
  inMain = takeCompanion ? 0 : 1;
  return takeCompanion ? other : main;
}

// True means the file could be read, not that a neighbour exists: found stays empty at the edge of
// the file. False is kept for real failures, whose code is then in the table's status.
bool CCtreeDictTable::NeighbourKey(CKeyedFile& file, const CRefString& key, bool next,
                                   CRefString& found) {
  found = CRefString();
  file.FindExact(key);
  // A code other than these two is left in the file, so no step is made and the TakeStatus below
  // picks it up as the failure.
  if (file.GetStatus() == 0 || file.GetStatus() == TBL_RECNOTFOUND) {
    file.TakeStatus();
    if (next) {
      file.FindNext();
    } else {
      file.FindPrevious();
    }
  }
  const int32_t code = file.TakeStatus();
  if (code == 0) {
    found = file.GetCurrentKey();
    return true;
  }
  if (code == TBL_RECNOTFOUND || code == (next ? TBL_ENDOFTABLE : TBL_STARTOFTABLE)) return true;
  SetStatus(code);
  return false;
}

CRefString CCtreeDictTable::FindNeighbourKey(const CRefString& word, bool next, uint8_t& inMain) {
  SetStatus(0);
  if (!CatchUpWithSet(false)) return CRefString();
  const CRefString key = KeyOf(word);
  CRefString main;
  CRefString other;
  if (!NeighbourKey(*keyed_, key, next, main)) return CRefString();
  CCtreeKeyedFile* companion = CompanionFile();
  if (companion != nullptr && !NeighbourKey(*companion, key, next, other)) return CRefString();
  const int32_t order = CompareBytes(other, main);
  // Going forward the smaller candidate is the nearer one, going back the larger. After "dog", a
  // set answering "fox" and a companion answering "eel" give "eel" with inMain 0. On equal keys
  // the set wins, since both comparisons are strict.
  const bool takeCompanion = !other.IsEmpty() && (main.IsEmpty() || (next ? order < 0 : order > 0));
  if (main.IsEmpty() && other.IsEmpty()) return CRefString();
  inMain = takeCompanion ? 0 : 1;
  return takeCompanion ? other : main;
}

CRefString CCtreeDictTable::FindNextKey(const CRefString& word, uint8_t& inMain) {
  return FindNeighbourKey(word, true, inMain);
}

CRefString CCtreeDictTable::FindPreviousKey(const CRefString& word, uint8_t& inMain) {
  return FindNeighbourKey(word, false, inMain);
}
