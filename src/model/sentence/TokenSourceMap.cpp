/*
 * Maps token entries to words and to stretches of each word's text. An entry carries its word
 * number, a start and length within the whole word, and indexes into strings_ for texts that
 * differ from the word list. Build makes one entry per list word; splitting turns one entry into
 * several with the same word number, while replacing and joining re-measure existing entries
 * through SetSingleText or Respread. Entries must stay in ascending word order, because counting
 * and numbering rely on it. New texts are stored before the entries that refer to them are
 * changed.
 */
#include "model/sentence/TokenSourceMap.h"

#include <cassert>

#include "base/core/Status.h"
#include "model/sentence/SharedWordList.h"

CTokenSourceMap::~CTokenSourceMap() = default;

void CTokenSourceMap::Assign(const CTokenSourceMap& other) {
  if (this == &other) return;
  entries_.Assign(other.entries_);
  strings_.Assign(other.strings_);
  // Copied before the counts are compared, so that a shortage found below is not overwritten by
  // the other map's status.
  status_ = other.status_;
  // A copy that could not take everything must not pass for a whole one.
  const bool entriesShort = entries_.GetCount() != other.entries_.GetCount();
  const bool stringsShort = strings_.GetCount() != other.strings_.GetCount();
  if (entriesShort || stringsShort) SetFailure(kStatusOutOfMemory);
}

// Empties both arrays together, since the entries hold indexes into strings_; status_ is not reset
// here.
void CTokenSourceMap::Clear() {
  entries_.RemoveAll();
  strings_.RemoveAll();
}

bool CTokenSourceMap::AppendEntry(const SSpanEntry& entry) {
  if (entries_.Add(entry)) return true;
  SetFailure(kStatusOutOfMemory);
  return false;
}

bool CTokenSourceMap::AppendString(const CRefString& text, uint32_t& index) {
  if (!strings_.Add(text)) {
    SetFailure(kStatusOutOfMemory);
    return false;
  }
  index = strings_.GetCount() - 1;
  return true;
}

// --- Building and reading ----------------------------------------------------------

bool CTokenSourceMap::Build(const CSharedWordList& list) {
  Clear();
  return AddWords(list);
}

bool CTokenSourceMap::AddWords(const CSharedWordList& list) {
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    SSpanEntry entry;
    // Numbering starts at 0 whatever the map already holds, which is why Build clears it first.
    entry.wordIndex = static_cast<int32_t>(i);
    entry.length = list.GetText(i).GetLength();
    if (!AppendEntry(entry)) return false;
  }
  return true;
}

int32_t CTokenSourceMap::GetWordIndex(int32_t entry) const {
  if (entry < 0 || static_cast<uint32_t>(entry) >= entries_.GetCount()) return -1;
  return entries_.GetAt(static_cast<uint32_t>(entry)).wordIndex;
}

uint32_t CTokenSourceMap::GetPieceStart(int32_t entry) const {
  if (entry < 0) return 0;
  return entries_.GetAt(static_cast<uint32_t>(entry)).start;
}

int32_t CTokenSourceMap::GetWordCount() const {
  const uint32_t count = entries_.GetCount();
  // Works from the last entry because word numbers ascend: entries numbered 0, 1, 1, 2 are four
  // entries but three words.
  return count == 0 ? 0 : entries_.GetAt(count - 1).wordIndex + 1;
}

uint32_t CTokenSourceMap::CountWordEntries(int32_t word) const {
  uint32_t count = 0;
  for (const SSpanEntry& entry : entries_) {
    // Ascending order lets the scan stop at the first higher word number; an entry out of order
    // would be missed.
    if (entry.wordIndex > word) break;
    if (entry.wordIndex == word) ++count;
  }
  return count;
}

// Picks the word's entry with the greatest start not past the offset: for starts 0, 3 and 7,
// offset 5 finds the one at 3. A negative `first` searches from the beginning, and -1 means no
// match.
int32_t CTokenSourceMap::FindPiece(int32_t word, uint32_t offset, int32_t first) const {
  int32_t found = -1;
  uint32_t bestStart = 0;
  const uint32_t count = entries_.GetCount();
  for (uint32_t i = first < 0 ? 0 : static_cast<uint32_t>(first); i < count; ++i) {
    const SSpanEntry& entry = entries_.GetAt(i);
    if (entry.wordIndex != word || entry.start > offset) continue;
    // The strict comparison keeps the earliest entry among equal starts, so a search with offset 0
    // finds the word's first piece even when an empty piece shares its start.
    if (found < 0 || entry.start > bestStart) {
      found = static_cast<int32_t>(i);
      bestStart = entry.start;
    }
  }
  return found;
}

CRefString CTokenSourceMap::GetPieceText(int32_t entry, const CSharedWordList& list) const {
  if (entry < 0 || static_cast<uint32_t>(entry) >= entries_.GetCount()) return CRefString();
  const SSpanEntry& span = entries_.GetAt(static_cast<uint32_t>(entry));
  if (span.pieceText != SSpanEntry::kNoText) return strings_.GetAt(span.pieceText);
  return list.GetText(static_cast<uint32_t>(span.wordIndex));
}

CRefString CTokenSourceMap::GetWordText(int32_t word, const CSharedWordList& list) const {
  for (uint32_t i = 0; i < entries_.GetCount(); ++i) {
    const SSpanEntry& entry = entries_.GetAt(i);
    if (entry.wordIndex != word) continue;
    // The word's first entry decides, as the pieces of a split or respread word all carry the same
    // wholeText.
    if (entry.wholeText != SSpanEntry::kNoText) return strings_.GetAt(entry.wholeText);
    return list.GetText(i);
  }
  return CRefString();
}

// --- Splitting (source side) ----------------------------------------------------------

bool CTokenSourceMap::SplitWord2(int32_t word, const CRefString& whole, const CRefString& piece1,
                                 const CRefString& piece2, uint32_t split) {
  const CRefString pieces[] = {piece1, piece2};
  // There is one split fewer than there are pieces, because the first piece implicitly starts at
  // 0.
  const uint32_t splits[] = {split};
  return SplitWordPieces(word, whole, pieces, splits, 2);
}

bool CTokenSourceMap::SplitWord3(int32_t word, const CRefString& whole, const CRefString& piece1,
                                 const CRefString& piece2, const CRefString& piece3,
                                 uint32_t split1, uint32_t split2) {
  const CRefString pieces[] = {piece1, piece2, piece3};
  const uint32_t splits[] = {split1, split2};
  return SplitWordPieces(word, whole, pieces, splits, 3);
}

bool CTokenSourceMap::SplitWord4(int32_t word, const CRefString& whole, const CRefString& piece1,
                                 const CRefString& piece2, const CRefString& piece3,
                                 const CRefString& piece4, uint32_t split1, uint32_t split2,
                                 uint32_t split3) {
  const CRefString pieces[] = {piece1, piece2, piece3, piece4};
  const uint32_t splits[] = {split1, split2, split3};
  return SplitWordPieces(word, whole, pieces, splits, 4);
}

// Checks everything first, then stores the texts and builds the new entries in a separate array,
// which replaces entries_ only once it is complete.
bool CTokenSourceMap::SplitWordPieces(int32_t word, const CRefString& whole,
                                      const CRefString* pieces, const uint32_t* splits,
                                      uint32_t count) {
  if (count < 2 || pieces == nullptr || splits == nullptr) {
    SetFailure(kStatusBadSplit);
    return false;
  }
  // The word must have exactly one entry: none means it is unknown, and several mean it is already
  // split. Both answer the same status.
  if (CountWordEntries(word) != 1) {
    SetFailure(kStatusUnknownWord);
    return false;
  }
  const uint32_t length = whole.GetLength();
  uint32_t previous = 0;
  for (uint32_t j = 0; j + 1 < count; ++j) {
    // Splits may repeat but not go back or pass the end. Length 10 with splits 4 and 4 is accepted
    // and gives pieces of length 4, 0 and 6.
    if (splits[j] < previous || splits[j] > length) {
      SetFailure(kStatusBadSplit);
      return false;
    }
    previous = splits[j];
  }
  // The texts first: a shortage then leaves the entries untouched.
  const uint32_t firstString = strings_.GetCount();
  bool stored = true;
  // The extra round at j == count stores the whole text after the pieces. With 5 strings held and
  // 3 pieces, the pieces get indexes 5 to 7 and the whole gets 8.
  for (uint32_t j = 0; j <= count && stored; ++j) {
    stored = strings_.Add(j < count ? pieces[j] : whole);
  }
  CSpanEntryArray rebuilt;
  const uint32_t wholeIndex = firstString + count;
  for (uint32_t i = 0; i < entries_.GetCount() && stored; ++i) {
    const SSpanEntry& entry = entries_.GetAt(i);
    if (entry.wordIndex != word) {
      stored = rebuilt.Add(entry);
      continue;
    }
    // The pieces take the place of the old entry, which keeps the word numbers ascending.
    for (uint32_t j = 0; j < count && stored; ++j) {
      SSpanEntry piece;
      piece.wordIndex = word;
      piece.pieceText = firstString + j;
      piece.wholeText = wholeIndex;
      piece.start = j == 0 ? 0 : splits[j - 1];
      // The last piece runs to the end of the whole text: length 10 with splits 4 and 7 gives
      // lengths 4, 3 and 3.
      piece.length = (j + 1 < count ? splits[j] : length) - piece.start;
      stored = rebuilt.Add(piece);
    }
  }
  // Removing from the end down to the former count leaves the string indexes used by existing
  // entries unchanged.
  if (!stored) {
    while (strings_.GetCount() > firstString) strings_.RemoveAt(strings_.GetCount() - 1);
    SetFailure(kStatusOutOfMemory);
    return false;
  }
  entries_.Assign(rebuilt);
  if (entries_.GetCount() != rebuilt.GetCount()) {
    SetFailure(kStatusOutOfMemory);
    return false;
  }
  return true;
}

// --- Replacing and joining (target side) -----------------------------------------------

bool CTokenSourceMap::SetSingleText(uint32_t entry, const CRefString& text) {
  SSpanEntry& span = entries_.ItemAt(entry);
  // A whole text that is already stored is overwritten in place, so repeated replacements do not
  // lengthen strings_. The append touches only strings_, so the span reference stays valid across
  // it.
  if (span.wholeText == SSpanEntry::kNoText || span.wholeText >= strings_.GetCount()) {
    uint32_t index = 0;
    if (!AppendString(text, index)) return false;
    span.wholeText = index;
  } else {
    strings_.ItemAt(span.wholeText) = text;
  }
  span.start = 0;
  span.length = text.GetLength();
  return true;
}

// Makes `count` neighbouring entries the pieces of one word with the given whole text. Starts and
// lengths are measured in that text, while each piece's own text is taken from the list.
bool CTokenSourceMap::Respread(uint32_t first, const CRefString& text, const uint32_t* positions,
                               uint32_t count, const CSharedWordList& list) {
  assert(count >= 2 && count <= kMaxSpreadEntries && first + count <= entries_.GetCount());
  const uint32_t firstString = strings_.GetCount();
  bool stored = strings_.Add(text);
  // The list is read by entry position, not word number, so it must run parallel to the entries
  // and still hold the separate words.
  for (uint32_t j = 0; j < count && stored; ++j) stored = strings_.Add(list.GetText(first + j));
  if (!stored) {
    while (strings_.GetCount() > firstString) strings_.RemoveAt(strings_.GetCount() - 1);
    SetFailure(kStatusOutOfMemory);
    return false;
  }
  const int32_t word = entries_.GetAt(first).wordIndex;
  // Read before the loop below, which gives every entry in the run the first one's word number.
  const int32_t formerLast = entries_.GetAt(first + count - 1).wordIndex;
  const uint32_t length = text.GetLength();
  for (uint32_t j = 0; j < count; ++j) {
    SSpanEntry& span = entries_.ItemAt(first + j);
    const uint32_t start = j == 0 ? 0 : positions[j - 1];
    const uint32_t end = j + 1 < count ? positions[j] : length;
    span.pieceText = firstString + 1 + j;
    span.wholeText = firstString;
    span.start = start;
    // A position past the end yields an empty piece instead of a wrapped length: text length 5
    // with position 7 gives 0.
    span.length = end > start ? end - start : 0;
    span.wordIndex = word;
  }
  // Words merged into one leave no gap in the numbering.
  const int32_t shift = word - formerLast;
  // Joining words 2 and 3 gives shift -1, so the old word 4 becomes 3. Replacing a single word
  // gives shift 0.
  for (uint32_t i = first + count; i < entries_.GetCount(); ++i) {
    entries_.ItemAt(i).wordIndex += shift;
  }
  return true;
}

bool CTokenSourceMap::ReplaceWord(int32_t word, const CRefString& text,
                                  const CSharedWordList& list) {
  const uint32_t count = CountWordEntries(word);
  const int32_t first = FindPiece(word, 0, 0);
  if (first < 0) {
    SetFailure(kStatusUnknownWord);
    return false;
  }
  const auto e = static_cast<uint32_t>(first);
  if (count == 1) return SetSingleText(e, text);
  // The limit also bounds the writes to `positions`, which has one slot fewer than
  // kMaxSpreadEntries.
  if (count > kMaxSpreadEntries || e + count > entries_.GetCount()) {
    SetFailure(kStatusTooManyPieces);
    return false;
  }
  // The old pieces keep their share of the new text.
  const uint64_t oldLength = GetWordText(word, list).GetLength();
  const uint64_t newLength = text.GetLength();
  uint32_t positions[kMaxSpreadEntries - 1] = {};
  for (uint32_t j = 1; j < count; ++j) {
    const uint64_t start = entries_.GetAt(e + j).start;
    // Multiplying before dividing keeps the proportion, and 64 bits hold the product: start 4 of
    // old length 10 becomes 5 * 4 / 10 = 2 in a text of length 5. With old length 0, the last
    // piece takes the whole text.
    positions[j - 1] = oldLength == 0 ? 0 : static_cast<uint32_t>(newLength * start / oldLength);
  }
  return Respread(e, text, positions, count, list);
}

bool CTokenSourceMap::JoinWords(int32_t word, const CRefString& text, uint32_t split,
                                const CSharedWordList& list) {
  const int32_t first = FindPiece(word, 0, 0);
  const uint32_t count = CountWordEntries(word) + CountWordEntries(word + 1);
  if (first < 0 || count < 2) {
    SetFailure(kStatusUnknownWord);
    return false;
  }
  const auto e = static_cast<uint32_t>(first);
  if (count > kMaxSpreadEntries || e + count > entries_.GetCount()) {
    SetFailure(kStatusTooManyPieces);
    return false;
  }
  // The caller's split is used when exactly two entries are joined; with more, the loop below
  // overwrites it.
  uint32_t positions[kMaxSpreadEntries - 1] = {split};
  if (count > 2) {
    // Each collected word keeps its share of the new text.
    uint64_t lengths[kMaxSpreadEntries] = {};
    uint64_t total = 0;
    for (uint32_t j = 0; j < count; ++j) {
      lengths[j] = list.GetText(e + j).GetLength();
      total += lengths[j];
    }
    const uint64_t newLength = text.GetLength();
    uint64_t before = 0;
    for (uint32_t j = 1; j < count; ++j) {
      before += lengths[j - 1];
      // Lengths 2, 3 and 5 joined into a text of length 8 give positions 8 * 2 / 10 = 1 and 8 * 5
      // / 10 = 4, so the pieces cover 1, 3 and 4 units.
      positions[j - 1] = total == 0 ? 0 : static_cast<uint32_t>(newLength * before / total);
    }
  }
  return Respread(e, text, positions, count, list);
}
