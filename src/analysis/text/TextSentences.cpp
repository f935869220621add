#include "analysis/text/TextSentences.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "analysis/text/TextSplitter.h"

namespace {

std::string_view AsText(const CRefString& text) { return {text.GetText(), text.GetLength()}; }

bool IsDroppedByTheSplitter(char c) {
  return static_cast<uint8_t>(c) <= 0x20 || static_cast<uint8_t>(c) == 0x7F;
}

bool EndsSentence(std::string_view text) {
  if (text == ".") return true;
  if (text.empty()) return false;
  for (const char c : text) {
    if (c != '!' && c != '?') return false;
  }
  return true;
}

bool EndsClause(std::string_view text) {
  return text == "," || text == ";" || text == ":" || EndsSentence(text);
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

}  // namespace

CTextWordReader::CTextWordReader(const CRefString& text, const CRefString& beginMarker,
                                 const CRefString& endMarker, CKnownWordTest& knownWords)
    : text_(text),
      beginMarker_(beginMarker),
      endMarker_(endMarker),
      knownWords_(&knownWords),
      segmenter_(text_, kSplitterExtended, &beginMarker_, &endMarker_),
      view_(AsText(text_)) {}

bool CTextWordReader::Next(STextWord& word) {
  if (periodPending_) {
    periodPending_ = false;
    word.text = ".";
    word.separator = periodSeparator_;
    word.placement = kWordSplitPeriod;
    word.blankBefore = false;
    return true;
  }
  if (ended_) return false;
  CRefString separator;
  CRefString token;
  int kind = 0;
  if (!segmenter_.NextSegment(separator, token, kind)) {
    // Asked again, the segmenter would answer an empty gap.
    ended_ = true;
    trailing_ = separator;
    return false;
  }
  bool apart = false;
  bool blankBefore = false;
  Place(separator, AsText(token), apart, blankBefore);
  // A protected stretch keeps the blank that stood between it and its
  // word: the join writes the separator right before the word.
  if (!separator.IsEmpty() && blankBefore) separator += ' ';
  word.placement = apart ? kWordApart : kWordAttached;
  word.blankBefore = blankBefore;
  word.separator = separator;
  if (kind == kTokenWordPeriod && token.GetLength() > 1 && !knownWords_->IsKnownWord(token)) {
    word.text = token.Left(token.GetLength() - 1);
    periodPending_ = true;
    periodSeparator_ = separator;
    return true;
  }
  word.text = token;
  return true;
}

// The segmenter keeps markup and protected stretches as the token's
// separator but drops blanks and line ends; following it through the text
// tells where each token stood. The position never passes the text's end.
void CTextWordReader::Place(const CRefString& separator, std::string_view token, bool& apart,
                            bool& blankBefore) {
  blankBefore = SkipDropped();
  if (!separator.IsEmpty()) {
    const size_t at = view_.find(AsText(separator), position_);
    if (at != std::string_view::npos) position_ = at + separator.GetLength();
    blankBefore = false;
  }
  blankBefore = SkipDropped() || blankBefore;
  blankBefore = PassToken(token) || blankBefore;
  apart = blankBefore || !separator.IsEmpty();
}

bool CTextWordReader::SkipDropped() {
  const size_t start = position_;
  while (position_ < view_.size() && IsDroppedByTheSplitter(view_[position_])) ++position_;
  return position_ != start;
}

// Moves past the token's text; true when the token was found only further
// on (something the splitter dropped stood before it).
bool CTextWordReader::PassToken(std::string_view token) {
  if (view_.substr(position_, token.size()) == token) {
    position_ += token.size();
    return false;
  }
  // The splitter's quote tokens stand for one straight quotation mark.
  if ((token == kOpeningQuoteToken || token == kClosingQuoteToken) &&
      position_ < view_.size() && view_[position_] == '"') {
    ++position_;
    return false;
  }
  if ((token == kOpeningSingleQuoteToken || token == kClosingSingleQuoteToken) &&
      position_ < view_.size() && view_[position_] == '\'') {
    ++position_;
    return false;
  }
  const size_t at = view_.find(token, position_);
  if (at == std::string_view::npos) return false;
  position_ = at + token.size();
  return true;
}

bool CSentenceReader::TakeWord(STextWord& word) {
  if (pending_.empty()) return words_.Next(word);
  word = std::move(pending_.front());
  pending_.pop_front();
  return true;
}

bool CSentenceReader::NextSentence(CSharedWordList& sentence, std::vector<uint8_t>* blanks) {
  if (blanks != nullptr) blanks->clear();
  sentence = CSharedWordList();
  sentence.SetDefaultInfo(CRefString());
  std::vector<STextWord> words;
  bool afterMark = false;
  STextWord word;
  while (TakeWord(word)) {
    if (afterMark) {
      const bool closing =
          word.placement == kWordAttached && ClosesAfterTheMark(AsText(word.text));
      if (!closing && word.placement == kWordApart) {
        pending_.push_front(std::move(word));
        break;
      }
      afterMark = closing;
    }
    afterMark = afterMark || EndsSentence(AsText(word.text));
    words.push_back(std::move(word));
    if (longest_ != 0 && words.size() >= longest_) {
      const auto cut = static_cast<std::ptrdiff_t>(CutPoint(words));
      pending_.insert(pending_.begin(), std::make_move_iterator(words.begin() + cut),
                      std::make_move_iterator(words.end()));
      words.erase(words.begin() + cut, words.end());
      break;
    }
  }
  for (const STextWord& taken : words) {
    // The period's separator already went out with the word it was cut
    // off; a protected stretch before the word would be written twice.
    const bool copied = taken.placement == kWordSplitPeriod;
    if (sentence.AppendPair(taken.text, copied ? CRefString() : taken.separator) && blanks != nullptr) {
      blanks->push_back(taken.blankBefore ? 1 : 0);
    }
  }
  return !words.empty();
}

// The second half of the piece is searched only, so that every piece but
// the last holds at least half the longest length and a long text is not
// cut into a great many short pieces.
size_t CSentenceReader::CutPoint(const std::vector<STextWord>& words) {
  const size_t count = words.size();
  const size_t least = count / 2 + 1;
  // A piece that ends as a clause ends reads best on its own. The word
  // after the last one is not read yet: the piece may end there.
  for (size_t keep = count; keep >= least; --keep) {
    const bool nextApart = keep == count || words[keep].placement == kWordApart;
    if (nextApart && EndsClause(AsText(words[keep - 1].text))) return keep;
  }
  // A word is never parted from what stands attached to it (the brackets
  // of "(word)", a period cut off its word) while a word that stands apart
  // is near.
  for (size_t keep = count - 1; keep >= least; --keep) {
    if (words[keep].placement == kWordApart) return keep;
  }
  return count;
}

SSentenceWords SplitSentenceWords(const CRefString& text, const CRefString& beginMarker,
                                  const CRefString& endMarker, CKnownWordTest& knownWords) {
  SSentenceWords split;
  split.words.SetDefaultInfo(CRefString());
  CTextWordReader reader(text, beginMarker, endMarker, knownWords);
  STextWord word;
  while (reader.Next(word)) {
    if (split.words.AppendPair(word.text, word.separator)) split.placement.push_back(word.placement);
    // A list that lost its body on the way (memory) has fewer words than
    // marks: the marks follow it.
    if (split.placement.size() != split.words.GetCount()) {
      split.placement.resize(split.words.GetCount(), kWordApart);
    }
  }
  split.trailing = reader.GetTrailing();
  return split;
}
