// The converter's one operation: MDF in (the file begins with the "dx0"
// element) is exported to the format of the output's extension (.txt,
// .htm or .html, .rtf); anything else is imported into MDF by its
// extension, or by its content where the extension says nothing. The
// output is written only to the path given, and removed again when the
// conversion fails, so a failed run leaves no half document behind.
//
// What the standard library throws (a failed allocation) passes through
// Convert; the library's entry (ConverterEntry.cpp) turns it into a result.
#pragma once

namespace mdfconv {

// An EResult (DocumentEvents.h).
int Convert(const char* inputPath, const char* outputPath);

// After a conversion between accepted paths failed with `result` (not
// kOk): removes what it may have left at the output path, and answers the
// result. Nothing for paths Convert refuses.
int DiscardOutput(const char* inputPath, const char* outputPath, int result);

}  // namespace mdfconv
