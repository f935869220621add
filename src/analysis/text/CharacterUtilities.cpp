#include "analysis/text/CharacterUtilities.h"

#include <memory>
#include <new>

#include "base/strings/CharTables.h"
#include "model/grammar/LanguageTable.h"

namespace {

// Marks that German folding writes as two letters.
bool IsDoubledMark(uint8_t mark) {
  return mark == '"' || mark == 'e' || mark == 'E' || mark == 's' || mark == 'S';
}

bool IsOneOf(const CRefString& upper, const char* const* words) {
  for (const char* const* word = words; *word != nullptr; ++word) {
    if (upper == *word) return true;
  }
  return false;
}

constexpr const char* kUsted[] = {"USTED", "UD", "VD", "UD.", "VD.", nullptr};
constexpr const char* kUstedes[] = {"USTEDES", "UDS", "VDS", "UDS.", "VDS.", nullptr};

}  // namespace

char SetCharAt(CRefString& text, uint32_t position, char character) {
  text.SetAt(position, character);
  return text.GetAt(position);
}

void ClassifyWordCaseAndAccents(const CLangString& word, uint8_t& caseClass, bool& hasAccent,
                                CRefString& pattern) {
  const CRefString& text = word.GetText();
  const int32_t language = word.GetLanguage();
  const uint32_t length = text.GetLength();
  // The pattern is written into a buffer and made in one piece: a word of
  // the size of running text's fits the one on the stack, and German
  // doubles at most every mark.
  char stack[128];
  std::unique_ptr<char[]> heap;
  char* marks = stack;
  if (2 * static_cast<uint64_t>(length) > sizeof(stack)) {
    heap.reset(new (std::nothrow) char[2 * static_cast<uint64_t>(length)]);
    marks = heap.get();
  }
  uint32_t marked = 0;
  hasAccent = false;
  uint32_t capitals = 0;
  bool firstIsCapital = false;
  for (uint32_t i = 0; i < length; ++i) {
    const SCharInfo& info = CharInfoTable[static_cast<uint8_t>(text.GetAt(i))];
    if (info.upper != 0) {
      ++capitals;
      if (i == 0) firstIsCapital = true;
    }
    if (info.mark == ' ') {
      if (marks != nullptr) marks[marked++] = ' ';
      continue;
    }
    hasAccent = true;
    if (marks == nullptr) continue;
    if (language == kLanguageItalian) {
      marks[marked++] = '*';
    } else {
      // A character without a mark of its own in the table (mark 0)
      // counts as accented but stands in the pattern with nothing.
      const auto mark = static_cast<char>(info.mark);
      if (mark == '\0') continue;
      marks[marked++] = mark;
      if (language == kLanguageGerman && IsDoubledMark(info.mark)) marks[marked++] = mark;
    }
  }
  // Out of memory the pattern stays empty, as a failed append left it.
  pattern = marked != 0 ? CRefString::FromBytes(marks, marked) : CRefString();
  if (capitals == 0) {
    caseClass = kCaseNoCapital;
  } else if (capitals == 1 && firstIsCapital) {
    caseClass = kCaseCapitalInitial;
  } else {
    caseClass = kCaseOtherCapitals;
  }
}

bool HasAccentPattern(const CRefString& text, int32_t language, const CRefString& pattern) {
  const uint32_t length = text.GetLength();
  const uint32_t patternLength = pattern.GetLength();
  // Every character stands at least once in the pattern.
  if (patternLength < length) return false;
  const bool italian = language == kLanguageItalian;
  const bool german = language == kLanguageGerman;
  const auto* const characters = reinterpret_cast<const uint8_t*>(text.GetText());
  const char* const marks = pattern.GetText();
  uint32_t at = 0;
  for (uint32_t i = 0; i < length; ++i) {
    // Doubled marks may have used up the pattern before the text.
    if (at >= patternLength) return false;
    const uint8_t mark = CharInfoTable[characters[i]].mark;
    if (mark == ' ' || italian) {
      if (marks[at++] != (mark == ' ' ? ' ' : '*')) return false;
      continue;
    }
    if (marks[at++] != static_cast<char>(mark)) return false;
    if (german && IsDoubledMark(mark)) {
      if (at >= patternLength || marks[at++] != static_cast<char>(mark)) return false;
    }
  }
  return at == patternLength;
}

bool IsGerman(int32_t language) { return language == kLanguageGerman; }

void ExpandUstedAbbreviation(int32_t language, CRefString& word) {
  if (language != kLanguageSpanish) return;
  const CRefString upper = word.GetUpper();
  if (IsOneOf(upper, kUsted)) {
    word = CRefString("usted");
  } else if (IsOneOf(upper, kUstedes)) {
    word = CRefString("ustedes");
  }
}
