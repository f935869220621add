#include "base/WordSet.h"

#include <new>

#include "base/StringBody.h"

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

struct GlobalWordSetHolder {
  CWordSet* set = nullptr;
  ~GlobalWordSetHolder() {
    delete set;
    set = nullptr;
  }
};

GlobalWordSetHolder& Holder() {
  static GlobalWordSetHolder holder;
  return holder;
}

// The words give their string bodies back when the set is destroyed at
// exit. The holder is made here, after the body-memory counter that
// StringBody.h places in this file, so it is destroyed before that counter
// can end the body memory.
const bool globalWordSetMade = InitGlobalWordSet();

}  // namespace

bool InitGlobalWordSet() {
  GlobalWordSetHolder& holder = Holder();
  if (!holder.set) holder.set = new (std::nothrow) CWordSet(kGlobalWordSetCode);
  return holder.set != nullptr;
}

CWordSet* GetGlobalWordSet() {
  (void)globalWordSetMade;
  return Holder().set;
}
