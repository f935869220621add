/*
 * Carries a parsed value whose type picks the member that counts, and joins tests in place. A
 * conjunction grows a tuple into a set, a disjunction grows either into a condition, and a
 * condition stays one through later joins. AsSet and AsCondition lift a simpler value to the wider
 * form; BecomeSet and BecomeCondition store a result and switch the type. Members of an earlier
 * type may keep old data, so the type is checked before they are read.
 */
#include "compiler/context/ParseValue.h"

namespace compiler {

CParseValue::CParseValue(const ::CParseValue& symbolValue)
    : status_(symbolValue.GetStatus()), type_(symbolValue.GetType()) {
  switch (type_) {
    case kTypeString: text_ = symbolValue.ToString(); break;
    // The symbol value's number kind keeps its number only in its tagged form.
    case kTypeNumber: integer_ = symbolValue.ToTaggedValue().GetNumber(); break;
    default: integer_ = symbolValue.GetInteger(); break;
  }
}

// Writes or clears every member, since this object may still hold an earlier value; the
// constructor can leave the rest at their defaults.
void CParseValue::AssignSymbolValue(const ::CParseValue& symbolValue) {
  status_ = symbolValue.GetStatus();
  type_ = symbolValue.GetType();
  switch (type_) {
    case kTypeString:
      text_ = symbolValue.ToString();
      integer_ = 0;
      break;
    case kTypeNumber:
      text_.Empty();
      integer_ = symbolValue.ToTaggedValue().GetNumber();
      break;
    default:
      text_.Empty();
      integer_ = symbolValue.GetInteger();
      break;
  }
  objectPath_ = CObjectPath();
  tuple_ = CTuple();
  set_ = CTupleSet();
  condition_ = CCondition();
}

// A failure of the value itself comes first; otherwise only the member the type selects is asked,
// so a failed set left from an earlier type is not reported.
int32_t CParseValue::GetStatus() const {
  if (status_ != 0) return status_;
  switch (type_) {
    case kTypeTuple: return tuple_.GetStatus();
    case kTypeSet: return set_.GetStatus();
    case kTypeCondition: return condition_.GetStatus();
    default: return 0;
  }
}

CRefString CParseValue::ToString() const {
  if (type_ == kTypeInteger) return CRefString::FromLong(integer_, 0, 0, ' ');
  if (type_ == kTypeString) return text_;
  return CRefString();
}

int32_t CParseValue::GetInteger() const {
  switch (type_) {
    case kTypeNone:
    case kTypeInteger:
    case kTypeObjectPath: return integer_;
    case kTypeString: return ParseDecimal(text_.GetText());
    default: return 0;
  }
}

CObjectPath CParseValue::GetObjectPath() const {
  return type_ == kTypeObjectPath ? objectPath_ : CObjectPath();
}

CTaggedValue CParseValue::ToTaggedValue() const {
  switch (type_) {
    case kTypeInteger:
    case kTypeNumber: return CTaggedValue(integer_);
    case kTypeString: return CTaggedValue(text_);
    default: return CTaggedValue();
  }
}

// A zero field in the other path counts as unset: part 1, side 0 merged with part 0, side 2 gives
// part 1, side 2.
void CParseValue::MergeObjectPath(const CParseValue& other) {
  if (type_ != kTypeObjectPath) {
    objectPath_ = CObjectPath();
    type_ = kTypeObjectPath;
  }
  // By now this value is a path, even if the other is not one.
  if (other.type_ != kTypeObjectPath) return;
  const CObjectPath& from = other.objectPath_;
  objectPath_.treePath.Append(from.treePath);
  if (from.part != 0) objectPath_.part = from.part;
  if (from.side != 0) objectPath_.side = from.side;
  if (from.pairIndex != 0) objectPath_.pairIndex = from.pairIndex;
  if (from.transIndex != 0) objectPath_.transIndex = from.transIndex;
  if (from.partOfSpeech != 0) objectPath_.partOfSpeech = from.partOfSpeech;
}

CTuple CParseValue::AsTuple() const { return type_ == kTypeTuple ? tuple_ : CTuple(); }

CTupleSet CParseValue::AsSet() const {
  if (type_ == kTypeSet) return set_;
  CTupleSet set;
  if (type_ == kTypeTuple) set.Append(tuple_);
  return set;
}

CCondition CParseValue::AsCondition() const {
  if (type_ == kTypeCondition) return condition_;
  CCondition condition;
  if (type_ == kTypeTuple || type_ == kTypeSet) condition.AppendSet(AsSet());
  return condition;
}

void CParseValue::BecomeSet(const CTupleSet& set) {
  set_ = set;
  type_ = kTypeSet;
}

void CParseValue::BecomeCondition(const CCondition& condition) {
  condition_ = condition;
  type_ = kTypeCondition;
}

void CParseValue::AndTuple(const CTuple& tuple) {
  switch (type_) {
    case kTypeNone: {
      CTupleSet set;
      set.Append(tuple);
      BecomeSet(set);
      return;
    }
    case kTypeTuple: {
      CTupleSet set = AsSet();
      set.Append(tuple);
      BecomeSet(set);
      return;
    }
    case kTypeSet: set_.Append(tuple); return;
    case kTypeCondition: condition_.AndTuple(tuple); return;
    default: return;  // integers, strings and paths take no tests
  }
}

void CParseValue::AndSet(const CTupleSet& set) {
  switch (type_) {
    case kTypeTuple: {
      CTupleSet joined = AsSet();
      joined.AppendAll(set);
      BecomeSet(joined);
      return;
    }
    case kTypeSet: set_.AppendAll(set); return;
    case kTypeCondition: {
      // Wrapped as a condition of one disjunct, the set can go through AndCondition: (A or B) and
      // C is the same test as (A and C) or (B and C).
      CCondition other;
      other.AppendSet(set);
      condition_.AndCondition(other);
      return;
    }
    // Unlike in AndTuple, an integer, string or path is replaced by the set here, as is a none
    // value.
    default: BecomeSet(set); return;
  }
}

void CParseValue::AndCondition(const CCondition& condition) {
  if (type_ == kTypeTuple || type_ == kTypeSet) {
    CCondition joined = AsCondition();
    joined.AndCondition(condition);
    BecomeCondition(joined);
  } else if (type_ == kTypeCondition) {
    condition_.AndCondition(condition);
  } else {
    BecomeCondition(condition);
  }
}

void CParseValue::And(const CParseValue& other) {
  switch (other.type_) {
    case kTypeTuple: AndTuple(other.tuple_); break;
    case kTypeSet: AndSet(other.set_); break;
    case kTypeCondition: AndCondition(other.condition_); break;
    default: break;
  }
}

void CParseValue::Or(const CParseValue& other) {
  // A tuple or set becomes one disjunct; a value without tests becomes the condition with no sets,
  // so it adds no disjunct of its own.
  if (type_ != kTypeCondition) BecomeCondition(AsCondition());
  condition_.OrCondition(other.AsCondition());
}

// The order of the tests matters: a tuple value turns into a set on the first line and is then
// flagged by the second, while a set or condition goes straight to its own line.
void CParseValue::MarkOptional(const CPatternPath& path, uint8_t flag) {
  if (type_ == kTypeTuple) BecomeSet(AsSet());
  if (type_ == kTypeSet) set_.SetFlagAt(path, flag);
  if (type_ == kTypeCondition) condition_.SetFlagAt(path, flag);
}

}  // namespace compiler
