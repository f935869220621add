// The engine's entry to the word links of a translation's word map: the
// same answer as CSentenceContextRef::GetWordLink, for callers that hold
// the map the engine handed out (GetSessionWordMap) and ask by a signed
// index. A negative index, an index at or past the link count, or a map
// without a context answers an empty link. Nothing is allocated.
#pragma once

#include <cstdint>

#include "model/sentence/SentenceContext.h"
#include "model/sentence/WordLink.h"

CWordLinkRef GetSentenceWordLink(const CSentenceContextRef& wordMap, int32_t index);
