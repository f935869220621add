// Shared pieces of the tests that run the rule interpreter (its own, and
// the translation pass's): a small assembler that writes compiled
// procedure images instruction by instruction, a rule base that serves
// such images and keyed-rule lists and counts its fetches, and a recording
// handler that notes the node each instruction works on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/machine/MachineRegisters.h"
#include "interpreter/machine/ProcedureCache.h"
#include "interpreter/machine/RuleMachine.h"
#include "model/grammar/LanguageTable.h"
#include "model/rules/image/ObjectCode.h"
#include "model/rules/image/OpcodeTable.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "support/EmptyRuleBase.h"
#include "support/RefStringText.h"

namespace machine_fixtures {

// Writes one procedure: opcodes and operands in code order, constants into
// the procedure's own pool; forward jumps are patched once their target is
// known.
class CAssembler {
 public:
  CAssembler(uint8_t kind, const char* name) {
    code_.SetKind(kind);
    code_.SetName(name);
  }

  uint16_t Here() const { return static_cast<uint16_t>(bytes_.size()); }
  CAssembler& Byte(uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  CAssembler& Word(uint16_t value) {
    return Byte(static_cast<uint8_t>(value & 0xFF)).Byte(static_cast<uint8_t>(value >> 8));
  }
  CAssembler& Op(uint8_t opcode) { return Byte(opcode); }
  CAssembler& PushInt(int32_t value) {
    return Op(kOpPushConstant).Word(code_.GetPool().AddValue(CTaggedValue(value)));
  }
  CAssembler& Call(const char* name) {
    return Op(kOpCall).Word(code_.GetPool().AddValue(CTaggedValue(CRefString(name))));
  }
  CAssembler& Jump(uint8_t opcode, uint16_t target) { return Op(opcode).Word(target); }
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
  CAssembler& Return() { return Op(kOpReturn); }
  CAssembler& Entry(uint16_t offset) {
    code_.SetEntryOffset(offset);
    return *this;
  }

  // REQUIRES: called once.
  CBlockDyn Build() {
    EXPECT_TRUE(code_.AppendCode(bytes_.data(), static_cast<uint32_t>(bytes_.size())));
    return code_.BuildImage();
  }

 private:
  std::vector<uint8_t> bytes_;
  CObjectCode code_;
};

// Procedures by name, keyed-rule lists by key, a change count that the test
// raises, and a count of image fetches per name.
class CImageRuleBase : public CEmptyRuleBase {
 public:
  explicit CImageRuleBase(int32_t source = kLanguageEnglish, int32_t target = kLanguageSpanish) {
    SetLanguages(source, target);
  }

  void Put(const std::string& name, const CBlockDyn& image) { images_[name] = image; }
  void Put(CAssembler& assembler, const std::string& name) { Put(name, assembler.Build()); }
  void AddKeyed(const std::string& key, const char* name, int32_t stage) {
    (void)keyed_[key].Append(CRefString(name), stage);
  }
  void Write() { ++changes_; }
  int Fetches(const std::string& name) const {
    const auto found = fetches_.find(name);
    return found == fetches_.end() ? 0 : found->second;
  }

  int32_t GetChangeCount() const override { return changes_; }
  CBlockDyn GetCompiledBody(const CRefString& name) override {
    const std::string key = Text(name);
    ++fetches_[key];
    const auto found = images_.find(key);
    return found == images_.end() ? CBlockDyn() : found->second;
  }
  CNumberedNameList GetKeyedRules(const CRefString& key) override {
    const auto found = keyed_.find(Text(key));
    return found == keyed_.end() ? CNumberedNameList() : found->second;
  }

 private:
  std::map<std::string, CBlockDyn> images_;
  std::map<std::string, CNumberedNameList> keyed_;
  std::map<std::string, int> fetches_;
  int32_t changes_ = 0;
};

// The texts of the nodes an instruction saw, "-" for none; filled by the
// handler that RecordingOpcode is given while a CRecorder lives.
inline std::vector<std::string>& Visits() {
  static std::vector<std::string> visits;
  return visits;
}

inline std::string NodeName(const CObjectRef& node) {
  return node.IsEmpty() ? "-" : Text(node.GetText());
}

inline int& OnceCount() {
  static int count = 0;
  return count;
}

// Opcodes whose handlers come later, borrowed by the handler table of a
// CRecorder for the machines run with it: kRecordOp notes
// "[rule][procedure:]node" (the rule number when it is not 0, the
// procedure when it is not main); kOnceOp pushes true the first time it
// runs and false afterwards.
inline constexpr uint8_t kRecordOp = 30;
inline constexpr uint8_t kOnceOp = 25;

class CRecorder {
 public:
  CRecorder() : handlers_(DefaultInstructionHandlers()) {
    Visits().clear();
    OnceCount() = 0;
    handlers_[kRecordOp] = &Record;
    handlers_[kOnceOp] = &Once;
  }
  CRecorder(const CRecorder&) = delete;
  CRecorder& operator=(const CRecorder&) = delete;

  const CInstructionHandlerTable& Handlers() const { return handlers_; }

 private:
  static int32_t Record(CMachineRegisters& registers) {
    std::string seen = NodeName(registers.Frame().Working().GetCurrentNode());
    if (registers.Frame().GetName() != "main") seen = Text(registers.Frame().GetName()) + ":" + seen;
    if (registers.ruleNumber != 0) seen = std::to_string(registers.ruleNumber) + seen;
    Visits().push_back(seen);
    return kGoOn;
  }
  static int32_t Once(CMachineRegisters& registers) {
    return registers.PushBool(OnceCount()++ == 0) ? kGoOn : registers.BadCode();
  }
  CInstructionHandlerTable handlers_;
};

// A root with string nodes of the given names; a name with children is
// written "b(b1,b2)" one level deep.
inline CObjectRef MakeTree(const std::vector<std::string>& names) {
  CObjectRef root = MakeParseTree();
  for (const std::string& name : names) {
    const auto open = name.find('(');
    if (open == std::string::npos) {
      root.AppendChild(MakeStringNode(name.c_str()));
      continue;
    }
    const CObjectRef node = MakeStringNode(name.substr(0, open).c_str());
    root.AppendChild(node);
    std::string rest = name.substr(open + 1, name.size() - open - 2);
    size_t start = 0;
    while (start <= rest.size()) {
      const size_t comma = rest.find(',', start);
      const std::string child = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      node.AppendChild(MakeStringNode(child.c_str()));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return root;
}

// A machine over the caches of the fixture, run mode as given; with a
// recorder, the machine runs with the recorder's handlers.
struct SRun {
  explicit SRun(int32_t runMode = CRuleMachine::kRunNormal, SProgressCallback progress = {},
                const CInstructionHandlerTable& handlers = DefaultInstructionHandlers())
      : machine(new CRuleMachine(runMode, CWordAnalyserRef(), CWordAnalyserRef(), &context,
                                 &cache, &second, progress, handlers)) {}
  explicit SRun(const CRecorder& recorder, int32_t runMode = CRuleMachine::kRunNormal)
      : SRun(runMode, {}, recorder.Handlers()) {}

  CSentenceContextRef context;
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  std::unique_ptr<CRuleMachine> machine;
};

}  // namespace machine_fixtures
