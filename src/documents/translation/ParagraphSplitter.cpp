/*
 * Each call of Next moves position_ past one token: it collects markup in angle brackets into gap,
 * drops blanks, and reads a word, number or punctuation mark into token. Peek gives the character
 * code at a place and how many bytes it takes up, so an escaped character is tested like a plain
 * one. At the end of the text Next answers false, with markup found on the way still passed in
 * gap.
 */
#include "documents/translation/ParagraphSplitter.h"

namespace {

bool IsLetter(int c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return true;
  if (c < 0x80) return false;
  // Windows-1252 punctuation above 0x7F.
  switch (c) {
    case 0x82: case 0x84: case 0x85: case 0x91: case 0x92: case 0x93: case 0x94: case 0x96:
    case 0x97: case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA5: case 0xAB: case 0xBB:
    case 0xBF:
      return false;
    default:
      return true;
  }
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsBlank(int c) { return c == ' ' || c == '\t' || (c >= 1 && c < 32); }

}  // namespace

int CSimpleParagraphSplitter::Peek(uint32_t at, uint32_t& width) const {
  const uint32_t length = text_.GetLength();
  const char* const text = text_.GetText();
  width = 0;
  if (at >= length) return -1;
  width = 1;
  const int c = static_cast<unsigned char>(text[at]);
  // A backslash and three decimal digits are one character four bytes wide: \146 gives 146, the
  // same as byte 0x92.
  if (c == '\\' && at + 3 < length && IsDigit(text[at + 1]) && IsDigit(text[at + 2]) &&
      IsDigit(text[at + 3])) {
    width = 4;
    return ((text[at + 1] - '0') * 100 + (text[at + 2] - '0') * 10 + (text[at + 3] - '0')) % 256;
  }
  return c;
}

bool CSimpleParagraphSplitter::Next(CRefString& gap, CRefString& token, int32_t& kind) {
  const char* const text = text_.GetText();
  const uint32_t length = text_.GetLength();
  std::string markup;
  token = CRefString();
  uint32_t width = 0;
  for (;;) {
    const int c = Peek(position_, width);
    if (c < 0) {
      gap = CRefString::FromBytes(markup.data(), static_cast<uint32_t>(markup.size()));
      kind = 7;
      return false;
    }
    // An escaped '<' (\060) has width 4 and is no markup. Without a closing '>' the rest of the
    // text counts as markup.
    if (c == '<' && width == 1) {
      uint32_t end = position_;
      while (end < length && text[end] != '>') ++end;
      if (end < length) ++end;
      markup.append(text + position_, end - position_);
      position_ = end;
      continue;
    }
    if (IsBlank(c)) {
      position_ += width;
      continue;
    }
    break;
  }
  gap = CRefString::FromBytes(markup.data(), static_cast<uint32_t>(markup.size()));
  std::string out;
  int c = Peek(position_, width);
  auto take = [&] {
    out += static_cast<char>(c);
    position_ += width;
    c = Peek(position_, width);
  };
  if (IsLetter(c)) {
    kind = kSplitWord;
    for (;;) {
      if (IsLetter(c)) {
        take();
      } else if (IsDigit(c)) {
        kind = kSplitNumber;
        take();
      } else if (c == '\'' || c == 0x92 || c == '.' || c == '-') {
        // Inside a word only when a letter follows ("don't", "U.S", "x-ray").
        uint32_t next = 0;
        const int after = Peek(position_ + width, next);
        if (!IsLetter(after)) break;
        // A hyphen sets the number kind as a digit does, so the full stop behind "x-ray." stays
        // out of the token.
        if (c == '-') kind = kSplitNumber;
        take();
      } else {
        break;
      }
    }
    // In "U.S." the first stop was taken because S follows; the last one is added here.
    if (c == '.' && kind == kSplitWord) {
      take();
      kind = kSplitWordWithStop;
    }
  } else if (IsDigit(c)) {
    kind = kSplitNumber;
    for (;;) {
      if (IsDigit(c) || IsLetter(c)) {
        take();
      } else if (c == '.' || c == ',') {
        uint32_t next = 0;
        // "3.50" stays whole, but "3," ends before the comma.
        if (!IsDigit(Peek(position_ + width, next))) break;
        take();
      } else {
        break;
      }
    }
  } else {
    kind = kSplitPunctuation;
    const int first = c;
    take();
    // A run of full stops or hyphens is one mark ("...", "--").
    if (first == '.' || first == '-') {
      while (c == first && out.size() < 3) take();
    }
  }
  token = CRefString::FromBytes(out.data(), static_cast<uint32_t>(out.size()));
  return true;
}
