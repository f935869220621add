// CRecordBufferList: a list of records with a cursor over two record
// buffers - the records before the cursor on one stack (nearest on top),
// the records after it on the other, the record at the cursor in memory -
// so a list of any length is walked both ways in two windows of memory.
// What a record is and how it goes onto a stack is the subclass's.
//
// The two backing files are made exclusively in a directory of the list's
// own inside the temporary directory, and removed with it by the
// destructor. Statuses: kRecordListNoBuffers when the buffers cannot be
// made, kRecordListMissingBuffer when HasFailed finds one missing, values
// the owner sets, and the buffers' own statuses (RecordBuffer.h). The
// index and count are 32-bit; the list refuses a record past INT32_MAX.
// Owns files: no copies.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"
#include "documents/records/RecordBuffer.h"

// What a list holds at its cursor; the subclass knows the real type.
class CBufferedRecord {
 public:
  virtual ~CBufferedRecord() = default;
};

inline constexpr int32_t kRecordListMissingBuffer = 1;
inline constexpr int32_t kRecordListNoBuffers = 3003;

class CRecordBufferList {
 public:
  // `current` is the subclass's record at the cursor (not owned, outlives
  // the list); each buffer gets a window of size / 2 (the default when 0).
  CRecordBufferList(CBufferedRecord* current, uint32_t size);
  virtual ~CRecordBufferList();
  CRecordBufferList(const CRecordBufferList&) = delete;
  CRecordBufferList& operator=(const CRecordBufferList&) = delete;

  // Empties both stacks (the files stay); count 0, index -1.
  void Reset();
  int32_t GetCount() const { return count_; }
  int32_t GetIndex() const { return index_; }
  bool IsAtStart() const { return index_ <= 0; }
  bool IsAtEnd() const { return index_ >= count_ - 1; }

  // Each answers whether the cursor moved; a failure also leaves a status.
  bool MoveNext();
  bool MovePrevious();
  // True when 0 <= i < count and the cursor got there; an index out of
  // range still moves the cursor as far as it goes.
  bool MoveTo(int32_t i);
  // Moves to the end and appends a copy of the record, which becomes the
  // current one. Nothing happens once the list has failed.
  void Append(const CBufferedRecord* record);

  // Keeps the first status set.
  void SetStatus(int32_t status) {
    if (status_ == 0) status_ = status;
  }
  bool HasFailed();
  // The list's own status, else the before buffer's, else the after
  // buffer's; the one answered is cleared.
  int32_t TakeStatus();

  // The backing files' names, for tests that check their removal.
  CRefString GetBeforeFileName() const { return before_ ? before_->GetFileName() : CRefString(); }
  CRefString GetAfterFileName() const { return after_ ? after_->GetFileName() : CRefString(); }

 protected:
  virtual void PushRecord(const CBufferedRecord* record, CRecordBuffer* buffer) = 0;
  virtual void PopRecord(CBufferedRecord* record, CRecordBuffer* buffer) = 0;
  virtual void CopyRecord(const CBufferedRecord* from, CBufferedRecord* to) = 0;
  CBufferedRecord* GetCurrentRecord() const { return current_; }

 private:
  std::unique_ptr<CFileRecordBuffer> MakeBuffer(uint32_t size);

  CRefString directory_;
  std::unique_ptr<CFileRecordBuffer> before_;
  std::unique_ptr<CFileRecordBuffer> after_;
  CBufferedRecord* current_ = nullptr;
  int32_t count_ = 0;
  int32_t index_ = -1;
  int32_t status_ = 0;
};
