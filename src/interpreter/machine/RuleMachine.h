// CRuleMachine: the interpreter of one rule run over the parse tree of one
// sentence. Begin builds the frame of the named procedure on the root;
// Continue runs it (or single-steps it for the rule debugger) through
// ExecuteFrames, the bytecode machine; Finish hands the referent memory
// the run built back to the sentence context. One machine serves one run
// and is then released with its last handle.
//
// Statuses (kept in the CRuleInterpreter base, never reset by the machine
// itself): 1 no frame to run or a procedure kind that is not run, 5 bad
// code (an undefined opcode, an operand, jump target or path past the code,
// a pattern path above 48 steps, a stack over- or underflow, a rack number
// above 31), 10 a bad Begin, 500 the instruction limit, the call depth or
// one of the run's budgets below passed, 3000 out of memory, 5001 a
// procedure missing or unreadable.
//
// Ownership: the machine owns its frame slots and the whole chain of frames
// from the innermost one down; frames are freed in a loop, never by
// recursion. The caches, the rule base and the sentence context belong to
// the caller and must outlive the machine. Not copyable; one thread.
#pragma once

#include <cstdint>

#include "interpreter/machine/InterpreterServices.h"
#include "interpreter/machine/InstructionHandlers.h"
#include "interpreter/machine/RuleFrame.h"
#include "interpreter/machine/TestMemo.h"
#include "model/EngineContainers.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/tree/ReferentMemory.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/WordLink.h"

class CAttributeRecord;
class CMachineRegisters;

class CRuleMachine final : public CRuleInterpreter {
 public:
  // The most instructions one call of ExecuteFrames runs.
  static constexpr int32_t kInstructionLimit = 20000000;
  // The deepest chain of frames a run may build (calls and keyed rules).
  static constexpr uint32_t kMaxCallDepth = 1000;
  // The most node insertions (new nodes and moves alike, refused ones
  // included) one run may make. A sentence's rules make a few thousand; a
  // rule that adds or moves nodes in a loop would otherwise grow the tree
  // until the instruction limit, or pay a walk of the whole depth on every
  // refused insertion. Past it the run stops with 500, as at the
  // instruction limit.
  static constexpr uint32_t kMaxTreeInsertions = 100000;
  // Of those, the most that may insert new nodes: a sentence's tree holds a
  // few hundred, and a punctuation or word node takes several kilobytes.
  static constexpr uint32_t kMaxNewNodes = 8192;
  // The most nodes one run may move, counted as the size of every subtree
  // a move takes along. Each move walks the whole subtree it places (the
  // tree's edits measure its height to keep the depth limit), so a rule
  // that moves one wide subtree to and fro would otherwise pay its size on
  // every one of its insertions. The rules of a sentence move far fewer.
  static constexpr uint32_t kMaxMovedNodes = 4000000;
  // The most times one run may analyse a word anew (CD_ChangeWord and
  // CD_CombineParticle). Each rebuilds the word's readings and copies all
  // its slots, far more work than the instruction limit allows for; a rule
  // that changes a word in a loop stops with 500 here.
  static constexpr uint32_t kMaxWordChanges = 20000;
  // Results of Continue and ExecuteFrames.
  static constexpr int32_t kPaused = 1;
  static constexpr int32_t kSucceeded = 2;
  static constexpr int32_t kEnded = 3;
  // Run modes.
  static constexpr int32_t kRunNormal = 0;
  static constexpr int32_t kRunStepping = 2;

  struct FrameSlot {
    int32_t unused = 0;
    CObjectRef root;
    CRuleFrame* frame = nullptr;
  };

  // The context may be null; the caches, and a handler table other than
  // the machine's own, must outlive the machine.
  CRuleMachine(int32_t runMode, const CWordAnalyserRef& source, const CWordAnalyserRef& target,
               CSentenceContextRef* context, CCompiledProcedureCache* cache,
               CSecondProcedureCache* secondCache, SProgressCallback progress,
               const CInstructionHandlerTable& handlers = DefaultInstructionHandlers());
  ~CRuleMachine() override;

  // Starts a run of `name` on `root`; false with status 10 for a null rule
  // base, an empty name or root, or a second Begin; otherwise the frame's
  // own failure (5001, 1) or 3000.
  [[nodiscard]] bool Begin(const CAttributeRecordListRef& records, CRuleBase* ruleBase,
                           const CRefString& name, const CObjectRef& root,
                           bool singleRule) override;
  // 1 paused, 2 succeeded (a RuleSucceed under the single-rule flag), 3
  // ended; 3 without running once the status is set.
  int32_t Continue(int32_t stepMode) override;
  // Ends a run that has ended; hands the referent memory to the context
  // when the status is 0.
  bool Finish();
  // Begin, Continue and, after every run that ends with status 0, Finish.
  // True only for result 2.
  bool RunRuleset(const CAttributeRecordListRef& records, CRuleBase* ruleBase,
                  const CRefString& name, const CObjectRef& root, bool singleRule) override;
  // Room for n frame slots; false (status 3000, no slots) when memory ran out.
  bool EnsureFrameSlots(uint32_t n);

  // The debugger's view.
  CRefString GetStatusText() const override;
  CRefString GetCurrentRulesetName() const override;
  CTreePath GetCurrentNodePath() const override;
  CTreePath GetTestedNodePath() const override;
  CObjectRef GetRootNode() const override { return root_; }
  CRefString GetSessionText() const override { return breakRuleset_; }
  void SetSessionText(const CRefString& name) override { breakRuleset_ = name; }

  // Built-in procedures (CallIntrinsic numbers 300 to 304) and their parts.
  void CallIntrinsic(const CTreeCursor& cursor, int32_t number);
  void CopyWordLinkFeatures(const CObjectRef& node, const CWordLinkRef& link);
  void ClassifyNP(CObjectRef node);
  void CheckAntecedent(CObjectRef node);
  void CheckVerbAntecedent(CObjectRef node);
  // The keyed rules of a stage: pushes one frame per procedure found, the
  // last one becoming `frame`; stage 6 applies the lexical records.
  void CallKeyedRules(int32_t stage, CRuleFrame*& frame);
  // Lexical-record matching over the top level of the run's tree.
  void ApplyLexicalRecords(const CAttributeRecordListRef& records);
  // Whether the cursor's node matches the record's current word; may move
  // the cursor over the further parts of one split source word.
  bool MatchLexicalToken(CTreeCursor& cursor, const CAttributeRecord& record);
  // Selects the reading whose base form is the record's current word.
  void MarkLexicalReading(const CObjectRef& node, const CAttributeRecord& record);

  // Inspection for the debugger and tests.
  int32_t GetRunState() const { return runState_; }
  int32_t GetStepMode() const { return stepMode_; }
  CRuleFrame* GetCurrentFrame() const;
  // The instruction count of the call of ExecuteFrames in progress, or of
  // the last one when none runs.
  int32_t GetInstructionCount() const;
  const CReferentMemoryRef& GetReferentMemory() const { return referents_; }
  CReferentMemoryRef& ReferentMemory() { return referents_; }
  const CWordAnalyserRef& GetSourceAnalyser() const { return source_; }
  const CWordAnalyserRef& GetTargetAnalyser() const { return target_; }
  CRuleBase* GetRuleBase() const { return ruleBase_; }
  const CRefString& GetBreakRuleset() const { return breakRuleset_; }
  void SetStepMode(int32_t mode) { stepMode_ = mode; }
  bool IsSingleRule() const { return singleRule_; }

  // A new frame of `name` on `scope` over `caller`, or null with the
  // status set: 3000, the frame's own failure, or 500 when the chain would
  // pass kMaxCallDepth.
  CRuleFrame* MakeFrame(const CRefString& name, CRuleFrame* caller, const CObjectRef& scope);
  bool IsStepping() const { return (runMode_ & 0xFF) == kRunStepping; }
  // The answers of the pure tests and reads since the last instruction that
  // could change what they read.
  CTestMemo& TestMemoRef() { return testMemo_; }
  // Global n (0 to 31) of the scope node. Rules cannot store globals, so
  // one run reads each of its scope's globals once; a new scope, and every
  // entry into ExecuteFrames, reads them afresh.
  const CTaggedValue& GetScopeGlobal(const CObjectRef& scope, uint32_t n);

 private:
  friend class CMachineRegisters;

  int32_t ExecuteFrames(CRuleFrame*& slot);
  void FreeChain(CRuleFrame* frame);
  bool MatchesLexicalRecord(const CTreeCursor& anchor, const CAttributeRecord& record,
                            bool& exhausted);
  bool ReplaceLexicalRun(const CTreeCursor& anchor, const CAttributeRecord& record);
  void Stop(int32_t status, const char* message);
  // Stop with 500 and the message of a runaway run.
  void StopRunaway();

  int32_t runMode_;
  CWordAnalyserRef source_;
  CWordAnalyserRef target_;
  CRuleBase* ruleBase_ = nullptr;
  int32_t stepMode_ = 0;
  int32_t currentSlot_ = 0;
  FrameSlot* slots_ = nullptr;
  uint32_t slotCount_ = 0;
  uint32_t slotCapacity_ = 0;
  bool singleRule_ = false;
  CSentenceContextRef* context_;
  CReferentMemoryRef referents_;
  CAttributeRecordListRef records_;
  CObjectRef root_;
  int32_t runState_ = 0;
  CRefString breakRuleset_;
  CCompiledProcedureCache* cache_;
  CSecondProcedureCache* secondCache_;
  SProgressCallback progress_;
  const CInstructionHandlerTable* handlers_;
  const CMachineRegisters* running_ = nullptr;
  int32_t lastInstructionCount_ = 0;
  uint32_t treeInsertions_ = 0;
  uint32_t wordChanges_ = 0;
  uint32_t newNodes_ = 0;
  uint32_t movedNodes_ = 0;
  CTestMemo testMemo_;
  CObjectRef globalsScope_;
  uint32_t globalsRead_ = 0;
  CTaggedValue globals_[32];
};

// A handle on a new machine built from the arguments; status 3000 and no
// machine when it cannot be allocated.
CRuleInterpreterHandle MakeRuleInterpreterHandle(int32_t runMode, const CWordAnalyserRef& source,
                                                 const CWordAnalyserRef& target,
                                                 CSentenceContextRef* context,
                                                 CCompiledProcedureCache* cache,
                                                 CSecondProcedureCache* secondCache,
                                                 SProgressCallback progress,
                                                 const CInstructionHandlerTable& handlers =
                                                     DefaultInstructionHandlers());
