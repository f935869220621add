// CCompiledCodeBuffer: the code generator. A CObjectCode that emits
// instructions, forward branches to named labels and label definitions,
// and resolves every branch to its label's code offset before an image is
// built; and that turns a compile context's intermediate rules (or a plain
// procedure's statements) into byte code.
//
// Every instruction is checked as it is emitted: EmitOpcode starts it, and
// its operands must follow in the order and of the kinds its layout
// (GetInstructionLayout) gives, each through the emitter of its kind. An
// operand out of place, an opcode without an instruction, or an
// instruction left short when the next begins or the branches are
// resolved sets status 1, so that no image is built from code the
// interpreter would read differently.
//
// Three procedure shapes: traversal procedures through CompileRuleList
// (each rule a fixed skeleton of "Rule_", "PatternFail_", "RuleProduction_"
// and "RuleDone_" labels), verb frames through CompileProcedureBody, plain
// procedures through CompileStatementList. Labels are texts; the
// "PatternFail_" numbers count the alternatives this buffer compiled, so
// compiling the same rules again gives the same labels and the same code.
//
// Owns its branch and definition lists (at most 32,000 entries each) and
// its node table; not copyable. Statuses (on the CObjectCode, sticky):
// 1 a bad emit (above); 3000 a failed allocation; 3002 a branch to a label
// never defined (found by ResolveBranches, which then keeps both lists);
// 3050 code past 32,000 bytes, a list past 32,000 entries, or a rule
// testing more than 254 distinct nodes (node numbers are one byte and 255
// means "not tested"). Generation stops between rules once the status is
// set; once a ceiling is passed no more code is kept, and the ceiling and
// the rule being compiled are recorded (GetPassedLimit, GetFailedRule), so
// that the compile can say which limit which rule passed.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "compiler/conditions/Condition.h"
#include "compiler/conditions/PatternPathTable.h"
#include "model/rules/image/ObjectCode.h"

class CCompileContext;

class CCompiledCodeBuffer : public CObjectCode {
 public:
  static constexpr uint32_t kMaxListEntries = 32000;
  // Node numbers are one byte, and 255 marks a node no test mentions.
  static constexpr uint32_t kMaxRuleNodes = 254;
  static constexpr uint8_t kNodeNotTested = 255;

  CCompiledCodeBuffer() = default;
  ~CCompiledCodeBuffer() override;

  // Emitting. A byte that does not fit sets the status (code dropped, as
  // CObjectCode::Reserve); one out of place sets status 1 (above).
  //
  // Starts the instruction of the opcode.
  void EmitOpcode(uint8_t opcode);
  // A one-byte operand ('B').
  void EmitByte(uint32_t value) {
    TakeOperand('B');
    PutByte(static_cast<uint8_t>(value));
  }
  // A 16-bit operand ('W'), low byte first.
  void EmitWord(uint32_t value) {
    TakeOperand('W');
    PutByte(static_cast<uint8_t>(value & 0xFF));
    PutByte(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  // A path operand ('P'): the length byte and the steps.
  void EmitPath(const CPatternPath& path);
  // A path operand of length 0, which the machine reads as the node it is
  // on.
  void EmitCurrentNodePath() {
    TakeOperand('P');
    PutByte(0);
  }
  // The jump opcode, then a two-byte placeholder that ResolveBranches fills
  // with the label's offset. When the branch list cannot grow only the
  // opcode is written (and the status is set).
  void EmitBranch(uint8_t opcode, const CRefString& label);
  // The label stands at the current code length.
  void DefineLabel(const CRefString& label);

  // Fills every branch placeholder with its label's offset (the first
  // definition of the label), then frees both lists. Nothing when the
  // status is set or the lists are gone; an instruction left short sets 1,
  // an undefined label 3002 and keeps the lists.
  virtual void ResolveBranches();
  void FixUp() override { ResolveBranches(); }

  // Code of a traversal procedure from the context's rules, then Return.
  virtual void CompileRuleList(CCompileContext& context);
  // Code of a verb-frame procedure.
  void CompileProcedureBody(CCompileContext& context);
  // Code of a plain procedure: the Call and CallKeyedRules statements, then
  // Return.
  void CompileStatementList(const CTupleSet& statements);

  // The ceiling the code passed, as the words of a message ("32,000 bytes
  // of compiled code, ..."); null while none was passed.
  const char* GetPassedLimit() const { return passedLimit_; }
  // The index (in the compile context) of the rule whose code set the
  // status first; kNoRule when no rule's did.
  static constexpr uint32_t kNoRule = 0xFFFFFFFFu;
  uint32_t GetFailedRule() const { return failedRule_; }

  // For tests and diagnostics, until the branches are resolved.
  uint32_t GetBranchCount() const { return branches_.count; }
  uint32_t GetDefinitionCount() const { return definitions_.count; }
  // The label of definition i; the empty text past the count.
  CRefString GetDefinedLabel(uint32_t index) const {
    return index < definitions_.count ? definitions_.entries[index].label : CRefString();
  }

 protected:
  // The steps the listing generator shares.
  // DefAllGroup for each {ALL} move, then the rule's tested nodes numbered
  // in path order and announced with SetNodeRack, highest number first.
  void PrepareProduction(const CCondition& pattern, const CTupleSet& actions);
  void CompileActions(const CTupleSet& actions);
  // One tuple as its instruction(s); in a pattern, with a fail jump, a
  // failing test jumps to "PatternFail_" failNumber.
  void CompileTuple(const CTuple& tuple, bool inPattern, uint32_t failNumber, bool withFailJump);
  bool CompileTestTuple(const CTuple& tuple, bool inPattern, uint32_t failNumber, bool withFailJump);
  void CompileActionTuple(const CTuple& tuple, bool inPattern, uint32_t failNumber, bool withFailJump);
  // In a pattern the tuple's path A, in actions the current node (0).
  void EmitTuplePath(const CTuple& tuple, bool inPattern);
  void EmitFailJump(bool inPattern, uint32_t failNumber, bool withFailJump);
  // Empties the code and both label lists for a new try, and numbers its
  // labels afresh; the pool stays.
  void RestartGeneration();

 private:
  struct SLabelEntry {
    CRefString label;
    uint32_t offset = 0;
  };
  struct SLabelList {
    SLabelEntry* entries = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
  };

  // Writes one byte of the instruction under way, unchecked.
  void PutByte(uint8_t value) {
    // The capacity may run past the ceiling; the ceiling is checked here.
    if (GetCodeLength() < GetCodeCapacity() && GetCodeLength() < kMaxCodeLength) {
      GetWritableCode()[GetCodeLength()] = value;
      SetCodeLength(GetCodeLength() + 1);
      return;
    }
    PutByteSlow(value);
  }
  void PutByteSlow(uint8_t value);
  // Moves past the next operand of the instruction under way when it is of
  // this kind; otherwise a bad emit.
  void TakeOperand(char kind) {
    if (*operands_ == kind) {
      ++operands_;
      return;
    }
    BadEmit();
  }
  void BadEmit();
  // Room for one more entry; false (list freed, status set) when the list
  // would pass 32,000 entries or memory runs out.
  bool GrowList(SLabelList& list, const char* tooLarge);
  // Records the first ceiling passed; the status becomes 3050.
  void PassLimit(const char* limit);
  // Notes the rule being compiled when the status is first set.
  void NoteFailedRule(uint32_t n) {
    if (GetStatus() != 0 && failedRule_ == kNoRule) failedRule_ = n;
  }
  static void FreeList(SLabelList& list);
  void CompileRule(const CIntermediateRule& rule, uint32_t n);
  void CompileFrameRule(CIntermediateRule rule, uint32_t n);
  void RewriteParticleFrame(CIntermediateRule& rule);
  void CompilePattern(const CCondition& pattern, uint32_t n);
  uint8_t NodeIndex(const CPatternPath& path);

  CPatternPathTable nodes_;
  SLabelList branches_;
  SLabelList definitions_;
  // The operands the instruction under way still owes, as layout letters.
  const char* operands_ = "";
  // The number of the next "PatternFail_" label.
  uint32_t patternFailCounter_ = 0;
  const char* passedLimit_ = nullptr;
  uint32_t failedRule_ = kNoRule;
};

// Labels: the prefix followed by the number in decimal.
CRefString MakeLabel(const char* prefix, uint32_t number);
