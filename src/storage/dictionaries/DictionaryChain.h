// CDictionaryChain: the dictionary of one translation direction, seen as
// one table whose answers come from up to 50 member tables, asked in the
// order a session sets (SetMemberOrder). Lookups merge: FindEntry collects
// the readings of every active member that holds the key, each reading
// marked with the index of its member; neighbour searches keep the nearest
// answer, the earliest member's on a tie. Editing requests name one member
// by index and go to that member alone.
//
// Positions: with an order of n pairs, position p is the member that pair
// p names, active when the pair says so; without one, position p is member
// p, active when the member's own flag is set.
//
// Missed look-ups: most keys recognition proposes are in no member. The
// chain keeps the key filters of its active members together (ListKeyFilters)
// and misses a key that none of them may hold without asking a member; it
// takes the filters afresh whenever the look-up generation has moved (a
// member failing, opening or closing, made a filter, was switched on or
// off) or the order changed. A member that cannot answer by filters alone
// (an open user dictionary) has every key looked up as before.
//
// SetMemberOrder runs before every request: an order equal to the one in
// force (pair by pair over the new list) costs one comparison and changes
// nothing; only a changed order is copied and rebuilds the abbreviations.
//
// Statuses: HasFailed and TakeStatus look at the chain's own status and at
// every member's. Owns its members (not the designated user member); not
// copyable.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"
#include "storage/LookUpGeneration.h"
#include "storage/dictionaries/DictionaryTable.h"
#include "storage/dictionaries/KeyFilterList.h"

class CDictionaryChain : public CDictionaryTable {
 public:
  static constexpr int32_t kMaxMembers = 50;
  // The mode that designates the user member instead of adding a member.
  static constexpr int32_t kUserMemberMode = 2;

  CDictionaryChain(int32_t firstLanguage, int32_t secondLanguage);
  ~CDictionaryChain() override;

  // Takes the table as the next member (mode 2: as the user member, not
  // owned). False, the table staying the caller's, for a null table, one
  // that has failed, or a 51st member.
  [[nodiscard]] bool AddMember(std::unique_ptr<CDictionaryTable>& table, const CRefString& name,
                               int32_t mode);
  // The user member (mode 2) is not owned.
  void SetUserMember(CDictionaryTable* table) { userMember_ = table; }
  // The abbreviations of the active positions, in position order.
  void RebuildAbbreviations();

  // Table operations of the interface, in slot order.
  bool HasFailed() const override;
  int32_t TakeStatus() override;
  int32_t GetStatus() const override;
  bool IsWritable() const override;
  bool IsUserTableWritable() const override;
  bool FindEntry(const CRefString& key, CWordHandle& entry) override;
  // Every member looks; FindEntry asks before its filters answer.
  void LookForNewFiles() override;
  // Asks every member, so that none keeps an answer for a later ask.
  bool TakeMadeAnew() override;
  bool FindNearest(const CRefString& key, CWordHandle& entry) override;
  bool FindLongestPrefix(const CRefString& text, uint8_t& length, CWordHandle& entry) override;
  bool ContainsKey(const CRefString& key) override;
  // Member 0 alone; a chain without members finds nothing.
  bool StepEntry(int32_t direction, uint8_t categoryFilter, CWordHandle& entry) override;
  bool LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) override;
  bool HasSecondaryIndex() const override;
  bool SetMemberOrder(const CDictionaryOrder& order) override;
  CDictionaryTable* GetMainTable() override;
  CDictionaryTable* GetUserTable() override { return userMember_; }
  void Reserved17() override;
  bool WriteEntry(const CWordHandle&) override { return false; }
  std::unique_ptr<CDictionaryCursor> CreateCursor() override;
  const CWordSet& GetAbbreviations() const override { return AbbreviationsRef(); }
  int32_t GetMemberCount() const override { return count_; }
  int32_t FindMember(const CRefString& name) const override;
  CRefString GetMemberName(int32_t index) const override;
  bool CollectInfo(CDictionaryInfoArray& list) const override;
  bool HasHeadword(int32_t index, const CRefString& headword) override;
  void GetEntry(CDictionaryEntry& entry, int32_t index, const CRefString& headword) override;
  void GetEntryForEdit(CDictionaryEntry& entry, int32_t index, const CRefString& headword) override;
  int32_t AddReadings(int32_t index, const CRefString& headword, const CDictionaryEntry& entry,
                      const CCodedTextArray& formsToIndex) override;
  int32_t ReplaceReadings(int32_t index, const CRefString& headword, const CDictionaryEntry& entry,
                          const CCodedTextArray& formsToIndex,
                          const CCodedTextArray& formsToUnindex) override;
  int32_t ReplaceReadingsAndRelease(int32_t index, const CRefString& headword,
                                    const CDictionaryEntry& entry,
                                    const CCodedTextArray& formsToIndex,
                                    const CCodedTextArray& formsToUnindex) override;
  int32_t DeleteHeadword(int32_t index, const CRefString& headword,
                         const CCodedTextArray& formsToUnindex) override;
  int32_t ReleaseEntry(int32_t index, const CRefString& headword) override;
  CRefString FindNextHeadword(int32_t index, const CRefString& text) override;
  CRefString FindPreviousHeadword(int32_t index, const CRefString& text) override;
  CRefString GetNextHeadword(const CRefString& text) override;
  CRefString GetPreviousHeadword(const CRefString& text) override;
  bool ContainsWord(const CRefString& word, uint8_t& inMain) override;
  CRefString FindNearestKey(const CRefString& word, uint8_t& inMain) override;
  CRefString FindNextKey(const CRefString& word, uint8_t& inMain) override;
  CRefString FindPreviousKey(const CRefString& word, uint8_t& inMain) override;
  // Whether any active member may hold such a key.
  bool MayBeginMultiWordKey(const CRefString& wordKey) override;

  // Inspection.
  CDictionaryTable* GetMember(int32_t index) const {
    return IsMember(index) ? members_[static_cast<size_t>(index)].get() : nullptr;
  }
  int32_t GetMemberMode(int32_t index) const;
  const CDictionaryOrder& GetOrder() const { return order_; }
  // How often a changed order was taken (an unchanged one is not counted).
  uint32_t GetOrderChanges() const { return orderChanges_; }
  // How many look-ups the members' key filters answered alone.
  uint32_t GetFilteredMisses() const { return filteredMisses_; }

 private:
  // One position of the walk: its member (null for an order pair naming no
  // member) and whether it is active.
  struct SPosition {
    CDictionaryTable* member;
    bool active;
  };
  // Asked for every position of every look-up: inline.
  int32_t PositionCount() const {
    return order_.GetCount() != 0 ? static_cast<int32_t>(order_.GetCount()) : count_;
  }
  SPosition PositionAt(int32_t position) const {
    if (order_.GetCount() == 0) {
      CDictionaryTable* member = GetMember(position);
      return SPosition{member, member != nullptr && member->IsActive()};
    }
    const CDictionaryOrderPair& pair = order_.GetAt(static_cast<uint32_t>(position));
    CDictionaryTable* member = GetMember(pair.memberIndex);
    return SPosition{member, member != nullptr && pair.active != 0};
  }
  // The member's index, or -1.
  int32_t IndexAt(int32_t position) const {
    if (order_.GetCount() == 0) return position;
    const int32_t index = order_.GetAt(static_cast<uint32_t>(position)).memberIndex;
    return IsMember(index) ? index : -1;
  }
  CEntryWordHandle NewEntry() const;
  // The members' key filters that may hold the probe's key (every bit
  // when they cannot tell, 0 when the key is in no active member); they
  // are taken afresh first when out of date.
  uint32_t KeyFiltersThatMayHold(CKeyProbe& probe) {
    if (keyFilterGeneration_ != lookup_generation::Current()) TakeKeyFilters();
    if (!keyFiltersAnswer_) return ~0u;
    const uint32_t mayHold = keyFilters_.FiltersThatMayHold(probe);
    if (mayHold == 0) ++filteredMisses_;
    return mayHold;
  }
  void TakeKeyFilters();
  void ForgetKeyFilters() { keyFilterGeneration_ = 0; }
  // A member's code goes into the chain's status.
  void TakeCodeOf(CDictionaryTable& member);
  static void MarkReadingsWithMember(CWordHandle& entry, int32_t index);
  bool IsMember(int32_t index) const { return index >= 0 && index < count_; }
  // After an edit a member answered with 0.
  int32_t AfterEdit(int32_t result);
  CRefString NeighbourHeadword(const CRefString& text, bool next);
  CRefString NeighbourKey(const CRefString& word, bool next, uint8_t& inMain);

  CDictionaryTable* userMember_ = nullptr;
  std::array<std::unique_ptr<CDictionaryTable>, kMaxMembers> members_;
  std::array<CRefString, kMaxMembers> names_;
  std::array<int32_t, kMaxMembers> modes_{};
  int32_t count_ = 0;
  CDictionaryOrder order_;
  uint32_t orderChanges_ = 0;
  // The active members' key filters, as of the generation (0: never).
  CKeyFilterList keyFilters_;
  uint64_t keyFilterGeneration_ = 0;
  // Whether the filters answer for every member.
  bool keyFiltersAnswer_ = false;
  // Each position's filters, kUnread among them: a position none of whose
  // filters may hold a key read by the filters is not asked about it.
  std::array<uint32_t, kMaxMembers> positionFilters_{};
  uint32_t filteredMisses_ = 0;
};

// The chain's cursor finds nothing: a chain is walked through its members.
class CDictionaryChainCursor : public CDictionaryCursor {
 public:
  CDictionaryChainCursor() = default;
  ~CDictionaryChainCursor() override;
  bool SeekEntry(CWordHandle&, const CRefString&) override { return false; }
  bool NextEntry(CWordHandle&) override { return false; }
  bool PreviousEntry(CWordHandle&) override { return false; }
  bool ReadCurrentEntry(CWordHandle& entry) override;
};
