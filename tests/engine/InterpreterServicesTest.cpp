/*
 * Exercises the reference-counted interpreter handle, the progress callback and the state a
 * rule-run driver holds, without an engine or rule files. A fake interpreter answers fixed texts
 * and reports its own deletion through a flag the test owns. A fake driver leaves both run methods
 * empty, so the driver tests reach just the base class: its accessors, its status and its hold on
 * the analysers. The counted analyser stubs out word analysis, because its reference count is what
 * those tests read.
 */
#include "engine/translation/TranslationPass.h"
#include "interpreter/machine/InterpreterServices.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

namespace interpreter_services_test {

class CFakeInterpreter : public CRuleInterpreter {
 public:
  // The flag belongs to the test and must outlive the last handle, since the destructor writes
  // through this pointer.
  explicit CFakeInterpreter(bool* destroyed) : destroyed_(destroyed) {}
  ~CFakeInterpreter() override { *destroyed_ = true; }

  int32_t Continue(int32_t mode) override { return mode; }
  CRefString GetStatusText() const override { return "paused"; }
  CRefString GetCurrentRulesetName() const override { return "main"; }
  CTreePath GetCurrentNodePath() const override { return path_; }
  CTreePath GetTestedNodePath() const override { return path_; }
  CObjectRef GetRootNode() const override { return CObjectRef(); }
  CRefString GetSessionText() const override { return "session"; }

 private:
  CTreePath path_;
  bool* destroyed_;
};

class CFakeDriver : public CRuleRunDriver {
 public:
  // Both caches are passed by reference and the driver hands the same objects back, so they have
  // to be declared before it and outlive it. The rule base is moved in and may be null.
  CFakeDriver(CCompiledProcedureCache& compiled, CSecondProcedureCache& second,
              std::unique_ptr<CRuleBase> ruleBase)
      : CRuleRunDriver("englspan.VPR", 1000, 1001, compiled, second, std::move(ruleBase)) {}

  void RunSentence(CEngineSession*, CSharedWordList&, CSharedWordList&, CSentenceContextRef&,
                   const CObjectRef&, const COptionValueSource&, ProgressCallback, void*) override {}
  void RunSentenceStepwise(CEngineSession*, CSharedWordList&, CSharedWordList&,
                           CSentenceContextRef&, const CObjectRef&, CRuleInterpreterHandle&,
                           const COptionValueSource&) override {}
};

class CCountedAnalyser : public CWordAnalyser {
 public:
  CCountedAnalyser() : CWordAnalyser(1000) {}
  bool SplitCompound(CRefString&, CResolvedWordHandle&, uint8_t) override { return false; }
  uint8_t MatchEndingRules(const CRefString&, uint8_t, int32_t) override { return 255; }
};

TEST(InterpreterHandleTest, EmptyHandleAnswersEmptyValues) {
  const CRuleInterpreterHandle handle;
  EXPECT_TRUE(handle.IsNull());
  EXPECT_EQ(Text(handle.GetStatusText()), "");
  EXPECT_EQ(Text(handle.GetCurrentRulesetName()), "");
  EXPECT_EQ(Text(handle.GetSessionText()), "");
  EXPECT_FALSE(handle.GetCurrentNodePath().HasBody());
  EXPECT_FALSE(handle.GetTestedNodePath().HasBody());
  EXPECT_TRUE(handle.GetRootNode().IsEmpty());
}

TEST(InterpreterHandleTest, AccessorsAskTheInterpreter) {
  bool destroyed = false;
  const CRuleInterpreterHandle handle(new CFakeInterpreter(&destroyed));
  EXPECT_EQ(Text(handle.GetStatusText()), "paused");
  EXPECT_EQ(Text(handle.GetCurrentRulesetName()), "main");
  EXPECT_EQ(Text(handle.GetSessionText()), "session");
  EXPECT_EQ(handle.Get()->Continue(2), 2);
}

TEST(InterpreterHandleTest, LastHandleReleasedDeletesTheInterpreter) {
  bool destroyed = false;
  CRuleInterpreterHandle first(new CFakeInterpreter(&destroyed));
  {
    CRuleInterpreterHandle copy(first);
    CRuleInterpreterHandle assigned;
    assigned = copy;
    // Three handles share one interpreter here: first, copy and assigned. Releasing first leaves
    // two, and the repeated release must not take a count that belongs to the others.
    EXPECT_EQ(first.Get()->GetRefCount(), 3);
    first.Release();
    first.Release();  // a second release of an empty handle does nothing
    EXPECT_TRUE(first.IsNull());
    const auto& sameAssigned = assigned;
    // Self-assignment has to leave the count at 2, so that copy and assigned leaving scope at the
    // brace brings it to exactly zero.
    assigned = sameAssigned;
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

TEST(ProgressCallbackTest, ArgumentComesBackAsTheWholePointer) {
  struct SProgress {
    int calls = 0;
  } progress;
  // A lambda without captures converts to a plain function pointer, so its state has to travel
  // through the void pointer and be cast back to the type it came from.
  const SProgressCallback callback{[](void* argument) { ++static_cast<SProgress*>(argument)->calls; },
                                   &progress};
  callback.Call();
  callback.Call();
  EXPECT_EQ(progress.calls, 2);
  SProgressCallback none;
  none.Call();  // no function: nothing happens
}

TEST(RuleRunDriverTest, DriverWithoutRuleBaseReportsAndClearsStatus3000) {
  CCompiledProcedureCache compiled;
  CSecondProcedureCache second;
  CFakeDriver driver(compiled, second, nullptr);
  EXPECT_EQ(driver.GetRuleBase(), nullptr);
  EXPECT_EQ(Text(driver.GetName()), "englspan.VPR");
  EXPECT_EQ(&driver.GetCompiledProcedureCache(), &compiled);
  EXPECT_EQ(&driver.GetSecondProcedureCache(), &second);
  // Constructing with a null rule base does not throw but leaves a status behind. Taking the
  // status also resets it, which is why the next read gives 0.
  EXPECT_EQ(driver.TakeStatus(), kStatusOutOfMemory);
  EXPECT_EQ(driver.GetStatus(), 0);
}

TEST(RuleRunDriverTest, DriverSharesTheAnalysersOfItsLanguages) {
  CCompiledProcedureCache compiled;
  CSecondProcedureCache second;
  const CWordAnalyserRef source(new CCountedAnalyser());
  {
    CFakeDriver driver(compiled, second, nullptr);
    driver.SetSourceLanguageData(source);
    driver.SetTargetLanguageData(source);
    // One count for source and one for each side of the driver, although both sides hold the same
    // analyser: 1 + 2 = 3. The driver's destruction must give back both.
    EXPECT_EQ(source.GetAnalyser()->GetRefCount(), 3);
  }
  EXPECT_EQ(source.GetAnalyser()->GetRefCount(), 1);
}

}  // namespace interpreter_services_test
