/*
 * Fills the entry editor's list boxes for word classes, genders and dictionaries, and finds the
 * dictionary item that holds a word or takes its changes. Each box keeps listed_ parallel to its
 * entries: InsertCoded grows both together, and SelectCoded and SelectedCode translate between
 * position and code, so an entry inserted any other way would break the mapping. A fill has to run
 * before a selection can be set or read, and it may keep the entries of an earlier call. The
 * dictionary box works from arrays that CacheNames builds, indexed by item.
 */
#include "workbench/editor/NameLists.h"

#include <algorithm>

#include "model/grammar/FeatureSpec.h"
#include "workbench/common/Messages.h"
#include "workbench/common/PairSession.h"
#include "workbench/controls/RowSizer.h"

namespace {

// The gender attribute names, by gender code 1 to 4.
const char* const kGenderSpecNames[] = {"Masculine", "Feminine", "Neuter", "BothGenders"};

// Windows primary language id of German.
constexpr int32_t kGermanLangId = 7;

// What a list box adds to its widest entry (the row sizer's measure).
constexpr int32_t kNameBoxTextMargin = 32;

void SizeForLines(sv::ListBox& box) {
  CRowSizer sizer;
  sizer.Start(kSizeKindListBox, kSizeKindListBox);
  sizer.SetRows(kNameListLines);
  sizer.Add(box, kSizeKindListBox, kSizeKindListBox);
}

// Inserts the text and records what it stands for at the position the box
// gave it.
template <typename T>
void InsertCoded(sv::ListBox& box, std::vector<T>& codes, const CRefString& text, T code) {
  // The box chooses the position, and codes must take the code at the same one: with codes 1 and 3
  // listed and position 1 returned, code 2 makes 1, 2, 3. A position beyond the end is brought
  // down to the end, which keeps the insert within the vector.
  const uint16_t pos = box.InsertEntry(text);
  const size_t at = std::min<size_t>(pos, codes.size());
  codes.insert(codes.begin() + static_cast<std::ptrdiff_t>(at), code);
}

template <typename T>
void SelectCoded(sv::ListBox& box, const std::vector<T>& codes, T code) {
  const auto it = std::find(codes.begin(), codes.end(), code);
  if (it == codes.end()) {
    box.SetNoSelection();
    return;
  }
  box.SelectEntryPos(static_cast<uint16_t>(it - codes.begin()));
}

// The code of the selected entry, or the fallback when none is selected.
template <typename T>
T SelectedCode(const sv::ListBox& box, const std::vector<T>& codes, T fallback) {
  const uint16_t pos = box.GetSelectEntryPos();
  return pos < codes.size() ? codes[pos] : fallback;
}

// Sorts the specs from low to high, both included, by name; equal names may change their order.
// For C, A, B the pivot A swaps the first two, giving A, C, B, and the loop then goes on with the
// last two.
void QuickSortSpecs(CFeatureSpecSet& set, int32_t low, int32_t high) {
  while (low < high) {
    const CRefString pivot = set.GetAt(static_cast<uint32_t>(low + (high - low) / 2)).GetName();
    int32_t i = low;
    int32_t j = high;
    // Both scans stop at a name equal to the pivot, so they need no bounds test of their own.
    while (i <= j) {
      while (set.GetAt(static_cast<uint32_t>(i)).GetName().Compare(pivot, 0) == kCompareLess) ++i;
      while (pivot.Compare(set.GetAt(static_cast<uint32_t>(j)).GetName(), 0) == kCompareLess) --j;
      if (i <= j) {
        if (i != j) {
          // Both are copied before the first SetAt, so that overwriting position i cannot lose the
          // spec meant for j.
          const CFeatureSpec left = set.GetAt(static_cast<uint32_t>(i));
          const CFeatureSpec right = set.GetAt(static_cast<uint32_t>(j));
          (void)set.SetAt(static_cast<uint32_t>(i), right);
          (void)set.SetAt(static_cast<uint32_t>(j), left);
        }
        ++i;
        --j;
      }
    }
    // Recurse into the smaller side so the depth stays logarithmic.
    if (j - low < high - i) {
      QuickSortSpecs(set, low, j);
      low = i;
    } else {
      QuickSortSpecs(set, i, high);
      high = j;
    }
  }
}

}  // namespace

CRefString GetGenderName(int32_t code) {
  switch (code) {
    case kGenderMasculine: return GetResString(kStrGenderMasculine);
    case kGenderFeminine: return GetResString(kStrGenderFeminine);
    case kGenderNeuter: return GetResString(kStrGenderNeuter);
    case kGenderBoth: return GetResString(kStrGenderBoth);
    default: return CRefString();
  }
}

CRefString GetEntryStatusName(int32_t status) {
  switch (status) {
    case kEntryStatusAdded: return GetResString(kStrStatusAdded);
    case kEntryStatusChanged: return GetResString(kStrStatusChanged);
    case kEntryStatusOriginal: return GetResString(kStrStatusOriginal);
    default: return CRefString();
  }
}

int32_t GetGenderFromAttributes(const CFeatureSpecSet& set) {
  // The lowest code wins when several gender attributes are present: Masculine with Neuter gives
  // 1.
  for (int32_t code = kGenderMasculine; code <= kGenderBoth; ++code) {
    if (set.Contains(kGenderSpecNames[code - 1])) return code;
  }
  return kGenderNone;
}

bool SetGenderAttributes(int32_t code, CFeatureSpecSet& set) {
  // Walks from the end, so a removal moves only specs already looked at.
  for (uint32_t i = set.GetCount(); i-- > 0;) {
    const CRefString& name = set.GetAt(i).GetName();
    for (const char* genderName : kGenderSpecNames) {
      if (name == genderName) {
        set.RemoveAt(i);
        // The spec that name refers to is gone, so the comparison must stop here.
        break;
      }
    }
  }
  // A code outside 1 to 4 only removes, and the set then carries no gender.
  if (code < kGenderMasculine || code > kGenderBoth) return set.GetStatus() == 0;
  CFeatureSpec spec;
  spec.SetName(kGenderSpecNames[code - 1]);
  return set.Append(spec);
}

void SortFeatureSpecs(CFeatureSpecSet& set) {
  if (set.GetCount() < 2) return;
  QuickSortSpecs(set, 0, static_cast<int32_t>(set.GetCount()) - 1);
}

// Finds where a change to this item's words is stored: the item itself when writable, else the
// first writable item with the same member. With a read-only item 0 and a writable item 1 both on
// member 2, either gives 1. An item with a negative member or without a writable partner gives -1.
int32_t GetStoreItem(const CPairSession& session, int32_t item) {
  const int32_t member = session.GetDictionaryMember(item);
  if (member < 0) return -1;
  if (session.IsDictionaryWritable(item)) return item;
  const int32_t count = session.GetDictionaryCount();
  for (int32_t other = 0; other < count; ++other) {
    if (other != item && session.GetDictionaryMember(other) == member &&
        session.IsDictionaryWritable(other)) {
      return other;
    }
  }
  return -1;
}

// ---------------------------------------------------------------- word classes

CWordClassListBox::CWordClassListBox(sv::Window* parent, const sv::ResId& resId)
    : sv::ListBox(parent, resId) {}

CWordClassListBox::CWordClassListBox(sv::Window* parent, sv::WinBits style)
    : sv::ListBox(parent, style) {}

void CWordClassListBox::Fill(const CPairSession& session, bool withoutVerbs) {
  const void* engine = session.GetEngine();
  const int32_t uiLanguage = session.GetUiLanguage();
  bool renewed = false;
  // names_ is indexed by code and asked for again when the engine or the user-interface language
  // differs. The engine pointer serves as a mark and is only compared here.
  if (names_.empty() || engine != cachedEngine_ || uiLanguage != cachedUiLanguage_) {
    names_.clear();
    // The engine serves codes 1 to its count (code 0, unknown, has no
    // name), so the count itself is the last code to ask.
    const int32_t last = std::min<int32_t>(session.GetPartOfSpeechCount(), 254);
    for (int32_t code = 0; code <= last; ++code) {
      names_.push_back(code == kWordClassNone ? CRefString()
                                              : session.GetWordClassName(static_cast<uint8_t>(code)));
    }
    cachedEngine_ = engine;
    cachedUiLanguage_ = uiLanguage;
    renewed = true;
  }
  const uint8_t variant = withoutVerbs ? 1 : 0;
  if (renewed || variant != lastVariant_) {
    Clear();
    listed_.clear();
    for (size_t code = 0; code < names_.size(); ++code) {
      // Skipped codes make positions and codes differ, so a position has to be translated through
      // listed_.
      if (names_[code].IsEmpty() || code == kWordClassNeverListed) continue;
      if (withoutVerbs && code == kWordClassVerb) continue;
      InsertCoded(*this, listed_, names_[code], static_cast<uint8_t>(code));
    }
    lastVariant_ = variant;
  }
  SizeForLines(*this);
}

void CWordClassListBox::SelectClass(uint8_t code) { SelectCoded(*this, listed_, code); }

uint8_t CWordClassListBox::GetSelectedClass() const {
  return SelectedCode<uint8_t>(*this, listed_, kWordClassNoun);
}

// Looks in names_ rather than in the listed entries, so a verb's name is found even when Fill left
// verbs out.
CRefString CWordClassListBox::GetClassName(uint8_t code) const {
  return code < names_.size() ? names_[code] : CRefString();
}

// Leaves the box and listed_ as they are; the empty names_ makes the next Fill rebuild both.
void CWordClassListBox::ForgetNames() {
  names_.clear();
  cachedEngine_ = nullptr;
  cachedUiLanguage_ = -1;
  lastVariant_ = kNotFilled;
}

// ---------------------------------------------------------------- genders

CGenderListBox::CGenderListBox(sv::Window* parent, const sv::ResId& resId)
    : sv::ListBox(parent, resId) {}

CGenderListBox::CGenderListBox(sv::Window* parent, sv::WinBits style)
    : sv::ListBox(parent, style) {}

void CGenderListBox::Fill(const CPairSession& session) {
  const bool german = session.GetSourceLanguage() == kGermanLangId;
  // An empty box counts as not yet filled, since either list below has entries.
  if (GetEntryCount() == 0 || german != filledForGerman_) {
    Clear();
    listed_.clear();
    // Only German nouns have a neuter that the editor offers.
    const int32_t german4[] = {kGenderMasculine, kGenderFeminine, kGenderNeuter, kGenderBoth};
    const int32_t other3[] = {kGenderMasculine, kGenderFeminine, kGenderBoth};
    if (german) {
      for (const int32_t code : german4) InsertCoded(*this, listed_, GetGenderName(code), code);
    } else {
      for (const int32_t code : other3) InsertCoded(*this, listed_, GetGenderName(code), code);
    }
    filledForGerman_ = german;
  }
  SizeForLines(*this);
}

void CGenderListBox::SelectGender(int32_t code) { SelectCoded(*this, listed_, code); }

int32_t CGenderListBox::GetSelectedGender() const {
  // Nothing chosen is no gender: a default here would store one unasked.
  return SelectedCode<int32_t>(*this, listed_, kGenderNone);
}

// ---------------------------------------------------------------- dictionaries

bool LiesOverMainTable(const CPairSession& session, int32_t item) {
  // True for a table whose direct predecessor shares its member and is read-only. The test for a
  // negative member keeps two items outside the chain from passing as such a pair.
  return item > 0 && session.GetDictionaryMember(item) >= 0 &&
         session.GetDictionaryMember(item - 1) == session.GetDictionaryMember(item) &&
         !session.IsDictionaryWritable(item - 1);
}

// An entry still in its original state comes from the main table underneath, so the title one item
// earlier is given.
CRefString GetEntryDictionaryTitle(const CPairSession& session, int32_t item, int32_t entryStatus) {
  if (entryStatus == kEntryStatusOriginal && LiesOverMainTable(session, item)) {
    return session.GetDictionaryTitle(item - 1);
  }
  return session.GetDictionaryTitle(item);
}

// Gives -1 when the item has no chain member or the member lacks the word. For user item 1 over
// main item 0, an original entry gives 0 and another status gives 1.
int32_t GetItemHoldingHeadword(const CPairSession& session, int32_t item, const CWideString& headword) {
  const int32_t member = session.GetDictionaryMember(item);
  if (member < 0 || !session.HasHeadword(member, headword)) return -1;
  if (!LiesOverMainTable(session, item)) return item;
  // The member answers for both tables; the entry's status says whose the
  // word is.
  const int32_t status = session.GetEntry(member, headword).GetEntryStatus();
  return status == kEntryStatusOriginal ? item - 1 : item;
}

CNameListBox::CNameListBox(sv::Window* parent, const sv::ResId& resId)
    : sv::ListBox(parent, resId) {}

CNameListBox::CNameListBox(sv::Window* parent, sv::WinBits style)
    : sv::ListBox(parent, style) {}

// The cached names, members and store items are kept while these four values stay equal.
CNameListBox::SChainKey CNameListBox::KeyOf(const CPairSession& session) {
  SChainKey key;
  key.engine = session.GetEngine();
  key.source = session.GetSourceLanguage();
  key.target = session.GetTargetLanguage();
  key.count = session.GetDictionaryCount();
  return key;
}

void CNameListBox::CacheNames(const CPairSession& session) {
  names_.clear();
  members_.clear();
  storeItems_.clear();
  const int32_t count = session.GetDictionaryCount();
  std::vector<bool> writable;
  for (int32_t item = 0; item < count; ++item) {
    names_.push_back(session.GetDictionaryTitle(item));
    members_.push_back(session.GetDictionaryMember(item));
    writable.push_back(session.IsDictionaryWritable(item));
  }
  // A second pass, because the writable partner may come after the read-only item. An item is its
  // own store item exactly when it is writable, which FillDictionaries relies on.
  for (int32_t item = 0; item < count; ++item) {
    int32_t store = -1;
    if (writable[static_cast<size_t>(item)]) {
      store = item;
    } else {
      for (int32_t other = 0; other < count && store < 0; ++other) {
        if (writable[static_cast<size_t>(other)] &&
            members_[static_cast<size_t>(other)] == members_[static_cast<size_t>(item)]) {
          store = other;
        }
      }
    }
    storeItems_.push_back(store);
  }
}

void CNameListBox::FillDictionaries(const CPairSession& session, const CRefString& headword,
                                    bool addMode) {
  const SChainKey key = KeyOf(session);
  bool renewed = false;
  if (!filled_ || !(key == key_)) {
    CacheNames(session);
    key_ = key;
    renewed = true;
  }
  // A headword that is being added is asked again every time: a store
  // since the last fill may have put it into a dictionary.
  const bool sameFill = filled_ && !renewed && !headword.IsEmpty() && !addMode &&
                        !lastAddMode_ && headword.GetLength() == lastHeadword_.GetLength() &&
                        headword.Compare(lastHeadword_, 0) == kCompareEqual;
  // An empty headword never counts as the same fill, so it rebuilds the list too.
  if (!sameFill) {
    lastHeadword_ = headword;
    lastAddMode_ = addMode;
    filled_ = true;
    Clear();
    listed_.clear();
    const bool leaveOutHolders = addMode && !headword.IsEmpty();
    const CWideString word = headword.ToWide();
    for (size_t item = 0; item < names_.size(); ++item) {
      if (storeItems_[item] != static_cast<int32_t>(item)) continue;
      // A user table over the installation's word may still take it (as a
      // change of that word): only a table that holds the word itself is
      // no place to add it.
      const int32_t at = static_cast<int32_t>(item);
      // With user item 1 over main item 0, an original word gives 0 and item 1 stays in the list;
      // a word added or changed there gives 1 and item 1 is left out.
      if (leaveOutHolders && GetItemHoldingHeadword(session, at, word) == at) continue;
      InsertCoded(*this, listed_, names_[item], at);
    }
  }
  SizeForLines(*this);
  // The box stands over the painted name of the row's dictionary: left with
  // fewer entries (none, when every dictionary holds the word) it must
  // still cover that name.
  int32_t width = 0;
  for (size_t item = 0; item < names_.size(); ++item) {
    if (storeItems_[item] != static_cast<int32_t>(item)) continue;
    width = std::max(width, LogicToPixel(GetCtrlTextSize(names_[item])).width + kNameBoxTextMargin);
  }
  // Read after SizeForLines, so the width compared is the one the sizer left. The box is only
  // widened here, and its height stays.
  const sv::Size size = GetSizePixel();
  if (size.width < width) ChangeSizePixel(sv::Size(width, size.height));
}

// A read-only item is not listed, so its store item is selected instead: item 0 with store item 1
// selects 1. A writable item left out as a holder is its own store item, so it stays unlisted and
// the selection is cleared, as it is for an item without a store item.
void CNameListBox::SelectIndex(int32_t item) {
  if (std::find(listed_.begin(), listed_.end(), item) == listed_.end() && item >= 0 &&
      static_cast<size_t>(item) < storeItems_.size() && storeItems_[static_cast<size_t>(item)] >= 0) {
    item = storeItems_[static_cast<size_t>(item)];
  }
  SelectCoded(*this, listed_, item);
}

// The result is an item of the session's dictionary list, not a position in the box; it is 0 when
// nothing is selected.
int32_t CNameListBox::GetSelectedIndex() const { return SelectedCode<int32_t>(*this, listed_, 0); }

CRefString CNameListBox::GetDictionaryName(int32_t item) const {
  return item >= 0 && static_cast<size_t>(item) < names_.size() ? names_[static_cast<size_t>(item)]
                                                                : CRefString();
}

// Clearing filled_ makes the next FillDictionaries read the session again even when the key is
// equal. Until then the box and listed_ keep their entries, but SelectIndex has no store item to
// fall back on.
void CNameListBox::ForgetNames() {
  names_.clear();
  members_.clear();
  storeItems_.clear();
  key_ = SChainKey();
  lastHeadword_ = CRefString();
  filled_ = false;
}
