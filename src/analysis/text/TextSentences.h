// A text's words cut into sentences, as text translation runs them one
// pass per sentence.
//
// CTextWordReader cuts a Windows-1252 text with the text segmenter of the
// extended kind (protected stretches between the two markers are kept
// whole as the separator of the word after them) into (word, separator)
// pairs, one at a time. A word with its trailing period stays one word
// only when the caller's known-word test (KnownWordTest.h) says it is an
// abbreviation; otherwise the period becomes a word of its own with the
// same separator. Beside each word it notes how the word stood: right
// after the one before, apart from it (blanks, a line end or a separator
// between), or as the period cut off a word. A protected stretch keeps one
// blank after it when blanks stood between it and its word, so that
// joining the words back writes them apart; a stretch after the last word
// is kept as the trailing separator.
//
// CSentenceReader reads the words one sentence at a time and cuts after a
// ".", "!" or "?" word (or a run of "!" and "?"), together with the closing
// quotes and brackets attached to it, when the next word stands apart:
// "3.5", "e.g." (an abbreviation) and "end.Next" do not end a sentence.
// Given a longest length, it also cuts a sentence that reaches it into
// pieces of at most that many words: after the last ",", ";" or ":" (or
// sentence mark) in the second half of the piece when the next word stands
// apart, else before the last word of that half that stands apart, else at
// the length itself. It holds one sentence (or piece) and the words read
// past its end, never the text's words, so that translating a long text
// costs the memory of its longest sentence or piece. SplitSentenceWords
// gives the whole text's words in one list.
//
// The readers keep their own handles on the text and the markers (the
// caller's text must stay unchanged while they read it); the known-word
// test is the caller's and must outlive them. Nothing fails: a word a list
// cannot take (memory) is left out together with its mark, so words and
// marks always agree.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "analysis/text/KnownWordTest.h"
#include "analysis/text/TextSegmenter.h"
#include "base/strings/RefString.h"
#include "model/sentence/SharedWordList.h"

// How a word stood in the text.
enum : uint8_t {
  kWordAttached = 0,     // right after the word before it
  kWordApart = 1,        // after a separator, blanks or a line end
  kWordSplitPeriod = 2,  // the period cut off a word: its separator is the word's
};

// One word as it stood in the text.
struct STextWord {
  CRefString text;
  CRefString separator;
  uint8_t placement = kWordApart;
  // Blanks or a line end stood right before it.
  bool blankBefore = false;
};

class CTextWordReader {
 public:
  CTextWordReader(const CRefString& text, const CRefString& beginMarker,
                  const CRefString& endMarker, CKnownWordTest& knownWords);
  // The segmenter points at the members.
  CTextWordReader(const CTextWordReader&) = delete;
  CTextWordReader& operator=(const CTextWordReader&) = delete;

  // The next word; false at the end of the text.
  bool Next(STextWord& word);
  // The separator after the last word, once Next has answered false.
  const CRefString& GetTrailing() const { return trailing_; }

 private:
  // Moves past the separator and the token; fills in whether the token
  // stood apart and whether blanks stood right before it.
  void Place(const CRefString& separator, std::string_view token, bool& apart, bool& blankBefore);
  bool SkipDropped();
  bool PassToken(std::string_view token);

  CRefString text_;
  CRefString beginMarker_;
  CRefString endMarker_;
  CKnownWordTest* knownWords_;
  CTextSegmenter segmenter_;
  std::string_view view_;
  size_t position_ = 0;
  // The period cut off the word given last, given next.
  bool periodPending_ = false;
  CRefString periodSeparator_;
  bool ended_ = false;
  CRefString trailing_;
};

class CSentenceReader {
 public:
  // A longest length of 0 never cuts a sentence short.
  CSentenceReader(const CRefString& text, const CRefString& beginMarker,
                  const CRefString& endMarker, CKnownWordTest& knownWords,
                  uint32_t longestSentence = 0)
      : words_(text, beginMarker, endMarker, knownWords), longest_(longestSentence) {}

  // The next sentence's words with their separators (a period cut off its
  // word has none: the word before it carries the separator), the default
  // info empty; false, with an empty list, when no word is left. Given
  // `blanks`, one mark per word: whether blanks or a line end stood
  // right before it in the text (a separator alone is no blank; a period
  // cut off its word has none).
  bool NextSentence(CSharedWordList& sentence, std::vector<uint8_t>* blanks = nullptr);
  // The separator after the last word, once NextSentence has answered false.
  const CRefString& GetTrailing() const { return words_.GetTrailing(); }

 private:
  bool TakeWord(STextWord& word);
  // Where the piece `words` (the longest length long) is cut: the number
  // of its words that stay; at least one.
  static size_t CutPoint(const std::vector<STextWord>& words);

  CTextWordReader words_;
  uint32_t longest_;
  // Words read but not yet given: the first word of the next sentence,
  // read to see that the sentence before it had ended, or the rest of a
  // piece that was cut short.
  std::deque<STextWord> pending_;
};

struct SSentenceWords {
  // The words with their separators; the default info is empty.
  CSharedWordList words;
  // One mark per word.
  std::vector<uint8_t> placement;
  // The separator after the last word (a protected stretch at the end).
  CRefString trailing;
};

// The whole text's words; a period cut off its word keeps a copy of the
// word's separator.
SSentenceWords SplitSentenceWords(const CRefString& text, const CRefString& beginMarker,
                                  const CRefString& endMarker, CKnownWordTest& knownWords);
