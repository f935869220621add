// Writing translated tokens back as text: where blanks go between tokens,
// how a quote token with its hyphen is written, which output tokens stand
// for a word no dictionary knew, and whether a text shows anything outside
// markup. The engine's text translation and the document translation write
// their tokens through this one unit, so typed text and documents space
// punctuation alike.
//
// Spacing: a blank goes between two tokens unless the first is in the
// no-blank-after table or the second in the no-blank-before table (texts in
// Windows-1252, compared exactly). The tables are fixed; the tests read them
// through TakesNoBlankBefore and TakesNoBlankAfter.
//
// The unfound-word index reads a sentence's word map once: output token i
// is unfound when the first link whose target position is token i's first
// piece in the target token map has flag 2. Built in time linear in the
// map's entries and links, so a join is linear in the sentence, however
// long.
//
// Nothing here allocates beyond the index and the caller's output, and
// nothing fails: an empty or broken map reads as "no word unfound".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings/RefString.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"

// The two spacing tables.
bool TakesNoBlankBefore(std::string_view text);
bool TakesNoBlankAfter(std::string_view text);

// True when a character other than blank and tab stands outside markup (a
// '<' starts markup that runs to the next '>' or the end of the text).
bool HasVisibleText(std::string_view text);

inline std::string_view AsView(const CRefString& text) {
  return std::string_view(text.GetText(), text.GetLength());
}

// Which output tokens of one sentence stand for words the look-up did not
// find. A value built once per join.
class CUnfoundWordIndex {
 public:
  // No token unfound.
  CUnfoundWordIndex() = default;
  explicit CUnfoundWordIndex(const CSentenceContextRef& wordMap);

  // Output token i (its position in the output list).
  bool IsUnfound(uint32_t token) const { return token < unfound_.size() && unfound_[token] != 0; }

 private:
  std::vector<uint8_t> unfound_;
};

// The spacing state of one join: whether the token written last asks for a
// blank after it. Tokens of consecutive sentences go through one state, so
// the blank between two sentences follows the same rules.
class CTokenSpacing {
 public:
  // Whether a blank goes before this token.
  bool WantsBlankBefore(std::string_view text) const {
    return blankWanted_ && !TakesNoBlankBefore(text);
  }
  // Appends the token as it is written: an opening quote with its hyphen
  // ("-\"", "-'") or a closing one ("\"-", "'-") as the quote alone, any
  // other text as it is. Notes whether the next token wants a blank.
  void AppendToken(std::string& out, std::string_view text);

 private:
  bool blankWanted_ = false;
};

// The words the join puts around an unfound word.
struct SUnfoundMarkers {
  CRefString begin;
  CRefString end;
};

// The markers the selected value of the option "Unfound Word Marker"
// names: "*" a star before the word, "[]" brackets around it, any other
// value ("None" among them) none.
SUnfoundMarkers UnfoundMarkersFor(const CRefString& selectedValue);

// Appends one sentence's output words to `out`: a blank where the spacing
// asks for one (decided on the word itself, before any marker), the
// word's separator when `withSeparators` is set, then the word, wrapped in
// the markers when the word map says it is unfound.
void AppendJoinedWords(std::string& out, CTokenSpacing& spacing, const CSharedWordList& words,
                       const CSentenceContextRef& wordMap, const SUnfoundMarkers& markers,
                       bool withSeparators);
