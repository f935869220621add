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
// Spaced marks: the marks the tables set without a blank on a side which
// writers also set between blanks or against a word (dashes, the
// ellipsis, brackets, quotation marks, chevrons, currency, per cent and
// number signs) are written as the source had them. The source's marks are
// noted in order with the blanks on either side (CSpacedMarks); an output
// mark takes the first noted mark of its text not yet taken, and its
// blanks replace the tables' on both sides. A mark the translation made
// itself (none of its text is left) follows the tables, as does the
// sentence punctuation (, . ; : ! ?), whose spacing is the target's, and
// the blank inside a pair of chevrons (French typography), which
// the target's spacing decides too.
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

#include <cstddef>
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

// Whether the source's blanks around the mark are kept.
bool IsSpacedMark(std::string_view text);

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

// One spaced mark of the source and the blanks it stood between.
struct SSpacedMark {
  std::string text;
  bool before = false;
  bool after = false;
  bool used = false;
  // Sentence punctuation stood right before it.
  bool afterPunctuation = false;
};

// The spaced marks of a source text in order. Fed every token of the
// source with whether a blank stood right before it; a mark's blank after
// it is the next token's blank before, and a blank for the last token's.
class CSpacedMarks {
 public:
  // Notes the token if it is a spaced mark, and tells the mark noted
  // right before it whether a blank followed it.
  void NoteToken(std::string_view text, bool blankBefore);
  // The first mark of this text not yet taken, now taken; null when none
  // is left (or the text is no spaced mark).
  const SSpacedMark* Take(std::string_view text);
  bool IsEmpty() const { return marks_.empty(); }
  // Forgets the marks noted so far, for the next sentence of the same
  // text; a pair of chevrons a sentence opened is still open in it.
  void StartSentence();

 private:
  std::vector<SSpacedMark> marks_;
  size_t firstFree_ = 0;
  bool lastWasMark_ = false;
  bool lastWasPunctuation_ = false;
  // A chevron opened a pair that no chevron has closed yet; the index of
  // that mark while it is the sentence's, else SIZE_MAX.
  bool openChevron_ = false;
  size_t openChevronAt_ = SIZE_MAX;
};

// The spacing state of one join: whether the token written last asks for a
// blank after it, and, where it was a source's spaced mark, whether the
// source had one. Tokens of consecutive sentences go through one state, so
// the blank between two sentences follows the same rules.
class CTokenSpacing {
 public:
  // Whether a blank goes before this token by the tables.
  bool WantsBlankBefore(std::string_view text) const {
    return blankWanted_ && !TakesNoBlankBefore(text);
  }
  // Whether a blank goes before this token, which is the source's spaced
  // mark `mark` when that is not null.
  bool WantsBlankBefore(std::string_view text, const SSpacedMark* mark) const;
  // Appends the token as it is written: an opening quote with its hyphen
  // ("-\"", "-'") or a closing one ("\"-", "'-") as the quote alone, any
  // other text as it is. Notes whether the next token wants a blank, and
  // the source's blank after it when it is the spaced mark `mark`.
  void AppendToken(std::string& out, std::string_view text, const SSpacedMark* mark = nullptr);

 private:
  bool started_ = false;
  bool blankWanted_ = false;
  // After a source's spaced mark: the blank the source had after it.
  bool afterMark_ = false;
  bool markBlankAfter_ = false;
  // After sentence punctuation.
  bool afterPunctuation_ = false;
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
// asks for one (decided on the word itself, before any marker, and on the
// source's blanks around it where it is one of `sourceMarks`, which may be
// null), the word's separator when `withSeparators` is set, then the word,
// wrapped in the markers when the word map says it is unfound.
void AppendJoinedWords(std::string& out, CTokenSpacing& spacing, const CSharedWordList& words,
                       const CSentenceContextRef& wordMap, const SUnfoundMarkers& markers,
                       bool withSeparators, CSpacedMarks* sourceMarks = nullptr);
