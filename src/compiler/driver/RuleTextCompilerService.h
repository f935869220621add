// CRuleTextCompilerService: the rule compiler as a rule base sees it. It
// hands each text to CompileRuleText and passes the answer back unchanged;
// listings go where CompileRuleText sends them without a stream. Holds no
// state, so one object serves any number of rule bases, one compile at a
// time.
#pragma once

#include "model/rules/RuleTextCompiler.h"

class CRuleTextCompilerService : public CRuleTextCompiler {
 public:
  CBlockDyn Compile(const CRefString& text, int32_t kind, bool listing, CRefString& errorText,
                    int32_t& errorLine) override;
};
