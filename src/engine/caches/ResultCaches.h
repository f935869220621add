// The engine's result caches. The workbench asks for a list one item at a
// time (a count, then item 0, 1, 2 ...), so the engine keeps the last lists
// it computed, under the key of the query that made them, in three small
// most-recently-used caches: applicable attributes, inflection patterns and
// inflected forms.
//
// A cached list is a counted body {status; reference count; list; key}
// behind a handle (TCachedListRef): copies share the body, the last handle
// released destroys it. A handle made with a key gets an empty list to fill;
// when the body cannot be allocated the handle has none (status 3000) and
// answers 0 items. Items read past the end are the list's empty item: an
// empty attribute {"", 0, 0}, an empty pattern {"", 255}, an empty text.
//
// A cache (TResultCache) keeps at most its maximum of handles, oldest
// first. Find scans from the newest, and a hit becomes the newest entry;
// Insert drops the oldest entry of a full cache and appends the handle as
// the newest. A list stays alive while the cache or any handle holds it.
// Caches own their entries and are not copied.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/containers/Arrays.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "base/core/Status.h"
#include "base/strings/ExactText.h"
#include "model/EngineContainers.h"
#include "model/grammar/FeatureSpec.h"

// Where list bodies are allocated, for the allocation seam.
inline constexpr CAllocationSite kResultListAllocations{"cached result lists"};

// The number of lists each of the engine's caches keeps.
inline constexpr uint32_t kResultCacheSize = 20;

// The keys. Two keys are equal when every field is equal.
struct CAttributeListKey {
  uint8_t category = 0;
  int32_t sourceLanguage = 0;
  int32_t targetLanguage = 0;
  int32_t uiLanguage = 0;

  bool Equals(const CAttributeListKey& other) const {
    return category == other.category && sourceLanguage == other.sourceLanguage &&
           targetLanguage == other.targetLanguage && uiLanguage == other.uiLanguage;
  }
};

struct CInflectionPatternKey {
  CRefString word;
  uint8_t category = 0;
  int32_t genderRequest = 3;
  int32_t language = 0;
  int32_t uiLanguage = 0;

  bool Equals(const CInflectionPatternKey& other) const {
    return category == other.category && genderRequest == other.genderRequest &&
           language == other.language && uiLanguage == other.uiLanguage &&
           SameText(word, other.word);
  }
};

struct CInflectedFormKey {
  CRefString word;
  uint8_t category = 0;
  uint8_t formCode = 0;
  int32_t language = 0;
  CFeatureSpecSet specification;

  // The specification sets' own equality looks one way only ({A=1, A=1}
  // "equals" {A=1, B}); a key must not find a list made for another
  // specification, so both ways are asked.
  bool Equals(const CInflectedFormKey& other) const {
    return category == other.category && formCode == other.formCode &&
           language == other.language && SameText(word, other.word) &&
           specification.Equals(other.specification) && other.specification.Equals(specification);
  }
};

// The counted handle on a cached list (see the file comment).
template <typename KeyT, typename ListT>
class TCachedListRef {
 public:
  using Key = KeyT;
  using List = ListT;

  // No list.
  TCachedListRef() = default;
  // A new empty list under the key, count 1; no list (status 3000) when
  // memory runs out.
  explicit TCachedListRef(const Key& key) {
    if (!body_.MakeNew(kResultListAllocations, key)) status_ = kStatusOutOfMemory;
  }

  // Drops this handle's share; the list dies with its last one.
  void Release() { body_.Release(); }

  bool HasList() const { return body_ != nullptr; }
  int32_t GetStatus() const { return status_; }
  int32_t GetRefCount() const { return body_.GetRefCount(); }
  // True when the handle holds a list made under an equal key.
  bool Matches(const Key& key) const { return body_ != nullptr && body_->key.Equals(key); }
  // The list to fill or read; null without one.
  List* GetList() const { return body_ != nullptr ? &body_->list : nullptr; }
  uint32_t GetCount() const { return body_ != nullptr ? body_->list.GetCount() : 0; }

 protected:
  // Item i, or the list's empty item past the end or without a list.
  const typename List::value_type& ItemAt(uint32_t index) const {
    return body_ != nullptr ? body_->list.GetAt(index) : List::EmptyItem();
  }

 private:
  struct SBody : CCountedBody {
    // The list reports a shortage through the body's status too.
    explicit SBody(const Key& listKey) : key(listKey) { list.SetStatusSink(&status); }
    SBody(const SBody&) = delete;
    SBody& operator=(const SBody&) = delete;
    int32_t status = 0;
    List list;
    Key key;
  };

  int32_t status_ = 0;
  TCountedHandle<SBody> body_;
};

// The list and item type of a cached list (the growable arrays name their
// item type here).
class CCachedAttributeList : public CApplicableAttributeList {
 public:
  using value_type = CApplicableAttribute;
};
class CCachedPatternList : public CStringBytePairArray {
 public:
  using value_type = CStringBytePair;
};
class CCachedFormList : public CRefStringArray {
 public:
  using value_type = CRefString;
};

// The applicable attributes of a part of speech in a language pair, named
// in a user-interface language.
class CAttributeListRef : public TCachedListRef<CAttributeListKey, CCachedAttributeList> {
 public:
  using TCachedListRef::TCachedListRef;
  CApplicableAttribute GetItem(uint32_t index) const { return ItemAt(index); }
};

// The inflection patterns of a word: {pattern name, pattern code} items.
class CInflectionPatternListRef
    : public TCachedListRef<CInflectionPatternKey, CCachedPatternList> {
 public:
  using TCachedListRef::TCachedListRef;
  // Past the end the empty pattern: empty text, code 255.
  CStringBytePair GetItem(uint32_t index) const {
    if (index < GetCount()) return ItemAt(index);
    return CStringBytePair{CRefString(), kNoPatternCode};
  }

  static constexpr uint8_t kNoPatternCode = 255;
};

// The inflected forms of a word.
class CInflectedFormListRef : public TCachedListRef<CInflectedFormKey, CCachedFormList> {
 public:
  using TCachedListRef::TCachedListRef;
  CRefString GetItem(uint32_t index) const { return ItemAt(index); }
};

// A most-recently-used cache of list handles (see the file comment).
template <typename Ref>
class TResultCache {
 public:
  using Key = typename Ref::Key;

  explicit TResultCache(uint32_t maximum = kResultCacheSize) : maximum_(maximum) {}
  TResultCache(const TResultCache&) = delete;
  TResultCache& operator=(const TResultCache&) = delete;

  // On a hit `out` shares the cached list and the entry becomes the newest;
  // otherwise `out` is left as it was.
  bool Find(const Key& key, Ref& out) {
    for (uint32_t i = entries_.GetCount(); i-- > 0;) {
      if (!entries_.GetAt(i).Matches(key)) continue;
      const Ref hit = entries_.GetAt(i);
      entries_.RemoveAt(i);
      // Cannot fail: the array keeps the room the entry just gave up.
      entries_.Add(hit);
      out = hit;
      return true;
    }
    return false;
  }
  // Appends the handle as the newest entry, first dropping the oldest when
  // the cache is full. Equal keys are not looked for: the engine inserts
  // only after a failed Find. False, with nothing stored, for a handle
  // without a list, a cache of maximum 0, or when memory runs out.
  bool Insert(const Ref& handle) {
    if (!handle.HasList() || maximum_ == 0) return false;
    if (entries_.GetCount() >= maximum_) entries_.RemoveAt(0);
    return entries_.Add(handle);
  }
  void Clear() { entries_.RemoveAll(); }

  uint32_t GetCount() const { return entries_.GetCount(); }
  uint32_t GetMaximum() const { return maximum_; }
  // Entry i, oldest first; an empty handle past the end.
  const Ref& GetEntry(uint32_t index) const { return entries_.GetAt(index); }

 private:
  uint32_t maximum_;
  CGrowableArray<Ref> entries_;
};

using CAttributeCache = TResultCache<CAttributeListRef>;
using CInflectionPatternCache = TResultCache<CInflectionPatternListRef>;
using CInflectedFormCache = TResultCache<CInflectedFormListRef>;
