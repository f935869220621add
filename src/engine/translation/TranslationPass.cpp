// The rule-run driver's two runs: a sentence translated through the rule
// set "main", and the same run left paused for the rule debugger.
#include "engine/translation/TranslationPass.h"

#include <utility>

#include "analysis/sentence/InputSentence.h"
#include "base/core/Status.h"
#include "generation/OutputAssembly.h"
#include "interpreter/machine/RuleMachine.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/sentence/SharedWordList.h"
#include "storage/rules/RuleBaseChain.h"

namespace {

struct SAddressValue {
  const char* name;
  int32_t value;
};

// The option values of the form of address, tried in this order; a value
// not listed leaves the global empty.
constexpr SAddressValue kAddressValues[] = {
    {"Formal", kValueSxFormal},
    {"Familiar", kValueSxFamiliar},
    {"Formal Plural", kValueSxFormalPlural},
    {"Familiar Plural", kValueSxFamiliarPlural},
    {"Informal", kValueSxInformalSingular},
    {"Informal Plural", kValueSxInformalPlural},
    {"Formal Masculine", kValueSxFormalMasculineSingular},
    {"Formal Masculine Plural", kValueSxFormalMasculinePlural},
    {"Formal Feminine", kValueSxFormalFeminineSingular},
    {"Formal Feminine Plural", kValueSxFormalFemininePlural},
};

const CRefString& MainProcedure() {
  static const CRefString name("main");
  return name;
}

bool IsValue(const CRefString& selected, const char* name) { return selected == name; }

// The three globals the user's options set on the sentence's root, in the
// order author gender, audience, address.
void SetOptionGlobals(const CObjectRef& root, const COptionValueSource& options) {
  const CRefString gender = options.GetSelectedValueNameOf(CRefString("Author Gender"));
  root.SetGlobalVariable(kGlobalAuthorGender,
                         CTaggedValue(IsValue(gender, "Feminine") ? kValueGenFeminine
                                                                  : kValueGenMasculine));
  const CRefString audience = options.GetSelectedValueNameOf(CRefString("Audience"));
  const bool direct = IsValue(audience, "Direct Audience");
  root.SetGlobalVariable(kGlobalAudience,
                         CTaggedValue(direct ? kValueDirectAudience : kValueIndirectAudience));
  const CRefString address = options.GetSelectedValueNameOf(CRefString("Address"));
  for (const SAddressValue& entry : kAddressValues) {
    if (IsValue(address, entry.name)) {
      root.SetGlobalVariable(kGlobalAddressType, CTaggedValue(entry.value));
      return;
    }
  }
}

// The direction's languages, so that a rule shared by several directions
// can tell them apart (SourceLanguage == LANG_German).
void SetLanguageGlobals(const CObjectRef& root, int32_t source, int32_t target) {
  root.SetGlobalVariable(kGlobalSourceLanguage, CTaggedValue(source));
  root.SetGlobalVariable(kGlobalTargetLanguage, CTaggedValue(target));
}

// The status of a run: the handle's when set, else the interpreter's; the
// one taken is cleared where it was. 0 when neither is set.
int32_t TakeRunStatus(CRuleInterpreterHandle& handle) {
  if (handle.GetStatus() != 0) {
    const int32_t status = handle.GetStatus();
    handle.SetStatus(0);
    return status;
  }
  CRuleInterpreter* const interpreter = handle.Get();
  if (interpreter != nullptr && interpreter->GetStatus() != 0) {
    const int32_t status = interpreter->GetStatus();
    interpreter->SetStatus(0);
    return status;
  }
  return 0;
}

// The sentence of the input words with its source tree built; a reference
// without a sentence, and `status` set, when it cannot be made.
CInputSentenceRef BuildSentence(int32_t source, int32_t target, const CWordAnalyserRef& analyser,
                                const CSharedWordList& input, CSentenceContextRef& wordMap,
                                int32_t& status) {
  CInputSentenceRef sentence(source, target, analyser, wordMap);
  if (sentence.Get() == nullptr) {
    status = sentence.GetStatus() != 0 ? sentence.GetStatus() : kStatusOutOfMemory;
    return sentence;
  }
  sentence.Get()->BuildSourceNodes(input);
  return sentence;
}

}  // namespace

CRuleRunDriver::CRuleRunDriver(const CRefString& name, int32_t sourceLanguage,
                               int32_t targetLanguage, CCompiledProcedureCache& compiledCache,
                               CSecondProcedureCache& secondCache, CRuleTextCompiler* compiler)
    : name_(name), compiledCache_(&compiledCache), secondCache_(&secondCache) {
  ruleBase_.reset(OpenRuleBase(name, sourceLanguage, targetLanguage, compiler));
  if (ruleBase_ == nullptr) {
    SetStatus(kStatusOutOfMemory);
    return;
  }
  SetStatus(ruleBase_->TakeStatus());
  sourceLanguage_ = sourceLanguage;
  targetLanguage_ = targetLanguage;
}

CRuleRunDriver::CRuleRunDriver(const CRefString& name, int32_t sourceLanguage,
                               int32_t targetLanguage, CCompiledProcedureCache& compiledCache,
                               CSecondProcedureCache& secondCache,
                               std::unique_ptr<CRuleBase> ruleBase)
    : name_(name),
      sourceLanguage_(sourceLanguage),
      targetLanguage_(targetLanguage),
      compiledCache_(&compiledCache),
      secondCache_(&secondCache),
      ruleBase_(std::move(ruleBase)) {
  if (ruleBase_ == nullptr) SetStatus(kStatusOutOfMemory);
}

void CRuleRunDriver::RunSentence(CEngineSession* /*session*/, CSharedWordList& input,
                                 CSharedWordList& output, CSentenceContextRef& wordMap,
                                 const CObjectRef& /*node*/, const COptionValueSource& options,
                                 ProgressCallback callback, void* argument) {
  if (!CanRun()) return;
  int32_t sentenceStatus = 0;
  CInputSentenceRef sentence =
      BuildSentence(sourceLanguage_, targetLanguage_, sourceData_, input, wordMap, sentenceStatus);
  if (sentenceStatus != 0) {
    SetStatus(sentenceStatus);
    return;
  }
  CRuleInterpreterHandle handle =
      MakeRuleInterpreterHandle(CRuleMachine::kRunNormal, sourceData_, targetData_, &wordMap,
                                compiledCache_, secondCache_, SProgressCallback{callback, argument},
                                *handlers_);
  if (const int32_t status = TakeRunStatus(handle); status != 0) {
    SetStatus(status);
    return;
  }
  CObjectRef root = sentence.GetTreeNode();
  SetLanguageGlobals(root, sourceLanguage_, targetLanguage_);
  SetOptionGlobals(root, options);
  (void)handle.RunRuleset(sentence.GetNodeList(), ruleBase_.get(), MainProcedure(), root, false);
  if (const int32_t status = TakeRunStatus(handle); status != 0) {
    SetStatus(status);
    return;
  }
  output.SetDefaultInfo(input.GetDefaultInfo());
  AssembleOutput(*sentence.Get(), output);
  // The root goes before the interpreter, and the interpreter before the
  // sentence whose tree it ran on.
  root = CObjectRef();
  handle.Release();
  sentence.Release();
}

void CRuleRunDriver::RunSentenceStepwise(CEngineSession* /*session*/, CSharedWordList& input,
                                         CSharedWordList& /*output*/,
                                         CSentenceContextRef& wordMap, const CObjectRef& /*node*/,
                                         CRuleInterpreterHandle& interpreter,
                                         const COptionValueSource& options) {
  interpreter.Release();
  if (!CanRun()) return;
  int32_t sentenceStatus = 0;
  CInputSentenceRef sentence =
      BuildSentence(sourceLanguage_, targetLanguage_, sourceData_, input, wordMap, sentenceStatus);
  if (sentenceStatus != 0) {
    SetStatus(sentenceStatus);
    return;
  }
  interpreter = MakeRuleInterpreterHandle(CRuleMachine::kRunStepping, sourceData_, targetData_,
                                          &wordMap, compiledCache_, secondCache_,
                                          SProgressCallback{}, *handlers_);
  if (interpreter.GetStatus() != 0) {
    SetStatus(interpreter.GetStatus());
    interpreter.SetStatus(0);
    return;
  }
  const CObjectRef root = sentence.GetTreeNode();
  SetLanguageGlobals(root, sourceLanguage_, targetLanguage_);
  SetOptionGlobals(root, options);
  (void)interpreter.Begin(sentence.GetNodeList(), ruleBase_.get(), MainProcedure(), root, false);
  // The tree lives on in the interpreter's root handle.
  sentence.Release();
}
