// The converter's one operation: MDF in (the file begins with the "dx0"
// element) is exported to the format of the output's extension (.txt,
// .htm or .html, .rtf); anything else is imported into MDF by its
// extension, or by its content where the extension says nothing. The
// output is written only to the path given, and removed again when the
// conversion fails, so a failed run leaves no half document behind.
#pragma once

namespace mdfconv {

// An EResult (DocumentEvents.h).
int Convert(const char* inputPath, const char* outputPath);

}  // namespace mdfconv
