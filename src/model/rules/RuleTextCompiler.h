// CRuleTextCompiler: what a rule base needs of the rule compiler, declared
// below both (the rule bases in storage, the compiler above). The compiler
// implements it with its one entry point; whoever opens a rule base (the
// engine, the rulebase tool, a test) hands one in and keeps it alive for
// the rule base's whole life. A rule base without one cannot compile: its
// compilations fail with an error text and store nothing.
#pragma once

#include <cstdint>

#include "base/strings/BlockDyn.h"
#include "base/strings/RefString.h"
#include "model/rules/RuleLanguageNumbers.h"

class CRuleTextCompiler {
 public:
  CRuleTextCompiler() = default;
  CRuleTextCompiler(const CRuleTextCompiler&) = delete;
  CRuleTextCompiler& operator=(const CRuleTextCompiler&) = delete;
  virtual ~CRuleTextCompiler();

  // The compiled image of one rule procedure, or an empty image with a
  // non-empty error text and the error's line; on success the error text
  // is emptied and the line is 0.
  virtual CBlockDyn Compile(const CRefString& text, int32_t kind, bool listing,
                            CRefString& errorText, int32_t& errorLine) = 0;
};
