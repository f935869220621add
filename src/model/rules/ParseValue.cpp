/*
 * Reads a parse value as text, as a number or as a tagged value, choosing by its kind.
 */
#include "model/rules/ParseValue.h"

CRefString CParseValue::ToString() const {
  if (type_ == kTypeInteger) return CRefString::FromLong(integer_, 0, 0, ' ');
  if (type_ == kTypeString) return text_;
  return CRefString();
}

int32_t CParseValue::GetInteger() const {
  switch (type_) {
    // A none value still has its initial integer, so it answers 0 here.
    case kTypeNone:
    case kTypeInteger: return integer_;
    case kTypeString: return ParseDecimal(text_.GetText());
    default: return 0;
  }
}

CTaggedValue CParseValue::ToTaggedValue() const {
  switch (type_) {
    case kTypeInteger:
    case kTypeNumber: return CTaggedValue(integer_);
    case kTypeString: return CTaggedValue(text_);
    default: return CTaggedValue();
  }
}
