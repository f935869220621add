// Comparison and searching of CRefString. Modes 1 (case-blind) and 2
// (accent-blind) are defined on upper-cased or accent-stripped copies; the
// copies are never built: each character is mapped on the fly, which gives
// the same answers because both mappings are one character for one.
#include <cstring>

#include "base/strings/CharTables.h"
#include "base/strings/RefString.h"

namespace {

struct SExact {
  uint8_t operator()(uint8_t c) const { return c; }
};
struct SUpper {
  uint8_t operator()(uint8_t c) const { return UpperCaseTable[c]; }
};
struct SBase {
  uint8_t operator()(uint8_t c) const { return CharInfoTable[c].base; }
};

// A text seen by the comparison: characters and count, and whether it comes
// from a body at all (no body decides by emptiness whatever the mode).
struct SSpan {
  // Borrowed, and valid only while the source text is unchanged. May be null when count is 0:
  // CompareSpans settles that case before reading a character.
  const uint8_t* text;
  uint32_t count;
  bool hasBody;
};

// An answer of 0 sends the caller on to the characters. A span without a body has count 0, so it
// never gets that answer.
int CompareByEmptiness(uint32_t left, uint32_t right) {
  if (left == 0 && right == 0) return kCompareEqual;
  if (left == 0) return kCompareLess;
  if (right == 0) return kCompareGreater;
  return 0;  // not decided by emptiness
}

// REQUIRES: different values; equal ones would come out as greater.
int Ordered(uint8_t left, uint8_t right) { return left < right ? kCompareLess : kCompareGreater; }

// Two passes, so that in mode 0 case and accents count only between texts that are otherwise
// alike: "B" against "abc" is greater at position 0 by the keys b and a, although byte 0x42 is
// below 0x61.
template <typename Map>
int CompareMapped(const SSpan& left, const SSpan& right, Map map) {
  const uint32_t common = left.count < right.count ? left.count : right.count;
  for (uint32_t i = 0; i < common; ++i) {
    const uint8_t a = PrimaryKey(map(left.text[i]));
    const uint8_t b = PrimaryKey(map(right.text[i]));
    if (a != b) return Ordered(a, b);
  }
  // Counts go before weights: "AB" against "abc" has equal keys over 2 characters, so 2 against 3
  // answers less.
  if (left.count != right.count) return left.count < right.count ? kCompareLess : kCompareGreater;
  for (uint32_t i = 0; i < common; ++i) {
    const uint8_t a = CollationWeights[map(left.text[i])];
    const uint8_t b = CollationWeights[map(right.text[i])];
    if (a != b) return Ordered(a, b);
  }
  return kCompareEqual;
}

int CompareSpans(const SSpan& left, const SSpan& right, int mode) {
  // Must stand before the mode test: with a body missing, even an unsupported mode gets a real
  // answer, while two empty strings with bodies get 0 for it.
  if (!left.hasBody || !right.hasBody) return CompareByEmptiness(left.count, right.count);
  if (mode < 0 || mode > 2) return 0;
  if (const int byEmptiness = CompareByEmptiness(left.count, right.count)) return byEmptiness;
  switch (mode) {
    case 0:
      return CompareMapped(left, right, SExact());
    case 1:
      return CompareMapped(left, right, SUpper());
    default:
      return CompareMapped(left, right, SBase());
  }
}

SSpan SpanOf(const CRefString& string) {
  return {reinterpret_cast<const uint8_t*>(string.GetText()), string.GetLength(),
          string.GetBody() != nullptr};
}

// First (forward) or last (backward) offset in [0, last] where the pattern
// matches text + offset; -1 when none.
template <typename Map>
int64_t SearchMapped(const uint8_t* text, uint32_t last, const uint8_t* pattern, uint32_t count,
                     bool forward, Map map) {
  auto matchesAt = [&](uint32_t offset) {
    for (uint32_t i = 0; i < count; ++i) {
      if (map(text[offset + i]) != map(pattern[i])) return false;
    }
    return true;
  };
  if (forward) {
    for (uint32_t offset = 0; offset <= last; ++offset) {
      if (matchesAt(offset)) return offset;
    }
  } else {
    // The counter runs one above the offset it tests, since an unsigned value cannot drop below 0
    // to end the loop: with last 2 it tests 2, 1, 0.
    for (uint32_t offset = last + 1; offset > 0; --offset) {
      if (matchesAt(offset - 1)) return offset - 1;
    }
  }
  return -1;
}

// Maps only the text side; the caller must pass wanted already mapped, as FindChar does.
template <typename Map>
int64_t ScanChar(const uint8_t* text, uint32_t count, uint8_t wanted, Map map) {
  for (uint32_t i = 0; i < count; ++i) {
    if (map(text[i]) == wanted) return i;
  }
  return -1;
}

// The search core shared by Find, Contains, StartsWith, EndsWith and
// ReplaceAll. Answers 1 found (offset set), 0 not found, -1 refused (the
// caller leaves its position untouched).
int FindOffset(const CRefString& string, const CRefString& pattern, int mode, uint32_t start,
               int32_t end, bool forward, uint32_t& offset) {
  const uint32_t count = string.GetLength();
  const uint32_t patternCount = pattern.GetLength();
  // Inclusive index of the last character to search. Signed 64 bits let an end below -1, or a
  // start equal to the count, give a window of 0 or less, which is then refused.
  int64_t last = end == -1 ? static_cast<int64_t>(count) - 1 : end;
  if (last > static_cast<int64_t>(count) - 1) last = static_cast<int64_t>(count) - 1;
  if (string.GetBody() == nullptr || start > count || patternCount == 0) return -1;
  const int64_t window = last - static_cast<int64_t>(start) + 1;
  if (static_cast<int64_t>(patternCount) > window) return -1;
  if (mode < 0 || mode > 2) return 0;

  const auto* text = reinterpret_cast<const uint8_t*>(string.GetText()) + start;
  const auto* wanted = reinterpret_cast<const uint8_t*>(pattern.GetText());
  // The furthest the pattern can shift inside the window. For "abcabc", pattern "bc", start 2 and
  // end -1, last is 5, the window 4 and lastOffset 2; the match at offset 2 lies at index 4 of the
  // string.
  const auto lastOffset = static_cast<uint32_t>(window - patternCount);
  int64_t found;
  switch (mode) {
    case 0:
      found = SearchMapped(text, lastOffset, wanted, patternCount, forward, SExact());
      break;
    case 1:
      found = SearchMapped(text, lastOffset, wanted, patternCount, forward, SUpper());
      break;
    default:
      found = SearchMapped(text, lastOffset, wanted, patternCount, forward, SBase());
      break;
  }
  if (found < 0) return 0;
  offset = static_cast<uint32_t>(found);
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Comparison

int CRefString::Compare(const CRefString& other, int mode) const {
  return CompareSpans(SpanOf(*this), SpanOf(other), mode);
}

int CRefString::CompareText(const char* text, int mode) const {
  const uint32_t count = text == nullptr ? 0 : static_cast<uint32_t>(std::strlen(text));
  // A null or empty C text stands for the null body.
  const SSpan other{reinterpret_cast<const uint8_t*>(text), count, count != 0};
  return CompareSpans(SpanOf(*this), other, mode);
}

int CRefString::ComparePascal(const uint8_t* bytes, int mode) const {
  // The first byte is the count, 0 to 255; the characters need no terminator.
  const uint32_t count = bytes == nullptr ? 0 : bytes[0];
  const SSpan other{bytes == nullptr ? nullptr : bytes + 1, count, count != 0};
  return CompareSpans(SpanOf(*this), other, mode);
}

// ---------------------------------------------------------------------------
// Searching

bool CRefString::Find(const CRefString& pattern, uint16_t& position, int mode, uint32_t start,
                      int32_t end, bool forward) const {
  uint32_t offset = 0;
  const int found = FindOffset(*this, pattern, mode, start, end, forward, offset);
  if (found < 0) return false;
  // A hit is relative to start, so the caller adds start to get an index; a miss gives the whole
  // count.
  position = static_cast<uint16_t>(found == 1 ? offset : GetLength());
  return found == 1;
}

bool CRefString::FindChar(char character, uint16_t& position, int mode, uint32_t start) const {
  const uint32_t count = GetLength();
  // A start equal to the count passes here, unlike in Find: nothing is scanned and the position
  // becomes the count.
  if (body_ == nullptr || start > count) return false;
  const auto* text = reinterpret_cast<const uint8_t*>(GetText()) + start;
  const auto wanted = static_cast<uint8_t>(character);
  int64_t found;
  switch (mode) {
    case 0:
      found = ScanChar(text, count - start, wanted, SExact());
      break;
    case 1:
      found = ScanChar(text, count - start, UpperCaseTable[wanted], SUpper());
      break;
    case 2:
      found = ScanChar(text, count - start, CharInfoTable[wanted].base, SBase());
      break;
    default:
      found = -1;
      break;
  }
  position = static_cast<uint16_t>(found < 0 ? count : static_cast<uint32_t>(found));
  return found >= 0;
}

bool CRefString::Contains(const CRefString& pattern, int mode, uint32_t start) const {
  uint32_t offset = 0;
  return FindOffset(*this, pattern, mode, start, -1, true, offset) == 1;
}

bool CRefString::ContainsChar(char character, int mode, uint32_t start) const {
  uint16_t position = 0;
  return FindChar(character, position, mode, start);
}

bool CRefString::StartsWith(const CRefString& pattern, int mode) const {
  // Only offset 0 matters: the first occurrence is at 0 exactly when the
  // pattern matches there, so the search stops after one candidate.
  uint32_t offset = 0;
  // An empty pattern makes the end -1, the mark for the last character, but FindOffset refuses
  // empty patterns, so the answer is false.
  return FindOffset(*this, pattern, mode, 0, static_cast<int32_t>(pattern.GetLength()) - 1, true,
                    offset) == 1 &&
         offset == 0;
}

bool CRefString::EndsWith(const CRefString& pattern, int mode) const {
  const uint32_t count = GetLength();
  const uint32_t patternCount = pattern.GetLength();
  // Keeps the unsigned start below from wrapping. For "notes.txt" and ".txt" the start is 9 - 4 =
  // 5, leaving a window of 4 and one candidate.
  if (patternCount > count) return false;
  uint32_t offset = 0;
  return FindOffset(*this, pattern, mode, count - patternCount, -1, true, offset) == 1;
}

// Each round edits in place and goes on behind the inserted text, so even replacing "a" by "aa"
// ends: the part left to search shrinks by at least the pattern's length. With "." replaced by
// "--", "a.b.c" becomes "a--b.c" with from 3; then offset 1 gives at 4, "a--b--c" and from 6.
bool CRefString::ReplaceAll(const SReplace& request) {
  const uint32_t patternCount = request.pattern.GetLength();
  const uint32_t replacementCount = request.replacement.GetLength();
  bool replaced = false;
  uint32_t from = request.start;
  uint32_t offset = 0;
  while (FindOffset(*this, request.pattern, request.mode, from, -1, true, offset) == 1) {
    const uint32_t at = from + offset;
    Delete(at, patternCount);
    Insert(at, request.replacement);
    from = at + replacementCount;
    replaced = true;
  }
  return replaced;
}
