// CReadingOp: one test or change on a reading, as rule code, the word
// analyser, the inflection entry point and the workbench build it.
//
// A value: copies share the operand's text. The kind says what the reading
// answers (CTransInfoBody::TestOp and ApplyOp carry out the kinds); a kind
// outside 144 to 151 is accepted here and answers false there. The category
// byte 0 stands for the reading's own part of speech (for tests; ApplyOp
// takes it literally). Nothing here fails; the status is always 0.
#pragma once

#include <cstdint>

#include "model/grammar/TaggedValue.h"

// The kinds of reading operation.
enum : int32_t {
  ReadingOpCategory = 144,     // category equals
  ReadingOpAttribute = 145,    // ... and attribute bit (or "+spec" row) set
  ReadingOpFeatureSpec = 146,  // ... and feature spec present
  ReadingOpEntryText = 147,    // ... and entry text equal, exactly
  ReadingOpVectorForm = 148,   // agreement (category 1) or person form present
  ReadingOpReserved = 149,     // always false
  ReadingOpSlotValue = 150,    // slot of the reading's own category equal
  ReadingOpForm = 151,         // category equals and main form present
};

class CReadingOp {
 public:
  CReadingOp(int32_t kind, uint8_t category, const CTaggedValue& operand)
      : kind_(kind),
        category_(category),
        operand_(operand),
        number_(IsNumbered(kind) ? operand.GetNumber() : 0) {}

  int32_t GetStatus() const { return status_; }
  int32_t GetKind() const { return kind_; }
  uint8_t GetCategory() const { return category_; }
  const CTaggedValue& GetOperand() const { return operand_; }

  // The category a test compares with: the operation's own, or the
  // reading's when the operation's is 0.
  uint8_t CategoryFor(uint8_t readingCategory) const {
    return category_ != 0 ? category_ : readingCategory;
  }
  // The operand read as a number (attribute bit number or form code).
  int32_t GetNumber() const { return IsNumbered(kind_) ? number_ : operand_.GetNumber(); }

 private:
  // The kinds whose operand is a number: read once here, not by every
  // reading a test asks (a rule's test asks each alternative of a word).
  static constexpr bool IsNumbered(int32_t kind) {
    return kind == ReadingOpAttribute || kind == ReadingOpVectorForm || kind == ReadingOpForm;
  }

  int32_t status_ = 0;
  int32_t kind_;
  uint8_t category_;
  CTaggedValue operand_;
  int32_t number_;
};

// The test "the reading's part of speech is `category`".
inline CReadingOp ReadingCategoryTest(uint8_t category) {
  return CReadingOp(ReadingOpCategory, category, CTaggedValue(0));
}
