/*
 * Implements a value that carries a type tag with a number or a text, and a growable array of such
 * values. The tag decides how a value is read, compared and written. The array owns one heap
 * block; growing or resizing moves the values to a new block. A failed allocation goes through
 * Fail, which records the status, reports it to the sink if there is one, and drops the contents.
 * Clear leaves the status alone, so a failure stays visible after the array is emptied or
 * refilled.
 */
#include "model/grammar/TaggedValue.h"

#include <new>

#include "base/containers/Arrays.h"
#include "base/core/NeverDestroyed.h"

// ---------------------------------------------------------------------------
// CTaggedValue

CRefString CTaggedValue::GetText() const {
  switch (type_) {
    case kTypeInteger:
    case kTypeFlag:
      return CRefString::FromLong(number_, 0, 0, ' ');
    case kTypeText:
    case kTypeOtherText:
      return text_;
    default:
      return CRefString();
  }
}

// Text is read as a number, so "12" gives 12, but the other text type gives 0 although GetText
// returns its characters.
int32_t CTaggedValue::GetNumber() const {
  switch (type_) {
    case kTypeInteger:
    case kTypeFlag:
      return number_;
    case kTypeText: {
      int32_t value = 0;
      // GetInt answers false for 0 as well as for "no number"; both mean 0.
      text_.GetInt(value, 0);
      return value;
    }
    default:
      return 0;
  }
}

bool CTaggedValue::Equals(const CTaggedValue& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case kTypeInteger:
      return number_ == other.number_;
    case kTypeText:
      return text_.Compare(other.text_, 0) == kCompareEqual;
    case kTypeFlag:
      // Flags match when both are nonzero, whatever the numbers: 1 equals 2, but two zero flags
      // are not equal.
      return number_ != 0 && other.number_ != 0;
    default:
      return true;
  }
}

// The first character keeps the types apart: the integer 42 becomes "i42" and the text "42"
// becomes "s42". The remaining types are written as "@", which Parse reads as empty, so a flag
// does not survive the round trip.
CRefString CTaggedValue::Format() const {
  switch (type_) {
    case kTypeInteger:
      return CRefString::CharConcat('i', CRefString::FromLong(number_, 0, 0, ' '));
    case kTypeText:
      return CRefString::CharConcat('s', text_);
    default:
      return CRefString::FromChar('@');
  }
}

void CTaggedValue::Parse(const CRefString& text) {
  switch (text.GetAt(0)) {
    case 'i':
      SetInteger(ParseDecimal(text.GetText() + 1));
      break;
    case 's':
      SetText(text.Mid(1, text.GetLength()));
      break;
    default:
      SetEmpty();
      break;
  }
}

const CTaggedValue& CTaggedValue::Empty() {
  // Never destroyed, so references handed out stay valid while other statics are torn down at
  // exit.
  static const CNeverDestroyed<CTaggedValue> empty;
  return empty.Get();
}

// ---------------------------------------------------------------------------
// CTaggedValueArray

namespace {
// Shares the base arrays' failure seam, so tests can make any item block
// allocation fail.
CTaggedValue* AllocateValues(uint32_t n) {
  if (ShouldFailAllocation(kArrayBlockAllocations)) return nullptr;
  return new (std::nothrow) CTaggedValue[n];
}
}  // namespace

CTaggedValueArray::CTaggedValueArray(const CTaggedValueArray& other) : sink_(other.sink_) {
  CopyValuesOf(other);
}

CTaggedValueArray::CTaggedValueArray(CTaggedValueArray&& other) noexcept
    : status_(other.status_),
      items_(other.items_),
      count_(other.count_),
      capacity_(other.capacity_),
      sink_(other.sink_) {
  // The source must let go of the block, or both destructors would free it.
  other.items_ = nullptr;
  other.count_ = other.capacity_ = 0;
  other.status_ = 0;
}

CTaggedValueArray& CTaggedValueArray::operator=(CTaggedValueArray&& other) noexcept {
  if (this == &other) return *this;
  // Frees this array's own block before taking the other. The sink is not taken over: later
  // failures still go to this array's own.
  Clear();
  status_ = other.status_;
  items_ = other.items_;
  count_ = other.count_;
  capacity_ = other.capacity_;
  other.items_ = nullptr;
  other.count_ = other.capacity_ = 0;
  other.status_ = 0;
  return *this;
}

bool CTaggedValueArray::Fail() {
  status_ = kStatusOutOfMemory;
  if (sink_ != nullptr) *sink_ = kStatusOutOfMemory;
  Clear();
  return false;
}

bool CTaggedValueArray::Grow(uint32_t n) {
  // An index so large that n + 5 would wrap must not make a small block.
  if (n > UINT32_MAX - 5) return Fail();
  // Here n is an index that must become valid, with spare room behind it: Grow(1) makes 6 entries,
  // 0 to 5.
  const uint32_t newCapacity = n + 5;
  CTaggedValue* block = AllocateValues(newCapacity);
  if (block == nullptr) return Fail();
  // Copies the whole old capacity, not just the counted items, so n + 5 must not be below the old
  // capacity.
  for (uint32_t i = 0; i < capacity_; ++i) block[i] = items_[i];
  delete[] items_;
  items_ = block;
  capacity_ = newCapacity;
  return true;
}

// Sets the exact size, with no spare room: going from 10 to 3 keeps the first three values, and 0
// frees the block. An earlier failure still makes the answer false, even when the resize worked.
bool CTaggedValueArray::SetSize(uint32_t n) {
  CTaggedValue* block = nullptr;
  if (n > 0) {
    block = AllocateValues(n);
    if (block == nullptr) return Fail();
  }
  for (uint32_t i = 0; i < n && i < capacity_; ++i) block[i] = items_[i];
  delete[] items_;
  items_ = block;
  count_ = capacity_ = n;
  return status_ == 0;
}

bool CTaggedValueArray::Append(const CTaggedValue& value) {
  // The value may live in this array's own block, which Reserve replaces.
  const CTaggedValue copy = value;
  if (!Reserve(count_ + 1)) return false;
  items_[count_++] = copy;
  return true;
}

bool CTaggedValueArray::SetAt(uint32_t index, const CTaggedValue& value) {
  const CTaggedValue copy = value;
  if (!Reserve(index)) return false;
  items_[index] = copy;
  // Writing past the end extends the array: with 3 items, SetAt(7) makes the count 8, and entries
  // 3 to 6 become part of it.
  if (index >= count_) count_ = index + 1;
  return true;
}

void CTaggedValueArray::Clear() {
  delete[] items_;
  items_ = nullptr;
  count_ = capacity_ = 0;
}

void CTaggedValueArray::CopyValuesOf(const CTaggedValueArray& other) {
  for (uint32_t i = 0; i < other.count_; ++i) {
    if (!Append(other.items_[i])) break;
  }
  // Takes over a failure of the source, but a good source does not clear a failure already
  // recorded here.
  if (other.status_ != 0) status_ = other.status_;
}

void CTaggedValueArray::Assign(const CTaggedValueArray& other) {
  // Without this test, Clear would destroy the values about to be copied.
  if (this == &other) return;
  Clear();
  CopyValuesOf(other);
}

bool CTaggedValueArray::Equals(const CTaggedValueArray& other) const {
  if (count_ != other.count_) return false;
  for (uint32_t i = 0; i < count_; ++i) {
    if (!items_[i].Equals(other.items_[i])) return false;
  }
  return true;
}

bool CTaggedValueArray::AppendParsed(const CRefString& text) {
  const char* p = text.GetText();
  const uint32_t length = text.GetLength();
  bool allDigits = true;
  for (uint32_t i = 0; i < length; ++i) {
    if (p[i] < '0' || p[i] > '9') {
      allDigits = false;
      break;
    }
  }
  // Empty text passes the digit test and is appended as the integer 0. A sign is not a digit, so
  // "-5" is appended as text, while "007" becomes 7.
  if (allDigits) {
    // Unsigned, so that an overlong number wraps instead of overflowing.
    uint32_t value = 0;
    // The wrapped value is then stored as signed: "4294967295" is appended as -1.
    for (uint32_t i = 0; i < length; ++i) value = value * 10u + static_cast<uint32_t>(p[i] - '0');
    Append(CTaggedValue(static_cast<int32_t>(value)));
  } else {
    Append(CTaggedValue(text));
  }
  return status_ == 0;
}

const CTaggedValueArray& CTaggedValueArray::EmptyArray() {
  static const CNeverDestroyed<CTaggedValueArray> empty;
  return empty.Get();
}
