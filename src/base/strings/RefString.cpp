// Construction, editing, numbers, case and counted fields of CRefString.
// Comparison and searching live in RefStringSearch.cpp, paths in
// RefStringPaths.cpp.
#include "base/strings/RefString.h"

#include <cassert>
#include <cstring>

#include "base/strings/BlockDyn.h"
#include "base/strings/CharTables.h"

namespace {

// A count that no body can hold is exhausted memory, like any request the
// heap and the reserve pool cannot serve: the program ends.
uint32_t JoinedCount(uint32_t count, uint32_t added) {
  // The test subtracts because the sum itself could wrap around to a small number and pass.
  if (added > UINT32_MAX - 1 - count) CBlockDyn::ReportError(0);
  return count + added;
}

uint32_t TextLength(const char* text) {
  // Null counts as empty text, which is what lets the constructor and AppendText take a null
  // pointer.
  return text == nullptr ? 0 : static_cast<uint32_t>(std::strlen(text));
}

// Tells whether text points into the body's storage. The whole capacity counts, not just the part
// in use. The addresses are compared as integers because ordering pointers into unrelated objects
// has no specified result.
bool LiesInside(const SBody* body, const char* text) {
  if (body == nullptr || text == nullptr) return false;
  const auto start = reinterpret_cast<uintptr_t>(body->Content());
  const auto at = reinterpret_cast<uintptr_t>(text);
  return at >= start && at < start + body->capacity;
}

// Digits of a 32-bit magnitude, least significant first; answers the count.
uint32_t WriteDigits(uint32_t value, uint32_t radix, char* digits) {
  static const char kDigits[] = "0123456789abcdef";
  uint32_t count = 0;
  // The loop body runs at least once, so 0 still yields the digit '0'. For 120 in radix 10 it
  // stores '0', '2', '1' and answers 3; the caller reads them backwards.
  do {
    digits[count++] = kDigits[value % radix];
    value /= radix;
  } while (value != 0);
  return count;
}

// The standard integer-to-text conversion: a minus sign only in radix 10; in
// radix 16 the 32-bit two's complement, lower-case digits.
CRefString FormatNumber(int64_t value, bool isSigned, uint8_t width, int radixFlag, char pad,
                        uint32_t minimumRoom) {
  // Flag 0 means decimal and every other value hexadecimal; further down, flag 1 alone also turns
  // the digits into capitals.
  const uint32_t radix = radixFlag == 0 ? 10 : 16;
  const bool negative = isSigned && radix == 10 && value < 0;
  // The negation is done in 64 bits, so -2147483648 becomes 2147483648, which fits the unsigned
  // magnitude. In radix 16 the cast keeps the low 32 bits, so a 16-bit -1 also comes out as
  // ffffffff.
  const uint32_t magnitude = negative ? static_cast<uint32_t>(-value) : static_cast<uint32_t>(value);
  char digits[32];
  const uint32_t count = WriteDigits(magnitude, radix, digits);

  CRefString text;
  const uint32_t room = static_cast<uint32_t>(width) + 1;
  text.Reserve(room > minimumRoom ? room : minimumRoom);
  if (negative) text.AppendChar('-');
  for (uint32_t i = count; i > 0; --i) text.AppendChar(digits[i - 1]);
  // Fills on the left up to width, and the sign counts towards it: -5 with width 4 and a blank
  // gives two blanks and "-5". A number already wider than width is left whole, not cut.
  text.Pad(width, pad, 1);
  if (radixFlag == 1) text.MakeUpper();
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction, assignment, release

CRefString::CRefString(const char* text) : body_(nullptr) {
  // AppendBytes looks at body_, so it has to be null before this call. Null or empty text leaves
  // it null, and no body is allocated.
  AppendBytes(text, TextLength(text));
}

CRefString& CRefString::operator=(const CRefString& other) {
  // Equal pointers cover self-assignment, two strings already sharing one body and two without
  // any; the count must not change in these cases. Otherwise assignment only adds a reference and
  // copies no text.
  if (body_ == other.body_) return *this;
  if (other.body_ != nullptr) ++other.body_->refCount;
  Empty();
  body_ = other.body_;
  return *this;
}

CRefString& CRefString::operator=(CRefString&& other) noexcept {
  // The reference passes from other to this string, so the count stays as it is and other ends up
  // without a body. Without the self test, Empty() would give up the very body that is to be kept.
  if (this != &other) {
    Empty();
    body_ = other.body_;
    other.body_ = nullptr;
  }
  return *this;
}

CRefString CRefString::FromText(const char* text) { return CRefString(text); }

CRefString CRefString::FromBytes(const char* text, uint32_t length) {
  CRefString result;
  if (text == nullptr || length == 0) return result;
  // A new string has nothing to keep alive and nothing to join: the bytes
  // go straight into its first body.
  char* target = result.MakeWritable(length);
  std::memcpy(target, text, length);
  result.SetLengthUnchecked(length);
  return result;
}

CRefString CRefString::FromFill(char character, uint32_t count) {
  CRefString result;
  // A zero character gives an empty string whatever the count, in line with AppendChar, which
  // ignores it too.
  if (character == '\0') return result;
  char* text = result.MakeWritable(count);
  std::memset(text, static_cast<unsigned char>(character), count);
  result.SetLengthUnchecked(count);
  return result;
}

CRefString CRefString::FromChar(char character) {
  CRefString result;
  char* text = result.MakeWritable(1);
  // Unlike FromFill, this stores a zero character as well, giving a string of length 1.
  text[0] = character;
  result.SetLengthUnchecked(1);
  return result;
}

CRefString CRefString::FromShort(int16_t value, uint8_t width, int radixFlag, char pad) {
  return FormatNumber(value, true, width, radixFlag, pad, 18);
}

CRefString CRefString::FromLong(int32_t value, uint8_t width, int radixFlag, char pad) {
  return FormatNumber(value, true, width, radixFlag, pad, 34);
}

CRefString CRefString::FromUnsigned(uint32_t value, uint8_t width, int radixFlag, char pad) {
  return FormatNumber(value, false, width, radixFlag, pad, 34);
}

uint32_t CRefString::AssignPascal(const uint8_t* bytes) {
  if (bytes == nullptr) {
    Empty();
    return 0;
  }
  // The first byte holds the count, so a text has 0 to 255 characters, and the caller must supply
  // that many bytes after it. They are copied by count, so zero bytes among them do not end the
  // text.
  const uint32_t count = bytes[0];
  *this = FromBytes(reinterpret_cast<const char*>(bytes + 1), count);
  return count;
}

void CRefString::Reserve(uint32_t n) {
  MakeStringBodyUnique(body_, JoinedCount(n, 1));
  // The stored length includes the terminator: "ab" has 3 and an empty text 1. A length of 0 marks
  // a body not yet set up, which is turned into a valid empty text here.
  if (body_->length == 0) {
    body_->Content()[0] = '\0';
    body_->length = 1;
  }
  body_->Content()[n] = '\0';
}

char* CRefString::MakeWritable(uint32_t count) {
  // Gives this string a body of its own with room for count characters and the terminator. The
  // body may be replaced, so pointers fetched earlier must not be used afterwards; work with the
  // returned one. The length stays as it was: a caller that changes it must finish with
  // SetLengthUnchecked.
  MakeStringBodyUnique(body_, JoinedCount(count, 1));
  if (body_->length == 0) {
    body_->Content()[0] = '\0';
    body_->length = 1;
  }
  return body_->Content();
}

void CRefString::SetLengthUnchecked(uint32_t count) {
  // The body must belong to this string alone, or other holders would see their text change. count
  // has to stay below the capacity because the terminator takes one more byte.
  assert(body_ != nullptr && body_->refCount == 1 && count < body_->capacity);
  body_->Content()[count] = '\0';
  body_->length = count + 1;
}

// ---------------------------------------------------------------------------
// Length and characters

void CRefString::SetAt(uint32_t position, char character) {
  const uint32_t count = GetLength();
  if (body_ == nullptr) MakeWritable(0);
  if (position >= count) return;
  // Writing through MakeWritable separates a shared body first, so copies of this string keep
  // their old character. A zero character is stored like any other and does not shorten the text.
  MakeWritable(count)[position] = character;
}

void CRefString::DropRight(uint32_t n) {
  const uint32_t count = GetLength();
  if (count == 0 || n == 0) return;
  if (n > count) n = count;
  // Asks for room for the old count, not the shorter one, and only then cuts. Dropping everything
  // leaves a body with empty text, whereas KeepMid gives the body up.
  MakeWritable(count);
  SetLengthUnchecked(count - n);
}

// ---------------------------------------------------------------------------
// Numbers

int32_t ParseDecimal(const char* text) {
  if (text == nullptr) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  bool negative = false;
  // A sign is recognised only as the very first character.
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  // Unsigned, so that an overlong number wraps instead of overflowing.
  uint32_t value = 0;
  for (; *p != 0; ++p) {
    const unsigned char c = *p;
    // Blanks, control characters and codes from 0x80 up are skipped even between digits, so "1
    // 234" gives 1234. Any other character that is not a digit ends the number: "12a3" gives 12.
    if (c <= 0x20 || c >= 0x80) continue;
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  // Negating in unsigned arithmetic is defined for every value, so "-2147483648" comes out
  // exactly.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t CRefString::ToInt() const { return IsEmpty() ? 0 : ParseDecimal(GetText()); }

bool CRefString::GetShort(int16_t& out, int radixFlag) const {
  out = 0;
  // Only radix flag 0 is supported; any other flag fails with out set to 0.
  if (radixFlag != 0 || IsEmpty()) return false;
  const int32_t value = ParseDecimal(GetText());
  // The text "0" is answered with false, just like a text without a number.
  if (value == 0) return false;
  out = static_cast<int16_t>(value);
  return true;
}

bool CRefString::GetWord(uint16_t& out, int radixFlag) const {
  out = 0;
  if (radixFlag != 0 || IsEmpty()) return false;
  out = static_cast<uint16_t>(ParseDecimal(GetText()));
  // The test follows the narrowing to 16 bits: "65536" becomes 0 and gives false, "65537" becomes
  // 1 and gives true.
  return out != 0;
}

bool CRefString::GetInt(int32_t& out, int radixFlag) const {
  out = 0;
  if (radixFlag != 0 || IsEmpty()) return false;
  out = ParseDecimal(GetText());
  return out != 0;
}

bool CRefString::GetUnsigned(uint32_t& out, int radixFlag) const {
  out = 0;
  if (radixFlag != 0 || IsEmpty()) return false;
  // The detour through the signed type loses nothing: "4294967295" wraps to -1 in ParseDecimal and
  // is turned back here into 4294967295.
  out = static_cast<uint32_t>(ParseDecimal(GetText()));
  return out != 0;
}

// ---------------------------------------------------------------------------
// Concatenation

void CRefString::AppendBytes(const char* text, uint32_t count) {
  if (text == nullptr || count == 0) return;
  // Text from our own body would move (or die) with a new body: a second
  // reference keeps the old body alive and forces the copy.
  CRefString keep;
  if (LiesInside(body_, text)) keep = *this;
  const uint32_t old = GetLength();
  const uint32_t joined = JoinedCount(old, count);
  char* target = MakeWritable(joined);
  // The copy starts on the old terminator, so the text has no end mark until SetLengthUnchecked
  // writes the new one.
  std::memmove(target + old, text, count);
  SetLengthUnchecked(joined);
}

void CRefString::Append(const CRefString& other) {
  if (other.IsEmpty()) return;
  // Sharing depends on having no body, not on being empty: an empty string that was given room by
  // Reserve keeps that room and copies into it.
  if (body_ == nullptr) {
    *this = other;  // nothing to keep: share instead of copying
    return;
  }
  AppendBytes(other.GetText(), other.GetLength());
}

void CRefString::AppendText(const char* text) { AppendBytes(text, TextLength(text)); }

void CRefString::AppendChar(char character) {
  if (character == '\0') return;
  const uint32_t old = GetLength();
  const uint32_t joined = JoinedCount(old, 1);
  MakeWritable(joined)[old] = character;
  SetLengthUnchecked(joined);
}

CRefString CRefString::Concat(const CRefString& left, const CRefString& right) {
  // The result first shares left's body; Append then moves it to a body of its own, so left is
  // unchanged. If right is empty, the sharing simply remains.
  CRefString result(left);
  result.Append(right);
  return result;
}

CRefString CRefString::ConcatText(const CRefString& left, const char* right) {
  CRefString result(left);
  result.AppendText(right);
  return result;
}

CRefString CRefString::TextConcat(const char* left, const CRefString& right) {
  CRefString result(left);
  result.Append(right);
  return result;
}

CRefString CRefString::ConcatChar(const CRefString& left, char right) {
  CRefString result(left);
  result.AppendChar(right);
  return result;
}

CRefString CRefString::CharConcat(char left, const CRefString& right) {
  // FromFill rather than FromChar, so that a zero character adds nothing and the result is just
  // right.
  CRefString result = FromFill(left, 1);
  result.Append(right);
  return result;
}

CRefString operator+(const CRefString& left, const CRefString& right) {
  return CRefString::Concat(left, right);
}
CRefString operator+(const CRefString& left, const char* right) {
  return CRefString::ConcatText(left, right);
}
CRefString operator+(const char* left, const CRefString& right) {
  return CRefString::TextConcat(left, right);
}
CRefString operator+(const CRefString& left, char right) {
  return CRefString::ConcatChar(left, right);
}

// ---------------------------------------------------------------------------
// Editing

void CRefString::InsertBytes(uint32_t position, const char* text, uint32_t count) {
  const uint32_t old = GetLength();
  // A position at or past the end appends; no gap is filled.
  if (position >= old) {
    AppendBytes(text, count);
    return;
  }
  if (text == nullptr || count == 0) return;
  CRefString keep;
  if (LiesInside(body_, text)) keep = *this;
  const uint32_t joined = JoinedCount(old, count);
  char* target = MakeWritable(joined);
  // Opens the gap before filling it. Inserting "cd" at 2 into "abef" moves the two bytes "ef" from
  // 2 to 4, then writes "cd" at 2. The ranges can overlap, hence memmove.
  std::memmove(target + position + count, target + position, old - position);
  std::memcpy(target + position, text, count);
  SetLengthUnchecked(joined);
}

void CRefString::Insert(uint32_t position, const CRefString& text) {
  if (text.IsEmpty()) return;
  // Holding the inserted string keeps its body intact even when it is ours.
  const CRefString source(text);
  if (IsEmpty() && body_ == nullptr) {
    *this = source;
    return;
  }
  InsertBytes(position, source.GetText(), source.GetLength());
}

void CRefString::InsertChar(uint32_t position, char character) {
  if (character == '\0') return;
  InsertBytes(position, &character, 1);
}

void CRefString::Delete(uint32_t position, uint32_t count) {
  const uint32_t old = GetLength();
  if (position >= old || count == 0) return;
  // position is below old here, so the subtraction cannot wrap, while position + count could. A
  // huge count therefore means "to the end".
  if (count > old - position) count = old - position;
  char* text = MakeWritable(old);
  // Closes the gap with the tail: Delete(1, 2) on "abcdef" moves the three bytes "def" down to 1
  // and leaves "adef".
  std::memmove(text + position, text + position + count, old - position - count);
  SetLengthUnchecked(old - count);
}

CRefString CRefString::Mid(uint32_t position, uint32_t count) const {
  const uint32_t length = GetLength();
  if (position >= length || count == 0) return CRefString();
  if (count > length - position) count = length - position;
  // The whole text is returned by sharing the body; only a real part is copied.
  if (position == 0 && count == length) return *this;
  return FromBytes(body_->Content() + position, count);
}

void CRefString::KeepMid(uint32_t position, uint32_t count) {
  const uint32_t length = GetLength();
  if (position > length) position = length;
  if (count > length - position) count = length - position;
  // With nothing to keep, the body is released instead of being made unique just to hold an empty
  // text.
  if (count == 0) {
    Empty();
    return;
  }
  if (position == 0 && count == length) return;
  // Room is requested for the full old length because the part to keep may lie at its end and is
  // moved to the front only afterwards.
  char* text = MakeWritable(length);
  std::memmove(text, text + position, count);
  SetLengthUnchecked(count);
}

void CRefString::Pad(uint32_t width, char fill, int side) {
  const uint32_t count = GetLength();
  if (count >= width) return;
  char* text = MakeWritable(width);
  const uint32_t added = width - count;
  // Side 1 fills on the left, any other value on the right. The text must move before the fill is
  // written, or it would be overwritten: "42" padded to 5 moves to offset 3, then offsets 0 to 2
  // are filled.
  if (side == 1) {
    std::memmove(text + added, text, count);
    std::memset(text, static_cast<unsigned char>(fill), added);
  } else {
    std::memset(text + count, static_cast<unsigned char>(fill), added);
  }
  SetLengthUnchecked(width);
}

// ---------------------------------------------------------------------------
// Case and accents

// Maps every character; the body is made unshared only when a character
// actually changes, so mapping an already-mapped string copies nothing.
template <typename Map>
bool CRefString::MapInPlace(Map map) {
  const uint32_t count = GetLength();
  uint32_t i = 0;
  const char* text = GetText();
  while (i < count && map(static_cast<uint8_t>(text[i])) == static_cast<uint8_t>(text[i])) ++i;
  if (i == count) return false;
  // The characters before i map to themselves, so the work resumes at i. From here on it reads
  // through writable, since text may point into a body this string no longer holds.
  char* writable = MakeWritable(count);
  for (; i < count; ++i) {
    writable[i] = static_cast<char>(map(static_cast<uint8_t>(writable[i])));
  }
  return true;
}

void CRefString::MakeUpper() { MapInPlace([](uint8_t c) { return UpperCaseTable[c]; }); }
void CRefString::MakeLower() { MapInPlace([](uint8_t c) { return LowerCaseTable[c]; }); }
// One byte replaces one byte, so the length stays: Æ becomes 'A' and ß becomes 's'. The two-letter
// German spellings are made in CLangString::FoldToPlainLetters.
void CRefString::RemoveAccents() { MapInPlace([](uint8_t c) { return CharInfoTable[c].base; }); }

void CRefString::ConvertCodePage(int from, int to) {
  const uint8_t* table = CodePageTable(from, to);
  if (table == nullptr) return;
  MapInPlace([table](uint8_t c) { return table[c]; });
}

CRefString CRefString::GetUpper() const {
  // The copy shares the body until a character really changes, so a text already in capitals is
  // returned without copying.
  CRefString copy(*this);
  copy.MakeUpper();
  return copy;
}

CRefString CRefString::GetLower() const {
  CRefString copy(*this);
  copy.MakeLower();
  return copy;
}

void CRefString::CapitalizeFirst() {
  if (IsEmpty()) return;
  const auto first = static_cast<uint8_t>(body_->Content()[0]);
  // Testing first keeps a shared body shared when the first character has no capital form or is
  // one already.
  if (UpperCaseTable[first] != first) SetAt(0, static_cast<char>(UpperCaseTable[first]));
}

// ---------------------------------------------------------------------------
// Trimming

void CRefString::TrimLeft(char character) {
  const uint32_t count = GetLength();
  uint32_t skip = 0;
  const char* text = GetText();
  while (skip < count && text[skip] == character) ++skip;
  if (skip != 0) KeepMid(skip, count - skip);
}

uint32_t CRefString::TrimRight(char character) {
  const uint32_t count = GetLength();
  uint32_t keep = count;
  const char* text = GetText();
  while (keep > 0 && text[keep - 1] == character) --keep;
  if (keep != count) DropRight(count - keep);
  // Answers the length that remains, not the number of characters removed.
  return keep;
}

// ---------------------------------------------------------------------------
// Counted fields

void CRefString::AppendCountedField(const CRefString& text) {
  // Writes '~', the decimal length, '#' and the text, so "hello" becomes "~5#hello". Because the
  // length is given, the text may itself contain '~' or '#'.
  AppendChar('~');
  Append(FromUnsigned(text.GetLength(), 0, 0, ' '));
  AppendChar('#');
  Append(text);
}

bool CRefString::HasCountedField() const {
  const uint32_t count = GetLength();
  const char* text = GetText();
  // The shortest field is "~0#", three characters.
  if (count < 3 || text[0] != '~') return false;
  uint32_t i = 1;
  while (i < count && text[i] >= '0' && text[i] <= '9') ++i;
  // At least one digit is required, so "~#" followed by text is no field. Only the header is
  // checked, not whether as many characters follow as it announces.
  return i > 1 && i < count && text[i] == '#';
}

CRefString CRefString::TakeCountedField() {
  // Without a field the string is left untouched and the answer is empty. The field "~0#" also
  // answers empty but is removed, so a caller that must tell them apart asks HasCountedField
  // first.
  if (!HasCountedField()) return CRefString();
  const uint32_t count = GetLength();
  const char* text = GetText();
  uint32_t i = 1;
  // Needs 64 bits: a value is multiplied again only while it is at most count, and ten times a
  // 32-bit count can exceed 32 bits.
  uint64_t fieldLength = 0;
  // No bounds test is needed, since HasCountedField has found the '#' after the digits.
  for (; text[i] != '#'; ++i) {
    // Saturate: a count beyond the string is cut to what is there anyway.
    if (fieldLength <= count) fieldLength = fieldLength * 10 + static_cast<uint32_t>(text[i] - '0');
  }
  const uint32_t start = i + 1;
  const uint32_t available = count - start;
  const uint32_t taken = fieldLength < available ? static_cast<uint32_t>(fieldLength) : available;
  // The field must be taken out before KeepMid removes it. For "~5#hello~2#ab", start is 3 and
  // taken is 5: the field is "hello", and the 5 characters from offset 8, "~2#ab", stay for the
  // next call.
  CRefString field = Mid(start, taken);
  KeepMid(start + taken, count - start - taken);
  return field;
}
