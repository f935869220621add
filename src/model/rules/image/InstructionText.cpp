// Reading pattern-path operands and printing instructions as text.
#include <cstring>

#include "base/strings/ByteCoding.h"
#include "model/rules/VocabularyNames.h"
#include "model/rules/image/ObjectCode.h"
#include "model/rules/image/OpcodeTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// A read position over the code that never passes its end.
class CCodeCursor {
 public:
  CCodeCursor(const uint8_t* code, uint32_t length, uint32_t position)
      : code_(code), length_(length), position_(position) {}

  bool ReadByte(uint8_t& value) {
    if (position_ >= length_) return false;
    value = code_[position_++];
    return true;
  }
  bool ReadWord(uint16_t& value) {
    if (position_ >= length_ || length_ - position_ < 2) return false;
    value = GetUInt16Unchecked(code_ + position_);
    position_ += 2;
    return true;
  }
  // A length byte and its steps; false for a length above 48 or steps
  // past the end.
  bool ReadPath(CPatternPath& path) {
    uint8_t steps = 0;
    if (!ReadByte(steps)) return false;
    if (steps == 0) {
      path = CPatternPath();
      return true;
    }
    if (steps > CPatternPath::kMaxSteps || length_ - position_ < steps) return false;
    path = CPatternPath::FromSteps(code_ + position_, steps);
    position_ += steps;
    return true;
  }

 private:
  const uint8_t* code_;
  uint32_t length_;
  uint32_t position_;
};

// The opcodes listings show by name alone.
bool IsNameOnly(uint8_t opcode) {
  return opcode == 27 || opcode == 182 || opcode == 192 || (opcode >= 196 && opcode <= 202) || opcode == 209;
}

CRefString OperandText(uint8_t kind, uint16_t operand) {
  const auto signedOperand = static_cast<int16_t>(operand);
  switch (kind) {
    case kOperandPartOfSpeech:
      // A code past one byte names no part of speech: row 0, like any
      // code past the table.
      return GetPartOfSpeechName(operand > 255 ? 255 : static_cast<uint8_t>(operand));
    case kOperandNodeKind: return GetNodeKindName(operand);
    case kOperandNumber: return CRefString::FromLong(signedOperand, 0, 0, ' ');
    case kOperandAttribute: return GetAttributeName(operand);
    case kOperandKeyedRule: return CRefString("keyed rule");
    case kOperandPunctuation: return CRefString("punctuation");
    case kOperandGlobalVariable: return CRefString("global variable");
    case kOperandAuxNode: return CRefString("aux node");
    case kOperandIntrinsic: return GetIntrinsicName(signedOperand);
    default: return CRefString();  // hidden numbers and reading-operation kinds
  }
}

char LastChar(const CRefString& text) { return text.IsEmpty() ? '\0' : text.GetAt(text.GetLength() - 1); }

}  // namespace

bool CObjectCode::ReadPatternPath(uint32_t& position, CPatternPath& path, uint8_t length) {
  path = CPatternPath();
  if (length == 0) return true;
  if (length > CPatternPath::kMaxSteps || position > codeLength_ || codeLength_ - position < length) {
    SetStatus(kStatusMalformedImage);
    return false;
  }
  path = CPatternPath::FromSteps(code_ + position, length);
  position += length;
  return true;
}

bool CObjectCode::ReadPatternPath(uint32_t& position, CPatternPath& path) {
  if (position >= codeLength_) {
    path = CPatternPath();
    SetStatus(kStatusMalformedImage);
    return false;
  }
  uint32_t at = position + 1;
  if (!ReadPatternPath(at, path, code_[position])) return false;
  position = at;
  return true;
}

CRefString CObjectCode::FormatInstruction(uint32_t position) const {
  CRefString text;
  if (position >= codeLength_) return text;
  const uint8_t opcode = code_[position];
  const OpcodeInfo& info = OpcodeTable[opcode];
  if (IsNameOnly(opcode)) return CRefString(info.name);

  CCodeCursor cursor(code_, codeLength_, position + 1);
  bool complete = true;
  if (info.hasPath) {
    CPatternPath path;
    complete = cursor.ReadPath(path);
    if (complete) {
      text.Append(path.Format());
      if (!text.IsEmpty()) text.AppendChar('.');
    }
  }
  // The node slot the generator writes before this opcode's object path.
  uint8_t slot = 0;
  if (complete && opcode == kOpPushProdSynth) complete = cursor.ReadByte(slot);
  uint16_t operand = 0;
  if (complete && info.hasObjectPath) {
    complete = cursor.ReadWord(operand);
    if (complete) {
      if (const CObjectPath* path = GetPool().FindObjectPath(operand)) text.Append(path->Format());
      if (!text.IsEmpty() && LastChar(text) != '.') text.AppendChar('.');
    }
  }
  text.AppendText(info.name);
  text.AppendChar('(');
  if (complete && info.operandA != kOperandNone && (complete = cursor.ReadWord(operand))) {
    text.Append(OperandText(info.operandA, operand));
    text.AppendChar(',');
  }
  if (complete && info.hasValue && (complete = cursor.ReadWord(operand))) {
    if (const CTaggedValue* value = GetPool().FindValue(operand)) {
      text.Append(value->GetText());
      if (value->GetType() == CTaggedValue::kTypeInteger) {
        const CRefString name = GetAttributeValueName(static_cast<uint32_t>(value->GetNumber()));
        if (!name.IsEmpty()) {
          text.AppendChar('(');
          text.Append(name);
          text.AppendChar(')');
        }
      }
    }
    text.AppendChar(',');
  }
  if (complete && info.operandB != kOperandNone && cursor.ReadWord(operand)) {
    text.Append(OperandText(info.operandB, operand));
    text.AppendChar(',');
  }
  if (LastChar(text) == ',') {
    text.SetAt(text.GetLength() - 1, ')');
  } else if (LastChar(text) == '(') {
    text.DropRight(1);
  }
  return text;
}
