// CTokenSourceMap: the map from the tokens of a sentence to the words they
// come from. On the source side it records how a source word was cut into
// analysis pieces; on the target side how the collected output words were
// joined and rewritten into the final words. The sentence context keeps
// one of each.
//
// A value: copying (and Assign) copies the entries, the replacement strings
// (sharing their bodies) and the status. Status 0, 1 after an operation
// named a word that the map does not hold, or 3000 when memory ran out
// (also when a copy could not take every entry or string); once set it is
// never replaced by success. Reads past the end answer a shared empty entry
// or the empty string.
#pragma once

#include <cstdint>

#include "base/Arrays.h"
#include "base/RefString.h"

// One span of a word.
struct SSpanEntry {
  // No replacement text: the word list's own text counts.
  static constexpr uint32_t kNoText = 0xFFFF;

  int32_t wordIndex = 0;          // the word; entries ascend by word index
  uint32_t pieceText = kNoText;   // index of the entry's own text in the strings
  uint32_t wholeText = kNoText;   // index of the whole word's current text
  uint8_t start = 0;              // first character of the span in the whole text
  uint8_t length = 0;             // characters of the span
};

class CSpanEntryArray : public CGrowableArray<SSpanEntry> {};

class CTokenSourceMap {
 public:
  enum : int32_t {
    kStatusUnknownWord = 1,
  };

  // Empty, status 0.
  CTokenSourceMap() = default;
  CTokenSourceMap(const CTokenSourceMap& other) { Assign(other); }
  CTokenSourceMap& operator=(const CTokenSourceMap& other) {
    Assign(other);
    return *this;
  }
  ~CTokenSourceMap();

  // Copies the other's entries, strings and status. A copy that runs out of
  // memory keeps what it could take and has status 3000.
  void Assign(const CTokenSourceMap& other);
  // Empties entries and strings; the status stays.
  void Clear();

  // Appends an entry; false (status 3000, nothing stored) without room.
  bool AppendEntry(const SSpanEntry& entry);
  // Appends a replacement string and answers its index in `index`.
  bool AppendString(const CRefString& text, uint32_t& index);

  uint32_t GetEntryCount() const { return entries_.GetCount(); }
  // The shared empty entry (word 0, no texts) past the end.
  const SSpanEntry& GetEntry(uint32_t index) const { return entries_.GetAt(index); }
  uint32_t GetStringCount() const { return strings_.GetCount(); }
  // The empty string past the end.
  const CRefString& GetString(uint32_t index) const { return strings_.GetAt(index); }

  int32_t GetStatus() const { return status_; }
  // A set status is never replaced.
  void SetFailure(int32_t status) {
    if (status_ == 0) status_ = status;
  }

 private:
  int32_t status_ = 0;
  CSpanEntryArray entries_;
  CRefStringArray strings_;
};
