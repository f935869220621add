// The containers the engine owns and the data model fills: the list of
// attributes that apply to a part of speech in a language pair, the list of
// translation-line records, and a list of (text, code byte) pairs.
//
// CApplicableAttribute and CStringBytePair are values (their strings are
// shared). The two lists are growable arrays: appending makes room for one
// more item (capacity grows to the need plus 5); when memory runs out
// nothing is stored, the append answers false and the list's status reads
// 3000 from then on. The list references are counted references: copies
// share one list, the last one released destroys it, and a reference may
// hold no list at all (memory ran out, or nothing was attached), which
// every getter answers with null. They derive from CCacheableObject so the
// engine can keep them in its bounded cache; a clone is one more reference.
#pragma once

#include <cstdint>
#include <new>

#include "base/containers/Arrays.h"
#include "base/containers/CountedHandle.h"
#include "base/containers/LruObjectCache.h"
#include "base/strings/RefString.h"

// One attribute as the attribute dialogs list it.
struct CApplicableAttribute {
  CRefString displayName;
  int32_t flag = 0;
  uint8_t secondByte = 0;
};

class CApplicableAttributeList : public CGrowableArray<CApplicableAttribute> {
 public:
  // Stores a copy at the end; false, with nothing stored, when the room for
  // it cannot be made.
  bool Append(const CApplicableAttribute& item) { return Add(item); }
};

// A text with a one-byte code; a copy shares the text and copies the code.
struct CStringBytePair {
  CRefString text;
  uint8_t code = 0;
};

class CStringBytePairArray : public CGrowableArray<CStringBytePair> {
 public:
  // Stores a copy at the end; false (status 3000) when memory is short.
  bool Append(const CStringBytePair& item) { return Add(item); }
};

// Where the records of counted references are allocated, for the
// allocation seam.
inline constexpr CAllocationSite kCountedRecordAllocations{"counted reference records"};

// A counted reference to one heap object: copies share a counted record
// {object; destroy}, and the last reference released runs destroy on the
// object. The destroy function travels with the object, so a reference can
// be declared, copied and released where the object's type is incomplete.
template <typename T>
class TCountedRef {
 public:
  using Destroy = void (*)(T*);

  // Drops the current object, then makes this the first reference of a new
  // record holding `object`, which destroy frees when the last reference
  // goes. When the record cannot be made the object is destroyed at once,
  // the reference holds nothing and the answer is false.
  // REQUIRES: destroy is not null when object is not null.
  bool Reset(T* object, Destroy destroy) {
    if (record_.MakeNew(kCountedRecordAllocations, object, destroy)) return true;
    if (object != nullptr) destroy(object);
    return false;
  }
  // Drops this reference; the last one destroys the object.
  void Release() { record_.Release(); }

  // The shared object, or null.
  T* Get() const { return record_ != nullptr ? record_->object : nullptr; }
  // How many references share the record; 0 without one.
  int32_t GetRefCount() const { return record_.GetRefCount(); }

 private:
  struct SRecord : CCountedBody {
    SRecord(T* recordObject, Destroy recordDestroy)
        : object(recordObject), destroy(recordDestroy) {}
    SRecord(const SRecord&) = delete;
    SRecord& operator=(const SRecord&) = delete;
    ~SRecord() {
      if (object != nullptr) destroy(object);
    }
    T* object;
    Destroy destroy;
  };
  TCountedHandle<SRecord> record_;
};

// The list ListApplicableAttributes fills; the engine keeps one per key
// (part of speech, source and target language, text-table column).
class CApplicableAttributeListRef : public CCacheableObject {
 public:
  // Holds no list until Create.
  CApplicableAttributeListRef() = default;
  CApplicableAttributeListRef(const CApplicableAttributeListRef&) = default;
  CApplicableAttributeListRef& operator=(const CApplicableAttributeListRef&) = default;

  // Drops the list held so far and makes a new, empty one; false (and no
  // list) when memory is short.
  bool Create();
  void Release() { ref_.Release(); }

  CApplicableAttributeList* GetList() const { return ref_.Get(); }
  int32_t GetRefCount() const { return ref_.GetRefCount(); }

  // One more reference to the same list; null when memory is short.
  CCacheableObject* Clone() const override {
    return new (std::nothrow) CApplicableAttributeListRef(*this);
  }

 private:
  TCountedRef<CApplicableAttributeList> ref_;
};

// The records of one translation line. Their array belongs to the
// translation-line tokenizer, which attaches it with its own destroy
// function; until then the reference holds no array.
class CAttributeRecordArray;

class CAttributeRecordListRef : public CCacheableObject {
 public:
  using Destroy = TCountedRef<CAttributeRecordArray>::Destroy;

  CAttributeRecordListRef() = default;
  CAttributeRecordListRef(const CAttributeRecordListRef&) = default;
  CAttributeRecordListRef& operator=(const CAttributeRecordListRef&) = default;

  // Hands the array over (see TCountedRef::Reset): the last reference
  // released runs destroy on it. False when memory is short; the array is
  // then destroyed at once.
  bool Attach(CAttributeRecordArray* array, Destroy destroy) { return ref_.Reset(array, destroy); }
  void Release() { ref_.Release(); }

  // The array, or null while none is attached.
  CAttributeRecordArray* GetArray() const { return ref_.Get(); }
  int32_t GetRefCount() const { return ref_.GetRefCount(); }

  CCacheableObject* Clone() const override { return new (std::nothrow) CAttributeRecordListRef(*this); }

 private:
  TCountedRef<CAttributeRecordArray> ref_;
};
