// The rules the entry editor checks before it stores a word, as pure
// functions over texts: the characters a headword and a translation line
// may not hold, the asterisk rule of word combinations, and the syntax of a
// translation line. The sections (EntrySections.h) run them and show the
// messages; these functions only collect them, in the order the rules
// fail, so the rules can be checked without message boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/strings/RefString.h"
#include "workbench/common/StringIds.h"

// The characters a headword may not hold, in the order message 4330 shows
// them (the slash and the ampersand appear twice on purpose).
extern const char kHeadwordForbiddenCharacters[];
// The same for a translation line (message 4331): without the comma,
// braces, brackets, parentheses, asterisk and colon.
extern const char kTranslationForbiddenCharacters[];

// One message a failed rule shows: the string and the text that replaces
// its '%' (empty for messages without one).
struct SEntryMessage {
  EStringId id;
  CRefString argument;

  bool operator==(const SEntryMessage& other) const {
    return id == other.id && argument.GetLength() == other.argument.GetLength() &&
           argument.Compare(other.argument, 0) == kCompareEqual;
  }
};
using CEntryMessageList = std::vector<SEntryMessage>;

// True when some character of the text is one of the set's.
bool ContainsAnyOf(const char* set, const CRefString& text);

// The asterisk marks the inflected word of a combination and must follow
// it directly: it may not begin a word, stand alone, or be followed by
// anything but a blank or the end. An empty text passes.
bool IsValidAsteriskUse(const CRefString& text);

// The character rules of a headword, on the trimmed text: the first
// forbidden character gives 4330 (the comma is allowed with the developer
// switch), a blank 4332, an empty headword 4340. True when none failed.
bool CheckHeadwordText(const CRefString& trimmedText, bool developer,
                       CEntryMessageList& messages);

// The syntax of a composed translation line under a word class: comment
// parentheses (4334, 4335), with the developer switch the flag braces
// (4344) and attribute brackets (4343), text after them (4336), the word
// combination's source and target (4337, 4338, 4339, 4349), an empty
// translation (4342), the asterisk rule (4341) and forbidden characters
// (4331). One line may fail several rules; true when none failed.
bool CheckTranslationLine(const CRefString& line, uint8_t wordClass, bool developer,
                          CEntryMessageList& messages);

// Blanks trimmed at both ends, in place.
void TrimBlanks(CRefString& text);
// A copy with the blanks at both ends trimmed.
CRefString Trimmed(const CRefString& text);

// The position of the first occurrence of the character at or after start;
// kNotFound when there is none.
constexpr int32_t kNotFound = -1;
int32_t Find(const CRefString& text, char character, uint32_t start = 0);
