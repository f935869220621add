// Opening and creating a keyed-file rule base, the status protocol its
// operations share, and the rule groups.
#include "storage/rules/CtreeRuleBase.h"

#include <new>

#include "base/files/FileRoles.h"
#include "storage/TableStatus.h"

CCtreeRuleBase::CCtreeRuleBase(const CRefString& name, int32_t source, int32_t target,
                               CRuleTextCompiler* compiler)
    : name_(name), compiler_(compiler) {
  SetLanguages(source, target);
  path_ = name;
  QualifyPath(kRoleProgram, path_);
  OpenGroupSet();
  if (GetStatus() == TBL_FILE_NOT_FOUND) {
    // Not in the program directory: the installation's shared directory.
    SetStatus(0);
    const CRefString programPath = path_;
    path_ = name;
    QualifyPath(kRoleShared, path_);
    OpenGroupSet();
    if (GetStatus() == TBL_FILE_NOT_FOUND) {
      SetStatus(0);
      path_ = programPath;
      OpenStandAloneSets();
      return;
    }
  }
  if (GetStatus() == 0 && groupFile_ != nullptr && groupFile_->IsOpen()) OpenMemberSets();
}

// Members first: the group set holds the superfile they live in.
CCtreeRuleBase::~CCtreeRuleBase() {
  keyFile_.reset();
  ruleSetFile_.reset();
  bodyFile_.reset();
  groupFile_.reset();
}

CFileResourceList CCtreeRuleBase::MakeHeaderRecords() const {
  CFileResourceList list;
  list.Append(CFileResource(kResourceTypeVersion, "version", kVersionBanner, false));
  list.Append(CFileResource(kResourceTypeModifiable, "modifiable", CRefString(), false));
  return list;
}

CRefString CCtreeRuleBase::FileName(const char* extension) const {
  return CRefString::ConcatText(path_, extension);
}

// Superfile members are named by the superfile, "!", the bare name and the
// extension; the bare name is the path's last component by any separator.
CRefString CCtreeRuleBase::MemberName(const char* extension) const {
  CRefString member = FileName(".RUL!");
  member.Append(path_.GetFileName());
  member.Append(CRefString(extension));
  return member;
}

void CCtreeRuleBase::OpenGroupSet() {
  groupFile_.reset();
  groupFile_.reset(new (std::nothrow) CCtreeKeyedFile(
      FileName(".RUL"), FileName(".RGD"), FileName(".RGI"), &groupCodec_, MakeHeaderRecords()));
  if (groupFile_ == nullptr) {
    SetStatus(TBL_RECNOTFOUND);
    return;
  }
  Take(groupFile_.get());
}

void CCtreeRuleBase::OpenMemberSets() {
  const int superfile = groupFile_->GetSuperfileNumber();
  if (superfile < 0) return;
  CDataManager& dm = CtreeDataManager();
  const auto host = CCtreeKeyedFile::EHost::kLeavesOpen;
  const CFileResourceList& none = CFileResourceList::Empty();
  ruleSetFile_ = CCtreeKeyedFile::OpenMember(superfile, MemberName(".RSD"), MemberName(".RSI"),
                                             &ruleSetCodec_, none, dm, host);
  bodyFile_ = CCtreeKeyedFile::OpenMember(superfile, MemberName(".RBD"), MemberName(".RBI"),
                                          &bodyCodec_, none, dm, host);
  keyFile_ = CCtreeKeyedFile::OpenMember(superfile, MemberName(".RKD"), MemberName(".RKI"),
                                         &keyCodec_, none, dm, host);
  if (ruleSetFile_ == nullptr || bodyFile_ == nullptr || keyFile_ == nullptr) {
    SetStatus(TBL_RECNOTFOUND);
    return;
  }
  for (CKeyedFile* file :
       {static_cast<CKeyedFile*>(ruleSetFile_.get()), static_cast<CKeyedFile*>(bodyFile_.get()),
        static_cast<CKeyedFile*>(keyFile_.get())}) {
    if (file->GetStatus() != 0) {
      Take(file);
      return;
    }
  }
}

void CCtreeRuleBase::OpenStandAloneSets() {
  ruleSetFile_.reset(new (std::nothrow) CCtreeKeyedFile(FileName(".RUL"), FileName(".RSD"),
                                                        FileName(".RSI"), &ruleSetCodec_));
  bodyFile_.reset(new (std::nothrow) CCtreeKeyedFile(FileName(".RUL"), FileName(".RBD"),
                                                     FileName(".RBI"), &bodyCodec_));
  keyFile_.reset(new (std::nothrow) CCtreeKeyedFile(FileName(".RUL"), FileName(".RKD"),
                                                    FileName(".RKI"), &keyCodec_));
  if (ruleSetFile_ == nullptr || bodyFile_ == nullptr || keyFile_ == nullptr) {
    SetStatus(TBL_RECNOTFOUND);
    return;
  }
  ruleSetFile_->TakeStatus();
  bodyFile_->TakeStatus();
  keyFile_->TakeStatus();
}

// The group set with its header records, then the three member sets in
// the superfile that its creation made. The stand-alone sets opened in
// place of the members are dropped first: they hold nothing.
int32_t CCtreeRuleBase::CreateFiles() {
  keyFile_.reset();
  bodyFile_.reset();
  ruleSetFile_.reset();
  if (groupFile_ == nullptr) {
    OpenGroupSet();
    if (groupFile_ == nullptr) return GetStatus();
    groupFile_->TakeStatus();
    SetStatus(0);
  }
  groupFile_->Create(FileName(".RUL"), FileName(".RGD"), FileName(".RGI"), false);
  Take(groupFile_.get());
  if (HasFailed()) return GetStatus();
  const int superfile = groupFile_->GetSuperfileNumber();
  CDataManager& dm = CtreeDataManager();
  const auto host = CCtreeKeyedFile::EHost::kLeavesOpen;
  const CFileResourceList& none = CFileResourceList::Empty();
  struct SMember {
    std::unique_ptr<CCtreeKeyedFile>& file;
    CRecordCodec* codec;
    const char* data;
    const char* index;
  };
  SMember members[] = {{ruleSetFile_, &ruleSetCodec_, ".RSD", ".RSI"},
                       {bodyFile_, &bodyCodec_, ".RBD", ".RBI"},
                       {keyFile_, &keyCodec_, ".RKD", ".RKI"}};
  for (SMember& member : members) {
    member.file = CCtreeKeyedFile::OpenMember(
        superfile, MemberName(member.data), MemberName(member.index), member.codec, none, dm, host);
    if (member.file == nullptr) {
      SetStatus(TBL_MEMORY);
      return GetStatus();
    }
    member.file->TakeStatus();
    member.file->CreateNew(superfile, MemberName(member.data), MemberName(member.index), false);
    Take(member.file.get());
    if (HasFailed()) return GetStatus();
  }
  return 0;
}

bool CCtreeRuleBase::IsStorableName(const CRefString& name) {
  const uint32_t length = name.GetLength();
  return length <= CKeyField::kWidth &&
         (length == 0 || (name.GetAt(0) != ' ' && name.GetAt(length - 1) != ' '));
}

// The protocol.

bool CCtreeRuleBase::LockWaiting(CKeyedFile* file) {
  if (file == nullptr || !file->IsOpen()) return false;
  if (file->LockFileForReading()) return true;
  Take(file);
  return false;
}

bool CCtreeRuleBase::LockForWrite(CKeyedFile* file) {
  if (file == nullptr || !file->IsOpen()) {
    SetStatus(TBL_FILE_NOT_FOUND);
    return false;
  }
  if (file->LockFile()) return true;
  Take(file);
  return false;
}

void CCtreeRuleBase::Take(CKeyedFile* file) { SetStatus(file->TakeStatus()); }

void CCtreeRuleBase::Unlock(CKeyedFile* file) {
  file->UnlockFile();
  if (HasFailed()) {
    file->TakeStatus();
  } else {
    Take(file);
  }
}

void CCtreeRuleBase::StartSearch(CKeyedFile* file) { file->FindAtOrBefore(CRefString(" ")); }

// Lands on the first key greater than `after`: the search stops at or
// before it, or at the first key when every key is above it.
void CCtreeRuleBase::SearchAfter(CKeyedFile* file, const CRefString& after) {
  file->FindAtOrBefore(after);
  SkipNotAfter(file, after);
}

// Keys are answered without their blanks, so a key written with a leading
// blank answers a text that sorts elsewhere (" \x01" answers "\x01", which
// sorts below it). Stepping on until the answer itself is greater keeps
// every walk's answers rising, so no walk can come round again.
void CCtreeRuleBase::SkipNotAfter(CKeyedFile* file, const CRefString& after) {
  const CKeyField bound(after);
  while (file->GetStatus() == 0 && CKeyField(file->GetCurrentKey()) <= bound) file->FindNext();
}

void CCtreeRuleBase::EndWalk(bool endOnly) {
  const int32_t status = GetStatus();
  if (status == TBL_ENDOFTABLE || (!endOnly && status == TBL_RECNOTFOUND)) SetStatus(0);
}

void CCtreeRuleBase::SearchAndRead(CCtreeKeyedFile* file, const std::function<void()>& search) {
  file->SearchAndRead(search);
  Take(file);
}

bool CCtreeRuleBase::FindAndRead(CCtreeKeyedFile* file, const CRefString& name) {
  // A name no record can be filed under would find a stranger's record
  // whose key the index cut or padded to the same field.
  if (!IsStorableName(name)) {
    SetStatus(TBL_RECNOTFOUND);
    return false;
  }
  SearchAndRead(file, [&] { file->FindExact(name); });
  if (GetStatus() == 0 && file->GetCurrentKey().Compare(name, 0) != kCompareEqual) {
    SetStatus(TBL_RECNOTFOUND);
  }
  return !HasFailed();
}

int32_t CCtreeRuleBase::SetModifiable(bool modifiable) {
  SetStatus(0);
  if (!LockForWrite(groupFile_.get())) return GetStatus();
  ++changeCount_;
  const CRefString value = modifiable ? CRefString() : CRefString(kNotModifiableMark);
  if (!groupFile_->UpdateResource(
          CFileResource(kResourceTypeModifiable, "modifiable", value, false)) &&
      groupFile_->GetStatus() == 0) {
    SetStatus(TBL_WRITE_ERROR);
  } else {
    Take(groupFile_.get());
  }
  Unlock(groupFile_.get());
  // The file's resource list keeps what it read at the open.
  if (!HasFailed()) {
    markRewritten_ = true;
    markedModifiable_ = modifiable;
  }
  return GetStatus();
}

bool CCtreeRuleBase::IsComplete() {
  return groupFile_ != nullptr && groupFile_->IsOpen() && ruleSetFile_ != nullptr &&
         ruleSetFile_->IsOpen() && bodyFile_ != nullptr && bodyFile_->IsOpen() &&
         keyFile_ != nullptr && keyFile_->IsOpen();
}

bool CCtreeRuleBase::IsModifiable() {
  if (groupFile_ == nullptr) return true;
  if (markRewritten_) return markedModifiable_;
  return groupFile_->FindResourceValue(kResourceTypeModifiable) != kNotModifiableMark;
}

// Rule groups.

int32_t CCtreeRuleBase::AddRuleGroup(const CRefString& group, const CRefString& text) {
  SetStatus(0);
  if (groupFile_ == nullptr || !groupFile_->IsOpen()) {
    if (CreateFiles() != 0) return GetStatus();
  }
  if (!LockWaiting(groupFile_.get())) return GetStatus();
  groupCodec_.SetKey(group);
  groupCodec_.SetText(text);
  ++changeCount_;
  groupFile_->WriteRecord();
  Take(groupFile_.get());
  Unlock(groupFile_.get());
  return GetStatus();
}

int32_t CCtreeRuleBase::DeleteRuleGroup(const CRefString& group) {
  SetStatus(0);
  // The names first: deleting while walking would move the walk's ground.
  CRefStringArray names;
  if (!group.IsEmpty()) {
    for (CRefString name = GetFirstRuleSetOfGroup(group); !name.IsEmpty();
         name = GetNextRuleSetOfGroup(group, name)) {
      if (!names.Add(name)) return TBL_MEMORY;
    }
    if (HasFailed()) return GetStatus();
  }
  for (uint32_t i = 0; i < names.GetCount(); ++i) {
    const int32_t result = DeleteRuleSet(names[i]);
    if (result != 0) return result;
  }
  SetStatus(0);
  if (!LockForWrite(groupFile_.get())) return GetStatus();
  groupFile_->FindExact(group);
  Take(groupFile_.get());
  if (!HasFailed()) {
    ++changeCount_;
    groupCodec_.SetKey(group);
    groupFile_->DeleteRecord();
    Take(groupFile_.get());
  }
  Unlock(groupFile_.get());
  return GetStatus();
}

CRefString CCtreeRuleBase::GetFirstRuleGroup() {
  SetStatus(0);
  CRefString answer;
  if (!CanRead(groupFile_.get())) return answer;
  StartSearch(groupFile_.get());
  Take(groupFile_.get());
  if (!HasFailed()) answer = groupFile_->GetCurrentKey();
  EndWalk(true);
  return answer;
}

CRefString CCtreeRuleBase::GetNextRuleGroup(const CRefString& after) {
  SetStatus(0);
  CRefString answer;
  if (!CanRead(groupFile_.get())) return answer;
  SearchAfter(groupFile_.get(), after);
  Take(groupFile_.get());
  if (!HasFailed()) answer = groupFile_->GetCurrentKey();
  EndWalk();
  return answer;
}

CRefString CCtreeRuleBase::GetRuleGroupText(const CRefString& group) {
  SetStatus(0);
  if (!CanRead(groupFile_.get())) return CRefString();
  CCtreeKeyedFile* file = groupFile_.get();
  SearchAndRead(file, [&] { file->FindExact(group); });
  return HasFailed() ? CRefString() : groupCodec_.GetText();
}

int32_t CCtreeRuleBase::HasRuleGroup(const CRefString& group) {
  SetStatus(0);
  if (!CanRead(groupFile_.get())) return 0;
  groupFile_->FindExact(group);
  Take(groupFile_.get());
  const bool found = !HasFailed();
  if (GetStatus() == TBL_RECNOTFOUND) SetStatus(0);
  return found && !HasFailed() ? 1 : 0;
}
