// Name lists: how the entry editor names word classes, genders, entry
// statuses and dictionaries, and the three list boxes of the editor rows
// that offer them.
//
// Word classes and dictionaries are named by the engine (through the pair
// session); genders and statuses by the German string resources. The list
// boxes cache what the engine answers so a row can be loaded many times
// without asking again, and renew the cache when the session's chain or UI
// language changes (another language pair, a new user dictionary).
//
// Every box keeps, for each of its entries, the code or dictionary item
// the entry stands for, and selects and answers by that position, never by
// the text alone: two dictionaries of one name stay two entries, and the
// selection of either answers its own item.
//
// Dictionary numbering: the boxes and sections use the items of the
// engine's dictionary list (GetDictionaryInfo). The operations that take a
// dictionary (HasHeadword, GetEntry, StoreEntry ...) take the chain member
// of the item instead (CPairSession::GetDictionaryMember); an overlay gives
// two items for one member, the read-only main table's and the user
// table's. The dictionary box offers only writable items, so a main table
// is never chosen as a store target.
//
// Nothing here fails: an empty session fills empty boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/strings/RefString.h"
#include "workbench/ui/Controls.h"

class CFeatureSpecSet;
class CPairSession;

// Gender codes of the workbench.
enum : int32_t {
  kGenderNone = 0,
  kGenderMasculine = 1,
  kGenderFeminine = 2,
  kGenderNeuter = 3,
  kGenderBoth = 4,
};

// Entry statuses, the fourth field of a dictionary entry.
enum : int32_t {
  kEntryStatusAdded = 1,     // only in the user dictionary
  kEntryStatusChanged = 2,   // a user change over an original entry
  kEntryStatusOriginal = 3,  // in the closed part of the dictionary
};

// Word-class codes the lists treat specially.
enum : uint8_t {
  kWordClassNone = 0,
  kWordClassNoun = 1,
  kWordClassVerb = 3,
  kWordClassNeverListed = 11,
};

// How many lines the editor's list boxes show.
inline constexpr int16_t kNameListLines = 7;

// The gender's name (1 "Maskulin", 2 "Feminin", 3 "Neutrum", 4 "M/F");
// empty for any other code.
CRefString GetGenderName(int32_t code);
// The entry status's name (1 "Hinzufügung", 2 "Geändert", 3 "Original");
// empty for any other value.
CRefString GetEntryStatusName(int32_t status);

// The gender a set of attributes carries: 1 for a spec named Masculine,
// else 2 Feminine, else 3 Neuter, else 4 BothGenders, else 0. The first
// name in that order wins, so Masculine with Feminine is 1.
int32_t GetGenderFromAttributes(const CFeatureSpecSet& set);
// Removes every gender spec from the set; for a code 1 to 4 then appends
// the matching spec without values. False when the set ran out of memory
// (its status then says 3000).
[[nodiscard]] bool SetGenderAttributes(int32_t code, CFeatureSpecSet& set);
// Sorts the set's specs by name in place (CRefString order).
void SortFeatureSpecs(CFeatureSpecSet& set);

// The dictionary item that takes the stores for item n: n itself when it is
// writable, else the writable item of the same chain member (the user table
// of an overlay); -1 when there is none or n is no item.
int32_t GetStoreItem(const CPairSession& session, int32_t item);

// The word classes of the session's UI language.
class CWordClassListBox : public sv::ListBox {
 public:
  CWordClassListBox(sv::Window* parent, const sv::ResId& resId);
  explicit CWordClassListBox(sv::Window* parent, sv::WinBits style = sv::WinBits());

  // Caches the engine's class names (again when the engine or the UI
  // language changed) and refills the box, in code order, with every named
  // class but code 11, and without the verb when withoutVerbs is set; the
  // box is refilled only when that flag or the cache changed. Sized for 7
  // lines.
  void Fill(const CPairSession& session, bool withoutVerbs = false);
  // Selects the entry of the code; no selection when the box lacks it.
  void SelectClass(uint8_t code);
  // The code of the selected entry; 0 (no gender) when nothing is selected.
  uint8_t GetSelectedClass() const;
  // The cached name of a code; empty when it has none or is not cached.
  CRefString GetClassName(uint8_t code) const;
  // The codes of the box's entries, in their order.
  const std::vector<uint8_t>& GetListedClasses() const { return listed_; }
  // Drops the cache; the next Fill asks the engine again.
  void ForgetNames();

 private:
  static constexpr uint8_t kNotFilled = 0xFF;

  std::vector<CRefString> names_;  // by class code
  std::vector<uint8_t> listed_;    // the code of each entry
  const void* cachedEngine_ = nullptr;
  int32_t cachedUiLanguage_ = -1;
  uint8_t lastVariant_ = kNotFilled;
};

// The genders: four for a German source language, three (no neuter) for any
// other.
class CGenderListBox : public sv::ListBox {
 public:
  CGenderListBox(sv::Window* parent, const sv::ResId& resId);
  explicit CGenderListBox(sv::Window* parent, sv::WinBits style = sv::WinBits());

  // Refills when the box is empty or the kind of source language (German or
  // not) differs from the last fill. Sized for 7 lines.
  void Fill(const CPairSession& session);
  // Selects the entry of the code (1 to 4); no selection when the box
  // lacks it.
  void SelectGender(int32_t code);
  // The code of the selected entry; 0 (no gender) when nothing is selected.
  int32_t GetSelectedGender() const;
  const std::vector<int32_t>& GetListedGenders() const { return listed_; }

 private:
  std::vector<int32_t> listed_;  // the code of each entry
  bool filledForGerman_ = false;
};

// The title of the dictionary an entry shown under item i comes from. An
// entry the user never touched (original) under the user table that lies
// over a main table is the installation's, and is named so; any other
// entry takes the item's own title.
CRefString GetEntryDictionaryTitle(const CPairSession& session, int32_t item, int32_t entryStatus);

// Whether item i is a user table laid over a main table (the item before
// it, of the same chain member and read-only).
bool LiesOverMainTable(const CPairSession& session, int32_t item);

// The item of the table that holds the headword among the tables of item
// i's chain member: i itself, except for a word that only the main table
// under a user table holds (the installation's word, which the user has
// not changed), which is the main table's; -1 when the member does not
// hold the word. The member's look-ups leave their status in the session.
int32_t GetItemHoldingHeadword(const CPairSession& session, int32_t item, const CWideString& headword);

// The dictionaries of the session that take stores.
class CNameListBox : public sv::ListBox {
 public:
  CNameListBox(sv::Window* parent, const sv::ResId& resId);
  explicit CNameListBox(sv::Window* parent, sv::WinBits style = sv::WinBits());

  // Caches the dictionary names (again when the chain changed: another
  // engine or direction, another number of dictionaries). Refills unless
  // the headword, not empty, and the mode (not add) are those of the last
  // fill and the cache stands: every writable dictionary in item order,
  // leaving out, in add mode with a headword, the dictionaries that
  // already hold it themselves (a user table whose main table alone holds
  // it stays). Sized for 7 lines, and as wide as its widest writable
  // dictionary's name also when some are left out.
  void FillDictionaries(const CPairSession& session, const CRefString& headword, bool addMode);
  // Selects the entry of dictionary item i, or, for a read-only item, the
  // entry of its member's store item; no selection when the box lacks both.
  void SelectIndex(int32_t item);
  // The item of the selected entry; 0 when nothing is selected.
  int32_t GetSelectedIndex() const;
  // The cached name of item i; empty past the cache.
  CRefString GetDictionaryName(int32_t item) const;
  int32_t GetCachedCount() const { return static_cast<int32_t>(names_.size()); }
  // The items of the box's entries, in their order.
  const std::vector<int32_t>& GetListedItems() const { return listed_; }
  // Drops the cache and the remembered headword; the next fill asks the
  // engine again.
  void ForgetNames();

 private:
  struct SChainKey {
    const void* engine = nullptr;
    int32_t source = -1;
    int32_t target = -1;
    int32_t count = -1;
    bool operator==(const SChainKey&) const = default;
  };
  static SChainKey KeyOf(const CPairSession& session);
  void CacheNames(const CPairSession& session);

  std::vector<CRefString> names_;  // by dictionary item
  std::vector<int32_t> members_;   // the chain member of each item
  std::vector<int32_t> storeItems_;  // GetStoreItem of each item
  std::vector<int32_t> listed_;    // the item of each entry
  SChainKey key_;
  CRefString lastHeadword_;
  bool lastAddMode_ = false;
  bool filled_ = false;
};
