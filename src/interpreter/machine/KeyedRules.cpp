// Keyed rules: the procedures a rule base files under the entry texts of
// the sentence's words and a stage number, pushed as frames so that the
// last one found runs first.
#include "interpreter/machine/RuleMachine.h"
#include "model/elements/TransWord.h"
#include "model/reading/EntryContainers.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"
#include "storage/rules/RuleBase.h"

namespace {

// The entry texts of the words under the node, in tree order: a word node
// gives those of its own readings and hides whatever hangs below it.
void CollectEntryTexts(const CObjectRef& node, const CObjectPath& path, CStringList& keys) {
  if (node.IsEmpty()) return;
  if (node.GetNodeType() == kNodeKindWord) {
    node.GetTransWord().AddEntryTextsTo(path, keys);
    return;
  }
  // Tree depth is bounded (kMaxTreeDepth), so the recursion is too.
  for (CObjectRef child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
    CollectEntryTexts(child, path, keys);
  }
}

}  // namespace

void CRuleMachine::CallKeyedRules(int32_t stage, CRuleFrame*& frame) {
  if (stage == kStageLexicalRules) {
    ApplyLexicalRecords(CAttributeRecordListRef(records_));
    return;
  }
  if (frame == nullptr || ruleBase_ == nullptr) return;
  CObjectPath path;
  path.side = stage == kStageFinal ? kPathSideTarget : kPathSideSource;
  CStringList keys(true);
  CollectEntryTexts(frame->Working().GetScopeNode(), path, keys);
  CStringList names(true);
  for (uint32_t k = 0; k < keys.GetCount(); ++k) {
    const CNumberedNameList list = ruleBase_->GetKeyedRules(keys.GetAt(k));
    for (const CNumberedName& item : list) {
      if (item.number == stage) names.Add(item.name);
    }
  }
  for (uint32_t n = 0; n < names.GetCount(); ++n) {
    CRuleFrame* const pushed =
        MakeFrame(names.GetAt(n), frame, frame->Working().GetScopeNode());
    if (pushed != nullptr) {
      frame = pushed;
      continue;
    }
    // A missing procedure leaves its status and the others are still
    // tried; memory or the depth limit stop at once.
    if (GetStatus() == kStatusOutOfMemory || GetStatus() == kRuleStatusRunaway) return;
  }
}
