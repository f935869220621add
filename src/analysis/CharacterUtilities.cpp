/*
 * Describes a word's capitals and accents for its language, and spells out Spanish polite
 * pronouns. The classification walks the word once through CharInfoTable, filling a pattern of
 * marks while it counts capitals. The pronoun expansion compares an upper-case copy with fixed
 * lists.
 */
#include "analysis/CharacterUtilities.h"

#include "base/CharTables.h"
#include "model/grammar/LanguageTable.h"

namespace {

// Marks that German folding writes as two letters.
bool IsDoubledMark(uint8_t mark) {
  return mark == '"' || mark == 'e' || mark == 'E' || mark == 's' || mark == 'S';
}

// The list must end in a null pointer, which stops the loop.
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
  pattern = CRefString();
  hasAccent = false;
  uint32_t capitals = 0;
  bool firstIsCapital = false;
  for (uint32_t i = 0; i < length; ++i) {
    const SCharInfo& info = CharInfoTable[static_cast<uint8_t>(text.GetAt(i))];
    if (info.upper != 0) {
      ++capitals;
      if (i == 0) firstIsCapital = true;
    }
    // An unmarked character still adds a blank, so the marks keep their positions in the pattern.
    if (info.mark == ' ') {
      pattern.AppendChar(' ');
      continue;
    }
    hasAccent = true;
    if (language == kLanguageItalian) {
      pattern.AppendChar('*');
    } else {
      const auto mark = static_cast<char>(info.mark);
      pattern.AppendChar(mark);
      // The second copy makes the pattern one longer than the word: a five-letter German word
      // whose second letter has the mark '"' gives six characters.
      if (language == kLanguageGerman && IsDoubledMark(info.mark)) pattern.AppendChar(mark);
    }
  }
  // An empty word also lands here. "Haus" has one capital, at index 0, and is capital-initial;
  // "dB" and "USA" fall to the last case.
  if (capitals == 0) {
    caseClass = kCaseNoCapital;
  } else if (capitals == 1 && firstIsCapital) {
    caseClass = kCaseCapitalInitial;
  } else {
    caseClass = kCaseOtherCapitals;
  }
}

bool IsGerman(int32_t language) { return language == kLanguageGerman; }

void ExpandUstedAbbreviation(int32_t language, CRefString& word) {
  if (language != kLanguageSpanish) return;
  const CRefString upper = word.GetUpper();
  if (IsOneOf(upper, kUsted)) {
    // The result is lower case however the word was written: "Vd." matches as "VD." and becomes
    // "usted".
    word = CRefString("usted");
  } else if (IsOneOf(upper, kUstedes)) {
    word = CRefString("ustedes");
  }
}
