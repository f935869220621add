// Tagged values: the small variant used wherever a value may be a number or
// a text (feature-specification values, reading slots, values read and
// written by rule code), and the growable array of them.
//
// CTaggedValue is a value: copying shares the text body and copies the
// number, type and status. A value keeps both members; the type says which
// one counts (integer and flag: the number; text and second-kind text: the
// text). Setting one kind leaves the other member as it was.
//
// Text form: "i" and the signed decimal number for an integer, "s" and the
// text for a text, "@" for every other type. Parse reads "i..." and "s...";
// anything else gives the empty type.
//
// CTaggedValueArray owns its values and copies them on copy. Only memory
// exhaustion is reported: status 3000, also written through the status
// sink, with the array left empty. Reads past the end answer a shared,
// read-only empty value.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

class CTaggedValue {
 public:
  enum : int {
    kTypeEmpty = 0,
    kTypeInteger = 1,
    kTypeText = 2,
    kTypeFlag = 3,       // any non-zero number counts as "set"
    kTypeOtherText = 4,  // a text that compares equal to any other of its kind
  };

  // Construction: empty, integer, text.
  CTaggedValue() = default;
  explicit CTaggedValue(int32_t number) : number_(number), type_(kTypeInteger) {}
  explicit CTaggedValue(const CRefString& text) : text_(text), type_(kTypeText) {}

  // Setting one kind of value; the member the type does not use is kept.
  void SetEmpty() { type_ = kTypeEmpty; }
  void SetInteger(int32_t number) { number_ = number; type_ = kTypeInteger; }
  void SetText(const CRefString& text) { text_ = text; type_ = kTypeText; }
  void SetFlag(int32_t number) { number_ = number; type_ = kTypeFlag; }
  void SetOtherText(const CRefString& text) { text_ = text; type_ = kTypeOtherText; }

  int GetType() const { return type_; }
  int GetStatus() const { return status_; }
  void SetStatus(int status) { status_ = status; }
  // The members exactly as stored, whatever the type (for stored records).
  int32_t GetStoredNumber() const { return number_; }
  const CRefString& GetStoredText() const { return text_; }

  // Integer and flag: the number in signed decimal; texts: the text;
  // empty: the empty string.
  CRefString GetText() const;
  // Integer and flag: the number; text: the text read as a signed decimal
  // (wrapping); empty and second-kind text: 0.
  int32_t GetNumber() const;
  // False for different types. Integers compare numbers, texts compare
  // exactly (case-sensitive), flags are equal when both are set, empty
  // values and second-kind texts always equal their own kind.
  bool Equals(const CTaggedValue& other) const;

  // "i42", "i-7", "sNoun"; "@" for the empty, flag and second-kind types,
  // which therefore do not survive a Format/Parse round trip.
  CRefString Format() const;
  // 'i': integer from the rest (an empty rest gives 0); 's': text from the
  // rest (possibly empty); anything else or an empty text: the empty type.
  // The member the new type does not use, and the status, stay as they were.
  void Parse(const CRefString& text);

  // The shared empty value, answered by reads that find nothing.
  static const CTaggedValue& Empty();

 private:
  int status_ = 0;
  CRefString text_;
  int32_t number_ = 0;
  int type_ = kTypeEmpty;
};

class CTaggedValueArray {
 public:
  CTaggedValueArray() = default;
  // Status 0 and the source's status sink; the values copied one by one,
  // then the source's failure (if any) taken over.
  CTaggedValueArray(const CTaggedValueArray& other);
  CTaggedValueArray& operator=(const CTaggedValueArray& other) {
    Assign(other);
    return *this;
  }
  // Moving hands the block over without allocating; the source is left
  // empty with status 0. Move assignment replaces everything but the sink.
  CTaggedValueArray(CTaggedValueArray&& other) noexcept;
  CTaggedValueArray& operator=(CTaggedValueArray&& other) noexcept;
  ~CTaggedValueArray() { Clear(); }

  // Room for a value at index n: true at once when it is already there,
  // otherwise a new block of n + 5 values holding the old ones. False (and
  // the array cleared, status 3000) when memory runs out.
  bool Reserve(uint32_t n) {
    if (items_ != nullptr && n < capacity_) return true;
    return Grow(n);
  }
  // Exactly n values (the first min(capacity, n) kept, the rest empty);
  // count and capacity become n; 0 frees the block. True unless the status
  // is set.
  bool SetSize(uint32_t n);
  // False, storing nothing, when the room could not be had.
  bool Append(const CTaggedValue& value);
  // Raises the count to index + 1 when the index was at or past it.
  bool SetAt(uint32_t index, const CTaggedValue& value);
  // The value, or the shared empty value when the index is at or past the
  // count.
  const CTaggedValue& GetAt(uint32_t index) const {
    return index < count_ ? items_[index] : CTaggedValue::Empty();
  }
  // Destroys the values and frees the block; the status is kept.
  void Clear();
  // Clear, then copy the other's values; the status sink stays this
  // array's own, and a failure is never replaced by success.
  void Assign(const CTaggedValueArray& other);
  // Same count and pairwise equal values; two empty arrays are equal.
  bool Equals(const CTaggedValueArray& other) const;

  // All decimal digits (or empty): an integer read left to right in 32-bit
  // arithmetic that wraps; anything else: the whole text as a text value.
  // True when the status is 0 afterwards.
  bool AppendParsed(const CRefString& text);

  uint32_t GetCount() const { return count_; }
  uint32_t GetCapacity() const { return capacity_; }
  bool IsEmpty() const { return count_ == 0; }
  int GetStatus() const { return status_; }
  void SetStatusSink(int* sink) { sink_ = sink; }
  int* GetStatusSink() const { return sink_; }

  // The shared empty array, answered by lookups that find nothing.
  static const CTaggedValueArray& EmptyArray();

 private:
  // Slow path of Reserve.
  bool Grow(uint32_t n);
  // Sets 3000 here and in the sink, clears the array, answers false.
  bool Fail();
  void CopyValuesOf(const CTaggedValueArray& other);

  int status_ = 0;
  CTaggedValue* items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  int* sink_ = nullptr;
};
