/*
 * Turns the alternatives of a compile's rules into decision trees and writes a readable account
 * beside the code. CompileRuleList flattens the rules into entries, cuts them into blocks and
 * hands them to GenerateBlock, whose work list feeds GenerateDecision and GenerateFalseBranch.
 * Both of these shrink a copy of the block with ApplyTest and ask memo_ whether the same remainder
 * already has a label. Entries keep their rule order throughout, so an earlier rule is tried
 * before a later one. labelCounter_ runs through a whole try, while memo_ serves one block and
 * closures_ one compile.
 */
#include "compiler/codegen/ListingCodeGenerator.h"

#include <new>
#include <utility>

#include "base/core/MessageHook.h"
#include "model/rules/CompilerStatus.h"
#include "compiler/context/CompileContext.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/rules/image/OpcodeTable.h"

namespace listing_code_generator {

// Upper limit of the first try. Larger blocks let more rules share a test; CompileRuleList halves
// the size when a try fails.
constexpr uint32_t kMaxBlockSize = 32;

CRefString Number(uint32_t value) { return CRefString::FromUnsigned(value, 0, 0, ' '); }

// The Not forms that have an opposite weigh their own matches more.
bool IsNegatedWithOpposite(uint8_t opcode) {
  // The last comparison is a range, so it depends on the Not opcodes between these two being
  // numbered without a gap.
  return opcode == kOpNotHasAttr || opcode == kOpNotIsAttr ||
         (opcode >= kOpNotGroupNode && opcode <= kOpNotSynthEquals);
}

bool HoldsEqual(const CTupleSet& tests, const CTuple& test) { return tests.Contains(test); }

}  // namespace listing_code_generator

// --- Contradictions with the implied tests built once per test ------------------------

CTupleSet CListingCodeGenerator::Closure(const CTuple& test) const {
  // The hash only picks the bucket. Different tests may share it, so the loop below confirms the
  // match with Equals.
  std::vector<std::pair<CTuple, CTupleSet>>& bucket = closures_[test.Hash()];
  for (const auto& [held, closure] : bucket) {
    if (held.Equals(test)) return closure;
  }
  CTupleSet closure;
  closure.ExpandImplied(test);
  bucket.emplace_back(test, closure);
  // Returned by value on purpose: Contradicts holds two closures at once, and building the second
  // may grow the same bucket and move the first.
  return closure;
}

// CTuple::Contradicts, with the closures taken from the cache: the decision
// tree asks the same pairs again and again.
bool CListingCodeGenerator::Contradicts(const CTuple& a, const CTuple& b) const {
  if (!a.HasBody() || !b.HasBody()) return false;
  // Tests on different nodes or object paths can both hold, so they are dismissed before a closure
  // is built.
  if (a.GetObjectPathIndex() != b.GetObjectPathIndex() || !a.GetPathA().Equals(b.GetPathA())) return false;
  if (a.DirectlyContradicts(b)) return true;
  // No direct clash, so the consequences are compared pair by pair: two tests exclude each other
  // when something one implies clashes with something the other implies.
  const CTupleSet mine = Closure(a);
  const CTupleSet theirs = Closure(b);
  for (uint32_t i = 0; i < mine.Count(); ++i) {
    const CTuple s = mine.Get(i);
    for (uint32_t j = 0; j < theirs.Count(); ++j) {
      if (s.DirectlyContradicts(theirs.Get(j))) return true;
    }
  }
  return false;
}

bool CListingCodeGenerator::HoldsContradiction(const CTupleSet& tests, const CTuple& test) const {
  for (uint32_t i = 0; i < tests.Count(); ++i) {
    if (Contradicts(tests.Get(i), test)) return true;
  }
  return false;
}

// --- Entries, blocks and the memo ----------------------------------------------------

CPatternEntry::CPatternEntry(const CTupleSet& set, uint16_t ruleNumber) : tests(set), rule(ruleNumber) {
  // The implied tests are gathered apart from tests, so the loop runs over the given set while it
  // is still unchanged. AddUnique keeps a consequence shared by two tests from being listed twice.
  CTupleSet implied;
  for (uint32_t i = 0; i < set.Count(); ++i) {
    CTupleSet closure;
    closure.ExpandImplied(set.Get(i));
    for (uint32_t k = 0; k < closure.Count(); ++k) implied.AddUnique(closure.Get(k));
  }
  tests.AppendAll(implied);
  status = tests.GetStatus();
}

uint32_t CPatternEntry::Hash() const { return static_cast<uint32_t>(tests.Hash()) + rule; }

uint32_t CPatternBlock::Hash() const {
  // The entry hashes are summed, so their order does not affect the result. Two entries hashing to
  // 10 and 20 give 2 * 2039 + 30 = 4108 either way round; Equals then tells the orders apart.
  uint32_t hash = static_cast<uint32_t>(entries.size()) * 2039u;
  for (const CPatternEntry& entry : entries) hash += entry.Hash();
  return hash;
}

bool CPatternBlock::Equals(const CPatternBlock& other) const {
  if (entries.size() != other.entries.size()) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].Equals(other.entries[i])) return false;
  }
  return true;
}

CRefString CPatternBlock::Text() const {
  CRefString text("{");
  for (size_t i = 0; i < entries.size(); ++i) {
    // Only neighbours are compared: rules 3, 3, 5, 3 print as "{3, 5, 3}".
    if (i > 0 && entries[i].rule == entries[i - 1].rule) continue;
    if (i > 0) text.AppendText(", ");
    text.Append(listing_code_generator::Number(entries[i].rule));
  }
  text.AppendText("}");
  return text;
}

CBlockMemo::CBlockMemo() {
  // The trailing parentheses set the bucket heads to null, which Find and Clear rely on to end
  // their walks. A failed allocation merely turns the memo off: Find then reports 0 and equal
  // blocks are compiled again instead of shared.
  buckets_ = ShouldFailAllocation(kCompilerAllocations) ? nullptr : new (std::nothrow) SRecord*[kBucketCount]();
  if (buckets_ == nullptr) status_ = kStatusOutOfMemory;
}

CBlockMemo::~CBlockMemo() {
  Clear();
  delete[] buckets_;
}

// Does not look for an equal block first; the generator calls Find before it adds. The record
// holds its own copy, because the caller moves the block away afterwards.
void CBlockMemo::Add(const CPatternBlock& block, int32_t label) {
  if (status_ != 0 || buckets_ == nullptr) return;
  SRecord* record = ShouldFailAllocation(kCompilerAllocations)
                        ? nullptr
                        : new (std::nothrow) SRecord{nullptr, block, label};
  if (record == nullptr) {
    status_ = kStatusOutOfMemory;
    return;
  }
  SRecord*& head = buckets_[block.Hash() % kBucketCount];
  record->next = head;
  head = record;
}

int32_t CBlockMemo::Find(const CPatternBlock& block) const {
  // 0 can stand for "none" because the generator's labels start at 100.
  if (status_ != 0 || buckets_ == nullptr) return 0;
  for (const SRecord* record = buckets_[block.Hash() % kBucketCount]; record != nullptr;
       record = record->next) {
    if (record->block.Equals(block)) return record->label;
  }
  return 0;
}

void CBlockMemo::Clear() {
  if (buckets_ == nullptr) return;
  for (uint32_t i = 0; i < kBucketCount; ++i) {
    // The head is moved on before the record is deleted, so the buckets end up null and the table
    // can be filled again for the next block.
    while (SRecord* record = buckets_[i]) {
      buckets_[i] = record->next;
      delete record;
    }
  }
}

// --- The generator -------------------------------------------------------------------

// What is left to generate: a block's decision tree, or the false branch
// of a decision whose true branch is being generated.
struct CListingCodeGenerator::SWork {
  // When set, block is the one from before the decision, and test and label describe that
  // decision. Otherwise block is ready to be decided and the other two fields are unused.
  bool falseBranch = false;
  CPatternBlock block;
  CTuple test;
  int32_t label = 0;
};

CListingCodeGenerator::CListingCodeGenerator(CTextStream* listing) : listing_(listing) {
  // A stream passed in stays the caller's; ownsListing_ is set only for one created here.
  if (listing_ != nullptr) return;
  listing_ = CreateTextStreamByRole(1, "debug.out", 't', 0);
  ownsListing_ = listing_ != nullptr;
  if (listing_ == nullptr) CallMessageHook("oops");
}

CListingCodeGenerator::~CListingCodeGenerator() {
  // CompileRuleList clears both fields after deleting an owned stream, so it is not deleted a
  // second time here.
  if (ownsListing_) delete listing_;
  memo_.Clear();
}

void CListingCodeGenerator::Write(const CRefString& text) {
  // The result is dropped, so a failed write to the listing does not stop the compile.
  if (listing_ != nullptr) (void)listing_->WriteString(text);
}

void CListingCodeGenerator::WriteLine(const CRefString& text) {
  if (listing_ != nullptr) (void)listing_->WriteLine(text);
}

void CListingCodeGenerator::CompileRuleList(CCompileContext& context) {
  context_ = &context;
  if (listing_ == nullptr) {
    CallMessageHook("debug output file not found");
    SetStatus(kStatusMalformedImage);
    return;
  }
  // One entry per alternative, in rule order. The list is not changed by the tries below, so a
  // restart can cut it up again.
  std::vector<CPatternEntry> entries;
  for (uint32_t r = 0; r < context.GetRuleCount(); ++r) {
    Write("Rule #");
    WriteLine(listing_code_generator::Number(r));
    const CCondition condition = context.GetRule(r).GetCondition();
    for (uint32_t a = 0; a < condition.Count(); ++a) {
      const CTupleSet alternative = condition.Get(a);
      entries.emplace_back(alternative, static_cast<uint16_t>(r));
      Write("    Pattern #");
      WriteLine(listing_code_generator::Number(a));
      for (uint32_t t = 0; t < alternative.Count(); ++t) {
        const CTuple test = alternative.Get(t);
        CRefString line("        ");
        line.Append(test.GetPathA().Format());
        line.AppendText(".");
        line.Append(test.Format(GetPool()));
        WriteLine(line);
      }
    }
  }
  uint32_t size = entries.size() < listing_code_generator::kMaxBlockSize
                      ? static_cast<uint32_t>(entries.size())
                      : listing_code_generator::kMaxBlockSize;
  // One pass per try. With 20 entries the sizes are 20, 10, 5, 2 and 1 until a try succeeds.
  for (;;) {
    lastBlockSize_ = size;
    labelCounter_ = 100;
    // Steps by entries, not rules, so the alternatives of one rule may fall into two blocks. With
    // 70 entries and size 32 the blocks start at 0, 32 and 64, and the last one holds 6.
    for (uint32_t c = 0; c < entries.size(); c += size) {
      CPatternBlock block;
      for (uint32_t i = c; i < c + size && i < entries.size(); ++i) {
        block.entries.emplace_back(entries[i].tests, entries[i].rule);
      }
      const CRefString end = MakeLabel("BreakOut_", c);
      GenerateBlock(std::move(block), end);
      // Code in the memo leaves through this block's end label. If a later block jumped into it, a
      // failed match would go back to the start of the block after this one, so nothing is carried
      // over.
      memo_.Clear();
      if (GetStatus() != 0) break;
      // A block that fails to match lands here and runs on into the next block, or after the last
      // one into the failure return.
      DefineLabel(end);
      CRefString finished("Finished Block from ");
      finished.Append(listing_code_generator::Number(c));
      finished.AppendText(" to ");
      finished.Append(listing_code_generator::Number(c + size));
      WriteLine(finished);
    }
    WriteLine("    Return -- Failure");
    EmitOpcode(kOpReturn);
    // The productions follow the trees and are reached by label. A rule's production is emitted
    // once, however many leaves of the trees jump to it.
    for (uint32_t r = 0; r < context.GetRuleCount(); ++r) {
      const CIntermediateRule rule = context.GetRule(r);
      DefineLabel(MakeLabel("Rule_Production_", r));
      PrepareProduction(rule.GetCondition(), rule.GetActions());
      CompileActions(rule.GetActions());
      EmitOpcode(kOpRuleSucceed);
    }
    if (GetStatus() == 0) break;
    const CRefString stars = CRefString::FromFill('*', 60);
    WriteLine(stars);
    WriteLine("Failure!!!   restarting");
    WriteLine(stars);
    if (size <= 1) break;
    size /= 2;
    RestartGeneration();
    memo_.Clear();
  }
  if (GetStatus() != 0) WriteLine("Failed Completely!!!");
  // The closures are kept across tries, since they depend on the test alone and not on the block
  // size.
  closures_.clear();
  if (ownsListing_) delete listing_;
  // With the stream gone, Write and WriteLine do nothing, and another call of CompileRuleList
  // would take the missing-stream exit at its top.
  listing_ = nullptr;
  ownsListing_ = false;
  memo_.Clear();
}

void CListingCodeGenerator::GenerateBlock(CPatternBlock block, const CRefString& end) {
  // Each decision pushes its false branch under its true branch, so the
  // code comes out in the order a recursive walk would write it.
  std::vector<SWork> work;
  work.push_back(SWork{false, std::move(block), CTuple(), 0});
  while (!work.empty()) {
    // The item is moved out before it is handled, because both handlers push onto work and may
    // move its storage.
    SWork item = std::move(work.back());
    work.pop_back();
    if (item.falseBranch) {
      GenerateFalseBranch(work, item.block, item.test, item.label, end);
    } else {
      GenerateDecision(work, std::move(item.block), end);
    }
  }
}

void CListingCodeGenerator::GenerateDecision(std::vector<SWork>& work, CPatternBlock block,
                                             const CRefString& end) {
  // Deals with leading entries that have no tests left, which have matched, until the front entry
  // still needs a test or the block is empty.
  for (;;) {
    WriteLine(block.Text());
    if (block.entries.empty() || GetStatus() != 0) {
      WriteLine("    Block Failed -- Jump to end of block");
      EmitBranch(kOpJump, end);
      return;
    }
    if (block.entries.front().tests.Count() != 0) break;
    const uint32_t rule = block.entries.front().rule;
    CRefString skip;
    // Must come before the success code: if a node is missing, control jumps to skip, past this
    // rule's jump to its production.
    const std::vector<CPatternPath> checks = ExistenceChecks(rule);
    if (!checks.empty()) {
      skip = MakeLabel("Skip_Success_", static_cast<uint32_t>(labelCounter_++));
      EmitExistenceChecks(checks, skip);
      Write("    Existence Checks in Place.  Rule: ");
      WriteLine(listing_code_generator::Number(rule));
    }
    Write("    Successful rule:");
    WriteLine(listing_code_generator::Number(rule));
    const CRefString production = MakeLabel("Rule_Production_", rule);
    // In this kind of procedure a match is final, so the jump is unconditional and the remaining
    // entries get no code here.
    if (GetKind() == kProcedureRightReduce) {
      EmitBranch(kOpJump, production);
      if (!skip.IsEmpty()) DefineLabel(skip);
      return;
    }
    // Otherwise the rule may be refused at run time. The jump is then not taken and control goes
    // on to the code for the next entry, which is why this one is erased and the loop repeats.
    EmitOpcode(kOpPushRuleAllowed);
    EmitWord(rule);
    EmitBranch(kOpJumpIfTrue, production);
    block.entries.erase(block.entries.begin());
    if (!skip.IsEmpty()) DefineLabel(skip);
  }
  const CTuple test = ChooseTest(block);
  if (test.GetOpcode() == 0) return;
  // Takes two numbers: u for the false branch and u + 1 for the true one. A counter at 100 gives
  // PatternBranch_100 and PatternBranch_101 and moves to 102. Skip labels draw single numbers from
  // the same counter.
  const int32_t u = labelCounter_;
  labelCounter_ += 2;
  const CRefString falseLabel = MakeLabel("PatternBranch_", static_cast<uint32_t>(u));
  CRefString decision("    if (!");
  decision.Append(test.GetPathA().Format());
  decision.AppendText(".");
  decision.Append(test.Format(GetPool()));
  decision.AppendText(") then goto ");
  Write(decision);
  WriteLine(falseLabel);
  CompileTuple(test, true, 0, false);
  EmitBranch(kOpJumpIfFalse, falseLabel);

  // Works on a copy, because the false branch needs the entries as they were before the test.
  CPatternBlock taken = block;
  ApplyTest(taken, test);
  // Pushed before the true branch, so it is popped only after the whole true subtree has been
  // written.
  work.push_back(SWork{true, std::move(block), test, u});
  // Looks for the remaining block, not the test: two paths that leave the same entries with the
  // same tests in the same order share one piece of code.
  if (const int32_t k = memo_.Find(taken); k != 0) {
    const CRefString target = MakeLabel("PatternBranch_", static_cast<uint32_t>(k));
    EmitBranch(kOpJump, target);
    Write("Jump to ");
    WriteLine(target);
  } else if (!taken.entries.empty()) {
    const CRefString trueLabel = MakeLabel("PatternBranch_", static_cast<uint32_t>(u + 1));
    DefineLabel(trueLabel);
    Write(trueLabel);
    WriteLine(":");
    // Recorded before its code is generated, which is enough because the label is already defined.
    memo_.Add(taken, u + 1);
    work.push_back(SWork{false, std::move(taken), CTuple(), 0});
  } else {
    WriteLine("    Block Failed -- Jump to end of block");
    EmitBranch(kOpJump, end);
  }
}

void CListingCodeGenerator::GenerateFalseBranch(std::vector<SWork>& work, const CPatternBlock& block,
                                                const CTuple& test, int32_t u, const CRefString& end) {
  const CRefString falseLabel = MakeLabel("PatternBranch_", static_cast<uint32_t>(u));
  Write(falseLabel);
  WriteLine(":");
  // Defined even if a jump is all that follows, since the decision has already emitted its branch
  // to this label.
  DefineLabel(falseLabel);
  CPatternBlock taken = block;
  CTuple opposite = test;
  // Arriving here means the test failed, so its opposite is applied as a known fact in the same
  // way.
  opposite.Negate();
  ApplyTest(taken, opposite);
  if (const int32_t k = memo_.Find(taken); k != 0) {
    const CRefString target = MakeLabel("PatternBranch_", static_cast<uint32_t>(k));
    EmitBranch(kOpJump, target);
    Write("Jump to ");
    WriteLine(target);
  } else if (!taken.entries.empty()) {
    memo_.Add(taken, u);
    work.push_back(SWork{false, std::move(taken), CTuple(), 0});
  } else {
    WriteLine("    Block Failed -- Jump to end of block");
    EmitBranch(kOpJump, end);
  }
}

CTuple CListingCodeGenerator::ChooseTest(const CPatternBlock& block) const {
  CTuple best;
  if (block.status != 0 || block.entries.empty()) return best;
  CTupleSet candidates;
  for (const CPatternEntry& entry : block.entries) {
    // An entry without tests matches outright, so the tests of the entries behind it are not worth
    // choosing yet.
    if (entry.tests.Count() == 0) break;
    for (uint32_t i = 0; i < entry.tests.Count(); ++i) candidates.AddUnique(entry.tests.Get(i));
  }
  int64_t bestScore = -1;
  for (uint32_t c = 0; c < candidates.Count(); ++c) {
    const CTuple test = candidates.Get(c);
    CTuple opposite = test;
    opposite.Negate();
    const bool negated = listing_code_generator::IsNegatedWithOpposite(test.GetOpcode());
    // Entries that hold or contradict the test count g, those that hold or contradict its opposite
    // count e. An entry holding a plain test adds 1 for it, one holding its opposite adds 3; for a
    // Not form with an opposite the weights are swapped.
    const int64_t g = negated ? 3 : 1;
    const int64_t e = negated ? 1 : 3;
    int64_t score = 0;
    for (const CPatternEntry& entry : block.entries) {
      if (listing_code_generator::HoldsEqual(entry.tests, test)) score += g;
      if (HoldsContradiction(entry.tests, test)) score += g;
      if (listing_code_generator::HoldsEqual(entry.tests, opposite)) score += e;
      if (HoldsContradiction(entry.tests, opposite)) score += e;
    }
    // Strictly greater, so on a tie the candidate met first wins, which favours tests of earlier
    // entries.
    if (score > bestScore) {
      bestScore = score;
      best = test;
    }
  }
  return best;
}

void CListingCodeGenerator::ApplyTest(CPatternBlock& block, const CTuple& test) const {
  const CTupleSet implied = Closure(test);
  std::vector<CPatternEntry> kept;
  kept.reserve(block.entries.size());
  for (CPatternEntry& entry : block.entries) {
    // The entry cannot match once this test is known to hold, so it leaves this branch.
    if (HoldsContradiction(entry.tests, test)) continue;
    CTupleSet left;
    for (uint32_t i = 0; i < entry.tests.Count(); ++i) {
      const CTuple held = entry.tests.Get(i);
      // Known to hold now, so it need not be evaluated again. An entry with tests A and B keeps B
      // after A is applied; when B goes too, the entry is empty and GenerateDecision treats it as
      // matched.
      if (held.Equals(test) || implied.Contains(held)) continue;
      left.Append(held);
    }
    entry.tests = left;
    if (left.GetStatus() != 0) block.status = left.GetStatus();
    kept.push_back(std::move(entry));
  }
  block.entries = std::move(kept);
}

std::vector<CPatternPath> CListingCodeGenerator::ExistenceChecks(uint32_t rule) const {
  // A top-level node of the pattern that no test of a child of it names
  // may be missing: it is checked before the rule's production, once.
  std::vector<CPatternPath> checks;
  const CCondition condition = context_->GetRule(rule).GetCondition();
  for (uint32_t a = 0; a < condition.Count(); ++a) {
    const CTupleSet alternative = condition.Get(a);
    for (uint32_t t = 0; t < alternative.Count(); ++t) {
      const CPatternPath path = alternative.Get(t).GetPathA();
      if (path.GetLength() != 1 || path.GetStep(0) == 1) continue;
      bool hasChildTest = false;
      // A test on a child shows that its parent is there. With paths (2) and (2, 1) in one
      // alternative, node 2 needs no check; with (2) alone it does.
      for (uint32_t o = 0; o < alternative.Count() && !hasChildTest; ++o) {
        const CPatternPath other = alternative.Get(o).GetPathA();
        hasChildTest = other.GetLength() >= 2 && other.GetStep(0) == path.GetStep(0);
      }
      if (hasChildTest) continue;
      bool seen = false;
      for (const CPatternPath& done : checks) seen = seen || done.Equals(path);
      if (!seen) checks.push_back(path);
    }
  }
  return checks;
}

void CListingCodeGenerator::EmitExistenceChecks(const std::vector<CPatternPath>& checks,
                                                const CRefString& skip) {
  for (const CPatternPath& path : checks) {
    EmitOpcode(kOpExistence);
    EmitPath(path);
    // The first missing node leaves for skip, so the code after the checks runs only if they have
    // all passed.
    EmitBranch(kOpJumpIfFalse, skip);
  }
}
