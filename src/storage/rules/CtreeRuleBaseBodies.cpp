// The compiled bodies of a keyed-file rule base: compiling a rule set's
// text, storing the image under the rule-set name, and handing it out.
#include "storage/TableStatus.h"
#include "storage/rules/CtreeRuleBase.h"

// Callers judge success by errorText_ alone, so it is cleared first and must be non-empty after
// every failure. An empty image that comes back without a message therefore gets a generic one.
CBlockDyn CCtreeRuleBase::Compile(const CRefString& text, int32_t kind, bool listing) {
  errorText_.SetNull();
  errorLine_ = 0;
  if (compiler_ == nullptr) {
    errorText_ = "No rule compiler";
    return CBlockDyn();
  }
  CBlockDyn image = compiler_->Compile(text, kind, listing, errorText_, errorLine_);
  if (errorText_.IsEmpty() && image.IsEmpty()) errorText_ = "Compile failed!";
  return image;
}

// Needs the body file open and its write lock granted at once. On false, the reason is left in the
// status, which both compile methods then return.
bool CCtreeRuleBase::StoreBody(const CRefString& group, const CRefString& name,
                               const CBlockDyn& image, int32_t kind, int32_t state) {
  SetStatus(0);
  if (!LockForWrite(bodyFile_.get())) return false;
  bodyCodec_.SetKey(name);
  bodyCodec_.SetImage(image);
  bodyCodec_.SetGroup(group);
  bodyCodec_.SetKind(kind);
  bodyCodec_.SetCompileState(state);
  ++changeCount_;
  bodyFile_->WriteRecord();
  // The write's status is taken before Unlock, which keeps a failure already recorded and discards
  // the file's own status after unlocking.
  Take(bodyFile_.get());
  Unlock(bodyFile_.get());
  return !HasFailed();
}

int32_t CCtreeRuleBase::CompileRuleSet(const CRefString& name, bool listing) {
  SetStatus(0);
  if (!ReadRuleSet(name)) return TakeStatus();
  const CRefString text = ruleSetCodec_.GetText();
  const CRefString group = ruleSetCodec_.GetGroup();
  const int32_t kind = ruleSetCodec_.GetKind();
  const CBlockDyn image = Compile(text, kind, listing);
  // A failed compile keeps the body of the last good one.
  if (!errorText_.IsEmpty()) return kNotDone;
  const int32_t state =
      listing ? CRuleBodyCodec::kCompiledWithListing : CRuleBodyCodec::kCompiledPlain;
  return StoreBody(group, name, image, kind, state) ? 0 : GetStatus();
}

int32_t CCtreeRuleBase::CompileRuleSetText(const CRefString& name, const CRefString& text,
                                           bool listing) {
  SetStatus(0);
  // The body takes the kind and group of the rule set it belongs to, never
  // those of whatever record was read last.
  const bool isRuleSet = ReadRuleSet(name);
  if (!isRuleSet) {
    // Only a missing name goes on to the check-only compile; any other read failure ends here,
    // before the text is compiled.
    if (GetStatus() != TBL_RECNOTFOUND) return GetStatus();
    SetStatus(0);
  }
  const int32_t kind = isRuleSet ? ruleSetCodec_.GetKind() : kProcedurePlain;
  const CRefString group = isRuleSet ? ruleSetCodec_.GetGroup() : CRefString();
  const CBlockDyn image = Compile(text, kind, listing);
  if (!errorText_.IsEmpty()) return kNotDone;
  // A text that belongs to no rule set was only checked.
  if (!isRuleSet) return 0;
  const int32_t state =
      listing ? CRuleBodyCodec::kCompiledWithListing : CRuleBodyCodec::kCompiledPlain;
  return StoreBody(group, name, image, kind, state) ? 0 : GetStatus();
}

// A missing body, or a body file that is not open, answers kNoCompiledBody with status 0. Other
// failures answer kCompileStateFailed and leave their status for the caller.
int32_t CCtreeRuleBase::GetCompileState(const CRefString& name) {
  SetStatus(0);
  if (!CanRead(bodyFile_.get())) return kNoCompiledBody;
  if (FindAndRead(bodyFile_.get(), name)) return bodyCodec_.GetCompileState();
  if (GetStatus() != TBL_RECNOTFOUND) return kCompileStateFailed;
  SetStatus(0);
  return kNoCompiledBody;
}

int32_t CCtreeRuleBase::DeleteCompiledBody(const CRefString& name) {
  SetStatus(0);
  // LockWaiting leaves status 0 when the file is not open, so that case is answered as
  // TBL_RECNOTFOUND here, while the status itself stays 0.
  if (!LockWaiting(bodyFile_.get())) return HasFailed() ? GetStatus() : TBL_RECNOTFOUND;
  bodyFile_->FindExact(name);
  Take(bodyFile_.get());
  // Keys hold 40 bytes, so a 41-byte name could land on the record of its first 40 bytes; without
  // this comparison that other body would be deleted.
  if (!HasFailed() && bodyFile_->GetCurrentKey().Compare(name, 0) != kCompareEqual) {
    SetStatus(TBL_RECNOTFOUND);
  }
  if (!HasFailed()) {
    ++changeCount_;
    bodyCodec_.SetKey(name);
    bodyFile_->DeleteRecord();
    Take(bodyFile_.get());
  }
  Unlock(bodyFile_.get());
  return GetStatus();
}

// Stops at the first rule set whose body is missing or unreadable. With no rule sets, or no open
// rule-set file, the answer is true.
bool CCtreeRuleBase::IsCompiled() {
  SetStatus(0);
  if (!CanRead(ruleSetFile_.get())) return true;
  StartSearch(ruleSetFile_.get());
  Take(ruleSetFile_.get());
  while (!HasFailed()) {
    const CRefString name = ruleSetFile_->GetCurrentKey();
    // This resets the shared status but searches only bodyFile_, so the walk's place in
    // ruleSetFile_ holds for the FindNext below.
    const int32_t state = GetCompileState(name);
    if (state == kNoCompiledBody || state == kCompileStateFailed) return false;
    ruleSetFile_->FindNext();
    Take(ruleSetFile_.get());
  }
  EndWalk();
  return !HasFailed();
}

CBlockDyn CCtreeRuleBase::GetCompiledBody(const CRefString& name) {
  SetStatus(0);
  if (!CanRead(bodyFile_.get())) {
    SetStatus(TBL_RECNOTFOUND);
    return CBlockDyn();
  }
  // A record stored with an empty image gives an empty block with status 0, whereas a missing
  // record leaves TBL_RECNOTFOUND.
  if (!FindAndRead(bodyFile_.get(), name) || bodyCodec_.GetImage().IsEmpty()) return CBlockDyn();
  return bodyCodec_.GetImage();
}
