// The order of headwords in the workbench's headword list, and the scan
// that finds a headword's neighbour among the readings of one entry. The
// flat and the keyed-file tables list headwords through it, so both lists
// agree.
//
// Headwords sort by key first (unsigned bytes of the folded, upper-cased
// key) and, within one key, by CompareHeadwords. Pure functions.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"

// -1 when a comes before b, 1 when after, 0 when identical. Every sharp s
// of both texts is doubled first; then the collation of text compare mode
// 0: primary weights over the common length, the shorter text first,
// then secondary weights. An empty text comes before any other.
int32_t CompareHeadwords(const CRefString& a, const CRefString& b);

// Unsigned byte order of two texts, the shorter first on a common
// beginning: -1, 0 or 1.
int32_t CompareBytes(const CRefString& a, const CRefString& b);

// Among the entry's readings, the headword that comes first after the
// text (its key greater than the text's key, or the same key and the
// headword after the text); empty when there is none. `language` folds the
// keys.
CRefString FindHeadwordAfter(const CRefString& text, const CWordHandle& entry, int32_t language);
// The mirror: the last headword before the text.
CRefString FindHeadwordBefore(const CRefString& text, const CWordHandle& entry, int32_t language);
