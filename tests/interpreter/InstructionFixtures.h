// Shared pieces of the instruction tests: an assembler whose operands are
// written by name (pattern paths, object paths, values), a probe opcode
// that pops the value stack into a list, and a machine with analysers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/machine/MachineRegisters.h"
#include "interpreter/machine/ProcedureCache.h"
#include "interpreter/machine/RuleMachine.h"
#include "model/rules/image/ObjectCode.h"
#include "model/rules/image/OpcodeTable.h"
#include "model/rules/ObjectPath.h"
#include "support/MachineFixtures.h"
#include "support/RefStringText.h"

namespace instruction_fixtures {

class CCode {
 public:
  explicit CCode(uint8_t kind = kProcedurePlain, const char* name = "main") {
    code_.SetKind(kind);
    code_.SetName(name);
  }
  uint16_t Here() const { return static_cast<uint16_t>(bytes_.size()); }
  CCode& Op(uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  CCode& Byte(uint8_t value) { return Op(value); }
  CCode& Word(int32_t value) {
    const uint16_t word = static_cast<uint16_t>(value);
    return Op(static_cast<uint8_t>(word & 0xFF)).Op(static_cast<uint8_t>(word >> 8));
  }
  CCode& Path(std::initializer_list<uint8_t> steps) {
    Op(static_cast<uint8_t>(steps.size()));
    for (const uint8_t step : steps) Op(step);
    return *this;
  }
  CCode& Object(const CObjectPath& path) { return Word(code_.GetPool().AddObjectPath(path)); }
  CCode& NoObject() { return Word(0); }
  CCode& Value(const CTaggedValue& value) { return Word(code_.GetPool().AddValue(value)); }
  CCode& Int(int32_t value) { return Value(CTaggedValue(value)); }
  CCode& Str(const char* text) { return Value(CTaggedValue(CRefString(text))); }
  CCode& PushInt(int32_t value) { return Op(kOpPushConstant).Int(value); }
  CCode& PushStr(const char* text) { return Op(kOpPushConstant).Str(text); }
  CCode& Return() { return Op(kOpReturn); }
  // A jump whose target comes later: answers where to patch it.
  uint16_t JumpForward(uint8_t opcode) {
    Op(opcode);
    const uint16_t at = Here();
    Word(0);
    return at;
  }
  void Patch(uint16_t at, uint16_t target) {
    bytes_[at] = static_cast<uint8_t>(target & 0xFF);
    bytes_[at + 1u] = static_cast<uint8_t>(target >> 8);
  }
  CBlockDyn Build() {
    EXPECT_TRUE(code_.AppendCode(bytes_.data(), static_cast<uint32_t>(bytes_.size())));
    return code_.BuildImage();
  }

 private:
  std::vector<uint8_t> bytes_;
  CObjectCode code_;
};

// SynthEquals has no handler of its own; the probe borrows it.
inline constexpr uint8_t kProbeOp = kOpSynthEquals;

inline std::vector<std::string>& Probed() {
  static std::vector<std::string> probed;
  return probed;
}

// "-" for the empty value, the text in quotes, else the number.
inline std::string Show(const CTaggedValue& value) {
  if (value.GetType() == CTaggedValue::kTypeEmpty) return "-";
  if (value.GetType() == CTaggedValue::kTypeText) return "'" + Text(value.GetText()) + "'";
  return std::to_string(value.GetNumber());
}

class CProbe {
 public:
  CProbe() : handlers_(DefaultInstructionHandlers()) {
    Probed().clear();
    handlers_[kProbeOp] = &Pop;
  }
  CProbe(const CProbe&) = delete;
  CProbe& operator=(const CProbe&) = delete;

  // The machine's handlers with the probe's among them.
  const CInstructionHandlerTable& Handlers() const { return handlers_; }

 private:
  static int32_t Pop(CMachineRegisters& registers) {
    CTaggedValue value;
    if (!registers.Pop(value)) return registers.BadCode();
    Probed().push_back(Show(value));
    return kGoOn;
  }
  CInstructionHandlerTable handlers_;
};

inline std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// Runs `main` on the root: the machine's status, the probed values (with
// a probe, whose handlers the machine runs with).
struct SMachine {
  explicit SMachine(const CWordAnalyserRef& source = CWordAnalyserRef(),
                    const CWordAnalyserRef& target = CWordAnalyserRef(),
                    const CInstructionHandlerTable& handlers = DefaultInstructionHandlers())
      : machine(new CRuleMachine(CRuleMachine::kRunNormal, source, target, &context, &cache,
                                 &second, {}, handlers)) {}
  explicit SMachine(const CProbe& probe, const CWordAnalyserRef& source = CWordAnalyserRef(),
                    const CWordAnalyserRef& target = CWordAnalyserRef())
      : SMachine(source, target, probe.Handlers()) {}
  int32_t Run(CCode& main, const CObjectRef& root) {
    rules.Put("main", main.Build());
    (void)machine->RunRuleset({}, &rules, "main", root, false);
    return machine->GetStatus();
  }
  machine_fixtures::CImageRuleBase rules;
  CSentenceContextRef context;
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  std::unique_ptr<CRuleMachine> machine;
};

}  // namespace instruction_fixtures
