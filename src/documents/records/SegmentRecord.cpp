/*
 * Turns segment records into stack items for the list's two buffers and back again. AppendText
 * builds a record and hands it to Append, which calls PushRecord to save the old current record
 * and CopyRecord to fill current_. The fields and the kind are pushed in one fixed order and
 * popped in its exact reverse, so a change to one side needs the same change to the other.
 */
#include "documents/records/SegmentRecord.h"

#include "base/strings/ByteCoding.h"

void CSegmentRecord::Clear() {
  kind = kSegmentWithText;
  for (CRefString& field : fields) field = CRefString();
}

CRefString CSegmentRecord::GetField(int32_t n, bool& flag) const {
  flag = true;
  switch (n) {
    case 1:
      if (!fields[1].IsEmpty()) return fields[1];
      // Text "Hello" of kind 1 without a translation comes back with the flag false, so a caller
      // can tell it from a translated one.
      flag = kind == kSegmentEmpty;
      return fields[0];
    case 2:
    case 3:
      return fields[n];
    default:
      return fields[0];
  }
}

void CSegmentRecordList::Clear() {
  Reset();
  current_.Clear();
}

CSegmentRecord* CSegmentRecordList::GetNextRecord() {
  // The cursor moves before the record is answered, so a walk from index 0 takes the first record
  // from GetCurrent. The pointer is the same each time, and the next move overwrites what it
  // shows.
  if (GetCount() == 0 || IsAtEnd() || !MoveNext()) return nullptr;
  return &current_;
}

void CSegmentRecordList::AppendText(const CRefString& text) {
  CSegmentRecord record;
  record.kind = text.IsEmpty() ? kSegmentEmpty : kSegmentWithText;
  record.fields[0] = text;
  Append(&record);
}

void CSegmentRecordList::PushRecord(const CBufferedRecord* record, CRecordBuffer* buffer) {
  if (record == nullptr || buffer == nullptr) return;
  const auto& segment = static_cast<const CSegmentRecord&>(*record);
  uint8_t kind[4];
  PutInt32Unchecked(kind, segment.kind);
  (void)buffer->PushString(segment.fields[0]);
  (void)buffer->PushString(segment.fields[1]);
  (void)buffer->PushBytes(kind, sizeof kind);
  (void)buffer->PushString(segment.fields[2]);
  (void)buffer->PushString(segment.fields[3]);
}

void CSegmentRecordList::PopRecord(CBufferedRecord* record, CRecordBuffer* buffer) {
  if (record == nullptr || buffer == nullptr) return;
  auto& segment = static_cast<CSegmentRecord&>(*record);
  uint8_t kind[4] = {};
  uint32_t length = 0;
  (void)buffer->PopString(segment.fields[3]);
  (void)buffer->PopString(segment.fields[2]);
  const bool popped = buffer->PopBytes(kind, sizeof kind, length);
  (void)buffer->PopString(segment.fields[1]);
  (void)buffer->PopString(segment.fields[0]);
  // PopBytes answers the item's full length, so an item of another size is noticed here and the
  // kind falls back to 1.
  segment.kind = popped && length == sizeof kind ? GetInt32Unchecked(kind) : kSegmentWithText;
}

void CSegmentRecordList::CopyRecord(const CBufferedRecord* from, CBufferedRecord* to) {
  if (from == nullptr || to == nullptr) return;
  auto& target = static_cast<CSegmentRecord&>(*to);
  const auto& source = static_cast<const CSegmentRecord&>(*from);
  target.kind = source.kind;
  for (int i = 0; i < 4; ++i) target.fields[i] = source.fields[i];
}
