// CKeyProbe: a key on its way through the key filters of several tables.
//
// A chain asks each member whether it may hold a key before it asks any
// member to look, and most keys recognition proposes are in no member, so
// that asking is most of what a missed look-up costs. Every table of one
// language reads the key the same way before its filter sees it: whether
// the key is already in the form the table stores keys in, and the hash of
// that form. The first table to ask works both out and keeps them here;
// the other tables of that language take them as they are. A table of
// another language works out its own, which replace them.
//
// The probe refers to the caller's key and lives no longer than the one
// look-up it serves; not copyable.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

class CKeyProbe {
 public:
  explicit CKeyProbe(const CRefString& key) : key_(key) {}
  CKeyProbe(const CKeyProbe&) = delete;
  CKeyProbe& operator=(const CKeyProbe&) = delete;

  // The key as the caller asked for it.
  const CRefString& GetKey() const { return key_; }

  // Whether a table of the language has left its reading of the key here.
  bool IsReadFor(int32_t language) const { return read_ && language_ == language; }
  // That reading. REQUIRES: IsReadFor(the asking table's language).
  // Whether the key is stored as it is; the hash of the stored form.
  bool IsStoredAsItIs() const { return asItIs_; }
  uint64_t GetStoredHash() const { return hash_; }

  // Keeps a table's reading for the tables of its language that ask next.
  void KeepReading(int32_t language, bool asItIs, uint64_t hash) {
    read_ = true;
    language_ = language;
    asItIs_ = asItIs;
    hash_ = hash;
  }

 private:
  const CRefString& key_;
  bool read_ = false;
  bool asItIs_ = false;
  int32_t language_ = 0;
  uint64_t hash_ = 0;
};
