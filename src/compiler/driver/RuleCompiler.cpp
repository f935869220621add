#include "compiler/driver/RuleCompiler.h"

#include <new>

#include "model/rules/CompilerStatus.h"
#include "compiler/actions/RuleGrammarActions.h"
#include "compiler/codegen/CompiledCodeBuffer.h"
#include "compiler/driver/CompileDriver.h"
#include "model/rules/image/OpcodeTable.h"
#include "compiler/syntax/RuleParser.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/RuleText.h"
#include "model/rules/RuleSymbolTable.h"

namespace {

CBlockDyn Fail(const char* text, int32_t line, CRefString& errorText, int32_t& errorLine) {
  errorText = CRefString(text);
  errorLine = line;
  return CBlockDyn();
}

CBlockDyn CompileKeyedRule(CRefString& errorText, int32_t& errorLine) {
  CCompiledCodeBuffer* code =
      ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) CCompiledCodeBuffer();
  if (code == nullptr) return Fail("Out of Memory", 0, errorText, errorLine);
  code->EmitByte(kOpReturn);
  code->SetKind(static_cast<uint8_t>(kRuleKindKeyedRule));
  code->SetName("qqq");
  code->SetEntryOffset(0);
  CBlockDyn image = code->BuildImage();
  delete code;
  if (image.GetLength() == 0) return Fail("Error generating object code", 0, errorText, errorLine);
  return image;
}

// Runs the parser over the driver's source text with the compiler's
// actions installed and the compile's symbol scope open; leaves no context.
int32_t Parse(uint8_t listing, CTextStream* listingStream) {
  RuleListingFlag() = listing;
  RuleListingStream() = listingStream;
  CRuleGrammarActions* previous = SetRuleGrammarActions(&RuleCompileActions());
  int32_t result = 0;
  {
    const CRuleSymbolScope scope;
    ResetRuleScanner();
    result = ParseRuleSource();
  }
  SetRuleGrammarActions(previous);
  delete CurrentCompileContext();
  CurrentCompileContext() = nullptr;
  RuleListingFlag() = 0;
  RuleListingStream() = nullptr;
  // Release the feed's copy of the text.
  SetRuleSourceText(CRefString());
  return result;
}

}  // namespace

CBlockDyn CompileRuleText(const CRefString& text, int32_t kind, uint8_t listing, CRefString& errorText,
                          int32_t& errorLine, CTextStream* listingStream) {
  errorText = CRefString();
  errorLine = 0;
  SetCurrentCompiledCode(nullptr);
  CRuleSymbolTable::RegisterKeywords();
  if (kind == kRuleKindKeyedRule) return CompileKeyedRule(errorText, errorLine);
  SetRuleSourceText(EscapeRuleText(WrapRuleText(kind, text)));
  CCompileContext* context =
      ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) CCompileContext();
  if (context == nullptr) {
    SetRuleSourceText(CRefString());
    return Fail("Out of Memory", 0, errorText, errorLine);
  }
  CurrentCompileContext() = context;
  const int32_t result = Parse(listing, listingStream);
  if (result != 0 || RuleParseErrorFlag() != 0 || CurrentCompiledCode() == nullptr) {
    // A failed compile keeps no code object.
    SetCurrentCompiledCode(nullptr);
    if (RuleParseErrorFlag() == 0) return Fail("Compile failed!", 0, errorText, errorLine);
    errorText = RuleCompileErrorText();
    const int64_t line = static_cast<int64_t>(RuleParseErrorLine()) - kRuleWrapperLines;
    errorLine = line < 0 ? 0 : static_cast<int32_t>(line);
    return CBlockDyn();
  }
  CBlockDyn image = CurrentCompiledCode()->BuildImage();
  if (image.GetLength() == 0) return Fail("Error generating object code", 0, errorText, errorLine);
  return image;
}
