// compiler::CParseValue: the semantic value of the rule language as the
// parser carries it: besides the symbol table's kinds (none, integer,
// string, the number kind) an object path, one test (a tuple), a
// conjunction of tests (a tuple set) or a condition in disjunctive normal
// form. Conjunction and disjunction change the value in place and keep the
// simplest form that holds the result.
//
// It lives in its own namespace because the symbol table below the
// compiler has a CParseValue of the first four kinds; a value converts from
// that one. A plain value, copied member by member (the handles inside
// share their bodies). GetStatus answers the value's own status or the
// failure of the tuple, set or condition it holds, so a conjunction that
// hit a ceiling is seen by whoever takes the value.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "compiler/conditions/Condition.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/ParseValue.h"

namespace compiler {

class CParseValue {
 public:
  enum : int32_t {
    kTypeNone = 0,
    kTypeInteger = 1,
    kTypeString = 2,
    kTypeNumber = 3,  // produced by nothing here; taken like an integer
    kTypeObjectPath = 4,
    kTypeTuple = 5,
    kTypeSet = 6,
    kTypeCondition = 7,
  };

  CParseValue() = default;
  explicit CParseValue(int32_t number) : integer_(number), type_(kTypeInteger) {}
  explicit CParseValue(const CRefString& text) : text_(text), type_(kTypeString) {}
  explicit CParseValue(const CObjectPath& path) : objectPath_(path), type_(kTypeObjectPath) {}
  explicit CParseValue(const CTuple& tuple) : type_(kTypeTuple), tuple_(tuple) {}
  explicit CParseValue(const CCondition& condition) : type_(kTypeCondition), condition_(condition) {}
  // A symbol-table value: the same kind, text, number and status.
  explicit CParseValue(const ::CParseValue& symbolValue);
  // The same as assigning CParseValue(symbolValue), without the temporary:
  // the scanner does this for every name.
  void AssignSymbolValue(const ::CParseValue& symbolValue);
  void Assign(const CParseValue& other) { *this = other; }
  // The same as assigning CParseValue(), without the temporary.
  void Clear() {
    status_ = 0;
    text_.Empty();
    integer_ = 0;
    objectPath_ = CObjectPath();
    type_ = kTypeNone;
    tuple_ = CTuple();
    set_ = CTupleSet();
    condition_ = CCondition();
  }

  int32_t GetType() const { return type_; }
  int32_t GetStatus() const;

  // Integer: decimal; string: the text; otherwise empty.
  CRefString ToString() const;
  // None, integer and object path: the integer member; string: the text
  // read as a decimal number; otherwise 0.
  int32_t GetInteger() const;
  // An object path value's path; otherwise the empty path.
  CObjectPath GetObjectPath() const;
  // Integer and number kind: an integer value; string: a text value;
  // otherwise the empty value.
  CTaggedValue ToTaggedValue() const;

  // Makes this an object path (the empty one when it was not) and appends
  // the other's: its tree-path steps, and each non-zero part, side, CPair
  // index, Trans index and part-of-speech code replacing this one's.
  void MergeObjectPath(const CParseValue& other);

  // The tuple of a tuple value, else the empty tuple.
  CTuple AsTuple() const;
  // {tuple}, the set, or the empty set.
  CTupleSet AsSet() const;
  // {{tuple}}, {set}, the condition, or the condition with no sets.
  CCondition AsCondition() const;

  // Conjunction in place.
  void AndTuple(const CTuple& tuple);
  void AndSet(const CTupleSet& set);
  void AndCondition(const CCondition& condition);
  // By the other's kind: a tuple, a set or a condition; others change nothing.
  void And(const CParseValue& other);
  // Disjunction: this becomes a condition and takes the other's disjuncts.
  void Or(const CParseValue& other);

  // Flags the tests at the path (the optional-node mark); a tuple value
  // first becomes the set {tuple}. Other kinds change nothing.
  void MarkOptional(const CPatternPath& path, uint8_t flag);

 private:
  void BecomeSet(const CTupleSet& set);
  void BecomeCondition(const CCondition& condition);

  int32_t status_ = 0;
  CRefString text_;
  int32_t integer_ = 0;
  CObjectPath objectPath_;
  int32_t type_ = kTypeNone;
  CTuple tuple_;
  CTupleSet set_;
  CCondition condition_;
};

}  // namespace compiler
