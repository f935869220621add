#include "analysis/TextSentences.h"

#include <cassert>
#include <string_view>

#include "analysis/TextSegmenter.h"
#include "analysis/TextSplitter.h"

namespace {

std::string_view AsText(const CRefString& text) { return {text.GetText(), text.GetLength()}; }

bool IsDroppedByTheSplitter(char c) {
  return static_cast<uint8_t>(c) <= 0x20 || static_cast<uint8_t>(c) == 0x7F;
}

// Where a token stood: apart from the one before it (a separator, blanks
// or a line end between them), and with blanks right before it.
struct STokenPlace {
  bool apart = false;
  bool blankBefore = false;
};

// Follows the segmenter through its text to tell where each token stood:
// the segmenter keeps markup and protected stretches as the token's
// separator but drops blanks and line ends, and a sentence ends only where
// the next token stands apart. The position never passes the text's end.
class CTokenPlacement {
 public:
  explicit CTokenPlacement(const CRefString& text) : text_(AsText(text)) {}

  // Moves past the separator and the token.
  STokenPlace Place(const CRefString& separator, const CRefString& token) {
    STokenPlace place;
    place.blankBefore = SkipDropped();
    if (!separator.IsEmpty()) {
      const size_t at = text_.find(AsText(separator), position_);
      if (at != std::string_view::npos) position_ = at + separator.GetLength();
      place.blankBefore = false;
    }
    place.blankBefore = SkipDropped() || place.blankBefore;
    place.blankBefore = PassToken(AsText(token)) || place.blankBefore;
    place.apart = place.blankBefore || !separator.IsEmpty();
    return place;
  }

 private:
  bool SkipDropped() {
    const size_t start = position_;
    while (position_ < text_.size() && IsDroppedByTheSplitter(text_[position_])) ++position_;
    return position_ != start;
  }
  // Moves past the token's text; true when the token was found only
  // further on (something the splitter dropped stood before it).
  bool PassToken(std::string_view token) {
    if (text_.substr(position_, token.size()) == token) {
      position_ += token.size();
      return false;
    }
    // The splitter's quote tokens stand for one straight quotation mark.
    if ((token == kOpeningQuoteToken || token == kClosingQuoteToken) &&
        position_ < text_.size() && text_[position_] == '"') {
      ++position_;
      return false;
    }
    const size_t at = text_.find(token, position_);
    if (at == std::string_view::npos) return false;
    position_ = at + token.size();
    return true;
  }

  std::string_view text_;
  size_t position_ = 0;
};

bool EndsSentence(std::string_view text) {
  if (text == ".") return true;
  if (text.empty()) return false;
  for (const char c : text) {
    if (c != '!' && c != '?') return false;
  }
  return true;
}

// Closing quotes and brackets that stay with the mark before them.
bool ClosesAfterTheMark(std::string_view text) {
  static constexpr std::string_view kClosing[] = {kClosingQuoteToken, "'-", "\"", "'", "\x94",
                                                  "\x92", "\xBB", ")", "]", "}", ">>"};
  for (const std::string_view closing : kClosing) {
    if (text == closing) return true;
  }
  return false;
}

// Appends the word and its mark. A list that lost its body on the way
// (memory) has fewer words than marks: the marks follow it.
void AppendWord(SSentenceWords& split, const CRefString& text, const CRefString& separator,
                uint8_t mark) {
  if (split.words.AppendPair(text, separator)) split.placement.push_back(mark);
  if (split.placement.size() != split.words.GetCount()) {
    split.placement.resize(split.words.GetCount(), kWordApart);
  }
}

}  // namespace

SSentenceWords SplitSentenceWords(const CRefString& text, const CRefString& beginMarker,
                                  const CRefString& endMarker, const KnownWordTest& isKnownWord) {
  SSentenceWords split;
  split.words.SetDefaultInfo(CRefString());
  CTextSegmenter segmenter(text, kSplitterExtended, &beginMarker, &endMarker);
  CTokenPlacement placement(text);
  CRefString separator;
  CRefString token;
  int kind = 0;
  while (segmenter.NextSegment(separator, token, kind)) {
    const STokenPlace place = placement.Place(separator, token);
    // A protected stretch keeps the blank that stood between it and its
    // word: the join writes the separator right before the word.
    if (!separator.IsEmpty() && place.blankBefore) separator += ' ';
    const uint8_t mark = place.apart ? kWordApart : kWordAttached;
    if (kind == kTokenWordPeriod && token.GetLength() > 1 && !isKnownWord(token)) {
      AppendWord(split, token.Left(token.GetLength() - 1), separator, mark);
      AppendWord(split, ".", separator, kWordSplitPeriod);
      continue;
    }
    AppendWord(split, token, separator, mark);
  }
  split.trailing = separator;
  return split;
}

std::vector<uint32_t> SentenceEnds(const SSentenceWords& split) {
  std::vector<uint32_t> ends;
  const uint32_t count = split.words.GetCount();
  assert(split.placement.size() == count);
  for (uint32_t k = 0; k < count; ++k) {
    if (!EndsSentence(AsText(split.words.GetText(k)))) continue;
    uint32_t next = k + 1;
    while (next < count && split.placement[next] == kWordAttached &&
           ClosesAfterTheMark(AsText(split.words.GetText(next)))) {
      ++next;
    }
    if (next < count && split.placement[next] == kWordApart) ends.push_back(next);
    k = next - 1;
  }
  ends.push_back(count);
  return ends;
}

CSharedWordList SentenceWords(const SSentenceWords& split, uint32_t begin, uint32_t end) {
  assert(begin <= end && end <= split.words.GetCount());
  CSharedWordList sentence;
  sentence.SetDefaultInfo(split.words.GetDefaultInfo());
  for (uint32_t i = begin; i < end; ++i) {
    const bool copied = split.placement[i] == kWordSplitPeriod;
    (void)sentence.AppendPair(split.words.GetText(i),
                              copied ? CRefString() : split.words.GetInfo(i));
  }
  return sentence;
}
