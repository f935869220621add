// The word list of a sentence: (text, info) pairs, each a word or
// punctuation token with the text that rides along with it (markup or a
// protected stretch that stood before it), and one default info text that
// output assembly gives to the words it adds.
//
// CStringPairArray is the growable array of pairs (base/Arrays.h): growth
// to the requested index plus 5; when memory runs out the status (and the
// sink) becomes 3000, nothing is stored and the pairs already held are
// kept. Reads past the end answer a shared empty pair.
//
// CSharedWordList is a copy-on-write handle {status; body}: copies share
// the body, and every change first makes the body private (Detach). An
// empty handle has no body and reads as an empty list. When a body cannot
// be allocated the handle's status becomes 3000 and it is left without a
// body; the change that needed it does nothing. Nothing is thrown.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "base/strings/Tokenizer.h"

class CStringPairArray : public CGrowableArray<CStringPair> {
 public:
  // Stores the pair at the end (strings shared).
  bool Append(const CStringPair& pair) { return Add(pair); }
  // Stores the pair at the index; the count becomes index + 1 when the
  // index was at or past it.
  bool SetAt(uint32_t index, const CStringPair& pair) { return SetAtGrow(index, pair); }
  void Clear() { RemoveAll(); }
};

// The shared body: a reference count, the pairs and the default info.
class CWordListBody : public CCountedBody {
 public:
  CWordListBody() = default;
  CWordListBody(const CWordListBody&) = delete;
  CWordListBody& operator=(const CWordListBody&) = delete;

  // A new body with the same pairs and default info; null when memory runs
  // out, and also when not every pair could be taken (a copy short of pairs
  // would silently lose words).
  CWordListBody* Clone() const;

  bool AppendPair(const CRefString& text, const CRefString& info) {
    return pairs_.Append(CStringPair(text, info));
  }
  uint32_t GetCount() const { return pairs_.GetCount(); }
  const CRefString& GetText(uint32_t index) const { return pairs_.GetAt(index).GetFirst(); }
  const CRefString& GetInfo(uint32_t index) const { return pairs_.GetAt(index).GetSecond(); }
  // Replaces pair i only when i is below the count.
  void SetPair(uint32_t index, const CRefString& text, const CRefString& info);
  void SetDefaultInfo(const CRefString& text) { defaultInfo_ = text; }
  const CRefString& GetDefaultInfo() const { return defaultInfo_; }
  const CStringPairArray& GetPairs() const { return pairs_; }

 private:
  CStringPairArray pairs_;
  CRefString defaultInfo_;
};

class CSharedWordList {
 public:
  CSharedWordList() = default;
  CSharedWordList(const CSharedWordList& other) = default;
  CSharedWordList& operator=(const CSharedWordList& other) {
    Assign(other);
    return *this;
  }

  // Shares the other's body and copies its status; only the status when
  // both already share one body.
  void Assign(const CSharedWordList& other);

  // Reads: count 0 and empty texts without a body or past the end.
  uint32_t GetCount() const { return body_ != nullptr ? body_->GetCount() : 0; }
  const CRefString& GetText(uint32_t index) const;
  const CRefString& GetInfo(uint32_t index) const;
  const CRefString& GetDefaultInfo() const;

  // Changes: Detach first. False (or nothing) when no body could be had or
  // the pair could not be stored.
  bool AppendPair(const CRefString& text, const CRefString& info);
  // Replaces pair i only when i is below the count.
  void SetEntry(uint32_t index, const CRefString& text, const CRefString& info);
  void SetDefaultInfo(const CRefString& text);

  // Makes the body private: a shared body is copied (pairs and default
  // info) into a new one of count 1, a missing body is made empty. False,
  // with status 3000 and no body, when memory runs out (a shared body still
  // loses this handle's reference). A copy whose pairs could not all be
  // taken counts as failed too.
  bool Detach();
  // Drops this handle's reference; the body dies with its last one.
  void ReleaseBody() { body_.Release(); }

  int32_t GetStatus() const { return status_; }
  // How many handles share the body; 0 without one.
  int32_t GetRefCount() const { return body_.GetRefCount(); }
  const CWordListBody* GetBody() const { return body_.Get(); }

 private:
  int32_t status_ = 0;
  TCountedHandle<CWordListBody> body_;
};
