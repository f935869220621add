/*
 * Turns the parser's reductions of the rule language into tuples, conditions and rules, and a
 * finished procedure into its code object. Reduce is the entry: it routes a production number to
 * its handler, which reads the right-hand values and fills the result that later reductions read.
 * Pattern reductions walk current_ through the node positions and record them in nodes_ and all_;
 * the production's reductions mark those records, and FinishRule refuses a rule with one left
 * unmarked. StartRule must therefore run before a tree rule's pattern. Rules gather in the state's
 * context until FinishProcedure builds code from them and starts a fresh context.
 */
#include "compiler/actions/RuleGrammarActions.h"

#include <string>

#include "compiler/actions/ActionSupport.h"
#include "compiler/codegen/BuildCode.h"
#include "compiler/codegen/CompiledCodeBuffer.h"
#include "compiler/context/CompileContext.h"

using namespace rule_actions;

namespace rule_grammar_actions {

// Shared by Reduce and AddRuleToContext, the two places where an overgrown condition comes to
// light. Alternatives multiply: three tests of 40 words each make 40 * 40 * 40 = 64,000, well past
// the limit, though the rule itself looks short.
const char* const kTooManyAlternatives =
    "The rule's pattern passes its limit of 32,000 alternatives (each test joined by || and each word "
    "of a word list multiplies those of the other tests); test a long list in one rule that marks its "
    "words";

}  // namespace rule_grammar_actions

// values[0] is $1, and result arrives already holding it, so a case that just appends (30, 43)
// extends the list so far. A handler's nonzero outcome ends the parse and is passed on as it is.
// After a 0, the failures that values and the constant pool record without returning them are
// looked up here, once for all handlers.
int32_t CRuleCompileActions::Reduce(int32_t production, compiler::CParseValue* values, compiler::CParseValue& result,
                                    int32_t state) {
  // Done ahead of the context check, so the count starts over even when this reduction is then
  // refused.
  if (production == 2) procedureHeads_ = 0;
  if (state_.GetContext() == nullptr) {
    // The actions were installed without a compile: nothing to build into.
    return ReportAtOnce("No compile under way");
  }
  // A production may stand in this list only if its handler appends to result and does not read
  // values[0] again. 118 appends too, but is absent because its reference check still needs $1.
  switch (production) {
    case 13:
    case 21:
    case 30:
    case 43:
    case 54:
    case 55:
    case 115:
    case 144:
      // The result already holds $1; the stack's copy would make every
      // addition to a growing list copy the whole list first.
      values[0] = compiler::CParseValue();
      break;
    default: break;
  }
  int32_t outcome = 0;
  // The order of the tests matters: once 43 to 69 and 97 to 114 are taken, "up to 96" means 70 to
  // 96, and 115 onwards is left for ReduceProduction. So 50 goes to ReducePattern, 100 to
  // ReduceTest and 80 to ReduceObjectReference.
  if (production <= 42) {
    outcome = ReduceProcedure(production, values, result, state);
  } else if (production <= 69 || (production >= 97 && production <= 114)) {
    outcome = production <= 59 ? ReducePattern(production, values, result, state)
                               : ReduceTest(production, values, result, state);
  } else if (production <= 96) {
    outcome = ReduceObjectReference(production, values, result);
  } else {
    outcome = ReduceProduction(production, values, result, state);
  }
  if (outcome != 0) return outcome;
  // A list or condition that hit its ceiling has been emptied: carrying on
  // would compile a rule without its tests or actions.
  if (const int32_t failure = result.GetStatus(); failure != 0) {
    // Too many entries in a condition means too many alternatives, which deserves advice on
    // rewriting the rule; the same status in another type of value gets the general limit text.
    if (failure == kStatusTooMany && result.GetType() == compiler::CParseValue::kTypeCondition) {
      return ReportAtOnce(rule_grammar_actions::kTooManyAlternatives);
    }
    return ReportAtOnce(LimitText(failure));
  }
  // Fetched again, because FinishProcedure may have dropped or replaced the context since the
  // check at the top.
  CCompileContext* context = state_.GetContext();
  // SetValueOf and SetObjectPathOf return nothing, so a pool that failed while a handler stored a
  // constant is noticed here, before the tuple that refers to it can reach a rule.
  if (context != nullptr && context->GetPool().GetStatus() != 0) {
    return ReportAtOnce(LimitText(context->GetPool().GetStatus()));
  }
  return 0;
}

// --- Procedures and rules (1 to 42) ---------------------------------------------------

int32_t CRuleCompileActions::ReduceProcedure(int32_t production, compiler::CParseValue* values,
                                             compiler::CParseValue& result, int32_t state) {
  switch (production) {
    case 8:
    case 29:
    case 34: return FinishProcedure(production, values, state);
    case 10:
    // The head's value is emptied so that whatever is joined to it next starts from nothing.
    case 31:
    case 40:
      result = compiler::CParseValue();
      // A traversal head was counted at its keyword, the line it stands on.
      return production == 40 ? 0 : CountProcedureHead();
    // Takes the scanner's line at the reduction, which may lie at the rule's end; tree rules (41)
    // use the line StartRule kept instead.
    case 11: {
      return AddRuleToContext(values[0].AsCondition(), values[2].AsSet(), RuleScannerLine());
    }
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28: return ReduceFrame(production, values, result);
    case 30: result.And(values[1]); return 0;
    case 32: {
      CTuple call = NewTuple(kOpCall);
      SetValueOf(call, values[0]);
      result = compiler::CParseValue(call);
      return 0;
    }
    case 33: {
      // Checked as a 32-bit number, before Operand makes a 16-bit one of it: 32767 passes, while
      // 32768 and negative numbers are refused with the number in the text.
      const int32_t number = values[2].GetInteger();
      if (!InRange(number, 0, kMaxOperand)) return ReportAtOnce(WithNumber("Keyed rule number outside 0 to 32767: ", number));
      CTuple call = NewTuple(kOpCallKeyedRules);
      call.SetOperandA(Operand(number));
      result = compiler::CParseValue(call);
      return 0;
    }
    // The token stays as the head's value until FinishProcedure picks the traversal kind from it.
    // Counting here, at the keyword, puts the error for a second head on that head's own line.
    case 35: result = compiler::CParseValue(kTokRightReduce); return CountProcedureHead();
    case 36: result = compiler::CParseValue(kTokLeftTraverse); return CountProcedureHead();
    case 37: result = compiler::CParseValue(kTokTopTraverse); return CountProcedureHead();
    case 38: result = compiler::CParseValue(kTokDepthTraverse); return CountProcedureHead();
    case 41: return FinishRule(values, state);
    case 42: return StartRule();
    default: return 0;
  }
}

int32_t CRuleCompileActions::CountProcedureHead() {
  // The wrapper's procedure is the only one a rule text may hold: a text
  // that closed it and opened its own would replace the procedure the rule
  // base asked for.
  if (++procedureHeads_ > 1) {
    return ReportAtOnce("A rule text holds one procedure: a second procedure head is not allowed");
  }
  return 0;
}

// Builds the tuple lists of verb frames. Lists are in execution order: the pushes come before the
// tuple that uses the pushed values, and the nested or following part is appended last.
int32_t CRuleCompileActions::ReduceFrame(int32_t production, compiler::CParseValue* values, compiler::CParseValue& result) {
  // The value goes into the constant pool of the current context, so a pool failure inside this
  // helper surfaces in Reduce, not here.
  const auto withValue = [this](uint8_t opcode, const compiler::CParseValue& value) {
    CTuple tuple = NewTuple(opcode);
    SetValueOf(tuple, value);
    return tuple;
  };
  switch (production) {
    case 12:
      result = compiler::CParseValue(withValue(kOpMatchVerb, values[0]));
      result.And(values[1]);
      return 0;
    case 13:
    case 21: result.And(values[1]); return 0;
    case 14:
    case 17:
    case 22: result = compiler::CParseValue(); return 0;
    // The opcode itself was the value of an earlier reduction; 25 to 27 read theirs from values[0]
    // in the same way.
    case 15:
      result = compiler::CParseValue(withValue(static_cast<uint8_t>(values[0].GetInteger()), values[2]));
      result.And(values[3]);
      return 0;
    case 18: result = values[2]; return 0;
    // Frame tests have no tree positions to walk, so the path is put back to the single step 1
    // that StartRule also begins with.
    case 19: current_.SetSingle(1); return 0;
    case 20:
      result = compiler::CParseValue(withValue(kOpChangeVerb, values[0]));
      result.And(values[1]);
      return 0;
    case 23:
    case 24:
      // Two values are pushed, values[4] and then values[6], and the AddObj tuple carrying
      // values[2] follows them. Changing this order would change which operand the opcode finds on
      // top.
      result = SetOf(withValue(kOpPushCValue, values[4]), withValue(kOpPushCValue, values[6]));
      result.AndTuple(withValue(kOpAddObj, values[2]));
      if (production == 24) result.And(values[8]);
      return 0;
    case 25:
    case 26:
      // One value is pushed here and the other travels inside the second tuple, unlike 23 and 24,
      // which push both.
      result = SetOf(withValue(kOpPushCValue, values[2]),
                     withValue(static_cast<uint8_t>(values[0].GetInteger()), values[4]));
      if (production == 26) result.And(values[6]);
      return 0;
    case 27: result = compiler::CParseValue(withValue(static_cast<uint8_t>(values[0].GetInteger()), values[2])); return 0;
    case 28:
      result = compiler::CParseValue(NewTuple(kOpGotoVerb));
      result.And(values[2]);
      return 0;
    default: return 0;
  }
}

// Clears what the previous rule left behind: a stale node or marker would make FinishRule refuse a
// correct rule. The all_ and descent_ arrays need no clearing, since entries at or beyond
// allCount_ and depth_ are not read.
int32_t CRuleCompileActions::StartRule() {
  current_.SetSingle(1);
  childCount_ = 0;
  siblingOverflow_ = false;
  nodes_.Clear();
  allCount_ = 0;
  depth_ = 0;
  newNodePending_ = 0;
  lastReferenced_.SetSingle(1);
  // Kept now because the scanner will be lines further on when FinishRule adds the rule.
  // ReportCodeLimit also groups rules by this line.
  ruleLine_ = RuleScannerLine();
  return 0;
}

// Closes the bookkeeping of a tree rule. ActionNode sets a node's slot and AllNode a marker's
// flag, so a zero in either is a pattern position the production never placed. Optional nodes are
// held to this as well. Just the first missing one is reported, and the rule is not added.
int32_t CRuleCompileActions::FinishRule(compiler::CParseValue* values, int32_t state) {
  for (uint32_t i = 0; i < nodes_.Count(); ++i) {
    if (nodes_.GetSlot(i) == 0) return Report(WithPath("Node missing in production: ", nodes_.GetPath(i)), state);
  }
  for (uint32_t i = 0; i < allCount_; ++i) {
    if (all_[i].flag != 0) continue;
    CRefString text("{");
    text.Append(all_[i].path.Format());
    text.AppendText("} missing in production");
    return Report(text, state);
  }
  return AddRuleToContext(values[1].AsCondition(), values[3].AsSet(), ruleLine_);
}

// Both kinds of rule end up here. The rule is checked before it is added, and the context after,
// because adding can itself run into a limit or out of memory.
int32_t CRuleCompileActions::AddRuleToContext(const CCondition& pattern, const CTupleSet& actions,
                                              int32_t line) {
  CIntermediateRule rule;
  rule.SetCondition(pattern);
  rule.SetActions(actions);
  rule.SetLine(line);
  // Asked before the rule's own status so that too many alternatives gets the fuller text rather
  // than the general one.
  if (rule.GetCondition().GetStatus() == kStatusTooMany) {
    return ReportAtOnce(rule_grammar_actions::kTooManyAlternatives);
  }
  if (const int32_t failure = rule.GetStatus(); failure != 0) return ReportAtOnce(LimitText(failure));
  state_.GetContext()->AddRule(rule);
  if (const int32_t failure = state_.GetContext()->GetStatus(); failure != 0) {
    return ReportAtOnce(LimitText(failure));
  }
  return 0;
}

// Sets the name and kind, builds the code with the builder for that procedure form, and hands the
// result to the state. The kind is set first because the builders work from the context. A failure
// ends the parse and leaves no half-built code behind.
int32_t CRuleCompileActions::FinishProcedure(int32_t production, compiler::CParseValue* values, int32_t state) {
  CCompileContext* context = state_.GetContext();
  context->SetName(values[1].ToString());
  if (production == 34) {
    switch (values[0].GetInteger()) {
      case kTokDepthTraverse: context->SetKind(kProcedureDepthTraverse); break;
      case kTokRightReduce: context->SetKind(kProcedureRightReduce); break;
      case kTokTopTraverse: context->SetKind(kProcedureTopTraverse); break;
      default: break;  // LeftTraverse keeps the context's kind
    }
  } else if (production == 8) {
    context->SetKind(kProcedureVerbFrame);
  } else {
    // The head's value decides: 1 gives a reduce set, another integer a plain procedure.
    context->SetKind(values[0].GetInteger() == 1 ? kProcedureReduceSet : kProcedurePlain);
  }
  // A context that failed while rules were being collected is dropped before anything is built
  // from it.
  if (const int32_t failure = context->GetStatus(); failure != 0) {
    state_.DropContext();
    return ReportAtOnce(LimitText(failure));
  }
  CObjectCode* code = nullptr;
  if (production == 34) {
    code = BuildTraversalCode(state_);
  } else if (production == 8) {
    code = BuildVerbFrameCode(*context);
  } else {
    code = BuildStatementCode(*context, values[5].AsSet());
    if (code == nullptr) return Report("Out of memory", state);
  }
  // A code object alone is not enough: it must report no failure of its own, and for 8 and 34 the
  // context must also have come through the build without one. Production 29 is judged by its code
  // object only.
  const bool built = code != nullptr && code->GetStatus() == 0 && (production == 29 || context->GetStatus() == 0);
  if (!built) {
    const int32_t failure = context->GetStatus();
    // Not yet given to the state, so it is freed here; deleting a null pointer does nothing.
    delete code;
    // A passed code limit comes first, because its report can name the rule at fault, which the
    // texts below cannot.
    if (context->GetCodeLimit() != nullptr) return ReportCodeLimit(*context);
    if (failure == kStatusTooMany && context->GetRuleCount() == 0) {
      return ReportAtOnce("Too many rules in one procedure (more than 32,000 once optional nodes are expanded)");
    }
    return Report(production == 29 ? "Error creating compiled code" : "Error building compiled image", state);
  }
  // From here on the code is the state's, and this method must no longer delete it.
  state_.SetCode(code);
  // A further procedure head would start from a fresh context.
  if (!state_.StartContext()) return kStatusOutOfMemory;
  return 0;
}

namespace rule_grammar_actions {

// 1600 as "1,600", as the limits are written.
std::string GroupedNumber(uint64_t number) {
  std::string digits = std::to_string(number);
  // Commas go in from the right, so an insertion does not shift the positions still to be visited:
  // 1234567 becomes 1234,567 at position 4 and then 1,234,567 at position 1. Numbers of up to
  // three digits stay as they are.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace rule_grammar_actions

// Called after a failed build, while the context still holds its rules.
int32_t CRuleCompileActions::ReportCodeLimit(const CCompileContext& context) {
  std::string text = "The rule set's code passes its limit of ";
  text += context.GetCodeLimit();
  const uint32_t failed = context.GetCodeLimitRule();
  // An index past the last rule means no single rule can be blamed, so the text stays general and
  // the line stays where ReportAtOnce leaves it.
  if (failed >= context.GetRuleCount()) {
    ReportAtOnce(CRefString((text + "; split the rule set").c_str()));
    return 1;
  }
  // The rules one rule's optional nodes made share its line: together they
  // are the rule as written.
  const int32_t line = context.GetRule(failed).GetLine();
  uint64_t alternatives = 0;
  for (uint32_t i = 0; i < context.GetRuleCount(); ++i) {
    const CIntermediateRule rule = context.GetRule(i);
    if (rule.GetLine() == line) alternatives += rule.GetCondition().Count();
  }
  text += ", at the rule of this line";
  if (alternatives > 1) {
    text += ": its pattern is compiled once for each of its ";
    text += rule_grammar_actions::GroupedNumber(alternatives);
    text += " alternatives (each test joined by || and each word of a word list multiplies those of the "
            "other tests); test a long list in one rule that marks its words, or split the rule set";
  } else {
    text += "; split the rule set";
  }
  ReportAtOnce(CRefString(text.c_str()));
  // Must follow ReportAtOnce, which sets the scanner's line: by now that is the procedure's end,
  // not the rule that passed the limit.
  RuleParseErrorLine() = static_cast<uint32_t>(line);
  return 1;
}

// --- Pattern positions and conditions (43 to 59) --------------------------------------

int32_t CRuleCompileActions::NextSibling() {
  // The step is taken after a sibling, before it is known whether another follows. Failing to go
  // past 255 is therefore only noted; a parent with exactly 255 nodes is still accepted.
  if (!current_.IncrementLast()) siblingOverflow_ = true;
  return 0;
}

int32_t CRuleCompileActions::ReducePattern(int32_t production, compiler::CParseValue* values, compiler::CParseValue& result,
                                           int32_t) {
  switch (production) {
    case 43:
      result.And(values[1]);
      return NextSibling();
    case 44: return NextSibling();
    // current_ is the parent again here and childCount_ was set when its child list closed (51),
    // so the tuple tests that this node has exactly the children written. 47 joins the children's
    // tests without such a count.
    case 46: {
      result.And(values[2]);
      CTuple count = NewTuple(kOpChildCount);
      count.SetPathA(current_);
      count.SetOperandA(Operand(childCount_));
      result.AndTuple(count);
      return 0;
    }
    case 47: result.And(values[2]); return 0;
    case 49:
      if (siblingOverflow_) return ReportAtOnce("More than 255 nodes under one parent in a pattern");
      if (allCount_ >= kMaxRecords) return ReportAtOnce("More than 64 {ALL} markers in one rule");
      // The marker's position is stored unused; AllNode finds it by this path and sets the flag
      // when the production places it.
      all_[allCount_++] = SRecordEntry{current_, 0};
      return 0;
    case 50:
      // Checked before the step is appended, so current_ never grows past what a path can hold.
      if (current_.GetLength() >= CPatternPath::kMaxAppendLength) {
        return ReportAtOnce("Pattern nested deeper than 8 levels");
      }
      // Children are numbered from 1: below node 1.2 the first child is 1.2.1.
      current_.Append(1);
      return 0;
    case 51:
      // current_ already points one past the last child. Closing at 1.2.4 gives 4 - 1 = 3 children
      // and returns to 1.2. On overflow the step never left 255, so subtracting one would be wrong
      // and 255 is used.
      childCount_ = siblingOverflow_ ? 255 : current_.GetStep(current_.GetLength() - 1u) - 1;
      siblingOverflow_ = false;
      current_.RemoveLast();
      return 0;
    case 52:
    case 53: {
      if (siblingOverflow_) return ReportAtOnce("More than 255 nodes under one parent in a pattern");
      result = values[1];
      // Marks the tests built so far as belonging to an optional node; the tag stored in nodes_
      // below lets the production check that it treats the node the same way.
      if (production == 53) result.MarkOptional(current_, 1);
      nodes_.Add(current_, production == 53 ? 1 : 0);
      if (nodes_.GetStatus() != 0) return ReportAtOnce(LimitText(nodes_.GetStatus()));
      if (nodes_.Count() > CCompiledCodeBuffer::kMaxRuleNodes) {
        return ReportAtOnce("More than 254 nodes in one rule's pattern");
      }
      return 0;
    }
    case 54: result.And(values[2]); return 0;
    case 55: result.Or(values[2]); return 0;
    case 57: result = values[1]; return 0;
    case 59: {
      // Negated in a copy and then wrapped in a new value; a condition that grows too large in the
      // process is caught by the status check in Reduce.
      CCondition negated = values[1].AsCondition();
      negated.Negate();
      result = compiler::CParseValue(negated);
      return 0;
    }
    default: return 0;
  }
}

// --- Tests (60 to 69, 97 to 114) ---------------------------------------------------

int32_t CRuleCompileActions::ReduceTest(int32_t production, compiler::CParseValue* values, compiler::CParseValue& result,
                                        int32_t state) {
  switch (production) {
    case 60: {
      // The test arrives with its opcode and operands set; what is added here is where it applies:
      // the pattern node being parsed and the object path written before it.
      CTuple test = values[1].AsTuple();
      test.SetPathA(current_);
      SetObjectPathOf(test, values[0]);
      result = compiler::CParseValue(test);
      return 0;
    }
    case 61:
    case 62: {
      CTuple test = NewTuple(production == 61 ? kOpGroupNode : kOpPunctNode);
      test.SetPathA(current_);
      SetObjectPathOf(test, values[0]);
      test.SetOperandA(Operand(values[2].GetInteger()));
      result = compiler::CParseValue(test);
      return 0;
    }
    case 63:
    case 64: {
      CTuple test = NewTuple(production == 63 ? kOpGlobalEqual : kOpNotGlobalEqual);
      test.SetPathA(current_);
      test.SetOperandA(Operand(values[0].GetInteger()));
      SetValueOf(test, values[2]);
      result = compiler::CParseValue(test);
      return 0;
    }
    case 65:
    case 66: {
      CTuple test = NewTuple(production == 65 ? kOpAgreesWith : kOpIsParticleOf);
      test.SetPathA(current_);
      // The second node sits at a different place in each form: values[3] for the agreement test,
      // which also has two operands, and values[1] for the particle test.
      test.SetPathB(NodeOf(values[production == 65 ? 3 : 1]));
      if (production == 65) {
        test.SetOperandA(Operand(values[1].GetInteger()));
        test.SetOperandB(Operand(values[5].GetInteger()));
      }
      result = compiler::CParseValue(test);
      return 0;
    }
    case 68: result = compiler::CParseValue(64); return 0;
    case 69: result = compiler::CParseValue(65 + values[0].GetInteger()); return 0;
    default: return ReduceAttrTest(production, values, result, state);
  }
}

// Attribute tests and their parameters (97 to 114).
int32_t CRuleCompileActions::ReduceAttrTest(int32_t production, compiler::CParseValue* values,
                                            compiler::CParseValue& result, int32_t state) {
  // Leaves the opcode unset on purpose, because the same parameters serve tests and actions: 97
  // stamps a test opcode on the tuple it is handed, 158 and 159 an action's.
  const auto attrParm = [&](int16_t kind, int32_t operandB) {
    CTuple tuple;
    tuple.SetPathA(current_);
    tuple.SetOperandA(kind);
    tuple.SetOperandB(Operand(operandB));
    return tuple;
  };
  switch (production) {
    case 97: {
      CTuple test = values[1].AsTuple();
      test.SetOpcode(values[0].GetInteger() == kTokIsAttr ? kOpIsAttr : kOpHasAttr);
      result = compiler::CParseValue(test);
      return 0;
    }
    case 98: {
      CTuple test = values[0].AsTuple();
      // The left side was built as a push (113, 114). As a comparison it needs no push, so the
      // tuple is turned into the matching test and keeps its path and operand A.
      if (test.GetOpcode() == kOpPushSynthAttr) {
        test.SetOpcode(kOpSynthEquals);
      } else if (test.GetOpcode() == kOpPushStringAttr) {
        test.SetOpcode(kOpStringAttrEqual);
        // Must come before SetValueOf, which replaces the tuple's value: the index of the
        // attribute's string moves to operand B, and the value field then takes the right-hand
        // side.
        test.SetOperandB(static_cast<int16_t>(test.GetValueIndex()));
      }
      SetValueOf(test, values[2]);
      result = compiler::CParseValue(test);
      return 0;
    }
    case 99: result = compiler::CParseValue(kTokIsAttr); return 0;
    case 100: result = compiler::CParseValue(kTokHasAttr); return 0;
    case 101: result = compiler::CParseValue(attrParm(ReadingOpCategory, values[0].GetInteger())); return 0;
    case 102:
    case 103:
    case 104:
    case 105:
    case 106: {
      static constexpr int16_t kKinds[] = {ReadingOpAttribute, ReadingOpFeatureSpec, ReadingOpEntryText,
                                           ReadingOpVectorForm, ReadingOpForm};
      // The kinds stand in production order, so 104 picks index 2, the entry text. A new
      // production in this range needs its entry at the same offset.
      CTuple tuple = attrParm(kKinds[production - 102], values[0].GetInteger());
      SetValueOf(tuple, values[2]);
      result = compiler::CParseValue(tuple);
      return 0;
    }
    case 107:
    case 108: {
      CTuple tuple = attrParm(production == 107 ? ReadingOpReserved : ReadingOpSlotValue,
                              production == 107 ? 0 : values[0].GetInteger());
      SetValueOf(tuple, values[2]);
      result = compiler::CParseValue(tuple);
      return 0;
    }
    case 109: result = compiler::CParseValue(1); return 0;
    case 110: {
      const bool phrasal = values[0].GetInteger() != 0;
      result = compiler::CParseValue(3);
      // The form query goes on being built; the error flag fails the compile.
      if (phrasal) ReportRuleParseError("Expected 'Verbal'", state);
      return 0;
    }
    case 113:
    case 114: {
      CTuple value = NewTuple(production == 113 ? kOpPushSynthAttr : kOpPushStringAttr);
      value.SetPathA(current_);
      value.SetOperandA(Operand(values[production == 113 ? 0 : 2].GetInteger()));
      if (production == 114) SetValueOf(value, values[4]);
      result = compiler::CParseValue(value);
      return 0;
    }
    default: return 0;
  }
}

// --- Object references (70 to 96) -----------------------------------------------------

int32_t CRuleCompileActions::ReduceObjectReference(int32_t production, compiler::CParseValue* values,
                                                   compiler::CParseValue& result) {
  const auto pathValue = [](const CObjectPath& path) { return compiler::CParseValue(path); };
  CObjectPath path;
  switch (production) {
    case 70:
    case 71: {
      compiler::CParseValue merged{CObjectPath()};
      // Merging starts from a default path, so parts left out contribute nothing; 70 joins five
      // values and 71 two.
      for (int32_t i = 0; i < (production == 70 ? 5 : 2); ++i) merged.MergeObjectPath(values[i]);
      result = merged;
      break;
    }
    case 72:
    case 73:
      path.part = production == 72 ? kPathPartReferents : kPathPartPrimary;
      result = pathValue(path);
      return 0;
    case 74:
    case 95: result = pathValue(path); return 0;
    case 75: result = values[2]; break;
    case 76:
    case 84:
    case 91: result = compiler::CParseValue(); return 0;
    case 77:
      // Refused before the merge: a tree path that refuses a step keeps its
      // refusal through later assignments that share no steps, so it must
      // never be made in a value the parser reuses.
      if (result.GetObjectPath().treePath.GetStepCount() >= CTreePath::kMaxSteps) {
        return ReportAtOnce("CurNode path longer than 12 steps");
      }
      result.MergeObjectPath(values[2]);
      break;
    case 79: {
      const int32_t step = values[0].GetInteger();
      // The step is stored in one byte: without the check 256 would be cut to 0.
      if (!InRange(step, 1, 255)) return ReportAtOnce(WithNumber("CurNode step outside 1 to 255: ", step));
      path.treePath.AddStep(kStepChildNumber, 0, static_cast<uint8_t>(step));
      result = pathValue(path);
      return 0;
    }
    case 80:
    case 81:
    case 82: {
      const int32_t kind = production == 80 ? values[0].GetInteger() : production == 81 ? kStepParentOfKind : kStepParent;
      // A plain parent step (82) has no node kind and stores 0; 80 takes its step kind from the
      // keyword and 81 always asks for a parent of the given kind.
      const int32_t nodeKind = production == 82 ? 0 : values[2].GetInteger();
      path.treePath.AddStep(kind, static_cast<uint8_t>(nodeKind), 0);
      result = pathValue(path);
      return 0;
    }
    case 83:
    case 90: result = values[0]; return 0;
    case 85:
    case 86:
    case 87:
      if (production == 85) {
        path.transIndex = values[2].GetInteger();
      } else if (production == 86) {
        path.transIndex = kPathTransByPartOfSpeech;
        path.partOfSpeech = static_cast<uint8_t>(values[2].GetInteger());
      } else {
        // The token comes from 88 or 89 and is turned here into one of the two index markers; 93
        // does the same for the pair index.
        path.transIndex = values[2].GetInteger() == kTokFirst ? kPathIndexFirst : kPathIndexLast;
      }
      result = pathValue(path);
      return 0;
    case 88: result = compiler::CParseValue(kTokFirst); return 0;
    case 89: result = compiler::CParseValue(kTokLast); return 0;
    case 92:
    case 93:
      path.pairIndex = production == 92 ? values[2].GetInteger()
                                        : (values[2].GetInteger() == kTokFirst ? kPathIndexFirst : kPathIndexLast);
      result = pathValue(path);
      return 0;
    case 94:
    case 96:
      path.side = production == 96 ? kPathSideTarget : kPathSideSource;
      result = pathValue(path);
      return 0;
    default: return 0;
  }
  // Reached by the merging cases: two parts that are each short enough can still be too long
  // together.
  if (result.GetObjectPath().treePath.GetStatus() != 0) {
    return ReportAtOnce("CurNode path longer than 12 steps");
  }
  return 0;
}
