/*
 * Defines the rule text compiler's destructor, which has no work of its own.
 */
#include "storage/rules/RuleTextCompiler.h"

CRuleTextCompiler::~CRuleTextCompiler() = default;
