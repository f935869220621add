#include "documents/DocumentTranslation.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/text/TextSegmenter.h"
#include "analysis/text/TextSplitter.h"
#include "base/strings/CharTables.h"
#include "base/strings/WideString.h"
#include "documents/mdf/MdfElement.h"
#include "documents/styles/StyleSheet.h"
#include "model/sentence/TokenSpacing.h"

namespace {

constexpr uint16_t kDefaultStyle = 1024;

std::string Std(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }
CRefString Ref(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// A form feed and a vertical tab lay a text out as a tab does.
bool IsLayoutControl(char c) { return c == '\f' || c == '\v'; }

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t' || IsLayoutControl(c); }

// The elements of a text (from each '<' to the next '>'), plain text
// between them dropped.
CMdfElementList ElementsOf(const std::string& text) {
  std::string joined;
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
    const size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    joined.append(text, at, end - at + 1);
    at = end + 1;
  }
  CMdfElementList list;
  if (!joined.empty()) (void)list.FromText(joined.data(), static_cast<uint32_t>(joined.size()));
  return list;
}

// Splits a list into its flagged character elements and the rest.
void SplitFormats(const CMdfElementList& all, CMdfElementList& formats, std::string& other) {
  formats = CMdfElementList();
  for (uint32_t i = 0; i < all.GetCount(); ++i) {
    const CMdfElement element = all.GetAt(i);
    if (element.GetCategory() == 'c' && element.GetFlag()) {
      (void)formats.Append(element);
    } else {
      other += Std(element.ToText());
    }
  }
}

// Follows the segmenter's tokens through the body they came from, to see
// the markup inside a token, which the segmenter leaves to the next gap.
class CTokenWalk {
 public:
  explicit CTokenWalk(const std::string& body) : body_(body) {}

  // The body's text from the end of the token before to the start of the
  // last token; empty once the walk lost its way.
  std::string Gap() const {
    return lost_ || first_ == std::string::npos || first_ < gapStart_ ? std::string()
                                                                       : body_.substr(gapStart_, first_ - gapStart_);
  }
  // The markup between the token's first and last characters; empty once
  // the walk lost its way (a token it cannot find where it should be).
  // When the gap before the token holds a blank (or a line break), blank
  // is set and beforeBlank holds the gap's markup in front of the first.
  std::string MarkupInside(const std::string& token, std::string& beforeBlank, bool& blank) {
    std::string markup;
    beforeBlank.clear();
    blank = false;
    gapStart_ = pos_;
    size_t matched = 0;
    first_ = std::string::npos;
    while (!lost_ && pos_ < body_.size() && matched < token.size()) {
      if (body_[pos_] == '<') {
        const size_t close = body_.find('>', pos_);
        const size_t end = close == std::string::npos ? body_.size() : close + 1;
        if (matched > 0) {
          markup.append(body_, pos_, end - pos_);
        } else if (body_.compare(pos_, 3, "<pL") == 0) {
          // A line break parts the words as a blank does: an object's
          // anchor in front of it stays there.
          blank = true;
        } else if (!blank) {
          beforeBlank.append(body_, pos_, end - pos_);
        }
        pos_ = end;
        continue;
      }
      size_t length = 1;
      const char c = Decoded(length);
      if (c == token[matched]) {
        if (matched == 0) first_ = pos_;
        ++matched;
      } else if (matched != 0 || (c != ' ' && c != '\t' && static_cast<uint8_t>(c) >= 0x20)) {
        lost_ = true;
      } else {
        blank = blank || c == ' ' || c == '\t';
      }
      pos_ += length;
    }
    if (!blank) beforeBlank.clear();
    return lost_ ? std::string() : markup;
  }
  // The last token's text as the body holds it, its markup inside and its
  // escapes; empty once the walk lost its way.
  std::string Raw() const {
    return lost_ || first_ == std::string::npos || first_ > pos_ ? std::string() : body_.substr(first_, pos_ - first_);
  }

 private:
  // The character at the position, an escape decoded.
  char Decoded(size_t& length) const {
    if (body_[pos_] != '\\' || pos_ + 3 >= body_.size() || !IsAsciiDigit(body_[pos_ + 1]) ||
        !IsAsciiDigit(body_[pos_ + 2]) || !IsAsciiDigit(body_[pos_ + 3])) {
      return body_[pos_];
    }
    length = 4;
    return static_cast<char>((100 * (body_[pos_ + 1] - '0') + 10 * (body_[pos_ + 2] - '0') + (body_[pos_ + 3] - '0')) %
                             256);
  }

  const std::string& body_;
  size_t pos_ = 0;
  size_t gapStart_ = 0;
  size_t first_ = std::string::npos;
  bool lost_ = false;
};

// A token as the body holds it: the splitter's quote tokens stand for the
// straight quotes alone.
std::string WrittenText(const std::string& token) {
  if (token == kOpeningSingleQuoteToken || token == kClosingSingleQuoteToken) return std::string("'");
  return token == kOpeningQuoteToken || token == kClosingQuoteToken ? std::string("\"") : token;
}

// Whether an element is an object's (its bytes, its blanks): objects go on
// after the record's text and come back among the words by their anchors.
bool IsObjectElement(std::string_view element) { return element.size() > 2 && element[1] == 'e'; }

// Whether every element of the markup is an object's.
bool OnlyObjects(const std::string& markup) {
  for (size_t at = markup.find('<'); at != std::string::npos; at = markup.find('<', at + 1)) {
    if (!IsObjectElement(std::string_view(markup).substr(at))) return false;
  }
  return true;
}

// A token's MDF text without the objects' elements inside it.
std::string WithoutObjects(const std::string& raw) {
  std::string out;
  for (size_t at = 0; at < raw.size();) {
    const size_t close = raw[at] == '<' ? raw.find('>', at) : std::string::npos;
    if (close == std::string::npos || !IsObjectElement(std::string_view(raw).substr(at))) {
      out += raw[at++];
      continue;
    }
    at = close + 1;
  }
  return out;
}

// Whether two words differ at most in the case of their letters (the rules
// capitalise a word they move to the sentence's start).
bool SameButCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && ToLowerChar(static_cast<uint8_t>(a[i])) != ToLowerChar(static_cast<uint8_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A token's MDF text with its characters in the case of the word given
// (which has as many characters as the MDF text holds outside markup and
// escapes).
std::string InCaseOf(const std::string& raw, const std::string& word) {
  std::string out = raw;
  size_t next = 0;
  for (size_t at = 0; at < out.size() && next < word.size();) {
    if (out[at] == '<') {
      const size_t close = out.find('>', at);
      at = close == std::string::npos ? out.size() : close + 1;
      continue;
    }
    if (out[at] == '\\' && at + 3 < out.size() && IsAsciiDigit(out[at + 1])) {
      at += 4;
      ++next;
      continue;
    }
    if (ToLowerChar(static_cast<uint8_t>(out[at])) == ToLowerChar(static_cast<uint8_t>(word[next]))) {
      out[at] = word[next];
    }
    ++at;
    ++next;
  }
  return out;
}

std::string Escaped(const std::string& text);

// The MDF text of a word the translation changed, with the elements
// inside the source's word (raw, its MDF text) put where the text before
// each (or after it) is the same in the translation, up to a mark that
// parts the word there (a hyphen, a slash); false when one of them has no
// such place, where a place inside a changed part would be a guess.
bool MappedRaw(const std::string& raw, const std::string& source, const std::string& target, std::string& out) {
  // The elements and the number of characters before each.
  std::vector<std::pair<size_t, std::string>> elements;
  size_t characters = 0;
  for (size_t at = 0; at < raw.size();) {
    if (raw[at] == '<') {
      const size_t close = raw.find('>', at);
      if (close == std::string::npos) return false;
      elements.emplace_back(characters, raw.substr(at, close + 1 - at));
      at = close + 1;
      continue;
    }
    at += raw[at] == '\\' && at + 3 < raw.size() && IsAsciiDigit(raw[at + 1]) ? 4 : 1;
    ++characters;
  }
  if (elements.empty() || characters != source.size()) return false;
  const auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
      if (ToLowerChar(static_cast<uint8_t>(a[k])) != ToLowerChar(static_cast<uint8_t>(b[k]))) return false;
    }
    return true;
  };
  // A part ends at a mark (a hyphen, a slash): the part that stayed ends
  // in one, or one follows it in both words.
  const auto mark = [](char c) {
    const uint8_t base = BaseLetter(static_cast<uint8_t>(c));
    return !((base >= 'a' && base <= 'z') || (base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9'));
  };
  std::vector<std::pair<size_t, std::string>> placed;
  for (auto& [before, element] : elements) {
    const size_t after = source.size() - before;
    const size_t end = target.size() - std::min(after, target.size());
    if (before > 0 && before <= target.size() &&
        same(std::string_view(source).substr(0, before), std::string_view(target).substr(0, before)) &&
        (mark(source[before - 1]) ||
         (before < source.size() && before < target.size() && mark(source[before]) && source[before] == target[before]))) {
      placed.emplace_back(before, std::move(element));
    } else if (after > 0 && after <= target.size() &&
               same(std::string_view(source).substr(before), std::string_view(target).substr(end)) &&
               (mark(source[before]) || (before > 0 && end > 0 && mark(source[before - 1]) &&
                                         source[before - 1] == target[end - 1]))) {
      placed.emplace_back(end, std::move(element));
    } else {
      return false;
    }
    // A change between two parts of the word stays between two parts.
    if (before > 0 && after > 0 && (placed.back().first == 0 || placed.back().first == target.size())) return false;
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  out.clear();
  size_t written = 0;
  for (const auto& [at, element] : placed) {
    out += Escaped(target.substr(written, at - written));
    out += element;
    written = at;
  }
  out += Escaped(target.substr(written));
  return true;
}

bool IsLineBreakElement(std::string_view element) { return element.starts_with("<pL"); }

// Marks in a kept layout the place of the object anchor that the word
// after it carries: the anchor's format change is written there.
constexpr char kObjectMark = '\x1E';

// The layout of the text between two tokens: its tabs, line breaks, form
// feeds and vertical tabs, with the blanks around them, or a run of more
// than one blank (a text table's columns), without the other markup (the
// formats go with the tokens' infos, objects after the record's text),
// or blanks on both sides of a space of another kind (its anchor's place
// marked);
// empty when it holds none of them, a single blank being the words' own.
std::string BreakOf(const std::string& gap) {
  std::string kept;
  bool any = false;
  size_t blanks = 0;
  // Where a space of another kind stood after a blank of the text and the
  // one its reader adds, or objects that tell no blanks of their own (an
  // RTF group holding a character) after a blank.
  size_t objectAt = std::string::npos;
  bool toldBlanks = false;
  for (size_t at = 0; at < gap.size();) {
    if (gap[at] == '<') {
      const size_t close = gap.find('>', at);
      const size_t end = close == std::string::npos ? gap.size() : close + 1;
      const std::string_view element = std::string_view(gap).substr(at, end - at);
      if (IsLineBreakElement(element)) {
        kept.append(gap, at, end - at);
        any = true;
      } else if (IsObjectElement(element) || element.starts_with("<co")) {
        if (blanks > 1 || (blanks == 1 && element.starts_with("<eO"))) objectAt = kept.size();
        toldBlanks = toldBlanks || element.starts_with("<eB") || element.starts_with("<eA");
      }
      // Blanks before an object are no run: the reader adds one before a
      // space of another kind, which takes its place.
      blanks = 0;
      at = end;
      continue;
    }
    if (gap[at] == ' ' && objectAt == kept.size() && (!toldBlanks || kept.size() > 1)) {
      // A space between blanks stays between them: its anchor, which the
      // word after the gap carries, is written at the mark.
      kept += kObjectMark;
      any = true;
    }
    if (gap[at] != ' ' && blanks > 1) any = true;
    blanks = gap[at] == ' ' ? blanks + 1 : 0;
    if (gap[at] == '\t' || IsLayoutControl(gap[at])) any = true;
    if (IsBlankOrTab(gap[at])) kept += gap[at];
    ++at;
  }
  return any || blanks > 1 ? kept : std::string();
}

// A gap's markup without its line breaks' elements.
std::string WithoutLineBreaks(const std::string& gap) {
  std::string out;
  for (size_t at = 0; at < gap.size();) {
    const size_t close = gap[at] == '<' ? gap.find('>', at) : std::string::npos;
    if (close != std::string::npos && IsLineBreakElement(std::string_view(gap).substr(at))) {
      at = close + 1;
      continue;
    }
    out += gap[at++];
  }
  return out;
}

// The control byte that follows each line break's element in the text the
// segmenter reads: the splitter takes markup for part of the word around
// it, but ends a word at a control, which it drops. BreakOf leaves it out.
constexpr char kWordEnd = '\x1F';

std::string PartedAtLineBreaks(const std::string& body) {
  std::string out;
  for (size_t at = 0; at < body.size();) {
    const size_t close = body[at] == '<' ? body.find('>', at) : std::string::npos;
    if (close == std::string::npos || !IsLineBreakElement(std::string_view(body).substr(at))) {
      out += body[at++];
      continue;
    }
    out.append(body, at, close + 1 - at);
    out += kWordEnd;
    at = close + 1;
  }
  return out;
}

// What follows a token's formats in its info: the number of the break
// right before it, and of the break before the token before it (where the
// translation leaves that token out, the break goes with this one). The
// bytes are controls that no MDF text of formats holds.
constexpr char kBreakMark = '\x1E';
constexpr char kLaterBreakMark = '\x1D';

// The info without its break numbers, and the numbers (-1 for none).
void TakeBreakNumbers(CRefString& info, int32_t& before, int32_t& later) {
  before = later = -1;
  const std::string text = Std(info);
  const size_t first = text.find_first_of(std::string{kBreakMark, kLaterBreakMark});
  if (first == std::string::npos) return;
  for (size_t at = first; at < text.size();) {
    const char mark = text[at++];
    int32_t number = 0;
    for (; at < text.size() && IsAsciiDigit(text[at]); ++at) {
      if (number < 1000000) number = number * 10 + (text[at] - '0');
    }
    (mark == kBreakMark ? before : later) = number;
  }
  info = Ref(text.substr(0, first));
}

// The escaped bytes of a bytes value (carried markup), its eight-digit
// length left off.
std::string_view EscapedBytesOf(const CMdfElement& element) {
  const CRefString text = element.GetValue(0).GetText();
  return text.GetLength() < 8 ? std::string_view() : std::string_view(text.GetText() + 8, text.GetLength() - 8);
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\092";
    else if (c == '>') out += "\\062";
    else if (c == '<') out += "\\060";
    else out += c;
  }
  return out;
}

}  // namespace

bool CDocumentTranslation::IsPreformattedStyle(const CRefString& name) {
  // By name or by an office style's id, which leaves the blanks out.
  static constexpr const char* kNames[] = {"preformattedtext", "htmlpreformatted", "sourcecode", "code"};
  std::string lower;
  for (const char c : Std(name)) {
    if (c == ' ' || c == '_') continue;
    lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (const char* known : kNames) {
    if (lower == known) return true;
  }
  return false;
}

bool CDocumentTranslation::HasText(const CRefString& text) { return HasVisibleText(AsView(text)); }

void CDocumentTranslation::SplitParagraph(CSharedWordList& tokens, IMdfKnownWords* words, int32_t session,
                                          CMdfElementList& formatState, const CRefString& record) {
  startFormats_ = CMdfElementList();
  endFormats_ = CMdfElementList();
  blankContexts_.clear();
  changesBeforeBlanks_.clear();
  changesAfterBlanks_.clear();
  wholeTokens_.clear();
  rawTokens_.clear();
  spacedMarks_ = CSpacedMarks();
  breaks_.clear();
  tokens = CSharedWordList();
  const std::string text = Std(record);
  // The body: from the first character that is neither blank, tab nor part
  // of an element to the last one.
  size_t start = 0;
  for (;;) {
    while (start < text.size() && IsBlankOrTab(text[start])) ++start;
    if (start >= text.size() || text[start] != '<') break;
    const size_t close = text.find('>', start);
    start = close == std::string::npos ? text.size() : close + 1;
  }
  size_t end = text.size();
  for (;;) {
    while (end > start && IsBlankOrTab(text[end - 1])) --end;
    if (end <= start || text[end - 1] != '>') break;
    const size_t open = text.rfind('<', end - 1);
    if (open == std::string::npos || open < start) break;
    end = open;
  }
  const std::string prefix = text.substr(0, start);
  const std::string body = PartedAtLineBreaks(text.substr(start, end - start));
  const std::string suffix = text.substr(end);
  prefix_ = Ref(prefix);

  CMdfElementList running = formatState;
  std::string prefixRest = prefix;
  // A paragraph's later sentences are records of their own, without its
  // style: they are kept as its first one was.
  const bool paragraphStarts = prefix.find("<pa") != std::string::npos;
  bool keep = preformatted_ && !paragraphStarts;
  if (paragraphStarts) preformatted_ = false;
  if (prefix.rfind("<pa", 0) == 0 && GetDocumentFile() != nullptr) {
    const size_t close = prefix.find('>');
    CMdfElement paragraph;
    paragraph.Parse(Ref(prefix.substr(0, close + 1)));
    uint16_t style = kDefaultStyle;
    if (paragraph.GetCategory() == 'p' && paragraph.GetCode() == 'a') {
      style = static_cast<uint16_t>(paragraph.GetValue(0).GetInt());
    }
    CMdfStyleSheet& sheet = GetDocumentFile()->GetStyleSheet();
    (void)sheet.GetStyleClass(style);
    running = sheet.ResolveStyle(style, true);
    prefixRest = prefix.substr(close + 1);
    const int32_t position = sheet.IndexOfNumber(style);
    preformatted_ = position >= 0 && IsPreformattedStyle(sheet.GetStyle(static_cast<uint32_t>(position)).name);
    keep = preformatted_;
  }
  if (keep) {
    // Preformatted text is code, commands or a layout drawn in characters
    // far more often than prose: the record is kept as it is, and the
    // next one starts in the formats it ends in.
    tokens.SetDefaultInfo(running.ToText());
    startFormats_ = running;
    CMdfElementList changes;
    std::string other;
    SplitFormats(ElementsOf(text), changes, other);
    (void)running.Override(changes);
    endFormats_ = running;
    prefix_ = record;
    suffix_ = CRefString();
    formatState = running;
    input_ = tokens;
    return;
  }
  CMdfElementList formats;
  std::string pending;
  std::string ignored;
  SplitFormats(ElementsOf(prefixRest), formats, ignored);
  (void)running.Override(formats);
  startFormats_ = running;
  tokens.SetDefaultInfo(running.ToText());

  const CRefString bodyText = Ref(body);
  CTextSegmenter segmenter(bodyText, kSplitterTagged);
  CRefString gap;
  CRefString token;
  int kind = 0;
  auto takeGap = [&] {
    SplitFormats(ElementsOf(Std(gap)), formats, pending);
    (void)running.Override(formats);
  };
  CTokenWalk walk(body);
  std::string beforeBlank;
  bool blank = false;
  // The break the next token stands after, and the one the token before
  // it stood after.
  int32_t nextBreak = -1;
  int32_t laterBreak = -1;
  const auto marked = [&](const CRefString& formats) {
    if (nextBreak < 0 && laterBreak < 0) return formats;
    std::string text = Std(formats);
    if (laterBreak >= 0) text += kLaterBreakMark + std::to_string(laterBreak);
    if (nextBreak >= 0) text += kBreakMark + std::to_string(nextBreak);
    laterBreak = nextBreak;
    nextBreak = -1;
    return Ref(text);
  };
  while (segmenter.NextSegment(gap, token, kind)) {
    const std::string inside = walk.MarkupInside(WrittenText(Std(token)), beforeBlank, blank);
    // A tab or a line break between two words parts them as a blank does:
    // the word after it carries it through the translation.
    std::string lineBreak = tokens.GetCount() != 0 ? BreakOf(walk.Gap()) : std::string();
    const bool breakBefore = !lineBreak.empty();
    if (breakBefore) {
      gap = Ref(WithoutLineBreaks(Std(gap)));
      breaks_.push_back(std::move(lineBreak));
      nextBreak = static_cast<int32_t>(breaks_.size() - 1);
    }
    spacedMarks_.NoteToken(AsView(token), blank);
    if (blank && !gap.IsEmpty()) {
      NoteBlankContexts(beforeBlank, running);
      NoteChangesAfterBlank(Std(gap), beforeBlank);
    }
    takeGap();
    const CRefString info = running.ToText();
    if (kind == kTokenWordPeriod) {
      const bool known = words != nullptr && words->IsKnownWord(session, CWideString::FromText(token.GetText()));
      if (!known && token.GetLength() > 1 && token.GetText()[token.GetLength() - 1] == '.') {
        (void)tokens.AppendPair(CRefString::FromBytes(token.GetText(), token.GetLength() - 1), marked(info));
        // The full stop stands in the formats the word's markup left.
        CMdfElementList period = running;
        CMdfElementList changes;
        std::string ignored;
        SplitFormats(ElementsOf(inside), changes, ignored);
        (void)period.Override(changes);
        (void)tokens.AppendPair(CRefString("."), marked(period.ToText()));
        continue;
      }
    }
    if (!inside.empty()) NoteWholeToken(Std(token), inside, walk.Raw(), Std(info));
    (void)tokens.AppendPair(token, marked(info));
  }
  if (segmenter.GetStatus() != 0) {
    // The tokens were cut short: the document cannot be translated whole.
    SetStatus(segmenter.GetStatus());
  }
  if (segmenter.GetSplitterStatus() == kSplitterBrokenTag) {
    // Markup with a "<" inside a tag ends the scan before the text does;
    // rather than lose the rest, the record is kept exactly as it came.
    tokens = CSharedWordList();
    tokens.SetDefaultInfo(startFormats_.ToText());
    endFormats_ = startFormats_;
    prefix_ = record;
    suffix_ = CRefString();
    formatState = running;
    input_ = tokens;
    return;
  }
  input_ = tokens;
  std::vector<int32_t> unused;
  std::vector<int32_t> unusedLater;
  TakeBreakNumbers(input_, unused, unusedLater);
  takeGap();
  endFormats_ = running;
  std::string suffixOther;
  SplitFormats(ElementsOf(suffix), formats, suffixOther);
  (void)running.Override(formats);
  formatState = running;
  suffix_ = Ref(pending + suffix);
}

void CDocumentTranslation::NoteWholeToken(const std::string& text, const std::string& inside, const std::string& raw,
                                          const std::string& info) {
  if (raw.empty() || wholeTokens_.size() >= kMaxWholeTokens) return;
  SWholeToken whole;
  std::string other;
  SplitFormats(ElementsOf(inside), whole.inside, other);
  // Objects inside the word (the braces of a link's field that starts or
  // ends in it) go on after the record's text, and their anchors, which
  // the word keeps, bring them back where they stood; markup of any other
  // kind goes on after the text too, and a word that held some is written
  // as the translation gives it.
  if (whole.inside.GetCount() == 0 || !OnlyObjects(other)) return;
  whole.text = text;
  whole.raw = WithoutObjects(raw);
  whole.info = info;
  wholeTokens_.push_back(std::move(whole));
}

// A word the rules made that no source word stands for takes the formats
// the words on both sides of it share (the text's end after the last): a
// format on only if it is on both sides, the elements both stand in
// (inside a link it is the link's, at a link's edge outside it), the
// other formats (a font, the objects before it) those of the word before.
// So a run never grows over a word it did not hold.
CMdfElementList CDocumentTranslation::FormatsBetween(const CMdfElementList& before, const CSharedWordList& tokens,
                                                     uint32_t at) const {
  CMdfElementList after;
  for (uint32_t j = at + 1; j < tokens.GetCount() && after.GetCount() == 0; ++j) {
    if (!tokens.GetInfo(j).IsEmpty()) (void)after.FromText(tokens.GetInfo(j));
  }
  if (after.GetCount() == 0) after = endFormats_;
  CMdfElementList shared = before;
  for (uint32_t k = 0; k < shared.GetCount(); ++k) {
    const CMdfElement element = shared.GetAt(k);
    const CMdfElement other = after.Find(element.GetCategory(), element.GetCode());
    if (other.GetCategory() == '\0' || other.GetValue(0).Type() != element.GetValue(0).Type()) continue;
    if (element.GetValue(0).Type() == kMdfLogical) {
      if (other.GetValue(0).GetInt() == 0) shared.SetAt(k, other);
    } else if (element.GetValue(0).Type() == kMdfBytes) {
      const std::string_view mine = EscapedBytesOf(element);
      const std::string_view theirs = EscapedBytesOf(other);
      if (mine.size() > theirs.size() && mine.starts_with(theirs)) shared.SetAt(k, other);
    }
  }
  return shared;
}

// An output token without formats of its own (the rules made it, as they
// do the sentence's final mark) takes those of the same text among the
// record's tokens, in order; else the formats before it.
CMdfElementList CDocumentTranslation::FormatsOfNewToken(const CRefString& text, uint32_t& searched) const {
  CMdfElementList formats;
  for (; searched < input_.GetCount(); ++searched) {
    if (input_.GetText(searched) != text) continue;
    (void)formats.FromText(input_.GetInfo(searched++));
    break;
  }
  return formats;
}

namespace {

// Whether the token is a mark: no letter and no digit in it.
bool IsMarkToken(const CRefString& text) {
  if (text.IsEmpty()) return false;
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    const uint8_t base = BaseLetter(static_cast<uint8_t>(text.GetText()[i]));
    if ((base >= 'a' && base <= 'z') || (base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9')) return false;
  }
  return true;
}

// The carried markup of a token's formats (the elements open around it, as
// escaped bytes, their length left off); empty for none.
std::string CarriedOf(const CRefString& info) {
  if (info.IsEmpty()) return std::string();
  CMdfElementList list;
  (void)list.FromText(info);
  const CMdfElement element = list.Find('c', 'M');
  if (element.GetCategory() == '\0' || element.GetValue(0).Type() != kMdfBytes) return std::string();
  const CRefString text = element.GetValue(0).GetText();
  return text.GetLength() < 8 ? std::string() : std::string(text.GetText() + 8, text.GetLength() - 8);
}

// Whether carried markup opens elements (the start tags of a link or a
// span, escaped): a run of them cut in two would be two elements. The
// carried format words of a word processor (a colour, a strike-through)
// are a state that holds until changed, which the writer sets again
// wherever a run needs it: words in it may part like those in bold.
bool OpensElements(const std::string& carried) { return carried.starts_with("\\060"); }

// The most tokens a record's runs are gathered over: far past a sentence.
constexpr uint32_t kMaxGatheredTokens = 4096;

}  // namespace

// Whether the mark stood among the record's tokens between two in the
// formats given and was itself outside them.
bool CDocumentTranslation::StoodBetween(const CRefString& mark, const CRefString& formats) const {
  for (uint32_t i = 1; i + 1 < input_.GetCount(); ++i) {
    if (input_.GetText(i) == mark && input_.GetInfo(i - 1) == formats && input_.GetInfo(i + 1) == formats &&
        input_.GetInfo(i) != formats) {
      return true;
    }
  }
  return false;
}

// A mark the rules moved between two tokens in one format (a full stop
// put in front of a closing quote inside a link) takes that format, so
// that the rules' order does not cut the link or the format in two. A
// mark that stood so in the record keeps its own.
void CDocumentTranslation::JoinFormatsAroundMovedMarks(CSharedWordList& tokens) const {
  // A token the rules made stands for one of the record's tokens of its
  // text that no output token with formats stands for already (the
  // sentence's full stop, not the one that ended a link's text).
  std::map<std::string, std::vector<uint32_t>> unclaimed;
  for (uint32_t i = input_.GetCount(); i-- > 0;) unclaimed[Std(input_.GetText(i))].push_back(i);
  for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
    if (tokens.GetInfo(i).IsEmpty()) continue;
    std::vector<uint32_t>& same = unclaimed[Std(tokens.GetText(i))];
    for (auto at = same.rbegin(); at != same.rend(); ++at) {
      if (input_.GetInfo(*at) != tokens.GetInfo(i)) continue;
      same.erase(std::next(at).base());
      break;
    }
  }
  std::map<std::string, uint32_t> searched;
  for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
    if (!tokens.GetInfo(i).IsEmpty()) continue;
    std::vector<uint32_t>& same = unclaimed[Std(tokens.GetText(i))];
    CMdfElementList formats;
    if (!same.empty()) {
      (void)formats.FromText(input_.GetInfo(same.back()));
      same.pop_back();
    } else {
      formats = FormatsOfNewToken(tokens.GetText(i), searched[Std(tokens.GetText(i))]);
    }
    if (formats.GetCount() == 0 && !IsMarkToken(tokens.GetText(i))) {
      CMdfElementList before = startFormats_;
      if (i > 0 && !tokens.GetInfo(i - 1).IsEmpty()) {
        before = CMdfElementList();
        (void)before.FromText(tokens.GetInfo(i - 1));
      }
      formats = FormatsBetween(before, tokens, i);
    }
    if (formats.GetCount() != 0) tokens.SetEntry(i, tokens.GetText(i), formats.ToText());
  }
  for (uint32_t i = 1; i + 1 < tokens.GetCount(); ++i) {
    const CRefString before = tokens.GetInfo(i - 1);
    if (before.IsEmpty() || before != tokens.GetInfo(i + 1) || before == tokens.GetInfo(i) ||
        tokens.GetInfo(i).IsEmpty() || !IsMarkToken(tokens.GetText(i)) || StoodBetween(tokens.GetText(i), before)) {
      continue;
    }
    tokens.SetEntry(i, tokens.GetText(i), before);
  }
  KeepMarksOutOfEndedSpans(tokens);
}

// Whether the formats of the token before stand outside elements the
// mark's formats have (the mark would leave a link, never enter one).
bool CDocumentTranslation::LeavesElements(const CRefString& mark, const CRefString& before) {
  const std::string own = CarriedOf(mark);
  const std::string outer = CarriedOf(before);
  return own.size() > outer.size() && own.starts_with(outer);
}

// Whether the mark ended a run of its formats in the record, standing
// right after a token in them (a link over "site.").
bool CDocumentTranslation::EndedRun(const CRefString& mark, const CRefString& formats) const {
  for (uint32_t i = 1; i < input_.GetCount(); ++i) {
    if (input_.GetText(i) == mark && input_.GetInfo(i) == formats && input_.GetInfo(i - 1) == formats) return true;
  }
  return false;
}

// A mark that ended a run with the word before it, and that the rules put
// after other words ("the site." as "el sitio siguiente."), stands in the
// formats of the word before it now: the run is not cut in two, and holds
// its words in their order.
void CDocumentTranslation::KeepMarksOutOfEndedSpans(CSharedWordList& tokens) const {
  std::set<std::string> earlier;
  for (uint32_t i = 1; i < tokens.GetCount(); ++i) {
    if (i >= 2) earlier.insert(Std(tokens.GetInfo(i - 2)));
    const CRefString& own = tokens.GetInfo(i);
    if (own.IsEmpty() || own == tokens.GetInfo(i - 1) || tokens.GetInfo(i - 1).IsEmpty() ||
        !IsMarkToken(tokens.GetText(i)) || (i + 1 < tokens.GetCount() && tokens.GetInfo(i + 1) == own) ||
        !earlier.contains(Std(own)) || !LeavesElements(own, tokens.GetInfo(i - 1)) ||
        !EndedRun(tokens.GetText(i), own)) {
      continue;
    }
    tokens.SetEntry(i, tokens.GetText(i), tokens.GetInfo(i - 1));
  }
}

void CDocumentTranslation::ReduceWordFormats(CSharedWordList& tokens) {
  JoinFormatsAroundMovedMarks(tokens);
  GatherCutRuns(tokens);
  CMdfElementList running = startFormats_;
  CMdfElementList defaults;
  (void)defaults.FromText(tokens.GetDefaultInfo());
  (void)running.Override(defaults);
  std::map<std::string, uint32_t> searched;
  rawTokens_.clear();
  for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
    CMdfElementList formats;
    const std::string own = Std(tokens.GetInfo(i));
    if (tokens.GetInfo(i).IsEmpty()) {
      formats = FormatsOfNewToken(tokens.GetText(i), searched[Std(tokens.GetText(i))]);
      if (formats.GetCount() == 0) formats = FormatsBetween(running, tokens, i);
    } else {
      (void)formats.FromText(tokens.GetInfo(i));
    }
    formats.Subtract(running);
    (void)running.Override(formats);
    tokens.SetEntry(i, tokens.GetText(i), formats.ToText());
    // A word the translation left as it was goes out with the format
    // changes it held inside (links that touch, a quote that closes a
    // link), and the formats after it are those it ended in.
    const std::string text = Std(tokens.GetText(i));
    bool kept = false;
    for (SWholeToken& whole : wholeTokens_) {
      if (whole.used || !SameButCase(whole.text, text)) continue;
      whole.used = true;
      if (whole.text != text) whole.raw = InCaseOf(whole.raw, text);
      rawTokens_[i] = &whole;
      (void)running.Override(whole.inside);
      kept = true;
      break;
    }
    // A word the translation changed (a link or an emphasis on part of a
    // word, "-<a>each</a>" as "-je"): each change inside it goes where
    // the part before it or after it is the same in the translation, so
    // the format stays on its part instead of being lost.
    for (SWholeToken& whole : wholeTokens_) {
      if (kept || own.empty()) break;
      std::string raw;
      if (whole.used || whole.info != own || !MappedRaw(whole.raw, whole.text, text, raw)) continue;
      whole.used = true;
      whole.text = text;
      whole.raw = std::move(raw);
      rawTokens_[i] = &whole;
      (void)running.Override(whole.inside);
      break;
    }
  }
  CMdfElementList end = endFormats_;
  end.Subtract(running);
  suffix_ = CRefString::Concat(end.ToText(), suffix_);
}

bool CDocumentTranslation::IsUnfoundWord(uint32_t index, const CSentenceContextRef& context) {
  return CUnfoundWordIndex(context).IsUnfound(index);
}

namespace {

// The escaped bytes of a bytes value, its eight-digit length left off.
std::string_view EscapedBytes(const CMdfElement& element) {
  const CRefString text = element.GetValue(0).GetText();
  return text.GetLength() < 8 ? std::string_view() : std::string_view(text.GetText() + 8, text.GetLength() - 8);
}

bool IsBytesFormat(const CMdfElement& element) { return element.GetValue(0).Type() == kMdfBytes; }

// Where a format change goes against the blank before its word: a change
// that ends a format (a logical turned off, carried markup that closes
// elements) before it, one that begins a format after it, so that blanks
// stay out of the runs they were out of. Carried markup that closes some
// elements and opens others is both.
enum class EChangeSide { kBefore, kAfter, kBoth };

EChangeSide SideOfChange(const CMdfElement& change, const CMdfElement& before) {
  if (before.GetCategory() == '\0') return EChangeSide::kAfter;
  if (change.GetValue(0).Type() == kMdfLogical) {
    return change.GetValue(0).GetInt() == 0 && before.GetValue(0).GetInt() != 0 ? EChangeSide::kBefore
                                                                                 : EChangeSide::kAfter;
  }
  if (!IsBytesFormat(change) || !IsBytesFormat(before)) return EChangeSide::kAfter;
  const std::string_view value = EscapedBytes(change);
  const std::string_view old = EscapedBytes(before);
  if (old.starts_with(value)) return EChangeSide::kBefore;
  return value.starts_with(old) ? EChangeSide::kAfter : EChangeSide::kBoth;
}

}  // namespace

// Whether the record's tokens inside the elements of `key` (a link, a span)
// stood together, in one run.
bool CDocumentTranslation::StoodInOneRun(const std::string& key) const {
  uint32_t runs = 0;
  bool inside = false;
  for (uint32_t i = 0; i < input_.GetCount(); ++i) {
    const std::string carried = CarriedOf(input_.GetInfo(i));
    const bool in = !carried.empty() && carried.starts_with(key);
    if (in && !inside) ++runs;
    inside = in;
  }
  return runs == 1;
}

// A link or span whose words the rules put apart, with words from outside
// it between them ("Luke Sutton's patches" as "Luke parches de Sutton"),
// would come out as two links to one target: its words go together, in
// their order, and the words that stood between follow them, in theirs.
// A run the record itself had in pieces stays as the rules give it.
void CDocumentTranslation::GatherCutRuns(CSharedWordList& tokens) {
  const uint32_t count = tokens.GetCount();
  order_.resize(count);
  for (uint32_t i = 0; i < count; ++i) order_[i] = i;
  if (count < 3 || count > kMaxGatheredTokens) return;
  std::vector<std::string> carried(count);
  std::vector<std::string> keys;
  for (uint32_t i = 0; i < count; ++i) {
    carried[i] = CarriedOf(tokens.GetInfo(i));
    if (!carried[i].empty() && std::find(keys.begin(), keys.end(), carried[i]) == keys.end()) {
      keys.push_back(carried[i]);
    }
  }
  // The outer elements first: a span inside a link goes with the link.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  for (const std::string& key : keys) {
    if (!OpensElements(key)) continue;
    const auto in = [&](uint32_t i) { return carried[i].starts_with(key); };
    uint32_t first = count;
    uint32_t last = 0;
    uint32_t members = 0;
    for (uint32_t i = 0; i < count; ++i) {
      if (!in(i)) continue;
      first = std::min(first, i);
      last = i;
      ++members;
    }
    if (members == 0 || last + 1 - first == members || !StoodInOneRun(key)) continue;
    std::vector<uint32_t> moved;
    for (uint32_t i = first; i <= last; ++i) {
      if (in(i)) moved.push_back(i);
    }
    for (uint32_t i = first; i <= last; ++i) {
      if (!in(i)) moved.push_back(i);
    }
    std::vector<std::pair<CRefString, CRefString>> entries;
    std::vector<std::string> movedCarried;
    std::vector<uint32_t> movedOrder;
    for (const uint32_t i : moved) {
      entries.emplace_back(tokens.GetText(i), tokens.GetInfo(i));
      movedCarried.push_back(carried[i]);
      movedOrder.push_back(order_[i]);
    }
    for (uint32_t k = 0; k < moved.size(); ++k) {
      tokens.SetEntry(first + k, entries[k].first, entries[k].second);
      carried[first + k] = movedCarried[k];
      order_[first + k] = movedOrder[k];
    }
  }
}

bool CDocumentTranslation::IsBlankContext(const CMdfElement& element) const {
  for (const CMdfElement& context : blankContexts_) {
    if (context.GetCode() == element.GetCode() && context.GetCategory() == element.GetCategory() &&
        EscapedBytes(context) == EscapedBytes(element)) {
      return true;
    }
  }
  return false;
}

// A format that ended after a blank (a link whose text ends in one, or in
// an emoji or an image after one) ends after the blank again; a change
// that closes some elements and opens others goes by the blanks' contexts.
void CDocumentTranslation::NoteChangesAfterBlank(const std::string& gap, const std::string& beforeBlank) {
  if (gap.size() <= beforeBlank.size() || gap.compare(0, beforeBlank.size(), beforeBlank) != 0) return;
  CMdfElementList changes;
  std::string other;
  SplitFormats(ElementsOf(gap.substr(beforeBlank.size())), changes, other);
  for (uint32_t i = 0; i < changes.GetCount(); ++i) changesAfterBlanks_.insert(Std(changes.GetAt(i).ToText()));
}

void CDocumentTranslation::NoteBlankContexts(const std::string& beforeBlank, const CMdfElementList& running) {
  CMdfElementList state = running;
  CMdfElementList changes;
  std::string other;
  SplitFormats(ElementsOf(beforeBlank), changes, other);
  (void)state.Override(changes);
  for (uint32_t i = 0; i < changes.GetCount(); ++i) changesBeforeBlanks_.insert(Std(changes.GetAt(i).ToText()));
  for (uint32_t i = 0; i < state.GetCount(); ++i) {
    const CMdfElement element = state.GetAt(i);
    if (IsBytesFormat(element) && !IsBlankContext(element)) blankContexts_.push_back(element);
  }
}

CMdfElement CDocumentTranslation::SharedContext(const CMdfElement& before, const CMdfElement& change) const {
  const std::string_view old = EscapedBytes(before);
  const std::string_view value = EscapedBytes(change);
  CMdfElement shared;
  size_t length = 0;
  for (const CMdfElement& context : blankContexts_) {
    if (context.GetCode() != change.GetCode() || context.GetCategory() != change.GetCategory()) continue;
    const std::string_view bytes = EscapedBytes(context);
    if (bytes.size() < old.size() && old.starts_with(bytes) && value.starts_with(bytes) &&
        (shared.GetCategory() == '\0' || bytes.size() > length)) {
      shared = context;
      length = bytes.size();
    }
  }
  return shared;
}

// Markup that closes some elements and opens others: the blank goes into
// the run whose context blanks stood in at the source's run boundaries;
// else back to the context both runs share (written into ending) before
// it; else into the run before.
bool CDocumentTranslation::SwitchGoesBeforeBlank(const CMdfElement& before, const CMdfElement& change,
                                                  std::string& ending) const {
  if (IsBlankContext(change)) return true;
  if (IsBlankContext(before)) return false;
  const CMdfElement shared = SharedContext(before, change);
  if (shared.GetCategory() != '\0') ending += Std(shared.ToText());
  return false;
}

void CDocumentTranslation::TakeBreakNumbers(CSharedWordList& tokens, std::vector<int32_t>& before,
                                            std::vector<int32_t>& later) const {
  before.assign(tokens.GetCount(), -1);
  later.assign(tokens.GetCount(), -1);
  for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
    CRefString info = tokens.GetInfo(i);
    int32_t number = -1;
    int32_t next = -1;
    ::TakeBreakNumbers(info, number, next);
    if (number < 0 && next < 0) continue;
    tokens.SetEntry(i, tokens.GetText(i), info);
    if (number >= 0 && static_cast<size_t>(number) < breaks_.size()) before[i] = number;
    if (next >= 0 && static_cast<size_t>(next) < breaks_.size()) later[i] = next;
  }
}

CRefString CDocumentTranslation::WriteSegmentText(CSharedWordList& tokens, const CSentenceContextRef& context,
                                                  const CRefString& markerPrefix, const CRefString& markerSuffix) {
  std::vector<int32_t> breakBefore;
  std::vector<int32_t> breakLater;
  TakeBreakNumbers(tokens, breakBefore, breakLater);
  ReduceWordFormats(tokens);
  // Each break goes in front of the first token written that stands for
  // the word after it (GatherCutRuns may have moved the tokens: order_
  // gives each one's place before), else for the word after that one,
  // else at the sentence's end.
  std::vector<uint32_t> carrier(breaks_.size(), tokens.GetCount());
  for (const std::vector<int32_t>* numbers : {&breakBefore, &breakLater}) {
    std::vector<bool> found(breaks_.size(), false);
    for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
      const uint32_t source = i < order_.size() ? order_[i] : i;
      const int32_t number = source < numbers->size() ? (*numbers)[source] : -1;
      if (number < 0 || found[static_cast<size_t>(number)]) continue;
      found[static_cast<size_t>(number)] = true;
      if (carrier[static_cast<size_t>(number)] == tokens.GetCount()) carrier[static_cast<size_t>(number)] = i;
    }
  }
  const CUnfoundWordIndex unfoundWords(context);
  CMdfElementList running = startFormats_;
  CMdfElementList defaults;
  (void)defaults.FromText(tokens.GetDefaultInfo());
  (void)running.Override(defaults);
  std::string out;
  CTokenSpacing spacing;
  bool previousUnfound = false;
  // A blank the source had after a dash or an ellipsis, which the next
  // token gets back.
  bool blankAfterMark = false;
  for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
    const bool unfound = unfoundWords.IsUnfound(i < order_.size() ? order_[i] : i);
    if (previousUnfound && !unfound) out += "<cz1l0>";
    const auto whole = rawTokens_.find(i);
    std::string text = whole == rawTokens_.end() ? Escaped(Std(tokens.GetText(i))) : whole->second->raw;
    CMdfElementList changes;
    (void)changes.FromText(tokens.GetInfo(i));
    std::string ending;
    std::string beginning;
    for (uint32_t k = 0; k < changes.GetCount(); ++k) {
      const CMdfElement change = changes.GetAt(k);
      const CMdfElement before = running.Find(change.GetCategory(), change.GetCode());
      const std::string written = Std(change.ToText());
      EChangeSide side = changesBeforeBlanks_.contains(written) ? EChangeSide::kBefore : SideOfChange(change, before);
      if (side == EChangeSide::kBefore && !changesBeforeBlanks_.contains(written) &&
          changesAfterBlanks_.contains(written)) {
        side = EChangeSide::kAfter;
      }
      if (side == EChangeSide::kBoth) {
        side = SwitchGoesBeforeBlank(before, change, ending) ? EChangeSide::kBefore : EChangeSide::kAfter;
      }
      (side == EChangeSide::kBefore ? ending : beginning) += Std(change.ToText());
    }
    (void)running.Override(changes);
    out += ending;
    const std::string own = Std(tokens.GetText(i));
    const SSpacedMark* const mark = spacedMarks_.Take(own);
    const bool markBlank = (mark != nullptr && mark->before) || (blankAfterMark && !TakesNoBlankBefore(own));
    const bool signWithoutBlank = mark != nullptr && !mark->before;
    bool broken = false;
    for (size_t k = 0; k < breaks_.size(); ++k) {
      if (carrier[k] != i) continue;
      // The tab or line break stands in place of the blank, with its own.
      if (!broken) {
        while (!out.empty() && out.back() == ' ') out.pop_back();
      }
      broken = true;
      const size_t object = breaks_[k].find(kObjectMark);
      if (object == std::string::npos) {
        out += breaks_[k];
        continue;
      }
      out.append(breaks_[k], 0, object);
      out += beginning;
      beginning.clear();
      out.append(breaks_[k], object + 1);
    }
    if (!broken && !signWithoutBlank &&
        (spacing.WantsBlankBefore(text) || (markBlank && !out.empty() && out.back() != ' '))) {
      out += ' ';
    }
    blankAfterMark = mark != nullptr && mark->after;
    out += beginning;
    if (unfound) {
      if (!previousUnfound) out += "<cz1l1>";
      text = Std(markerPrefix) + text + Std(markerSuffix);
    }
    spacing.AppendToken(out, text);
    if (whole != rawTokens_.end()) (void)running.Override(whole->second->inside);
    previousUnfound = unfound;
  }
  // A break whose word the translation left out still stands in the
  // record, at its sentence's end.
  for (size_t k = 0; k < breaks_.size(); ++k) {
    if (carrier[k] != tokens.GetCount()) continue;
    std::string kept = breaks_[k];
    std::erase(kept, kObjectMark);
    out += kept;
  }
  return Ref(Std(prefix_) + out + Std(suffix_));
}
