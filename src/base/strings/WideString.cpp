#include "base/strings/WideString.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include "base/strings/RefString.h"

namespace {

// Room kept beyond every request, so that short appends rarely need a new body.
constexpr uint32_t kSpareCharacters = 32;
// Larger requests are refused like a heap failure; this keeps every size
// computation below far from 32-bit overflow.
constexpr uint32_t kMaxCharacters = 0x3FFFFFFF;

}  // namespace

template <typename CharT>
TCountedText<CharT>& TCountedText<CharT>::operator=(const TCountedText& other) {
  if (other.body_ != body_) {
    // Share first: releasing could otherwise free the body we are about to take.
    SBody* taken = other.body_;
    if (taken != nullptr) ++taken->refCount;
    Release();
    body_ = taken;
  }
  return *this;
}

template <typename CharT>
TCountedText<CharT>& TCountedText<CharT>::operator=(TCountedText&& other) noexcept {
  if (&other != this) {
    Release();
    body_ = other.body_;
    other.body_ = nullptr;
  }
  return *this;
}

template <typename CharT>
void TCountedText<CharT>::Release() {
  if (body_ == nullptr) return;
  if (--body_->refCount == 0) ::operator delete(body_, std::nothrow);
  body_ = nullptr;
}

template <typename CharT>
void TCountedText<CharT>::Regrow(uint32_t n) {
  // The old text must fit even when a caller asks for less than it holds.
  const uint32_t keep = body_ != nullptr ? body_->length + 1 : 0;
  const uint32_t request = std::max(n, keep);
  SBody* grown = nullptr;
  if (request <= kMaxCharacters) {
    const uint32_t capacity = request + kSpareCharacters;
    const std::size_t bytes = sizeof(SBody) + std::size_t{capacity} * sizeof(CharT) + 1;
    grown = static_cast<SBody*>(::operator new(bytes, std::nothrow));
    if (grown != nullptr) {
      grown->refCount = 1;
      grown->length = 0;
      grown->capacity = capacity;
      grown->Text()[0] = 0;
      if (body_ != nullptr) {
        std::copy_n(body_->Text(), keep, grown->Text());
        grown->length = body_->length;
      }
    }
  }
  Release();
  body_ = grown;
}

template <typename CharT>
void TCountedText<CharT>::AppendChars(const CharT* chars, uint32_t count) {
  const uint32_t own = GetLength();
  if (count > kMaxCharacters - own) {
    Release();
    return;
  }
  Reserve(own + count + 1);
  if (body_ == nullptr) return;
  CharT* text = body_->Text();
  std::copy_n(chars, count, text + own);
  body_->length = own + count;
  text[own + count] = 0;
}

template <typename CharT>
CharT* TCountedText<CharT>::StartText(uint32_t count) {
  assert(body_ == nullptr);
  Reserve(count + 1);
  if (body_ == nullptr) return nullptr;
  body_->length = count;
  body_->Text()[count] = 0;
  return body_->Text();
}

template class TCountedText<char16_t>;
template class TCountedText<char>;

int CompareWideText(const char16_t* a, const char16_t* b) {
  static constexpr char16_t kEmpty[1] = {0};
  if (a == nullptr) a = kEmpty;
  if (b == nullptr) b = kEmpty;
  // char16_t is unsigned, so the terminator is the smallest character and
  // a prefix sorts first without a special case.
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  if (*a == *b) return 0;
  return *a < *b ? -1 : 1;
}

CWideString CWideString::FromText(const char* text) {
  CWideString result;
  if (text == nullptr) return result;
  const auto length = static_cast<uint32_t>(std::min<std::size_t>(std::strlen(text), kMaxCharacters));
  char16_t* out = result.StartText(length);
  if (out == nullptr) return result;
  for (uint32_t i = 0; i < length; ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
  }
  return result;
}

CWideString CWideString::FromWideText(const char16_t* text) {
  CWideString result;
  if (text == nullptr) return result;
  uint32_t length = 0;
  while (text[length] != 0 && length < kMaxCharacters) ++length;
  char16_t* out = result.StartText(length);
  if (out != nullptr) std::copy_n(text, length, out);
  return result;
}

CWideString CWideString::Concat(const CWideString& left, const CWideString& right) {
  CWideString result(left);
  result.Append(right);
  return result;
}

void CWideString::Append(const CWideString& other) {
  // Holding a reference keeps the source alive when it is this string's own
  // body and Reserve moves the text.
  const CWideString source(other);
  AppendChars(source.Text(), source.GetLength());
}

bool CWideString::IsEqual(const CWideString& other) const {
  if (GetLength() == 0 && other.GetLength() == 0) return true;
  if (body_ == nullptr || other.body_ == nullptr) return false;
  return CompareWideText(Text(), other.Text()) == 0;
}

CByteString CByteString::FromText(const char* text) {
  CByteString result;
  if (text == nullptr) return result;
  const auto length = static_cast<uint32_t>(std::min<std::size_t>(std::strlen(text), kMaxCharacters));
  char* out = result.StartText(length);
  if (out != nullptr) std::copy_n(text, length, out);
  return result;
}

CByteString CByteString::FromWide(const CWideString& wide) {
  CByteString result;
  if (!wide.HasBody()) return result;
  const char16_t* source = wide.GetBuffer();
  // The length is what lies before the first zero character, so that the
  // length and the terminator never disagree.
  uint32_t length = 0;
  while (length < wide.GetLength() && source[length] != 0) ++length;
  char* out = result.StartText(length);
  if (out == nullptr) return result;
  for (uint32_t i = 0; i < length; ++i) {
    out[i] = source[i] < 256 ? static_cast<char>(source[i]) : '.';
  }
  return result;
}

void CByteString::Append(const CByteString& other) {
  const CByteString source(other);
  AppendChars(source.Text(), source.GetLength());
}

CRefString CRefString::FromWide(const CWideString& wide) {
  // The conversion goes by value, not by character set: a character of 256
  // or above becomes '.' even where Windows-1252 has it (the euro sign).
  return FromText(CByteString::FromWide(wide).GetText());
}

CWideString CRefString::ToWide() const { return CWideString::FromText(GetText()); }
