// CWideString and CByteString: the 16-bit text that crosses between the
// engine and its clients, and its 8-bit twin used on the way from wide text
// to a CRefString.
//
// Both are values: small handles over a reference-counted heap body of their
// own (not the pooled string bodies). Copies share the body; every change
// first gives the changing handle a body of its own, so other holders keep
// their text. A handle without a body is the empty text. When the heap
// refuses a body, the string becomes empty; nothing is reported.
//
// Wide characters are UTF-16 code units (char16_t); bytes are Windows-1252.
#pragma once

#include <cstdint>

// The body: one heap block of a header and `capacity` characters (plus one
// spare byte). The text is zero-terminated at `length`.
template <typename CharT>
struct STextBody {
  int32_t refCount;
  uint32_t length;    // characters, without the terminator
  uint32_t capacity;  // characters the text area holds

  CharT* Text() { return reinterpret_cast<CharT*>(this + 1); }
  const CharT* Text() const { return reinterpret_cast<const CharT*>(this + 1); }
};

// What both handles share: sharing, release, growth and appending.
template <typename CharT>
class TCountedText {
 public:
  TCountedText() = default;
  TCountedText(const TCountedText& other) : body_(other.body_) {
    if (body_ != nullptr) ++body_->refCount;
  }
  TCountedText(TCountedText&& other) noexcept : body_(other.body_) { other.body_ = nullptr; }
  // Releases the old body and shares the other's; self-assignment is a no-op.
  TCountedText& operator=(const TCountedText& other);
  TCountedText& operator=(TCountedText&& other) noexcept;
  ~TCountedText() { Release(); }

  // Drops this handle's reference (the body is freed at zero); no body after.
  void Release();
  void SetNull() { Release(); }

  // An unshared body with room for n characters, n counting the terminator.
  // A new body gets n + 32 characters and keeps the old text and length.
  void Reserve(uint32_t n) {
    if (body_ != nullptr && body_->refCount == 1 && body_->capacity >= n) return;
    Regrow(n);
  }

  uint32_t GetLength() const { return body_ != nullptr ? body_->length : 0; }
  uint32_t GetCapacity() const { return body_ != nullptr ? body_->capacity : 0; }
  bool HasBody() const { return body_ != nullptr; }

 protected:
  using SBody = STextBody<CharT>;

  // The text; a shared empty text without a body.
  const CharT* Text() const { return body_ != nullptr ? body_->Text() : kEmptyText; }
  // Appends count characters behind the own ones.
  // REQUIRES: chars does not point into this handle's body (it may move).
  void AppendChars(const CharT* chars, uint32_t count);
  // A body of count characters, length set and terminated, for the caller
  // to fill; null when the heap refused it.
  // REQUIRES: this handle has no body yet.
  CharT* StartText(uint32_t count);

  SBody* body_ = nullptr;

 private:
  void Regrow(uint32_t n);
  static constexpr CharT kEmptyText[1] = {0};
};

// Compares two zero-terminated wide texts as unsigned values: -1, 0 or 1;
// a text that is a prefix of the other is the smaller. A null text counts
// as the empty text.
int CompareWideText(const char16_t* a, const char16_t* b);

class CWideString : public TCountedText<char16_t> {
 public:
  CWideString() = default;
  // A value: copies share the body.
  CWideString(const CWideString& other) = default;
  CWideString(CWideString&& other) noexcept = default;
  CWideString& operator=(const CWideString& other) = default;
  CWideString& operator=(CWideString&& other) noexcept = default;
  ~CWideString() = default;

  void Share(const CWideString& other) { *this = other; }
  void Assign(const CWideString& other) { *this = other; }

  // Each byte, taken as unsigned, becomes one character. A null text gives
  // a string without a body; an empty text a body of length 0.
  static CWideString FromText(const char* text);
  // A copy of a zero-terminated wide text (null: no body); the way text
  // from the operating system comes in.
  static CWideString FromWideText(const char16_t* text);

  const char16_t* GetBuffer() const { return Text(); }

  static CWideString Concat(const CWideString& left, const CWideString& right);
  void Append(const CWideString& other);

  // True when both are empty (no body or length 0), otherwise when both
  // texts are equal.
  bool IsEqual(const CWideString& other) const;
  bool IsNotEqual(const CWideString& other) const { return !IsEqual(other); }
};

class CByteString : public TCountedText<char> {
 public:
  CByteString() = default;
  // A value: copies share the body.
  CByteString(const CByteString& other) = default;
  CByteString(CByteString&& other) noexcept = default;
  CByteString& operator=(const CByteString& other) = default;
  CByteString& operator=(CByteString&& other) noexcept = default;
  ~CByteString() = default;

  void Assign(const CByteString& other) { *this = other; }

  // A copy of the C text; a null text gives a string without a body.
  static CByteString FromText(const char* text);
  // Each character below 256 becomes that byte, every other one '.';
  // the conversion stops at the first zero character.
  static CByteString FromWide(const CWideString& wide);

  const char* GetText() const { return Text(); }
  void Append(const CByteString& other);
};

extern template class TCountedText<char16_t>;
extern template class TCountedText<char>;
