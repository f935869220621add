// CParseValue: the value a name carries in the rule language's symbol
// table: nothing, an integer (every keyword's value) or a string (an
// identifier's own name). The rule compiler's grammar values build on the
// same three kinds.
//
// A value: copies share the text body. Nothing fails.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/grammar/TaggedValue.h"

class CParseValue {
 public:
  enum : int32_t {
    kTypeNone = 0,
    kTypeInteger = 1,
    kTypeString = 2,
    kTypeNumber = 3,  // a number kind kept apart from plain integers
  };

  CParseValue() = default;
  explicit CParseValue(int32_t number) : integer_(number), type_(kTypeInteger) {}
  explicit CParseValue(const CRefString& text) : text_(text), type_(kTypeString) {}

  int32_t GetType() const { return type_; }
  int32_t GetStatus() const { return status_; }

  // Integer: the number in decimal; string: the text; otherwise empty.
  CRefString ToString() const;
  // None and integer: the integer member; string: the text read as a
  // decimal number; the number kind: 0.
  int32_t GetInteger() const;
  // Integer and number kind: an integer value; string: a text value;
  // none: the empty value.
  CTaggedValue ToTaggedValue() const;

 private:
  int32_t status_ = 0;
  CRefString text_;
  int32_t integer_ = 0;
  int32_t type_ = kTypeNone;
};
