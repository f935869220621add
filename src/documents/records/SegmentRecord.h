// CSegmentRecord: one piece of a document's MDF text with room for its
// translation; CSegmentRecordList: the document's records in record
// buffers (RecordBufferList.h), so a document of any length is walked both
// ways in fixed memory.
//
// A record on a buffer: field 0, field 1 (string items), the kind (a
// 4-byte little-endian byte item), field 2, field 3, popped in reverse.
// Fields 2 and 3 are carried along and never filled here. Texts are shared
// on copy.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "documents/records/RecordBufferList.h"

enum : int32_t {
  kSegmentWithText = 1,
  kSegmentEmpty = 3,
};

class CSegmentRecord final : public CBufferedRecord {
 public:
  void Clear();
  // Field 1 answers the translation when there is one (flag true), else
  // field 0 with the flag telling whether the record is empty; fields 0, 2
  // and 3 answer themselves with the flag true; any other n answers field 0.
  CRefString GetField(int32_t n, bool& flag) const;

  int32_t kind = kSegmentWithText;
  CRefString fields[4];
};

class CSegmentRecordList : public CRecordBufferList {
 public:
  CSegmentRecordList() : CRecordBufferList(&current_, 0) {}

  // Empties the list and the current record.
  void Clear();
  // The next record (the cursor moves on); null at the end or on failure.
  CSegmentRecord* GetNextRecord();
  CSegmentRecord& GetCurrent() { return current_; }
  // Appends the text as a record of kind 1, or 3 when it is empty.
  void AppendText(const CRefString& text);

 protected:
  void PushRecord(const CBufferedRecord* record, CRecordBuffer* buffer) override;
  void PopRecord(CBufferedRecord* record, CRecordBuffer* buffer) override;
  void CopyRecord(const CBufferedRecord* from, CBufferedRecord* to) override;

 private:
  CSegmentRecord current_;
};
