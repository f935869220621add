/*
 * Carries the entries of a word from the session's dictionaries to the editor and back. Read fills
 * the working list entries_ and a snapshot, loadedEntries_; LockEntries renews both once the locks
 * are held. After editing, CheckTargets gets the locks still lacking, and StoreChanged writes the
 * entries that ItemChanged finds different from the snapshot, calling RollBack when a write fails.
 * Locks gather in locks_ and stay there after a save or a delete, until ReleaseLocks hands them
 * back.
 */
#include "workbench/editor/EntryEditorStore.h"

#include <algorithm>

#include "engine/TableStatusCodes.h"
#include "workbench/common/Messages.h"
#include "workbench/common/PairSession.h"
#include "workbench/common/TableErrorReporter.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/NameLists.h"

namespace {

// The time stamp is left out: a line typed back to what it was is no change.
bool SameRecord(const CEntryRecord& a, const CEntryRecord& b) {
  // Equals is asked in both directions because one direction alone can hold for two sets that
  // differ.
  const CFeatureSpecSet attributesA = a.GetAttributes();
  const CFeatureSpecSet attributesB = b.GetAttributes();
  return a.GetText() == b.GetText() && a.GetCategory() == b.GetCategory() &&
         a.GetMark() == b.GetMark() && attributesA.Equals(attributesB) &&
         attributesB.Equals(attributesA) && a.GetString1() == b.GetString1() &&
         a.GetString2() == b.GetString2() && a.GetString3() == b.GetString3() &&
         a.GetString4() == b.GetString4() && a.GetFlag() == b.GetFlag();
}

// Readings are compared by position, so order counts: A, B against B, A already differs at index 0
// and makes the entry a changed one.
bool SameReadings(const CDictionaryEntry& a, const CDictionaryEntry& b) {
  const CEntryRecordArray& ra = a.GetReadings();
  const CEntryRecordArray& rb = b.GetReadings();
  if (ra.GetCount() != rb.GetCount()) return false;
  for (uint32_t i = 0; i < ra.GetCount(); ++i) {
    if (!SameRecord(ra.GetAt(i), rb.GetAt(i))) return false;
  }
  return true;
}

// The first reading's text serves as the headword of the whole item. The entry must hold at least
// one reading; Read sees to that by listing entries with readings or a blank one with a single
// record.
CRefString FirstText(const CEditorEntryItem& item) { return item.entry.GetReadings().GetAt(0).GetText(); }

CEntryStoreResult Stopped(EEntryStoreStop stop) {
  CEntryStoreResult result;
  result.stop = stop;
  return result;
}

}  // namespace

// ---- Dictionaries ----------------------------------------------------------------

int32_t CEntryEditorStore::TargetItemOf(int32_t item) const {
  // A negative store item means the member has no writable table. The item itself then comes back,
  // so the result may still be read-only and a caller that writes has to test it.
  if (session_ == nullptr) return item;
  const int32_t store = GetStoreItem(*session_, item);
  return store >= 0 ? store : item;
}

// The answer 0 is ambiguous: item 0 may be writable, or no item is. Callers that need certainty
// ask IsDictionaryWritable again.
int32_t CEntryEditorStore::FirstWritableItem() const {
  if (session_ == nullptr) return 0;
  const int32_t count = session_->GetDictionaryCount();
  for (int32_t i = 0; i < count; ++i) {
    if (session_->IsDictionaryWritable(i)) return i;
  }
  return 0;
}

int32_t CEntryEditorStore::WritableItemFor(int32_t item) const {
  if (session_ == nullptr || session_->IsDictionaryWritable(item)) return item;
  int32_t target = session_->GetDictionaryMember(item) >= 0 ? TargetItemOf(item) : FirstWritableItem();
  // TargetItemOf falls back to the item it was given, so the target is tested once more. Example:
  // item 0 is read-only without a store item and item 1 is writable; the target is first 0, fails
  // here and becomes 1.
  if (!session_->IsDictionaryWritable(target)) target = FirstWritableItem();
  return target;
}

// ---- Reading ---------------------------------------------------------------------

bool CEntryEditorStore::Read(const CRefStringArray& texts, int32_t newWordItem) {
  // Only the lists are renewed. Locks taken for an earlier word stay in locks_, so they have to be
  // released separately.
  entries_.RemoveAll();
  const int32_t count = session_ != nullptr ? session_->GetDictionaryCount() : 0;
  for (uint32_t t = 0; t < texts.GetCount(); ++t) {
    const CWideString text = texts.GetAt(t).ToWide();
    // An overlay lists its main and its user table as two items of one
    // member: the entry is read once and kept under the writable item.
    std::vector<int32_t> visited;
    for (int32_t item = 0; item < count; ++item) {
      const int32_t member = session_->GetDictionaryMember(item);
      // Example: items 0 and 1 belong to member 0 and item 2 to member 1. Member 0 is asked at
      // item 0, item 1 is skipped, and member 1 is asked at item 2.
      if (member < 0 || std::find(visited.begin(), visited.end(), member) != visited.end()) continue;
      visited.push_back(member);
      if (!session_->HasHeadword(member, text)) continue;
      const CDictionaryEntry entry = session_->GetEntry(member, text);
      // The status is taken but not used: whether the entry has readings decides if it is listed.
      static_cast<void>(session_->TakeStatus());
      if (entry.GetReadings().GetCount() > 0) {
        static_cast<void>(entries_.Append(TargetItemOf(item), entry));
      }
    }
  }
  // The blank entry depends on no texts being given, not on nothing being found: texts that no
  // dictionary holds leave the list empty.
  if (texts.GetCount() == 0) {
    CDictionaryEntry entry;
    if (session_ != nullptr) {
      entry = CDictionaryEntry(session_->GetSourceLanguage(), session_->GetTargetLanguage());
    }
    CEntryRecord record;
    record.SetCategory(kWordClassNoun);
    record.SetAttributes(CFeatureSpecSet());
    record.SetFlag('*');
    record.SetNumber(static_cast<int32_t>(CurrentTimeStamp()));
    static_cast<void>(entry.GetReadings().Append(record));
    static_cast<void>(entries_.Append(newWordItem, entry));
  }
  loadedEntries_ = entries_;
  return entries_.GetStatus() == 0;
}

// ---- Locks -----------------------------------------------------------------------

bool CEntryEditorStore::LockEntries() {
  for (uint32_t i = 0; i < entries_.GetCount(); ++i) {
    CEditorEntryItem& item = entries_.ItemAt(i);
    const int32_t member = session_->GetDictionaryMember(item.dictionary);
    // The headword is copied before item.entry is replaced below, since it comes from the entry
    // read earlier.
    const CWideString text = FirstText(item).ToWide();
    const CDictionaryEntry entry = session_->GetEntryForEdit(member, text);
    const int32_t status = session_->TakeStatus();
    if (status != TBL_DATA_ALREADY_LOCKED) ReportTableError(kTableKindDictionary, status);
    // An entry that came back empty still holds its key locked.
    if (status == 0) locks_.push_back(SLock{member, text});
    if (status != 0 || entry.GetReadings().GetCount() == 0) {
      // What is locked so far, this item included, goes back at once.
      for (const SLock& lock : locks_) {
        static_cast<void>(session_->ReleaseEntry(lock.member, lock.headword));
        ReportTableError(kTableKindDictionary, session_->TakeStatus());
      }
      locks_.clear();
      return false;
    }
    item.entry = entry;
  }
  // The snapshot must be the entries as read under the lock. If another process changed one
  // between Read and the lock, comparing with the older reading would take that change for the
  // user's edit.
  loadedEntries_ = entries_;
  return true;
}

void CEntryEditorStore::ReleaseLocks() {
  // Without a session there is nobody to give the locks back to, so they are just forgotten.
  if (session_ == nullptr) {
    locks_.clear();
    return;
  }
  for (const SLock& lock : locks_) {
    static_cast<void>(session_->ReleaseEntry(lock.member, lock.headword));
    ReportTableError(kTableKindDictionary, session_->TakeStatus());
  }
  locks_.clear();
}

CEntryStoreResult CEntryEditorStore::TakeLock(int32_t member, const CWideString& headword) {
  // A lock already held is not requested again, so it is listed once and ReleaseLocks gives it
  // back once.
  for (const SLock& lock : locks_) {
    if (lock.member == member &&
        CompareWideText(lock.headword.GetBuffer(), headword.GetBuffer()) == 0) return {};
  }
  // Only the lock matters here: the entry itself is the editor's own.
  static_cast<void>(session_->GetEntryForEdit(member, headword));
  const int32_t status = session_->TakeStatus();
  if (status == TBL_DATA_ALREADY_LOCKED) return Stopped(EEntryStoreStop::kLockedElsewhere);
  if (status != 0) {
    ReportTableError(kTableKindDictionary, status);
    return Stopped(EEntryStoreStop::kReported);
  }
  // The engine locks the headword's key even when no dictionary holds it
  // yet, so the lock is released like any other.
  locks_.push_back(SLock{member, headword});
  return {};
}

CEntryStoreResult CEntryEditorStore::LockNewHeadword(int32_t item, const CRefString& headword) {
  // GetStoreItem is asked directly because TargetItemOf would hide a missing target by returning
  // the item itself.
  const int32_t store = GetStoreItem(*session_, item);
  if (headword.IsEmpty() || store < 0) return {};
  return TakeLock(session_->GetDictionaryMember(store), headword.ToWide());
}

// ---- Saving ----------------------------------------------------------------------

bool CEntryEditorStore::ItemChanged(uint32_t index) const {
  // The partner in the snapshot is found by dictionary and headword. An entry without a partner
  // counts as changed, which covers a new word, a retyped headword and a move to another
  // dictionary. Example: "cat" read under item 1 and now spelt "cats" finds no partner, so it is
  // written.
  const CEditorEntryItem& item = entries_.GetAt(index);
  for (uint32_t i = 0; i < loadedEntries_.GetCount(); ++i) {
    const CEditorEntryItem& loaded = loadedEntries_.GetAt(i);
    if (loaded.dictionary != item.dictionary || !(FirstText(loaded) == FirstText(item))) continue;
    return !SameReadings(loaded.entry, item.entry);
  }
  return true;
}

CEntryStoreResult CEntryEditorStore::Refused(int32_t item, const CRefString& headword,
                                             int32_t status) const {
  // A foreign lock is neither reported nor given an item and headword; these are filled in for
  // kRefused alone.
  if (status == TBL_DATA_ALREADY_LOCKED) return Stopped(EEntryStoreStop::kLockedElsewhere);
  ReportTableError(kTableKindDictionary, status);
  CEntryStoreResult result = Stopped(EEntryStoreStop::kRefused);
  result.item = item;
  result.headword = headword;
  return result;
}

CEntryStoreResult CEntryEditorStore::CheckTargets() {
  for (uint32_t i = 0; i < entries_.GetCount(); ++i) {
    if (!ItemChanged(i)) continue;
    const CEditorEntryItem& item = entries_.GetAt(i);
    const int32_t store = GetStoreItem(*session_, item.dictionary);
    // Status 0 is passed because no engine call failed here: the dictionary simply has no writable
    // item.
    if (store < 0) return Refused(item.dictionary, FirstText(item), 0);
    // Locks won for earlier entries are kept even if a later one fails, so a second attempt finds
    // them in locks_.
    const CEntryStoreResult locked = TakeLock(session_->GetDictionaryMember(store), FirstText(item).ToWide());
    if (!locked.Ok()) return locked;
  }
  return {};
}

CEntryStoreResult CEntryEditorStore::StoreChanged() {
  for (uint32_t i = 0; i < entries_.GetCount(); ++i) {
    if (!ItemChanged(i)) continue;
    const CEditorEntryItem& item = entries_.GetAt(i);
    // The store item is used without a test for a negative value, because CheckTargets has already
    // turned such entries away.
    const int32_t member = session_->GetDictionaryMember(GetStoreItem(*session_, item.dictionary));
    const CRefString text = FirstText(item);
    const CDictionaryEntry copy = item.entry;
    // The return value tells whether the write failed. The session's own status is taken apart
    // from it, since it can say the table was made anew although the write succeeded.
    const int32_t status = session_->StoreEntry(member, text.ToWide(), copy);
    // A store that found the user dictionary an empty file made it anew:
    // the user hears so once, and the store went on.
    if (session_->TakeStatus() == kTableStatusMadeAnew && status == 0) {
      ShowMessage(kStrDbMadeAnew);
    }
    if (status != 0) {
      RollBack(i);
      return Refused(item.dictionary, text, status);
    }
  }
  return {};
}

void CEntryEditorStore::RollBack(uint32_t written) {
  // The failed entry itself is left out: a failure at index 2 undoes 0 and 1. Neither list changes
  // during a save, so ItemChanged picks the same entries that were written.
  for (uint32_t i = 0; i < written; ++i) {
    if (!ItemChanged(i)) continue;
    const CEditorEntryItem& item = entries_.GetAt(i);
    const int32_t member = session_->GetDictionaryMember(GetStoreItem(*session_, item.dictionary));
    const CRefString text = FirstText(item);
    const CEditorEntryItem* before = nullptr;
    for (uint32_t j = 0; j < loadedEntries_.GetCount(); ++j) {
      const CEditorEntryItem& loaded = loadedEntries_.GetAt(j);
      if (loaded.dictionary == item.dictionary && FirstText(loaded) == text) before = &loaded;
    }
    // What the user table held comes back; what only the main table or
    // nobody held is taken out of the user table again.
    const bool userHeldIt = before != nullptr && before->entry.GetReadings().GetCount() > 0 &&
                            before->entry.GetEntryStatus() != kEntryStatusOriginal;
    if (userHeldIt) {
      static_cast<void>(session_->StoreEntry(member, text.ToWide(), before->entry));
    } else {
      static_cast<void>(session_->DeleteHeadword(member, text.ToWide()));
    }
    // Results of the undo are dropped; the caller reports the status of the write that failed.
    static_cast<void>(session_->TakeStatus());
  }
}

// ---- Deleting --------------------------------------------------------------------

CEntryStoreResult CEntryEditorStore::DeleteHeadword(int32_t item, const CWideString& headword) {
  const int32_t member = session_->GetDictionaryMember(TargetItemOf(item));
  const int32_t answer = session_->DeleteHeadword(member, headword);
  // The deletion is judged by its return value, so the session's status is only taken away.
  static_cast<void>(session_->TakeStatus());
  if (answer == TBL_DATA_ALREADY_LOCKED) return Stopped(EEntryStoreStop::kLockedElsewhere);
  ReportTableError(kTableKindDictionary, answer);
  return answer == 0 ? CEntryStoreResult() : Stopped(EEntryStoreStop::kReported);
}
