// The rule sets of a keyed-file rule base: look-ups, walks by group,
// writes (which drop the compiled body of a rewritten text), record locks
// and deletion.
#include "base/containers/Arrays.h"
#include "storage/TableStatus.h"
#include "storage/rules/CtreeRuleBase.h"

// Leaves the record in ruleSetCodec_, from which the getters below take their field. A file that
// cannot be read answers like a missing record, so callers have one kind of absence to handle.
bool CCtreeRuleBase::ReadRuleSet(const CRefString& name) {
  if (!CanRead(ruleSetFile_.get())) {
    SetStatus(TBL_RECNOTFOUND);
    return false;
  }
  return FindAndRead(ruleSetFile_.get(), name);
}

int32_t CCtreeRuleBase::HasRuleSet(const CRefString& name) {
  SetStatus(0);
  if (!CanRead(ruleSetFile_.get())) return 0;
  ruleSetFile_->FindExact(name);
  Take(ruleSetFile_.get());
  bool found = !HasFailed();
  if (found && ruleSetFile_->GetCurrentKey().Compare(name, 0) != kCompareEqual) found = false;
  // Absence is an answer here, not a failure, so its status is cleared. Another failure stays
  // pending and also answers 0, which only the status tells from a plain no.
  if (GetStatus() == TBL_RECNOTFOUND) SetStatus(0);
  return found && !HasFailed() ? 1 : 0;
}

CRefString CCtreeRuleBase::GetRuleSetText(const CRefString& name) {
  SetStatus(0);
  if (!ReadRuleSet(name)) return CRefString();
  return ruleSetCodec_.GetText();
}

CRefString CCtreeRuleBase::GetRuleSetGroup(const CRefString& name) {
  SetStatus(0);
  if (!ReadRuleSet(name) || ruleSetCodec_.GetText().IsEmpty()) return CRefString();
  return ruleSetCodec_.GetGroup();
}

int32_t CCtreeRuleBase::GetRuleSetKind(const CRefString& name) {
  SetStatus(0);
  if (!ReadRuleSet(name)) return -1;
  return ruleSetCodec_.GetKind();
}

void CCtreeRuleBase::DropBodyKeepingStatus(const CRefString& name) {
  // DeleteCompiledBody may overwrite the status, so the outcome of the write is saved and put
  // back. The write's own failure wins, a missing body counts as success, and another failure of
  // the deletion is reported only when nothing was pending.
  const int32_t pending = GetStatus();
  const int32_t result = DeleteCompiledBody(name);
  SetStatus(pending);
  if (pending == 0 && result != 0 && result != TBL_RECNOTFOUND) SetStatus(result);
}

int32_t CCtreeRuleBase::RewriteRuleSet(const CRefString& name, const CRefString& text,
                                       int32_t kind) {
  SetStatus(0);
  if (!LockForWrite(ruleSetFile_.get())) return GetStatus();
  // Stays false until the record has been written, found again and locked, so 0 is answered only
  // when the caller holds the record lock.
  bool written = false;
  if (FindAndRead(ruleSetFile_.get(), name)) {
    ruleSetCodec_.SetText(text);
    if (kind >= 0) ruleSetCodec_.SetKind(kind);
    // Counted before the write, so a failed one counts too; the chain compares this count to tell
    // whether its remembered successors still hold.
    ++changeCount_;
    ruleSetFile_->WriteRecord();
    Take(ruleSetFile_.get());
    if (!HasFailed()) {
      // The record stays locked for the caller who is editing it.
      ruleSetFile_->FindExact(name);
      Take(ruleSetFile_.get());
      if (!HasFailed()) {
        ruleSetFile_->LockRecord();
        Take(ruleSetFile_.get());
        written = !HasFailed();
      }
    }
    // Runs even after a failed write or lock, while the file is still locked: a lost body can be
    // compiled again, while an outdated one would not match its text.
    DropBodyKeepingStatus(name);
  }
  Unlock(ruleSetFile_.get());
  if (HasFailed()) return GetStatus();
  return written ? 0 : kNotDone;
}

int32_t CCtreeRuleBase::SetRuleSetText(const CRefString& name, const CRefString& text) {
  return RewriteRuleSet(name, text, -1);
}

int32_t CCtreeRuleBase::UpdateRuleSet(const CRefString&, const CRefString& name,
                                      const CRefString& text, int32_t kind) {
  // The stored group stays: moving a rule set between groups is a delete
  // and a write. A negative kind keeps the stored one.
  return RewriteRuleSet(name, text, kind);
}

int32_t CCtreeRuleBase::SetRuleSetKind(const CRefString& name, int32_t kind) {
  SetStatus(0);
  if (!LockForWrite(ruleSetFile_.get())) return GetStatus();
  bool written = false;
  if (FindAndRead(ruleSetFile_.get(), name)) {
    ruleSetCodec_.SetKind(kind);
    ++changeCount_;
    ruleSetFile_->WriteRecord();
    Take(ruleSetFile_.get());
    written = !HasFailed();
  }
  Unlock(ruleSetFile_.get());
  if (HasFailed()) return GetStatus();
  return written ? 0 : kNotDone;
}

int32_t CCtreeRuleBase::StoreRuleSet(const CRefString& group, const CRefString& name,
                                     const CRefString& text, int32_t kind) {
  SetStatus(0);
  if (!IsStorableName(name)) {
    SetStatus(TBL_BAD_WRITE_PARAMETERS);
    return GetStatus();
  }
  if (!LockForWrite(ruleSetFile_.get())) return GetStatus();
  // All four fields are set because no record is read first; one left out would carry over from
  // the last record the codec held.
  ruleSetCodec_.SetKey(name);
  ruleSetCodec_.SetText(text);
  ruleSetCodec_.SetGroup(group);
  ruleSetCodec_.SetKind(kind);
  ++changeCount_;
  ruleSetFile_->WriteRecord();
  Take(ruleSetFile_.get());
  Unlock(ruleSetFile_.get());
  // A body compiled from the old text would no longer match the record.
  if (!HasFailed()) DropBodyKeepingStatus(name);
  return GetStatus();
}

int32_t CCtreeRuleBase::WriteRuleSet(const CRefString& group, const CRefString& name,
                                     const CRefString& text, int32_t kind) {
  return StoreRuleSet(group, name, text, kind);
}

int32_t CCtreeRuleBase::WriteRuleSetAndLock(const CRefString& group, const CRefString& name,
                                            const CRefString& text, int32_t kind) {
  if (StoreRuleSet(group, name, text, kind) != 0) return GetStatus();
  const int32_t locked = LockRuleSet(name);
  if (locked != 0) SetStatus(locked);
  return GetStatus();
}

int32_t CCtreeRuleBase::LockRuleSet(const CRefString& name) {
  SetStatus(0);
  // The file lock covers just the search and the locking of the record. The record lock stays in
  // force after Unlock, until UnlockRuleSet.
  if (!LockForWrite(ruleSetFile_.get())) return GetStatus();
  ruleSetFile_->FindExact(name);
  Take(ruleSetFile_.get());
  if (!HasFailed()) {
    ruleSetFile_->LockRecord();
    Take(ruleSetFile_.get());
  }
  Unlock(ruleSetFile_.get());
  return GetStatus();
}

int32_t CCtreeRuleBase::UnlockRuleSet(const CRefString& name) {
  SetStatus(0);
  if (!LockForWrite(ruleSetFile_.get())) return GetStatus();
  ruleSetFile_->FindExact(name);
  Take(ruleSetFile_.get());
  if (!HasFailed()) {
    ruleSetFile_->UnlockRecord();
    Take(ruleSetFile_.get());
  }
  Unlock(ruleSetFile_.get());
  return GetStatus();
}

// The first record, from where `start` lands on, of the group (any record
// for an empty group name) whose key answers a name greater than `after`,
// when given. Each step's search goes with its read, so a record another
// process replaces on the way is searched for again.
CRefString CCtreeRuleBase::FirstRuleSetOfGroupFrom(const std::function<void()>& start,
                                                   const CRefString& group,
                                                   const CRefString* after) {
  CCtreeKeyedFile* file = ruleSetFile_.get();
  const std::function<void()> next = [file] { file->FindNext(); };
  // `start` runs once, then `next` for the later steps. With group G, records A (G), B (H), C (G)
  // and `after` A, the first step passes A and reads B, whose group differs; the second reads C
  // and answers it. Running off the end fails the step and gives an empty answer.
  for (const std::function<void()>* step = &start;; step = &next) {
    SearchAndRead(file, [&] {
      (*step)();
      if (after != nullptr && file->GetStatus() == 0) SkipNotAfter(file, *after);
    });
    if (HasFailed()) return CRefString();
    if (group.IsEmpty() || ruleSetCodec_.GetGroup().Compare(group, 0) == kCompareEqual) {
      return file->GetCurrentKey();
    }
  }
}

CRefString CCtreeRuleBase::GetFirstRuleSetOfGroup(const CRefString& group) {
  SetStatus(0);
  ruleSetCodec_.Clear();
  if (!CanRead(ruleSetFile_.get())) return CRefString();
  const CRefString answer =
      FirstRuleSetOfGroupFrom([this] { StartSearch(ruleSetFile_.get()); }, group, nullptr);
  EndWalk();
  return answer;
}

CRefString CCtreeRuleBase::GetNextRuleSetOfGroup(const CRefString& group, const CRefString& after) {
  SetStatus(0);
  if (!CanRead(ruleSetFile_.get())) return CRefString();
  // The walk begins with an exact search for `after`, so it continues only from a name this file
  // holds; CRuleBaseChain::NextOfGroupIn asks HasRuleSet first for that reason.
  const CRefString answer =
      FirstRuleSetOfGroupFrom([&] { ruleSetFile_->FindExact(after); }, group, &after);
  EndWalk();
  return answer;
}

int32_t CCtreeRuleBase::DeleteRuleSet(const CRefString& name) {
  SetStatus(0);
  // Key lists go first, then the body, then the record: a failure on the way leaves the rule set
  // itself in place, so the deletion can be repeated, and no list is left naming a record that is
  // gone.
  const int32_t keys = RemoveRuleSetFromKeys(name);
  if (keys != 0) return keys;
  const int32_t body = DeleteCompiledBody(name);
  if (body != 0 && body != TBL_RECNOTFOUND) return body;
  // Clears the TBL_RECNOTFOUND that a rule set without a body may have left.
  SetStatus(0);
  if (!LockForWrite(ruleSetFile_.get())) return GetStatus();
  ruleSetFile_->FindExact(name);
  Take(ruleSetFile_.get());
  if (!HasFailed() && ruleSetFile_->GetCurrentKey().Compare(name, 0) != kCompareEqual) {
    SetStatus(TBL_RECNOTFOUND);
  }
  if (!HasFailed()) {
    ++changeCount_;
    // The record was searched for but not read, so the codec may still hold the key of an earlier
    // one.
    ruleSetCodec_.SetKey(name);
    ruleSetFile_->DeleteRecord();
    Take(ruleSetFile_.get());
  }
  Unlock(ruleSetFile_.get());
  return GetStatus();
}
