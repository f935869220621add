// CTuple: the compiler's form of one instruction before code exists: an
// opcode with its operands (the pattern node it tests or acts on, a second
// node for the two-node tests, constant indexes into the procedure's pool,
// operands A, B and C) and the optional-node flag. The parser builds one
// for every test and action; the condition algebra negates, compares and
// expands them; the code generator writes each as an instruction.
//
// A copy-on-write handle over a counted CTupleBody: copies share the body,
// every setter first makes it unique. The empty tuple has no body; its
// getters answer 0, and its paths read as the path "1". A failed
// allocation leaves the handle without a body and with status 3000 (the
// setter that caused it does nothing). Statuses are sticky.
#pragma once

#include <cstdint>

#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/rules/image/ConstantPool.h"
#include "model/rules/image/PatternPath.h"

struct CTupleBody : CCountedBody {
  // A new body: path A 1.255.255.255.255.255.255.255, path B "1", every
  // operand 0.
  CTupleBody();

  int32_t status = 0;
  CPatternPath pathA;
  CPatternPath pathB;
  uint16_t objectPath = 0;  // object-path constant index
  int16_t operandA = 0;
  uint16_t value = 0;  // value constant index
  int16_t operandB = 0;
  int16_t operandC = 0;
  uint8_t opcode = 0;
  uint8_t flag = 0;  // the optional-node mark
};

class CTuple {
 public:
  // Construction and sharing: a copy shares the body and the status.
  CTuple() = default;
  CTuple(const CTuple& other) = default;
  CTuple(CTuple&& other) noexcept = default;
  CTuple& operator=(const CTuple& other) {
    Assign(other);
    return *this;
  }
  CTuple& operator=(CTuple&& other) noexcept = default;
  ~CTuple() = default;
  // Nothing when both already share the body.
  void Assign(const CTuple& other) {
    if (this == &other || SharesBodyWith(other)) return;
    body_ = other.body_;
    status_ = other.status_;
  }
  void Release() { body_.Release(); }
  // A body of its own (a new one, or a clone of a shared one). False, with
  // status 3000 and no body, when it could not be allocated.
  bool MakeUnique();

  int32_t GetStatus() const { return status_ != 0 ? status_ : (body_ != nullptr ? body_->status : 0); }
  bool HasBody() const { return body_ != nullptr; }
  bool SharesBodyWith(const CTuple& other) const { return body_ != nullptr && body_ == other.body_; }

  // Getters.
  uint8_t GetOpcode() const { return body_ != nullptr ? body_->opcode : 0; }
  uint8_t GetFlag() const { return body_ != nullptr ? body_->flag : 0; }
  int16_t GetOperandA() const { return body_ != nullptr ? body_->operandA : 0; }
  int16_t GetOperandB() const { return body_ != nullptr ? body_->operandB : 0; }
  int16_t GetOperandC() const { return body_ != nullptr ? body_->operandC : 0; }
  uint16_t GetObjectPathIndex() const { return body_ != nullptr ? body_->objectPath : 0; }
  uint16_t GetValueIndex() const { return body_ != nullptr ? body_->value : 0; }
  CPatternPath GetPathA() const { return body_ != nullptr ? body_->pathA : CPatternPath(); }
  CPatternPath GetPathB() const { return body_ != nullptr ? body_->pathB : CPatternPath(); }

  // Setters (each makes the body unique first).
  void SetOpcode(uint8_t opcode);
  void SetFlag(uint8_t flag);
  void SetOperandA(int16_t operand);
  void SetOperandB(int16_t operand);
  void SetOperandC(int16_t operand);
  void SetObjectPathIndex(uint16_t index);
  void SetValueIndex(uint16_t index);
  void SetPathA(const CPatternPath& path);
  void SetPathB(const CPatternPath& path);
  // The constant's index in the pool (0 when the pool refuses it).
  void SetObjectPath(CConstantPool& pool, const CObjectPath& path);
  void SetValue(CConstantPool& pool, const CTaggedValue& value);
  // The value constant; the empty value without a body or with index 0.
  CTaggedValue GetValue(const CConstantPool& pool) const;

  // Both bodiless, or the same body, or equal paths, constant indexes,
  // operands, opcode and flag.
  bool Equals(const CTuple& other) const;
  bool NotEquals(const CTuple& other) const { return !Equals(other); }
  // Over path A, the constant indexes, the operands and the opcode (not
  // path B, not the flag); equal tuples hash alike.
  uint32_t Hash() const;

  // A test with an opposite becomes that opposite; anything else stays.
  void Negate();
  // Whether this test and `other`, taken to be about the same node and
  // object, cannot both hold. False when either has no body.
  bool DirectlyContradicts(const CTuple& other) const;
  // The same for tests anywhere: false unless path A and the object path
  // agree; then directly, or through the tests each one implies.
  bool Contradicts(const CTuple& other) const;

  // The listing text ("HasAttr Noun", "GroupNode NounPhrase" ...).
  CRefString Format(const CConstantPool& pool) const;

 private:
  int32_t status_ = 0;
  TCountedHandle<CTupleBody> body_;
};
