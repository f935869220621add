#include "morphology/MorphologyText.h"

#include "base/CharTables.h"
#include "base/LangString.h"

int32_t FindText(const CRefString& text, const CRefString& pattern, uint32_t start) {
  const uint32_t length = text.GetLength();
  const uint32_t patternLength = pattern.GetLength();
  if (patternLength == 0 || patternLength > length) return -1;
  const char* characters = text.GetText();
  const char* wanted = pattern.GetText();
  for (uint32_t i = start; i + patternLength <= length; ++i) {
    if (characters[i] == wanted[0] && std::memcmp(characters + i, wanted, patternLength) == 0) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

bool ContainsText(const CRefStringArray& texts, const CRefString& text) {
  for (uint32_t i = 0; i < texts.GetCount(); ++i) {
    if (SameText(texts.GetAt(i), text)) return true;
  }
  return false;
}

bool EndsWithDoubling(const CRefString& surface, const CRefString& text) {
  const uint32_t length = surface.GetLength();
  const uint32_t textLength = text.GetLength();
  if (textLength > length) return false;
  const uint32_t start = length - textLength;
  for (uint32_t i = 0; i < textLength; ++i) {
    const char wanted = text.GetAt(i);
    const uint32_t at = start + i;
    if (wanted == '&') {
      if (length <= 2 || at == 0 || surface.GetAt(at) != surface.GetAt(at - 1)) return false;
    } else if (surface.GetAt(at) != wanted) {
      return false;
    }
  }
  return true;
}

CRefString FoldUpper(const CRefString& text, int32_t language) {
  CLangString folded(text, language);
  folded.FoldToPlainLetters();
  CRefString result = folded.GetText();
  result.MakeUpper();
  return result;
}

bool IsPlainVowel(char character) {
  switch (PrimaryKey(static_cast<uint8_t>(character))) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u': return true;
    default: return false;
  }
}

bool CFieldCursor::Next(CRefString& field) {
  if (done_) return false;
  const uint32_t length = text_.GetLength();
  const void* comma = std::memchr(text_.GetText() + position_, ',', length - position_);
  if (comma == nullptr) {
    field = text_.Mid(position_, length - position_);
    done_ = true;
    return true;
  }
  const auto at = static_cast<uint32_t>(static_cast<const char*>(comma) - text_.GetText());
  field = text_.Mid(position_, at - position_);
  position_ = at + 1;
  return true;
}
