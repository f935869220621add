/*
 * Forwards one compile to CompileRuleText, giving it the listing choice as the 0 or 1 it expects.
 */
#include "compiler/driver/RuleTextCompilerService.h"

#include "compiler/driver/RuleCompiler.h"

CBlockDyn CRuleTextCompilerService::Compile(const CRefString& text, int32_t kind, bool listing,
                                            CRefString& errorText, int32_t& errorLine) {
  return CompileRuleText(text, kind, listing ? 1 : 0, errorText, errorLine);
}
