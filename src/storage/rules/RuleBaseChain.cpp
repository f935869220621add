/*
 * Presents several rule bases as one. Questions about a name go through the members in the order
 * they were added, and the earliest that can answer does; ordered walks ask all members and take
 * the smallest answer. Changes to an existing rule set go to the first modifiable member that
 * holds it, new rule sets to one that holds their group, and new groups to the last member.
 * Failures stay in the members, and the chain's status is read from them. OpenRuleBase builds such
 * a chain when the general rules cannot be changed.
 */
#include "storage/rules/RuleBaseChain.h"

#include <memory>
#include <new>

#include "base/core/Status.h"
#include "model/grammar/LanguageTable.h"
#include "storage/TableStatus.h"
#include "storage/rules/CtreeRuleBase.h"

static_assert(CRuleBaseChain::kRefusedWrite == TBL_WRITE_ERROR);

CRuleBaseChain::CRuleBaseChain(int32_t source, int32_t target) { SetLanguages(source, target); }

CRuleBaseChain::~CRuleBaseChain() {
  for (uint32_t i = 0; i < members_.GetCount(); ++i) delete members_[i];
  members_.Clear();
}

int32_t CRuleBaseChain::AddMember(CRuleBase* member) {
  // On failure nothing is stored and the offered rule base stays with the caller. The order of
  // adding is the order in which members are asked.
  return members_.Append(member) ? 0 : kStatusOutOfMemory;
}

CRuleBase* CRuleBaseChain::LastMember() const {
  const uint32_t count = members_.GetCount();
  return count == 0 ? nullptr : members_[count - 1];
}

bool CRuleBaseChain::IsModifiable() {
  // Only the last member counts, as it takes new groups and unique keys. Writes to existing rule
  // sets look for a modifiable holder themselves.
  CRuleBase* last = LastMember();
  return last != nullptr && last->IsModifiable();
}

// Status: the members'.

int32_t CRuleBaseChain::GetChangeCount() const {
  int32_t sum = 0;
  for (uint32_t i = 0; i < members_.GetCount(); ++i) sum += members_[i]->GetChangeCount();
  return sum;
}

bool CRuleBaseChain::HasFailed() const {
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    if (members_[i]->HasFailed()) return true;
  }
  return false;
}

int32_t CRuleBaseChain::TakeStatus() {
  int32_t first = 0;
  // Every member is cleared, even after a nonzero status is found; a later one left pending would
  // surface at an unrelated question. Statuses 0, 5, 7 answer 5 and leave all three at 0.
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    const int32_t status = members_[i]->TakeStatus();
    if (first == 0) first = status;
  }
  CRuleBase::TakeStatus();
  return first;
}

int32_t CRuleBaseChain::GetStatus() const {
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    const int32_t status = members_[i]->GetStatus();
    if (status != 0) return status;
  }
  return 0;
}

// Routing.

CRuleBase* CRuleBaseChain::HolderOfRuleSet(const CRefString& name) {
  // The first holder wins, so a name in two members is answered by the earlier one. HasRuleSet
  // resets the status of a CCtreeRuleBase member, so a pending failure must be taken before the
  // next question.
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    if (members_[i]->HasRuleSet(name) != 0) return members_[i];
  }
  return nullptr;
}

CRuleBase* CRuleBaseChain::HolderOfGroup(const CRefString& group) {
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    if (members_[i]->HasRuleGroup(group) != 0) return members_[i];
  }
  return nullptr;
}

CRuleBase* CRuleBaseChain::WriterOfRuleSet(const CRefString& name, int32_t& answer) {
  // There are three outcomes: a modifiable holder; nullptr with kNotDone when no member holds the
  // name; nullptr with kRefusedWrite when the holders are all unmodifiable. A read-only holder
  // followed by a modifiable one sets kRefusedWrite on the way and still returns the second, so
  // `answer` means something only with nullptr.
  answer = kNotDone;
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    if (members_[i]->HasRuleSet(name) == 0) continue;
    if (members_[i]->IsModifiable()) return members_[i];
    answer = kRefusedWrite;
  }
  return nullptr;
}

CRuleBase* CRuleBaseChain::WriterOfGroup(const CRefString& group, int32_t& answer) {
  answer = kNotDone;
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    if (members_[i]->HasRuleGroup(group) == 0) continue;
    if (members_[i]->IsModifiable()) return members_[i];
    answer = kRefusedWrite;
  }
  return nullptr;
}

template <typename Ask>
CRefString CRuleBaseChain::Smallest(Ask ask) {
  CRefString held;
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    const CRefString answer = ask(members_[i]);
    // An empty answer means that the member has nothing to offer and must not win the comparison.
    // B, none and A give A, and a name that two members answer comes out once.
    if (answer.IsEmpty()) continue;
    if (held.IsEmpty() || answer.Compare(held, 0) == kCompareLess) held = answer;
  }
  return held;
}

void CRuleBaseChain::CopyCompileError(CRuleBase* member) {
  errorText_ = member->GetCompileErrorText();
  errorLine_ = member->GetCompileErrorLine();
}

// Groups.

int32_t CRuleBaseChain::AddRuleGroup(const CRefString& group, const CRefString& text) {
  CRuleBase* last = LastMember();
  if (last == nullptr) return kNotDone;
  if (!last->IsModifiable()) return kRefusedWrite;
  return last->AddRuleGroup(group, text);
}

int32_t CRuleBaseChain::DeleteRuleGroup(const CRefString& group) {
  int32_t answer = TBL_RECNOTFOUND;
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    CRuleBase* member = members_[i];
    if (member->HasRuleGroup(group) == 0) continue;
    if (!member->IsModifiable()) {
      // A refusal outranks a success, because the group still exists in that member: deleted in
      // one and refused in another answers kRefusedWrite, in either order.
      if (answer == TBL_RECNOTFOUND || answer == 0) answer = kRefusedWrite;
      continue;
    }
    const int32_t result = member->DeleteRuleGroup(group);
    if (result != 0) return result;
    if (answer == TBL_RECNOTFOUND) answer = 0;
  }
  return answer;
}

CRefString CRuleBaseChain::GetFirstRuleGroup() {
  return Smallest([](CRuleBase* m) { return m->GetFirstRuleGroup(); });
}

CRefString CRuleBaseChain::GetNextRuleGroup(const CRefString& after) {
  return Smallest([&](CRuleBase* m) { return m->GetNextRuleGroup(after); });
}

CRefString CRuleBaseChain::GetRuleGroupText(const CRefString& group) {
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    const CRefString text = members_[i]->GetRuleGroupText(group);
    // An empty text passes the question on, so a later member can supply the text of a group that
    // an earlier one holds without one.
    if (!text.IsEmpty()) return text;
  }
  return CRefString();
}

int32_t CRuleBaseChain::HasRuleGroup(const CRefString& group) {
  return HolderOfGroup(group) != nullptr ? 1 : 0;
}

// Rule sets.

int32_t CRuleBaseChain::HasRuleSet(const CRefString& name) {
  return HolderOfRuleSet(name) != nullptr ? 1 : 0;
}

CRefString CRuleBaseChain::GetRuleSetText(const CRefString& name) {
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    const CRefString text = members_[i]->GetRuleSetText(name);
    if (!text.IsEmpty()) return text;
  }
  return CRefString();
}

CRefString CRuleBaseChain::GetRuleSetGroup(const CRefString& name) {
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    const CRefString group = members_[i]->GetRuleSetGroup(name);
    if (!group.IsEmpty()) return group;
  }
  return CRefString();
}

int32_t CRuleBaseChain::SetRuleSetText(const CRefString& name, const CRefString& text) {
  int32_t answer = kNotDone;
  CRuleBase* writer = WriterOfRuleSet(name, answer);
  return writer == nullptr ? answer : writer->SetRuleSetText(name, text);
}

int32_t CRuleBaseChain::UpdateRuleSet(const CRefString& group, const CRefString& name,
                                      const CRefString& text, int32_t kind) {
  int32_t answer = kNotDone;
  CRuleBase* writer = WriterOfRuleSet(name, answer);
  return writer == nullptr ? answer : writer->UpdateRuleSet(group, name, text, kind);
}

int32_t CRuleBaseChain::SetRuleSetKind(const CRefString& name, int32_t kind) {
  int32_t answer = kNotDone;
  CRuleBase* writer = WriterOfRuleSet(name, answer);
  return writer == nullptr ? answer : writer->SetRuleSetKind(name, kind);
}

int32_t CRuleBaseChain::LockRuleSet(const CRefString& name) {
  // Locks go the way of writes, so a rule set held only by unmodifiable members is refused.
  // UnlockRuleSet finds its member by the same search.
  int32_t answer = kNotDone;
  CRuleBase* writer = WriterOfRuleSet(name, answer);
  return writer == nullptr ? answer : writer->LockRuleSet(name);
}

int32_t CRuleBaseChain::UnlockRuleSet(const CRefString& name) {
  int32_t answer = kNotDone;
  CRuleBase* writer = WriterOfRuleSet(name, answer);
  return writer == nullptr ? answer : writer->UnlockRuleSet(name);
}

int32_t CRuleBaseChain::DeleteRuleSet(const CRefString& name) {
  int32_t answer = kNotDone;
  // Deletes from one member only; a copy in another member remains and is still answered for.
  // DeleteRuleGroup, in contrast, goes on through the members after a success.
  CRuleBase* writer = WriterOfRuleSet(name, answer);
  return writer == nullptr ? answer : writer->DeleteRuleSet(name);
}

CRefString CRuleBaseChain::GetFirstRuleSetOfGroup(const CRefString& group) {
  return Smallest([&](CRuleBase* m) { return m->GetFirstRuleSetOfGroup(group); });
}

CRefString CRuleBaseChain::GetNextRuleSetOfGroup(const CRefString& group, const CRefString& after) {
  const int32_t changes = GetChangeCount();
  // There is one cursor per member, by index; a changed member count discards them all.
  if (cursors_.size() != members_.GetCount()) cursors_.assign(members_.GetCount(), SGroupCursor());
  CRefString held;
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    SGroupCursor& cursor = cursors_[i];
    // The member's successor of an earlier name is still its successor of
    // `after` when `after` lies between the two and nothing was written.
    const bool reusable =
        cursor.changes == changes && cursor.group == group &&
        cursor.from.Compare(after, 0) != kCompareGreater &&
        (cursor.answer.IsEmpty() || cursor.answer.Compare(after, 0) == kCompareGreater);
    // Take members holding A, D and B, C. After A they answer D and B, so B comes out. After B the
    // first keeps D unasked, since it is still greater, while the second is asked and gives C. An
    // empty answer is reusable too: nothing above the earlier name means nothing above a later
    // one. Without the cursors, a member that lacks `after` would have its group walked from the
    // start at each step.
    if (!reusable) {
      cursor.answer = NextOfGroupIn(members_[i], group, after);
      cursor.group = group;
      cursor.from = after;
      cursor.changes = changes;
    }
    const CRefString& answer = cursor.answer;
    if (!answer.IsEmpty() && (held.IsEmpty() || answer.Compare(held, 0) == kCompareLess)) {
      held = answer;
    }
  }
  return held;
}

// A member answers the successor of a name it holds; for one it does not
// hold, its group is walked to the first greater name.
CRefString CRuleBaseChain::NextOfGroupIn(CRuleBase* member, const CRefString& group,
                                         const CRefString& after) {
  if (member->HasRuleSet(after) != 0) return member->GetNextRuleSetOfGroup(group, after);
  for (CRefString name = member->GetFirstRuleSetOfGroup(group); !name.IsEmpty();
       name = member->GetNextRuleSetOfGroup(group, name)) {
    // In a member holding B and F, a question after D passes B and answers F.
    if (name.Compare(after, 0) == kCompareGreater) return name;
  }
  return CRefString();
}

int32_t CRuleBaseChain::WriteRuleSet(const CRefString& group, const CRefString& name,
                                     const CRefString& text, int32_t kind) {
  int32_t answer = kNotDone;
  // The group, not the name, picks the member, since a new rule set has no holder yet. A group
  // unknown to all members answers kNotDone, so AddRuleGroup comes first.
  CRuleBase* writer = WriterOfGroup(group, answer);
  return writer == nullptr ? answer : writer->WriteRuleSet(group, name, text, kind);
}

int32_t CRuleBaseChain::WriteRuleSetAndLock(const CRefString& group, const CRefString& name,
                                            const CRefString& text, int32_t kind) {
  int32_t answer = kNotDone;
  CRuleBase* writer = WriterOfGroup(group, answer);
  return writer == nullptr ? answer : writer->WriteRuleSetAndLock(group, name, text, kind);
}

// Compiled bodies.

int32_t CRuleBaseChain::CompileRuleSet(const CRefString& name, bool listing) {
  int32_t answer = kNotDone;
  CRuleBase* writer = WriterOfRuleSet(name, answer);
  if (writer == nullptr) return answer;
  answer = writer->CompileRuleSet(name, listing);
  // Copied whatever the answer, so the chain holds the text and line of the member that compiled
  // last.
  CopyCompileError(writer);
  return answer;
}

// A text of no rule set is only checked, so the last member may take it
// even when it is not modifiable: nothing is stored.
int32_t CRuleBaseChain::CompileRuleSetText(const CRefString& name, const CRefString& text,
                                           bool listing) {
  int32_t answer = kNotDone;
  CRuleBase* member = WriterOfRuleSet(name, answer);
  if (member == nullptr) {
    // A rule set held only by unmodifiable members is refused, not checked. Only kNotDone, a name
    // that no member holds, goes on to the last member.
    if (answer == kRefusedWrite) return answer;
    member = LastMember();
    if (member == nullptr) return kNotDone;
  }
  answer = member->CompileRuleSetText(name, text, listing);
  CopyCompileError(member);
  return answer;
}

int32_t CRuleBaseChain::GetCompileState(const CRefString& name) {
  CRuleBase* holder = HolderOfRuleSet(name);
  // kNotDone here means no such rule set, which differs from kNoCompiledBody, a rule set without a
  // body.
  return holder == nullptr ? kNotDone : holder->GetCompileState(name);
}

int32_t CRuleBaseChain::DeleteCompiledBody(const CRefString& name) {
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    // Unmodifiable members are passed over without a refusal, and 0 is answered even when no
    // member had the body.
    if (!members_[i]->IsModifiable()) continue;
    const int32_t result = members_[i]->DeleteCompiledBody(name);
    // A member without the body has nothing to delete.
    if (result != 0 && result != TBL_RECNOTFOUND) return result;
  }
  return 0;
}

bool CRuleBaseChain::IsCompiled() {
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    if (!members_[i]->IsCompiled()) return false;
  }
  return true;
}

CBlockDyn CRuleBaseChain::GetCompiledBody(const CRefString& name) {
  CRuleBase* holder = HolderOfRuleSet(name);
  return holder == nullptr ? CBlockDyn() : holder->GetCompiledBody(name);
}

int32_t CRuleBaseChain::GetRuleSetKind(const CRefString& name) {
  CRuleBase* holder = HolderOfRuleSet(name);
  return holder == nullptr ? kNotDone : holder->GetRuleSetKind(name);
}

// Keyed rules.

CRefString CRuleBaseChain::GetFirstRuleKey() {
  return Smallest([](CRuleBase* m) { return m->GetFirstRuleKey(); });
}

CRefString CRuleBaseChain::GetNextRuleKey(const CRefString& after) {
  return Smallest([&](CRuleBase* m) { return m->GetNextRuleKey(after); });
}

CRefString CRuleBaseChain::GetFirstKeyOfGroup(const CRefString& group) {
  return Smallest([&](CRuleBase* m) { return m->GetFirstKeyOfGroup(group); });
}

CRefString CRuleBaseChain::GetNextKeyOfGroup(const CRefString& group, const CRefString& after) {
  // Members get the same `after` even when they do not hold that key: a keyed file starts this
  // walk at or before it and skips on, so no cursors are needed.
  return Smallest([&](CRuleBase* m) { return m->GetNextKeyOfGroup(group, after); });
}

CRefString CRuleBaseChain::GetFirstKeyOfRuleSet(const CRefString& name) {
  return Smallest([&](CRuleBase* m) { return m->GetFirstKeyOfRuleSet(name); });
}

CRefString CRuleBaseChain::GetNextKeyOfRuleSet(const CRefString& name, const CRefString& after) {
  return Smallest([&](CRuleBase* m) { return m->GetNextKeyOfRuleSet(name, after); });
}

CRefString CRuleBaseChain::GetFirstRuleSetOfKey(const CRefString& key) {
  return Smallest([&](CRuleBase* m) { return m->GetFirstRuleSetOfKey(key); });
}

CRefString CRuleBaseChain::GetNextRuleSetOfKey(const CRefString& key, const CRefString& after) {
  return Smallest([&](CRuleBase* m) { return m->GetNextRuleSetOfKey(key, after); });
}

CNumberedNameList CRuleBaseChain::GetKeyedRules(const CRefString& key) {
  CNumberedNameList joined;
  for (uint32_t i = 0; i < members_.GetCount(); ++i) {
    // Lists are joined in member order, so general rules precede user rules in a chain from
    // OpenRuleBase.
    joined = ConcatNumberedNameLists(joined, members_[i]->GetKeyedRules(key));
  }
  return joined;
}

int32_t CRuleBaseChain::GetRuleSetNumberInKey(const CRefString& name, const CRefString& key) {
  CRuleBase* holder = HolderOfRuleSet(name);
  return holder == nullptr ? kNoNumber : holder->GetRuleSetNumberInKey(name, key);
}

int32_t CRuleBaseChain::AddRuleSetToKey(const CRefString& name, const CRefString& key,
                                        int32_t number) {
  int32_t answer = kNotDone;
  // The item is filed with a member that holds the rule set, because a keyed-file member clears
  // only its own key lists when it deletes the rule set.
  CRuleBase* writer = WriterOfRuleSet(name, answer);
  return writer == nullptr ? answer : writer->AddRuleSetToKey(name, key, number);
}

int32_t CRuleBaseChain::RemoveRuleSetFromKey(const CRefString& name, const CRefString& key) {
  int32_t answer = kNotDone;
  CRuleBase* writer = WriterOfRuleSet(name, answer);
  return writer == nullptr ? answer : writer->RemoveRuleSetFromKey(name, key);
}

int32_t CRuleBaseChain::RemoveRuleSetFromKeys(const CRefString& name) {
  int32_t answer = kNotDone;
  CRuleBase* writer = WriterOfRuleSet(name, answer);
  return writer == nullptr ? answer : writer->RemoveRuleSetFromKeys(name);
}

CRefString CRuleBaseChain::CreateUniqueKey() {
  CRuleBase* last = LastMember();
  if (last == nullptr || !last->IsModifiable()) return CRefString();
  return last->CreateUniqueKey();
}

// The rule base of a direction.

CRuleBase* OpenRuleBase(const CRefString&, int32_t source, int32_t target,
                        CRuleTextCompiler* compiler) {
  // Language letters X and Y give the names XYGEN and XYUSER.
  CRefString pair = CRefString::FromChar(GetLanguageLetter(source));
  pair.AppendChar(GetLanguageLetter(target));
  std::unique_ptr<CCtreeRuleBase> general(new (std::nothrow) CCtreeRuleBase(
      CRefString::ConcatText(pair, "GEN"), source, target, compiler));
  if (general == nullptr || !general->IsComplete() || general->HasFailed()) return nullptr;
  if (general->IsModifiable()) return general.release();
  std::unique_ptr<CRuleBaseChain> chain(new (std::nothrow) CRuleBaseChain(source, target));
  if (chain == nullptr) return general.release();
  // Ownership passes only when AddMember answers 0. Releasing earlier would lose the rule base on
  // a failed append; not releasing afterwards would delete it twice.
  if (chain->AddMember(general.get()) != 0) return general.release();
  general.release();
  // Added last, so new groups and unique keys go to it. IsComplete is not asked here: the files
  // may not exist yet, and AddRuleGroup creates them.
  std::unique_ptr<CCtreeRuleBase> user(new (std::nothrow) CCtreeRuleBase(
      CRefString::ConcatText(pair, "USER"), source, target, compiler));
  // A user rule base that failed is left out: the direction works with the
  // general rules alone.
  if (user != nullptr && !user->HasFailed() && chain->AddMember(user.get()) == 0) user.release();
  return chain.release();
}
