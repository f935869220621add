#include "analysis/text/TextSplitter.h"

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
  // The marks of the upper half; every other byte there is a letter. The
  // signs that stand apart from words (a heading's pilcrow, a section
  // sign, the copyright sign, a bullet) are marks too, so the word a
  // pilcrow follows is looked up without it. The trade marks and daggers,
  // which follow their word without a blank, stay with it.
  for (const int c : {0x82, 0x84, 0x85, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0xA1, 0xA2, 0xA3,
                      0xA5, 0xA7, 0xA9, 0xAB, 0xB6, 0xBB, 0xBF}) {
    table[c] = kCharPunctuation;
  }
  return table;
}

constexpr std::array<uint8_t, 256> kClassTable = MakeClassTable();

// The bytes of the runs the token machine takes in one go, by class.
// Spacing is what the extended kind skips before a protected stretch:
// blanks, tabs and control characters.
enum : uint8_t { kRunLetters = 1, kRunWord = 2, kRunBlanks = 4, kRunSpacing = 8 };

constexpr std::array<uint8_t, 256> MakeRunTable() {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const uint8_t k = kClassTable[c];
    if (k == kCharLetter) table[c] = kRunLetters | kRunWord;
    if (k == kCharDigit) table[c] = kRunWord;
    if (k == kCharBlank) table[c] = kRunBlanks | kRunSpacing;
    if (k == kCharTab || k == kCharControl) table[c] = kRunSpacing;
  }
  return table;
}

constexpr std::array<uint8_t, 256> kRunTable = MakeRunTable();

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

namespace text_splitter {

// Marks prose does not write beside each other or after a name: a run of
// marks that holds one is a symbol of code ("//", "->", "::").
bool IsCodeMark(char c) { return std::string_view("/\\#*=|~^@%&<>`$").find(c) != std::string_view::npos; }

// A symbol of code written as it stands: two marks or more, no letter or
// digit among them, that hold a code mark or a double colon, and that are
// none of the symbols the token machine reads as punctuation ("...", "--").
bool IsCodeSymbol(std::string_view text) {
  if (text.size() < 2 || IsSymbol(text.data(), static_cast<uint32_t>(text.size()))) return false;
  bool code = text.find("::") != std::string_view::npos;
  for (const char c : text) {
    const uint8_t k = kClassTable[static_cast<uint8_t>(c)];
    if (IsWordClass(k) || k == kCharBlank || k == kCharTab || k == kCharControl) return false;
    code = code || IsCodeMark(c);
  }
  return code;
}

// A name that ends in number signs ("C#", "F#").
bool IsNameWithMarks(std::string_view text) {
  const size_t last = text.find_last_not_of('#');
  return last != std::string_view::npos && last + 1 < text.size() &&
         kClassTable[static_cast<uint8_t>(text[0])] == kCharLetter;
}

}  // namespace text_splitter

bool BeginsPath(std::string_view text) {
  auto wordAt = [&text](size_t at) {
    return at < text.size() && (IsWordClass(kClassTable[static_cast<uint8_t>(text[at])]) || text[at] == '.');
  };
  auto letterAt = [&text](size_t at) {
    return at < text.size() && kClassTable[static_cast<uint8_t>(text[at])] == kCharLetter;
  };
  return (text.starts_with("/") && wordAt(1)) || text.starts_with("~/") || text.starts_with("./") ||
         text.starts_with("../") || (text.starts_with("*.") && wordAt(2)) ||
         (text.starts_with("--") && letterAt(2)) || (text.starts_with("-") && letterAt(1));
}

bool IsKeptAsWritten(std::string_view token) {
  return BeginsPath(token) || text_splitter::IsCodeSymbol(token) || text_splitter::IsNameWithMarks(token);
}

bool IsClosingMark(const char* text, uint32_t length) {
  const std::string_view t(text, length);
  if (length == 1) return std::string_view(")\"]}'`.!?\x92").find(t[0]) != std::string_view::npos;
  return InList(t, {"''", "\x92\x92"});
}

// A chevron opens a quotation either way round: the French open with the
// left-pointing one, the Germans with the right-pointing one.
bool IsOpeningMark(const char* text, uint32_t length) {
  const std::string_view t(text, length);
  if (length == 0) return false;
  if (length == 1) {
    return std::string_view("\"'([{<\xBF\xA1\x84\x8B\x9B\x91\x93\xB8\xAB\xBB").find(t[0]) !=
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

namespace text_splitter {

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

}  // namespace text_splitter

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

int CTextSplitter::NextToken() { return ScanToken<false>(); }

int CTextSplitter::RunTokenMachine(bool tagged) {
  return tagged ? ScanToken<true>() : ScanToken<false>();
}

// One call of the token machine. Each state has its function; a state
// function answers the kind to return, or kGoOn to read the next
// character.
template <bool Tagged>
class CTextSplitter::CTokenScan {
 public:
  explicit CTokenScan(CTextSplitter& splitter)
      : s_(splitter), text_(splitter.text_->GetText()), length_(splitter.text_->GetLength()),
        acc_(text_) {
    acc_.Empty(s_.position_);
  }

  // Whether the quotation mark at `at` closes a token kept as written or
  // quoted words.
  bool ClosesKept(uint32_t at) const { return ClosesKeptQuote(at) || ClosesWords(at); }

  int Run() {
    for (;;) {
      a_ = Mark();
      atEnd_ = s_.position_ >= length_;
      const uint32_t at = s_.position_;
      ch_ = atEnd_ ? 0 : static_cast<uint8_t>(text_[s_.position_++]);
      bool decoded = false;
      if constexpr (Tagged) {
        const int read = ReadMarkup(decoded);
        if (read == kTaken) continue;
        if (read == kBroken) return kTokenEnd;
      }
      const uint8_t k = atEnd_ ? uint8_t{kCharEnd} : kClassTable[ch_];
      const uint32_t before = acc_.Length();
      if (!atEnd_) acc_.Append(ch_, at, decoded);
      int kind = kGoOn;
      switch (state_) {
        case 0: kind = BeforeToken(k); break;
        case 3: kind = Letters(k); break;
        case 4: kind = Mixed(k); break;
        case 5: kind = Marks(k, before); break;
        case 6: kind = AfterWord(k, kTokenWord); break;
        case 8: kind = AfterWord(k, kTokenNumber); break;
        case 7: kind = Period(k); break;
        default: assert(false); kind = Finish(kTokenEnd); break;
      }
      if (kind != kGoOn) return kind;
    }
  }

 private:
  static constexpr int kGoOn = -1;
  enum { kMachine, kTaken, kBroken };

  text_splitter::SMark Mark() const {
    return {s_.position_, acc_.Length(), Tagged ? s_.pendingGap_.GetLength() : 0};
  }
  void Restore(const text_splitter::SMark& m) {
    s_.position_ = m.position;
    acc_.CutTo(m.accumulated);
    if constexpr (Tagged) {
      assert(m.pending <= s_.pendingGap_.GetLength());
      s_.pendingGap_.DropRight(s_.pendingGap_.GetLength() - m.pending);
    }
  }
  int Finish(int kind) {
    if (acc_.Length() == 1) {
      s_.token_ = s_.SingleToken(acc_.Data()[0]);
    } else {
      s_.token_ = acc_.Take();
    }
    return kind;
  }
  // A lone straight double quotation mark becomes the quote token; a
  // single one does around a token kept as written.
  int FinishQuote(bool opening) {
    if (acc_.Length() == 1 && acc_.Data()[0] == '"') {
      s_.token_ = s_.QuoteToken(opening);
      return kTokenPunctuation;
    }
    if (acc_.Length() == 1 && acc_.Data()[0] == '\'' && s_.position_ > 0) {
      // A quote glued to the word after it opens it, paired or not ("'em").
      if (opening && (PathLength(s_.position_) > 0 || MayOpenWords(QuoteBefore(s_.position_)))) {
        s_.token_ = kOpeningSingleQuoteToken;
        return kTokenPunctuation;
      }
      if (ClosesKeptQuote(s_.position_ - 1) || ClosesWords(s_.position_ - 1)) {
        s_.token_ = kClosingSingleQuoteToken;
        return kTokenPunctuation;
      }
    }
    return Finish(kTokenPunctuation);
  }
  void TakeGap() { s_.TakeGap(); }
  // The common stretches in one go: a run of letters (state 3) or of
  // letters and digits (state 4) only grows the token, and a run of blanks
  // before a token (state 0) is dropped; no byte of a run is "<", "\\",
  // "." or "'", so the tagged kind's reading and the states' other rows
  // never apply inside it.
  uint32_t SkipRun(uint8_t run) const {
    uint32_t end = s_.position_;
    // The text ends in a zero byte, which no run takes.
    while ((kRunTable[static_cast<uint8_t>(text_[end])] & run) != 0) ++end;
    return end;
  }
  void AppendRun(uint8_t run) {
    const uint32_t end = SkipRun(run);
    acc_.AppendRun(s_.position_, end - s_.position_);
    s_.position_ = end;
  }
  // The punctuation run after a word; only its first four bytes matter,
  // since no word-break mark is longer than three.
  void StartLook() {
    lookLength_ = 0;
    AddLook();
  }
  void AddLook() {
    if (atEnd_) return;
    if (lookLength_ < sizeof look_) look_[lookLength_] = static_cast<char>(ch_);
    ++lookLength_;
  }

  // The tagged kind's look at a character before the machine: a tag goes
  // into the pending gap, an escape is decoded.
  int ReadMarkup(bool& decoded) {
    if (inTag_) {
      if (atEnd_) {
        // A tag left open at the end stays in the pending gap, and the end
        // is read as the end.
        inTag_ = false;
        return kMachine;
      }
      if (ch_ == '<') {
        s_.status_ = kSplitterBrokenTag;
        s_.token_.Empty();
        TakeGap();
        return kBroken;
      }
      if (ch_ == 0) {
        s_.pendingGap_.Append(CRefString::FromChar('\0'));
      } else {
        s_.pendingGap_.AppendChar(static_cast<char>(ch_));
      }
      if (ch_ == '>') inTag_ = false;
      return kTaken;
    }
    if (!atEnd_ && ch_ == '<') {
      if (TakeWholeTag()) return kTaken;
      inTag_ = true;
      s_.pendingGap_.AppendChar('<');
      return kTaken;
    }
    if (!atEnd_ && ch_ == '\\') {
      ch_ = DecodeEscape(text_, length_, s_.position_);
      decoded = true;
    }
    return kMachine;
  }

  // A tag that closes before the text ends and before another "<" goes
  // into the pending gap in one piece, as reading it byte by byte would
  // leave it; any other one is read byte by byte. The "<" is read.
  bool TakeWholeTag() {
    const uint32_t open = s_.position_ - 1;
    uint32_t at = s_.position_;
    while (at < length_ && text_[at] != '>' && text_[at] != '<') ++at;
    if (at >= length_ || text_[at] != '>') return false;
    s_.position_ = at + 1;
    s_.pendingGap_.Append(CRefString::FromBytes(text_ + open, s_.position_ - open));
    return true;
  }

  int BeforeToken(uint8_t k) {
    if (k == kCharLetter) {
      TakeGap();
      state_ = 3;
      AppendRun(kRunLetters);
    } else if (k == kCharDigit) {
      TakeGap();
      state_ = 4;
      AppendRun(kRunWord);
    } else if (IsMarkClass(k)) {
      TakeGap();
      if (const uint32_t path = PathLength(a_.position); path > 0) {
        acc_.AppendRun(s_.position_, path - 1);
        s_.position_ = a_.position + path;
        return Finish(kTokenNumber);
      }
      state_ = 5;
      b_ = Mark();
    } else if (k == kCharEnd) {
      TakeGap();
      s_.token_.Empty();
      return kTokenEnd;
    } else {
      // Blanks between tokens are dropped.
      s_.position_ = SkipRun(kRunBlanks);
      acc_.Empty(s_.position_);
    }
    return kGoOn;
  }

  int Letters(uint8_t k) {
    if (!atEnd_ && ch_ == '.') {
      b_ = a_;
      c_ = Mark();
      StartLook();
      state_ = 7;
    } else if (k == kCharLetter || (!atEnd_ && ch_ == '\'' && !ClosesWords(a_.position))) {
      AppendRun(kRunLetters);
    } else if (k == kCharDigit) {
      state_ = 4;
    } else if (IsMarkClass(k) && ch_ != '<') {
      StartLook();
      b_ = a_;
      state_ = 6;
    } else {
      Restore(a_);
      return Finish(kTokenWord);
    }
    return kGoOn;
  }

  int Mixed(uint8_t k) {
    if (IsWordClass(k)) {
      AppendRun(kRunWord);
    } else if (IsMarkClass(k) && ch_ != '<') {
      StartLook();
      b_ = a_;
      state_ = 8;
    } else {
      Restore(a_);
      return Finish(kTokenNumber);
    }
    return kGoOn;
  }

  // `before` is the accumulator's length before this character.
  int Marks(uint8_t k, uint32_t before) {
    if (IsWordClass(k)) {
      if (IsOpeningMark(acc_.Data(), before)) {
        Restore(a_);
        return FinishQuote(true);
      }
      if (IsOpeningMark(acc_.Data(), b_.accumulated)) {
        Restore(b_);
        return Finish(kTokenPunctuation);
      }
      state_ = 4;
    } else if (IsMarkClass(k) && IsSymbol(acc_.Data(), acc_.Length())) {
      b_ = Mark();
    } else if (!IsMarkClass(k) || !IsSymbolPrefix(acc_.Data(), acc_.Length())) {
      Restore(b_);
      // A quote before a path opens it, as one before a word does.
      return FinishQuote(PathLength(b_.position) > 0);
    }
    return kGoOn;
  }

  // A path, an address, an option or a symbol of code, which is written
  // as it stands and translated as nothing: from a mark at `start` that
  // begins one ("/" and a letter or digit or ".", "~/", "./", "../", "--"
  // or "-" and a letter) or a run of marks that is a symbol of code
  // ("//", "::", "->") to the next blank, tab, control character or the
  // text's end (in the tagged kind also a tag or an escape), less the
  // closing marks after it; or the marks between two straight quotes of
  // one kind ("/" in "\"/\""); its length, or 0 where none begins.
  uint32_t PathLength(uint32_t start) const {
    const std::string_view rest(text_ + start, length_ - start);
    // Right after a word the marks part it from the next ("word--word",
    // "well-known", a hyphen after a tag inside a word).
    if (WordBefore(start)) return 0;
    size_t end = 0;
    while (end < rest.size()) {
      const auto c = static_cast<uint8_t>(rest[end]);
      const uint8_t k = kClassTable[c];
      if (k == kCharBlank || k == kCharTab || k == kCharControl || (Tagged && (c == '<' || c == '\\'))) break;
      ++end;
    }
    if (start > 0 && (text_[start - 1] == '"' || text_[start - 1] == '\'')) {
      const size_t quote = rest.substr(0, end).find(text_[start - 1]);
      if (quote != std::string_view::npos && quote > 0 && MarksOnly(rest.substr(0, quote))) {
        return static_cast<uint32_t>(quote);
      }
    }
    if (MarksOnly(rest.substr(0, end))) {
      // Quotes and brackets open what follows them, a symbol too.
      if (std::string_view("\"'([{\x91\x93\xAB").find(rest[0]) != std::string_view::npos) return 0;
      // A sentence's marks after a symbol are not part of it; a colon is.
      while (end > 0 && std::string_view(".,;!?)]}\"'\x85\x92\x94\xBB").find(rest[end - 1]) != std::string_view::npos) {
        --end;
      }
      return text_splitter::IsCodeSymbol(rest.substr(0, end)) ? static_cast<uint32_t>(end) : 0;
    }
    if (!BeginsPath(rest)) return 0;
    while (end > 0 && std::string_view(".,;:!?)]}\"'\x85\x92\x94\xBB").find(rest[end - 1]) != std::string_view::npos) {
      --end;
    }
    for (size_t at = 0; at < end; ++at) {
      if (IsWordClass(kClassTable[static_cast<uint8_t>(rest[at])])) return static_cast<uint32_t>(end);
    }
    return 0;
  }

  // Whether the quotation mark at `at` closes a token kept as written that
  // the same mark opened, no blank between.
  bool ClosesKeptQuote(uint32_t at) const {
    const char quote = text_[at];
    uint32_t open = at;
    while (open > 0) {
      const uint8_t k = kClassTable[static_cast<uint8_t>(text_[open - 1])];
      if (k == kCharBlank || k == kCharTab || k == kCharControl) return false;
      if (text_[--open] == quote) break;
    }
    return text_[open] == quote && open + 1 < at && PathLength(open + 1) == at - (open + 1);
  }

  static constexpr uint32_t kNoPair = UINT32_MAX;

  // In the tagged kind, the first place at or after `at` outside a tag.
  uint32_t AfterTags(uint32_t at) const {
    while (Tagged && at < length_ && text_[at] == '<') {
      const size_t close = std::string_view(text_, length_).find('>', at);
      if (close == std::string_view::npos) break;
      at = static_cast<uint32_t>(close + 1);
    }
    return at;
  }
  // The place of the mark read last before `end`, in the tagged kind in
  // front of the tags in between.
  uint32_t QuoteBefore(uint32_t end) const {
    uint32_t at = end - 1;
    while (Tagged && at > 0 && text_[at] == '>') {
      const size_t open = std::string_view(text_, at).rfind('<');
      if (open == std::string_view::npos || open == 0) break;
      at = static_cast<uint32_t>(open - 1);
    }
    return at;
  }

  bool IsLetterAt(uint32_t at) const {
    return at < length_ && kClassTable[static_cast<uint8_t>(text_[at])] == kCharLetter;
  }
  bool IsBreakAt(uint32_t at) const {
    const uint8_t k = kClassTable[static_cast<uint8_t>(text_[at])];
    return k == kCharBlank || k == kCharTab || k == kCharControl;
  }
  // Whether a sentence ends at `at`: a control character, or ".", "!" or
  // "?" before a blank.
  bool EndsSentenceAt(uint32_t at) const {
    if (kClassTable[static_cast<uint8_t>(text_[at])] == kCharControl) return true;
    return std::string_view(".!?").find(text_[at]) != std::string_view::npos && at + 1 < length_ &&
           IsBreakAt(at + 1);
  }
  // A straight single quote that may open words: at the start, after a
  // blank or an opening bracket (in the tagged kind also after a tag), and
  // before a letter.
  bool MayOpenWords(uint32_t at) const {
    if (text_[at] != '\'' || !IsLetterAt(AfterTags(at + 1))) return false;
    if (at == 0) return true;
    const char before = text_[at - 1];
    return IsBreakAt(at - 1) || before == '(' || before == '[' || (Tagged && before == '>');
  }
  // One that may close them: after a letter, before a blank, a mark or the
  // end.
  bool MayCloseWords(uint32_t at) const {
    if (text_[at] != '\'' || !WordBefore(at)) return false;
    if (at + 1 >= length_) return true;
    const uint8_t k = kClassTable[static_cast<uint8_t>(text_[at + 1])];
    return !IsWordClass(k);
  }
  // Where the straight single quote opening words at `open` closes them:
  // the first one after it that may close words in the same sentence, with
  // more than one letter between ("'n'" in "rock 'n' roll" stays a word);
  // kNoPair where none does. A quote left unpaired is an apostrophe
  // ("'em", "students'").
  uint32_t PairedClosing(uint32_t open) const {
    if (!MayOpenWords(open)) return kNoPair;
    for (uint32_t at = open + 1; at < length_; ++at) {
      if (MayCloseWords(at)) return at > open + 2 ? at : kNoPair;
      if (EndsSentenceAt(at)) return kNoPair;
    }
    return kNoPair;
  }
  // Whether the straight single quote at `at` closes words an earlier one
  // opened.
  bool ClosesWords(uint32_t at) const {
    if (!MayCloseWords(at)) return false;
    for (uint32_t open = at; open > 0;) {
      --open;
      if (EndsSentenceAt(open)) return false;
      if (text_[open] == '\'' && MayOpenWords(open)) return PairedClosing(open) == at;
    }
    return false;
  }

  static bool MarksOnly(std::string_view text) {
    for (const char c : text) {
      if (!IsMarkClass(kClassTable[static_cast<uint8_t>(c)])) return false;
    }
    return true;
  }

  // Whether a letter or a digit stands right before `at`, in the tagged
  // kind also behind the tags in between.
  bool WordBefore(uint32_t at) const {
    while (Tagged && at > 0 && text_[at - 1] == '>') {
      const std::string_view before(text_, at - 1);
      const size_t open = before.rfind('<');
      if (open == std::string_view::npos) break;
      at = static_cast<uint32_t>(open);
    }
    return at > 0 && IsWordClass(kClassTable[static_cast<uint8_t>(text_[at - 1])]);
  }

  // A word or a digit token followed by punctuation; B is before the
  // punctuation. `result` is the kind of what came before it.
  int AfterWord(uint8_t k, int result) {
    AddLook();
    if (IsWordClass(k)) {
      state_ = 4;
      return kGoOn;
    }
    if (IsMarkClass(k)) {
      const char mark = static_cast<char>(ch_);
      if (!IsClosingMark(&mark, 1) &&
          !(lookLength_ <= 3 && IsWordBreakMark(look_, lookLength_))) {
        return kGoOn;
      }
    }
    // A name that ends in number signs ("C#") is one token with them,
    // the sentence's marks after them apart.
    uint32_t signs = 0;
    while (b_.position + signs < length_ && text_[b_.position + signs] == '#') ++signs;
    if (result == kTokenWord && signs > 0 && signs <= a_.position - b_.position &&
        EndsName(b_.position + signs)) {
      Restore(b_);
      acc_.AppendRun(b_.position, signs);
      s_.position_ = b_.position + signs;
      return Finish(kTokenNumber);
    }
    Restore(b_);
    return Finish(result);
  }

  // Whether a name's number signs end at `at`: the text ends there, or a
  // blank, a tab or a control character follows, perhaps after marks that
  // close a sentence or a quotation.
  bool EndsName(uint32_t at) const {
    while (at < length_ && std::string_view(".,;:!?)]}\"'\x85\x92\x94\xBB").find(text_[at]) != std::string_view::npos) {
      ++at;
    }
    if (at >= length_) return true;
    const uint8_t k = kClassTable[static_cast<uint8_t>(text_[at])];
    return k == kCharBlank || k == kCharTab || k == kCharControl || (Tagged && text_[at] == '<');
  }

  // Letters and a period; B is before the period, C after it.
  int Period(uint8_t k) {
    AddLook();
    if (k == kCharLetter) {
      state_ = 3;
    } else if (k == kCharDigit) {
      state_ = 4;
    } else if (!atEnd_ && ch_ == '.') {
      // The word alone: the periods come next, as one mark.
      Restore(b_);
      return Finish(kTokenWord);
    } else {
      Restore(c_);
      return Finish(kTokenWordPeriod);
    }
    return kGoOn;
  }

  CTextSplitter& s_;
  const char* const text_;
  const uint32_t length_;
  text_splitter::CTokenText acc_;
  int state_ = 0;
  bool inTag_ = false;
  bool atEnd_ = false;
  uint8_t ch_ = 0;
  text_splitter::SMark a_{};
  text_splitter::SMark b_{};
  text_splitter::SMark c_{};
  char look_[4] = {};
  uint32_t lookLength_ = 0;
};

const CRefString& CTextSplitter::SingleToken(char character) {
  CRefString& token = singleTokens_[static_cast<uint8_t>(character)];
  if (token.IsEmpty()) token = CRefString::FromBytes(&character, 1);
  return token;
}

const CRefString& CTextSplitter::QuoteToken(bool opening) {
  CRefString& token = opening ? openingQuote_ : closingQuote_;
  if (token.IsEmpty()) token = opening ? kOpeningQuoteToken : kClosingQuoteToken;
  return token;
}

namespace {

// The bytes that end a run as the token's last character when they follow
// it: a blank, a tab or a control character (the text's end as well).
constexpr bool EndsToken(uint8_t k) {
  return k == kCharBlank || k == kCharTab || k == kCharControl;
}

// Whether the byte at `at` after a run of the kind (word or number) is a
// mark the machine reads as ending the run, and a blank, a tab, a control
// character or the end follows it. An apostrophe goes on with a word, and
// "<" and the tagged kind's "\\" are read otherwise.
template <bool Tagged>
bool IsSimpleMarkAfterRun(const char* text, uint32_t length, uint32_t at, int kind) {
  const auto mark = static_cast<uint8_t>(text[at]);
  if (!IsMarkClass(kClassTable[mark]) || mark == '<' || (Tagged && mark == '\\') ||
      (kind == kTokenWord && (mark == '\'' || mark == '#'))) {
    return false;
  }
  return at + 1 >= length || EndsToken(kClassTable[static_cast<uint8_t>(text[at + 1])]);
}

}  // namespace

template <bool Tagged>
int CTextSplitter::ScanSimpleToken() {
  const char* const text = text_->GetText();
  const uint32_t length = text_->GetLength();
  // The text ends in a zero byte, which no run takes.
  uint32_t at = position_;
  while ((kRunTable[static_cast<uint8_t>(text[at])] & kRunBlanks) != 0) ++at;
  if (at >= length) return kNotSimple;
  const auto first = static_cast<uint8_t>(text[at]);
  const uint8_t k = kClassTable[first];
  uint32_t end = at + 1;
  int kind = kTokenPunctuation;
  if (k == kCharLetter || k == kCharDigit) {
    const uint8_t run = k == kCharLetter ? kRunLetters : kRunWord;
    while ((kRunTable[static_cast<uint8_t>(text[end])] & run) != 0) ++end;
    kind = k == kCharLetter ? kTokenWord : kTokenNumber;
  } else if (!IsMarkClass(k) || (Tagged && (first == '<' || first == '\\'))) {
    return kNotSimple;
  }
  if (end < length && !EndsToken(kClassTable[static_cast<uint8_t>(text[end])])) {
    // A run with one mark after it, then a blank or the end: the run is
    // the token, the mark the next one; a period joins a word as its own.
    if (kind == kTokenPunctuation || !IsSimpleMarkAfterRun<Tagged>(text, length, end, kind)) {
      return kNotSimple;
    }
    if (kind == kTokenWord && text[end] == '.') {
      ++end;
      kind = kTokenWordPeriod;
    }
  }
  TakeGap();
  position_ = end;
  if (end - at > 1) {
    token_ = CRefString::FromBytes(text + at, end - at);
  } else if (first == '"') {
    token_ = QuoteToken(false);
  } else if (first == '\'' && CTokenScan<Tagged>(*this).ClosesKept(at)) {
    token_ = kClosingSingleQuoteToken;
  } else {
    token_ = SingleToken(static_cast<char>(first));
  }
  return kind;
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
  const int simple = ScanSimpleToken<Tagged>();
  if (simple != kNotSimple) return simple;
  CTokenScan<Tagged> scan(*this);
  return scan.Run();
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

int CTaggedTextSplitter::NextToken() { return RunTokenMachine(true); }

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
  const char* const text = text_->GetText();
  const uint32_t length = text_->GetLength();
  const auto skipBlanks = [&](uint32_t at) {
    while (at < length && (kRunTable[static_cast<uint8_t>(text[at])] & kRunSpacing) != 0) ++at;
    return at;
  };
  position_ = skipBlanks(position_);
  // Most tokens begin with something else than the start marker: its
  // first byte tells them.
  if (position_ >= length || startMarker_ == nullptr || startMarker_->IsEmpty() ||
      text[position_] != startMarker_->GetText()[0]) {
    return;
  }
  const std::string_view start = View(startMarker_);
  const std::string_view end = View(endMarker_);
  if (end.empty()) return;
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
