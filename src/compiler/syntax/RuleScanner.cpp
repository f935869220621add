#include "compiler/syntax/RuleScanner.h"

#include <cstring>

#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "compiler/syntax/RuleText.h"
#include "model/rules/RuleSymbolTable.h"
#include "model/rules/TokenClasses.h"

namespace {

// The feed hands out this much per call.
constexpr uint32_t kChunk = 128;
// A "//" comment is held (so that at the end of input, with no line break
// after it, its text can be scanned again as tokens) for this long; a
// longer one is a comment whatever follows.
constexpr uint32_t kCommentHold = 256;
// Held characters never exceed the longest hold plus one chunk. A string's
// letters of code 128 or more arrive as four characters each ("~233") and
// count as the one the rule writer wrote.
constexpr uint32_t kCapacity = 1024;
static_assert(kCommentHold + 2 + kChunk <= kCapacity);
static_assert(4 * kMaxRuleTokenLength + 1 + kChunk <= kCapacity);

enum ECharKind : uint8_t {
  kStray,    // one "Error in lex"
  kBlank,    // blank, tab, carriage return
  kNewline,
  kDigit,
  kLetter,
  kSingle,   // a one-character token
  kSpecial,  // '!', '=', '/', '&', '|', '"': decided by what follows
};

struct SCharTable {
  ECharKind kind[256] = {};
  int16_t single[256] = {};
  constexpr SCharTable() {
    kind[uint8_t(' ')] = kind[uint8_t('\t')] = kind[uint8_t('\r')] = kBlank;
    kind[uint8_t('\n')] = kNewline;
    for (int c = '0'; c <= '9'; ++c) kind[c] = kDigit;
    for (int c = 'A'; c <= 'Z'; ++c) kind[c] = kind[c + 'a' - 'A'] = kLetter;
    const struct {
      char c;
      int16_t token;
    } singles[] = {{'<', kTokLess},         {'>', kTokGreater},       {'.', kTokDot},
                   {'(', kTokLeftParen},    {')', kTokRightParen},    {',', kTokComma},
                   {';', kTokSemicolon},    {':', kTokColon},         {'\\', kTokBackslash},
                   {'+', kTokPlus},         {'{', kTokLeftBrace},     {'}', kTokRightBrace},
                   {'[', kTokLeftBracket},  {']', kTokRightBracket}};
    for (const auto& s : singles) {
      kind[static_cast<uint8_t>(s.c)] = kSingle;
      single[static_cast<uint8_t>(s.c)] = s.token;
    }
    for (char c : {'!', '=', '/', '&', '|', '"'}) kind[static_cast<uint8_t>(c)] = kSpecial;
  }
};
constexpr SCharTable kChars;

constexpr bool IsNameCharacter(uint8_t c) {
  return kChars.kind[c] == kLetter || kChars.kind[c] == kDigit || c == '_';
}

struct SNameTable {
  bool name[256] = {};
  constexpr SNameTable() {
    for (int c = 0; c < 256; ++c) name[c] = IsNameCharacter(static_cast<uint8_t>(c));
  }
};
constexpr SNameTable kNames;

struct SScanner {
  char buffer[kCapacity];
  uint32_t position = 0;  // next character
  uint32_t held = 0;      // characters in the buffer
  uint32_t keep = 0;      // first character a refill must keep
  uint32_t tokenStart = 0;
  uint32_t tokenLength = 0;
  bool inputEnded = false;
  bool inComment = false;
  int32_t line = 0;
  compiler::CParseValue tokenValue;
  CRefString errorText;

  // Makes sure `count` characters from the position are buffered; false
  // when the input ends first.
  bool Have(uint32_t count) {
    while (held - position < count) {
      if (!Refill()) return false;
    }
    return true;
  }
  bool Refill();
  uint8_t At(uint32_t offset) const { return static_cast<uint8_t>(buffer[position + offset]); }

  int32_t Overflow(uint32_t length);
  int32_t Name();
  int32_t LookupName();
  void SkipBlanks();
  int32_t Number();
  int32_t String();
  bool SkipLineComment();
  bool SkipBlockComment();
  int32_t Special(uint8_t c);
  void SetError(const CRefString& text) {
    if (errorText.IsEmpty()) errorText = text;
  }
};

SScanner& Scanner() {
  static CNeverDestroyed<SScanner> scanner;
  return scanner.Get();
}

// Slow path of Have: moves what must be kept to the front and reads one
// more chunk.
bool SScanner::Refill() {
  if (inputEnded) return false;
  if (keep > 0) {
    std::memmove(buffer, buffer + keep, held - keep);
    held -= keep;
    position -= keep;
    tokenStart -= keep;
    keep = 0;
  }
  // The holds above keep this a full chunk; the bound only guards them.
  const uint32_t room = kCapacity - held < kChunk ? kCapacity - held : kChunk;
  uint32_t count = 0;
  if (room > 0) ReadRuleSourceChunk(buffer + held, count, room);
  if (count == 0) {
    inputEnded = true;
    return false;
  }
  held += count;
  return true;
}

void ReportStray() { CallMessageHook("Error in lex\n"); }

// The token from tokenStart, `length` characters of the escaped text so
// far, has reached 128 of the rule writer's characters: the message shows
// them as written.
int32_t SScanner::Overflow(uint32_t length) {
  CRefString text("pclex input buffer overflowed: more than 127 characters in one string, name or number: ");
  const uint32_t buffered = held - tokenStart < length ? held - tokenStart : length;
  const CRefString written = UnescapeRuleText(CRefString::FromBytes(buffer + tokenStart, buffered));
  text.Append(written.Left(kMaxRuleTokenLength + 1));
  SetError(text);
  // Nothing after an overflow is scanned: the compile has failed.
  inputEnded = true;
  position = held = keep = 0;
  return kTokScanError;
}

// After a name's first letter: the rest of the name, taken a buffer at a
// time, then its class from the symbol table.
int32_t SScanner::Name() {
  uint32_t length = 1;
  do {
    while (position < held && kNames.name[At(0)]) {
      if (length == kMaxRuleTokenLength) return Overflow(length + 1);
      ++position;
      ++length;
    }
  } while (position == held && Refill());
  tokenLength = length;
  return LookupName();
}

int32_t SScanner::LookupName() {
  ::CParseValue value;
  const int32_t tokenClass = RuleSymbols().TakeIdentifier(buffer + tokenStart, tokenLength, value);
  tokenValue.AssignSymbolValue(value);
  return tokenClass;
}

// The blanks and line breaks that follow one, as far as they are buffered.
void SScanner::SkipBlanks() {
  while (position < held) {
    const ECharKind kind = kChars.kind[At(0)];
    if (kind == kNewline) {
      ++line;
    } else if (kind != kBlank) {
      return;
    }
    ++position;
  }
}

int32_t SScanner::Number() {
  uint64_t value = static_cast<uint8_t>(buffer[tokenStart]) - '0';
  uint32_t length = 1;
  while (Have(1) && kChars.kind[At(0)] == kDigit) {
    if (length == kMaxRuleTokenLength) return Overflow(length + 1);
    // Past 2^31 the value only has to stay above the limit.
    if (value <= 0x7FFFFFFFu) value = value * 10 + (At(0) - '0');
    ++position;
    ++length;
  }
  tokenLength = length;
  if (value > 0x7FFFFFFFu) {
    CRefString text("number too large: ");
    text.Append(CRefString::FromBytes(buffer + tokenStart, length));
    SetError(text);
    return kTokScanError;
  }
  tokenValue = compiler::CParseValue(static_cast<int32_t>(value));
  return kTokConstant;
}

// After an opening quote (the position is just past it): a string
// literal, or -1 when no closing quote follows on the line, after the quote
// alone has been reported as a stray character.
int32_t SScanner::String() {
  uint32_t i = 0;        // characters after the quote so far
  uint32_t written = 1;  // the rule writer's characters so far, the quote's too
  for (;;) {
    if (written > kMaxRuleTokenLength) return Overflow(1 + i);
    if (!Have(i + 1)) break;
    const uint8_t c = At(i);
    if (c == '"') {
      if (written + 1 > kMaxRuleTokenLength) return Overflow(2 + i);
      const CRefString text = CRefString::FromBytes(buffer + position, i);
      tokenValue = compiler::CParseValue(UnescapeRuleText(text));
      position += i + 1;
      tokenLength = i + 2;
      return kTokString;
    }
    if (c == '\n' || c == 0) break;
    if (c == '\\') {
      // Only a quote or a backslash may follow a backslash.
      if (!Have(i + 2) || (At(i + 1) != '"' && At(i + 1) != '\\')) break;
      i += 2;
      written += 2;
      continue;
    }
    if (c == '~' && Have(i + 4) && kChars.kind[At(i + 1)] == kDigit && kChars.kind[At(i + 2)] == kDigit &&
        kChars.kind[At(i + 3)] == kDigit) {
      // One letter of the rule writer's, escaped.
      i += 4;
      ++written;
      continue;
    }
    ++i;
    ++written;
  }
  ReportStray();
  return -1;
}

// After "//": skips up to and including the line break. Without one before
// the end of input, the two slashes are no comment: answers false and goes
// back to just after the first.
bool SScanner::SkipLineComment() {
  uint32_t scanned = 0;
  bool committed = false;
  for (;;) {
    if (!committed && scanned > kCommentHold) {
      // Too long to hold for scanning again: a comment whatever follows.
      committed = true;
      keep = tokenStart = position;
    }
    if (!committed) {
      // Up to the hold, the buffered text is searched for the line break
      // at once.
      const uint32_t room = kCommentHold + 1 - scanned;
      const uint32_t count = held - position < room ? held - position : room;
      if (const void* found = std::memchr(buffer + position, '\n', count)) {
        position = static_cast<uint32_t>(static_cast<const char*>(found) - buffer) + 1;
        ++line;
        return true;
      }
      position += count;
      scanned += count;
      if (scanned > kCommentHold) continue;
    }
    if (!Have(1)) break;
    const uint8_t c = At(0);
    ++position;
    ++scanned;
    if (committed) keep = tokenStart = position;
    if (c == '\n') {
      ++line;
      return true;
    }
  }
  if (committed) return true;
  position = tokenStart + 1;
  return false;
}

// Inside "/* */": skips to the end of the comment; false when the input
// ends first.
bool SScanner::SkipBlockComment() {
  for (;;) {
    keep = tokenStart = position;
    if (!Have(1)) return false;
    const uint8_t c = At(0);
    ++position;
    if (c == '\n') {
      ++line;
    } else if (c == '*' && Have(1) && At(0) == '/') {
      ++position;
      inComment = false;
      return true;
    }
  }
}

// A token that begins with one of the characters whose meaning depends on
// the next ones; -1 when the text was skipped.
int32_t SScanner::Special(uint8_t c) {
  const bool more = Have(1);
  const uint8_t next = more ? At(0) : 0;
  switch (c) {
    case '!':
      if (next != '=') return kTokNot;
      ++position;
      return kTokNotEqual;
    case '=':
      if (next != '=') return kTokAssign;
      if (Have(2) && At(1) == '>') {
        position += 2;
        return kTokArrow;
      }
      ++position;
      return kTokEqual;
    case '&':
    case '|':
      if (next == c) {
        ++position;
        return c == '&' ? kTokAnd : kTokOr;
      }
      ReportStray();
      return -1;
    case '/':
      if (next == '*') {
        ++position;
        inComment = true;
        return -1;
      }
      if (next == '/') {
        ++position;
        return SkipLineComment() ? -1 : kTokSlash;
      }
      return kTokSlash;
    default:
      return String();
  }
}

}  // namespace

int32_t& RuleScannerLine() { return Scanner().line; }
compiler::CParseValue& RuleTokenValue() { return Scanner().tokenValue; }
CRefString& RuleCompileErrorText() { return Scanner().errorText; }

void ResetRuleScanner() {
  SScanner& s = Scanner();
  s.position = s.held = s.keep = s.tokenStart = s.tokenLength = 0;
  s.inputEnded = false;
  s.inComment = false;
  s.line = 0;
}

int32_t ScanRuleToken() {
  SScanner& s = Scanner();
  for (;;) {
    if (s.inComment && !s.SkipBlockComment()) return kTokEndOfInput;
    s.keep = s.tokenStart = s.position;
    if (!s.Have(1)) return kTokEndOfInput;
    const uint8_t c = s.At(0);
    ++s.position;
    s.tokenLength = 1;
    int32_t token = -1;
    switch (kChars.kind[c]) {
      case kBlank: s.SkipBlanks(); continue;
      case kNewline: ++s.line; s.SkipBlanks(); continue;
      case kSingle: return kChars.single[c];
      case kDigit: return s.Number();
      case kLetter: return s.Name();
      case kSpecial: token = s.Special(c); break;
      case kStray: ReportStray(); break;
    }
    if (token >= 0) return token;
  }
}

int32_t LookupIdentifierToken() { return Scanner().LookupName(); }
