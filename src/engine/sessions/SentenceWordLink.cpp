/*
 * Guards the signed index before the cast, then asks the word map.
 */
#include "engine/sessions/SentenceWordLink.h"

CWordLinkRef GetSentenceWordLink(const CSentenceContextRef& wordMap, int32_t index) {
  if (index < 0) return CWordLinkRef();
  return wordMap.GetWordLink(static_cast<uint32_t>(index));
}
