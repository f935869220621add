// The compiled-procedure caches of a language pair.
//
// CCompiledProcedureCache keeps every compiled procedure that a rule frame
// has read, under the key "name" + source letter + target letter, so that
// the many calls of one procedure in a sentence (and in the sentences after
// it) read and decode its image once. One cache serves both directions of a
// pair; each direction keeps its own stamp (the change count of its rule
// base when its entries were added), because the two rule bases count their
// writes independently: a write to one direction's rule base drops that
// direction's entries and leaves the other's alone.
//
// The cache owns one share of each procedure; a frame that runs one holds
// its own share, so clearing never pulls code from under a running frame.
// Failures are status values: 3000 when the entry array cannot grow (the
// entry is then not indexed, and frames keep reading from the rule base).
// Without an index table (its allocation failed) nothing is ever found.
//
// CSecondProcedureCache is carried from the configuration to every frame
// and never read; it exists so that the pair's configuration keeps the
// shape its drivers are built with.
//
// Not copyable; one thread.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "base/containers/StringHashTable.h"
#include "interpreter/machine/ObjectCodeRef.h"

class CCompiledProcedureCache {
 public:
  static constexpr uint32_t kBucketCount = 4001;

  CCompiledProcedureCache();
  CCompiledProcedureCache(const CCompiledProcedureCache&) = delete;
  CCompiledProcedureCache& operator=(const CCompiledProcedureCache&) = delete;
  virtual ~CCompiledProcedureCache() = default;

  // Forgets every entry of every direction; all stamps 0.
  void Clear();
  // Drops the entries of the direction when its stamp is below the change
  // count (unsigned) of its rule base.
  void ClearIfStale(int32_t source, int32_t target, uint32_t changeCount);
  bool Contains(const CRefString& name, int32_t source, int32_t target) const;
  // The cached code (a new share), or an empty reference.
  CObjectCodeRef Get(const CRefString& name, int32_t source, int32_t target) const;
  // Get, remembering the answer by name so that a procedure called again
  // and again is found without building and hashing its key.
  CObjectCodeRef Find(const CRefString& name, int32_t source, int32_t target);
  // Stores the code under the key, first dropping the direction's entries
  // when they are older than the change count. A key already present
  // keeps its first entry.
  void Add(const CRefString& name, const CObjectCodeRef& code, int32_t source, int32_t target,
           uint32_t changeCount);

  int32_t GetStatus() const { return status_; }
  uint32_t GetCount() const { return entries_.GetCount(); }
  // The direction's stamp; 0 while it has no entries.
  uint32_t GetStamp(int32_t source, int32_t target) const;

  // "main" + 'E' + 'S' for English to Spanish.
  static CRefString MakeKey(const CRefString& name, int32_t source, int32_t target);

 private:
  struct SEntry {
    CRefString key;
    CObjectCodeRef code;
    int32_t source = 0;
    int32_t target = 0;
  };
  struct SStamp {
    int32_t source = 0;
    int32_t target = 0;
    uint32_t stamp = 0;
  };

  // What Find answered lately, in slots chosen by the name's text
  // address (a call site hands the same text body every time).
  struct SRecent {
    CRefString name;
    int32_t source = 0;
    int32_t target = 0;
    uint32_t entry = 0;
  };
  static constexpr uint32_t kRecentSlots = 64;

  void DropDirection(int32_t source, int32_t target);
  void ForgetRecent();
  SStamp* FindStamp(int32_t source, int32_t target);

  int32_t status_ = 0;
  CGrowableArray<SEntry> entries_;
  CGrowableArray<SStamp> stamps_;
  CStringHashRef index_;
  SRecent recent_[kRecentSlots];
};

class CSecondProcedureCache {
 public:
  CSecondProcedureCache() = default;
  CSecondProcedureCache(const CSecondProcedureCache&) = delete;
  CSecondProcedureCache& operator=(const CSecondProcedureCache&) = delete;
  virtual ~CSecondProcedureCache() = default;
};
