// The grammar actions of a tree rule's production (115 to 169): node
// moves with their reference bookkeeping, node and attribute actions, and
// the checks that tie the production to the pattern.
#include "compiler/actions/ActionSupport.h"
#include "compiler/actions/RuleGrammarActions.h"
#include "compiler/context/ConditionIterator.h"

using namespace rule_actions;

// Levels opened on a new node are skipped: their stored path is just the node referenced last
// before it, and matching that would wrongly keep an ancestor's reference.
bool CRuleCompileActions::DescentHolds(const CPatternPath& path) const {
  for (uint32_t i = 0; i < depth_ && i < kMaxRecords; ++i) {
    if (descent_[i].flag == 0 && descent_[i].path.Equals(path)) return true;
  }
  return false;
}

// Turns a path in the production into a move followed by one RemoveRef per ancestor. The move must
// stay the first tuple, because 127, 129 and 130 read the node's path from it.
int32_t CRuleCompileActions::ActionNode(const compiler::CParseValue& nodePath, compiler::CParseValue& result, int32_t state) {
  const CTuple move = nodePath.AsTuple();
  const CPatternPath path = move.GetPathA();
  const uint32_t index = nodes_.IndexOf(path);
  // A path that the pattern never recorded is refused before its slot is touched.
  if (nodes_.Count() == 0 || index == CPatternPathTable::kNotFound) {
    return ReportAtOnce(WithPath("Node does not appear in pattern: ", path));
  }
  if (nodes_.GetSlot(index) != 0) return Report(WithPath("Node appears twice in production: ", path), state);
  // Makes a second mention an error and satisfies FinishRule's check for missing nodes.
  nodes_.SetSlot(index, 1);
  // A descent opened next (120) records this path as the node it works inside.
  lastReferenced_ = path;
  result = compiler::CParseValue(move);
  // The node leaves every ancestor it was referenced from, except those a
  // descent is working inside.
  CPatternPath prefix = path;
  // For 1.2.3 this gives RemoveRef on 1.2 and then on 1; with a descent open on 1, only the one on
  // 1.2. A root node has no ancestor and gives none. Path and opcode differ from the move, the
  // rest is copied.
  while (prefix.GetLength() > 1) {
    prefix.RemoveLast();
    if (DescentHolds(prefix)) continue;
    CTuple remove = move;
    remove.SetOpcode(kOpRemoveRef);
    remove.SetPathA(prefix);
    result.AndTuple(remove);
  }
  return 0;
}

// The counterpart of ActionNode for {ALL} markers, with all_ in place of nodes_. It leaves
// lastReferenced_ alone, since a marker stands for a group and not for one node.
int32_t CRuleCompileActions::AllNode(const compiler::CParseValue& nodePath, compiler::CParseValue& result, int32_t state) {
  const CTuple move = nodePath.AsTuple();
  const CPatternPath path = move.GetPathA();
  uint32_t entry = allCount_;
  // entry equal to allCount_ means "not found yet", which also ends the search at the first match.
  for (uint32_t i = 0; i < allCount_ && entry == allCount_; ++i) {
    if (all_[i].path.Equals(path)) entry = i;
  }
  if (entry == allCount_) return ReportAtOnce(WithPath("{ALL} does not exist in that position: ", path));
  if (all_[entry].flag != 0) {
    CRefString text("{");
    text.Append(path.Format());
    text.AppendText("} appears twice in production");
    return Report(text, state);
  }
  all_[entry].flag = 1;
  CTuple group = move;
  group.SetOpcode(kOpMoveAllGroup);
  result = compiler::CParseValue(group);
  CPatternPath prefix = path;
  while (prefix.GetLength() > 1) {
    prefix.RemoveLast();
    if (DescentHolds(prefix)) continue;
    CTuple remove = move;
    remove.SetOpcode(kOpRemoveAllRef);
    remove.SetPathA(prefix);
    // Unlike RemoveRef, this tuple carries the number of descent levels open at this point: 0 at
    // the top of the production, 1 inside one group of nested actions.
    remove.SetOperandA(Operand(static_cast<int32_t>(depth_)));
    result.AndTuple(remove);
  }
  return 0;
}

// Only AddReference and SetPrimaryRef tuples are checked; others in the node action are passed
// over. With no actions below, the first such reference fails.
bool CRuleCompileActions::CheckChildNodeReference(const compiler::CParseValue& nodeAction, const compiler::CParseValue& actions) {
  CConditionIterator tests(nodeAction);
  const CTupleSet moves = actions.AsSet();
  CTuple test;
  while (tests.Next(test)) {
    if (test.GetOpcode() != kOpAddReference && test.GetOpcode() != kOpSetPrimaryRef) continue;
    bool moved = false;
    for (uint32_t i = 0; i < moves.Count() && !moved; ++i) {
      const CTuple action = moves.Get(i);
      // Both opcode and full path must match: a RemoveRef on the same node does not count as
      // moving it.
      moved = action.GetOpcode() == kOpMoveNode && action.GetPathA().Equals(test.GetPathA());
    }
    if (moved) continue;
    CRefString text("AddGroup/SetPrimary/AddSecondary references a node that is not a child node: ");
    const CPatternPath path = test.GetPathA();
    for (uint32_t s = 0; s < path.GetLength(); ++s) {
      if (s > 0) text.AppendText(" ");
      // The steps are joined by blanks here, so node 1.2 reads "1 2" in this text.
      text.Append(CRefString::FromUnsigned(path.GetStep(s), 0, 0, ' '));
    }
    ReportAtOnce(text);
    return false;
  }
  return true;
}

int32_t CRuleCompileActions::ReduceProduction(int32_t production, compiler::CParseValue* values,
                                              compiler::CParseValue& result, int32_t state) {
  switch (production) {
    case 115:
    case 144: result.And(values[1]); return 0;
    case 117:
      // The if-else form builds nothing; its node actions still count for
      // the production's checks. An empty value (not the keyword's integer)
      // lets the actions after it join the list.
      result = compiler::CParseValue();
      return 0;
    case 118:
      // Runs while values[0] and values[2] are still separate; once joined, a reference could no
      // longer be told from the actions meant to move its node. The check has already reported, so
      // the bare 1 just ends the parse.
      if (!CheckChildNodeReference(values[0], values[2])) return 1;
      result.And(values[1]);
      result.And(values[2]);
      result.And(values[3]);
      return 0;
    case 120: {
      if (depth_ >= kMaxRecords) return ReportAtOnce("Actions nested deeper than 64 levels");
      // The level must be recorded before the nested actions are reduced, because ActionNode and
      // AllNode consult it for each ancestor. The flag tells a descent into a freshly added node
      // from one into the node last referenced.
      descent_[depth_++] = SRecordEntry{lastReferenced_, static_cast<uint8_t>(newNodePending_ != 0 ? 1 : 0)};
      result = compiler::CParseValue(NewTuple(kOpDescendInto));
      return 0;
    }
    case 121:
      // The guard keeps the unsigned depth from wrapping round to a huge value.
      if (depth_ > 0) --depth_;
      result = compiler::CParseValue(NewTuple(kOpAscendToParent));
      return 0;
    case 131:
    case 132:
    case 133:
    // The four keywords become 1 to 4 in production order: 133 gives 3.
    case 134: result = compiler::CParseValue(production - 130); return 0;
    case 135: {
      // The member arrives as a move with its path; only the opcode changes, so the group refers
      // to the node while the move itself is left to the actions below, as CheckChildNodeReference
      // demands. 137 does the same for the primary member.
      CTuple member = values[2].AsTuple();
      member.SetOpcode(kOpAddReference);
      result.AndTuple(member);
      return 0;
    }
    case 136: result = compiler::CParseValue(); return 0;
    case 137: {
      CTuple member = values[0].AsTuple();
      member.SetOpcode(kOpSetPrimaryRef);
      result = compiler::CParseValue(member);
      return 0;
    }
    case 138: result = compiler::CParseValue(kTokAddTargetWord); return 0;
    case 139: result = compiler::CParseValue(kTokAddSourceWord); return 0;
    case 140: return AllNode(values[0], result, state);
    case 141: return ActionNode(values[0], result, state);
    case 142:
    case 143: {
      const int32_t step = values[production == 142 ? 2 : 0].GetInteger();
      // Path steps are single bytes, so 256 would turn into 0 without this check.
      if (!InRange(step, 1, 255)) return ReportAtOnce(WithNumber("Node number outside 1 to 255: ", step));
      CPatternPath path;
      if (production == 142) {
        // Paths grow from the left: 143 makes 1 from the first number, and 142 then makes 1.2 and
        // 1.2.3. The length is checked before appending, and the move tuple is built anew each
        // time.
        path = values[0].AsTuple().GetPathA();
        if (path.GetLength() >= CPatternPath::kMaxAppendLength) {
          return ReportAtOnce(WithPath("Node path longer than 8 steps: ", path));
        }
        path.Append(static_cast<uint8_t>(step));
      } else {
        path.SetSingle(static_cast<uint8_t>(step));
      }
      CTuple move = NewTuple(kOpMoveNode);
      move.SetPathA(path);
      result = compiler::CParseValue(move);
      return 0;
    }
    case 145: result = compiler::CParseValue(); return 0;
    // Like 151 and 161 to 165, this keeps the keyword's token for the action that reads it later
    // (149, 157 or 158).
    case 150: result = compiler::CParseValue(kTokSetPrimary); return 0;
    case 151: result = compiler::CParseValue(kTokAddSecondary); return 0;
    case 161: result = compiler::CParseValue(kTokChangeWord); return 0;
    case 162: result = compiler::CParseValue(kTokCombineParticle); return 0;
    case 163: result = compiler::CParseValue(kTokSetAttr); return 0;
    case 164: result = compiler::CParseValue(kTokExcludeAttr); return 0;
    case 165: result = compiler::CParseValue(kTokExcludeMorph); return 0;
    default: return ReduceNodeAction(production, values, result, state);
  }
}

int32_t CRuleCompileActions::ReduceNodeAction(int32_t production, compiler::CParseValue* values,
                                              compiler::CParseValue& result, int32_t state) {
  switch (production) {
    case 122: {
      CTuple group = NewTuple(kOpAddGroup);
      group.SetOperandA(Operand(values[2].GetInteger()));
      result = compiler::CParseValue(group);
      // The group's tuple comes first and its member references follow, so they apply to a group
      // that exists.
      result.And(values[4]);
      // A descent straight after this works inside the new node, which has no pattern path; 126
      // sets the flag for the same reason, and 127 to 130 clear it.
      newNodePending_ = 1;
      return 0;
    }
    // The string's tuples come first and the opcode that consumes them last. 125, 146, 154 and 157
    // keep the same order.
    case 123: result = values[1]; result.AndTuple(NewTuple(kOpAddStringNode)); return 0;
    case 124: {
      CTuple aux = values[3].AsTuple();
      aux.SetOpcode(kOpAddAuxNode);
      aux.SetOperandA(Operand(values[0].GetInteger()));
      result = compiler::CParseValue(aux);
      return 0;
    }
    case 125: {
      CTuple word = NewTuple(values[0].GetInteger() == kTokAddTargetWord ? kOpAddTargetWord : kOpAddSourceWord);
      word.SetOperandA(Operand(values[4].GetInteger()));
      result = values[2];
      result.AndTuple(word);
      return 0;
    }
    case 126: {
      CTuple punctuation = NewTuple(kOpAddPunctuation);
      punctuation.SetOperandA(Operand(values[2].GetInteger()));
      result = compiler::CParseValue(punctuation);
      newNodePending_ = 1;
      return 0;
    }
    case 127:
    case 129:
    case 130: {
      // ActionNode puts the move ahead of the RemoveRef tuples, so tuple 0 holds the node's own
      // path.
      const CPatternPath node = values[1].AsSet().Get(0).GetPathA();
      const uint8_t wanted = production == 130 ? 1 : 0;
      // The tag is 1 for a node written as optional in the pattern (53) and 0 otherwise (52). Only
      // 130 expects 1, so an optional node used as a plain one, or the reverse, ends the parse.
      if (nodes_.GetTag(node) != wanted) return Report("Optional node mismatch", state);
      result = values[1];
      if (production == 129) {
        result.AndTuple(NewTuple(kOpDelete));
      } else {
        result.And(values[2]);
      }
      // Comes after the node's actions, so the optional stretch covers them as well as the move.
      if (production == 130) result.AndTuple(NewTuple(kOpEndOfOptional));
      newNodePending_ = 0;
      return 0;
    }
    case 128: result = values[1]; newNodePending_ = 0; return 0;
    case 146: {
      CTuple set = NewTuple(kOpSetGlobal);
      set.SetOperandA(Operand(values[0].GetInteger()));
      result = values[2];
      result.AndTuple(set);
      return 0;
    }
    case 149: {
      CTuple reference = values[2].AsTuple();
      // The referenced node's path is kept; only the keyword decides whether it becomes the
      // primary or a further reference.
      reference.SetOpcode(values[0].GetInteger() == kTokSetPrimary ? kOpSetPrimaryRef : kOpAddReference);
      result = compiler::CParseValue(reference);
      return 0;
    }
    case 152: {
      CTuple call = NewTuple(kOpCallIntrinsic);
      call.SetOperandA(Operand(values[0].GetInteger()));
      result = compiler::CParseValue(call);
      return 0;
    }
    default: return ReduceObjectAction(production, values, result, state);
  }
}

int32_t CRuleCompileActions::ReduceObjectAction(int32_t production, compiler::CParseValue* values,
                                                compiler::CParseValue& result, int32_t state) {
  switch (production) {
    case 153: {
      CTuple action = values[1].AsTuple();
      SetObjectPathOf(action, values[0]);
      result = compiler::CParseValue(action);
      return 0;
    }
    case 154: {
      CTuple set = NewTuple(kOpSetSynthAttr);
      SetObjectPathOf(set, values[0]);
      set.SetOperandA(Operand(values[1].GetInteger()));
      result = values[3];
      result.AndTuple(set);
      return 0;
    }
    case 155: {
      const CPatternPath node = NodeOf(values[5]);
      // The node only has to exist. Its slot is not set, so pointing at a node does not count as
      // placing it, and it must still appear in the production once.
      if (nodes_.Count() == 0 || nodes_.IndexOf(node) == CPatternPathTable::kNotFound) {
        return Report("Node reference points to a node that does not exist in the pattern", state);
      }
      CTuple link = values[5].AsTuple();
      link.SetOpcode(kOpSetNodeRefAttr);
      SetObjectPathOf(link, values[0]);
      link.SetOperandA(Operand(values[1].GetInteger()));
      result = compiler::CParseValue(link);
      return 0;
    }
    case 156: {
      CTuple push = values[5].AsTuple();
      push.SetOpcode(kOpPushProdSynth);
      SetObjectPathOf(push, values[8]);
      push.SetOperandA(Operand(values[9].GetInteger()));
      // Copied after the source's fields are filled, so both tuples keep the node path of
      // values[5]; then the copy's object path and attribute are replaced by the target's. The
      // push goes first in the set, as its value is what the second tuple stores.
      CTuple set = push;
      SetObjectPathOf(set, values[0]);
      set.SetOperandA(Operand(values[1].GetInteger()));
      set.SetOpcode(kOpSetSynthAttr);
      result = SetOf(push, set);
      return 0;
    }
    case 157: {
      CTuple change = NewTuple(values[1].GetInteger() == kTokChangeWord ? kOpCDChangeWord : kOpCDCombineParticle);
      SetObjectPathOf(change, values[0]);
      result = values[2];
      result.AndTuple(change);
      return 0;
    }
    case 158: {
      CTuple action = values[1].AsTuple();
      const int32_t kind = values[0].GetInteger();
      // 163 gives SetAttr and 164 ExcludeAttr; what remains, 165, gives SubtractAttr.
      action.SetOpcode(kind == kTokSetAttr ? kOpSetAttr : kind == kTokExcludeAttr ? kOpExcludeAttr : kOpSubtractAttr);
      result = compiler::CParseValue(action);
      return 0;
    }
    case 159: {
      const int32_t number = values[2].GetInteger();
      if (!InRange(number, 0, kMaxOperand)) return ReportAtOnce(WithNumber("Guess number outside 0 to 32767: ", number));
      CTuple guess = values[1].AsTuple();
      guess.SetOpcode(kOpGuessAttr);
      // Operands A and B already hold the attribute's kind and number (attrParm), so the guess
      // number goes into C.
      guess.SetOperandC(Operand(number));
      result = compiler::CParseValue(guess);
      return 0;
    }
    case 160: result = compiler::CParseValue(NewTuple(kOpDisambiguate)); return 0;
    case 167: {
      // values[6] supplies the attribute, values[5] the object path and values[2] the node. The
      // node's path is set explicitly, replacing the one the tuple came with.
      CTuple push = values[6].AsTuple();
      push.SetOpcode(kOpPushProdSynth);
      SetObjectPathOf(push, values[5]);
      push.SetPathA(NodeOf(values[2]));
      result = compiler::CParseValue(push);
      return 0;
    }
    case 168: {
      // Like 167 and 169, this leaves a single push as the value, which the assignment using it
      // puts ahead of its own tuple.
      CTuple push = NewTuple(kOpPushConstant);
      SetValueOf(push, values[0]);
      result = compiler::CParseValue(push);
      return 0;
    }
    case 169: {
      CTuple push = NewTuple(kOpPushGlobal);
      push.SetOperandA(Operand(values[0].GetInteger()));
      result = compiler::CParseValue(push);
      return 0;
    }
    default: return 0;
  }
}
