#include "model/sentence/TokenSpacing.h"

#include <array>

#include "model/sentence/TokenSourceMap.h"
#include "model/sentence/WordLink.h"

namespace {

using namespace std::string_view_literals;

// Texts written without a blank before them. ")" and "%" stand twice; the
// tables are kept whole as the join has always read them.
constexpr std::string_view kNoBlankBefore[] = {
    ","sv,    "."sv,    ";"sv,    "\x85"sv, "?"sv,    "!"sv,    ")"sv,     ">>"sv,  "--"sv,
    "\"-"sv,  "'-"sv,   ":"sv,    "]"sv,    "}"sv,    ")"sv,    "%"sv,     "\x94"sv, "\x92"sv,
    "\x96"sv, "\x97"sv, "\xBB"sv, "\xA2"sv, "%"sv,    "\\062"sv, "..."sv,  ".."sv};
// Texts written without a blank after them.
constexpr std::string_view kNoBlankAfter[] = {
    "("sv,    "{"sv,    "["sv,    "-\""sv,  "-'"sv,   "<<"sv,   "--"sv,     "\x93"sv,
    "$"sv,    "\xA2"sv, "\xBF"sv, "\xA1"sv, "\x91"sv, "\x82"sv, "\x84"sv,   "\x96"sv,
    "\x97"sv, "\xAB"sv, "\xA3$"sv, "#"sv,   "\xA5"sv, "\\060"sv};

constexpr size_t kLongestEntry = 4;

// The one-character entries of a table as a byte map, so that the common
// case (a word, a single mark) is answered without comparing texts.
template <size_t N>
constexpr std::array<bool, 256> SingleCharacters(const std::string_view (&table)[N]) {
  std::array<bool, 256> single{};
  for (const std::string_view entry : table) {
    if (entry.size() == 1) single[static_cast<uint8_t>(entry[0])] = true;
  }
  return single;
}

constexpr std::array<bool, 256> kSingleBefore = SingleCharacters(kNoBlankBefore);
constexpr std::array<bool, 256> kSingleAfter = SingleCharacters(kNoBlankAfter);

template <size_t N>
bool InTable(const std::string_view (&table)[N], const std::array<bool, 256>& single,
             std::string_view text) {
  if (text.empty() || text.size() > kLongestEntry) return false;
  if (text.size() == 1) return single[static_cast<uint8_t>(text[0])];
  for (const std::string_view entry : table) {
    if (entry == text) return true;
  }
  return false;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The dashes and the ellipsis, the brackets, the double quotation marks
// (the splitter's straight ones, which it may read the wrong way round,
// the curly and low ones, which open in one language and close in
// another, the chevrons, single and double, and their doubled "<<"),
// the comparison signs, the currency, per cent and number signs, and the
// signs a heading may set right after a word (bullet, section, copyright,
// pilcrow). Single quotation marks are not among them: the right one is
// the apostrophe too.
constexpr std::string_view kSpacedMarks[] = {
    "\x85"sv, "..."sv,  "\x96"sv, "\x97"sv, "--"sv,   "("sv,    ")"sv,    "["sv,    "]"sv,
    "{"sv,    "}"sv,    "-\""sv,  "\"-"sv,  "\x93"sv, "\x94"sv, "\x84"sv, "\xAB"sv, "\xBB"sv,
    "\x8B"sv, "\x9B"sv, "<<"sv,   ">>"sv,   "<"sv,    ">"sv,    "$"sv,    "\x80"sv, "\xA2"sv,
    "\xA3"sv, "\xA5"sv, "%"sv,    "#"sv,    "\x95"sv, "\xA7"sv, "\xA9"sv, "\xB6"sv};

constexpr std::array<bool, 256> kSingleSpaced = SingleCharacters(kSpacedMarks);

bool IsChevron(std::string_view text) {
  return text == "\xAB" || text == "\xBB" || text == "\x8B" || text == "\x9B";
}

// Sentence punctuation: a token the tables write without a blank before
// it that is no spaced mark.
bool IsPunctuation(std::string_view text) { return TakesNoBlankBefore(text) && !IsSpacedMark(text); }

}  // namespace

bool TakesNoBlankBefore(std::string_view text) {
  return InTable(kNoBlankBefore, kSingleBefore, text);
}

bool TakesNoBlankAfter(std::string_view text) { return InTable(kNoBlankAfter, kSingleAfter, text); }

bool IsSpacedMark(std::string_view text) { return InTable(kSpacedMarks, kSingleSpaced, text); }

// The blank after a mark is the one after the punctuation that follows it
// (a translation may set the punctuation before the mark: "Frage". -
// becomes Frage." -). A chevron's blank inside its pair is typography of
// the source's language, which the target's spacing replaces: the opening
// one takes none after it, the closing one none before it.
void CSpacedMarks::NoteToken(std::string_view text, bool blankBefore) {
  const bool punctuation = IsPunctuation(text);
  const bool afterPunctuation = lastWasPunctuation_;
  lastWasPunctuation_ = punctuation;
  if (lastWasMark_ && punctuation) return;
  if (lastWasMark_ && marks_.size() - 1 != openChevronAt_) marks_.back().after = blankBefore;
  lastWasMark_ = IsSpacedMark(text);
  if (!lastWasMark_) return;
  const bool chevron = IsChevron(text);
  const bool closes = chevron && openChevron_;
  marks_.push_back({std::string(text), blankBefore && !closes, true, false, afterPunctuation});
  if (chevron) {
    openChevron_ = !closes;
    openChevronAt_ = SIZE_MAX;
    if (openChevron_) {
      openChevronAt_ = marks_.size() - 1;
      marks_.back().after = false;
    }
  }
}

void CSpacedMarks::StartSentence() {
  marks_.clear();
  firstFree_ = 0;
  lastWasMark_ = false;
  lastWasPunctuation_ = false;
  openChevronAt_ = SIZE_MAX;
}

const SSpacedMark* CSpacedMarks::Take(std::string_view text) {
  if (!IsSpacedMark(text)) return nullptr;
  // Marks are mostly taken in order: the search starts at the first one
  // not yet taken.
  while (firstFree_ < marks_.size() && marks_[firstFree_].used) ++firstFree_;
  for (size_t i = firstFree_; i < marks_.size(); ++i) {
    SSpacedMark& mark = marks_[i];
    if (mark.used || mark.text != text) continue;
    mark.used = true;
    return &mark;
  }
  return nullptr;
}

bool HasVisibleText(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close == std::string_view::npos) return false;
      i = close;
      continue;
    }
    if (text[i] != ' ' && text[i] != '\t') return true;
  }
  return false;
}

CUnfoundWordIndex::CUnfoundWordIndex(const CSentenceContextRef& wordMap) {
  const CSentenceContext* const context = wordMap.Get();
  if (context == nullptr) return;
  const CTokenSourceMap& map = context->GetTargetTokenMap();
  const uint32_t entries = map.GetEntryCount();
  if (entries == 0) return;
  // The flag of the first link that points at each target entry: 0 none
  // or found, 1 unfound, 2 no link yet.
  constexpr uint8_t kNoLink = 2;
  std::vector<uint8_t> atPosition(entries, kNoLink);
  for (uint32_t i = 0; i < context->GetWordLinkCount(); ++i) {
    const CWordLinkRef link = context->GetWordLink(i);
    const int32_t position = link.GetTargetPosition();
    if (position < 0 || static_cast<uint32_t>(position) >= entries) continue;
    uint8_t& slot = atPosition[static_cast<uint32_t>(position)];
    if (slot == kNoLink) slot = link.HasFlag2() ? 1 : 0;
  }
  // Each word's piece as the map's FindPiece(word, 0, 0) answers it: its
  // first entry that starts at offset 0.
  const int32_t words = map.GetWordCount();
  if (words <= 0) return;
  unfound_.assign(static_cast<uint32_t>(words), 0);
  std::vector<uint8_t> seen(static_cast<uint32_t>(words), 0);
  for (uint32_t e = 0; e < entries; ++e) {
    const SSpanEntry& entry = map.GetEntry(e);
    if (entry.start != 0 || entry.wordIndex < 0 || entry.wordIndex >= words) continue;
    const auto word = static_cast<uint32_t>(entry.wordIndex);
    if (seen[word] != 0) continue;
    seen[word] = 1;
    unfound_[word] = atPosition[e] == 1 ? 1 : 0;
  }
}

// Between two source marks either one's blank stands; a source mark after
// a token of the target's own that takes no blank after it (an inverted
// mark the rules set) gets none, after sentence punctuation the tables'
// blank or its own; a token after a source mark has the
// blank the source had after the mark, unless it is punctuation that
// takes none.
bool CTokenSpacing::WantsBlankBefore(std::string_view text, const SSpacedMark* mark) const {
  if (!started_) return false;
  if (mark != nullptr) {
    if (afterMark_) return mark->before || markBlankAfter_;
    // Punctuation the translation set before the mark keeps its blank.
    if (afterPunctuation_ && !mark->afterPunctuation) return WantsBlankBefore(text) || mark->before;
    return blankWanted_ && mark->before;
  }
  if (afterMark_) return markBlankAfter_ && !TakesNoBlankBefore(text);
  return WantsBlankBefore(text);
}

void CTokenSpacing::AppendToken(std::string& out, std::string_view text, const SSpacedMark* mark) {
  if (text.size() == 2 && ((text[0] == '-' && IsQuote(text[1])) ||
                           (IsQuote(text[0]) && text[1] == '-'))) {
    out += text[0] == '-' ? text[1] : text[0];
  } else {
    out += text;
  }
  started_ = true;
  blankWanted_ = !TakesNoBlankAfter(text);
  afterPunctuation_ = mark == nullptr && IsPunctuation(text);
  afterMark_ = mark != nullptr;
  markBlankAfter_ = mark != nullptr && mark->after;
}

SUnfoundMarkers UnfoundMarkersFor(const CRefString& selectedValue) {
  SUnfoundMarkers markers;
  if (selectedValue == "*") {
    markers.begin = "*";
  } else if (selectedValue == "[]") {
    markers.begin = "[";
    markers.end = "]";
  }
  return markers;
}

void AppendJoinedWords(std::string& out, CTokenSpacing& spacing, const CSharedWordList& words,
                       const CSentenceContextRef& wordMap, const SUnfoundMarkers& markers,
                       bool withSeparators, CSpacedMarks* sourceMarks) {
  const CUnfoundWordIndex unfound(wordMap);
  const bool marked = !markers.begin.IsEmpty() || !markers.end.IsEmpty();
  std::string wrapped;
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    std::string_view text = AsView(words.GetText(i));
    const SSpacedMark* const mark = sourceMarks != nullptr ? sourceMarks->Take(text) : nullptr;
    if (spacing.WantsBlankBefore(text, mark)) out += ' ';
    if (marked && unfound.IsUnfound(i)) {
      wrapped.assign(AsView(markers.begin));
      wrapped += text;
      wrapped += AsView(markers.end);
      text = wrapped;
    }
    if (withSeparators) out += AsView(words.GetInfo(i));
    spacing.AppendToken(out, text, mark);
  }
}
