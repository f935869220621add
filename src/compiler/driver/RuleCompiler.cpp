/*
 * Turns rule text into an object-code image. The text is wrapped, escaped and set as the scanner's
 * source, the parser runs with grammar actions bound to the compile state, and the code object
 * left in that state is built into the image. An empty image means failure, with the reason and
 * line in the two output parameters.
 */
#include "compiler/driver/RuleCompiler.h"

#include <new>

#include "compiler/actions/RuleGrammarActions.h"
#include "compiler/codegen/CompiledCodeBuffer.h"
#include "compiler/syntax/RuleParser.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/RuleText.h"
#include "model/rules/CompilerStatus.h"
#include "model/rules/RuleSymbolTable.h"
#include "model/rules/image/OpcodeTable.h"

namespace {

CBlockDyn Fail(const char* text, int32_t line, CRefString& errorText, int32_t& errorLine) {
  errorText = CRefString(text);
  errorLine = line;
  return CBlockDyn();
}

// The rule text plays no part here: the code is a single return opcode at entry offset 0.
CBlockDyn CompileKeyedRule(CRefString& errorText, int32_t& errorLine) {
  CCompiledCodeBuffer* code =
      ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) CCompiledCodeBuffer();
  if (code == nullptr) return Fail("Out of Memory", 0, errorText, errorLine);
  code->EmitOpcode(kOpReturn);
  code->SetKind(static_cast<uint8_t>(kProcedureKeyedRule));
  code->SetName("qqq");
  code->SetEntryOffset(0);
  CBlockDyn image = code->BuildImage();
  delete code;
  if (image.GetLength() == 0) return Fail("Error generating object code", 0, errorText, errorLine);
  return image;
}

// Runs the parser over the driver's source text with the state's actions
// installed and the compile's symbol scope open; leaves no context.
int32_t Parse(CCompileState& state) {
  CRuleCompileActions actions(state);
  // The actions object is local, so the previous pointer must be put back before returning, or a
  // dangling one would stay installed.
  CRuleGrammarActions* previous = SetRuleGrammarActions(&actions);
  int32_t result = 0;
  {
    // The inner block ends the scope before the actions are swapped back and the context is
    // dropped.
    const CRuleSymbolScope scope;
    ResetRuleScanner();
    result = ParseRuleSource();
  }
  SetRuleGrammarActions(previous);
  state.DropContext();
  // Release the feed's copy of the text.
  SetRuleSourceText(CRefString());
  return result;
}

}  // namespace

CBlockDyn CompileRuleText(const CRefString& text, int32_t kind, uint8_t listing, CRefString& errorText,
                          int32_t& errorLine, CTextStream* listingStream) {
  CCompileState state(listing, listingStream);
  return CompileRuleText(state, text, kind, errorText, errorLine);
}

CBlockDyn CompileRuleText(CCompileState& state, const CRefString& text, int32_t kind, CRefString& errorText,
                          int32_t& errorLine) {
  errorText = CRefString();
  errorLine = 0;
  // Dropping the old code object first means that a non-null one after the parse comes from this
  // compile.
  state.SetCode(nullptr);
  CRuleSymbolTable::RegisterKeywords();
  if (kind == kProcedureKeyedRule) return CompileKeyedRule(errorText, errorLine);
  SetRuleSourceText(EscapeRuleText(WrapRuleText(kind, text)));
  if (!state.StartContext()) {
    SetRuleSourceText(CRefString());
    return Fail("Out of Memory", 0, errorText, errorLine);
  }
  const int32_t result = Parse(state);
  if (result != 0 || RuleParseErrorFlag() != 0 || state.GetCode() == nullptr) {
    // A failed compile keeps no code object.
    state.SetCode(nullptr);
    // The parser flagged no error, so there is no line to report and 0 stands in.
    if (RuleParseErrorFlag() == 0) return Fail("Compile failed!", 0, errorText, errorLine);
    errorText = RuleCompileErrorText();
    // The parser counts lines in the wrapped text, so the wrapper's lines come off; an error
    // within them gives a negative number, reported as 0.
    const int64_t line = static_cast<int64_t>(RuleParseErrorLine()) - kRuleWrapperLines;
    errorLine = line < 0 ? 0 : static_cast<int32_t>(line);
    return CBlockDyn();
  }
  CBlockDyn image = state.GetCode()->BuildImage();
  if (image.GetLength() == 0) return Fail("Error generating object code", 0, errorText, errorLine);
  return image;
}
