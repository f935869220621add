// Words the analyser shares with its caches. A look-up's word and the
// cached copy of it share one body: copy-on-write keeps them apart for
// every change but the two that act on a shared body in place
// (RemoveExcludedReadings, and CopyReadingsTo into the word). The
// analyser's code gives a word its own body before either, so a change
// reaches only that word, never a cache entry or another holder.
#pragma once

#include "model/words/WordHandle.h"

// Gives a word whose body other handles share a copy of its own; a word
// without a body, or alone with it, stays as it is. False when the copy
// could not be made (the word's status then reads 3000 and it has no body).
inline bool OwnWordBody(CWordHandle& word) {
  const CWordBodyBase* const body = word.GetBody();
  if (body == nullptr || body->GetRefCount() == 1) return true;
  return word.MakeUnique() != nullptr;
}

// RemoveExcludedReadings on the word alone.
inline void RemoveOwnExcludedReadings(CWordHandle& word) {
  if (OwnWordBody(word)) word.RemoveExcludedReadings();
}
