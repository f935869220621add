// CTokenSourceMap: the map from the tokens of a sentence to the words they
// come from. On the source side it records how a source word was cut into
// analysis pieces; on the target side how the collected output words were
// joined and rewritten into the final words. The sentence context keeps
// one of each.
//
// The map is read with a word list (SharedWordList.h). Source side: the
// list holds the source words, and an entry without a text of its own
// reads the list's text at the entry's word index. Target side: the list
// holds one collected word per entry, and a word without a text in the map
// reads the list's text at the position of its first entry.
//
// Entries ascend by word index. Spans are held in full: the map lives in
// memory only, so a word of any length keeps exact starts and lengths.
//
// A value: copying (and Assign) copies the entries, the replacement strings
// (sharing their bodies) and the status. Status 0; 1 after an operation
// named a word that the map does not hold or that is already split; 2 when
// a replace or join would spread a text over more than five entries; 3 for
// split positions that do not ascend within the whole text; 3000 when
// memory ran out (also when a copy could not take every entry or string).
// Once set the status is never replaced by success, and a refused
// operation leaves the map as it was. Reads past the end answer a shared
// empty entry or the empty string.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

class CSharedWordList;

// One span of a word.
struct SSpanEntry {
  // No replacement text: the word list's own text counts.
  static constexpr uint32_t kNoText = 0xFFFF;

  int32_t wordIndex = 0;          // the word; entries ascend by word index
  uint32_t pieceText = kNoText;   // index of the entry's own text in the strings
  uint32_t wholeText = kNoText;   // index of the whole word's current text
  uint32_t start = 0;             // first character of the span in the whole text
  uint32_t length = 0;            // characters of the span
};

class CSpanEntryArray : public CGrowableArray<SSpanEntry> {};

class CTokenSourceMap {
 public:
  enum : int32_t {
    kStatusUnknownWord = 1,     // no such word, or a word already split
    kStatusTooManyPieces = 2,   // more than five entries to spread a text over
    kStatusBadSplit = 3,        // split positions that do not ascend within the text
  };
  // The most entries a replace or join spreads one text over.
  static constexpr uint32_t kMaxSpreadEntries = 5;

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

  // Building from a word list: one entry per word i (i, no texts, start 0,
  // the length of text i). Build empties the map first; AddWords appends,
  // numbering the words from 0 again. False when memory ran out.
  bool Build(const CSharedWordList& list);
  bool AddWords(const CSharedWordList& list);

  // Reads.
  // The entry's word index; -1 past the end or for a negative entry.
  int32_t GetWordIndex(int32_t entry) const;
  // The entry's start; 0 past the end or for a negative entry.
  uint32_t GetPieceStart(int32_t entry) const;
  // The last entry's word index plus 1; 0 without entries.
  int32_t GetWordCount() const;
  // The word's entries, counted from the first entry and stopping at the
  // first entry of a greater word index.
  uint32_t CountWordEntries(int32_t word) const;
  // Among the entries from `first` on that belong to the word and start at
  // or before the offset, the one with the greatest start (the first of
  // equal starts); -1 when there is none.
  int32_t FindPiece(int32_t word, uint32_t offset, int32_t first) const;
  // Source side: the entry's own string, else the list's text at its word
  // index; empty past the end or for a negative entry.
  CRefString GetPieceText(int32_t entry, const CSharedWordList& list) const;
  // Target side: the string of the word's first entry's whole text, else
  // the list's text at that entry's position; empty when the word has no
  // entry.
  CRefString GetWordText(int32_t word, const CSharedWordList& list) const;

  // Source side: cuts a word of one entry into two, three or four pieces at
  // the ascending split positions; every piece points to the whole text.
  // Refused (status 1) for a word the map does not hold or one with more
  // than one entry; (status 3) for positions that do not ascend within the
  // whole text. False when refused or out of memory; the map then stays as
  // it was.
  bool SplitWord2(int32_t word, const CRefString& whole, const CRefString& piece1,
                  const CRefString& piece2, uint32_t split);
  bool SplitWord3(int32_t word, const CRefString& whole, const CRefString& piece1,
                  const CRefString& piece2, const CRefString& piece3, uint32_t split1,
                  uint32_t split2);
  bool SplitWord4(int32_t word, const CRefString& whole, const CRefString& piece1,
                  const CRefString& piece2, const CRefString& piece3, const CRefString& piece4,
                  uint32_t split1, uint32_t split2, uint32_t split3);
  // The same for a word of any number of pieces (a contraction with
  // clitics, a compound of many parts): `count` pieces (at least two) and
  // count - 1 ascending split positions.
  bool SplitWordPieces(int32_t word, const CRefString& whole, const CRefString* pieces,
                       const uint32_t* splits, uint32_t count);

  // Target side.
  // Replaces the word's output text; a word of two to five entries keeps
  // its pieces in proportion. Status 1 for a word the map does not hold,
  // 2 for one of more than five entries.
  bool ReplaceWord(int32_t word, const CRefString& text, const CSharedWordList& list);
  // Joins the word and the next one into one text (a contraction); with
  // two entries in all the caller's split position divides it, with three
  // to five the list texts' lengths do. Status 1 when the word is not held
  // or the two have fewer than two entries, 2 for more than five.
  bool JoinWords(int32_t word, const CRefString& text, uint32_t split,
                 const CSharedWordList& list);

 private:
  // Replaces the entry's whole text by the text (start 0, its length).
  bool SetSingleText(uint32_t entry, const CRefString& text);
  // Spreads the text over `count` entries from `first`, cut at the
  // count - 1 positions; later words move up to close the gap.
  bool Respread(uint32_t first, const CRefString& text, const uint32_t* positions,
                uint32_t count, const CSharedWordList& list);

  int32_t status_ = 0;
  CSpanEntryArray entries_;
  CRefStringArray strings_;
};
