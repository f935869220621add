// CompileRuleText: the rule compiler's one entry point. The rule bases hand
// it the text of one rule procedure as the user edited it, the procedure's
// rule kind and whether a listing is wanted; they get back the compiled
// procedure image, or an empty image with an error text and the error's
// line in their own text (counted from 0).
//
// The text is wrapped as one procedure headed by the kind's word, escaped,
// parsed with the compiler's grammar actions in a fresh compile context,
// and the code object of the procedure becomes the image. Keyed rules
// (kind 17) are not compiled: any text gives the fixed 16-byte image. The
// failure texts without a line (line 0) are "Out of Memory", "Error
// generating object code" and "Compile failed!"; every other message comes
// from the parser or the grammar actions with its line.
//
// Each compile runs in a compile state of its own (CompileState.h), which
// the grammar actions and the code building share; a caller that hands in
// its own state finds the compiled procedure's code object there
// afterwards, until the state's next compile. The parser and the scanner
// are one per process: one compile at a time, on one thread; the keywords
// are registered on the first call.
#pragma once

#include <cstdint>

#include "base/strings/BlockDyn.h"
#include "base/strings/RefString.h"
#include "base/files/TextStream.h"
#include "compiler/context/CompileState.h"
#include "model/rules/RuleLanguageNumbers.h"

// With `listing` non-zero a traversal procedure is compiled by the listing
// generator, which writes its listing to `listingStream` (kept open, not
// owned) or, without one, to "debug.out" in the program directory.
CBlockDyn CompileRuleText(const CRefString& text, int32_t kind, uint8_t listing, CRefString& errorText,
                          int32_t& errorLine, CTextStream* listingStream = nullptr);
// The same compile in the caller's state, whose listing flag and stream
// stand for the arguments above. The state's code object is dropped when
// the compile starts; afterwards it is the compiled procedure's (none for
// a failed compile or a keyed rule), and no context is left.
CBlockDyn CompileRuleText(CCompileState& state, const CRefString& text, int32_t kind, CRefString& errorText,
                          int32_t& errorLine);
