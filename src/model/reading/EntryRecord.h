// Dictionary entry records: one reading of a dictionary entry in the flat
// form in which the dictionary tables and the entry editor exchange it, the
// array of them and the entry object that carries that array.
//
// CEntryRecord is a copy-on-write handle over a reference-counted
// CEntryRecordBody: copies share the body, and every setter first makes the
// body private to the handle (creating one when there is none). A handle
// without a body reads as an empty record: empty texts and attribute list,
// category 0, mark 255 (none), flag '*', number 0. A new body holds empty
// texts, an empty attribute list, category 0, mark 0, flag '*', number 0 and
// a reserved integer 0. Texts are shared, never copied, between bodies.
//
// Statuses: a handle's status becomes 3000 when a body cannot be allocated
// or cloned; the handle is then left without a body and the change that
// needed it is dropped. The status stays set.
//
// CEntryRecordArray and CDictionaryEntry are values: copies share the
// records' bodies. Reads past the end of the array answer a const reference
// to a shared empty record.
//
// The conversions between a record and an entry reading live with the
// readings (EntryReadings.h: MakeReadingFromRecord, CopyReadingToRecord),
// which build on this unit.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/grammar/FeatureSpec.h"

// Where record bodies are allocated (new or cloned), for the allocation
// seam.
inline constexpr CAllocationSite kEntryRecordAllocations{"entry record bodies"};

// The shared body of a record. Its fields carry these reading members:
// text = entry text, category = part of speech, mark = second code byte,
// attributes = feature specs, string 1 = extra text, string 2 = string 2,
// string 3 = phrase key, flag = record flag, string 4 = record text,
// number = record value.
class CEntryRecordBody {
 public:
  static constexpr uint8_t kEmptyFlag = '*';

  // The initial state (see the file comment), reference count 1.
  CEntryRecordBody() = default;
  CEntryRecordBody(const CEntryRecordBody&) = delete;
  CEntryRecordBody& operator=(const CEntryRecordBody&) = delete;

  // A new body with every field copied (texts and the attribute list
  // shared) and reference count 1; null when memory runs out.
  CEntryRecordBody* Clone() const;
  // Back to the initial state; the reference count is kept.
  void Reset();

  // Texts: getters answer shared copies.
  CRefString GetText() const { return text_; }
  void SetText(const CRefString& text) { text_ = text; }
  CRefString GetString1() const { return string1_; }
  CRefString GetString2() const { return string2_; }
  CRefString GetString3() const { return string3_; }
  CRefString GetString4() const { return string4_; }
  void SetString1(const CRefString& text) { string1_ = text; }
  void SetString2(const CRefString& text) { string2_ = text; }
  void SetString3(const CRefString& text) { string3_ = text; }
  void SetString4(const CRefString& text) { string4_ = text; }

  // The attribute list: a copy out, a copy in.
  CFeatureSpecSet GetAttributes() const { return attributes_; }
  const CFeatureSpecSet& AttributesRef() const { return attributes_; }
  void SetAttributes(const CFeatureSpecSet& attributes) { attributes_.Assign(attributes); }

  // The code bytes and numbers.
  uint8_t GetCategory() const { return category_; }
  void SetCategory(uint8_t category) { category_ = category; }
  uint8_t GetMark() const { return mark_; }
  void SetMark(uint8_t mark) { mark_ = mark; }
  uint8_t GetFlag() const { return flag_; }
  void SetFlag(uint8_t flag) { flag_ = flag; }
  int32_t GetNumber() const { return number_; }
  void SetNumber(int32_t number) { number_ = number; }
  // Carried with the body; nothing in the data model reads it.
  int32_t GetReserved() const { return reserved_; }
  void SetReserved(int32_t value) { reserved_ = value; }

  // Sharing, for the handle.
  int32_t GetRefCount() const { return refCount_; }
  void AddRef() { ++refCount_; }
  // Drops one reference; the last one deletes the body.
  void Release() {
    if (--refCount_ <= 0) delete this;
  }

 private:
  ~CEntryRecordBody() = default;

  int32_t reserved_ = 0;
  CRefString text_;
  uint8_t category_ = 0;
  uint8_t mark_ = 0;
  CFeatureSpecSet attributes_;
  CRefString string1_;
  CRefString string2_;
  CRefString string3_;
  uint8_t flag_ = kEmptyFlag;
  CRefString string4_;
  int32_t number_ = 0;
  int32_t refCount_ = 1;
};

// A value handle over a CEntryRecordBody (see the file comment).
class CEntryRecord {
 public:
  // What a handle without a body answers for the mark.
  static constexpr uint8_t kNoMark = 255;

  CEntryRecord() = default;
  CEntryRecord(const CEntryRecord& other) : status_(other.status_), body_(other.body_) {
    if (body_ != nullptr) body_->AddRef();
  }
  CEntryRecord& operator=(const CEntryRecord& other) {
    CopyFrom(other);
    return *this;
  }
  ~CEntryRecord() { ReleaseBody(); }

  // Shares the other's body and takes its status.
  void CopyFrom(const CEntryRecord& other);
  // Drops this handle's reference; the status stays.
  void ReleaseBody() {
    if (body_ != nullptr) body_->Release();
    body_ = nullptr;
  }
  // Makes the body private to this handle, creating one when there is none.
  // Answers the body, or null (status 3000) when memory ran out; a shared
  // body then keeps its other holders and loses this one.
  CEntryRecordBody* MakeUnique() {
    if (body_ != nullptr && body_->GetRefCount() == 1) return body_;
    return MakeUniqueSlow();
  }
  // Back to the initial state of a new body (made private first).
  void Reset();

  bool IsNull() const { return body_ == nullptr; }
  int32_t GetStatus() const { return status_; }
  // The body for readers (null without one); writers go through MakeUnique.
  const CEntryRecordBody* GetBody() const { return body_; }

  // Getters: the body's values, or the empty record's without a body.
  CRefString GetText() const { return body_ ? body_->GetText() : CRefString(); }
  CRefString GetString1() const { return body_ ? body_->GetString1() : CRefString(); }
  CRefString GetString2() const { return body_ ? body_->GetString2() : CRefString(); }
  CRefString GetString3() const { return body_ ? body_->GetString3() : CRefString(); }
  CRefString GetString4() const { return body_ ? body_->GetString4() : CRefString(); }
  CFeatureSpecSet GetAttributes() const { return body_ ? body_->GetAttributes() : CFeatureSpecSet(); }
  uint8_t GetCategory() const { return body_ ? body_->GetCategory() : 0; }
  uint8_t GetMark() const { return body_ ? body_->GetMark() : kNoMark; }
  uint8_t GetFlag() const { return body_ ? body_->GetFlag() : CEntryRecordBody::kEmptyFlag; }
  int32_t GetNumber() const { return body_ ? body_->GetNumber() : 0; }

  // Setters: MakeUnique, then store; nothing is stored when no body could
  // be made (the status then reads 3000).
  void SetText(const CRefString& text);
  void SetString1(const CRefString& text);
  void SetString2(const CRefString& text);
  void SetString3(const CRefString& text);
  void SetString4(const CRefString& text);
  void SetAttributes(const CFeatureSpecSet& attributes);
  void SetCategory(uint8_t category);
  void SetMark(uint8_t mark);
  void SetFlag(uint8_t flag);
  void SetNumber(int32_t number);

 private:
  CEntryRecordBody* MakeUniqueSlow();

  int32_t status_ = 0;
  CEntryRecordBody* body_ = nullptr;
};

// The readings of one entry. Append and InsertAt add a handle that shares
// the given record's body; both answer false (status 3000, nothing stored)
// when no room can be made.
class CEntryRecordArray : public CGrowableArray<CEntryRecord> {
 public:
  bool Append(const CEntryRecord& record) {
    return Add(record);
  }
  // An index above the count changes nothing and answers false.
  bool InsertAt(uint32_t index, const CEntryRecord& record) {
    return CGrowableArray<CEntryRecord>::InsertAt(index, record);
  }
};

// One dictionary entry as the tables hand it to the editor and take it
// back: the Windows language ids of the two languages, the entry status
// (1 added, 2 changed, 3 original; 0 nothing found), the readings and one
// further integer that the tables carry unchanged. Copies share the
// records' bodies.
class CDictionaryEntry {
 public:
  CDictionaryEntry() { readings_.SetStatusSink(&status_); }
  CDictionaryEntry(int32_t firstLanguageId, int32_t secondLanguageId)
      : firstLanguageId_(firstLanguageId), secondLanguageId_(secondLanguageId) {
    readings_.SetStatusSink(&status_);
  }
  CDictionaryEntry(const CDictionaryEntry& other) : CDictionaryEntry() { Assign(other); }
  CDictionaryEntry& operator=(const CDictionaryEntry& other) {
    Assign(other);
    return *this;
  }

  // Copies the status, the integers and the records (bodies shared). When
  // room for the records cannot be made the status becomes 3000 and no
  // record is copied.
  void Assign(const CDictionaryEntry& other);
  // As the default construction: every field 0, no readings. (The readings
  // array's own status, which only records a past shortage, is kept.)
  void Clear();

  int32_t GetStatus() const { return status_; }
  int32_t GetFirstLanguageId() const { return firstLanguageId_; }
  int32_t GetSecondLanguageId() const { return secondLanguageId_; }
  int32_t GetEntryStatus() const { return entryStatus_; }
  void SetEntryStatus(int32_t value) { entryStatus_ = value; }
  int32_t GetExtraValue() const { return extraValue_; }
  void SetExtraValue(int32_t value) { extraValue_ = value; }

  // The readings array reports a shortage through the entry's status too.
  CEntryRecordArray& GetReadings() { return readings_; }
  const CEntryRecordArray& GetReadings() const { return readings_; }

 private:
  int32_t status_ = 0;
  int32_t firstLanguageId_ = 0;
  int32_t secondLanguageId_ = 0;
  int32_t entryStatus_ = 0;
  CEntryRecordArray readings_;
  int32_t extraValue_ = 0;
};

// The entry's readings array, by reference.
inline CEntryRecordArray& GetEntryRecordArray(CDictionaryEntry& entry) { return entry.GetReadings(); }
inline const CEntryRecordArray& GetEntryRecordArray(const CDictionaryEntry& entry) {
  return entry.GetReadings();
}
