#include "base/containers/WordSet.h"

#include "base/core/NeverDestroyed.h"

CWordSet::CWordSet(int32_t code) : code_(code), table_(kDefaultHashBuckets) {}

void CWordSet::Add(const CRefString& word) {
  if (!Contains(word)) table_.Add(word);
}

void CWordSet::AddList(const CRefString& list) {
  const char* text = list.GetText();
  const uint32_t length = list.GetLength();
  uint32_t itemStart = 0;
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && text[i] != '|') continue;
    uint32_t first = itemStart;
    uint32_t end = i;
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    if (end > first) Add(CRefString::FromBytes(text + first, end - first));
    itemStart = i + 1;
  }
}

CRefString CWordSet::ToString() const {
  CRefString result;
  const CStringHashTable* table = table_.GetTable();
  if (!table) return result;
  for (uint32_t slot = 0; slot < table->GetKeySlotCount(); ++slot) {
    if (slot > 0) result.AppendChar('|');
    result.Append(table->GetKeyAt(slot));
  }
  return result;
}

namespace {

// Made at its first use and never destroyed: its words are still in the
// table when the body memory ends at exit, and no order between the two
// matters.
CWordSet& GlobalSet() {
  static CNeverDestroyed<CWordSet> set(kGlobalWordSetCode);
  return set.Get();
}

}  // namespace

bool InitGlobalWordSet() { return GetGlobalWordSet() != nullptr; }

CWordSet* GetGlobalWordSet() { return &GlobalSet(); }
