// Helpers of the compiler's code-generation tests: compiling a rule text
// through the one entry point, and reading the instructions of the image
// it gives back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/strings/BlockDyn.h"
#include "compiler/driver/RuleCompiler.h"
#include "model/rules/image/ObjectCode.h"
#include "model/rules/image/OpcodeTable.h"
#include "support/RefStringText.h"

namespace rule_compile_helpers {

inline CRefString Bytes(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

using CInstruction = std::vector<uint8_t>;

// One compile: the image, the error text and line, and the image's
// instructions (empty when there is no image or it does not walk).
struct SCompiled {
  CBlockDyn image;
  std::string error;
  int32_t line = 0;
  uint8_t kind = 0;
  std::vector<CInstruction> code;

  bool Has(const CInstruction& instruction) const {
    for (const CInstruction& held : code) {
      if (held == instruction) return true;
    }
    return false;
  }
  bool HasOpcode(uint8_t opcode) const {
    for (const CInstruction& held : code) {
      if (held[0] == opcode) return true;
    }
    return false;
  }
  // The code offset of instruction i.
  uint32_t OffsetOf(size_t index) const {
    uint32_t offset = 0;
    for (size_t i = 0; i < index; ++i) offset += static_cast<uint32_t>(code[i].size());
    return offset;
  }
};

// The instructions of the code, in order; empty when the walk does not end
// exactly at the code's end.
inline std::vector<CInstruction> Instructions(const CObjectCode& object) {
  std::vector<CInstruction> out;
  const uint8_t* code = object.GetCode();
  const uint32_t length = object.GetCodeLength();
  for (uint32_t at = 0; at < length;) {
    uint32_t size = 0;
    if (!GetInstructionSize(code, length, at, size)) return {};
    out.emplace_back(code + at, code + at + size);
    at += size;
  }
  return out;
}

inline SCompiled CompileText(int32_t kind, const std::string& text, uint8_t listing = 0,
                             CTextStream* stream = nullptr) {
  SCompiled compiled;
  CRefString error;
  compiled.image = CompileRuleText(Bytes(text), kind, listing, error, compiled.line, stream);
  compiled.error = Text(error);
  if (compiled.image.GetLength() != 0) {
    CObjectCode object;
    if (object.ReadImage(compiled.image)) {
      compiled.kind = object.GetKind();
      compiled.code = Instructions(object);
    }
  }
  return compiled;
}

inline bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace rule_compile_helpers
