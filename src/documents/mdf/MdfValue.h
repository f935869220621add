// MDF values: the five typed values an element carries, and the counted
// reference through which they are held.
//
// Text forms (type letter, then): n four digits 0..9999; v a sign and eight
// digits; s a double-quoted text that cannot hold '"' or '>'; b raw bytes up
// to the next '>'; l the digit 1 or 0. A value is immutable once made and
// shared by every CMdfValueRef that holds it; the last reference frees it.
// Parsing takes the end of the text and never reads past it. The writer
// (ToElementText) refuses with kMdfStatusUnwritable a value whose text
// would be other digits or would not parse back.
#pragma once

#include <cstdint>
#include <vector>

#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"

enum EMdfValueType : int {
  kMdfNone = 0,
  kMdfNumber = 1,
  kMdfSigned = 2,
  kMdfString = 3,
  kMdfBytes = 4,
  kMdfLogical = 5,
};

class CMdfValue : public CCountedBody {
 public:
  virtual ~CMdfValue() = default;
  CMdfValue(const CMdfValue&) = delete;
  CMdfValue& operator=(const CMdfValue&) = delete;

  virtual EMdfValueType Type() const = 0;
  virtual void SetText(const CRefString& text) = 0;
  virtual void SetInt(int32_t n) = 0;
  virtual CRefString GetText() const = 0;
  virtual int32_t GetInt() const = 0;
  // The decoded bytes of a bytes value; empty for every other type.
  virtual std::vector<uint8_t> GetBytes() const { return {}; }

  // A new value of the type (no value for an unknown type or without
  // memory).
  static TCountedHandle<CMdfValue> Make(EMdfValueType type);

 protected:
  CMdfValue() = default;
};

class CMdfValueRef {
 public:
  CMdfValueRef() = default;
  // Types 1, 2 and 5 only; any other type gives an empty reference.
  CMdfValueRef(EMdfValueType type, int32_t n);
  // Always a string value.
  explicit CMdfValueRef(const CRefString& text);
  // A bytes value holding the raw text (its eight-character prefix first).
  static CMdfValueRef Bytes(const CRefString& raw);

  bool IsEmpty() const { return value_ == nullptr; }
  int32_t GetStatus() const { return status_; }
  EMdfValueType Type() const { return value_ ? value_->Type() : kMdfNone; }
  int32_t GetInt() const { return value_ ? value_->GetInt() : 0; }
  CRefString GetText() const { return value_ ? value_->GetText() : CRefString(); }
  std::vector<uint8_t> GetBytes() const {
    return value_ ? value_->GetBytes() : std::vector<uint8_t>();
  }

  // The element form (type letter and text) appended to out; 0, or
  // kMdfStatusUnwritable with nothing appended. An empty reference adds
  // nothing.
  [[nodiscard]] int32_t ToElementText(std::string& out) const;
  // The element form, or the empty text when it cannot be written.
  CRefString ToElementText() const;

  bool Equals(const CMdfValueRef& other) const;

  // Reads one value of an element text from `position`, never past `end`;
  // the position ends after the value (on the '>' after a bytes value).
  // False, with an empty reference, for a malformed value.
  bool ParseValue(const char* text, uint32_t end, uint32_t& position);

 private:
  TCountedHandle<CMdfValue> value_;
  int32_t status_ = 0;
};
