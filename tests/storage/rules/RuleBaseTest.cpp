/*
 * Checks the status, write and membership rules of CRuleBase through an implementation in memory,
 * and the pointer list CRuleBaseList on its own. Most calls go through a CRuleBase reference, so
 * they reach the fake by virtual dispatch as real callers would. A write clears the pending
 * status, counts itself, then either leaves a failure code or stores the text; the tests read back
 * all three. The list tests arm allocation failures through static calls, so their fixture has to
 * lift them again.
 */
#include "storage/rules/RuleBase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "storage/TableStatus.h"
#include "support/EmptyRuleBase.h"
#include "support/RefStringText.h"

namespace {

// A rule base of rule sets in memory. Its writes fail with a chosen code,
// the way a keyed-file rule base passes a data-manager error on as that
// error plus 100; everything else answers nothing.
class FakeRuleBase : public CEmptyRuleBase {
 public:
  // The flag is not owned and must outlive this object, because the destructor writes through it.
  explicit FakeRuleBase(bool* destroyed = nullptr) : destroyed_(destroyed) {}
  ~FakeRuleBase() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

  // The code stays in force for each later write until it is set to 0.
  void FailWritesWith(int32_t code) { writeFailure_ = code; }
  size_t GetRuleSetCount() const { return ruleSets_.size(); }

  int32_t GetChangeCount() const override { return changes_; }

  int32_t AddRuleGroup(const CRefString&, const CRefString&) override { return GetStatus(); }
  int32_t DeleteRuleGroup(const CRefString&) override { return GetStatus(); }

  int32_t HasRuleSet(const CRefString& name) override {
    return ruleSets_.count(Text(name)) != 0 ? 1 : 0;
  }
  CRefString GetRuleSetText(const CRefString& name) override {
    const auto found = ruleSets_.find(Text(name));
    // An unknown name gives an empty string and sets no status; HasRuleSet tells whether the name
    // is there.
    return found == ruleSets_.end() ? CRefString() : CRefString(found->second.c_str());
  }
  int32_t UnlockRuleSet(const CRefString&) override { return GetStatus(); }
  int32_t LockRuleSet(const CRefString&) override { return GetStatus(); }

  int32_t WriteRuleSet(const CRefString&, const CRefString& name, const CRefString& text,
                       int32_t) override {
    // Drops the code of an earlier write first, so a write that succeeds returns 0 and not the old
    // failure.
    TakeStatus();
    // Counted before the outcome is known, so a refused write counts as a change too.
    ++changes_;
    if (writeFailure_ != 0) {
      SetStatus(writeFailure_);
    } else {
      // The name alone is the key: writing it again under another group or kind replaces the text.
      ruleSets_[Text(name)] = Text(text);
    }
    return GetStatus();
  }
  int32_t WriteRuleSetAndLock(const CRefString& group, const CRefString& name,
                              const CRefString& text, int32_t kind) override {
    // Takes the same path as a plain write, with one count per call; no lock is recorded.
    return WriteRuleSet(group, name, text, kind);
  }
  int32_t DeleteRuleSet(const CRefString&) override { return GetStatus(); }
  int32_t DeleteCompiledBody(const CRefString&) override { return GetStatus(); }

  int32_t GetRuleSetNumberInKey(const CRefString&, const CRefString&) override {
    return kNoNumber;
  }
  int32_t AddRuleSetToKey(const CRefString&, const CRefString&, int32_t) override {
    return GetStatus();
  }
  int32_t RemoveRuleSetFromKey(const CRefString&, const CRefString&) override {
    return GetStatus();
  }
  int32_t RemoveRuleSetFromKeys(const CRefString&) override { return GetStatus(); }

  bool IsModifiable() override { return true; }

 private:
  bool* destroyed_;
  int32_t writeFailure_ = 0;
  int32_t changes_ = 0;
  std::map<std::string, std::string> ruleSets_;
};

TEST(RuleBaseTest, NewRuleBaseHasNoStatusAndTheImplementationsLanguages) {
  FakeRuleBase ruleBase;
  CRuleBase& base = ruleBase;
  EXPECT_EQ(base.GetStatus(), 0);
  EXPECT_FALSE(base.HasFailed());
  // The fake defines neither language getter, so both values come from a class it derives from.
  EXPECT_EQ(base.GetSourceLanguage(), 1000);
  EXPECT_EQ(base.GetTargetLanguage(), 1002);
}

TEST(RuleBaseTest, SetStatusStoresAnyCodeAndTakeStatusClearsIt) {
  FakeRuleBase ruleBase;
  CRuleBase& base = ruleBase;
  base.SetStatus(7);
  base.SetStatus(-2);  // replaces what was pending
  EXPECT_TRUE(base.HasFailed());
  EXPECT_EQ(base.GetStatus(), -2);
  EXPECT_EQ(base.GetStatus(), -2);  // reading leaves it
  EXPECT_EQ(base.TakeStatus(), -2);
  EXPECT_EQ(base.GetStatus(), 0);
  EXPECT_FALSE(base.HasFailed());
  base.SetStatus(TBL_RECLOCKED);
  // Storing 0 clears a pending code just as taking it does.
  base.SetStatus(0);
  EXPECT_FALSE(base.HasFailed());
}

// 256 is 0x100 and 512 is 0x200, so a status narrowed to eight bits would read 0 and a failed
// write would pass for a good one. Error 156 plus 100 gives the same 256.
TEST(RuleBaseTest, WriteFailuresAreAnsweredInFullEvenWhenTheirLowByteIsZero) {
  struct Case {
    const char* name;
    int32_t code;
  };
  const Case cases[] = {
      {"a TBL code", TBL_CANT_ADD},
      {"a code of 256", 256},
      {"data-manager error 156 plus 100", 156 + kDataManagerErrorOffset},
      {"a code of 512", 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRuleBase ruleBase;
    CRuleBase& base = ruleBase;
    ruleBase.FailWritesWith(c.code);
    EXPECT_EQ(base.WriteRuleSet("G", "R", "text", 10), c.code);
    // This write clears the code left by the first and sets it again, which is why the change
    // count below is 2.
    EXPECT_EQ(base.WriteRuleSetAndLock("G", "R", "text", 10), c.code);
    EXPECT_EQ(base.TakeStatus(), c.code);
    EXPECT_EQ(ruleBase.GetRuleSetCount(), 0u);
    EXPECT_EQ(base.GetChangeCount(), 2);
  }
  FakeRuleBase sound;
  CRuleBase& base = sound;
  EXPECT_EQ(base.WriteRuleSet("G", "R", "text", 10), 0);
  EXPECT_EQ(base.HasRuleSet("R"), 1);
  EXPECT_EQ(Text(base.GetRuleSetText("R")), "text");
}

TEST(RuleBaseTest, AddMemberIsRefusedByDefaultAndChangesNothing) {
  FakeRuleBase ruleBase;
  bool memberDestroyed = false;
  auto* member = new FakeRuleBase(&memberDestroyed);
  CRuleBase& base = ruleBase;
  // The return value is the only sign of the refusal, since no status is set.
  EXPECT_EQ(base.AddMember(member), -1);
  EXPECT_EQ(base.GetStatus(), 0);
  EXPECT_FALSE(memberDestroyed);  // still the caller's
  EXPECT_EQ(member->GetSourceLanguage(), 1000);
  delete member;
  EXPECT_TRUE(memberDestroyed);
}

TEST(RuleBaseTest, DestroyingThroughTheInterfaceRunsTheImplementationsDestructor) {
  bool destroyed = false;
  CRuleBase* base = new FakeRuleBase(&destroyed);
  // Only a virtual destructor in CRuleBase lets this delete reach the fake's destructor and set
  // the flag.
  delete base;
  EXPECT_TRUE(destroyed);
}

class RuleBaseListTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends the test early, so an armed failure cannot hit an allocation of
  // a later test.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

TEST_F(RuleBaseListTest, HoldsPointersInOrderAndAnswersNullPastTheEnd) {
  FakeRuleBase first;
  FakeRuleBase second;
  CRuleBaseList list;
  ASSERT_TRUE(list.Append(&first));
  ASSERT_TRUE(list.Append(&second));
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.GetAt(0), &first);
  EXPECT_EQ(list.GetAt(1), &second);
  EXPECT_EQ(list.GetAt(2), nullptr);
}

TEST_F(RuleBaseListTest, ClearLeavesTheRuleBasesAlone) {
  bool destroyed = false;
  FakeRuleBase member(&destroyed);
  CRuleBaseList list;
  list.Append(&member);
  // Frees the list's own block, hence the capacity of 0, but does not delete what the pointers
  // refer to.
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetCapacity(), 0u);
  EXPECT_FALSE(destroyed);
}

TEST_F(RuleBaseListTest, GrowsInStepsOfFiveAndReportsExhaustedMemoryToTheSink) {
  FakeRuleBase member;
  int32_t sink = 0;
  CRuleBaseList list;
  list.SetStatusSink(&sink);
  ASSERT_TRUE(list.Grow(3));
  // The step of five is added to the size asked for: 3 + 5 = 8.
  EXPECT_EQ(list.GetCapacity(), 8u);
  ASSERT_TRUE(list.Grow(7));  // below the capacity: nothing to do
  EXPECT_EQ(list.GetCapacity(), 8u);
  list.Append(&member);

  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  // A request equal to the capacity already needs a new block, unlike the 7 above, so this one
  // meets the armed failure.
  EXPECT_FALSE(list.Grow(8));
  EXPECT_EQ(list.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(sink, kStatusOutOfMemory);
  // A failed growth keeps the old block and its items.
  EXPECT_EQ(list.GetAt(0), &member);
}

}  // namespace
