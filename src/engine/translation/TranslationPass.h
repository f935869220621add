// The translation pass of one direction: a sentence's source words read
// into a tree by the source analysis, the rule set "main" run over it by
// the rule interpreter, and the translated words assembled by target
// generation. It sits above all three, so that the interpreter knows
// neither the analysis nor the generation, and neither of those knows the
// interpreter.
//
// CTranslationPass is the shape the engine calls; CRuleRunDriver is the
// pass itself. Nothing here fails with an exception: a pass keeps a status
// word that callers take and clear after each run.
//
// Ownership: a driver owns its rule base and is deleted through its virtual
// destructor; it holds shares of the direction's two word analysers; the
// procedure caches belong to the configuration that hands them to its
// drivers.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"
#include "interpreter/machine/InterpreterServices.h"
#include "interpreter/machine/InstructionHandlers.h"
#include "interpreter/machine/ProcedureCache.h"
#include "model/OptionValueSource.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/tree/ObjectRef.h"
#include "storage/rules/RuleBase.h"

class CEngineSession;
class CRuleTextCompiler;
class CSentenceContextRef;
class CSharedWordList;

// The translation pass of one direction, as the engine calls it: a status
// word and the two runs, which do nothing here.
class CTranslationPass {
 public:
  CTranslationPass(const CTranslationPass&) = delete;
  CTranslationPass& operator=(const CTranslationPass&) = delete;
  virtual ~CTranslationPass() = default;

  // Translates the input words into the output list and fills the word
  // map, reading the options "Author Gender", "Audience" and "Address";
  // sets the status word on failure. The session and the node are kept for
  // the interpreter and may be null or empty; a null callback means none.
  virtual void RunSentence(CEngineSession* /*session*/, CSharedWordList& /*input*/,
                           CSharedWordList& /*output*/, CSentenceContextRef& /*wordMap*/,
                           const CObjectRef& /*node*/, const COptionValueSource& /*options*/,
                           ProgressCallback /*callback*/, void* /*argument*/) {}
  // Prepares the same translation for single steps and hands the new
  // stepping interpreter to the handle; no callback is installed.
  virtual void RunSentenceStepwise(CEngineSession* /*session*/, CSharedWordList& /*input*/,
                                   CSharedWordList& /*output*/, CSentenceContextRef& /*wordMap*/,
                                   const CObjectRef& /*node*/,
                                   CRuleInterpreterHandle& /*interpreter*/,
                                   const COptionValueSource& /*options*/) {}

  // The whole status code: 500 (a runaway rule), 5001 (a missing
  // procedure) and 3000 (no memory) stay apart.
  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }
  // Answers the status and clears it; the engine does so after every
  // sentence, so one failure never silences the direction.
  int32_t TakeStatus() {
    const int32_t status = status_;
    status_ = 0;
    return status;
  }

 protected:
  CTranslationPass() = default;

 private:
  int32_t status_ = 0;
};

// The rule-run driver of one direction: it owns the direction's rule base
// and translates a sentence by building its source tree, running the rule
// set "main" over it and assembling the output words.
class CRuleRunDriver : public CTranslationPass {
 public:
  // Opens the direction's rule base (the name is not used to find it);
  // without one the status is 3000 and the languages stay 0, otherwise the
  // status is the rule base's. The compiler, when given, is the one the
  // rule base compiles texts with and must outlive the driver.
  CRuleRunDriver(const CRefString& name, int32_t sourceLanguage, int32_t targetLanguage,
                 CCompiledProcedureCache& compiledCache, CSecondProcedureCache& secondCache,
                 CRuleTextCompiler* compiler);
  // Deletes the rule base and releases the two analysers.
  ~CRuleRunDriver() override = default;

  void RunSentence(CEngineSession* session, CSharedWordList& input, CSharedWordList& output,
                   CSentenceContextRef& wordMap, const CObjectRef& node,
                   const COptionValueSource& options, ProgressCallback callback,
                   void* argument) override;
  void RunSentenceStepwise(CEngineSession* session, CSharedWordList& input,
                           CSharedWordList& output, CSentenceContextRef& wordMap,
                           const CObjectRef& node, CRuleInterpreterHandle& interpreter,
                           const COptionValueSource& options) override;

  // Shared references to the word analysers of the direction's two
  // languages.
  void SetSourceLanguageData(const CWordAnalyserRef& analyser) { sourceData_ = analyser; }
  void SetTargetLanguageData(const CWordAnalyserRef& analyser) { targetData_ = analyser; }
  const CWordAnalyserRef& GetSourceLanguageData() const { return sourceData_; }
  const CWordAnalyserRef& GetTargetLanguageData() const { return targetData_; }

  const CRefString& GetName() const { return name_; }
  int32_t GetSourceLanguage() const { return sourceLanguage_; }
  int32_t GetTargetLanguage() const { return targetLanguage_; }
  // The direction's rule base; null when there is none.
  CRuleBase* GetRuleBase() const { return ruleBase_.get(); }
  CCompiledProcedureCache& GetCompiledProcedureCache() const { return *compiledCache_; }
  CSecondProcedureCache& GetSecondProcedureCache() const { return *secondCache_; }

 protected:
  // Takes a rule base opened by the caller (tests and stand-in drivers);
  // without one the status is 3000.
  CRuleRunDriver(const CRefString& name, int32_t sourceLanguage, int32_t targetLanguage,
                 CCompiledProcedureCache& compiledCache, CSecondProcedureCache& secondCache,
                 std::unique_ptr<CRuleBase> ruleBase);
  // The handler table the driver's interpreters run with from now on, in
  // place of the machine's own (tests); it must outlive the driver.
  void UseInstructionHandlers(const CInstructionHandlerTable& handlers) { handlers_ = &handlers; }

 private:
  // Whether a run may start: a status of 0 and a rule base.
  bool CanRun() const { return GetStatus() == 0 && ruleBase_ != nullptr; }

  CRefString name_;
  int32_t sourceLanguage_ = 0;
  int32_t targetLanguage_ = 0;
  CCompiledProcedureCache* compiledCache_;
  CSecondProcedureCache* secondCache_;
  std::unique_ptr<CRuleBase> ruleBase_;
  CWordAnalyserRef sourceData_;
  CWordAnalyserRef targetData_;
  const CInstructionHandlerTable* handlers_ = &DefaultInstructionHandlers();
};
