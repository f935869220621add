// CRefString: the system's one string type, 8-bit Windows-1252 text on a
// pooled, reference-counted, copy-on-write body (StringBody.h).
//
// A value type: copies share the body; every change first makes the body
// unshared, so other holders keep the old text. The null body, a length of
// 0 and a length of 1 all mean the empty string; getters never create a
// body. Comparisons answer 1 less, 2 greater, 3 equal, 0 unsupported mode.
// Modes: 0 exact (collation order), 1 case-blind, 2 accent-blind.
// Positions handed out by the searches are 16-bit; a count of 0xFFFF (or
// any count past the end) means "to the end". Out-of-range positions are
// cut or ignored, never reported. No operation fails: bodies come from the
// string front end, which ends the program when even the reserve pool is
// exhausted.
#pragma once

#include <cstdint>

#include "base/strings/StringBody.h"

class CWideString;

enum : int {
  kCompareLess = 1,
  kCompareGreater = 2,
  kCompareEqual = 3,
};

// Optional sign, then decimal digits in 32-bit arithmetic that wraps.
// Bytes 0x01-0x20 and 0x80-0xFF are skipped wherever they stand; any other
// byte ends the number. A null text gives 0.
int32_t ParseDecimal(const char* text);

class CRefString {
 public:
  // Construction, assignment, release.
  CRefString() = default;                          // SetNull
  CRefString(const char* text);                    // FromText; implicit on purpose
  CRefString(const CRefString& other) : body_(other.body_) {  // Share
    if (body_ != nullptr) ++body_->refCount;
  }
  CRefString& operator=(const CRefString& other);  // Assign
  CRefString(CRefString&& other) noexcept : body_(other.body_) { other.body_ = nullptr; }
  CRefString& operator=(CRefString&& other) noexcept;
  ~CRefString() { Empty(); }

  void SetNull() { Empty(); }
  void Share(const CRefString& other) { *this = other; }
  void Assign(const CRefString& other) { *this = other; }
  // Releases the body; the string stays usable as the empty string.
  void Empty() {
    if (body_ == nullptr) return;
    // A shared body only loses a reference: no call needed.
    if (body_->refCount > 1) {
      --body_->refCount;
    } else {
      ReleaseStringBody(body_);
    }
    body_ = nullptr;
  }

  // A null or empty text gives the null body.
  static CRefString FromText(const char* text);
  // `length` bytes of text (zero bytes included as they are); a length of 0
  // or a null text gives the null body.
  static CRefString FromBytes(const char* text, uint32_t length);
  // A zero character gives the null body; a count of 0 with another
  // character an empty string with a body.
  static CRefString FromFill(char character, uint32_t count);
  // One character (length 2), whatever the character.
  static CRefString FromChar(char character);
  // Radix flag 0 decimal, otherwise hexadecimal; exactly 1 upper-cases.
  static CRefString FromShort(int16_t value, uint8_t width, int radixFlag, char pad);
  static CRefString FromLong(int32_t value, uint8_t width, int radixFlag, char pad);
  static CRefString FromUnsigned(uint32_t value, uint8_t width, int radixFlag, char pad);
  static CRefString FromWide(const CWideString& wide);
  CWideString ToWide() const;

  // Assigns from a length-prefixed byte string; answers n.
  uint32_t AssignPascal(const uint8_t* bytes);
  // Unshared body with room for n characters; writes a zero at index n (the
  // length is kept; a body of length 0 becomes the empty text of length 1).
  void Reserve(uint32_t n);
  uint32_t GetCapacity() const { return body_ ? body_->capacity : 0; }

  // Length and characters.
  uint32_t GetLength() const { return (body_ && body_->length) ? body_->length - 1 : 0; }
  bool IsEmpty() const { return GetLength() == 0; }
  // The zero-terminated text; an empty text for the null body.
  const char* GetText() const { return GetLength() != 0 ? body_->Content() : ""; }
  // 0 when the position is not below the count.
  char GetAt(uint32_t position) const {
    return position < GetLength() ? body_->Content()[position] : '\0';
  }
  // Positions at or past the count are ignored (the null body still gets an
  // empty body first).
  void SetAt(uint32_t position, char character);
  // Removes the last n characters (n cut to the count).
  void DropRight(uint32_t n);

  // Numbers. The out value is set to 0 first; a non-zero radix flag, an
  // empty string or a parsed value of 0 answers false (so "0" is a failure:
  // callers rely on that to tell "no number" from a number). GetShort tests
  // the 32-bit value, GetWord the truncated one.
  int32_t ToInt() const;
  bool GetShort(int16_t& out, int radixFlag) const;
  bool GetWord(uint16_t& out, int radixFlag) const;
  bool GetInt(int32_t& out, int radixFlag) const;
  bool GetUnsigned(uint32_t& out, int radixFlag) const;

  // Concatenation: new strings of exactly the joined characters.
  static CRefString Concat(const CRefString& left, const CRefString& right);
  static CRefString ConcatText(const CRefString& left, const char* right);
  static CRefString TextConcat(const char* left, const CRefString& right);
  static CRefString ConcatChar(const CRefString& left, char right);
  static CRefString CharConcat(char left, const CRefString& right);
  void Append(const CRefString& other);
  void AppendText(const char* text);
  void AppendChar(char character);  // a zero character is ignored
  CRefString& operator+=(const CRefString& other) { Append(other); return *this; }
  CRefString& operator+=(char character) { AppendChar(character); return *this; }

  // Comparison. When either side has no body the answer comes from
  // emptiness alone, whatever the mode. Mode 0 compares the primary keys
  // (lower-case base letters) position by position, the shorter string
  // first when one runs out; equal lengths with equal keys are decided by
  // the collation weights. Modes 1 and 2 do the same on the upper-cased or
  // accent-stripped texts. Mode 0 never allocates; neither do modes 1 and 2.
  int Compare(const CRefString& other, int mode) const;
  int CompareText(const char* text, int mode) const;
  int ComparePascal(const uint8_t* bytes, int mode) const;
  bool operator==(const CRefString& other) const { return Compare(other, 0) == kCompareEqual; }
  bool operator==(const char* text) const { return CompareText(text, 0) == kCompareEqual; }

  // Searching; positions are relative to start. An end of -1 means the last
  // character (an end past it is cut to it). Not found: position = own
  // count, false. No body, a start past the count, an empty pattern or a
  // pattern longer than the window answer false and leave the position as it
  // was. Modes 0 exact, 1 case-blind, 2 accent-blind; others set the
  // position to the count and answer false.
  bool Find(const CRefString& pattern, uint16_t& position, int mode, uint32_t start,
            int32_t end, bool forward) const;
  bool FindChar(char character, uint16_t& position, int mode, uint32_t start) const;
  bool Contains(const CRefString& pattern, int mode, uint32_t start) const;
  bool ContainsChar(char character, int mode, uint32_t start) const;
  bool StartsWith(const CRefString& pattern, int mode) const;
  bool EndsWith(const CRefString& pattern, int mode) const;
  struct SReplace;  // defined below: it holds CRefStrings
  // Replaces every occurrence from start on, left to right; replaced text is
  // never searched again. True when at least one was replaced.
  bool ReplaceAll(const SReplace& request);

  // Editing. Insert moves the text from the position on to the right; a
  // position at or beyond the count appends. A zero character is not
  // inserted.
  void Insert(uint32_t position, const CRefString& text);
  void InsertChar(uint32_t position, char character);
  // Count cut to what lies behind the position; a position at or past the
  // count does nothing.
  void Delete(uint32_t position, uint32_t count);
  // Count cut to the rest; a position at or past the count, or a count of
  // 0, gives the empty string.
  CRefString Mid(uint32_t position, uint32_t count) const;
  // Keeps only the range (position cut to the count, count to the rest); an
  // empty range releases the body.
  void KeepMid(uint32_t position, uint32_t count);
  CRefString Left(uint32_t count) const { return Mid(0, count); }
  // Pads to width: side 1 fills on the left, side 0 on the right.
  void Pad(uint32_t width, char fill, int side);

  // Case and accents, through the character tables.
  void MakeUpper();
  void MakeLower();
  CRefString GetUpper() const;
  CRefString GetLower() const;
  void CapitalizeFirst();
  void RemoveAccents();
  // In place between the sets 0 DOS, 1 ANSI, 2 Macintosh.
  void ConvertCodePage(int from, int to);

  // Trimming: leading or trailing copies of one character. TrimRight
  // answers the new count.
  void TrimLeft(char character);
  uint32_t TrimRight(char character);

  // Paths. The texts keep Windows habits but may come from POSIX, so '\'
  // and '/' both separate directories; ':' also ends a drive prefix for
  // GetFileName and GetDirectory (not for the extension search).
  // Appends '\' unless empty or already ending in '\' or '/'.
  void AppendBackslash();
  // The part behind the last separator; the whole string without one.
  CRefString GetFileName() const;
  // The part before the last separator, without it; empty without one.
  CRefString GetDirectory() const;
  // The part behind the last '.' behind the last directory separator,
  // without the dot; empty when there is none.
  CRefString GetExtension() const;
  // A copy with that extension replaced (given without a dot); a name
  // without one gets '.' and the extension appended.
  CRefString ChangeExtension(const CRefString& extension) const;
  // A path beginning with '/' or '\', or with a letter and ':', comes back
  // unchanged; any other gets the current directory in front. The empty
  // string when the current directory cannot be learned.
  CRefString MakeAbsolutePath() const;

  // Counted fields: "~", the decimal count, "#", the text; stored records
  // concatenate them. TakeCountedField removes the field at the front and
  // answers its text (cut to what is there); without a field it answers the
  // empty string and leaves the string as it is.
  void AppendCountedField(const CRefString& text);
  bool HasCountedField() const;
  CRefString TakeCountedField();

  // The body, for the few callers that need its identity (tests, hashing).
  const SBody* GetBody() const { return body_; }

 private:
  // Writable text of an unshared body with room for `count` characters
  // plus terminator; text and length kept (a body of length 0 becomes the
  // empty text).
  char* MakeWritable(uint32_t count);
  // REQUIRES: an unshared body with room for count characters + terminator.
  void SetLengthUnchecked(uint32_t count);
  void AppendBytes(const char* text, uint32_t count);
  void InsertBytes(uint32_t position, const char* text, uint32_t count);
  template <typename Map>
  bool MapInPlace(Map map);

  SBody* body_ = nullptr;
};

// What ReplaceAll replaces with what, in which mode, from where.
struct CRefString::SReplace {
  CRefString pattern;
  CRefString replacement;
  int mode;
  uint32_t start;
};

CRefString operator+(const CRefString& left, const CRefString& right);
CRefString operator+(const CRefString& left, const char* right);
CRefString operator+(const char* left, const CRefString& right);
CRefString operator+(const CRefString& left, char right);
