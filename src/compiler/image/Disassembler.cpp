#include "compiler/image/Disassembler.h"

#include "model/rules/image/OpcodeTable.h"

namespace {

void AppendLine(CRefString& text, const char* label, const CRefString& value) {
  text.AppendText(label);
  text.Append(value);
  text.AppendChar('\n');
}

// Text bodies grow in small steps; a listing of thousands of lines makes
// room for itself in doublings instead.
void MakeRoom(CRefString& text, uint32_t extra) {
  const uint32_t needed = text.GetLength() + extra + 1;
  if (text.GetCapacity() >= needed) return;
  const uint32_t doubled = 2 * text.GetCapacity();
  text.Reserve(doubled > needed ? doubled : needed);
}

CRefString Number(uint32_t value) { return CRefString::FromUnsigned(value, 0, 0, ' '); }

// "0012  11 00 00 00 90 00 01 00  " with the bytes in hexadecimal; an
// instruction of more than 8 bytes shows its first 7 and "..".
void AppendInstructionBytes(CRefString& text, const uint8_t* code, uint32_t position, uint32_t size) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  constexpr uint32_t kShown = 8;
  const uint32_t shown = size <= kShown ? size : kShown - 1;
  char line[7 + 3 * kShown + 2] = {};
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
  *out = ' ';
  text.AppendText(line);
}

}  // namespace

SDisassembly Disassemble(const CObjectCode& code) {
  SDisassembly result;
  CRefString& text = result.text;
  // Room for a typical listing at once: about 24 characters per code byte
  // and 64 per constant.
  const CConstantPool& constants = code.GetPool();
  text.Reserve(256 + 24 * code.GetCodeLength() +
               64 * (constants.GetObjectPathCount() + constants.GetValueCount()));
  AppendLine(text, "name: ", code.GetName());
  AppendLine(text, "kind: ", Number(code.GetKind()));
  AppendLine(text, "entry offset: ", Number(code.GetEntryOffset()));
  const CConstantPool& pool = code.GetPool();
  AppendLine(text, "object paths: ", Number(pool.GetObjectPathCount()));
  for (uint32_t i = 1; i <= pool.GetObjectPathCount(); ++i) {
    MakeRoom(text, 256);
    text.AppendText("  ");
    AppendLine(text, "", CRefString::Concat(CRefString::ConcatText(Number(i), " "),
                                            pool.FindObjectPath(static_cast<uint16_t>(i))->Format()));
  }
  AppendLine(text, "values: ", Number(pool.GetValueCount()));
  for (uint32_t i = 1; i <= pool.GetValueCount(); ++i) {
    MakeRoom(text, 256);
    text.AppendText("  ");
    AppendLine(text, "", CRefString::Concat(CRefString::ConcatText(Number(i), " "),
                                            pool.FindValue(static_cast<uint16_t>(i))->Format()));
  }
  AppendLine(text, "code bytes: ", Number(code.GetCodeLength()));

  const uint8_t* bytes = code.GetCode();
  const uint32_t length = code.GetCodeLength();
  uint32_t position = 0;
  while (position < length) {
    uint32_t size = 0;
    if (!GetInstructionSize(bytes, length, position, size)) {
      AppendLine(text, "walk stops at offset ",
                 CRefString::ConcatText(Number(position), ": the instruction runs past the code's end"));
      return result;
    }
    const CRefString instruction = code.FormatInstruction(position);
    MakeRoom(text, 48 + instruction.GetLength());
    AppendInstructionBytes(text, bytes, position, size);
    AppendLine(text, "", instruction);
    ++result.instructions;
    position += size;
  }
  result.complete = true;
  return result;
}
