// CEntryEditorStore: the entry editor's road to the dictionaries. It reads
// the entries of one word from every dictionary of a pair session that
// holds it, keeps the record locks of the entries the editor shows, and
// writes the edited entries back through the session.
//
// Dictionaries: items are numbered as the engine's dictionary list does
// (one item per table); every member-numbered request takes the item's
// chain member. A user table laid over a main table gives two items for one
// member: its entry is read once and kept under the writable item, so a
// main table is never a store target.
//
// Saving goes in two passes over the entries that differ from what was
// read: every target is checked first (writable, its lock taken) and
// nothing is written when one fails; when a write fails, what the earlier
// writes of the same save changed is put back.
//
// Engine statuses go to the database error reporter. The store shows no
// message box: a lock held by another process and a refused entry come
// back as a CEntryStoreResult for the editor to name to the user. The
// session is not owned and must outlive the store's use of it. Not
// copyable.
#pragma once

#include <cstdint>
#include <vector>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "model/reading/EntryRecord.h"

class CPairSession;

// One dictionary's entry of the word: the dictionary's item in the
// engine's dictionary list and the entry read from it.
struct CEditorEntryItem {
  int32_t dictionary = 0;
  CDictionaryEntry entry;
};

// The entries of the word, grouped by headword text, then by dictionary.
class CEditorEntryList : public CGrowableArray<CEditorEntryItem> {
 public:
  // False (status 3000, nothing stored) when memory is short.
  bool Append(int32_t dictionary, const CDictionaryEntry& entry) {
    return Add(CEditorEntryItem{dictionary, entry});
  }
};

// Why a lock, save or delete stopped; the editor turns it into a message.
enum class EEntryStoreStop : int32_t {
  kNone = 0,         // it went through
  kLockedElsewhere,  // another process holds a lock the request needs
  kReported,         // the engine's status went to the error reporter
  kRefused,          // the item's dictionary refused the headword's entry
};

struct CEntryStoreResult {
  EEntryStoreStop stop = EEntryStoreStop::kNone;
  // The refusing dictionary's item and the headword (kRefused only).
  int32_t item = 0;
  CRefString headword;

  bool Ok() const { return stop == EEntryStoreStop::kNone; }
};

class CEntryEditorStore {
 public:
  CEntryEditorStore() = default;
  CEntryEditorStore(const CEntryEditorStore&) = delete;
  CEntryEditorStore& operator=(const CEntryEditorStore&) = delete;

  void SetSession(CPairSession* session) { session_ = session; }

  // ---- Dictionaries ----
  // The item under which an entry of this item's member is shown and
  // stored: the member's writable item when it has one.
  int32_t TargetItemOf(int32_t item) const;
  // The item a new word goes to: the given one when it is writable, else
  // its member's writable item, else the first writable item (0 when none
  // is).
  int32_t WritableItemFor(int32_t item) const;

  // ---- Reading ----
  // Reads the entries of the headword texts from every dictionary. With no
  // text the list holds one empty noun entry for a new word, under
  // newWordItem. What was read is kept for the comparison before a save.
  // False when memory ran short.
  bool Read(const CRefStringArray& texts, int32_t newWordItem);
  // The entries the editor shows, and the list it fills from its sections
  // before a save.
  const CEditorEntryList& GetEntries() const { return entries_; }
  CEditorEntryList& EntriesToSave() { return entries_; }

  // ---- Locks ----
  // Takes the record lock of every entry read and reads it again under
  // the lock; false, with every lock given back, when one is held
  // elsewhere, fails, or comes back empty.
  // REQUIRES: a session.
  [[nodiscard]] bool LockEntries();
  // A new word's headword takes its lock in the item's store target (its
  // key's lock when no dictionary holds the word yet); an empty headword
  // or an item without a target needs none.
  // REQUIRES: a session.
  [[nodiscard]] CEntryStoreResult LockNewHeadword(int32_t item, const CRefString& headword);
  // Gives back every lock this store holds.
  void ReleaseLocks();

  // ---- Saving ----
  // The first pass: every changed entry's target is writable and locked.
  // REQUIRES: a session.
  [[nodiscard]] CEntryStoreResult CheckTargets();
  // The second pass: writes every changed entry; after a failed write the
  // earlier ones are put back.
  // REQUIRES: a session, and CheckTargets went through.
  [[nodiscard]] CEntryStoreResult StoreChanged();

  // ---- Deleting ----
  // Deletes the headword from the item's target; needs the record lock
  // this store holds.
  // REQUIRES: a session.
  [[nodiscard]] CEntryStoreResult DeleteHeadword(int32_t item, const CWideString& headword);

 private:
  // The lock of a headword in a member unless this store holds it already.
  CEntryStoreResult TakeLock(int32_t member, const CWideString& headword);
  // Whether entry i differs from what was read.
  bool ItemChanged(uint32_t index) const;
  void RollBack(uint32_t written);
  CEntryStoreResult Refused(int32_t item, const CRefString& headword, int32_t status) const;
  int32_t FirstWritableItem() const;

  CPairSession* session_ = nullptr;
  CEditorEntryList entries_;
  // What Read (and LockEntries) read, for the comparison before a save.
  CEditorEntryList loadedEntries_;
  // The record locks this store holds: chain member and headword.
  struct SLock {
    int32_t member = 0;
    CWideString headword;
  };
  std::vector<SLock> locks_;
};
