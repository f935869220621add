// CTokenCache: the words of analysed tokens under (token, flag), so that a
// token met again in running text costs a hash look-up instead of a full
// analysis. The token itself is the key, and an entry answers only the
// flag it was stored with: a caller analyses its tokens under one flag,
// and a token stored under another replaces the entry. A text repeats
// most of its tokens (a page of a few thousand words has about a third as
// many distinct ones), and the analysis of a token depends on nothing but
// the token, the flag and the dictionaries, so it goes whenever the
// look-up cache goes (on every dictionary change).
//
// An entry keeps the words and the phrase records the analysis appended
// to the caller's record list; a hit appends copies of those records again.
// An entry stored without records (the caller passed no list) answers a
// caller with a list as a miss. The words are shared copy-on-write: a word
// handed out and changed gets its own body, and the cached one stays as
// the analysis left it. Only complete analyses are stored, never one a
// failure cut short. The slots grow once, when they would first evict;
// after that the least recently used entry goes first.
//
// The slots are made at the first store: most directions of an engine
// never analyse a token. Status: 3000 when they could not be made; the
// cache then stores nothing and every analysis goes uncached.
#pragma once

#include <cstdint>
#include <memory>

#include "base/containers/LruObjectCache.h"
#include "base/strings/RefString.h"
#include "model/EngineContainers.h"
#include "model/elements/TransWord.h"

// Makes the slots of a cache that makes them at its first store: nothing
// when they are there or an earlier try failed (`failedBefore`); false
// only when this try could not make them (the cache then stays empty).
[[nodiscard]] bool MakeCacheSlotsOnce(std::unique_ptr<CLruObjectCache>& cache, bool failedBefore,
                                      uint32_t capacity, uint32_t grownCapacity);

class CTokenCache {
 public:
  // The slots made at the first store: a chapter of running text has
  // about a thousand distinct tokens.
  static constexpr uint32_t kCapacity = 1024;
  // What the slots grow to once they would give up an entry: a longer
  // text keeps meeting its own tokens again, and an evicted one costs a
  // whole analysis. An entry holds a token's words with all their
  // alternatives; the caller's copies share them, but once the caller
  // lets go the cache alone holds them, about 9 to 10 kilobytes a token
  // in running text. A full grown cache thus costs a direction some
  // 40 MB, and only a direction that met over a thousand distinct tokens
  // since its dictionaries last changed ever grows.
  static constexpr uint32_t kGrownCapacity = 4096;

  explicit CTokenCache(uint32_t capacity = kCapacity, uint32_t grownCapacity = kGrownCapacity)
      : capacity_(capacity), grownCapacity_(grownCapacity) {}
  CTokenCache(const CTokenCache&) = delete;
  CTokenCache& operator=(const CTokenCache&) = delete;

  enum class EFound { kMiss, kHit, kOutOfMemory };
  // On a hit the words become the cached ones and, when `records` is not
  // null, the cached phrase records are appended to it. kOutOfMemory when
  // a hit could not be handed out whole: the words are then empty and the
  // records may hold part of the cached ones.
  [[nodiscard]] EFound Find(const CRefString& token, uint8_t flag, CTransWordArray& words,
                            CAttributeRecordListRef* records);
  // Keeps the words and the records of `added` (what the analysis appended,
  // or null when the caller gave no list). False when memory ran out; the
  // cache then simply lacks the entry.
  bool Insert(const CRefString& token, uint8_t flag, const CTransWordArray& words,
              const CAttributeRecordListRef* added);
  void Clear() {
    if (cache_ != nullptr) cache_->Clear();
  }
  uint32_t GetCount() const { return cache_ != nullptr ? cache_->GetSlotsInUse() : 0; }
  // The slots made so far (0 before the first store).
  uint32_t GetCapacity() const { return cache_ != nullptr ? cache_->GetCapacity() : 0; }
  int32_t GetStatus() const { return status_; }

 private:
  // The slots, made when missing; null when they cannot be had.
  CLruObjectCache* Slots();

  uint32_t capacity_;
  uint32_t grownCapacity_;
  int32_t status_ = 0;
  std::unique_ptr<CLruObjectCache> cache_;
};

// `text` with marker bytes before it (`head`) and after it (`tail`), made
// in one allocation: every look-up makes a key. Empty when memory ran out.
CRefString MakeMarkedKey(const CRefString& text, const char* head, uint32_t headLength,
                         const char* tail, uint32_t tailLength);

// Appends copies of the records of `from` to the holder's own array (see
// OwnAttributeRecordArray). False when memory ran out.
bool AppendAttributeRecords(CAttributeRecordListRef& holder, const CAttributeRecordArray& from);
