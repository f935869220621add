// Reading pattern-path operands and printing instructions as text.
#include <cstring>

#include "base/strings/ByteCoding.h"
#include "base/strings/StdString.h"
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
    // The first test keeps the subtraction from wrapping when the position is at or past the end.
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
    // ReadByte has succeeded, so the position is at most the length and the subtraction cannot
    // wrap. On failure the length byte is already consumed, so the caller must stop reading.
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

void AppendOperand(std::string& text, uint8_t kind, uint16_t operand) {
  // Operands are read unsigned; numbers and intrinsic numbers are shown signed, so 0xFFFF prints
  // as -1.
  const auto signedOperand = static_cast<int16_t>(operand);
  switch (kind) {
    case kOperandPartOfSpeech:
      // A code past one byte names no part of speech: row 0, like any
      // code past the table.
      AppendToStdString(text, GetPartOfSpeechName(operand > 255 ? 255 : static_cast<uint8_t>(operand)));
      break;
    case kOperandNodeKind: AppendToStdString(text, GetNodeKindName(operand)); break;
    case kOperandNumber: AppendDecimal(text, signedOperand); break;
    case kOperandAttribute: AppendToStdString(text, GetAttributeName(operand)); break;
    case kOperandKeyedRule: text += "keyed rule"; break;
    case kOperandPunctuation: text += "punctuation"; break;
    case kOperandGlobalVariable: text += "global variable"; break;
    case kOperandAuxNode: text += "aux node"; break;
    case kOperandIntrinsic: AppendToStdString(text, GetIntrinsicName(signedOperand)); break;
    // Nothing is added here, but the caller still adds its comma, so a hidden first operand before
    // a 5 prints as "(,5)".
    default: break;  // hidden numbers and reading-operation kinds
  }
}

// A value operand: its text, and an integer's value name in brackets.
void AppendValue(std::string& text, const CTaggedValue& value) {
  if (value.GetType() != CTaggedValue::kTypeInteger) {
    AppendToStdString(text, value.GetText());
    return;
  }
  AppendDecimal(text, value.GetNumber());
  // 1008 prints as "1008(True)" and 0 as "0(None)", while 5 has no name and stays "5".
  const CRefString name = GetAttributeValueName(static_cast<uint32_t>(value.GetNumber()));
  if (name.IsEmpty()) return;
  text += '(';
  AppendToStdString(text, name);
  text += ')';
}

}  // namespace

bool CObjectCode::ReadPatternPath(uint32_t& position, CPatternPath& path, uint8_t length) {
  path = CPatternPath();
  if (length == 0) return true;
  // The position is tested against the end before the subtraction, which would otherwise wrap. On
  // failure the path is empty and the position is unchanged.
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
  // A copy of the position is advanced, so the caller's moves only when both the length byte and
  // the steps were read. A zero length moves it by one.
  uint32_t at = position + 1;
  if (!ReadPatternPath(at, path, code_[position])) return false;
  position = at;
  return true;
}

CRefString CObjectCode::FormatInstruction(uint32_t position) const {
  std::string text;
  AppendInstructionText(position, text);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

void CObjectCode::AppendInstructionText(uint32_t position, std::string& text) const {
  if (position >= codeLength_) return;
  const uint8_t opcode = code_[position];
  const OpcodeInfo& info = OpcodeTable[opcode];
  if (IsNameOnly(opcode)) {
    text += info.name;
    return;
  }
  // Only this instruction's text counts below, not what the buffer held.
  const size_t start = text.size();
  // A null character stands for "nothing added yet". This keeps a comma or dot already in the
  // caller's buffer from being taken for this instruction's, and avoids calling back() on an empty
  // string.
  const auto lastChar = [&] { return text.size() > start ? text.back() : '\0'; };
  CCodeCursor cursor(code_, codeLength_, position + 1);
  // Once a read fails, the later ones are skipped, because their place in the code is no longer
  // known. The name is still printed, with whatever was read before it.
  bool complete = true;
  if (info.hasPath) {
    CPatternPath path;
    complete = cursor.ReadPath(path);
    if (complete) {
      path.AppendTo(text);
      if (text.size() > start) text += '.';
    }
  }
  // The node slot the generator writes before this opcode's object path.
  uint8_t slot = 0;
  // The slot is not printed; it is read so that the cursor stands on the object-path index that
  // follows.
  if (complete && opcode == kOpPushProdSynth) complete = cursor.ReadByte(slot);
  uint16_t operand = 0;
  if (complete && info.hasObjectPath) {
    complete = cursor.ReadWord(operand);
    if (complete) {
      // FindObjectPath leaves the pool's status alone, so listing an instruction with a bad index
      // does not make the pool fail. Such an index prints nothing.
      if (const CObjectPath* path = GetPool().FindObjectPath(operand)) path->AppendTo(text);
      // The dot is left out if the pattern path already ended in one, so an empty object path does
      // not give two.
      if (text.size() > start && lastChar() != '.') text += '.';
    }
  }
  text += info.name;
  text += '(';
  // The assignment inside the condition records a missing operand in complete, which then stops
  // the value and the second operand from being read.
  if (complete && info.operandA != kOperandNone && (complete = cursor.ReadWord(operand))) {
    AppendOperand(text, info.operandA, operand);
    text += ',';
  }
  if (complete && info.hasValue && (complete = cursor.ReadWord(operand))) {
    if (const CTaggedValue* value = GetPool().FindValue(operand)) AppendValue(text, *value);
    text += ',';
  }
  // This is the last field, so its failure need not be recorded.
  if (complete && info.operandB != kOperandNone && cursor.ReadWord(operand)) {
    AppendOperand(text, info.operandB, operand);
    text += ',';
  }
  // Every printed field ends in a comma, so the text now ends in a comma or the opening bracket.
  // "Name(3,7," becomes "Name(3,7)", and "Name(" loses its bracket and prints as "Name".
  if (lastChar() == ',') {
    text.back() = ')';
  } else if (lastChar() == '(') {
    text.pop_back();
  }
}
