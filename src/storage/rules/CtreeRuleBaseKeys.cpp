// The keyed rules of a keyed-file rule base: lists of (rule set, stage)
// items filed under a key, walked by key, by group and by rule set.
//
// The keyed-rule codec keeps the list of the last key read or written, and
// the one-key questions answer from it without a read while it is valid. A
// write or delete that fails drops it, so no answer shows a list the file
// does not hold.
#include <ctime>

#include "storage/TableStatus.h"
#include "storage/rules/CtreeRuleBase.h"

namespace {

// The list without the items of that name; `removed` tells whether any
// were there.
CNumberedNameList Without(const CNumberedNameList& items, const CRefString& name, bool& removed) {
  CNumberedNameList kept;
  removed = false;
  for (uint32_t i = 0; i < items.GetCount(); ++i) {
    if (items[i].name.Compare(name, 0) == kCompareEqual) {
      removed = true;
    } else {
      kept.Append(items[i]);
    }
  }
  return kept;
}

// The first place that holds the name; the count when none.
uint32_t FindItem(const CNumberedNameList& items, const CRefString& name) {
  for (uint32_t i = 0; i < items.GetCount(); ++i) {
    if (items[i].name.Compare(name, 0) == kCompareEqual) return i;
  }
  return items.GetCount();
}

}  // namespace

CRefString CCtreeRuleBase::GetFirstRuleKey() {
  SetStatus(0);
  CRefString answer;
  if (!CanRead(keyFile_.get())) return answer;
  StartSearch(keyFile_.get());
  Take(keyFile_.get());
  if (!HasFailed()) answer = keyFile_->GetCurrentKey();
  EndWalk();
  return answer;
}

CRefString CCtreeRuleBase::GetNextRuleKey(const CRefString& after) {
  SetStatus(0);
  CRefString answer;
  if (!CanRead(keyFile_.get())) return answer;
  SearchAfter(keyFile_.get(), after);
  Take(keyFile_.get());
  if (!HasFailed()) answer = keyFile_->GetCurrentKey();
  EndWalk();
  return answer;
}

bool CCtreeRuleBase::ListMatches(EKeyMatch match, const CRefString& wanted) {
  const CNumberedNameList items = keyCodec_.GetItems();
  for (uint32_t i = 0; i < items.GetCount(); ++i) {
    if (match == EKeyMatch::kRuleSet) {
      if (items[i].name.Compare(wanted, 0) == kCompareEqual) return true;
      continue;
    }
    // The group question runs on the rule-set file and must not disturb
    // the walk's status; a rule set with an empty text has no group.
    const int32_t pending = GetStatus();
    const CRefString group = GetRuleSetGroup(items[i].name);
    SetStatus(pending);
    if (!group.IsEmpty() && group.Compare(wanted, 0) == kCompareEqual) return true;
  }
  return false;
}

CRefString CCtreeRuleBase::WalkKeys(EKeyMatch match, const CRefString& wanted,
                                    const CRefString* after) {
  SetStatus(0);
  CRefString answer;
  if (!CanRead(keyFile_.get())) return answer;
  CCtreeKeyedFile* file = keyFile_.get();
  // Each step's search goes with its read, so a list another process
  // rewrites on the way is searched for again.
  for (bool first = true; !HasFailed(); first = false) {
    SearchAndRead(file, [&] {
      if (!first) {
        file->FindNext();
      } else if (after == nullptr) {
        StartSearch(file);
      } else {
        file->FindAtOrBefore(*after);
      }
      if (after != nullptr && file->GetStatus() == 0) SkipNotAfter(file, *after);
    });
    keyListValid_ = !HasFailed();
    if (HasFailed()) break;
    if (ListMatches(match, wanted)) {
      answer = file->GetCurrentKey();
      break;
    }
  }
  EndWalk();
  return answer;
}

CRefString CCtreeRuleBase::GetFirstKeyOfGroup(const CRefString& group) {
  return WalkKeys(EKeyMatch::kGroup, group, nullptr);
}

CRefString CCtreeRuleBase::GetNextKeyOfGroup(const CRefString& group, const CRefString& after) {
  return WalkKeys(EKeyMatch::kGroup, group, &after);
}

CRefString CCtreeRuleBase::GetFirstKeyOfRuleSet(const CRefString& name) {
  return WalkKeys(EKeyMatch::kRuleSet, name, nullptr);
}

CRefString CCtreeRuleBase::GetNextKeyOfRuleSet(const CRefString& name, const CRefString& after) {
  return WalkKeys(EKeyMatch::kRuleSet, name, &after);
}

bool CCtreeRuleBase::LoadKey(const CRefString& key) {
  if (keyListValid_ && keyCodec_.GetKey().Compare(key, 0) == kCompareEqual) return true;
  keyListValid_ = false;
  if (!CanRead(keyFile_.get())) {
    SetStatus(TBL_RECNOTFOUND);
    return false;
  }
  CCtreeKeyedFile* file = keyFile_.get();
  SearchAndRead(file, [&] { file->FindExact(key); });
  keyListValid_ = !HasFailed();
  return keyListValid_;
}

CCtreeRuleBase::SKeyWalk* CCtreeRuleBase::FindKeyWalk(const CRefString& key, bool make) {
  SKeyWalk* oldest = &keyWalks_[0];
  for (SKeyWalk& walk : keyWalks_) {
    if (walk.used != 0 && walk.key.Compare(key, 0) == kCompareEqual) {
      walk.used = ++keyWalkClock_;
      return &walk;
    }
    if (walk.used < oldest->used) oldest = &walk;
  }
  if (!make) return nullptr;
  oldest->key = key;
  oldest->position = 0;
  oldest->used = ++keyWalkClock_;
  return oldest;
}

CRefString CCtreeRuleBase::GetFirstRuleSetOfKey(const CRefString& key) {
  SetStatus(0);
  // Always from the file: a first question starts a new loop over the key.
  keyListValid_ = false;
  if (!LoadKey(key)) return CRefString();
  FindKeyWalk(key, true)->position = 0;
  return keyCodec_.GetItems()[0].name;
}

CRefString CCtreeRuleBase::GetNextRuleSetOfKey(const CRefString& key, const CRefString& after) {
  SetStatus(0);
  if (!LoadKey(key)) return CRefString();
  const CNumberedNameList& items = keyCodec_.GetItems();
  // A key may list a rule set more than once (A, B, A), and the item after
  // the first place of a name would lead back into the list without end:
  // a walk goes on from the place it answered last. Any other question is
  // answered from the first place of the name.
  const SKeyWalk* walk = FindKeyWalk(key, false);
  const bool walking = walk != nullptr && walk->position < items.GetCount() &&
                       items[walk->position].name.Compare(after, 0) == kCompareEqual;
  const uint32_t at = walking ? walk->position : FindItem(items, after);
  if (at + 1 >= items.GetCount()) return CRefString();
  FindKeyWalk(key, true)->position = at + 1;
  return items[at + 1].name;
}

CNumberedNameList CCtreeRuleBase::GetKeyedRules(const CRefString& key) {
  SetStatus(0);
  keyListValid_ = false;
  if (!LoadKey(key)) return CNumberedNameList();
  CNumberedNameList copy;
  copy.Assign(keyCodec_.GetItems());
  return copy;
}

int32_t CCtreeRuleBase::GetRuleSetNumberInKey(const CRefString& name, const CRefString& key) {
  SetStatus(0);
  if (!LoadKey(key)) return kNoNumber;
  const CNumberedNameList& items = keyCodec_.GetItems();
  for (uint32_t i = 0; i < items.GetCount(); ++i) {
    if (items[i].name.Compare(name, 0) == kCompareEqual) return items[i].number;
  }
  return kNoNumber;
}

void CCtreeRuleBase::WriteBackKey(const CRefString& key) {
  keyCodec_.SetKey(key);
  if (keyCodec_.GetItems().GetCount() > 0) {
    keyFile_->WriteRecord();
  } else {
    keyFile_->DeleteRecord();
  }
  Take(keyFile_.get());
  // After a delete the codec holds the emptied list of a key that is gone.
  keyListValid_ = !HasFailed() && keyCodec_.GetItems().GetCount() > 0;
}

int32_t CCtreeRuleBase::AddRuleSetToKey(const CRefString& name, const CRefString& key,
                                        int32_t number) {
  SetStatus(0);
  // A name no rule set can have would name none in the list.
  if (!IsStorableName(name)) {
    SetStatus(TBL_BAD_WRITE_PARAMETERS);
    return GetStatus();
  }
  keyListValid_ = false;
  if (!LockForWrite(keyFile_.get())) return GetStatus();
  keyFile_->FindExact(key);
  Take(keyFile_.get());
  if (GetStatus() == TBL_RECNOTFOUND) {
    SetStatus(0);
    keyCodec_.Clear();
    keyCodec_.SetKey(key);
  } else if (!HasFailed()) {
    keyFile_->ReadCurrent();
    Take(keyFile_.get());
  }
  if (!HasFailed()) {
    if (!keyCodec_.Items().Append(name, number)) {
      SetStatus(TBL_MEMORY);
    } else {
      ++changeCount_;
      WriteBackKey(key);
    }
  }
  Unlock(keyFile_.get());
  return GetStatus();
}

int32_t CCtreeRuleBase::RemoveRuleSetFromKey(const CRefString& name, const CRefString& key) {
  SetStatus(0);
  keyListValid_ = false;
  if (!LockForWrite(keyFile_.get())) return GetStatus();
  keyFile_->FindExact(key);
  Take(keyFile_.get());
  if (!HasFailed()) {
    keyFile_->ReadCurrent();
    Take(keyFile_.get());
  }
  if (!HasFailed()) {
    bool removed = false;
    keyCodec_.SetItems(Without(keyCodec_.GetItems(), name, removed));
    ++changeCount_;
    WriteBackKey(key);
  }
  Unlock(keyFile_.get());
  return GetStatus();
}

int32_t CCtreeRuleBase::RemoveRuleSetFromKeys(const CRefString& name) {
  SetStatus(0);
  keyListValid_ = false;
  if (!LockWaiting(keyFile_.get())) return GetStatus();
  StartSearch(keyFile_.get());
  Take(keyFile_.get());
  if (!HasFailed()) ++changeCount_;
  while (!HasFailed()) {
    keyFile_->ReadCurrent();
    Take(keyFile_.get());
    if (HasFailed()) break;
    bool removed = false;
    const CNumberedNameList kept = Without(keyCodec_.GetItems(), name, removed);
    if (removed) {
      const CRefString key = keyFile_->GetCurrentKey();
      keyCodec_.SetItems(kept);
      WriteBackKey(key);
      if (HasFailed()) break;
    }
    keyFile_->FindNext();
    Take(keyFile_.get());
  }
  EndWalk();
  keyListValid_ = false;
  Unlock(keyFile_.get());
  return GetStatus();
}

CRefString CCtreeRuleBase::CreateUniqueKey() {
  SetStatus(0);
  if (!LockForWrite(keyFile_.get())) return CRefString();
  CRefString answer;
  for (uint32_t number = static_cast<uint32_t>(std::time(nullptr));; ++number) {
    const CRefString candidate = CRefString::Concat(CRefString(kUniqueKeyPrefix),
                                                    CRefString::FromUnsigned(number, 0, 0, ' '));
    keyFile_->FindExact(candidate);
    Take(keyFile_.get());
    if (GetStatus() == TBL_RECNOTFOUND) {
      SetStatus(0);
      answer = candidate;
      break;
    }
    if (HasFailed()) break;
  }
  Unlock(keyFile_.get());
  return answer;
}
