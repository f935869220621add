#include "base/strings/LangString.h"

#include "base/strings/CharTables.h"

namespace {

// The two-letter German spelling of a character, or null when the base
// letter stands for it.
const char* GermanSpelling(uint8_t c) {
  switch (c) {
    case 0xD6: case 0x8C: return "OE";  // Ö Œ
    case 0xF6: case 0x9C: return "oe";  // ö œ
    case 0xC4: case 0xC6: return "AE";  // Ä Æ
    case 0xE4: case 0xE6: return "ae";  // ä æ
    case 0xDC: return "UE";             // Ü
    case 0xFC: return "ue";             // ü
    case 0xDF: return "ss";             // ß
    default: return nullptr;
  }
}

CRefString FoldGerman(const CRefString& text) {
  const uint32_t length = text.GetLength();
  CRefString folded;
  // Every character becomes at most two, so one reservation covers it.
  folded.Reserve(2 * length);
  const char* source = text.GetText();
  for (uint32_t i = 0; i < length; ++i) {
    const auto c = static_cast<uint8_t>(source[i]);
    if (const char* spelling = GermanSpelling(c)) {
      folded.AppendText(spelling);
    } else {
      folded.AppendChar(static_cast<char>(BaseLetter(c)));
    }
  }
  return folded;
}

}  // namespace

CLangString::CLangString(const CLangString& other)
    : text_(other.text_), language_(other.language_) {}

CLangString::~CLangString() = default;

CLangString CLangString::Concat(const CLangString& left, const CRefString& right) {
  return CLangString(CRefString::Concat(left.text_, right), left.language_);
}

CLangString CLangString::Mid(uint32_t position, uint32_t count) const {
  return CLangString(text_.Mid(position, count), language_);
}

void CLangString::FoldToPlainLetters() {
  if (language_ == kGerman) {
    if (!text_.IsEmpty()) text_ = FoldGerman(text_);
  } else {
    text_.RemoveAccents();
  }
}
