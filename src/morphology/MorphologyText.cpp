/*
 * Works on single-byte texts one character at a time: searching, matching suffixes, folding to
 * plain capitals, classifying letters, cutting comma-separated fields and splicing. Both text
 * searches end in one byte search that answers an offset or -1. The folding function and the
 * comparison against an already folded text read the same lazily built table, so the two agree on
 * each character's spelling.
 */
#include "morphology/MorphologyText.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/strings/CharTables.h"
#include "base/strings/LangString.h"

namespace {

// Answers the offset from the beginning of the text, not from `start`, or -1. An empty pattern is
// never found.
int32_t FindBytes(const CRefString& text, const char* wanted, uint32_t patternLength,
                  uint32_t start) {
  const uint32_t length = text.GetLength();
  if (patternLength == 0 || patternLength > length) return -1;
  // The length test above keeps this unsigned subtraction from wrapping. With 5 characters and a
  // pattern of 3, the last start that can match is 2.
  if (start > length - patternLength) return -1;
  const char* characters = text.GetText();
  // The first letter by memchr, the rest compared where it stands.
  const char* const last = characters + (length - patternLength);
  const char* at = characters + start;
  while (at <= last) {
    // The scan includes `last` but nothing after it, so a hit always has a full pattern length of
    // bytes left for memcmp.
    const auto* found =
        static_cast<const char*>(std::memchr(at, wanted[0], static_cast<size_t>(last - at) + 1));
    if (found == nullptr) return -1;
    if (std::memcmp(found, wanted, patternLength) == 0) {
      return static_cast<int32_t>(found - characters);
    }
    // Moves on by one character, not by the pattern's length, so overlapping candidates count:
    // "aab" in "aaab" fails at 0 and is found at 1.
    at = found + 1;
  }
  return -1;
}

}  // namespace

int32_t FindText(const CRefString& text, const CRefString& pattern, uint32_t start) {
  return FindBytes(text, pattern.GetText(), pattern.GetLength(), start);
}

// Only the low six bits pick the bit, so 0x41 and 0x81 both set bit 1. A clear bit proves a
// character absent; a set bit only says it may be there. A `from` at or past the end gives 0.
uint64_t LetterMask(const CRefString& text, uint32_t from) {
  uint64_t letters = 0;
  const char* characters = text.GetText();
  for (uint32_t i = from; i < text.GetLength(); ++i) {
    letters |= uint64_t{1} << (static_cast<uint8_t>(characters[i]) & 63u);
  }
  return letters;
}

int32_t FindText(const CRefString& text, const char* pattern, uint32_t start) {
  return FindBytes(text, pattern, static_cast<uint32_t>(std::strlen(pattern)), start);
}

// An '&' in the text stands for a surface character equal to the one before it. For "running" and
// "&ing" the suffix starts at 3, where 'n' repeats the 'n' at 2, and "ing" then matches literally.
// An empty text always matches.
bool EndsWithDoubling(const CRefString& surface, const CRefString& text) {
  const uint32_t length = surface.GetLength();
  const uint32_t textLength = text.GetLength();
  if (textLength > length) return false;
  const uint32_t start = length - textLength;
  for (uint32_t i = 0; i < textLength; ++i) {
    const char wanted = text.GetAt(i);
    const uint32_t at = start + i;
    if (wanted == '&') {
      // The doubled letter may lie just before the suffix, so `at == 0` must be ruled out before
      // reading `at - 1`. Surfaces of one or two characters never match a doubling.
      if (length <= 2 || at == 0 || surface.GetAt(at) != surface.GetAt(at - 1)) return false;
    } else if (surface.GetAt(at) != wanted) {
      return false;
    }
  }
  return true;
}

namespace {

// The folded, upper-cased spelling of every character, one or two letters
// long: German writes an umlaut, "æ", "œ" and "ß" as two plain letters,
// every other character becomes its base letter. A second letter of 0
// means there is none.
struct SFoldTable {
  char first[2][256];
  char second[2][256];
};

// Row 1 is German, row 0 every other language. Both start from the base letter, then the German
// row alone is overwritten: 0xFC becomes "UE" there.
SFoldTable MakeFoldTable() {
  SFoldTable table{};
  for (uint32_t c = 0; c < 256; ++c) {
    for (uint32_t german = 0; german < 2; ++german) {
      table.first[german][c] = static_cast<char>(UpperCaseTable[BaseLetter(static_cast<uint8_t>(c))]);
      table.second[german][c] = 0;
    }
    const char* spelling = nullptr;
    switch (c) {
      case 0xD6: case 0x8C: case 0xF6: case 0x9C: spelling = "OE"; break;
      case 0xC4: case 0xC6: case 0xE4: case 0xE6: spelling = "AE"; break;
      case 0xDC: case 0xFC: spelling = "UE"; break;
      case 0xDF: spelling = "SS"; break;
      default: break;
    }
    if (spelling != nullptr) {
      table.first[1][c] = spelling[0];
      table.second[1][c] = spelling[1];
    }
  }
  return table;
}

const SFoldTable& FoldTable() {
  static const SFoldTable table = MakeFoldTable();
  return table;
}

uint32_t FoldUpperCharacter(const SFoldTable& table, uint8_t c, bool german, char (&out)[2]) {
  out[0] = table.first[german][c];
  out[1] = table.second[german][c];
  return out[1] == 0 ? 1 : 2;
}

}  // namespace

CRefString FoldUpper(const CRefString& text, int32_t language) {
  const uint32_t length = text.GetLength();
  if (length == 0) return CRefString();
  const bool german = language == CLangString::kGerman;
  // Every character becomes at most two: one buffer, one string made.
  char stack[256];
  std::unique_ptr<char[]> heap;
  char* buffer = stack;
  // Up to 128 characters fit the stack buffer even if each one doubles. A failed heap allocation
  // answers the empty string, just as empty input does.
  if (2 * length > sizeof(stack)) {
    heap.reset(new (std::nothrow) char[2 * size_t{length}]);
    if (heap == nullptr) return CRefString();
    buffer = heap.get();
  }
  const SFoldTable& table = FoldTable();
  const char* source = text.GetText();
  uint32_t used = 0;
  for (uint32_t i = 0; i < length; ++i) {
    char spelled[2];
    const uint32_t count =
        FoldUpperCharacter(table, static_cast<uint8_t>(source[i]), german, spelled);
    buffer[used++] = spelled[0];
    if (count == 2) buffer[used++] = spelled[1];
  }
  return CRefString::FromBytes(buffer, used);
}

// Compares the folding of both parts, read as one word, without building a string. `folded` must
// already be folded for the same language: German "Stra" and "ße" match "STRASSE", the 'ß' using
// up two wanted letters.
bool FoldsUpperTo(const CRefString& first, const CRefString& second, int32_t language,
                  const CRefString& folded) {
  const bool german = language == CLangString::kGerman;
  const SFoldTable& table = FoldTable();
  const char* wanted = folded.GetText();
  const uint32_t wantedLength = folded.GetLength();
  uint32_t at = 0;
  for (const CRefString* part : {&first, &second}) {
    const char* source = part->GetText();
    const uint32_t length = part->GetLength();
    for (uint32_t i = 0; i < length; ++i) {
      char spelled[2];
      const uint32_t count =
          FoldUpperCharacter(table, static_cast<uint8_t>(source[i]), german, spelled);
      for (uint32_t k = 0; k < count; ++k) {
        if (at == wantedLength || wanted[at] != spelled[k]) return false;
        ++at;
      }
    }
  }
  // Rejects a folded text that goes on after both parts are used up.
  return at == wantedLength;
}

// From 0xC0 up everything counts as a letter except the multiplication and division signs, 0xD7
// and 0xF7. Letters between 0x80 and 0xBF, such as 0x8C, are refused, and so is an empty text.
bool IsPlainLetters(const char* text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    if (!letter) return false;
  }
  return length != 0;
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

// Empty fields are kept: "a,,b" gives "a", "" and "b". After "a," the position equals the length,
// so the next call finds no comma and gives one last empty field; `done_` then ends the sequence.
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

// Replaces `removed` characters at `place`; a null `inserted` only deletes. "walked" with place 4,
// removed 2 and "ing" gives 6 - 2 + 3 = 7 characters, "walking".
CRefString SplicedText(const CRefString& text, uint32_t place, uint32_t removed,
                       const CRefString* inserted) {
  const uint32_t length = text.GetLength();
  if (place > length) place = length;
  // Place is clamped first, so `length - place` cannot wrap, and comparing against it avoids a sum
  // that could overflow.
  if (removed > length - place) removed = length - place;
  const uint32_t insertedLength = inserted != nullptr ? inserted->GetLength() : 0;
  const uint32_t total = length - removed + insertedLength;
  // Words are short: one buffer on the stack, one string made.
  char buffer[256];
  if (total > sizeof(buffer)) {
    CRefString out = text;
    out.Delete(place, removed);
    if (inserted != nullptr) out.Insert(place, *inserted);
    return out;
  }
  const uint32_t tail = length - place - removed;
  if (place != 0) std::memcpy(buffer, text.GetText(), place);
  // The zero test also covers a null `inserted`, whose length was set to 0 above.
  if (insertedLength != 0) std::memcpy(buffer + place, inserted->GetText(), insertedLength);
  if (tail != 0) {
    std::memcpy(buffer + place + insertedLength, text.GetText() + place + removed, tail);
  }
  return CRefString::FromBytes(buffer, total);
}
