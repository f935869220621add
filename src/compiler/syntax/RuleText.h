// The text a rule compile scans: the user's rule text wrapped as a whole
// procedure, escaped to the 7-bit characters the scanner takes, and fed to
// the scanner 128 characters at a time.
//
// Escaping writes '~' and every byte from 128 to 255 as '~' and three
// decimal digits; unescaping turns each '~' followed by three digits back
// into that byte, so Unescape(Escape(t)) is t. The feed is process-wide (one
// compile at a time) and keeps its own copy of the text. Nothing fails.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/rules/RuleLanguageNumbers.h"

// The wrapper puts this many lines in front of the user's text.
constexpr int32_t kRuleWrapperLines = 2;

CRefString EscapeRuleText(const CRefString& text);
// A '~' not followed by three digits stays as it is; a code of 0 (as
// "~000" or "~256" give) is dropped, since no engine text holds a zero.
CRefString UnescapeRuleText(const CRefString& text);

// The header word of a kind: "Procedure" for kinds 10, 11 and any unknown
// one, "DepthTraverse", "RightReduce", "TopTraverse", "VERBFRAME",
// "REDUCESETXXX".
const char* GetRuleKindWord(int32_t kind);
// The word, " XXXYYYZZZ()", a line break, four blanks, "{", a line break,
// the text, then a line break, "}" and a line break (not yet escaped).
CRefString WrapRuleText(int32_t kind, const CRefString& text);

// Makes `text` (already wrapped and escaped) what the feed hands out next.
void SetRuleSourceText(const CRefString& text);
// Moves up to `maximum` characters off the front of the feed's text into
// `buffer` (no terminating zero) and sets `count`; 0 once all are taken.
// REQUIRES: buffer holds maximum bytes.
void ReadRuleSourceChunk(char* buffer, uint32_t& count, uint32_t maximum);
