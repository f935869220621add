/*
 * Holds the interface's one out-of-line member, its defaulted virtual destructor.
 */
#include "model/rules/RuleTextCompiler.h"

CRuleTextCompiler::~CRuleTextCompiler() = default;
