/*
 * Builds the record in which a rule procedure runs. The constructor links the caller, gets the
 * code from the cache or by decoding the image in the rule base, and places the two cursors only
 * if the status is still 0 after that. A freshly decoded procedure is offered to the cache, while
 * the frame keeps its own share. The rack and the group list live in one block of handles made on
 * first use.
 */
#include "interpreter/machine/RuleFrame.h"

#include <new>

#include "base/core/MessageHook.h"
#include "base/core/Status.h"
#include "interpreter/machine/ProcedureCache.h"
#include "interpreter/machine/VerbFrame.h"
#include "storage/rules/RuleBase.h"

namespace {

void Report(const char* what, const CRefString& name) {
  const CRefString text = CRefString(what) + name;
  CallMessageHook(text.GetText());
}

}  // namespace

CRuleFrame::CRuleFrame(CRuleBase* ruleBase, const CRefString& name, CRuleFrame* caller,
                       const CObjectRef& scope, CCompiledProcedureCache* cache,
                       CSecondProcedureCache* secondCache)
    : cache_(cache),
      secondCache_(secondCache),
      scope_(scope),
      name_(name),
      anchor_(scope, CObjectRef()),
      working_(scope, CObjectRef()) {
  if (ruleBase == nullptr) return;
  SetCaller(caller);
  ruleBase_ = ruleBase;
  Load(*ruleBase);
  if (status_ == 0) PlaceCursors();
}

// Defined here, where CVerbFrame is complete, because the unique_ptr member needs the full type to
// delete it.
CRuleFrame::~CRuleFrame() = default;

void CRuleFrame::SetCaller(CRuleFrame* caller) {
  caller_ = caller;
  depth_ = caller != nullptr ? caller->depth_ + 1 : 1;
}

void CRuleFrame::Load(CRuleBase& ruleBase) {
  const int32_t source = ruleBase.GetSourceLanguage();
  const int32_t target = ruleBase.GetTargetLanguage();
  const uint32_t changeCount = static_cast<uint32_t>(ruleBase.GetChangeCount());
  if (cache_ != nullptr) {
    // Stale entries must go first, since Find does not compare the change count.
    cache_->ClearIfStale(source, target, changeCount);
    code_ = cache_->Find(name_, source, target);
    if (!code_.IsEmpty()) return;
  }
  CObjectCode* const code = new (std::nothrow) CObjectCode();
  if (code == nullptr) {
    Report("Out of memory: ", name_);
    status_ = kRuleStatusNoProcedure;
    return;
  }
  // Holds the only share until the code is accepted, so each early return below deletes it.
  CObjectCodeRef held(code);
  const CBlockDyn image = ruleBase.GetCompiledBody(name_);
  if (image.GetLength() == 0) {
    Report("Ruleset not found: ", name_);
    status_ = kRuleStatusNoProcedure;
    return;
  }
  // Code read from a rule base is not trusted: a damaged image is refused
  // here, and never cached, so that the machine only runs code whose entry
  // offset lies inside it.
  if (!code->ReadImage(image) || code->GetCodeLength() == 0) {
    Report("Ruleset could not be read: ", name_);
    status_ = kRuleStatusNoProcedure;
    return;
  }
  code_ = std::move(held);
  if (cache_ != nullptr) cache_->Add(name_, code_, source, target, changeCount);
}

void CRuleFrame::PlaceCursors() {
  switch (GetKind()) {
    case kProcedurePlain:
    case kProcedureRightReduce:
    case kProcedureReduceSet:
    case kProcedureKeyedRule:
      anchor_.MoveTo(scope_.GetLastChild());
      break;
    case kProcedureDepthTraverse:
    case kProcedureTopTraverse:
    case kProcedureVerbFrame:
      anchor_.MoveTo(scope_.GetFirstChild());
      break;
    default:
      CallMessageHook("not supported yet!");
      status_ = kRuleStatusUnsupported;
      return;
  }
  // Working takes the child before the anchor steps back; in the other order both would stand on
  // the same place.
  working_ = anchor_;
  anchor_.StepBack();
  pc = GetEntryOffset();
  stackTop_ = 0;
}

CObjectRef* CRuleFrame::MakeNodes() {
  nodes_.reset(new (std::nothrow) CObjectRef[kRackSize + kGroupSize]);
  // A status set earlier is kept, not replaced.
  if (nodes_ == nullptr && status_ == 0) status_ = kStatusOutOfMemory;
  return nodes_.get();
}

void CRuleFrame::ClearRack() {
  if (nodes_ == nullptr) return;
  for (uint32_t i = 0; i < kRackSize; ++i) nodes_[i].Release();
}

bool CRuleFrame::AddGroupEntry(const CObjectRef& node) {
  if (groupCount_ >= kGroupSize) return false;
  CObjectRef* const nodes = Nodes();
  if (nodes == nullptr) return false;
  // The rack fills slots 0 to 31, so the fourth entry, added with groupCount_ at 3, goes to slot
  // 35.
  nodes[kRackSize + groupCount_++] = node;
  return true;
}

void CRuleFrame::ClearGroups() {
  // No null check is needed: the count rises only after AddGroupEntry has obtained the block.
  for (uint32_t i = 0; i < groupCount_; ++i) nodes_[kRackSize + i].Release();
  groupCount_ = 0;
}

void CRuleFrame::SetVerbFrame(std::unique_ptr<CVerbFrame> verbFrame) {
  verbFrame_ = std::move(verbFrame);
}
