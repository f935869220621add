#include "analysis/TextSplitter.h"

#include <array>
#include <cassert>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string_view>

namespace {

// ---------------------------------------------------------------------------
// Character classes

constexpr std::array<uint8_t, 256> MakeClassTable() {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = kCharLetter;
  for (int c = 0x00; c <= 0x1F; ++c) table[c] = kCharControl;
  for (int c = 0x21; c <= 0x2F; ++c) table[c] = kCharPunctuation;
  for (int c = 0x3A; c <= 0x40; ++c) table[c] = kCharPunctuation;
  for (int c = 0x5B; c <= 0x60; ++c) table[c] = kCharPunctuation;
  for (int c = 0x7B; c <= 0x7F; ++c) table[c] = kCharPunctuation;
  for (int c = '0'; c <= '9'; ++c) table[c] = kCharDigit;
  table['_'] = kCharLetter;
  table['+'] = kCharLetter;
  table['<'] = kCharOpenAngle;
  table['>'] = kCharCloseAngle;
  table['-'] = kCharHyphen;
  table[' '] = kCharBlank;
  table['\t'] = kCharTab;
  // The marks of the upper half; every other byte there is a letter.
  for (const int c : {0x82, 0x84, 0x85, 0x91, 0x92, 0x93, 0x94, 0x96, 0x97, 0xA1, 0xA2, 0xA3,
                      0xA5, 0xAB, 0xBB, 0xBF}) {
    table[c] = kCharPunctuation;
  }
  return table;
}

constexpr std::array<uint8_t, 256> kClassTable = MakeClassTable();

bool IsMarkClass(uint8_t k) {
  return k == kCharPunctuation || k == kCharOpenAngle || k == kCharHyphen || k == kCharCloseAngle;
}

bool IsWordClass(uint8_t k) { return k == kCharLetter || k == kCharDigit; }

// ---------------------------------------------------------------------------
// Mark lists

bool InList(std::string_view text, std::initializer_list<std::string_view> list) {
  for (const std::string_view item : list) {
    if (item == text) return true;
  }
  return false;
}

constexpr std::string_view kSymbols[] = {":\\", "...", "..", "``", "--", "\x91\x91", "''",
                                         ":=",  "==",  "<=", ">=", "!=", "<>",       ">>",
                                         "<<",  "&&",  "||", "==>"};

// ---------------------------------------------------------------------------
// The three-digit escape of the tagged kind: the digits stand for the
// character (100 d1 + 10 d2 + d3) modulo 256, each digit taken as its byte
// minus '0' whatever it is; a digit missing at the end counts as the byte 0.
// Reads at most three bytes and never past the end.
uint8_t DecodeEscape(const char* text, uint32_t length, uint32_t& position) {
  int32_t value = 0;
  for (int i = 0; i < 3; ++i) {
    const int32_t byte = position < length ? static_cast<uint8_t>(text[position++]) : 0;
    value = value * 10 + (byte - '0');
  }
  return static_cast<uint8_t>(((value % 256) + 256) % 256);
}

std::string_view View(const CRefString* text) {
  if (text == nullptr) return {};
  return std::string_view(text->GetText(), text->GetLength());
}

}  // namespace

uint8_t GetCharClass(uint8_t byte) { return kClassTable[byte]; }

bool IsClosingMark(const char* text, uint32_t length) {
  const std::string_view t(text, length);
  if (length == 1) return std::string_view(")\"]}'`.!?\x92").find(t[0]) != std::string_view::npos;
  return InList(t, {"''", "\x92\x92"});
}

bool IsOpeningMark(const char* text, uint32_t length) {
  const std::string_view t(text, length);
  if (length == 0) return false;
  if (length == 1) {
    return std::string_view("\"'([{<\xBF\xA1\x84\x8B\x91\x93\xB8\xAB").find(t[0]) !=
           std::string_view::npos;
  }
  return InList(t, {"--", ">>", "<<", "``", "\x91\x91"});
}

bool IsWordBreakMark(const char* text, uint32_t length) {
  const std::string_view t(text, length);
  if (length == 0) return false;
  if (length == 1) return t[0] == '<';
  return InList(t, {"--", ">>", "<<", "..", "..."});
}

bool IsSymbol(const char* text, uint32_t length) {
  const std::string_view t(text, length);
  for (const std::string_view symbol : kSymbols) {
    if (symbol == t) return true;
  }
  return false;
}

bool IsSymbolPrefix(const char* text, uint32_t length) {
  const std::string_view t(text, length);
  for (const std::string_view symbol : kSymbols) {
    if (symbol.substr(0, t.size()) == t) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The splitter

struct CTextSplitter::SScan {
  const char* text;
  uint32_t length;
};

namespace {

// The accumulator during one scan. Most tokens are a stretch of the text
// itself, so the accumulator is a slice of it (no copy per character)
// until a character comes that is not the next byte of the text (an
// escape, or a character after a tag inside the token); from then on it is
// a string of its own.
class CTokenText {
 public:
  explicit CTokenText(const char* text) : text_(text) {}

  void Empty(uint32_t at) {
    start_ = at;
    length_ = 0;
    if (owned_) {
      built_.Empty();
      owned_ = false;
    }
  }
  // Appends the character read at `at` (at is the index of its byte;
  // `decoded` when it is not that byte but an escape's result).
  void Append(uint8_t c, uint32_t at, bool decoded) {
    if (!owned_) {
      if (!decoded && (length_ == 0 || at == start_ + length_)) {
        if (length_ == 0) start_ = at;
        ++length_;
        return;
      }
      built_ = CRefString::FromBytes(text_ + start_, length_);
      owned_ = true;
    }
    if (c == 0) {
      built_.Append(CRefString::FromChar('\0'));
    } else {
      built_.AppendChar(static_cast<char>(c));
    }
    ++length_;
  }
  // Appends the `count` bytes of the text from `at` on, as they are.
  void AppendRun(uint32_t at, uint32_t count) {
    if (!owned_ && at == start_ + length_) {
      length_ += count;
      return;
    }
    if (!owned_) {
      built_ = CRefString::FromBytes(text_ + start_, length_);
      owned_ = true;
    }
    built_.Append(CRefString::FromBytes(text_ + at, count));
    length_ += count;
  }
  // Cuts back to the first n characters.
  void CutTo(uint32_t n) {
    assert(n <= length_);
    if (owned_) built_.DropRight(length_ - n);
    length_ = n;
  }
  uint32_t Length() const { return length_; }
  const char* Data() const { return owned_ ? built_.GetText() : text_ + start_; }
  CRefString Take() const { return owned_ ? built_ : CRefString::FromBytes(text_ + start_, length_); }

 private:
  const char* text_;
  uint32_t start_ = 0;
  uint32_t length_ = 0;
  bool owned_ = false;
  CRefString built_;
};

// A saved scanning state inside one scan. Once the token has begun, the
// accumulator and the pending gap only grow until a restore, so their
// lengths and the position say all, and restoring cuts them back.
struct SMark {
  uint32_t position;
  uint32_t accumulated;
  uint32_t pending;
};

}  // namespace

void CTextSplitter::Reset(const CRefString& text) {
  text_ = &text;
  status_ = 0;
  scratch_[0] = scratch_[1] = scratch_[2] = 0;
  position_ = 0;
  token_.Empty();
  accumulator_.Empty();
  gap_.Empty();
  pendingGap_.Empty();
}

void CTextSplitter::SavePosition(CSplitterState& state) const {
  state.pendingGap = pendingGap_;
  state.position = position_;
  state.accumulator = accumulator_;
}

void CTextSplitter::RestorePosition(const CSplitterState& state) {
  pendingGap_ = state.pendingGap;
  position_ = state.position <= text_->GetLength() ? state.position : text_->GetLength();
  accumulator_ = state.accumulator;
}

void CTextSplitter::CopyStateTo(CTextSplitter& copy) const {
  copy.text_ = text_;
  copy.status_ = status_;
  for (int i = 0; i < 3; ++i) copy.scratch_[i] = scratch_[i];
  copy.position_ = position_;
  copy.token_ = token_;
  copy.gap_ = gap_;
  copy.pendingGap_ = pendingGap_;
  copy.accumulator_ = accumulator_;
}

int CTextSplitter::NextToken() { return RunTokenMachine(IsTagged()); }

int CTextSplitter::RunTokenMachine(bool tagged) {
  return tagged ? ScanToken<true>() : ScanToken<false>();
}

template <bool Tagged>
int CTextSplitter::ScanToken() {
  accumulator_.Empty();
  if (status_ == kSplitterBrokenTag) {
    // Broken markup ended the text; it stays ended until a reset.
    token_.Empty();
    gap_.Empty();
    return kTokenEnd;
  }
  const char* const text = text_->GetText();
  const uint32_t length = text_->GetLength();
  CTokenText acc(text);
  acc.Empty(position_);
  int state = 0;
  bool inTag = false;
  SMark a{};
  SMark b{};
  SMark c{};
  // The punctuation run after a word; only its first four bytes matter,
  // since no word-break mark is longer than three.
  char look[4] = {};
  uint32_t lookLength = 0;
  const auto addLook = [&](uint8_t ch) {
    if (lookLength < sizeof look) look[lookLength] = static_cast<char>(ch);
    ++lookLength;
  };
  const auto mark = [&]() -> SMark {
    return {position_, acc.Length(), Tagged ? pendingGap_.GetLength() : 0};
  };
  const auto restore = [&](const SMark& m) {
    position_ = m.position;
    acc.CutTo(m.accumulated);
    if constexpr (Tagged) {
      assert(m.pending <= pendingGap_.GetLength());
      pendingGap_.DropRight(pendingGap_.GetLength() - m.pending);
    }
  };
  const auto finish = [&](int kind) -> int {
    token_ = acc.Take();
    return kind;
  };
  const auto finishQuote = [&](const char* quoteToken) -> int {
    if (acc.Length() == 1 && acc.Data()[0] == '"') {
      token_ = quoteToken;
      return kTokenPunctuation;
    }
    return finish(kTokenPunctuation);
  };
  // The common stretches in one go: a run of letters (state 3) or of
  // letters and digits (state 4) only grows the token, and a run of blanks
  // before a token (state 0) is dropped; no byte of a run is "<", "\\",
  // "." or "'", so the tagged kind's reading and the state's other rows
  // never apply inside it.
  const auto skipRun = [&](bool (*inRun)(uint8_t)) {
    uint32_t end = position_;
    while (end < length && inRun(kClassTable[static_cast<uint8_t>(text[end])])) ++end;
    return end;
  };
  const auto appendRun = [&](bool (*inRun)(uint8_t)) {
    const uint32_t end = skipRun(inRun);
    acc.AppendRun(position_, end - position_);
    position_ = end;
  };

  for (;;) {
    a = mark();
    const bool atEnd = position_ >= length;
    const uint32_t at = position_;
    uint8_t ch = atEnd ? 0 : static_cast<uint8_t>(text[position_++]);
    bool decoded = false;
    if constexpr (Tagged) {
      if (inTag) {
        if (atEnd) {
          // A tag left open at the end stays in the pending gap, and the
          // end is read as the end.
          inTag = false;
        } else if (ch == '<') {
          status_ = kSplitterBrokenTag;
          token_.Empty();
          gap_ = static_cast<CRefString&&>(pendingGap_);
          pendingGap_.Empty();
          return kTokenEnd;
        } else {
          if (ch == 0) {
            pendingGap_.Append(CRefString::FromChar('\0'));
          } else {
            pendingGap_.AppendChar(static_cast<char>(ch));
          }
          if (ch == '>') inTag = false;
          continue;
        }
      } else if (!atEnd && ch == '<') {
        inTag = true;
        pendingGap_.AppendChar('<');
        continue;
      } else if (!atEnd && ch == '\\') {
        ch = DecodeEscape(text, length, position_);
        decoded = true;
      }
    }
    const uint8_t k = atEnd ? uint8_t{kCharEnd} : kClassTable[ch];
    const uint32_t before = acc.Length();
    if (!atEnd) acc.Append(ch, at, decoded);

    switch (state) {
      case 0:
        if (k == kCharLetter || k == kCharDigit || IsMarkClass(k)) {
          gap_ = static_cast<CRefString&&>(pendingGap_);
          pendingGap_.Empty();
          if (k == kCharLetter) {
            state = 3;
            appendRun([](uint8_t cls) { return cls == kCharLetter; });
          } else if (k == kCharDigit) {
            state = 4;
            appendRun(IsWordClass);
          } else {
            state = 5;
            b = mark();
          }
        } else if (k == kCharEnd) {
          gap_ = static_cast<CRefString&&>(pendingGap_);
          pendingGap_.Empty();
          token_.Empty();
          return kTokenEnd;
        } else {
          // Blanks between tokens are dropped.
          position_ = skipRun([](uint8_t cls) { return cls == kCharBlank; });
          acc.Empty(position_);
        }
        break;

      case 3:  // letters
        if (!atEnd && ch == '.') {
          b = a;
          c = mark();
          lookLength = 0;
          addLook(ch);
          state = 7;
        } else if (k == kCharLetter || (!atEnd && ch == '\'')) {
          appendRun([](uint8_t cls) { return cls == kCharLetter; });
        } else if (k == kCharDigit) {
          state = 4;
        } else if (IsMarkClass(k) && ch != '<') {
          lookLength = 0;
          addLook(ch);
          b = a;
          state = 6;
        } else {
          restore(a);
          return finish(kTokenWord);
        }
        break;

      case 4:  // begun with a digit, or mixed
        if (IsWordClass(k)) {
          appendRun(IsWordClass);
        } else if (IsMarkClass(k) && ch != '<') {
          lookLength = 0;
          addLook(ch);
          b = a;
          state = 8;
        } else {
          restore(a);
          return finish(kTokenNumber);
        }
        break;

      case 5:  // punctuation
        if (IsWordClass(k)) {
          if (IsOpeningMark(acc.Data(), before)) {
            restore(a);
            return finishQuote(kOpeningQuoteToken);
          }
          if (IsOpeningMark(acc.Data(), b.accumulated)) {
            restore(b);
            return finish(kTokenPunctuation);
          }
          state = 4;
        } else if (IsMarkClass(k) && IsSymbol(acc.Data(), acc.Length())) {
          b = mark();
        } else if (IsMarkClass(k) && IsSymbolPrefix(acc.Data(), acc.Length())) {
        } else {
          restore(b);
          return finishQuote(kClosingQuoteToken);
        }
        break;

      case 6:    // a word followed by punctuation
      case 8: {  // a digit token followed by punctuation
        const int result = state == 6 ? kTokenWord : kTokenNumber;
        if (!atEnd) addLook(ch);
        if (IsWordClass(k)) {
          state = 4;
        } else if (IsMarkClass(k)) {
          const char markChar = static_cast<char>(ch);
          if (IsClosingMark(&markChar, 1) ||
              (lookLength <= 3 && IsWordBreakMark(look, lookLength))) {
            restore(b);
            return finish(result);
          }
        } else {
          restore(b);
          return finish(result);
        }
        break;
      }

      case 7:  // letters and a period
        if (!atEnd) addLook(ch);
        if (k == kCharLetter) {
          state = 3;
        } else if (k == kCharDigit) {
          state = 4;
        } else if (!atEnd && ch == '.') {
          // The word alone: the periods come next, as one mark.
          restore(b);
          return finish(kTokenWord);
        } else {
          restore(c);
          return finish(kTokenWordPeriod);
        }
        break;

      default:
        assert(false);
        return finish(kTokenEnd);
    }
  }
}

// ---------------------------------------------------------------------------
// The scanners the segmenter does not use

bool CTextSplitter::ReadDecoded(const SScan& scan, uint8_t& ch) {
  if (position_ >= scan.length) return false;
  ch = static_cast<uint8_t>(scan.text[position_++]);
  if (ch == '\\' && IsTagged()) ch = DecodeEscape(scan.text, scan.length, position_);
  return true;
}

bool CTextSplitter::TakeTag(const SScan& scan) {
  if (!IsTagged() || position_ >= scan.length || scan.text[position_] != '<') return false;
  const uint32_t start = position_;
  const void* close = std::memchr(scan.text + start, '>', scan.length - start);
  position_ = close != nullptr
                  ? static_cast<uint32_t>(static_cast<const char*>(close) - scan.text) + 1
                  : scan.length;
  pendingGap_.Append(CRefString::FromBytes(scan.text + start, position_ - start));
  return true;
}

namespace {

// Which classes continue a run that began with a class.
bool ContinuesRun(uint8_t first, uint8_t next, bool lines) {
  if (IsWordClass(first)) return IsWordClass(next);
  if (first == kCharBlank || first == kCharTab) return next == kCharBlank || next == kCharTab;
  if (lines && IsMarkClass(first)) return IsMarkClass(next);
  return false;
}

}  // namespace

int CTextSplitter::ScanCharToken() {
  const SScan scan{text_->GetText(), text_->GetLength()};
  gap_.Empty();
  pendingGap_.Empty();
  accumulator_.Empty();
  if (TakeTag(scan)) {
    token_ = static_cast<CRefString&&>(pendingGap_);
    pendingGap_.Empty();
    return kTokenTag;
  }
  uint8_t ch = 0;
  if (!ReadDecoded(scan, ch)) {
    token_.Empty();
    return kTokenEnd;
  }
  const uint8_t first = kClassTable[ch];
  if (first == kCharControl) {
    token_ = CRefString::FromChar(static_cast<char>(ch));  // a zero byte too
    return kTokenControl;
  }
  accumulator_.AppendChar(static_cast<char>(ch));
  for (;;) {
    const uint32_t at = position_;
    if (at < scan.length && IsTagged() && scan.text[at] == '<') break;
    if (!ReadDecoded(scan, ch) || !ContinuesRun(first, kClassTable[ch], false)) {
      position_ = at;
      break;
    }
    accumulator_.AppendChar(static_cast<char>(ch));
  }
  token_ = accumulator_;
  switch (first) {
    case kCharLetter:
      return kTokenWord;
    case kCharDigit:
      return kTokenNumber;
    case kCharBlank:
    case kCharTab:
      return kTokenBlank;
    default:
      return kTokenPunctuation;
  }
}

int CTextSplitter::ScanTabField() {
  const SScan scan{text_->GetText(), text_->GetLength()};
  gap_.Empty();
  pendingGap_.Empty();
  accumulator_.Empty();
  if (position_ >= scan.length) {
    token_.Empty();
    return kTokenEnd;
  }
  while (position_ < scan.length) {
    if (scan.text[position_] == '\t') {
      ++position_;
      break;
    }
    if (TakeTag(scan)) continue;
    uint8_t ch = 0;
    if (!ReadDecoded(scan, ch)) break;
    if (ch == 0) {
      accumulator_.Append(CRefString::FromChar('\0'));  // AppendChar would drop it
    } else {
      accumulator_.AppendChar(static_cast<char>(ch));
    }
  }
  token_ = accumulator_;
  gap_ = static_cast<CRefString&&>(pendingGap_);
  pendingGap_.Empty();
  return kTokenField;
}

int CTextSplitter::ScanLineToken() {
  const SScan scan{text_->GetText(), text_->GetLength()};
  gap_.Empty();
  pendingGap_.Empty();
  accumulator_.Empty();
  while (TakeTag(scan)) {
  }
  gap_ = static_cast<CRefString&&>(pendingGap_);
  pendingGap_.Empty();
  uint8_t ch = 0;
  if (!ReadDecoded(scan, ch)) {
    token_.Empty();
    return kTokenEnd;
  }
  if (ch == '\r' || ch == '\n') {
    if (ch == '\r' && position_ < scan.length && scan.text[position_] == '\n') {
      ++position_;
      token_ = "\r\n";
    } else {
      token_ = CRefString::FromChar(static_cast<char>(ch));
    }
    return kTokenLineEnd;
  }
  const uint8_t first = kClassTable[ch];
  if (first == kCharControl) {
    token_ = CRefString::FromChar(static_cast<char>(ch));
    return kTokenControl;
  }
  accumulator_.AppendChar(static_cast<char>(ch));
  for (;;) {
    const uint32_t at = position_;
    if (at < scan.length && IsTagged() && scan.text[at] == '<') break;
    if (!ReadDecoded(scan, ch) || !ContinuesRun(first, kClassTable[ch], true)) {
      position_ = at;
      break;
    }
    accumulator_.AppendChar(static_cast<char>(ch));
  }
  token_ = accumulator_;
  if (first == kCharLetter) return kTokenWord;
  if (first == kCharDigit) return kTokenNumber;
  if (first == kCharBlank || first == kCharTab) return kTokenBlank;
  return kTokenPunctuation;
}

// ---------------------------------------------------------------------------
// The kinds

namespace {

template <typename Kind, typename... Args>
Kind* NewSplitter(Args&&... args) {
  if (ShouldFailAllocation(kTextSplitterAllocation)) return nullptr;
  return new (std::nothrow) Kind(static_cast<Args&&>(args)...);
}

}  // namespace

CTextSplitter* CPlainTextSplitter::Clone() const {
  CPlainTextSplitter* const copy = NewSplitter<CPlainTextSplitter>(*text_);
  if (copy != nullptr) CopyStateTo(*copy);
  return copy;
}

CTextSplitter* CTaggedTextSplitter::Clone() const {
  CTaggedTextSplitter* const copy = NewSplitter<CTaggedTextSplitter>(*text_);
  if (copy != nullptr) CopyStateTo(*copy);
  return copy;
}

CTextSplitter* CExtendedTextSplitter::Clone() const {
  CExtendedTextSplitter* const copy =
      NewSplitter<CExtendedTextSplitter>(*text_, startMarker_, endMarker_);
  if (copy != nullptr) {
    CopyStateTo(*copy);
    copy->searchedMarker_ = searchedMarker_;
  }
  return copy;
}

int CExtendedTextSplitter::NextToken() {
  TakeProtectedStretches();
  return RunTokenMachine(false);
}

uint32_t CExtendedTextSplitter::FindEndMarker(const char* text, uint32_t length, uint32_t from) {
  const std::string_view marker = View(endMarker_);
  // The last search answers again while its marker is unchanged and the
  // new start lies between its start and what it found: nothing of the
  // marker began in between.
  if (scratch_[2] != 0 && View(&searchedMarker_) == marker && scratch_[0] <= from &&
      from <= scratch_[1]) {
    return scratch_[1];
  }
  const size_t found = std::string_view(text, length).find(marker, from);
  const uint32_t at = found == std::string_view::npos ? length : static_cast<uint32_t>(found);
  searchedMarker_ = *endMarker_;
  scratch_[0] = from;
  scratch_[1] = at;
  scratch_[2] = 1;
  return at;
}

void CExtendedTextSplitter::TakeProtectedStretches() {
  const std::string_view start = View(startMarker_);
  const std::string_view end = View(endMarker_);
  const char* const text = text_->GetText();
  const uint32_t length = text_->GetLength();
  const auto skipBlanks = [&](uint32_t at) {
    while (at < length) {
      const uint8_t k = kClassTable[static_cast<uint8_t>(text[at])];
      if (k != kCharControl && k != kCharBlank && k != kCharTab) break;
      ++at;
    }
    return at;
  };
  position_ = skipBlanks(position_);
  if (start.empty() || end.empty()) return;
  const std::string_view whole(text, length);
  uint32_t first = length;
  uint32_t last = length;
  for (uint32_t at = position_;; at = skipBlanks(last)) {
    if (whole.substr(at, start.size()) != start) break;
    const uint32_t close =
        FindEndMarker(text, length, at + static_cast<uint32_t>(start.size()));
    if (close >= length) break;
    if (first == length) first = at;
    last = close + static_cast<uint32_t>(end.size());
  }
  if (first == length) return;
  pendingGap_ = CRefString::FromBytes(text + first, last - first);
  position_ = last;
}

CTextSplitter* MakeTextSplitter(int type, const CRefString& text, const CRefString* startMarker,
                                const CRefString* endMarker) {
  switch (type) {
    case kSplitterTagged:
      return NewSplitter<CTaggedTextSplitter>(text);
    case kSplitterExtended:
      return NewSplitter<CExtendedTextSplitter>(text, startMarker, endMarker);
    default:
      return NewSplitter<CPlainTextSplitter>(text);
  }
}
