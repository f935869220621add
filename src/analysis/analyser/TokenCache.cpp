/*
 * Keeps analysed tokens in an LRU cache and hands them out again. Insert wraps words, flag and
 * phrase records in one entry object; Find checks that entry against the caller's flag and its
 * wish for records, then copies the contents out. Containers here can come up short when memory
 * runs out, so copies are checked by comparing element counts before they are stored or returned.
 * MakeMarkedKey builds keys that set apart entries for the same text.
 */
#include "analysis/analyser/TokenCache.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "base/core/Status.h"
#include "model/elements/AttributeRecords.h"

namespace {

// One token's words and the phrase records its analysis appended, with
// the flag it was analysed under. Copies share the words (copy-on-write)
// and copy the records.
class CCachedToken final : public CCacheableObject {
 public:
  // A list that holds no array yet still counts as "with records": the analysis ran with a list
  // and appended nothing, so a later caller with a list can be answered.
  CCachedToken(uint8_t flag, const CTransWordArray& words, const CAttributeRecordListRef* added)
      : words_(words), flag_(flag), withRecords_(added != nullptr) {
    if (added != nullptr && added->GetArray() != nullptr) records_ = *added->GetArray();
  }
  CCachedToken(const CCachedToken& other) = default;
  CCachedToken& operator=(const CCachedToken&) = delete;

  CCacheableObject* Clone() const override {
    auto* copy = new (std::nothrow) CCachedToken(*this);
    // A short copy is given up as null, so a clone is either whole or absent.
    if (copy != nullptr && !copy->IsComplete(*this)) {
      delete copy;
      return nullptr;
    }
    return copy;
  }

  // Whether every word and record reached this copy.
  bool IsComplete(const CCachedToken& original) const {
    return words_.GetCount() == original.words_.GetCount() &&
           records_.GetCount() == original.records_.GetCount();
  }

  const CTransWordArray& GetWords() const { return words_; }
  const CAttributeRecordArray& GetRecords() const { return records_; }
  bool HasRecords() const { return withRecords_; }
  uint8_t GetFlag() const { return flag_; }

 private:
  CTransWordArray words_;
  CAttributeRecordArray records_;
  uint8_t flag_;
  bool withRecords_;
};

}  // namespace

// With the five-byte head of a part key and no tail, a text of 123 bytes just fills the 128-byte
// stack buffer; one of 124 goes to the heap.
CRefString MakeMarkedKey(const CRefString& text, const char* head, uint32_t headLength,
                         const char* tail, uint32_t tailLength) {
  const uint32_t length = headLength + text.GetLength() + tailLength;
  char stack[128];
  std::unique_ptr<char[]> heap;
  char* buffer = stack;
  if (length > sizeof(stack)) {
    heap.reset(new (std::nothrow) char[length]);
    if (heap == nullptr) return CRefString();
    buffer = heap.get();
  }
  if (headLength > 0) std::memcpy(buffer, head, headLength);
  std::memcpy(buffer + headLength, text.GetText(), text.GetLength());
  if (tailLength > 0) std::memcpy(buffer + headLength + text.GetLength(), tail, tailLength);
  CRefString key = CRefString::FromBytes(buffer, length);
  // A key cut short could match another text's entry, so it becomes the empty key, which
  // AppendPartWords takes as "do not cache".
  if (key.GetLength() != length) return CRefString();
  return key;
}

CTokenCache::EFound CTokenCache::Find(const CRefString& token, uint8_t flag,
                                      CTransWordArray& words, CAttributeRecordListRef* records) {
  if (cache_ == nullptr) return EFound::kMiss;
  // The cast holds because Insert alone fills the slots, and only with this type.
  const auto* cached = static_cast<const CCachedToken*>(cache_->Find(token));
  if (cached == nullptr || cached->GetFlag() != flag) return EFound::kMiss;
  if (records != nullptr && !cached->HasRecords()) return EFound::kMiss;
  words = cached->GetWords();
  if (words.GetCount() != cached->GetWords().GetCount()) {
    words.RemoveAll();
    return EFound::kOutOfMemory;
  }
  // With no cached records the caller's holder is left untouched.
  if (records != nullptr && cached->GetRecords().GetCount() != 0 &&
      !AppendAttributeRecords(*records, cached->GetRecords())) {
    words.RemoveAll();
    return EFound::kOutOfMemory;
  }
  return EFound::kHit;
}

bool CTokenCache::Insert(const CRefString& token, uint8_t flag, const CTransWordArray& words,
                         const CAttributeRecordListRef* added) {
  CLruObjectCache* const slots = Slots();
  if (slots == nullptr) return false;
  std::unique_ptr<CCachedToken> entry(new (std::nothrow) CCachedToken(flag, words, added));
  if (entry == nullptr) return false;
  const uint32_t expectedRecords =
      added != nullptr && added->GetArray() != nullptr ? added->GetArray()->GetCount() : 0;
  if (entry->GetWords().GetCount() != words.GetCount() ||
      entry->GetRecords().GetCount() != expectedRecords) {
    return false;
  }
  return slots->Adopt(token, std::move(entry));
}

bool MakeCacheSlotsOnce(std::unique_ptr<CLruObjectCache>& cache, bool failedBefore,
                        uint32_t capacity, uint32_t grownCapacity) {
  // True here does not promise slots: after an earlier failure the pointer is still null, so
  // callers must test it.
  if (cache != nullptr || failedBefore) return true;
  cache.reset(new (std::nothrow) CLruObjectCache(capacity, grownCapacity));
  if (cache != nullptr && cache->GetStatus() == 0) return true;
  cache.reset();
  return false;
}

CLruObjectCache* CTokenCache::Slots() {
  if (!MakeCacheSlotsOnce(cache_, status_ != 0, capacity_, grownCapacity_)) {
    // The status stays set, which keeps later stores from trying the allocation again.
    status_ = kStatusOutOfMemory;
  }
  return cache_.get();
}

bool AppendAttributeRecords(CAttributeRecordListRef& holder, const CAttributeRecordArray& from) {
  CAttributeRecordArray* const array = OwnAttributeRecordArray(holder);
  if (array == nullptr) return false;
  for (const CAttributeRecord& record : from) {
    // Records appended before a failure stay in the holder.
    if (!array->Append(record)) return false;
  }
  return true;
}
