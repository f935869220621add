/*
 * Text rules for the entry editor that answer with a bool and append messages to the caller's
 * list, which they do not clear. CheckTranslationLine peels a line: it cuts out the comment, then
 * with the developer switch the flag and the attributes, and hands what is left to
 * CheckCombination. The cutting steps share the shrinking text and the position end, so each works
 * on what the one before left.
 */
#include "workbench/editor/EntryValidation.h"

#include <cstring>

#include "model/grammar/FeatureSpec.h"
#include "workbench/editor/NameLists.h"

// The messages show these texts as they stand, so their order and the
// doubled characters are part of what the user reads.
const char kHeadwordForbiddenCharacters[] = "\"\\/,!\xA1?\xBF<>{}[]()*;:/+=|$%^&&";
const char kTranslationForbiddenCharacters[] = "\"\\/!\xA1?\xBF<>;/+=|$%^&&";

namespace {

bool Has(const CRefString& text, char character) { return Find(text, character) != kNotFound; }

void Add(CEntryMessageList& messages, EStringId id, const CRefString& argument = CRefString()) {
  messages.push_back(SEntryMessage{id, argument});
}

// Cuts the characters from open to close (both included) out of the text
// and trims it.
void CutOut(CRefString& text, int32_t open, int32_t close) {
  text.Delete(static_cast<uint32_t>(open), static_cast<uint32_t>(close - open + 1));
  TrimBlanks(text);
}

// A comment may stand only once, closed, at the end (or the very start).
bool CheckComment(CRefString& text, int32_t& end, CEntryMessageList& messages) {
  // Only the first of each parenthesis is looked at here. A second or nested pair leaves a
  // character behind after the cut and is caught below.
  const int32_t open = Find(text, '(');
  const int32_t close = Find(text, ')');
  if (open == kNotFound && close == kNotFound) return true;
  if (open == kNotFound || close == kNotFound || close < open) {
    Add(messages, kStrUnclosedParenthesis);
    return false;
  }
  CutOut(text, open, close);
  // The text before open is not moved by the cut, so open still marks where it ends. In "a (c) x"
  // it is 2, and the x behind it is stray. A comment at 0 leaves end alone, because the
  // translation follows it.
  if (open != 0 && open < end) end = open;
  if (Has(text, '(') || Has(text, ')')) {
    Add(messages, kStrExtraParentheses);
    return false;
  }
  return true;
}

// The flag byte in braces: "{x}".
bool CheckFlag(CRefString& text, int32_t& end, CEntryMessageList& messages) {
  const int32_t open = Find(text, '{');
  const int32_t close = Find(text, '}');
  // Exactly one character may stand between the braces. "{}" and "{ab}" are not cut, so the test
  // below still finds their braces.
  if (open != kNotFound && close == open + 2) {
    CutOut(text, open, close);
    if (open < end) end = open;
  }
  if (Has(text, '{') || Has(text, '}')) {
    Add(messages, kStrBadFlag);
    return false;
  }
  return true;
}

// The attributes in brackets: "[+A+B]". Their text always parses; only the
// brackets themselves can be wrong.
bool CheckAttributes(CRefString& text, int32_t& end, CEntryMessageList& messages) {
  const int32_t open = Find(text, '[');
  const int32_t close = Find(text, ']');
  if (open != kNotFound && close != kNotFound && open < close) {
    const CFeatureSpecSet parsed(
        Trimmed(text.Mid(static_cast<uint32_t>(open + 1), static_cast<uint32_t>(close - open - 1))));
    (void)parsed;
    CutOut(text, open, close);
    if (open < end) end = open;
  }
  if (Has(text, '[') || Has(text, ']')) {
    Add(messages, kStrBadAttributes);
    return false;
  }
  return true;
}

// "source : translation" or a plain translation; fills both for the
// character rule.
bool CheckCombination(const CRefString& text, uint8_t wordClass, CRefString& source,
                      CRefString& translation, CEntryMessageList& messages) {
  bool ok = true;
  const int32_t colon = Find(text, ':');
  if (colon == kNotFound) {
    translation = text;
    if (translation.IsEmpty()) {
      Add(messages, kStrEmptyTranslation);
      ok = false;
    } else if (!IsValidAsteriskUse(translation)) {
      Add(messages, kStrMisplacedAsterisk);
      ok = false;
    }
    return ok;
  }
  // The first colon splits the line, so a further one can only be in the translation: "a : b : c"
  // gives "a" and "b : c", which fails below.
  source = Trimmed(text.Left(static_cast<uint32_t>(colon)));
  translation = Trimmed(text.Mid(static_cast<uint32_t>(colon + 1), 0xFFFF));
  // The source adds one message at most, and the verb rule is reached only by a source that is
  // present with valid asterisks. The translation is judged separately, so both sides can fail.
  if (source.IsEmpty()) {
    Add(messages, kStrCombinationWithoutSource);
    ok = false;
  } else if (!IsValidAsteriskUse(source)) {
    Add(messages, kStrMisplacedAsterisk);
    ok = false;
  } else if (wordClass == kWordClassVerb) {
    Add(messages, kStrCombinationInVerb);
    ok = false;
  }
  if (translation.IsEmpty()) {
    Add(messages, kStrCombinationWithoutTarget);
    ok = false;
  } else if (!IsValidAsteriskUse(translation)) {
    Add(messages, kStrMisplacedAsterisk);
    ok = false;
  }
  if (Has(translation, ':')) {
    Add(messages, kStrSecondColon);
    ok = false;
  }
  return ok;
}

}  // namespace

void TrimBlanks(CRefString& text) {
  text.TrimLeft(' ');
  (void)text.TrimRight(' ');
}

CRefString Trimmed(const CRefString& text) {
  CRefString copy = text;
  TrimBlanks(copy);
  return copy;
}

int32_t Find(const CRefString& text, char character, uint32_t start) {
  for (uint32_t i = start; i < text.GetLength(); ++i) {
    if (text.GetAt(i) == character) return static_cast<int32_t>(i);
  }
  return kNotFound;
}

bool ContainsAnyOf(const char* set, const CRefString& text) {
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    const char character = text.GetAt(i);
    // strchr also finds the set's closing zero, so a zero character in the text has to be ruled
    // out first.
    if (character != '\0' && std::strchr(set, character) != nullptr) return true;
  }
  return false;
}

bool IsValidAsteriskUse(const CRefString& text) {
  enum class EState { kBlank, kWord, kStar };
  // Starting as if after a blank makes an asterisk at the very beginning fail. "a* b" passes
  // through word, star, blank and word; "a*b" and "a**" fail in the star state. A text may end in
  // any state, so "a*" passes.
  EState state = EState::kBlank;
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    const char character = text.GetAt(i);
    switch (state) {
      case EState::kBlank:
        if (character == '*') return false;
        if (character != ' ') state = EState::kWord;
        break;
      case EState::kWord:
        if (character == '*') state = EState::kStar;
        else if (character == ' ') state = EState::kBlank;
        break;
      case EState::kStar:
        if (character != ' ') return false;
        state = EState::kBlank;
        break;
    }
  }
  return true;
}

bool CheckHeadwordText(const CRefString& trimmedText, bool developer, CEntryMessageList& messages) {
  bool ok = true;
  if (trimmedText.IsEmpty()) {
    Add(messages, kStrEmptyHeadword);
    return false;
  }
  // Stops at the first forbidden character, so that message comes once. The blank rule still runs:
  // "a/b c" gives both messages.
  for (uint32_t i = 0; i < trimmedText.GetLength() && ok; ++i) {
    const char character = trimmedText.GetAt(i);
    if (character == ',' && developer) continue;
    if (std::strchr(kHeadwordForbiddenCharacters, character) != nullptr) {
      Add(messages, kStrBadHeadwordCharacter, kHeadwordForbiddenCharacters);
      ok = false;
    }
  }
  if (Has(trimmedText, ' ')) {
    Add(messages, kStrBlankInHeadword);
    ok = false;
  }
  return ok;
}

bool CheckTranslationLine(const CRefString& line, uint8_t wordClass, bool developer,
                          CEntryMessageList& messages) {
  bool ok = true;
  CRefString text = Trimmed(line);
  // end only moves down from here. With nothing after the cut parts it is not below the remaining
  // length: "a (c)" gives end 2 and leaves "a", length 1.
  int32_t end = static_cast<int32_t>(text.GetLength());
  // The check stands left of && here and below so that it runs, and can add its message, even
  // after an earlier failure.
  ok = CheckComment(text, end, messages) && ok;
  if (developer) {
    ok = CheckFlag(text, end, messages) && ok;
    ok = CheckAttributes(text, end, messages) && ok;
  }
  // Comment, flag and attributes close the line: what follows them has no
  // place to go.
  if (ok && end < static_cast<int32_t>(text.GetLength())) {
    const CRefString stray = Trimmed(text.Mid(static_cast<uint32_t>(end), 0xFFFF));
    text = Trimmed(text.Left(static_cast<uint32_t>(end)));
    Add(messages, kStrIrrelevantCharacters, stray);
    ok = false;
  }
  CRefString source;
  CRefString translation;
  ok = CheckCombination(text, wordClass, source, translation, messages) && ok;
  // Runs only on a line that passed so far. The comment is already cut out, so its characters are
  // not judged here.
  if (ok && (ContainsAnyOf(kTranslationForbiddenCharacters, source) ||
             ContainsAnyOf(kTranslationForbiddenCharacters, translation))) {
    Add(messages, kStrBadTranslationCharacter, kTranslationForbiddenCharacters);
    ok = false;
  }
  return ok;
}
