#include "storage/dictionaries/DictionaryTable.h"

#include <typeinfo>

#include "base/core/NeverDestroyed.h"
#include "model/grammar/LanguageTable.h"
#include "storage/dictionaries/HeadwordOrder.h"

namespace {

// What every table without abbreviations of its own answers. Const, so no
// caller can slip a word into every such table at once.
const CWordSet& SharedEmptyAbbreviations() {
  static const CNeverDestroyed<CWordSet> empty(kLanguageNone);
  return empty.Get();
}

// Identical bytes are the same key whatever the collation says; only keys
// that differ in their bytes need the collating comparison.
bool IsSameKey(const CRefString& a, const CRefString& b) {
  return CompareBytes(a, b) == 0 || a.Compare(b, 0) == kCompareEqual;
}

}  // namespace

// --- CDictionaryTable ------------------------------------------------------

CDictionaryTable::CDictionaryTable(int32_t firstLanguage, int32_t secondLanguage)
    : firstLanguage_(firstLanguage), secondLanguage_(secondLanguage), abbreviations_(firstLanguage) {}

CDictionaryTable::~CDictionaryTable() = default;

void CDictionaryTable::HandOverEntry(const CEntryWordHandle& source, CWordHandle& entry) {
  // Most words handed an entry are plain entry words (a chain's working
  // word): those are told by their type alone, without a search of the
  // class tree.
  auto* word = typeid(entry) == typeid(CEntryWordHandle)
                   ? static_cast<CEntryWordHandle*>(&entry)
                   : dynamic_cast<CEntryWordHandle*>(&entry);
  if (word != nullptr) {
    *word = source;
    return;
  }
  entry.ClearReadings();
  source.CopyReadingsTo(entry);
}

bool CDictionaryTable::FindEntry(const CRefString& key, CWordHandle& entry) {
  entry.ClearReadings();
  entry.SetAnalysisText(key);
  // ContainsKey reads no record: asking it first spares the read of a
  // neighbour when the key is missing.
  if (!ContainsKey(key)) return false;
  if (!FindNearest(key, entry)) return false;
  return IsSameKey(entry.GetEntryKey(), key);
}

bool CDictionaryTable::MayHoldKey(CKeyProbe&) { return true; }

bool CDictionaryTable::FindProbedEntry(CKeyProbe& probe, CWordHandle& entry) {
  return FindEntry(probe.GetKey(), entry);
}

bool CDictionaryTable::ListKeyFilters(CKeyFilterList&) { return false; }

bool CDictionaryTable::MayBeginMultiWordKey(const CRefString&) { return true; }

bool CDictionaryTable::LookUpSecondaryIndex(const CRefString&, CCodedTextArray&) { return false; }

bool CDictionaryTable::SetMemberOrder(const CDictionaryOrder&) { return true; }

bool CDictionaryTable::WriteEntry(const CWordHandle&) { return false; }

bool CDictionaryTable::DeleteEntry(const CRefString&) { return false; }

std::unique_ptr<CDictionaryCursor> CDictionaryTable::CreateCursor() { return nullptr; }

const CWordSet& CDictionaryTable::GetAbbreviations() const { return SharedEmptyAbbreviations(); }

CRefString CDictionaryTable::GetKeyAtPosition(int32_t) { return CRefString(); }

int32_t CDictionaryTable::FindMember(const CRefString&) const { return -1; }

CRefString CDictionaryTable::GetMemberName(int32_t) const { return CRefString(); }

void CDictionaryTable::GetInfo(CDictionaryInfo& info) const { info.Clear(); }

bool CDictionaryTable::CollectInfo(CDictionaryInfoArray&) const { return false; }

bool CDictionaryTable::HasHeadword(int32_t, const CRefString&) { return false; }

void CDictionaryTable::GetEntry(CDictionaryEntry& entry, int32_t, const CRefString&) { entry.Clear(); }

void CDictionaryTable::GetEntryForEdit(CDictionaryEntry& entry, int32_t, const CRefString&) {
  entry.Clear();
}

int32_t CDictionaryTable::AddReadings(int32_t, const CRefString&, const CDictionaryEntry&,
                                      const CCodedTextArray&) {
  return kTableStatusOk;
}

int32_t CDictionaryTable::ReplaceReadings(int32_t, const CRefString&, const CDictionaryEntry&,
                                          const CCodedTextArray&, const CCodedTextArray&) {
  return kTableStatusOk;
}

int32_t CDictionaryTable::ReplaceReadingsAndRelease(int32_t, const CRefString&,
                                                    const CDictionaryEntry&,
                                                    const CCodedTextArray&,
                                                    const CCodedTextArray&) {
  return kTableStatusOk;
}

int32_t CDictionaryTable::DeleteHeadword(int32_t, const CRefString&, const CCodedTextArray&) {
  return kTableStatusOk;
}

int32_t CDictionaryTable::ReleaseEntry(int32_t, const CRefString&) { return kTableStatusOk; }

CRefString CDictionaryTable::FindNextHeadword(int32_t, const CRefString&) { return CRefString(); }

CRefString CDictionaryTable::FindPreviousHeadword(int32_t, const CRefString&) { return CRefString(); }

CRefString CDictionaryTable::GetNextHeadword(const CRefString&) { return CRefString(); }

CRefString CDictionaryTable::GetPreviousHeadword(const CRefString&) { return CRefString(); }

bool CDictionaryTable::ContainsWord(const CRefString&, uint8_t&) { return false; }

CRefString CDictionaryTable::FindNearestKey(const CRefString&, uint8_t&) { return CRefString(); }

CRefString CDictionaryTable::FindNextKey(const CRefString&, uint8_t&) { return CRefString(); }

CRefString CDictionaryTable::FindPreviousKey(const CRefString&, uint8_t&) { return CRefString(); }

// --- CDictionaryCursor -----------------------------------------------------

CDictionaryCursor::~CDictionaryCursor() = default;

bool CDictionaryCursor::FindEntry(CWordHandle& entry, const CRefString& key) {
  if (!SeekEntry(entry, key)) return false;
  if (IsSameKey(entry.GetEntryKey(), key)) return true;
  // The seek read a neighbour: the caller asked for this key only.
  entry.ClearReadings();
  return false;
}

bool CDictionaryCursor::LockCurrent(CWordHandle&) { return true; }
