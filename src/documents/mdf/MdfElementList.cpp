/*
 * Holds a run of MDF elements in a copy-on-write body and combines such lists by code. Changes
 * other than Subtract's pass through MakeUnique, which refuses once the list's status is set, and
 * then mark the code index stale; Index rebuilds it at the next lookup. Find, Equals, Subtract,
 * AddMissing and Override look elements up through that index, which knows the first element of
 * each code. FromText and WriteText carry a list from and to its text.
 */
#include "documents/mdf/MdfElementList.h"

#include "documents/mdf/MdfStatus.h"

namespace {

int CodeOf(const CMdfElement& element) {
  return MdfCodeNumber(element.GetCategory(), element.GetCode());
}

}  // namespace

bool CMdfElementList::Refuse() {
  if (status_ == 0) status_ = kMdfStatusOutOfRoom;
  return false;
}

bool CMdfElementList::MakeUnique() {
  if (status_ != 0) return false;
  const bool unique = body_ == nullptr ? body_.MakeNew(kMdfAllocations) : body_.MakeUnique(kMdfAllocations);
  if (!unique) status_ = kMdfStatusOutOfRoom;
  return unique;
}

// Built on demand and kept in the body, so handles sharing the body share one build. Code that
// changes the elements must clear indexValid, or lookups would use old positions.
const std::vector<int32_t>& CMdfElementList::Index() const {
  if (!body_->indexValid) {
    body_->index.assign(kMdfCodeCount, -1);
    for (size_t i = 0; i < body_->elements.size(); ++i) {
      int32_t& slot = body_->index[CodeOf(body_->elements[i])];
      if (slot < 0) slot = static_cast<int32_t>(i);
    }
    body_->indexValid = true;
  }
  return body_->index;
}

int32_t CMdfElementList::FirstOfCode(int codeNumber) const {
  if (body_ == nullptr || status_ != 0) return -1;
  return Index()[codeNumber];
}

void CMdfElementList::SetAt(uint32_t index, const CMdfElement& element) {
  if (index >= kMdfMaxListElements) {
    Refuse();
    return;
  }
  if (!MakeUnique()) return;
  if (index >= body_->elements.size()) body_->elements.resize(index + 1);
  body_->elements[index] = element;
  body_->indexValid = false;
}

bool CMdfElementList::Append(const CMdfElement& element) {
  if (GetCount() >= kMdfMaxListElements) return Refuse();
  if (!MakeUnique()) return false;
  body_->elements.push_back(element);
  body_->indexValid = false;
  return true;
}

bool CMdfElementList::AppendAll(const CMdfElementList& other) {
  if (other.GetCount() == 0) return true;
  // The sum is taken in 64 bits so that it cannot wrap; a list that would not fit is refused
  // whole, before any copy is made.
  if (static_cast<uint64_t>(GetCount()) + other.GetCount() > kMdfMaxListElements) return Refuse();
  if (!MakeUnique()) return false;
  // Copied first: the other list may be this one.
  const std::vector<CMdfElement> added = other.body_->elements;
  body_->elements.insert(body_->elements.end(), added.begin(), added.end());
  body_->indexValid = false;
  return true;
}

void CMdfElementList::RemoveAt(uint32_t index) {
  if (index >= GetCount() || !MakeUnique()) return;
  body_->elements.erase(body_->elements.begin() + index);
  body_->indexValid = false;
}

void CMdfElementList::RemoveCode(char category, char code) {
  if (body_ == nullptr || !MakeUnique()) return;
  std::vector<CMdfElement>& elements = body_->elements;
  std::erase_if(elements, [&](const CMdfElement& e) {
    return e.GetCategory() == category && e.GetCode() == code;
  });
  body_->indexValid = false;
}

CMdfElement CMdfElementList::Find(char category, char code) const {
  const int32_t position = FirstOfCode(MdfCodeNumber(category, code));
  return position < 0 ? CMdfElement() : body_->elements[position];
}

void CMdfElementList::Clear() {
  if (!MakeUnique()) return;
  body_->elements.clear();
  body_->indexValid = false;
}

// Order and later duplicates do not count: c before e equals e before c when the first element of
// each code matches. A list with a status set equals nothing, itself included.
bool CMdfElementList::Equals(const CMdfElementList& other) const {
  if (status_ != 0 || other.status_ != 0) return false;
  if (GetCount() == 0 && other.GetCount() == 0) return true;
  if (GetCount() == 0 || other.GetCount() == 0) return false;
  const std::vector<int32_t>& mine = Index();
  const std::vector<int32_t>& theirs = other.Index();
  for (int code = 0; code < kMdfCodeCount; ++code) {
    if ((mine[code] < 0) != (theirs[code] < 0)) return false;
    if (mine[code] >= 0 &&
        !body_->elements[mine[code]].Equals(other.body_->elements[theirs[code]])) {
      return false;
    }
  }
  return true;
}

void CMdfElementList::Subtract(const CMdfElementList& other) {
  if (body_ == nullptr || other.body_ == nullptr || status_ != 0) return;
  std::vector<CMdfElement> kept;
  for (const CMdfElement& element : body_->elements) {
    const int32_t theirs = other.FirstOfCode(CodeOf(element));
    // With cA 1 and cA 2 here and cA 1 in the other list, only cA 2 is kept.
    if (theirs < 0 || !other.body_->elements[theirs].Equals(element)) kept.push_back(element);
  }
  if (!body_.MakeNew(kMdfAllocations)) {
    status_ = kMdfStatusOutOfRoom;
    return;
  }
  body_->elements = std::move(kept);
}

bool CMdfElementList::AddMissing(const CMdfElementList& other) {
  if (!MakeUnique() || other.body_ == nullptr) return false;
  const std::vector<CMdfElement> added = other.body_->elements;
  for (const CMdfElement& element : added) {
    // Append makes the index stale, so a second element of the same code in the other list finds
    // the first one here and is left out.
    if (FirstOfCode(CodeOf(element)) < 0 && !Append(element)) return false;
  }
  return true;
}

bool CMdfElementList::Override(const CMdfElementList& other) {
  if (!MakeUnique() || other.body_ == nullptr) return false;
  const std::vector<CMdfElement> added = other.body_->elements;
  for (const CMdfElement& element : added) {
    const int32_t mine = FirstOfCode(CodeOf(element));
    if (mine >= 0 && body_->elements[mine].Equals(element)) continue;
    // The new element goes to the end, not into the old place: cB 1, eA 5 overridden by cB 2 gives
    // eA 5, cB 2.
    if (mine >= 0) RemoveCode(element.GetCategory(), element.GetCode());
    if (!Append(element)) return false;
  }
  return true;
}

int32_t CMdfElementList::WriteText(std::string& out) const {
  if (body_ == nullptr || status_ != 0) return 0;
  for (const CMdfElement& element : body_->elements) {
    const int32_t status = element.WriteText(out);
    // The elements before the failing one stay in out; ToText drops them and answers an empty
    // text.
    if (status != 0) return status;
  }
  return 0;
}

CRefString CMdfElementList::ToText() const {
  std::string text;
  if (WriteText(text) != 0) return CRefString();
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

int32_t CMdfElementList::FromText(const char* text, uint32_t length) {
  Clear();
  uint32_t start = 0;
  while (start < length && text[start] == '<') {
    uint32_t end = start;
    while (end < length && text[end] != '>') ++end;
    if (end >= length) return kMdfStatusMalformed;
    CMdfElement element;
    const int32_t status = element.Parse(text + start, end + 1 - start);
    // Appended before its parse status is looked at, so an element that failed to parse stays as
    // the last one, with whatever values it had got.
    if (!Append(element)) return status_;
    if (status != 0) return status;
    start = end + 1;
  }
  // Text after the last element is no error: two elements followed by a plain x give a list of two
  // and the answer 0.
  return 0;
}
