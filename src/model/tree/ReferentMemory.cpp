/*
 * Remembers which node was stored last for each combination of person, number, gender and
 * humanness, and answers lookups by the newest stamp. ForEachCell turns a key into cell indexes
 * for both Store and FindLatest, so the two agree on what a key covers. The cells written by one
 * store share one counter value, which lets a search over several cells find the most recent
 * store. CReferentMemoryRef makes its body private before writing, so other handles that shared it
 * keep the older contents.
 */
#include "model/tree/ReferentMemory.h"

#include <new>

#include "base/core/Status.h"

namespace {

// The cells one dimension of a key covers: [first, last].
struct SRange {
  uint32_t first;
  uint32_t last;
};

// A specific code gives its one index; any other value the whole range.
SRange RangeOf(int32_t code, const int32_t* codes, uint32_t count) {
  // The numbers table has two entries, so the plural code gives {1, 1}, while 0 or an unknown code
  // gives {0, 1}.
  for (uint32_t i = 0; i < count; ++i) {
    if (codes[i] == code) return SRange{i, i};
  }
  return SRange{0, count - 1};
}

// A code's place in these tables is its coordinate in the cell index, and FindLatestByPersonNumber
// relies on the order of the first two as well.
constexpr int32_t kPersons[] = {kValueFirstPerson, kValueSecondPerson, kValueThirdPerson};
constexpr int32_t kNumbers[] = {kValueNumSingular, kValueNumPlural};
constexpr int32_t kGenders[] = {kValueGenMasculine, kValueGenFeminine, kValueGenNeuter};
constexpr int32_t kHumanness[] = {kValueHuman, kValueNonHuman};

// Calls visit(cell index) for every cell the key covers, in index order.
template <typename Visit>
void ForEachCell(const CReferentKey& key, Visit visit) {
  const SRange person = RangeOf(key.person, kPersons, 3);
  const SRange number = RangeOf(key.number, kNumbers, 2);
  const SRange gender = RangeOf(key.gender, kGenders, 3);
  const SRange human = RangeOf(key.humanness, kHumanness, 2);
  for (uint32_t p = person.first; p <= person.last; ++p) {
    for (uint32_t n = number.first; n <= number.last; ++n) {
      for (uint32_t g = gender.first; g <= gender.last; ++g) {
        // Humanness varies fastest. Third person, plural, feminine, human is ((2 * 2 + 1) * 3 + 1)
        // * 2 + 0 = 32; the greatest index is 35, the last cell.
        for (uint32_t h = human.first; h <= human.last; ++h) visit(((p * 2 + n) * 3 + g) * 2 + h);
      }
    }
  }
}

struct SPronounRow {
  int32_t person;
  int32_t number;
  int32_t gender;
  int32_t humanness;
  const char* subject;
  const char* object;
};

// A 0 in a row is a code of its own that only a key's 0 matches. The row
// whose person is 0 ends the table.
constexpr SPronounRow kPronouns[] = {
    {kValueFirstPerson, kValueNumSingular, 0, 0, "I", "me"},
    {kValueFirstPerson, kValueNumPlural, 0, 0, "we", "us"},
    {kValueSecondPerson, 0, 0, 0, "you", "you"},
    {kValueThirdPerson, kValueNumSingular, kValueGenMasculine, kValueHuman, "he", "him"},
    {kValueThirdPerson, kValueNumSingular, kValueGenFeminine, kValueHuman, "she", "her"},
    {kValueThirdPerson, kValueNumSingular, 0, kValueNonHuman, "it", "it"},
    {kValueThirdPerson, kValueNumPlural, 0, 0, "they", "them"},
    {0, 0, 0, 0, nullptr, nullptr},
};

bool Matches(int32_t keyCode, int32_t rowCode) { return keyCode == 0 || keyCode == rowCode; }

CReferentMemory* NewMemory() {
  if (ShouldFailAllocation(kReferentMemoryAllocations)) return nullptr;
  return new (std::nothrow) CReferentMemory;
}

}  // namespace

CRefString CReferentKey::GetPronounText(int32_t caseCode) const {
  const bool objectCase = caseCode == kValueCaseAccusative || caseCode == kValueCaseObjOfPrep;
  CRefString result;
  for (const SPronounRow* row = kPronouns; row->person != 0; ++row) {
    // Person has no wildcard, so a key with person 0 gets an empty text. Third person singular
    // with gender and humanness 0 gives "he/she/it"; with masculine it gives "he" alone, because
    // the row for "it" has gender 0.
    if (row->person != person || !Matches(number, row->number) || !Matches(gender, row->gender) ||
        !Matches(humanness, row->humanness)) {
      continue;
    }
    if (result.GetLength() > 0) result.AppendChar('/');
    result.AppendText(objectCase ? row->object : row->subject);
  }
  return result;
}

void CReferentMemory::Store(const CReferentKey& key, const CObjectRef& node) {
  // Raised before the cells are written, so stamps start at 1 and 0 can mean that nothing was
  // found.
  ++counter_;
  ForEachCell(key, [&](uint32_t cell) {
    cells_[cell] = node;
    stamps_[cell] = counter_;
  });
}

CObjectRef CReferentMemory::FindLatest(const CReferentKey& key, uint32_t* stamp) const {
  int32_t best = -1;
  uint32_t bestStamp = 0;
  ForEachCell(key, [&](uint32_t cell) {
    if (cells_[cell].IsEmpty()) return;
    // The strict comparison keeps the first cell when one store filled several with the same
    // stamp.
    if (best < 0 || stamps_[cell] > bestStamp) {
      best = static_cast<int32_t>(cell);
      bestStamp = stamps_[cell];
    }
  });
  if (stamp != nullptr) *stamp = best < 0 ? 0 : bestStamp;
  return best < 0 ? CObjectRef() : cells_[best];
}

CObjectRef CReferentMemory::FindLatestByPersonNumber(bool firstSingular, bool firstPlural,
                                                     bool secondSingular, bool secondPlural,
                                                     bool thirdSingular, bool thirdPlural) const {
  const bool wanted[6] = {firstSingular, firstPlural,   secondSingular,
                          secondPlural,  thirdSingular, thirdPlural};
  CObjectRef result;
  uint32_t bestStamp = 0;
  for (uint32_t i = 0; i < 6; ++i) {
    if (!wanted[i]) continue;
    uint32_t stamp = 0;
    // i / 2 picks the person and i % 2 the number, so 3 asks for second person plural. A miss
    // comes back with stamp 0 and cannot replace a node already found.
    CObjectRef found = FindLatest(CReferentKey(kPersons[i / 2], kNumbers[i % 2], 0, 0), &stamp);
    // At least the best so far: a later combination wins a tie.
    if (stamp >= bestStamp) {
      result = found;
      bestStamp = stamp;
    }
  }
  return result;
}

CReferentMemory* CReferentMemory::Clone() const {
  CReferentMemory* copy = NewMemory();
  if (copy == nullptr) return nullptr;
  copy->status_ = status_;
  for (uint32_t i = 0; i < kCellCount; ++i) {
    copy->cells_[i] = cells_[i];
    copy->stamps_[i] = stamps_[i];
  }
  // Without the counter, the copy's next store would get stamp 1 and lose to older nodes.
  copy->counter_ = counter_;
  return copy;
}

void CReferentMemoryRef::Assign(const CReferentMemoryRef& other) {
  memory_ = other.memory_;
  status_ = other.status_;
}

void CReferentMemoryRef::Release() { memory_.Release(); }

bool CReferentMemoryRef::MakeUnique() {
  // Without a body, a new empty one serves as the private copy.
  const bool made = memory_ == nullptr ? memory_.MakeNew(kReferentMemoryAllocations)
                                       : memory_.MakeUnique(kReferentMemoryAllocations);
  if (!made) status_ = kStatusOutOfMemory;
  return made;
}

CObjectRef CReferentMemoryRef::FindLatest(const CReferentKey& key) const {
  return memory_ != nullptr ? memory_->FindLatest(key) : CObjectRef();
}

void CReferentMemoryRef::Store(const CReferentKey& key, const CObjectRef& node) {
  // When no private copy can be made, the node is not stored and only the status tells of it.
  if (MakeUnique()) memory_->Store(key, node);
}
