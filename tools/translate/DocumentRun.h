// translate's file mode: one document translated through the engine's
// document translation (which converts it with the installation's converter
// library), into a document of the same format.
//
// The format is the one --format names, else the one the input's ending
// names (.txt, .html or .htm, .rtf, .odt, .docx); an output whose ending
// names another format is refused, since a translation keeps its
// document's format. An input whose ending does not say the format is read
// through a link whose name does, in a directory of the run's own. The
// output's directory is checked before anything is translated, and an
// output that is a loop of symbolic links refused, and so is an output
// that is a file the user may not write (read-only, another user's, on a
// read-only file system), which the rename would replace all the same and
// give to the user; the engine writes the
// output beside it under a name of its own and renames it into place at
// the end, so a failed run leaves no half document and never touches a
// file that was there before (a file it replaces keeps its permissions and
// owner; its other hard links keep the file that was there, since writing
// into it in place would break that promise; a device or a pipe,
// /dev/stdout too, is written into). Paths are
// the system's bytes, in whatever letters, from the arguments to the
// engine and back (platform/Path.h); a full disk is said as such.
//
// Documents longer than a few pages report their progress on standard
// error: one line rewritten in place on a terminal, a line per tenth
// otherwise.
#pragma once

#include <cstdint>
#include <string>

class CTranslationEngine;

// The formats of the file mode.
enum class EDocumentFormat { kUnknown, kText, kHtml, kRtf, kOdt, kDocx };

// The format a --format value or a file name's ending names; kUnknown for
// none.
EDocumentFormat DocumentFormatNamed(const std::string& name);
EDocumentFormat DocumentFormatOfPath(const std::string& path);
// The ending the converter reads the format by, without the dot.
const char* DocumentFormatEnding(EDocumentFormat format);

struct SDocumentRequest {
  std::string input;   // native paths (the system's bytes) as the user gave them
  std::string output;
  EDocumentFormat format = EDocumentFormat::kUnknown;  // kUnknown: by the input's name
};

// Checks what can be checked before the engine starts: the format, the
// input, the output's directory. An exit code (below) with the reason on
// standard error, or kDocumentExitDone when the request can go ahead; the
// request's format is then known.
int CheckDocumentRequest(SDocumentRequest& request);

// Translates the document in the session; the program's exit code. A
// request to end (SIGTERM, SIGINT, SIGHUP) is taken between steps: the run
// stops and answers kDocumentExitStopped plus the signal's number; the
// caller then tears the engine down (which removes the document's files)
// and ends by the signal.
int TranslateDocument(CTranslationEngine& engine, int32_t session, const SDocumentRequest& request);

// Exit codes of the file mode beside those of the text mode.
enum : int {
  kDocumentExitDone = 0,
  kDocumentExitPartly = 1,
  kDocumentExitUsage = 2,
  kDocumentExitOutputLost = 4,
  kDocumentExitInputUnreadable = 5,
  kDocumentExitOutputNotPermitted = 6,
  kDocumentExitStopped = 128,
};
