// Compiled rule code as the interpreter runs it: the input is a procedure
// image that the rule base answers for every name (so calls and keyed rules
// run it again), run one instruction per step over a small tree. Whatever
// the bytes, the machine either runs them or stops with a status, and reads
// nothing outside the code.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "interpreter/machine/ProcedureCache.h"
#include "interpreter/machine/RuleMachine.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "support/EmptyRuleBase.h"

#include <utility>

namespace rule_run_fuzz {

namespace {

// Steps before a run is cut off: loops are the code's own business.
constexpr int kMaxSteps = 4096;

class CFuzzRuleBase : public CEmptyRuleBase {
 public:
  explicit CFuzzRuleBase(CBlockDyn image) : image_(std::move(image)) {}
  CBlockDyn GetCompiledBody(const CRefString&) override { return image_; }
  CNumberedNameList GetKeyedRules(const CRefString&) override {
    CNumberedNameList list;
    (void)list.Append(CRefString("keyed"), 5);
    return list;
  }

 private:
  CBlockDyn image_;
};

CObjectRef MakeFuzzTree() {
  CObjectRef root = MakeParseTree();
  for (const char* text : {"a", "b", "c"}) root.AppendChild(MakeStringNode(text));
  root.GetChild(2).AppendChild(MakeStringNode("b1"));
  return root;
}

}  // namespace

WB_FUZZ_TARGET(RuleRun) {
  if (size > 0x10000) return 0;
  CFuzzRuleBase rules(CBlockDyn::FromBytes(data, static_cast<uint32_t>(size)));
  CCompiledProcedureCache cache;
  CSecondProcedureCache second;
  CSentenceContextRef context;
  CRuleMachine machine(CRuleMachine::kRunStepping, CWordAnalyserRef(), CWordAnalyserRef(),
                       &context, &cache, &second, SProgressCallback());
  const CObjectRef root = MakeFuzzTree();
  if (!machine.Begin(CAttributeRecordListRef(), &rules, "main", root, false)) {
    FuzzCheck(machine.GetStatus() != 0, "a refused start leaves a status");
    return 0;
  }
  int32_t result = CRuleMachine::kPaused;
  for (int step = 0; step < kMaxSteps && result == CRuleMachine::kPaused; ++step) {
    KeepResult(TouchText(machine.GetStatusText()) + TouchText(machine.GetCurrentRulesetName()));
    KeepResult(machine.GetTestedNodePath().GetStepCount() + machine.GetCurrentNodePath().GetStepCount());
    result = machine.Continue(1);
    FuzzCheck(result >= CRuleMachine::kPaused && result <= CRuleMachine::kEnded,
              "every step answers paused, succeeded or ended");
  }
  KeepResult(TouchText(machine.GetStatusText()));
  return 0;
}

}  // namespace rule_run_fuzz
