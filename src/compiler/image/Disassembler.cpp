#include "compiler/image/Disassembler.h"

#include <string>

#include "base/strings/StdString.h"
#include "model/rules/image/OpcodeTable.h"

namespace {

// The listing is built in one growing buffer and becomes a string once at
// the end: a string per line, or appends to a shared string body, cost
// more than the text itself.
void AppendNumberLine(std::string& text, const char* label, uint32_t value) {
  text += label;
  AppendDecimal(text, value);
  text += '\n';
}

// "  12 ", before the constant's text.
void AppendConstantIndex(std::string& text, uint32_t index) {
  text += "  ";
  AppendDecimal(text, index);
  text += ' ';
}

// "0012  11 00 00 00 90 00 01 00  " with the bytes in hexadecimal; an
// instruction of more than 8 bytes shows its first 7 and "..".
void AppendInstructionBytes(std::string& text, const uint8_t* code, uint32_t position, uint32_t size) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  constexpr uint32_t kShown = 8;
  const uint32_t shown = size <= kShown ? size : kShown - 1;
  char line[6 + 3 * kShown + 1];
  char* out = line;
  for (int shift = 12; shift >= 0; shift -= 4) *out++ = kHex[(position >> shift) & 15];
  *out++ = ' ';
  *out++ = ' ';
  for (uint32_t i = 0; i < kShown; ++i) {
    const bool more = i == shown && size > kShown;
    *out++ = i < shown ? kHex[code[position + i] >> 4] : (more ? '.' : ' ');
    *out++ = i < shown ? kHex[code[position + i] & 15] : (more ? '.' : ' ');
    *out++ = ' ';
  }
  *out++ = ' ';
  text.append(line, static_cast<size_t>(out - line));
}

// One line per instruction; false, after the line that says where, when
// an instruction runs past the code's end.
bool AppendInstructions(std::string& text, const CObjectCode& code, uint32_t& instructions) {
  const uint8_t* bytes = code.GetCode();
  const uint32_t length = code.GetCodeLength();
  uint32_t position = 0;
  while (position < length) {
    uint32_t size = 0;
    if (!GetInstructionSize(bytes, length, position, size)) {
      text += "walk stops at offset ";
      AppendDecimal(text, position);
      text += ": the instruction runs past the code's end\n";
      return false;
    }
    AppendInstructionBytes(text, bytes, position, size);
    code.AppendInstructionText(position, text);
    text += '\n';
    ++instructions;
    position += size;
  }
  return true;
}

}  // namespace

SDisassembly Disassemble(const CObjectCode& code) {
  SDisassembly result;
  std::string text;
  // Room for a typical listing at once: about 24 characters per code byte
  // and 64 per constant.
  const CConstantPool& pool = code.GetPool();
  text.reserve(256 + 24 * code.GetCodeLength() + 64 * (pool.GetObjectPathCount() + pool.GetValueCount()));
  text += "name: ";
  AppendToStdString(text, code.GetName());
  text += '\n';
  AppendNumberLine(text, "kind: ", code.GetKind());
  AppendNumberLine(text, "entry offset: ", code.GetEntryOffset());
  AppendNumberLine(text, "object paths: ", pool.GetObjectPathCount());
  for (uint32_t i = 1; i <= pool.GetObjectPathCount(); ++i) {
    AppendConstantIndex(text, i);
    pool.FindObjectPath(static_cast<uint16_t>(i))->AppendTo(text);
    text += '\n';
  }
  AppendNumberLine(text, "values: ", pool.GetValueCount());
  for (uint32_t i = 1; i <= pool.GetValueCount(); ++i) {
    AppendConstantIndex(text, i);
    AppendToStdString(text, pool.FindValue(static_cast<uint16_t>(i))->Format());
    text += '\n';
  }
  AppendNumberLine(text, "code bytes: ", code.GetCodeLength());
  result.complete = AppendInstructions(text, code, result.instructions);
  result.text = CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
  return result;
}
