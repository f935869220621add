#include "compiler/codegen/CompiledCodeBuffer.h"

#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

#include "base/core/MessageHook.h"
#include "model/rules/CompilerStatus.h"
#include "model/rules/image/OpcodeTable.h"

namespace {

// Codes without an instruction keep the table's placeholder name.
bool IsInstruction(uint8_t opcode) { return std::strcmp(OpcodeTable[opcode].name, "Unknown") != 0; }

}  // namespace

CRefString MakeLabel(const char* prefix, uint32_t number) {
  // One allocation: a procedure makes several labels for every rule.
  char text[64];
  const size_t length = std::strlen(prefix);
  if (length > sizeof text - 11) return CRefString(prefix);
  std::memcpy(text, prefix, length);
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  for (int i = 0; i < count; ++i) text[length + i] = digits[count - 1 - i];
  return CRefString::FromBytes(text, static_cast<uint32_t>(length + count));
}

CCompiledCodeBuffer::~CCompiledCodeBuffer() {
  FreeList(branches_);
  FreeList(definitions_);
}

void CCompiledCodeBuffer::FreeList(SLabelList& list) {
  delete[] list.entries;
  list.entries = nullptr;
  list.count = list.capacity = 0;
}

void CCompiledCodeBuffer::PutByteSlow(uint8_t value) {
  // Past a ceiling the code is lost anyway: keeping on would only grow a
  // new buffer and the label lists up to their own ceilings.
  if (passedLimit_ != nullptr) return;
  const uint32_t length = GetCodeLength();
  if (length >= kMaxCodeLength) {
    PassLimit("32,000 bytes of compiled code, the most one rule set's stored image holds");
    (void)Reserve(length + 1);  // refused: frees the code
    return;
  }
  // Doubling keeps a 32,000-byte procedure to a dozen copies; the last
  // step asks for exactly what is needed, so that only a byte past the
  // ceiling fails.
  uint32_t request = length < 1024 ? 1024 : length * 2;
  if (request > kMaxCodeLength || length >= kMaxCodeLength) request = length + 1;
  if (!Reserve(request)) return;
  GetWritableCode()[length] = value;
  SetCodeLength(length + 1);
}

void CCompiledCodeBuffer::BadEmit() { SetStatus(kStatusMalformedImage); }

void CCompiledCodeBuffer::EmitOpcode(uint8_t opcode) {
  // The instruction before must be complete.
  if (*operands_ != '\0' || !IsInstruction(opcode)) BadEmit();
  operands_ = GetInstructionLayout(opcode);
  PutByte(opcode);
}

void CCompiledCodeBuffer::EmitPath(const CPatternPath& path) {
  TakeOperand('P');
  PutByte(path.GetLength());
  for (uint32_t i = 0; i < path.GetLength(); ++i) PutByte(path.GetStep(i));
}

void CCompiledCodeBuffer::PassLimit(const char* limit) {
  if (passedLimit_ == nullptr && GetStatus() == 0) passedLimit_ = limit;
  SetStatus(kStatusTooMany);
}

bool CCompiledCodeBuffer::GrowList(SLabelList& list, const char* tooLarge) {
  if (list.count < list.capacity) return true;
  const uint32_t request = list.count + 1;
  if (request > kMaxListEntries) {
    // A list only passes its ceiling after the code has passed its own,
    // which is the limit to report.
    if (passedLimit_ == nullptr) CallMessageHook(tooLarge);
    PassLimit("32,000 jumps or labels in its compiled code");
    FreeList(list);
    return false;
  }
  uint32_t capacity = list.capacity < 64 ? request + 16 : list.capacity * 2;
  if (capacity > kMaxListEntries) capacity = kMaxListEntries;
  SLabelEntry* entries =
      ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) SLabelEntry[capacity];
  if (entries == nullptr) {
    SetStatus(kStatusOutOfMemory);
    FreeList(list);
    return false;
  }
  for (uint32_t i = 0; i < list.count; ++i) entries[i] = std::move(list.entries[i]);
  delete[] list.entries;
  list.entries = entries;
  list.capacity = capacity;
  return true;
}

void CCompiledCodeBuffer::EmitBranch(uint8_t opcode, const CRefString& label) {
  if (OpcodeTable[opcode].opClass != kOpClassJump) BadEmit();
  EmitOpcode(opcode);
  if (!GrowList(branches_, "branch list too large")) return;
  branches_.entries[branches_.count++] = SLabelEntry{label, GetCodeLength()};
  EmitWord(0);
}

void CCompiledCodeBuffer::DefineLabel(const CRefString& label) {
  if (!GrowList(definitions_, "definition list too large")) return;
  definitions_.entries[definitions_.count++] = SLabelEntry{label, GetCodeLength()};
}

void CCompiledCodeBuffer::ResolveBranches() {
  if (*operands_ != '\0') BadEmit();
  if (definitions_.entries == nullptr || branches_.entries == nullptr || GetCodeLength() == 0 ||
      GetStatus() != 0) {
    return;
  }
  // A hash of the definitions instead of a search per branch: a procedure
  // of 32,000 branches would otherwise compare about half a billion labels.
  // The first definition of a label is the one branches reach.
  std::unordered_map<std::string_view, uint32_t> offsets;
  offsets.reserve(definitions_.count);
  for (uint32_t i = 0; i < definitions_.count; ++i) {
    const CRefString& label = definitions_.entries[i].label;
    offsets.emplace(std::string_view(label.GetText(), label.GetLength()), definitions_.entries[i].offset);
  }
  uint8_t* code = GetWritableCode();
  for (uint32_t i = 0; i < branches_.count; ++i) {
    const CRefString& label = branches_.entries[i].label;
    const auto found = offsets.find(std::string_view(label.GetText(), label.GetLength()));
    if (found == offsets.end()) {
      SetStatus(kStatusBadIndex);
      return;
    }
    const uint32_t at = branches_.entries[i].offset;
    // A placeholder cut off by a full buffer has no code left to patch.
    if (at + 2 > GetCodeLength()) continue;
    code[at] = static_cast<uint8_t>(found->second & 0xFF);
    code[at + 1] = static_cast<uint8_t>((found->second >> 8) & 0xFF);
  }
  FreeList(branches_);
  FreeList(definitions_);
}

void CCompiledCodeBuffer::RestartGeneration() {
  RestartCode();
  branches_.count = 0;
  definitions_.count = 0;
  operands_ = "";
  patternFailCounter_ = 0;
  passedLimit_ = nullptr;
  failedRule_ = kNoRule;
}
