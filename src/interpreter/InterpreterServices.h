// What the engine uses of the rule interpreter: the translation pass of one
// direction (CRuleRunDriver), the stepping interpreter of a debug run behind
// its counted handle (CRuleInterpreterHandle), the two procedure caches that
// every driver of a configuration shares, and the progress callback a run
// calls between instructions.
//
// The interpreter implements these shapes; the engine holds drivers and
// handles through them and never sees an interpreter's insides. Nothing
// here fails with an exception: a driver keeps a status word that callers
// take and clear after each run, and every accessor of an empty handle
// answers an empty value.
//
// Ownership: a driver owns its rule base and is deleted through its virtual
// destructor; the caches belong to the configuration that hands them to
// its drivers; an interpreter belongs to its handles, which keep the count
// in the interpreter, and the last handle released deletes it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "base/CountedHandle.h"
#include "base/RefString.h"
#include "base/Status.h"
#include "interpreter/machine/InstructionHandlers.h"
#include "interpreter/machine/ProcedureCache.h"
#include "model/OptionValueSource.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/tree/ObjectRef.h"
#include "model/tree/TreePath.h"
#include "storage/rules/RuleBase.h"

class CAttributeRecordListRef;
class CEngineSession;
class CRuleTextCompiler;
class CSentenceContextRef;
class CSharedWordList;

// A run calls it now and then, between two instructions, handing back the
// argument its installer gave. The argument is a whole pointer, so an
// installer may pass the address of any object of its own.
using ProgressCallback = void (*)(void* argument);

// The callback and its argument as they travel together; no function means
// none. A value.
struct SProgressCallback {
  ProgressCallback function = nullptr;
  void* argument = nullptr;

  void Call() const {
    if (function != nullptr) function(argument);
  }
};

// The interpreter of one run as a debug session steps it.
class CRuleInterpreter : public CCountedBody {
 public:
  CRuleInterpreter(const CRuleInterpreter&) = delete;
  CRuleInterpreter& operator=(const CRuleInterpreter&) = delete;
  virtual ~CRuleInterpreter() = default;

  // Runs or single-steps the current frame (modes 0 to 3). 0 and 1: the run
  // can go on; 2 and 3: it has ended.
  virtual int32_t Continue(int32_t mode) = 0;
  virtual CRefString GetStatusText() const = 0;
  virtual CRefString GetCurrentRulesetName() const = 0;
  virtual CTreePath GetCurrentNodePath() const = 0;
  virtual CTreePath GetTestedNodePath() const = 0;
  // A counted copy of the reference to the run's root node.
  virtual CObjectRef GetRootNode() const = 0;
  // The text the interpreter keeps for the engine: the name of the
  // procedure at whose entry a stepping run pauses.
  virtual CRefString GetSessionText() const = 0;
  virtual void SetSessionText(const CRefString& /*name*/) {}
  // Starts a run, or runs it through; an interpreter that cannot run
  // answers false.
  virtual bool Begin(const CAttributeRecordListRef& /*records*/, CRuleBase* /*ruleBase*/,
                     const CRefString& /*name*/, const CObjectRef& /*root*/,
                     bool /*singleRule*/) {
    return false;
  }
  virtual bool RunRuleset(const CAttributeRecordListRef& /*records*/, CRuleBase* /*ruleBase*/,
                          const CRefString& /*name*/, const CObjectRef& /*root*/,
                          bool /*singleRule*/) {
    return false;
  }

  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }

 protected:
  // Count 0: the first handle made over it takes it to 1.
  CRuleInterpreter() = default;

 private:
  int32_t status_ = 0;
};

// The counted handle on a stepping interpreter: {status; interpreter}. A
// value: copies share the interpreter; the last one released deletes it.
// Every accessor answers an empty value when the handle holds none.
class CRuleInterpreterHandle {
 public:
  CRuleInterpreterHandle() = default;
  // Takes a share of the interpreter (count + 1); null makes an empty handle.
  explicit CRuleInterpreterHandle(CRuleInterpreter* interpreter) : interpreter_(interpreter) {}
  // Copies share the interpreter and its status.
  CRuleInterpreterHandle(const CRuleInterpreterHandle& other) = default;
  CRuleInterpreterHandle& operator=(const CRuleInterpreterHandle& other) = default;

  // Drops this handle's share; the interpreter dies with its last one. The
  // handle is empty afterwards.
  void Release() { interpreter_.Release(); }

  CRuleInterpreter* Get() const { return interpreter_.Get(); }
  bool IsNull() const { return interpreter_ == nullptr; }
  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }

  // The interpreter's answers, or empty ones without an interpreter.
  CRefString GetStatusText() const {
    return interpreter_ != nullptr ? interpreter_->GetStatusText() : CRefString();
  }
  CObjectRef GetRootNode() const {
    return interpreter_ != nullptr ? interpreter_->GetRootNode() : CObjectRef();
  }
  CTreePath GetCurrentNodePath() const {
    return interpreter_ != nullptr ? interpreter_->GetCurrentNodePath() : CTreePath();
  }
  CTreePath GetTestedNodePath() const {
    return interpreter_ != nullptr ? interpreter_->GetTestedNodePath() : CTreePath();
  }
  CRefString GetCurrentRulesetName() const {
    return interpreter_ != nullptr ? interpreter_->GetCurrentRulesetName() : CRefString();
  }
  CRefString GetSessionText() const {
    return interpreter_ != nullptr ? interpreter_->GetSessionText() : CRefString();
  }
  // Sets the break ruleset name of the interpreter; a handle without one
  // changes nothing, so no other run sees the name.
  void SetSessionText(const CRefString& name) const {
    if (interpreter_ != nullptr) interpreter_->SetSessionText(name);
  }
  // The interpreter's answers; false without one.
  bool Begin(const CAttributeRecordListRef& records, CRuleBase* ruleBase, const CRefString& name,
             const CObjectRef& root, bool singleRule) const {
    return interpreter_ != nullptr && interpreter_->Begin(records, ruleBase, name, root, singleRule);
  }
  bool RunRuleset(const CAttributeRecordListRef& records, CRuleBase* ruleBase,
                  const CRefString& name, const CObjectRef& root, bool singleRule) const {
    return interpreter_ != nullptr &&
           interpreter_->RunRuleset(records, ruleBase, name, root, singleRule);
  }

 private:
  int32_t status_ = 0;
  TCountedHandle<CRuleInterpreter> interpreter_;
};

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
// set "main" over it and assembling the output words (the runs are in
// interpreter/machine/TranslationPass.cpp).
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
