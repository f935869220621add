/*
 * Tests how OpenRuleBase assembles the rule base of a language direction and how CRuleBaseChain
 * lets several members answer as one. A general rule base marked as not modifiable gets the user's
 * rule base chained behind it as member 1; without that mark it is used alone. Make writes a
 * member's files and closes them, and Chain or OpenDirection opens them afterwards, so the set-up
 * comes first. Walks merge the names of the members, texts come from the first member that has
 * one, and writes go to a member that may be changed or are refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "storage/TableStatus.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "storage/rules/CtreeRuleBase.h"
#include "storage/rules/RuleBaseChain.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace rule_base_chain_test {

constexpr int32_t kProcedure = 10;

std::vector<std::string> Items(const CNumberedNameList& list) {
  std::vector<std::string> items;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    items.push_back(Text(list[i].name) + "/" + std::to_string(list[i].number));
  }
  return items;
}

class RuleBaseChainTest : public CFileLayerTest {
 protected:
  // A rule base on disk with one rule set "<group>_rule" per group.
  void Make(const char* name, std::initializer_list<const char*> groups, bool modifiable = true) {
    // The rule base is closed on return, which leaves the files to the chain. Its name goes into
    // the texts, so "ESUSER text" in an answer tells which member gave it.
    CCtreeRuleBase base(name, kLanguageEnglish, kLanguageSpanish);
    for (const char* group : groups) {
      ASSERT_EQ(base.AddRuleGroup(group, name), 0);
      const std::string rule = std::string(group) + "_rule";
      ASSERT_EQ(
          base.WriteRuleSet(group, rule.c_str(), (std::string(name) + " text").c_str(), kProcedure),
          0);
    }
    // The mark goes on last, after everything the member should hold is written. It is also what
    // makes OpenRuleBase build a chain.
    if (!modifiable) {
      ASSERT_EQ(base.SetModifiable(false), 0);
    }
  }

  std::unique_ptr<CRuleBase> OpenDirection() {
    // For these two languages the files opened are ESGEN and, behind a protected one, ESUSER. The
    // caller owns the result, which may be null.
    return std::unique_ptr<CRuleBase>(OpenRuleBase("ignored", kLanguageEnglish, kLanguageSpanish));
  }

  // The chain of a protected general rule base and a user rule base.
  std::unique_ptr<CRuleBaseChain> Chain() {
    // Ownership moves only once the cast has succeeded. If the direction opened as something else,
    // or not at all, base still owns what there is and the caller gets null.
    std::unique_ptr<CRuleBase> base = OpenDirection();
    auto* chain = dynamic_cast<CRuleBaseChain*>(base.get());
    if (chain == nullptr) return nullptr;
    base.release();
    return std::unique_ptr<CRuleBaseChain>(chain);
  }
};

// --- Opening a direction ---

TEST_F(RuleBaseChainTest, AGeneralRuleBaseMarkedZeroGetsTheUsersRuleBaseChainedOverIt) {
  Make("ESGEN", {"A"}, false);
  auto chain = Chain();
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->GetMemberCount(), 2u) << "the user's rule base counts before it has files";
  EXPECT_FALSE(chain->GetMember(1)->IsComplete());
  EXPECT_TRUE(chain->IsModifiable());
  // No member holds "B" yet. The group goes to the member that may be changed, and this first
  // group creates its files.
  EXPECT_EQ(chain->AddRuleGroup("B", "mine"), 0);
  EXPECT_TRUE(scratch_.Exists("ESUSER.RUL"));
  EXPECT_EQ(chain->GetMember(1)->HasRuleGroup("B"), 1);
  EXPECT_EQ(chain->GetMember(0)->HasRuleGroup("B"), 0);
}

TEST_F(RuleBaseChainTest, AGeneralRuleBaseWithoutTheMarkIsTheDirectionsRuleBaseAlone) {
  Make("ESGEN", {"A"});
  std::unique_ptr<CRuleBase> base = OpenDirection();
  ASSERT_NE(base, nullptr);
  // The rule base comes back as itself, not as a chain with one member.
  EXPECT_NE(dynamic_cast<CCtreeRuleBase*>(base.get()), nullptr);
  EXPECT_EQ(Text(base->GetRuleSetText("A_rule")), "ESGEN text");
}

TEST_F(RuleBaseChainTest, NoGeneralRuleBaseOrNoLanguageLetterGivesNoRuleBase) {
  EXPECT_EQ(OpenDirection(), nullptr);
  Make("ESGEN", {"A"}, false);
  // The general files exist by now, so the null answer is down to the language 999 alone. The next
  // check makes sure that no file was created with a blank in place of the letter.
  EXPECT_EQ(OpenRuleBase("", 999, kLanguageSpanish), nullptr);
  EXPECT_FALSE(scratch_.Exists(" SGEN.RUL"));
}

// --- Merged answers ---

TEST_F(RuleBaseChainTest, GroupWalksVisitTheUnionOfTheMembersGroupsOnce) {
  Make("ESGEN", {"A", "C"}, false);
  Make("ESUSER", {"B", "C"});
  auto chain = Chain();
  ASSERT_NE(chain, nullptr);
  std::vector<std::string> groups;
  // After "A" the general member offers "C" and the user's "B", and the smaller name wins. After
  // "B" both offer "C", which is answered once.
  for (CRefString group = chain->GetFirstRuleGroup(); !group.IsEmpty();
       group = chain->GetNextRuleGroup(group)) {
    groups.push_back(Text(group));
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(chain->TakeStatus(), 0);
  // An empty group name walks the rule sets of all groups, merged in the same way, so "C_rule"
  // comes up once although both members hold it.
  EXPECT_EQ(Text(chain->GetFirstRuleSetOfGroup("")), "A_rule");
  EXPECT_EQ(Text(chain->GetNextRuleSetOfGroup("", "A_rule")), "B_rule");
  EXPECT_EQ(Text(chain->GetNextRuleSetOfGroup("", "B_rule")), "C_rule");
  EXPECT_TRUE(chain->GetNextRuleSetOfGroup("", "C_rule").IsEmpty());
}

TEST_F(RuleBaseChainTest, TheRuleSetsOfAGroupInterleaveAcrossMembersAndSeeNewOnes) {
  {
    CCtreeRuleBase general("ESGEN", kLanguageEnglish, kLanguageSpanish);
    ASSERT_EQ(general.AddRuleGroup("G", ""), 0);
    for (const char* name : {"a", "c", "e"}) {
      ASSERT_EQ(general.WriteRuleSet("G", name, "t", 10), 0);
    }
    ASSERT_EQ(general.WriteRuleSet("G", "x", "t", 10), 0);
    ASSERT_EQ(general.AddRuleGroup("H", ""), 0);
    // Sorts between "b" and "c" but belongs to another group, so it would turn up in the walk if
    // the filter by group failed.
    ASSERT_EQ(general.WriteRuleSet("H", "b2", "t", 10), 0);
    ASSERT_EQ(general.SetModifiable(false), 0);
  }
  {
    CCtreeRuleBase user("ESUSER", kLanguageEnglish, kLanguageSpanish);
    ASSERT_EQ(user.AddRuleGroup("G", ""), 0);
    for (const char* name : {"b", "d"}) {
      ASSERT_EQ(user.WriteRuleSet("G", name, "t", 10), 0);
    }
  }
  auto chain = Chain();
  ASSERT_NE(chain, nullptr);
  std::string seen;
  // A single CCtreeRuleBase ends this walk after a name it does not hold. The chain must not:
  // after "a", held by the general member alone, it has to find "b" in the user's, so handing the
  // last name on to each member is not enough.
  for (CRefString name = chain->GetFirstRuleSetOfGroup("G"); !name.IsEmpty();
       name = chain->GetNextRuleSetOfGroup("G", name)) {
    seen += Text(name) + " ";
    // A rule set written in the middle of the walk is met when it lies ahead.
    if (Text(name) == "c") {
      // Goes to the user's member, as the general one is protected. It sorts between "c" and "d",
      // ahead of the walk, so the very next step has to answer it.
      ASSERT_EQ(chain->WriteRuleSet("G", "cc", "t", 10), 0);
    }
  }
  EXPECT_EQ(seen, "a b c cc d e x ");
}

TEST_F(RuleBaseChainTest, TextsComeFromTheFirstMemberThatHasOne) {
  Make("ESGEN", {"C"}, false);
  Make("ESUSER", {"C", "D"});
  auto chain = Chain();
  ASSERT_NE(chain, nullptr);
  // Both members hold "C_rule", and the general one comes first in the chain. "D_rule" is missing
  // there, so the search goes on to the user's.
  EXPECT_EQ(Text(chain->GetRuleSetText("C_rule")), "ESGEN text");
  EXPECT_EQ(Text(chain->GetRuleSetText("D_rule")), "ESUSER text");
  EXPECT_EQ(Text(chain->GetRuleGroupText("C")), "ESGEN");
}

TEST_F(RuleBaseChainTest, KeyedListsOfBothMembersAreJoinedInMemberOrder) {
  {
    CCtreeRuleBase general("ESGEN", kLanguageEnglish, kLanguageSpanish);
    ASSERT_EQ(general.AddRuleGroup("A", ""), 0);
    ASSERT_EQ(general.WriteRuleSet("A", "g", "t", kProcedure), 0);
    ASSERT_EQ(general.AddRuleSetToKey("g", "house", 1), 0);
    ASSERT_EQ(general.AddRuleSetToKey("g", "house", 2), 0);
    ASSERT_EQ(general.SetModifiable(false), 0);
  }
  Make("ESUSER", {"B"});
  auto chain = Chain();
  ASSERT_NE(chain, nullptr);
  // The entry lands in the user's member, which holds "B_rule"; the two entries for "g" stay in
  // the general one.
  ASSERT_EQ(chain->AddRuleSetToKey("B_rule", "house", 3), 0);
  EXPECT_EQ(Items(chain->GetKeyedRules("house")),
            (std::vector<std::string>{"g/1", "g/2", "B_rule/3"}));
  EXPECT_EQ(chain->GetRuleSetNumberInKey("B_rule", "house"), 3);
  // The joined list starts with g/1, but this call compares names instead of places, and a capital
  // "B" sorts before a small "g".
  EXPECT_EQ(Text(chain->GetFirstRuleSetOfKey("house")), "B_rule") << "the smallest name";
}

// --- Writes ---

TEST_F(RuleBaseChainTest, TheProtectedGeneralRuleBaseTakesNoWrite) {
  Make("ESGEN", {"A", "C"}, false);
  Make("ESUSER", {"C"});
  auto chain = Chain();
  ASSERT_NE(chain, nullptr);
  CRuleBase* general = chain->GetMember(0);
  const int32_t changes = general->GetChangeCount();
  // "A_rule" exists in the protected member alone. kRefusedWrite says that a member holds it but
  // may not be changed, in contrast to kNotDone when no member holds it. Locking counts as a write
  // here.
  EXPECT_EQ(chain->SetRuleSetText("A_rule", "changed"), CRuleBaseChain::kRefusedWrite);
  EXPECT_EQ(chain->UpdateRuleSet("A", "A_rule", "changed", kProcedure),
            CRuleBaseChain::kRefusedWrite);
  EXPECT_EQ(chain->SetRuleSetKind("A_rule", 12), CRuleBaseChain::kRefusedWrite);
  EXPECT_EQ(chain->LockRuleSet("A_rule"), CRuleBaseChain::kRefusedWrite);
  EXPECT_EQ(chain->DeleteRuleSet("A_rule"), CRuleBaseChain::kRefusedWrite);
  EXPECT_EQ(chain->CompileRuleSet("A_rule", false), CRuleBaseChain::kRefusedWrite);
  EXPECT_EQ(chain->AddRuleSetToKey("A_rule", "house", 1), CRuleBaseChain::kRefusedWrite);
  // The group "A" is in the general member alone. The chain refuses the new rule set and does not
  // open a group of that name in the user's member.
  EXPECT_EQ(chain->WriteRuleSet("A", "new", "t", kProcedure), CRuleBaseChain::kRefusedWrite);
  EXPECT_EQ(chain->DeleteRuleGroup("A"), CRuleBaseChain::kRefusedWrite);
  EXPECT_EQ(general->GetChangeCount(), changes);
  EXPECT_EQ(Text(chain->GetRuleSetText("A_rule")), "ESGEN text");
  EXPECT_EQ(chain->HasRuleGroup("A"), 1);

  // A rule set both hold is changed in the user's copy.
  EXPECT_EQ(chain->SetRuleSetText("C_rule", "mine now"), 0);
  EXPECT_EQ(Text(chain->GetMember(1)->GetRuleSetText("C_rule")), "mine now");
  EXPECT_EQ(Text(general->GetRuleSetText("C_rule")), "ESGEN text");
  EXPECT_EQ(chain->UnlockRuleSet("C_rule"), 0);
  // Both members hold the group "C", so the new rule set goes to the one that may be changed.
  EXPECT_EQ(chain->WriteRuleSet("C", "extra", "t", kProcedure), 0);
  EXPECT_EQ(chain->GetMember(1)->HasRuleSet("extra"), 1);
}

TEST_F(RuleBaseChainTest, ACallNoMemberCanTakeIsRefusedWithoutAChange) {
  Make("ESGEN", {"A"}, false);
  Make("ESUSER", {"B"});
  auto chain = Chain();
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->WriteRuleSet("Z", "n", "t", kProcedure), CRuleBase::kNotDone)
      << "no member holds the group: the full answer, not a narrowed one";
  EXPECT_EQ(chain->WriteRuleSetAndLock("Z", "n", "t", kProcedure), CRuleBase::kNotDone);
  EXPECT_EQ(chain->SetRuleSetText("missing", "t"), CRuleBase::kNotDone);
  // Look-ups for a name that no member holds give the same empty answers as a single rule base:
  // kNoNumber, an empty block, 0.
  EXPECT_EQ(chain->GetRuleSetNumberInKey("missing", "k"), CRuleBase::kNoNumber);
  EXPECT_TRUE(chain->GetCompiledBody("missing").IsEmpty());
  EXPECT_EQ(chain->HasRuleSet("n"), 0);
}

TEST_F(RuleBaseChainTest, DeletingABodyAnswersTheFirstMemberFailure) {
  Make("ESGEN", {"A"}, false);
  Make("ESUSER", {"B"});
  auto chain = Chain();
  ASSERT_NE(chain, nullptr);
  // This differs from a single rule base, where deleting a body that is not there answers
  // TBL_RECNOTFOUND.
  EXPECT_EQ(chain->DeleteCompiledBody("B_rule"), 0) << "no body anywhere still succeeds";
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, 1000, 4), kDmOk);
  CRuleBodyCodec codec;
  CCtreeKeyedFile holder(other, Name("ESUSER.RUL"), Name("ESUSER.RBD"), Name("ESUSER.RBI"), &codec);
  ASSERT_TRUE(holder.IsOpen());
  // Locks the whole file of bodies through another data manager, so the user's member fails for a
  // reason other than a missing record, and the chain has to pass that code on.
  ASSERT_TRUE(holder.LockFile());
  EXPECT_EQ(chain->DeleteCompiledBody("B_rule"), TBL_DATA_ALREADY_LOCKED);
  chain->TakeStatus();
  // Deleting a group deletes the bodies of its rule sets too, so the lock has to be gone before
  // the next call.
  holder.UnlockFile();
  EXPECT_EQ(chain->DeleteRuleGroup("B"), 0);
  EXPECT_EQ(chain->HasRuleGroup("B"), 0);
}

// --- Status ---

TEST_F(RuleBaseChainTest, TakingTheStatusCollectsAMembersFailureAndClearsEveryone) {
  Make("ESGEN", {"A"}, false);
  Make("ESUSER", {"B"});
  auto chain = Chain();
  ASSERT_NE(chain, nullptr);
  // The failure is provoked in the member directly, past the chain, which has to ask its members
  // to learn of it.
  EXPECT_TRUE(chain->GetMember(1)->GetRuleGroupText("missing").IsEmpty());
  EXPECT_TRUE(chain->HasFailed());
  EXPECT_EQ(chain->GetStatus(), TBL_RECNOTFOUND);
  EXPECT_EQ(chain->TakeStatus(), TBL_RECNOTFOUND);
  EXPECT_FALSE(chain->HasFailed());
  // Taking the status from the chain resets the members as well; otherwise the old failure would
  // come back with the next question.
  EXPECT_EQ(chain->GetMember(0)->GetStatus(), 0);
  EXPECT_EQ(chain->GetMember(1)->GetStatus(), 0);
}

TEST_F(RuleBaseChainTest, AChainWithoutMembersAnswersNothing) {
  CRuleBaseChain chain(kLanguageEnglish, kLanguageSpanish);
  EXPECT_TRUE(chain.GetFirstRuleGroup().IsEmpty());
  EXPECT_TRUE(chain.GetRuleSetText("x").IsEmpty());
  // Without members there is no rule set that lacks a body, hence true, and nothing that could
  // take a write, hence false for IsModifiable and kNotDone below.
  EXPECT_TRUE(chain.IsCompiled());
  EXPECT_FALSE(chain.HasFailed());
  EXPECT_FALSE(chain.IsModifiable());
  EXPECT_EQ(chain.SetRuleSetText("x", "t"), CRuleBase::kNotDone);
  EXPECT_EQ(chain.AddRuleGroup("g", "t"), CRuleBase::kNotDone);
  EXPECT_EQ(chain.GetKeyedRules("k").GetCount(), 0u);
  EXPECT_TRUE(chain.CreateUniqueKey().IsEmpty());
  EXPECT_EQ(chain.GetChangeCount(), 0);
}

}  // namespace rule_base_chain_test
