/*
 * Orders headwords by dictionary key and then by collation, and picks a text's nearest neighbour
 * among one entry's readings. Both directions share one scan, which is told the wanted side as 1
 * or -1.
 */
#include "storage/dictionaries/HeadwordOrder.h"

#include <cstring>

#include "storage/records/DictRecordStore.h"

namespace {

constexpr char kSharpS = '\xDF';

// Text without a sharp s comes back as it is; no copy is built for it.
CRefString DoubleSharpS(const CRefString& text) {
  uint16_t position = 0;
  if (!text.FindChar(kSharpS, position, 0, 0)) return text;
  CRefString doubled;
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    const char c = text.GetAt(i);
    doubled.AppendChar(c);
    if (c == kSharpS) doubled.AppendChar(c);
  }
  return doubled;
}

// Which side of the text a headword lies on: by key, then by headword.
int32_t PlaceOf(const CRefString& headword, const CRefString& text, const CRefString& textKey,
                int32_t language) {
  const int32_t byKey = CompareBytes(MakeDictionaryKey(headword, language), textKey);
  return byKey != 0 ? byKey : CompareHeadwords(headword, text);
}

// A candidate must lie on the wanted side of the text, and replaces the best one when it lies on
// the opposite side of that best, which means between the two. With side 1, text B and readings D,
// C: D is taken first, then C gives -1 against D and replaces it.
CRefString FindNeighbour(const CRefString& text, const CWordHandle& entry, int32_t language,
                         int32_t side) {
  const CRefString textKey = MakeDictionaryKey(text, language);
  CRefString best;
  bool found = false;
  for (uint8_t i = 0; i < entry.GetReadingCount(); ++i) {
    const CRefString headword = entry.GetReadingEntryText(i);
    if (PlaceOf(headword, text, textKey, language) != side) continue;
    // The first of equals stands: only a strictly nearer headword replaces it.
    if (!found || PlaceOf(headword, best, MakeDictionaryKey(best, language), language) == -side) {
      best = headword;
      found = true;
    }
  }
  return best;
}

}  // namespace

int32_t CompareBytes(const CRefString& a, const CRefString& b) {
  const uint32_t la = a.GetLength();
  const uint32_t lb = b.GetLength();
  // Only the common length is compared here, so "AB" and "ABC" tie and the lengths then put "AB"
  // first.
  const int order = std::memcmp(a.GetText(), b.GetText(), la < lb ? la : lb);
  if (order != 0) return order < 0 ? -1 : 1;
  return la == lb ? 0 : (la < lb ? -1 : 1);
}

int32_t CompareHeadwords(const CRefString& a, const CRefString& b) {
  if (CompareBytes(a, b) == 0) return 0;
  if (a.IsEmpty()) return -1;
  if (b.IsEmpty()) return 1;
  switch (DoubleSharpS(a).Compare(DoubleSharpS(b), 0)) {
    case kCompareLess:
      return -1;
    case kCompareGreater:
      return 1;
    default:
      return 0;
  }
}

CRefString FindHeadwordAfter(const CRefString& text, const CWordHandle& entry, int32_t language) {
  return FindNeighbour(text, entry, language, 1);
}

CRefString FindHeadwordBefore(const CRefString& text, const CWordHandle& entry, int32_t language) {
  return FindNeighbour(text, entry, language, -1);
}
