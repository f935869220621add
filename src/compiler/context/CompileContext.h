// CCompileContext: what lives while one rule procedure is parsed: its name
// and rule kind, the constant pool every tuple's constants go into, and the
// ordered list of intermediate rules the grammar actions build. Before code
// is generated, ExpandOptionalNodes turns each rule with optional pattern
// nodes into one rule per combination of present and absent nodes.
//
// Owns its pool and rules; not copyable. Status 0; 3050 once the rule list
// would pass 32,000 rules ("Too many rules in intermediate"); 3000 after a
// failed allocation. Either empties the list, is sticky, and makes later
// additions do nothing, so the grammar actions can refuse the procedure.
// The code building (codegen/BuildCode.h) reads the context and hands its
// own failure back through NoteCodeFailure.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "compiler/conditions/Condition.h"
#include "model/rules/image/ConstantPool.h"

class CCompileContext {
 public:
  static constexpr uint32_t kMaxRules = 32000;

  CCompileContext() = default;
  CCompileContext(const CCompileContext&) = delete;
  CCompileContext& operator=(const CCompileContext&) = delete;
  ~CCompileContext();

  int32_t GetStatus() const { return status_; }
  const CRefString& GetName() const { return name_; }
  void SetName(const CRefString& name) { name_ = name; }
  uint8_t GetKind() const { return kind_; }
  void SetKind(uint8_t kind) { kind_ = kind; }
  CConstantPool& GetPool() { return pool_; }

  // Appends a copy of the rule and answers its tag; 0 when the list could
  // not grow.
  int32_t AddRule(const CIntermediateRule& rule);
  // Inserts the rule after rule `index` (an empty list takes it at index
  // 0); nothing for an index at or past the count.
  void InsertRuleAfter(uint32_t index, const CIntermediateRule& rule);
  uint32_t GetRuleCount() const { return count_; }
  // A copy of rule i; the empty rule past the count.
  CIntermediateRule GetRule(uint32_t index) const;

  // Every rule with a flagged (optional) node becomes two rules, the
  // variant with the node before the variant without it, until no flag is
  // left: n optional nodes give 2^n rules. Stops when the list passes its
  // ceiling, or when a variant's tests or actions fail (its status becomes
  // the context's).
  void ExpandOptionalNodes();

  // A failure of the code built from this context becomes its status
  // (the first failure stays); unlike the context's own failures it keeps
  // the rules.
  void NoteCodeFailure(int32_t status) {
    if (status_ == 0) status_ = status;
  }
  // The same for a ceiling the code passed (its words, see
  // CCompiledCodeBuffer::GetPassedLimit) at rule `rule` of the list
  // (kNoRule for none).
  static constexpr uint32_t kNoRule = 0xFFFFFFFFu;
  void NoteCodeLimit(const char* limit, uint32_t rule) {
    if (status_ == 0 && codeLimit_ == nullptr) {
      codeLimit_ = limit;
      codeLimitRule_ = rule;
    }
  }
  const char* GetCodeLimit() const { return codeLimit_; }
  uint32_t GetCodeLimitRule() const { return codeLimitRule_; }

 private:
  bool Reserve(uint32_t count);
  void Fail(int32_t status);

  int32_t status_ = 0;
  CRefString name_;
  uint8_t kind_ = 0;
  CConstantPool pool_;
  CIntermediateRule* rules_ = nullptr;
  uint16_t count_ = 0;
  uint16_t capacity_ = 0;
  const char* codeLimit_ = nullptr;
  uint32_t codeLimitRule_ = kNoRule;
};
