// A text's words cut into sentences, as text translation runs them one
// pass per sentence.
//
// SplitSentenceWords cuts a Windows-1252 text with the text segmenter of
// the extended kind (protected stretches between the two markers are kept
// whole as the separator of the word after them) into (word, separator)
// pairs. A word with its trailing period stays one word only when the
// caller's known-word test says it is an abbreviation; otherwise the period
// becomes a word of its own with the same separator. Beside each word it
// notes how the word stood: right after the one before, apart from it
// (blanks, a line end or a separator between), or as the period cut off a
// word. A protected stretch keeps one blank after it when blanks stood
// between it and its word, so that joining the words back writes them
// apart; a stretch after the last word is kept as the trailing separator.
//
// SentenceEnds cuts after a ".", "!" or "?" word (or a run of "!" and "?"),
// together with the closing quotes and brackets attached to it, when the
// next word stands apart: "3.5", "e.g." (an abbreviation) and "end.Next"
// do not end a sentence.
//
// The text and the markers are the caller's and are only read during the
// call. Nothing fails: a word the list cannot take (memory) is left out
// together with its mark, so words and marks always agree.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/RefString.h"
#include "model/sentence/SharedWordList.h"

// How a word stood in the text.
enum : uint8_t {
  kWordAttached = 0,     // right after the word before it
  kWordApart = 1,        // after a separator, blanks or a line end
  kWordSplitPeriod = 2,  // the period cut off a word: its separator is the word's
};

struct SSentenceWords {
  // The words with their separators; the default info is empty.
  CSharedWordList words;
  // One mark per word.
  std::vector<uint8_t> placement;
  // The separator after the last word (a protected stretch at the end).
  CRefString trailing;
};

// Whether a word with its trailing period is an abbreviation.
using KnownWordTest = std::function<bool(const CRefString& word)>;

SSentenceWords SplitSentenceWords(const CRefString& text, const CRefString& beginMarker,
                                  const CRefString& endMarker, const KnownWordTest& isKnownWord);

// One past the last word of each sentence, ascending; the last is the word
// count (the only end of a text without words).
std::vector<uint32_t> SentenceEnds(const SSentenceWords& split);

// The words from `begin` to `end` as one sentence's list. A period cut off
// its word loses the copy of the word's separator here, or a protected
// stretch before the word would be written twice.
// REQUIRES: begin <= end <= the word count.
CSharedWordList SentenceWords(const SSentenceWords& split, uint32_t begin, uint32_t end);
