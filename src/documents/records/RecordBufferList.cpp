/*
 * Walks a list by passing records between two stacks through the single record current_. Moving
 * forward pushes the current record on before_ and pops the next from after_; moving back does the
 * reverse. index_ changes only after both steps succeeded, and the subclass's push and pop hooks
 * report failure through the buffers' statuses, which HasFailed gathers.
 */
#include "documents/records/RecordBufferList.h"

#include <new>

#include "documents/store/TempNames.h"

CRecordBufferList::CRecordBufferList(CBufferedRecord* current, uint32_t size) : current_(current) {
  directory_ = MakePrivateTempDirectory();
  if (directory_.IsEmpty()) {
    status_ = kRecordListNoBuffers;
    return;
  }
  before_ = MakeBuffer(size / 2);
  if (before_ != nullptr) after_ = MakeBuffer(size / 2);
  if (before_ == nullptr || after_ == nullptr) {
    before_.reset();
    after_.reset();
    status_ = kRecordListNoBuffers;
  }
}

CRecordBufferList::~CRecordBufferList() {
  // The buffers go first because they remove their files, and the directory can be removed only
  // when empty.
  before_.reset();
  after_.reset();
  RemovePrivateTempDirectory(directory_);
}

std::unique_ptr<CFileRecordBuffer> CRecordBufferList::MakeBuffer(uint32_t size) {
  std::unique_ptr<CFileRecordBuffer> buffer(new (std::nothrow) CFileRecordBuffer(size, directory_));
  if (buffer != nullptr && buffer->GetStatus() != 0) buffer.reset();
  return buffer;
}

void CRecordBufferList::Reset() {
  if (before_ != nullptr) before_->Reset();
  if (after_ != nullptr) after_->Reset();
  count_ = 0;
  index_ = -1;
}

bool CRecordBufferList::MoveNext() {
  if (IsAtEnd() || HasFailed()) return false;
  // The push must come first, as the pop overwrites current_. With A, B, C and the cursor on A,
  // this puts A on before_, brings B into current_ and leaves C on after_.
  PushRecord(current_, before_.get());
  PopRecord(current_, after_.get());
  if (HasFailed()) return false;
  ++index_;
  return true;
}

bool CRecordBufferList::MovePrevious() {
  if (index_ <= 0 || HasFailed()) return false;
  PushRecord(current_, after_.get());
  PopRecord(current_, before_.get());
  if (HasFailed()) return false;
  --index_;
  return true;
}

bool CRecordBufferList::MoveTo(int32_t i) {
  const bool inRange = i >= 0 && i < count_;
  while (index_ > i) {
    if (!MovePrevious()) return false;
  }
  while (index_ < i) {
    if (IsAtEnd()) return false;
    if (!MoveNext()) return false;
  }
  return inRange;
}

void CRecordBufferList::Append(const CBufferedRecord* record) {
  if (HasFailed()) return;
  if (count_ == INT32_MAX) {
    SetStatus(kRecordBufferNoRoom);
    return;
  }
  while (!IsAtEnd()) {
    if (!MoveNext()) return;
  }
  // In an empty list current_ is no record of the list, so there is nothing to save.
  if (count_ > 0) {
    PushRecord(current_, before_.get());
    if (HasFailed()) return;
  }
  CopyRecord(record, current_);
  ++count_;
  ++index_;
}

bool CRecordBufferList::HasFailed() {
  if (before_ == nullptr || after_ == nullptr) {
    // After a failed constructor the first TakeStatus answers 3003; once that is cleared, this
    // sets 1, so the list still counts as failed.
    SetStatus(kRecordListMissingBuffer);
    return true;
  }
  return status_ != 0 || before_->GetStatus() != 0 || after_->GetStatus() != 0;
}

int32_t CRecordBufferList::TakeStatus() {
  if (status_ != 0) {
    const int32_t status = status_;
    status_ = 0;
    return status;
  }
  if (before_ != nullptr && before_->GetStatus() != 0) return before_->TakeStatus();
  if (after_ != nullptr) return after_->TakeStatus();
  return 0;
}
