/*
 * Presents several dictionary tables as one. Members are added once and kept in parallel arrays by
 * index, while a separate order of positions says which of them are asked, in what turn, and which
 * are inactive. Look-ups walk the positions and merge or compare the members' answers; edits and
 * other requests that carry an index go straight to that member. Key filters gathered from the
 * members spare most fruitless look-ups, so they must be forgotten whenever the members or the
 * order change. Member failures surface through the chain's own status calls.
 */
#include "storage/dictionaries/DictionaryChain.h"

#include <new>

#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/HeadwordOrder.h"

namespace {

// The length of the common beginning of two texts, byte for byte.
uint32_t CommonLength(const CRefString& a, const CRefString& b) {
  // Bounds the comparison by the shorter text, so neither is read past its end. "house" and
  // "housing" share 4 bytes.
  const uint32_t limit = a.GetLength() < b.GetLength() ? a.GetLength() : b.GetLength();
  uint32_t length = 0;
  while (length < limit && a.GetAt(length) == b.GetAt(length)) ++length;
  return length;
}

}  // namespace

CDictionaryChain::CDictionaryChain(int32_t firstLanguage, int32_t secondLanguage)
    : CDictionaryTable(firstLanguage, secondLanguage) {}

CDictionaryChain::~CDictionaryChain() = default;

// Ownership depends on the mode. A user table stays in the caller's pointer and must outlive its
// use here; it takes up no index and is not asked in look-ups on account of this call. Another
// table is moved in on success, and on refusal (chain full, null or failed table) remains with the
// caller.
bool CDictionaryChain::AddMember(std::unique_ptr<CDictionaryTable>& table, const CRefString& name,
                                 int32_t mode) {
  if (mode == kUserMemberMode) {
    // Designated, not owned: the caller keeps the table.
    userMember_ = table.get();
    return true;
  }
  if (count_ >= kMaxMembers || table == nullptr || table->HasFailed()) return false;
  // Must come before the move, which leaves table null.
  AbbreviationsRef().AddList(table->GetAbbreviations().ToString());
  members_[static_cast<size_t>(count_)] = std::move(table);
  // Only the file name is kept, so FindMember compares against names without a directory.
  names_[static_cast<size_t>(count_)] = name.GetFileName();
  modes_[static_cast<size_t>(count_)] = mode;
  ++count_;
  // The filters held so far know nothing of the new member and could rule out keys it has.
  ForgetKeyFilters();
  return true;
}

// The -1 for an index outside the members cannot be mistaken for mode 0, by which GetMainTable
// picks its table.
int32_t CDictionaryChain::GetMemberMode(int32_t index) const {
  return IsMember(index) ? modes_[static_cast<size_t>(index)] : -1;
}

// ---------------------------------------------------------------------------
// Positions and the order.

bool CDictionaryChain::SetMemberOrder(const CDictionaryOrder& order) {
  bool differs = false;
  for (uint32_t p = 0; p < order.GetCount() && !differs; ++p) {
    // A position past the order in force reads as member 0, inactive.
    differs = !(order.GetAt(p) == order_.GetAt(p));
  }
  if (!differs) return true;
  // The whole new order is checked before the old one is cleared, so an order naming an unknown
  // member is refused without disturbing the one in force. The unsigned cast catches negative
  // indexes too: -1 becomes 4294967295, above any count.
  for (uint32_t p = 0; p < order.GetCount(); ++p) {
    if (static_cast<uint32_t>(order.GetAt(p).memberIndex) >= static_cast<uint32_t>(count_)) {
      return false;
    }
  }
  order_.Clear();
  for (uint32_t p = 0; p < order.GetCount(); ++p) {
    if (!order_.Append(order.GetAt(p).memberIndex, order.GetAt(p).active)) return false;
  }
  ++orderChanges_;
  // The filter masks are kept per position, so they lose their meaning once positions change.
  ForgetKeyFilters();
  RebuildAbbreviations();
  return true;
}

// Starts from nothing and adds the lists of active positions alone, so an abbreviation of a member
// switched off disappears. It reads the order in force, which is why SetMemberOrder calls it last.
void CDictionaryChain::RebuildAbbreviations() {
  AbbreviationsRef().Clear();
  for (int32_t p = 0; p < PositionCount(); ++p) {
    const SPosition position = PositionAt(p);
    if (position.active) AbbreviationsRef().AddList(position.member->GetAbbreviations().ToString());
  }
}

// ---------------------------------------------------------------------------
// Status.

bool CDictionaryChain::HasFailed() const {
  bool failed = CDictionaryTable::HasFailed();
  for (int32_t i = 0; i < count_; ++i)
    failed = members_[static_cast<size_t>(i)]->HasFailed() || failed;
  return failed;
}

// Clears the chain and all members in one go but reports only the first code met, the chain's own
// before those of the members in index order. With the chain at 0 and members holding 0, 7 and 9,
// the answer is 7 and the 9 is dropped.
int32_t CDictionaryChain::TakeStatus() {
  int32_t answer = CDictionaryTable::TakeStatus();
  for (int32_t i = 0; i < count_; ++i) {
    const int32_t code = members_[static_cast<size_t>(i)]->TakeStatus();
    if (answer == 0) answer = code;
  }
  return answer;
}

// Looks in the same sequence as TakeStatus and so shows the code that would be taken, but clears
// nothing.
int32_t CDictionaryChain::GetStatus() const {
  int32_t answer = CDictionaryTable::GetStatus();
  for (int32_t i = 0; i < count_ && answer == 0; ++i) {
    answer = members_[static_cast<size_t>(i)]->GetStatus();
  }
  return answer;
}

// Moves a member's code up into the chain. A zero is not copied, since it would wipe out a code
// the chain already holds.
void CDictionaryChain::TakeCodeOf(CDictionaryTable& member) {
  const int32_t code = member.TakeStatus();
  if (code != 0) SetStatus(code);
}

// Rests on the members' IsActive, not on their IsWritable or the order's active flags; a chain
// without members answers false.
bool CDictionaryChain::IsWritable() const {
  for (int32_t i = 0; i < count_; ++i) {
    if (members_[static_cast<size_t>(i)]->IsActive()) return true;
  }
  return false;
}

bool CDictionaryChain::IsUserTableWritable() const {
  return userMember_ != nullptr && userMember_->IsWritable();
}

// The first member added with mode 0, or null when there is none. The chain goes on owning it.
CDictionaryTable* CDictionaryChain::GetMainTable() {
  for (int32_t i = 0; i < count_; ++i) {
    if (modes_[static_cast<size_t>(i)] == 0) return members_[static_cast<size_t>(i)].get();
  }
  return nullptr;
}

void CDictionaryChain::Reserved17() {
  if (userMember_ != nullptr) userMember_->Reserved18();
}

// ---------------------------------------------------------------------------
// Lookups.

CEntryWordHandle CDictionaryChain::NewEntry() const {
  return NewEntryWord(GetFirstLanguage(), GetSecondLanguage());
}

void CDictionaryChain::MarkReadingsWithMember(CWordHandle& entry, int32_t index) {
  // The mark lives in the reading's body, which every handle sharing it
  // sees: a member's cached entries carry it from their first look-up on.
  const uint8_t count = entry.GetReadingCount();
  for (uint8_t i = 0; i < count; ++i) {
    const CEntryInfoHandle& held = entry.GetReading(i);
    // Readings already marked, the usual case for cached entries, are passed over without a write.
    if (held.GetIndex() == index) continue;
    // The reading is reached through a const reference, so a second handle to the same body is
    // made to set the mark through.
    CEntryInfoHandle reading = held;
    reading.SetIndex(index);
  }
}

// Lists the filters of all active members in one shared list and notes for each position which
// bits of that list are its own. FindEntry can then test a key against the whole list once and
// read from the resulting mask which positions are worth asking.
void CDictionaryChain::TakeKeyFilters() {
  // Taken before the members are asked: one that moves it on the way has
  // the filters taken again at the next look-up.
  const uint64_t generation = lookup_generation::Current();
  keyFilters_.Clear();
  // An order longer than the members (one naming a member twice) is asked
  // member by member.
  keyFiltersAnswer_ = PositionCount() <= kMaxMembers;
  // A position the filters do not answer for is asked about every key.
  positionFilters_.fill(CKeyFilterList::kUnread);
  for (int32_t p = 0; p < PositionCount() && keyFiltersAnswer_; ++p) {
    const SPosition position = PositionAt(p);
    const uint32_t first = keyFilters_.GetCount();
    if (position.active) {
      // A member that cannot list its filters ends the loop, and the list as a whole no longer
      // answers for the chain.
      keyFiltersAnswer_ = position.member->ListKeyFilters(keyFilters_);
      const uint32_t end = keyFilters_.GetCount();
      // Sets the bits from first up to but not including end. With first 2 and end 5 this is 31
      // without 3, that is 28: bits 2, 3 and 4. The kUnread bit is added in each case.
      positionFilters_[static_cast<size_t>(p)] =
          CKeyFilterList::kUnread | (((1u << end) - 1) & ~((1u << first) - 1));
    } else if (position.member != nullptr) {
      // A look-up fails on any member that has failed, active or not.
      keyFiltersAnswer_ = !position.member->HasFailed();
    }
  }
  keyFilterGeneration_ = generation;
}

// Goes by member index rather than position, so members that are inactive in the order are
// refreshed too.
void CDictionaryChain::LookForNewFiles() {
  for (int32_t m = 0; m < count_; ++m) {
    CDictionaryTable* const member = GetMember(m);
    if (member != nullptr) member->LookForNewFiles();
  }
}

bool CDictionaryChain::TakeMadeAnew() {
  bool madeAnew = false;
  for (int32_t m = 0; m < count_; ++m) {
    CDictionaryTable* const member = GetMember(m);
    // There is no early exit: a later member gets its call even when an earlier one has already
    // said yes.
    if (member != nullptr && member->TakeMadeAnew()) madeAnew = true;
  }
  return madeAnew;
}

// Gathers the readings of the key from every active member that has it, in the order of positions.
// False can also mean failure, and entry may then hold readings merged from earlier members, so
// the status has to be checked before the answer is taken as "absent".
bool CDictionaryChain::FindEntry(const CRefString& key, CWordHandle& entry) {
  // A member that opens a new file moves the generation, and the filters
  // are taken again.
  LookForNewFiles();
  entry.ClearReadings();
  entry.SetAnalysisText(key);
  // Each member's filter reads the key as the one before it did.
  CKeyProbe probe(key);
  // Most keys recognition asks for are in no member: the members' filters
  // together tell most of them at once.
  const uint32_t mayHold = KeyFiltersThatMayHold(probe);
  if (mayHold == 0) return false;
  // A member that knows a key is absent is not asked to look, and the
  // working entry is made only for one that looks.
  CEntryWordHandle working;
  bool made = false;
  bool found = false;
  for (int32_t p = 0; p < PositionCount(); ++p) {
    const SPosition position = PositionAt(p);
    bool here = false;
    // Filters that answered for the position have told it already.
    if (position.active &&
        (mayHold == ~0u || (mayHold & positionFilters_[static_cast<size_t>(p)]) != 0) &&
        position.member->MayHoldKey(probe)) {
      if (!made) {
        working = NewEntry();
        made = true;
      }
      here = position.member->FindProbedEntry(probe, working);
      // Done before the merge, so that the readings handed to the caller already tell which member
      // they came from. IndexAt turns the position into the member index that the edit requests
      // expect.
      MarkReadingsWithMember(working, IndexAt(p));
      if (here) {
        if (!entry.MergeReadings(working)) return false;
        found = true;
        continue;
      }
    }
    // Reached when a position gave no entry, inactive ones included. One failed member fails the
    // whole look-up, as a partial answer would look complete.
    if (position.member != nullptr && position.member->HasFailed()) {
      TakeCodeOf(*position.member);
      return false;
    }
  }
  return found;
}

// Works in two passes: the first asks each active member for its nearest key and measures how much
// of it agrees with the wanted one, the second asks the best again and merges their entries. For
// "housing", answers "house", "hour" and "houses" share 4, 3 and 4 bytes, so the first and third
// contribute. Entry is not cleared here; readings it already holds stay and count in the result.
bool CDictionaryChain::FindNearest(const CRefString& key, CWordHandle& entry) {
  CEntryWordHandle working = NewEntry();
  std::array<uint32_t, kMaxMembers> lengths{};
  std::array<CRefString, kMaxMembers> foundKeys;
  uint32_t best = 0;
  CRefString reference;
  const int32_t positions = PositionCount();
  for (int32_t p = 0; p < positions; ++p) {
    const SPosition position = PositionAt(p);
    if (!position.active || !position.member->FindNearest(key, working)) continue;
    MarkReadingsWithMember(working, IndexAt(p));
    foundKeys[static_cast<size_t>(p)] = working.GetEntryKey();
    lengths[static_cast<size_t>(p)] = CommonLength(key, foundKeys[static_cast<size_t>(p)]);
    if (lengths[static_cast<size_t>(p)] > best) best = lengths[static_cast<size_t>(p)];
    // Overwritten by each answer and used only if no answer shares even its first byte with the
    // key.
    reference = foundKeys[static_cast<size_t>(p)];
  }
  for (int32_t p = 0; p < positions; ++p) {
    const SPosition position = PositionAt(p);
    if (!position.active) continue;
    const CRefString& found = foundKeys[static_cast<size_t>(p)];
    // Every member whose answer shares the longest beginning contributes;
    // with no common beginning at all, those that answered the reference
    // key (the last answer) do.
    const bool contributes = best > 0 ? lengths[static_cast<size_t>(p)] == best
                                      : !found.IsEmpty() && CompareBytes(found, reference) == 0;
    if (!contributes || !position.member->FindNearest(key, working)) continue;
    MarkReadingsWithMember(working, IndexAt(p));
    if (!entry.MergeReadings(working)) return false;
  }
  return entry.GetReadingCount() > 0;
}

bool CDictionaryChain::FindLongestPrefix(const CRefString& text, uint8_t& length,
                                         CWordHandle& entry) {
  entry.ClearReadings();
  length = 0;
  // Each member answers into a word of its own, and the earliest of the
  // longest answers is handed over as its member hands an entry over:
  // asking the winner again would repeat its whole walk.
  CEntryWordHandle best;
  uint8_t longest = 0;
  for (int32_t p = 0; p < PositionCount(); ++p) {
    const SPosition position = PositionAt(p);
    if (!position.active) continue;
    CEntryWordHandle working = NewEntry();
    uint8_t found = 0;
    if (!position.member->FindLongestPrefix(text, found, working)) continue;
    MarkReadingsWithMember(working, IndexAt(p));
    // Strictly greater, so on a tie the earlier position keeps its place: lengths 4, 7 and 7
    // choose the second. An answer of length 0 never becomes the best.
    if (found > longest) {
      longest = found;
      best = working;
    }
  }
  if (longest == 0) return false;
  HandOverEntry(best, entry);
  length = longest;
  return true;
}

// Stops at the first member that has the key. Member failures are not looked at here; HasFailed,
// which asks the members, shows them after a false.
bool CDictionaryChain::ContainsKey(const CRefString& key) {
  for (int32_t p = 0; p < PositionCount(); ++p) {
    const SPosition position = PositionAt(p);
    if (position.active && position.member->ContainsKey(key)) return true;
  }
  return false;
}

bool CDictionaryChain::MayBeginMultiWordKey(const CRefString& wordKey) {
  for (int32_t p = 0; p < PositionCount(); ++p) {
    const SPosition position = PositionAt(p);
    if (position.active && position.member->MayBeginMultiWordKey(wordKey)) return true;
  }
  return false;
}

bool CDictionaryChain::StepEntry(int32_t direction, uint8_t categoryFilter, CWordHandle& entry) {
  if (count_ == 0) {
    entry.ClearReadings();
    return false;
  }
  // Stepping is not merged: member 0, the first one added, is walked alone, whatever the order
  // says. At its end or on failure the entry is emptied and the member's code moves to the chain.
  if (members_[0]->StepEntry(direction, categoryFilter, entry)) return true;
  entry.ClearReadings();
  TakeCodeOf(*members_[0]);
  return false;
}

// Adds to forms without clearing it first, so what the caller put there remains. A member without
// an index simply contributes nothing, while a failed one makes the answer false even if forms has
// already grown.
bool CDictionaryChain::LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) {
  bool found = false;
  CCodedTextArray working;
  for (int32_t p = 0; p < PositionCount(); ++p) {
    const SPosition position = PositionAt(p);
    working.Clear();
    if (position.active && position.member->LookUpSecondaryIndex(word, working)) {
      CCodedTextArray::Union(forms, working, forms);
      found = true;
      continue;
    }
    if (position.member != nullptr && position.member->HasFailed()) {
      TakeCodeOf(*position.member);
      return false;
    }
  }
  return found;
}

// One active member without an index is enough for false. With no active position the answer is
// true.
bool CDictionaryChain::HasSecondaryIndex() const {
  for (int32_t p = 0; p < PositionCount(); ++p) {
    const SPosition position = PositionAt(p);
    if (position.active && !position.member->HasSecondaryIndex()) return false;
  }
  return true;
}

std::unique_ptr<CDictionaryCursor> CDictionaryChain::CreateCursor() {
  // The allocation does not throw, so the caller may receive a null pointer and must test it.
  return std::unique_ptr<CDictionaryCursor>(new (std::nothrow) CDictionaryChainCursor());
}

// ---------------------------------------------------------------------------
// Members and information.

int32_t CDictionaryChain::FindMember(const CRefString& name) const {
  // Names under three characters are never looked for.
  if (name.GetLength() < 3) return -1;
  for (int32_t i = 0; i < count_; ++i) {
    if (names_[static_cast<size_t>(i)].Compare(name, 0) == kCompareEqual) return i;
  }
  return -1;
}

CRefString CDictionaryChain::GetMemberName(int32_t index) const {
  return IsMember(index) ? names_[static_cast<size_t>(index)] : CRefString();
}

bool CDictionaryChain::CollectInfo(CDictionaryInfoArray& list) const {
  // Covers all members by index, including those inactive in the order.
  for (int32_t i = 0; i < count_; ++i) members_[static_cast<size_t>(i)]->CollectInfo(list);
  return true;
}

// ---------------------------------------------------------------------------
// Requests by member index: the index picks the member directly.

int32_t CDictionaryChain::AfterEdit(int32_t result) {
  if (result == 0) RebuildAbbreviations();
  return result;
}

bool CDictionaryChain::HasHeadword(int32_t index, const CRefString& headword) {
  // The index is passed on as well as used to pick the member; a plain table may ignore it, as
  // CCtreeDictTable does when finding headwords.
  return IsMember(index) && GetMember(index)->HasHeadword(index, headword);
}

void CDictionaryChain::GetEntry(CDictionaryEntry& entry, int32_t index,
                                const CRefString& headword) {
  if (!IsMember(index)) {
    // Clears the entry so that the caller does not take an earlier headword's content for the
    // answer.
    entry.Clear();
    return;
  }
  GetMember(index)->GetEntry(entry, index, headword);
}

void CDictionaryChain::GetEntryForEdit(CDictionaryEntry& entry, int32_t index,
                                       const CRefString& headword) {
  if (!IsMember(index)) {
    entry.Clear();
    return;
  }
  GetMember(index)->GetEntryForEdit(entry, index, headword);
}

int32_t CDictionaryChain::AddReadings(int32_t index, const CRefString& headword,
                                      const CDictionaryEntry& entry,
                                      const CCodedTextArray& formsToIndex) {
  // An index outside the members changes nothing and answers 0; the other edit requests below do
  // the same.
  if (!IsMember(index)) return 0;
  return AfterEdit(GetMember(index)->AddReadings(index, headword, entry, formsToIndex));
}

int32_t CDictionaryChain::ReplaceReadings(int32_t index, const CRefString& headword,
                                          const CDictionaryEntry& entry,
                                          const CCodedTextArray& formsToIndex,
                                          const CCodedTextArray& formsToUnindex) {
  if (!IsMember(index)) return 0;
  return AfterEdit(
      GetMember(index)->ReplaceReadings(index, headword, entry, formsToIndex, formsToUnindex));
}

int32_t CDictionaryChain::ReplaceReadingsAndRelease(int32_t index, const CRefString& headword,
                                                    const CDictionaryEntry& entry,
                                                    const CCodedTextArray& formsToIndex,
                                                    const CCodedTextArray& formsToUnindex) {
  if (!IsMember(index)) return 0;
  return AfterEdit(GetMember(index)->ReplaceReadingsAndRelease(index, headword, entry, formsToIndex,
                                                               formsToUnindex));
}

int32_t CDictionaryChain::DeleteHeadword(int32_t index, const CRefString& headword,
                                         const CCodedTextArray& formsToUnindex) {
  if (!IsMember(index)) return 0;
  return AfterEdit(GetMember(index)->DeleteHeadword(index, headword, formsToUnindex));
}

int32_t CDictionaryChain::ReleaseEntry(int32_t index, const CRefString& headword) {
  if (!IsMember(index)) return 0;
  // Releasing does not go through AfterEdit, so the abbreviations stay as they are.
  return GetMember(index)->ReleaseEntry(index, headword);
}

CRefString CDictionaryChain::FindNextHeadword(int32_t index, const CRefString& text) {
  return IsMember(index) ? GetMember(index)->FindNextHeadword(index, text) : CRefString();
}

CRefString CDictionaryChain::FindPreviousHeadword(int32_t index, const CRefString& text) {
  return IsMember(index) ? GetMember(index)->FindPreviousHeadword(index, text) : CRefString();
}

// ---------------------------------------------------------------------------
// Merged neighbours.

CRefString CDictionaryChain::NeighbourHeadword(const CRefString& text, bool next) {
  CRefString best;
  for (int32_t p = 0; p < PositionCount(); ++p) {
    const SPosition position = PositionAt(p);
    if (!position.active) continue;
    const CRefString answer =
        next ? position.member->GetNextHeadword(text) : position.member->GetPreviousHeadword(text);
    if (answer.IsEmpty()) continue;
    // An equal answer leaves the earlier member's text standing.
    if (best.IsEmpty() || answer.Compare(best, 0) == (next ? kCompareLess : kCompareGreater)) {
      best = answer;
    }
  }
  return best;
}

CRefString CDictionaryChain::GetNextHeadword(const CRefString& text) {
  return NeighbourHeadword(text, true);
}

CRefString CDictionaryChain::GetPreviousHeadword(const CRefString& text) {
  return NeighbourHeadword(text, false);
}

// The first position holding the word decides inMain, so the order matters when several members
// have it.
bool CDictionaryChain::ContainsWord(const CRefString& word, uint8_t& inMain) {
  for (int32_t p = 0; p < PositionCount(); ++p) {
    const SPosition position = PositionAt(p);
    if (position.active && position.member->ContainsWord(word, inMain)) return true;
  }
  return false;
}

CRefString CDictionaryChain::FindNearestKey(const CRefString& word, uint8_t& inMain) {
  // A word that is present is returned as the caller wrote it; otherwise the key before it is
  // preferred, and the key after it serves only when nothing precedes. Each call may rewrite
  // inMain, which ends up describing the last one made.
  if (ContainsWord(word, inMain)) return word;
  const CRefString previous = FindPreviousKey(word, inMain);
  return previous.IsEmpty() ? FindNextKey(word, inMain) : previous;
}

CRefString CDictionaryChain::NeighbourKey(const CRefString& word, bool next, uint8_t& inMain) {
  CRefString best;
  for (int32_t p = 0; p < PositionCount(); ++p) {
    const SPosition position = PositionAt(p);
    if (!position.active) continue;
    uint8_t flag = 0;
    const CRefString answer = next ? position.member->FindNextKey(word, flag)
                                   : position.member->FindPreviousKey(word, flag);
    // While nothing has been found any answer is accepted, an empty one included, and its flag
    // goes into inMain. Once best holds a key, an empty answer cannot displace it, and an equal
    // one leaves the earlier member's flag standing.
    if (best.IsEmpty() ||
        (!answer.IsEmpty() && answer.Compare(best, 0) == (next ? kCompareLess : kCompareGreater))) {
      best = answer;
      inMain = flag;
    }
  }
  return best;
}

CRefString CDictionaryChain::FindNextKey(const CRefString& word, uint8_t& inMain) {
  return NeighbourKey(word, true, inMain);
}

CRefString CDictionaryChain::FindPreviousKey(const CRefString& word, uint8_t& inMain) {
  return NeighbourKey(word, false, inMain);
}

// ---------------------------------------------------------------------------
// The cursor.

CDictionaryChainCursor::~CDictionaryChainCursor() = default;

// The chain's cursor yields no entries: the word is emptied and the answer is false on each call.
bool CDictionaryChainCursor::ReadCurrentEntry(CWordHandle& entry) {
  entry.ClearReadings();
  return false;
}
